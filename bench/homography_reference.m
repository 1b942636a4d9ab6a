## -*- texinfo -*-
## homography_reference (fixtures, scene_folder, results_file, threshold)
##
## Writes the reference of each planar pair, fixtures/NAME.href, that `make
## bench-homographies` scores by; `make planarpairs-fixtures` runs it once after the
## matches, and the files are committed. Reads the scenes of the matches as given
## (homography_scenes (scene_folder, 1, fixtures, 0, [])) and OpenCV's results on them with a
## huge budget (bench/opencv_homographies.py --confidence 0.999999 --max-iters 1000000),
## and runs homest here with the same budget when it is on the path. threshold: pixels of
## one-way transfer distance, default 2.
##
## The rule, the same for every pair and favouring no estimator:
## - where the fixture has a known H (graf), the reference inliers are the matches within
##   threshold of it: norm (u2 - H(u1)) < threshold;
## - elsewhere, each estimator (OpenCV's six methods, and homest when present) votes for
##   the matches within threshold of its own H (none if it found none), whatever its own
##   mask says (LMEDS's has a threshold of its own); the reference inliers are the matches
##   that more than half of them vote for.
## The consensus is worked out for a pair with a known H as well, and written beside it,
## as a check of the rule where the answer is known.
##
## NAME.href: comment lines ("# kind: truth" or "# kind: consensus", the votes, the rule),
## then one line per match in the fixture's order, 1 for a reference inlier, else 0.
function homography_reference (fixtures, scene_folder, results_file, threshold = 2)
  confidence = 0.999999;
  budget = 1e6;
  names = {"RANSAC", "LMEDS", "RHO", "USAC_DEFAULT", "USAC_MAGSAC", "USAC_ACCURATE"};
  results = dlmread (results_file);
  fid = fopen (fullfile (scene_folder, "index.txt"));
  index = textscan (fid, "%d %s %f %d %s");
  fclose (fid);
  [k, pairs] = deal (double (index{1}), index{2});
  for i = 1:numel (k)
    [U, pair] = read_real_pair (fullfile (fixtures, [pairs{i} ".txt"]));
    voters = {};
    Hs = {};
    for r = results(results(:, 1) == k(i), :)'
      voters{end+1} = names{r(2)};
      Hs{end+1} = reshape (r(5:13), 3, 3);
    endfor
    if (exist ("homest"))
      voters{end+1} = "homest";
      try
        Hs{end+1} = homest (U, "Threshold", threshold, "Confidence", confidence, ...
                            "MaxSamples", budget);
      catch
        Hs{end+1} = NaN (3);
      end_try_catch
    endif
    votes = zeros (1, columns (U));
    counts = zeros (1, numel (Hs));
    for v = 1:numel (Hs)
      if (all (isfinite (Hs{v}(:))))
        flag = transfer (Hs{v}, U) < threshold;
        votes += flag;
        counts(v) = sum (flag);
      endif
    endfor
    consensus = votes > numel (Hs) / 2;
    vote_text = strjoin (cellfun (@(n, c) sprintf ("%s %d", n, c), voters, num2cell (counts), ...
                                  "UniformOutput", false), ", ");
    lines = {sprintf("reference of %s (bench/homography_reference.m), threshold %g px of one-way transfer distance", pairs{i}, threshold), ...
             sprintf("votes: matches within the threshold of each H found with confidence %g and at most %g samples: %s", confidence, budget, vote_text), ...
             sprintf("consensus: %d of %d matches have more than half of the %d votes", sum (consensus), columns (U), numel (Hs))};
    if (isempty (pair.truth))
      inlier = consensus;
      lines(end+1:end+2) = {"kind: consensus", "rule: the reference inliers are the consensus"};
    else
      inlier = transfer (pair.truth, U) < threshold;
      lines(end+1:end+3) = {"kind: truth", ...
                            sprintf("rule: the reference inliers are the %d matches within the threshold of the known H", sum (inlier)), ...
                            sprintf("check: the consensus differs from them in %d matches", sum (consensus != inlier))};
    endif
    fid = fopen (fullfile (fixtures, [pairs{i} ".href"]), "w");
    fprintf (fid, "# %s\n", lines{:});
    fprintf (fid, "%d\n", inlier);
    fclose (fid);
    printf ("%s: %d reference inliers of %d (%s); votes %s\n", pairs{i}, sum (inlier), ...
            columns (U), merge (isempty (pair.truth), "consensus", "known H"), vote_text);
  endfor
endfunction

## One-way transfer distances norm (u2 - dehomogenised (H u1)) of the columns of U.
function d = transfer (H, U)
  p = H * U(1:3, :);
  d = sqrt ((p(1, :) ./ p(3, :) - U(4, :)) .^ 2 + (p(2, :) ./ p(3, :) - U(5, :)) .^ 2);
endfunction
