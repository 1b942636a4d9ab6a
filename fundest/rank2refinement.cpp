#include "rank2refinement.h"

#include <math.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

#ifdef __SSE2__
// Two correspondences at a time, one per SSE2 lane; each lane makes the operations of the
// scalar path (the same expressions on doubles), in their order, so both give the same bits.
struct Lanes {
  static const int kCount = 2;
  __m128d v;
};
inline Lanes lanes(double x) { return {_mm_set1_pd(x)}; }
inline Lanes operator+(Lanes a, Lanes b) { return {_mm_add_pd(a.v, b.v)}; }
inline Lanes operator-(Lanes a, Lanes b) { return {_mm_sub_pd(a.v, b.v)}; }
inline Lanes operator*(Lanes a, Lanes b) { return {_mm_mul_pd(a.v, b.v)}; }
inline Lanes operator/(Lanes a, Lanes b) { return {_mm_div_pd(a.v, b.v)}; }
inline Lanes squareRoot(Lanes a) { return {_mm_sqrt_pd(a.v)}; }
// Bit k set where lane k of a is below that of b (clear for a NaN).
inline int lessMask(Lanes a, Lanes b) { return _mm_movemask_pd(_mm_cmplt_pd(a.v, b.v)); }
inline void storeLanes(Lanes a, double *to) { _mm_storeu_pd(to, a.v); }
inline void storeLane(Lanes a, int k, double *to) {
  if (k == 0)
    _mm_store_sd(to, a.v);
  else
    _mm_storeh_pd(to, a.v);
}
// (a[0], b[0]) and (a[1], b[1]).
inline void loadPairs(const double *a, const double *b, Lanes &x, Lanes &y) {
  __m128d p = _mm_loadu_pd(a), q = _mm_loadu_pd(b);
  x.v = _mm_unpacklo_pd(p, q);
  y.v = _mm_unpackhi_pd(p, q);
}
#else
struct Lanes {
  static const int kCount = 1;
  double v;
};
inline Lanes lanes(double x) { return {x}; }
inline Lanes operator+(Lanes a, Lanes b) { return {a.v + b.v}; }
inline Lanes operator-(Lanes a, Lanes b) { return {a.v - b.v}; }
inline Lanes operator*(Lanes a, Lanes b) { return {a.v * b.v}; }
inline Lanes operator/(Lanes a, Lanes b) { return {a.v / b.v}; }
inline Lanes squareRoot(Lanes a) { return {sqrt(a.v)}; }
inline int lessMask(Lanes a, Lanes b) { return a.v < b.v; }
inline void storeLanes(Lanes a, double *to) { *to = a.v; }
inline void storeLane(Lanes a, int, double *to) { *to = a.v; }
inline void loadPairs(const double *a, const double *, Lanes &x, Lanes &y) {
  x.v = a[0];
  y.v = a[1];
}
#endif

// The correspondences the refinement reads, as normalised (n1x, n1y, n2x, n2y) in lanes, of
// columns i and j, stored so, four doubles each.
struct StoredPoints {
  const double *p;
  void read(ptrdiff_t i, ptrdiff_t j, Lanes n[4]) const {
    loadPairs(p + 4 * i, p + 4 * j, n[0], n[1]);
    loadPairs(p + 4 * i + 2, p + 4 * j + 2, n[2], n[3]);
  }
};

// Sampson error in pixels of normalised correspondences under Fn: e = n1' Fn n2 over the
// gradient, whose image parts the normalisation scales by s1 and s2.
struct Residual {
  Lanes n[4], l[3], m[2], e, g;
};

