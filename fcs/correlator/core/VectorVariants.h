#pragma once
// Marks an integer kernel to be built for wide vector units as well, chosen
// when the library loads; every variant computes the same sums.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define CORRELIX_VECTOR_VARIANTS __attribute__((target_clones("avx2", "default")))
#else
#define CORRELIX_VECTOR_VARIANTS
#endif
