## -*- texinfo -*-
## table = opencv_compare (scene_folder, results_file, threshold, repeats, calls)
##
## The estimator table of `make bench` and `make bench-opencv`: for each scene that
## bench/estimator_scenes.m wrote into scene_folder, the fundest MEX function and
## examples/ransac_fundamental.m run here beside OpenCV's results on the same scene
## (results_file, from bench/opencv_estimators.py, read with bench/opencv_results.m), all
## at the same threshold (pixels of sqrt(Sampson error), default 1.5; OpenCV's own
## threshold is converted as opencv_estimators.py explains). For each: the median time of
## one call (fundest: of calls calls, default 9; ransac_fundamental: of repeats calls,
## default 3, both in this Octave; OpenCV: of its calls in the amd64 root), the inliers
## it reports, and the median sqrt(Sampson error) of the true inliers under its F
## (epierr), with that of the true F as the floor, and the same of the noise-free points of
## the scene (two_view_scene without noise: how far the F is from the scene's geometry, where
## a fit to the noise does not pay). Then, per scene, fundest's ratios to
## the others against their targets, a miss marked MISS. Needs fundest and epierr and
## examples/ on the path. Prints both tables and returns the rows of the first.
function table = opencv_compare (scene_folder, results_file, threshold = 1.5, repeats = 3,
                                 calls = 9)
  results = opencv_results (results_file);
  files = dir (fullfile (scene_folder, "scene_*.txt"));
  table = struct ([]);
  printf ("threshold t = %.3g px of sqrt(Sampson error); OpenCV's ransacReprojThreshold: ", threshold);
  printf ("FM_RANSAC t*sqrt(2) = %.3g px (it tests the larger squared point-to-line distance),\n", ...
          threshold * sqrt (2));
  printf ("USAC_MAGSAC t = %.3g px (it tests the Sampson error); confidence 0.99, at most 10000 samples.\n", ...
          threshold);
  printf ("ms: median of one call (fundest: %d calls, ransac_fundamental: %d, 32-bit Octave; ", ...
          calls, repeats);
  printf ("OpenCV: 9, amd64, one thread).\nerror: median sqrt(Sampson error) of the true inliers under the F, px; ");
  printf ("geometry: the same of their noise-free positions.\n\n");
  printf ("| scene | N | outliers | estimator | median ms | inliers | error px | geometry px |\n");
  printf ("|---:|---:|---:|---|---:|---:|---:|---:|\n");
  for k = 1:numel (files)
    [U, F_true, truth, header] = read_scene (fullfile (scene_folder, files(k).name));
    scene = sscanf (files(k).name, "scene_%d.txt");
    clean = two_view_scene (header(1), header(3), 0, header(2));
    # one line per estimator: name, median ms, inliers, F (no spaces before the
    # parentheses: inside braces they would split an element in two)
    lines = {"true F", NaN, sum(truth), F_true};
    for r = results([results.scene] == scene)
      lines(end+1, :) = {["OpenCV " r.method], r.ms, r.inliers, r.F};
    endfor
    times = zeros (1, calls);
    for i = 1:calls
      tic;
      [F, inlier] = fundest (U, "Threshold", threshold, "Confidence", 0.99, "MaxSamples", 10000);
      times(i) = 1000 * toc;
    endfor
    lines(end+1, :) = {"fundest", median(times), sum(inlier), F};
    times = zeros (1, repeats);
    for i = 1:repeats
      tic;
      [F, inlier] = ransac_fundamental (U, threshold ^ 2);
      times(i) = 1000 * toc;
    endfor
    lines(end+1, :) = {"ransac_fundamental", median(times), sum(inlier), F};
    for i = 1:rows (lines)
      err = median (sqrt (epierr (lines{i, 4}, U(:, truth))));
      geometry = median (sqrt (epierr (lines{i, 4}, clean(:, truth))));
      printf ("| %d | %d | %.0f %% | %s | %s | %d | %.3f | %.4f |\n", scene, header(1), ...
              100 * header(2), lines{i, 1}, ms_text (lines{i, 2}), lines{i, 3}, err, geometry);
      table(end+1).scene = scene;
      table(end).N = header(1);
      table(end).outlier_ratio = header(2);
      table(end).estimator = lines{i, 1};
      table(end).ms = lines{i, 2};
      table(end).inliers = lines{i, 3};
      table(end).error = err;
      table(end).geometry = geometry;
    endfor
  endfor
  ratio_table (table);
endfunction

## fundest against the others, scene by scene; a ratio beyond its target (or missing,
## NaN) is marked MISS.
function ratio_table (table)
  # name, numerator, denominator, field, target, whether the ratio must be at most target,
  # format (errors with enough digits that a miss by a hair does not print as the target)
  ratios = {"fundest / USAC_MAGSAC, time", "fundest", "OpenCV USAC_MAGSAC", "ms", 0.5, true, "%.2f";
            "fundest / FM_RANSAC, time", "fundest", "OpenCV FM_RANSAC", "ms", 0.2, true, "%.3f";
            "ransac_fundamental / fundest, time", "ransac_fundamental", "fundest", "ms", 20, false, "%.1f";
            "fundest / USAC_MAGSAC, error", "fundest", "OpenCV USAC_MAGSAC", "error", 1, true, "%.4f"};
  printf ("\n| scene | N | outliers |");
  printf (" %s |", ratios{:, 1});
  printf ("\n|---:|---:|---:|%s\n", repmat ("---:|", 1, rows (ratios)));
  misses = 0;
  for scene = unique ([table.scene])
    rows_of = table([table.scene] == scene);
    printf ("| %d | %d | %.0f %% |", scene, rows_of(1).N, 100 * rows_of(1).outlier_ratio);
    for i = 1:rows (ratios)
      value = @(name) rows_of(strcmp ({rows_of.estimator}, name)).(ratios{i, 4});
      r = value (ratios{i, 2}) / value (ratios{i, 3});
      if (ratios{i, 6})
        sign = "≤"; met = r <= ratios{i, 5};
      else
        sign = "≥"; met = r >= ratios{i, 5};
      endif
      misses += ! met;
      printf ([" " ratios{i, 7} " (%s %g)%s |"], r, sign, ratios{i, 5}, merge (met, "", " MISS"));
    endfor
    printf ("\n");
  endfor
  printf ("\n%d of %d ratios miss their target.\n", misses, rows (ratios) * numel (unique ([table.scene])));
endfunction

## A scene and its truth as bench/estimator_scenes.m writes them.
function [U, F, inlier, header] = read_scene (file)
  fid = fopen (file);
  header = fscanf (fid, "%f", 3);
  fclose (fid);
  xy = dlmread (file, " ", 1, 0)';
  U = [xy(1:2, :); ones(1, columns (xy)); xy(3:4, :); ones(1, columns (xy))];
  fid = fopen (regexprep (file, '\.txt$', '.truth'));
  F = reshape (fscanf (fid, "%f", 9), 3, 3);
  inlier = logical (fscanf (fid, "%d")');
  fclose (fid);
endfunction

function s = ms_text (ms)
  if (isnan (ms))
    s = "";
  else
    s = sprintf ("%.1f", ms);
  endif
endfunction
