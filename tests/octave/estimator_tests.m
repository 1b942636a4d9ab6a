## End-to-end tests of the example estimator built on the four MEX functions.

%!function expect_close_to_truth (F, inlier, U, F_true, truth)
%!  ## Recall and precision of the inliers, and the error of the true inliers under F
%!  ## within 20 % of that under the true F.
%!  found = sum (inlier & truth);
%!  assert (found / sum (truth) >= 0.95);
%!  assert (found / sum (inlier) >= 0.95);
%!  estimate = median (sqrt (epierr (F, U(:, truth))));
%!  reference = median (sqrt (epierr (F_true, U(:, truth))));
%!  assert (estimate <= 1.2 * reference);
%!endfunction

%!test
%! ## Robust estimation on a synthetic scene: 0.5 px noise, 30 % gross outliers.
%! [U, F_true, truth] = two_view_scene (400, 7, 0.5, 0.3);
%! [F, inlier] = ransac_fundamental (U, 1.5 ^ 2, 0.99, 3);
%! expect_close_to_truth (F, inlier, U, F_true, truth);

%!test
%! ## 25 000 correspondences, half of them outliers, 0.05 px noise, a 0.2 px threshold: a
%! ## contaminated sample's candidate has well under 0.5 % inliers, so 1 - w^7 rounds to 1;
%! ## the sample count must not collapse to the first samples.
%! [U, F_true, truth] = two_view_scene (25000, 4, 0.05, 0.5);
%! [F, inlier] = ransac_fundamental (U, 0.2 ^ 2, 0.99, 5);
%! expect_close_to_truth (F, inlier, U, F_true, truth);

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

%!test
%! ## The scene and the samples come from local_random: the caller's rand and randn keep
%! ## their state, and the same seed gives the same scene.
%! rand ("state", 5); randn ("state", 6);
%! before = {rand("state"), randn("state")};
%! [U1, F1] = two_view_scene (100, 9, 0.5, 0.2);
%! ransac_fundamental (U1, 2.25, 0.99, 4);
%! assert (isequal ({rand("state"), randn("state")}, before));
%! [U2, F2] = two_view_scene (100, 9, 0.5, 0.2);
%! assert (isequal (U1, U2) && isequal (F1, F2));
%! assert (! isequal (U1, two_view_scene (100, 10, 0.5, 0.2)));

%!test
%! ## One stream drawn in two calls is the stream drawn at once; the values lie in [0, 1).
%! [u, state] = local_random (local_random (3), 1000);
%! [a, s] = local_random (local_random (3), 357);
%! b = local_random (s, 643);
%! assert (isequal ([a b], u));
%! assert (all (u >= 0 & u < 1) && abs (mean (u) - 0.5) < 0.05);
%! assert (! isequal (local_random (local_random (4), 10), u(1:10)));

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
