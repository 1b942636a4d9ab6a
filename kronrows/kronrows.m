%KRONROWS  Design matrix of the linear method for the fundamental matrix.
%   D = KRONROWS(U) takes a 6-by-N double matrix U of point correspondences, one per
%   column: rows 1-3 hold the homogeneous point u1 = [x1; y1; w1] in the first image and
%   rows 4-6 the point u2 = [x2; y2; w2] in the second. It returns the N-by-9 matrix D
%   whose row i is the Kronecker product kron(u2, u1)' of column i:
%
%       [x2*x1, x2*y1, x2*w1, y2*x1, y2*y1, y2*w1, w2*x1, w2*y1, w2*w1]
%
%   so that D*F(:) is u1'*F*u2 for every correspondence, with F a 3-by-3 matrix. The
%   vector f = F(:) of a fundamental matrix that all correspondences satisfy is in the null
%   space of D. w1 and w2 enter as they stand; no normalisation is applied.
%
%   U must be a full double matrix with exactly 6 rows (a 6-by-0 U gives a 0-by-9 D).
%   A complex U is accepted and only its real part is read.
%
%   Example:
%       U = [rand(2, 8); ones(1, 8); rand(2, 8); ones(1, 8)];
%       f = null(kronrows(U));   % a basis of the matrices F with u1'*F*u2 = 0
%
%   See also PENCILDET, EPIERR, KRON.

%!test
%! ## Eighths of integers: every product is exact, so any difference is a wrong element.
%! rand ("seed", 1); randn ("seed", 1);
%! U = [randn(2, 20) * 800; rand(1, 20) * 8 + 4; randn(2, 20) * 800; rand(1, 20) * 8 + 4];
%! U = round (U) / 8;
%! D = kronrows (U);
%! assert (size (D), [20, 9]);
%! for i = 1:20
%!   assert (D(i,:), kron (U(4:6,i), U(1:3,i))');   # bit for bit
%! endfor
%!test
%! ## Any reals: each element is one rounded product. Octave's own products may round twice
%! ## on this platform, so they are compared to within an ulp.
%! randn ("seed", 2);
%! U = randn (6, 50) * 100;
%! D = kronrows (U);
%! for i = 1:50
%!   K = kron (U(4:6,i), U(1:3,i))';
%!   assert (abs (D(i,:) - K) <= eps (K));
%! endfor
%!test
%! F = [1 2 3; 4 5 6; 7 8 10];
%! U = [3 -1; 2 5; 1 1; -4 2; 7 0.5; 1 1];
%! D = kronrows (U);
%! for i = 1:2
%!   assert (D(i,:) * F(:), U(1:3,i)' * F * U(4:6,i), 1e-12);
%! endfor

%!assert (size (kronrows (zeros (6, 0))), [0, 9])
%!assert (kronrows ((1:6)' + 1i), [4 8 12 5 10 15 6 12 18])

%!test
%! ## Arguments after U are ignored; an N-d U is read as U(:, :).
%! U = reshape (1:36, 6, 2, 3);
%! assert (kronrows (U, "ignored", 3), kronrows (reshape (1:36, 6, 6)));

%!test
%! ## U is left as it was. It is compared with a fresh value: a plain copy would share U's
%! ## data and change with it (tests/octave/argument_writes_tests.m).
%! U = magic (6);
%! kronrows (U);
%! assert (U, magic (6));

## The invalid calls of every function: tests/octave/invalid_calls_tests.m.
