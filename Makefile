# Front door of the build. `make` builds the programs into build/bin and the
# runtime data tree into build/game, without the tests; `make test` builds a
# sanitizer tree with the tests in build/asan and runs them through CTest.
# `make check` checks the format of the C++ lines and runs clang-tidy on the
# .cpp files changed since BASE: by default the commit before the current
# session's work (scripts/change-base.sh), `BASE=--all` for the whole tree.
# `make fuzz` builds the libFuzzer harnesses of fuzz/ with clang into
# build/fuzz and runs each for FUZZ_SECONDS on its seed corpus.
JOBS ?= $(shell nproc)
# `make -j4` limits the build as JOBS=4 does. Make puts -jN into MAKEFLAGS
# only when the recipes run, so this is expanded there, not at parse time.
BUILD_JOBS = $(or $(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS))),$(JOBS))
CMAKE_GEN := -G Ninja
# ccache names sources relative to the checkout, so that a moved or copied
# checkout finds the compiler's work again instead of doing it all over.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: all deps build run test check fuzz bench docs clean

all: build

deps:
	@bash scripts/install-deps.sh

# A build tree made where the checkout stood before is pointed at the new
# place (scripts/moved-tree.sh), as CMake refuses it as it stands; no step
# compiles the checkout's folder into a program, so nothing runs again
# (scripts/moved-tree-test.sh counts it).
build: deps
	@bash scripts/moved-tree.sh build
	cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(BUILD_JOBS)

run: build
	@if [ -x build/bin/Brellox ]; then \
	  cd build/game && ../bin/Brellox; \
	else \
	  echo "The game program is not built yet: there is no game to start."; \
	fi

# The software renderer draws on the test's own thread and starts no shader
# cache thread: a thread still running at exit can crash the leak checker.
# The test programs run their cases in batches, a batch to a process
# (tests/README.md); a failing batch shows its program's output, which names
# the failing cases. An entry without a time limit of its own gets 15 minutes.
test: deps
	@bash scripts/moved-tree.sh build/asan
	cmake -S . -B build/asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DBRELLOX_SANITIZE=ON -DBRELLOX_BUILD_TESTS=ON
	cmake --build build/asan -j $(BUILD_JOBS)
	cd build/asan && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy EGL_PLATFORM=surfaceless \
	  LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true ctest --output-on-failure --timeout 900 -j $(BUILD_JOBS)

# Both checks run even when the first fails; either fails on any finding.
# clang-tidy configures a tree of its own for the compile commands
# (build/tidy, never built).
check:
	@bash scripts/install-deps.sh check
	@status=0; \
	  bash scripts/check-format.sh $(BASE) || status=1; \
	  TIDY_JOBS=$(BUILD_JOBS) python3 scripts/tidy.py $(BASE) || status=1; \
	  exit $$status

FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/install-deps.sh fuzz
	CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRELLOX_FUZZ=ON
	cmake --build build/fuzz -j $(BUILD_JOBS) --target fuzz
	@bash scripts/fuzz.sh build/fuzz $(FUZZ_SECONDS)

bench: build
	cmake --build build -j $(BUILD_JOBS) -t benchmarks
	@for b in build/bin/bench_*; do [ -x "$$b" ] && (cd build/game && "../../$$b"); done; true

# The pictures of docs/PLAYING.md, taken by the game itself playing
# docs/pictures.script; not part of `make test`.
docs: build
	@bash scripts/docs-pictures.sh

clean:
	rm -rf build
