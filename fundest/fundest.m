%FUNDEST  Robust estimate of the fundamental matrix of two views.
%   [F, INLIERS, REPORT] = FUNDEST(U) estimates the fundamental matrix F of two views from
%   the 6-by-N double matrix U of point correspondences, one per column [x1; y1; w1; x2;
%   y2; w2] in pixels, some of which may be gross outliers. Rows 3 and 6 are not read
%   (w = 1, as for EPIERR). F follows the convention u1' * F * u2 = 0: it has rank 2, unit
%   Frobenius norm, and its entry of largest magnitude is positive. INLIERS is a 1-by-N
%   logical row: the correspondences whose Sampson error under F is below the threshold
%   squared. REPORT is a struct with the fields
%
%       samples              seven-point samples drawn
%       models               candidate models scored
%       local_optimisations  local optimisations run (one per candidate better than all
%                            scored before it, and one per F tried from a plane and the
%                            points off it)
%       degenerate_samples   samples found plane-degenerate (drawn ones, and samples
%                            of a model's own inliers)
%       inliers              number of inliers
%       median_error         median sqrt(Sampson error) of the inliers, pixels
%       rejected_samples     samples that gave no candidate: their seven points have
%                            rank below 7 (repeated or collinear points), or coordinates
%                            too large to solve with; counted in samples too
%       unoriented_samples   samples none of whose candidates satisfies the oriented
%                            epipolar constraint (no cameras with the points in front
%                            could give them), once a model stands: none is scored;
%                            counted in samples too
%       duplicates           correspondences that repeat an earlier one exactly (x1, y1,
%                            x2, y2); each distinct correspondence is sampled and scored
%                            once, and every copy gets the flag of the one it repeats
%       homography_inliers   how many of the distinct inliers one homography explains as
%                            well (within the threshold, its Sampson error); 0 when none
%                            explains half of them
%       determined           logical: false when that homography explains more than 90 %
%                            of the distinct inliers
%
%   When DETERMINED is false, the inliers do not determine F: they lie on one scene plane,
%   or the camera only rotated between the views (or moved too little for its depth), and
%   a homography H maps them all. Every F = [e]x H then fits them as well as the true one,
%   whatever the epipole e, and the F returned is one of them: do not recover a camera
%   motion from it. FUNDEST then also issues the warning epipolar:fundest:notDetermined
%   (on the glnx86 form it carries no identifier: its host has only mexWarnMsgTxt). Fit
%   a homography to the points instead, or add correspondences off the plane or views with
%   more translation. To silence the warning, WARNING ('off',
%   'epipolar:fundest:notDetermined'), or on the glnx86 form WARNING ('off', 'all');
%   REPORT.DETERMINED still says it.
%
%   FUNDEST(U, NAME, VALUE, ...) sets options (names in any case):
%
%       'Threshold'   pixels of sqrt(Sampson error) within which a correspondence is an
%                     inlier (default 1.5)
%       'Confidence'  probability, in (0, 1), of having drawn one all-inlier sample before
%                     stopping (default 0.99)
%       'MaxSamples'  most seven-point samples drawn (default 10000)
%       'Seed'        whole number from 0 to 2^32 - 1 (default 0): the same data and options
%                     give the same bits; the caller's random generator is never used
%
%   How: both point sets are normalised (each centred on its median and scaled by its
%   median distance from it, which no few far outliers can set); exact copies of a
%   correspondence are set aside; random samples of seven are solved by
%   the seven-point method (KRONROWS, the 7-by-9 null space by elimination, PENCILDET and
%   CUBSOLVE); each candidate is scored by the truncated Sampson cost (MSAC, EPIERR's
%   arithmetic) in random order, abandoned early by a sequential probability ratio test,
%   once a model stands only candidates that satisfy the oriented epipolar constraint on
%   their sample; every candidate better than all before it is optimised locally
%   (reweighted eight-point fits, least-squares fits to inner samples of its inliers,
%   Levenberg-Marquardt on the truncated Sampson cost), and an optimised model better than
%   the best sets the number of samples still needed; samples with five or more points on
%   one plane are detected and
%   the true F is recovered from the points off that plane, and so are refined models
%   whose own inliers show that they fit only that plane; finally F is refined by
%   nonlinear least squares of the Sampson error over the inliers, keeping rank 2, and
%   then at the inliers' own noise scale: sigma is estimated from their residuals (1.4826
%   times the median), and where more of them lie past 3 sigma than Gaussian noise puts
%   there (at least 1 % and 3 of them), as with real matches at a fraction of a pixel and
%   a few wrong or moving ones out to the threshold, F is refitted with Tukey's biweight
%   cut at 3 sigma, sigma estimated again from the new F, up to three times, and once
%   more from the least-squares fit of a few of its inliers that fits them best, kept if
%   its biweight cost is lower (the few random matches within the threshold that pull a
%   least-squares fit do not pull that one; Gaussian noise about a third of the threshold
%   leaves the least-squares fit as it is). When
%   the test turns down every candidate (random data, or more outliers than the samples
%   drawn can overcome), the best of those that showed the most inliers, by the truncated
%   cost, is optimised and returned. Last, a homography is fitted robustly to the inliers
%   (four-point samples of a few hundred of them, a least-squares refit) to tell whether
%   they determine F.
%   Correspondences with a NaN or Inf coordinate are never used and never inliers; those
%   with finite coordinates however far from the image are only outliers, as long as most
%   correspondences lie near one another (the normalisation takes medians).
%
%   Errors: fewer than 8 correspondences, an unknown option (also a name with a NUL
%   character in it) or a bad value (a value of another class than double is named by its
%   class), an odd number of option arguments, and data where no candidate has 8 inliers
%   (fewer than 8 distinct points, all points on a line, a threshold far below the
%   noise, or noise-free points that one homography maps exactly, of a plane or of a camera
%   that only rotated, with no other correspondence: every seven of them are rank-deficient
%   and give no candidate; HOMEST fits them).
%
%   Example:
%       [U, F_true, truth] = two_view_scene (1000, 1, 0.5, 0.3);   % in examples/
%       [F, inliers, report] = fundest (U, 'Threshold', 1.5);
%       median (sqrt (epierr (F, U(:, truth))))    % about 0.35 px: the noise
%       report.samples                             % about 60 samples for 30 % outliers
%
%   See also EPIERR, KRONROWS, PENCILDET, CUBSOLVE.

