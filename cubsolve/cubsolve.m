%CUBSOLVE  Real roots of a cubic, in closed form.
%   R = CUBSOLVE(P) returns the real roots of P(1)*x^3 + P(2)*x^2 + P(3)*x + P(4), the
%   coefficient order that ROOTS takes. P is a full double array with at least four
%   elements, of which the first four are read whatever its shape (complex: real parts).
%
%   R is a column, not sorted:
%   - 1-by-1 when the cubic has one real root (Cardano's formula);
%   - 3-by-1 when it has three (the trigonometric form), a repeated root listed as often
%     as it occurs. When the constant term G of the depressed cubic is positive the order
%     is smallest, largest, middle; otherwise largest, smallest, middle.
%   Which of the two shapes a cubic with a double root gets depends on the sign of a
%   rounded quantity: (x - 1)^2*(x + 2) gives three roots, (x - 1)*(x - 2)^2 only one.
%   A NaN coefficient gives three NaN. No iteration refines the roots.
%
%   Degenerate cubics:
%   - a triple root, as in x^3 or (x - 1)^3, is returned three times;
%   - P(1) = 0 (with finite P(2:4)): the real roots of P(2)*x^2 + P(3)*x + P(4) in
%     ascending order: 2-by-1 (a double root twice), 1-by-1 for a linear polynomial, or
%     0-by-1 when there is no real root. Coefficients of any size: the quadratic is first
%     scaled by a power of two, its largest coefficient to about 1, which changes no root;
%     a coefficient below 1e-308 times the largest then loses digits, and below about
%     1e-323 times it is 0: [0 1e300 0 -1e-300] gives [0; 0], not [-1e-300; 1e-300].
%
%   Limits of the closed form, which no iteration refines; ROOTS (the eigenvalues of the
%   companion matrix) is the remedy for such cubics, with real (r(imag (r) == 0)) for the
%   real ones among its roots r:
%   - Widely spread roots: the small ones lose digits. (x - 1e6)*(x - 1)*(x - 2), that is
%     [1 -1000003 3000002 -2000000], gives 1.0000032 for the root 1 and 1.9999968 for 2.
%   - A tiny leading coefficient is taken as it is: [1e-12 1 -3 2] has the roots about
%     -1e12, 1 and 2, and gives only the first, -1000000000003. Setting P(1) = 0 gives
%     the roots 1 and 2 of the quadratic.
%   - Huge ratios to P(1) overflow: [1 0 0 -1e300] gives Inf, not 1e100, and
%     [1 -6e110 11 -6] three NaN. Only the ratios enter, so scaling P does not help.
%
%   With C = PENCILDET(A, B), CUBSOLVE(C) gives the x that make A + (x - 1)*B singular:
%   the candidates of the seven-point method.
%
%   Example:
%       cubsolve([1 -6 11 -6])     % [3; 1; 2]
%
%   See also PENCILDET, ROOTS.

%!assert (cubsolve ([1 0 0 -1]), 1)
%!assert (cubsolve ([1 0 0 -8]), 2)
%!assert (cubsolve ([1 0 0 -1000]), 9.999999999999998)
%!assert (cubsolve ([1 0 -3 2]), [-2; 1.0000000000000018; 1.0000000000000018])
%!assert (cubsolve ([1 0 0 -2e-200]), [0; 0; 0])
%!assert (cubsolve ([1 -6 11 -6]), [3; 1; 2], 1e-14)
%!assert (cubsolve ([2 -4 -22 24]), [-3; 4; 1], 1e-14)
%!assert (cubsolve ([-1 6 -11 6]), cubsolve ([1 -6 11 -6]))
%!assert (cubsolve ([1 1 1 1]), -1, 1e-15)
%!assert (cubsolve ([1 -5 8 -4]), 1, 1e-15)
%!test
%! r = cubsolve ([1 0 -1 0]);
%! assert (r(1:2), [1; -1], 1e-15);
%! assert (abs (r(3) + 1.1e-15) < 1e-16);
%!assert (cubsolve ([1; 0; 0; -8]), 2)
%!assert (cubsolve ([1 0; 0 -8]), 2)
%!assert (cubsolve ([1 0 0 -8 99]), 2)
%!assert (cubsolve ([1 0 0 -8] + 3i), 2)
%!test
%! for k = 1:4
%!   p = [1 -6 11 -6]; p(k) = NaN;
%!   r = cubsolve (p);
%!   assert (size (r), [3, 1]);
%!   assert (all (isnan (r)));
%! endfor

## Degenerate cubics.
%!assert (cubsolve ([1 0 0 1]), -1)
%!assert (cubsolve ([1 3 3 2]), -2)
%!assert (cubsolve ([1 0 0 0]), [0; 0; 0])
%!assert (cubsolve ([1 -3 3 -1]), [1; 1; 1])
%!assert (cubsolve ([0 1 -3 2]), [1; 2])
%!assert (cubsolve ([0 1 2 1]), [-1; -1])
%!assert (cubsolve ([0 1 0 1]), zeros (0, 1))
%!assert (cubsolve ([0 0 2 -4]), 2)
%!assert (cubsolve ([0 0 0 5]), zeros (0, 1))
%!assert (all (isnan (cubsolve ([0 NaN 1 1]))))
%!test
%! ## Small c: Cardano's cube root of G - T cancelled here; compare with roots().
%! p = [1 0 9e-10 2];
%! r = cubsolve (p);
%! ref = roots (p);
%! ref = real (ref(abs (imag (ref)) < 1e-6));
%! assert (r, ref, 4 * eps * abs (ref));
%!test
%! rand ("seed", 4);
%! for trial = 1:200
%!   c = 10 ^ (-6 * rand ()); d = 20 * rand () - 10;
%!   r = cubsolve ([1 0 c d]);
%!   ref = roots ([1 0 c d]);
%!   ref = real (ref(abs (imag (ref)) < 1e-9 * abs (ref)));
%!   assert (r, ref, 1e-13 * max (1, abs (ref)));
%! endfor

## The seven-point chain: every root makes A + (x - 1)*B singular.
%!test
%! randn ("seed", 6);
%! for trial = 1:200
%!   A = randn (3); B = randn (3);
%!   for x = cubsolve (pencildet (A, B))'
%!     M = A + (x - 1) * B;
%!     s = svd (M);
%!     assert (s(3) / s(1) < 1e-9);
%!   endfor
%! endfor

%!assert (cubsolve ([1 0 0 -8], "ignored", 3), 2)

%!test
%! ## p is left as it was. It is compared with a fresh value: a plain copy would share p's
%! ## data and change with it (tests/octave/argument_writes_tests.m).
%! p = [1 -6 11 -6];
%! cubsolve (p);
%! assert (p, [1 -6 11 -6]);

## The invalid calls of every function: tests/octave/invalid_calls_tests.m.
