# Entry points: `make demo` runs the example, `make test` the quick loop (the 32-bit build's
# C++ and Octave tests), `make check` every test (the gate CI runs: also the sanitized build,
# the fuzz targets and the 64-bit stage); each installs what is missing (Debian 12, as
# root), then builds and stages. `make stage` only builds.
BUILD ?= build
TOOLBOX = $(BUILD)/stage/toolbox/epipolar/mex/glnx86
# --no-history: Debian 12's Octave 7 reports a failure to save the history at every exit.
OCTAVE = octave-cli --norc --no-gui -q --no-history
VERSION := $(shell cat package/VERSION)
# `make fuzz`: seconds each fuzz target runs. The short run of each target within `make check`
# is fuzz/CMakeLists.txt's FUZZ_SMOKE_SECONDS (default 5; `make check FUZZ_SMOKE_SECONDS=20`).
FUZZ_SECONDS ?= 60

.PHONY: deps stage sanitized fuzzers demo demo-reconstruction test check check-amd64 crosscheck-inputs dist bench \
	bench-opencv bench-seeds bench-realpairs realpairs-fixtures realpairs-reference \
	bench-homographies planarpairs-fixtures bench-poses rig-fixture fuzz clean

deps:
	tools/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux.cmake

stage: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j2 -- --no-print-directory

# The same code built with AddressSanitizer and UBSan, for the kernel and host tests.
sanitized:
	cmake -S . -B $(BUILD)/sanitized -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux.cmake \
	  -DMEX_SANITIZE=ON > /dev/null
	cmake --build $(BUILD)/sanitized -j2 -- --no-print-directory

# libFuzzer targets, one per function (clang).
fuzzers:
	cmake -S fuzz -B $(BUILD)/fuzz -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/i386-linux-clang.cmake \
	  $(if $(FUZZ_SMOKE_SECONDS),-DFUZZ_SMOKE_SECONDS=$(FUZZ_SMOKE_SECONDS)) > /dev/null
	cmake --build $(BUILD)/fuzz -j2 -- --no-print-directory

# POINTS=file reaches the example through the environment, never through Octave code.
demo: export EPIPOLAR_POINTS = $(POINTS)
demo: export EPIPOLAR_OUTPUT = $(BUILD)/epipolar_demo.png
demo: deps
	@$(MAKE) --no-print-directory stage
	@mkdir -p $(BUILD)
	$(OCTAVE) --eval "addpath('$(TOOLBOX)', 'examples'); epipolar_demo"

# The calibrated chain (essest, relpose, triangulate) on a chessboard pair of the rig:
# PAIR=bench/realpairs/chess08.txt chooses another; the drawing goes to the build tree.
demo-reconstruction: export EPIPOLAR_PAIR = $(PAIR)
demo-reconstruction: export EPIPOLAR_OUTPUT = $(BUILD)/two_view_reconstruction.png
demo-reconstruction: deps
	@$(MAKE) --no-print-directory stage
	@mkdir -p $(BUILD)
	$(OCTAVE) --eval "addpath('$(TOOLBOX)', 'examples'); two_view_reconstruction"

test: deps
	@$(MAKE) --no-print-directory stage
	ctest --test-dir $(BUILD) -j2 --output-on-failure

check: deps
	@$(MAKE) --no-print-directory stage sanitized fuzzers
	ctest --test-dir $(BUILD) --output-on-failure
	ctest --test-dir $(BUILD)/sanitized --output-on-failure
	ctest --test-dir $(BUILD)/fuzz --output-on-failure
	@$(MAKE) --no-print-directory check-amd64

# The 64-bit stage, in the amd64 root (tools/amd64-root.sh, made once): the native build and
# its kernel and stand-in host tests, the build with 64-bit Octave's own tools and its Octave
# tests, and the results compared with the 32-bit build's on the inputs written here; then
# the package installed and tested in the root with its Eigen hidden.
check-amd64: crosscheck-inputs dist
	tools/amd64-root.sh run -- tools/amd64-stage.sh $(BUILD)
	EPIPOLAR_AMD64_HIDE=/usr/include/eigen3 \
	  tools/amd64-root.sh run -- tools/package-test.sh $(BUILD)/epipolar-$(VERSION).tar.gz

# One set of inputs and the 32-bit build's results on them, for the 64-bit stage to compare.
crosscheck-inputs: stage
	$(OCTAVE) --eval "addpath('$(TOOLBOX)', 'examples', 'tests/crosscheck'); \
	  crosscheck_write('$(BUILD)/crosscheck')"

