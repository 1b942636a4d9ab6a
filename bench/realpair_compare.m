## -*- texinfo -*-
## table = realpair_compare (scene_folder, results_file, threshold, calls)
##
## The table of `make bench-realpairs`: fundest beside every OpenCV method on the scenes
## that bench/realpair_scenes.m wrote into scene_folder (real pairs as given and with 30 %
## and 60 % outliers added, 10 seeds each; the synthetic scenes), with OpenCV's results on
## them from results_file (bench/opencv_estimators.py --methods all). fundest runs here
## with the same budget as OpenCV (threshold, default 1.5 px of sqrt(Sampson error);
## confidence 0.99; at most 10000 samples; Seed the scene's seed), timed as the median of
## calls calls (default 3). Needs fundest and epierr on the path.
##
## Every F is scored here with epierr, against the scene's reference (bench/realpairs/
## NAME.ref; a synthetic scene's truth):
## - error: the median sqrt(Sampson error) of the reference inliers under the F, px;
## - failure: no F, or an error above 3 px;
## - wrong: no F, or more than 5 % of the reference inliers farther than 2 px from the F.
##   The median error does not see an F of another geometry that keeps most of the
##   reference inliers and leaves ten or twenty of them pixels off (a cluster of wrong
##   matches one geometry explains with the rest, a second motion): this count does;
## - truth distance, where the reference F is the true one: the reference inliers moved
##   onto the true F (the Sampson correction, repeated until they are on it), then the
##   median sqrt(Sampson error) of those under the F: how far the F is from the geometry,
##   where fitting the noise does not pay.
## Per pair and outlier ratio, over the seeds: the median of each (a failure's error
## counts as infinite), the number of failures, the median time and inliers (the
## estimator's own count), the seeds with a wrong F. Then fundest's error over the best
## OpenCV method's (the least median error), marked MISS above 1.02, except where the
## reference has fewer than 8 inliers (F undetermined). Prints five tables and returns one
## row per pair, ratio and estimator.
function table = realpair_compare (scene_folder, results_file, threshold = 1.5, calls = 3)
  results = opencv_results (results_file);
  fid = fopen (fullfile (scene_folder, "index.txt"));
  index = textscan (fid, "%d %s %f %d %d");
  fclose (fid);
  [k, names, ratios, seeds, known] = deal (double (index{1}), index{2}, index{3}, ...
                                           double (index{4}), logical (index{5}));
  methods = unique ({results.method}, "stable");
  estimators = [{"fundest"}, methods];
  runs = struct ([]);
  for i = 1:numel (k)
    base = fullfile (scene_folder, sprintf ("scene_%02d", k(i)));
    [U, F_ref, ref] = read_scene (base);
    moved = [];
    if (known(i))
      moved = onto_epipolar (F_ref, U(:, ref));
    endif
    times = zeros (1, calls);
    F = NaN (3);
    count = 0;
    for c = 1:calls
      tic;
      try
        [F, inlier] = fundest (U, "Threshold", threshold, "Confidence", 0.99, ...
                               "MaxSamples", 10000, "Seed", seeds(i));
        count = sum (inlier);
      catch
        F = NaN (3);
        count = 0;
      end_try_catch
      times(c) = 1000 * toc;
    endfor
    runs = score (runs, i, "fundest", F, median (times), count, U, ref, moved);
    for r = results([results.scene] == k(i))
      runs = score (runs, i, r.method, r.F, r.ms, r.inliers, U, ref, moved);
    endfor
  endfor

  # per pair (in the index's order) and outlier ratio
  [~, first] = unique (names, "first");
  pairs = names(sort (first));
  table = struct ([]);
  for p = 1:numel (pairs)
    for ratio = unique (ratios(strcmp (names, pairs{p})))'
      scenes = find (strcmp (names, pairs{p}) & ratios == ratio);
      for e = 1:numel (estimators)
        rs = runs(ismember ([runs.scene], scenes) & strcmp ({runs.estimator}, estimators{e}));
        err = [rs.error];
        failed = ! isfinite (err) | err > 3;
        err(! isfinite (err)) = Inf;
        table(end+1).pair = pairs{p};
        table(end).outlier_ratio = ratio;
        table(end).N = median ([rs.N]);
        table(end).reference_inliers = median ([rs.reference_inliers]);
        table(end).seeds = numel (scenes);
        table(end).known = known(scenes(1));
        table(end).estimator = estimators{e};
        table(end).error = median (err);
        table(end).failures = sum (failed);
        table(end).wrong = sum ([rs.wrong]);
        table(end).ms = median ([rs.ms]);
        table(end).inliers = median ([rs.inliers]);
        distance = [rs.truth_distance];
        distance(! isfinite (distance)) = Inf;
        table(end).truth_distance = NaN;
        if (table(end).known)
          table(end).truth_distance = median (distance);
        endif
      endfor
    endfor
  endfor
  print_tables (table, estimators, threshold, calls);
