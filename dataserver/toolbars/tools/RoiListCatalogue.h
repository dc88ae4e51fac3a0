#pragma once
// CRoiListCatalogue: the region lists of the region list folder ("ROIS"
// beside the program, "*.rls"), in the order the folder search gives them.
// Files that cannot be read are left out silently.
//
// Owner: the region editor or the RoiFiles object, one each. Threads: the
// owner's.
#include <memory>
#include <vector>

#include "dataserver/toolbars/tools/RoiListFile.h"

class CRoiListCatalogue {
 public:
  // Empties the catalogue and lists the folder again; with bLoadBlocks each
  // entry also holds its region block. FALSE only when the folder pattern
  // cannot be built; a missing or empty folder gives an empty catalogue.
  BOOL Scan(BOOL bLoadBlocks);
  // The same over another pattern (a folder with a wildcard file name).
  BOOL ScanPattern(const char* pattern, BOOL bLoadBlocks);

  int GetCount() const { return static_cast<int>(m_entries.size()); }
  // Null for an index outside 0..count-1.
  CRoiListFile* GetAt(int index) const;
  void Clear() { m_entries.clear(); }

 private:
  std::vector<std::unique_ptr<CRoiListFile>> m_entries;
};