// Calls visit(i, count, residual) for the correspondences i to i + count - 1 (count at most
// Lanes::kCount) in order, their residuals under F in the lanes.
template <class Points, class Visit>
void forEachResidual(const Matrix3 &F, const Points &points, ptrdiff_t K, const Normalisation &T,
                     Visit visit) {
  Lanes f[9];
  for (int k = 0; k < 9; ++k) f[k] = lanes(F.data()[k]);  // F(r, c) = f[r + 3c]
  const Lanes s1s1 = lanes(T.s1 * T.s1), s2s2 = lanes(T.s2 * T.s2);
  for (ptrdiff_t i = 0; i < K; i += Lanes::kCount) {
    // A last odd one fills both lanes.
    int count = Lanes::kCount == 2 && i + 1 < K ? 2 : 1;
    Residual r;
    points.read(i, i + count - 1, r.n);
    const Lanes n1x = r.n[0], n1y = r.n[1], n2x = r.n[2], n2y = r.n[3];
    for (int k = 0; k < 3; ++k) r.l[k] = f[k] * n2x + f[k + 3] * n2y + f[k + 6];
    r.m[0] = f[0] * n1x + f[1] * n1y + f[2];
    r.m[1] = f[3] * n1x + f[4] * n1y + f[5];
    r.e = n1x * r.l[0] + n1y * r.l[1] + r.l[2];
    r.g = s1s1 * (r.l[0] * r.l[0] + r.l[1] * r.l[1]) + s2s2 * (r.m[0] * r.m[0] + r.m[1] * r.m[1]);
    visit(i, count, r);
  }
}

