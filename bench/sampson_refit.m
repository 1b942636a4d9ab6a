## -*- texinfo -*-
## F = sampson_refit (U, F0, iterations)
##
## The rank-2 F that minimises the sum of the Sampson errors (pixels squared) of the
## correspondences U (6-by-N, pixels), by Levenberg-Marquardt from F0 (default: the
## normalised eight-point fit of U, examples/eight_point.m), at most iterations steps
## (default 100). The reference F of bench/realpair_reference.m; written here from the
## formulas, apart from any estimator under test, so that it favours none.
##
## In Hartley-normalised coordinates F = T1' G T2, and G = Ua diag(1, s, 0) Vb' with Ua and
## Vb orthogonal: seven parameters (a rotation of each side and s), so every step stays of
## rank 2. The residuals are the signed Sampson distances in pixels, e / sqrt(|F u2|_12^2 +
## |F' u1|_12^2); the Jacobian is by central differences.
function F = sampson_refit (U, F0, iterations = 100)
  if (nargin < 2 || isempty (F0))
    F0 = eight_point (U);
  endif
  [T1, T2] = deal (normaliser (U(1:2, :)), normaliser (U(4:5, :)));
  G = inv (T1') * F0 * inv (T2);
  [Ua, S, Vb] = svd (G);
  s = S(2, 2) / S(1, 1);
  p = zeros (7, 1);
  model = @(p) T1' * (Ua * rotation (p(1:3)) * diag ([1, s * exp(p(7)), 0]) ...
                      * (Vb * rotation (p(4:6)))') * T2;
  r = residuals (model (p), U);
  cost = r' * r;
  lambda = 1e-3;
  for it = 1:iterations
    J = zeros (numel (r), 7);
    for j = 1:7
      h = zeros (7, 1);
      h(j) = 1e-6;
      J(:, j) = (residuals (model (p + h), U) - residuals (model (p - h), U)) / 2e-6;
    endfor
    A = J' * J;
    g = J' * r;
    improved = false;
    while (lambda < 1e12)
      step = -(A + lambda * diag (diag (A) + eps)) \ g;
      r_new = residuals (model (p + step), U);
      cost_new = r_new' * r_new;
      if (cost_new < cost)
        improved = true;
        break;
      endif
      lambda *= 10;
    endwhile
    if (! improved)
      break;
    endif
    p += step;
    r = r_new;
    lambda = max (lambda / 10, 1e-12);
    done = cost - cost_new <= 1e-12 * cost;
    cost = cost_new;
    if (done)
      break;
    endif
  endfor
  F = model (p);
  F = F / norm (F, "fro");
  [~, big] = max (abs (F(:)));
  F = F * sign (F(big));
endfunction

function r = residuals (F, U)
  l = F * U(4:6, :);
  m = F' * U(1:3, :);
  e = sum (U(1:3, :) .* l, 1);
  r = (e ./ sqrt (l(1, :) .^ 2 + l(2, :) .^ 2 + m(1, :) .^ 2 + m(2, :) .^ 2))';
endfunction

## n = T [x; y; 1] has centroid 0 and mean distance sqrt(2).
function T = normaliser (p)
  c = mean (p, 2);
  d = mean (sqrt (sum ((p - c) .^ 2, 1)));
  k = sqrt (2) / d;
  T = [k 0 -k * c(1); 0 k -k * c(2); 0 0 1];
endfunction

## The rotation exp([w]x) (Rodrigues).
function R = rotation (w)
  a = norm (w);
  K = [0 -w(3) w(2); w(3) 0 -w(1); -w(2) w(1) 0];
  if (a < 1e-15)
    R = eye (3) + K;
  else
    R = eye (3) + sin (a) / a * K + (1 - cos (a)) / a ^ 2 * K * K;
  endif
endfunction

%!test
%! ## noisy synthetic inliers: the refit lowers the Sampson cost below the eight-point's
%! ## and lands near the true F's own cost
%! [U, F_true, inlier] = two_view_scene (300, 4, 0.5, 0);
%! F8 = eight_point (U);
%! F = sampson_refit (U);
%! assert (abs (svd (F)(3)) < 1e-12);
%! assert (sum (epierr (F, U)) < sum (epierr (F8, U)));
%! assert (sum (epierr (F, U)) <= sum (epierr (F_true, U)));
