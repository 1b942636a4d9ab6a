## -*- texinfo -*-
## results = opencv_results (file)
##
## Reads what bench/opencv_estimators.py writes: one line per scene and method,
## "scene method median_ms inliers F11 F21 F31 F12 F22 F32 F13 F23 F33". results is a
## struct array with fields scene (the scene's number, as in scene_NN.txt), method
## (OpenCV's name: "FM_RANSAC", "USAC_MAGSAC", "FM_LMEDS", ..., the codes of
## opencv_estimators.py's METHODS in order), ms (median time of one call, milliseconds), inliers
## (the count in OpenCV's mask) and F (3-by-3, u1' * F * u2 = 0, unit norm; NaN when
## OpenCV found none).
function results = opencv_results (file)
  names = {"FM_RANSAC", "USAC_MAGSAC", "FM_LMEDS", "USAC_DEFAULT", "USAC_PARALLEL", ...
           "USAC_FM_8PTS", "USAC_FAST", "USAC_ACCURATE", "USAC_PROSAC"};
  rows = dlmread (file);
  if (isempty (rows) || columns (rows) != 13)
    error ("opencv_results: %s: expected lines of 13 numbers", file);
  endif
  results = struct ("scene", num2cell (rows(:, 1)'), "method", names(rows(:, 2)'), ...
                    "ms", num2cell (rows(:, 3)'), "inliers", num2cell (rows(:, 4)'), ...
                    "F", cellfun (@(f) reshape (f, 3, 3), num2cell (rows(:, 5:13), 2)', ...
                                  "UniformOutput", false));
endfunction
