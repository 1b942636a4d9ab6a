#!/usr/bin/env python3
"""OpenCV's essential-matrix estimators, pose recovery and triangulation on the calibrated
benchmark's scenes.

Runs in the amd64 root (tools/amd64-root.sh: python3-opencv 4.6, python3-numpy):

    python3 bench/opencv_poses.py SCENE_DIR OUTPUT TRIANGULATION [--threshold T]
        [--repeats R] [--methods NAME,...|all] [--confidence C] [--max-iters K]
    python3 bench/opencv_poses.py --self-check [--threshold T]

Input: every SCENE_DIR/scene_*.txt and scene_*.truth that bench/pose_scenes.m writes: the
correspondences "x1 y1 x2 y2" in pixels, and the truth's K1, K2, R, t (X2 = R X1 + t) and
per correspondence the flag, the noise-free positions and the point.

OUTPUT: one line per scene and method, all numbers (bench/pose_compare.m reads it):

    scene method essential_ms pose_ms inliers in_front R11 R21 .. R33 t1 t2 t3 E11 .. E33

method is the code in METHODS below (1 RANSAC, 2 LMEDS, 3 USAC_DEFAULT, 4 USAC_MAGSAC,
5 USAC_ACCURATE); essential_ms the median wall time (time.perf_counter) of `repeats` calls
of cv2.findEssentialMat, pose_ms that of cv2.recoverPose given its inlier mask; inliers the
count in findEssentialMat's mask, in_front that of recoverPose's (the inliers it puts in
front of both cameras); R, t column-major from recoverPose (X2 = R X1 + t, norm(t) = 1),
E column-major in our convention, x1' E x2 = 0 (the transpose of OpenCV's, which has
x2' E x1 = 0), unit Frobenius norm. NaN where OpenCV found none.

TRIANGULATION: one line per scene without outliers,

    scene ms reprojection_px relative_error

cv2.correctMatches with the true F, then cv2.triangulatePoints with the true P1 = K1 [I 0]
and P2 = K2 [R t], on the correspondences as observed: ms the median time of both calls,
reprojection_px the median over the points of the RMS of the two reprojection distances to
the observed points, sqrt((d1^2 + d2^2) / 2); relative_error the largest
norm(X - X_true) / norm(X_true) over the points when the same two calls are given the
noise-free positions.

The call, for one K (K1 = K2 = K): cv2.findEssentialMat(points1 = (x1, y1), points2 =
(x2, y2), K, method, prob = C, threshold = t_cv, maxIters = K), then cv2.recoverPose(E,
points1, points2, K, distanceThresh = 1000, mask): a point counts as in front within 1000
baselines (the short form's 50 would drop every point of the small-baseline scenes). Two cameras (K1 != K2): the same calls on points normalised
here by K1 and K2 (x = K \\ u) with the identity as K and the threshold divided by the
mean focal length of the two cameras, as OpenCV's own two-camera path does to its
threshold (findEssentialMat's two-camera form takes no maxIters).

Threshold. Ours, t, is in pixels of sqrt(Sampson error) under F = inv(K1)' E inv(K2) (the
test epierr(F, U) < t^2, with fundest's default t = 1.5 px). What OpenCV 4.6 compares with
its threshold (--self-check measures each mask against these tests):
- RANSAC: the Sampson error of the points normalised by K, against (threshold / f)^2; with
  fx = fy = f that is the Sampson error in pixels against threshold^2: t_cv = t, exactly.
- USAC_DEFAULT, USAC_MAGSAC, USAC_ACCURATE: the sum of the two squared point-to-epipolar-
  line distances, d1^2 + d2^2 (in normalised units, the threshold divided by f the same
  way). d1^2 + d2^2 = Sampson * (A + B)^2 / (A B) with A, B the two squared gradient
  norms, which is 4 Sampson where they balance (similar views) and more elsewhere: so
  t_cv = 2 t, a test as strict as ours or stricter. USAC_MAGSAC scores by marginalising
  the noise scale; the threshold sets its final mask.
- LMEDS takes no threshold: its mask comes from the least median it finds.
All use confidence 0.99 and maxIters 10000 (our MaxSamples) unless told otherwise, are
deterministic (fixed RNG seeds), and run on one thread (cv2.setNumThreads(1)), as Octave.
"""
import argparse
import glob
import os
import re
import sys
import time

import cv2
import numpy as np

from opencv_estimators import read_scene

