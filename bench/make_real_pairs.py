#!/usr/bin/env python3
"""The real image pairs of the estimator benchmark: SIFT matches as small text fixtures.

Runs in the amd64 root (tools/amd64-root.sh: python3-opencv 4.6, python3-numpy), once, by
`make realpairs-fixtures`; the fixtures it writes into bench/realpairs/ are committed, the
images are not, so the benchmark never needs them:

    python3 bench/make_real_pairs.py IMAGE_DIR SKIMAGE_DIR OUT_DIR [--ratio R] [--max-matches M]
    python3 bench/make_real_pairs.py IMAGE_DIR --rig-only OUT_DIR

The images come from two Debian 12 packages, unpacked (dpkg-deb -x) into the build tree:
- opencv-doc (4.6.0): IMAGE_DIR is its /usr/share/doc/opencv-doc/examples/data. aloeL/aloeR
  (rectified stereo), the chessboard stereo rig left01..right14.jpg (no calibration file
  ships with it: stereo_calib.xml is only the list of the images, so the rig is calibrated
  here), leuvenA/leuvenB, aero1/aero3, basketball1/2, rubberwhale1/2, Blender_Suzanne1/2.
- python3-skimage (0.19): SKIMAGE_DIR is its skimage/data; motorcycle_left/right (rectified
  stereo).

Matching: SIFT keypoints and descriptors (cv2.SIFT_create with its defaults, on the grey
image), brute-force L2 nearest and second-nearest neighbours in both directions; a match
is kept when its distance is below RATIO (0.8) times the second nearest's (Lowe's ratio
test, image 1 to image 2) and the two keypoints are each other's nearest neighbours
(mutual); of the matches that share a keypoint location (SIFT gives one location several
orientations) in either image only the one with the lowest ratio stays, so the matches are
one-to-one in pixels. Where more than MAX_MATCHES (2000) remain, MAX_MATCHES of them are
kept, drawn at random (seed 0) so that the share of wrong matches is the pair's own. The
rows are in ascending ratio, best first: the order that PROSAC samples in.

Each fixture, OUT_DIR/NAME.txt, is comment lines ("# key: value"; the keys size1, size2 and
truth are read by bench/read_real_pair.m), then one match per row, "x1 y1 x2 y2" in pixels,
(x1, y1) in the first-named image. truth, where the geometry is known, is F column-major in
our convention (u1' * F * u2 = 0, unit Frobenius norm):
- rectified pairs (aloe, motorcycle): y1 = y2, F = [0 0 0; 0 0 -1; 0 1 0] / sqrt(2);
- the chessboard rig: the rig is calibrated from the chessboards (9 x 6 inner corners of
  all 13 pairs: cv2.calibrateCamera per camera, then cv2.stereoCalibrate with the
  intrinsics fixed), the matched points are undistorted with that calibration
  (cv2.undistortPoints with P = K, so the rows are distortion-free pixels), and
  F = K1^-T [t]x R K2^-1 with (R, t) taking camera 2's coordinates to camera 1's
  (the transpose of OpenCV's own F, which has x2' F x1 = 0).
The other pairs have no known F; bench/realpair_reference.m derives a reference for them.

The rig's calibration itself goes to OUT_DIR/chess.rig (examples/read_rig.m reads it), for the
calibrated-pair benchmark and examples/two_view_reconstruction.m: comment lines "# key:
value", K1 and K2 (camera 1 is the left camera), R and t with X2 = R X1 + t for a point's
coordinates X1 in camera 1's frame and X2 in camera 2's (cv2.stereoCalibrate's own R and T;
t in chessboard squares), matrices column-major. --rig-only writes that file alone, from
IMAGE_DIR, and leaves the match fixtures as they are.
"""
import argparse
import os
import sys

import cv2
import numpy as np

OPENCV_DOC = "Debian package opencv-doc 4.6.0, /usr/share/doc/opencv-doc/examples/data"
SKIMAGE = "Debian package python3-skimage 0.19.3, skimage/data"
RECTIFIED_F = np.array([[0.0, 0, 0], [0, 0, -1], [0, 1, 0]]) / np.sqrt(2.0)
BOARD = (9, 6)                    # inner corners of the rig's chessboard
RIG_PAIRS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14]

