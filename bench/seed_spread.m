## -*- texinfo -*-
## table = seed_spread (scene_folder, results_file, threshold)
##
## The table of `make bench-seeds`: fundest beside every OpenCV method over many seeds of
## each synthetic configuration of the estimator benchmark (bench/estimator_scenes.m with
## seeds > 1 wrote scene_folder; bench/opencv_estimators.py --methods all wrote
## results_file). One seed a scene says little where the figures differ by a few per cent:
## the error of the noisy inliers moves by about 1 % from seed to seed, and the least of
## nine such figures is biased low. Per configuration and estimator, over the seeds: the
## median of the error (median sqrt(Sampson error) of the true inliers, px) and of the
## geometry (the same of their noise-free positions); then fundest's median over the best
## OpenCV method's median, and per seed how often fundest is above 1.02 of the least of the
## nine methods' errors and how often its geometry is the nearest. fundest runs with
## threshold (default 1.5 px), confidence 0.99, at most 10000 samples, Seed the scene's
## seed. Needs fundest, epierr and examples/ on the path; returns one row per
## configuration and estimator.
function table = seed_spread (scene_folder, results_file, threshold = 1.5)
  results = opencv_results (results_file);
  methods = unique ({results.method}, "stable");
  estimators = [{"fundest"}, methods];
  files = dir (fullfile (scene_folder, "scene_*.txt"));
  runs = struct ([]);
  for f = files'
    k = str2double (regexp (f.name, '\d+', "match", "once"));
    fid = fopen (fullfile (scene_folder, f.name));
    header = fscanf (fid, "%f", 3);
    fclose (fid);
    [N, ratio, seed] = deal (header(1), header(2), header(3));
    [U, ~, inlier] = two_view_scene (N, seed, 0.5, ratio);
    clean = two_view_scene (N, seed, 0, ratio)(:, inlier);
    F = fundest (U, "Threshold", threshold, "Confidence", 0.99, "MaxSamples", 10000, ...
                 "Seed", seed);
    Fs = {F};
    for m = methods
      Fs{end+1} = results([results.scene] == k & strcmp ({results.method}, m{1})).F;
    endfor
    for e = 1:numel (estimators)
      runs(end+1).N = N;
      runs(end).ratio = ratio;
      runs(end).seed = seed;
      runs(end).estimator = estimators{e};
      runs(end).error = median (sqrt (epierr (Fs{e}, U(:, inlier))));
      runs(end).geometry = median (sqrt (epierr (Fs{e}, clean)));
    endfor
  endfor

  table = struct ([]);
  printf ("Over the seeds: median error / median geometry, px (error: the true inliers; ");
  printf ("geometry: their noise-free positions)\n\n| N | outliers | seeds |");
  printf (" %s |", estimators{:});
  printf ("\n|---:|---:|---:|%s\n", repmat ("---:|", 1, numel (estimators)));
  configurations = unique ([[runs.N]' [runs.ratio]'], "rows")';
  for c = configurations
    in = [runs.N] == c(1) & [runs.ratio] == c(2);
    seeds = unique ([runs(in).seed]);
    printf ("| %d | %.0f %% | %d |", c(1), 100 * c(2), numel (seeds));
    for e = 1:numel (estimators)
      rs = runs(in & strcmp ({runs.estimator}, estimators{e}));
      table(end+1).N = c(1);
      table(end).outlier_ratio = c(2);
      table(end).estimator = estimators{e};
      table(end).error = median ([rs.error]);
      table(end).geometry = median ([rs.geometry]);
      printf (" %.4f / %.4f |", table(end).error, table(end).geometry);
    endfor
    printf ("\n");
  endfor

  printf ("\nfundest against OpenCV over the seeds:\n\n");
  printf ("| N | outliers | error / best method's | seeds above 1.02 of the least error |");
  printf (" geometry / best method's | seeds with the nearest geometry |\n|---:|---:|---:|---:|---:|---:|\n");
  for c = configurations
    rows_of = table([table.N] == c(1) & [table.outlier_ratio] == c(2));
    ours = rows_of(1);
    in = [runs.N] == c(1) & [runs.ratio] == c(2);
    seeds = unique ([runs(in).seed]);
    [error, geometry] = deal (zeros (numel (seeds), numel (estimators)));
    for e = 1:numel (estimators)
      rs = runs(in & strcmp ({runs.estimator}, estimators{e}));
      [~, order] = sort ([rs.seed]);
      error(:, e) = [rs(order).error]';
      geometry(:, e) = [rs(order).geometry]';
    endfor
    above = sum (error(:, 1) > 1.02 * min (error(:, 2:end), [], 2));
    nearest = sum (geometry(:, 1) <= min (geometry(:, 2:end), [], 2));
    printf ("| %d | %.0f %% | %.4f | %d of %d | %.3f | %d of %d |\n", c(1), 100 * c(2), ...
            ours.error / min ([rows_of(2:end).error]), above, numel (seeds), ...
            ours.geometry / min ([rows_of(2:end).geometry]), nearest, numel (seeds));
  endfor
endfunction
