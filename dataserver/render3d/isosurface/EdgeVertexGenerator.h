#pragma once
// CEdgeVertexGenerator: turns lines of samples into surface vertices. It
// classifies every sample against the iso threshold (inside: strictly
// above it), puts a vertex on every grid edge whose ends lie on different
// sides (linear interpolation through a table of reciprocals of the sample
// differences), puts vertices at inside samples where the surface is capped
// at a face of the volume, and packs neighbouring lines' classes into the
// corner codes of cubes and squares.
//
// The row operations are the variant's (CEdgeVertexGeneratorPlain is the
// portable one, CEdgeVertexGeneratorFast adds the x step per sample instead
// of multiplying); 8-bit samples are BYTEs, others WORDs of 0..4095.
// Vertices come from the mesh store's vertex slots (reserved per line,
// committed after it) and belong to the store.
//
// Owner: the surface builder, one thread. Every operation returns 0 or a
// negative recorded code: E_UNEXPECTED without store or table (or for a line
// of fewer than two samples along x), E_OUTOFMEMORY when records or the
// table cannot be had.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/render3d/isosurface/MeshStore.h"

class CEdgeVertexGenerator {
 public:
  CEdgeVertexGenerator() = default;
  CEdgeVertexGenerator(const CEdgeVertexGenerator&) = delete;
  CEdgeVertexGenerator& operator=(const CEdgeVertexGenerator&) = delete;

  // sampleType 1: 8-bit samples, threshold fraction x 255; else 16-bit,
  // fraction x 4095; truncated.
  HRESULT Init(float stepX, float stepY, float stepZ, double thresholdFraction, int sampleType, CMeshStore* store);

  // The crossings of the edges between samples k and k+1 of one line into
  // slots[k]; every sample's class into classes.
  HRESULT CrossingsAlongX(CSurfaceVertex** slots, BYTE* classes, const void* samples, int count, DWORD flags, float x0,
                         float y, float z) {
    return sampleType_ == 1 ? CrossingsAlongX8(slots, classes, samples, count, flags, x0, y, z)
                            : CrossingsAlongX16(slots, classes, samples, count, flags, x0, y, z);
  }
  // Crossings between lines y and y+1 of a slice at every column.
  HRESULT CrossingsAlongY(CSurfaceVertex** slots, const void* samples0, const void* samples1, const BYTE* classes0,
                         const BYTE* classes1, int count, DWORD flags, float x0, float y0, float z) {
    return sampleType_ == 1 ? CrossingsAlongY8(slots, samples0, samples1, classes0, classes1, count, flags, x0, y0, z)
                            : CrossingsAlongY16(slots, samples0, samples1, classes0, classes1, count, flags, x0, y0, z);
  }
  // Crossings between slices z and z+1 of one line at every column.
  HRESULT CrossingsAlongZ(CSurfaceVertex** slots, const void* samples0, const void* samples1, const BYTE* classes0,
                         const BYTE* classes1, int count, DWORD flags, float x0, float y, float z0) {
    return sampleType_ == 1 ? CrossingsAlongZ8(slots, samples0, samples1, classes0, classes1, count, flags, x0, y, z0)
                            : CrossingsAlongZ16(slots, samples0, samples1, classes0, classes1, count, flags, x0, y, z0);
  }

  virtual HRESULT CrossingsAlongX16(CSurfaceVertex** slots, BYTE* classes, const void* samples, int count, DWORD flags,
                                   float x0, float y, float z) = 0;
  virtual HRESULT CrossingsAlongX8(CSurfaceVertex** slots, BYTE* classes, const void* samples, int count, DWORD flags,
                                  float x0, float y, float z) = 0;
  virtual HRESULT CrossingsAlongY16(CSurfaceVertex** slots, const void* samples0, const void* samples1,
                                   const BYTE* classes0, const BYTE* classes1, int count, DWORD flags, float x0,
                                   float y0, float z) = 0;
  virtual HRESULT CrossingsAlongY8(CSurfaceVertex** slots, const void* samples0, const void* samples1,
                                  const BYTE* classes0, const BYTE* classes1, int count, DWORD flags, float x0,
                                  float y0, float z) = 0;
  virtual HRESULT CrossingsAlongZ16(CSurfaceVertex** slots, const void* samples0, const void* samples1,
                                   const BYTE* classes0, const BYTE* classes1, int count, DWORD flags, float x0,
                                   float y, float z0) = 0;
  virtual HRESULT CrossingsAlongZ8(CSurfaceVertex** slots, const void* samples0, const void* samples1,
                                  const BYTE* classes0, const BYTE* classes1, int count, DWORD flags, float x0, float y,
                                  float z0) = 0;
  // After the six row operations: they keep the first six slots.
  virtual ~CEdgeVertexGenerator() = default;
  // A vertex at every inside sample of a line (cap corners); the kind of
  // the two x ends is lowered by one and they get 0x10 / 0x20.
  virtual HRESULT SampleVertices(CSurfaceVertex** slots, const BYTE* classes, int count, DWORD flags, float x0,
                                     float y, float z);
  // One vertex; null without store or record.
  virtual CSurfaceVertex* AddVertex(float x, float y, float z, DWORD flags);
  // codes[k] of the cube between samples k and k+1 of lines (y, z),
  // (y+1, z), (y, z+1), (y+1, z+1): corner bit i at (x + (i & 1),
  // y + ((i >> 1) & 1), z + (i >> 2)); none when count <= 1. This one
  // carries column k+1's flags over to the next cube, the fast form's slot
  // holds BuildCubeCodesPacked.
  virtual HRESULT CubeCodes(BYTE* codes, const BYTE* classesYZ, const BYTE* classesY1Z, const BYTE* classesYZ1,
                                 const BYTE* classesY1Z1, int count);
  // The shared square code builder below, for both forms.
  virtual HRESULT SquareCodes(BYTE* codes, const BYTE* a, const BYTE* b, const BYTE* c, const BYTE* d, int count);

