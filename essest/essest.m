%ESSEST  Robust estimate of the essential matrix of two calibrated views.
%   [E, INLIERS, REPORT] = ESSEST(U, K1, K2) estimates the essential matrix E of two views
%   whose cameras have the calibration matrices K1 and K2, from the 6-by-N double matrix U of
%   point correspondences, one per column [x1; y1; w1; x2; y2; w2] in pixels, some of which
%   may be gross outliers. Rows 3 and 6 are not read (w = 1, as for EPIERR).
%   ESSEST(U, K) is ESSEST(U, K, K): both views taken by one camera.
%
%   E follows the convention of every function here, x1' * E * x2 = 0, for the calibrated
%   points x1 = K1 \ u1 and x2 = K2 \ u2 (u = [x; y; 1]): for a second camera [R, t] that
%   sees the point X of the first camera's frame at R * X + t, E is (skew(t) * R)' up to
%   scale and sign, the transpose of the form x2' * E * x1 = 0 found elsewhere. E has unit
%   Frobenius norm, two equal singular values and a zero one, and its entry of largest
%   magnitude is positive (the sign rule of FUNDEST and HOMEST).
%
%   INLIERS is a 1-by-N logical row: the correspondences whose Sampson error in pixels
%   under the fundamental matrix F = inv(K1)' * E * inv(K2) is below the threshold, which
%   EPIERR gives:
%
%       F = inv (K1)' * E * inv (K2);
%       isequal (INLIERS, epierr (F, U) < 1.5^2)                % true
%
%   REPORT is a struct with the fields
%
%       samples              five-point samples drawn
%       models               candidate models scored (up to ten a sample)
%       local_optimisations  local optimisations run
%       inliers              number of inliers
%       median_error         median Sampson distance of the inliers, pixels (the median
%                            of sqrt(epierr(F, U)) over them)
%       rejected_samples     samples that gave no real solution; counted in samples too
%       duplicates           correspondences that repeat an earlier one exactly (x1, y1,
%                            x2, y2); every copy gets the flag of the one it repeats
%
%   K1, K2 (or K): real full double 3-by-3 matrices, finite, upper triangular (exact zeros
%   below the diagonal), K(3,3) exactly 1, K(1,1) and K(2,2) nonzero: [fx s cx; 0 fy cy;
%   0 0 1]. A third argument that is text begins the options.
%
%   ESSEST(U, K1, K2, NAME, VALUE, ...) and ESSEST(U, K, NAME, VALUE, ...) set options
%   (names in any case):
%
%       'Threshold'   pixels of Sampson distance within which a correspondence is an
%                     inlier (default 1.5)
%       'Confidence'  probability, in (0, 1), of having drawn one all-inlier sample before
%                     stopping (default 0.99)
%       'MaxSamples'  most five-point samples drawn (default 10000)
%       'Seed'        whole number from 0 to 2^32 - 1 (default 0): the same data and options
%                     give the same bits; the caller's random generator is never used
%
%   How: random samples of five correspondences, in calibrated coordinates, each give up to
%   ten candidates (the five-point method: the null space of the five epipolar constraints,
%   the cubic constraints of an essential matrix eliminated, the solutions as eigenvalues
%   of an action matrix, the real roots of its characteristic polynomial), scored by the
%   truncated Sampson error in pixels (MSAC) with a sequential probability ratio test that
%   abandons bad candidates early; every candidate better than all before it is optimised
%   locally (from itself, from random samples of its inliers, and from the pose a small
%   baseline makes it hard to tell from: the epipole reflected through the principal
%   point). Where the best E's inliers lie far closer to their epipolar lines than the
%   threshold (exact data, precise matches), samples of them are scored again with the
%   threshold at three deviations of those residuals, so that a wrong E that takes in a few
%   outliers does not win over the true one. The best E is refined over its inliers in
%   front of both cameras by Levenberg-Marquardt of their Sampson errors in pixels, on the
%   rotation and the translation direction, so that E stays an essential matrix throughout;
%   where a few false inliers inside the threshold pull that fit, it is redone with Tukey's
%   biweight at three deviations of the inliers' residuals.
%   Correspondences with a NaN or Inf coordinate are never used and never inliers.
%
%   Errors, each with the identifier epipolar:essest:<what> (none on the glnx86 form,
%   whose host has only mexErrMsgTxt):
%
%       arguments    fewer than two arguments
%       outputs      more than three outputs asked for
%       class, rows  U not a full double matrix with 6 rows
%       class        K1, K2 not real full double matrices
%       size         K1, K2 not 3-by-3
%       calibration  K1, K2 not finite, not upper triangular, K(3,3) not 1, or K(1,1) or
%                    K(2,2) zero (the message names the argument)
%       tooFew       fewer than 5 correspondences, or fewer than 5 with finite coordinates
%       optionName, optionValue, optionPairs   bad options, as for FUNDEST
%       noModel      no candidate has 5 inliers: fewer than 5 distinct points, or a
%                    threshold far below the noise
%       tooLarge, memory   more correspondences than the host's memory takes
%
%   Example: a synthetic scene of two views by one camera, 0.5 px noise, 30 % outliers.
%       K = [800 0 320; 0 800 240; 0 0 1];  a = 0.1;
%       R = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)];  t = [1; 0.1; 0.2];
%       N = 500;  X = [4 * (rand(2, N) - 0.5); 4 + 4 * rand(1, N)];
%       x1 = K * X;  x2 = K * (R * X + t);
%       U = [x1 ./ x1(3, :); x2 ./ x2(3, :)];
%       U([1 2 4 5], :) = U([1 2 4 5], :) + 0.5 * randn(4, N);
%       outlier = rand(1, N) < 0.3;
%       U([1 2 4 5], outlier) = [640; 480; 640; 480] .* rand(4, sum(outlier));
%       [E, inliers, report] = essest(U, K);
%       tx = [0 -t(3) t(2); t(3) 0 -t(1); -t(2) t(1) 0];
%       E_true = (tx * R)' / norm(tx * R, 'fro');
%       [~, k] = max(abs(E_true(:)));  E_true = E_true * sign(E_true(k));
%       norm(E - E_true, 'fro')                            % small
%       [sum(inliers & ~outlier), sum(inliers & outlier)]  % nearly all inliers, few outliers
%
%   See also FUNDEST, EPIERR, HOMEST.

