%PENCILDET  Coefficients of the seven-point cubic det(B + t*(A - B)).
%   C = PENCILDET(A, B) takes two 3-by-3 double matrices and returns the 4-by-1 column
%   C = [c0; c1; c2; c3] with
%
%       det(B + t*(A - B)) = det(t*A + (1 - t)*B) = c0 + c1*t + c2*t^2 + c3*t^3
%
%   for every t: c0 = det(B), c3 = det(A - B), and sum(C) = det(A). For integer entries
%   (and values below 2^53) the coefficients are exact.
%
%   In the seven-point method A and B span the 3-by-3 matrices that satisfy seven
%   correspondences, and the singular members of the family are the candidates for the
%   fundamental matrix. Passed on unchanged, X = CUBSOLVE(C) solves
%   c0*x^3 + c1*x^2 + c2*x + c3 = 0, whose real roots x make A + (x - 1)*B singular;
%   for a root x other than 0, t = 1/x is the matching root of det(B + t*(A - B)).
%
%   Each argument is read as its first nine elements in column-major order, so a 9-by-1
%   or 1-by-9 vector works as well as a 3-by-3 matrix. A and B must be full double arrays
%   with at least nine elements; of complex arguments only the real parts are read.
%
%   Example:
%       C = pencildet(diag([1 2 3]), eye(3))   % [1; 3; 2; 0]: (1 + t)*(1 + 2*t)
%
%   See also CUBSOLVE, KRONROWS, DET.

%!shared A, B
%! A = [2 1 0; 0 3 1; 1 0 1];
%! B = [1 2 0; 2 4 1; 3 6 5];

%!assert (pencildet (diag ([1 2 3]), eye (3)), [1; 3; 2; 0])
%!assert (pencildet (A, B), [0; 38; -43; 12])
%!assert (pencildet (zeros (3), 2 * eye (3)), [8; -24; 24; -8])
%!assert (pencildet (eye (3), zeros (3)), [0; 0; 0; 1])
%!assert (pencildet (A, A), [det(A); 0; 0; 0])
%!assert (pencildet (A(:), B(:)'), pencildet (A, B))
%!assert (pencildet (A + 1i, B - 2i), pencildet (A, B))
%!assert (pencildet ([A(:); 99], B), pencildet (A, B))

%!test
%! ## Against det at four points, for random real pencils.
%! randn ("seed", 2);
%! for trial = 1:50
%!   P = randn (3); Q = randn (3);
%!   c = pencildet (P, Q);
%!   for t = [-1.5, 0.3, 1, 2.5]
%!     scale = ((norm (P) + norm (Q)) * max (1, abs (t))) ^ 3;
%!     assert (polyval (flipud (c), t), det (Q + t * (P - Q)), 1e-14 * scale);
%!   endfor
%! endfor

%!test
%! Bnan = B; Bnan(2, 3) = NaN;
%! assert (all (isnan (pencildet (A, Bnan))));
%! Anan = A; Anan(3, 1) = NaN;
%! c = pencildet (Anan, B);
%! assert (c(1), 0);   # det (B), exact: B is singular with integer entries
%! assert (all (isnan (c(2:4))));

%!assert (pencildet (A, B, "ignored", 3), pencildet (A, B))

%!test
%! ## A and B are left as they were. They are compared with fresh values: a plain copy would
%! ## share their data and change with it (tests/octave/argument_writes_tests.m).
%! P = magic (3); Q = [1 2 0; 2 4 1; 3 6 5];
%! pencildet (P, Q);
%! assert (P, magic (3));
%! assert (Q, [1 2 0; 2 4 1; 3 6 5]);

## The invalid calls of every function: tests/octave/invalid_calls_tests.m.
