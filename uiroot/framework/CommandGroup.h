#pragma once
// CCommandGroup<Owner>: the command-server part of every command group and of
// the root: the held distributor, the table of command records, their
// registration under their table index (the server handle), the generic
// IYrelCommandServer over the records' callbacks (member functions of Owner,
// called with the record's CommandId first) and the change notices by
// command identifier.
//
// Owner derives from CCommandGroup<Owner> and supplies BuildCommands, which
// appends its records (BeginBuild, then BuildRecord per command); its own
// constructor runs Rebuild once. The COM identity (reference count,
// QueryInterface) is the owner's. Main thread only; no locks.
#include <new>
#include <string>

#include "interfaces/uiroot/Frontis.h"
#include "platform/atl/IDispatchImpl.h"
#include "uiroot/framework/CommandRecord.h"
#include "uiroot/framework/RecordTable.h"

namespace frontis {

template <class Owner>
class CCommandGroup : public IDispatchImpl<IYrelCommandServer> {
 public:
  using Record = CCommandRecord<Owner>;
  using Table = CRecordTable<Record>;

  CCommandGroup() = default;
  CCommandGroup(const CCommandGroup&) = delete;
  CCommandGroup& operator=(const CCommandGroup&) = delete;
  virtual ~CCommandGroup() {
    if (m_pDistributor) m_pDistributor->Release();
  }

  // --- group operations ---

  // Unregisters every record, keeps the new distributor and registers every record with it.
  HRESULT SetCommandDistributor(IYrelCommandDistributor* distributor) {
    UnregisterAll();
    if (distributor) distributor->AddRef();
    if (m_pDistributor) m_pDistributor->Release();
    m_pDistributor = distributor;
    return distributor ? RegisterAll() : S_OK;
  }

