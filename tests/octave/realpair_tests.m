## fundest on a committed real pair (bench/realpairs/rubberwhale: objects moved on a table,
## 558 SIFT matches, 544 of them the reference inliers, at a few hundredths of a pixel) with
## random matches added to make 30 % of all. A few of those fall within the threshold and
## pull a least-squares fit of the inliers off the core; the fit at the inliers' noise
## scale must still find the core: over five seeds, the median of the reference inliers'
## median sqrt(Sampson error) under F stays near that of the matches as given.

%!function [U, pair, given] = pair_as_given (name)
%!  ## A committed real pair, and the median sqrt(Sampson error) of its reference inliers
%!  ## under fundest's F of the matches as given.
%!  here = fullfile (fileparts (which ("run_suites")), "..", "bench");
%!  addpath (here);
%!  unwind_protect
%!    [U, pair] = read_real_pair (fullfile (here, "realpairs", [name ".txt"]));
%!  unwind_protect_cleanup
%!    rmpath (here);
%!  end_unwind_protect
%!  F = fundest (U, "Seed", 0);
%!  given = median (sqrt (epierr (F, U(:, pair.reference_inlier))));
%!endfunction

%!function error = with_random_matches (U, pair, ratio, seed)
%!  ## The same figure under fundest's F once random matches (uniform in each image, from
%!  ## rand's state seed) make the share ratio of all.
%!  N = columns (U);
%!  extra = round (N * ratio / (1 - ratio));
%!  rand ("state", seed);
%!  R = [pair.size1(:); pair.size2(:)] .* rand (4, extra);
%!  V = [U, [R(1:2, :); ones(1, extra); R(3:4, :); ones(1, extra)]];
%!  w = warning ("off", "all");
%!  F = fundest (V, "Confidence", 0.99, "Seed", seed);
%!  warning (w);
%!  error = median (sqrt (epierr (F, V(:, [pair.reference_inlier, false(1, extra)]))));
%!endfunction

%!test
%! [U, pair, given] = pair_as_given ("rubberwhale");
%! errors = arrayfun (@(seed) with_random_matches (U, pair, 0.3, seed), 1:5);
%! assert (given < 0.04);
%! assert (median (errors) < 1.5 * given, sprintf ("%.3f ", errors));

## bench/realpairs/basketball (an optical-flow pair: small camera motion, moving players; 303
## SIFT matches, 256 of them the reference inliers) with random matches added to make 30 %
## and 60 % of all. Those within the threshold, with the players' matches, let an F that
## spreads the inliers' residuals evenly over the band beat the core's in MSAC and in the
## least squares; the fit of the marginal loss must find the core again: over eight seeds
## each, the median of the reference inliers' median sqrt(Sampson error) under F stays within
## 35 % of that of the matches as given (the least-squares fit alone: 46 %).
%!test
%! [U, pair, given] = pair_as_given ("basketball");
%! errors = [arrayfun(@(seed) with_random_matches (U, pair, 0.3, seed), 1:8), ...
%!           arrayfun(@(seed) with_random_matches (U, pair, 0.6, seed), 1:8)];
%! assert (given < 0.3);
%! assert (median (errors) < 1.35 * given, sprintf ("%.3f ", errors));

## ... but Gaussian inliers keep their least-squares fit: on these two scenes the loss's
## trial fit moves the model past its first gate, and the fit on all the inliers, kept, would
## put F nearly twice as far from the scene's geometry as the least-squares fit of the same
## inliers.
%!test
%! here = fullfile (fileparts (which ("run_suites")), "..", "bench");
%! addpath (here);
%! unwind_protect
%!   for seed = [203 217]
%!     [U, ~, inlier] = two_view_scene (400, seed, 0.5, 0.6);
%!     clean = two_view_scene (400, seed, 0, 0.6)(:, inlier);
%!     [F, in] = fundest (U, "Confidence", 0.99, "Seed", seed);
%!     G = sampson_refit (U(:, logical (in)), F);
%!     geometry = @(F) median (sqrt (epierr (F, clean)));
%!     assert (geometry (F) < 1.1 * geometry (G), sprintf ("seed %d: %.4f against %.4f", ...
%!             seed, geometry (F), geometry (G)));
%!   endfor
%! unwind_protect_cleanup
%!   rmpath (here);
%! end_unwind_protect

## bench/realpairs/chess08 (the chessboard rig, 158 SIFT matches, 95 of them within the
## threshold of the rig's calibrated F): the board's repeated pattern gives wrong matches
## near the epipolar lines. One of them inside the threshold, at the price of a right one
## just past it, is the truncated cost's optimum, and the least-squares fit spreads the
## inliers' residuals evenly without a tail past three deviations; the fit at three
## deviations finds the core and makes the data likelier. Over six seeds, the reference
## inliers' median sqrt(Sampson error) under F stays below 0.2 px (the least-squares fit:
## 0.24).
%!test
%! here = fullfile (fileparts (which ("run_suites")), "..", "bench");
%! addpath (here);
%! unwind_protect
%!   [U, pair] = read_real_pair (fullfile (here, "realpairs", "chess08.txt"));
%! unwind_protect_cleanup
%!   rmpath (here);
%! end_unwind_protect
%! w = warning ("off", "all");
%! for seed = 0:5
%!   F = fundest (U, "Seed", seed);
%!   error = median (sqrt (epierr (F, U(:, pair.reference_inlier))));
%!   assert (error < 0.2, sprintf ("seed %d: %.3f", seed, error));
%! endfor
%! warning (w);

## bench/realpairs/chess03 (the chessboard rig, 195 SIFT matches, 112 within the threshold
## of the rig's F): the board fills much of the view, and a pose 7 degrees off explains 96
## of those and about 20 wrong matches, at a truncated cost 4 % above the true pose's. The
## raw candidates of the true pose score up to 30 % above the best raw one of the other, so
## only the refit of candidates near the best finds it: on 7 of 10 seeds essest's pose is
## within 1 degree of the rig's (4 of 10 without).
%!test
%! here = fullfile (fileparts (which ("run_suites")), "..");
%! addpath (fullfile (here, "bench"), fullfile (here, "examples"));
%! unwind_protect
%!   [U, pair] = read_real_pair (fullfile (here, "bench", "realpairs", "chess03.txt"));
%!   rig = read_rig (fullfile (here, "bench", "realpairs", "chess.rig"));
%! unwind_protect_cleanup
%!   rmpath (fullfile (here, "bench"), fullfile (here, "examples"));
%! end_unwind_protect
%! right = 0;
%! for seed = 0:9
%!   [E, inliers] = essest (U, rig.K1, rig.K2, "Seed", seed);
%!   R = relpose (E, U(:, inliers), rig.K1, rig.K2);
%!   right += acosd (min (1, (trace (R' * rig.R) - 1) / 2)) < 1;
%! endfor
%! assert (right >= 7, sprintf ("%d of 10 seeds within 1 degree", right));
