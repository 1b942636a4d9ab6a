## fundest on a committed real pair (bench/realpairs/rubberwhale: objects moved on a table,
## 558 SIFT matches, 544 of them the reference inliers, at a few hundredths of a pixel) with
## random matches added to make 30 % of all. A few of those fall within the threshold and
## pull a least-squares fit of the inliers off the core; the fit at the inliers' noise
## scale must still find the core: over five seeds, the median of the reference inliers'
## median sqrt(Sampson error) under F stays near that of the matches as given.

%!test
%! here = fullfile (fileparts (which ("run_suites")), "..", "bench");
%! addpath (here);
%! unwind_protect
%!   [U, pair] = read_real_pair (fullfile (here, "realpairs", "rubberwhale.txt"));
%! unwind_protect_cleanup
%!   rmpath (here);
%! end_unwind_protect
%! ref = pair.reference_inlier;
%! F = fundest (U, "Seed", 0);
%! given = median (sqrt (epierr (F, U(:, ref))));
%! N = columns (U);
%! extra = round (N * 0.3 / 0.7);
%! errors = zeros (1, 5);
%! for seed = 1:5
%!   rand ("state", seed);
%!   R = [pair.size1(:); pair.size2(:)] .* rand (4, extra);
%!   V = [U, [R(1:2, :); ones(1, extra); R(3:4, :); ones(1, extra)]];
%!   w = warning ("off", "all");
%!   F = fundest (V, "Confidence", 0.99, "Seed", seed);
%!   warning (w);
%!   errors(seed) = median (sqrt (epierr (F, V(:, [ref, false(1, extra)]))));
%! endfor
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
%! here = fullfile (fileparts (which ("run_suites")), "..", "bench");
%! addpath (here);
%! unwind_protect
%!   [U, pair] = read_real_pair (fullfile (here, "realpairs", "basketball.txt"));
%! unwind_protect_cleanup
%!   rmpath (here);
%! end_unwind_protect
%! ref = pair.reference_inlier;
%! F = fundest (U, "Seed", 0);
%! given = median (sqrt (epierr (F, U(:, ref))));
%! N = columns (U);
%! errors = [];
%! for ratio = [0.3 0.6]
%!   extra = round (N * ratio / (1 - ratio));
%!   for seed = 1:8
%!     rand ("state", seed);
%!     R = [pair.size1(:); pair.size2(:)] .* rand (4, extra);
%!     V = [U, [R(1:2, :); ones(1, extra); R(3:4, :); ones(1, extra)]];
%!     w = warning ("off", "all");
%!     F = fundest (V, "Confidence", 0.99, "Seed", seed);
%!     warning (w);
%!     errors(end+1) = median (sqrt (epierr (F, V(:, [ref, false(1, extra)]))));
%!   endfor
%! endfor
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
