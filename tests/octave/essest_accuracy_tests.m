## essest on synthetic calibrated scenes: the pose of its E against the true pose, exact on
## noise-free views of every kind of motion, close under noise with gross outliers. Each
## scene: N points 4 to 8 units ahead of camera 1, camera 2 = [R, t] (X2 = R * X1 + t),
## Gaussian noise of `noise` pixels, a fraction `outliers` of the correspondences random
## points of both views. The pose of E is the one of its four decompositions that puts the
## points ahead of both cameras.

%!function [U, truth, R, t, K1, K2] = calibrated_scene (N, seed, tdir, noise, outliers)
%!  rand ("state", seed); randn ("state", seed);
%!  K1 = [800 0 320; 0 790 240; 0 0 1];
%!  K2 = [700 1.5 310; 0 705 250; 0 0 1];
%!  w = [0.05; -0.12; 0.03];                    # a rotation of about 0.13 rad
%!  S = [0 -w(3) w(2); w(3) 0 -w(1); -w(2) w(1) 0];
%!  R = expm (S);
%!  t = tdir(:) / norm (tdir) * min (1, norm (tdir));
%!  X = [4 * (rand (2, N) - 0.5); 4 + 4 * rand(1, N)];
%!  x1 = K1 * X; x2 = K2 * (R * X + t);
%!  U = [x1 ./ x1(3,:); x2 ./ x2(3,:)];
%!  U([1 2 4 5], :) += noise * randn (4, N);
%!  truth = rand (1, N) >= outliers;
%!  U([1 2 4 5], ! truth) = [640; 480; 640; 480] .* rand (4, sum (! truth));
%!  t /= norm (t);
%!endfunction

