% [U, inlier, state] = corrupt_matches (clean, state, noise, outlier_ratio, width, height)
%
% Exact correspondences made like measured ones, for the synthetic scenes: clean is
% 6-by-N ([x1; y1; 1; x2; y2; 1], pixels). Every pixel coordinate gets Gaussian noise of
% standard deviation noise, then a fraction outlier_ratio of the columns (false in the
% 1-by-N inlier) is replaced by independent points uniform in the two width-by-height
% images. The numbers come from local_random, from state and in this order; the state
% after them is returned.
function [U, inlier, state] = corrupt_matches (clean, state, noise, outlier_ratio, width, height)
  N = size (clean, 2);
  % Gaussian noise by the Box-Muller transform: each pair of uniforms gives two normals.
  [u, state] = local_random (state, 4 * N);
  radius = sqrt (-2 * log (1 - u(1:2:end)));     % 1 - u is in (0, 1]
  phase = 2 * pi * u(2:2:end);
  gauss = reshape ([radius .* cos(phase); radius .* sin(phase)], 4, N);
  U = clean;
  U([1 2 4 5], :) = U([1 2 4 5], :) + noise * gauss;

  % The outliers: the first of a random order of the correspondences.
  [u, state] = local_random (state, N);
  [~, order] = sort (u);
  inlier = true (1, N);
  inlier(order(1:round (outlier_ratio * N))) = false;
  outliers = sum (~inlier);
  [u, state] = local_random (state, 4 * outliers);
  U([1 2 4 5], ~inlier) = [width; height; width; height] .* reshape (u, 4, outliers);
end