endfunction

function runs = score (runs, scene, estimator, F, ms, inliers, U, ref, moved)
  err = NaN;
  distance = NaN;
  wrong = true;
  if (all (isfinite (F(:))))
    residual = sqrt (epierr (F, U(:, ref)));
    err = median (residual);
    wrong = mean (residual > 2) > 0.05;
    if (! isempty (moved))
      distance = median (sqrt (epierr (F, moved)));
    endif
  endif
  runs(end+1).scene = scene;
  runs(end).estimator = estimator;
  runs(end).error = err;
  runs(end).truth_distance = distance;
  runs(end).wrong = wrong;
  runs(end).ms = ms;
  runs(end).inliers = inliers;
  runs(end).N = columns (U);
  runs(end).reference_inliers = sum (ref);
endfunction

## The points of U moved onto F: the Sampson correction (the first-order closest point
## on u1' F u2 = 0 in the four coordinates), repeated from where it lands, which for a
## rectified F is exact at once.
function U = onto_epipolar (F, U)
  for it = 1:20
    l = F * U(4:6, :);
    m = F' * U(1:3, :);
    e = sum (U(1:3, :) .* l, 1);
    g = m(1, :) .^ 2 + m(2, :) .^ 2 + l(1, :) .^ 2 + l(2, :) .^ 2;
    step = e ./ g;
    U([1 2 4 5], :) -= step .* [l(1:2, :); m(1:2, :)];     # de/du1 = F u2, de/du2 = F' u1
    if (max (abs (e) ./ sqrt (g)) < 1e-9)
      break;
    endif
  endfor
endfunction

