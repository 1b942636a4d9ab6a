## -*- texinfo -*-
## scenes = pose_scenes (folder, seeds, sizes, motions)
##
## Writes the scenes of the calibrated-pair benchmark into folder (created if missing; its
## old scenes removed), for bench/opencv_poses.py and bench/pose_compare.m: bench/
## pose_scene.m for each motion of motions (default "sideways", "forward", "diagonal",
## "small", "twok"), with 0.5 px noise at N = sizes (default 100, 1000 and 10000) and
## outlier ratios 0, 0.3 and 0.6; and without noise at N = sizes(1), outlier ratios 0 and
## 0.3. seeds scenes of each (default 1), the s-th of configuration c with seed
## 1000 * c + s. Named MOTION-N, and MOTION-N-exact without noise.
##
## Files, for scene k (NN its number, at least two digits):
##   scene_NN.txt    a header line "N outlier_ratio seed", then N rows "x1 y1 x2 y2"
##                   (pixels; u1 = (x1, y1, 1) in image 1, u2 = (x2, y2, 1) in image 2)
##   scene_NN.truth  four lines: K1 and K2 (9 numbers each, column-major), R (9,
##                   column-major) and t (3) of the true pose, X2 = R * X1 + t, t with
##                   its length; then one line per correspondence "flag a1 a2 b1 b2 X Y Z":
##                   flag 1 for a true inlier, a and b its noise-free positions in image 1
##                   and 2, (X, Y, Z) the point in camera 1's frame (for an outlier, those
##                   of the point it replaced)
##   index.txt       one line per scene "k name outlier_ratio seed noise"
## scenes is a struct array (number, name, motion, outlier_ratio, seed, noise, U, pose,
## inlier, clean, X).
function scenes = pose_scenes (folder, seeds = 1, sizes = [100 1000 10000],
                               motions = {"sideways", "forward", "diagonal", "small", "twok"})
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
        k = numel (scenes) + 1;
        write_scene (folder, k, U, ratio, seed, pose, inlier, clean, X);
        fprintf (index, "%d %s %g %d %g\n", k, name, ratio, seed, noise);
        scenes(k).number = k;
        scenes(k).name = name;
        scenes(k).motion = motions{m};
        scenes(k).outlier_ratio = ratio;
        scenes(k).seed = seed;
        scenes(k).noise = noise;
        scenes(k).U = U;
        scenes(k).pose = pose;
        scenes(k).inlier = inlier;
        scenes(k).clean = clean;
        scenes(k).X = X;
      endfor
    endfor
  endfor
  fclose (index);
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
