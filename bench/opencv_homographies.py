#!/usr/bin/env python3
"""OpenCV's robust homography estimators on the homography benchmark's scenes.

Runs in the amd64 root (tools/amd64-root.sh: python3-opencv 4.6, python3-numpy):

    python3 bench/opencv_homographies.py SCENE_DIR OUTPUT [--threshold T] [--repeats R]
        [--methods NAME,...|all] [--confidence C] [--max-iters K]
    python3 bench/opencv_homographies.py --self-check [--threshold T]

Input: every SCENE_DIR/scene_*.txt that bench/homography_scenes.m writes: a header line
"N outlier_ratio seed", then N rows "x1 y1 x2 y2" in pixels, (x1, y1) in image 1 and
(x2, y2) in image 2. Our H maps image 1 to image 2: u2 ~ H u1 with u = (x, y, 1).

Output: one line per scene and method, all numbers (bench/homography_compare.m reads it):

    scene method median_ms inliers H11 H21 H31 H12 H22 H32 H13 H23 H33

scene is the number in scene_NN.txt; method the code in METHODS below (1 RANSAC, 2 LMEDS,
3 RHO, 4 USAC_DEFAULT, 5 USAC_MAGSAC, 6 USAC_ACCURATE); median_ms the median wall time
(time.perf_counter) of `repeats` calls; inliers the count in OpenCV's mask; H column-major,
scaled to unit Frobenius norm with H33 >= 0 (NaN when OpenCV returned none).

The call, for every method: cv2.findHomography(srcPoints = (x1, y1), dstPoints = (x2, y2),
method, ransacReprojThreshold = t, maxIters = K, confidence = C), points as float64
N-by-2 arrays. OpenCV's H then maps src to dst, our direction, no inverse. In OpenCV
4.6 the USAC methods take the threshold, maxIters and confidence of this same call
(findHomography hands them to its USAC path; no cv2.UsacParams is needed): --self-check
confirms it, a tighter budget giving fewer samples for each of them.

Threshold: ours, t, is the one-way transfer distance norm(u2 - dehomogenised(H u1)) in
pixels of image 2, and ransacReprojThreshold has the same meaning (OpenCV's documentation
of findHomography: an outlier has ||dst_i - convertPointsHomogeneous(H src_i)|| > t).
--self-check confirms it for each method's mask: correspondences at 0.9 t and 1.1 t from
an exact H (in image 2, where the backward distance is 1 / 1.5 of that, so a symmetric or
backward test would sort them otherwise) are in and out of the mask. LMEDS takes no
threshold: its mask comes from the least median it finds. OpenCV refines the H of every
method on its inliers; the mask is its own. All methods are deterministic (fixed RNG
seeds), so the repeats time the same work. One thread (cv2.setNumThreads(1)), as Octave.
"""
import sys
import time

import cv2
import numpy as np

from opencv_estimators import command_line, read_scene

# code (the number in the output), name, OpenCV's method. The codes are fixed:
# bench/homography_compare.m names them in this order.
METHODS = ((1, "RANSAC", cv2.RANSAC),
           (2, "LMEDS", cv2.LMEDS),
           (3, "RHO", cv2.RHO),
           (4, "USAC_DEFAULT", cv2.USAC_DEFAULT),
           (5, "USAC_MAGSAC", cv2.USAC_MAGSAC),
           (6, "USAC_ACCURATE", cv2.USAC_ACCURATE))
CONFIDENCE = 0.99
MAX_ITERS = 10000


def estimate(rows, method, threshold, confidence=CONFIDENCE, max_iters=MAX_ITERS):
    """OpenCV's H (u2 ~ H u1, unit norm, H33 >= 0), its inlier mask and the call time."""
    src = np.ascontiguousarray(rows[:, 0:2], dtype=np.float64)
    dst = np.ascontiguousarray(rows[:, 2:4], dtype=np.float64)
    start = time.perf_counter()
    H, mask = cv2.findHomography(src, dst, method, ransacReprojThreshold=threshold,
                                 maxIters=max_iters, confidence=confidence)
    elapsed = time.perf_counter() - start
    if H is None or H.shape != (3, 3) or not np.all(np.isfinite(H)):
        return None, np.zeros(len(rows), bool), elapsed
    H = H / np.linalg.norm(H)
    if H[2, 2] < 0:
        H = -H
    return H, mask.ravel() != 0, elapsed


def transfer(H, rows):
    """One-way transfer distances norm(u2 - dehomogenised(H u1)), pixels."""
    p = np.column_stack([rows[:, 0:2], np.ones(len(rows))]) @ H.T
    return np.hypot(p[:, 0] / p[:, 2] - rows[:, 2], p[:, 1] / p[:, 2] - rows[:, 3])


def fit_homography(rows, entry, threshold, confidence, max_iters):
    """A METHODS entry's H at the threshold, which means the same to OpenCV."""
    return estimate(rows, entry[2], threshold, confidence, max_iters)


def apply(H, xy):
    p = np.column_stack([xy, np.ones(len(xy))]) @ H.T
    return p[:, :2] / p[:, 2:]


