/*
 * Writes and reads the binary description of a recording, and chooses where the description of a
 * database row comes from. Serialize turns the texts, numbers, doubles and table cells into a
 * directory of entries and a data area; ParseBlob finds them again by their ids. The expanded
 * image path is not stored but worked out at the end of ParseBlob, where ComposeSummaries also
 * runs. LoadFromRow tries the stored blob first and falls back on loading the recording itself and
 * calling FillFromRecording.
 */
#include "dataserver/databases/imagedb/FastViewInformation.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "dataserver/databases/imagedb/TrackParameterTexts.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/OleRecording.h"

namespace {

// Blob layout: a 40-byte header (directory offset, data offset, zeros), a
// directory of 20-byte entries (id, size, offset into the data area,
// column, row) ended by an all-zero entry, the data area and 10 zero bytes.
constexpr size_t kHeaderSize = 40;
constexpr size_t kEntrySize = 20;
constexpr size_t kTailSize = 10;
constexpr long kFirstCellId = 23;  // 23..26: cells of the four tables
constexpr long kFirstNumberId = 30;  // 30..34: the dimension numbers
constexpr long kFirstValueId = 35;   // 35..40: the doubles
// A table has one column per track column and one row per entry; cells
// further out are no cells of a stored description.
constexpr long kMaxTableColumns = 64;
constexpr long kMaxTableRows = 1024;

using Slot = CFastViewInformation::Text;

// Ties a stored id to a text slot. The ids do not follow the slot order (kDateLong is 6, kDate is
// 7) and are part of stored blobs, so changing a pair would put old texts into the wrong slots.
// Ids 23 to 26 are left out because table cells use them. The expanded path and the four summary
// slots have no entry.
struct TextEntry {
  long id;
  Slot slot;
};

// Text entries in the order they are written.
const TextEntry kTextEntries[] = {
    {1, CFastViewInformation::kName},           {2, CFastViewInformation::kDescription},
    {3, CFastViewInformation::kNotes},          {4, CFastViewInformation::kStoredImagePath},
    {5, CFastViewInformation::kObjective},      {6, CFastViewInformation::kDateLong},
    {7, CFastViewInformation::kDate},           {8, CFastViewInformation::kDateShort},
    {9, CFastViewInformation::kScanMode},       {10, CFastViewInformation::kDataDepth},
    {11, CFastViewInformation::kPixelTime},     {12, CFastViewInformation::kProcessingSummary},
    {13, CFastViewInformation::kPosition1},     {14, CFastViewInformation::kPosition3},
    {15, CFastViewInformation::kPosition2},     {16, CFastViewInformation::kStackSize1},
    {17, CFastViewInformation::kStackSize2},    {18, CFastViewInformation::kStackSizeWithMicrons},
    {19, CFastViewInformation::kStackSizeMicrons}, {20, CFastViewInformation::kGalleryFormat},
    {21, CFastViewInformation::kProcessedSize}, {22, CFastViewInformation::kShortSize},
    {27, CFastViewInformation::kPixelDistance3}, {28, CFastViewInformation::kPixelDistance1},
    {29, CFastViewInformation::kPixelDistance2},
};

// Stores the lowest byte first, so 40 becomes 28 00 00 00 in hex; Word is its inverse. Working
// byte by byte needs no alignment and does not depend on the machine's byte order.
void PutWord(std::vector<BYTE>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<BYTE>(value >> (8 * i));
}

uint32_t Word(const BYTE* in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
         static_cast<uint32_t>(in[3]) << 24;
}

// Collects directory and data separately, because the data area's position is known only when the
// last entry has been added. Entry offsets therefore count from the start of the data area, not of
// the blob.
class BlobWriter {
 public:
  void Add(long id, const void* data, size_t size, long column = 0, long row = 0) {
    BYTE entry[kEntrySize] = {};
    // The offset is the size of the data so far, so it must be taken before the new bytes are
    // appended.
    uint32_t words[5] = {static_cast<uint32_t>(id), static_cast<uint32_t>(size),
                         static_cast<uint32_t>(m_data.size()), static_cast<uint32_t>(column),
                         static_cast<uint32_t>(row)};
    for (int i = 0; i < 5; ++i)
      for (int b = 0; b < 4; ++b) entry[4 * i + b] = static_cast<BYTE>(words[i] >> (8 * b));
    m_directory.insert(m_directory.end(), entry, entry + kEntrySize);
    const BYTE* bytes = static_cast<const BYTE*>(data);
    m_data.insert(m_data.end(), bytes, bytes + size);
  }
  // The stored size includes the closing zero: "abc" takes 4 bytes, and an empty or null text
  // takes 1.
  void AddText(long id, const char* text, long column = 0, long row = 0) {
    Add(id, text ? text : "", std::strlen(text ? text : "") + 1, column, row);
  }
  std::vector<BYTE> Finish() {
    // The all-zero entry marks the end of the directory; ParseBlob accepts no blob without it.
    // With the single text "abc" the directory is 40 bytes, the data starts at 80 and the blob is
    // 40 + 40 + 4 + 10 = 94 bytes long.
    m_directory.insert(m_directory.end(), kEntrySize, 0);
    std::vector<BYTE> blob(kHeaderSize + m_directory.size() + m_data.size() + kTailSize, 0);
    PutWord(blob, 0, kHeaderSize);
    PutWord(blob, 4, static_cast<uint32_t>(kHeaderSize + m_directory.size()));
    std::memcpy(blob.data() + kHeaderSize, m_directory.data(), m_directory.size());
    std::memcpy(blob.data() + kHeaderSize + m_directory.size(), m_data.data(), m_data.size());
    return blob;
  }