# name, source, image 1, image 2, geometry, what the pair is
PAIRS = [
    ("aloe", "opencv", "aloeL.jpg", "aloeR.jpg", "rectified",
     "rectified stereo of a plant (Middlebury), F known: y1 = y2"),
    ("motorcycle", "skimage", "motorcycle_left.png", "motorcycle_right.png", "rectified",
     "rectified stereo of a motorcycle (Middlebury 2014), F known: y1 = y2"),
] + [
    (f"chess{k:02d}", "opencv", f"left{k:02d}.jpg", f"right{k:02d}.jpg", "rig",
     f"chessboard stereo rig, pair {k:02d}: F from the rig's calibration; the board's "
     "repeated pattern gives many wrong matches") for k in RIG_PAIRS
] + [
    ("leuven", "opencv", "leuvenA.jpg", "leuvenB.jpg", None,
     "two hand-held photographs of a building facade: close to one plane, F is weakly "
     "determined (homography-dominated)"),
    ("aero", "opencv", "aero1.jpg", "aero3.jpg", None,
     "aerial images of nearly flat ground: a homography pair, F not determined"),
    ("basketball", "opencv", "basketball1.png", "basketball2.png", None,
     "optical-flow pair (Middlebury), a small camera motion and moving players"),
    ("rubberwhale", "opencv", "rubberwhale1.png", "rubberwhale2.png", None,
     "optical-flow pair (Middlebury), objects moved on a table: small motions, several "
     "motions at once"),
    ("suzanne", "opencv", "Blender_Suzanne1.jpg", "Blender_Suzanne2.jpg", None,
     "two rendered views of a textured head (Blender)"),
]


def sift(image):
    grey = image if image.ndim == 2 else cv2.cvtColor(image, cv2.COLOR_BGR2GRAY)
    keypoints, descriptors = cv2.SIFT_create().detectAndCompute(grey, None)
    return np.array([k.pt for k in keypoints], np.float64), descriptors


def match(points1, desc1, points2, desc2, ratio):
    """Mutual nearest neighbours passing the ratio test, one per location: (i1, i2, ratio)."""
    matcher = cv2.BFMatcher(cv2.NORM_L2)
    forward = matcher.knnMatch(desc1, desc2, k=2)
    backward = matcher.knnMatch(desc2, desc1, k=1)
    best_back = np.array([m[0].trainIdx for m in backward])
    kept = []
    for m in forward:
        if len(m) < 2 or m[1].distance <= 0:
            continue
        r = m[0].distance / m[1].distance
        if r < ratio and best_back[m[0].trainIdx] == m[0].queryIdx:
            kept.append((m[0].queryIdx, m[0].trainIdx, r))
    kept.sort(key=lambda k: k[2])
    seen1, seen2, unique = set(), set(), []
    for i1, i2, r in kept:
        key1 = tuple(np.round(points1[i1], 2))
        key2 = tuple(np.round(points2[i2], 2))
        if key1 in seen1 or key2 in seen2:
            continue
        seen1.add(key1)
        seen2.add(key2)
        unique.append((i1, i2, r))
    return unique


