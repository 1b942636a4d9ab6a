## Large inputs in the 32-bit host: five million correspondences.

%!shared U, N, idx
%! N = 5e6;
%! k = 1:N;
%! U = [mod(k, 997); mod(k, 991) - 400; ones(1, N); mod(k, 983) * 0.5; mod(k, 977); 1 + mod(k, 3)];
%! idx = [1, 2, 999, 123457, 2500000, N - 1, N];

%!test
%! D = kronrows (U);
%! assert (size (D), [N, 9]);
%! for i = idx
%!   assert (D(i, :), kron (U(4:6, i), U(1:3, i))');
%! endfor

%!test
%! F = [1e-6 2e-5 -3e-3; -2e-5 1e-6 4e-2; 5e-3 -3e-2 1];
%! err = epierr (F, U);
%! assert (size (err), [1, N]);
%! for i = idx
%!   u1 = [U(1:2, i); 1]; u2 = [U(4:5, i); 1];
%!   l = F * u2; m = F' * u1;
%!   assert (err(i), (u1' * F * u2)^2 / (l(1)^2 + l(2)^2 + m(1)^2 + m(2)^2), 1e-12 * err(i));
%! endfor
