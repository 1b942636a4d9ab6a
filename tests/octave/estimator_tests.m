## End-to-end tests of the example estimator built on the four MEX functions.

%!test
%! ## Robust estimation on a synthetic scene: 0.5 px noise, 30 % gross outliers.
%! [U, F_true, truth] = two_view_scene (400, 7, 0.5, 0.3);
%! [F, inlier] = ransac_fundamental (U, 1.5 ^ 2, 0.99, 3);
%! found = sum (inlier & truth);
%! assert (found / sum (truth) >= 0.95);       # recall
%! assert (found / sum (inlier) >= 0.95);      # precision
%! estimate = median (sqrt (epierr (F, U(:, truth))));
%! reference = median (sqrt (epierr (F_true, U(:, truth))));
%! assert (estimate <= 1.2 * reference);

%!test
%! ## 25 000 correspondences and a 0.5 px threshold: a contaminated sample's candidate has
%! ## fewer than 0.5 % inliers, so 1 - w^7 rounds to 1; the sample count must not collapse.
%! [U, F_true, truth] = two_view_scene (25000, 4, 0.1, 0.4);
%! [F, inlier] = ransac_fundamental (U, 0.5 ^ 2, 0.99, 5);
%! found = sum (inlier & truth);
%! assert (found / sum (truth) >= 0.95);       # recall
%! assert (found / sum (inlier) >= 0.95);      # precision
%! estimate = median (sqrt (epierr (F, U(:, truth))));
%! reference = median (sqrt (epierr (F_true, U(:, truth))));
%! assert (estimate <= 1.2 * reference);

%!test
%! ## Exact data: the first sample fits all, w = 1 asks for no more, yet the fewest are drawn.
%! [U, F_true] = two_view_scene (50, 3);
%! [F, inlier, iterations] = ransac_fundamental (U, 0.5 ^ 2, 0.99, 2);
%! assert (all (inlier) && iterations == 10);

%!test
%! ## Seven exact correspondences: one candidate is the true F up to scale.
%! [U, F_true] = two_view_scene (7, 11);
%! Fs = seven_point (U);
%! assert (any (arrayfun (@(k) min (norm (Fs(:,:,k) - F_true, "fro"),
%!                                  norm (Fs(:,:,k) + F_true, "fro")), 1:size (Fs, 3)) < 1e-8));

%!test
%! ## The eight-point fit on exact data recovers F, with rank 2.
%! [U, F_true] = two_view_scene (20, 5);
%! F = eight_point (U);
%! assert (min (norm (F - F_true, "fro"), norm (F + F_true, "fro")) < 1e-8);
%! assert (svd (F)(3) < 1e-12);

%!test
%! ## A fixed seed makes a run reproducible.
%! U = two_view_scene (200, 2, 0.5, 0.3);
%! [F1, in1, it1] = ransac_fundamental (U, 2.25, 0.99, 8);
%! [F2, in2, it2] = ransac_fundamental (U, 2.25, 0.99, 8);
%! assert (isequal (F1, F2) && isequal (in1, in2) && it1 == it2);

%!function where = error_line (f)
%!  try
%!    f ();
%!    where = "";
%!  catch err
%!    where = regexp (err.message, "line \\d+", "match", "once");
%!  end_try_catch
%!endfunction

%!test
%! file = [tempname() ".txt"];
%! fid = fopen (file, "w");
%! fprintf (fid, "# x1 y1 x2 y2 label\n1 2 3 4 1\n\n5.5 6 7 8e1 0\n");
%! fclose (fid);
%! U = read_correspondences (file);
%! assert (U, [1 5.5; 2 6; 1 1; 3 7; 4 80; 1 1]);
%! fid = fopen (file, "w");
%! fprintf (fid, "1 2 3 4\n1 2 x 4\n");
%! fclose (fid);
%! assert (error_line (@() read_correspondences (file)), "line 2");
%! delete (file);

%!error <cannot open> read_correspondences ("/nonexistent/points.txt")
