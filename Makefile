# Entry points: `make demo` runs the example, `make check` runs every test.
# Both install what is missing (Debian 12, as root), build and stage first.
BUILD ?= build
TOOLBOX = $(BUILD)/stage/toolbox/epipolar/mex/glnx86
OCTAVE = octave-cli --norc --no-gui -q

.PHONY: deps configure stage demo check clean

deps:
	tools/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux.cmake

configure: deps $(BUILD)/CMakeCache.txt

stage: configure
	cmake --build $(BUILD) -j2

# POINTS=file reaches the example through the environment, never through Octave code.
demo: export EPIPOLAR_POINTS = $(POINTS)
demo: export EPIPOLAR_OUTPUT = $(BUILD)/epipolar_demo.png
demo: stage
	@mkdir -p $(BUILD)
	$(OCTAVE) --eval "addpath('$(TOOLBOX)', 'examples'); epipolar_demo"

check: stage
	ctest --test-dir $(BUILD) --output-on-failure

clean:
	rm -rf $(BUILD)