 private:
  std::vector<BYTE> m_directory, m_data;
};

}  // namespace

CFastViewInformation::CFastViewInformation() {
  // A negative number means not known; FillFromRecording looks for one to decide whether to read
  // the image file's header.
  for (long& n : m_numbers) n = -1;
  for (double& v : m_values) v = 0;
}

CFastViewInformation::~CFastViewInformation() = default;

// Numbers, doubles and the blob stay as they are; the callers reset or overwrite them where
// needed.
void CFastViewInformation::Clear() {
  for (CSafeString& text : m_texts) text.Empty();
  for (auto& table : m_tables) table.reset();
}

// Creates the table, so a plain lookup should use GetCell, which answers null for a table that was
// never made.
CTextTable* CFastViewInformation::GetTable(Table table) {
  if (!m_tables[table]) m_tables[table] = std::make_unique<CTextTable>();
  return m_tables[table].get();
}

const char* CFastViewInformation::GetCell(Table table, int column, int row) const {
  if (!m_tables[table] || column < 0 || row < 0) return nullptr;
  const CTextTable& t = *m_tables[table];
  if (row >= t.GetLineCount() || column >= t.GetFieldCount()) return nullptr;
  // GetAt takes the row first, the other way round from this method's own parameters.
  return t.GetAt(row, column);
}

// Counts along row 0 and stops at the first null cell, so columns behind a gap are not counted and
// Serialize does not write them.
int CFastViewInformation::GetColumnCount(Table table) const {
  int columns = 0;
  while (GetCell(table, columns, 0) != nullptr) ++columns;
  return columns;
}

int CFastViewInformation::GetRowCount(Table table, int column) const {
  int rows = 0;
  while (GetCell(table, column, rows) != nullptr) ++rows;
  return rows;
}

// The length is 0 whenever the result is null, both for an empty blob and for failed memory. The
// copy comes from malloc to match the caller's free().
BYTE* CFastViewInformation::CopyBlob(long& length) const {
  length = 0;
  if (m_blob.empty()) return nullptr;
  BYTE* copy = static_cast<BYTE*>(std::malloc(m_blob.size()));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, m_blob.data(), m_blob.size());
  length = static_cast<long>(m_blob.size());
  return copy;
}

BOOL CFastViewInformation::Serialize() {
  m_blob.clear();
  try {
    BlobWriter writer;
    for (const TextEntry& e : kTextEntries) writer.AddText(e.id, m_texts[e.slot]);
    for (int n = 0; n < kNumberCount; ++n) {
      // Numbers are stored in exactly 4 bytes whatever the size of long; ParseBlob checks for that
      // size.
      int32_t value = static_cast<int32_t>(m_numbers[n]);
      writer.Add(kFirstNumberId + n, &value, 4);
    }
    for (int v = 0; v < kValueCount; ++v) writer.Add(kFirstValueId + v, &m_values[v], 8);
    for (int t = 0; t < kTableCount; ++t) {
      int columns = GetColumnCount(static_cast<Table>(t));
      // Each column has its own row count, since tracks can have different numbers of entries.
      // Column and row go into the directory entry, so cells need no fixed order when read.
      for (int c = 0; c < columns; ++c)
        for (int r = 0, rows = GetRowCount(static_cast<Table>(t), c); r < rows; ++r)
          writer.AddText(kFirstCellId + t, GetCell(static_cast<Table>(t), c, r), c, r);
    }
    m_blob = writer.Finish();
  } catch (const std::bad_alloc&) {
    // Running out of memory leaves an empty blob, never half of one.
    m_blob.clear();
    return FALSE;
  }
  return TRUE;
}

