/*
 * Gives kernels their common checks, access to image lines and conversion of samples. The
 * validators compare geometries before a run. CKernelLine then locks a store and yields a pointer
 * to one line, in memory or in a mapped part of a swap file, which stays usable until the next
 * Get, IsSwapped or Release. ReadSamples and WriteSamples carry such a line to doubles and back,
 * and EndOfLine releases the lines, asks for a stop and books the progress.
 */
#include "dataserver/calc/kernels/KernelConventions.h"

#include <algorithm>
#include <cmath>

#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/base/Clock.h"

namespace {

constexpr DWORD kMaxChannels = 1024, kMaxTimePoints = 100000, kMaxPlanes = 8192, kMaxLines = 32768,
                kMaxSamples = 32768;

bool InRange(DWORD value, DWORD maximum) { return value >= 1 && value <= maximum; }

// Channel counts are left out on purpose of the name: two geometries of the same size may differ
// in channels.
bool SameSize(const CImageGeometry& a, const CImageGeometry& b) {
  return a.m_nTimePoints == b.m_nTimePoints && a.m_nPlanes == b.m_nPlanes && a.m_nLines == b.m_nLines &&
         a.m_nSamples == b.m_nSamples;
}

// The two bounds keep the conversion inside the sample's range, since converting a double that
// does not fit is undefined. In between the cast drops the fraction: 200.9 is written as 200, and
// with a maximum of 255 both 255.5 and 1000 give 255.
template <int Maximum, class Sample>
void WriteInteger(Sample* out, int count, const double* in) {
  constexpr double kHigh = Maximum + 0.5;
  for (int i = 0; i < count; ++i) {
    const double v = in[i];
    // v != v: no number (0/0) is written as 0, never converted.
    out[i] = v != v || v < 0.5 ? 0 : v > kHigh ? static_cast<Sample>(Maximum) : static_cast<Sample>(v);
  }
}

}  // namespace

// The second argument has no effect. Zero counts fail, and the channel count is bounded before the
// loop runs over the channels.
BOOL ValidateGeometry(const CImageGeometry* g, BOOL) {
  if (!g) return FALSE;
  if (!InRange(g->m_nChannels, kMaxChannels) || !InRange(g->m_nTimePoints, kMaxTimePoints) ||
      !InRange(g->m_nPlanes, kMaxPlanes) || !InRange(g->m_nLines, kMaxLines) || !InRange(g->m_nSamples, kMaxSamples))
    return FALSE;
  for (DWORD c = 0; c < g->m_nChannels; ++c) {
    const int type = g->GetChannelDataType(static_cast<int>(c));
    if (type != kImageType8Bit && type != kImageType12Bit && type != kImageTypeFloat) return FALSE;
  }
  return TRUE;
}

BOOL ValidateStore(CImageDataStore* store) {
  // A store without data is refused before its geometry is asked for.
  if (!store || !store->HasData()) return FALSE;
  const CImageGeometry g = store->GetGeometry();
  return ValidateGeometry(&g, FALSE);
}

bool HasFloat(const CImageGeometry& g) {
  for (DWORD c = 0; c < g.m_nChannels; ++c)
    if (g.GetChannelDataType(static_cast<int>(c)) == kImageTypeFloat) return true;
  return false;
}

// True for a geometry without channels too; the callers here validate first, so that case does not
// reach it.
bool IsAllFloat(const CImageGeometry& g) {
  for (DWORD c = 0; c < g.m_nChannels; ++c)
    if (g.GetChannelDataType(static_cast<int>(c)) != kImageTypeFloat) return false;
  return true;
}

BOOL ValidateLinePair(const CImageGeometry& d, const CImageGeometry& s) {
  if (!ValidateGeometry(&d, TRUE) || !ValidateGeometry(&s, FALSE) || !SameSize(d, s)) return FALSE;
  // Float does not mix with integers: one float channel on either side requires all channels of
  // both to be float. 8-bit and 12-bit channels may be mixed freely.
  if ((HasFloat(d) || HasFloat(s)) && !(IsAllFloat(d) && IsAllFloat(s))) return FALSE;
  return TRUE;
}

// The two sources must agree in size in every case. With sizeFree the destination may differ from
// them in time points and planes, but not in lines and samples.
BOOL ValidateThreeStores(CImageDataStore* destination, CImageDataStore* first, CImageDataStore* second,
                         BOOL sizeFree) {
  if (!ValidateStore(destination) || !ValidateStore(first) || !ValidateStore(second)) return FALSE;
  const CImageGeometry d = destination->GetGeometry(), a = first->GetGeometry(), b = second->GetGeometry();
  if (!SameSize(a, b) || d.m_nLines != a.m_nLines || d.m_nSamples != a.m_nSamples) return FALSE;
  if (!sizeFree && (d.m_nTimePoints != a.m_nTimePoints || d.m_nPlanes != a.m_nPlanes)) return FALSE;
  if ((HasFloat(d) || HasFloat(a) || HasFloat(b)) && !(IsAllFloat(d) && IsAllFloat(a) && IsAllFloat(b))) return FALSE;
  return TRUE;
}

