## -*- texinfo -*-
## [U, real] = add_random_matches (U0, size1, size2, ratio, seed)
##
## The matches U0 (6-by-n) with random correspondences added until they are the fraction
## ratio of all: round(n ratio / (1 - ratio)) more, each point uniform in its image
## ([0, width] x [0, height], size1 and size2 [width height]), each put at a random place
## among the matches, whose own order (best SIFT ratio first, what PROSAC samples by)
## stays. real marks the matches' columns. The numbers come from examples/local_random
## (seed), so the caller's generators are untouched. bench/realpair_scenes.m and
## bench/homography_scenes.m share it.
function [U, real] = add_random_matches (U0, size1, size2, ratio, seed)
  n = columns (U0);
  m = round (n * ratio / (1 - ratio));
  if (m == 0)
    U = U0;
    real = true (1, n);
    return;
  endif
  state = local_random (seed);
  [u, state] = local_random (state, 4 * m);
  u = reshape (u, 4, m);
  added = [u(1, :) * size1(1); u(2, :) * size1(2); ones(1, m);
           u(3, :) * size2(1); u(4, :) * size2(2); ones(1, m)];
  [p, state] = local_random (state, n + m);
  [~, order] = sort (p);
  real = false (1, n + m);
  real(order(1:n)) = true;       # the matches' places, in ascending column order
  U = zeros (6, n + m);
  U(:, real) = U0;
  U(:, ! real) = added;
endfunction
