#pragma once
// What every kernel of the calculation engine shares: the results, the
// validation of geometries and stores, the access to one line of a store at
// a time and the end of every written line (stop check, progress, yield).
//
// A kernel runs on its job's thread; it reads and writes the stores line by
// line through CKernelLine, which holds a store's image lock and mapped view
// only while one line is out, so views redraw between lines and a swapped
// image keeps one mapped line per store.
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/MappedLine.h"
#include "dataserver/image/ImageGeometry.h"

class CImageCalculation;

// Kernel results: above 0 done, -1 stopped on request, 0 no work memory or
// lines of length 0, -2 invalid arguments or a line that could not be had,
// -3 failed otherwise. A failing kernel has reported its message.
enum KernelResult : int {
  kKernelDone = 1,
  kKernelStopped = -1,
  kKernelNoBuffers = 0,
  kKernelInvalid = -2,
  kKernelFailed = -3,
};

// Channels 1..1024, time points 1..100000, planes 1..8192, lines and samples
// 1..32768, every channel 8-bit, 12-bit or float.
BOOL ValidateGeometry(const CImageGeometry* geometry, BOOL writable);
BOOL ValidateStore(CImageDataStore* store);
// Both valid, equal in time points, planes, lines and samples, and float all
// or none over both.
BOOL ValidateLinePair(const CImageGeometry& destination, const CImageGeometry& source);
// All three valid; the sources equal in all four sizes; the destination
// equal to them in lines and samples and, unless sizeFree, in time points
// and planes; float all or none over the three.
BOOL ValidateThreeStores(CImageDataStore* destination, CImageDataStore* first, CImageDataStore* second,
                         BOOL sizeFree);
// Whether every channel of the geometry is float, or none is.
bool IsAllFloat(const CImageGeometry& g);
bool HasFloat(const CImageGeometry& g);

// One line of a store at a time: Get releases the line before. The store's
// image lock is held while a line is out; a swapped line is mapped as part
// of its window of lines in the plane (kWindowBytes), so that the lines of
// one window are served from the swap file's one cached view.
class CKernelLine {
 public:
  static constexpr size_t kWindowBytes = 4 << 20;

  explicit CKernelLine(CImageDataStore* store) : m_store(store) {}
  CKernelLine(const CKernelLine&) = delete;
  CKernelLine& operator=(const CKernelLine&) = delete;
  ~CKernelLine() { Release(); }

  // The samples of the line, locked (and mapped for a swapped plane); null
  // for indices outside the store or a failed mapping.
  void* Get(int channel, int time, int plane, int line, bool write);
  // Lets go of the mapped view and the lock.
  void Release();
  // Whether the plane's lines lie in the swap file; false for indices
  // outside the store.
  bool IsSwapped(int channel, int time, int plane);

 private:
  CImageDataStore* m_store;
  CMappedLine m_mapped;
  bool m_locked = false;
};

// The end of a written line: FALSE (after releasing the lines) when a stop
// was requested; else adds the samples to the progress, tells the views of
// new data at the current plane and time point and, every few lines, gives
// up the rest of the time slice.
BOOL EndOfLine(CImageCalculation* job, double samples, CKernelLine* a = nullptr, CKernelLine* b = nullptr,
               CKernelLine* c = nullptr);

// Reports the kernel's message; kKernelInvalid.
int ReportKernelFailure(DWORD code);

// Stores the indices the progress display shows, before each plane: the
// time point, the plane, the channel and the line (the plane's first line
// unless told otherwise).
void SetCurrentIndices(CImageCalculation* job, int time, int plane, int channel, int line = 0);

// Samples as doubles and back. 8-bit and 12-bit samples read as unsigned
// integers, float as they are. Writing saturates integer channels (below
// 0.5 gives 0, above max + 0.5 gives max, else truncated toward zero) and
// rounds float to single precision; a result that is no number gives 0.
void ReadSamples(const void* line, int type, int count, double* out);
void WriteSamples(void* line, int type, int count, const double* in);
// The largest sample of an integer type: 255 or 4095.
inline int MaximumSample(int type) { return type == kImageType12Bit ? 4095 : 255; }
