## crosscheck_write (folder)
##
## Writes one set of inputs and this build's results of every function on them to
## folder/crosscheck.bin, for crosscheck_compare in another build (the 64-bit stage compares
## the 64-bit build with the 32-bit one). The inputs: N correspondences in pixels and an F
## (kronrows, epierr), pairs of 3-by-3 matrices (pencildet), the seven-point cubics those
## pairs give and random cubics (cubsolve), and scenes with noise and outliers (fundest; in
## two of them a tail of inliers past the noise).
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

  inputs = struct ("U", U, "F", F, "A", A, "B", B, "cubics", [], "scene_U", scene_U);
  pencils = zeros (4, pairs);
  for k = 1:pairs
    pencils(:,k) = pencildet (A(:,:,k), B(:,:,k));
  endfor
  inputs.cubics = [pencils, randn(4, pairs)];
  results = crosscheck_results (inputs);
  mkdir (folder);
  save ("-binary", fullfile (folder, "crosscheck.bin"), "inputs", "results");
  printf ("crosscheck: inputs and results written to %s\n", folder);
endfunction
