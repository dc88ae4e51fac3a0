/*
 * Gives COM clients access to one image store: its dimensions, voxel sizes and time stamps, copies
 * of regions, and direct pointers to lines and planes. Copies are checked against the store's
 * geometry and then passed on to it. Direct access goes through numbered slots: LockLine and
 * LockPlaneLines take the store's image lock and leave it with a slot's accessor, and
 * ReleaseBuffer gives it back. Both sides change the slot tables while they hold that lock.
 */
#include "dataserver/image/ImageDataBridge.h"

#include <algorithm>
#include <new>

#include "platform/atl/CComModule.h"
#include "platform/base/ProcessId.h"

HRESULT CreateImageDataBridge(CImageDataBridge** out) {
  if (!out) return E_POINTER;
  *out = new (std::nothrow) CImageDataBridge;
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The module stays locked for as long as the object lives, which keeps its code loaded. Each fixed
// slot starts with owner 0, meaning not locked.
CImageDataBridge::CImageDataBridge() : m_owner(kFixedSlots, 0) { yrel::atl::LockModule(); }

CImageDataBridge::~CImageDataBridge() {
  // The accessors leave their locks and views through the store, so they are released before the
  // bridge's reference to it. Pool entries may be null, hence the check.
  for (auto& accessor : m_pool)
    if (accessor) accessor->Release();
  for (CImageDataAccessor& accessor : m_fixed) accessor.Release();
  if (m_store) m_store->Release();
  yrel::atl::UnlockModule();
}

void CImageDataBridge::SetStore(CImageDataStore* store) {
  for (int i = 0; i < kFixedSlots; ++i) {
    m_inUse[i] = false;
    m_owner[static_cast<size_t>(i)] = 0;
    m_fixed[i].SetStore(store);
  }
  // The new store is referenced before the old one is released, so passing the same store again
  // cannot drop its last reference in between.
  if (store) store->AddRef();
  if (m_store) m_store->Release();
  m_store = store;
}

int CImageDataBridge::LockedSlotCount() const {
  int count = 0;
  // An owner is the id of the locking thread, which is not 0 for a real thread, so the nonzero
  // entries are the locked slots.
  for (DWORD owner : m_owner) count += owner != 0;
  return count;
}

STDMETHODIMP CImageDataBridge::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // IUnknown is answered through the same base each time, since COM compares IUnknown pointers to
  // tell whether two interfaces belong to one object.
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IImageDataProvider)
    *object = static_cast<IImageDataProvider*>(this);
  else if (riid == IID_IImageBufferLock)
    *object = static_cast<IImageBufferLock*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CImageDataBridge::AddRef() { return __atomic_add_fetch(&m_references, 1, __ATOMIC_SEQ_CST); }

STDMETHODIMP_(ULONG) CImageDataBridge::Release() {
  const ULONG left = __atomic_sub_fetch(&m_references, 1, __ATOMIC_SEQ_CST);
  // The count was copied to a local because no member may be touched after this.
  if (left == 0) delete this;
  return left;
}

namespace {
// Shared body of the dimension getters. The geometry is read only after both pointers have been
// checked, so the lambdas need no checks of their own.
template <class Get>
HRESULT Dimension(CImageDataStore* store, LONG* out, Get get) {
  if (!store || !out) return E_FAIL;
  *out = static_cast<LONG>(get(store->GetGeometry()));
  return S_OK;
}
}  // namespace

STDMETHODIMP CImageDataBridge::GetSamplesPerLine(LONG* v) {
  return Dimension(m_store, v, [](const CImageGeometry& g) { return g.m_nSamples; });
}
STDMETHODIMP CImageDataBridge::GetLinesPerPlane(LONG* v) {
  return Dimension(m_store, v, [](const CImageGeometry& g) { return g.m_nLines; });
}
STDMETHODIMP CImageDataBridge::GetPlaneCount(LONG* v) {
  return Dimension(m_store, v, [](const CImageGeometry& g) { return g.m_nPlanes; });
}
STDMETHODIMP CImageDataBridge::GetTimePointCount(LONG* v) {
  return Dimension(m_store, v, [](const CImageGeometry& g) { return g.m_nTimePoints; });
}
STDMETHODIMP CImageDataBridge::GetChannelCount(LONG* v) {
  return Dimension(m_store, v, [](const CImageGeometry& g) { return g.m_nChannels; });
}

