#pragma once
// The COM object through which code outside the data server's classes (the
// scan controller, the 3D rendering library) reaches one image data store:
// geometry and time stamps through IImageDataProvider, direct line and plane
// access through IImageBufferLock.
//
// Made by CreateImageDataBridge with reference count 0 and bound once by
// SetStore, which takes a reference to the store: a client that still holds
// the bridge (the scan controller's worker after its document closed) keeps
// writing into memory that is still there. A
// locked slot holds the store's image lock for the locking thread until that
// thread releases it; the slot table is changed only under the image lock.
// The last Release frees every accessor (leaving any lock they hold).
#include <memory>
#include <vector>

#include "dataserver/image/ImageDataAccessor.h"
#include "interfaces/dataserver/ImageBufferLock.h"
#include "interfaces/dataserver/ImageDataProvider.h"
#include "platform/atl/IDispatchImpl.h"
#include "platform/base/ThreadObject.h"

class CImageDataBridge final : public IDispatchImpl<IImageDataProvider>, public IImageBufferLock {
 public:
  static constexpr int kFixedSlots = 3;

  void SetStore(CImageDataStore* store);
  // Slots in use now (fixed and pool), for checks.
  int LockedSlotCount() const;
  int PoolSize() const { return static_cast<int>(m_pool.size()); }

  // IUnknown (through IImageDataProvider; IImageBufferLock's forward here).
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IDispatch (IDispatchImpl): names, calls and type information from the
  // interface's DISPID table; the clients in the system bind by slot.

  // IImageDataProvider
  STDMETHODIMP Reserved7() override { return E_NOTIMPL; }
  STDMETHODIMP GetSamplesPerLine(LONG* samples) override;
  STDMETHODIMP GetLinesPerPlane(LONG* lines) override;
  STDMETHODIMP GetPlaneCount(LONG* planes) override;
  STDMETHODIMP GetTimePointCount(LONG* timePoints) override;
  STDMETHODIMP GetChannelCount(LONG* channels) override;
  STDMETHODIMP Reserved13(LONG, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP GetChannelDataType(LONG channel, LONG* code) override;
  STDMETHODIMP Reserved15(LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved16(LONG, LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved17(LONG, LONG, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved18(LONG) override { return E_NOTIMPL; }
  STDMETHODIMP GetVoxelSizeX(double* size) override;
  STDMETHODIMP SetVoxelSizeX(double size) override;
  STDMETHODIMP GetVoxelSizeY(double* size) override;
  STDMETHODIMP SetVoxelSizeY(double size) override;
  STDMETHODIMP GetVoxelSizeZ(double* size) override;
  STDMETHODIMP Reserved24(LONG, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved25(LONG) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved26(LONG, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved27(LONG) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved28(LONG, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved29(LONG, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved30(LONG, LONG, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved31(LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP SetTimeStamps(LONG first, LONG last, LONG count, const double* stamps) override;
  STDMETHODIMP Reserved33(LONG, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved34(LONG, LONG, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved35(LONG, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP Reserved36(LONG, LONG, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP GetProcessId(LONG* processId) override;
  STDMETHODIMP Reserved38(LONG) override { return E_NOTIMPL; }
  // Through the store's ReadSubregion and WriteRegion; E_INVALIDARG for a
  // region that leaves the image, a buffer too small, and on writing steps
  // other than 1 or a type other than 8, 12 or 16 bits; E_FAIL when the
  // store refuses the region (a type it cannot convert to).
  STDMETHODIMP ReadRegion(LONG channel, LONG firstSample, LONG firstLine, LONG plane, LONG timePoint, LONG stepX,
                          LONG stepY, LONG stepZ, LONG stepT, LONG countX, LONG countY, LONG countZ, LONG countT,
                          LONG dataType, LONG bufferBytes, void* buffer) override;
  STDMETHODIMP WriteRegion(LONG channel, LONG firstSample, LONG firstLine, LONG plane, LONG timePoint, LONG stepX,
                           LONG stepY, LONG stepZ, LONG stepT, LONG countX, LONG countY, LONG countZ, LONG countT,
                           LONG extentX, LONG extentY, LONG extentZ, LONG dataType, LONG bufferBytes,
                           const void* buffer) override;
  STDMETHODIMP Reserved41(LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }

  // IImageBufferLock
  STDMETHODIMP LockLine(LONG channel, LONG timePoint, LONG plane, LONG line, SHORT bWrite, LONG* slot,
                        void** address) override;
  STDMETHODIMP LockPlaneLines(LONG channel, LONG timePoint, LONG plane, SHORT bWrite, LONG* slot,
                              void*** lineTable) override;
  STDMETHODIMP ReleaseBuffer(LONG slot) override;

 private:
  friend HRESULT CreateImageDataBridge(CImageDataBridge** out);
  CImageDataBridge();
  ~CImageDataBridge();
  // A free slot and its accessor; -1 when the pool cannot grow.
  LONG TakeSlot(CImageDataAccessor*& accessor);
  void GiveBackSlot(LONG slot);
  CImageDataAccessor* SlotAccessor(LONG slot);
  template <class Fetch>
  HRESULT LockSlot(SHORT bWrite, LONG* slot, void** out, Fetch fetch);

  ULONG m_references = 0;
  CImageDataStore* m_store = nullptr;
  std::vector<std::unique_ptr<CImageDataAccessor>> m_pool;  // slots 3 and up
  CImageDataAccessor m_fixed[kFixedSlots];
  bool m_inUse[kFixedSlots] = {};
  std::vector<LONG> m_freePool;
  std::vector<DWORD> m_owner;  // locking thread per slot (0 when free)
};

// A new bridge with reference count 0; the caller queries the interface it
// wants. S_OK, or E_OUTOFMEMORY with a null pointer.
HRESULT CreateImageDataBridge(CImageDataBridge** out);
