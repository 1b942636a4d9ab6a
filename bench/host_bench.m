## -*- texinfo -*-
## host_bench (N, calls, repeats)
##
## Times the four MEX functions in the host against (a) the fastest vectorised Octave code
## for the same result, (b) the built-in a user would reach for, and (c) the host's floor:
## a MEX file taking the same arguments that only creates a result of the same shape.
## kronrows and epierr run on N correspondences (default 1e6); pencildet and cubsolve are
## called calls times (default 2e4) in a plain for loop, as a RANSAC loop calls them. Each
## time is the median of repeats runs (default 9); each ratio is the median of the ratios
## within one repeat, where all forms ran in turn.
function host_bench (N = 1e6, calls = 2e4, repeats = 9)
  rand ("state", 1);
  randn ("state", 1);
  U = [100 * randn(2, N); ones(1, N); 100 * randn(2, N); ones(1, N)];
  F = randn (3);
  A = randn (3);
  B = randn (3);
  p = [2 -4 -22 24];

  printf ("%-10s %12s %12s %12s %12s   %9s %11s %11s\n", "function", "MEX", "floor",
          "vectorised", "built-in", "MEX/floor", "vect./MEX", "built./MEX");
  D = kronrows (U);
  # Octave's 32-bit arithmetic rounds some products twice (x87), so compare to an ulp.
  assert (max (max (abs (kron_transposed (U) - D) ./ abs (D))) <= eps);
  report ("kronrows", N, repeats, @() kronrows (U), @() kronrows_floor (U),
          {@() kron_transposed (U), @() kron_rows (U), @() kron_pages (U)}, {});
  err = epierr (F, U);
  assert (max (abs (sampson_products (F, U) - err)) <= 1e-10 * max (err));
  report ("epierr", N, repeats, @() epierr (F, U), @() epierr_floor (F, U),
          {@() sampson_products (F, U), @() sampson_rows (F, U)}, {});
  assert (norm (pencil_formula (A, B) - pencildet (A, B)) < 1e-12 * norm (pencildet (A, B)));
  report ("pencildet", calls, repeats, @() loop_pencildet (A, B, calls),
          @() loop_pencildet_floor (A, B, calls), {@() loop_pencil_formula (A, B, calls)},
          {@() loop_pencil_det (A, B, calls)});
  report ("cubsolve", calls, repeats, @() loop_cubsolve (p, calls),
          @() loop_cubsolve_floor (p, calls), {@() loop_cubic_formula (p, calls)},
          {@() loop_roots (p, calls)});
  printf ("(kronrows, epierr: ms per call at N = %d; pencildet, cubsolve: us per call)\n", N);
endfunction

## Times every form once per repeat, in turn, so that a slow spell of a shared machine hits
## them alike; prints median times and the medians of the ratios of each repeat.
function report (name, count, repeats, mex, floor, vectorised, builtin)
  unit = 1e3;
  if (! strcmp (name, "kronrows") && ! strcmp (name, "epierr"))
    unit = 1e6 / count;
  endif
  forms = [{mex, floor}, vectorised, builtin];
  times = zeros (repeats, numel (forms));
  for r = 1:repeats
    for k = 1:numel (forms)
      start = tic ();
      forms{k} ();
      times(r,k) = toc (start) * unit;
    endfor
  endfor
  t = median (times, 1);
  [~, best] = min (t(3:2 + numel (vectorised)));
  best += 2;
  t_builtin = ratio_builtin = NaN;
  if (! isempty (builtin))
    t_builtin = t(end);
    ratio_builtin = median (times(:,end) ./ times(:,1));
  endif
  printf ("%-10s %12.3f %12.3f %12.3f %12.3f   %9.2f %11.2f %11.2f\n", name, t(1), t(2),
          t(best), t_builtin, median (times(:,1) ./ times(:,2)),
          median (times(:,best) ./ times(:,1)), ratio_builtin);
endfunction

## Design matrix: rows built then transposed; U transposed once, columns multiplied;
## the Kronecker product as 3-by-3 pages.
function D = kron_rows (U)
  D = [U(4,:) .* U(1:3,:); U(5,:) .* U(1:3,:); U(6,:) .* U(1:3,:)]';
endfunction
function D = kron_transposed (U)
  V = U';
  D = [V(:,4) .* V(:,1), V(:,4) .* V(:,2), V(:,4) .* V(:,3), ...
       V(:,5) .* V(:,1), V(:,5) .* V(:,2), V(:,5) .* V(:,3), ...
       V(:,6) .* V(:,1), V(:,6) .* V(:,2), V(:,6) .* V(:,3)];
