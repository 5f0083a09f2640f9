# Thin layer over the CMake presets; see README.md.
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench fuzz clean

deps:
	@scripts/install-deps.sh

# The game and the data tools only; `make test` builds the tests and benchmarks.
build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target Vorlune datagen spinegen

run: build
	@[ -f data/Fonts/edo.ttf ] || ./build/release/tools/datagen data >/dev/null
	./build/release/Vorlune

test: deps
	@scripts/run-tests.sh

# Each libFuzzer program for FUZZ_SECONDS (default 60); see scripts/fuzz.sh.
fuzz: deps
	@scripts/fuzz.sh

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build