function print_tables (table, estimators, threshold, calls)
  short = regexprep (estimators, '^(FM|USAC)_', "");
  short{1} = "fundest";
  row_of = row_keys (table);
  keys = unique (row_of, "stable");
  printf ("threshold %.3g px of sqrt(Sampson error) (FM_RANSAC: %.3g, FM_LMEDS: its own); ", ...
          threshold, threshold * sqrt (2));
  printf ("confidence 0.99, at most 10000 samples.\n");
  printf ("outliers: \"given\" the matches as they are (one run), else random matches added ");
  printf ("to that share of all (10 seeds; medians over them).\n\n");

  printf ("Median sqrt(Sampson error) of the reference inliers under each F, px; ");
  printf ("(n) failures, no F or above 3 px; fundest / best OpenCV, MISS above 1.02:\n\n");
  markdown_header (["pair | outliers | N | ref. inliers", sprintf(" | %s", short{:}), " | best OpenCV | fundest / best"], ...
          4 + numel (short) + 2);
  misses = {};
  undetermined_rows = 0;
  for q = 1:numel (keys)
    rows_of = table(strcmp (row_of, keys{q}));
    lead (rows_of(1), sprintf ("%d", rows_of(1).reference_inliers));
    for r = rows_of
      printf (" %s |", error_text (r));
    endfor
    cv = rows_of(2:end);
    [best, b] = min ([cv.error]);
    ratio = rows_of(1).error / best;
    undetermined = rows_of(1).reference_inliers < 8;
    miss = ! (ratio <= 1.02) && ! undetermined;
    printf (" %s | %s%s |\n", short{b + 1}, number_text (ratio, "%.3f"), ...
            merge (miss, " MISS", merge (undetermined, " (F undetermined)", "")));
    if (undetermined)
      undetermined_rows++;
    elseif (miss)
      misses{end+1} = sprintf ("%s %s: %s", rows_of(1).pair, scenario (rows_of(1)), number_text (ratio, "%.3f"));
    endif
  endfor
  printf ("\n%d of %d misses (fundest / best OpenCV above 1.02; rows where the reference has fewer than 8 inliers, F undetermined, not counted)%s\n\n", ...
          numel (misses), numel (keys) - undetermined_rows, ...
          merge (isempty (misses), "", [": " strjoin(misses, ", ")]));

  printf ("Median time of one call, ms (fundest: %d calls, 32-bit Octave; OpenCV: amd64, one thread):\n\n", calls);
  wide_table (table, keys, short, @(r) number_text (r.ms, "%.2f"));
  printf ("\nMedian inliers each estimator reports:\n\n");
  wide_table (table, keys, short, @(r) number_text (r.inliers, "%.0f"));
  printf ("\nDistance to the true geometry (known F only): median sqrt(Sampson error) under each F of the ");
  printf ("reference inliers moved onto the true F, px:\n\n");
  known = table([table.known]);
  kkeys = keys(ismember (keys, row_keys (known)));
  wide_table (table, kkeys, short, @(r) number_text (r.truth_distance, "%.4f"));

  printf ("\nSeeds with a wrong F (none, or more than 5 %% of the reference inliers farther than 2 px ");
  printf ("from it), of each row's seeds; rows where F is undetermined not counted in the totals:\n\n");
  wide_table (table, keys, short, @(r) sprintf ("%d", r.wrong));
  counted = table([table.reference_inliers] >= 8);
  printf ("| total | | | |");
  for e = 1:numel (estimators)
    printf (" %d |", sum ([counted(strcmp ({counted.estimator}, estimators{e})).wrong]));
  endfor
  printf ("\n");
endfunction

## The row of the tables each entry of table belongs to: its pair and outlier ratio.
function keys = row_keys (table)
  keys = cellfun (@(p, r) sprintf ("%s|%g", p, r), {table.pair}, num2cell ([table.outlier_ratio]),
                  "UniformOutput", false);
endfunction

function wide_table (table, keys, short, cell_text)
  markdown_header (["pair | outliers | N | ref. inliers", sprintf(" | %s", short{:})], ...
                   4 + numel (short));
  markdown_rows (table, keys, row_keys (table), ...
                 @(r) lead (r, sprintf ("%d", r.reference_inliers)), cell_text);
endfunction

## The row's first cells; more, where given, one cell after them.
function lead (r, more)
  printf ("| %s | %s | %d |", r.pair, scenario (r), r.N);
  if (nargin > 1)
    printf (" %s |", more);
  endif
endfunction

function s = scenario (r)
  if (r.outlier_ratio == 0)
    s = "given";
  elseif (strncmp (r.pair, "synthetic", 9))
    s = sprintf ("%.0f %%", 100 * r.outlier_ratio);
  else
    s = sprintf ("+%.0f %%", 100 * r.outlier_ratio);
  endif
endfunction

## A scene and its reference as bench/realpair_scenes.m writes them.
function [U, F, inlier] = read_scene (base)
  xy = dlmread ([base ".txt"], " ", 1, 0)';
  U = [xy(1:2, :); ones(1, columns (xy)); xy(3:4, :); ones(1, columns (xy))];
  fid = fopen ([base ".truth"]);
  F = reshape (fscanf (fid, "%f", 9), 3, 3);
  inlier = logical (fscanf (fid, "%d")');
  fclose (fid);
endfunction
