/*
 * Expands strips and fans into one buffer of separate triangles, which goes to the draw callback
 * whenever the capacity is reached and once more at the end for the rest. SetCapacity has to
 * succeed first, as it sizes the buffer that Append fills without a bounds check. The two free
 * functions derive batch sizes from a device's primitive limit.
 */
#include "dataserver/render3d/direct3d/TriangleBatches.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryMessages.h"

namespace {
constexpr int kVertexFloats = 6, kTriangleFloats = 3 * kVertexFloats;
}

HRESULT CTriangleBatches::SetCapacity(int capacity) {
  if (capacity < 1) return RecordError(E_INVALIDARG);
  // Room for one triangle beyond the capacity, because a strip step that starts with capacity - 1
  // held adds two: 195 needs 196 triangles, or 3528 floats.
  const size_t needed = static_cast<size_t>(capacity + 1) * kTriangleFloats;
  try {
    if (m_buffer.size() < needed) m_buffer.resize(needed);
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  // Set only once the buffer fits, so a failed growth leaves the former capacity valid.
  m_capacity = capacity;
  return S_OK;
}

void CTriangleBatches::Append(const float* a, const float* b, const float* c, int* held) {
  float* out = m_buffer.data() + static_cast<size_t>(*held) * kTriangleFloats;
  std::copy_n(a, kVertexFloats, out);
  std::copy_n(b, kVertexFloats, out + kVertexFloats);
  std::copy_n(c, kVertexFloats, out + 2 * kVertexFloats);
  ++*held;
}

HRESULT CTriangleBatches::Walk(const float* vertices, const int* counts, int primitiveCount, bool fans,
                               const Draw& draw) {
  if (m_capacity < 1) return RecordError(E_UNEXPECTED);
  int held = 0;
  auto flushWhenFull = [&]() -> HRESULT {
    if (held < m_capacity) return S_OK;
    const HRESULT hr = draw(m_buffer.data(), held);
    held = 0;
    return hr;
  };
  const float* first = vertices;
  for (int k = 0; k < primitiveCount; ++k) {
    const int m = std::max(0, counts[k]);
    auto P = [&](int i) { return first + static_cast<size_t>(i) * kVertexFloats; };
    if (fans) {
      for (int i = 1; i + 1 < m; ++i) {
        if (HRESULT hr = flushWhenFull(); FAILED(hr)) return hr;
        Append(P(0), P(i), P(i + 1), &held);
      }
    } else {
      for (int i = 0; i + 2 < m; i += 2) {
        if (HRESULT hr = flushWhenFull(); FAILED(hr)) return hr;
        Append(P(i), P(i + 1), P(i + 2), &held);
        // No full test comes between the two triangles; the spare slot takes this one. With three
        // vertices left only the first is added.
        if (i + 3 < m) Append(P(i + 2), P(i + 1), P(i + 3), &held);
      }
    }
    first += static_cast<size_t>(m) * kVertexFloats;
  }
  return held > 0 ? draw(m_buffer.data(), held) : S_OK;
}

HRESULT CTriangleBatches::DrawStrips(const float* vertices, const int* counts, int primitiveCount, const Draw& draw) {
  return Walk(vertices, counts, primitiveCount, false, draw);
}

HRESULT CTriangleBatches::DrawFans(const float* vertices, const int* counts, int primitiveCount, const Draw& draw) {
  return Walk(vertices, counts, primitiveCount, true, draw);
}

HRESULT StripBatchCapacity(unsigned primitiveLimit, int* capacity) {
  // A limit of 18 gives 6 - 5 = 1, the smallest capacity accepted; 300 gives 95.
  const int c = (primitiveLimit >= 600 ? 200 : static_cast<int>(primitiveLimit / 3)) - 5;
  if (c < 1) return RecordError(E_UNEXPECTED);
  *capacity = c;
  return S_OK;
}

// With a limit of 65535, 30000 triangles need 90000, so the batch is 21845 and the next call gets
// the remaining 8155.
HRESULT NextTriangleListBatch(int remaining, unsigned primitiveLimit, int* batch) {
  if (primitiveLimit < 3) return RecordError(kErrDirect3dTextures);
  *batch = static_cast<uint64_t>(std::max(0, remaining)) * 3 <= primitiveLimit ? std::max(0, remaining)
                                                                                : static_cast<int>(primitiveLimit / 3);
  return S_OK;
}
