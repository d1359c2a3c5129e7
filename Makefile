# Thin layer over the CMake presets; every build lives in build/<preset>.
JOBS ?= $(shell nproc)

.PHONY: all build run test debug test-debug asan test-asan fuzz clean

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

# Every fuzz target (clang, libFuzzer, sanitizers) for FUZZ_SECONDS each.
FUZZ_SECONDS ?= 60

fuzz:
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzzers
	fuzz/run_fuzzers.sh build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
