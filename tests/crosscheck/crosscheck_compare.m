## crosscheck_compare (folder)
##
## Compares the build on the path with the results crosscheck_write saved in folder from
## another build, on the same inputs. kronrows, pencildet and epierr must give the same bits.
## cubsolve must find the same number of roots, each within max_ulps units in the last place
## of the other build's (the two glibc libm builds may round pow, acos and cos differently).
## fundest's F, essest's E and homest's H may differ by a relative 1e-9 in Frobenius norm and
## their inlier sets must be the same; relpose's R and t may differ by 1e-12 in any entry
## (both unit size) and its inFront flags must be the same; triangulate's points and errors
## must have their NaNs in the same places and the rest within a relative 1e-12, its flags the
## same. Prints what differs and raises an error when a bound is broken.
function crosscheck_compare (folder)
  max_ulps = 16;
  data = load (fullfile (folder, "crosscheck.bin"));
  theirs = data.results;
  ours = crosscheck_results (data.inputs);
  failures = {};

  for name = {"kronrows", "pencildet", "epierr"}
    same = isequal (bits (ours.(name{1})), bits (theirs.(name{1})));
    printf ("%-10s %s\n", name{1}, ifelse_text (same, "bit-identical", "DIFFERS"));
    if (! same)
      failures{end + 1} = name{1};
    endif
  endfor

  count_same = isequal (ours.root_count, theirs.root_count);
  found = ! isnan (theirs.roots);
  ulps = zeros (size (theirs.roots));
  ulps(found) = abs (ours.roots(found) - theirs.roots(found)) ./ eps (theirs.roots(found));
  differing = sum (any (ulps > 0, 1));
  printf ("cubsolve   %d of %d cubics differ, by at most %g ulp (bound %d); root counts %s\n",
          differing, columns (theirs.roots), max (ulps(:)), max_ulps,
          ifelse_text (count_same, "the same", "DIFFER"));
  if (! count_same || any (isnan (ours.roots(found))) || max (ulps(:)) > max_ulps)
    failures{end + 1} = "cubsolve";
  endif

  failures = [failures, estimates_differ("fundest", "F", ours.F, theirs.F, ours.inliers,
                                          theirs.inliers)];
  failures = [failures, estimates_differ("essest", "E", ours.E, theirs.E, ours.E_inliers,
                                          theirs.E_inliers)];
  failures = [failures, estimates_differ("homest", "H", ours.H, theirs.H, ours.H_inliers,
                                          theirs.H_inliers)];

  for s = 1:size (theirs.R, 3)
    change = max ([abs(ours.R(:,:,s)(:) - theirs.R(:,:,s)(:)); abs(ours.t(:,s) - theirs.t(:,s))]);
    moved = sum (ours.in_front(s,:) != theirs.in_front(s,:));
    printf ("%-10s scene %d: R and t differ by %.3g, %d of %d flags differ\n", "relpose", s,
            change, moved, columns (theirs.in_front));
    if (! (change <= 1e-12) || moved > 0)
      failures{end + 1} = sprintf ("relpose scene %d", s);
    endif
  endfor
  failures = [failures, triangulations_differ(ours, theirs)];

  if (! isempty (failures))
    error ("crosscheck: %s outside the bounds", strjoin (failures, ", "));
  endif
  printf ("crosscheck: every result within its bound\n");
endfunction

## The scenes where an estimator's matrices (3-by-3-by-scenes) differ by more than a
## relative 1e-9 or its inliers (scenes-by-N) differ at all, each printed.
function failures = estimates_differ (fn, letter, ours, theirs, our_inliers, their_inliers)
  failures = {};
  for s = 1:size (theirs, 3)
    change = norm (ours(:,:,s) - theirs(:,:,s), "fro") / norm (theirs(:,:,s), "fro");
    moved = sum (our_inliers(s,:) != their_inliers(s,:));
    printf ("%-10s scene %d: %s differs by a relative %.3g, %d of %d inliers differ\n",
            fn, s, letter, change, moved, columns (their_inliers));
    if (! (change <= 1e-9) || moved > 0)
      failures{end + 1} = sprintf ("%s scene %d", fn, s);
    endif
  endfor
endfunction

## triangulate's results against the other build's: NaN where it has NaN, the largest
## relative difference of the points (by point) and of the errors, the flags.
function failures = triangulations_differ (ours, theirs)
  failures = {};
  nan_same = isequal (isnan (ours.tri_X), isnan (theirs.tri_X)) ...
             && isequal (isnan (ours.tri_errors), isnan (theirs.tri_errors));
  known = ! any (isnan (theirs.tri_X), 1);
  moved = vecnorm (ours.tri_X(:, known) - theirs.tri_X(:, known));
  change = max ([0, moved ./ vecnorm(theirs.tri_X(:, known))]);
  known = ! isnan (theirs.tri_errors);
  moved = abs (ours.tri_errors(known) - theirs.tri_errors(known));
  error_change = max ([0, moved ./ max(theirs.tri_errors(known), realmin)]);
  front_same = isequal (ours.tri_front, theirs.tri_front);
  identical = isequal (bits (ours.tri_X), bits (theirs.tri_X)) ...
              && isequal (bits (ours.tri_errors), bits (theirs.tri_errors));
  printf ("%-10s X and errors %s (by a relative %.3g and %.3g), NaNs %s, inFront %s\n",
          "triangulate", ifelse_text (identical, "bit-identical", "differ"), change,
          error_change, ifelse_text (nan_same, "the same", "DIFFER"),
          ifelse_text (front_same, "the same", "DIFFERS"));
  if (! nan_same || ! front_same || ! (change <= 1e-12) || ! (error_change <= 1e-12))
    failures{end + 1} = "triangulate";
  endif
endfunction

function b = bits (x)
  b = typecast (x(:), "uint64");
endfunction

function text = ifelse_text (condition, yes, no)
  if (condition)
    text = yes;
  else
    text = no;
  endif
endfunction
