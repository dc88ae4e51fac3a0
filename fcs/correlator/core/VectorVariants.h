#pragma once
// Marks an integer kernel to be built for wide vector units as well, chosen
// when the library loads; every variant computes the same sums. The lane
// types wrap like the packed instructions do; without wide units the
// compiler splits them into narrower operations with the same results.
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define CORRELIX_VECTOR_VARIANTS __attribute__((target_clones("avx2", "default")))
#else
#define CORRELIX_VECTOR_VARIANTS
#endif

namespace correlix {

typedef uint32_t Lanes32x8 __attribute__((vector_size(32)));
typedef uint16_t Lanes16x8 __attribute__((vector_size(16)));
typedef uint16_t Lanes16x16 __attribute__((vector_size(32)));

}  // namespace correlix
