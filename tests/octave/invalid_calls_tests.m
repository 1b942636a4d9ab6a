## Every invalid call of the seven functions, one row each: the function, its arguments, a
## pattern its message must match, and the <what> of its error identifier. A message starts
## with the function's name (the host's prefix). Every build but the glnx86 form raises its
## errors with the identifier epipolar:<function>:<what>; the glnx86 form's host has only
## mexErrMsgTxt, so there an error carries no identifier, and any it carries must still be
## the right one. After each rejected call the session goes on: a valid call of the same
## function still gives its known result. The "outputs" row asks for four outputs.

%!function yes = identifiers_expected ()
%!  ## The glnx86 form is the build for 32-bit x86 Linux.
%!  yes = isempty (regexp (computer (), '^i[3-6]86-', 'once'));
%!endfunction

%!function problem = invalid_call_problem (fn, args, pattern, what, with_ids)
%!  ## "" when fn (args{:}) fails as the row says, else what is wrong.
%!  out = cell (1, 1 + 3 * strcmp (what, "outputs"));
%!  try
%!    [out{:}] = feval (fn, args{:});
%!    problem = "no error";
%!    return;
%!  catch err
%!  end_try_catch
%!  expected_id = sprintf ("epipolar:%s:%s", fn, what);
%!  if (! strncmp (err.message, [fn ": "], numel (fn) + 2))
%!    problem = sprintf ("the message does not start with '%s: ': %s", fn, err.message);
%!  elseif (isempty (regexp (err.message, pattern, "once")))
%!    problem = sprintf ("the message does not match <%s>: %s", pattern, err.message);
%!  elseif ((with_ids || ! isempty (err.identifier)) && ! strcmp (err.identifier, expected_id))
%!    problem = sprintf ("identifier '%s', not '%s'", err.identifier, expected_id);
%!  else
%!    problem = "";
%!  endif
%!endfunction

