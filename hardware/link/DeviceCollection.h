#pragma once
// CDeviceCollection: the one design of the COM device collections (the
// electronics units, the video switches, the cameras). A collection reads
// its table at boot: a record whose "Status" or "Kind" reads "Do not use" is
// skipped, every other one becomes an item that reads its record; an item
// that cannot be made or cannot read its record is reported and left out.
// After the last record every item starts (Init). Clients see the items
// through IYrelObjectCollection and the kind's collection interface; the
// directory reaches them by name or position.
//
// Traits give the kind: its table, its class (kClassId: the class
// information clients ask for; it names no event source), the two
// interfaces and the item's class
// (Object), with Create (a new item with one reference, null when it cannot
// be made), Read, Start, Close and Interface. A kind whose devices this
// build does not have sets Object to NotBuilt: its rows are skipped.
//
// Made by the boot with one reference and filled on the boot's thread;
// emptied by the shutdown. The lock guards the item array; any thread.
#include <string>
#include <type_traits>
#include <vector>

#include "hardware/core/BootCollection.h"
#include "hardware/core/ErrorReport.h"
#include "platform/base/SectionLock.h"
#include "interfaces/hardware/IYrelObject.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/IProvideClassInfo2Impl.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {

struct NotBuilt {};

// The kinds whose items are plain COM objects made with one reference and
// read from their record with the boot's dummy flag: their traits' Create
// and Read.
template <class Object>
struct ComItemTraits {
  static Object* Create() {
    Object* item = nullptr;
    if (FAILED(Object::CreateInstance(&item))) return nullptr;
    item->AddRef();
    return item;
  }
  static bool Read(Object* item, const DeviceRecord& record, const BootContext& context) {
    return item->ReadFieldsData(record, context.dummyBoot);
  }
};

