## fundest on synthetic scenes with a known F, 20 seeds each: no failure (median
## sqrt(Sampson error) of the true inliers under the estimate above 3 px), and the median
## over the seeds of that figure within 5 % of the same under the true F.

%!function [U, F, inlier] = plane_scene (N, seed)
%!  ## 80 % of the inliers on one plane, 30 % outliers, 0.5 px noise.
%!  rand ("state", seed); randn ("state", seed);
%!  K = [800 0 320; 0 800 240; 0 0 1]; a = 0.15;
%!  R = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)]; t = [-1; 0.1; 0.05];
%!  X = [4 * (rand (2, N) - 0.5); 4 + 4 * rand(1, N)];
%!  onplane = rand (1, N) < 0.8;
%!  X(3, onplane) = 6 + 0.3 * X(1, onplane) - 0.2 * X(2, onplane);
%!  x1 = K * X; x2 = K * (R * X + t);
%!  U = [x1 ./ x1(3,:); x2 ./ x2(3,:)];
%!  U([1 2 4 5], :) += 0.5 * randn (4, N);
%!  inlier = true (1, N);
%!  inlier(randperm (N, round (0.3 * N))) = false;
%!  U([1 2 4 5], ! inlier) = [640; 480; 640; 480] .* rand (4, sum (! inlier));
%!  tx = [0 -t(3) t(2); t(3) 0 -t(1); -t(2) t(1) 0];
%!  F = (inv (K)' * tx * R * inv (K))';
%!  F /= norm (F, "fro");
%!endfunction

%!function [U, F, inlier, copies] = scene_of_kind (kind, N, seed, outliers)
%!  ## The scene of a row of the table; copies: for kind 7, the repeated column and its
%!  ## copies (these are left out of the error figures), else empty.
%!  copies = [];
%!  if (kind == 1)
%!    [U, F, inlier] = plane_scene (N, seed);
%!    return;
%!  endif
%!  [U, F, inlier] = two_view_scene (N, seed, 0.5, outliers);
%!  out = find (! inlier);
%!  state = local_random (1000 + seed);
%!  [u, state] = local_random (state, 4 * numel (out));
%!  signs = reshape (2 * (u > 0.5) - 1, 4, numel (out));
%!  switch (kind)
%!    case 2    # one outlier far away
%!      U([1 2 4 5], out(1)) = 1e10;
%!    case 3    # every outlier far away
%!      U([1 2 4 5], out) = 1e8 * signs;
%!    case 4
%!      U([1 2 4 5], out(1)) = 1e100;
%!    case 5    # every outlier at a magnitude from 1 to 1e300
%!      u = local_random (state, 4 * numel (out));
%!      U([1 2 4 5], out) = signs .* 10 .^ (300 * reshape (u, 4, numel (out)));
%!    case 6    # a tenth of the correspondences far, the other outliers in the image
%!      far = out(1:round (N / 10));
%!      u = local_random (state, 4 * numel (far));
%!      U([1 2 4 5], far) = signs(:, 1:numel (far)) .* 10 .^ (300 * reshape (u, 4, numel (far)));
%!    case 7    # one inlier repeated, the copies 90 % of the inliers
%!      first = find (inlier, 1);
%!      copies = [first, N + (1:9 * sum (inlier))];
%!      U(:, copies) = repmat (U(:, first), 1, numel (copies));
%!      inlier(copies(2:end)) = false;
%!  endswitch
%!endfunction

%!test
%! ## N, outlier ratio, MaxSamples, kind: 0 general, 1 plane-dominant, 2 to 6 outliers far
%! ## outside the image, 7 one correspondence repeated
%! scenes = [50 0 1e4 0; 400 0.3 1e4 0; 2000 0.6 1e4 0; 10000 0.3 1e4 0; 10000 0.6 1e4 0;
%!           500 0.7 1e5 0; 1000 0.3 1e4 1; 500 0.1 1e4 2; 500 0.1 1e4 3; 500 0.1 1e4 4;
%!           500 0.1 1e4 5; 1000 0.3 1e4 6; 300 0.3 1e4 7];
%! kinds = {"", ", plane-dominant", ", one outlier at 1e10", ", outliers at +-1e8", ...
%!          ", one outlier at 1e100", ", outliers up to 1e300", ", 10 %% far up to 1e300", ...
%!          ", one inlier repeated (90 %% of the inliers)"};
%! printf ("\n");
%! for s = 1:rows (scenes)
%!   est = zeros (1, 20); floor_ = zeros (1, 20);
%!   for seed = 1:20
%!     [U, F_true, truth, copies] = scene_of_kind (scenes(s, 4), scenes(s, 1), seed, scenes(s, 2));
%!     [F, inliers, report] = fundest (U, "MaxSamples", scenes(s, 3));
%!     ## Every sample drawn either gives the models scored or is counted as turned down.
%!     kept = report.samples - report.rejected_samples - report.unoriented_samples;
%!     assert (kept <= report.models && report.models <= 3 * kept);
%!     est(seed) = median (sqrt (epierr (F, U(:, truth))));
%!     floor_(seed) = median (sqrt (epierr (F_true, U(:, truth))));
%!     if (! isempty (copies))
%!       ## Every copy is flagged as the correspondence it repeats.
%!       assert (all (inliers(copies) == inliers(copies(1))));
%!     endif
%!   endfor
%!   printf (["N %5d, outliers %2.0f %%" kinds{scenes(s, 4) + 1} ": median error %.4f px, " ...
%!            "true F %.4f px, worst seed %.2f x\n"], scenes(s, 1), 100 * scenes(s, 2),
%!           median (est), median (floor_), max (est ./ floor_));
%!   assert (all (est <= 3));
%!   assert (median (est) <= 1.05 * median (floor_));
%! endfor

%!test
%! ## Data that no good model explains, where the SPRT turns down every candidate though many
%! ## fit eight correspondences or more: fundest returns the best it found by MSAC cost, not
%! ## "No model". Random correspondences (every seven-point candidate of them fits at least
%! ## eight within 1.5 px), and 90 % outliers, past what the samples drawn can beat. The last
%! ## rows: 70 % of the correspondences on one line in both images, so that most samples give
%! ## no candidate; the report counts each of them.
%! state = local_random (5);
%! [u, state] = local_random (state, 4000);
%! uniform = [640; 480; 1; 640; 480; 1] .* [reshape(u, 4, 1000)(1:2, :); ones(1, 1000);
%!                                           reshape(u, 4, 1000)(3:4, :); ones(1, 1000)];
%! [Us, Fs] = two_view_scene (300, 2, 0.5, 0);
%! t = 1:700;
%! online = [Us, [t / 2; 100 + t / 4; ones(1, 700); 50 + t / 3; 400 - t / 5; ones(1, 700)]];
%! cases = {"random correspondences", uniform, 1e4, 0;
%!          "90 % outliers, seed 1", two_view_scene(1000, 1, 0.5, 0.9), 1e5, 0;
%!          "90 % outliers, seed 3", two_view_scene(1000, 3, 0.5, 0.9), 1e5, 0;
%!          "90 % outliers, seed 5", two_view_scene(1000, 5, 0.5, 0.9), 1e5, 0;
%!          "general scene", Us, 1e4, 0;
%!          "70 % on one line", online, 1e4, 1};
%! ## Every candidate of 20 samples of the random data has at least eight inliers.
%! fits = [];
%! for k = 1:20
%!   Fk = seven_point (uniform(:, 7 * k + (1:7)));
%!   for c = 1:size (Fk, 3)
%!     fits(end + 1) = sum (epierr (Fk(:,:,c), uniform) < 1.5 ^ 2);
%!   endfor
%! endfor
%! assert (min (fits) >= 8);
%! for k = 1:rows (cases)
%!   [name, U, most, lined] = cases{k, :};
%!   [F, inliers, report] = fundest (U, "MaxSamples", most);
%!   assert (sum (inliers) >= 8 && isequal (inliers, epierr (F, U) < 1.5 ^ 2), name);
%!   assert (report.inliers, sum (inliers));
%!   if (lined)
%!     assert (report.rejected_samples > report.samples / 4, name);
%!   else
%!     assert (report.rejected_samples, 0, name);
%!   endif
%!   assert (report.rejected_samples <= report.samples);
%! endfor

%!function [U, inlier] = homography_scene (N, seed, outliers, kind)
%!  ## The scene of plane_scene with every point on the plane ("plane"), or seen by a camera
%!  ## that only rotated ("rotation"): one homography maps all inliers.
%!  rand ("state", seed); randn ("state", seed);
%!  K = [800 0 320; 0 800 240; 0 0 1]; a = 0.15;
%!  R = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)]; t = [-1; 0.1; 0.05];
%!  X = [4 * (rand (2, N) - 0.5); 4 + 4 * rand(1, N)];
%!  if (strcmp (kind, "plane"))
%!    X(3, :) = 6 + 0.3 * X(1, :) - 0.2 * X(2, :);
%!  else
%!    t(:) = 0;
%!  endif
%!  x1 = K * X; x2 = K * (R * X + t);
%!  U = [x1 ./ x1(3,:); x2 ./ x2(3,:)];
%!  U([1 2 4 5], :) += 0.5 * randn (4, N);
%!  inlier = rand (1, N) >= outliers;
%!  U([1 2 4 5], ! inlier) = [640; 480; 640; 480] .* rand (4, sum (! inlier));
%!endfunction

