#pragma once
// CRenderDataSet: a recording's volume rows at the reduced resolution of the
// render settings (x, y and z factors; a block of samples is averaged, or
// its first sample taken when the settings decimate), one row of one channel
// at a time. Kind 1 rows hold bytes (8-bit channels), kind 2 rows 16-bit
// samples (every other data type; 32-bit, float and 64-bit samples are
// narrowed by the set itself).
//
// Without reduction the row is the image's own line, not copied. Two-byte
// samples are handed out clamped to 0..4095, so that no stage indexes its
// 4096-entry tables beyond their end; a line holding larger samples is then
// copied clamped into the set's short row. Rows are read a block at a time:
// the planes of a reduced slice (one image source per z offset of a block
// while averaging) stay locked from the first row read of them until a row
// of another slice or channel, ReleaseRow, Clear or the destructor. Without
// averaging the planes of the last few slices read stay locked (a walk that
// steps across slices row by row comes back to them), the least recently
// read making way for a new one. The image's lock is held meanwhile: owners
// release the rows when a pass ends.
//
// Owner: the render job that loads it, on one thread; no lock of its own.
// Several sets may read one image at once, each through its own sources.
// Failures are recorded for the calling thread and returned.
#include <memory>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/render3d/core/ImageSource.h"
#include "dataserver/render3d/core/ImageSourceArray.h"
#include "platform/com/HResult.h"

class CRenderPropertyData;

class CRenderDataSet {
 public:
  CRenderDataSet() = default;
  ~CRenderDataSet() { Clear(); }
  CRenderDataSet(const CRenderDataSet&) = delete;
  CRenderDataSet& operator=(const CRenderDataSet&) = delete;

  // Binds to the image with the settings' factors; 0, or a recorded code
  // (E_INVALIDARG for an image without samples, or a factor below 1 or above
  // its side). The flag is kept and copied; it changes no row.
  HRESULT Init(IUnknown* image, const CRenderPropertyData* settings, int flag);
  // Row (z, y) of the reduced volume of the channel at the time index; 0 or
  // a recorded negative code (E_UNEXPECTED out of range); no row then.
  HRESULT GetRow(int channel, int time, int z, int y);
  // The row obtained last (bytes or 16-bit samples by GetFlags), null when
  // none; valid until the next GetRow, ReleaseRow, Clear, LoadSlice or move.
  const void* GetByteTable() const { return m_row; }
  // The kind of that row: 1 or 2; 0 when there is none.
  int GetFlags() const { return m_kind; }
  // Gives back the planes held from the image; no row afterwards.
  void ReleaseRow();
  // No row afterwards; the planes stay held for the rows read next (until
  // ReleaseRow, Clear or the destructor).
  void DropRow() {
    m_row = nullptr;
    m_kind = 0;
  }
  // Every reduced row of slice z, one after the other in out (GetSizeX
  // samples each, one or two bytes by the kind): the rows of GetRow, read a
  // plane at a time where nothing is reduced. No row is held afterwards.
  HRESULT LoadSlice(int channel, int time, int z, void* out);

  // 1 for an 8-bit channel, 2 for every other; 0 out of range.
  int GetChannelKind(int channel) const;
  int GetChannelCount() const { return m_kinds.GetSize(); }
  int GetSizeX() const { return m_sizeX; }
  int GetSizeY() const { return m_sizeY; }
  int GetSizeZ() const { return m_sizeZ; }
  // The physical size of one reduced sample (the image's voxel size times
  // the factor; 0 for an uncalibrated image). Relative: x is 1.0, y and z
  // are divided by x (1.0 when either is below 1e-12).
  double GetVoxelSizeX(bool relative) const { return relative ? 1.0 : m_voxelX; }
  double GetVoxelSizeY(bool relative) const { return relative ? Ratio(m_voxelY) : m_voxelY; }
  double GetVoxelSizeZ(bool relative) const { return relative ? Ratio(m_voxelZ) : m_voxelZ; }
  int GetFlag() const { return m_flag; }

  // Releases the row and the image, frees sources and buffers, zeroes the
  // factors, sizes and voxel sizes; averaging on.
  void Clear();
  // Deep copy (another connection to the same image): TRUE; itself at once;
  // null clears; FALSE (cleared) when memory runs out.
  BOOL CopyFrom(const CRenderDataSet* other);
  // Takes over the other set whole (image, sources, row and buffers; the
  // other is left cleared); E_INVALIDARG (nothing changed) for null or
  // another reduced x size.
  HRESULT MoveFrom(CRenderDataSet* other);
  // Takes over everything of the other, which is left cleared: the array's
  // own moves, which must never fail.
  void TakeFrom(CRenderDataSet* other);

 private:
  double Ratio(double size) const { return m_voxelX < 1e-12 || size < 1e-12 ? 1.0 : size / m_voxelX; }
  // Locks the planes of reduced slice z unless they are held already.
  HRESULT HoldPlanes(int channel, int time, int z);
  void ReleasePlanes();
  CImageSource& PlaneSource(int k);
  void CopyScalars(const CRenderDataSet& other);
  // The planes kept locked without averaging: entry 0 through m_source, the
  // others through m_keptSources (made when first wanted).
  static constexpr int kKeptPlanes = 8;
  struct KeptPlane {
    void** table = nullptr;  // null: the entry holds no plane
    int channel = 0, time = 0, z = 0;
    unsigned used = 0;
  };
  HRESULT HoldKeptPlane(int channel, int time, int z);
  CImageSource& KeptSource(int entry) { return entry == 0 ? m_source : *m_keptSources->GetAt(entry - 1); }
  void ReleaseKeptPlanes();

  int m_flag = 1;
  CImageSource m_source;
  std::unique_ptr<CImageSourceArray> m_phases;  // averaging: one per z offset in a block
  CDynArray<BYTE> m_bytes;
  CDynArray<WORD> m_shorts;
  CDynArray<DWORD> m_sums;
  CDynArray<WORD> m_columns;  // 8-bit column sums while averaging
  CDynArray<const void*> m_lines;  // the sy x sz lines of the current block
  CDynArray<void**> m_planes;      // the line tables of the planes held
  int m_factorX = 0, m_factorY = 0, m_factorZ = 0;
  int m_sizeX = 0, m_sizeY = 0, m_sizeZ = 0;
  int m_times = 0, m_fullX = 0;
  double m_voxelX = 0.0, m_voxelY = 0.0, m_voxelZ = 0.0;
  const void* m_row = nullptr;
  int m_heldPlanes = 0, m_heldChannel = -1, m_heldTime = 0, m_heldZ = 0;
  int m_averaging = 1;
  int m_direct = 0;
  CDynArray<int> m_kinds;
  CDynArray<int> m_wide;       // the data type of a channel wider than 16 bits, else 0
  CDynArray<WORD> m_narrowed;  // the block's lines of such a channel while averaging
  int m_kind = 0;
  std::unique_ptr<CImageSourceArray> m_keptSources;
  KeptPlane m_kept[kKeptPlanes];
  unsigned m_keptClock = 0;
};

// Samples of a channel wider than 16 bits (data types above 3: 32-bit,
// float, 64-bit), every stride-th, as samples of 0..4095.
void NarrowSamples(WORD* out, const void* line, int type, int stride, int count);
