/*
 * Keeps the user settings in memory between a load from the profile and a save back to it. Tables
 * tie each option identifier to its section, key and default, and Load and Save walk those tables
 * by index, so table order and enum order must agree. Folders of the file dialogs are tracked
 * apart from the configured start folders, and the two meet in Load, which seeds one from the
 * other, and in Save, which may write the last used folder as the next start folder.
 */
#include "dataserver/session/UserOptions.h"

#include <cstdio>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/FolderTree.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/TextBuffer.h"

namespace {

struct IntegerEntry {
  const char* section;
  const char* key;
  long defaultValue;
  long minimum;
  long maximum;
};

// Built from the same macro list as the IntegerOption enum, so each row sits at the index of its
// identifier.
const IntegerEntry kIntegers[] = {
#define YREL_OPTION_ENTRY_(name, section, key, def, lo, hi) {section, key, def, lo, hi},
    YREL_INTEGER_OPTIONS(YREL_OPTION_ENTRY_)
#undef YREL_OPTION_ENTRY_
};
static_assert(std::size(kIntegers) == CUserOptions::kIntegerOptionCount);

struct TextEntry {
  const char* section;
  const char* key;
  bool imagesFolderDefault;  // else the fixed default below
  const char* defaultValue;
};

// Rows are written by hand in the order of TextOption. The assertion below checks only their
// number, so two swapped rows would compile and exchange the settings of two options.
const TextEntry kTexts[] = {
    {"DatabaseDocumentFlags", "DatabaseStartPath", true, ""},
    {"ImportFlags", "ImportStartPath", true, ""},
    {"ExportFlags", "ExportStartPath", true, ""},
    {"SaveFlags", "AutoSaveDatabasePath", true, ""},
    {"SaveFlags", "AutoSaveBaseName", false, ""},
    {"SaveFlags", "AttoExperimentalDirectory", true, ""},
    {"SaveFlags", "MetaBaseDirectory ", true, ""},  // the key ends in a blank
    {"SaveFlags", "MetaSubDirectoryBase", false, "KQV"},
    {"StartupFlags", "Configuration", false, ""},
    {"TemporaryFilesFlags", "TemporaryFilesPath", false, ""},
};
static_assert(std::size(kTexts) == CUserOptions::kTextOptionCount);

constexpr const char* kMeanOfRoi = "MeanOfRoi";
constexpr const char* kPointScan = "PointScan";
constexpr const char* kSecondsRange = "SecondsRange";
constexpr double kMinimumSeconds = 0.001;
constexpr double kMaximumSeconds = 100000.0;
constexpr int kDefaultColumnWidth = 100;

// The start-path option and the flags of each file-dialog kind.
struct PathEntry {
  CUserOptions::TextOption startPath;
  CUserOptions::IntegerOption separate;
  CUserOptions::IntegerOption reuse;
};
// Indexed by PathKind, so the rows must stay in the order database, import, export.
const PathEntry kPaths[] = {
    {CUserOptions::kDatabaseStartPath, CUserOptions::kDatabaseSeparatePath, CUserOptions::kDatabaseReusePath},
    {CUserOptions::kImportStartPath, CUserOptions::kImportSeparatePath, CUserOptions::kImportReusePath},
    {CUserOptions::kExportStartPath, CUserOptions::kExportSeparatePath, CUserOptions::kExportReusePath},
};

// Appends the number without padding, as the format gives no width: "DatabaseColumnsWidth" and 3
// make "DatabaseColumnsWidth3".
std::string ColumnKey(const char* stem, int n) {
  char key[64];
  std::snprintf(key, sizeof(key), "%s%0ld", stem, static_cast<long>(n));
  return key;
}

// Each of 0..count-1 exactly once.
bool IsPermutation(const int* values, int count) {
  std::vector<bool> seen(static_cast<size_t>(count), false);
  for (int i = 0; i < count; ++i) {
    // The range tests come first and protect the access to seen. With count 3, {2, 0, 1} passes,
    // while {0, 2, 2} fails at the second 2.
    if (values[i] < 0 || values[i] >= count || seen[static_cast<size_t>(values[i])]) return false;
    seen[static_cast<size_t>(values[i])] = true;
  }
  return true;
}

}  // namespace

// These lookups index the tables unchecked; kIntegerOptionCount itself would already be past the
// end.
const char* CUserOptions::SectionOf(IntegerOption option) { return kIntegers[option].section; }
const char* CUserOptions::KeyOf(IntegerOption option) { return kIntegers[option].key; }
long CUserOptions::DefaultOf(IntegerOption option) { return kIntegers[option].defaultValue; }
long CUserOptions::MinimumOf(IntegerOption option) { return kIntegers[option].minimum; }
long CUserOptions::MaximumOf(IntegerOption option) { return kIntegers[option].maximum; }
const char* CUserOptions::TextKeyOf(TextOption option) { return kTexts[option].key; }

