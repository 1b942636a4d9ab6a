#!/usr/bin/env python3
"""OpenCV's fundamental-matrix estimators on the benchmark scenes, for comparison.

Runs in the amd64 root (tools/amd64-root.sh: python3-opencv, python3-numpy):

    python3 bench/opencv_estimators.py SCENE_DIR OUTPUT [--threshold T] [--repeats R]
        [--methods NAME,...|all] [--confidence C] [--max-iters K]
    python3 bench/opencv_estimators.py --self-check

Input: every SCENE_DIR/scene_*.txt that bench/estimator_scenes.m writes: a header line
"N outlier_ratio seed", then N rows "x1 y1 x2 y2" in pixels, (x1, y1) in image 1 and
(x2, y2) in image 2. Our convention is u1' * F * u2 = 0 with u1 = (x1, y1, 1).

Output: one line per scene and method, all numbers (dlmread reads it; see
bench/opencv_results.m):

    scene method median_ms inliers F11 F21 F31 F12 F22 F32 F13 F23 F33

scene is the number in the file name scene_NN.txt; method the code in METHODS below (1
cv2.FM_RANSAC, 2 cv2.USAC_MAGSAC, 3 FM_LMEDS, 4 USAC_DEFAULT, 5 USAC_PARALLEL, 6
USAC_FM_8PTS, 7 USAC_FAST, 8 USAC_ACCURATE, 9 USAC_PROSAC; --methods chooses them, by
default the first two, "all" for every one); median_ms the median wall time of `repeats` calls (time.perf_counter);
inliers the count in OpenCV's mask; F column-major in our convention, scaled to unit
Frobenius norm (NaN when OpenCV found none).

Argument order: for findFundamentalMat(p1, p2) OpenCV's F satisfies p2' F p1 = 0 (see the
linear system in modules/calib3d/src/fundam.cpp, "(m2[i], 1)'*F*(m1[i], 1) = 0"). Passing
our image-2 points as p1 and our image-1 points as p2 gives u1' F u2 = 0: our convention,
no transpose. --self-check confirms it on a synthetic scene.

Threshold: ours, t, is in pixels of sqrt(Sampson error), with
Sampson = e^2 / (l1^2 + l2^2 + m1^2 + m2^2), e = u1' F u2, l = F u2, m = F' u1.
What each OpenCV method compares with its ransacReprojThreshold (read in OpenCV's source):
- FM_RANSAC (modules/calib3d/src/fundam.cpp, FMEstimatorCallback::computeError, and
  ptsetreg.cpp, findInliers: err <= thresh*thresh): err = max(d1^2, d2^2), the larger of
  the two squared point-to-epipolar-line distances, d1^2 = e^2 / (m1^2 + m2^2) and
  d2^2 = e^2 / (l1^2 + l2^2). So err / Sampson = (A + B) / min(A, B) >= 2 with A, B the
  two squared gradient norms, equal to 2 when they balance (as in two similar views):
  threshold_cv = t * sqrt(2). Where they do not balance, OpenCV's test is the stricter.
- USAC_MAGSAC (modules/calib3d/src/usac/ransac_solvers.cpp: the Model for FUNDAMENTAL
  uses ErrorMetric::SAMPSON_ERR, and "threshold *= threshold" before the error is compared;
  usac/estimator.cpp's SampsonError is the squared Sampson distance): the threshold is our
  own unit, threshold_cv = t. But MAGSAC does not score with it: its quality marginalises
  the noise scale up to max_thr = max(threshold, maximum_thr), maximum_thr = 2.5 px for F,
  so the threshold decides only the final inlier mask (and the inner local optimisation's
  inlier set, at least 2 px for F). --self-check confirms the mask is Sampson < t^2.
- The other USAC methods (DEFAULT, PARALLEL, FM_8PTS, FAST, ACCURATE, PROSAC) test the
  Sampson error as USAC_MAGSAC's mask does: threshold_cv = t. USAC_PROSAC samples the
  correspondences in the order given, best first. FM_LMEDS takes no threshold: it keeps the
  model of least median error and sets its own mask from that median.
All use confidence 0.99 and maxIters 10000 unless --confidence and --max-iters say
otherwise. All are deterministic (fixed RNG seeds), so the repeats time the same work. OpenCV runs on one thread (cv2.setNumThreads(1)), as
Octave does.
"""
import argparse
import glob
import os
import re
import sys
import time

import cv2
import numpy as np

