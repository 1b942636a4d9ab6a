## results = crosscheck_results (inputs)
##
## Every function of the build on the path applied to the inputs crosscheck_write makes:
## the design matrix and the Sampson errors of inputs.U, the pencil coefficients of each
## pair, the real roots of each cubic (a column of three, NaN where there is no root) with
## their number, fundest's F and inliers on each scene, homest's H and inliers on each
## plane's views, and triangulate's points, errors and flags on its scene.
function results = crosscheck_results (inputs)
  results.kronrows = kronrows (inputs.U);
  results.epierr = epierr (inputs.F, inputs.U);
  pairs = size (inputs.A, 3);
  results.pencildet = zeros (4, pairs);
  for k = 1:pairs
    results.pencildet(:,k) = pencildet (inputs.A(:,:,k), inputs.B(:,:,k));
  endfor
  cubics = columns (inputs.cubics);
  results.roots = NaN (3, cubics);
  results.root_count = zeros (1, cubics);
  for k = 1:cubics
    r = cubsolve (inputs.cubics(:,k));
    results.roots(1:numel (r), k) = r;
    results.root_count(k) = numel (r);
  endfor
  scenes = size (inputs.scene_U, 3);
  results.F = zeros (3, 3, scenes);
  results.inliers = false (scenes, columns (inputs.scene_U));
  for s = 1:scenes
    [results.F(:,:,s), results.inliers(s,:)] = fundest (inputs.scene_U(:,:,s));
  endfor
  planes = size (inputs.plane_U, 3);
  results.H = zeros (3, 3, planes);
  results.H_inliers = false (planes, columns (inputs.plane_U));
  for s = 1:planes
    [results.H(:,:,s), results.H_inliers(s,:)] = homest (inputs.plane_U(:,:,s));
  endfor
  [results.tri_X, results.tri_errors, results.tri_front] = ...
    triangulate (inputs.tri_U, inputs.tri_P1, inputs.tri_P2);
endfunction
