/*
 * Owns the sample memory behind one image: it allocates it, grows it piece by piece, resizes it
 * and guards it with one critical section. Memory comes from the image memory manager, while
 * m_root and m_geometry describe what is held and have to change together under the lock. Allocate
 * either hands over to AllocateWhole or makes a first piece with it and adds the rest through
 * Extend; Resize builds a second image and swaps it in. Methods that return int answer 0 on
 * failure, except ReportIfEmpty, where 0 means that data is present.
 */
#include "dataserver/image/ImageDataStore.h"

#include "dataserver/parameters/OleRecording.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "dataserver/image/ImageMessages.h"
#include "dataserver/overlay/DisplayOverlay.h"
#include "dataserver/image/MappedLine.h"
#include "platform/base/Clock.h"

namespace {

// The image painter asks a store for its overlays through this look-up.
IDisplayOverlay* StoreOverlay(CImageDataStore* store, int n) {
  CVectorOverlay* overlay = nullptr;
  return store->GetOverlay(n, &overlay) ? overlay : nullptr;
}
// The comma expression makes the registration an initializer, so it runs during static
// initialization, and the constant itself only gives that call a place to stand.
const bool g_storeOverlayLookupInstalled = (SetStoreOverlayLookup(&StoreOverlay), true);

using namespace image_messages;

// Zero and negative counts become 1 (-3 gives 1, 5 stays 5), so size products below are never zero
// because of a dimension.
size_t AtLeastOne(int n) { return n > 0 ? static_cast<size_t>(n) : 1; }
}  // namespace

CImageDataStore::CImageDataStore() {
  InitializeCriticalSection(&m_lock);
  // A channel whose factor was never set reads as 1.0, which leaves a multiplied intensity
  // unchanged.
  m_intensity.DefaultElement() = 1.0;
}

CImageDataStore::~CImageDataStore() {
  // Attaching null drops the store's use of the old object and clears the slot; a slot that is
  // already null is left alone.
  for (CVectorOverlay*& overlay : m_overlays) Attach(overlay, static_cast<CVectorOverlay*>(nullptr));
  Attach(m_lookup, static_cast<CChannelLookupTables*>(nullptr));
  Attach(m_palette, static_cast<CChannelLookupTables*>(nullptr));
  Attach(m_colours, static_cast<CChannelColorTable*>(nullptr));
  ReleaseRecording();
  {
    EnterCriticalSection(&m_lock);  // the last user is gone: nobody else holds it
    struct Leave {
      CRITICAL_SECTION* lock;
      ~Leave() { LeaveCriticalSection(lock); }
    } leave{&m_lock};
    // The samples must go before DeleteCriticalSection, because releasing them needs the lock. The
    // inner scope makes Leave run first as well.
    ReleaseAllLocked();
    delete m_timeLine;
    m_timeLine = nullptr;
  }
  DeleteCriticalSection(&m_lock);
}

LONG CImageDataStore::AddRef() { return ++m_uses; }

LONG CImageDataStore::Release() {
  // The count is kept in a local because the object may be gone after the delete; reading m_uses
  // again would touch freed memory.
  const LONG left = --m_uses;
  if (left == 0) delete this;
  return left;
}

// The caller must hold the image lock. Root and geometry are reset together, so no later bounds
// check can pass against memory that was released.
void CImageDataStore::ReleaseAllLocked() {
  CImageMemoryManager::Instance().ReleaseImage(m_root);
  m_root = nullptr;
  m_geometry.SetChannelCount(0);
  m_geometry.m_nTimePoints = m_geometry.m_nPlanes = m_geometry.m_nLines = m_geometry.m_nSamples = 0;
}

CImageGeometry CImageDataStore::GetGeometry() {
  Hold hold(*this);
  // When the lock times out the caller gets a default geometry, not an error, so it has to be
  // ready for an empty description.
  if (!hold) return CImageGeometry();
  return m_geometry;
}

namespace {
// Atomic because any thread may change it while others wait; a wait already under way keeps the
// deadline it computed at its start.
std::atomic<DWORD> g_lockTimeoutMs{10000};
}  // namespace

