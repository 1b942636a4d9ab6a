## -*- texinfo -*-
## [U, H, inlier, clean] = plane_scene (N, seed, noise, outlier_ratio)
##
## A synthetic pair of 640-by-480 views of N points of a textured plane, for the homography
## benchmarks. Camera 1 is K [I 0], camera 2 K [R t] (K: focal length 800 px, principal
## point at the image centre; R a rotation of 0.2 rad about a tilted axis, t a baseline of
## about a fifth of the plane's distance); the plane n' X = d is 5 units from camera 1,
## its normal 29 degrees from camera 1's optical axis and 38 from camera 2's, so neither
## view is fronto-parallel and the homography has a perspective part (its last row moves
## the scale by about 13 % across image 1). The points are uniform
## in image 1 and kept where their image in view 2 falls inside it.
##
## U is 6-by-N ([x1; y1; 1; x2; y2; 1] per column, pixels) and H the true homography,
## u2 ~ H * u1, H = K (R + t n' / d) K^-1 scaled to unit Frobenius norm with H(3, 3) > 0.
## Each pixel coordinate gets Gaussian noise of standard deviation noise (default 0); a
## fraction outlier_ratio (default 0) of the correspondences, false in the logical row
## inlier, are replaced by independent points uniform in the two images. clean is U
## without noise or outliers: the plane points' exact positions (for every column, the
## outliers' too), with clean(4:6, :) the exact image of clean(1:3, :) under H. The numbers
## come from examples/local_random, so the same seed gives the same scene everywhere.
function [U, H, inlier, clean] = plane_scene (N, seed, noise = 0, outlier_ratio = 0)
  width = 640;
  height = 480;
  K = [800 0 320; 0 800 240; 0 0 1];
  axis = [0.3; 1; 0.2] / norm ([0.3; 1; 0.2]);
  R = rotation (axis, 0.2);
  t = [-1; 0.15; 0.1];
  n = [0.5; 0.25; 1] / norm ([0.5; 0.25; 1]);
  d = 5;
  H = K * (R + t * n' / d) / K;
  H = H / norm (H, "fro") * sign (H(3, 3));

  state = local_random (seed);
  clean = zeros (6, 0);
  while (columns (clean) < N)        # the first N points that both views see
    [u, state] = local_random (state, 2 * N);
    x1 = [width * u(1:2:end); height * u(2:2:end); ones(1, N)];
    X = d * (K \ x1) ./ (n' * (K \ x1));         # back onto the plane
    x2 = K * (R * X + t);
    x2 = x2 ./ x2(3, :);
    seen = x2(1, :) >= 0 & x2(1, :) <= width & x2(2, :) >= 0 & x2(2, :) <= height;
    clean = [clean, [x1(:, seen); x2(:, seen)]];
  endwhile
  clean = clean(:, 1:N);

  [U, inlier] = corrupt_matches (clean, state, noise, outlier_ratio, width, height);
endfunction

## The rotation by angle about the unit vector axis (Rodrigues).
function R = rotation (axis, angle)
  k = [0 -axis(3) axis(2); axis(3) 0 -axis(1); -axis(2) axis(1) 0];
  R = eye (3) + sin (angle) * k + (1 - cos (angle)) * k * k;
endfunction
