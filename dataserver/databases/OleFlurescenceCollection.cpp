#include "dataserver/databases/OleFlurescenceCollection.h"

#include "dataserver/databases/OleFlurescence.h"
#include "dataserver/databases/PackedDatabase.h"
#include "dataserver/databases/ReadingOnlyAccess.h"
#include "dataserver/document/DatabaseAccess.h"

COleAndDatabaseCommandTarget* COleFlurescenceCollection::CreateItem() { return new COleFlurescence(); }

BOOL COleFlurescenceCollection::Load(const char* path, const char* sql) {
  if (path == nullptr || !ProvideDatabaseFile(path, kFluorescenceDatabaseResource) || sql == nullptr) return FALSE;
  CDaoDatabaseAccess access;
  if (!OpenReadingOnly(access, path, FALSE) || !access.OpenRecordset(sql)) return FALSE;
  RemoveAll();
  while (!access.IsEOF()) {
    auto* item = new COleFlurescence();
    if (!item->ReadRecord(&access)) {
      item->Release();
      RemoveAll();
      return FALSE;
    }
    m_items.push_back(item);
    if (!access.MoveNext(FALSE)) break;
  }
  return TRUE;
}
