#pragma once
// CRenderDataSet: reads a recording's volume rows at the reduced resolution
// of the render settings (x, y and z steps; a reduction cell is averaged, or
// its first voxel taken when the settings sub-sample by skipping), one row of
// one channel at a time, into its own row buffer: one byte per sample for
// 8-bit channels, two bytes for deeper ones.
//
// Two-byte samples are handed out clamped to 0..4095, so that no stage
// indexes its 4096-entry tables beyond their end.
//
// Owner: the render pass that loads it (one data set per reading thread; the
// image source holds one line lock at a time). Ends with its owner.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/render3d/core/ImageSource.h"
#include "platform/com/HResult.h"

class CRenderPropertyData;

class CRenderDataSet {
 public:
  CRenderDataSet() = default;
  ~CRenderDataSet() = default;
  CRenderDataSet(const CRenderDataSet&) = delete;
  CRenderDataSet& operator=(const CRenderDataSet&) = delete;

  // Binds to the image with the settings' steps; 0, or a recorded code
  // (E_INVALIDARG for an image without samples or a step above its side). The variant flag chooses the
  // row reader (0 plain, 1 the SIMD objects'); both deliver the same samples.
  HRESULT Load(IUnknown* image, const CRenderPropertyData* settings, int variant);
  // Row (z, y) of the channel at time point sourceSelector; 0 or a recorded
  // negative code.
  HRESULT LoadRow(int channel, int sourceSelector, int z, int y);
  void ReleaseRow() { m_loaded = 0; }
  // Every reduced row of slice z, rows one after the other in out (GetSizeX
  // samples each, one or two bytes by the data type): the same samples as
  // LoadRow of each row, read a plane at a time where nothing is reduced.
  HRESULT LoadSlice(int channel, int sourceSelector, int z, void* out);
  // The row loaded last, null when none.
  const void* GetByteTable() const { return m_loaded ? m_row.GetData() : nullptr; }

  int GetDataType(int channel) const { return m_types.GetAt(channel); }  // 1, 2, or 0 for other data
  int GetSizeX() const { return m_sizeX; }
  int GetSizeY() const { return m_sizeY; }
  int GetSizeZ() const { return m_sizeZ; }
  int GetChannelCount() const { return m_channels; }
  // Reduced voxel sizes relative to x (1.0 where a size is below 1e-12).
  double GetRatioY() const { return m_ratioY; }
  double GetRatioZ() const { return m_ratioZ; }
  // The physical size of one reduced sample (the image's voxel size times
  // the step; 0 for an uncalibrated image). Relative: x is 1.0, y and z are
  // divided by x (1.0 when either is below 1e-12).
  double GetVoxelSizeX(bool relative) const { return relative ? 1.0 : m_voxelX; }
  double GetVoxelSizeY(bool relative) const { return relative ? m_ratioY : m_voxelY; }
  double GetVoxelSizeZ(bool relative) const { return relative ? m_ratioZ : m_voxelZ; }
  int GetRowLength() const { return m_sizeX; }
  int GetVariant() const { return m_variant; }

  // Deep copy (a second connection to the same image); 0 when memory runs out.
  int Assign(const CRenderDataSet* other);
  // Takes over the other's image source, row buffer and lists; E_INVALIDARG
  // when the row lengths differ (nothing is taken then).
  HRESULT MoveFrom(CRenderDataSet* other);
  // The same without the length check: the array's own moves, which must
  // never leave an element behind.
  void TakeFrom(CRenderDataSet* other);

 private:
  void CopyScalars(const CRenderDataSet& other);

  CImageSource m_source;
  CDynArray<int> m_types;
  CDynArray<BYTE> m_row;      // the reduced row, one or two bytes per sample
  CDynArray<DWORD> m_sums;    // a row of cell sums while averaging
  int m_fullX = 0, m_fullY = 0, m_fullZ = 0, m_times = 0;
  int m_stepX = 1, m_stepY = 1, m_stepZ = 1;
  int m_skip = 0;
  int m_sizeX = 0, m_sizeY = 0, m_sizeZ = 0, m_channels = 0;
  double m_ratioY = 1.0, m_ratioZ = 1.0;
  double m_voxelX = 0.0, m_voxelY = 0.0, m_voxelZ = 0.0;
  int m_variant = 0;
  int m_loaded = 0;
};
