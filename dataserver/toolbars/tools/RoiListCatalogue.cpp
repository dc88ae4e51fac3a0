/*
 * Turns a file search into a list of records held in memory. Scan finds the default pattern and
 * hands it to ScanPattern, which opens one CRoiListFile per match and keeps those that read.
 */
#include "dataserver/toolbars/tools/RoiListCatalogue.h"

#include "dataserver/foundation/FileHelpers.h"
#include "platform/base/FileApi.h"
#include "platform/base/FindFile.h"

BOOL CRoiListCatalogue::Scan(BOOL bLoadBlocks) {
  CSafeString pattern;
  if (!GetDefaultRegionListPath(pattern)) {
    Clear();
    return FALSE;
  }
  return ScanPattern(pattern, bLoadBlocks);
}

BOOL CRoiListCatalogue::ScanPattern(const char* pattern, BOOL bLoadBlocks) {
  Clear();
  char drive[4] = {}, dir[256] = {}, name[256] = {}, ext[256] = {};
  if (!pattern || !SplitPathName(pattern, drive, dir, name, ext)) return FALSE;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return TRUE;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    char path[260];
    // cFileName already carries its extension, hence the null. Here continue still runs
    // FindNextFileA, so a skipped file cannot stall the loop.
    if (!MakePathName(path, drive, dir, found.cFileName, nullptr)) continue;
    auto entry = std::make_unique<CRoiListFile>();
    if (!(bLoadBlocks ? entry->OpenWithRegions(path) : entry->Open(path))) continue;
    m_entries.push_back(std::move(entry));
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return TRUE;
}

// The catalogue keeps ownership; the pointer dies with the next scan or Clear.
CRoiListFile* CRoiListCatalogue::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_entries[static_cast<size_t>(index)].get();
}
