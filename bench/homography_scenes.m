## -*- texinfo -*-
## scenes = homography_scenes (folder, seeds, fixtures, pair_seeds, sizes)
##
## Writes the scenes of the homography benchmark into folder (created if missing; its old
## scenes removed), for bench/opencv_homographies.py and bench/homography_compare.m.
##
## Synthetic: bench/plane_scene.m with 0.5 px noise, N = sizes (default 100, 400, 1000,
## 2000 and 10000), outlier ratios 0.3, 0.6 and 0.8. With seeds = 1 (the default) one
## scene of each, whose seed is the scene's number; otherwise seeds scenes of each, the
## s-th of configuration c with seed 100 * c + s. Named plane-N.
##
## Planar pairs, when fixtures names a folder (bench/planarpairs/): for each fixture
## NAME.txt (bench/read_real_pair.m) with its reference NAME.href (bench/
## homography_reference.m), the matches as given (seed 0), and with random matches added
## (bench/add_random_matches.m) to 30 % and 60 % of all, seeds 1..pair_seeds (default 10)
## each; pair_seeds = 0 writes only the matches as given. A fixture without its .href yet
## is written with no reference inliers.
##
## Files, for scene k (NN its number, at least two digits):
##   scene_NN.txt    a header line "N outlier_ratio seed", then N rows "x1 y1 x2 y2"
##                   (pixels; u1 = (x1, y1, 1) in image 1, u2 = (x2, y2, 1) in image 2)
##   scene_NN.truth  the true H (u2 ~ H * u1; unit Frobenius norm, NaN where none is
##                   known) as one row of 9 numbers, column-major; then one line per
##                   correspondence "flag a1 a2 b1 b2": flag 1 for a true (or reference)
##                   inlier, and the pair a -> b by which an estimate H is scored: its
##                   error at that correspondence is norm (b - dehomogenised (H * [a; 1])).
##                   Synthetic: a and b are the noise-free positions (b is H_true's image
##                   of a exactly). A pair with a known H: a = u1, b = H_true's image of
##                   u1. A pair with a consensus reference: a = u1, b = u2 (the residual).
##   index.txt       one line per scene "k name outlier_ratio seed kind", kind synthetic,
##                   truth (a known H) or consensus; outlier_ratio 0 for matches as given.
## scenes is a struct array (number, name, outlier_ratio, seed, kind, U, H, inlier, a, b).
function scenes = homography_scenes (folder, seeds = 1, fixtures = "", pair_seeds = 10,
                                     sizes = [100 400 1000 2000 10000])
  ratios = [0.3 0.6 0.8];
  noise = 0.5;
  empty_scene_folder (folder);
  index = fopen (fullfile (folder, "index.txt"), "w");
  scenes = struct ([]);
  configuration = 0;
  for N = sizes
    for ratio = ratios
      configuration++;
      for s = 1:seeds
        seed = merge (seeds > 1, 100 * configuration + s, numel (scenes) + 1);
        [U, H, inlier, clean] = plane_scene (N, seed, noise, ratio);
        scenes = write_scene (scenes, folder, index, sprintf ("plane-%d", N), ratio, seed, ...
                              "synthetic", U, H, inlier, clean(1:3, :), clean(4:6, :));
      endfor
    endfor
  endfor
  if (! isempty (fixtures))
    files = dir (fullfile (fixtures, "*.txt"));
    cases = [0 0];
    if (pair_seeds > 0)
      [s, r] = meshgrid (1:pair_seeds, [0.3 0.6]);
      cases = [cases; r'(:) s'(:)];
    endif
    for f = 1:numel (files)
      [U0, pair] = read_real_pair (fullfile (fixtures, files(f).name));
      [kind, reference] = read_reference (fullfile (fixtures, [pair.name ".href"]), columns (U0));
      H = NaN (3);
      b0 = U0(4:6, :);
      if (! isempty (pair.truth))
        kind = "truth";
        H = pair.truth / norm (pair.truth, "fro") * sign (pair.truth(3, 3));
        b0 = H * U0(1:3, :);
        b0 = b0 ./ b0(3, :);
      endif
      for c = 1:rows (cases)
        [U, real] = add_random_matches (U0, pair.size1, pair.size2, cases(c, 1), cases(c, 2));
        inlier = false (1, columns (U));
        inlier(real) = reference;
        b = U(4:6, :);
        b(:, real) = b0;
        scenes = write_scene (scenes, folder, index, pair.name, cases(c, 1), cases(c, 2), ...
                              kind, U, H, inlier, U(1:3, :), b);
      endfor
    endfor
  endif
  fclose (index);
endfunction

function scenes = write_scene (scenes, folder, index, name, ratio, seed, kind, U, H, inlier, a, b)
  k = numel (scenes) + 1;
  base = fullfile (folder, sprintf ("scene_%02d", k));
  fid = fopen ([base ".txt"], "w");
  fprintf (fid, "%d %g %d\n", columns (U), ratio, seed);
  fprintf (fid, "%.17g %.17g %.17g %.17g\n", U([1 2 4 5], :));
  fclose (fid);
  fid = fopen ([base ".truth"], "w");
  fprintf (fid, "%.17g ", H(:)');
  fprintf (fid, "\n");
  fprintf (fid, "%d %.17g %.17g %.17g %.17g\n", [inlier; a(1:2, :); b(1:2, :)]);
  fclose (fid);
  fprintf (index, "%d %s %g %d %s\n", k, name, ratio, seed, kind);
  scenes(k).number = k;
  scenes(k).name = name;
  scenes(k).outlier_ratio = ratio;
  scenes(k).seed = seed;
  scenes(k).kind = kind;
  scenes(k).U = U;
  scenes(k).H = H;
  scenes(k).inlier = inlier;
  scenes(k).a = a;
  scenes(k).b = b;
endfunction

## A planar pair's reference (bench/homography_reference.m): comment lines, the line
## "# kind: truth" or "# kind: consensus" among them, then one flag per match.
function [kind, inlier] = read_reference (file, n)
  kind = "consensus";
  inlier = false (1, n);
  if (! exist (file, "file"))
    return;
  endif
  text = fileread (file);
  t = regexp (text, '^# kind: (\w+)', "tokens", "once", "lineanchors");
  if (! isempty (t))
    kind = t{1};
  endif
  body = regexprep (text, '^#[^\n]*\n', "", "lineanchors");
  inlier = logical (sscanf (body, "%d")');
  if (numel (inlier) != n)
    error ("homography_scenes: %s: %d flags for %d matches", file, numel (inlier), n);
  endif
endfunction
