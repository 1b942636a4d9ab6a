## -*- texinfo -*-
## pose_bench_check (folder)
##
## The calibrated benchmark's own check, at a tiny size (ctest bench.poses): the scenes
## bench/pose_scenes.m writes into folder (N = 60, every motion, the rig's pairs with one
## seed) and the scoring of bench/pose_compare.m, without OpenCV. Fails (error) when
## - in the files written, a synthetic scene's noise-free positions are not the images of
##   its points under K1 [I 0] and K2 [R t], or a point is not in front of both cameras;
## - fewer than 95 % of the true inliers, or more than 10 % of a synthetic scene's outliers,
##   lie within 1.5 px (sqrt of the Sampson error) of F = inv (K1)' * ([t]x R)' * inv (K2),
##   or a rig pair's reference inliers do not all (the rig's pose, noise or flags wrong);
## - the compare, given the true pose as one method's result and R' with -t as another's,
##   does not score the first 0 degrees and the second a failure on every synthetic row,
##   or does not count every noise-free scene right for the first and none for the second;
## - the triangulation rows do not carry the figures given for them.
function pose_bench_check (folder)
  threshold = 1.5;
  here = fileparts (mfilename ("fullpath"));
  scenes = pose_scenes (folder, 1, 60, {"sideways", "forward", "diagonal", "small", "twok"}, ...
                        fullfile (here, "realpairs"), 1);
  if (! any (strcmp ({scenes.name}, "chess01")))
    error ("pose_bench_check: the rig's pairs are missing");
  endif
  results = zeros (0, 27);
  points = zeros (0, 4);
  for s = scenes
    [U, truth, clean, X, K1, K2, R, t] = read_files (fullfile (folder, sprintf ("scene_%02d", s.number)));
    E = (skew (t) * R)';
    F = K1' \ E / K2;
    inside = epierr (F, U) < threshold ^ 2;
    if (s.noise >= 0)
      P1 = K1 * [eye(3) zeros(3, 1)];
      P2 = K2 * [R t];
      check (max (abs ([project(P1, X); project(P2, X)] - clean([1 2 4 5], :))(:)) < 1e-6, s, ...
             "the noise-free positions are not the points' images");
      check (all (X(3, :) > 0) && all ((R * X + t)(3, :) > 0), s, "a point behind a camera");
      check (mean (inside(truth)) >= 0.95, s, "true inliers far from the true F");
      if (any (! truth))
        check (mean (inside(! truth)) <= 0.1, s, "outliers near the true F");
      endif
      if (all (truth))
        # the true points' own reprojection, as OpenCV's triangulation row
        d = sqrt ((sumsq (project (P1, X) - U(1:2, :)) + sumsq (project (P2, X) - U(4:5, :))) / 2);
        points(end+1, :) = [s.number 1 median(d) 1e-15 * s.number];
      endif
    else
      check (all (inside(truth)), s, "reference inliers beyond the threshold of the rig's F");
    endif
    t = t / norm (t);
    results(end+1, :) = [s.number 4 1 1 sum(truth) sum(truth) R(:)' t' E(:)'];     # as USAC_MAGSAC
    results(end+1, :) = [s.number 1 1 1 sum(truth) sum(truth) R'(:)' -t' E(:)'];  # as RANSAC
  endfor
  file = fullfile (folder, "check_results.txt");
  dlmwrite (file, results, " ", "precision", "%.17g");
  triangulation = fullfile (folder, "check_triangulation.txt");
  dlmwrite (triangulation, points, " ", "precision", "%.17g");
  [table, lines] = pose_compare (folder, file, triangulation, threshold, 1);
  lines = lines(strcmp ({lines.who}, "OpenCV"));     # ours too, once triangulate is built
  synthetic = [table.noise] >= 0;
  right = table(synthetic & strcmp ({table.estimator}, "USAC_MAGSAC"));
  wrong = table(synthetic & strcmp ({table.estimator}, "RANSAC"));
  if (numel (right) != 25 || any ([right.rotation] > 1e-6) || any ([right.direction] > 1e-6) ...
      || any ([right.failures]))
    error ("pose_bench_check: the true pose is not scored 0 degrees");
  endif
  if (numel (wrong) != 25 || any ([wrong.failures] != [wrong.seeds]))
    error ("pose_bench_check: the transposed pose is not scored a failure");
  endif
  exact = [table.noise] == 0;
  if (any ([table(exact & strcmp ({table.estimator}, "USAC_MAGSAC")).good] != 1) ...
      || any ([table(exact & strcmp ({table.estimator}, "RANSAC")).good] != 0))
    error ("pose_bench_check: the noise-free scenes are miscounted");
  endif
  if (numel (lines) != rows (points) || any (abs ([lines.reprojection] - points(:, 3)') > 1e-12) ...
      || any (abs ([lines.relative] - points(:, 4)') > 1e-20))
    error ("pose_bench_check: the triangulation rows are not the figures given");
  endif
  if (any ([lines(! [lines.noise]).reprojection] > 1e-9) ...
      || any ([lines([lines.noise] > 0).reprojection] > 1))
    error ("pose_bench_check: the true points' reprojection is off");
  endif
  printf ("pose_bench_check: %d scenes passed\n", numel (scenes));
endfunction

function check (ok, s, what)
  if (! ok)
    error ("pose_bench_check: scene %d (%s, %g): %s", s.number, s.name, s.outlier_ratio, what);
  endif
endfunction

function xy = project (P, X)
  p = P * [X; ones(1, columns (X))];
  xy = p(1:2, :) ./ p(3, :);
endfunction

function S = skew (v)
  S = [0 -v(3) v(2); v(3) 0 -v(1); -v(2) v(1) 0];
endfunction

## What bench/pose_scenes.m wrote for a scene, read back independently of the compare.
function [U, truth, clean, X, K1, K2, R, t] = read_files (base)
  fid = fopen ([base ".txt"]);
  fgetl (fid);
  xy = fscanf (fid, "%f", [4, Inf]);
  fclose (fid);
  one = ones (1, columns (xy));
  U = [xy(1:2, :); one; xy(3:4, :); one];
  fid = fopen ([base ".truth"]);
  K1 = reshape (sscanf (fgetl (fid), "%f"), 3, 3);
  K2 = reshape (sscanf (fgetl (fid), "%f"), 3, 3);
  R = reshape (sscanf (fgetl (fid), "%f"), 3, 3);
  t = sscanf (fgetl (fid), "%f");
  rows = fscanf (fid, "%f", [8, Inf]);
  fclose (fid);
  truth = logical (rows(1, :));
  clean = [rows(2:3, :); one; rows(4:5, :); one];
  X = rows(6:8, :);
endfunction