# code (the number in the output), name, OpenCV's method, its threshold per unit of ours.
# The codes are fixed: bench/pose_compare.m names them in this order.
METHODS = ((1, "RANSAC", cv2.RANSAC, 1.0),
           (2, "LMEDS", cv2.LMEDS, 1.0),
           (3, "USAC_DEFAULT", cv2.USAC_DEFAULT, 2.0),
           (4, "USAC_MAGSAC", cv2.USAC_MAGSAC, 2.0),
           (5, "USAC_ACCURATE", cv2.USAC_ACCURATE, 2.0))
CONFIDENCE = 0.99
MAX_ITERS = 10000
# recoverPose counts a point in front only within this many baselines (its short form
# uses 50, where every point of the small-baseline scenes, at 80 to 200, would drop out
# and the first of the four poses win by default).
DISTANCE = 1000.0


def read_truth(path):
    """K1, K2, R, t, the flags (bool), the noise-free rows (N, 4) and the points (N, 3)."""
    with open(path) as f:
        head = [np.array(f.readline().split(), float) for _ in range(4)]
    K1, K2, R = (h.reshape(3, 3, order="F") for h in head[:3])
    rows = np.loadtxt(path, skiprows=4, ndmin=2)
    return K1, K2, R, head[3], rows[:, 0] != 0, rows[:, 1:5], rows[:, 5:8]


def normalised(K, xy):
    p = np.column_stack([xy, np.ones(len(xy))]) @ np.linalg.inv(K).T
    return p[:, :2] / p[:, 2:]


def calls(rows, K1, K2):
    """The points and the K findEssentialMat is given, and the threshold's scale to it."""
    p1 = np.ascontiguousarray(rows[:, 0:2], dtype=np.float64)
    p2 = np.ascontiguousarray(rows[:, 2:4], dtype=np.float64)
    if np.array_equal(K1, K2):
        return p1, p2, K1, 1.0
    f = (K1[0, 0] + K1[1, 1] + K2[0, 0] + K2[1, 1]) / 4
    return normalised(K1, p1), normalised(K2, p2), np.eye(3), 1.0 / f


def estimate(rows, K1, K2, method, threshold_cv, confidence=CONFIDENCE, max_iters=MAX_ITERS):
    """findEssentialMat then recoverPose: (E ours, mask, R, t, front mask, both times)."""
    p1, p2, K, scale = calls(rows, K1, K2)
    start = time.perf_counter()
    E, mask = cv2.findEssentialMat(p1, p2, K, method=method, prob=confidence,
                                   threshold=threshold_cv * scale, maxIters=max_iters)
    essential = time.perf_counter() - start
    none = np.zeros(len(rows), bool)
    if E is None or E.shape[0] < 3 or not np.all(np.isfinite(E[:3])):
        return None, none, None, None, none, essential, 0.0
    E = E[:3]                     # several solutions come stacked; the first is its best
    start = time.perf_counter()
    _, R, t, front, _ = cv2.recoverPose(E, p1, p2, K, distanceThresh=DISTANCE,
                                        mask=mask.copy())
    pose = time.perf_counter() - start
    E = E.T / np.linalg.norm(E)
    return E, mask.ravel() != 0, R, t.ravel(), front.ravel() != 0, essential, pose


def triangulate(a, b, K1, K2, R, t):
    """correctMatches with the true F, then triangulatePoints: the 3-by-N points."""
    P1 = K1 @ np.column_stack([np.eye(3), np.zeros(3)])
    P2 = K2 @ np.column_stack([R, t])
    tx = np.array([[0, -t[2], t[1]], [t[2], 0, -t[0]], [-t[1], t[0], 0]])
    F = np.linalg.inv(K2).T @ tx @ R @ np.linalg.inv(K1)         # x2' F x1 = 0
    n1, n2 = cv2.correctMatches(F, a.reshape(1, -1, 2), b.reshape(1, -1, 2))
    X = cv2.triangulatePoints(P1, P2, n1.reshape(-1, 2).T, n2.reshape(-1, 2).T)
    return X[:3] / X[3], P1, P2


def reprojection(X, P1, P2, a, b):
    """RMS of the two reprojection distances of each point, pixels."""
    Xh = np.vstack([X, np.ones(X.shape[1])])
    d = []
    for P, xy in ((P1, a), (P2, b)):
        p = P @ Xh
        d.append(np.hypot(p[0] / p[2] - xy[:, 0], p[1] / p[2] - xy[:, 1]))
    return np.sqrt((d[0]**2 + d[1]**2) / 2)


