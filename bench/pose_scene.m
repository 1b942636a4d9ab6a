## -*- texinfo -*-
## [U, pose, inlier, clean, X] = pose_scene (N, seed, motion, noise, outlier_ratio)
##
## A synthetic calibrated pair of 640-by-480 views of N points with a known relative pose,
## for the calibrated-pair benchmark. Camera 1 is K1 [I 0], camera 2 K2 [R t]: a point X in
## camera 1's frame is R * X + t in camera 2's. motion chooses R, t and K2:
##   "sideways"  R = I, camera 2 one unit to the right (t = [-1; 0; 0])
##   "forward"   R = I, camera 2 one unit ahead (t = [0; 0; -1]): the epipole at the
##               image centre, where the points have no parallax
##   "diagonal"  R 0.15 rad about a tilted axis, camera 2 one unit to the right, down and
##               ahead
##   "small"     R 0.03 rad about another axis, a baseline of 0.05 units (about 6 px of
##               parallax at the mean depth)
##   "twok"      the diagonal motion, camera 2 with its own K (focal length 760 px,
##               principal point (330, 250))
## K1 (and K2 but for "twok") has a focal length of 800 px and the principal point at the
## image centre. The points are uniform in image 1 at depths uniform in 4..10 units, kept
## where camera 2 sees them in front of it and inside its image.
##
## U is 6-by-N ([x1; y1; 1; x2; y2; 1] per column, pixels); pose has fields K1, K2, R, t
## (t with its length, the baseline) and F = inv (K1)' * E * inv (K2), E = ([t]x R)'
## (u1' * F * u2 = 0), unit Frobenius norm. Each pixel coordinate gets Gaussian noise of
## standard deviation noise (default 0); a fraction outlier_ratio (default 0) of the
## correspondences, false in inlier, are replaced by independent points uniform in the two
## images. clean is U without noise or outliers (every column's exact images) and X the
## 3-by-N points in camera 1's frame. The numbers come from examples/local_random, so the
## same seed gives the same scene everywhere.
function [U, pose, inlier, clean, X] = pose_scene (N, seed, motion, noise = 0, outlier_ratio = 0)
  width = 640;
  height = 480;
  K1 = [800 0 320; 0 800 240; 0 0 1];
  K2 = K1;
  switch (motion)
    case "sideways"
      R = eye (3);
      centre = [1; 0; 0];
    case "forward"
      R = eye (3);
      centre = [0; 0; 1];
    case {"diagonal", "twok"}
      R = rotation ([0.2; 1; 0.3], 0.15);
      centre = [0.7; 0.3; 0.6];
      if (strcmp (motion, "twok"))
        K2 = [760 0 330; 0 760 250; 0 0 1];
      endif
    case "small"
      R = rotation ([1; 0.5; 0.2], 0.03);
      centre = 0.05 * [0.8; 0.5; 0.33] / norm ([0.8; 0.5; 0.33]);
    otherwise
      error ("pose_scene: unknown motion %s", motion);
  endswitch
  t = -R * centre;             # camera 2's centre is -R' t in camera 1's frame
  E = (skew (t) * R)';         # x1' * E * x2 = 0 for calibrated points
  F = K1' \ E / K2;
  pose = struct ("K1", K1, "K2", K2, "R", R, "t", t, "F", F / norm (F, "fro"));

  state = local_random (seed);
  clean = zeros (6, 0);
  X = zeros (3, 0);
  while (columns (clean) < N)        # the first N points that both views see
    [u, state] = local_random (state, 3 * N);
    x1 = [width * u(1:3:end); height * u(2:3:end); ones(1, N)];
    Y = (4 + 6 * u(3:3:end)) .* (K1 \ x1);
    Y2 = R * Y + t;
    x2 = K2 * Y2;
    x2 = x2 ./ x2(3, :);
    seen = Y2(3, :) > 0 & x2(1, :) >= 0 & x2(1, :) <= width & x2(2, :) >= 0 ...
           & x2(2, :) <= height;
    clean = [clean, [x1(:, seen); x2(:, seen)]];
    X = [X, Y(:, seen)];
  endwhile
  clean = clean(:, 1:N);
  X = X(:, 1:N);

  [U, inlier] = corrupt_matches (clean, state, noise, outlier_ratio, width, height);
endfunction

## The rotation by angle about axis (Rodrigues).
function R = rotation (axis, angle)
  axis = axis / norm (axis);
  k = skew (axis);
  R = eye (3) + sin (angle) * k + (1 - cos (angle)) * k * k;
endfunction

function S = skew (v)
  S = [0 -v(3) v(2); v(3) 0 -v(1); -v(2) v(1) 0];
endfunction