void CImageDataStore::SetLockTimeout(DWORD ms) { g_lockTimeoutMs = ms; }
DWORD CImageDataStore::GetLockTimeout() { return g_lockTimeoutMs; }

// Tries 64 times, yielding the time slice in between, which covers short holds cheaply, then polls
// about once a millisecond until the deadline. A thread that already owns the lock succeeds at
// once, and each success needs its own UnlockData.
bool CImageDataStore::Lock() {
  for (int spin = 0; spin < 64; ++spin) {
    if (TryEnterCriticalSection(&m_lock)) return true;
    Sleep(0);
  }
  const uint64_t deadline = yrel::platform::DeadlineAfter(g_lockTimeoutMs);
  for (;;) {
    // The attempt comes before the deadline test, so even a time-out of 0 gets one more try after
    // the spinning.
    if (TryEnterCriticalSection(&m_lock)) return true;
    if (yrel::platform::MsUntil(deadline) == 0) break;
    // A back-off in real time: on a test's clock that stands still, Sleep
    // would never return although the holder leaves the lock at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ReportImageMessage(kSlotHeldTooLong);
  return false;
}

// On success the lock stays entered and the caller must call UnlockData. The geometry pointer
// refers to the live member, not a copy, so it may be used only until then. After a null return
// there is nothing to unlock.
ImageWord* CImageDataStore::LockData(const CImageGeometry** geometry) {
  if (geometry) *geometry = nullptr;
  if (!Lock()) return nullptr;
  if (!m_root) {
    LeaveCriticalSection(&m_lock);
    return nullptr;
  }
  if (geometry) *geometry = &m_geometry;
  return m_root;
}

int CImageDataStore::ReportIfEmpty(BOOL bShow) {
  {
    Hold hold(*this);
    // Lock has already reported the time-out, so no second message about an empty image follows.
    if (!hold) return 1;
    const CImageGeometry& g = m_geometry;
    if (m_root && g.m_nChannels && g.m_nTimePoints && g.m_nPlanes && g.m_nLines && g.m_nSamples) return 0;
  }
  // Reported after the inner scope has given up its hold, so the message does not keep other
  // threads waiting for the image.
  ReportImageMessage(kEmptyImage | (bShow ? 0 : kSilent));
  return 1;
}

int CImageDataStore::AllocateWhole(int channels, int timePoints, int planes, int lines, int samples,
                                   const int* types, int mode, const char* swapFolder) {
  if (!types) return 0;
  if (mode < 0) mode = DefaultMode();
  if (mode == kStorageSwap && !swapFolder) swapFolder = m_swapFolder;
  Hold hold(*this);
  if (!hold) return 0;
  // The old image is freed before the new one is requested, so both never need room at once; the
  // price is that a failed allocation leaves the store empty.
  ReleaseAllLocked();
  const size_t C = AtLeastOne(channels);
  m_root = CImageMemoryManager::Instance().AllocateImage(static_cast<int>(C), timePoints, planes, lines, samples,
                                                         types, mode, swapFolder);
  if (!m_root) return 0;
  m_geometry.SetChannelCount(static_cast<int>(C));
  // types must hold one entry per channel, and at least one even when channels is 0, because C is
  // then 1.
  for (size_t c = 0; c < C; ++c) m_geometry.SetChannelDataType(static_cast<int>(c), types[c]);
  m_geometry.m_nTimePoints = static_cast<DWORD>(AtLeastOne(timePoints));
  m_geometry.m_nPlanes = static_cast<DWORD>(AtLeastOne(planes));
  m_geometry.m_nLines = static_cast<DWORD>(AtLeastOne(lines));
  m_geometry.m_nSamples = static_cast<DWORD>(AtLeastOne(samples));
  if (m_lookup) m_lookup->SetChannelCount(static_cast<int>(C));
  return 1;
}

int CImageDataStore::Allocate(int channels, int timePoints, int planes, int lines, int samples, const int* types,
                              int mode, const char* swapFolder) {
  if (!types) return 0;
  if (mode < 0) mode = DefaultMode();
  const size_t C = AtLeastOne(channels), T = AtLeastOne(timePoints), Z = AtLeastOne(planes),
               Y = AtLeastOne(lines), X = AtLeastOne(samples);
  {
    Hold hold(*this);
    if (!hold) return 0;
    if (m_root) {
      CImageGeometry wanted;
      wanted.SetChannelCount(static_cast<int>(C));
      for (size_t c = 0; c < C; ++c) wanted.SetChannelDataType(static_cast<int>(c), types[c]);
      wanted.m_nTimePoints = static_cast<DWORD>(T), wanted.m_nPlanes = static_cast<DWORD>(Z);
      wanted.m_nLines = static_cast<DWORD>(Y), wanted.m_nSamples = static_cast<DWORD>(X);
      // An image of the same shape and the same kind of storage is reused as it is: its old sample
      // values stay, so a caller that needs zeros must clear them.
      if (wanted.SameAs(m_geometry) && CImageMemoryManager::IsSwapped(m_root) == (mode == kStorageSwap)) return 1;
      ReleaseAllLocked();
    }
  }
  int largest = 0;
  // Pieces are sized by the widest channel type, so no channel's share of a piece is
  // underestimated.
  for (size_t c = 0; c < C; ++c) largest = std::max(largest, CImageGeometry::BytesPerSample(types[c]));
  const size_t planeBytes = Y * X * static_cast<size_t>(largest);
  if (mode != kStorageMemory || largest == 0 || T * Z * planeBytes <= kPieceBytes)
    return AllocateWhole(static_cast<int>(C), static_cast<int>(T), static_cast<int>(Z), static_cast<int>(Y),
                         static_cast<int>(X), types, mode, swapFolder);

  // Large in-memory images start with pieces of at most 16 MiB.
  const size_t p = std::min(Z, std::max<size_t>(1, kPieceBytes / planeBytes));
  // With 2 MiB planes p is at most 8. For Z = 20 and T = 3, p = 8 and t = 1, giving planes 0-7,
  // 8-15 and 16-19 for each time point. For Z = 4 all planes fit, so p = 4 and t = min(T, 16 / 8)
  // = 2 time points share a piece. A plane above 16 MiB still gets a piece of its own.
  const size_t t = p == Z ? std::min(T, std::max<size_t>(1, kPieceBytes / (Z * planeBytes))) : 1;
  if (!AllocateWhole(static_cast<int>(C), static_cast<int>(t), static_cast<int>(p), static_cast<int>(Y),
                     static_cast<int>(X), types, mode, swapFolder))
    return 0;
  for (size_t h = 0; h < T; h += t) {
    for (size_t l = 0; l < Z; l += p) {
      // The piece at the origin was made by AllocateWhole above.
      if (h == 0 && l == 0) continue;
      // Extend takes last indices, not counts, and the minimum cuts the final piece short: with Z
      // = 20 and l = 16, lastPlane is 19, not 23.
      const int lastTime = static_cast<int>(std::min(T, h + t) - 1);
      const int lastPlane = static_cast<int>(std::min(Z, l + p) - 1);
      if (!Extend(static_cast<int>(C) - 1, lastTime, lastPlane, static_cast<int>(Y), static_cast<int>(X), types,
                  mode, swapFolder))
        return 0;
    }
  }
  return 1;
}

int CImageDataStore::AllocateLike(const CImageGeometry& g) {
  return Allocate(static_cast<int>(g.m_nChannels), static_cast<int>(g.m_nTimePoints), static_cast<int>(g.m_nPlanes),
                  static_cast<int>(g.m_nLines), static_cast<int>(g.m_nSamples), g.DataTypes(), DefaultMode(),
                  nullptr);
}

int CImageDataStore::Reallocate(const CImageGeometry& g, int& changed) {
  {
    Hold hold(*this);
    if (!hold) return 0;
    changed = g.SameAs(m_geometry) ? 0 : 1;
  }
  // Asked after the hold has ended, since the user may take long to answer. An unchanged geometry
  // needs no new memory and so no question.
  if (changed && !ConfirmMemoryFor(g, -1)) return 0;
  return AllocateLike(g);
}

// Channel, time and plane are inclusive last indices, while lines and samples are counts. A
// request that lies within the present image and has the same frame size succeeds without touching
// anything.
int CImageDataStore::Extend(int lastChannel, int lastTime, int lastPlane, int lines, int samples, const int* types,
                            int mode, const char* swapFolder) {
  if (mode < 0) mode = DefaultMode();
  if (mode == kStorageSwap && !swapFolder) swapFolder = m_swapFolder;
  Hold hold(*this);
  if (!hold) return 0;
  if (m_root && static_cast<DWORD>(lastChannel) < m_geometry.m_nChannels &&
      static_cast<DWORD>(lastTime) < m_geometry.m_nTimePoints && static_cast<DWORD>(lastPlane) < m_geometry.m_nPlanes &&
      static_cast<DWORD>(lines) == m_geometry.m_nLines && static_cast<DWORD>(samples) == m_geometry.m_nSamples)
    return 1;  // adds nothing
  const int result = CImageMemoryManager::Instance().ExtendImage(m_root, lastChannel, lastTime, lastPlane, lines,
                                                                 samples, types, m_geometry, mode, swapFolder);
  if (m_lookup) m_lookup->SetChannelCount(static_cast<int>(m_geometry.m_nChannels));
  return result;
}

int CImageDataStore::ConfirmMemory(int timePoints, int planes, int lines, int samples, int bytesAllChannels) {
  if (m_swap) return 1;
  // Computed in double because the product of five ints can exceed the integer range.
  const double size = static_cast<double>(AtLeastOne(timePoints)) * static_cast<double>(AtLeastOne(planes)) *
                      static_cast<double>(AtLeastOne(lines)) * static_cast<double>(AtLeastOne(samples)) *
                      static_cast<double>(std::max(bytesAllChannels, 0));
  const double physical = static_cast<double>(ImagePhysicalMemory());
  // With 16 GiB of physical memory, 8 GiB passes silently, 10 GiB asks kMemoryOverHalf and 20 GiB
  // asks kMemoryOverAll. An unknown memory size (0) also passes.
  if (physical <= 0 || 2 * size <= physical) return 1;
  const DWORD question = size <= physical ? kMemoryOverHalf : kMemoryOverAll;
  return AskImageQuestion(question, size / 1048576.0, physical / 1048576.0) ? 1 : 0;
}

int CImageDataStore::ConfirmMemoryFor(const CImageGeometry& g, int channelLimit) {
  return ConfirmMemory(static_cast<int>(g.m_nTimePoints), static_cast<int>(g.m_nPlanes), static_cast<int>(g.m_nLines),
                       static_cast<int>(g.m_nSamples), g.GetBytesPerVoxel(channelLimit));
}

int CImageDataStore::ResizeFrame(int lines, int samples, const int* types) {
  if (!m_root) return 0;
  return Resize(static_cast<int>(m_geometry.m_nChannels), types, lines, samples);
}

// The new image is completed beside the old one, which is freed only at the end, so a refusal or
// failed allocation leaves the store unchanged; for a while both take up memory.
int CImageDataStore::Resize(int channels, const int* types, int lines, int samples) {
  if (!types || channels <= 0 || lines <= 0 || samples <= 0) return 0;
  Hold hold(*this);
  if (!hold) return 0;
  if (!m_root) return 0;
  const CImageGeometry old = m_geometry;
  const size_t C = static_cast<size_t>(channels);
  const size_t kept = std::min<size_t>(C, old.m_nChannels);
  bool sameCodes = C == old.m_nChannels;
  // Only the first kept channels are compared, so neither type list is read past its end when the
  // counts differ.
  for (size_t c = 0; c < kept; ++c) sameCodes = sameCodes && old.GetChannelDataType(static_cast<int>(c)) == types[c];
  if (sameCodes && old.m_nLines == static_cast<DWORD>(lines) && old.m_nSamples == static_cast<DWORD>(samples))
    return 1;
  CImageGeometry next;
  next.SetChannelCount(static_cast<int>(C));
  for (size_t c = 0; c < C; ++c) next.SetChannelDataType(static_cast<int>(c), types[c]);
  if (!ConfirmMemory(static_cast<int>(old.m_nTimePoints), static_cast<int>(old.m_nPlanes), lines,
                                   samples, next.GetBytesPerVoxel(-1)))
    return 0;
  const int mode = DefaultMode();
  ImageWord* root = CImageMemoryManager::Instance().AllocateImage(
      static_cast<int>(C), static_cast<int>(old.m_nTimePoints), static_cast<int>(old.m_nPlanes), lines, samples,
      types, mode, mode == kStorageSwap ? static_cast<const char*>(m_swapFolder) : nullptr);
  if (!root) return 0;

  // Centre the old frame in the new one: grown frames get zeros around the
  // old lines, shrunk frames keep the middle part.
  const long oldY = static_cast<long>(old.m_nLines), oldX = static_cast<long>(old.m_nSamples);
  const long newY = lines, newX = samples;
  const long shiftY = newY >= oldY ? (newY - oldY) / 2 : -((oldY - newY) / 2);
  const long shiftX = newX >= oldX ? (newX - oldX) / 2 : -((oldX - newX) / 2);
  const long copyX = std::min(oldX, newX);
  for (size_t c = 0; c < kept; ++c) {
    const int code = old.GetChannelDataType(static_cast<int>(c));
    if (code != types[c]) continue;  // new or changed channels stay zero
    const size_t bytes = static_cast<size_t>(CImageGeometry::BytesPerSample(code));
    for (size_t t = 0; t < old.m_nTimePoints; ++t)
      for (size_t z = 0; z < old.m_nPlanes; ++z) {
        ImageWord* from = CImageMemoryManager::LineArray(m_root, c, t, z);
        ImageWord* to = CImageMemoryManager::LineArray(root, c, t, z);
        for (long y = 0; y < newY; ++y) {
          const long sy = y - shiftY;
          if (sy < 0 || sy >= oldY) continue;
          CMappedLine src(from, static_cast<size_t>(sy), 1, static_cast<size_t>(oldX) * bytes, false);
          CMappedLine dst(to, static_cast<size_t>(y), 1, static_cast<size_t>(newX) * bytes, true);
          if (!src.Data() || !dst.Data()) continue;
          // At most one of the two offsets is non-zero. From 100 to 160 samples, dx = 30 and 100
          // samples are copied; from 100 to 60, sx = 20 and 60 are copied.
          const long dx = std::max(0L, shiftX), sx = std::max(0L, -shiftX);
          std::memcpy(dst.Data() + dx * bytes, src.Data() + sx * bytes, static_cast<size_t>(copyX) * bytes);
        }
      }
  }
  CImageMemoryManager::Instance().ReleaseImage(m_root);
  m_root = root;
  // next carries only channel count and types, so the other dimensions must be filled in after
  // this copy.
  m_geometry.CopyFrom(next);
  m_geometry.m_nTimePoints = old.m_nTimePoints;
  m_geometry.m_nPlanes = old.m_nPlanes;
  m_geometry.m_nLines = static_cast<DWORD>(lines);
  m_geometry.m_nSamples = static_cast<DWORD>(samples);
  if (m_lookup) m_lookup->SetChannelCount(static_cast<int>(C));
  return 1;
}

// Call with the image lock held and use the result only while holding it, since Resize and
// Allocate can free the array. Negative indices are rejected before the casts to DWORD, and a
// channel without memory gives null.
ImageWord* CImageDataStore::LineArrayOf(int channel, int time, int plane) {
  const CImageGeometry& g = m_geometry;
  if (!m_root || channel < 0 || time < 0 || plane < 0 || static_cast<DWORD>(channel) >= g.m_nChannels ||
      static_cast<DWORD>(time) >= g.m_nTimePoints || static_cast<DWORD>(plane) >= g.m_nPlanes || !m_root[channel])
    return nullptr;
  return CImageMemoryManager::LineArray(m_root, static_cast<size_t>(channel), static_cast<size_t>(time),
                                        static_cast<size_t>(plane));
}