// The integer values have no initialiser of their own, so Load has to fill them before a getter is
// used.
CUserOptions::CUserOptions() { Load(); }

CUserOptions::~CUserOptions() { Save(); }

void CUserOptions::Load() {
  for (int i = 0; i < kIntegerOptionCount; ++i) {
    const IntegerEntry& e = kIntegers[i];
    m_values[i] = GetProfileLong(e.section, e.key, e.defaultValue, e.minimum, e.maximum);
  }
  char* images = GetDefaultImageFolder();  // empty default without a current directory
  // The folder is copied into a string because the buffer is freed on the next line; a null result
  // becomes an empty text.
  const std::string imagesFolder = images ? images : "";
  StrFree(&images);
  for (int i = 0; i < kTextOptionCount; ++i) {
    const TextEntry& e = kTexts[i];
    const std::string fallback = e.imagesFolderDefault ? imagesFolder : std::string(e.defaultValue);
    CSafeString value;
    m_texts[i] = GetProfileStringValue(value, e.section, e.key, fallback.c_str()) ? std::string(value.IsEmpty() ? "" : static_cast<const char*>(value))
                                                                                  : fallback;
  }
  // An old or foreign "Nothing" is held as "None" from here on, and Save writes it back in that
  // form.
  if (m_texts[kConfiguration] == "Nothing") m_texts[kConfiguration] = "None";
  // Each dialog kind starts from its configured folder until LeaveDirectory replaces it. This has
  // to follow the loading of the texts.
  for (int kind = 0; kind < 3; ++kind) m_lastUsed[kind] = m_texts[kPaths[kind].startPath];
  m_meanOfRoiSeconds = GetProfileDouble(kMeanOfRoi, kSecondsRange, 10.0, kMinimumSeconds, kMaximumSeconds);
  m_pointScanSeconds = GetProfileDouble(kPointScan, kSecondsRange, 1.0, kMinimumSeconds, kMaximumSeconds);
  m_liveImage = TRUE;  // written, never read back
  LoadColumnsDisplayOrder();
  LoadColumnsWidth();
}

void CUserOptions::Save() const {
  for (int i = 0; i < kIntegerOptionCount; ++i) WriteProfileLong(kIntegers[i].section, kIntegers[i].key, m_values[i]);
  for (int i = 0; i < kTextOptionCount; ++i) {
    // Works on a copy, so the option in memory keeps its configured folder. With reuse at 1, a
    // start path of C:\A and a last used folder of C:\B, the profile gets C:\B while GetText still
    // answers C:\A.
    std::string text = m_texts[i];
    // With reuse on, the folder last worked in becomes the next start folder.
    for (int kind = 0; kind < 3; ++kind)
      if (kPaths[kind].startPath == i && m_values[kPaths[kind].reuse] == 1) text = m_lastUsed[kind];
    WriteProfileStringValue(kTexts[i].section, kTexts[i].key, text.c_str());
  }
  WriteProfileDouble(kMeanOfRoi, kSecondsRange, m_meanOfRoiSeconds, 3);
  WriteProfileDouble(kPointScan, kSecondsRange, m_pointScanSeconds, 3);
  WriteProfileLong(kMeanOfRoi, "LiveImage", m_liveImage);
  SaveColumns();
}

// Keys are numbered from 1 while the vectors count from 0. A failed write does not stop the rest;
// it only turns the result to FALSE.
BOOL CUserOptions::SaveColumns() const {
  BOOL ok = TRUE;
  for (size_t n = 0; n < m_columnOrder.size(); ++n)
    ok &= WriteProfileLong("DatabaseDocumentFlags", ColumnKey("DatabaseColumnsDisplayOrder", int(n + 1)).c_str(),
                           m_columnOrder[n]);
  for (size_t n = 0; n < m_columnWidths.size(); ++n)
    ok &= WriteProfileLong("DatabaseDocumentFlags", ColumnKey("DatabaseColumnsWidth", int(n + 1)).c_str(),
                           m_columnWidths[n]);
  return ok;
}

BOOL CUserOptions::GetTemporaryFilesPath(std::string& out) const {
  out = GetTempSeparatePath() == 1 ? m_texts[kTemporaryFilesPath] : std::string();
  return TRUE;
}

BOOL CUserOptions::GetAutoSaveExportFormatName(std::string& out) const {
  switch (GetUseAutoSave()) {
    case 2:
      out = "Attofluor 6.0";
      return TRUE;
    case 3:
      out = "MetaFluor 3.0 (*.inf)";
      return TRUE;
    default:
      out.clear();
      return FALSE;
  }
}

