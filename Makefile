# Thin layer over the CMake presets; every build lives in build/<preset>.
JOBS ?= $(shell nproc)

.PHONY: all build run test debug test-debug asan test-asan clean

all: build

build:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target calculator

run: build
	./build/release/calculator

test:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)

debug:
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

test-debug: debug
	ctest --preset debug -j $(JOBS)

asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

test-asan: asan
	ctest --preset asan -j $(JOBS)

clean:
	rm -rf build
