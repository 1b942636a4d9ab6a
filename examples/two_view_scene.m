## -*- texinfo -*-
## [U, F] = two_view_scene (N, seed)
##
## A synthetic pair of views of N random points in front of two cameras with known
## intrinsics and relative pose. U is the 6-by-N correspondence matrix in pixels
## ([x1; y1; 1; x2; y2; 1] per column, no noise) and F the true fundamental matrix in the
## convention u1' * F * u2 = 0, scaled to unit Frobenius norm. seed fixes the scene.
function [U, F] = two_view_scene (N, seed)
  rand ("seed", seed);
  randn ("seed", seed);
  K = [800 0 320; 0 800 240; 0 0 1];
  angle = 0.15;
  R = [cos(angle) 0 sin(angle); 0 1 0; -sin(angle) 0 cos(angle)];
  t = [-1; 0.1; 0.05];
  X = [4 * (rand(2, N) - 0.5); 4 + 4 * rand(1, N)];     # points 4 to 8 units ahead
  x1 = K * X;
  x2 = K * (R * X + t);
  U = [x1 ./ x1(3,:); x2 ./ x2(3,:)];
  tx = [0 -t(3) t(2); t(3) 0 -t(1); -t(2) t(1) 0];
  F21 = inv (K)' * tx * R * inv (K);    # x2' * F21 * x1 = 0
  F = F21' / norm (F21, "fro");
endfunction