# The Octave package: build/epipolar-<version>.tar.gz, for `pkg install`.
dist:
	tools/make-dist.sh $(BUILD)/epipolar-$(VERSION).tar.gz

# Kernel speed against streaming baselines, then the functions in the host against vectorised
# Octave, the built-ins and the host's floor, then the estimators (bench-opencv) and the
# homography estimators (bench-homographies, about a minute) and the calibrated chain
# (bench-poses, about 7 minutes): tables of medians and ratios.
bench: deps
	@$(MAKE) --no-print-directory stage
	$(BUILD)/bench/kernel_bench --benchmark_repetitions=9 \
	  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
	$(OCTAVE) --eval "addpath('$(TOOLBOX)', '$(BUILD)/stage/bench/floor/mex/glnx86', 'bench'); host_bench"
	@$(MAKE) --no-print-directory bench-opencv
	@$(MAKE) --no-print-directory bench-homographies
	@$(MAKE) --no-print-directory bench-poses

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

# The same configurations over 20 seeds each, every OpenCV method: medians over the seeds
# and how often fundest is first, where one seed a scene cannot tell a few per cent apart.
SEEDS_DIR = $(BUILD)/seeds
bench-seeds: stage
	@mkdir -p $(SEEDS_DIR)
	$(OCTAVE) --eval "addpath('examples', 'bench'); estimator_scenes('$(SEEDS_DIR)/scenes', 20);"
	tools/amd64-root.sh run -- python3 bench/opencv_estimators.py $(SEEDS_DIR)/scenes \
	  $(SEEDS_DIR)/results.txt --methods all --repeats 1 --threshold $(THRESHOLD)
	$(OCTAVE) --eval "addpath('$(TOOLBOX)', 'examples', 'bench'); \
	  seed_spread('$(SEEDS_DIR)/scenes', '$(SEEDS_DIR)/results.txt', $(THRESHOLD));"

# fundest beside every robust OpenCV method on the real image pairs of bench/realpairs/ (SIFT
# matches as given, and with 30 % and 60 % random matches added, 10 seeds each) and the
# synthetic scenes, scored against each pair's reference (bench/realpairs/*.ref) with epierr.
# Needs only the committed fixtures; not part of `make check`.
REALPAIRS_DIR = $(BUILD)/realpairs
bench-realpairs: stage
	@mkdir -p $(REALPAIRS_DIR)
	$(OCTAVE) --eval "addpath('examples', 'bench'); realpair_scenes('$(REALPAIRS_DIR)/scenes', 'bench/realpairs');"
	tools/amd64-root.sh run -- python3 bench/opencv_estimators.py $(REALPAIRS_DIR)/scenes \
	  $(REALPAIRS_DIR)/results.txt --methods all --repeats 3 --threshold $(THRESHOLD)
	$(OCTAVE) --eval "addpath('$(TOOLBOX)', 'examples', 'bench'); \
	  realpair_compare('$(REALPAIRS_DIR)/scenes', '$(REALPAIRS_DIR)/results.txt', $(THRESHOLD));"

