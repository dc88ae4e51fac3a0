#pragma once
// COleFlurescenceCollection: the fluorophores one query of a fluorescence
// database selected, offered read-only. Made without owner; filled by Load.
// Its automation references are the references of the collection itself.
#include "dataserver/parameters/OleCollectionCommandTarget.h"
#include "interfaces/dataserver/IOleFlurescence.h"
#include "platform/afx/InterfacePart.h"

inline constexpr char kFluorescenceDatabaseResource[] = "FluorescenceDatabase";

class COleFlurescenceCollection : public COleCollectionCommandTarget,
                                  public AfxInterfacePart<COleFlurescenceCollection, IOleFlurescenceCollection> {
 public:
  COleFlurescenceCollection();
  COleAndDatabaseCommandTarget* CreateItem() override;

  // Replaces the items by the rows of `sql` on the database at `path`,
  // written from the packed copy when the file is missing. The file is
  // opened read-only and only one reading statement runs on it: anything
  // that would write, attach or change the schema fails. FALSE (and no
  // items) on any failure.
  BOOL Load(const char* path, const char* sql);

  STDMETHODIMP_(ULONG) AddRef() override { return COleCollectionCommandTarget::AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return COleCollectionCommandTarget::Release(); }
  STDMETHODIMP get_Count(LONG* count) override;
  // By zero-based index or by name; null (S_OK) when there is none.
  STDMETHODIMP Item(VARIANT Index, IDispatch** item) override;
  STDMETHODIMP AddNew(IDispatch** item) override;
  // -1 when the row at that position was removed, 0 for a position outside the rows.
  STDMETHODIMP Remove(LONG Index, SHORT* removed) override;

  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()
};
