## crosscheck_write (folder)
##
## Writes one set of inputs and this build's results of every function on them to
## folder/crosscheck.bin, for crosscheck_compare in another build (the 64-bit stage compares
## the 64-bit build with the 32-bit one). The inputs: N correspondences in pixels and an F
## (kronrows, epierr), pairs of 3-by-3 matrices (pencildet), the seven-point cubics those
## pairs give and random cubics (cubsolve), scenes with noise and outliers (fundest; in
## two of them a tail of inliers past the noise; essest on the same scenes with their
## camera), views of a plane with noise and, in three of them, outliers (homest), two
## views of scenes of known motion with their essential matrices, exact or from noisy points
## (relpose), and views of points near and far with noise, some at infinity and some with a
## NaN, under two cameras (triangulate).
function crosscheck_write (folder)
  rand ("state", 11);
  randn ("state", 11);
  N = 2000;
  U = [640 * rand(2, N); ones(1, N); 480 * rand(2, N); ones(1, N)];
  F = randn (3);
  pairs = 2500;
  A = randn (3, 3, pairs);
  B = randn (3, 3, pairs);
  scenes = 7;
  scene_size = 400;
  scene_U = zeros (6, scene_size, scenes);
  for s = 1:5
    scene_U(:,:,s) = two_view_scene (scene_size, s, 0.5, 0.3);
  endfor
  ## A core at 0.1 px and one inlier in twelve moved 0.9 px: the inliers' tail that calls
  ## for the final fit at their noise scale.
  for s = 6:scenes
    [scene_U(:,:,s), ~, truth] = two_view_scene (scene_size, s, 0.1, 0.3);
    moved = find (truth)(1:12:end);
    scene_U(5, moved, s) += 0.9;
  endfor

  noise = [0.5 1 0.5 0.5 0.3];
  outliers = [0 0 0.1 0.3 0.5];
  plane_U = zeros (6, scene_size, numel (noise));
  for s = 1:numel (noise)
    plane_U(:,:,s) = plane_scene (scene_size, noise(s), outliers(s));
  endfor

  inputs = struct ("U", U, "F", F, "A", A, "B", B, "cubics", [], "scene_U", scene_U,
                   "plane_U", plane_U, "K", [800 0 320; 0 800 240; 0 0 1]);
  pencils = zeros (4, pairs);
  for k = 1:pairs
    pencils(:,k) = pencildet (A(:,:,k), B(:,:,k));
  endfor
  inputs.cubics = [pencils, randn(4, pairs)];
  [inputs.pose_E, inputs.pose_U, inputs.pose_K] = pose_scenes (scene_size);
  ## Drawn last, so that the inputs before it are those of the generators' states alone.
  [inputs.tri_U, inputs.tri_P1, inputs.tri_P2] = triangulation_scene (scene_size);
  results = crosscheck_results (inputs);
  mkdir (folder);
  save ("-binary", fullfile (folder, "crosscheck.bin"), "inputs", "results");
  printf ("crosscheck: inputs and results written to %s\n", folder);
endfunction

## N correspondences of points on a plane 5 to 7 units ahead of two cameras, with Gaussian
## noise of `noise` pixels and a fraction `outliers` of them random points of both views.
function U = plane_scene (N, noise, outliers)
  K = [800 0 320; 0 800 240; 0 0 1];
  a = 0.15;
  R = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)];
  t = [-1; 0.1; 0.05];
  n = [-0.3; 0.2; 1];
  X = [4 * (rand(2, N) - 0.5); zeros(1, N)];
  X(3,:) = (6 - n(1:2)' * X(1:2,:)) / n(3);
  x1 = K * X;
  x2 = K * (R * X + t);
  U = [x1 ./ x1(3,:); x2 ./ x2(3,:)];
  U([1 2 4 5],:) += noise * randn (4, N);
  out = rand (1, N) < outliers;
  U([1 2 4 5], out) = [640; 480; 640; 480] .* rand (4, sum (out));
endfunction

## Views of N points under five motions (forward, sideways, diagonal with two cameras, a
## baseline of 1e-3, points near infinity among near ones), the calibrations of both views
## (3-by-3-by-2-by-scenes) and E: exact for the first two, from the points with 0.5 px noise
## by the linear eight-point method on the calibrated points for the others.
function [E, U, K] = pose_scenes (N)
  skew = @(v) [0 -v(3) v(2); v(3) 0 -v(1); -v(2) v(1) 0];
  K1 = [800 0 320; 0 800 240; 0 0 1];
  K2 = [1000 1.5 300; 0 950 260; 0 0 1];
  motions = {[0; 0.05; 0], [0; 0; -1], false;
             [0; 0; 0], [-1; 0; 0], false;
             [0.1; -0.2; 0.3], [-1; 0.5; -0.7], true;
             [0; 0.1; 0], 1e-3 * [-1; 0.2; 0.1], true;
             [0.05; -0.1; 0.02], [-0.3; 0.1; -1], true};
  scenes = rows (motions);
  E = zeros (3, 3, scenes);
  U = zeros (6, N, scenes);
  K = zeros (3, 3, 2, scenes);
  for s = 1:scenes
    [w, t, noisy] = motions{s, :};
    R = expm (skew (w));
    X = [4 * (rand (2, N) - 0.5); 4 + 4 * rand(1, N)];
    if (s == 5)
      X(:, 1:2:end) *= 1e8;
    endif
    K(:,:,1,s) = K1;
    K(:,:,2,s) = ifelse_matrix (s == 3, K2, K1);
    x1 = K(:,:,1,s) * X;
    x2 = K(:,:,2,s) * (R * X + t);
    U(:,:,s) = [x1 ./ x1(3,:); x2 ./ x2(3,:)];
    E(:,:,s) = (skew (t) * R)';
    if (noisy)
      U([1 2 4 5],:,s) += 0.5 * randn (4, N);
      x = [K(:,:,1,s) \ [U(1:2,:,s); ones(1, N)]; K(:,:,2,s) \ [U(4:5,:,s); ones(1, N)]];
      [~, ~, V] = svd (kronrows (x));
      E(:,:,s) = reshape (V(:,9), 3, 3);
    endif
  endfor
endfunction

function M = ifelse_matrix (condition, yes, no)
  if (condition)
    M = yes;
  else
    M = no;
  endif
endfunction

## N views of points 2 to 50 units ahead of two cameras (the second turned and moved, its
## matrix negated and scaled), with 1 px of noise; one in ten a direction (a point at
## infinity), and a NaN in a few.
function [U, P1, P2] = triangulation_scene (N)
  K = [800 0 320; 0 800 240; 0 0 1];
  a = 0.3;
  R = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)];
  P1 = K * [eye(3), zeros(3, 1)];
  P2 = -0.01 * K * [R, [-2; 0.3; 0.4]];
  X = [(rand(2, N) - 0.5) * 8; 2 + 48 * rand(1, N); ones(1, N)];
  X(4, 1:10:end) = 0;
  x1 = P1 * X;
  x2 = P2 * X;
  U = [x1 ./ x1(3,:); x2 ./ x2(3,:)];
  U([1 2 4 5],:) += randn (4, N);
  U(2, 5:97:end) = NaN;
endfunction
