#!/usr/bin/env python3
"""The planar image pairs of the homography benchmark: SIFT matches as small text fixtures.

Runs in the amd64 root (tools/amd64-root.sh: python3-opencv 4.6, python3-numpy), once, by
`make planarpairs-fixtures`; the fixtures it writes into bench/planarpairs/ are committed,
the images are not:

    python3 bench/make_planar_pairs.py IMAGE_DIR OUT_DIR [--ratio R] [--max-matches M]

IMAGE_DIR is /usr/share/doc/opencv-doc/examples/data of the Debian 12 package opencv-doc
(4.6.0), unpacked (dpkg-deb -x) into the build tree. The pairs:
- graf: graf1.png (image 1) and graf3.png (image 2), a painted wall seen from two angles,
  with the known homography H1to3p.xml (its matrix H13). The direction is checked here on
  the matches: H13 maps graf1 to graf3 (u3 ~ H13 u1) when the median transfer distance
  of the matches under H13 is far below that under its inverse; the fixture records both.
- box: box.png (the object alone, image 1) and box_in_scene.png (image 2): no known H.
Matching is bench/make_real_pairs.py's (SIFT with OpenCV's defaults on the grey image,
Lowe's ratio test below RATIO (0.8), mutual nearest neighbours, one match per keypoint
location, rows in ascending ratio: PROSAC's and RHO's order; at most MAX_MATCHES, drawn at
random with seed 0 where there are more).

Each fixture, OUT_DIR/NAME.txt, is in bench/make_real_pairs.py's form (read by bench/
read_real_pair.m): comment lines "# key: value" (size1, size2, and for graf truth: the
known H, column-major, u2 ~ H u1, scaled to unit Frobenius norm), then rows "x1 y1 x2 y2"
in pixels. The references (NAME.href) come after, from bench/homography_reference.m.
"""
import argparse
import os
import sys

import cv2
import numpy as np

from make_real_pairs import match, sift, write_fixture

OPENCV_DOC = "Debian package opencv-doc 4.6.0, /usr/share/doc/opencv-doc/examples/data"

# name, image 1, image 2, file of the known H (or None), what the pair is
PAIRS = [
    ("graf", "graf1.png", "graf3.png", "H1to3p.xml",
     "a painted wall (a plane) from two viewpoints far apart; H known"),
    ("box", "box.png", "box_in_scene.png", None,
     "a box's face (a plane) alone and in a cluttered scene; no known H"),
]


def read_opencv_matrix(path):
    """The one 3-by-3 matrix of an OpenCV FileStorage XML file."""
    storage = cv2.FileStorage(path, cv2.FILE_STORAGE_READ)
    node = storage.getFirstTopLevelNode()
    H = node.mat()
    storage.release()
    if H is None or H.shape != (3, 3):
        raise ValueError(f"{path}: no 3-by-3 matrix")
    return H.astype(np.float64)


def transfer(H, x1, x2):
    p = np.column_stack([x1, np.ones(len(x1))]) @ H.T
    return np.hypot(p[:, 0] / p[:, 2] - x2[:, 0], p[:, 1] / p[:, 2] - x2[:, 1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("image_dir")
    parser.add_argument("out_dir")
    parser.add_argument("--ratio", type=float, default=0.8)
    parser.add_argument("--max-matches", type=int, default=2000)
    args = parser.parse_args()
    cv2.setNumThreads(1)
    os.makedirs(args.out_dir, exist_ok=True)
    for name, file1, file2, truth_file, what in PAIRS:
        images = [cv2.imread(os.path.join(args.image_dir, f), cv2.IMREAD_UNCHANGED)
                  for f in (file1, file2)]
        images = [im[:, :, :3] if im.ndim == 3 else im for im in images]
        (p1, d1), (p2, d2) = sift(images[0]), sift(images[1])
        matches = match(p1, d1, p2, d2, args.ratio)
        found = len(matches)
        if found > args.max_matches:
            pick = np.random.default_rng(0).choice(found, args.max_matches, replace=False)
            matches = [matches[i] for i in sorted(pick)]     # still in ascending ratio
        x1 = p1[[m[0] for m in matches]]
        x2 = p2[[m[1] for m in matches]]
        lines = [f"source: {OPENCV_DOC}: {file1} (image 1), {file2} (image 2)",
                 f"what: {what}",
                 f"matched: SIFT (cv2.SIFT_create defaults, OpenCV {cv2.__version__}), "
                 f"Lowe ratio < {args.ratio}, mutual nearest neighbours, one match per "
                 f"keypoint location (bench/make_real_pairs.py's matching, by "
                 f"bench/make_planar_pairs.py); {len(matches)} of {found} matches"
                 + (" (drawn at random, seed 0)" if found > args.max_matches else "")]
        truth = None
        if truth_file:
            H = read_opencv_matrix(os.path.join(args.image_dir, truth_file))
            forward = np.median(transfer(H, x1, x2))
            backward = np.median(transfer(np.linalg.inv(H), x1, x2))
            if not forward < 0.1 * backward:
                sys.exit(f"{name}: {truth_file} does not map {file1} to {file2}: median "
                         f"transfer {forward:.2f} px, of its inverse {backward:.2f} px")
            truth = H / np.linalg.norm(H)
            within = transfer(H, x1, x2)
            lines.append(f"truth from: {truth_file} (H13), which maps {file1} to {file2}: median "
                         f"transfer distance of all matches {forward:.3f} px under it, "
                         f"{backward:.1f} px under its inverse; {np.sum(within < 2)} matches "
                         f"within 2 px of it, {np.sum(within < 5)} within 5 px")
        rows = np.column_stack([x1, x2])
        sizes = [im.shape[1::-1] for im in images]
        write_fixture(os.path.join(args.out_dir, name + ".txt"), name, lines, sizes, truth, rows)
        print(f"{name}: {len(rows)} of {found} matches"
              + (f"; {lines[-1]}" if truth_file else ""), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