%!shared U, F_true, truth
%! ## A scene with known F: two cameras, points ahead, 0.5 px noise, 30 % outliers.
%! rand ("state", 3); randn ("state", 3);
%! N = 300;
%! K = [800 0 320; 0 800 240; 0 0 1]; a = 0.15;
%! R = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)]; t = [-1; 0.1; 0.05];
%! X = [4 * (rand (2, N) - 0.5); 4 + 4 * rand(1, N)];
%! x1 = K * X; x2 = K * (R * X + t);
%! U = [x1 ./ x1(3,:); x2 ./ x2(3,:)];
%! U([1 2 4 5], :) += 0.5 * randn (4, N);
%! truth = rand (1, N) > 0.3;
%! U([1 2 4 5], ! truth) = [640; 480; 640; 480] .* rand (4, sum (! truth));
%! tx = [0 -t(3) t(2); t(3) 0 -t(1); -t(2) t(1) 0];
%! F_true = (inv (K)' * tx * R * inv (K))';
%! F_true /= norm (F_true, "fro");

%!test
%! [F, inliers, report] = fundest (U);
%! assert (size (F), [3 3]);
%! assert (norm (F, "fro"), 1, 1e-12);
%! s = svd (F);
%! assert (s(3) < 1e-12 * s(1));
%! [~, k] = max (abs (F(:)));
%! assert (F(k) > 0);
%! assert (islogical (inliers) && isequal (size (inliers), [1 columns(U)]));
%! assert (inliers, epierr (F, U) < 1.5 ^ 2);
%! assert (report.inliers, sum (inliers));
%! assert (report.median_error, median (sqrt (epierr (F, U(:, inliers)))), 1e-12);
%! assert (sum (inliers & ! truth) <= 3 && sum (inliers & truth) >= 0.97 * sum (truth));
%! e = median (sqrt (epierr (F, U(:, truth))));
%! assert (e < 1.05 * median (sqrt (epierr (F_true, U(:, truth)))));
%! assert (all (isfield (report, {"samples", "models", "local_optimisations", "degenerate_samples"})));
%! assert (report.determined && report.duplicates == 0 && report.rejected_samples == 0);

%!test
%! ## A seed fixes every bit; the caller's generator is neither read nor changed.
%! state = rand ("state");
%! [F1, in1, r1] = fundest (U, "Seed", 7);
%! rand (1, 5);
%! [F2, in2, r2] = fundest (U, "seed", 7);
%! assert (isequal (F1, F2) && isequal (in1, in2) && isequal (r1, r2));
%! rand ("state", state); before = rand (1, 3);
%! rand ("state", state); fundest (U); assert (rand (1, 3), before);

%!test
%! ## Non-finite correspondences are never inliers; the argument is left as it was.
%! V = U;
%! V(1, 1:10:end) = NaN; V(5, 5:10:end) = Inf;
%! copy = V + 0;
%! [F, inliers] = fundest (V);
%! assert (! any (inliers([1:10:end, 5:10:end])));
%! assert (isequaln (V, copy));

%!test
%! ## A larger threshold admits more correspondences; MaxSamples bounds the samples.
%! [~, in1] = fundest (U, "Threshold", 1);
%! [~, in3] = fundest (U, "THRESHOLD", 3);
%! assert (sum (in3) > sum (in1));
%! [~, ~, r] = fundest (U, "maxsamples", 5);
%! assert (r.samples <= 5);

## The invalid calls of every function: tests/octave/invalid_calls_tests.m.
