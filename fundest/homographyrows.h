// The linear system of a homography n1 ~ H n2 (n1 = (x, y, 1), n2 = (u, v, 1)), shared by the
// plane fits and the determination check: each correspondence gives the two rows of
// n1 x (H n2) = 0 in h, H row by row.
#ifndef FUNDEST_HOMOGRAPHYROWS_H
#define FUNDEST_HOMOGRAPHYROWS_H

// The two rows: (0, -n2', y n2') and (n2', 0, -x n2').
void homographyRows(double x, double y, double u, double v, double a[9], double b[9]);

// Adds the correspondence's two rows to the upper triangle of the 9-by-9 normal matrix.
void addHomographyRows(double normal[81], double x, double y, double u, double v);

// H (column-major) from h, H row by row.
void homographyFromRows(const double h[9], double H[9]);

// The least-squares H of the rows summed into the upper triangle of normal (which is
// completed in place): its eigenvector of least eigenvalue.
void homographyFromNormal(double normal[81], double H[9]);

#endif
