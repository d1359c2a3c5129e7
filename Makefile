# Thin layer over the CMake presets; every build lives in build/<preset>.
JOBS ?= $(shell nproc)

.PHONY: all build run test debug test-debug asan test-asan fuzz win32 test-win32 \
        aarch64 test-aarch64 soft test-soft soft-two-word test-soft-two-word \
        riscv64 test-riscv64 ppc64el test-ppc64el s390x test-s390x \
        bench clean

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

# 64-bit ARM Linux: build/aarch64/calculator, static, and the whole suite
# under qemu-aarch64-static.
aarch64:
	cmake --preset aarch64 >/dev/null
	cmake --build --preset aarch64 -j $(JOBS) --target calculator

test-aarch64:
	cmake --preset aarch64 >/dev/null
	cmake --build --preset aarch64 -j $(JOBS)
	ctest --preset aarch64 -j $(JOBS)

# 64-bit RISC-V, 64-bit little-endian PowerPC, 64-bit IBM Z (big-endian)
# and 32-bit ARM (armhf, the software unit on two-word 128-bit integers)
# Linux: build/<name>/calculator, static, and the whole suite under
# qemu-<processor>-static, as for 64-bit ARM.
.PHONY: riscv64 ppc64el s390x armhf i386
.PHONY: test-riscv64 test-ppc64el test-s390x test-armhf test-i386
riscv64 ppc64el s390x armhf:
	cmake --preset $@ >/dev/null
	cmake --build --preset $@ -j $(JOBS) --target calculator

test-riscv64 test-ppc64el test-s390x test-armhf: test-%:
	cmake --preset $* >/dev/null
	cmake --build --preset $* -j $(JOBS)
	ctest --preset $* -j $(JOBS)

# 32-bit x86 Linux: build/i386/calculator, static, on the x87 itself, and
# the whole suite on the processor (cmake/x86-machine/run-tests: here where
# this kernel runs 32-bit programs, else inside the x86 test machine).
i386:
	cmake --preset i386 >/dev/null
	cmake --build --preset i386 -j $(JOBS) --target calculator

test-i386:
	cmake --preset i386 >/dev/null
	cmake --build --preset i386 -j $(JOBS)
	cmake/x86-machine/run-tests build/i386 --preset i386 -j $(JOBS)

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
# The architectures of the release: those debian/control names.
DEB_ARCHITECTURES := $(shell sed -n 's/^Architecture: *//p' debian/control)
DEB_NATIVE := $(shell dpkg --print-architecture 2>/dev/null)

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
	JOBS=$(JOBS) packaging/build-debs build/debian/release $(DEB_ARCHITECTURES)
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