STDMETHODIMP CImageDataBridge::GetChannelDataType(LONG channel, LONG* code) {
  if (!m_store || !code) return E_FAIL;
  const int type = m_store->GetGeometry().GetChannelDataType(channel);
  // A type code outside these four becomes a failure, and the caller's variable is left as it was.
  if (type != kImageType8Bit && type != kImageType12Bit && type != kImageType16Bit && type != kImageTypeFloat)
    return E_FAIL;
  *code = type;
  return S_OK;
}

STDMETHODIMP CImageDataBridge::GetVoxelSizeX(double* size) {
  if (!m_store || !size) return E_FAIL;
  *size = m_store->GetVoxelSizeX();
  return S_OK;
}
STDMETHODIMP CImageDataBridge::GetVoxelSizeY(double* size) {
  if (!m_store || !size) return E_FAIL;
  *size = m_store->GetVoxelSizeY();
  return S_OK;
}
STDMETHODIMP CImageDataBridge::GetVoxelSizeZ(double* size) {
  if (!m_store || !size) return E_FAIL;
  *size = m_store->GetVoxelSizeZ();
  return S_OK;
}

STDMETHODIMP CImageDataBridge::SetVoxelSizeX(double size) {
  if (!m_store) return E_FAIL;
  // The store takes the three sizes together, so the other two are read back and passed on
  // unchanged.
  m_store->SetVoxelSize(size, m_store->GetVoxelSizeY(), m_store->GetVoxelSizeZ());
  return S_OK;
}

STDMETHODIMP CImageDataBridge::SetVoxelSizeY(double size) {
  if (!m_store) return E_FAIL;
  m_store->SetVoxelSize(m_store->GetVoxelSizeX(), size, m_store->GetVoxelSizeZ());
  return S_OK;
}

// Sets the stamps first..last, with stamps[0] belonging to first. A store without a time line, or
// a range that is empty after clamping, counts as success.
STDMETHODIMP CImageDataBridge::SetTimeStamps(LONG first, LONG last, LONG, const double* stamps) {
  if (!m_store) return E_FAIL;
  CRecordingTimeLine* line = m_store->GetTimeLine();
  if (!line) return S_OK;
  if (first < 0) return E_INVALIDARG;
  // With 10 stamps, first = 8 and last = 20, last becomes 9 and two values are read. With no
  // stamps it becomes -1 and nothing is set.
  last = std::min<LONG>(last, line->GetStampCount() - 1);
  if (last >= first) {
    if (!stamps) return E_POINTER;
    line->SetStamps(first, last - first + 1, stamps);
  }
  return S_OK;
}

STDMETHODIMP CImageDataBridge::GetProcessId(LONG* processId) {
  if (!processId) return E_INVALIDARG;
  *processId = static_cast<LONG>(GetCurrentProcessId());
  return S_OK;
}