def calibrate_rig(folder):
    """Intrinsics, distortion and the stereo pose of the chessboard rig."""
    grid = np.zeros((BOARD[0] * BOARD[1], 3), np.float32)
    grid[:, :2] = np.mgrid[0:BOARD[0], 0:BOARD[1]].T.reshape(-1, 2)
    corners = {"left": [], "right": []}
    size = None
    criteria = (cv2.TERM_CRITERIA_EPS + cv2.TERM_CRITERIA_MAX_ITER, 30, 1e-3)
    used = []
    for k in RIG_PAIRS:
        found = []
        for side in ("left", "right"):
            grey = cv2.imread(os.path.join(folder, f"{side}{k:02d}.jpg"), cv2.IMREAD_GRAYSCALE)
            size = grey.shape[::-1]
            ok, c = cv2.findChessboardCorners(grey, BOARD)
            if ok:
                c = cv2.cornerSubPix(grey, c, (11, 11), (-1, -1), criteria)
            found.append(c if ok else None)
        if all(c is not None for c in found):
            corners["left"].append(found[0])
            corners["right"].append(found[1])
            used.append(k)
    objects = [grid] * len(used)
    rms1, K1, d1, _, _ = cv2.calibrateCamera(objects, corners["left"], size, None, None)
    rms2, K2, d2, _, _ = cv2.calibrateCamera(objects, corners["right"], size, None, None)
    rms, K1, d1, K2, d2, R, T, _, _ = cv2.stereoCalibrate(
        objects, corners["left"], corners["right"], K1, d1, K2, d2, size,
        flags=cv2.CALIB_FIX_INTRINSIC, criteria=criteria)
    return dict(K1=K1, d1=d1, K2=K2, d2=d2, R=R, T=T.ravel(), rms=(rms1, rms2, rms), used=used)


def rig_F(rig):
    """Ours, u1' F u2 = 0: (R, T) take left-camera coordinates to the right camera's
    (X2 = R X1 + T), so OpenCV's F21 = K2^-T [T]x R K1^-1 has x2' F21 x1 = 0 and ours is
    its transpose, K1^-T [t]x R' K2^-1 with t = -R' T, camera 2 to camera 1."""
    t = rig["T"]
    tx = np.array([[0, -t[2], t[1]], [t[2], 0, -t[0]], [-t[1], t[0], 0]])
    F21 = np.linalg.inv(rig["K2"]).T @ tx @ rig["R"] @ np.linalg.inv(rig["K1"])
    F = F21.T
    return F / np.linalg.norm(F)


def write_rig(path, rig):
    """The calibration as comment lines; also the F it gives, which the fixtures carry."""
    def numbers(M):
        return " ".join(f"{v:.17g}" for v in np.asarray(M, float).flatten(order="F"))
    with open(path, "w") as f:
        f.write(f"# rig: the chessboard stereo rig, {OPENCV_DOC}: left01..left14.jpg "
                "(camera 1), right01..right14.jpg (camera 2)\n")
        f.write(f"# calibration: chessboards {BOARD[0]}x{BOARD[1]} of {len(rig['used'])} pairs "
                f"({', '.join(f'{k:02d}' for k in rig['used'])}), cv2.calibrateCamera per "
                f"camera, then cv2.stereoCalibrate (intrinsics fixed), OpenCV {cv2.__version__}; "
                f"RMS reprojection {rig['rms'][0]:.3f} / {rig['rms'][1]:.3f} px (left / right), "
                f"stereo {rig['rms'][2]:.3f} px\n")
        f.write("# pose: X2 = R * X1 + t (camera 1's coordinates to camera 2's); t in "
                "chessboard squares; matrices column-major\n")
        f.write("# pixels: the fixtures' points are undistorted, so K1 and K2 alone map them "
                "(distortion1 and distortion2 are what was removed)\n")
        f.write(f"# K1: {numbers(rig['K1'])}\n")
        f.write(f"# K2: {numbers(rig['K2'])}\n")
        f.write(f"# R: {numbers(rig['R'])}\n")
        f.write(f"# t: {numbers(rig['T'])}\n")
        f.write(f"# distortion1: {numbers(rig['d1'])}\n")
        f.write(f"# distortion2: {numbers(rig['d2'])}\n")
        f.write(f"# F: {numbers(rig_F(rig))}\n")


