%RELPOSE  Relative pose of two calibrated cameras from their essential matrix.
%   [R, T, INFRONT] = RELPOSE(E, U, K1, K2) gives the rotation R and the unit translation T
%   of the second camera against the first, from the essential matrix E of the two views,
%   the 6-by-N double matrix U of point correspondences, one per column [x1; y1; w1; x2;
%   y2; w2] in pixels, and the two cameras' 3-by-3 calibration matrices K1 and K2. Rows 3
%   and 6 are not read (w = 1, as for EPIERR). RELPOSE(E, U, K) is the same with K for both
%   views.
%
%   The frames: camera 1 is K1 * [I | 0] and camera 2 is K2 * [R | T], so a point X in
%   camera 1's frame is R * X + T in camera 2's, and camera 2's centre is -R' * T in camera
%   1's frame. E follows the convention of the toolbox, x1' * E * x2 = 0 for the calibrated
%   points x1 = K1 \ [x1; y1; 1] and x2 = K2 \ [x2; y2; 1], so that
%
%       E ~ (skew(T) * R)'     with skew(T) * v = cross(T, v),
%
%   equal up to scale and sign. A fundamental matrix F of the toolbox's convention
%   u1' * F * u2 = 0 (FUNDEST's) gives E = K1' * F * K2. E need not be exactly essential:
%   its nearest essential matrix (its singular values made 1, 1 and 0) is used. Its scale
%   and sign do not matter; the length of T is not determined by two views and is 1.
%
%   That matrix stands for four poses: two rotations (a twisted pair, half a turn apart
%   about the baseline) each with T and -T. RELPOSE picks the one that puts the most
%   correspondences in front of both cameras; of poses with as many it picks the smaller
%   rotation (the larger trace(R)), then the T whose first entry of largest magnitude is
%   positive. A correspondence is in front when the depths at which its two rays come
%   closest (their least-squares meeting point) are positive in both cameras. Rays parallel
%   to within 1e-9 rad meet at infinity: such a point is in front when its rays point the
%   same way (R * x1 along +x2), whichever the sign of T, so points at or near infinity
%   never decide between T and -T but do decide between the rotations.
%
%   R is a rotation (orthonormal, det(R) = 1, to rounding), T a 3-by-1 unit vector, and
%   (skew(T) * R)' equals E's nearest essential matrix up to scale and sign. INFRONT is the
%   1-by-N logical row of the correspondences the chosen pose puts in front of both
%   cameras; one with a NaN or Inf coordinate is never in front and counts for no pose.
%   E and the same E scaled by a power of two or negated give the same bits.
%
%   Errors, each with the identifier epipolar:relpose:<what> (none on the glnx86 form,
%   whose host has only mexErrMsgTxt):
%
%       arguments    fewer than three or more than four arguments
%       outputs      more than three outputs asked for
%       class        E or a K not a real full double matrix, U not a full double matrix
%       size         E or a K not 3-by-3
%       rows         U without 6 rows
%       tooFew       U without a column
%       value        E with a NaN or Inf or all zero
%       calibration  a K with a NaN or Inf, not upper triangular (exact zeros below the
%                    diagonal), K(3,3) not exactly 1, or K(1,1) or K(2,2) zero (the
%                    message names the argument)
%
%   Example: two views of a scene, the second camera moved sideways and turned.
%       K = [800 0 320; 0 800 240; 0 0 1];
%       a = 0.1;  R_true = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)];
%       T_true = [-1; 0.1; 0.05];
%       N = 100;  X = [4 * (rand(2, N) - 0.5); 4 + 4 * rand(1, N)];  % ahead of both
%       x1 = K * X;  x2 = K * (R_true * X + T_true);
%       U = [x1 ./ x1(3, :); x2 ./ x2(3, :)];
%       skew = @(v) [0 -v(3) v(2); v(3) 0 -v(1); -v(2) v(1) 0];
%       E = (skew(T_true) * R_true)';                      % x1' * E * x2 = 0
%       [R, T, inFront] = relpose(E, U, K);
%       norm(R - R_true)                                   % at rounding level
%       norm(T - T_true / norm(T_true))                    % at rounding level
%       all(inFront)                                       % true
%
%   See also FUNDEST, EPIERR.

%!shared K, skew, rotation, views, scene
%! K = [800 0 320; 0 800 240; 0 0 1];
%! skew = @(v) [0 -v(3) v(2); v(3) 0 -v(1); -v(2) v(1) 0];
%! rotation = @(w) expm (skew (w));
%! ## Pixel correspondences of the points X (3-by-N, camera 1's frame) under the pose.
%! views = @(K1, K2, R, t, X) [K1 * X ./ X(3,:); K2 * (R * X + t) ./ (R(3,:) * X + t(3))];
%! rand ("state", 4);
%! scene = [4 * (rand (2, 80) - 0.5); 4 + 4 * rand(1, 80)];

