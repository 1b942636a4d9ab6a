% [F, inlier, iterations] = ransac_fundamental (U, threshold, confidence, seed)
%
% Robust estimate of the fundamental matrix (u1' * F * u2 = 0) from correspondences U
% (6-by-N, pixels, w = 1) of which some are gross outliers. Random samples of seven are
% solved with seven_point; every candidate is scored with epierr, and correspondences
% whose Sampson error is below threshold (squared pixels, default 2.25, that is 1.5 px)
% count as its inliers. The number of samples adapts to the best inlier ratio w found so
% far: log(1 - confidence) / log(1 - w^7), confidence defaulting to 0.99, at least 10 and
% at most 10000.
% The best candidate's inliers are then refitted with eight_point, twice. inlier is the
% logical 1-by-N row of the final inliers. seed (default 1) makes a run reproducible; the
% samples come from local_random, so the caller's random generators are left as they were.
function [F, inlier, iterations] = ransac_fundamental (U, threshold, confidence, seed)
  if (nargin < 2)
    threshold = 2.25;
  end
  if (nargin < 3)
    confidence = 0.99;
  end
  if (nargin < 4)
    seed = 1;
  end
  N = size (U, 2);
  if (N < 8)
    error ('ransac_fundamental: needs at least 8 correspondences, got %d', N);
  end
  state = local_random (seed);
  order = 1:N;      % its first seven entries are the sample
  best = 0;
  inlier = false (1, N);
  fewest = 10;
  most = 10000;
  needed = most;
  iterations = 0;
  while (iterations < needed)
    iterations = iterations + 1;
    % Seven steps of a Fisher-Yates shuffle of order: a uniform sample of seven distinct.
    [u, state] = local_random (state, 7);
    for i = 1:7
      j = i + floor (u(i) * (N - i + 1));
      order([i j]) = order([j i]);
    end
    candidates = seven_point (U(:, order(1:7)));
    for k = 1:size (candidates, 3)
      within = epierr (candidates(:, :, k), U) < threshold;
      count = sum (within);
      if (count > best)
        best = count;
        inlier = within;
        % log1p keeps 1 - w^7 from rounding to 1 (a zero divisor) when w is below 0.005.
        needed = ceil (log (1 - confidence) / log1p (-(count / N) ^ 7));
        needed = max (fewest, min (most, needed));
      end
    end
  end
  if (best < 8)
    error ('ransac_fundamental: no candidate has 8 inliers; is the threshold too small?');
  end
  for refit = 1:2
    F = eight_point (U(:, inlier));
    inlier = epierr (F, U) < threshold;
  end
end
