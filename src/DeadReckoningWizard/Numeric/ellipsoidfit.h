#ifndef ELLIPSOIDFIT_H
#define ELLIPSOIDFIT_H

#include <cstddef>

// Least-squares ellipsoid fit of compass samples (the ellipsoid-specific
// fit of Li and Griffiths, constraint parameter k = 4): the centre of the
// ellipsoid (the hard-iron offset) and the symmetric 3 x 3 matrix W, row
// major, that maps the centred ellipsoid onto the unit sphere
// (|W (v - centre)| = 1 on the ellipsoid; the soft-iron correction).
//
// The samples are read once, in one pass that accumulates the 10 x 10
// normal equations block by block; nothing of the size of the input is
// allocated. Before the pass the samples are moved and scaled by a mean
// and a spread taken from at most a few thousand evenly spaced samples:
// the fit is unchanged by that change of coordinates (its constraint
// involves only the quadratic terms, which move with it), but the normal
// equations of raw compass counts far from the origin would otherwise mix
// terms of order 1 and order |v|^4 and lose most of their digits.
//
// W is the symmetric square root of the ellipsoid's quadratic form (from a
// symmetric eigen-solver), so it stays symmetric and exact when the axes are
// nearly equal, as for a near-sphere.
//
// A row that lacks one of its three values (a missing sample: not finite)
// is left out, and *leftOut (where given) says how many were; the fit is
// that of the rows present.
//
// False, with the identity and a zero centre in the outputs, for fewer than
// 10 rows present and rows that determine no ellipsoid (all in one plane,
// for instance). An ellipsoid whose shortest semi-axis is below half its
// longest does not satisfy the constraint and is only approximated.
bool FitCompassEllipsoid(const double* x, const double* y, const double* z, std::size_t n, double* matrixOut,
                         double* offsetOut, std::size_t* leftOut = nullptr);

#endif // ELLIPSOIDFIT_H
