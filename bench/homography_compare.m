## -*- texinfo -*-
## table = homography_compare (scene_folder, results_file, threshold, calls)
##
## The tables of `make bench-homographies`: OpenCV's robust homography methods, and the
## homest MEX function when it is on the path, on the scenes that bench/homography_scenes.m
## wrote into scene_folder, with OpenCV's results from results_file (bench/
## opencv_homographies.py). homest runs here with OpenCV's budget: Threshold threshold
## (default 2 px of one-way transfer distance, OpenCV's ransacReprojThreshold), Confidence
## 0.99, MaxSamples 10000, Seed the scene's seed; its time is the median of calls calls
## (default 9). Without homest, the OpenCV rows alone, and it says so.
##
## Every H is scored here, against the scene's truth (scene_NN.truth):
## - error: the median, over the true (or reference) inliers, of norm (b - H(a)), H(a)
##   the dehomogenised H * [a; 1], for the pair a -> b the truth gives each: on synthetic
##   scenes the noise-free positions (the distance to the plane's geometry, where fitting
##   the noise does not pay); on a pair with a known H the matched point of image 1 and its
##   image under the known H (the distance to the known H, over the reference inliers'
##   u1); on a consensus pair u1 and u2 (the residual: no truth to go by);
## - residual: the same for the observed points, median norm (u2 - H(u1)) over the true
##   inliers: what a fit to the noise lowers;
## - failure: no H, or an error above 3 px.
## Per scene name and outlier ratio, over its seeds: the median error (a failure counts
## as infinite), the failures, the median time and the median of the inliers each
## estimator reports. "Accurate" OpenCV methods: median error within 10 % of the best
## OpenCV method's and no more failures; of those the fastest is the time reference.
## With homest: homest / best OpenCV error (target <= 1) and homest / the fastest accurate
## OpenCV method's time (target <= 0.5), a miss marked MISS. Prints the tables and returns
## one row per name, ratio and estimator.
function table = homography_compare (scene_folder, results_file, threshold = 2, calls = 9)
  names = {"RANSAC", "LMEDS", "RHO", "USAC_DEFAULT", "USAC_MAGSAC", "USAC_ACCURATE"};
  results = dlmread (results_file);
  if (isempty (results) || columns (results) != 13)
    error ("homography_compare: %s: expected lines of 13 numbers", results_file);
  endif
  fid = fopen (fullfile (scene_folder, "index.txt"));
  index = textscan (fid, "%d %s %f %d %s");
  fclose (fid);
  [k, scene_names, ratios, seeds] = deal (double (index{1}), index{2}, index{3}, ...
                                          double (index{4}));
  methods = names(unique (results(:, 2))');
  with_homest = exist ("homest") != 0;
  estimators = methods;
  if (with_homest)
    estimators = [{"homest"}, methods];
  endif

  runs = struct ([]);
  for i = 1:numel (k)
    [U, truth, a, b, H_true] = read_scene (fullfile (scene_folder, sprintf ("scene_%02d", k(i))));
    if (with_homest)
      times = zeros (1, calls);
      H = NaN (3);
      count = 0;
      for c = 1:calls
        tic;
        try
          [H, inlier] = homest (U, "Threshold", threshold, "Confidence", 0.99, ...
                                "MaxSamples", 10000, "Seed", seeds(i));
          count = sum (inlier);
        catch
          H = NaN (3);
          count = 0;
        end_try_catch
        times(c) = 1000 * toc;
      endfor
      runs = score (runs, i, "homest", H, median (times), count, U, truth, a, b, H_true);
    endif
    for r = results(results(:, 1) == k(i), :)'
      runs = score (runs, i, names{r(2)}, reshape (r(5:13), 3, 3), r(3), r(4), U, truth, a, ...
                    b, H_true);
    endfor
  endfor

  [~, first] = unique (scene_names, "first");
  groups = scene_names(sort (first));
  table = struct ([]);
  for g = 1:numel (groups)
    for ratio = unique (ratios(strcmp (scene_names, groups{g})))'
      scenes = find (strcmp (scene_names, groups{g}) & ratios == ratio);
      for e = 1:numel (estimators)
        rs = runs(ismember ([runs.scene], scenes) & strcmp ({runs.estimator}, estimators{e}));
        err = [rs.error];
        failed = ! (err <= 3);
        err(failed) = Inf;
        table(end+1).name = groups{g};
        table(end).outlier_ratio = ratio;
        table(end).N = median ([rs.N]);
        table(end).true_inliers = median ([rs.true_inliers]);
        table(end).seeds = numel (scenes);
        table(end).estimator = estimators{e};
        table(end).error = median (err);
        table(end).failures = sum (failed);
        residual = [rs.residual];
        residual(failed) = Inf;
        table(end).residual = median (residual);
        table(end).true_residual = median ([rs.true_residual]);
        table(end).ms = median ([rs.ms]);
        table(end).inliers = median ([rs.inliers]);
      endfor
    endfor
  endfor
  print_tables (table, estimators, methods, with_homest, threshold, calls);
endfunction

## One estimator's H on one scene, scored; the true H's residual beside it.
function runs = score (runs, scene, estimator, H, ms, inliers, U, truth, a, b, H_true)
  err = NaN;
  residual = NaN;
  true_residual = NaN;
  if (all (isfinite (H(:))) && any (truth))
    err = median (transfer (H, a(:, truth), b(:, truth)));
    residual = median (transfer (H, U(1:3, truth), U(4:6, truth)));
  endif
  if (all (isfinite (H_true(:))) && any (truth))
    true_residual = median (transfer (H_true, U(1:3, truth), U(4:6, truth)));
  endif
  runs(end+1).scene = scene;
  runs(end).estimator = estimator;
  runs(end).error = err;
  runs(end).residual = residual;
  runs(end).true_residual = true_residual;
  runs(end).ms = ms;
  runs(end).inliers = inliers;
  runs(end).N = columns (U);
  runs(end).true_inliers = sum (truth);
endfunction

## norm (b - dehomogenised (H * a)) for each column; a and b 3-by-n with w = 1. A point
## that H sends to infinity is infinitely far.
function d = transfer (H, a, b)
  p = H * a;
  d = sqrt ((p(1, :) ./ p(3, :) - b(1, :)) .^ 2 + (p(2, :) ./ p(3, :) - b(2, :)) .^ 2);
  d(! isfinite (d)) = Inf;
endfunction

function print_tables (table, estimators, methods, with_homest, threshold, calls)
  short = regexprep (estimators, '^USAC_', "");
  key_of = row_keys (table);
  keys = unique (key_of, "stable");
  printf ("threshold %.3g px of one-way transfer distance (every method but LMEDS, which sets its own); ", threshold);
  printf ("confidence 0.99, at most 10000 samples.\n");
  printf ("outliers: synthetic scenes their own share; planar pairs \"given\" as matched, ");
  printf ("else random matches added to that share of all (medians over the seeds).\n");
  if (! with_homest)
    printf ("homest is not on the path: OpenCV's methods only, no ratios.\n");
  endif
  printf ("\nError, px: median transfer distance of the true inliers' noise-free positions (synthetic), ");
  printf ("of the reference inliers' u1 mapped by the known H (graf), or their residual (box); ");
  printf ("(n) failures (no H, or above 3 px). Accurate: within 10 %% of the best OpenCV, no more failures.\n\n");
  columns_text = ["scene | outliers | N | true inliers | seeds", sprintf(" | %s", short{:}), ...
                  " | best OpenCV | fastest accurate OpenCV"];
  if (with_homest)
    columns_text = [columns_text " | homest / best, error | homest / fastest accurate, time"];
  endif
  markdown_header (columns_text, 5 + numel (short) + 2 + 2 * with_homest);
  misses = {};
  for q = 1:numel (keys)
    rows_of = table(strcmp (key_of, keys{q}));
    lead (rows_of(1));
    for r = rows_of
      printf (" %s |", error_text (r));
    endfor
    cv = rows_of(ismember ({rows_of.estimator}, methods));
    [best, b] = min ([cv.error]);
    accurate = [cv.error] <= 1.1 * best & [cv.failures] <= cv(b).failures;
    ms = [cv.ms];
    ms(! accurate) = Inf;
    [~, f] = min (ms);
    if (isfinite (best))
      printf (" %s | %s |", regexprep (cv(b).estimator, '^USAC_', ""), ...
              regexprep (cv(f).estimator, '^USAC_', ""));
    else
      printf (" | |");
    endif
    if (with_homest && isfinite (best))
      h = rows_of(strcmp ({rows_of.estimator}, "homest"));
      ratio_error = h.error / best;
      ratio_time = h.ms / cv(f).ms;
      miss_error = ! (ratio_error <= 1);
      miss_time = ! (ratio_time <= 0.5);
      printf (" %s (≤ 1)%s | %s (≤ 0.5)%s |", number_text (ratio_error, "%.3f"), ...
              merge (miss_error, " MISS", ""), number_text (ratio_time, "%.2f"), ...
              merge (miss_time, " MISS", ""));
      if (miss_error)
        misses{end+1} = sprintf ("%s %s error %s", rows_of(1).name, scenario (rows_of(1)), ...
                                 number_text (ratio_error, "%.3f"));
      endif
      if (miss_time)
        misses{end+1} = sprintf ("%s %s time %s", rows_of(1).name, scenario (rows_of(1)), ...
                                 number_text (ratio_time, "%.2f"));
      endif
    elseif (with_homest)
      printf (" | |");
    endif
    printf ("\n");
  endfor
  if (with_homest)
    printf ("\n%d of %d ratios miss their target%s\n", numel (misses), 2 * numel (keys), ...
            merge (isempty (misses), ".", [": " strjoin(misses, ", ")]));
  endif

  printf ("\nMedian time of one call, ms (%sOpenCV: amd64, one thread):\n\n", ...
          merge (with_homest, sprintf ("homest: %d calls, 32-bit Octave; ", calls), ""));
  wide_table (table, keys, short, @(r) number_text (r.ms, "%.2f"));
  printf ("\nMedian inliers each estimator reports:\n\n");
  wide_table (table, keys, short, @(r) number_text (r.inliers, "%.0f"));
  printf ("\nResidual, px: median transfer distance norm(u2 - H(u1)) of the true inliers as observed ");
  printf ("(true H: the known H's, where there is one; an H fitted to the noise can go below it):\n\n");
  wide_table (table, keys, short, @(r) number_text (r.residual, "%.3f"), ...
              @(r) number_text (r.true_residual, "%.3f"));
endfunction

## The row of the tables each entry of table belongs to: its name and outlier ratio.
function keys = row_keys (table)
  keys = cellfun (@(p, r) sprintf ("%s|%g", p, r), {table.name}, num2cell ([table.outlier_ratio]),
                  "UniformOutput", false);
endfunction

## One row per key, one column per estimator; with floor_text, a first column "true H".
function wide_table (table, keys, short, cell_text, floor_text)
  row_lead = @lead;
  if (nargin > 4)
    short = [{"true H"}, short];
    row_lead = @(r) lead (r, floor_text (r));
  endif
  markdown_header (["scene | outliers | N | true inliers | seeds", sprintf(" | %s", short{:})], ...
                   5 + numel (short));
  markdown_rows (table, keys, row_keys (table), row_lead, cell_text);
endfunction

## The row's first cells; more, where given, one cell after them.
function lead (r, more)
  printf ("| %s | %s | %d | %d | %d |", r.name, scenario (r), r.N, r.true_inliers, r.seeds);
  if (nargin > 1)
    printf (" %s |", more);
  endif
endfunction

function s = scenario (r)
  if (strncmp (r.name, "plane-", 6))
    s = sprintf ("%.0f %%", 100 * r.outlier_ratio);
  elseif (r.outlier_ratio == 0)
    s = "given";
  else
    s = sprintf ("+%.0f %%", 100 * r.outlier_ratio);
  endif
endfunction

## A scene and its truth as bench/homography_scenes.m writes them: U 6-by-N, truth the
## 1-by-N flags, a and b the 3-by-N pairs by which an H is scored, H the true H (NaN
## where none is known).
function [U, truth, a, b, H] = read_scene (base)
  xy = dlmread ([base ".txt"], " ", 1, 0)';
  U = [xy(1:2, :); ones(1, columns (xy)); xy(3:4, :); ones(1, columns (xy))];
  fid = fopen ([base ".truth"]);
  H = reshape (sscanf (fgetl (fid), "%f", 9), 3, 3);
  rows = fscanf (fid, "%f", [5, Inf]);
  fclose (fid);
  truth = logical (rows(1, :));
  one = ones (1, columns (rows));
  a = [rows(2:3, :); one];
  b = [rows(4:5, :); one];
endfunction
