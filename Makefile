# Thin layer over CMake; every build lives in build/<preset> or, for an
# architecture of the list, build/<name>.
JOBS ?= $(shell nproc)

.PHONY: all build run test debug test-debug asan test-asan fuzz win32 test-win32 \
        soft test-soft soft-two-word test-soft-two-word bench clean

all: build

# Every target configures its build again (a tool installed since the last
# time is then found, and each test's check of what it needs is made anew;
# CMake keeps what it has found). A configuration that fails leaves no
# cache behind, so that the next try starts afresh.
# $(call configure,PRESET,ARGUMENTS...)
configure = cmake --preset $(1) $(2) >/dev/null || \
  { rm -rf build/$(1)/CMakeCache.txt build/$(1)/CMakeFiles; exit 1; }
# A first configuration of the release folder by `make build`, `make run` or
# `make install` leaves the tests out, so that building and running the
# calculator needs only the compiler and CMake; `make test` turns them on in
# the same folder, and from then on these still build only the program.
configure_program = $(call configure,$(1),$(if $(wildcard build/$(1)/CMakeCache.txt),,-DCALCULATOR_TESTS=OFF))
# After a suite, why each test that did not run was left out.
left_out = python3 tests/print_left_out.py build/$(1)
# $(call suite,PRESET): the suite of a preset's build, then what it left out.
suite = status=0; ctest --preset $(1) -j $(JOBS) || status=$$?; \
  $(call left_out,$(1)); exit $$status

# The program alone.
build:
	@$(call configure_program,release)
	cmake --build --preset release -j $(JOBS) --target calculator

# The dialogue alone on the screen: the build's lines go to a log, shown only
# when the build fails.
run:
	@$(call configure_program,release)
	@test -x build/release/calculator || \
	  echo "make run: building build/release/calculator first" >&2
	@cmake --build --preset release -j $(JOBS) --target calculator \
	  >build/release/build.log 2>&1 || { cat build/release/build.log; exit 1; }
	@./build/release/calculator

test:
	@$(call configure,release,-DCALCULATOR_TESTS=ON)
	cmake --build --preset release -j $(JOBS)
	@$(call suite,release)

debug:
	@$(call configure,debug)
	cmake --build --preset debug -j $(JOBS)

test-debug: debug
	@$(call suite,debug)

asan:
	@$(call configure,asan)
	cmake --build --preset asan -j $(JOBS)

test-asan: asan
	@$(call suite,asan)

# Every fuzz target (clang, libFuzzer, sanitizers) for FUZZ_SECONDS each.
FUZZ_SECONDS ?= 60

fuzz:
	@$(call configure,fuzz)
	cmake --build --preset fuzz -j $(JOBS) --target fuzzers
	fuzz/run_fuzzers.sh build/fuzz $(FUZZ_SECONDS)

# 32-bit Windows: build/win32/calculator.exe, and the whole suite under Wine
# (cmake/wine/run-tests: one Wine server for the whole run; where this
# kernel runs no 32-bit x86 code, inside the x86 test machine).
win32:
	@$(call configure,win32)
	cmake --build --preset win32 -j $(JOBS) --target calculator manual

test-win32:
	@$(call configure,win32)
	cmake --build --preset win32 -j $(JOBS)
	@status=0; cmake/wine/run-tests build/win32 --preset win32 -j $(JOBS) || \
	  status=$$?; $(call left_out,win32); exit $$status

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
  -DCALCULATOR_CROSS=$(1) -DCMAKE_BUILD_TYPE=Release >/dev/null || \
  { rm -rf build/$(1)/CMakeCache.txt build/$(1)/CMakeFiles; exit 1; }

$(CROSS):
	@$(call cross_configure,$@)
	cmake --build build/$@ -j $(JOBS) --target calculator

# CTest, or the runner an architecture's facts name (test-runner:), which
# takes the build folder and then CTest's arguments.
test_runner = $(if $(call fact,$(1),test-runner),$(call fact,$(1),test-runner) build/$(1),ctest)

# An emulated suite runs some 10 to 50 times slower than a native one, and
# one in the x86 test machine more slowly still: a test may take minutes.
CROSS_CTEST = --output-on-failure --no-tests=error --timeout 1800 -j $(JOBS)

$(addprefix test-,$(CROSS)): test-%:
	@$(call cross_configure,$*)
	cmake --build build/$* -j $(JOBS)
	@status=0; $(call test_runner,$*) --test-dir build/$* $(CROSS_CTEST) || \
	  status=$$?; $(call left_out,$*); exit $$status

# The software extended arithmetic on this machine: build/soft/calculator,
# and the whole suite on it.
soft:
	@$(call configure,soft)
	cmake --build --preset soft -j $(JOBS) --target calculator

test-soft:
	@$(call configure,soft)
	cmake --build --preset soft -j $(JOBS)
	@$(call suite,soft)

# The same on the two-word 128-bit integers that processors without the
# compiler's own use (32-bit ARM): build/soft-two-word/calculator, and the
# whole suite on it, with the x87 as the oracle of its unit tests.
soft-two-word:
	@$(call configure,soft-two-word)
	cmake --build --preset soft-two-word -j $(JOBS) --target calculator

test-soft-two-word:
	@$(call configure,soft-two-word)
	cmake --build --preset soft-two-word -j $(JOBS)
	@$(call suite,soft-two-word)

# Installing, and the packages. The Debian packages are made by Debian's own
# tools from the source package of this tree (debian/, packaging/build-debs),
# natively with the suite (DEB_BUILD_OPTIONS=nocheck leaves it out) or
# cross-built without it: build/debian/<arch>/ holds the source package,
# calculator_<version>_<arch>.deb and its -dbgsym package. The Windows
# package is calculator-<version>-win32.zip in build/win32/packages/.
.PHONY: install package package-win32 release release-needs
PREFIX ?= /usr/local

install: build
	cmake --install build/release --prefix $(PREFIX)

# make package: this machine's architecture; make package-<arch>, any other
# architecture of the list (make package-arm64).
package: package-$(DEB_NATIVE)

package-%:
	JOBS=$(JOBS) packaging/build-debs build/debian/$* $*

# A first configuration here leaves the tests out, as `make build` does: a
# package needs the program alone.
package-win32:
	@$(call configure_program,win32)
	cmake --build --preset win32 -j $(JOBS) --target packages

# What the release needs of this machine, checked before anything is built:
# every missing package named in one message (packaging/release-needs).
release-needs:
	@missing=$$(packaging/release-needs --missing) || exit 1; \
	if [ -n "$$missing" ]; then \
	  echo "make release needs packages this machine lacks; as root:" >&2; \
	  echo "  apt-get install --no-install-recommends $$missing" >&2; \
	  exit 1; \
	fi

# The source package and the packages of every architecture, and the
# Windows .zip, into dist/ with their SHA-256 sums. The same commit gives the
# same bytes from any folder at any time: every file time is the date of the
# changelog's first entry (SOURCE_DATE_EPOCH, as dpkg sets it).
release: release-needs
	$(MAKE) package-win32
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
	@$(call configure,bench)
	cmake --build --preset bench -j $(JOBS)
	@$(call configure,bench-soft)
	cmake --build --preset bench-soft -j $(JOBS)
	@$(call configure,bench-soft-two-word)
	cmake --build --preset bench-soft-two-word -j $(JOBS)
	python3 bench/run_bench.py --build build/bench --soft-build build/bench-soft \
	  --two-word-build build/bench-soft-two-word

clean:
	rm -rf build
