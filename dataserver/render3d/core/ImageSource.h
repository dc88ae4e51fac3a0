#pragma once
// CImageSource: the 3D library's one way to read (and fill) a host image.
// It wraps the host's object, asks it for IImageDataProvider on first use,
// answers geometry, data types and voxel sizes, and hands out one line or
// one plane of samples at a time. When the provider runs in this process
// and offers IImageBufferLock, the samples are locked in place (the caller
// gets pointers into the image); otherwise, or when another data type is
// asked for, the region is copied through the provider into a buffer of
// the source's own and written back when the lock ends (access modes 1-3).
//
// At most one lock is open: every lock first ends the previous one, and a
// lock fails when ending the previous one failed (its error kept). A pointer
// handed out is valid until the next lock, Unlock, Attach, TakeOver or the
// destructor. Every failure is recorded for the calling thread; callers test
// for null, 0 or 0.0 and read GetRecordedError.
//
// Owner: the renderer that keeps it by value. One thread at a time; no lock
// of its own. A renderer ends every lock promptly: an in-place lock holds
// the image's lock.
#include "dataserver/foundation/DynArray.h"
#include "interfaces/dataserver/ImageBufferLock.h"
#include "interfaces/dataserver/ImageDataProvider.h"
#include "platform/com/Guid.h"

// The optional second interface a host may offer; held, never called.
DEFINE_GUID(IID_IImageSourceExtension, 0x6C300F69, 0xB09D, 0x4D02, 0x85, 0x7D, 0x17, 0x64, 0x9C, 0x2B, 0x63, 0x3A);

class CImageSource {
 public:
  // Lock access modes.
  enum Access { kRead = 0, kWrite = 1, kReadWrite = 2, kWriteFresh = 3 };

  explicit CImageSource(IUnknown* host = nullptr);
  ~CImageSource();
  CImageSource(const CImageSource&) = delete;
  CImageSource& operator=(const CImageSource&) = delete;

  // Ends the lock, drops the interfaces and keeps the new host (null: none).
  void Attach(IUnknown* host);
  IUnknown* GetObject() const { return m_host; }
#ifndef GetObject
  // The spelling a later GDI header's GetObject macro turns calls into.
  IUnknown* GetObjectA() const { return m_host; }
#endif
  // 1 with the provider held (asked once per connection), else 0 recorded.
  int Connect();
  bool IsDirect() const { return m_direct != 0; }

  // 0 on failure (recorded).
  int GetSamplesPerLine();
  int GetLineCount();
  int GetPlaneCount();
  int GetTimePointCount();
  int GetChannelCount();
  // The channel's data-type code (1 8-bit, 2 12-bit, 3 16-bit, 4 32-bit,
  // 5 float, 6 64-bit); 0 on failure.
  int GetDataType(int channel);
  // 1, 2, 4 or 8; 0 for an unknown type.
  int GetBytesPerSample(int channel);
  static int BytesPerSampleOf(int dataType);
  // Metres per sample; 0.0 on failure. Relative: x is 1.0 and y and z are
  // divided by x (1.0 when either is below 1e-12 or the provider fails).
  double GetVoxelSizeX(bool relative);
  double GetVoxelSizeY(bool relative);
  double GetVoxelSizeZ(bool relative);

  // The samples of one line as the data type (0: the channel's own); null
  // on failure.
  void* LockLine(int channel, int timePoint, int plane, int line, int access, int dataType);
  // The table of line pointers of one plane; null on failure.
  void** LockPlane(int channel, int timePoint, int plane, int access, int dataType);
  // Ends the open lock, writing a copied region back; 1, or 0 on failure
  // (the lock stays open then).
  int Unlock();

  // Ends this source's lock and takes the other's host, interfaces, open
  // lock and buffers; the other keeps its interfaces, with nothing locked.
  void TakeOver(CImageSource* other);
  // Shares the other's host and interfaces (no lock, no buffers); 1 at once
  // for itself or null, 0 when ending this source's lock fails.
  int Assign(const CImageSource* other);

 private:
  void ReleaseInterfaces();
  // Sizes the copy buffer; access 3 drops the old contents.
  bool SizeCopyBuffer(size_t bytes, int access);
  void* LockInPlace(int channel, int timePoint, int plane, int line, int access, bool wholePlane);
  // The bytes per sample of a copied region and the type it is read as.
  bool CopyType(int channel, int& dataType, int& bytes);

  IUnknown* m_host = nullptr;
  IImageDataProvider* m_provider = nullptr;
  IImageBufferLock* m_bufferLock = nullptr;
  IUnknown* m_extension = nullptr;
  LONG m_lineHandle = -1;
  LONG m_planeHandle = -1;
  int m_channel = 0, m_timePoint = 0, m_plane = 0, m_line = 0, m_x0 = 0;
  int m_countT = 0, m_countZ = 0, m_countY = 0, m_countX = 0;
  CDynArray<BYTE> m_copyBuffer;
  CDynArray<void*> m_lineTable;
  int m_dataType = 0;
  int m_writeBackPending = 0;
  int m_direct = 0;
};
