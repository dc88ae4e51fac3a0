/*
 * Fills a collection with one fluorophore per row of a query and hands the items to automation
 * clients as IDispatch pointers. Load makes sure the database file exists, opens it for reading,
 * runs the query and lets each new item read the current row. The automation methods check their
 * out pointer and leave the work to the base collection.
 */
#include "dataserver/databases/OleFlurescenceCollection.h"

#include "dataserver/databases/OleFlurescence.h"
#include "dataserver/databases/PackedDatabase.h"
#include "dataserver/databases/ReadingOnlyAccess.h"
#include "dataserver/foundation/DatabaseAccess.h"

BEGIN_DISPATCH_MAP(COleFlurescenceCollection, COleCollectionCommandTarget)
  DISP_INTERFACE(IOleFlurescenceCollection)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(COleFlurescenceCollection, COleCollectionCommandTarget)
  INTERFACE_PART(COleFlurescenceCollection, IID_IOleFlurescenceCollection, IOleFlurescenceCollection)
END_INTERFACE_MAP()

namespace {

IDispatch* DispatchOf(COleAndDatabaseCommandTarget* item) {
  // The cast of a null item is null too, so a failed lookup or creation comes out as a null
  // pointer. TRUE asks for an added reference, which the caller must release.
  auto* fluorophore = dynamic_cast<COleFlurescence*>(item);
  return fluorophore ? fluorophore->GetIDispatch(TRUE) : nullptr;
}

}  // namespace

COleFlurescenceCollection::COleFlurescenceCollection() : COleCollectionCommandTarget(nullptr) { EnableAutomation(); }

STDMETHODIMP COleFlurescenceCollection::get_Count(LONG* count) {
  if (!count) return E_POINTER;
  *count = GetCount();
  return S_OK;
}

STDMETHODIMP COleFlurescenceCollection::Item(VARIANT Index, IDispatch** item) {
  if (!item) return E_POINTER;
  *item = DispatchOf(GetItem(Index));
  return S_OK;
}

STDMETHODIMP COleFlurescenceCollection::AddNew(IDispatch** item) {
  if (!item) return E_POINTER;
  *item = DispatchOf(AddNewItem());
  // Unlike in Item, null is an error here, because a new item was asked for.
  return *item ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP COleFlurescenceCollection::Remove(LONG Index, SHORT* removed) {
  if (!removed) return E_POINTER;
  *removed = RemoveAt(Index) ? -1 : 0;
  return S_OK;
}

COleAndDatabaseCommandTarget* COleFlurescenceCollection::CreateItem() { return new COleFlurescence(); }

BOOL COleFlurescenceCollection::Load(const char* path, const char* sql) {
  if (path == nullptr || !ProvideDatabaseFile(path, kFluorescenceDatabaseResource) || sql == nullptr) return FALSE;
  CDaoDatabaseAccess access;
  if (!OpenReadingOnly(access, path, FALSE) || !access.OpenRecordset(sql)) return FALSE;
  RemoveAll();
  while (!access.IsEOF()) {
    auto* item = new COleFlurescence();
    if (!item->ReadRecord(&access)) {
      // The item is not in the list yet, so RemoveAll would not reach it and it must be released
      // separately.
      item->Release();
      RemoveAll();
      return FALSE;
    }
    // The list takes over the reference the item was created with, hence no Release on this path.
    m_items.push_back(item);
    if (!access.MoveNext(FALSE)) break;
  }
  return TRUE;
}
