#pragma once
// COleFlurescenceCollection: the fluorophores one query of a fluorescence
// database selected, offered read-only. Made without owner; filled by Load.
#include "dataserver/document/OleCollectionCommandTarget.h"

inline constexpr char kFluorescenceDatabaseResource[] = "FluorescenceDatabase";

class COleFlurescenceCollection : public COleCollectionCommandTarget {
 public:
  COleFlurescenceCollection() : COleCollectionCommandTarget(nullptr) {}
  COleAndDatabaseCommandTarget* CreateItem() override;

  // Replaces the items by the rows of `sql` on the database at `path`,
  // written from the packed copy when the file is missing. The file is
  // opened read-only and only one reading statement runs on it: anything
  // that would write, attach or change the schema fails. FALSE (and no
  // items) on any failure.
  BOOL Load(const char* path, const char* sql);
};