%!shared U, K, R_true, t_true, E_true, scene
%! ## A scene of points 4 to 8 ahead of the first camera, seen by one camera from two poses.
%! function [U, E] = make_scene (K1, K2, R, t, N, noise)
%!   X = [4 * (rand (2, N) - 0.5); 4 + 4 * rand(1, N)];
%!   x1 = K1 * X; x2 = K2 * (R * X + t);
%!   U = [x1 ./ x1(3,:); x2 ./ x2(3,:)];
%!   U([1 2 4 5], :) += noise * randn (4, N);
%!   tx = [0 -t(3) t(2); t(3) 0 -t(1); -t(2) t(1) 0];
%!   E = (tx * R)' / norm (tx * R, "fro");
%!   [~, k] = max (abs (E(:)));
%!   E *= sign (E(k));
%! endfunction
%! rand ("state", 3); randn ("state", 3);
%! K = [800 0 320; 0 790 240; 0 0 1]; a = 0.12;
%! R_true = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)]; t_true = [1; 0.2; 0.1] / norm ([1; 0.2; 0.1]);
%! scene = @make_scene;
%! [U, E_true] = scene (K, K, R_true, t_true, 200, 0);

%!function [R, t] = pose_of (E, K1, K2, U)
%! ## Of the four poses of E (E' ~ skew(t) * R), the one that puts the points ahead of both
%! ## cameras.
%!   [A, ~, B] = svd (E');
%!   A *= sign (det (A)); B *= sign (det (B));
%!   W = [0 -1 0; 1 0 0; 0 0 1];
%!   x1 = K1 \ [U(1:2,:); ones(1, columns (U))];
%!   x2 = K2 \ [U(4:5,:); ones(1, columns (U))];
%!   best = -1;
%!   for Rc = {A * W * B', A * W' * B'}
%!     for s = [1 -1]
%!       tc = s * A(:,3); ahead = 0;
%!       for i = 1:columns (U)
%!         d = [x2(:,i), -Rc{1} * x1(:,i)] \ tc;   # d(1) x2 = d(2) R x1 + t
%!         ahead += all (d > 0);
%!       endfor
%!       if (ahead > best)
%!         best = ahead; R = Rc{1}; t = tc;
%!       endif
%!     endfor
%!   endfor
%!endfunction

%!test
%! ## Exact data: the true E, unit norm, singular values equal and zero, largest entry
%! ## positive, every point an inlier; the report's fields.
%! [E, inliers, report] = essest (U, K);
%! assert (size (E), [3 3]);
%! s = svd (E);
%! assert (s, [1; 1; 0] / sqrt (2), 1e-12);
%! [~, k] = max (abs (E(:)));
%! assert (E(k) > 0);
%! assert (norm (E - E_true, "fro") < 1e-9);
%! ## The sign rule whatever sign the search ends with: other seeds, other paths.
%! for seed = 1:8
%!   E = essest (U, K, "Seed", seed);
%!   [~, k] = max (abs (E(:)));
%!   assert (E(k) > 0 && norm (E - E_true, "fro") < 1e-9);
%! endfor
%! [E, inliers, report] = essest (U, K);
%! assert (islogical (inliers) && isequal (inliers, true (1, columns (U))));
%! assert (report.inliers, columns (U));
%! assert (report.median_error < 1e-6);
%! assert (fieldnames (report), {"samples"; "models"; "local_optimisations"; "inliers";
%!                               "median_error"; "rejected_samples"; "duplicates"});
%! assert (report.duplicates == 0 && report.samples >= 1 && report.models >= 1);
%! ## The pose of E is the scene's.
%! [R, t] = pose_of (E, K, K, U);
%! assert (norm (R - R_true, "fro") < 1e-9 && norm (t - t_true) < 1e-9);

%!test
%! ## Two cameras: essest (U, K1, K2) with their own calibrations; essest (U, K) is
%! ## essest (U, K, K), bit for bit.
%! K2 = [600 2 300; 0 610 250; 0 0 1];
%! rand ("state", 4);
%! [V, E2] = scene (K, K2, R_true, t_true, 150, 0);
%! E = essest (V, K, K2);
%! assert (norm (E - E2, "fro") < 1e-9);
%! [E1, in1, r1] = essest (U, K);
%! [E2, in2, r2] = essest (U, K, K);
%! assert (isequal (E1, E2) && isequal (in1, in2) && isequal (r1, r2));
%! [E1, in1] = essest (U, K, "Threshold", 2, "Seed", 4);
%! [E2, in2] = essest (U, K, K, "threshold", 2, "seed", 4);
%! assert (isequal (E1, E2) && isequal (in1, in2));

%!test
%! ## Noise and 30 % outliers: the inliers are those epierr puts within the threshold of
%! ## F = inv(K)' E inv(K); nearly all true ones, nearly no outliers; the pose close.
%! rand ("state", 6); randn ("state", 6);
%! N = 600;
%! V = scene (K, K, R_true, t_true, N, 0.5);
%! outlier = rand (1, N) < 0.3;
%! V([1 2 4 5], outlier) = [640; 480; 640; 480] .* rand (4, sum (outlier));
%! for threshold = [1 1.5 3]
%!   [E, inliers, report] = essest (V, K, "Threshold", threshold);
%!   e = epierr (inv (K)' * E * inv (K), V);
%!   assert (isequal (inliers, e < threshold^2));
%!   assert (report.inliers, sum (inliers));
%!   assert (report.median_error, median (sqrt (e(inliers))), 1e-12);
%! endfor
%! [E, inliers] = essest (V, K);
%! assert (sum (inliers & ! outlier) / sum (! outlier) > 0.95);   # recall
%! assert (sum (inliers & ! outlier) / sum (inliers) > 0.97);     # precision
%! [R, t] = pose_of (E, K, K, V(:, inliers));
%! assert (acosd ((trace (R' * R_true) - 1) / 2) < 0.1);          # degrees
%! assert (acosd (t' * t_true) < 1);

%!test
%! ## A seed fixes every bit; the caller's generator is neither read nor changed.
%! state = rand ("state");
%! [E1, in1, r1] = essest (U, K, "Seed", 7);
%! rand (1, 5);
%! [E2, in2, r2] = essest (U, K, "seed", 7);
%! assert (isequal (E1, E2) && isequal (in1, in2) && isequal (r1, r2));
%! rand ("state", state); before = rand (1, 3);
%! rand ("state", state); essest (U, K); assert (rand (1, 3), before);

%!test
%! ## Non-finite correspondences are never inliers; exact copies are counted, and flagged as
%! ## the correspondence they repeat; w is not read; the arguments are left as they were.
%! V = U;
%! V(1, 1:10:end) = NaN; V(5, 5:10:end) = Inf;
%! V = [V, V(:, 1:6)];   # copies of 1 and 5 are not finite: no duplicates
%! V([3 6], :) = 7;
%! copy = V + 0; Kc = K + 0;
%! [E, inliers, report] = essest (V, K);
%! assert (isequaln (V, copy) && isequal (K, Kc));
%! assert (! any (inliers([1:10:200, 5:10:200, 201, 205])));
%! assert (sum (inliers), 200 - 40 + 4);
%! assert (inliers(201:206), inliers(1:6));
%! assert (report.duplicates, 4);
%! assert (norm (E - E_true, "fro") < 1e-9);

%!test
%! ## MaxSamples bounds the samples drawn.
%! [~, ~, r] = essest (U, K, "maxsamples", 5);
%! assert (r.samples <= 5);

%!error <At least 5 correspondences are needed, got 4\.> essest (U(:, 1:4), K)
%!error <At least 5 correspondences with finite coordinates> essest ([U(:, 1:4), NaN(6, 5)], K)
%!error <K must be upper triangular> essest (U, [800 0 320; 1 800 240; 0 0 1])
%!error <K2\(3,3\) must be exactly 1> essest (U, K, 2 * K)
%!error <K1 is singular> essest (U, [0 0 320; 0 800 240; 0 0 1], K)
%!error <K must be 3-by-3> essest (U, K(1:2, :))
%!error <K2 must be a real full double> essest (U, K, single (K))
%!error <K must be finite> essest (U, [800 0 NaN; 0 800 240; 0 0 1])
%!error <Unknown option 'Treshold'> essest (U, K, "Treshold", 2)
%!error <At most three outputs> [a, b, c, d] = essest (U, K)

## Every invalid call, of every function: tests/octave/invalid_calls_tests.m.
