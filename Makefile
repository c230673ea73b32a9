# The commands people type: everything goes through CMake in build/.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup configure build test demo bench clean

setup:
	@scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	@echo "Built: $$(cd $(BUILD) && find . -maxdepth 3 -type f -executable -name '*_tests' | sort | tr '\n' ' ')"

clean:
	@rm -rf $(BUILD)
