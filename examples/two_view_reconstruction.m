% The calibrated two-view chain on a real pair: the essential matrix with essest, the
% relative pose with relpose, the points with triangulate, and a drawing of the two
% cameras and the points. The pair is a chessboard stereo pair of the calibrated rig
% whose SIFT matches (undistorted pixels, with many wrong matches on the board's
% repeated pattern) and calibration the benchmark keeps: EPIPOLAR_PAIR names the matches
% (default bench/realpairs/chess01.txt, rows "x1 y1 x2 y2", # lines skipped), EPIPOLAR_RIG
% the rig (default bench/realpairs/chess.rig: K1, K2 and the calibrated R, t, read by
% read_rig). The pose found is compared with the rig's.
% The drawing goes to EPIPOLAR_OUTPUT (default build/two_view_reconstruction.png, or
% two_view_reconstruction.png in the current folder where it has no build folder).
pair = getenv ('EPIPOLAR_PAIR');
if (isempty (pair))
  pair = fullfile ('bench', 'realpairs', 'chess01.txt');
end
rig_file = getenv ('EPIPOLAR_RIG');
if (isempty (rig_file))
  rig_file = fullfile ('bench', 'realpairs', 'chess.rig');
end
output = getenv ('EPIPOLAR_OUTPUT');
if (isempty (output))
  % build/ in a checkout, where make runs it; the current folder elsewhere (the package).
  output = 'two_view_reconstruction.png';
  if (exist ('build', 'dir'))
    output = fullfile ('build', output);
  end
end
threshold = 1.5;      % pixels of sqrt(Sampson error)

U = read_correspondences (pair);
rig = read_rig (rig_file);
K1 = rig.K1;
K2 = rig.K2;
fprintf ('%s: %d matches; cameras of %s (focal lengths %.1f and %.1f px)\n', pair, ...
         size (U, 2), rig_file, K1(1, 1), K2(1, 1));

tic;
[E, inliers, report] = essest (U, K1, K2, 'Threshold', threshold);
elapsed_E = toc;
tic;
[R, t, front] = relpose (E, U(:, inliers), K1, K2);
elapsed_pose = toc;
P1 = K1 * [eye(3), zeros(3, 1)];
P2 = K2 * [R, t];
tic;
[X, errors, in_front] = triangulate (U(:, inliers), P1, P2);
elapsed_X = toc;
fprintf ('essest: E in %.1f ms, %d inliers (%.1f %%) within %.1f px\n', 1000 * elapsed_E, ...
         sum (inliers), 100 * mean (inliers), threshold);
fprintf ('relpose: R and t in %.1f ms, %d of the inliers in front of both cameras\n', ...
         1000 * elapsed_pose, sum (front));
fprintf ('triangulate: %d points in %.1f ms, median reprojection error %.3f px\n', ...
         size (X, 2), 1000 * elapsed_X, median (errors));

% The rig's calibration as the reference: the angle of R' * R_rig, and the angle between
% the directions of t and the rig's t (relpose gives norm(t) = 1; the rig's t is in
% chessboard squares, so the points below are in units of the baseline).
rotation_error = 2 * asin (min (1, norm (R - rig.R, 'fro') / sqrt (8))) * 180 / pi;
direction_error = atan2 (norm (cross (t, rig.t)), dot (t, rig.t)) * 180 / pi;
fprintf ('against the rig''s calibration: rotation off by %.2f degrees, the direction of t by %.2f\n', ...
         rotation_error, direction_error);
fprintf ('baseline %.2f chessboard squares: the points'' depths are %.1f to %.1f squares\n', ...
         norm (rig.t), norm (rig.t) * min (X(3, in_front)), norm (rig.t) * max (X(3, in_front)));
fprintf ('R (X2 = R * X1 + t):\n');
fprintf ('  %9.6f %9.6f %9.6f\n', R');
fprintf ('t: %9.6f %9.6f %9.6f\n', t);

plot_reconstruction (X, R, t, output, in_front);
fprintf ('drawing: %s\n', output);