def self_check(threshold=2.0):
    """The threshold's meaning and the budget's reach, on scenes with an exact H."""
    rng = np.random.default_rng(1)
    # Scale 1.5 with a perspective part: backward distances are about 1 / 1.5 of forward.
    H_true = np.array([[1.5, 0.1, 20.0], [-0.05, 1.45, 10.0], [1e-5, 2e-5, 1.0]])
    n_exact, n_test = 1000, 40
    x1 = rng.random((n_exact + 2 * n_test, 2)) * [400, 300] + [20, 20]
    x2 = apply(H_true, x1)
    angle = rng.random(2 * n_test) * 2 * np.pi
    radius = np.r_[np.full(n_test, 0.9), np.full(n_test, 1.1)] * threshold
    x2[n_exact:] += radius[:, None] * np.column_stack([np.cos(angle), np.sin(angle)])
    rows = np.column_stack([x1, x2])
    test = slice(n_exact, None)
    forward = transfer(H_true, rows)
    back = np.hypot(*(apply(np.linalg.inv(H_true), x2) - x1).T)
    rules = {"forward": forward < threshold, "symmetric": forward**2 + back**2 < threshold**2,
             "backward": back < threshold}
    assert np.array_equal(rules["forward"][test], radius < threshold)
    assert not rules["symmetric"][test].any() and rules["backward"][test].all()

    ok = True
    print(f"threshold t = {threshold} px; {n_exact} exact correspondences, {n_test} at 0.9 t "
          f"and {n_test} at 1.1 t from H in image 2 (backward {back[test][:n_test].mean():.2f} "
          f"and {back[test][n_test:].mean():.2f} px: a symmetric test takes none of them, a "
          f"backward one all)")
    for code, name, method in METHODS:
        H, mask, _ = estimate(rows, method, threshold)
        agree = {rule: np.mean(flags[test] == mask[test]) for rule, flags in rules.items()}
        line = (f"{name:13s}: exact {100 * mask[:n_exact].mean():5.1f} %, at 0.9 t "
                f"{100 * mask[test][:n_test].mean():5.1f} %, at 1.1 t "
                f"{100 * mask[test][n_test:].mean():5.1f} % in the mask; agrees with the "
                + ", ".join(f"{rule} {100 * a:.0f} %" for rule, a in agree.items()))
        if method == cv2.LMEDS:
            print(line + " (its own threshold, from the median: not checked)")
            continue
        if method == cv2.RHO:
            # RHO's mask is not sharp at t (its returned H is refined after it): required
            # only to follow the forward test more than the others.
            good = (mask[:n_exact].all() and agree["forward"] > 0.7
                    and agree["forward"] > max(agree["symmetric"], agree["backward"]))
        else:
            good = mask[:n_exact].all() and agree["forward"] == 1
        print(line + ("" if good else "  WRONG"))
        ok &= good

    # The budget, at 85 % outliers: confidence 0.01 stops soon after the model is found
    # (about 2000 samples in), 1 - 1e-15 goes on to about 69000 samples, and maxIters = 5
    # stops below what either needs. The confidence must change the result (the later
    # samples find another best model; OpenCV's samplers have fixed seeds, so this is the
    # same every run) or the time (by a margin, on a noisy machine); the cap must lose the
    # model.
    n = 2000
    x1 = rng.random((n, 2)) * [640, 480]
    x2 = apply(H_true, x1) + 0.5 * rng.standard_normal((n, 2))
    outlier = rng.permutation(n) >= 0.15 * n     # at random places: RHO samples in order
    x2[outlier] = rng.random((outlier.sum(), 2)) * [960, 720]
    rows = np.column_stack([x1, x2])
    print(f"budget: {n} correspondences, {outlier.sum()} outliers; median of 5 calls")
    for code, name, method in METHODS:
        if method == cv2.LMEDS:
            continue

        def timed(confidence, max_iters):
            runs = [estimate(rows, method, threshold, confidence, max_iters) for _ in range(5)]
            H, mask, _ = runs[-1]
            return 1e3 * np.median([r[2] for r in runs]), H, int((mask & ~outlier).sum())
        loose, H_loose, _ = timed(0.01, 1000000)
        strict, H_strict, found = timed(1 - 1e-15, 1000000)
        capped, _, found_capped = timed(1 - 1e-15, 5)
        other = H_loose is None or H_strict is None or not np.array_equal(H_loose, H_strict)
        good = (other or strict > 1.5 * loose) and found_capped < 0.5 * found
        print(f"{name:13s}: confidence 0.01 {loose:7.2f} ms, 1 - 1e-15 {strict:7.2f} ms "
              f"({found} true inliers in the mask; {'another' if other else 'the same'} H), "
              f"maxIters 5 {capped:5.2f} ms ({found_capped})" + ("" if good else "  NOT TAKEN"))
        ok &= good
    print("self-check", "passed" if ok else "FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(command_line(__doc__, 2.0, "one-way transfer distance, pixels", "all", METHODS,
                          self_check, fit_homography))
