## -*- texinfo -*-
## table = opencv_compare (scene_folder, results_file, threshold, repeats)
##
## The table of `make bench-opencv`: for each scene that bench/estimator_scenes.m wrote
## into scene_folder, OpenCV's results (results_file, from bench/opencv_estimators.py, read
## with bench/opencv_results.m) beside examples/ransac_fundamental.m run here on the same
## scene, at the same threshold (pixels of sqrt(Sampson error), default 1.5). For each:
## the median time of one call (OpenCV: of 9 calls in the amd64 root; ours: of repeats
## calls, default 3, in this Octave), the inliers it reports, and the median
## sqrt(Sampson error) of the true inliers under its F (epierr), with that of the true F
## as the floor. Needs the epierr MEX function and examples/ on the path. Prints the table
## and returns its rows as a struct array.
function table = opencv_compare (scene_folder, results_file, threshold = 1.5, repeats = 3)
  results = opencv_results (results_file);
  files = dir (fullfile (scene_folder, "scene_*.txt"));
  table = struct ([]);
  printf ("threshold %.2g px; times are medians of one call; error: median sqrt(Sampson) of the true inliers\n\n", ...
          threshold);
  printf ("| scene | N | outliers | estimator | median ms | inliers | error px |\n");
  printf ("|---:|---:|---:|---|---:|---:|---:|\n");
  for k = 1:numel (files)
    [U, F_true, truth, header] = read_scene (fullfile (scene_folder, files(k).name));
    scene = sscanf (files(k).name, "scene_%d.txt");
    # one line per estimator: name, median ms, inliers, F (no spaces before the
    # parentheses: inside braces they would split an element in two)
    lines = {"true F", NaN, sum(truth), F_true};
    for r = results([results.scene] == scene)
      lines(end+1, :) = {["OpenCV " r.method], r.ms, r.inliers, r.F};
    endfor
    times = zeros (1, repeats);
    for i = 1:repeats
      tic;
      [F, inlier] = ransac_fundamental (U, threshold ^ 2);
      times(i) = 1000 * toc;
    endfor
    lines(end+1, :) = {"ransac_fundamental", median(times), sum(inlier), F};
    for i = 1:rows (lines)
      err = median (sqrt (epierr (lines{i, 4}, U(:, truth))));
      printf ("| %d | %d | %.0f %% | %s | %s | %d | %.3f |\n", scene, header(1), ...
              100 * header(2), lines{i, 1}, ms_text (lines{i, 2}), lines{i, 3}, err);
      table(end+1).scene = scene;
      table(end).N = header(1);
      table(end).outlier_ratio = header(2);
      table(end).estimator = lines{i, 1};
      table(end).ms = lines{i, 2};
      table(end).inliers = lines{i, 3};
      table(end).error = err;
    endfor
  endfor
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
