#include "dataserver/databases/OleFlurescenceCollection.h"

#include <cctype>
#include <cstring>

#include "dataserver/databases/OleFlurescence.h"
#include "dataserver/databases/PackedDatabase.h"
#include "dataserver/document/DatabaseAccess.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/Module.h"

namespace {

// A query that can only read: one statement beginning with SELECT. The
// access refuses a second statement, and the file is open read-only.
bool IsSelectQuery(const char* sql) {
  while (std::isspace(static_cast<unsigned char>(*sql))) ++sql;
  if (strncasecmp(sql, "SELECT", 6) != 0) return false;
  return std::isspace(static_cast<unsigned char>(sql[6])) || sql[6] == '*' || sql[6] == '[' || sql[6] == '(';
}

}  // namespace

BOOL ProvideDatabaseFile(const char* path, const char* resource) {
  if (path == nullptr || !*path) return FALSE;
  HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return TRUE;
  }
  return WriteDatabaseFromResource(YREL_THIS_MODULE(), resource, path);
}

COleAndDatabaseCommandTarget* COleFlurescenceCollection::CreateItem() { return new COleFlurescence(); }

BOOL COleFlurescenceCollection::Load(const char* path, const char* sql) {
  if (path == nullptr || !ProvideDatabaseFile(path, kFluorescenceDatabaseResource) || sql == nullptr) return FALSE;
  if (!IsSelectQuery(sql)) return FALSE;
  CDaoDatabaseAccess access;
  if (!access.OpenForReading(path, FALSE) || !access.OpenRecordset(sql)) return FALSE;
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
