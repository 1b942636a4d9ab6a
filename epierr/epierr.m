%EPIERR  Sampson error of each correspondence against a fundamental matrix.
%   ERR = EPIERR(F, U) takes a 3-by-3 double matrix F and a 6-by-N double matrix U of
%   correspondences, one per column, and returns the 1-by-N row of their Sampson errors:
%
%       ERR(i) = e^2 / (l1^2 + l2^2 + m1^2 + m2^2)
%
%   with u1 = [x1; y1; 1] from rows 1-2 and u2 = [x2; y2; 1] from rows 4-5 of column i,
%   e = u1'*F*u2 the algebraic residual of the convention u1'*F*u2 = 0, l = F*u2 and
%   m = F'*u1 the two epipolar lines. Rows 3 and 6 (w1, w2) are not read: both points
%   are taken with w = 1, so pass pixel coordinates.
%
%   ERR is the first-order approximation of the squared distance, in image units (pixels
%   squared for pixel coordinates), by which the pair misses the constraint; sqrt(ERR) is
%   a distance. It is never negative. F = 0 gives NaN everywhere; a correspondence whose
%   two epipolar lines both vanish gives NaN when e = 0 and Inf otherwise (so an F with
%   only F(3,3) non-zero gives Inf everywhere). Scaling F does not change the errors.
%
%   F must be a full double array with at least nine elements (its first nine are read
%   in column-major order); U a full double matrix with exactly 6 rows (6-by-0 gives
%   1-by-0). Of complex arguments only the real parts are read.
%
%   Example: a rectified pair, whose matching points lie on the same row (y1 = y2).
%       F = [0 0 0; 0 0 -1; 0 1 0];       % u1'*F*u2 = y2 - y1
%       U = [100 200 300; 50 80 120; 1 1 1; 90 170 260; 50 81 118; 1 1 1];
%       epierr(F, U)                      % [0 0.5 2]: (y2 - y1)^2 / 2
%       inliers = epierr(F, U) < 1.5^2;   % within about 1.5 pixels
%
%   See also KRONROWS, PENCILDET, CUBSOLVE.

%!shared F, u
%! F = reshape (1:9, 3, 3);
%! u = [1; 0; 1; 0; 1; 1];

%!assert (epierr (F, u), 338 / 203)
%!assert (epierr (F, [1; 0; NaN; 0; 1; NaN]), 338 / 203)
%!assert (epierr (F', u) != 338 / 203)
%!test
%! G = zeros (3); G(2, 3) = 1; G(3, 2) = -1;     # the constraint y1 = y2
%! U = [2 2 -7; 3 3 10; 1 1 1; 5 5 100; 3 4 0.5; 1 1 1];
%! assert (epierr (G, U), [0, 0.5, 45.125]);
%!assert (size (epierr (F, zeros (6, 0))), [1, 0])
%!assert (all (isnan (epierr (zeros (3), [u, 2 * u]))))
%!assert (epierr (diag ([0 0 3]), [u, 2 * u]), [Inf, Inf])
%!assert (epierr (F(:)', u), 338 / 203)
%!assert (epierr (F + 1i, u - 2i), 338 / 203)

%!test
%! ## Against the formula written with Octave's own matrix products.
%! rand ("seed", 3); randn ("seed", 3);
%! G = randn (3);
%! U = [100 * randn(2, 50); ones(1, 50); 100 * randn(2, 50); ones(1, 50)];
%! err = epierr (G, U);
%! for i = 1:50
%!   u1 = U(1:3, i); u2 = U(4:6, i);
%!   l = G * u2; m = G' * u1;
%!   assert (err(i), (u1' * G * u2)^2 / (l(1)^2 + l(2)^2 + m(1)^2 + m(2)^2), 1e-12 * err(i));
%! endfor
%! ## Scaling by a power of two changes no bit; swapping columns swaps their errors.
%! assert (epierr (8 * G, U), err);
%! assert (epierr (G, U(:, [2 1 3:end])), err([2 1 3:end]));

%!test
%! ## Arguments after U are ignored; an N-d U is read as U(:, :).
%! U = reshape (1:36, 6, 2, 3);
%! assert (epierr (F, U, "ignored", 3), epierr (F, reshape (1:36, 6, 6)));

%!test
%! ## F and U are left as they were. They are compared with fresh values: a plain copy would
%! ## share their data and change with it (tests/octave/argument_writes_tests.m).
%! G = magic (3); U = magic (6);
%! epierr (G, U);
%! assert (G, magic (3));
%! assert (U, magic (6));

## The invalid calls of every function: tests/octave/invalid_calls_tests.m.