endfunction
function D = kron_pages (U)
  N = columns (U);
  D = reshape (reshape (U(1:3,:), 3, 1, N) .* reshape (U(4:6,:), 1, 3, N), 9, N)';
endfunction

## Sampson error: with matrix products, and with the formula on rows.
function err = sampson_products (F, U)
  N = columns (U);
  u1 = [U(1:2,:); ones(1, N)];
  l = F * [U(4:5,:); ones(1, N)];
  m = F' * u1;
  err = sum (u1 .* l, 1) .^ 2 ./ (l(1,:) .^ 2 + l(2,:) .^ 2 + m(1,:) .^ 2 + m(2,:) .^ 2);
endfunction
function err = sampson_rows (F, U)
  x1 = U(1,:); y1 = U(2,:); x2 = U(4,:); y2 = U(5,:);
  l1 = F(1,1) * x2 + F(1,2) * y2 + F(1,3);
  l2 = F(2,1) * x2 + F(2,2) * y2 + F(2,3);
  l3 = F(3,1) * x2 + F(3,2) * y2 + F(3,3);
  m1 = F(1,1) * x1 + F(2,1) * y1 + F(3,1);
  m2 = F(1,2) * x1 + F(2,2) * y1 + F(3,2);
  err = (l1 .* x1 + l2 .* y1 + l3) .^ 2 ./ (l1 .^ 2 + l2 .^ 2 + m1 .^ 2 + m2 .^ 2);
endfunction

## Pencil cubic: the Leibniz terms as index vectors; det at four points, interpolated.
function c = pencil_formula (A, B)
  i = [3 2 3 1 2 1]; j = [5 6 4 6 4 5]; k = [7 7 8 8 9 9]; s = [-1 1 1 -1 -1 1];
  bbb = B(i) .* B(j) .* B(k);
  abb = A(i) .* B(j) .* B(k) + B(i) .* A(j) .* B(k) + B(i) .* B(j) .* A(k);
  aab = A(i) .* A(j) .* B(k) + A(i) .* B(j) .* A(k) + B(i) .* A(j) .* A(k);
  D = A - B;
  c = [s * bbb'; s * (abb - 3 * bbb)'; s * (aab - 2 * abb + 3 * bbb)'; s * (D(i) .* D(j) .* D(k))'];
endfunction
## Each form has its own loop so that it is called by name, as user code calls it: a call
## through a function handle would add the handle's cost to every form.
function loop_pencildet (A, B, calls)
  for n = 1:calls
    c = pencildet (A, B);
  endfor
endfunction
function loop_pencildet_floor (A, B, calls)
  for n = 1:calls
    c = pencildet_floor (A, B);
  endfor
endfunction
function loop_pencil_formula (A, B, calls)
  for n = 1:calls
    c = pencil_formula (A, B);
  endfor
endfunction
function loop_pencil_det (A, B, calls)
  t = [-1 0 1 2];
  W = inv (t' .^ (0:3));      # values at t -> coefficients
  for n = 1:calls
    c = W * [det(B - (A - B)); det(B); det(A); det(B + 2 * (A - B))];
  endfor
endfunction

## Cubic roots: the same closed form in Octave code; roots.
function r = cubic_formula (p)
  B = p(2) / p(1); C = p(3) / p(1); D = p(4) / p(1);
  s = B / 3;
  Q = (C * 3 - B * B) / 9;
  G = (D + ((B * B + B * B) * B) / 27 - (C * B) / 3) * 0.5;
  H = Q * Q * Q + G * G;
  if (H > 0)
    T = sqrt (H);
    if (G > 0)
      v = (G + T) ^ (1/3);
      r = (Q / v - v) - s;
    else
      u = (T - G) ^ (1/3);
      r = (u - Q / u) - s;
    endif
  else
    t = sign (G + (G == 0) * -1) * sqrt (-Q);
    x = max (-1, min (1, G / (t * t * t)));
    phi = acos (x) / 3;
    r = [-cos(phi); cos(pi / 3 - phi); cos(pi / 3 + phi)] * (t + t) - s;
  endif
endfunction
function loop_cubsolve (p, calls)
  for n = 1:calls
    r = cubsolve (p);
  endfor
endfunction
function loop_cubsolve_floor (p, calls)
  for n = 1:calls
    r = cubsolve_floor (p);
  endfor
endfunction
function loop_cubic_formula (p, calls)
  for n = 1:calls
    r = cubic_formula (p);
  endfor
endfunction
function loop_roots (p, calls)
  for n = 1:calls
    r = roots (p);
  endfor
endfunction
