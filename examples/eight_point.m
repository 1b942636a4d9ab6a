% F = eight_point (U)
%
% The normalised eight-point method: the fundamental matrix (u1' * F * u2 = 0, rank 2,
% unit Frobenius norm) that fits N >= 8 correspondences U (6-by-N, pixels, w = 1) best in
% the least-squares sense. Each image's points are first moved to have their centroid at
% the origin and mean distance sqrt(2) from it (Hartley's normalisation); the null vector
% of the design matrix from kronrows is found by SVD, rank 2 is enforced by zeroing the
% smallest singular value, and the result is mapped back to pixels.
function F = eight_point (U)
  [n1, T1] = normalise (U(1:2, :));
  [n2, T2] = normalise (U(4:5, :));
  N = size (U, 2);
  D = kronrows ([n1; ones(1, N); n2; ones(1, N)]);
  if (N < 9)
    D(9, 9) = 0;      % square up, so that the economy SVD still yields nine right vectors
  end
  [~, ~, V] = svd (D, 'econ');
  [Uf, S, Vf] = svd (reshape (V(:, 9), 3, 3));
  S(3, 3) = 0;
  F = T1' * (Uf * S * Vf') * T2;      % n = T*u, so u1' * T1' * Fn * T2 * u2 = 0
  F = F / norm (F, 'fro');
end

function [n, T] = normalise (p)
  c = mean (p, 2);
  s = sqrt (2) / mean (sqrt (sum ((p - c) .^ 2, 1)));
  T = [s 0 -s * c(1); 0 s -s * c(2); 0 0 1];
  n = s * (p - c);
end