namespace {

// The bytes of a region of that many samples of the data type; -1 when the
// counts are not positive or the total does not fit.
long long RegionBytes(LONG countX, LONG countY, LONG countZ, LONG countT, int dataType) {
  const int bytes = CImageGeometry::BytesPerSample(dataType);
  if (countX <= 0 || countY <= 0 || countZ <= 0 || countT <= 0 || bytes <= 0) return -1;
  const long long total = static_cast<long long>(countX) * countY * countZ * countT * bytes;
  return total > 0x7FFFFFFF ? -1 : total;
}

// Whether `count` positions `step` apart from `first` lie within 0..size-1.
bool Within(LONG first, LONG step, LONG count, DWORD size) {
  if (first < 0 || step < 1 || count < 1) return false;
  // The last position taken decides: first 2, step 3 and count 4 reach 2 + 3 * 3 = 11, so the size
  // must be at least 12. The product is formed in 64 bits because it can exceed a LONG.
  return first + static_cast<long long>(step) * (count - 1) < static_cast<long long>(size);
}

bool RegionWithin(const CImageGeometry& g, LONG channel, LONG x, LONG y, LONG z, LONG t, LONG sx, LONG sy, LONG sz,
                  LONG st, LONG cx, LONG cy, LONG cz, LONG ct) {
  return channel >= 0 && static_cast<DWORD>(channel) < g.m_nChannels && Within(x, sx, cx, g.m_nSamples) &&
         Within(y, sy, cy, g.m_nLines) && Within(z, sz, cz, g.m_nPlanes) && Within(t, st, ct, g.m_nTimePoints);
}

// Float data has no bit count here. The 0 makes WriteRegion refuse it with E_INVALIDARG.
int BitsOf(int dataType) {
  switch (dataType) {
    case kImageType8Bit: return 8;
    case kImageType12Bit: return 12;
    case kImageType16Bit: return 16;
    default: return 0;
  }
}

}  // namespace

STDMETHODIMP CImageDataBridge::ReadRegion(LONG channel, LONG firstSample, LONG firstLine, LONG plane, LONG timePoint,
                                          LONG stepX, LONG stepY, LONG stepZ, LONG stepT, LONG countX, LONG countY,
                                          LONG countZ, LONG countT, LONG dataType, LONG bufferBytes, void* buffer) {
  if (!m_store) return E_FAIL;
  // Type 0 asks for the channel's own type, so no conversion is requested.
  if (dataType == 0) dataType = m_store->GetGeometry().GetChannelDataType(channel);
  // Only the counts enter the size: the steps skip samples in the image, while the buffer is
  // filled without gaps.
  const long long needed = RegionBytes(countX, countY, countZ, countT, dataType);
  if (!buffer || needed < 0 || needed > bufferBytes ||
      !RegionWithin(m_store->GetGeometry(), channel, firstSample, firstLine, plane, timePoint, stepX, stepY, stepZ,
                    stepT, countX, countY, countZ, countT))
    return E_INVALIDARG;
  const int read = m_store->ReadSubregion(channel, firstSample, firstLine, plane, timePoint, stepX, stepY, stepZ,
                                          stepT, countX, countY, countZ, countT, dataType, buffer);
  return read ? S_OK : E_FAIL;
}

