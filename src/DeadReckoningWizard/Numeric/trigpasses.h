#ifndef TRIGPASSES_H
#define TRIGPASSES_H

// Sines, cosines and arctangents of whole arrays, four values at a time,
// from glibc's vector math library (libmvec) where the processor has AVX2.
// The build stays portable: the vector forms are chosen at run time, and
// where they are missing (another processor, another C library) the passes
// call libm's scalar forms one value at a time.
//
// The vector forms are not libm's: each result is within 4 units in the
// last place of the true value, libm's within 1, so a result may differ
// from libm's in its last bits. Callers that must equal a scalar walk to
// the bit pass vector = false (or call where Available() is false).
namespace TrigPasses {

// True where the vector forms can be called on this processor.
bool Available();

// sine[i] = sin(angle[i]), cosine[i] = cos(angle[i]) for i < count.
void SinCos(const double* angle, double* sine, double* cosine, int count, bool vector);

// out[i] = atan2(y[i], x[i]) for i < count; out may be y or x itself.
void Atan2(const double* y, const double* x, double* out, int count, bool vector);

} // namespace TrigPasses

#endif // TRIGPASSES_H
