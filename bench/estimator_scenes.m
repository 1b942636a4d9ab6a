## -*- texinfo -*-
## scenes = estimator_scenes (folder, seeds)
##
## Writes the scenes of the estimator benchmarks into folder (created if missing), for
## estimators outside Octave (bench/opencv_estimators.py) and inside it to read alike.
## Synthetic scenes from examples/two_view_scene.m with 0.5 px noise, N = 400, 2000 and
## 10000, outlier ratios 0.3 and 0.6. With seeds = 1 (the default) one scene of each, whose
## seed is the scene's number; otherwise seeds scenes of each, the s-th of configuration c
## with seed 100 * c + s (for bench/seed_spread.m).
##
## For scene k, two text files:
##   scene_NN.txt    a header line "N outlier_ratio seed", then N rows "x1 y1 x2 y2"
##                   (pixels; u1 = (x1, y1, 1) in image 1, u2 = (x2, y2, 1) in image 2)
##   scene_NN.truth  the true F (u1' * F * u2 = 0, unit Frobenius norm) as one row of 9
##                   numbers, column-major, then one line per correspondence: 1 for a true
##                   inlier, 0 for an outlier
## NN is k with two digits. scenes is a struct array (number, N, outlier_ratio, seed, U,
## F, inlier) of what was written. The files are plain text: read a scene back with
## dlmread (file, " ", 1, 0), its truth with fscanf.
function scenes = estimator_scenes (folder, seeds = 1)
  sizes = [400 2000 10000];
  ratios = [0.3 0.6];
  noise = 0.5;
  empty_scene_folder (folder);
  scenes = struct ([]);
  k = 0;
  configuration = 0;
  for N = sizes
    for ratio = ratios
      configuration++;
      for s = 1:seeds
        k++;
        seed = merge (seeds > 1, 100 * configuration + s, k);
        [U, F, inlier] = two_view_scene (N, seed, noise, ratio);
        write_scene_files (folder, k, U, ratio, seed, F, inlier);
        scenes(k).number = k;
        scenes(k).N = N;
        scenes(k).outlier_ratio = ratio;
        scenes(k).seed = seed;
        scenes(k).U = U;
        scenes(k).F = F;
        scenes(k).inlier = inlier;
      endfor
    endfor
  endfor
endfunction
