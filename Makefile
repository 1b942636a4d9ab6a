# Entry points: `make demo` runs the example, `make check` runs every test.
# Both install what is missing (Debian 12, as root), build and stage first.
BUILD ?= build
TOOLBOX = $(BUILD)/stage/toolbox/epipolar/mex/glnx86
OCTAVE = octave-cli --norc --no-gui -q
FUZZ_SECONDS ?= 60

.PHONY: deps configure stage sanitized fuzzers demo check bench bench-opencv fuzz clean

deps:
	tools/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux.cmake

configure: deps $(BUILD)/CMakeCache.txt

stage: configure
	cmake --build $(BUILD) -j2 -- --no-print-directory

# The same code built with AddressSanitizer and UBSan, for the kernel and host tests.
sanitized: deps
	cmake -S . -B $(BUILD)/sanitized -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux.cmake \
	  -DMEX_SANITIZE=ON > /dev/null
	cmake --build $(BUILD)/sanitized -j2 -- --no-print-directory

# libFuzzer targets, one per gateway (clang).
fuzzers: deps
	cmake -S fuzz -B $(BUILD)/fuzz -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/i386-linux-clang.cmake \
	  > /dev/null
	cmake --build $(BUILD)/fuzz -j2 -- --no-print-directory

# POINTS=file reaches the example through the environment, never through Octave code.
demo: export EPIPOLAR_POINTS = $(POINTS)
demo: export EPIPOLAR_OUTPUT = $(BUILD)/epipolar_demo.png
demo: stage
	@mkdir -p $(BUILD)
	$(OCTAVE) --eval "addpath('$(TOOLBOX)', 'examples'); epipolar_demo"

check: stage sanitized fuzzers
	ctest --test-dir $(BUILD) --output-on-failure
	ctest --test-dir $(BUILD)/sanitized --output-on-failure
	ctest --test-dir $(BUILD)/fuzz --output-on-failure

# Kernel speed against streaming baselines, then the functions in the host against vectorised
# Octave, the built-ins and the host's floor, then the estimators (bench-opencv): tables of
# medians and ratios.
bench: stage
	$(BUILD)/bench/kernel_bench --benchmark_repetitions=9 \
	  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
	$(OCTAVE) --eval "addpath('$(TOOLBOX)', '$(BUILD)/stage/bench/floor/mex/glnx86', 'bench'); host_bench"
	@$(MAKE) --no-print-directory bench-opencv

# fundest and examples/ransac_fundamental.m beside OpenCV's estimators on the same scenes:
# the scenes are written here (32-bit Octave), OpenCV runs in the amd64 root
# (tools/amd64-root.sh, made once, about a minute), fundest and the example run here, and
# the table is scored here with epierr, then fundest's ratios to the others.
OPENCV_DIR = $(BUILD)/opencv
THRESHOLD ?= 1.5
bench-opencv: stage
	@mkdir -p $(OPENCV_DIR)
	$(OCTAVE) --eval "addpath('examples', 'bench'); estimator_scenes('$(OPENCV_DIR)/scenes');"
	tools/amd64-root.sh run -- python3 bench/opencv_estimators.py \
	  $(OPENCV_DIR)/scenes $(OPENCV_DIR)/results.txt --threshold $(THRESHOLD)
	$(OCTAVE) --eval "addpath('$(TOOLBOX)', 'examples', 'bench'); \
	  opencv_compare('$(OPENCV_DIR)/scenes', '$(OPENCV_DIR)/results.txt', $(THRESHOLD));"

# Each fuzz target for FUZZ_SECONDS from the seed corpus; new inputs stay in the build.
fuzz: fuzzers
	@for target in $(BUILD)/fuzz/fuzz_*; do \
	  name=$${target##*/fuzz_}; \
	  echo "== $$name"; \
	  $$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    $(BUILD)/fuzz/corpus/$$name fuzz/corpus/$$name 2>&1 | \
	    grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|==[0-9]+== ERROR|SUMMARY)'; \
	done

clean:
	rm -rf $(BUILD)