BOOL CUserOptions::GetAutoSaveExportPath(std::string& out) {
  out.clear();
  // Expects a folder that is not empty, since back() on an empty string is undefined; both callers
  // test for that first.
  auto withSeparator = [](std::string folder) {
    if (folder.back() != '\\') folder += '\\';
    return folder;
  };
  const long mode = GetUseAutoSave();
  if (mode == 2 && !m_texts[kAttoExperimentalDirectory].empty()) {
    out = withSeparator(m_texts[kAttoExperimentalDirectory]);
    return TRUE;
  }
  if (mode == 3 && !m_texts[kMetaBaseDirectory].empty()) {
    out = withSeparator(m_texts[kMetaBaseDirectory]) + m_texts[kMetaSubDirectoryBase];
    // The counter is used, then advanced, so each call names a new sub-folder. With base D:\Meta,
    // sub-folder stem KQV and counter 7 the result is D:\Meta\KQV7\Kqv.inf and the next call uses
    // 8. Merely asking for the path uses up a number, and the new count reaches the profile on
    // Save.
    const long counter = m_values[kMetaSubDirectoryCount]++;
    char tail[48];
    std::snprintf(tail, sizeof(tail), "%0ld\\Kqv.inf", counter);
    out += tail;
    return TRUE;
  }
  return FALSE;
}

// A missing key defaults to its own position, so a profile without these keys gives the natural
// order. Single values within range can still repeat, hence the test of the whole set; a set that
// fails it is dropped for the empty vector, which also stands for the natural order.
BOOL CUserOptions::LoadColumnsDisplayOrder() {
  std::vector<int> order(kColumnCount);
  for (int n = 1; n <= kColumnCount; ++n)
    order[n - 1] = static_cast<int>(GetProfileLong("DatabaseDocumentFlags",
                                                   ColumnKey("DatabaseColumnsDisplayOrder", n).c_str(), n - 1, 0,
                                                   kColumnCount - 1));
  if (!IsPermutation(order.data(), kColumnCount)) {
    m_columnOrder.clear();
    return FALSE;
  }
  m_columnOrder = std::move(order);
  return TRUE;
}

BOOL CUserOptions::LoadColumnsWidth() {
  m_columnWidths.assign(kColumnCount, kDefaultColumnWidth);
  for (int n = 1; n <= kColumnCount; ++n)
    m_columnWidths[n - 1] = static_cast<int>(
        GetProfileLong("DatabaseDocumentFlags", ColumnKey("DatabaseColumnsWidth", n).c_str(), kDefaultColumnWidth, 8, 1000));
  return TRUE;
}

// A count of 0 or less returns to the natural order. An order that is no permutation is refused
// and the previous one stays in use.
BOOL CUserOptions::SetColumnsDisplayOrder(const int* order, int count) {
  if (!order) return FALSE;
  if (count <= 0) {
    m_columnOrder.clear();
    return TRUE;
  }
  if (!IsPermutation(order, count)) return FALSE;
  m_columnOrder.assign(order, order + count);
  return TRUE;
}

// An index without an entry answers itself: with the order {2, 0, 1}, index 1 gives 0 and index 5
// gives 5.
BOOL CUserOptions::GetColumnDisplayOrder(int& out, int index) const {
  out = index >= 0 && static_cast<size_t>(index) < m_columnOrder.size() ? m_columnOrder[static_cast<size_t>(index)]
                                                                         : index;
  return TRUE;
}

// Takes the widths as they are, without the limits of 8 and 1000 that LoadColumnsWidth passes to
// its reads. A negative count is treated as 0, and GetColumnWidth then answers the default.
BOOL CUserOptions::SetColumnsWidth(const int* widths, int count) {
  if (!widths) return FALSE;
  m_columnWidths.assign(widths, widths + (count > 0 ? count : 0));
  return TRUE;
}

BOOL CUserOptions::GetColumnWidth(int& out, int index) const {
  out = index >= 0 && static_cast<size_t>(index) < m_columnWidths.size() ? m_columnWidths[static_cast<size_t>(index)]
                                                                          : kDefaultColumnWidth;
  return TRUE;
}

BOOL CUserOptions::EnterDirectory(PathKind kind, std::string& folder) const {
  folder.clear();
  // TRUE with an empty folder means that the kind has no separate path, while FALSE means that it
  // has one that cannot be entered. The folder is empty in both cases, so only the result tells
  // them apart.
  if (m_values[kPaths[kind].separate] == 0) return TRUE;
  // A folder that cannot be entered leaves the dialog where it would start anyway.
  if (!CanEnterFolder(m_lastUsed[kind].c_str())) return FALSE;
  folder = m_lastUsed[kind];
  return TRUE;
}

BOOL CUserOptions::LeaveDirectory(PathKind kind, const std::string& folder) {
  if (m_values[kPaths[kind].separate] == 0) return TRUE;
  // An empty folder is ignored, so the last good one stays. The new folder changes only the last
  // used path; Save carries it into the profile when reuse is on for this kind.
  if (!folder.empty()) m_lastUsed[kind] = folder;
  return TRUE;
}
