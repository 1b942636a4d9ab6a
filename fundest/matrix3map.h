// The estimator's 3-by-3 matrices, nine doubles in column-major order, seen as Eigen's: a
// copy is Matrix3Map{to} = ConstMatrix3Map{from}.
#ifndef FUNDEST_MATRIX3MAP_H
#define FUNDEST_MATRIX3MAP_H

#include <Eigen/Core>

using Matrix3Map = Eigen::Map<Eigen::Matrix3d>;
using ConstMatrix3Map = Eigen::Map<const Eigen::Matrix3d>;

#endif
