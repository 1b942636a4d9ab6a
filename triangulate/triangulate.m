%TRIANGULATE  Points in space from their two views, optimal under pixel noise.
%   [X, ERRORS, INFRONT] = TRIANGULATE(U, P1, P2) takes the 6-by-N double matrix U of point
%   correspondences, one per column [x1; y1; w1; x2; y2; w2] in pixels, and the 3-by-4
%   camera matrices P1 and P2 of the two views, and returns the 3-by-N matrix X of the
%   points in space they see. The cameras follow u1 ~ P1 * [X; 1] and u2 ~ P2 * [X; 1]
%   (equal up to scale, u = [x; y; 1]); rows 3 and 6 of U are not read (w = 1, as for
%   EPIERR). Camera matrices are taken up to scale, their sign included.
%
%   Each correspondence is first moved, by the least sum of squared distances in the two
%   images, onto the epipolar constraint u1' * F * u2 = 0 of the cameras' fundamental
%   matrix (Lindstrom's iterative solution of the two-view optimal correction); the rays of
%   the moved points then meet, and X is where. Under independent Gaussian noise of the
%   same size on every pixel coordinate, X is the maximum-likelihood point: no point
%   reprojects closer to both views (the minimum of d1^2 + d2^2 below). On exact data, X is
%   the true point to rounding.
%
%   ERRORS is a 1-by-N row: the root mean square of the two reprojection distances in
%   pixels, sqrt((d1^2 + d2^2) / 2), where d1 is the distance from [x1; y1] to P1 * [X; 1]
%   dehomogenised and d2 the same in view 2, against U's points as given. INFRONT is a
%   1-by-N logical row: true where X has positive depth in both cameras. The depth in a
%   camera P is that of P scaled to a positive det(P(:, 1:3)), so a camera matrix and its
%   negative give the same INFRONT; a camera whose centre is at infinity (P(:, 1:3)
%   singular) has nothing in front of it.
%
%   Points at infinity: when the rays are parallel, the point met lies at infinity. X is
%   NaN for a correspondence, and INFRONT false, when the homogeneous point's last entry is
%   exactly zero or dividing by it overflows; otherwise X is the finite far point. Either
%   way ERRORS is that of the homogeneous point, which still projects into both views. A
%   correspondence with a NaN or Inf coordinate gets NaN in X and ERRORS and false in
%   INFRONT. One whose two points are both at the epipoles sees only the line through the
%   centres: X is a point of that line, or NaN (with NaN in ERRORS) where the equations
%   leave no single point.
%
%   U must be a full double matrix with 6 rows and at least one column (of a complex U
%   only the real parts are read, an N-d U is read as U(:, :)). P1 and P2 must be real
%   full double 3-by-4 matrices, finite, of rank 3 (the least singular value more than
%   1e-12 times the largest), with distinct centres (as unit homogeneous 4-vectors, more
%   than 1e-12 apart). Arguments after P2 are ignored.
%
%   Errors, each with the identifier epipolar:triangulate:<what> (none on the glnx86 form,
%   whose host has only mexErrMsgTxt):
%
%       arguments      fewer than three arguments
%       outputs        more than three outputs asked for
%       class, rows    U not a full double matrix with 6 rows
%       tooFew         U with no columns
%       class          P1 or P2 not a real full double matrix
%       size           P1 or P2 not 3-by-4
%       notFinite      P1 or P2 with a NaN or Inf
%       rankDeficient  P1 or P2 of rank below 3
%       sameCentre     P1 and P2 with one centre: from one point of view no depth is seen
%       memory         more points than the host's memory takes
%
%   Example: two cameras 1 unit apart, points 4 to 8 ahead, 0.5 px noise.
%       K = [800 0 320; 0 800 240; 0 0 1];  a = 0.15;
%       R = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)];  t = [-1; 0.1; 0.05];
%       P1 = K * [eye(3), zeros(3, 1)];  P2 = K * [R, t];
%       N = 200;  X_true = [4 * (rand(2, N) - 0.5); 4 + 4 * rand(1, N)];
%       x1 = P1 * [X_true; ones(1, N)];  x2 = P2 * [X_true; ones(1, N)];
%       U = [x1 ./ x1(3, :); x2 ./ x2(3, :)];
%       U([1 2 4 5], :) = U([1 2 4 5], :) + 0.5 * randn(4, N);
%       [X, errors, inFront] = triangulate(U, P1, P2);
%       median(errors)                   % about 0.24 px: of the noise of four coordinates
%                                        % one is left, as the point takes up three
%       all(inFront)                     % true
%
%   See also EPIERR, FUNDEST.

%!function R = rotation (a, b)
%!  R = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)] * [1 0 0; 0 cos(b) -sin(b); 0 sin(b) cos(b)];
%!endfunction