// The extents describe the caller's buffer, the counts the part of it to be written, taken from
// the buffer's start. Time has no extent of its own, so the buffer holds exactly countT time
// points.
STDMETHODIMP CImageDataBridge::WriteRegion(LONG channel, LONG firstSample, LONG firstLine, LONG plane,
                                           LONG timePoint, LONG stepX, LONG stepY, LONG stepZ, LONG stepT,
                                           LONG countX, LONG countY, LONG countZ, LONG countT, LONG extentX,
                                           LONG extentY, LONG extentZ, LONG dataType, LONG bufferBytes,
                                           const void* buffer) {
  if (!m_store) return E_FAIL;
  if (dataType == 0) dataType = m_store->GetGeometry().GetChannelDataType(channel);
  const int bits = BitsOf(dataType);
  const long long needed = RegionBytes(extentX, extentY, extentZ, countT, dataType);
  if (!buffer || bits == 0 || needed < 0 || needed > bufferBytes || stepX != 1 || stepY != 1 || stepZ != 1 ||
      stepT != 1 || countX <= 0 || countY <= 0 || countZ <= 0 || countX > extentX || countY > extentY ||
      countZ > extentZ ||
      !RegionWithin(m_store->GetGeometry(), channel, firstSample, firstLine, plane, timePoint, 1, 1, 1, 1, countX,
                    countY, countZ, countT))
    return E_INVALIDARG;
  // When the part fills the buffer, the rows lie without gaps and one call can write them all.
  if (countX == extentX && countY == extentY && countZ == extentZ)
    return m_store->WriteRegion(channel, firstSample, firstLine, plane, timePoint, countX, countY, countZ, countT,
                                bits, buffer)
               ? S_OK
               : E_FAIL;
  // Rows of a wider buffer one at a time.
  const size_t bytes = static_cast<size_t>(CImageGeometry::BytesPerSample(dataType));
  const auto* source = static_cast<const BYTE*>(buffer);
  for (LONG t = 0; t < countT; ++t)
    for (LONG z = 0; z < countZ; ++z)
      for (LONG y = 0; y < countY; ++y) {
        // Rows are numbered through the whole buffer. With extentY 10 and extentZ 4, t = 1, z = 2,
        // y = 3 gives (1 * 4 + 2) * 10 + 3 = 63; with extentX 100 and 2 bytes per sample that row
        // starts at byte 12600.
        const size_t row = (static_cast<size_t>(t) * extentZ + z) * extentY + y;
        // A failure ends the copy here, and rows written before it stay in the image.
        if (!m_store->WriteRegion(channel, firstSample, firstLine + y, plane + z, timePoint + t, countX, 1, 1, 1,
                                  bits, source + row * extentX * bytes))
          return E_FAIL;
      }
  return S_OK;
}

// Fixed and pool slots share one numbering, and m_pool is indexed by the full slot number. Its
// first kFixedSlots entries therefore stay empty and are not reached from here.
CImageDataAccessor* CImageDataBridge::SlotAccessor(LONG slot) {
  if (slot >= 0 && slot < kFixedSlots) return &m_fixed[slot];
  if (slot >= kFixedSlots && static_cast<size_t>(slot) < m_pool.size()) return m_pool[static_cast<size_t>(slot)].get();
  return nullptr;
}

