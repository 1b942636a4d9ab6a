## -*- texinfo -*-
## realpair_reference (fixtures, scene_folder, results_file, threshold)
##
## Writes the reference of each real pair, fixtures/NAME.ref, that `make bench-realpairs`
## scores by; `make realpairs-reference` runs it once, and the files are committed. Reads
## the scenes of the matches as given (realpair_scenes (scene_folder, fixtures, 0)) and
## OpenCV's results on them with a huge budget (bench/opencv_estimators.py --methods all
## --confidence 0.999999 --max-iters 1000000), and runs fundest here with the same budget.
## threshold: pixels of sqrt(Sampson error), default 1.5.
##
## The rule, the same for every pair and favouring no estimator:
## - where the fixture has a known F (truth: rectified pairs, the calibrated rig), the
##   reference F is that F and the reference inliers are the matches within threshold of it;
## - elsewhere, each of the ten estimators (nine OpenCV methods and fundest) votes for the
##   matches within threshold of its own F (none if it found no F), whatever its own mask
##   says; the reference inliers are the matches more than half of them vote for, and the
##   reference F is the least-squares Sampson fit of those (bench/sampson_refit.m, from
##   their eight-point fit); with fewer than 8 of them the estimators disagree, F is not
##   determined, and the reference F is NaN (the inliers stay).
## The consensus is worked out for the pairs with a truth as well, and printed beside it,
## as a check of the rule where the answer is known.
##
## NAME.ref: comment lines "# key: value" (kind: truth or consensus; F: the reference F,
## column-major, u1' * F * u2 = 0, unit norm; how it was made), then one line per match in
## the fixture's order, 1 for a reference inlier, else 0. read_real_pair reads it.
function realpair_reference (fixtures, scene_folder, results_file, threshold = 1.5)
  confidence = 0.999999;
  budget = 1e6;
  results = opencv_results (results_file);
  fid = fopen (fullfile (scene_folder, "index.txt"));
  index = textscan (fid, "%d %s %f %d %d");
  fclose (fid);
  [k, names] = deal (double (index{1}), index{2});
  for i = 1:numel (k)
    file = fullfile (fixtures, [names{i} ".txt"]);
    [U, pair] = read_real_pair (file);
    voters = {};
    votes = zeros (1, columns (U));
    Fs = {};
    for r = results([results.scene] == k(i))
      voters{end+1} = r.method;
      Fs{end+1} = r.F;
    endfor
    try
      Fs{end+1} = fundest (U, "Threshold", threshold, "Confidence", confidence, ...
                           "MaxSamples", budget);
    catch
      Fs{end+1} = NaN (3);
    end_try_catch
    voters{end+1} = "fundest";
    counts = zeros (1, numel (Fs));
    for v = 1:numel (Fs)
      if (all (isfinite (Fs{v}(:))))
        flag = epierr (Fs{v}, U) < threshold ^ 2;
        votes += flag;
        counts(v) = sum (flag);
      endif
    endfor
    consensus = votes > numel (Fs) / 2;
    if (sum (consensus) >= 8)
      F_consensus = sampson_refit (U(:, consensus));
    else
      F_consensus = NaN (3);     # the estimators disagree: F is not determined
    endif
    tally = strjoin (cellfun (@(n, c) sprintf ("%s %d", n, c), voters, num2cell (counts), ...
                              "UniformOutput", false), ", ");
    lines = {sprintf("# reference of %s (bench/realpair_reference.m), threshold %g px of sqrt(Sampson error)", ...
                     pair.name, threshold),
             sprintf("# votes: matches within the threshold of each F found with confidence %g and at most %g samples: %s", ...
                     confidence, budget, tally),
             sprintf("# consensus: %d of %d matches have more than half of the %d votes", ...
                     sum (consensus), columns (U), numel (Fs))};
    if (! isempty (pair.truth))
      F = pair.truth / norm (pair.truth, "fro");
      inlier = epierr (F, U) < threshold ^ 2;
      lines(end+1:end+3) = {"# kind: truth",
        sprintf("# rule: the fixture's known F; inliers are the %d matches within the threshold of it", sum (inlier)),
        sprintf("# check: the consensus has %d of them, and %d others; its refit F puts the truth's inliers at a median of %.3f px (the truth: %.3f px)", ...
                sum (consensus & inlier), sum (consensus & ! inlier), ...
                median (sqrt (epierr (F_consensus, U(:, inlier)))), median (sqrt (epierr (F, U(:, inlier)))))};
    else
      F = F_consensus;
      inlier = consensus;
      lines(end+1:end+2) = {"# kind: consensus",
        "# rule: inliers are the consensus; F is their least-squares Sampson fit (bench/sampson_refit.m)"};
      if (sum (consensus) < 8)
        lines{end+1} = "# undetermined: fewer than 8 matches in the consensus, so no reference F (NaN)";
      endif
    endif
    lines{end+1} = ["# F: " sprintf(" %.17g", F(:))(2:end)];
    fid = fopen (regexprep (file, '\.txt$', '.ref'), "w");
    fprintf (fid, "%s\n", lines{:});
    fprintf (fid, "%d\n", inlier);
    fclose (fid);
    printf ("%s\n", lines{[1:end-1]});
    printf ("\n");
  endfor
endfunction
