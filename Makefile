# The commands people type: everything goes through CMake in build/.
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# Read once, so every step of a run names the same folder.
ifndef FUZZ_CRASHES
FUZZ_CRASHES := $(FUZZ_BUILD)/crashes-$(shell date +%Y%m%d-%H%M%S)
endif
SANITIZE_BUILD ?= build-sanitize
# Where `make install` puts Nominex; DESTDIR, when set, is a staging root in front of it.
PREFIX ?= /usr/local

.PHONY: setup configure build test install package demo gui bench bench-programs bench-peers fuzz sanitize clean

setup:
	@scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The bundle under $(PREFIX)/lib/nominex, the commands nominex and nominex-cli, the desktop entry
# and icon, Dolphin's action, the manual page and the completions of bash, zsh and fish.
install: build
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the same, installing under /usr: $(BUILD)/nominex_<version>_<arch>.deb.
package: build
	@cd $(BUILD) && cpack -G DEB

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

# Fuzzing: every harness of fuzz/ built with clang, libFuzzer, ASan and UBSan, run for FUZZ_SECONDS
# each, one after the other, starting from its seed corpus. Inputs that reach new code collect in
# $(FUZZ_BUILD)/corpus/<harness>; each crash, hang or memory blow-up is saved as a file in
# FUZZ_CRASHES (a new folder for every run) and fuzzing goes on (libFuzzer then exits non-zero).
# Fails when anything was saved.
fuzz:
	@scripts/setup fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DNOMINEX_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target nominex_fuzzers
	@mkdir -p $(FUZZ_CRASHES)
	@while read -r name; do \
	  echo "fuzz: $$name for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$name -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
	    -max_total_time=$(FUZZ_SECONDS) -timeout=10 -artifact_prefix=$(FUZZ_CRASHES)/$$name- \
	    $(FUZZ_BUILD)/corpus/$$name fuzz/corpus/$$name </dev/null 2>$(FUZZ_BUILD)/corpus/$$name.log \
	  || ls $(FUZZ_CRASHES)/$$name-* >/dev/null 2>&1 \
	  || { echo "fuzz: $$name did not run, see $(FUZZ_BUILD)/corpus/$$name.log"; exit 1; }; \
	  grep -a '^#' $(FUZZ_BUILD)/corpus/$$name.log | tail -n 1; \
	done < $(FUZZ_BUILD)/fuzz/fuzzers.txt
	@if [ -n "$$(ls -A $(FUZZ_CRASHES))" ]; then \
	  echo "fuzz: inputs that fail, in $(FUZZ_CRASHES) (replay one with $(FUZZ_BUILD)/fuzz/fuzz_<harness> FILE):"; \
	  ls $(FUZZ_CRASHES); exit 1; fi

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of
# its own: a memory fault, undefined behaviour or leak stops the test that shows it.
# CTEST_ARGS go to ctest (e.g. CTEST_ARGS='-R platform' for a part of the suite).
sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOMINEX_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && \
	  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:max_allocation_size_mb=4096:allocator_may_return_null=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

clean:
	@rm -rf $(BUILD)
