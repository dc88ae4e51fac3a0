#include "dataserver/render3d/isosurface/EdgeVertexGenerator.h"

#include <cstdint>
#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"

namespace {

constexpr int kTableCentre = 4096;
constexpr int kTableSize = 8193;

void SetVertex(CSurfaceVertex* v, float x, float y, float z, DWORD flags) {
  v->x = x, v->y = y, v->z = z;
  v->link = nullptr;
  v->index = -1;
  v->flags = flags;
  v->nx = v->ny = v->nz = 0;
}

// Two-byte samples count as 12-bit: above 4095 they are 4095, so that no
// difference leaves the reciprocal table.
inline int Level(BYTE s) { return s; }
inline int Level(WORD s) { return s > 4095 ? 4095 : s; }

// Class 1 for samples above the threshold, in a loop the compiler can
// widen.
void Classify(BYTE* classes, const BYTE* s, int count, int threshold) {
  if (threshold >= 255) return static_cast<void>(std::memset(classes, 0, static_cast<size_t>(count)));
  if (threshold < 0) return static_cast<void>(std::memset(classes, 1, static_cast<size_t>(count)));
  const BYTE t = static_cast<BYTE>(threshold);
  // Sixteen samples at a time as one vector (the compiler's own vectors).
  typedef BYTE Bytes16 __attribute__((vector_size(16)));
  Bytes16 limit, one;
  for (int i = 0; i < 16; ++i) limit[i] = t, one[i] = 1;
  int k = 0;
  for (; k + 16 <= count; k += 16) {
    Bytes16 v;
    std::memcpy(&v, s + k, 16);
    const Bytes16 inside = reinterpret_cast<Bytes16>(v > limit) & one;
    std::memcpy(classes + k, &inside, 16);
  }
  for (; k < count; ++k) classes[k] = static_cast<BYTE>(s[k] > t);
}
void Classify(BYTE* classes, const WORD* s, int count, int threshold) {
  for (int k = 0; k < count; ++k) classes[k] = static_cast<BYTE>(Level(s[k]) > threshold);
}

// x after eight more columns, the step added once per column as the
// column-by-column walk adds it (eight steps at once round differently).
inline float Advance8(float x, float step) {
  for (int i = 0; i < 8; ++i) x += step;
  return x;
}

// Eight class bytes (0 or 1 each) as one word.
inline uint64_t Eight(const BYTE* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

}  // namespace

HRESULT CEdgeVertexGenerator::Init(float stepX, float stepY, float stepZ, double thresholdFraction, int sampleType,
                                        CMeshStore* store) {
  stepX_ = stepX, stepY_ = stepY, stepZ_ = stepZ;
  sampleType_ = sampleType;
  store_ = store;
  const double full = sampleType == 1 ? 255.0 : 4095.0;
  threshold_ = static_cast<double>(static_cast<long long>(thresholdFraction * full));
  reciprocals_ = nullptr;
  if (!table_.SetSize(kTableSize)) return RecordOutOfMemory();
  float* table = table_.GetData();
  for (int d = -kTableCentre; d < kTableSize - kTableCentre; ++d)
    table[d + kTableCentre] = d == 0 ? 0.0f : static_cast<float>(1.0 / d);
  reciprocals_ = table + kTableCentre;
  return S_OK;
}

HRESULT CEdgeVertexGenerator::SampleVertices(CSurfaceVertex** slots, const BYTE* classes, int count, DWORD flags,
                                                 float x0, float y, float z) {
  if (!store_) return RecordError(E_UNEXPECTED);
  if (count <= 0) return S_OK;
  CSurfaceVertex** cursor = store_->ReserveVertexSlots(static_cast<size_t>(count));
  if (!cursor) return GetRecordedError() < 0 ? GetRecordedError() : RecordOutOfMemory();
  for (int k = 0; k < count; ++k)
    if (classes[k]) {
      CSurfaceVertex* v = *cursor++;
      SetVertex(v, x0 + k * stepX_, y, z, flags);
      slots[k] = v;
    }
  store_->CommitVertexSlots(cursor);
  // The kind, a signed 4-bit value, is one lower at the x ends.
  int kind = static_cast<int>(flags & kVertexKindMask);
  if (kind >= 8) kind -= 16;
  if (kind == 1 || kind == 2) --kind;
  const DWORD ends = (flags & ~static_cast<DWORD>(kVertexKindMask)) | (static_cast<DWORD>(kind) & kVertexKindMask);
  if (classes[0]) slots[0]->flags = ends | kVertexFaceX0;
  if (classes[count - 1]) slots[count - 1]->flags = ends | kVertexFaceXLast;
  return S_OK;
}

CSurfaceVertex* CEdgeVertexGenerator::AddVertex(float x, float y, float z, DWORD flags) {
  if (!store_) return nullptr;
  CSurfaceVertex** cursor = store_->ReserveVertexSlots(1);
  if (!cursor) return nullptr;
  CSurfaceVertex* v = *cursor;
  SetVertex(v, x, y, z, flags);
  store_->CommitVertexSlots(cursor + 1);
  return v;
}

HRESULT CEdgeVertexGenerator::CubeCodes(BYTE* codes, const BYTE* a, const BYTE* b, const BYTE* c, const BYTE* d,
                                             int count) {
  if (count <= 1) return S_OK;
  // Column k + 1's flags sit in the odd bits of cube k and, shifted down,
  // in the even bits of cube k + 1: each flag is read once.
  unsigned even = a[0] | b[0] << 2 | c[0] << 4 | d[0] << 6;
  for (int k = 0; k + 1 < count; ++k) {
    const unsigned odd = a[k + 1] << 1 | b[k + 1] << 3 | c[k + 1] << 5 | d[k + 1] << 7;
    codes[k] = static_cast<BYTE>(even | odd);
    even = odd >> 1;
  }
  return S_OK;
}

HRESULT CEdgeVertexGenerator::SquareCodes(BYTE* codes, const BYTE* a, const BYTE* b, const BYTE* c, const BYTE* d,
                                               int count) {
  return ::BuildSquareCodes(codes, a, b, c, d, count);
}

HRESULT BuildSquareCodes(BYTE* codes, const BYTE* a, const BYTE* b, const BYTE* c, const BYTE* d, int count) {
  for (int k = 0; k < count; ++k) codes[k] = static_cast<BYTE>(a[k] + 2 * b[k] + 4 * c[k] + 8 * d[k]);
  return S_OK;
}

HRESULT BuildCubeCodesPacked(BYTE* codes, const BYTE* a, const BYTE* b, const BYTE* c, const BYTE* d, int count) {
  // Four cubes per 32-bit word: the flag bytes are 0 or 1, so shifting a
  // word moves each byte's bit within its byte.
  auto four = [](const BYTE* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
  };
  int k = 0;
  for (; k + 5 <= count; k += 4) {
    const uint32_t w = four(a + k) | four(a + k + 1) << 1 | four(b + k) << 2 | four(b + k + 1) << 3 | four(c + k) << 4 |
                       four(c + k + 1) << 5 | four(d + k) << 6 | four(d + k + 1) << 7;
    std::memcpy(codes + k, &w, 4);
  }
  for (; k + 1 < count; ++k)
    codes[k] = static_cast<BYTE>(a[k] | a[k + 1] << 1 | b[k] << 2 | b[k + 1] << 3 | c[k] << 4 | c[k + 1] << 5 |
                                 d[k] << 6 | d[k + 1] << 7);
  return S_OK;
}

template <bool kAccumulate>
HRESULT CEdgeVertexRows<kAccumulate>::CubeCodes(BYTE* codes, const BYTE* a, const BYTE* b, const BYTE* c,
                                                     const BYTE* d, int count) {
  // The fast form's slot holds the word-parallel builder.
  if (kAccumulate) return BuildCubeCodesPacked(codes, a, b, c, d, count);
  return CEdgeVertexGenerator::CubeCodes(codes, a, b, c, d, count);
}

template <bool kAccumulate>
template <class S>
HRESULT CEdgeVertexRows<kAccumulate>::AlongX(CSurfaceVertex** slots, BYTE* classes, const S* s, int count, DWORD flags,
                                             float x0, float y, float z) {
  // A short row: the plain two-byte form calls it a bad argument.
  if (count < 2) return RecordError(!kAccumulate && sizeof(S) == 2 ? E_INVALIDARG : E_UNEXPECTED);
  if (!store_ || !reciprocals_) return RecordError(E_UNEXPECTED);
  CSurfaceVertex** cursor = store_->ReserveVertexSlots(static_cast<size_t>(count - 1));
  if (!cursor) return GetRecordedError() < 0 ? GetRecordedError() : RecordOutOfMemory();
  Classify(classes, s, count, static_cast<int>(threshold_));
  const float t = static_cast<float>(threshold_);
  float x = x0;  // the accumulated x of column k: the step added once per column
  for (int k = 0; k + 1 < count; ++k, x += stepX_) {
    // Eight edges at a time where no class changes.
    while (k + 9 <= count && Eight(classes + k) == Eight(classes + k + 1)) k += 8, x = Advance8(x, stepX_);
    if (k + 1 >= count) break;
    if (classes[k] == classes[k + 1]) continue;
    const int a = Level(s[k]);
    const float f = (t - static_cast<float>(a)) * reciprocals_[Level(s[k + 1]) - a];
    CSurfaceVertex* v = *cursor++;
    SetVertex(v, kAccumulate ? x + f * stepX_ : x0 + stepX_ * (static_cast<float>(k) + f), y, z, flags);
    slots[k] = v;
  }
  store_->CommitVertexSlots(cursor);
  return S_OK;
}

template <bool kAccumulate>
template <class S>
HRESULT CEdgeVertexRows<kAccumulate>::Across(int axis, CSurfaceVertex** slots, const S* s0, const S* s1, const BYTE* c0,
                                             const BYTE* c1, int count, DWORD flags, float x0, float y, float z) {
  // The fast form returns at once on an empty line; the plain one first
  // wants its store and table (and then does nothing with an empty line).
  if (kAccumulate && count <= 0) return S_OK;
  if (!store_ || !reciprocals_) return RecordError(E_UNEXPECTED);
  if (count <= 0) return S_OK;
  CSurfaceVertex** cursor = store_->ReserveVertexSlots(static_cast<size_t>(count));
  if (!cursor) return GetRecordedError() < 0 ? GetRecordedError() : RecordOutOfMemory();
  const float t = static_cast<float>(threshold_);
  float x = x0;
  for (int k = 0; k < count; ++k, x += stepX_) {
    // Eight columns at a time where both lines have the same classes.
    while (k + 8 <= count && Eight(c0 + k) == Eight(c1 + k)) k += 8, x = Advance8(x, stepX_);
    if (k >= count) break;
    if (c0[k] == c1[k]) continue;
    const int a = Level(s0[k]);
    const float f = (t - static_cast<float>(a)) * reciprocals_[Level(s1[k]) - a];
    const float xk = kAccumulate ? x : x0 + k * stepX_;
    CSurfaceVertex* v = *cursor++;
    if (axis == 1)
      SetVertex(v, xk, y + stepY_ * f, z, flags);
    else
      SetVertex(v, xk, y, z + stepZ_ * f, flags);
    slots[k] = v;
  }
  store_->CommitVertexSlots(cursor);
  if (c0[0] != c1[0]) slots[0]->flags = flags | kVertexFaceX0;
  if (c0[count - 1] != c1[count - 1]) slots[count - 1]->flags = flags | kVertexFaceXLast;
  return S_OK;
}

template <bool kAccumulate>
HRESULT CEdgeVertexRows<kAccumulate>::SampleVertices(CSurfaceVertex** slots, const BYTE* classes, int count,
                                                         DWORD flags, float x0, float y, float z) {
  // The fast form returns at once on an empty line, before it looks for
  // its store.
  if (kAccumulate && count <= 0) return S_OK;
  return CEdgeVertexGenerator::SampleVertices(slots, classes, count, flags, x0, y, z);
}

template <bool kAccumulate>
HRESULT CEdgeVertexRows<kAccumulate>::CrossingsAlongX16(CSurfaceVertex** slots, BYTE* classes, const void* samples,
                                                       int count, DWORD flags, float x0, float y, float z) {
  return AlongX(slots, classes, static_cast<const WORD*>(samples), count, flags, x0, y, z);
}
template <bool kAccumulate>
HRESULT CEdgeVertexRows<kAccumulate>::CrossingsAlongX8(CSurfaceVertex** slots, BYTE* classes, const void* samples,
                                                      int count, DWORD flags, float x0, float y, float z) {
  return AlongX(slots, classes, static_cast<const BYTE*>(samples), count, flags, x0, y, z);
}
template <bool kAccumulate>
HRESULT CEdgeVertexRows<kAccumulate>::CrossingsAlongY16(CSurfaceVertex** slots, const void* samples0,
                                                       const void* samples1, const BYTE* classes0, const BYTE* classes1,
                                                       int count, DWORD flags, float x0, float y0, float z) {
  return Across(1, slots, static_cast<const WORD*>(samples0), static_cast<const WORD*>(samples1), classes0, classes1,
                count, flags, x0, y0, z);
}
template <bool kAccumulate>
HRESULT CEdgeVertexRows<kAccumulate>::CrossingsAlongY8(CSurfaceVertex** slots, const void* samples0,
                                                      const void* samples1, const BYTE* classes0, const BYTE* classes1,
                                                      int count, DWORD flags, float x0, float y0, float z) {
  return Across(1, slots, static_cast<const BYTE*>(samples0), static_cast<const BYTE*>(samples1), classes0, classes1,
                count, flags, x0, y0, z);
}
template <bool kAccumulate>
HRESULT CEdgeVertexRows<kAccumulate>::CrossingsAlongZ16(CSurfaceVertex** slots, const void* samples0,
                                                       const void* samples1, const BYTE* classes0, const BYTE* classes1,
                                                       int count, DWORD flags, float x0, float y, float z0) {
  return Across(2, slots, static_cast<const WORD*>(samples0), static_cast<const WORD*>(samples1), classes0, classes1,
                count, flags, x0, y, z0);
}
template <bool kAccumulate>
HRESULT CEdgeVertexRows<kAccumulate>::CrossingsAlongZ8(CSurfaceVertex** slots, const void* samples0,
                                                      const void* samples1, const BYTE* classes0, const BYTE* classes1,
                                                      int count, DWORD flags, float x0, float y, float z0) {
  return Across(2, slots, static_cast<const BYTE*>(samples0), static_cast<const BYTE*>(samples1), classes0, classes1,
                count, flags, x0, y, z0);
}

template class CEdgeVertexRows<false>;
template class CEdgeVertexRows<true>;