def write_fixture(path, name, lines, sizes, truth, rows):
    with open(path, "w") as f:
        f.write(f"# pair: {name}\n")
        for line in lines:
            f.write(f"# {line}\n")
        f.write(f"# size1: {sizes[0][0]} {sizes[0][1]}\n")
        f.write(f"# size2: {sizes[1][0]} {sizes[1][1]}\n")
        if truth is not None:
            f.write("# truth: " + " ".join(f"{v:.17g}" for v in truth.flatten(order="F"))
                    + "\n")
        f.write("# rows: x1 y1 x2 y2 (pixels), ascending ratio\n")
        for r in rows:
            f.write(f"{r[0]:.3f} {r[1]:.3f} {r[2]:.3f} {r[3]:.3f}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("image_dir")
    parser.add_argument("skimage_dir", nargs="?")
    parser.add_argument("out_dir", nargs="?")
    parser.add_argument("--rig-only", metavar="OUT_DIR",
                        help="write OUT_DIR/chess.rig alone")
    parser.add_argument("--ratio", type=float, default=0.8)
    parser.add_argument("--max-matches", type=int, default=2000)
    args = parser.parse_args()
    cv2.setNumThreads(1)
    if not args.rig_only and not (args.skimage_dir and args.out_dir):
        parser.error("SKIMAGE_DIR and OUT_DIR are needed")
    out_dir = args.rig_only or args.out_dir
    os.makedirs(out_dir, exist_ok=True)
    rig = calibrate_rig(args.image_dir)
    print(f"rig: {len(rig['used'])} pairs, RMS reprojection {rig['rms'][0]:.3f} / "
          f"{rig['rms'][1]:.3f} px (left / right), stereo {rig['rms'][2]:.3f} px",
          file=sys.stderr)
    write_rig(os.path.join(out_dir, "chess.rig"), rig)
    if args.rig_only:
        return 0
    for name, source, file1, file2, geometry, what in PAIRS:
        folder = args.image_dir if source == "opencv" else args.skimage_dir
        images = [cv2.imread(os.path.join(folder, f), cv2.IMREAD_UNCHANGED) for f in (file1, file2)]
        images = [im[:, :, :3] if im.ndim == 3 else im for im in images]
        (p1, d1), (p2, d2) = sift(images[0]), sift(images[1])
        matches = match(p1, d1, p2, d2, args.ratio)
        found = len(matches)
        if found > args.max_matches:
            pick = np.random.default_rng(0).choice(found, args.max_matches, replace=False)
            matches = [matches[i] for i in sorted(pick)]     # still in ascending ratio
        x1 = p1[[m[0] for m in matches]]
        x2 = p2[[m[1] for m in matches]]
        truth = None
        lines = [f"source: {OPENCV_DOC if source == 'opencv' else SKIMAGE}: "
                 f"{file1} (image 1), {file2} (image 2)",
                 f"what: {what}",
                 f"matched: SIFT (cv2.SIFT_create defaults, OpenCV {cv2.__version__}), "
                 f"Lowe ratio < {args.ratio}, mutual nearest neighbours, one match per "
                 f"keypoint location; {len(matches)} of {found} matches"
                 + (" (drawn at random, seed 0)" if found > args.max_matches else "")]
        if geometry == "rectified":
            truth = RECTIFIED_F
        elif geometry == "rig":
            x1 = cv2.undistortPoints(x1.reshape(-1, 1, 2), rig["K1"], rig["d1"],
                                     P=rig["K1"]).reshape(-1, 2)
            x2 = cv2.undistortPoints(x2.reshape(-1, 1, 2), rig["K2"], rig["d2"],
                                     P=rig["K2"]).reshape(-1, 2)
            truth = rig_F(rig)
            lines.append("undistorted: the points are distortion-free pixels (cv2.undistortPoints "
                         "with the rig's calibration, P = K)")
            lines.append(f"calibration: chessboards {BOARD[0]}x{BOARD[1]} of "
                         f"{len(rig['used'])} pairs, cv2.calibrateCamera then cv2.stereoCalibrate "
                         f"(intrinsics fixed), RMS reprojection {rig['rms'][2]:.3f} px")
        rows = np.column_stack([x1, x2])
        sizes = [im.shape[1::-1] for im in images]
        write_fixture(os.path.join(args.out_dir, name + ".txt"), name, lines, sizes, truth, rows)
        print(f"{name}: {len(rows)} of {found} matches", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