# code (the number in the output), name, OpenCV's method, its threshold per unit of ours.
# The codes are fixed: bench/opencv_results.m names them in this order.
METHODS = ((1, "FM_RANSAC", cv2.FM_RANSAC, np.sqrt(2.0)),
           (2, "USAC_MAGSAC", cv2.USAC_MAGSAC, 1.0),
           (3, "FM_LMEDS", cv2.FM_LMEDS, 1.0),
           (4, "USAC_DEFAULT", cv2.USAC_DEFAULT, 1.0),
           (5, "USAC_PARALLEL", cv2.USAC_PARALLEL, 1.0),
           (6, "USAC_FM_8PTS", cv2.USAC_FM_8PTS, 1.0),
           (7, "USAC_FAST", cv2.USAC_FAST, 1.0),
           (8, "USAC_ACCURATE", cv2.USAC_ACCURATE, 1.0),
           (9, "USAC_PROSAC", cv2.USAC_PROSAC, 1.0))
DEFAULT_METHODS = "FM_RANSAC,USAC_MAGSAC"
CONFIDENCE = 0.99
MAX_ITERS = 10000


def read_scene(path):
    """Header "N outlier_ratio seed", then N rows "x1 y1 x2 y2": returns (N, 4) floats."""
    with open(path) as f:
        n = int(float(f.readline().split()[0]))
    rows = np.loadtxt(path, skiprows=1, ndmin=2)
    if rows.shape != (n, 4):
        raise ValueError(f"{path}: expected {n} rows of 4 numbers, got {rows.shape}")
    return rows


def estimate(rows, method, threshold_cv, confidence=CONFIDENCE, max_iters=MAX_ITERS):
    """OpenCV's F in our convention (u1' F u2 = 0), its inlier mask and the call time."""
    p_image2 = np.ascontiguousarray(rows[:, 2:4], dtype=np.float32)
    p_image1 = np.ascontiguousarray(rows[:, 0:2], dtype=np.float32)
    start = time.perf_counter()
    F, mask = cv2.findFundamentalMat(p_image2, p_image1, method, threshold_cv,
                                     confidence, max_iters)
    elapsed = time.perf_counter() - start
    if F is None or F.shape != (3, 3):   # none found (or several, which only 7 points give)
        return None, np.zeros(len(rows), bool), elapsed
    return F / np.linalg.norm(F), mask.ravel() != 0, elapsed


def gradients(F, rows):
    """Squared gradient norms l1^2 + l2^2 (l = F u2) and m1^2 + m2^2 (m = F' u1)."""
    u1 = np.column_stack([rows[:, 0:2], np.ones(len(rows))])
    u2 = np.column_stack([rows[:, 2:4], np.ones(len(rows))])
    l = u2 @ F.T
    m = u1 @ F
    return l[:, 0]**2 + l[:, 1]**2, m[:, 0]**2 + m[:, 1]**2


def sampson(F, rows):
    """Sampson errors (squared pixels) in our convention, as the epierr MEX function."""
    u1 = np.column_stack([rows[:, 0:2], np.ones(len(rows))])
    u2 = np.column_stack([rows[:, 2:4], np.ones(len(rows))])
    e = np.einsum("ij,jk,ik->i", u1, F, u2)
    l, m = gradients(F, rows)
    return e**2 / (l + m)


def run(scene_dir, output, threshold, repeats, methods, confidence, max_iters, fit=None):
    """Every scene of scene_dir by every method, a line each into output. fit(rows, entry,
    threshold, confidence, max_iters) gives a model (3-by-3 or None), its mask and the call
    time for a METHODS entry; by default the fundamental matrix's."""
    fit = fit or fit_fundamental
    paths = sorted(glob.glob(os.path.join(scene_dir, "scene_*.txt")))
    if not paths:
        sys.exit(f"{os.path.basename(sys.argv[0])}: no scene_*.txt in {scene_dir}")
    with open(output, "w") as out:
        for path in paths:
            scene = int(re.search(r"scene_(\d+)\.txt$", path).group(1))
            rows = read_scene(path)
            for entry in methods:
                code, name = entry[0], entry[1]
                times = []
                for _ in range(repeats):
                    M, mask, elapsed = fit(rows, entry, threshold, confidence, max_iters)
                    times.append(elapsed)
                m = M.flatten(order="F") if M is not None else np.full(9, np.nan)
                ms = 1e3 * float(np.median(times))
                out.write(f"{scene} {code} {ms:.6g} {int(mask.sum())} "
                          + " ".join(f"{v:.17g}" for v in m) + "\n")
                print(f"scene {scene:3d} (N = {len(rows)}): {name:13s} {ms:9.3f} ms, "
                      f"{int(mask.sum())} inliers", file=sys.stderr)