// Prefers a fixed slot, then a freed pool slot, then a new one. A pool slot is off the free list
// on return, but a fixed one is not yet marked; the caller sets m_inUse. Returns -1 when memory
// runs out.
LONG CImageDataBridge::TakeSlot(CImageDataAccessor*& accessor) {
  for (LONG i = 0; i < kFixedSlots; ++i)
    if (!m_inUse[i]) {
      accessor = &m_fixed[i];
      return i;
    }
  LONG slot;
  try {
    if (!m_freePool.empty()) {
      slot = m_freePool.back();
      m_freePool.pop_back();
    } else {
      // The first pool slot gets the number kFixedSlots although the pool is still empty; later
      // ones follow the pool's size.
      slot = std::max<LONG>(kFixedSlots, static_cast<LONG>(m_pool.size()));
      m_pool.resize(static_cast<size_t>(slot) + 1);
      m_pool[static_cast<size_t>(slot)] = std::make_unique<CImageDataAccessor>();
      m_owner.resize(m_pool.size(), 0);
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  accessor = m_pool[static_cast<size_t>(slot)].get();
  // A pool accessor is given the current store each time it is taken; the fixed ones get theirs in
  // SetStore.
  accessor->SetStore(m_store);
  return slot;
}

// To be called once for each taking: a pool slot put on the free list twice would be handed to two
// callers.
void CImageDataBridge::GiveBackSlot(LONG slot) {
  m_owner[static_cast<size_t>(slot)] = 0;
  if (slot < kFixedSlots)
    m_inUse[slot] = false;
  else
    m_freePool.push_back(slot);
}

template <class Fetch>
HRESULT CImageDataBridge::LockSlot(SHORT, LONG* slot, void** out, Fetch fetch) {
  if (!slot || !out) return E_POINTER;
  *slot = -1;
  *out = nullptr;
  if (!m_store) return E_FAIL;
  // One entry of the image lock, handed to the slot's accessor.
  const CImageGeometry* geometry = nullptr;
  // The lock is entered before a slot is chosen, so that two threads cannot pick the same one.
  ImageWord* root = m_store->LockData(&geometry);
  if (!root) return E_FAIL;
  CImageDataAccessor* accessor = nullptr;
  const LONG taken = TakeSlot(accessor);
  if (taken < 0) {
    // No accessor has adopted the lock entry yet, so it is left directly.
    m_store->UnlockData();
    return E_OUTOFMEMORY;
  }
  if (taken < kFixedSlots) m_inUse[taken] = true;
  accessor->Release();  // a free slot's accessor holds no lock or view: nothing to leave
  accessor->Adopt(root, geometry);
  // The accessor already has its root, so the fetch uses the adopted entry and does not lock a
  // second time.
  void* address = fetch(*accessor);
  if (!address) {
    // The slot tables are put right first, because the accessor's release may leave the last entry
    // of the lock that guards them.
    GiveBackSlot(taken);
    accessor->Release();
    return E_FAIL;
  }
  // From here on the slot counts as locked, and ReleaseBuffer will release its accessor.
  m_owner[static_cast<size_t>(taken)] = GetCurrentThreadId();
  *slot = taken;
  *out = address;
  return S_OK;
}

STDMETHODIMP CImageDataBridge::LockLine(LONG channel, LONG timePoint, LONG plane, LONG line, SHORT bWrite, LONG* slot,
                                        void** address) {
  return LockSlot(bWrite, slot, address, [&](CImageDataAccessor& a) {
    // Writing goes through the scan variant, which suits callers that lock one line after another.
    return bWrite ? a.GetScanLine(channel, timePoint, plane, line) : a.GetLine(channel, timePoint, plane, line, FALSE);
  });
}

STDMETHODIMP CImageDataBridge::LockPlaneLines(LONG channel, LONG timePoint, LONG plane, SHORT bWrite, LONG* slot,
                                              void*** lineTable) {
  // For a swapped plane the table belongs to the slot's accessor, so it may be used only until the
  // slot is released.
  return LockSlot(bWrite, slot, reinterpret_cast<void**>(lineTable), [&](CImageDataAccessor& a) {
    return static_cast<void*>(a.GetPlaneLines(channel, timePoint, plane, bWrite != 0));
  });
}

STDMETHODIMP CImageDataBridge::ReleaseBuffer(LONG slot) {
  if (!m_store) return E_INVALIDARG;
  // A locked slot keeps the image lock with its locking thread; a thread that
  // does not hold the lock and cannot enter it at once holds no slot to release.
  const bool held = m_store->HeldByThisThread();
  // A try is used so that a thread without the lock gets an answer at once instead of waiting for
  // the one that holds it.
  if (!held && !m_store->TryLock()) return slot < 0 ? E_INVALIDARG : E_ACCESSDENIED;
  // Leaves only the entry made by TryLock above, on every return path. The entry that belongs to
  // the slot is left by its accessor.
  struct Unlock {
    CImageDataStore* store;
    bool entered;
    ~Unlock() {
      if (entered) store->UnlockData();
    }
  } unlock{m_store, !held};
  CImageDataAccessor* accessor = SlotAccessor(slot);
  if (!accessor) return E_INVALIDARG;
  if (m_owner[static_cast<size_t>(slot)] == 0) {
    // A pool slot that is not locked stays on the free list only once.
    if (slot >= kFixedSlots) return E_INVALIDARG;
    // Releasing a fixed slot that is not locked succeeds and may be repeated, since it only clears
    // a flag.
    m_inUse[slot] = false;
    return S_OK;
  }
  // The slot goes back while the lock is still held: the accessor's release
  // may leave its last entry.
  GiveBackSlot(slot);
  accessor->Release();
  return S_OK;
}