// Gives up the line held before, so an earlier pointer from this object must not be used
// afterwards. Null on failure, and the store may then still be locked until Release.
void* CKernelLine::Get(int channel, int time, int plane, int line, bool write) {
  Release();
  if (!m_store) return nullptr;
  const CImageGeometry* g = nullptr;
  ImageWord* root = m_store->LockData(&g);
  if (!root) return nullptr;
  // Set as soon as the lock is held, so that Release also undoes it after the early returns below.
  m_locked = true;
  if (channel < 0 || time < 0 || plane < 0 || line < 0 || static_cast<DWORD>(channel) >= g->m_nChannels ||
      static_cast<DWORD>(time) >= g->m_nTimePoints || static_cast<DWORD>(plane) >= g->m_nPlanes ||
      static_cast<DWORD>(line) >= g->m_nLines || !root[channel])
    return nullptr;
  ImageWord* lines = CImageMemoryManager::LineArray(root, static_cast<size_t>(channel), static_cast<size_t>(time),
                                                    static_cast<size_t>(plane));
  // Without a swap file the table entry is the line's address itself.
  if (!CImageMemoryManager::SwapFileOf(lines)) return reinterpret_cast<void*>(lines[line]);
  // The window of lines the line lies in: every line of it asks for the same
  // range, which the swap file's view cache then serves from one view.
  const size_t bytes = static_cast<size_t>(g->m_nSamples) * static_cast<size_t>(g->GetChannelBytesPerSample(channel));
  const size_t perWindow = std::max<size_t>(1, kWindowBytes / bytes);
  const size_t first = static_cast<size_t>(line) - static_cast<size_t>(line) % perWindow;
  const size_t count = std::min<size_t>(g->m_nLines - first, perWindow);
  BYTE* window = m_mapped.Map(lines, first, count, bytes, write);
  return window ? window + (static_cast<size_t>(line) - first) * bytes : nullptr;
}

// Drops the line this object holds, then locks for the question alone and unlocks before
// returning. Positions outside the store answer false.
bool CKernelLine::IsSwapped(int channel, int time, int plane) {
  Release();
  if (!m_store) return false;
  const CImageGeometry* g = nullptr;
  ImageWord* root = m_store->LockData(&g);
  if (!root) return false;
  bool swapped = false;
  if (channel >= 0 && time >= 0 && plane >= 0 && static_cast<DWORD>(channel) < g->m_nChannels &&
      static_cast<DWORD>(time) < g->m_nTimePoints && static_cast<DWORD>(plane) < g->m_nPlanes && root[channel])
    swapped = CImageMemoryManager::SwapFileOf(CImageMemoryManager::LineArray(
                  root, static_cast<size_t>(channel), static_cast<size_t>(time), static_cast<size_t>(plane))) != nullptr;
  m_store->UnlockData();
  return swapped;
}

// The view goes before the lock that covers the store it came from. The flag makes a repeated call
// unlock just once.
void CKernelLine::Release() {
  m_mapped.Unmap();
  if (m_locked) m_store->UnlockData();
  m_locked = false;
}

// The job must not be null; the line objects may be. They are released first so that no lock is
// held while the thread sleeps or after FALSE, which means a stop was requested and adds no
// progress.
BOOL EndOfLine(CImageCalculation* job, double samples, CKernelLine* a, CKernelLine* b, CKernelLine* c) {
  for (CKernelLine* line : {a, b, c})
    if (line) line->Release();
  if (job->WaitForStopRequest(0)) return FALSE;
  job->AddProgress(samples);
  // Takes plane and time point from the job, so the kernel has to keep them current, as with
  // SetCurrentIndices.
  job->NoteNewData(job->GetCurrentPlane(), job->GetCurrentTimePoint());
  if (job->YieldDue()) Sleep(0);
  return TRUE;
}

// Returns the invalid result so that a caller can report and leave in one statement.
int ReportKernelFailure(DWORD code) {
  ReportMessage(code);
  return kKernelInvalid;
}

void SetCurrentIndices(CImageCalculation* job, int time, int plane, int channel, int line) {
  job->SetCurrentTimePoint(time);
  job->SetCurrentPlane(plane);
  job->SetCurrentChannel(channel);
  job->m_currentItem = line;
}

// The output needs room for count doubles. Integers are taken over unscaled, and an unknown type
// leaves the output as it was.
void ReadSamples(const void* line, int type, int count, double* out) {
  switch (type) {
    case kImageType8Bit: {
      const auto* s = static_cast<const BYTE*>(line);
      for (int i = 0; i < count; ++i) out[i] = s[i];
      break;
    }
    case kImageType12Bit: {
      const auto* s = static_cast<const WORD*>(line);
      for (int i = 0; i < count; ++i) out[i] = s[i];
      break;
    }
    case kImageTypeFloat: {
      const auto* s = static_cast<const float*>(line);
      for (int i = 0; i < count; ++i) out[i] = s[i];
      break;
    }
    default:
      break;
  }
}

void WriteSamples(void* line, int type, int count, const double* in) {
  switch (type) {
    case kImageType8Bit: WriteInteger<255>(static_cast<BYTE*>(line), count, in); break;
    case kImageType12Bit: WriteInteger<4095>(static_cast<WORD*>(line), count, in); break;
    case kImageTypeFloat: {
      auto* d = static_cast<float*>(line);
      // Float lines are not limited to a range; a value that is no number becomes 0, as in the
      // integer types.
      for (int i = 0; i < count; ++i) d[i] = in[i] != in[i] ? 0.0f : static_cast<float>(in[i]);
      break;
    }
    default:
      break;
  }
}