%!function K = intrinsics ()
%!  K = [800 0 320; 0 800 240; 0 0 1];
%!endfunction

%!function [U, X, P1, P2] = scene (R, t, near, far, N, seed)
%!  ## N points between depths near and far seen by K * [I 0] and K * [R t], no noise.
%!  rand ("seed", seed);
%!  X = [(rand(2, N) - 0.5) * near; near + (far - near) * rand(1, N)];
%!  P1 = intrinsics () * [eye(3), zeros(3, 1)];
%!  P2 = intrinsics () * [R, t];
%!  x1 = P1 * [X; ones(1, N)];
%!  x2 = P2 * [X; ones(1, N)];
%!  U = [x1 ./ x1(3, :); x2 ./ x2(3, :)];
%!endfunction

%!function x = hnormalise (p)
%!  x = p(1:2, :) ./ p(3, :);
%!endfunction

%!function e = reprojection (X, U, P1, P2)
%!  Y = [X; ones(1, columns (X))];
%!  e = sqrt ((sumsq (hnormalise (P1 * Y) - U(1:2, :)) + sumsq (hnormalise (P2 * Y) - U(4:5, :))) / 2);
%!endfunction

%!function X = gauss_newton (X, u, P1, P2)
%!  ## The least sum of both squared reprojection errors of one point, from X.
%!  for step = 1:20
%!    J = zeros (4, 3);
%!    r = zeros (4, 1);
%!    for v = 1:2
%!      if (v == 1) P = P1; else P = P2; endif
%!      p = P * [X; 1];
%!      r(2 * v - 1:2 * v) = p(1:2) / p(3) - u(3 * v - 2:3 * v - 1);
%!      J(2 * v - 1:2 * v, :) = (P(1:2, 1:3) * p(3) - p(1:2) * P(3, 1:3)) / p(3)^2;
%!    endfor
%!    X -= J \ r;
%!  endfor
%!endfunction

%!test
%! ## Exact data: the true points within a relative 1e-9, in every kind of scene, and for
%! ## cameras of any scale and sign.
%! cases = {
%!   "general",        rotation(0.15, 0.05), [-1; 0.1; 0.05],  4,   8;
%!   "forward motion", eye(3),               [0.02; 0.01; -1], 4,   8;
%!   "small baseline", rotation(1e-3, 0),    [-5e-3; 0; 0],    4,   8;
%!   "far away",       rotation(0.01, 0),    [-1; 0; 0],       1e3, 1e4;
%!   "behind, wide",   rotation(0.6, -0.2),  [-3; 1; 0.5],     2,   20};
%! for k = 1:rows (cases)
%!   [name, R, t, near, far] = cases{k, :};
%!   [U, X_true, P1, P2] = scene (R, t, near, far, 300, k);
%!   for s = [1, -1, 1e-5, -3e7]
%!     [X, errors, inFront] = triangulate (U, s * P1, P2);
%!     assert (max (vecnorm (X - X_true) ./ vecnorm (X_true)) < 1e-9, name);
%!     assert (max (errors) < 1e-7, name);
%!     assert (all (inFront), name);
%!     [Y, ~, front] = triangulate (U, P1, s * P2);
%!     assert (max (vecnorm (Y - X_true) ./ vecnorm (X_true)) < 1e-9, name);
%!     assert (all (front), name);
%!   endfor
%! endfor

%!test
%! ## In front of both cameras, of one, of none: the second camera stands 2 ahead of the
%! ## first, looking the same way. A camera's sign does not change it.
%! P1 = intrinsics () * [eye(3), zeros(3, 1)];
%! P2 = intrinsics () * [eye(3), [0.5; 0; -2]];
%! X_true = [0.3 -0.2 0.1 0.4 -0.5; 0.1 0.2 -0.3 0 0.2; 3 1 -1 5 1.5];
%! x1 = P1 * [X_true; ones(1, 5)];  x2 = P2 * [X_true; ones(1, 5)];
%! U = [x1 ./ x1(3, :); x2 ./ x2(3, :)];
%! [X, ~, inFront] = triangulate (U, P1, P2);
%! assert (max (vecnorm (X - X_true) ./ vecnorm (X_true)) < 1e-9);
%! assert (inFront, [true false false true false]);
%! [~, ~, flipped] = triangulate (U, -P1, -2 * P2);
%! assert (flipped, inFront);

