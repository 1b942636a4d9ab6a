// The relative pose of two calibrated views, camera 2 = [R | t] with X2 = R X1 + t, |t| = 1,
// and its essential matrix in our convention, x1' * E * x2 = 0: E = ([t]x R)'.
#ifndef ESSEST_POSE_H
#define ESSEST_POSE_H

struct Pose {
  double R[9];  // column-major rotation
  double t[3];  // unit translation direction
};

// E = ([t]x R)', of unit Frobenius norm when |t| = 1 up to sqrt(2): singular values 1, 1, 0.
void essentialOfPose(const Pose &pose, double E[9]);

// One of the four poses whose essential matrix is E up to scale and sign (the one of them
// with the points in front is not chosen: any of them parameterises E alike). false where
// E's SVD is not finite.
bool poseOfEssential(const double E[9], Pose &pose);

// E projected onto the essential matrices: its two largest singular values made equal, the
// least zero, and unit Frobenius norm. false where E is not finite or zero.
bool projectEssential(double E[9]);

// R <- R * exp([w]x).
void rotateBy(Pose &pose, const double w[3]);

#endif
