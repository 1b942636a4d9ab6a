## -*- texinfo -*-
## homography_bench_check (folder)
##
## The homography benchmark's own check, at a tiny size (ctest bench.homographies): the
## scenes bench/homography_scenes.m writes into folder (N = 100 and 400, the planar pairs
## with one seed) and the scoring of bench/homography_compare.m. Fails (error) when
## - in the files written, a synthetic scene's pairs a -> b, or a known-H pair's reference
##   inliers, are not carried onto each other by the H of the truth file (the H written,
##   or its direction, wrong);
## - fewer than 95 % of the true inliers, or more than 5 % of a synthetic scene's outliers,
##   lie within 2 px of the true H as observed (noise, outliers or flags wrong);
## - the compare, given the true H as one method's result and its transpose as another's,
##   does not score the first 0 px and the second a failure on every synthetic row, or
##   puts the true H's own residual above 1.5 px (0.5 px noise gives about 0.8).
function homography_bench_check (folder)
  threshold = 2;
  scenes = homography_scenes (folder, 1, fullfile (fileparts (mfilename ("fullpath")), ...
                                                   "planarpairs"), 1, [100 400]);
  if (! any (strcmp ({scenes.name}, "graf")) || ! any (strcmp ({scenes.kind}, "consensus")))
    error ("homography_bench_check: the planar pairs are missing");
  endif
  results = zeros (0, 13);
  for s = scenes
    [s.U, s.H, s.inlier, s.a, s.b] = read_files (fullfile (folder, sprintf ("scene_%02d", s.number)));
    known = ! strcmp (s.kind, "consensus");
    if (known)
      exact = transfer (s.H, s.a, s.b);
      if (strcmp (s.kind, "synthetic"))
        check (max (exact) < 1e-6, s, "the noise-free pairs are not on the true H");
      else
        check (max (exact(s.inlier)) < 1e-6, s, "the reference pairs are not on the known H");
      endif
      near = transfer (s.H, s.U(1:3, :), s.U(4:6, :)) < threshold;
      check (mean (near(s.inlier)) >= 0.95, s, "true inliers far from the true H");
      if (any (! s.inlier) && strcmp (s.kind, "synthetic"))
        check (mean (near(! s.inlier)) <= 0.05, s, "outliers near the true H");
      endif
      results(end+1, :) = [s.number 5 1 sum(s.inlier) s.H(:)'];     # as USAC_MAGSAC
      results(end+1, :) = [s.number 1 1 sum(s.inlier) s.H'(:)'];    # as RANSAC
    else
      results(end+1:end+2, :) = [s.number 5 1 0 NaN(1, 9); s.number 1 1 0 NaN(1, 9)];
    endif
  endfor
  file = fullfile (folder, "check_results.txt");
  dlmwrite (file, results, " ", "precision", "%.17g");
  table = homography_compare (folder, file, threshold, 1);
  synthetic = strncmp ({table.name}, "plane-", 6);
  right = table(synthetic & strcmp ({table.estimator}, "USAC_MAGSAC"));
  wrong = table(synthetic & strcmp ({table.estimator}, "RANSAC"));
  if (numel (right) != 6 || any ([right.error] > 1e-9) || any ([right.failures]))
    error ("homography_bench_check: the true H is not scored 0 px");
  endif
  if (numel (wrong) != 6 || any ([wrong.failures] != [wrong.seeds]))
    error ("homography_bench_check: the transposed H is not scored a failure");
  endif
  if (any ([right.true_residual] > 1.5))
    error ("homography_bench_check: the true H's residual is %g px", max ([right.true_residual]));
  endif
  printf ("homography_bench_check: %d scenes passed\n", numel (scenes));
endfunction

function check (ok, s, what)
  if (! ok)
    error ("homography_bench_check: scene %d (%s, %g): %s", s.number, s.name, ...
           s.outlier_ratio, what);
  endif
endfunction

## What bench/homography_scenes.m wrote for a scene, read back as the compare reads it.
function [U, H, inlier, a, b] = read_files (base)
  fid = fopen ([base ".txt"]);
  fgetl (fid);
  xy = fscanf (fid, "%f", [4, Inf]);
  fclose (fid);
  one = ones (1, columns (xy));
  U = [xy(1:2, :); one; xy(3:4, :); one];
  fid = fopen ([base ".truth"]);
  H = reshape (sscanf (fgetl (fid), "%f", 9), 3, 3);
  rows = fscanf (fid, "%f", [5, Inf]);
  fclose (fid);
  inlier = logical (rows(1, :));
  a = [rows(2:3, :); one];
  b = [rows(4:5, :); one];
endfunction

function d = transfer (H, a, b)
  p = H * a;
  d = sqrt ((p(1, :) ./ p(3, :) - b(1, :)) .^ 2 + (p(2, :) ./ p(3, :) - b(2, :)) .^ 2);
endfunction
