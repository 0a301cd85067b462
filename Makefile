# `make run` and `make test` each do the whole set-up: missing packages, configure, build.
JOBS ?= $(shell nproc)
RUN_DIR   := build/run
TEST_DIR  := build/test
BENCH_DIR := build/bench
FUZZ_DIR  := build/fuzz
PACKAGE_DIR := build/package
FUZZ_SECONDS ?= 60

.PHONY: run test bench deps fuzz package clean

deps:
	@scripts/install-deps.sh

$(RUN_DIR)/CMakeCache.txt: | deps
	@cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

run: deps $(RUN_DIR)/CMakeCache.txt
	@cmake --build $(RUN_DIR) -j $(JOBS) --target simplex
	@scripts/run-app.sh $(RUN_DIR)/app/simplex

$(TEST_DIR)/CMakeCache.txt: | deps
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DSIMPLEX_SANITIZE=ON >/dev/null

test: deps $(TEST_DIR)/CMakeCache.txt
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

$(BENCH_DIR)/CMakeCache.txt: | deps
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null

bench: deps $(BENCH_DIR)/CMakeCache.txt
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target simplex_bench certified_bench window_bench steps_bench sensitivity_bench practice_bench graph_picture_bench long_input_bench
	@$(BENCH_DIR)/bench/simplex_bench
	@$(BENCH_DIR)/bench/certified_bench
	@$(BENCH_DIR)/bench/window_bench
	@$(BENCH_DIR)/bench/steps_bench
	@$(BENCH_DIR)/bench/sensitivity_bench
	@$(BENCH_DIR)/bench/practice_bench
	@$(BENCH_DIR)/bench/graph_picture_bench
	@$(BENCH_DIR)/bench/long_input_bench

# libFuzzer needs clang; the fuzz build is sanitized like the tests.
$(FUZZ_DIR)/CMakeCache.txt: | deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSIMPLEX_SANITIZE=ON -DSIMPLEX_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null

fuzz: deps $(FUZZ_DIR)/CMakeCache.txt
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	@scripts/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The Debian package, from an unsanitized Release build: build/package/simplex_<version>_amd64.deb
$(PACKAGE_DIR)/CMakeCache.txt: | deps
	@cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DSIMPLEX_SANITIZE=OFF \
	  -DBUILD_TESTING=OFF >/dev/null

package: deps $(PACKAGE_DIR)/CMakeCache.txt
	@cmake --build $(PACKAGE_DIR) -j $(JOBS) --target simplex
	@cd $(PACKAGE_DIR) && cpack -G DEB >/dev/null
	@ls $(PACKAGE_DIR)/simplex_*.deb
	@scripts/check-package.sh $(PACKAGE_DIR)/simplex_*.deb

clean:
	rm -rf build