BOOL CFastViewInformation::ParseBlob(const BYTE* blob, size_t length, const char* databasePath) {
  if (blob == nullptr || length < 16) return FALSE;
  // 64-bit values keep the sum of data start, offset and size from wrapping, as each comes from a
  // 32-bit word.
  uint64_t directory = Word(blob), data = Word(blob + 4);
  if (directory == 0 || data == 0 || directory >= length || data > length) return FALSE;
  Clear();
  // The blob may lack some entries, so numbers and doubles start at -1 and those without a valid
  // entry keep it.
  for (long& n : m_numbers) n = -1;
  for (double& v : m_values) v = -1.0;
  for (uint64_t at = directory; at + kEntrySize <= length; at += kEntrySize) {
    const BYTE* entry = blob + at;
    uint32_t id = Word(entry), size = Word(entry + 4), offset = Word(entry + 8);
    int32_t column = static_cast<int32_t>(Word(entry + 12)), row = static_cast<int32_t>(Word(entry + 16));
    // Every entry's data must lie inside the blob, whatever its kind.
    bool inside = static_cast<int32_t>(offset) >= 0 && data + offset + size <= length;
    const BYTE* bytes = blob + data + offset;
    // The end entry finishes the job: the stored path is final by now and can be expanded against
    // this database's location, and all cells are in place for ComposeSummaries.
    if (id == 0) {
      BOOL ok = !m_texts[kStoredImagePath].IsEmpty()
                    ? COleRecording::ExpandDatabasePath(m_texts[kImagePath], m_texts[kStoredImagePath], databasePath)
                    : TRUE;
      return ComposeSummaries(*this) && ok;
    }
    if (id >= kFirstNumberId && id < kFirstNumberId + kNumberCount) {
      // An entry of the wrong size is skipped without failing the blob. The signed cast brings a
      // stored FFFFFFFF back as -1.
      if (size == 4 && inside) m_numbers[id - kFirstNumberId] = static_cast<int32_t>(Word(bytes));
      continue;
    }
    if (id >= kFirstValueId && id < kFirstValueId + kValueCount) {
      if (size == 8 && inside) std::memcpy(&m_values[id - kFirstValueId], bytes, 8);
      continue;
    }
    std::string text;
    if (size > 0 && inside) text.assign(reinterpret_cast<const char*>(bytes), size - 1);
    // Cuts the text at its first zero byte, in case the stored data holds one before the end. An
    // entry outside the blob gives an empty text.
    text.resize(std::strlen(text.c_str()));
    if (id >= kFirstCellId && id < kFirstCellId + kTableCount) {
      // Column and row come straight from the stored bytes; the limits keep a damaged entry from
      // asking for a cell millions of rows away.
      if (column < 0 || column >= kMaxTableColumns || row < 0 || row >= kMaxTableRows) continue;
      if (!GetTable(static_cast<Table>(id - kFirstCellId))->SetAt(row, column, text.c_str())) return FALSE;
      continue;
    }
    for (const TextEntry& e : kTextEntries)
      if (e.id == static_cast<long>(id) && !m_texts[e.slot].Assign(text.c_str())) return FALSE;
  }
  // The directory ran out without an end entry, so the texts and tables read so far are dropped.
  Clear();
  return FALSE;
}

BOOL CFastViewInformation::LoadFromRow(const char* databasePath, CDaoDatabaseAccess* access, long version,
                                       const char* column) {
  if (column == nullptr || access == nullptr || databasePath == nullptr) return FALSE;
  m_blob.clear();
  Clear();
  // The major version is in the high word and the minor in the low one, so 0x00010005 is the first
  // to use the blob column. A missing or unreadable blob falls through to the recording.
  if (version > 0x00010004) {
    std::vector<BYTE> blob;
    if (access->GetFieldBinary(blob, column) && ParseBlob(blob.data(), blob.size(), databasePath)) return TRUE;
  }
  Clear();
  long id = 0;
  access->GetFieldLong(id, "IDRecording", 0, INT32_MIN, INT32_MAX);
  // A row whose record a stopped save has just taken back is still in the
  // window's record set until it reads the database again: nothing to
  // describe, and nothing to report.
  CDaoDatabaseAccess present;
  if (!present.OpenForReading(databasePath, TRUE) ||
      !present.OpenRecordset("SELECT [IDRecording] FROM [Recordings] WHERE [IDRecording] = ?", {COleVariant(id)}) ||
      present.IsEOF())
    return FALSE;
  COleRecording* recording = new COleRecording;
  BOOL ok = recording->LoadFromDatabase(databasePath, id, TRUE) && FillFromRecording(recording);
  // The reference is dropped on success and failure alike, after FillFromRecording has taken what
  // it needs.
  recording->Release();
  return ok;
}

namespace {

// A FALSE answer means the description object could not be allocated; the result of filling it is
// not passed on.
BOOL BuildFastViewBlob(COleRecording* recording, std::vector<BYTE>& blob) {
  blob.clear();
  auto* info = new (std::nothrow) CFastViewInformation;
  if (info == nullptr) return FALSE;
  // A text that cannot be made leaves its slot empty; the blob still holds the rest.
  info->FillFromRecording(recording);
  blob = info->Blob();
  delete info;
  return TRUE;
}

}  // namespace

void InstallFastViewBuilder() { COleRecording::SetFastViewBuilder(&BuildFastViewBlob); }
