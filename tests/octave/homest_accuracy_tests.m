## homest on views of a plane with gross outliers: the inliers it finds against the truth,
## its H against the true one, and copies of one outlier that must not outvote the plane.
## Each scene: N points on the plane n' * X = 6 seen by two cameras, Gaussian noise of
## `noise` pixels, a fraction `outliers` of the correspondences random points of both views.

%!function [U, H_true, truth] = plane_scene (N, seed, noise, outliers)
%!  rand ("state", seed); randn ("state", seed);
%!  K = [800 0 320; 0 800 240; 0 0 1]; a = 0.15;
%!  R = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)]; t = [-1; 0.1; 0.05];
%!  n = [-0.3; 0.2; 1];
%!  X = [4 * (rand (2, N) - 0.5); zeros(1, N)];
%!  X(3, :) = (6 - n(1:2)' * X(1:2, :)) / n(3);
%!  x1 = K * X; x2 = K * (R * X + t);
%!  U = [x1 ./ x1(3,:); x2 ./ x2(3,:)];
%!  U([1 2 4 5], :) += noise * randn (4, N);
%!  truth = rand (1, N) >= outliers;
%!  U([1 2 4 5], ! truth) = [640; 480; 640; 480] .* rand (4, sum (! truth));
%!  H_true = K * (R + t * n' / 6) / K;
%!  H_true /= norm (H_true, "fro");
%!  [~, k] = max (abs (H_true(:)));
%!  H_true *= sign (H_true(k));
%!endfunction

%!function e = transfer (H, U)
%!  ## One-way transfer distances, pixels: u2 against H * u1 dehomogenised.
%!  p = H * [U(1:2, :); ones(1, columns (U))];
%!  e = vecnorm (U(4:5, :) - p(1:2, :) ./ p(3, :));
%!endfunction

%!test
%! ## Up to 60 % outliers: the inliers are those within the threshold, nearly every true
%! ## inlier among them and no more outliers than the true H itself lets in; the true
%! ## inliers fit H about as well as the true H.
%! for setup = [400 1 0.5 0.3; 400 2 0.5 0.6; 1000 3 0.3 0.5; 200 4 0.2 0.3]'
%!   [N, seed, noise, outliers] = num2cell (setup){:};
%!   [U, H_true, truth] = plane_scene (N, seed, noise, outliers);
%!   [H, inliers, report] = homest (U);
%!   label = sprintf ("N = %d, noise %g, outliers %g", N, noise, outliers);
%!   e = transfer (H, U);
%!   assert (isequal (inliers, e < 1.5), label);
%!   assert (report.inliers, sum (inliers));
%!   assert (report.median_error, median (e(inliers)), 1e-12);
%!   within = transfer (H_true, U) < 1.5;
%!   assert (sum (inliers & truth) >= 0.97 * sum (truth & within), label);
%!   assert (sum (inliers & ! truth) <= sum (within & ! truth) + 2, label);
%!   assert (median (e(truth)) < 1.05 * median (transfer (H_true, U(:, truth))), label);
%!   assert (report.samples < 10000 && report.samples >= 1, label);
%!   assert (report.rejected_samples + report.unoriented_samples <= report.samples, label);
%! endfor

%!test
%! ## One outlier copied a hundred times is one vote: the plane still wins, every copy gets
%! ## the same flag, and the report counts the copies.
%! [U, H_true, truth] = plane_scene (300, 5, 0.5, 0.2);
%! k = find (! truth, 1);
%! V = [U, repmat(U(:, k), 1, 100)];
%! [H, inliers, report] = homest (V);
%! assert (report.duplicates, 100);
%! assert (all (inliers(301:end) == inliers(k)));
%! assert (median (transfer (H, U(:, truth))) < 1.05 * median (transfer (H_true, U(:, truth))));

%!test
%! ## Where the random samples decide, the same scene and seed still give the same bits.
%! U = plane_scene (400, 6, 0.5, 0.4);
%! [H1, in1, r1] = homest (U, "Seed", 3);
%! [H2, in2, r2] = homest (U, "Seed", 3);
%! assert (isequal (H1, H2) && isequal (in1, in2) && isequal (r1, r2));
