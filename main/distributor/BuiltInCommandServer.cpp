#include "main/distributor/BuiltInCommandServer.h"

#include "platform/com/Bstr.h"

using yrel::com::BstrFromUtf8;
using yrel::com::BstrToUtf8;
#include "platform/com/HResult.h"

namespace {

VARIANT_BOOL Truth(int flag) { return flag ? VARIANT_TRUE : VARIANT_FALSE; }

// A BSTR as the callbacks take it: ANSI text, or null for a null BSTR.
struct NarrowText {
  explicit NarrowText(BSTR text) : isNull(text == nullptr), text(BstrToUtf8(text)) {}
  const char* get() const { return isNull ? nullptr : text.c_str(); }
  bool isNull;
  std::string text;
};

}  // namespace

CBuiltInCommandServer::CBuiltInCommandServer(IUnknown* owner) : m_owner(owner), m_face(this) {}

CBuiltInCommandServer::~CBuiltInCommandServer() {
  m_records.RemoveAll();
  if (m_distributor) m_distributor->Release();
  m_distributor = nullptr;
}

STDMETHODIMP CBuiltInCommandServer::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IYrelCommandServer)) {
    *object = static_cast<IYrelCommandServer*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT CBuiltInCommandServer::Find(LONG handle, CBuiltInCommand** record) {
  if (handle < 0 || handle >= m_records.GetCount()) return E_UNEXPECTED;
  *record = m_records.GetAt(handle);
  return *record ? S_OK : E_UNEXPECTED;
}

HRESULT CBuiltInCommandServer::ResizeTable(int count) { return m_records.SetSize(count) ? S_OK : E_OUTOFMEMORY; }

// The calls the distributor forwards.

#define YREL_RECORD_(out)                                        \
  if (!(out)) return E_INVALIDARG;                               \
  CBuiltInCommand* record = nullptr;                             \
  if (HRESULT found = Find(handle, &record); FAILED(found)) return found; \
  const CBuiltInCallbacks& c = record->callbacks

#define YREL_RECORD_NO_OUT_()                                    \
  CBuiltInCommand* record = nullptr;                             \
  if (HRESULT found = Find(handle, &record); FAILED(found)) return found; \
  const CBuiltInCallbacks& c = record->callbacks

STDMETHODIMP CBuiltInCommandServer::IsVisible(LONG handle, VARIANT_BOOL* result) {
  YREL_RECORD_(result);
  *result = c.IsVisible ? Truth(c.IsVisible(record->id)) : VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP CBuiltInCommandServer::IsEnabled(LONG handle, VARIANT_BOOL* result) {
  YREL_RECORD_(result);
  *result = c.IsEnabled ? Truth(c.IsEnabled(record->id)) : VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP CBuiltInCommandServer::IsChecked(LONG handle, VARIANT_BOOL* result) {
  YREL_RECORD_(result);
  *result = c.IsChecked ? Truth(c.IsChecked(record->id)) : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CBuiltInCommandServer::GetMinimum(LONG handle, DOUBLE* result) {
  YREL_RECORD_(result);
  *result = c.GetMinimum ? c.GetMinimum(record->id) : record->defaultMinimum;
  return S_OK;
}

STDMETHODIMP CBuiltInCommandServer::GetMaximum(LONG handle, DOUBLE* result) {
  YREL_RECORD_(result);
  *result = c.GetMaximum ? c.GetMaximum(record->id) : record->defaultMaximum;
  return S_OK;
}

STDMETHODIMP CBuiltInCommandServer::GetListSize(LONG handle, LONG* result) {
  YREL_RECORD_(result);
  if (!c.GetListSize) return E_NOTIMPL;
  *result = c.GetListSize(record->id);
  return S_OK;
}

HRESULT CBuiltInCommandServer::CheckListIndex(LONG handle, LONG index) {
  LONG size = 0;
  if (HRESULT hr = GetListSize(handle, &size); FAILED(hr)) return hr;
  return index < 0 || index >= size ? E_INVALIDARG : S_OK;
}

STDMETHODIMP CBuiltInCommandServer::GetListString(LONG handle, LONG index, BSTR* result) {
  if (!result) return E_INVALIDARG;
  if (HRESULT hr = CheckListIndex(handle, index); FAILED(hr)) return hr;
  YREL_RECORD_(result);
  if (!c.GetListString) return E_NOTIMPL;
  CSmallString text;
  if (!c.GetListString(record->id, index, text)) return E_FAIL;
  *result = text.AllocSysString();
  return *result ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CBuiltInCommandServer::GetListColor(LONG handle, LONG index, OLE_COLOR* result) {
  if (!result) return E_INVALIDARG;
  if (HRESULT hr = CheckListIndex(handle, index); FAILED(hr)) return hr;
  YREL_RECORD_(result);
  if (!c.GetListColor) return E_NOTIMPL;
  *result = c.GetListColor(record->id, index);
  return S_OK;
}

STDMETHODIMP CBuiltInCommandServer::GetListLongValue(LONG handle, LONG index, LONG* result) {
  if (!result) return E_INVALIDARG;
  if (HRESULT hr = CheckListIndex(handle, index); FAILED(hr)) return hr;
  YREL_RECORD_(result);
  if (!c.GetListLongValue) return E_NOTIMPL;
  *result = c.GetListLongValue(record->id, index);
  return S_OK;
}

STDMETHODIMP CBuiltInCommandServer::GetListDoubleValue(LONG handle, LONG index, DOUBLE* result) {
  if (!result) return E_INVALIDARG;
  if (HRESULT hr = CheckListIndex(handle, index); FAILED(hr)) return hr;
  YREL_RECORD_(result);
  if (!c.GetListDoubleValue) return E_NOTIMPL;
  *result = c.GetListDoubleValue(record->id, index);
  return S_OK;
}

STDMETHODIMP CBuiltInCommandServer::GetDoubleValue(LONG handle, DOUBLE* result) {
  YREL_RECORD_(result);
  if (!c.GetDoubleValue) return E_NOTIMPL;
  *result = c.GetDoubleValue(record->id);
  return S_OK;
}

STDMETHODIMP CBuiltInCommandServer::GetLongValue(LONG handle, LONG* result) {
  YREL_RECORD_(result);
  if (!c.GetLongValue) return E_NOTIMPL;
  *result = c.GetLongValue(record->id);
  return S_OK;
}

STDMETHODIMP CBuiltInCommandServer::GetColor(LONG handle, OLE_COLOR* result) {
  YREL_RECORD_(result);
  if (!c.GetColor) return E_NOTIMPL;
  *result = c.GetColor(record->id);
  return S_OK;
}

STDMETHODIMP CBuiltInCommandServer::GetStringValue(LONG handle, BSTR* result) {
  YREL_RECORD_(result);
  if (!c.GetStringValue) return E_NOTIMPL;
  CSmallString text;
  if (!c.GetStringValue(record->id, text)) return E_FAIL;
  *result = text.AllocSysString();
  return *result ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CBuiltInCommandServer::GetInterface(LONG handle, IUnknown** result) {
  YREL_RECORD_(result);
  if (!c.GetInterface) return E_NOTIMPL;
  return c.GetInterface(record->id, result);
}

STDMETHODIMP CBuiltInCommandServer::ExecuteCommand(LONG handle) {
  YREL_RECORD_NO_OUT_();
  if (!c.ExecuteCommand) return E_NOTIMPL;
  return c.ExecuteCommand(record->id) ? S_OK : E_FAIL;
}

STDMETHODIMP CBuiltInCommandServer::ExecuteListCommand(LONG handle, LONG index) {
  if (HRESULT hr = CheckListIndex(handle, index); FAILED(hr)) return hr;
  YREL_RECORD_NO_OUT_();
  if (!c.ExecuteListCommand) return E_NOTIMPL;
  return c.ExecuteListCommand(record->id, index) ? S_OK : E_FAIL;
}

STDMETHODIMP CBuiltInCommandServer::ExecuteListSelection(LONG handle, LONG index) {
  if (HRESULT hr = CheckListIndex(handle, index); FAILED(hr)) return hr;
  YREL_RECORD_NO_OUT_();
  if (!c.ExecuteListSelection) return E_NOTIMPL;
  return c.ExecuteListSelection(record->id, index) ? S_OK : E_FAIL;
}

STDMETHODIMP CBuiltInCommandServer::SetDoubleValue(LONG handle, DOUBLE value) {
  YREL_RECORD_NO_OUT_();
  if (!c.SetDoubleValue) return E_NOTIMPL;
  return c.SetDoubleValue(record->id, value) ? S_OK : E_FAIL;
}

STDMETHODIMP CBuiltInCommandServer::SetLongValue(LONG handle, LONG value) {
  YREL_RECORD_NO_OUT_();
  if (!c.SetLongValue) return E_NOTIMPL;
  return c.SetLongValue(record->id, value) ? S_OK : E_FAIL;
}

STDMETHODIMP CBuiltInCommandServer::SetColor(LONG handle, OLE_COLOR value) {
  YREL_RECORD_NO_OUT_();
  if (!c.SetColor) return E_NOTIMPL;
  return c.SetColor(record->id, value) ? S_OK : E_FAIL;
}

STDMETHODIMP CBuiltInCommandServer::SetStringValue(LONG handle, BSTR value) {
  YREL_RECORD_NO_OUT_();
  if (!c.SetStringValue) return E_NOTIMPL;
  const NarrowText text(value);
  return c.SetStringValue(record->id, text.get()) ? S_OK : E_FAIL;
}

STDMETHODIMP CBuiltInCommandServer::RequestForServer(LONG handle, BSTR command) {
  YREL_RECORD_NO_OUT_();
  if (!c.RequestForServer) return E_NOTIMPL;
  const NarrowText text(command);
  c.RequestForServer(record->id, text.get());
  return S_OK;
}

// Registration.

HRESULT CBuiltInCommandServer::SetDistributor(IYrelCommandDistributor* distributor) {
  HRESULT hr = UnregisterAll();
  if (distributor) distributor->AddRef();
  if (m_distributor) m_distributor->Release();
  m_distributor = distributor;
  if (FAILED(hr)) return hr;
  return distributor ? RegisterAll() : S_OK;
}

HRESULT CBuiltInCommandServer::RegisterAll() {
  for (int i = 0; i < m_records.GetCount(); ++i)
    if (HRESULT hr = RegisterOne(i); FAILED(hr)) return hr;
  return S_OK;
}

HRESULT CBuiltInCommandServer::UnregisterAll() {
  for (int i = 0; i < m_records.GetCount(); ++i)
    if (HRESULT hr = UnregisterOne(i); FAILED(hr)) return hr;
  return S_OK;
}

HRESULT CBuiltInCommandServer::RegisterOne(int index) {
  if (!m_distributor) return E_UNEXPECTED;
  if (index < 0 || index >= m_records.GetCount()) return E_INVALIDARG;
  CBuiltInCommand* record = m_records.GetAt(index);
  if (!record) return E_UNEXPECTED;
  if (record->name.GetLength() == 0) return S_OK;
  if (record->handle) {
    m_distributor->UnregisterCommandServer(record->handle);
    record->handle = 0;
  }
  BSTR name = record->name.AllocSysString();
  if (!name) return E_OUTOFMEMORY;
  LONG handle = 0;
  // A refused name leaves the record unregistered.
  if (SUCCEEDED(m_distributor->RegisterCommandServer(name, m_face, index, &handle))) record->handle = handle;
  SysFreeString(name);
  return S_OK;
}

HRESULT CBuiltInCommandServer::UnregisterOne(int index) {
  if (index < 0 || index >= m_records.GetCount()) return E_INVALIDARG;
  CBuiltInCommand* record = m_records.GetAt(index);
  if (!record) return E_UNEXPECTED;
  if (!m_distributor) return record->handle ? E_UNEXPECTED : S_OK;
  if (record->handle) {
    m_distributor->UnregisterCommandServer(record->handle);
    record->handle = 0;
  }
  return S_OK;
}

HRESULT CBuiltInCommandServer::UnregisterById(LONG id) {
  for (int i = 0; i < m_records.GetCount(); ++i) {
    CBuiltInCommand* record = m_records.GetAt(i);
    if (!record) return E_UNEXPECTED;
    if (record->handle && record->id == id)
      if (HRESULT hr = UnregisterOne(i); FAILED(hr)) return hr;
  }
  return S_OK;
}

CBuiltInCommand* CBuiltInCommandServer::FindById(LONG id) {
  for (int i = 0; i < m_records.GetCount(); ++i) {
    CBuiltInCommand* record = m_records.GetAt(i);
    if (record && record->id == id) return record;
  }
  return nullptr;
}

CBuiltInCommand* CBuiltInCommandServer::GetFreeRecord(int* index) {
  int found = -1;
  for (int i = 0; i < m_records.GetCount() && found < 0; ++i) {
    CBuiltInCommand* record = m_records.GetAt(i);
    if (record && record->handle == 0) found = i;
  }
  if (found < 0) {
    if (!m_records.InsertNewAt(m_records.GetCount())) return nullptr;
    found = m_records.GetCount() - 1;
  }
  CBuiltInCommand* record = m_records.GetAt(found);
  record->Reset();
  if (index) *index = found;
  return record;
}

HRESULT CBuiltInCommandServer::FireChangedById(LONG id) {
  if (!m_distributor) return E_NOINTERFACE;
  CBuiltInCommand* record = FindById(id);
  if (!record) return E_INVALIDARG;
  return m_distributor->FireChanged(record->handle);
}

HRESULT CBuiltInCommandServer::FireListChangedById(LONG id) {
  if (!m_distributor) return E_NOINTERFACE;
  CBuiltInCommand* record = FindById(id);
  if (!record) return E_INVALIDARG;
  return m_distributor->FireListChanged(record->handle);
}
