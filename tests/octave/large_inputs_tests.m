## Large inputs in the 32-bit host: five million correspondences, a million of a plane for
## homest, a million of a general scene for essest, and a million exact views of points for
## triangulate.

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

%!test
%! ## homest on a million exact correspondences of a plane: the true H, every one an inlier.
%! M = 1e6;
%! K = [800 0 320; 0 800 240; 0 0 1]; a = 0.15;
%! R = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)]; t = [-1; 0.1; 0.05]; n = [-0.3; 0.2; 1];
%! k = 0:M - 1;
%! X = [4 * mod(k * (sqrt (5) - 1) / 2, 1) - 2; 4 * mod(k * (sqrt (2) - 1), 1) - 2; zeros(1, M)];
%! X(3, :) = (6 - n(1:2)' * X(1:2, :)) / n(3);
%! x1 = K * X; x2 = K * (R * X + t);
%! P = [x1 ./ x1(3,:); x2 ./ x2(3,:)];
%! clear X x1 x2;
%! H_true = K * (R + t * n' / 6) / K;
%! H_true /= norm (H_true, "fro");
%! [~, j] = max (abs (H_true(:)));
%! H_true *= sign (H_true(j));
%! [H, inliers, report] = homest (P);
%! assert (norm (H - H_true, "fro") < 1e-9);
%! assert (size (inliers), [1, M]);
%! assert (all (inliers) && report.inliers == M && report.duplicates == 0);

%!test
%! ## essest on a million exact correspondences of a general scene: the true E, every one an
%! ## inlier.
%! M = 1e6;
%! K = [800 0 320; 0 800 240; 0 0 1]; a = 0.15;
%! R = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)]; t = [-1; 0.1; 0.05];
%! k = 0:M - 1;
%! X = [4 * mod(k * (sqrt (5) - 1) / 2, 1) - 2; 4 * mod(k * (sqrt (2) - 1), 1) - 2;
%!      4 + 4 * mod(k * (sqrt (3) - 1), 1)];
%! x1 = K * X; x2 = K * (R * X + t);
%! P = [x1 ./ x1(3,:); x2 ./ x2(3,:)];
%! clear X x1 x2;
%! tx = [0 -t(3) t(2); t(3) 0 -t(1); -t(2) t(1) 0];
%! E_true = (tx * R)' / norm (tx * R, "fro");
%! [~, j] = max (abs (E_true(:)));
%! E_true *= sign (E_true(j));
%! [E, inliers, report] = essest (P, K);
%! assert (norm (E - E_true, "fro") < 1e-9);
%! assert (size (inliers), [1, M]);
%! assert (all (inliers) && report.inliers == M && report.duplicates == 0);

%!test
%! ## triangulate on a million exact views: every point within a relative 1e-9, in front.
%! M = 1e6;
%! K = [800 0 320; 0 800 240; 0 0 1]; a = 0.15;
%! R = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)]; t = [-1; 0.1; 0.05];
%! P1 = K * [eye(3), zeros(3, 1)];
%! P2 = K * [R, t];
%! k = 0:M - 1;
%! X = [4 * mod(k * (sqrt (5) - 1) / 2, 1) - 2; 4 * mod(k * (sqrt (2) - 1), 1) - 2;
%!      4 + 4 * mod(k * (sqrt (3) - 1), 1)];
%! x1 = P1 * [X; ones(1, M)]; x2 = P2 * [X; ones(1, M)];
%! U = [x1 ./ x1(3,:); x2 ./ x2(3,:)];
%! clear x1 x2;
%! [Y, errors, inFront] = triangulate (U, P1, P2);
%! assert (size (Y), [3, M]);
%! assert (max (vecnorm (Y - X) ./ vecnorm (X)) < 1e-9);
%! assert (max (errors) < 1e-9);
%! assert (all (inFront));