def run(scene_dir, output, triangulation, threshold, repeats, methods, confidence, max_iters):
    paths = sorted(glob.glob(os.path.join(scene_dir, "scene_*.txt")))
    if not paths:
        sys.exit(f"{os.path.basename(sys.argv[0])}: no scene_*.txt in {scene_dir}")
    with open(output, "w") as out, open(triangulation, "w") as tri:
        for path in paths:
            scene = int(re.search(r"scene_(\d+)\.txt$", path).group(1))
            rows = read_scene(path)
            K1, K2, R_true, t_true, flag, clean, X_true = read_truth(path[:-4] + ".truth")
            for code, name, method, factor in methods:
                times = []
                for _ in range(repeats):
                    E, mask, R, t, front, essential, pose = estimate(
                        rows, K1, K2, method, threshold * factor, confidence, max_iters)
                    times.append((essential, pose))
                ms = 1e3 * np.median(np.array(times), axis=0)
                if E is None:
                    values = np.full(21, np.nan)
                else:
                    values = np.r_[R.flatten(order="F"), t, E.flatten(order="F")]
                out.write(f"{scene} {code} {ms[0]:.6g} {ms[1]:.6g} {int(mask.sum())} "
                          f"{int(front.sum())} " + " ".join(f"{v:.17g}" for v in values) + "\n")
                print(f"scene {scene:4d} (N = {len(rows)}): {name:13s} {ms[0]:9.3f} + "
                      f"{ms[1]:7.3f} ms, {int(mask.sum())} inliers", file=sys.stderr)
            if flag.all():
                times = []
                for _ in range(repeats):
                    start = time.perf_counter()
                    X, P1, P2 = triangulate(rows[:, 0:2], rows[:, 2:4], K1, K2, R_true, t_true)
                    times.append(time.perf_counter() - start)
                error = np.median(reprojection(X, P1, P2, rows[:, 0:2], rows[:, 2:4]))
                X0, _, _ = triangulate(clean[:, 0:2], clean[:, 2:4], K1, K2, R_true, t_true)
                relative = np.max(np.linalg.norm(X0 - X_true.T, axis=0)
                                  / np.linalg.norm(X_true.T, axis=0))
                tri.write(f"{scene} {1e3 * np.median(times):.6g} {error:.17g} {relative:.17g}\n")


def line_distances(E, K1, K2, rows):
    """Sampson error and the two squared point-to-line distances, pixels, under ours."""
    F = np.linalg.inv(K1).T @ E @ np.linalg.inv(K2)
    u1 = np.column_stack([rows[:, 0:2], np.ones(len(rows))])
    u2 = np.column_stack([rows[:, 2:4], np.ones(len(rows))])
    e = np.einsum("ij,jk,ik->i", u1, F, u2)
    l = u2 @ F.T                       # the line in image 1
    m = u1 @ F                         # the line in image 2
    A, B = l[:, 0]**2 + l[:, 1]**2, m[:, 0]**2 + m[:, 1]**2
    return e**2 / (A + B), e**2 / A, e**2 / B


def rotation(axis, angle):
    k = np.array(axis, float) / np.linalg.norm(axis)
    S = np.array([[0, -k[2], k[1]], [k[2], 0, -k[0]], [-k[1], k[0], 0]])
    return np.eye(3) + np.sin(angle) * S + (1 - np.cos(angle)) * S @ S