%!function [R, t] = pose_of (E, K1, K2, U)
%!  ## The decomposition E' ~ skew(t) * R with the most points ahead of both cameras.
%!  [A, ~, B] = svd (E');
%!  A *= sign (det (A)); B *= sign (det (B));
%!  W = [0 -1 0; 1 0 0; 0 0 1];
%!  x1 = K1 \ [U(1:2,:); ones(1, columns (U))];
%!  x2 = K2 \ [U(4:5,:); ones(1, columns (U))];
%!  best = -1;
%!  for Rc = {A * W * B', A * W' * B'}
%!    for s = [1 -1]
%!      tc = s * A(:,3);
%!      ## Depths d2 x2 = d1 R x1 + t of each point, by the cross products with x2 and R x1.
%!      Rx1 = Rc{1} * x1;
%!      c = cross (x2, Rx1); d = cross (x2, repmat (tc, 1, columns (U)));
%!      d1 = -sum (c .* d) ./ sum (c .* c);
%!      c2 = cross (Rx1, x2); e = cross (Rx1, repmat (tc, 1, columns (U)));
%!      d2 = sum (c2 .* e) ./ sum (c2 .* c2);
%!      ahead = sum (d1 > 0 & d2 > 0);
%!      if (ahead > best)
%!        best = ahead; R = Rc{1}; t = tc;
%!      endif
%!    endfor
%!  endfor
%!endfunction

%!function S = skew (v)
%!  S = [0 -v(3) v(2); v(3) 0 -v(1); -v(2) v(1) 0];
%!endfunction

%!function [angle_R, angle_t] = pose_errors (R, t, R_true, t_true)
%!  ## Degrees: the rotation between R and R_true, the angle between t and t_true.
%!  angle_R = acosd (min (1, (trace (R' * R_true) - 1) / 2));
%!  angle_t = acosd (min (1, t' * t_true));
%!endfunction

%!test
%! ## Noise-free views of each kind of motion, one camera and two: the true pose to 1e-6.
%! motions = {"sideways", [1 0 0]; "forward", [0 0 1]; "diagonal", [1 1 1];
%!            "backward", [0.1 -0.05 -1]; "small baseline", [0.05 0.02 0.01]};
%! for k = 1:rows (motions)
%!   [name, tdir] = motions{k, :};
%!   [U, ~, R_true, t_true, K1, K2] = calibrated_scene (300, k, tdir, 0, 0);
%!   [E, inliers] = essest (U, K1, K2);
%!   assert (all (inliers), name);
%!   [R, t] = pose_of (E, K1, K2, U);
%!   assert (norm (R - R_true, "fro") < 1e-6 && norm (t - t_true) < 1e-6, name);
%!   ## The same views seen by one camera: K2 replaced by K1 throughout.
%!   rand ("state", k); randn ("state", k);
%!   X = [4 * (rand (2, 300) - 0.5); 4 + 4 * rand(1, 300)];
%!   x1 = K1 * X; x2 = K1 * (R_true * X + t_true * min (1, norm (tdir)));
%!   V = [x1 ./ x1(3,:); x2 ./ x2(3,:)];
%!   [R, t] = pose_of (essest (V, K1), K1, K1, V);
%!   assert (norm (R - R_true, "fro") < 1e-6 && norm (t - t_true) < 1e-6, [name " (one K)"]);
%! endfor

%!test
%! ## Noise-free views with 30 % outliers: a few of them fall inside the threshold, and the
%! ## pose is still within a tenth of a degree of rotation and half a degree of direction
%! ## (one near an epipole may be fitted exactly by a pose a few thousandths of a pixel from
%! ## the true one's inliers). A least-squares fit would be pulled by them, and with a small
%! ## baseline a wrong pose that takes them in can cost less at the threshold.
%! motions = {"sideways", [1 0 0]; "forward", [0 0 1]; "diagonal", [1 1 1];
%!            "small baseline", [0.05 0.02 0.01]};
%! for k = 1:rows (motions)
%!   for seed = 31:36
%!     [name, tdir] = motions{k, :};
%!     [U, truth, R_true, t_true, K1, K2] = calibrated_scene (100, seed, tdir, 0, 0.3);
%!     [E, inliers] = essest (U, K1, K2);
%!     assert (all (inliers(truth)), name);
%!     [R, t] = pose_of (E, K1, K2, U(:, inliers));
%!     [angle_R, angle_t] = pose_errors (R, t, R_true, t_true);
%!     assert (angle_R < 0.1 && angle_t < 0.5, ...
%!             sprintf ("%s, seed %d: %g, %g degrees", name, seed, angle_R, angle_t));
%!   endfor
%! endfor

%!test
%! ## 0.5 px noise with 30 % and 60 % outliers: nearly every true inlier found, few outliers
%! ## let in, the rotation and the translation direction within a few tenths of a degree
%! ## (degrees: rotation, translation). Forward motion puts the epipoles in the images, where
%! ## the Sampson error of any E near the true one is small: an outlier there may pass,
%! ## and the pose is less well determined along the motion.
%! motions = {[1 0.1 0.1], [0.15 0.5]; [0.1 0.05 1], [0.3 2]};
%! for setup = [1000 11 0.3; 1000 12 0.6; 400 13 0.3; 400 14 0.6]'
%!   [N, seed, outliers] = num2cell (setup){:};
%!   for k = 1:rows (motions)
%!     [tdir, bound] = motions{k, :};
%!     [U, truth, R_true, t_true, K1, K2] = calibrated_scene (N, seed, tdir, 0.5, outliers);
%!     [E, inliers, report] = essest (U, K1, K2);
%!     label = sprintf ("N = %d, outliers %g, t = %s", N, outliers, mat2str (tdir));
%!     assert (sum (inliers & truth) / sum (truth) > 0.95, label);
%!     assert (sum (inliers & ! truth) / sum (inliers) < 0.05, label);
%!     assert (report.median_error > 0.25 && report.median_error < 0.55, label);
%!     [R, t] = pose_of (E, K1, K2, U(:, inliers));
%!     [angle_R, angle_t] = pose_errors (R, t, R_true, t_true);
%!     assert (angle_R < bound(1) && angle_t < bound(2), sprintf ("%s: %g, %g degrees", label, angle_R, angle_t));
%!   endfor
%! endfor

%!test
%! ## The final fit: over the inliers (more than one local optimisation reads), no small
%! ## turn of E's rotation or of its translation direction lowers the sum of their Sampson
%! ## errors, and that sum is no more than the true E's.
%! [U, truth, R_true, t_true, K1, K2] = calibrated_scene (2000, 21, [1 0.2 0.3], 0.5, 0.3);
%! [E, inliers] = essest (U, K1, K2);
%! V = U(:, inliers);
%! F = @(E) inv (K1)' * E * inv (K2);
%! cost = @(R, t) sum (epierr (F ((skew (t) * R)'), V));
%! [R, t] = pose_of (E, K1, K2, V);
%! c = cost (R, t);
%! assert (c, sum (epierr (F (E), V)), 1e-9 * c);
%! assert (c <= cost (R_true, t_true));
%! [b1, b2] = deal (null (t')(:, 1), null (t')(:, 2));
%! for step = [1e-4, -1e-4]
%!   for k = 1:3
%!     w = zeros (3, 1); w(k) = step;
%!     assert (cost (R * expm (skew (w)), t) > c);
%!   endfor
%!   for b = [b1, b2]
%!     assert (cost (R, (t + step * b) / norm (t + step * b)) > c);
%!   endfor
%! endfor

%!test
%! ## A small baseline (about 7 px of parallax) along a direction partly forward: the epipole
%! ## far outside the image and the one reflected through the principal point give nearly
%! ## the same epipolar lines, and a search that stops in the reflected pose's basin reports
%! ## a direction some 140 degrees off. Of 20 scenes, at most 2 so.
%! tdir = 0.05 * [0.8 0.5 0.33] / norm ([0.8 0.5 0.33]);
%! off = 0;
%! for seed = 101:120
%!   [U, ~, R_true, t_true, K1, K2] = calibrated_scene (1000, seed, tdir, 0.5, 0);
%!   [E, inliers] = essest (U, K1, K2);
%!   [R, t] = pose_of (E, K1, K2, U(:, inliers));
%!   [~, angle_t] = pose_errors (R, t, R_true, t_true);
%!   off += angle_t > 45;
%! endfor
%! assert (off <= 2, sprintf ("%d of 20 directions off by more than 45 degrees", off));

%!test
%! ## Forward motion with 60 % outliers: random matches near the epipoles pass the Sampson
%! ## test of any E with epipoles close by and can hold a fit to all the inliers away from
%! ## the truth; fits from samples of the inliers leave such a basin, and the final fit takes
%! ## the inliers in front of both cameras only, which most such matches are not. Medians
%! ## over 20 scenes, degrees.
%! errors = zeros (20, 2);
%! for seed = 1:20
%!   [U, ~, R_true, t_true, K1, K2] = calibrated_scene (1000, 200 + seed, [0.02 0.01 1], 0.5, 0.6);
%!   [E, inliers] = essest (U, K1, K2);
%!   [R, t] = pose_of (E, K1, K2, U(:, inliers));
%!   [errors(seed, 1), errors(seed, 2)] = pose_errors (R, t, R_true, t_true);
%! endfor
%! assert (median (errors) < [0.1 0.4], sprintf ("%g ", median (errors)));
%! assert (max (errors(:, 2)) < 1, sprintf ("%g", max (errors(:, 2))));
