%HOMEST  Robust estimate of the homography between two views.
%   [H, INLIERS, REPORT] = HOMEST(U) estimates the homography H that maps the points of the
%   first view to those of the second, from the 6-by-N double matrix U of point
%   correspondences, one per column [x1; y1; w1; x2; y2; w2] in pixels, some of which may be
%   gross outliers. Rows 3 and 6 are not read (w = 1, as for EPIERR). H follows the
%   convention u2 ~ H * u1 (equal up to scale, u = [x; y; 1]): it is 3-by-3, has unit
%   Frobenius norm, and its entry of largest magnitude is positive. A homography relates two
%   views of one scene plane, or two views from a camera that only rotated. INLIERS is a
%   1-by-N logical row: the correspondences whose one-way transfer distance, the distance
%   in pixels from u2 to H * u1 dehomogenised, is below the threshold:
%
%       p = H * [U(1:2, :); ones(1, N)];                           % u1 mapped into view 2
%       isequal (INLIERS, vecnorm (U(4:5, :) - p(1:2, :) ./ p(3, :)) < 1.5)   % true
%
%   REPORT is a struct with the fields
%
%       samples              four-point samples drawn
%       models               candidate models scored
%       local_optimisations  local optimisations run
%       inliers              number of inliers
%       median_error         median one-way transfer distance of the inliers, pixels
%       rejected_samples     samples that gave no candidate: three of their four points
%                            (nearly) on one line in a view; counted in samples too
%       unoriented_samples   samples whose four points do not keep their order from one
%                            view to the other (of their four triangles some keep their
%                            orientation and some reverse it, which no plane seen from
%                            one side gives), once a model stands: none is scored;
%                            before, they are scored as any other; counted in samples too
%       duplicates           correspondences that repeat an earlier one exactly (x1, y1,
%                            x2, y2); every copy gets the flag of the one it repeats
%
%   HOMEST(U, NAME, VALUE, ...) sets options (names in any case):
%
%       'Threshold'   pixels of one-way transfer distance within which a correspondence
%                     is an inlier (default 1.5)
%       'Confidence'  probability, in (0, 1), of having drawn one all-inlier sample before
%                     stopping (default 0.99)
%       'MaxSamples'  most four-point samples drawn (default 10000)
%       'Seed'        whole number from 0 to 2^32 - 1 (default 0): the same data and options
%                     give the same bits; the caller's random generator is never used
%
%   How: random samples of four correspondences each give a candidate H, scored by the
%   truncated one-way transfer error (MSAC) with a sequential probability ratio test that
%   abandons bad candidates early; every candidate better than all before it is optimised
%   locally (reweighted least squares of the transfer error), and the best H is refined
%   over its inliers by the Sampson error of the homography, which counts the noise of both
%   views (iteratively reweighted least squares).
%   Correspondences with a NaN or Inf coordinate are never used and never inliers.
%
%   Errors, each with the identifier epipolar:homest:<what> (none on the glnx86 form,
%   whose host has only mexErrMsgTxt):
%
%       arguments    no argument
%       outputs      more than three outputs asked for
%       class, rows  U not a full double matrix with 6 rows
%       tooFew       fewer than 5 correspondences, or fewer than 5 with finite coordinates
%       optionName   an option name that is not text or not one of the four (also a name
%                    with a NUL character in it)
%       optionValue  a bad option value (one of another class than double is named by
%                    its class)
%       optionPairs  an odd number of option arguments
%       noModel      no candidate has 5 inliers: fewer than 5 distinct points, all points
%                    on a line, or a threshold far below the noise
%       tooLarge, memory   more correspondences than the host's memory takes
%
%   Example: a plane seen by two cameras, 0.5 px noise, 20 % outliers.
%       K = [800 0 320; 0 800 240; 0 0 1];  a = 0.15;
%       R = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)];  t = [-1; 0.1; 0.05];
%       n = [-0.3; 0.2; 1];  d = 6;                        % the plane n' * X = d
%       N = 500;  X = [4 * (rand(2, N) - 0.5); zeros(1, N)];
%       X(3, :) = (d - n(1:2)' * X(1:2, :)) / n(3);        % points on it, 5 to 7 ahead
%       x1 = K * X;  x2 = K * (R * X + t);
%       U = [x1 ./ x1(3, :); x2 ./ x2(3, :)];
%       U([1 2 4 5], :) = U([1 2 4 5], :) + 0.5 * randn(4, N);
%       outlier = rand(1, N) < 0.2;
%       U([1 2 4 5], outlier) = [640; 480; 640; 480] .* rand(4, sum(outlier));
%       [H, inliers, report] = homest(U);
%       H_true = K * (R + t * n' / d) / K;                 % u2 ~ H_true * u1
%       H_true = H_true / norm(H_true, 'fro');
%       [~, k] = max(abs(H_true(:)));  H_true = H_true * sign(H_true(k));
%       norm(H - H_true, 'fro')                            % small: H_true's scale and sign
%       [sum(inliers & ~outlier), sum(~outlier)]  % about 9 in 10 of the true inliers:
%       % the noise in both images takes the others' transfer distance past 1.5 px
%       sum(inliers & outlier)                    % few outliers, if any
%
%   See also FUNDEST, EPIERR.

%!shared U, H_true, apply, transfer
%! ## Exact correspondences of a plane seen by two cameras, with their known homography.
%! rand ("state", 5);
%! N = 200;
%! K = [800 0 320; 0 800 240; 0 0 1]; a = 0.15;
%! R = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)]; t = [-1; 0.1; 0.05];
%! n = [-0.3; 0.2; 1]; d = 6;
%! X = [4 * (rand (2, N) - 0.5); zeros(1, N)];
%! X(3, :) = (d - n(1:2)' * X(1:2, :)) / n(3);
%! x1 = K * X; x2 = K * (R * X + t);
%! U = [x1 ./ x1(3,:); x2 ./ x2(3,:)];
%! H_true = K * (R + t * n' / d) / K;
%! H_true /= norm (H_true, "fro");
%! [~, k] = max (abs (H_true(:)));
%! H_true *= sign (H_true(k));
%! ## Points x (2-by-N) mapped by H and dehomogenised; one-way transfer distances of U.
%! apply = @(H, x) (H(1:2,:) * [x; ones(1, columns (x))]) ./ (H(3,:) * [x; ones(1, columns (x))]);
%! transfer = @(H, U) vecnorm (U(4:5,:) - apply (H, U(1:2,:)));

%!test
%! ## Exact data: the true H, unit norm and largest entry positive, every point an inlier.
%! [H, inliers, report] = homest (U);
%! assert (size (H), [3 3]);
%! assert (norm (H, "fro"), 1, 1e-12);
%! [~, k] = max (abs (H(:)));
%! assert (H(k) > 0);
%! assert (norm (H - H_true, "fro") < 1e-9);
%! assert (islogical (inliers) && isequal (inliers, true (1, columns (U))));
%! assert (report.inliers, columns (U));
%! assert (report.median_error < 1e-6);
%! assert (fieldnames (report), {"samples"; "models"; "local_optimisations"; "inliers";
%!                               "median_error"; "rejected_samples"; "unoriented_samples";
%!                               "duplicates"});
%! assert (report.duplicates == 0 && report.samples >= 1 && report.models >= 1);

%!test
%! ## Noisy data: the inliers are exactly the correspondences within the threshold of the H
%! ## returned, the report counts them and gives their median distance.
%! randn ("state", 5);
%! V = U;
%! V([1 2 4 5], :) += 0.3 * randn (4, columns (U));
%! for threshold = [0.3 1.5 4]
%!   [H, inliers, report] = homest (V, "Threshold", threshold);
%!   e = transfer (H, V);
%!   assert (inliers, e < threshold);
%!   assert (report.inliers, sum (inliers));
%!   assert (report.median_error, median (e(inliers)), 1e-12);
%!   if (threshold > 1)
%!     ## Most points are inliers: H maps every u1 within a pixel of where the true H does.
%!     assert (max (vecnorm (apply (H, V(1:2,:)) - apply (H_true, V(1:2,:)))) < 1);
%!   endif
%! endfor
%! ## The line the help gives.
%! N = columns (V);
%! [H, inliers] = homest (V);
%! p = H * [V(1:2, :); ones(1, N)];
%! assert (isequal (inliers, vecnorm (V(4:5, :) - p(1:2, :) ./ p(3, :)) < 1.5));

%!test
%! ## A seed fixes every bit; the caller's generator is neither read nor changed.
%! state = rand ("state");
%! [H1, in1, r1] = homest (U, "Seed", 7);
%! rand (1, 5);
%! [H2, in2, r2] = homest (U, "seed", 7);
%! assert (isequal (H1, H2) && isequal (in1, in2) && isequal (r1, r2));
%! rand ("state", state); before = rand (1, 3);
%! rand ("state", state); homest (U); assert (rand (1, 3), before);

%!test
%! ## Non-finite correspondences are never inliers; exact copies are counted, and flagged as
%! ## the correspondence they repeat; w is not read; the argument is left as it was.
%! V = U;
%! V(1, 1:10:end) = NaN; V(5, 5:10:end) = Inf;
%! V = [V, V(:, 1:6)];   # copies of 1 and 5 are not finite: no duplicates
%! V([3 6], :) = 7;
%! copy = V + 0;
%! [H, inliers, report] = homest (V);
%! assert (isequaln (V, copy));
%! assert (! any (inliers([1:10:200, 5:10:200, 201, 205])));
%! assert (sum (inliers), 200 - 40 + 4);
%! assert (inliers(201:206), inliers(1:6));
%! assert (report.duplicates, 4);
%! assert (norm (H - H_true, "fro") < 1e-9);

%!test
%! ## MaxSamples bounds the samples drawn.
%! [~, ~, r] = homest (U, "maxsamples", 5);
%! assert (r.samples <= 5);

%!error <At least 5 correspondences are needed, got 3\.> homest (U(:, 1:3))
%!error <At least 5 correspondences with finite coordinates> homest ([U(:, 1:3), NaN(6, 5)])
%!error <No model has 5 inliers> homest (repmat ([1; 2; 1; 3; 4; 1], 1, 10))
%!error <Unknown option 'Treshold'> homest (U, "Treshold", 2)
%!error <At most three outputs> [a, b, c, d] = homest (U)

## Every invalid call, of every function: tests/octave/invalid_calls_tests.m.
