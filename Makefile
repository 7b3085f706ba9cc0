# Quick start: `make run` builds and starts the game, `make test` builds and runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all deps configure build run install test bench test-asan soak test-clang fuzz test-kill format clean

all: build

deps:
	@bash scripts/install-deps

# Line tables only (-g1): backtraces keep file and line, the build is a fifth quicker than with full
# debug information.
configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DVELBO_SUBDIRS= >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run-game $(BUILD)

# The programs, assets, desktop entry, icons and metainfo under PREFIX; DESTDIR stages a package.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@bash scripts/run-bench $(BUILD)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DVELBO_SANITIZE=ON -DVELBO_BENCH=OFF -DVELBO_SUBDIRS= >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 VELBO_SOAK=long ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) --timeout 1800

# Random play over every shipped level under the sanitizers (SOAK_PLAYS plays each); any
# sanitizer report or unexpected bug event fails it.
SOAK_PLAYS ?= 3
soak: deps
	@cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DVELBO_SANITIZE=ON -DVELBO_BENCH=OFF -DVELBO_SUBDIRS= >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target velbo_sim_tests
	@ASAN_OPTIONS=detect_leaks=1 VELBO_ASSETS_DIR=$(CURDIR)/assets VELBO_SOAK_LEVELS=all VELBO_SOAK_PLAYS=$(SOAK_PLAYS) \
	  VELBO_SOAK_JOBS=$(JOBS) $(ASAN_BUILD)/apps/sim/velbo_sim_tests --gtest_filter='ShippedSoak.*' --gtest_brief=1

# libFuzzer harnesses (clang, ASan + UBSan) in their own build folder, FUZZ_SECONDS each.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@bash scripts/install-deps clang
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash scripts/run-fuzz $(FUZZ_BUILD)

# SIGKILLs a writer of the preference store 200 times; every committed value must survive.
test-kill: build
	@bash scripts/run-kill-test $(BUILD)

# The whole tree built and tested with clang as well (not part of `make test`, to keep CI short).
test-clang: deps
	@bash scripts/install-deps clang
	@CC=clang CXX=clang++ cmake -S . -B $(CLANG_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELBO_SUBDIRS= >/dev/null
	@cmake --build $(CLANG_BUILD) -j $(JOBS)
	@ctest --test-dir $(CLANG_BUILD) --output-on-failure -j $(JOBS) --timeout 600

# Rewrites every C++ file to .clang-format (`make test` checks it).
format: deps
	@bash scripts/check-format --fix

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(FUZZ_BUILD)
