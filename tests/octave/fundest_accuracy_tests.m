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

%!function s = ifelse_plane (plane)
%!  s = "";
%!  if (plane)
%!    s = ", plane-dominant";
%!  endif
%!endfunction

%!test
%! ## N, outlier ratio, MaxSamples, plane-dominant
%! scenes = [50 0 1e4 0; 400 0.3 1e4 0; 2000 0.6 1e4 0; 10000 0.3 1e4 0; 10000 0.6 1e4 0;
%!           500 0.7 1e5 0; 1000 0.3 1e4 1];
%! printf ("\n");
%! for s = 1:rows (scenes)
%!   est = zeros (1, 20); floor_ = zeros (1, 20);
%!   for seed = 1:20
%!     if (scenes(s, 4))
%!       [U, F_true, truth] = plane_scene (scenes(s, 1), seed);
%!     else
%!       [U, F_true, truth] = two_view_scene (scenes(s, 1), seed, 0.5, scenes(s, 2));
%!     endif
%!     F = fundest (U, "MaxSamples", scenes(s, 3));
%!     est(seed) = median (sqrt (epierr (F, U(:, truth))));
%!     floor_(seed) = median (sqrt (epierr (F_true, U(:, truth))));
%!   endfor
%!   printf ("N %5d, outliers %2.0f %%%s: median error %.4f px, true F %.4f px, worst seed %.2f x\n",
%!           scenes(s, 1), 100 * scenes(s, 2), ifelse_plane (scenes(s, 4)), median (est),
%!           median (floor_), max (est ./ floor_));
%!   assert (all (est <= 3));
%!   assert (median (est) <= 1.05 * median (floor_));
%! endfor