%!function ok = still_works (fn, U, F, P, H, K, EK)
%!  ## A valid call of fn gives its known result; fundest(U) gives F, homest(P) H and
%!  ## essest(U, K) EK, their results before; relpose of a sideways motion its pose.
%!  switch (fn)
%!    case "kronrows"
%!      ok = isequal (kronrows ((1:6)'), [4 8 12 5 10 15 6 12 18]);
%!    case "pencildet"
%!      ok = isequal (pencildet (diag ([1 2 3]), eye (3)), [1; 3; 2; 0]);
%!    case "cubsolve"
%!      ok = isequal (cubsolve ([1 0 0 -8]), 2);
%!    case "epierr"
%!      ok = isequal (epierr (reshape (1:9, 3, 3), [1; 0; 1; 0; 1; 1]), 338 / 203);
%!    case "fundest"
%!      ok = isequal (fundest (U), F);
%!    case "homest"
%!      ok = isequal (homest (P), H);
%!    case "essest"
%!      ok = isequal (essest (U, K), EK);
%!    case "relpose"
%!      E = [0 0 0; 0 0 -1; 0 1 0];          # (skew([-1; 0; 0]) * eye(3))'
%!      [R, t, inFront] = relpose (E, [320; 240; 1; 160; 240; 1], [800 0 320; 0 800 240; 0 0 1]);
%!      ok = norm (R - eye (3)) < 1e-12 && norm (t - [-1; 0; 0]) < 1e-12 && isequal (inFront, true);
%!    case "triangulate"
%!      X = triangulate ([0.25; -0.5; 1; 0; -0.5; 1], [eye(3), zeros(3, 1)], [eye(3), [-1; 0; 0]]);
%!      ok = max (abs (X - [1; -2; 4])) < 1e-12;
%!  endswitch
%!endfunction

%!test
%! U = two_view_scene (100, 1, 0.5, 0.2);   # 100 correspondences, 0.5 px noise, 20 % outliers
%! F = fundest (U);
%! t = 1:20;
%! collinear = [t; 2 * t; ones(1, 20); t; 3 * t + 1; ones(1, 20)];
%! one_nan = U(:, 1:8); one_nan(1, 1) = NaN;
%! seven_finite = U(:, 1:20); seven_finite(5, 1:13) = Inf;
%! ## A plane's correspondences under a known homography, 0.3 px noise.
%! rand ("state", 9); randn ("state", 9);
%! H_true = [1.1 0.05 20; -0.03 0.95 -10; 1e-4 -5e-5 1];
%! x1 = [640 * rand(1, 60); 480 * rand(1, 60); ones(1, 60)];
%! x2 = H_true * x1;
%! P = [x1; x2 ./ x2(3,:)];
%! exact_plane = P;
%! P([1 2 4 5], :) += 0.3 * randn (4, 60);
%! H = homest (P);
%! three_finite = P(:, 1:10); three_finite(4, 4:10) = NaN;
%! ## essest's and relpose's arguments: a calibration, essest's E of U, relpose's essential
%! ## matrix of a sideways motion and correspondences.
%! K = [800 0 320; 0 800 240; 0 0 1];
%! EK = essest (U, K);
%! four_finite = U(:, 1:10); four_finite(2, 5:10) = NaN;
%! E = [0 0 0; 0 0 -1; 0 1 0]; V = U(:, 1:10);
%! ## Two cameras of the same scene as P, and what makes each invalid.
%! K = [800 0 320; 0 800 240; 0 0 1]; a = 0.15;
%! R = [cos(a) 0 sin(a); 0 1 0; -sin(a) 0 cos(a)];
%! C1 = K * [eye(3), zeros(3, 1)];
%! C2 = K * [R, [-1; 0.1; 0.05]];
%! C1_nan = C1; C1_nan(2, 4) = NaN;
%! C2_inf = C2; C2_inf(3, 1) = -Inf;
%! C1_rank2 = [C1(1:2, :); zeros(1, 4)];
%! C2_rank2 = [C2(1:2, :); 0.3 * C2(1, :) + 0.7 * C2(2, :)];
%! C2_rotated = K * [R, zeros(3, 1)];
%! cases = {
%!   "kronrows",  {},                          "One argument is needed",             "arguments";
%!   "kronrows",  {single(ones (6, 2))},       "U must be a full double matrix",     "class";
%!   "kronrows",  {int32(ones (6, 2))},        "U must be a full double matrix",     "class";
%!   "kronrows",  {true(6, 2)},                "U must be a full double matrix",     "class";
%!   "kronrows",  {repmat("a", 6, 2)},         "U must be a full double matrix",     "class";
%!   "kronrows",  {cell(6, 2)},                "U must be a full double matrix",     "class";
%!   "kronrows",  {struct("a", 1)},            "U must be a full double matrix",     "class";
%!   "kronrows",  {sparse(ones (6, 2))},       "U must be a full double matrix",     "class";
%!   "kronrows",  {ones(5, 2)},                "U must have 6 rows",                 "rows";
%!   "kronrows",  {ones(7, 2)},                "U must have 6 rows",                 "rows";
%!
%!   "pencildet", {},                          "Two arguments are needed",           "arguments";
%!   "pencildet", {eye(3)},                    "Two arguments are needed",           "arguments";
%!   "pencildet", {single(eye (3)), eye(3)},   "A must be a full double matrix",     "class";
%!   "pencildet", {int32(eye (3)), eye(3)},    "A must be a full double matrix",     "class";
%!   "pencildet", {true(3), eye(3)},           "A must be a full double matrix",     "class";
%!   "pencildet", {"abcdefghi", eye(3)},       "A must be a full double matrix",     "class";
%!   "pencildet", {cell(3), eye(3)},           "A must be a full double matrix",     "class";
%!   "pencildet", {struct("a", 1), eye(3)},    "A must be a full double matrix",     "class";
%!   "pencildet", {sparse(eye (3)), eye(3)},   "A must be a full double matrix",     "class";
%!   "pencildet", {ones(2, 4), eye(3)},        "A must have at least nine elements", "elements";
%!   "pencildet", {eye(3), single(eye (3))},   "B must be a full double matrix",     "class";
%!   "pencildet", {eye(3), sparse(eye (3))},   "B must be a full double matrix",     "class";
%!   "pencildet", {eye(3), ones(8, 1)},        "B must have at least nine elements", "elements";
%!   "pencildet", {eye(3), []},                "B must have at least nine elements", "elements";
%!
%!   "cubsolve",  {},                          "One argument is needed",             "arguments";
%!   "cubsolve",  {single([1 2 3 4])},         "p must be a full double array",      "class";
%!   "cubsolve",  {int32([1 2 3 4])},          "p must be a full double array",      "class";
%!   "cubsolve",  {true(1, 4)},                "p must be a full double array",      "class";
%!   "cubsolve",  {"abcd"},                    "p must be a full double array",      "class";
%!   "cubsolve",  {{1, 2, 3, 4}},              "p must be a full double array",      "class";
%!   "cubsolve",  {struct("a", 1)},            "p must be a full double array",      "class";
%!   "cubsolve",  {sparse([1 2 3 4])},         "p must be a full double array",      "class";
%!   "cubsolve",  {[1 2 3]},                   "p must have at least four elements", "elements";
%!   "cubsolve",  {[]},                        "p must have at least four elements", "elements";
%!
%!   "epierr",    {},                          "Two arguments are needed",           "arguments";
%!   "epierr",    {eye(3)},                    "Two arguments are needed",           "arguments";
%!   "epierr",    {single(eye (3)), ones(6, 2)}, "F must be a full double matrix",   "class";
%!   "epierr",    {int32(eye (3)), ones(6, 2)},  "F must be a full double matrix",   "class";
%!   "epierr",    {cell(3), ones(6, 2)},         "F must be a full double matrix",   "class";
%!   "epierr",    {sparse(eye (3)), ones(6, 2)}, "F must be a full double matrix",   "class";
%!   "epierr",    {ones(2, 4), ones(6, 2)},    "F must have at least nine elements", "elements";
%!   "epierr",    {eye(3), single(ones (6, 2))}, "U must be a full double matrix",   "class";
%!   "epierr",    {eye(3), true(6, 2)},        "U must be a full double matrix",     "class";
%!   "epierr",    {eye(3), repmat("a", 6, 2)}, "U must be a full double matrix",     "class";
%!   "epierr",    {eye(3), struct("a", 1)},    "U must be a full double matrix",     "class";
%!   "epierr",    {eye(3), sparse(ones (6, 2))}, "U must be a full double matrix",   "class";
%!   "epierr",    {eye(3), ones(5, 2)},        "U must have 6 rows",                 "rows";
%!   "epierr",    {eye(3), ones(7, 2)},        "U must have 6 rows",                 "rows";
%!
%!   "homest",    {},                          "At least one argument is needed",    "arguments";
%!   "homest",    {P},                         "At most three outputs",              "outputs";
%!   "homest",    {single(P)},                 "U must be a full double matrix",     "class";
%!   "homest",    {P > 0},                     "U must be a full double matrix",     "class";
%!   "homest",    {int32(P)},                  "U must be a full double matrix",     "class";
%!   "homest",    {num2cell(P)},               "U must be a full double matrix",     "class";
%!   "homest",    {sparse(P)},                 "U must be a full double matrix",     "class";
%!   "homest",    {P(1:5, :)},                 "U must have 6 rows",                 "rows";
%!   "homest",    {[P; P(1, :)]},              "U must have 6 rows",                 "rows";
%!   "homest",    {P(:, 1:3)},       "At least 5 correspondences are needed, got 3\\.", "tooFew";
%!   "homest",    {P(:, 1:4)},       "At least 5 correspondences are needed, got 4\\.", "tooFew";
%!   "homest",    {zeros(6, 0)},     "At least 5 correspondences are needed, got 0\\.", "tooFew";
%!   "homest",    {three_finite},    "At least 5 correspondences with finite coordinates", "tooFew";
%!   "homest",    {NaN(6, 8)},       "At least 5 correspondences with finite coordinates", "tooFew";
%!   "homest",    {P, "Treshold", 2},          "Unknown option 'Treshold'",          "optionName";
%!   "homest",    {P, "Seed", 1, "Bogus", 1},  "Unknown option 'Bogus'",             "optionName";
%!   "homest",    {P, repmat("x", 1, 40), 1},  "Unknown option, a name of 40 characters", "optionName";
%!   "homest",    {P, 3, 2},                   "Option names must be text",          "optionName";
%!   "homest",    {P, ["Seed" char(0)], 2},    "Unknown option: the name holds a NUL character", "optionName";
%!   "homest",    {P, "Threshold"},            "name-value pairs",                   "optionPairs";
%!   "homest",    {P, "Threshold", 2, "Seed"}, "name-value pairs",                   "optionPairs";
%!   "homest",    {P, "Threshold", 0},         "Threshold must be a positive finite scalar", "optionValue";
%!   "homest",    {P, "Threshold", Inf},       "Threshold must be a positive finite scalar", "optionValue";
%!   "homest",    {P, "Threshold", [1 2]},     "Threshold must be a positive finite scalar", "optionValue";
%!   "homest",    {P, "Threshold", single(1.5)}, "Threshold must be .*, of class double: got single\\.", "optionValue";
%!   "homest",    {P, "Confidence", 1},        "Confidence must be a scalar between 0 and 1", "optionValue";
%!   "homest",    {P, "Confidence", NaN},      "Confidence must be a scalar between 0 and 1", "optionValue";
%!   "homest",    {P, "MaxSamples", 0},        "MaxSamples must be a whole number",  "optionValue";
%!   "homest",    {P, "MaxSamples", 2.5},      "MaxSamples must be a whole number",  "optionValue";
%!   "homest",    {P, "MaxSamples", int32(1000)}, "MaxSamples must be a whole number .*, of class double: got int32\\.", "optionValue";
%!   "homest",    {P, "Seed", -1},             "Seed must be a whole number",        "optionValue";
%!   "homest",    {P, "Seed", 2^32},           "Seed must be a whole number",        "optionValue";
%!   "homest",    {repmat([1; 2; 1; 3; 4; 1], 1, 20)}, "No model has 5 inliers",     "noModel";
%!   "homest",    {collinear},                 "No model has 5 inliers",             "noModel";
%!   "homest",    {P, "Threshold", 1e-9},      "No model has 5 inliers",             "noModel";
%!
%!   "essest",    {},                          "At least two arguments are needed",  "arguments";
%!   "essest",    {U},                         "At least two arguments are needed",  "arguments";
%!   "essest",    {U, K},                      "At most three outputs",              "outputs";
%!   "essest",    {single(U), K},              "U must be a full double matrix",     "class";
%!   "essest",    {sparse(U), K},              "U must be a full double matrix",     "class";
%!   "essest",    {U(1:5, :), K},              "U must have 6 rows",                 "rows";
%!   "essest",    {U, single(K)},              "K must be a real full double 3-by-3 matrix", "class";
%!   "essest",    {U, int32(K)},               "K must be a real full double 3-by-3 matrix", "class";
%!   "essest",    {U, K > 0},                  "K must be a real full double 3-by-3 matrix", "class";
%!   "essest",    {U, sparse(K)},              "K must be a real full double 3-by-3 matrix", "class";
%!   "essest",    {U, complex(K)},             "K must be a real full double 3-by-3 matrix", "class";
%!   "essest",    {U, num2cell(K)},            "K must be a real full double 3-by-3 matrix", "class";
%!   "essest",    {U, K, {K}},                 "K2 must be a real full double 3-by-3 matrix", "class";
%!   "essest",    {U, K, single(K)},           "K2 must be a real full double 3-by-3 matrix", "class";
%!   "essest",    {U, K(1:2, :)},              "K must be 3-by-3",                   "size";
%!   "essest",    {U, K(:)},                   "K must be 3-by-3",                   "size";
%!   "essest",    {U, [], K},                  "K1 must be 3-by-3",                  "size";
%!   "essest",    {U, K, eye(4)},              "K2 must be 3-by-3",                  "size";
%!   "essest",    {U, reshape(K, 3, 1, 3)},    "K must be 3-by-3",                   "size";
%!   "essest",    {U, K, reshape(K, 3, 1, 3)}, "K2 must be 3-by-3",                  "size";
%!   "essest",    {U, [800 0 320; 0.5 800 240; 0 0 1]}, "K must be upper triangular", "calibration";
%!   "essest",    {U, K, [800 0 320; 0 800 240; 1 0 1]}, "K2 must be upper triangular", "calibration";
%!   "essest",    {U, [800 0 320; 0 800 240; 0 1e-300 1], K}, "K1 must be upper triangular", "calibration";
%!   "essest",    {U, 2 * K},                  "K\\(3,3\\) must be exactly 1",      "calibration";
%!   "essest",    {U, K, K / 2},               "K2\\(3,3\\) must be exactly 1",     "calibration";
%!   "essest",    {U, [0 0 320; 0 800 240; 0 0 1]}, "K is singular",             "calibration";
%!   "essest",    {U, K, [800 0 320; 0 0 240; 0 0 1]}, "K2 is singular",         "calibration";
%!   "essest",    {U, [800 0 NaN; 0 800 240; 0 0 1]}, "K must be finite",        "calibration";
%!   "essest",    {U, K, [Inf 0 320; 0 800 240; 0 0 1]}, "K2 must be finite",    "calibration";
%!   "essest",    {U(:, 1:4), K},    "At least 5 correspondences are needed, got 4\\.", "tooFew";
%!   "essest",    {zeros(6, 0), K, K}, "At least 5 correspondences are needed, got 0\\.", "tooFew";
%!   "essest",    {four_finite, K},  "At least 5 correspondences with finite coordinates", "tooFew";
%!   "essest",    {U, K, "Treshold", 2},       "Unknown option 'Treshold'",          "optionName";
%!   "essest",    {U, K, K, "Seed", 1, "Bogus", 1}, "Unknown option 'Bogus'",        "optionName";
%!   "essest",    {U, K, K, 3, 2},             "Option names must be text",          "optionName";
%!   "essest",    {U, K, "Threshold"},         "name-value pairs",                   "optionPairs";
%!   "essest",    {U, K, K, "Threshold"},      "name-value pairs",                   "optionPairs";
%!   "essest",    {U, K, "Threshold", 0},      "Threshold must be a positive finite scalar", "optionValue";
%!   "essest",    {U, K, K, "Threshold", single(1.5)}, "Threshold must be .*, of class double: got single\\.", "optionValue";
%!   "essest",    {U, K, "Confidence", 1},     "Confidence must be a scalar between 0 and 1", "optionValue";
%!   "essest",    {U, K, "MaxSamples", 2.5},   "MaxSamples must be a whole number",  "optionValue";
%!   "essest",    {U, K, "Seed", 2^32},        "Seed must be a whole number",        "optionValue";
%!   "essest",    {repmat([1; 2; 1; 3; 4; 1], 1, 20), K}, "No model has 5 inliers",  "noModel";
%!   "essest",    {repmat(U(:, 1:4), 1, 5), K}, "No model has 5 inliers",           "noModel";
%!   "triangulate", {},                        "Three arguments are needed",         "arguments";
%!   "triangulate", {P, C1},                   "Three arguments are needed",         "arguments";
%!   "triangulate", {P, C1, C2},               "At most three outputs",              "outputs";
%!   "triangulate", {single(P), C1, C2},       "U must be a full double matrix",     "class";
%!   "triangulate", {P > 0, C1, C2},           "U must be a full double matrix",     "class";
%!   "triangulate", {sparse(P), C1, C2},       "U must be a full double matrix",     "class";
%!   "triangulate", {P(1:5, :), C1, C2},       "U must have 6 rows",                 "rows";
%!   "triangulate", {[P; P(1, :)], C1, C2},    "U must have 6 rows",                 "rows";
%!   "triangulate", {zeros(6, 0), C1, C2},     "At least one correspondence is needed", "tooFew";
%!   "triangulate", {P, single(C1), C2},       "P1 must be a real full double 3-by-4 camera matrix", "class";
%!   "triangulate", {P, int32(C1), C2},        "P1 must be a real full double 3-by-4 camera matrix", "class";
%!   "triangulate", {P, num2cell(C1), C2},     "P1 must be a real full double 3-by-4 camera matrix", "class";
%!   "triangulate", {P, C1 + 1i, C2},          "P1 must be a real full double 3-by-4 camera matrix", "class";
%!   "triangulate", {P, sparse(C1), C2},       "P1 must be a real full double 3-by-4 camera matrix", "class";
%!   "triangulate", {P, C1', C2},              "P1 must be 3-by-4",                  "size";
%!   "triangulate", {P, C1(:, 1:3), C2},       "P1 must be 3-by-4",                  "size";
%!   "triangulate", {P, C1(:)', C2},           "P1 must be 3-by-4",                  "size";
%!   "triangulate", {P, reshape(C1, 3, 2, 2), C2}, "P1 must be 3-by-4",              "size";
%!   "triangulate", {P, C1, reshape(C2, 3, 1, 4)}, "P2 must be 3-by-4",              "size";
%!   "triangulate", {P, C1, single(C2)},       "P2 must be a real full double 3-by-4 camera matrix", "class";
%!   "triangulate", {P, C1, complex(C2, 0)},   "P2 must be a real full double 3-by-4 camera matrix", "class";
%!   "triangulate", {P, C1, sparse(C2)},       "P2 must be a real full double 3-by-4 camera matrix", "class";
%!   "triangulate", {P, C1, [C2; C2]},         "P2 must be 3-by-4",                  "size";
%!   "triangulate", {P, C1, []},               "P2 must be 3-by-4",                  "size";
%!   "triangulate", {P, C1_nan, C2},           "P1 must be finite",                  "notFinite";
%!   "triangulate", {P, C1, C2_inf},           "P2 must be finite",                  "notFinite";
%!   "triangulate", {P, C1_rank2, C2},         "P1 must have rank 3",                "rankDeficient";
%!   "triangulate", {P, C1, C2_rank2},         "P2 must have rank 3",                "rankDeficient";
%!   "triangulate", {P, C1, zeros(3, 4)},      "P2 must have rank 3",                "rankDeficient";
%!   "triangulate", {P, C1, C2_rotated},       "P1 and P2 must have distinct centres", "sameCentre";
%!   "triangulate", {P, -2 * C1, C1},          "P1 and P2 must have distinct centres", "sameCentre";
%!
%!   "fundest",   {},                          "At least one argument is needed",    "arguments";
%!   "fundest",   {U},                         "At most three outputs",              "outputs";
%!   "fundest",   {single(U)},                 "U must be a full double matrix",     "class";
%!   "fundest",   {U > 0},                     "U must be a full double matrix",     "class";
%!   "fundest",   {U(1:5, :)},                 "U must have 6 rows",                 "rows";
%!   "fundest",   {U(:, 1:7)},       "At least 8 correspondences are needed, got 7\\.", "tooFew";
%!   "fundest",   {zeros(6, 0)},     "At least 8 correspondences are needed, got 0\\.", "tooFew";
%!   "fundest",   {one_nan},         "At least 8 correspondences with finite coordinates", "tooFew";
%!   "fundest",   {seven_finite},    "At least 8 correspondences with finite coordinates", "tooFew";
%!   "fundest",   {U, "Treshold", 2},          "Unknown option 'Treshold'",          "optionName";
%!   "fundest",   {U, "Seed", 1, "Bogus", 1},  "Unknown option 'Bogus'",             "optionName";
%!   "fundest",   {U, "", 1},                  "Unknown option ''",                  "optionName";
%!   "fundest",   {U, repmat("x", 1, 40), 1},  "Unknown option, a name of 40 characters", "optionName";
%!   "fundest",   {U, 3, 2},                   "Option names must be text",          "optionName";
%!   "fundest",   {U, {"Threshold"}, 2},       "Option names must be text",          "optionName";
%!   "fundest",   {U, "Threshold"},            "name-value pairs",                   "optionPairs";
%!   "fundest",   {U, "Threshold", 2, "Seed"}, "name-value pairs",                   "optionPairs";
%!   "fundest",   {U, "Threshold", NaN},       "Threshold must be a positive finite scalar", "optionValue";
%!   "fundest",   {U, "Threshold", Inf},       "Threshold must be a positive finite scalar", "optionValue";
%!   "fundest",   {U, "Threshold", 0},         "Threshold must be a positive finite scalar", "optionValue";
%!   "fundest",   {U, "Threshold", -1},        "Threshold must be a positive finite scalar", "optionValue";
%!   "fundest",   {U, "Threshold", [1 2]},     "Threshold must be a positive finite scalar", "optionValue";
%!   "fundest",   {U, "Threshold", "2"},       "Threshold must be a positive finite scalar", "optionValue";
%!   "fundest",   {U, "Threshold", true},      "Threshold must be a positive finite scalar", "optionValue";
%!   "fundest",   {U, "Threshold", {2}},       "Threshold must be a positive finite scalar", "optionValue";
%!   "fundest",   {U, "Threshold", single(1.5)}, "Threshold must be a positive finite scalar \\(pixels\\), of class double: got single\\.", "optionValue";
%!   "fundest",   {U, "Threshold", sparse(2)}, "Threshold must be .*, of class double: got sparse double\\.", "optionValue";
%!   "fundest",   {U, "Threshold", {2}},       "Threshold must be .*, of class double: got cell\\.", "optionValue";
%!   "fundest",   {U, "Confidence", true},     "Confidence must be .*, of class double: got logical\\.", "optionValue";
%!   "fundest",   {U, "MaxSamples", int32(1000)}, "MaxSamples must be a whole number .*, of class double: got int32\\.", "optionValue";
%!   "fundest",   {U, "Seed", uint8(3)},       "Seed must be a whole number .*, of class double: got uint8\\.", "optionValue";
%!   "fundest",   {U, ["Threshold" char(0) "xyz"], 2}, "Unknown option: the name holds a NUL character", "optionName";
%!   "fundest",   {U, ["Seed" char(0)], 2},          "Unknown option: the name holds a NUL character", "optionName";
%!   "fundest",   {U, "Confidence", 0},        "Confidence must be a scalar between 0 and 1", "optionValue";
%!   "fundest",   {U, "Confidence", 1},        "Confidence must be a scalar between 0 and 1", "optionValue";
%!   "fundest",   {U, "Confidence", -0.5},     "Confidence must be a scalar between 0 and 1", "optionValue";
%!   "fundest",   {U, "Confidence", 1.5},      "Confidence must be a scalar between 0 and 1", "optionValue";
%!   "fundest",   {U, "Confidence", NaN},      "Confidence must be a scalar between 0 and 1", "optionValue";
%!   "fundest",   {U, "Confidence", [0.9 0.99]}, "Confidence must be a scalar between 0 and 1", "optionValue";
%!   "fundest",   {U, "MaxSamples", -3},       "MaxSamples must be a whole number",  "optionValue";
%!   "fundest",   {U, "MaxSamples", 0},        "MaxSamples must be a whole number",  "optionValue";
%!   "fundest",   {U, "MaxSamples", 2.5},      "MaxSamples must be a whole number",  "optionValue";
%!   "fundest",   {U, "MaxSamples", NaN},      "MaxSamples must be a whole number",  "optionValue";
%!   "fundest",   {U, "MaxSamples", 2^31},     "MaxSamples must be a whole number",  "optionValue";
%!   "fundest",   {U, "Seed", 0.5},            "Seed must be a whole number",        "optionValue";
%!   "fundest",   {U, "Seed", -1},             "Seed must be a whole number",        "optionValue";
%!   "fundest",   {U, "Seed", 2^32},           "Seed must be a whole number",        "optionValue";
%!   "fundest",   {U, "Seed", NaN},            "Seed must be a whole number",        "optionValue";
%!   "fundest",   {U, "Seed", [1 2]},          "Seed must be a whole number",        "optionValue";
%!   "fundest",   {repmat([1; 2; 1; 3; 4; 1], 1, 20)}, "No model has 8 inliers",    "noModel";
%!   "fundest",   {collinear},                 "No model has 8 inliers",             "noModel";
%!   "fundest",   {U, "Threshold", 1e-9},      "No model has 8 inliers",             "noModel";
%!   "fundest",   {exact_plane},               "No model has 8 inliers.*on one plane without noise", "noModel";
%!
%!   "relpose",   {},                          "Three or four arguments are needed", "arguments";
%!   "relpose",   {E, V},                      "Three or four arguments are needed", "arguments";
%!   "relpose",   {E, V, K, K, K},             "Three or four arguments are needed", "arguments";
%!   "relpose",   {E, V, K},                   "At most three outputs",              "outputs";
%!   "relpose",   {single(E), V, K},           "E must be a real full double matrix", "class";
%!   "relpose",   {E > 0, V, K},               "E must be a real full double matrix", "class";
%!   "relpose",   {int32(E), V, K},            "E must be a real full double matrix", "class";
%!   "relpose",   {num2cell(E), V, K},         "E must be a real full double matrix", "class";
%!   "relpose",   {sparse(E), V, K},           "E must be a real full double matrix", "class";
%!   "relpose",   {complex(E), V, K},          "E must be a real full double matrix", "class";
%!   "relpose",   {E(:), V, K},                "E must be 3-by-3",                   "size";
%!   "relpose",   {[E, E], V, K},              "E must be 3-by-3",                   "size";
%!   "relpose",   {cat(3, E, E), V, K},        "E must be 3-by-3",                   "size";
%!   "relpose",   {reshape(E, 3, 1, 3), V, K}, "E must be 3-by-3",                   "size";
%!   "relpose",   {E, V, K, reshape(K, 3, 1, 3)}, "K2 must be 3-by-3",               "size";
%!   "relpose",   {zeros(3), V, K},            "E must be finite and not all zero",  "value";
%!   "relpose",   {E + [0 NaN 0; 0 0 0; 0 0 0], V, K}, "E must be finite and not all zero", "value";
%!   "relpose",   {E - [0 0 0; 0 0 Inf; 0 0 0], V, K}, "E must be finite and not all zero", "value";
%!   "relpose",   {E, single(V), K},           "U must be a full double matrix",     "class";
%!   "relpose",   {E, V > 0, K},               "U must be a full double matrix",     "class";
%!   "relpose",   {E, V(1:5, :), K},           "U must have 6 rows",                 "rows";
%!   "relpose",   {E, [V; V(1, :)], K},        "U must have 6 rows",                 "rows";
%!   "relpose",   {E, zeros(6, 0), K},         "At least 1 correspondence is needed, got 0\\.", "tooFew";
%!   "relpose",   {E, V, single(K)},           "K must be a real full double 3-by-3 matrix", "class";
%!   "relpose",   {E, V, complex(K)},          "K must be a real full double 3-by-3 matrix", "class";
%!   "relpose",   {E, V, K(1:2, :)},           "K must be 3-by-3",                   "size";
%!   "relpose",   {E, V, [K; 0 0 1]},          "K must be 3-by-3",                   "size";
%!   "relpose",   {E, V, K', K},               "K1 must be upper triangular",        "calibration";
%!   "relpose",   {E, V, K, K + tril(ones (3), -1)}, "K2 must be upper triangular", "calibration";
%!   "relpose",   {E, V, K, [K(1:2, :); 0 1e-300 1]}, "K2 must be upper triangular", "calibration";
%!   "relpose",   {E, V, 2 * K},               "K\\(3,3\\) must be exactly 1",      "calibration";
%!   "relpose",   {E, V, K, K + [0 0 0; 0 0 0; 0 0 eps]}, "K2\\(3,3\\) must be exactly 1", "calibration";
%!   "relpose",   {E, V, diag([0 800 1])},     "K is singular",                      "calibration";
%!   "relpose",   {E, V, K, diag([800 0 1])},  "K2 is singular",                     "calibration";
%!   "relpose",   {E, V, K + [0 NaN 0; 0 0 0; 0 0 0]}, "K must be finite",          "calibration";
%!   "relpose",   {E, V, sparse(K), K},        "K1 must be a real full double 3-by-3 matrix", "class";
%!   "relpose",   {E, V, K, num2cell(K)},      "K2 must be a real full double 3-by-3 matrix", "class";
%!   "relpose",   {E, V, K, K(:, 1:2)},        "K2 must be 3-by-3",                  "size"};
%! with_ids = identifiers_expected ();
%! failures = {};
%! for k = 1:rows (cases)
%!   [fn, args, pattern, what] = cases{k, :};
%!   problem = invalid_call_problem (fn, args, pattern, what, with_ids);
%!   if (isempty (problem) && ! still_works (fn, U, F, P, H, K, EK))
%!     problem = "a valid call after it fails";
%!   endif
%!   if (! isempty (problem))
%!     failures{end+1} = sprintf ("case %d, %s <%s>: %s", k, fn, pattern, problem);
%!   endif
%! endfor
%! assert (isempty (failures), "%s", strjoin (failures, "\n"));
