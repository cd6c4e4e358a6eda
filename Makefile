# Tessarin: two commands on a fresh machine, `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test sanitize bench fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Builds only the demo host (and its help pages) and tessarin-admin, which makes accounts,
# not the tests and benchmarks. Without a display the script says how to start the host and
# ends with status 3, which is no failure here.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tessarin-demo tessarin-admin
	@bash scripts/run-demo.sh $(BUILD_DIR) || [ $$? -eq 3 ]

test: build
	@bash scripts/run-tests.sh $(BUILD_DIR)

# Every test built with the address and undefined-behaviour sanitizers (build-sanitize/).
SANITIZE_BUILD_DIR ?= build-sanitize
sanitize: deps
	@JOBS=$(JOBS) bash scripts/run-sanitized-tests.sh $(SANITIZE_BUILD_DIR)

bench: build
	@bash scripts/run-bench.sh $(BUILD_DIR)

# make fuzz SECONDS=N: every fuzz target for N seconds in a clang build of its own.
FUZZ_BUILD_DIR ?= build-fuzz
SECONDS ?= 60
fuzz: deps
	@JOBS=$(JOBS) bash scripts/run-fuzz.sh $(FUZZ_BUILD_DIR) $(SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_BUILD_DIR) $(SANITIZE_BUILD_DIR)
