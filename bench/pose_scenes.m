## -*- texinfo -*-
## scenes = pose_scenes (folder, seeds, sizes, motions, fixtures, pair_seeds)
##
## Writes the scenes of the calibrated-pair benchmark into folder (created if missing; its
## old scenes removed), for bench/opencv_poses.py and bench/pose_compare.m: bench/
## pose_scene.m for each motion of motions (default "sideways", "forward", "diagonal",
## "small", "twok"), with 0.5 px noise at N = sizes (default 100, 1000 and 10000) and
## outlier ratios 0, 0.3 and 0.6; and without noise at N = sizes(1), outlier ratios 0 and
## 0.3. seeds scenes of each (default 1), the s-th of configuration c with seed
## 1000 * c + s. Named MOTION-N, and MOTION-N-exact without noise.
##
## The chessboard rig's real pairs, when fixtures names a folder (bench/realpairs/): its
## chess*.txt fixtures (bench/read_real_pair.m) with the rig's calibration chess.rig
## (examples/read_rig.m) as the true pose and the matches within the threshold of the
## rig's F (NAME.ref) as the true inliers; the matches as given (seed 0), and with random
## matches added (bench/add_random_matches.m) to 30 % and 60 % of all, seeds 1..pair_seeds
## (default 10) each. Named as the fixture; their noise is written as -1.
##
## Files, for scene k (NN its number, at least two digits):
##   scene_NN.txt    a header line "N outlier_ratio seed", then N rows "x1 y1 x2 y2"
##                   (pixels; u1 = (x1, y1, 1) in image 1, u2 = (x2, y2, 1) in image 2)
##   scene_NN.truth  four lines: K1 and K2 (9 numbers each, column-major), R (9,
##                   column-major) and t (3) of the true pose, X2 = R * X1 + t, t with
##                   its length; then one line per correspondence "flag a1 a2 b1 b2 X Y Z":
##                   flag 1 for a true inlier, a and b its noise-free positions in image 1
##                   and 2, (X, Y, Z) the point in camera 1's frame (for an outlier, those
##                   of the point it replaced; for a real pair, a and b the matched
##                   points and X NaN)
##   index.txt       one line per scene "k name outlier_ratio seed noise"
## scenes is a struct array (number, name, motion, outlier_ratio, seed, noise, U, pose,
## inlier, clean, X).
function scenes = pose_scenes (folder, seeds = 1, sizes = [100 1000 10000],
                               motions = {"sideways", "forward", "diagonal", "small", "twok"},
                               fixtures = "", pair_seeds = 10)
  empty_scene_folder (folder);
  index = fopen (fullfile (folder, "index.txt"), "w");
  # noise, N, outlier ratio of each configuration, for every motion
  [r, n] = meshgrid ([0 0.3 0.6], sizes);
  cases = [0.5 * ones(numel (r), 1), n'(:), r'(:); 0 sizes(1) 0; 0 sizes(1) 0.3];
  scenes = struct ([]);
  configuration = 0;
  for m = 1:numel (motions)
    for c = 1:rows (cases)
      configuration++;
      [noise, N, ratio] = deal (cases(c, 1), cases(c, 2), cases(c, 3));
      name = sprintf ("%s-%d%s", motions{m}, N, merge (noise == 0, "-exact", ""));
      for s = 1:seeds
        seed = 1000 * configuration + s;
        [U, pose, inlier, clean, X] = pose_scene (N, seed, motions{m}, noise, ratio);
        scenes = add_scene (scenes, folder, index, name, motions{m}, ratio, seed, noise, U, ...
                            pose, inlier, clean, X);
      endfor
    endfor
  endfor
  if (! isempty (fixtures))
    rig = read_rig (fullfile (fixtures, "chess.rig"));
    pose = struct ("K1", rig.K1, "K2", rig.K2, "R", rig.R, "t", rig.t, "F", rig.F);
    cases = [0 0];
    if (pair_seeds > 0)
      [s, r] = meshgrid (1:pair_seeds, [0.3 0.6]);
      cases = [cases; r'(:) s'(:)];
    endif
    files = dir (fullfile (fixtures, "chess*.txt"));
    for f = 1:numel (files)
      [U0, pair] = read_real_pair (fullfile (fixtures, files(f).name));
      for c = 1:rows (cases)
        [U, real] = add_random_matches (U0, pair.size1, pair.size2, cases(c, 1), cases(c, 2));
        inlier = false (1, columns (U));
        inlier(real) = pair.reference_inlier;
        scenes = add_scene (scenes, folder, index, pair.name, "rig", cases(c, 1), cases(c, 2), ...
                            -1, U, pose, inlier, U, NaN (3, columns (U)));
      endfor
    endfor
  endif
  fclose (index);
endfunction

function scenes = add_scene (scenes, folder, index, name, motion, ratio, seed, noise, U, pose, ...
                             inlier, clean, X)
  k = numel (scenes) + 1;
  write_scene (folder, k, U, ratio, seed, pose, inlier, clean, X);
  fprintf (index, "%d %s %g %d %g\n", k, name, ratio, seed, noise);
  scenes(k).number = k;
  scenes(k).name = name;
  scenes(k).motion = motion;
  scenes(k).outlier_ratio = ratio;
  scenes(k).seed = seed;
  scenes(k).noise = noise;
  scenes(k).U = U;
  scenes(k).pose = pose;
  scenes(k).inlier = inlier;
  scenes(k).clean = clean;
  scenes(k).X = X;
endfunction

function write_scene (folder, k, U, ratio, seed, pose, inlier, clean, X)
  base = fullfile (folder, sprintf ("scene_%02d", k));
  fid = fopen ([base ".txt"], "w");
  fprintf (fid, "%d %g %d\n", columns (U), ratio, seed);
  fprintf (fid, "%.17g %.17g %.17g %.17g\n", U([1 2 4 5], :));
  fclose (fid);
  fid = fopen ([base ".truth"], "w");
  for M = {pose.K1, pose.K2, pose.R, pose.t}
    fprintf (fid, "%.17g ", M{1}(:)');
    fprintf (fid, "\n");
  endfor
  fprintf (fid, "%d %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", ...
           [inlier; clean([1 2 4 5], :); X]);
  fclose (fid);
endfunction
