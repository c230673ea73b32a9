# The commands people type: everything goes through CMake in build/.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup configure build test demo gui bench bench-programs bench-peers clean

setup:
	@scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo $(BUILD)/Nominex.app/Contents/MacOS/nominex-cli

# The window, run from the build tree through the bundle's launcher as an installed one runs.
gui: configure
	@cmake --build $(BUILD) -j $(JOBS) --target nominex_bundle
	@$(BUILD)/Nominex.app/Contents/MacOS/nominex

# Speed: every Google Benchmark program, then Nominex against the bare C loop and the peer renamers
# (BENCHMARKS.md). BENCH_ARGS go to each benchmark program, PEERS_ARGS to bench/peers/compare.py.
bench: bench-programs
	@$(MAKE) --no-print-directory bench-peers

bench-programs: configure
	@cmake --build $(BUILD) -j $(JOBS) --target nominex_benchmarks
	@while read -r program; do "$$program" $(BENCH_ARGS) || exit 1; done < $(BUILD)/bench/benchmarks.txt

bench-peers: configure
	@cmake --build $(BUILD) -j $(JOBS) --target nominex_peers
	@python3 bench/peers/compare.py --build $(BUILD) $(PEERS_ARGS)

clean:
	@rm -rf $(BUILD)