# Made once, then committed: the fixtures from the images of two Debian packages, fetched
# with apt-get download and unpacked into the build tree (never installed), and the
# references: known F where there is one, else the consensus of every estimator with a huge
# budget. Rerun realpairs-reference after realpairs-fixtures.
REALPAIRS_IMAGES = $(BUILD)/realimages
realpairs-fixtures:
	@mkdir -p $(REALPAIRS_IMAGES)
	cd $(REALPAIRS_IMAGES) && apt-get download opencv-doc python3-skimage
	for deb in $(REALPAIRS_IMAGES)/*.deb; do dpkg-deb -x $$deb $(REALPAIRS_IMAGES)/root; done
	tools/amd64-root.sh run -- python3 bench/make_real_pairs.py \
	  $(REALPAIRS_IMAGES)/root/usr/share/doc/opencv-doc/examples/data \
	  $(REALPAIRS_IMAGES)/root/usr/lib/python3/dist-packages/skimage/data bench/realpairs

# Made once, then committed: the chessboard rig's calibration (bench/realpairs/chess.rig:
# K1, K2, R, t) from opencv-doc's images, fetched and unpacked as above; the match fixtures
# stay as they are (realpairs-fixtures writes the same file with them).
rig-fixture:
	@mkdir -p $(REALPAIRS_IMAGES)
	cd $(REALPAIRS_IMAGES) && apt-get download opencv-doc
	for deb in $(REALPAIRS_IMAGES)/opencv-doc_*.deb; do dpkg-deb -x $$deb $(REALPAIRS_IMAGES)/root; done
	tools/amd64-root.sh run -- python3 bench/make_real_pairs.py \
	  $(REALPAIRS_IMAGES)/root/usr/share/doc/opencv-doc/examples/data --rig-only bench/realpairs

realpairs-reference: stage
	@mkdir -p $(REALPAIRS_DIR)
	$(OCTAVE) --eval "addpath('examples', 'bench'); realpair_scenes('$(REALPAIRS_DIR)/reference', 'bench/realpairs', 0);"
	tools/amd64-root.sh run -- python3 bench/opencv_estimators.py $(REALPAIRS_DIR)/reference \
	  $(REALPAIRS_DIR)/reference/results.txt --methods all --repeats 1 --threshold $(THRESHOLD) \
	  --confidence 0.999999 --max-iters 1000000
	$(OCTAVE) --eval "addpath('$(TOOLBOX)', 'examples', 'bench'); realpair_reference('bench/realpairs', \
	  '$(REALPAIRS_DIR)/reference', '$(REALPAIRS_DIR)/reference/results.txt', $(THRESHOLD));"

# The homography benchmark: OpenCV's six robust findHomography methods, and homest when it
# is built, on synthetic plane scenes (bench/plane_scene.m: N = 100 to 10000, 30, 60 and
# 80 % outliers, one seed each) and the planar pairs of bench/planarpairs/ (as matched, and
# with 30 % and 60 % random matches added, 10 seeds each), then the synthetic scenes over
# HSEEDS seeds each (0: none). Every H is scored here against the scenes' truth
# (bench/homography_compare.m). HTHRESHOLD: pixels of one-way transfer distance, which is
# what OpenCV's ransacReprojThreshold is.
HOMOGRAPHY_DIR = $(BUILD)/homographies
HTHRESHOLD ?= 2
HSEEDS ?= 100
bench-homographies: stage
	@mkdir -p $(HOMOGRAPHY_DIR)
	$(OCTAVE) --eval "addpath('examples', 'bench'); \
	  homography_scenes('$(HOMOGRAPHY_DIR)/scenes', 1, 'bench/planarpairs');"
	tools/amd64-root.sh run -- python3 bench/opencv_homographies.py $(HOMOGRAPHY_DIR)/scenes \
	  $(HOMOGRAPHY_DIR)/results.txt --repeats 9 --threshold $(HTHRESHOLD)
	$(OCTAVE) --eval "addpath('$(TOOLBOX)', 'examples', 'bench'); \
	  homography_compare('$(HOMOGRAPHY_DIR)/scenes', '$(HOMOGRAPHY_DIR)/results.txt', $(HTHRESHOLD));"
	@if [ $(HSEEDS) -gt 0 ]; then \
	  echo "== the synthetic scenes over $(HSEEDS) seeds each"; \
	  $(OCTAVE) --eval "addpath('examples', 'bench'); homography_scenes('$(HOMOGRAPHY_DIR)/seeds', $(HSEEDS));" && \
	  tools/amd64-root.sh run -- python3 bench/opencv_homographies.py $(HOMOGRAPHY_DIR)/seeds \
	    $(HOMOGRAPHY_DIR)/seeds/results.txt --repeats 1 --threshold $(HTHRESHOLD) 2> /dev/null && \
	  $(OCTAVE) --eval "addpath('$(TOOLBOX)', 'examples', 'bench'); homography_compare( \
	    '$(HOMOGRAPHY_DIR)/seeds', '$(HOMOGRAPHY_DIR)/seeds/results.txt', $(HTHRESHOLD), 1);"; \
	fi

# The calibrated benchmark: OpenCV's findEssentialMat (RANSAC, LMEDS, USAC_DEFAULT,
# USAC_MAGSAC, USAC_ACCURATE) with recoverPose, and correctMatches with triangulatePoints,
# beside essest, relpose and triangulate when they are built, on synthetic calibrated
# scenes (bench/pose_scene.m: sideways, forward, diagonal, small-baseline and two-camera
# motions, N = 100 to 10000, 0, 30 and 60 % outliers, and noise-free ones; one seed each,
# timed over 3 calls) and the chessboard rig's pairs as matched, then N = 100 and 1000 over
# PSEEDS seeds each (0: none) with the rig's pairs with random matches added (10 seeds).
# Poses are scored here against the truth in degrees (bench/pose_compare.m). PTHRESHOLD:
# pixels of sqrt(Sampson error), fundest's default; bench/opencv_poses.py makes each
# OpenCV threshold mean the same.
POSES_DIR = $(BUILD)/poses
PTHRESHOLD ?= 1.5
PSEEDS ?= 20
bench-poses: stage
	@mkdir -p $(POSES_DIR)
	$(OCTAVE) --eval "addpath('examples', 'bench'); \
	  pose_scenes('$(POSES_DIR)/scenes', 1, [100 1000 10000], {'sideways', 'forward', 'diagonal', \
	    'small', 'twok'}, 'bench/realpairs', 0);"
	tools/amd64-root.sh run -- python3 bench/opencv_poses.py $(POSES_DIR)/scenes \
	  $(POSES_DIR)/results.txt $(POSES_DIR)/triangulation.txt --repeats 3 \
	  --threshold $(PTHRESHOLD) 2> /dev/null
	$(OCTAVE) --eval "addpath('$(TOOLBOX)', 'examples', 'bench'); pose_compare('$(POSES_DIR)/scenes', \
	  '$(POSES_DIR)/results.txt', '$(POSES_DIR)/triangulation.txt', $(PTHRESHOLD), 3);"
	@if [ $(PSEEDS) -gt 0 ]; then \
	  echo "== N = 100 and 1000 over $(PSEEDS) seeds each, the rig's pairs with random matches"; \
	  $(OCTAVE) --eval "addpath('examples', 'bench'); pose_scenes('$(POSES_DIR)/seeds', $(PSEEDS), \
	    [100 1000], {'sideways', 'forward', 'diagonal', 'small', 'twok'}, 'bench/realpairs', 10);" && \
	  tools/amd64-root.sh run -- python3 bench/opencv_poses.py $(POSES_DIR)/seeds \
	    $(POSES_DIR)/seeds/results.txt $(POSES_DIR)/seeds/triangulation.txt --repeats 1 \
	    --threshold $(PTHRESHOLD) 2> /dev/null && \
	  $(OCTAVE) --eval "addpath('$(TOOLBOX)', 'examples', 'bench'); pose_compare( \
	    '$(POSES_DIR)/seeds', '$(POSES_DIR)/seeds/results.txt', \
	    '$(POSES_DIR)/seeds/triangulation.txt', $(PTHRESHOLD), 1);"; \
	fi

# Made once, then committed: the planar pairs' SIFT matches from the images of the Debian
# package opencv-doc, fetched with apt-get download and unpacked into the build tree (never
# installed), and their references (bench/homography_reference.m: the known H's inliers
# for graf, the consensus of every estimator with a huge budget for box).
PLANAR_IMAGES = $(BUILD)/planarimages
planarpairs-fixtures:
	@mkdir -p $(PLANAR_IMAGES) $(HOMOGRAPHY_DIR)
	cd $(PLANAR_IMAGES) && apt-get download opencv-doc
	for deb in $(PLANAR_IMAGES)/opencv-doc_*.deb; do dpkg-deb -x $$deb $(PLANAR_IMAGES)/root; done
	tools/amd64-root.sh run -- python3 bench/make_planar_pairs.py \
	  $(PLANAR_IMAGES)/root/usr/share/doc/opencv-doc/examples/data bench/planarpairs
	rm -f bench/planarpairs/*.href
	$(OCTAVE) --eval "addpath('examples', 'bench'); \
	  homography_scenes('$(HOMOGRAPHY_DIR)/reference', 1, 'bench/planarpairs', 0, []);"
	tools/amd64-root.sh run -- python3 bench/opencv_homographies.py $(HOMOGRAPHY_DIR)/reference \
	  $(HOMOGRAPHY_DIR)/reference/results.txt --repeats 1 --threshold $(HTHRESHOLD) \
	  --confidence 0.999999 --max-iters 1000000
	$(OCTAVE) --eval "addpath('$(TOOLBOX)', 'examples', 'bench'); homography_reference( \
	  'bench/planarpairs', '$(HOMOGRAPHY_DIR)/reference', '$(HOMOGRAPHY_DIR)/reference/results.txt', \
	  $(HTHRESHOLD));"

# Each fuzz target for FUZZ_SECONDS from the seed corpus; new inputs stay in the build.
fuzz: fuzzers
	@for target in $(BUILD)/fuzz/fuzz_*; do \
	  name=$${target##*/fuzz_}; \
	  echo "== $$name"; \
	  $$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    $(BUILD)/fuzz/corpus/$$name $$(ls -d fuzz/corpus/$$name 2> /dev/null) 2>&1 | \
	    grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|==[0-9]+== ERROR|SUMMARY)'; \
	done

clean:
	rm -rf $(BUILD)
