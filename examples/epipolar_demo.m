## The example that `make demo` runs: the design matrix of correspondences from a known
## fundamental matrix, whose nine values it must map to (nearly) zero.
[U, F] = two_view_scene (8, 42);
D = kronrows (U);
printf ("kronrows: %d correspondences -> %d-by-%d design matrix\n", columns (U), size (D));
printf ("first row: %s\n", mat2str (D(1,:), 5));
residual = D * F(:);
printf ("largest |D*F(:)| relative to |D|*|F|: %.2e\n", max (abs (residual)) / (norm (D) * norm (F)));
