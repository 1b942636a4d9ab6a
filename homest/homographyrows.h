// The linear system of a homography n1 ~ H n2 (n1 = (x, y, 1), n2 = (u, v, 1)), shared by the
// plane fits and the determination check: each correspondence gives the two rows of
// n1 x (H n2) = 0 in h, H row by row.
#ifndef HOMEST_HOMOGRAPHYROWS_H
#define HOMEST_HOMOGRAPHYROWS_H

// The two rows: (0, -n2', y n2') and (n2', 0, -x n2').
void homographyRows(double x, double y, double u, double v, double a[9], double b[9]);

// Adds the correspondence's two rows to the upper triangle of the 9-by-9 normal matrix.
// Inline: the refits call it for every correspondence on a plane.
inline void addHomographyRows(double normal[81], double x, double y, double u, double v) {
  // The rows as homographyRows writes them, here so that the compiler sees their constants.
  const double a[9] = {0, 0, 0, -u, -v, -1, y * u, y * v, y};
  const double b[9] = {u, v, 1, 0, 0, 0, -x * u, -x * v, -x};
  // a is 0 in its first three entries and b in its middle three. While every entry is
  // finite, a product with one of those zeros is a zero, and a zero added leaves a sum as it
  // was (sums from +0 never become -0): only the other products are made, each rounded and
  // added as in the full form (a product with 1 or -1 is exact either way). A non-finite
  // entry (a coordinate's product past the range of doubles) makes NaNs of those zeros, and
  // takes the full form.
  double probe = (((((((x + y) + u) + v) + a[6]) + a[7]) + b[6]) + b[7]) * 0;
  if (!(probe == 0)) {
    for (int r = 0; r < 9; ++r)
      for (int c = r; c < 9; ++c) normal[9 * r + c] += a[r] * a[c] + b[r] * b[c];
    return;
  }
  for (int r = 0; r < 3; ++r) {
    for (int c = r; c < 3; ++c) normal[9 * r + c] += b[r] * b[c];
    for (int c = 6; c < 9; ++c) normal[9 * r + c] += b[r] * b[c];
  }
  for (int r = 3; r < 6; ++r)
    for (int c = r; c < 9; ++c) normal[9 * r + c] += a[r] * a[c];
  for (int r = 6; r < 9; ++r)
    for (int c = r; c < 9; ++c) normal[9 * r + c] += a[r] * a[c] + b[r] * b[c];
}

// H (column-major) from h, H row by row.
void homographyFromRows(const double h[9], double H[9]);

// Whether every entry of a normal matrix is finite: a sum past the range of doubles (a point
// far out, its weight 0 times its square inf) leaves no fit to make.
bool finiteNormal(const double normal[81]);

// The least-squares H of the rows summed into the upper triangle of normal (which is
// completed in place): its eigenvector of least eigenvalue.
void homographyFromNormal(double normal[81], double H[9]);

// The normal matrix of weighted rows in Kronecker form. The two rows of a correspondence are
// alpha (x) n2 and beta (x) n2, alpha = (0, -1, y), beta = (1, 0, -x), n2 = (u, v, 1), so
// their weighted products sum to C (x) n2 n2' with C = w11 alpha alpha' + w12 (alpha beta' +
// beta alpha') + w22 beta beta': 36 products a correspondence for the 6 entries of each
// symmetric factor, where the 9-by-9 products take over a hundred.
struct HomographyNormal {
  double sums[6][6];  // [C's entry (i <= j)][n2 n2''s entry (p <= q)], summed
};

// Starts the sums at zero.
void clearNormal(HomographyNormal &normal);

// Adds a correspondence (x, y) ~ H (u, v) whose residual pair has the weight matrix
// [w11 w12; w12 w22].
void addCorrespondence(HomographyNormal &normal, double x, double y, double u, double v, double w11,
                       double w12, double w22);

// The full symmetric 9-by-9 normal matrix of the sums.
void normalMatrix(const HomographyNormal &normal, double M[81]);

// The same sums where each residual pair has a weight times the identity (w11 = w22 = w,
// w12 = 0), as in the reweighted transfer-error fits: then C = w (1, 0, -x, 1, -y, x^2 + y^2),
// and four sums of n2 n2' give the six.
struct IsotropicNormal {
  double sums[4][6];  // of w, w x, w y and w (x^2 + y^2) times n2 n2''s entries
};

void clearNormal(IsotropicNormal &normal);

inline void addCorrespondence(IsotropicNormal &normal, double x, double y, double u, double v,
                              double w) {
  // The products and their order as the general form takes them for this weight, so that
  // both give the same bits.
  const double C[4] = {w, w * x, w * y, w * y * y + w * x * x};
  const double S[6] = {u * u, u * v, u, v * v, v, 1};
  for (int a = 0; a < 4; ++a) {
    const double c = C[a];
    double *row = normal.sums[a];
    for (int b = 0; b < 6; ++b) row[b] = row[b] + c * S[b];
  }
}

// The same matrix as the general sums of the same correspondences and weights give.
void normalMatrix(const IsotropicNormal &normal, double M[81]);

// The Sampson terms of the correspondence p = (x, y, u, v) (normalised, s1 the scale of
// (x, y), s2 of (u, v)) under the homography n1 ~ H n2 (column-major): the residual pair r,
// the first two components of n1 x (H n2), and its covariance J J' = [A B; B C] under unit
// noise on the pixel coordinates, J the Jacobian of r in them (the normalisation scales it
// by s).
struct SampsonTerms {
  double r1, r2, A, B, C;
};

inline SampsonTerms sampsonTerms(const double *H, const double *p, double s1s1, double s2s2) {
  double x = p[0], y = p[1], u = p[2], v = p[3];
  double h0 = H[0] * u + H[3] * v + H[6], h1 = H[1] * u + H[4] * v + H[7],
         h2 = H[2] * u + H[5] * v + H[8];
  double a1 = y * H[2] - H[1], a2 = y * H[5] - H[4];  // d r1 / d(u, v)
  double b1 = H[0] - x * H[2], b2 = H[3] - x * H[5];  // d r2 / d(u, v)
  // d r1 / d(x, y) = (0, h2), d r2 / d(x, y) = (-h2, 0): no cross term in image 1.
  double image1 = s1s1 * h2 * h2;
  return SampsonTerms{y * h2 - h1, h0 - x * h2, image1 + s2s2 * (a1 * a1 + a2 * a2),
                      s2s2 * (a1 * b1 + a2 * b2), image1 + s2s2 * (b1 * b1 + b2 * b2)};
}

// J J' = [A B; B C]'s determinant, and r' adj(J J') r: the Sampson error r' inv(J J') r in
// pixels is their quotient, and a test of it against a bound needs no division.
inline double sampsonDeterminant(const SampsonTerms &t) { return t.A * t.C - t.B * t.B; }
inline double sampsonForm(const SampsonTerms &t) {
  return t.C * t.r1 * t.r1 - 2 * t.B * t.r1 * t.r2 + t.A * t.r2 * t.r2;
}

// The Sampson error in pixels, r' inv(J J') r.
inline double sampsonError(const SampsonTerms &t) { return sampsonForm(t) / sampsonDeterminant(t); }

inline double homographySampsonError(const double *H, const double *p, double s1s1, double s2s2) {
  return sampsonError(sampsonTerms(H, p, s1s1, s2s2));
}

#endif
