# Thin layer over the CMake presets; see README.md.
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench fuzz clean

deps:
	@scripts/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	./build/release/Vorlune

test: deps
	@scripts/run-tests.sh

# Each libFuzzer program for FUZZ_SECONDS (default 60); see scripts/fuzz.sh.
fuzz: deps
	@scripts/fuzz.sh

bench: build
	@for b in build/release/bench/*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build
