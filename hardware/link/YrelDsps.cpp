#include "hardware/link/YrelDsps.h"

#include "hardware/core/SectionLock.h"
#include "hardware/core/ErrorReport.h"
#include "platform/base/Clock.h"
#include "platform/atl/CComBSTR.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
CYrelDsps::CYrelDsps() { InitializeCriticalSection(&lock_); }

CYrelDsps::~CYrelDsps() {
  DeleteCollection();
  DeleteCriticalSection(&lock_);
}

void CYrelDsps::CreateObjects(BootContext& context) {
  CDbThreadClient& db = context.database;
  const long count = db.OpenDeviceTable("Ketra Dsps");
  std::vector<CComObject<CYrelDsp>*> created;
  for (long i = 0; i < count; ++i, db.NextRecord()) {
    if (KindOfRecord(db, "Kind") == 504) continue;
    std::string name;
    db.ReadText("ID Available", name);
    CComObject<CYrelDsp>* item = nullptr;
    if (FAILED(CComObject<CYrelDsp>::CreateInstance(&item))) {
      ReportDeviceError(name, "Out of memory");
      ReportDeviceError(name, name + ": " + MessageText(207));
      continue;
    }
    item->AddRef();
    const bool zov = context.systemInfo && context.systemInfo->IsZOV();
    if (item->ReadFieldsData(db, context.dummyBoot, zov)) {
      created.push_back(item);
    } else {
      ReportDeviceError(name, "Initialization of object " + name + " failed!\nObject is not created.");
      item->Release();
    }
  }
  db.CloseRecordset();
  {
    SectionLock lock(lock_);
    items_.insert(items_.end(), created.begin(), created.end());
  }
  for (CComObject<CYrelDsp>* item : created) item->Init();
}

void CYrelDsps::DeleteCollection() {
  std::vector<CComObject<CYrelDsp>*> items;
  {
    SectionLock lock(lock_);
    items.swap(items_);
  }
  for (CComObject<CYrelDsp>* item : items) {
    item->Close();
    item->Release();
  }
}

STDMETHODIMP CYrelDsps::lCount(LONG* count) { return Count(count); }

STDMETHODIMP CYrelDsps::Count(LONG* count) {
  if (!count) return E_INVALIDARG;
  SectionLock lock(lock_);
  *count = LONG(items_.size());
  return S_OK;
}

STDMETHODIMP CYrelDsps::pItem(VARIANT index, IDispatch** item) {
  if (!item) return E_INVALIDARG;
  *item = nullptr;
  IYrelDsp* dsp = nullptr;
  HRESULT hr = Item(index, &dsp);
  if (FAILED(hr)) return hr;
  *item = dsp;  // IYrelDsp is a dual interface: its IDispatch
  return S_OK;
}

STDMETHODIMP CYrelDsps::bExists(BSTR name, BOOL* exists) {
  if (!exists) return E_INVALIDARG;
  CComPtr<IYrelDsp> item;
  *exists = SUCCEEDED(ItemFromName(name, &item)) ? -1 : 0;
  return S_OK;
}

STDMETHODIMP CYrelDsps::strName(BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = yrel::com::BstrFromUtf8("Ketra Dsps");
  return S_OK;
}

STDMETHODIMP CYrelDsps::ItemFromIndex(LONG index, IYrelDsp** item) {
  if (!item) return E_INVALIDARG;
  *item = nullptr;
  SectionLock lock(lock_);
  if (index < 0 || size_t(index) >= items_.size()) return E_INVALIDARG;
  if (!items_[size_t(index)]) return E_NOINTERFACE;
  *item = items_[size_t(index)];
  (*item)->AddRef();
  return S_OK;
}

STDMETHODIMP CYrelDsps::ItemFromName(BSTR name, IYrelDsp** item) {
  if (!item) return E_INVALIDARG;
  *item = nullptr;
  const std::string wanted = yrel::com::BstrToUtf8(name);
  SectionLock lock(lock_);
  for (CComObject<CYrelDsp>* dsp : items_)
    if (dsp && dsp->Name() == wanted) {
      *item = dsp;
      dsp->AddRef();
      return S_OK;
    }
  return E_NOINTERFACE;
}

STDMETHODIMP CYrelDsps::Item(VARIANT index, IYrelDsp** item) {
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

HRESULT YrelDspsCollection::GetObjectInterface(const std::string& name, REFIID iid, void** out) {
  if (!out) return E_NOINTERFACE;
  *out = nullptr;
  if (!collection_) return E_NOINTERFACE;
  CComBSTR text(yrel::com::BstrFromUtf8(name));
  CComPtr<IYrelDsp> item;
  if (FAILED(collection_->ItemFromName(text, &item))) return E_NOINTERFACE;
  return item->QueryInterface(iid, out);
}

HRESULT YrelDspsCollection::GetObjectInterfaceByIndex(long index, REFIID iid, void** out) {
  if (!out) return E_NOINTERFACE;
  *out = nullptr;
  if (!collection_) return E_NOINTERFACE;
  CComPtr<IYrelDsp> item;
  if (FAILED(collection_->ItemFromIndex(index, &item))) return E_NOINTERFACE;
  return item->QueryInterface(iid, out);
}

long YrelDspsCollection::ReadNumOfObjects() {
  LONG count = 0;
  return collection_ && SUCCEEDED(collection_->Count(&count)) ? count : 0;
}

YrelDspsCollection::YrelDspsCollection() {
  CComObject<CYrelDsps>* collection = nullptr;
  if (SUCCEEDED(CComObject<CYrelDsps>::CreateInstance(&collection))) collection_ = collection;
}

}  // namespace yrel::hardware
