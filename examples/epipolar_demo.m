## The example that `make demo` runs: the seven-point chain on a synthetic scene with a
## known fundamental matrix, every candidate scored by the Sampson error of all points.
[U, F] = two_view_scene (100, 42);
printf ("scene: %d correspondences from two known cameras, no noise\n", columns (U));

D = kronrows (U);
printf ("kronrows: design matrix %d-by-%d, largest |D*F(:)| / (|D| |F|) = %.1e\n", ...
        size (D), max (abs (D * F(:))) / (norm (D) * norm (F)));

sample = U(:, 1:7);
Fs = seven_point (sample);
printf ("seven-point chain on the first 7: kronrows -> null space (A, B) -> pencildet -> cubsolve\n");
printf ("%d candidate(s):\n", size (Fs, 3));
printf ("  %-10s %-22s %s\n", "candidate", "distance to true F", "median sqrt(Sampson error) [px]");
for k = 1:size (Fs, 3)
  Fk = Fs(:, :, k);
  distance = min (norm (Fk - F, "fro"), norm (Fk + F, "fro"));   # up to sign
  printf ("  %-10d %-22.2e %.3g\n", k, distance, median (sqrt (epierr (Fk, U))));
endfor
