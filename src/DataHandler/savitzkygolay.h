#ifndef SAVITZKYGOLAY_H
#define SAVITZKYGOLAY_H

// Weights of a Savitzky-Golay filter: the least-squares fit of a polynomial
// of order m to the samples from nl places left to nr places right of a
// centre sample, as one weight per sample, so that the smoothed value (ld = 0)
// or the ld-th derivative divided by ld! (sample spacing 1) at the centre is
// the weighted sum of the window.
//
// c receives np weights in wrap-around order: the weight of offset k (k from
// -nl to nr, negative = earlier samples) stands at position (np - k) mod np,
// that is c[0] the centre, c[1 .. nl] the left side going outwards and
// c[np - 1] down to c[np - nr] the right side going outwards; every other
// position is 0. Computed in single precision.
//
// Returns false, and leaves c all zeros (or untouched when it is null or np is
// not positive), when the arguments do not describe a fit: it needs
// np >= nl + nr + 1, nl >= 0, nr >= 0, 0 <= ld <= m and nl + nr >= m.
bool ComputeSavitzkyGolayCoefficients(float* c, int np, int nl, int nr, int ld, int m);

#endif // SAVITZKYGOLAY_H
