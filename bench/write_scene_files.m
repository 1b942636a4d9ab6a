## write_scene_files (folder, k, U, outlier_ratio, seed, F, inlier)
##
## Writes scene k of an estimator benchmark into folder: scene_NN.txt, a header line
## "N outlier_ratio seed" then N rows "x1 y1 x2 y2" (pixels) from the 6-by-N U; and
## scene_NN.truth, F (u1' * F * u2 = 0) as one row of 9 numbers, column-major, then one
## line per correspondence, 1 for an inlier, 0 for an outlier. NN is k with two digits.
function write_scene_files (folder, k, U, outlier_ratio, seed, F, inlier)
  base = fullfile (folder, sprintf ("scene_%02d", k));
  fid = fopen ([base ".txt"], "w");
  fprintf (fid, "%d %g %d\n", columns (U), outlier_ratio, seed);
  fprintf (fid, "%.17g %.17g %.17g %.17g\n", U([1 2 4 5], :));
  fclose (fid);
  fid = fopen ([base ".truth"], "w");
  fprintf (fid, "%.17g ", F(:)');
  fprintf (fid, "\n");
  fprintf (fid, "%d\n", inlier);
  fclose (fid);
endfunction
