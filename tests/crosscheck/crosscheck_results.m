## results = crosscheck_results (inputs)
##
## Every function of the build on the path applied to the inputs crosscheck_write makes:
## the design matrix and the Sampson errors of inputs.U, the pencil coefficients of each
## pair, the real roots of each cubic (a column of three, NaN where there is no root) with
## their number, fundest's F and essest's E (with the scenes' camera) and their inliers on
## each scene, homest's H and inliers on each plane's views, relpose's R, t and inFront on
## each pose scene, and triangulate's points, errors and flags on its scene.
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
  results.E = zeros (3, 3, scenes);
  results.E_inliers = false (scenes, columns (inputs.scene_U));
  for s = 1:scenes
    [results.E(:,:,s), results.E_inliers(s,:)] = essest (inputs.scene_U(:,:,s), inputs.K);
  endfor
  planes = size (inputs.plane_U, 3);
  results.H = zeros (3, 3, planes);
  results.H_inliers = false (planes, columns (inputs.plane_U));
  for s = 1:planes
    [results.H(:,:,s), results.H_inliers(s,:)] = homest (inputs.plane_U(:,:,s));
  endfor
  poses = size (inputs.pose_U, 3);
  results.R = zeros (3, 3, poses);
  results.t = zeros (3, poses);
  results.in_front = false (poses, columns (inputs.pose_U));
  for s = 1:poses
    [results.R(:,:,s), results.t(:,s), results.in_front(s,:)] = ...
      relpose (inputs.pose_E(:,:,s), inputs.pose_U(:,:,s), inputs.pose_K(:,:,1,s),
               inputs.pose_K(:,:,2,s));
  endfor
  [results.tri_X, results.tri_errors, results.tri_front] = ...
    triangulate (inputs.tri_U, inputs.tri_P1, inputs.tri_P2);
endfunction