%!test
%! ## Noise-free views: the true R and t for every motion, every point in front, and
%! ## (skew(t) * R)' the E given, up to scale.
%! motions = {
%!   "forward",            rotation([0; 0.05; 0]),    [0; 0; -1];
%!   "backward",           eye(3),                     [0; 0; 1.5];
%!   "sideways",           eye(3),                     [-1; 0; 0];
%!   "upwards, turned",    rotation([0.1; 0; 0.05]),  [0; 1; 0];
%!   "diagonal",           rotation([0.1; -0.2; 0.3]), [-1; 0.5; -0.7];
%!   "small baseline",     rotation([0; 0.1; 0]),     1e-3 * [-1; 0.2; 0.1];
%!   "tiny baseline",      rotation([0.02; 0.3; -0.1]), 1e-6 * [0.3; -1; 0.4]};
%! for k = 1:rows (motions)
%!   [name, R_true, t_true] = motions{k, :};
%!   U = views (K, K, R_true, t_true, scene);
%!   E = (skew (t_true) * R_true)';
%!   [R, t, inFront] = relpose (E, U, K);
%!   assert (norm (R - R_true, "fro") < 1e-9, name);
%!   assert (norm (t - t_true / norm (t_true)) < 1e-9, name);
%!   assert (size (t), [3 1]);
%!   assert (islogical (inFront) && isequal (inFront, true (1, 80)), name);
%!   assert (norm (R' * R - eye (3), "fro") < 1e-14 && abs (det (R) - 1) < 1e-14, name);
%!   assert (norm (t), 1, 1e-15);
%!   G = (skew (t) * R)';
%!   assert (norm (G / norm (G, "fro") - E / norm (E, "fro"), "fro") < 1e-12, name);
%! endfor

%!test
%! ## E scaled or negated gives the same pose: the same bits for powers of two and the sign,
%! ## and the same R and t to rounding for any other scale.
%! R_true = rotation([0.1; -0.2; 0.3]); t_true = [-1; 0.5; -0.7];
%! U = views (K, K, R_true, t_true, scene);
%! E = (skew (t_true) * R_true)';
%! [R, t, inFront] = relpose (E, U, K);
%! for s = [-1, 8, -2^-20]
%!   [R2, t2, inFront2] = relpose (s * E, U, K);
%!   assert (isequal (R2, R) && isequal (t2, t) && isequal (inFront2, inFront));
%! endfor
%! for s = [3.7, -1e-5, 1e12]
%!   [R2, t2, inFront2] = relpose (s * E, U, K);
%!   assert (norm (R2 - R, "fro") < 1e-12 && norm (t2 - t) < 1e-12);
%!   assert (isequal (inFront2, inFront));
%! endfor

%!test
%! ## One K for both views is the two-K call with that K twice; two different cameras.
%! R_true = rotation([0.05; 0.1; 0]); t_true = [-1; 0.1; 0.05];
%! U = views (K, K, R_true, t_true, scene);
%! E = (skew (t_true) * R_true)';
%! [R1, t1, f1] = relpose (E, U, K);
%! [R2, t2, f2] = relpose (E, U, K, K);
%! assert (isequal (R1, R2) && isequal (t1, t2) && isequal (f1, f2));
%! K2 = [1200 2 300; 0 1100 200; 0 0 1];
%! U = views (K, K2, R_true, t_true, scene);
%! [R, t, inFront] = relpose (E, U, K, K2);
%! assert (norm (R - R_true, "fro") < 1e-9 && norm (t - t_true / norm (t_true)) < 1e-9);
%! assert (all (inFront));

%!test
%! ## E from noisy views (0.5 px) by the linear eight-point method on the calibrated
%! ## points, not exactly essential: R and t within a degree in every motion.
%! randn ("state", 6); rand ("state", 6);
%! X = [4 * (rand (2, 200) - 0.5); 4 + 4 * rand(1, 200)];
%! motions = {rotation([0; 0.05; 0]), [0; 0; -1]; eye(3), [-1; 0; 0];
%!            rotation([0.1; -0.2; 0.3]), [-1; 0.5; -0.7]};
%! for k = 1:rows (motions)
%!   [R_true, t_true] = motions{k, :};
%!   U = views (K, K, R_true, t_true, X);
%!   U([1 2 4 5], :) += 0.5 * randn (4, 200);
%!   x = [K \ [U(1:2,:); ones(1, 200)]; K \ [U(4:5,:); ones(1, 200)]];
%!   [~, ~, V] = svd (kronrows (x));
%!   E = reshape (V(:, 9), 3, 3);
%!   [R, t, inFront] = relpose (E, U, K);
%!   angle = acosd (min (1, (trace (R' * R_true) - 1) / 2));
%!   assert (angle < 1, "rotation off by %g degrees", angle);
%!   assert (acosd (t' * t_true / norm (t_true)) < 1);
%!   assert (sum (inFront) > 190);
%! endfor

%!test
%! ## Points behind a camera and columns with NaN or Inf are not in front; they do not sway
%! ## the choice while most points are in front. w is not read.
%! R_true = rotation([0; 0.1; 0]); t_true = [-1; 0; 0.2];
%! X = scene;
%! X(:, 1:10) = -X(:, 1:10);                     # behind camera 1
%! U = views (K, K, R_true, t_true, X);
%! U(1, 11) = NaN; U(5, 12) = Inf; U([3 6], :) = 5;
%! E = (skew (t_true) * R_true)';
%! [R, t, inFront] = relpose (E, U, K);
%! assert (norm (R - R_true, "fro") < 1e-9 && norm (t - t_true / norm (t_true)) < 1e-9);
%! assert (inFront, [false(1, 12), true(1, 68)]);

%!test
%! ## Points at infinity (X a direction, seen at K * x1 and K * R * x1) are in front under
%! ## the true rotation whatever the sign of t: among near points they count for the true
%! ## pose; alone they cannot fix t's sign, which the stated rule then gives.
%! R_true = rotation([0.05; -0.1; 0.02]); t_true = [-0.3; 0.1; -1];
%! far = [K * scene ./ scene(3,:); K * R_true * scene ./ (R_true(3,:) * scene)];
%! E = (skew (t_true) * R_true)';
%! near = views (K, K, R_true, t_true, scene(:, 1:5));
%! [R, t, inFront] = relpose (E, [far, near], K);
%! assert (norm (R - R_true, "fro") < 1e-9 && norm (t - t_true / norm (t_true)) < 1e-9);
%! assert (all (inFront));
%! [R, t, inFront] = relpose (E, far, K);           # t's largest entry, z, made positive
%! assert (norm (R - R_true, "fro") < 1e-9 && norm (t + t_true / norm (t_true)) < 1e-9);
%! assert (all (inFront));

%!test
%! ## Only the outputs asked for; the arguments are left as they were.
%! R_true = rotation([0.05; 0.1; 0]); t_true = [-1; 0.1; 0.05];
%! U = views (K, K, R_true, t_true, scene);
%! E = (skew (t_true) * R_true)';
%! copies = {E + 0, U + 0, K + 0};
%! R = relpose (E, U, K);
%! assert (norm (R - R_true, "fro") < 1e-9);
%! assert (isequal ({E, U, K}, copies));

%!error <Three or four arguments are needed> relpose (eye (3), ones (6, 1))
%!error <Three or four arguments are needed> relpose (eye (3), ones (6, 1), K, K, K)
%!error <At most three outputs> [a, b, c, d] = relpose ([0 0 0; 0 0 -1; 0 1 0], ones (6, 1), K)
%!error <E must be a real full double matrix> relpose (single (eye (3)), ones (6, 1), K)
%!error <E must be a real full double matrix> relpose (eye (3) + 1i, ones (6, 1), K)
%!error <E must be 3-by-3> relpose (ones (1, 9), ones (6, 1), K)
%!error <E must be finite and not all zero> relpose (zeros (3), ones (6, 1), K)
%!error <E must be finite and not all zero> relpose ([NaN 0 0; 0 1 0; 0 0 0], ones (6, 1), K)
%!error <U must have 6 rows> relpose (eye (3), ones (5, 1), K)
%!error <At least 1 correspondence is needed, got 0> relpose (eye (3), zeros (6, 0), K)
%!error <K must be 3-by-3> relpose (eye (3), ones (6, 1), K(1:2, :))
%!error <K1 must be a real full double 3-by-3 matrix> relpose (eye (3), ones (6, 1), sparse (K), K)
%!error <K2 must be upper triangular> relpose (eye (3), ones (6, 1), K, K')
%!error <K\(3,3\) must be exactly 1> relpose (eye (3), ones (6, 1), 2 * K)
%!error <K is singular> relpose (eye (3), ones (6, 1), diag ([800 0 1]))

## Every invalid call, of every function: tests/octave/invalid_calls_tests.m.