def self_check(threshold=1.5):
    """Each method's mask against its stated test, at OpenCV's threshold = t so that the
    two tests (a factor of 4 apart in Sampson error) tell apart, on exact correspondences
    and others moved off their epipolar lines by known distances; then R and t in our
    convention from exact correspondences, and their triangulation."""
    rng = np.random.default_rng(1)
    ok = True
    K1 = np.array([[800.0, 0, 320], [0, 800, 240], [0, 0, 1]])
    for label, K2 in (("one K", K1), ("two K", np.array([[760.0, 0, 330], [0, 760, 250],
                                                         [0, 0, 1]]))):
        n = 2000
        R = rotation([0.2, 1, 0.3], 0.15)
        t = -R @ np.array([0.7, 0.3, 0.6])
        X = (4 + 6 * rng.random(n)) * np.column_stack([rng.random((n, 2)) - 0.5, np.ones(n)]).T
        x1 = K1 @ X
        x2 = K2 @ (R @ X + t[:, None])
        exact = np.column_stack([(x1[:2] / x1[2]).T, (x2[:2] / x2[2]).T])
        # the second half moved off the line in image 2, by up to 2.5 t
        tx = np.array([[0, -t[2], t[1]], [t[2], 0, -t[0]], [-t[1], t[0], 0]])
        F21 = np.linalg.inv(K2).T @ tx @ R @ np.linalg.inv(K1)
        line = np.column_stack([exact[:, 0:2], np.ones(n)]) @ F21.T
        normal = line[:, :2] / np.linalg.norm(line[:, :2], axis=1, keepdims=True)
        shift = np.r_[np.zeros(n // 2), 2.5 * threshold * rng.random(n - n // 2)]
        rows = exact.copy()
        rows[:, 2:4] += shift[:, None] * normal
        print(f"{label}: {n // 2} exact correspondences, {n - n // 2} moved off their "
              f"epipolar lines by up to {2.5 * threshold:.2f} px; OpenCV's threshold {threshold}")
        for code, name, method, factor in METHODS:
            E, mask, _, _, _, _, _ = estimate(rows, K1, K2, method, threshold)
            sampson, d1, d2 = line_distances(E, K1, K2, rows)
            rules = {"Sampson < t^2": sampson < threshold**2,
                     "d1^2 + d2^2 < t^2": d1 + d2 < threshold**2}
            agree = {rule: np.mean(flags == mask) for rule, flags in rules.items()}
            stated = "Sampson < t^2" if factor == 1 else "d1^2 + d2^2 < t^2"
            good = method == cv2.LMEDS or agree[stated] > (0.995 if label == "one K" else 0.98)
            print(f"  {name:13s}: {mask.sum()} in the mask, which agrees with "
                  + ", ".join(f"{r} {100 * a:.1f} %" for r, a in agree.items())
                  + (" (its own threshold)" if method == cv2.LMEDS else "")
                  + ("" if good else "  WRONG"))
            ok &= good
        for code, name, method, factor in METHODS:
            _, mask, R_cv, t_cv, front, _, _ = estimate(exact, K1, K2, method, threshold * factor)
            angle = np.degrees(np.arccos(np.clip((np.trace(R_cv.T @ R) - 1) / 2, -1, 1)))
            direction = np.degrees(np.arccos(np.clip(t_cv @ t / np.linalg.norm(t), -1, 1)))
            good = angle < 1e-3 and direction < 1e-2 and front.all()
            print(f"  {name:13s} on the exact ones: R off by {angle:.1e} deg, t by "
                  f"{direction:.1e} deg, {front.sum()} in front" + ("" if good else "  WRONG"))
            ok &= good
        X_est, _, _ = triangulate(exact[:, 0:2], exact[:, 2:4], K1, K2, R, t)
        relative = np.max(np.linalg.norm(X_est - X, axis=0) / np.linalg.norm(X, axis=0))
        print(f"  triangulation of the exact ones: largest relative error {relative:.1e}")
        ok &= relative < 1e-6
    print("self-check", "passed" if ok else "FAILED")
    return 0 if ok else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("scene_dir", nargs="?")
    parser.add_argument("output", nargs="?")
    parser.add_argument("triangulation", nargs="?")
    parser.add_argument("--threshold", type=float, default=1.5,
                        help="ours: pixels of sqrt(Sampson error)")
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--methods", default="all",
                        help="comma-separated names from METHODS, or all")
    parser.add_argument("--confidence", type=float, default=CONFIDENCE)
    parser.add_argument("--max-iters", type=int, default=MAX_ITERS)
    parser.add_argument("--self-check", action="store_true")
    args = parser.parse_args()
    cv2.setNumThreads(1)
    if args.self_check:
        return self_check(args.threshold)
    if not (args.scene_dir and args.output and args.triangulation):
        parser.error("SCENE_DIR, OUTPUT and TRIANGULATION are needed")
    by_name = {m[1]: m for m in METHODS}
    names = list(by_name) if args.methods == "all" else args.methods.split(",")
    unknown = [n for n in names if n not in by_name]
    if unknown:
        parser.error("unknown methods: " + ", ".join(unknown))
    run(args.scene_dir, args.output, args.triangulation, args.threshold, args.repeats,
        [by_name[n] for n in names], args.confidence, args.max_iters)
    return 0


if __name__ == "__main__":
    sys.exit(main())
