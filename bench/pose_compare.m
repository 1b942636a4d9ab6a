## -*- texinfo -*-
## [table, points] = pose_compare (scene_folder, results_file, triangulation_file, threshold, calls)
##
## The tables of `make bench-poses`: OpenCV's essential-matrix methods with recoverPose,
## and the essest and relpose MEX functions when both are on the path, on the scenes that
## bench/pose_scenes.m wrote into scene_folder, with OpenCV's results from results_file
## (bench/opencv_poses.py); then the triangulation of the scenes without outliers,
## OpenCV's correctMatches and triangulatePoints from triangulation_file, and the
## triangulate MEX function when it is on the path. Ours run here with OpenCV's budget:
## essest (U, K1, K2, "Threshold", threshold (default 1.5 px of sqrt(Sampson error)),
## "Confidence", 0.99, "MaxSamples", 10000, "Seed", the scene's seed), then relpose on its
## inliers; each time the median of calls calls (default 3). Without them, the OpenCV rows
## alone, and it says so.
##
## Every pose is scored here against the scene's truth (scene_NN.truth):
## - rotation error: the angle of R_est' * R_true, degrees;
## - direction error: the angle between t_est and t_true, degrees (a t of the wrong sign
##   is 180 degrees off);
## - failure: no pose, a rotation error above 5 degrees or a direction error above 45.
## Per scene name and outlier ratio, over its seeds: the median of each error (a failure
## counts as infinite), the failures, the median times (the essential matrix, the pose)
## and the median inliers. "Accurate" OpenCV methods: both median errors within 10 % of
## the best OpenCV median of each, and no more failures than the fewest; of those the one
## of the fastest chain (essential matrix and pose) is the time reference. With ours: our
## median errors over the best OpenCV's, and our chain's time over that reference's; on
## noise-free scenes the errors are rounding, so no ratios there, but the share of them
## with the rotation within 1 degree and the direction within 2.
## Triangulation, per scene name: the median over the seeds of the median over the points
## of the RMS of the two reprojection distances to the observed points, sqrt((d1^2 +
## d2^2) / 2), pixels; the largest relative 3-D error norm (X - X_true) / norm (X_true)
## when given the noise-free positions; the median time.
## table has one row per name, ratio and estimator; points one per name and triangulator.
function [table, points] = pose_compare (scene_folder, results_file, triangulation_file,
                                         threshold = 1.5, calls = 3)
  names = {"RANSAC", "LMEDS", "USAC_DEFAULT", "USAC_MAGSAC", "USAC_ACCURATE"};
  results = dlmread (results_file);
  if (isempty (results) || columns (results) != 27)
    error ("pose_compare: %s: expected lines of 27 numbers", results_file);
  endif
  triangulated = zeros (0, 4);
  if (exist (triangulation_file, "file") && ! isempty (fileread (triangulation_file)))
    triangulated = dlmread (triangulation_file);
  endif
  fid = fopen (fullfile (scene_folder, "index.txt"));
  index = textscan (fid, "%d %s %f %d %f");
  fclose (fid);
  [k, scene_names, ratios, seeds, noises] = deal (double (index{1}), index{2}, index{3}, ...
                                                  double (index{4}), index{5});
  methods = names(unique (results(:, 2))');
  with_ours = exist ("essest") != 0 && exist ("relpose") != 0;
  with_triangulate = exist ("triangulate") != 0;
  estimators = methods;
  if (with_ours)
    estimators = [{"ours"}, methods];
  endif

  runs = struct ([]);
  point_runs = struct ([]);
  for i = 1:numel (k)
    [U, truth, clean, X_true, K1, K2, R_true, t_true] = ...
        read_scene (fullfile (scene_folder, sprintf ("scene_%02d", k(i))));
    if (with_ours)
      [R, t, inliers, ms] = our_pose (U, K1, K2, threshold, seeds(i), calls);
      runs = score (runs, i, "ours", R, t, ms, inliers, R_true, t_true, U, truth);
    endif
    for r = results(results(:, 1) == k(i), :)'
      runs = score (runs, i, names{r(2)}, reshape (r(7:15), 3, 3), r(16:18), r(3:4)', ...
                    r(5), R_true, t_true, U, truth);
    endfor
    row = triangulated(triangulated(:, 1) == k(i), :);
    if (! isempty (row))
      point_runs = add_points (point_runs, i, "OpenCV", row(2), row(3), row(4), columns (U));
      if (with_triangulate)
        P1 = K1 * [eye(3) zeros(3, 1)];
        P2 = K2 * [R_true t_true];
        times = zeros (1, calls);
        for c = 1:calls
          tic;
          X = triangulate (U, P1, P2);
          times(c) = 1000 * toc;
        endfor
        X0 = triangulate (clean, P1, P2);
        relative = max (sqrt (sumsq (X0 - X_true)) ./ sqrt (sumsq (X_true)));
        point_runs = add_points (point_runs, i, "ours", median (times), ...
                                 median (reprojection (X, P1, P2, U)), relative, columns (U));
      endif
    endif
  endfor

  table = struct ([]);
  for key = group_keys (scene_names, ratios)
    scenes = find (strcmp (scene_names, key{1}{1}) & ratios == key{1}{2});
    for e = 1:numel (estimators)
      rs = runs(ismember ([runs.scene], scenes) & strcmp ({runs.estimator}, estimators{e}));
      failed = [rs.failed];
      [rotation, direction] = deal ([rs.rotation], [rs.direction]);
      [counted_rotation, counted_direction] = deal (rotation, direction);
      counted_rotation(failed) = Inf;
      counted_direction(failed) = Inf;
      table(end+1).name = key{1}{1};
      table(end).outlier_ratio = key{1}{2};
      table(end).noise = noises(scenes(1));
      table(end).N = median ([rs.N]);
      table(end).true_inliers = median ([rs.true_inliers]);
      table(end).seeds = numel (scenes);
      table(end).estimator = estimators{e};
      table(end).rotation = median (counted_rotation);
      table(end).direction = median (counted_direction);
      table(end).failures = sum (failed);
      table(end).good = sum (rotation <= 1 & direction <= 2);
      ms = reshape ([rs.ms], 2, []);
      table(end).essential_ms = median (ms(1, :));
      table(end).pose_ms = median (ms(2, :));
      table(end).ms = median (sum (ms, 1));
      table(end).inliers = median ([rs.inliers]);
    endfor
  endfor
  points = struct ([]);
  if (! isempty (point_runs))
    for name = unique (scene_names([point_runs.scene]), "stable")'
      for who = unique ({point_runs.who}, "stable")
        ps = point_runs(strcmp (scene_names([point_runs.scene]), name{1})' ...
                        & strcmp ({point_runs.who}, who{1}));
        points(end+1).name = name{1};
        points(end).who = who{1};
        points(end).seeds = numel (ps);
        points(end).N = median ([ps.N]);
        points(end).noise = noises(ps(1).scene);
        points(end).ms = median ([ps.ms]);
        points(end).reprojection = median ([ps.reprojection]);
        points(end).relative = max ([ps.relative]);
      endfor
    endfor
  endif
  print_tables (table, estimators, methods, with_ours, threshold, calls);
  print_points (points, with_triangulate, calls);
endfunction

## essest then relpose on its inliers, each timed over calls calls; NaN where either fails.
function [R, t, inliers, ms] = our_pose (U, K1, K2, threshold, seed, calls)
  times = zeros (2, calls);
  R = NaN (3);
  t = NaN (3, 1);
  inliers = 0;
  for c = 1:calls
    try
      tic;
      [E, inlier] = essest (U, K1, K2, "Threshold", threshold, "Confidence", 0.99, ...
                            "MaxSamples", 10000, "Seed", seed);
      times(1, c) = 1000 * toc;
      inliers = sum (inlier);
      tic;
      [R, t] = relpose (E, U(:, inlier), K1, K2);
      times(2, c) = 1000 * toc;
    catch
      R = NaN (3);
      t = NaN (3, 1);
    end_try_catch
  endfor
  ms = median (times, 2);
endfunction

## One estimator's pose on one scene, scored.
function runs = score (runs, scene, estimator, R, t, ms, inliers, R_true, t_true, U, truth)
  rotation = NaN;
  direction = NaN;
  if (all (isfinite ([R(:); t(:)])))
    rotation = 2 * asind (min (1, norm (R - R_true, "fro") / sqrt (8)));
    direction = atan2d (norm (cross (t(:), t_true)), dot (t(:), t_true));
  endif
  runs(end+1).scene = scene;
  runs(end).estimator = estimator;
  runs(end).rotation = rotation;
  runs(end).direction = direction;
  runs(end).failed = ! (rotation <= 5 && direction <= 45);
  runs(end).ms = ms(:);
  runs(end).inliers = inliers;
  runs(end).N = columns (U);
  runs(end).true_inliers = sum (truth);
endfunction

function point_runs = add_points (point_runs, scene, who, ms, reprojection, relative, N)
  point_runs(end+1).scene = scene;
  point_runs(end).N = N;
  point_runs(end).who = who;
  point_runs(end).ms = ms;
  point_runs(end).reprojection = reprojection;
  point_runs(end).relative = relative;
endfunction

## The RMS of the two reprojection distances of each point to the observed U.
function d = reprojection (X, P1, P2, U)
  Xh = [X; ones(1, columns (X))];
  p = P1 * Xh;
  d1 = sumsq (p(1:2, :) ./ p(3, :) - U(1:2, :));
  p = P2 * Xh;
  d2 = sumsq (p(1:2, :) ./ p(3, :) - U(4:5, :));
  d = sqrt ((d1 + d2) / 2);
endfunction

## {name, ratio} of each row of the tables, in the order of the scenes.
function keys = group_keys (scene_names, ratios)
  keys = {};
  [~, first] = unique (scene_names, "first");
  for name = scene_names(sort (first))'
    for ratio = unique (ratios(strcmp (scene_names, name{1})))'
      keys{end+1} = {name{1}, ratio};
    endfor
  endfor
endfunction

function print_tables (table, estimators, methods, with_ours, threshold, calls)
  short = regexprep (estimators, '^USAC_', "");
  key_of = row_keys (table);
  keys = unique (key_of, "stable");
  printf ("threshold %.3g px of sqrt(Sampson error) (OpenCV's for each method made equal: ", threshold);
  printf ("bench/opencv_poses.py; LMEDS sets its own); confidence 0.99, at most 10000 samples.\n");
  printf ("outliers: synthetic scenes their own share; the rig's pairs \"given\" as matched, ");
  printf ("else random matches added to that share of all (medians over the seeds).\n");
  if (! with_ours)
    printf ("essest and relpose are not on the path: OpenCV's methods only, no ratios.\n");
  endif
  printf ("\nRotation / direction error, degrees: the angle of R_est' * R_true / between t_est and t_true; ");
  printf ("(n) failures (no pose, rotation above 5 degrees or direction above 45). ");
  printf ("Accurate: both within 10 %% of the best OpenCV's, no more failures.\n\n");
  columns_text = ["scene | outliers | N | true inliers | seeds", sprintf(" | %s", short{:}), ...
                  " | best OpenCV | fastest accurate OpenCV"];
  if (with_ours)
    columns_text = [columns_text " | ours / best, rotation | ours / best, direction" ...
                    " | ours / fastest accurate, time"];
  endif
  markdown_header (columns_text, 5 + numel (short) + 2 + 3 * with_ours);
  for q = 1:numel (keys)
    rows_of = table(strcmp (key_of, keys{q}));
    lead (rows_of(1));
    for r = rows_of
      printf (" %s |", pose_text (r));
    endfor
    cv = rows_of(ismember ({rows_of.estimator}, methods));
    best_rotation = min ([cv.rotation]);
    best_direction = min ([cv.direction]);
    fewest = min ([cv.failures]);
    closeness = max ([cv.rotation] / best_rotation, [cv.direction] / best_direction);
    closeness([cv.failures] > fewest) = Inf;
    accurate = closeness <= 1.1;
    if (! any (accurate))
      accurate = closeness == min (closeness);
    endif
    ms = [cv.ms];
    ms(! accurate) = Inf;
    [~, f] = min (ms);
    [~, b] = min (closeness);
    if (isfinite (best_rotation) && isfinite (best_direction))
      printf (" %s | %s |", regexprep (cv(b).estimator, '^USAC_', ""), ...
              regexprep (cv(f).estimator, '^USAC_', ""));
    else
      printf (" | |");
    endif
    if (with_ours)
      o = rows_of(strcmp ({rows_of.estimator}, "ours"));
      if (o.noise != 0 && isfinite (best_rotation) && isfinite (best_direction))
        printf (" %s | %s | %s |", number_text (o.rotation / best_rotation, "%.3f"), ...
                number_text (o.direction / best_direction, "%.3f"), ...
                number_text (o.ms / cv(f).ms, "%.2f"));
      else
        printf (" | | %s |", number_text (o.ms / cv(f).ms, "%.2f"));
      endif
    endif
    printf ("\n");
  endfor

  exact = table([table.noise] == 0);
  if (! isempty (exact))
    printf ("\nNoise-free scenes (every motion) with the rotation within 1 degree and the direction within 2:");
    for e = 1:numel (estimators)
      es = exact(strcmp ({exact.estimator}, estimators{e}));
      printf (" %s %.1f %%%s", short{e}, 100 * sum ([es.good]) / sum ([es.seeds]), ...
              merge (e < numel (estimators), ",", ".\n"));
    endfor
  endif

  printf ("\nMedian time, ms, the essential matrix + the pose (%sOpenCV: amd64, one thread; ", ...
          merge (with_ours, sprintf ("ours: %d calls, 32-bit Octave; ", calls), ""));
  printf ("recoverPose takes every correspondence with the mask, relpose the inliers):\n\n");
  wide_table (table, keys, short, @(r) sprintf ("%s + %s", number_text (r.essential_ms, "%.2f"), ...
                                                number_text (r.pose_ms, "%.2f")));
  printf ("\nMedian inliers each estimator reports:\n\n");
  wide_table (table, keys, short, @(r) number_text (r.inliers, "%.0f"));
endfunction

function print_points (points, with_triangulate, calls)
  if (isempty (points))
    return;
  endif
  printf ("\nTriangulation with the true cameras, scenes without outliers%s:\n", ...
          merge (with_triangulate, "", " (triangulate is not on the path: OpenCV only)"));
  printf ("OpenCV: correctMatches with the true F, then triangulatePoints; ours: triangulate. ");
  printf ("Reprojection: the median over the seeds of the median over the points of ");
  printf ("sqrt((d1^2 + d2^2) / 2), px; relative error: the largest norm(X - X_true) / norm(X_true) ");
  printf ("on the noise-free positions; time: median, ms%s.\n\n", ...
          merge (with_triangulate, sprintf (" (ours: %d calls, 32-bit Octave)", calls), ""));
  whos = unique ({points.who}, "stable");
  text = "scene | N | noise, px | seeds";
  for w = whos
    text = [text sprintf(" | %s reprojection | %s relative error | %s ms", w{1}, w{1}, w{1})];
  endfor
  if (with_triangulate)
    text = [text " | ours / OpenCV, reprojection | ours / OpenCV, time"];
  endif
  markdown_header (text, 4 + 3 * numel (whos) + 2 * with_triangulate);
  for name = unique ({points.name}, "stable")
    ps = points(strcmp ({points.name}, name{1}));
    printf ("| %s | %d | %g | %d |", name{1}, ps(1).N, ps(1).noise, ps(1).seeds);
    for p = ps
      printf (" %s | %s | %s |", number_text (p.reprojection, "%.4f"), ...
              number_text (p.relative, "%.1e"), number_text (p.ms, "%.2f"));
    endfor
    if (with_triangulate)
      o = ps(strcmp ({ps.who}, "ours"));
      c = ps(strcmp ({ps.who}, "OpenCV"));
      ratio = merge (ps(1).noise > 0, o.reprojection / c.reprojection, NaN);   # not of rounding
      printf (" %s | %s |", number_text (ratio, "%.3f"), number_text (o.ms / c.ms, "%.2f"));
    endif
    printf ("\n");
  endfor
endfunction

function s = pose_text (r)
  s = sprintf ("%s / %s", number_text (r.rotation, "%.3g"), number_text (r.direction, "%.3g"));
  if (r.failures > 0)
    s = sprintf ("%s (%d)", s, r.failures);
  endif
endfunction

## The row of the tables each entry of table belongs to: its name and outlier ratio.
function keys = row_keys (table)
  keys = cellfun (@(p, r) sprintf ("%s|%g", p, r), {table.name}, num2cell ([table.outlier_ratio]),
                  "UniformOutput", false);
endfunction

## One row per key, one column per estimator.
function wide_table (table, keys, short, cell_text)
  markdown_header (["scene | outliers | N | true inliers | seeds", sprintf(" | %s", short{:})], ...
                   5 + numel (short));
  markdown_rows (table, keys, row_keys (table), @lead, cell_text);
endfunction

function lead (r)
  printf ("| %s | %s | %d | %d | %d |", r.name, scenario (r), r.N, r.true_inliers, r.seeds);
endfunction

function s = scenario (r)
  if (r.noise >= 0)
    s = sprintf ("%.0f %%", 100 * r.outlier_ratio);
  elseif (r.outlier_ratio == 0)
    s = "given";
  else
    s = sprintf ("+%.0f %%", 100 * r.outlier_ratio);
  endif
endfunction

## A scene and its truth as bench/pose_scenes.m writes them: U 6-by-N, truth the 1-by-N
## flags, clean the 6-by-N noise-free positions, X the 3-by-N points, and the true pose.
function [U, truth, clean, X, K1, K2, R, t] = read_scene (base)
  xy = dlmread ([base ".txt"], " ", 1, 0)';
  one = ones (1, columns (xy));
  U = [xy(1:2, :); one; xy(3:4, :); one];
  fid = fopen ([base ".truth"]);
  head = cell (1, 4);
  for i = 1:4
    head{i} = sscanf (fgetl (fid), "%f");
  endfor
  rows = fscanf (fid, "%f", [8, Inf]);
  fclose (fid);
  [K1, K2, R] = deal (reshape (head{1}, 3, 3), reshape (head{2}, 3, 3), reshape (head{3}, 3, 3));
  t = head{4};
  truth = logical (rows(1, :));
  clean = [rows(2:3, :); one; rows(4:5, :); one];
  X = rows(6:8, :);
endfunction
