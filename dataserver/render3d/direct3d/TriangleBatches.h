#pragma once
// Triangle lists for devices that take a bounded number of primitives per
// call: strips and fans of lit vertices (6 floats: x, y, z, nx, ny, nz) are
// turned into triangle lists of three vertices each and handed on in
// batches; plain lists are cut into pieces the device's limit allows.
//
// A strip P0 ... P(m-1) gives (P0, P1, P2), (P2, P1, P3), (P2, P3, P4), ...
// (the winding kept), a fan (P0, Pi, Pi+1). Each primitive consumes exactly
// its count of vertices; one of fewer than three vertices adds nothing and
// the next starts after it (a negative count consumes none).
//
// Owner: a back-end keeps one; its buffer stays between calls and only
// grows. Not locked.
#include <functional>
#include <vector>

#include "platform/base/WinTypes.h"

class CTriangleBatches {
 public:
  // Receives `count` triangles of 18 floats; a failure ends the walk.
  using Draw = std::function<HRESULT(const float* triangles, int count)>;

  // A batch is drawn once `capacity` (at least 1) triangles are held before
  // the next step; a strip's step adds two, so a batch holds at most
  // capacity + 1. E_OUTOFMEMORY (recorded) when the buffer cannot grow.
  HRESULT SetCapacity(int capacity);
  int GetCapacity() const { return m_capacity; }

  HRESULT DrawStrips(const float* vertices, const int* counts, int primitiveCount, const Draw& draw);
  HRESULT DrawFans(const float* vertices, const int* counts, int primitiveCount, const Draw& draw);

 private:
  HRESULT Walk(const float* vertices, const int* counts, int primitiveCount, bool fans, const Draw& draw);
  void Append(const float* a, const float* b, const float* c, int* held);

  std::vector<float> m_buffer;
  int m_capacity = 0;
};

// Strip and fan batch capacity for a device primitive limit: 195 from a
// limit of 600 on, else limit / 3 - 5; a capacity below 1 (every limit
// below 18) is E_UNEXPECTED (recorded).
HRESULT StripBatchCapacity(unsigned primitiveLimit, int* capacity);
// Triangles of a list drawn in the next call: all that remain when three
// vertices each fit the limit, else limit / 3. 0x80150012 (recorded) for a
// limit below 3.
HRESULT NextTriangleListBatch(int remaining, unsigned primitiveLimit, int* batch);