template <class Traits>
class CDeviceCollection : public CComObjectRootEx<CComMultiThreadModel>,
                          public IDispatchImpl<typename Traits::CollectionInterface>,
                          public IProvideClassInfo2Impl<Traits::kClassId, void, typename Traits::CollectionInterface, true> {
 public:
  using CollectionInterface = typename Traits::CollectionInterface;
  using ItemInterface = typename Traits::ItemInterface;
  using Object = typename Traits::Object;
  static constexpr bool kBuilt = !std::is_same_v<Object, NotBuilt>;

  BEGIN_COM_MAP(CDeviceCollection)
  COM_INTERFACE_ENTRY(CollectionInterface)
  COM_INTERFACE_ENTRY(IYrelObjectCollection)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(IProvideClassInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo2)
  END_COM_MAP()

  // No event source: the request fails with a zero id.
  STDMETHOD(GetGUID)(DWORD, GUID* guid) override {
    if (!guid) return E_POINTER;
    *guid = GUID_NULL;
    return E_FAIL;
  }

  CDeviceCollection() { InitializeCriticalSection(&lock_); }
  ~CDeviceCollection() {
    DeleteCollection();
    DeleteCriticalSection(&lock_);
  }

  void CreateObjects(BootContext& context) {
    CDbThreadClient& db = context.database;
    const long count = db.OpenDeviceTable(Traits::kTable);
    std::vector<Object*> created;
    for (long i = 0; i < count; ++i, db.NextRecord()) {
      // "Do not use" in the status or the kind, in any case, leaves the record out.
      if (KindOfRecord(db, "Kind", KindMatch::kAnyCase) == 504) continue;
      if constexpr (kBuilt) {
        std::string name;
        db.ReadText("ID Available", name);
        Object* item = Traits::Create();
        if (!item) {
          ReportDeviceError(name, "Out of memory");
          ReportDeviceError(name, name + ": " + MessageText(207));
          continue;
        }
        if (Traits::Read(item, db, context)) {
          created.push_back(item);
        } else {
          ReportDeviceError(name, "Initialization of object " + name + " failed!\nObject is not created.");
          Traits::Interface(item)->Release();
        }
      }
    }
    db.CloseRecordset();
    if constexpr (kBuilt) {
      {
        platform::SectionLock lock(lock_);
        items_.insert(items_.end(), created.begin(), created.end());
      }
      for (Object* item : created) Traits::Start(item);
    }
  }

  void DeleteCollection() {
    std::vector<Object*> items;
    {
      platform::SectionLock lock(lock_);
      items.swap(items_);
    }
    if constexpr (kBuilt) {
      for (Object* item : items) {
        Traits::Close(item);
        Traits::Interface(item)->Release();
      }
    }
  }

  // IYrelObjectCollection
  STDMETHOD(lCount)(LONG* count) override { return Count(count); }
  STDMETHOD(pItem)(VARIANT index, IDispatch** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    ItemInterface* found = nullptr;
    const HRESULT hr = Item(index, &found);
    if (FAILED(hr)) return hr;
    *item = found;  // a dual interface: its IDispatch
    return S_OK;
  }
  STDMETHOD(bExists)(BSTR name, BOOL* exists) override {
    if (!exists) return E_INVALIDARG;
    ItemInterface* item = nullptr;
    *exists = SUCCEEDED(ItemFromName(name, &item)) ? -1 : 0;
    if (item) item->Release();
    return S_OK;
  }
  STDMETHOD(strName)(BSTR* name) override {
    if (!name) return E_INVALIDARG;
    *name = yrel::com::BstrFromUtf8(Traits::kTable);
    return S_OK;
  }

  // The kind's collection interface.
  STDMETHOD(Count)(LONG* count) override {
    if (!count) return E_INVALIDARG;
    platform::SectionLock lock(lock_);
    *count = LONG(items_.size());
    return S_OK;
  }
  STDMETHOD(ItemFromIndex)(LONG index, ItemInterface** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    platform::SectionLock lock(lock_);
    if (index < 0 || size_t(index) >= items_.size()) return E_INVALIDARG;
    if constexpr (kBuilt) {
      if (!items_[size_t(index)]) return E_NOINTERFACE;
      *item = Traits::Interface(items_[size_t(index)]);
      (*item)->AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  STDMETHOD(ItemFromName)(BSTR name, ItemInterface** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    platform::SectionLock lock(lock_);
    if constexpr (kBuilt) {
      for (Object* object : items_) {
        if (!object) continue;
        ItemInterface* candidate = Traits::Interface(object);
        BSTR text = nullptr;
        if (FAILED(candidate->strName(&text))) continue;
        // Names compare exactly; a null name matches an item without one.
        const bool same =
            (!name && !text) || (name && text && yrel::com::BstrToUtf8(name) == yrel::com::BstrToUtf8(text));
        SysFreeString(text);
        if (same) {
          *item = candidate;
          candidate->AddRef();
          return S_OK;
        }
      }
    }
    return E_NOINTERFACE;
  }
  STDMETHOD(Item)(VARIANT index, ItemInterface** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    switch (index.vt) {
      case VT_I2: return ItemFromIndex(index.iVal, item);
      case VT_I4: return ItemFromIndex(index.lVal, item);
      case VT_I2 | VT_BYREF: return index.piVal ? ItemFromIndex(*index.piVal, item) : E_INVALIDARG;
      case VT_BSTR: return ItemFromName(index.bstrVal, item);
      case VT_BSTR | VT_BYREF: return index.pbstrVal ? ItemFromName(*index.pbstrVal, item) : E_INVALIDARG;
      default: return E_NOINTERFACE;
    }
  }

 private:
  CRITICAL_SECTION lock_;
  std::vector<Object*> items_;  // one reference each
};

// The boot's handle on a COM device collection: a member of the system's
// directory whose objects are reached through their interfaces only.
template <class Traits>
class DeviceCollectionStep : public BootCollection {
 public:
  using Collection = CDeviceCollection<Traits>;

  DeviceCollectionStep() {
    CComObject<Collection>* collection = nullptr;
    if (SUCCEEDED(CComObject<Collection>::CreateInstance(&collection))) collection_ = collection;
  }
  std::string Name() const override { return Traits::kTable; }
  void CreateObjects(BootContext& context) override {
    if (collection_) collection_->CreateObjects(context);
  }
  void DeleteCollection() override {
    if (collection_) collection_->DeleteCollection();
  }
  IDispatch* Dispatch() override {
    return collection_ ? static_cast<typename Traits::CollectionInterface*>(collection_.p) : nullptr;
  }
  Collection* Items() { return collection_; }
  HRESULT GetObjectInterface(const std::string& name, REFIID iid, void** out) override {
    if (!out) return E_NOINTERFACE;
    *out = nullptr;
    if (!collection_) return E_NOINTERFACE;
    BSTR text = yrel::com::BstrFromUtf8(name);
    CComPtr<typename Traits::ItemInterface> item;
    const HRESULT found = collection_->ItemFromName(text, &item);
    SysFreeString(text);
    return FAILED(found) ? E_NOINTERFACE : item->QueryInterface(iid, out);
  }
  HRESULT GetObjectInterfaceByIndex(long index, REFIID iid, void** out) override {
    if (!out) return E_NOINTERFACE;
    *out = nullptr;
    if (!collection_) return E_NOINTERFACE;
    CComPtr<typename Traits::ItemInterface> item;
    if (FAILED(collection_->ItemFromIndex(index, &item))) return E_NOINTERFACE;
    return item->QueryInterface(iid, out);
  }
  long ReadNumOfObjects() override {
    LONG count = 0;
    return collection_ && SUCCEEDED(collection_->Count(&count)) ? count : 0;
  }

 private:
  CComPtr<CComObject<Collection>> collection_;
};

}  // namespace yrel::hardware
