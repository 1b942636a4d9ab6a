% The example that `make demo` runs: a robust estimate of the fundamental matrix with the
% fundest MEX function, and for comparison one line for ransac_fundamental, the example
% estimator built on the four other functions. Without EPIPOLAR_POINTS it builds a
% synthetic scene with a known F, pixel noise and 30 % gross outliers and compares the
% estimate with the truth; with EPIPOLAR_POINTS naming a text file of "x1 y1 x2 y2" rows
% it estimates F for those.
% The drawing goes to EPIPOLAR_OUTPUT (default build/epipolar_demo.png, or epipolar_demo.png
% in the current folder where it has no build folder).
points = getenv ('EPIPOLAR_POINTS');
output = getenv ('EPIPOLAR_OUTPUT');
if (isempty (output))
  % build/ in a checkout, where make runs it; the current folder elsewhere (the package).
  output = 'epipolar_demo.png';
  if (exist ('build', 'dir'))
    output = fullfile ('build', output);
  end
end
threshold = 1.5;      % pixels of sqrt(Sampson error)

if (isempty (points))
  noise = 0.5;
  [U, F_true, truth] = two_view_scene (400, 7, noise, 0.3);
  fprintf ('synthetic scene: %d correspondences, %d outliers, noise %.1f px\n', ...
           size (U, 2), sum (~truth), noise);
  bounds = [0 640 0 480];
else
  U = read_correspondences (points);
  fprintf ('%s: %d correspondences\n', points, size (U, 2));
  margin = 10;
  xs = U([1 4], :);
  ys = U([2 5], :);
  bounds = [min(xs(:)) - margin, max(xs(:)) + margin, min(ys(:)) - margin, max(ys(:)) + margin];
end
if (size (U, 2) < 8)
  error ('epipolar_demo:tooFew', 'at least 8 correspondences are needed, got %d', size (U, 2));
end

tic;
[F, inlier, report] = fundest (U, 'Threshold', threshold);
elapsed = toc;
fprintf ('fundest: F in %.1f ms: %d seven-point samples, %d inliers (%.1f %%) within %.1f px\n', ...
         1000 * elapsed, report.samples, report.inliers, 100 * mean (inlier), threshold);
fprintf ('median distance of the inliers, sqrt(Sampson error): %.3f px\n', report.median_error);

if (isempty (points))
  found = sum (inlier & truth);
  fprintf ('against the truth: recall %.1f %%, precision %.1f %%\n', ...
           100 * found / sum (truth), 100 * found / sum (inlier));
  fprintf (['median sqrt(Sampson error) of the true inliers: %.3f px under the estimate, ' ...
            '%.3f px under the true F\n'], ...
           median (sqrt (epierr (F, U(:, truth)))), median (sqrt (epierr (F_true, U(:, truth)))));
end
fprintf ('F (u1'' * F * u2 = 0, unit norm):\n');
fprintf ('  %13.6e %13.6e %13.6e\n', F');
try
  tic;
  [F_example, inlier_example, iterations] = ransac_fundamental (U, threshold ^ 2);
  elapsed = toc;
  fprintf (['for comparison, ransac_fundamental (the four functions in Octave code): ' ...
            '%.0f ms, %d samples, %d inliers\n'], 1000 * elapsed, iterations, sum (inlier_example));
catch err
  fprintf ('for comparison, %s\n', err.message);
end

plot_two_views (U, F, inlier, output, bounds);
fprintf ('drawing: %s\n', output);
