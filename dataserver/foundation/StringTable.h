#pragma once
// CStringTable: the process-wide map from text identifiers to texts that
// stands in front of the module's string resources. Tables are added at
// start; a text file may add or override entries later, and the whole table
// can be written out in the same form, as ANSI (Windows-1252) or as UTF-16.
// A text or file with a damaged line changes no entry.
//
// One instance per process (Instance()). Every operation takes the table's
// lock, so lookups are safe from any thread while a file loads. Failures
// return HRESULT-style codes and are recorded for the calling thread.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "dataserver/foundation/ErrorMessageTable.h"
#include "dataserver/foundation/SafeString.h"

// The allocation place of a new text (platform/base/AllocationFaults.h):
// tests make a table fail to take its texts through it.
inline constexpr const char* kStringTableAllocation = "message text table";

class CStringTable {
 public:
  static CStringTable& Instance();

  HRESULT LookupString(LONG id, CSafeString& text);
  HRESULT SetString(LONG id, const char* text);
  // {id, text} pairs up to an id of 0 or a null text.
  HRESULT AddStringTable(const ErrorMessageEntry* table);
  HRESULT ParseStringTableText(const char* text);
  HRESULT LoadStringTableFile(const char* path);
  // A file's bytes: UTF-16 after a byte-order mark, else Windows-1252.
  HRESULT LoadStringTableBytes(const char* data, size_t length);
  HRESULT WriteStringTableText(CSafeString& text);
  HRESULT SaveStringTableFile(const char* path);
  HRESULT SaveStringTableFileUnicode(const char* path);

 private:
  // Sets every entry or, failing, none.
  HRESULT SetStrings(const std::vector<std::pair<LONG, std::string>>& entries);

  std::mutex m_lock;
  std::vector<LONG> m_ids;  // ascending (signed)
  std::vector<CSafeString> m_texts;
};

// The text of an identifier: the table's, else the module's string numbered
// by its low 16 bits, else empty (a failed table lookup is cleared). False
// only for lack of memory.
bool LookupTableOrModuleString(LONG id, CSafeString& text);
// LookupTableOrModuleString with the inserts replaced; a text that lacks an
// insert shows the developer warning and is kept.
bool FormatTableStringV(CSafeString& text, LONG id, const char* specifiers, va_list args);

// What the rendering library's module start does: the registry's main thread
// is the caller, the base table and `ownCodes` are registered with the error
// registry, and those two and `userTexts` are added to the string table.
// Either table may be null.
HRESULT RenderLibraryModuleStart(const ErrorMessageEntry* ownCodes, const ErrorMessageEntry* userTexts);