%!function text = ifelse_text (condition, yes, no)
%!  if (condition)
%!    text = yes;
%!  else
%!    text = no;
%!  endif
%!endfunction

%!test
%! ## Whether the inliers determine F: not where one homography explains (nearly) all of
%! ## them, a plane or a camera that only rotated, where F is one of the family [e]x H; then
%! ## a warning says so, which callers can turn off by its identifier (where the host takes
%! ## identifiers: all but the glnx86 form). 80 % of the inliers on one plane still
%! ## determine F (the accuracy table above recovers it).
%! id = "epipolar:fundest:notDetermined";
%! with_ids = isempty (regexp (computer (), '^i[3-6]86-', 'once'));
%! cases = {"plane, 30 % outliers",            homography_scene(500, 1, 0.3, "plane"),    false;
%!          "plane, 60 % outliers",            homography_scene(2000, 2, 0.6, "plane"),   false;
%!          "rotation only, 30 % outliers",    homography_scene(500, 3, 0.3, "rotation"), false;
%!          "rotation only, no outliers",      homography_scene(300, 4, 0, "rotation"),   false;
%!          "general scene, 30 % outliers",    two_view_scene(500, 5, 0.5, 0.3),          true;
%!          "general scene, 60 % outliers",    two_view_scene(2000, 6, 0.5, 0.6),         true;
%!          "80 % of the inliers on a plane",  plane_scene(1000, 7),                      true};
%! state = warning ();
%! unwind_protect
%!   for k = 1:rows (cases)
%!     [name, U, determined] = cases{k, :};
%!     warning ("on", id);
%!     lastwarn ("");
%!     [F, inliers, report] = fundest (U);
%!     [message, identifier] = lastwarn ();
%!     assert (report.determined, determined, name);
%!     assert (islogical (report.determined), name);
%!     share = report.homography_inliers / report.inliers;
%!     assert (determined == (share <= 0.9), name);
%!     assert (isempty (message), determined, name);
%!     if (! determined)
%!       assert (! isempty (strfind (message, "do not determine F")), name);
%!       assert (identifier, ifelse_text (with_ids, id, ""), name);
%!       if (with_ids)
%!         warning ("off", id);
%!         lastwarn ("");
%!         [F2, inliers2] = fundest (U);
%!         assert (isempty (lastwarn ()) && isequal (F2, F) && isequal (inliers2, inliers), name);
%!       endif
%!     endif
%!   endfor
%! unwind_protect_cleanup
%!   warning (state);
%! end_unwind_protect
