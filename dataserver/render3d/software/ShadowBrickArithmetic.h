#pragma once
// The brick stages of the mode 2 render objects that the plain and the SIMD
// object run alike but for their Q14 arithmetic: light propagation and
// gradient shading, written once over an arithmetic policy. PlainQ14 forms
// products in 32 bits shifted right by 14; PackedQ14 takes the signed high
// 16 bits shifted left by 2, one minus saturating at 0, as the SIMD lanes do.
#include <cstdlib>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dataserver/render3d/software/SpanKernels.h"
#include "platform/base/WinTypes.h"

namespace shadow_stages {

struct PlainQ14 {
  static constexpr bool kPacked = false;
  static WORD Attenuate(WORD opacity, WORD light) { return static_cast<WORD>(((0x4000 - opacity) * light) >> 14); }
  static WORD Blend(const int w[4], WORD t00, WORD t10, WORD t01, WORD t11) {
    return static_cast<WORD>((w[0] * t00 + w[1] * t10 + w[2] * t01 + w[3] * t11) >> 14);
  }
};

struct PackedQ14 {
  static constexpr bool kPacked = true;
  static WORD Attenuate(WORD opacity, WORD light) {
    return span_lanes::Product(span_lanes::OneMinus(opacity), light);
  }
  static WORD Blend(const int w[4], WORD t00, WORD t10, WORD t01, WORD t11) {
    using span_lanes::Hi;
    return span_lanes::Times4(static_cast<WORD>(Hi(static_cast<WORD>(w[0]), t00) + Hi(static_cast<WORD>(w[1]), t10) +
                                                Hi(static_cast<WORD>(w[2]), t01) + Hi(static_cast<WORD>(w[3]), t11)));
  }
};

// One propagation through a brick: slices along the light's principal axis
// (stride ss, ns interior slices), each slice's cells addressed by column
// (stride cs, nc interior) and row (stride rs, nr interior). comp is the
// component stride (component 1 light opacity, 3 light).
template <class Q>
void Propagate(WORD* base, ptrdiff_t comp, ptrdiff_t ss, ptrdiff_t cs, ptrdiff_t rs, int ns, int nc, int nr,
               int plus, int dc, int dr, const int w[4], std::vector<WORD>& scratch) {
  const int tc = nc + 2, tr = nr + 2;
  scratch.resize(static_cast<size_t>(tc) * tr + 8);
  WORD* t = scratch.data();
  for (int k = 0; k <= ns; ++k) {
    const int src = plus ? k : ns + 1 - k, dst = plus ? src + 1 : src - 1;
    const WORD* s = base + src * ss;
    WORD* d = base + dst * ss + 3 * comp;
    for (int r = 0; r < tr; ++r) {
      int c = 0;
#if defined(__SSE2__)
      if (Q::kPacked && cs == 1) {
        const __m128i one = _mm_set1_epi16(0x4000);
        const WORD* row = s + r * rs;
        for (; c + 4 <= tc; c += 4) {
          const __m128i opacity = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + comp + c));
          const __m128i light = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + 3 * comp + c));
          _mm_storel_epi64(reinterpret_cast<__m128i*>(t + r * tc + c),
                           _mm_slli_epi16(_mm_mulhi_epi16(_mm_subs_epu16(one, opacity), light), 2));
        }
      }
#endif
      for (; c < tc; ++c) {
        const WORD* cell = s + c * cs + r * rs;
        t[r * tc + c] = Q::Attenuate(cell[comp], cell[3 * comp]);
      }
    }
    for (int r = 0; r <= nr; ++r) {
      const WORD* t0 = t + r * tc;
      const WORD* t1 = t0 + tc;
      WORD* out = d + (r + dr) * rs + dc * cs;
      int c = 0;
#if defined(__SSE2__)
      if (Q::kPacked && cs == 1) {
        const __m128i w00 = _mm_set1_epi16(static_cast<short>(w[0])), w10 = _mm_set1_epi16(static_cast<short>(w[1]));
        const __m128i w01 = _mm_set1_epi16(static_cast<short>(w[2])), w11 = _mm_set1_epi16(static_cast<short>(w[3]));
        auto load = [](const WORD* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
        for (; c + 4 <= nc + 1; c += 4) {
          __m128i sum = _mm_add_epi16(_mm_mulhi_epi16(w00, load(t0 + c)), _mm_mulhi_epi16(w10, load(t0 + c + 1)));
          sum = _mm_add_epi16(sum, _mm_mulhi_epi16(w01, load(t1 + c)));
          sum = _mm_add_epi16(sum, _mm_mulhi_epi16(w11, load(t1 + c + 1)));
          _mm_storel_epi64(reinterpret_cast<__m128i*>(out + c), _mm_slli_epi16(sum, 2));
        }
      }
#endif
      for (; c <= nc; ++c) out[c * cs] = Q::Blend(w, t0[c], t0[c + 1], t1[c], t1[c + 1]);
    }
  }
}

}  // namespace shadow_stages
