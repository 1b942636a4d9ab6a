% [U, F, inlier] = two_view_scene (N, seed, noise, outlier_ratio)
%
% A synthetic pair of 640-by-480 views of N random points in front of two cameras with
% known intrinsics and relative pose. U is the 6-by-N correspondence matrix in pixels
% ([x1; y1; 1; x2; y2; 1] per column) and F the true fundamental matrix in the convention
% u1' * F * u2 = 0, scaled to unit Frobenius norm. Each pixel coordinate gets Gaussian
% noise of standard deviation noise (default 0); a fraction outlier_ratio (default 0) of
% the correspondences, marked false in the logical row inlier, are replaced by
% independent random points of the two images. seed fixes the scene; the numbers come
% from local_random, so the caller's random generators are left as they were.
function [U, F, inlier] = two_view_scene (N, seed, noise, outlier_ratio)
  if (nargin < 3)
    noise = 0;
  end
  if (nargin < 4)
    outlier_ratio = 0;
  end
  state = local_random (seed);
  K = [800 0 320; 0 800 240; 0 0 1];
  angle = 0.15;
  R = [cos(angle) 0 sin(angle); 0 1 0; -sin(angle) 0 cos(angle)];
  t = [-1; 0.1; 0.05];
  [u, state] = local_random (state, 3 * N);
  u = reshape (u, 3, N);
  X = [4 * (u(1:2, :) - 0.5); 4 + 4 * u(3, :)];     % points 4 to 8 units ahead
  x1 = K * X;
  x2 = K * (R * X + t);
  U = [x1 ./ x1(3, :); x2 ./ x2(3, :)];

  [U, inlier] = corrupt_matches (U, state, noise, outlier_ratio, 640, 480);

  tx = [0 -t(3) t(2); t(3) 0 -t(1); -t(2) t(1) 0];
  F21 = inv (K)' * tx * R * inv (K);    % x2' * F21 * x1 = 0
  F = F21' / norm (F21, 'fro');
end
