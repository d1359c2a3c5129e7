# Thin layer over the CMake presets; every build lives in build/<preset>.
JOBS ?= $(shell nproc)

.PHONY: all build run test debug test-debug asan test-asan fuzz win32 test-win32 \
        soft test-soft soft-two-word test-soft-two-word bench clean

all: build

# The program alone. A first configuration here leaves the tests out, so
# that building and running the calculator needs only the compiler and
# CMake; `make test` turns them on in the same folder, and from then on this
# still builds only the program.
build:
	@test -f build/release/CMakeCache.txt || \
	  cmake --preset release -DCALCULATOR_TESTS=OFF >/dev/null
	cmake --build --preset release -j $(JOBS) --target calculator

# The dialogue alone on the screen: the build's lines go to a log, shown only
# when the build fails.
run:
	@test -f build/release/CMakeCache.txt || \
	  cmake --preset release -DCALCULATOR_TESTS=OFF >/dev/null
	@test -x build/release/calculator || \
	  echo "make run: building build/release/calculator first" >&2
	@cmake --build --preset release -j $(JOBS) --target calculator \
	  >build/release/build.log 2>&1 || { cat build/release/build.log; exit 1; }
	@./build/release/calculator

test:
	cmake --preset release -DCALCULATOR_TESTS=ON >/dev/null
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

# 32-bit Windows: build/win32/calculator.exe, and the whole suite under Wine
# (cmake/wine/run-tests: one Wine server for the whole run; where this
# kernel runs no 32-bit x86 code, inside the x86 test machine).
win32:
	cmake --preset win32 >/dev/null
	cmake --build --preset win32 -j $(JOBS) --target calculator manual

test-win32:
	cmake --preset win32 >/dev/null
	cmake --build --preset win32 -j $(JOBS)
	cmake/wine/run-tests build/win32 --preset win32 -j $(JOBS)

# Every architecture of the list (the homes arch/<name>/ that hold a facts
# file; arch/README.md): make <name> cross-builds build/<name>/calculator,
# static, with Debian's cross compilers for it, and make test-<name> builds
# its whole suite and runs it, under the emulator its facts name, or on the
# processor itself where they name none (i386), through the test runner
# they name, if any. On the machine's own architecture both are the native
# build: make build and make test.
ARCHITECTURES := $(patsubst arch/%/facts,%,$(wildcard arch/*/facts))
fact = $(shell sed -n 's/^$(2): *//p' arch/$(1)/facts)
DEB_NATIVE := $(shell dpkg --print-architecture 2>/dev/null)
CROSS := $(filter-out $(DEB_NATIVE),$(ARCHITECTURES))

.PHONY: $(ARCHITECTURES) $(addprefix test-,$(ARCHITECTURES))
$(filter $(DEB_NATIVE),$(ARCHITECTURES)): build
$(addprefix test-,$(filter $(DEB_NATIVE),$(ARCHITECTURES))): test

cross_configure = cmake -S . -B build/$(1) --toolchain cmake/toolchain-linux.cmake \
  -DCALCULATOR_CROSS=$(1) -DCMAKE_BUILD_TYPE=Release >/dev/null

$(CROSS):
	$(call cross_configure,$@)
	cmake --build build/$@ -j $(JOBS) --target calculator

# CTest, or the runner an architecture's facts name (test-runner:), which
# takes the build folder and then CTest's arguments.
test_runner = $(if $(call fact,$(1),test-runner),$(call fact,$(1),test-runner) build/$(1),ctest)

# An emulated suite runs some 10 to 50 times slower than a native one, and
# one in the x86 test machine more slowly still: a test may take minutes.
CROSS_CTEST = --output-on-failure --no-tests=error --timeout 1800 -j $(JOBS)

$(addprefix test-,$(CROSS)): test-%:
	$(call cross_configure,$*)
	cmake --build build/$* -j $(JOBS)
	$(call test_runner,$*) --test-dir build/$* $(CROSS_CTEST)

# The software extended arithmetic on this machine: build/soft/calculator,
# and the whole suite on it.
soft:
	cmake --preset soft >/dev/null
	cmake --build --preset soft -j $(JOBS) --target calculator

test-soft:
	cmake --preset soft >/dev/null
	cmake --build --preset soft -j $(JOBS)
	ctest --preset soft -j $(JOBS)

# The same on the two-word 128-bit integers that processors without the
# compiler's own use (32-bit ARM): build/soft-two-word/calculator, and the
# whole suite on it, with the x87 as the oracle of its unit tests.
soft-two-word:
	cmake --preset soft-two-word >/dev/null
	cmake --build --preset soft-two-word -j $(JOBS) --target calculator

test-soft-two-word:
	cmake --preset soft-two-word >/dev/null
	cmake --build --preset soft-two-word -j $(JOBS)
	ctest --preset soft-two-word -j $(JOBS)

# Installing, and the packages. The Debian packages are made by Debian's own
# tools from the source package of this tree (debian/, packaging/build-debs),
# natively with the suite (DEB_BUILD_OPTIONS=nocheck leaves it out) or
# cross-built without it: build/debian/<arch>/ holds the source package,
# calculator_<version>_<arch>.deb and its -dbgsym package. The Windows
# package is calculator-<version>-win32.zip in build/win32/packages/.
.PHONY: install package package-win32 release
PREFIX ?= /usr/local

install: build
	cmake --install build/release --prefix $(PREFIX)

# make package: this machine's architecture; make package-<arch>, any other
# Debian architecture (make package-arm64).
package: package-$(DEB_NATIVE)

package-%:
	JOBS=$(JOBS) packaging/build-debs build/debian/$* $*

# A first configuration here leaves the tests out, as `make build` does: a
# package needs the program alone.
package-win32:
	@test -f build/win32/CMakeCache.txt || \
	  cmake --preset win32 -DCALCULATOR_TESTS=OFF >/dev/null
	cmake --build --preset win32 -j $(JOBS) --target packages

# The source package and the packages of every architecture, and the
# Windows .zip, into dist/ with their SHA-256 sums. The same commit gives the
# same bytes from any folder at any time: every file time is the date of the
# changelog's first entry (SOURCE_DATE_EPOCH, as dpkg sets it).
release: package-win32
	JOBS=$(JOBS) packaging/build-debs build/debian/release $(ARCHITECTURES)
	rm -rf dist
	mkdir dist
	cp build/debian/release/*.dsc build/debian/release/*.tar.xz \
	   build/debian/release/*.deb build/win32/packages/* dist/
	cd dist && sha256sum * > SHA256SUMS

# Speed and memory beside snprintf, strtold, a minimal C program, awk and bc,
# and the same program on the software extended arithmetic, with the
# compiler's 128-bit integers and with two-word ones (Google Benchmark,
# hyperfine and valgrind; a missing one is named).
bench:
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	cmake --preset bench-soft >/dev/null
	cmake --build --preset bench-soft -j $(JOBS)
	cmake --preset bench-soft-two-word >/dev/null
	cmake --build --preset bench-soft-two-word -j $(JOBS)
	python3 bench/run_bench.py --build build/bench --soft-build build/bench-soft \
	  --two-word-build build/bench-soft-two-word

clean:
	rm -rf build
