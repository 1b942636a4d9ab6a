#include "rank2refinement.h"

#include <math.h>

#include <Eigen/Dense>

#include "matrix3.h"
#include "paireddot.h"

namespace {

using Matrix3 = Eigen::Matrix3d;
using Matrix9 = Eigen::Matrix<double, 9, 9>;
using Matrix97 = Eigen::Matrix<double, 9, 7>;
using Matrix7 = Eigen::Matrix<double, 7, 7>;
using Vector7 = Eigen::Matrix<double, 7, 1>;
using Vector9 = Eigen::Matrix<double, 9, 1>;

// A step that lowers the cost by less than this fraction ends the refinement: past it the
// estimate's error on the inliers changes in the fourth digit at most.
const double kConverged = 1e-4;

struct Rank2 {
  Matrix3 U, V;
  double s;
  Matrix3 matrix() const { return U * Eigen::Vector3d(1, s, 0).asDiagonal() * V.transpose(); }
};

Matrix3 crossMatrix(const Eigen::Vector3d &w) {
  Matrix3 m;
  m << 0, -w(2), w(1), w(2), 0, -w(0), -w(1), w(0), 0;
  return m;
}

// exp([w]x) by Rodrigues' formula.
Matrix3 rotation(const Eigen::Vector3d &w) {
  double theta = w.norm();
  Matrix3 W = crossMatrix(w);
  if (theta < 1e-8) return Matrix3::Identity() + W + 0.5 * W * W;
  return Matrix3::Identity() + (sin(theta) / theta) * W +
         ((1 - cos(theta)) / (theta * theta)) * W * W;
}

// The correspondences the refinement reads, as normalised (n1x, n1y, n2x, n2y): stored so,
// four doubles each, or normalised as they are read from 6-by-K pixel columns.
struct StoredPoints {
  const double *p;
  void read(ptrdiff_t i, double n[4]) const {
    const double *q = p + 4 * i;
    n[0] = q[0], n[1] = q[1], n[2] = q[2], n[3] = q[3];
  }
};
struct PixelPoints {
  const double *P;
  const Normalisation &T;
  void read(ptrdiff_t i, double n[4]) const {
    const double *u = P + 6 * i;
    n[0] = T.s1 * (u[0] - T.c1x), n[1] = T.s1 * (u[1] - T.c1y);
    n[2] = T.s2 * (u[3] - T.c2x), n[3] = T.s2 * (u[4] - T.c2y);
  }
};

// Sampson error in pixels of one normalised correspondence under Fn: e = n1' Fn n2 over the
// gradient, whose image parts the normalisation scales by s1 and s2.
struct Residual {
  double e, g;
};
inline Residual residual(const Matrix3 &F, const double *p, const Normalisation &T, double l[3],
                         double m[2]) {
  double n1x = p[0], n1y = p[1], n2x = p[2], n2y = p[3];
  for (int r = 0; r < 3; ++r) l[r] = F(r, 0) * n2x + F(r, 1) * n2y + F(r, 2);
  m[0] = F(0, 0) * n1x + F(1, 0) * n1y + F(2, 0);
  m[1] = F(0, 1) * n1x + F(1, 1) * n1y + F(2, 1);
  double e = n1x * l[0] + n1y * l[1] + l[2];
  double g = T.s1 * T.s1 * (l[0] * l[0] + l[1] * l[1]) + T.s2 * T.s2 * (m[0] * m[0] + m[1] * m[1]);
  return {e, g};
}

// The losses of a residual r (pixels) by its error r^2. Truncated: min(r^2, t^2), its
// least squares over the inliers. Tukey's biweight with cut c: (c^2 / 6) (1 - (1 - r^2/c^2)^3)
// within c, c^2 / 6 past it, whose weight (1 - r^2/c^2)^2 in iteratively reweighted least
// squares falls smoothly to 0 at c. `scale` is the square root of the weight: the factor of
// a residual and its gradient in the normal equations.
struct TruncatedLoss {
  static const bool kWeighted = false;
  double threshold2;
  double of(double error) const { return error < threshold2 ? error : threshold2; }
  bool within(double e, double g, double &scale) const {
    scale = 1;
    return e * e < threshold2 * g;
  }
};
struct TukeyLoss {
  static const bool kWeighted = true;
  double cut2;
  double of(double error) const {
    if (!(error < cut2)) return cut2 / 6;
    double u = 1 - error / cut2;
    return cut2 / 6 * (1 - u * u * u);
  }
  bool within(double e, double g, double &scale) const {
    double error = e * e / g;
    scale = 1 - error / cut2;
    return error < cut2;
  }
};

// A loss like MAGSAC++'s, whose weight marginalises a residual's over the noise deviations
// up to the one of which the threshold t is the 99 % quantile, and so falls steadily over the
// whole band, to 0 at t: the weight (1 - r^2/t^2)^4 follows that one within 0.07 and costs
// no transcendental function; the loss (t^2 / 10) (1 - (1 - r^2/t^2)^5) within t, t^2 / 10
// past it.
struct MarginalLoss {
  static const bool kWeighted = true;
  double threshold2;
  double of(double error) const {
    if (!(error < threshold2)) return threshold2 / 10;
    double u = 1 - error / threshold2, u2 = u * u;
    return threshold2 / 10 * (1 - u2 * u2 * u);
  }
  bool within(double e, double g, double &scale) const {
    double error = e * e / g, u = 1 - error / threshold2;
    scale = u * u;
    return error < threshold2;
  }
};

// The cost: the sum of the losses of the Sampson errors e^2 / g.
template <class Points, class Loss>
double cost(const Matrix3 &F, const Points &points, ptrdiff_t K, const Normalisation &T,
            const Loss &loss) {
  double sum = 0, l[3], m[2], n[4];
  for (ptrdiff_t i = 0; i < K; ++i) {
    points.read(i, n);
    Residual r = residual(F, n, T, l, m);
    sum += loss.of(r.e * r.e / r.g);
  }
  return sum;
}

// Gauss-Newton system in the nine entries of F: H = sum(J' J), b = sum(J' r) for the residual
// r = e / sqrt(g), J its gradient with respect to F(k, j) at index k + 3j.
// Only the correspondences within the loss's reach enter, each scaled by the root of its
// weight; the others have no gradient. The
// gradients are gathered a block at a time, so that each sum of products runs over a block
// in registers rather than updating 54 sums in memory for every correspondence.
template <class Points, class Loss>
void normalEquations(const Matrix3 &F, const Points &points, ptrdiff_t K, const Normalisation &T,
                     const Loss &loss, Matrix9 &H, Vector9 &b) {
  const int kBlock = 32;
  double h[9][10] = {{0}};  // h[a][q], q >= a; column 9 holds b
  double J[10][kBlock];     // row 9 holds the residuals
  double w1 = 2 * T.s1 * T.s1, w2 = 2 * T.s2 * T.s2;
  ptrdiff_t i = 0;
  while (i < K) {
    int count = 0;
    for (; i < K && count < kBlock; ++i) {
      double p[4], l[3], m[2];
      points.read(i, p);
      Residual res = residual(F, p, T, l, m);
      double scale;
      if (!loss.within(res.e, res.g, scale)) continue;
      double root = sqrt(res.g), c = res.e / (2 * res.g * root);
      // J(k + 3j) = n1_k n2_j / root - c * dg/dF(k, j) = n2_j * alpha_k - n1_k * beta_j, with
      // n1_2 = n2_2 = 1 and beta_2 = 0.
      double n1x = p[0], n1y = p[1], n2x = p[2], n2y = p[3];
      double alpha0 = n1x / root - c * w1 * l[0], alpha1 = n1y / root - c * w1 * l[1];
      double alpha2 = 1 / root, beta0 = c * w2 * m[0], beta1 = c * w2 * m[1];
      J[0][count] = n2x * alpha0 - n1x * beta0;
      J[1][count] = n2x * alpha1 - n1y * beta0;
      J[2][count] = n2x * alpha2 - beta0;
      J[3][count] = n2y * alpha0 - n1x * beta1;
      J[4][count] = n2y * alpha1 - n1y * beta1;
      J[5][count] = n2y * alpha2 - beta1;
      J[6][count] = alpha0;
      J[7][count] = alpha1;
      J[8][count] = alpha2;
      J[9][count] = res.e / root;
      if (Loss::kWeighted)
        for (int a = 0; a < 10; ++a) J[a][count] *= scale;
      ++count;
    }
    for (int a = 0; a < 9; ++a)
      for (int q = a; q < 10; ++q) h[a][q] += pairedDot(J[a], J[q], count);
  }
  for (int a = 0; a < 9; ++a) {
    b(a) = h[a][9];
    for (int q = a; q < 9; ++q) H(a, q) = H(q, a) = h[a][q];
  }
}

// dF/dp for p = (rotation of U, rotation of V, s), as nine-vectors in column-major order.
Matrix97 parameterJacobian(const Rank2 &f) {
  Matrix97 J;
  Matrix3 D = Eigen::Vector3d(1, f.s, 0).asDiagonal();
  for (int a = 0; a < 3; ++a) {
    Matrix3 G = crossMatrix(Eigen::Vector3d::Unit(a));
    Matrix3 dU = f.U * G * D * f.V.transpose();
    Matrix3 dV = -(f.U * D * G * f.V.transpose());
    J.col(a) = Eigen::Map<const Vector9>(dU.data());
    J.col(3 + a) = Eigen::Map<const Vector9>(dV.data());
  }
  Matrix3 ds = f.U.col(1) * f.V.col(1).transpose();
  J.col(6) = Eigen::Map<const Vector9>(ds.data());
  return J;
}

Rank2 decompose(const Matrix3 &F) {
  Eigen::JacobiSVD<Matrix3> svd(F, Eigen::ComputeFullU | Eigen::ComputeFullV);
  Rank2 f{svd.matrixU(), svd.matrixV(), svd.singularValues()(1) / svd.singularValues()(0)};
  // The third columns meet a zero singular value: flipping them makes both proper rotations.
  if (f.U.determinant() < 0) f.U.col(2) *= -1;
  if (f.V.determinant() < 0) f.V.col(2) *= -1;
  return f;
}

template <class Points, class Loss>
int refine(const Points &points, ptrdiff_t K, const Normalisation &T, const Loss &loss,
           int iterations, double *F) {
  if (K < 8) return 0;
  double Fn[9];
  toNormalised(T, F, Fn);
  Rank2 f = decompose(Eigen::Map<const Matrix3>(Fn));
  if (!f.U.allFinite() || !f.V.allFinite() || !isfinite(f.s)) return 0;
  Matrix3 current = f.matrix();
  double currentCost = cost(current, points, K, T, loss);
  double lambda = 1e-3;
  int steps = 0;
  for (int it = 0; it < iterations; ++it) {
    Matrix9 H;
    Vector9 b;
    normalEquations(current, points, K, T, loss, H, b);
    Matrix97 J = parameterJacobian(f);
    // Coefficient-wise products: Eigen's blocked products could allocate.
    Matrix97 HJ = H.lazyProduct(J);
    Matrix7 A = J.transpose().lazyProduct(HJ);
    Vector7 g = J.transpose().lazyProduct(b);
    bool improved = false;
    for (int attempt = 0; attempt < 6 && !improved; ++attempt) {
      Matrix7 damped = A;
      damped.diagonal() *= 1 + lambda;
      Vector7 step = damped.ldlt().solve(-g);
      if (!step.allFinite()) break;
      Rank2 next{f.U * rotation(step.head<3>()), f.V * rotation(step.segment<3>(3)), f.s + step(6)};
      Matrix3 candidate = next.matrix();
      double nextCost = cost(candidate, points, K, T, loss);
      if (nextCost < currentCost) {
        improved = true;
        bool converged = currentCost - nextCost <= kConverged * currentCost;
        f = next;
        current = candidate;
        currentCost = nextCost;
        lambda *= 0.1;
        ++steps;
        if (converged) it = iterations;
      } else {
        lambda *= 10;
      }
    }
    if (!improved) break;
  }
  if (steps == 0) return 0;
  Eigen::Map<Matrix3> refined(Fn);
  refined = current;
  toPixels(T, Fn, F);
  normaliseFrobenius(F);
  return steps;
}

}  // namespace

int refineRank2(const double *points, ptrdiff_t K, const Normalisation &T, double threshold2,
                int iterations, double *F) {
  return refine(StoredPoints{points}, K, T, TruncatedLoss{threshold2}, iterations, F);
}

int refineRank2OnPixels(const double *P, ptrdiff_t K, const Normalisation &T, double threshold2,
                        int iterations, double *F) {
  return refine(PixelPoints{P, T}, K, T, TruncatedLoss{threshold2}, iterations, F);
}

int refineRank2Tukey(const double *points, ptrdiff_t K, const Normalisation &T, double cut2,
                     int iterations, double *F) {
  return refine(StoredPoints{points}, K, T, TukeyLoss{cut2}, iterations, F);
}

int refineRank2Marginal(const double *points, ptrdiff_t K, const Normalisation &T,
                        double threshold2, int iterations, double *F) {
  return refine(StoredPoints{points}, K, T, MarginalLoss{threshold2}, iterations, F);
}
