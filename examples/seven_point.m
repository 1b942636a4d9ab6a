% Fs = seven_point (U)
%
% The seven-point method: from exactly seven correspondences U (6-by-7) the one to three
% fundamental matrices that satisfy them and are singular, as a 3-by-3-by-k array, each
% scaled to unit Frobenius norm. kronrows gives the 7-by-9 design matrix, whose null
% space is spanned by two matrices A and B; pencildet and cubsolve find the x that make
% A + (x - 1)*B singular.
function Fs = seven_point (U)
  [~, ~, V] = svd (kronrows (U));
  A = reshape (V(:, 8), 3, 3);
  B = reshape (V(:, 9), 3, 3);
  x = cubsolve (pencildet (A, B));
  Fs = zeros (3, 3, numel (x));
  for k = 1:numel (x)
    Fk = A + (x(k) - 1) * B;
    Fs(:, :, k) = Fk / norm (Fk, 'fro');
  end
end