  HRESULT RegisterAll() {
    for (int i = 0; i < m_Records.GetCount(); ++i) {
      const HRESULT hr = RegisterCommand(i);
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  }

  HRESULT UnregisterAll() {
    for (int i = 0; i < m_Records.GetCount(); ++i) {
      const HRESULT hr = UnregisterCommand(i);
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  }

  HRESULT RegisterCommand(LONG index) {
    if (!m_pDistributor) return E_UNEXPECTED;
    if (index < 0 || index >= m_Records.GetCount()) return E_INVALIDARG;
    Record* record = m_Records.GetAt(index);
    if (!record) return E_UNEXPECTED;
    if (record->Name.IsEmpty()) return S_OK;
    if (record->DistributorHandle != 0) m_pDistributor->UnregisterCommandServer(record->DistributorHandle);
    record->DistributorHandle = 0;
    BSTR name = NewBstr(record->Name);
    if (!name) return S_OK;  // as a refused registration: the command stays unregistered
    // A refused name leaves the handle 0: the command stays with the server that holds it.
    LONG handle = 0;
    if (SUCCEEDED(m_pDistributor->RegisterCommandServer(name, this, index, &handle))) record->DistributorHandle = handle;
    SysFreeString(name);
    return S_OK;
  }

  HRESULT UnregisterCommand(LONG index) {
    if (index < 0 || index >= m_Records.GetCount()) return E_INVALIDARG;
    Record* record = m_Records.GetAt(index);
    if (!record) return E_UNEXPECTED;
    if (!m_pDistributor) return record->DistributorHandle == 0 ? S_OK : E_UNEXPECTED;
    if (record->DistributorHandle != 0) {
      m_pDistributor->UnregisterCommandServer(record->DistributorHandle);
      record->DistributorHandle = 0;
    }
    return S_OK;
  }

  HRESULT Rebuild() {
    UnregisterAll();
    if (!static_cast<Owner*>(this)->BuildCommands()) return E_OUTOFMEMORY;
    return SetCommandDistributor(m_pDistributor);
  }

  // The first record with that identifier, or null.
  Record* FindRecordById(LONG id) {
    for (int i = 0; i < m_Records.GetCount(); ++i)
      if (m_Records.GetAt(i)->CommandId == id) return m_Records.GetAt(i);
    return nullptr;
  }

  HRESULT FireCommandChanged(LONG id) {
    if (!m_pDistributor) return E_NOINTERFACE;
    Record* record = FindRecordById(id);
    return record ? m_pDistributor->FireChanged(record->DistributorHandle) : E_INVALIDARG;
  }
  HRESULT FireCommandListChanged(LONG id) {
    if (!m_pDistributor) return E_NOINTERFACE;
    Record* record = FindRecordById(id);
    return record ? m_pDistributor->FireListChanged(record->DistributorHandle) : E_INVALIDARG;
  }

  IYrelCommandDistributor* GetDistributor() const { return m_pDistributor; }
  Table& Records() { return m_Records; }

  // --- IYrelCommandServer ---

  STDMETHOD(IsVisible)(LONG lHandle, VARIANT_BOOL* pbVisible) override {
    return State(lHandle, pbVisible, &Record::IsVisible, VARIANT_TRUE);
  }
  STDMETHOD(IsEnabled)(LONG lHandle, VARIANT_BOOL* pbEnabled) override {
    return State(lHandle, pbEnabled, &Record::IsEnabled, VARIANT_TRUE);
  }
  STDMETHOD(IsChecked)(LONG lHandle, VARIANT_BOOL* pbChecked) override {
    return State(lHandle, pbChecked, &Record::IsChecked, VARIANT_FALSE);
  }
  STDMETHOD(GetMinimum)(LONG lHandle, DOUBLE* pdMinimum) override {
    return Range(lHandle, pdMinimum, &Record::GetMinimum, &Record::Minimum);
  }
  STDMETHOD(GetMaximum)(LONG lHandle, DOUBLE* pdMaximum) override {
    return Range(lHandle, pdMaximum, &Record::GetMaximum, &Record::Maximum);
  }
  STDMETHOD(GetListSize)(LONG lHandle, LONG* plListSize) override {
    if (!plListSize) return E_INVALIDARG;
    Record* record = Lookup(lHandle);
    if (!record) return E_UNEXPECTED;
    if (!record->GetListSize) return E_NOTIMPL;
    *plListSize = (Self()->*record->GetListSize)(record->CommandId);
    return S_OK;
  }
  STDMETHOD(GetListString)(LONG lHandle, LONG lIndex, BSTR* pListString) override {
    if (!pListString) return E_INVALIDARG;
    *pListString = nullptr;
    Record* record = nullptr;
    HRESULT hr = ListEntry(lHandle, lIndex, record);
    if (FAILED(hr)) return hr;
    if (!record->GetListString) return E_NOTIMPL;
    return FilledText(pListString, [&](CCommandText& text) {
      return (Self()->*record->GetListString)(record->CommandId, lIndex, text);
    });
  }
  STDMETHOD(GetListColor)(LONG lHandle, LONG lIndex, OLE_COLOR* pColor) override {
    return ListValue(lHandle, lIndex, pColor, &Record::GetListColor);
  }
  STDMETHOD(GetListDoubleValue)(LONG lHandle, LONG lIndex, DOUBLE* pdValue) override {
    return ListValue(lHandle, lIndex, pdValue, &Record::GetListDoubleValue);
  }
  STDMETHOD(GetListLongValue)(LONG lHandle, LONG lIndex, LONG* plValue) override {
    return ListValue(lHandle, lIndex, plValue, &Record::GetListLongValue);
  }
  STDMETHOD(GetDoubleValue)(LONG lHandle, DOUBLE* pdValue) override {
    return Value(lHandle, pdValue, &Record::GetDoubleValue);
  }
  STDMETHOD(GetLongValue)(LONG lHandle, LONG* plValue) override {
    return Value(lHandle, plValue, &Record::GetLongValue);
  }
  STDMETHOD(GetStringValue)(LONG lHandle, BSTR* pString) override {
    if (!pString) return E_INVALIDARG;
    *pString = nullptr;
    Record* record = Lookup(lHandle);
    if (!record) return E_UNEXPECTED;
    if (!record->GetStringValue) return E_NOTIMPL;
    return FilledText(pString, [&](CCommandText& text) {
      return (Self()->*record->GetStringValue)(record->CommandId, text);
    });
  }
  STDMETHOD(GetColor)(LONG lHandle, OLE_COLOR* pColor) override { return Value(lHandle, pColor, &Record::GetColor); }
  STDMETHOD(GetInterface)(LONG lHandle, IUnknown** ppUnknown) override {
    if (!ppUnknown) return E_INVALIDARG;
    Record* record = Lookup(lHandle);
    if (!record) return E_UNEXPECTED;
    if (!record->GetInterface) return E_NOTIMPL;
    return (Self()->*record->GetInterface)(record->CommandId, ppUnknown);
  }
  STDMETHOD(ExecuteCommand)(LONG lHandle) override {
    Record* record = Lookup(lHandle);
    if (!record) return E_UNEXPECTED;
    if (!record->ExecuteCommand) return E_NOTIMPL;
    return (Self()->*record->ExecuteCommand)(record->CommandId) ? S_OK : E_FAIL;
  }
  STDMETHOD(ExecuteListCommand)(LONG lHandle, LONG lIndex) override {
    return ListAction(lHandle, lIndex, &Record::ExecuteListCommand);
  }
  STDMETHOD(ExecuteListSelection)(LONG lHandle, LONG lIndex) override {
    return ListAction(lHandle, lIndex, &Record::ExecuteListSelection);
  }
  STDMETHOD(SetDoubleValue)(LONG lHandle, DOUBLE dValue) override {
    return Setter(lHandle, dValue, &Record::SetDoubleValue);
  }
  STDMETHOD(SetLongValue)(LONG lHandle, LONG lValue) override { return Setter(lHandle, lValue, &Record::SetLongValue); }
  STDMETHOD(SetStringValue)(LONG lHandle, BSTR String) override {
    Record* record = Lookup(lHandle);
    if (!record) return E_UNEXPECTED;
    if (!record->SetStringValue) return E_NOTIMPL;
    std::string text;
    const bool given = BstrToText(String, text);
    return (Self()->*record->SetStringValue)(record->CommandId, given ? text.c_str() : nullptr) ? S_OK : E_FAIL;
  }
  STDMETHOD(SetColor)(LONG lHandle, OLE_COLOR Color) override { return Setter(lHandle, Color, &Record::SetColor); }
  STDMETHOD(RequestForServer)(LONG lHandle, BSTR CommandParameters) override {
    Record* record = Lookup(lHandle);
    if (!record) return E_UNEXPECTED;
    if (!record->RequestForServer) return E_NOTIMPL;
    std::string text;
    const bool given = BstrToText(CommandParameters, text);
    (Self()->*record->RequestForServer)(record->CommandId, given ? text.c_str() : nullptr);
    return S_OK;
  }

 protected:
  // BuildCommands' first pass: room for `count` more records; false when it cannot be had.
  bool BeginBuild(int count, int& base) {
    base = m_Records.GetCount();
    return m_Records.SetSize(base + count) != 0;
  }
  // The second pass, one command: the record at base + k with its name and identifier; null on failure.
  Record* BuildRecord(int base, int k, const char* name, LONG id) {
    Record* record = m_Records.GetAt(base + k);
    if (!record || m_Records.IsDefault(record)) return nullptr;
    try {
      if (!record->Name.Assign(name)) return nullptr;
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    record->CommandId = id;
    return record;
  }

 private:
  Owner* Self() { return static_cast<Owner*>(this); }

  Record* Lookup(LONG lHandle) {
    if (lHandle < 0 || lHandle >= m_Records.GetCount()) return nullptr;
    return m_Records.GetAt(lHandle);
  }

  HRESULT State(LONG lHandle, VARIANT_BOOL* out, int (Owner::*Record::*callback)(LONG), VARIANT_BOOL absent) {
    if (!out) return E_INVALIDARG;
    Record* record = Lookup(lHandle);
    if (!record) return E_UNEXPECTED;
    const auto call = record->*callback;
    *out = call ? static_cast<VARIANT_BOOL>((Self()->*call)(record->CommandId)) : absent;
    return S_OK;
  }

  HRESULT Range(LONG lHandle, DOUBLE* out, double (Owner::*Record::*callback)(LONG), double Record::*stored) {
    if (!out) return E_INVALIDARG;
    Record* record = Lookup(lHandle);
    if (!record) return E_UNEXPECTED;
    const auto call = record->*callback;
    *out = call ? (Self()->*call)(record->CommandId) : record->*stored;
    return S_OK;
  }

  template <class T>
  HRESULT Value(LONG lHandle, T* out, T (Owner::*Record::*callback)(LONG)) {
    if (!out) return E_INVALIDARG;
    Record* record = Lookup(lHandle);
    if (!record) return E_UNEXPECTED;
    const auto call = record->*callback;
    if (!call) return E_NOTIMPL;
    *out = (Self()->*call)(record->CommandId);
    return S_OK;
  }

  // The list size (its failure returned), the index against it, then the record.
  HRESULT ListEntry(LONG lHandle, LONG lIndex, Record*& record) {
    LONG size = 0;
    const HRESULT hr = GetListSize(lHandle, &size);
    if (FAILED(hr)) return hr;
    if (lIndex < 0 || lIndex >= size) return E_INVALIDARG;
    record = Lookup(lHandle);
    return record ? S_OK : E_UNEXPECTED;
  }

  template <class T>
  HRESULT ListValue(LONG lHandle, LONG lIndex, T* out, T (Owner::*Record::*callback)(LONG, LONG)) {
    if (!out) return E_INVALIDARG;
    Record* record = nullptr;
    const HRESULT hr = ListEntry(lHandle, lIndex, record);
    if (FAILED(hr)) return hr;
    const auto call = record->*callback;
    if (!call) return E_NOTIMPL;
    *out = (Self()->*call)(record->CommandId, lIndex);
    return S_OK;
  }

  HRESULT ListAction(LONG lHandle, LONG lIndex, BOOL (Owner::*Record::*callback)(LONG, LONG)) {
    Record* record = nullptr;
    const HRESULT hr = ListEntry(lHandle, lIndex, record);
    if (FAILED(hr)) return hr;
    const auto call = record->*callback;
    if (!call) return E_NOTIMPL;
    return (Self()->*call)(record->CommandId, lIndex) ? S_OK : E_FAIL;
  }

  template <class T>
  HRESULT Setter(LONG lHandle, T value, BOOL (Owner::*Record::*callback)(LONG, T)) {
    Record* record = Lookup(lHandle);
    if (!record) return E_UNEXPECTED;
    const auto call = record->*callback;
    if (!call) return E_NOTIMPL;
    return (Self()->*call)(record->CommandId, value) ? S_OK : E_FAIL;
  }

  template <class Fill>
  static HRESULT FilledText(BSTR* out, Fill fill) {
    CCommandText text;
    BOOL filled = FALSE;
    try {
      filled = fill(text);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    if (!filled) return E_FAIL;
    *out = NewBstr(text);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  IYrelCommandDistributor* m_pDistributor = nullptr;
  Table m_Records;
};

}  // namespace frontis
