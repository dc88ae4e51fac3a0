#pragma once
// CDyeDatabase: the dye database server's creatable object (IDyeDatabase).
// Each object keeps one database file open from Open to its end; before Open
// every operation fails with E_UNEXPECTED. A failure also sets the thread's
// error info with its description. After each stored change the advised
// _IDyeDatabaseEvents sinks hear of it. Called on its creator's thread.
#include "dataserver/databases/dyedb/core/DyeStore.h"
#include "interfaces/dataserver/IDyeDatabase.h"
#include "platform/atl/AtlBase.h"

namespace yrel::dyedb {

class CDyeDatabase : public CComObjectRootEx<CComSingleThreadModel>,
                     public CComCoClass<CDyeDatabase, &CLSID_DyeDatabase>,
                     public ISupportErrorInfoImpl<&IID_IDyeDatabase>,
                     public IDispatchImpl<IDyeDatabase>,
                     public IConnectionPointContainerImpl<CDyeDatabase>,
                     public IConnectionPointImpl<CDyeDatabase, &IID__IDyeDatabaseEvents> {
 public:
  DECLARE_CLASS_REGISTRY(kDyeDatabaseProgId, kDyeDatabaseVersionIndependentProgId, "DyeDatabase Class", "Apartment")

  BEGIN_COM_MAP(CDyeDatabase)
  COM_INTERFACE_ENTRY(IDyeDatabase)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  END_COM_MAP()

  BEGIN_CONNECTION_POINT_MAP(CDyeDatabase)
  CONNECTION_POINT_ENTRY(IID__IDyeDatabaseEvents)
  END_CONNECTION_POINT_MAP()

  STDMETHOD(CreateFolder)(BSTR folder) override;
  STDMETHOD(DeleteFolder)(BSTR folder) override;
  STDMETHOD(RenameFolder)(BSTR oldFolder, BSTR newFolder) override;
  STDMETHOD(GetFolderName)(LONG index, BSTR* folder) override;
  STDMETHOD(GetFolderCount)(LONG* count) override;
  STDMETHOD(WriteDye)(BSTR name, BSTR folder, DOUBLE* emission, LONG pointCount, DOUBLE* excitation,
                      LONG entryCount, BSTR comment) override;
  STDMETHOD(DeleteDye)(BSTR folder, BSTR name) override;
  STDMETHOD(RenameDye)(BSTR folder, BSTR oldName, BSTR newName) override;
  STDMETHOD(GetDyeCount)(BSTR folder, LONG* count) override;
  // `value` is not kept by the database: it is set to 0.
  STDMETHOD(GetDyeName)(BSTR folder, LONG index, BSTR* name, LONG* value) override;
  STDMETHOD(GetEmissionCount)(BSTR folder, BSTR name, LONG* count) override;
  // Fills at most `count` points; S_FALSE when the dye has a different number.
  STDMETHOD(GetEmission)(BSTR folder, BSTR name, DOUBLE* points, LONG count) override;
  STDMETHOD(GetExcitationCount)(BSTR folder, BSTR name, LONG* count) override;
  STDMETHOD(GetExcitation)(BSTR folder, BSTR name, DOUBLE* entries, LONG count) override;
  STDMETHOD(SetExcitation)(BSTR folder, BSTR name, DOUBLE* entries, LONG count) override;
  STDMETHOD(GetComment)(BSTR folder, BSTR name, BSTR* text) override;
  STDMETHOD(SetComment)(BSTR folder, BSTR name, BSTR text) override;
  STDMETHOD(Open)(BSTR path) override;
  STDMETHOD(FolderExists)(BSTR folder, VARIANT_BOOL* exists) override;
  STDMETHOD(GetMbs)(BSTR folder, BSTR name, BSTR* text) override;
  STDMETHOD(SetMbs)(BSTR folder, BSTR name, BSTR text) override;
  STDMETHOD(GetObjective)(BSTR folder, BSTR name, BSTR* text) override;
  STDMETHOD(SetObjective)(BSTR folder, BSTR name, BSTR text) override;

  // The favourites, the latest choice first.
  STDMETHOD(GetFavoriteCount)(LONG* count) override;
  STDMETHOD(GetFavorite)(LONG index, BSTR* folder, BSTR* name) override;
  // FALSE (and S_OK) for a folder or dye that is not there.
  STDMETHOD(DyeExists)(BSTR folder, BSTR name, VARIANT_BOOL* exists) override;
  // Puts the pair first among the favourites, each pair once.
  STDMETHOD(RecordChoice)(BSTR folder, BSTR name) override;

  // Slots kept for their positions; the database offers nothing there.
  STDMETHOD(Unused28)() override { return E_NOTIMPL; }
  STDMETHOD(Unused29)() override { return E_NOTIMPL; }
  STDMETHOD(Unused30)() override { return E_NOTIMPL; }
  STDMETHOD(Unused32)() override { return E_NOTIMPL; }
  STDMETHOD(Unused34)() override { return E_NOTIMPL; }
  STDMETHOD(Unused35)() override { return E_NOTIMPL; }
  STDMETHOD(Unused36)() override { return E_NOTIMPL; }

 private:
  HRESULT Report(HRESULT hr);
  // Report, and on success tells the sinks what changed.
  HRESULT Changed(HRESULT hr, DyeDatabaseChange change, BSTR folder, BSTR dye);
  HRESULT Fail(HRESULT hr, const char* text);
  HRESULT GetPairs(bool emission, BSTR folder, BSTR name, DOUBLE* buffer, LONG count);
  HRESULT PairCount(bool emission, BSTR folder, BSTR name, LONG* count);
  HRESULT GetText(DyeText which, BSTR folder, BSTR name, BSTR* text);
  HRESULT SetText(DyeText which, BSTR folder, BSTR name, BSTR text);

  DyeStore store_;
};

}  // namespace yrel::dyedb