  double GetThreshold() const { return threshold_; }
  int GetSampleType() const { return sampleType_; }
  // 1/d for d = -4096..4095 (0 for 0); null before Init.
  const float* GetReciprocals() const { return reciprocals_; }

 protected:
  float stepX_ = 1, stepY_ = 1, stepZ_ = 1;
  double threshold_ = 0;
  int sampleType_ = 1;
  CDynArray<float> table_;
  const float* reciprocals_ = nullptr;  // table element 4096
  CMeshStore* store_ = nullptr;
};

// The row operations: kAccumulate false is the portable form (x from the
// column index times the step); true the fast form, which adds the x step
// column by column instead of multiplying.
template <bool kAccumulate>
class CEdgeVertexRows : public CEdgeVertexGenerator {
 public:
  HRESULT CrossingsAlongX16(CSurfaceVertex** slots, BYTE* classes, const void* samples, int count, DWORD flags, float x0,
                           float y, float z) override;
  HRESULT CrossingsAlongX8(CSurfaceVertex** slots, BYTE* classes, const void* samples, int count, DWORD flags, float x0,
                          float y, float z) override;
  HRESULT CrossingsAlongY16(CSurfaceVertex** slots, const void* samples0, const void* samples1, const BYTE* classes0,
                           const BYTE* classes1, int count, DWORD flags, float x0, float y0, float z) override;
  HRESULT CrossingsAlongY8(CSurfaceVertex** slots, const void* samples0, const void* samples1, const BYTE* classes0,
                          const BYTE* classes1, int count, DWORD flags, float x0, float y0, float z) override;
  HRESULT CrossingsAlongZ16(CSurfaceVertex** slots, const void* samples0, const void* samples1, const BYTE* classes0,
                           const BYTE* classes1, int count, DWORD flags, float x0, float y, float z0) override;
  HRESULT CrossingsAlongZ8(CSurfaceVertex** slots, const void* samples0, const void* samples1, const BYTE* classes0,
                          const BYTE* classes1, int count, DWORD flags, float x0, float y, float z0) override;
  HRESULT SampleVertices(CSurfaceVertex** slots, const BYTE* classes, int count, DWORD flags, float x0, float y,
                             float z) override;
  HRESULT CubeCodes(BYTE* codes, const BYTE* a, const BYTE* b, const BYTE* c, const BYTE* d, int count) override;

 private:
  template <class S>
  HRESULT AlongX(CSurfaceVertex** slots, BYTE* classes, const S* s, int count, DWORD flags, float x0, float y, float z);
  // axis 1: y, 2: z.
  template <class S>
  HRESULT Across(int axis, CSurfaceVertex** slots, const S* s0, const S* s1, const BYTE* c0, const BYTE* c1, int count,
                 DWORD flags, float x0, float y, float z);
};

class CEdgeVertexGeneratorPlain : public CEdgeVertexRows<false> {};
// The streamed surface's generator on processors that favour additions.
class CEdgeVertexGeneratorFast : public CEdgeVertexRows<true> {};

// codes[k] = a[k] + 2 b[k] + 4 c[k] + 8 d[k] for k < count (the caller
// shifts the four flag rows to the corners of each square); returns 0.
HRESULT BuildSquareCodes(BYTE* codes, const BYTE* a, const BYTE* b, const BYTE* c, const BYTE* d, int count);
// The cube codes of CEdgeVertexGenerator::CubeCodes, four cubes per
// 32-bit word; none when count <= 1; returns 0.
HRESULT BuildCubeCodesPacked(BYTE* codes, const BYTE* a, const BYTE* b, const BYTE* c, const BYTE* d, int count);