%!test
%! ## Noisy data: ERRORS are the reprojection errors of X; no worse than the linear
%! ## triangulation of the points as given, and those of the gold standard (Gauss-Newton on
%! ## both reprojection errors) to 1e-6 px.
%! [U, X_true, P1, P2] = scene (rotation(0.15, 0.05), [-1; 0.1; 0.05], 4, 8, 200, 3);
%! randn ("seed", 3);
%! U([1 2 4 5], :) += randn (4, 200);
%! [X, errors] = triangulate (U, P1, P2);
%! assert (errors, reprojection (X, U, P1, P2), 1e-9);
%! linear = zeros (3, 200);
%! gold = zeros (3, 200);
%! for i = 1:200
%!   A = [U(1, i) * P1(3, :) - P1(1, :); U(2, i) * P1(3, :) - P1(2, :);
%!        U(4, i) * P2(3, :) - P2(1, :); U(5, i) * P2(3, :) - P2(2, :)];
%!   [~, ~, V] = svd (A);
%!   linear(:, i) = V(1:3, 4) / V(4, 4);
%!   gold(:, i) = gauss_newton (linear(:, i), U(:, i), P1, P2);
%! endfor
%! assert (mean (errors) <= mean (reprojection (linear, U, P1, P2)));
%! assert (all (errors <= reprojection (linear, U, P1, P2) + 1e-9));
%! assert (max (abs (errors - reprojection (gold, U, P1, P2))) < 1e-6);
%! assert (max (vecnorm (X - gold) ./ vecnorm (gold)) < 1e-6);

%!test
%! ## Parallel rays: a direction seen by both cameras. Exactly parallel and exactly met at
%! ## infinity: NaN and not in front, the error of the homogeneous point 0. Nearly parallel:
%! ## a finite far point, or NaN; never an error that is not finite.
%! P1 = [eye(3), zeros(3, 1)];
%! P2 = [eye(3), [-1; 0; 0]];
%! [X, errors, inFront] = triangulate ([0; 0; 1; 0; 0; 1], P1, P2);
%! assert (all (isnan (X)) && ! inFront && errors == 0);
%! ## Both points at the epipoles of cameras one behind the other: the baseline only.
%! [X, errors, inFront] = triangulate ([0; 0; 1; 0; 0; 1], P1, [eye(3), [0; 0; -1]]);
%! assert (all (isnan (X)) && isnan (errors) && ! inFront);
%! [U, ~, P1, P2] = scene (rotation(0.15, 0.05), [-1; 0.1; 0.05], 4, 8, 1, 1);
%! K = intrinsics ();
%! randn ("seed", 5);
%! d = randn (3, 50);
%! d(3, :) = abs (d(3, :)) + 1;
%! R = rotation(0.15, 0.05);
%! x1 = K * d;  x2 = K * R * d;
%! U = [x1 ./ x1(3, :); x2 ./ x2(3, :)];
%! [X, errors, inFront] = triangulate (U, P1, P2);
%! assert (all (isfinite (errors)) && max (errors) < 1e-6);
%! far = all (isfinite (X));
%! assert (all (far | all (isnan (X))));
%! assert (all (vecnorm (X(:, far)) > 1e6));
%! assert (! any (inFront(! far)));

%!test
%! ## Non-finite coordinates: NaN, NaN, false, the other columns as alone; w never read.
%! [U, X_true, P1, P2] = scene (rotation(0.15, 0.05), [-1; 0.1; 0.05], 4, 8, 6, 2);
%! U(1, 2) = NaN; U(5, 4) = Inf; U(2, 5) = -Inf;
%! U([3 6], :) = NaN;
%! [X, errors, inFront] = triangulate (U, P1, P2);
%! bad = [2 4 5];
%! assert (all (isnan (X(:, bad))(:)) && all (isnan (errors(bad))) && ! any (inFront(bad)));
%! assert (X(:, [1 3 6]), triangulate (U(:, [1 3 6]), P1, P2));
%! assert (max (vecnorm (X(:, [1 3 6]) - X_true(:, [1 3 6]))) < 1e-9);

%!test
%! ## Sizes, outputs asked for, arguments after P2 ignored, U and the cameras unchanged.
%! [U, ~, P1, P2] = scene (rotation(0.15, 0.05), [-1; 0.1; 0.05], 4, 8, 5, 4);
%! [X, errors, inFront] = triangulate (U, P1, P2, "ignored");
%! assert (size (X), [3, 5]);
%! assert (size (errors), [1, 5]);
%! assert (islogical (inFront) && isequal (size (inFront), [1, 5]));
%! assert (triangulate (U, P1, P2), X);
%! assert (triangulate (U(:, 3), P1, P2), X(:, 3));
%! assert (triangulate (reshape (U, 6, 1, 5), P1, P2), X);
%! assert (triangulate (complex (U, 1), P1, P2), X);
%! V = U; Q1 = P1; Q2 = P2;
%! triangulate (V, Q1, Q2);
%! assert (V, U);
%! assert (Q1, P1);
%! assert (Q2, P2);

## The invalid calls: tests/octave/invalid_calls_tests.m.