// The losses of a residual r (pixels) by its error r^2. Truncated: min(r^2, t^2), its
// least squares over the inliers. Tukey's biweight with cut c: (c^2 / 6) (1 - (1 - r^2/c^2)^3)
// within c, c^2 / 6 past it, whose weight (1 - r^2/c^2)^2 in iteratively reweighted least
// squares falls smoothly to 0 at c. `scale` is the square root of the weight: the factor of
// a residual and its gradient in the normal equations; within's bit k is set where lane k is
// within the loss's reach.
struct TruncatedLoss {
  static const bool kWeighted = false;
  double threshold2;
  double of(double error) const { return error < threshold2 ? error : threshold2; }
  int within(Lanes e, Lanes g, Lanes &scale) const {
    scale = lanes(1);
    return lessMask(e * e, lanes(threshold2) * g);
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
  int within(Lanes e, Lanes g, Lanes &scale) const {
    Lanes error = e * e / g;
    scale = lanes(1) - error / lanes(cut2);
    return lessMask(error, lanes(cut2));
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
  int within(Lanes e, Lanes g, Lanes &scale) const {
    Lanes error = e * e / g, u = lanes(1) - error / lanes(threshold2);
    scale = u * u;
    return lessMask(error, lanes(threshold2));
  }
};

// Adds the losses of the Sampson errors e^2 / g in the lanes to sum, in order.
template <class Loss>
inline void addLosses(const Residual &r, int count, const Loss &loss, double &sum) {
  double error[Lanes::kCount];
  storeLanes(r.e * r.e / r.g, error);
  for (int k = 0; k < count; ++k) sum += loss.of(error[k]);
}

// The cost: the sum of the losses of the Sampson errors e^2 / g.
template <class Points, class Loss>
double cost(const Matrix3 &F, const Points &points, ptrdiff_t K, const Normalisation &T,
            const Loss &loss) {
  double sum = 0;
  forEachResidual(F, points, K, T,
                  [&](ptrdiff_t, int count, const Residual &r) { addLosses(r, count, loss, sum); });
  return sum;
}

// Gauss-Newton system in the nine entries of F: H = sum(J' J), b = sum(J' r) for the residual
// r = e / sqrt(g), J its gradient with respect to F(k, j) at index k + 3j.
// Only the correspondences within the loss's reach enter, each scaled by the root of its
// weight; the others have no gradient. The
// gradients are gathered a block at a time, so that each sum of products runs over a block
// in registers rather than updating 54 sums in memory for every correspondence. With
// costOut, also the cost at F, as cost() gives it.
template <class Points, class Loss>
void normalEquations(const Matrix3 &F, const Points &points, ptrdiff_t K, const Normalisation &T,
                     const Loss &loss, Matrix9 &H, Vector9 &b, double *costOut) {
  const int kBlock = 32;
  double h[9][10] = {{0}};           // h[a][q], q >= a; column 9 holds b
  alignas(16) double J[10][kBlock];  // row 9 holds the residuals
  int count = 0;
  // The sums of products over the block's `count` columns; a full block's unroll at its
  // constant length.
  auto addBlock = [&]() {
    if (count == kBlock)
      for (int a = 0; a < 9; ++a)
        for (int q = a; q < 10; ++q) h[a][q] += pairedDotAligned(J[a], J[q], kBlock);
    else
      for (int a = 0; a < 9; ++a)
        for (int q = a; q < 10; ++q) h[a][q] += pairedDotAligned(J[a], J[q], count);
    count = 0;
  };
  const Lanes w1 = lanes(2 * T.s1 * T.s1), w2 = lanes(2 * T.s2 * T.s2);
  double sum = 0;
  forEachResidual(F, points, K, T, [&](ptrdiff_t, int used, const Residual &r) {
    if (costOut) addLosses(r, used, loss, sum);
    Lanes scale;
    int within = loss.within(r.e, r.g, scale);
    if (!within) return;
    Lanes root = squareRoot(r.g), c = r.e / (lanes(2) * r.g * root);
    // J(k + 3j) = n1_k n2_j / root - c * dg/dF(k, j) = n2_j * alpha_k - n1_k * beta_j, with
    // n1_2 = n2_2 = 1 and beta_2 = 0.
    const Lanes n1x = r.n[0], n1y = r.n[1], n2x = r.n[2], n2y = r.n[3];
    Lanes alpha0 = n1x / root - c * w1 * r.l[0], alpha1 = n1y / root - c * w1 * r.l[1];
    Lanes alpha2 = lanes(1) / root, beta0 = c * w2 * r.m[0], beta1 = c * w2 * r.m[1];
    Lanes row[10] = {n2x * alpha0 - n1x * beta0,
                     n2x * alpha1 - n1y * beta0,
                     n2x * alpha2 - beta0,
                     n2y * alpha0 - n1x * beta1,
                     n2y * alpha1 - n1y * beta1,
                     n2y * alpha2 - beta1,
                     alpha0,
                     alpha1,
                     alpha2,
                     r.e / root};
    if (Loss::kWeighted)
      for (int a = 0; a < 10; ++a) row[a] = row[a] * scale;
    // Both lanes within and room for both: the rows go in as pairs, as they would lane by
    // lane.
    if (Lanes::kCount == 2 && used == 2 && within == 3 && count + 2 <= kBlock) {
      for (int a = 0; a < 10; ++a) storeLanes(row[a], &J[a][count]);
      count += 2;
      if (count == kBlock) addBlock();
      return;
    }
    for (int k = 0; k < used; ++k) {
      if (!(within >> k & 1)) continue;
      for (int a = 0; a < 10; ++a) storeLane(row[a], k, &J[a][count]);
      if (++count == kBlock) addBlock();
    }
  });
  if (count > 0) addBlock();
  for (int a = 0; a < 9; ++a) {
    b(a) = h[a][9];
    for (int q = a; q < 9; ++q) H(a, q) = H(q, a) = h[a][q];
  }
  if (costOut) *costOut = sum;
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
  double currentCost = 0;  // the start's from the first pass of the normal equations
  double lambda = 1e-3;
  int steps = 0;
  for (int it = 0; it < iterations; ++it) {
    Matrix9 H;
    Vector9 b;
    normalEquations(current, points, K, T, loss, H, b, it == 0 ? &currentCost : nullptr);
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

int refineRank2Tukey(const double *points, ptrdiff_t K, const Normalisation &T, double cut2,
                     int iterations, double *F) {
  return refine(StoredPoints{points}, K, T, TukeyLoss{cut2}, iterations, F);
}

int refineRank2Marginal(const double *points, ptrdiff_t K, const Normalisation &T,
                        double threshold2, int iterations, double *F) {
  return refine(StoredPoints{points}, K, T, MarginalLoss{threshold2}, iterations, F);
}
