#pragma once
// CSlicePlaneBuffer: bands of one slice of the volume stored column first,
// per channel (or for one channel): buffer row i holds the samples of image
// column x0 + i for consecutive y, so that a compositing loop steps along y
// with unit stride. Filled from the host image with the settings'
// sub-sampling (first samples or block means); two buffers serve as current
// and next slice and are swapped. Two-byte samples are held to 4095, so no
// stage indexes its tables past their end.
//
// Owner: one render job; one thread; no lock. Failures are recorded for the
// calling thread and returned.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/render3d/core/ImageSource.h"
#include "dataserver/render3d/stages/VirtualBlock.h"

class CSlicePlaneBuffer {
 public:
  static constexpr WORD kLargestSample = 4095;

  CSlicePlaneBuffer() = default;
  ~CSlicePlaneBuffer();
  CSlicePlaneBuffer(const CSlicePlaneBuffer&) = delete;
  CSlicePlaneBuffer& operator=(const CSlicePlaneBuffer&) = delete;

  // One plane of rows x columns for the channel; factors and sizes at least 1.
  HRESULT InitChannel(IUnknown* image, int columns, int rows, int channel, int sx, int sy, int sz, BOOL averaging);
  // A plane for every channel.
  HRESULT InitAllChannels(IUnknown* image, int columns, int rows, int sx, int sy, int sz, BOOL averaging);
  // Fills the channel's plane from reduced slice z: row i, column j is the
  // reduced sample (x0 + i, y0 + j). Rows and columns past the image keep
  // their previous content.
  HRESULT LoadPlane(int x0, int y0, int z, int time, int channel);
  // The row's first sample (BYTE or WORD by the channel); null without plane
  // or out of range.
  void* GetRow(int channel, int row) const;
  // Entry c is GetRow(c, row) for every channel of the image.
  void** GetRowPointers(int row);
  // Exchanges the planes, indexes and row pointers.
  void Swap(CSlicePlaneBuffer& other);

  int GetRowCount() const { return m_rows; }
  int GetColumnCount() const { return m_columns; }

  // Test seam: the transposition's plain loop only, as without MMX.
  static void UsePlainLoop(bool plain);

 private:
  HRESULT Attach(IUnknown* image, int columns, int rows, int sx, int sy, int sz, BOOL averaging, int* channels);
  HRESULT LoadReduced(int x0, int y0, int z, int time, int channel, int bytes, void* const* target);
  void Transpose(const void* const* lines, int x0, int y0, int n, int m, int bytes, void* const* target);

  CVirtualBlock m_byteKernel, m_shortKernel;
  CTypedArray<BYTE> m_bytePlanes;
  CTypedArray<WORD> m_shortPlanes;
  CDynArray<int> m_byteIndex, m_shortIndex;
  CDynArray<DWORD> m_sums;
  CDynArray<void*> m_rowPointers;
  CImageSource m_source;
  CImageSource* m_phaseSources = nullptr;
  int m_phaseCount = 0;
  int m_sx = 1, m_sy = 1, m_sz = 1;
  BOOL m_averaging = TRUE;
  int m_rows = 0, m_columns = 0;
};