def fit_fundamental(rows, entry, threshold, confidence, max_iters):
    """A METHODS entry's F at our threshold, converted to OpenCV's for that method."""
    _, _, method, factor = entry
    return estimate(rows, method, threshold * factor, confidence, max_iters)


def self_check(threshold=1.5):
    """A synthetic scene with known F in our convention: every method's F must fit the
    inliers without a transpose, and the masks must be the tests described above."""
    rng = np.random.default_rng(1)
    n = 500
    K = np.array([[800.0, 0, 320], [0, 800, 240], [0, 0, 1]])
    a = 0.15
    R = np.array([[np.cos(a), 0, np.sin(a)], [0, 1, 0], [-np.sin(a), 0, np.cos(a)]])
    t = np.array([-1.0, 0.1, 0.05])
    X = np.column_stack([4 * (rng.random((n, 2)) - 0.5), 4 + 4 * rng.random(n)])
    x1 = X @ K.T
    x2 = (X @ R.T + t) @ K.T
    rows = np.column_stack([x1[:, :2] / x1[:, 2:], x2[:, :2] / x2[:, 2:]])
    rows += 0.5 * rng.standard_normal(rows.shape)
    outlier = rng.random(n) < 0.3
    rows[outlier] = rng.random((outlier.sum(), 4)) * [640, 480, 640, 480]
    Ki = np.linalg.inv(K)
    tx = np.array([[0, -t[2], t[1]], [t[2], 0, -t[0]], [-t[1], t[0], 0]])
    F_true = (Ki.T @ tx @ R @ Ki).T           # x2' F21 x1 = 0, so ours is F21'
    assert np.median(np.sqrt(sampson(F_true, rows[~outlier]))) < 1.0

    ok = True
    for code, name, method, factor in METHODS:
        F, mask, _ = estimate(rows, method, threshold * factor)
        ours = np.median(np.sqrt(sampson(F, rows[~outlier])))
        transposed = np.median(np.sqrt(sampson(F.T, rows[~outlier])))
        err = sampson(F, rows)
        if method == cv2.FM_RANSAC:
            # max of the two squared line distances, against (t sqrt 2)^2
            l, m = gradients(F, rows)
            test = np.maximum(err * (l + m) / m, err * (l + m) / l) <= 2 * threshold**2
        elif method == cv2.FM_LMEDS:
            test = mask                          # a mask of its own, from the median
        else:
            test = err <= threshold**2
        agree = np.mean(test == mask)
        print(f"{name:13s}: median sqrt(Sampson) of the inliers {ours:.3f} px "
              f"(transposed: {transposed:.1f} px); {mask.sum()} inliers, "
              f"mask agrees with the stated test on {100 * agree:.1f} %")
        ok &= ours < 1.0 and transposed > 5.0 and agree > 0.99
    print("self-check", "passed" if ok else "FAILED")
    return 0 if ok else 1


def command_line(doc, threshold, threshold_help, default_methods, methods, self_check,
                 fit=None):
    """The command line both OpenCV runners take (see their docstrings)."""
    parser = argparse.ArgumentParser(description=doc.split("\n")[0])
    parser.add_argument("scene_dir", nargs="?")
    parser.add_argument("output", nargs="?")
    parser.add_argument("--threshold", type=float, default=threshold, help=threshold_help)
    parser.add_argument("--repeats", type=int, default=9)
    parser.add_argument("--methods", default=default_methods,
                        help="comma-separated names from METHODS, or all")
    parser.add_argument("--confidence", type=float, default=CONFIDENCE)
    parser.add_argument("--max-iters", type=int, default=MAX_ITERS)
    parser.add_argument("--self-check", action="store_true")
    args = parser.parse_args()
    cv2.setNumThreads(1)
    if args.self_check:
        return self_check(args.threshold)
    if not (args.scene_dir and args.output):
        parser.error("SCENE_DIR and OUTPUT are needed")
    by_name = {m[1]: m for m in methods}
    names = list(by_name) if args.methods == "all" else args.methods.split(",")
    unknown = [n for n in names if n not in by_name]
    if unknown:
        parser.error("unknown methods: " + ", ".join(unknown))
    run(args.scene_dir, args.output, args.threshold, args.repeats,
        [by_name[n] for n in names], args.confidence, args.max_iters, fit)
    return 0


if __name__ == "__main__":
    sys.exit(command_line(__doc__, 1.5, "our threshold: pixels of sqrt(Sampson error)",
                          DEFAULT_METHODS, METHODS, self_check))
