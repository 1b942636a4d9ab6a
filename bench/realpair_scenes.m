## -*- texinfo -*-
## scenes = realpair_scenes (folder, fixtures, seeds, ratios, synthetic)
##
## Writes the real-pair scenes of `make bench-realpairs` into folder (created if missing;
## its old scenes removed), in the form of bench/estimator_scenes.m, so that
## bench/opencv_estimators.py reads them alike. For each fixture fixtures/NAME.txt (read
## with read_real_pair, in name order): the matches as given (one scene, seed 0), and for
## each outlier ratio r of ratios (default [0.3 0.6]) and seed 1..seeds (default 10) the
## matches with random correspondences added until they are the fraction r of all:
## round(n r / (1 - r)) more, each point uniform in its image ([0, width] x [0, height]),
## each put at a random place among the matches, whose own order (best SIFT ratio first,
## what PROSAC samples by) stays. seeds = 0 writes only the scenes as given. With
## synthetic true (the default when seeds > 0), the six synthetic scenes of
## bench/estimator_scenes.m follow, the same scenes (two_view_scene, 0.5 px noise, N = 400,
## 2000, 10000, 30 % and 60 % outliers, seed 1 to 6), named synthetic-N, their truth the
## true F and inliers.
##
## Files, for scene k (NN its number with two digits): scene_NN.txt, a header line
## "N outlier_ratio seed" then N rows "x1 y1 x2 y2"; scene_NN.truth, the pair's reference
## F (NaN without one) as one row of 9 numbers, column-major, then one line per
## correspondence, 1 for a reference inlier (never an added one), else 0; and index.txt,
## one line per scene "k name outlier_ratio seed known", outlier_ratio 0 for the matches
## as given (a synthetic scene's own ratio), known 1 where the reference F is the true one
## (rectified pairs, the calibrated rig, synthetic scenes), 0 where it is a consensus.
## scenes is a struct array (number, name, outlier_ratio, seed, known, U, F, inlier).
function scenes = realpair_scenes (folder, fixtures, seeds = 10, ratios = [0.3 0.6],
                                   synthetic = seeds > 0)
  empty_scene_folder (folder);
  files = dir (fullfile (fixtures, "*.txt"));
  scenes = struct ([]);
  index = fopen (fullfile (folder, "index.txt"), "w");
  cases = [0 0];
  if (seeds > 0)
    [s, r] = meshgrid (1:seeds, ratios);
    cases = [cases; r'(:) s'(:)];
  endif
  for f = 1:numel (files)
    [U0, pair] = read_real_pair (fullfile (fixtures, files(f).name));
    for c = 1:rows (cases)
      ratio = cases(c, 1);
      seed = cases(c, 2);
      [U, real] = add_random_matches (U0, pair.size1, pair.size2, ratio, seed);
      inlier = false (1, columns (U));
      F = NaN (3);
      if (! isempty (pair.reference))
        inlier(real) = pair.reference_inlier;
        F = pair.reference;
      endif
      known = strcmp (pair.reference_kind, "truth");
      scenes = write_scene (scenes, folder, index, pair.name, ratio, seed, known, U, F, inlier);
    endfor
  endfor
  if (synthetic)
    k = 0;
    for N = [400 2000 10000]
      for ratio = [0.3 0.6]
        k++;
        [U, F, inlier] = two_view_scene (N, k, 0.5, ratio);
        scenes = write_scene (scenes, folder, index, sprintf ("synthetic-%d", N), ratio, k, ...
                              true, U, F, inlier);
      endfor
    endfor
  endif
  fclose (index);
endfunction

function scenes = write_scene (scenes, folder, index, name, ratio, seed, known, U, F, inlier)
  k = numel (scenes) + 1;
  write_scene_files (folder, k, U, ratio, seed, F, inlier);
  fprintf (index, "%d %s %g %d %d\n", k, name, ratio, seed, known);
  scenes(k).number = k;
  scenes(k).name = name;
  scenes(k).outlier_ratio = ratio;
  scenes(k).seed = seed;
  scenes(k).known = known;
  scenes(k).U = U;
  scenes(k).F = F;
  scenes(k).inlier = inlier;
endfunction
