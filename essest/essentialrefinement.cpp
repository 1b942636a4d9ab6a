#include "essentialrefinement.h"

#include <math.h>

#include <Eigen/Dense>

namespace {

typedef Eigen::Matrix<double, 5, 5> Matrix5;
typedef Eigen::Matrix<double, 5, 1> Vector5;

const double kInitialDamping = 1e-4;  // relative to the normal matrix's diagonal
const double kSettled = 1e-10;        // relative decrease at which the fit stops

double costOf(const double *points, const double *weights, ptrdiff_t K, const PixelGradients &G,
              const Pose &pose) {
  double E[9], cost = 0;
  essentialOfPose(pose, E);
  for (ptrdiff_t i = 0; i < K; ++i) {
    double error = sampsonPixels(G, E, points + 4 * i);
    if (!(error < INFINITY)) continue;  // g = 0: the point is an epipole of both views
    cost += weights ? weights[i] * error : error;
  }
  return cost;
}

// Two unit vectors orthogonal to t and to each other.
void tangentBasis(const double t[3], double b1[3], double b2[3]) {
  int k = 0;  // the axis t is least along
  for (int j = 1; j < 3; ++j)
    if (fabs(t[j]) < fabs(t[k])) k = j;
  double e[3] = {0, 0, 0};
  e[k] = 1;
  double c[3] = {t[1] * e[2] - t[2] * e[1], t[2] * e[0] - t[0] * e[2], t[0] * e[1] - t[1] * e[0]};
  double n = sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  for (int j = 0; j < 3; ++j) b1[j] = c[j] / n;
  b2[0] = t[1] * b1[2] - t[2] * b1[1];
  b2[1] = t[2] * b1[0] - t[0] * b1[2];
  b2[2] = t[0] * b1[1] - t[1] * b1[0];
}

// The derivatives of E = ([t]x R)' along the five parameters, column-major: for w_k,
// -[g_k]x E (g_k the k-th axis); for the tangent step b, -R' [b]x.
void directions(const Pose &pose, const double E[9], const double b1[3], const double b2[3],
                double D[5][9]) {
  for (int k = 0; k < 3; ++k) {
    // ([g_k]x E)(r, c) = (g_k x E(:, c))_r.
    for (int c = 0; c < 3; ++c) {
      const double *col = E + 3 * c;
      double cross[3] = {0, 0, 0};
      int a = (k + 1) % 3, b = (k + 2) % 3;
      cross[a] = -col[b], cross[b] = col[a];
      for (int r = 0; r < 3; ++r) D[k][r + 3 * c] = -cross[r];
    }
  }
  const double *R = pose.R;
  const double *bs[2] = {b1, b2};
  for (int j = 0; j < 2; ++j) {
    const double *b = bs[j];
    // (R' [b]x)(r, c) = R(:, r)' (b x e_c) = (R(:, r) x b)_c.
    for (int r = 0; r < 3; ++r) {
      const double *col = R + 3 * r;
      const double cross[3] = {col[1] * b[2] - col[2] * b[1], col[2] * b[0] - col[0] * b[2],
                               col[0] * b[1] - col[1] * b[0]};
      for (int c = 0; c < 3; ++c) D[3 + j][r + 3 * c] = -cross[c];
    }
  }
}

}  // namespace

double refineEssential(const double *points, const double *weights, ptrdiff_t K,
                       const PixelGradients &G, int steps, Pose &pose, bool rotationOnly) {
  double cost = costOf(points, weights, K, G, pose);
  double damping = kInitialDamping;
  for (int step = 0; step < steps && cost > 0; ++step) {
    double E[9], b1[3], b2[3], D[5][9];
    essentialOfPose(pose, E);
    tangentBasis(pose.t, b1, b2);
    directions(pose, E, b1, b2, D);
    Matrix5 A = Matrix5::Zero();
    Vector5 gradient = Vector5::Zero();
    for (ptrdiff_t i = 0; i < K; ++i) {
      const double *x = points + 4 * i;
      SampsonParts s;
      sampsonParts(G, E, x, s);
      if (!(s.g > 0)) continue;
      // r = e / sqrt(g); dr/dE = a x2' + x1 c' with a = x1 / sqrt(g) - e p / g^1.5 and
      // c = -e q / g^1.5, p and q the pixel gradients taken back to calibrated coordinates.
      const double root = sqrt(s.g), r = s.e / root, f = s.e / (s.g * root);
      const double p[3] = {G.a1 * s.gl[0] + G.b1 * s.gl[1], G.d1 * s.gl[1], 0};
      const double q[3] = {G.a2 * s.gm[0] + G.b2 * s.gm[1], G.d2 * s.gm[1], 0};
      const double x1[3] = {x[0], x[1], 1}, x2[3] = {x[2], x[3], 1};
      double JE[9];
      for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
          JE[row + 3 * c] = (x1[row] / root - f * p[row]) * x2[c] - x1[row] * f * q[c];
      Vector5 J;
      for (int k = 0; k < 5; ++k) {
        double sum = 0;
        for (int e = 0; e < 9; ++e) sum += JE[e] * D[k][e];
        J(k) = sum;
      }
      const double w = weights ? weights[i] : 1;
      // The lower triangle of A += w J J' by hand: Eigen's rank update of a fixed 5-by-5
      // is a generic call per correspondence, the fit's largest cost.
      for (int c = 0; c < 5; ++c) {
        const double wc = w * J(c);
        for (int row = c; row < 5; ++row) A(row, c) += wc * J(row);
      }
      gradient += (w * r) * J;
    }
    A.triangularView<Eigen::StrictlyUpper>() = A.transpose();
    if (rotationOnly) {  // the direction's rows and columns replaced by those of no step
      A.block<2, 5>(3, 0).setZero();
      A.block<5, 2>(0, 3).setZero();
      A(3, 3) = A(4, 4) = 1;
      gradient(3) = gradient(4) = 0;
    }
    // Steps until one lowers the cost, the damping raised after each that does not.
    bool lowered = false;
    while (!lowered && damping < 1e8) {
      Matrix5 damped = A;
      for (int k = 0; k < 5; ++k) damped(k, k) += damping * (A(k, k) > 0 ? A(k, k) : 1);
      Vector5 delta = damped.ldlt().solve(-gradient);
      if (!delta.allFinite()) break;
      Pose trial = pose;
      const double w[3] = {delta(0), delta(1), delta(2)};
      rotateBy(trial, w);
      double t[3], n = 0;
      for (int j = 0; j < 3; ++j) t[j] = pose.t[j] + delta(3) * b1[j] + delta(4) * b2[j];
      for (int j = 0; j < 3; ++j) n += t[j] * t[j];
      n = sqrt(n);
      for (int j = 0; j < 3; ++j) trial.t[j] = t[j] / n;
      double trialCost = costOf(points, weights, K, G, trial);
      if (trialCost < cost) {
        lowered = true;
        bool settled = cost - trialCost <= kSettled * cost;
        pose = trial;
        cost = trialCost;
        damping = damping / 10 > 1e-12 ? damping / 10 : 1e-12;
        if (settled) return cost;
      } else {
        damping *= 10;
      }
    }
    if (!lowered) break;
  }
  return cost;
}
