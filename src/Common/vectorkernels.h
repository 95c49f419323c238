#ifndef VECTORKERNELS_H
#define VECTORKERNELS_H

// The one guard of the kernels written with x86 intrinsics (immintrin.h,
// target attributes, __builtin_cpu_supports): they compile where
// KELVORA_X86_KERNELS is defined, x86-64 with gcc or clang, and each keeps a
// plain path beside it that every other processor (arm64, ...) runs.
// KELVORA_PORTABLE_KERNELS (the CMake switch of that name) turns them off on
// x86-64 too, so the plain paths can be built and tested there.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(KELVORA_PORTABLE_KERNELS)
#define KELVORA_X86_KERNELS 1
#endif

#endif // VECTORKERNELS_H
