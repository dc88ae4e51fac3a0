// The replace operation of CReportEditor and the selection and insert
// operations built on it.
//
// A replacement touches only the rows from the start row to the end of the
// end row's group: their bytes are composed anew (the start row's kept
// prefix, the line breaks and spaces the rules put around the data, the
// data, the rest of the end row), laid out into rows and objects, and
// spliced into the tables. Everything that can fail (allocation, cloning
// objects, width and count limits) happens before the first table changes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/report/ReportTable.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// SplitBlock divides blocks that hold more than kBlockBytes; kEditBlockGrowth is the step passed
// to GrowCapacity for block buffers.
constexpr int kBlockBytes = 32768, kEditBlockGrowth = 4096;
// The most a block may hold when a deletion joins two blocks in place.
constexpr int kInPlaceBlockBytes = 65519;

// Negative means no limit. Otherwise it is the number of block allocations still allowed: set to
// 1, the next one goes through and those after it fail until the count is set again.
int g_blockAllocationsLeft = -1;

bool BlockAllocationAllowed() {
  if (g_blockAllocationsLeft < 0) return true;
  if (g_blockAllocationsLeft == 0) return false;
  --g_blockAllocationsLeft;
  return true;
}

// Both block allocators pass through the same counter, so a forced failure looks to the callers
// exactly like a lack of memory.
char* AllocateBlock(int bytes) {
  return BlockAllocationAllowed() ? static_cast<char*>(std::malloc(bytes)) : nullptr;
}

// On failure the old buffer stays valid and still belongs to the caller, so the result must not be
// stored over the only pointer to it before it is checked.
char* ReallocateBlock(char* buffer, int bytes) {
  return BlockAllocationAllowed() ? static_cast<char*>(std::realloc(buffer, bytes)) : nullptr;
}

// What stands before the start on its row, not counting spaces. A row of nothing but spaces, a
// page break row and a start below the last row count as kEmpty.
enum class StartSide { kEmpty, kText, kObjects };
enum class EndSide { kNone, kObject, kCr, kFf, kChar };
enum class Item { kNone, kObject, kCr, kFf, kChar };

// The item at a byte of well-formed data (a record start, a CR, an FF or a
// character).
Item ItemAt(const char* bytes, int at) {
  // Only the first byte of an item may be passed. The bytes inside a record are arbitrary and
  // could look like any of these characters.
  switch (bytes[at]) {
    case kReportObjectStart:
      return Item::kObject;
    case '\r':
    case '\n':
      return Item::kCr;
    case kReportPageBreak:
      return Item::kFf;
    default:
      return Item::kChar;
  }
}

// Checks the record and line-end framing of inserted data; fills the
// first and last non-space items and counts the records.
bool ScanData(const char* data, int length, Item& first, Item& last, int& records) {
  first = last = Item::kNone;
  records = 0;
  // Steps from item to item, passing over a record in one go so that its inner bytes are never
  // read as characters. For two spaces, "ab" and a line end, first is kChar and last is kCr; for
  // blank or empty data both stay kNone.
  for (int i = 0; i < length;) {
    const char c = data[i];
    int step = 1;
    if (c == kReportObjectStart) {
      // A record must fit completely and finish with its end mark, otherwise the rows built from
      // it could not be walked.
      if (i + kReportObjectRecordLength > length || data[i + kReportObjectRecordLength - 1] != kReportObjectEnd)
        return false;
      step = kReportObjectRecordLength;
      ++records;
    } else if (c == '\r') {
      // Line ends are accepted only as a CR and LF pair. A lone LF or a stray end mark is refused
      // below, because the layout code looks for CR and then skips two bytes.
      if (i + 1 >= length || data[i + 1] != '\n') return false;
      step = 2;
    } else if (c == '\n' || c == kReportObjectEnd) {
      return false;
    }
    if (c != ' ') {
      if (first == Item::kNone) first = ItemAt(data, i);
      last = ItemAt(data, i);
    }
    i += step;
  }
  return true;
}

// Pictures are enhanced metafiles and need their own release call; the data of other kinds is
// global memory.
void FreeHandle(int kind, HANDLE data) {
  if (!data) return;
  if (kind == kReportPicture) DeleteEnhMetaFile(static_cast<HENHMETAFILE>(data));
  else GlobalFree(static_cast<HGLOBAL>(data));
}

}  // namespace

// A negative count lifts the limit again.
void CReportEditor::FailBlockAllocationsAfter(int count) { g_blockAllocationsLeft = count; }

char* CReportEditor::MutableRowBytes(int row) { return const_cast<char*>(GetRowBytes(row)); }

int CReportEditor::DisplayColumnOfByte(int row, int byteColumn) const {
  ReportPosition position{row, byteColumn};
  ByteToDisplayColumn(position);
  return position.column;
}

// A negative row stands for the last row and a negative column for the end of the row. Both ends
// are resolved before anything changes, so a failure leaves the old selection in place.
int CReportEditor::Select(HWND window, int caretRow, int caretColumn, int anchorRow, int anchorColumn, BOOL redraw) {
  auto resolve = [this](int row, int column) {
    ReportPosition position{row < 0 ? std::max(m_rowCount - 1, 0) : row, column};
    if (column < 0) {
      int first = 0;
      // An object may cover several rows, but its bytes belong to the first row of the group. The
      // end of such a row is therefore taken in bytes there and turned into a display column.
      if (GetRowGroupIfObject(position.row, &first, nullptr)) {
        if (!GetRowBytes(first)) return ReportPosition{-1, -1};
        position.column = DisplayColumnOfByte(first, GetRowTextLength(first));
      } else {
        position.column = GetRowTextLength(position.row);
      }
    }
    return position;
  };
  const ReportPosition caret = resolve(caretRow, caretColumn), anchor = resolve(anchorRow, anchorColumn);
  if (caret.row < 0 || anchor.row < 0) return kReportInternalError;
  // Takes in the old selection as well as the new one, so that a highlight which moves away is
  // also painted over.
  const int firstChanged = std::min({m_caret.row, m_anchor.row, caret.row, anchor.row});
  SetSelection(caret, anchor);
  if (redraw) RedrawAfterEdit(window, firstChanged, TRUE);
  return kReportOk;
}

int CReportEditor::MoveToEnd(HWND window, BOOL redraw) { return Select(window, -1, -1, -1, -1, redraw); }

int CReportEditor::InsertText(HWND window, const char* bytes, int length, BOOL redraw) {
  // These are read before the replacement, which moves caret and anchor and changes the row count.
  const int firstChanged = std::min(m_caret.row, m_anchor.row);
  const int rowsBefore = m_rowCount;
  const bool spanned = m_caret.row != m_anchor.row;
  // Null bytes or a negative length become an empty insertion, which deletes the selection.
  const int result = ReplaceSelection(bytes ? bytes : "", bytes ? std::max(length, 0) : 0);
  // Everything below has to be repainted when rows were joined or added; otherwise the rows that
  // follow have not moved.
  if (result == kReportOk && redraw) RedrawAfterEdit(window, firstChanged, spanned || m_rowCount != rowsBefore);
  return result;
}

// Wraps the metafile in a single record and inserts it like text. ReplaceSelection clones what a
// record refers to, so the caller still owns the metafile afterwards.
int CReportEditor::InsertPicture(HWND window, double width, double height, HENHMETAFILE metafile, BOOL redraw) {
  ReportObjectDescriptor descriptor;
  descriptor.width = width;
  descriptor.height = height;
  descriptor.kind = kReportPicture;
  descriptor.data = metafile;
  char record[kReportObjectRecordLength];
  record[0] = kReportObjectStart;
  CReportEditor::WriteRecord(record, descriptor);
  record[kReportObjectRecordLength - 1] = kReportObjectEnd;
  return InsertText(window, record, kReportObjectRecordLength, redraw);
}

int CReportEditor::InsertTable(HWND window, CReportTable* table, BOOL redraw) {
  // No table means nothing to insert, which counts as success and leaves the selection alone.
  if (!table) return kReportOk;
  ReportObjectDescriptor descriptor;
  // The object's width is the sum of the column widths, and its height counts heading lines along
  // with the rows.
  for (int column = 0; column < table->GetColumns(); ++column) descriptor.width += table->GetColumnWidth(column);
  descriptor.height = table->GetRows() + table->GetHeadingLines();
  descriptor.kind = kReportTable;
  descriptor.data = table->GetData();
  if (!descriptor.data) return kReportLowOnMemory;
  char record[kReportObjectRecordLength];
  record[0] = kReportObjectStart;
  CReportEditor::WriteRecord(record, descriptor);
  record[kReportObjectRecordLength - 1] = kReportObjectEnd;
  const int result = InsertText(window, record, kReportObjectRecordLength, redraw);
  // The report holds its own clone by now, so this copy is released whether or not the insertion
  // succeeded.
  GlobalFree(static_cast<HGLOBAL>(descriptor.data));
  return result;
}

// Works in two phases. The first composes the new region in scratch buffers, clones inserted
// objects and reserves room, and may return an error with the document as it was. The second
// splices bytes, objects and rows into the tables in that order, because each step relies on
// offsets that the next ones change.
int CReportEditor::ReplaceSelection(const char* data, int length) {
  if (m_rowCount <= 0 || m_blockCount <= 0) return kReportInternalError;
  if (!data) length = 0;
  Item dataFirst, dataLast;
  int dataRecords = 0;
  // Checked before anything else, so the code below may step through the data without testing its
  // framing again.
  if (!ScanData(data, length, dataFirst, dataLast, dataRecords)) return kReportInternalError;

  // The two ends, ordered, in byte columns on their groups' first rows.
  ReportPosition start = m_caret, end = m_anchor;
  // The caret may stand before or after the anchor; from here on start is the earlier of the two.
  if (end.row < start.row || (end.row == start.row && end.column < start.column)) std::swap(start, end);
  start.row = std::max(start.row, 0);
  end.row = std::max(end.row, 0);
  start.column = std::max(start.column, 0);
  end.column = std::max(end.column, 0);
  if (DisplayToByteColumn(start) != kReportOk || DisplayToByteColumn(end) != kReportOk) return kReportInternalError;
  // The conversion to byte columns can put the end before the start, for example when both fall on
  // one object. The range is then empty, and nothing is deleted.
  if (end.row < start.row || (end.row == start.row && end.column < start.column)) end = start;

  // A start may lie beyond the existing text. fillRows and fillSpaces say how many line breaks and
  // spaces would be needed to reach it; the rules below decide whether they are used.
  int startOffset = 0, fillRows = 0, fillSpaces = 0;
  PositionToOffset(start, &startOffset, &fillRows, &fillSpaces);
  int endOffset = 0;
  PositionToOffset(end, &endOffset, nullptr, nullptr);
  const int startRow = std::min(start.row, m_rowCount);
  const bool startInside = start.row < m_rowCount, endInside = end.row < m_rowCount;
  int regionEndRow = m_rowCount;
  // regionEndRow is the row after the end row's whole group, so an object that covers several rows
  // is never cut in two.
  if (endInside) GetRowGroup(end.row, nullptr, &regionEndRow);
  const int regionStart = startInside ? m_rows[startRow].offset : m_totalLength;
  // m_rows holds one entry more than there are rows, whose offset is the total length, so
  // regionEndRow may equal m_rowCount.
  const int regionEnd = endInside ? m_rows[regionEndRow].offset : m_totalLength;

  // The start side: the start row before the start position.
  const char* startBytes = startInside ? GetRowBytes(startRow) : nullptr;
  if (startInside && !startBytes) return kReportInternalError;
  const int prefixLength = startOffset - regionStart;
  StartSide side = StartSide::kEmpty;
  int trailing = 0, prefixRecords = 0;
  // A row of length 1 holds just a page break, since other rows end in CR and LF, and so it has no
  // prefix to classify.
  if (startInside && GetRowLength(startRow) != 1) {
    for (int b = 0; b < prefixLength;) {
      if (startBytes[b] == kReportObjectStart) {
        side = StartSide::kObjects;
        trailing = 0;
        ++prefixRecords;
        b += kReportObjectRecordLength;
      } else {
        // Counts the spaces at the end of the prefix, starting again at each other item. For "ab"
        // and two spaces the side is kText and trailing is 2.
        if (startBytes[b] == ' ') ++trailing;
        else side = StartSide::kText, trailing = 0;
        ++b;
      }
    }
  }

  // The end side: the first non-space byte after the end on its row.
  EndSide endSide = EndSide::kNone;
  const char* endBytes = endInside ? GetRowBytes(end.row) : nullptr;
  if (endInside && !endBytes) return kReportInternalError;
  const int suffixAt = endInside ? endOffset - m_rows[end.row].offset : 0;
  // The suffix includes the end row's line end. The further rows of an object group hold no bytes,
  // so all of it lies in endBytes.
  const int suffixLength = regionEnd - endOffset;
  int suffixRecords = 0;
  if (endInside) {
    const int rowBytes = GetRowLength(end.row);
    int b = suffixAt;
    while (b < rowBytes && endBytes[b] == ' ') ++b;
    if (b < rowBytes) {
      const Item item = ItemAt(endBytes, b);
      endSide = item == Item::kObject ? EndSide::kObject
                : item == Item::kCr   ? EndSide::kCr
                : item == Item::kFf   ? EndSide::kFf
                                      : EndSide::kChar;
    }
    // Records after the end are kept, and their number tells later which table entries belong to
    // them.
    for (int c = suffixAt; c < rowBytes;) {
      if (endBytes[c] == kReportObjectStart) {
        ++suffixRecords;
        c += kReportObjectRecordLength;
      } else {
        ++c;
      }
    }
  }

  // The rules around the data.
  int breaksBefore = 0, spacesBefore = 0;
  // These flags only collect decisions; the bytes are put together once the rules have run. Three
  // limits on rows drive the rules: text and objects may not share a row, a page break stands on a
  // row of its own, and other rows need a line end.
  bool breakAfter = false, dropTrailing = false, dropLead = false, dropTail = false, dropData = false;
  const auto padRowsAndSpaces = [&] { breaksBefore += fillRows, spacesBefore += fillSpaces; };
  const auto padSpaces = [&] { spacesBefore += fillSpaces; };
  const auto breakFirst = [&] { breaksBefore += 1, dropTrailing = true; };
  if (dataFirst != Item::kNone) {
    switch (dataFirst) {
      // An object may follow another object on the same row, but after text it needs a new row.
      case Item::kObject:
        if (side == StartSide::kEmpty) padRowsAndSpaces();
        else if (side == StartSide::kText) breakFirst();
        else padSpaces();
        break;
      // The data starts by ending the row, so spaces on either side of the joint would only be
      // left hanging at the row's end.
      case Item::kCr:
        dropLead = dropTrailing = true;
        break;
      // A page break has to be first on its row. If something stands there already, that row is
      // closed first; on an empty start only the missing rows are filled in.
      case Item::kFf:
        dropLead = dropTrailing = true;
        if (side == StartSide::kEmpty) breaksBefore += fillRows;
        else breaksBefore += 1;
        break;
      default:
        if (side == StartSide::kEmpty) padRowsAndSpaces();
        else if (side == StartSide::kText) padSpaces();
        else breakFirst();
        break;
    }
    const bool endsRow = dataLast == Item::kCr || dataLast == Item::kFf;
    switch (endSide) {
      // Nothing follows that could close the last row, so a line end is added.
      case EndSide::kNone:
        breakAfter = dropTail = true;
        break;
      case EndSide::kObject:
        if (dataLast == Item::kChar) breakAfter = dropTail = true;
        break;
      // The line end that is already there closes the row; spaces at the end of the data would
      // hang before it.
      case EndSide::kCr:
        dropTail = true;
        break;
      // The page break after the end must keep its own row, so a line end goes in between unless
      // the data has just closed the row itself.
      case EndSide::kFf:
        dropTail = true;
        if (!endsRow) breakAfter = true;
        break;
      // Text cannot stay on the row of an object that was just inserted, so it moves to a row of
      // its own.
      case EndSide::kChar:
        if (dataLast == Item::kObject) breakAfter = dropTail = true;
        break;
    }
  } else {
    // The data is empty or blank, so the two sides meet directly. Sides of the same kind join on
    // one row, and text meeting an object, in either order, is parted by a line break. Deleting
    // the break between "ab" and an object row therefore puts one back.
    switch (endSide) {
      case EndSide::kNone:
        dropData = dropTrailing = breakAfter = true;
        break;
      case EndSide::kObject:
        if (side == StartSide::kEmpty) padRowsAndSpaces();
        else if (side == StartSide::kText) dropData = true, breakFirst();
        else padSpaces();
        break;
      case EndSide::kCr:
        dropData = dropTrailing = true;
        break;
      case EndSide::kFf:
        dropData = dropTrailing = true;
        if (side != StartSide::kEmpty) breaksBefore += 1;
        break;
      case EndSide::kChar:
        if (side == StartSide::kEmpty) padRowsAndSpaces();
        else if (side == StartSide::kText) padSpaces();
        else dropData = true, breakFirst();
        break;
    }
  }
  // Spaces are trimmed from the data only where a rule asked for it; spaces inside the data are
  // untouched.
  int dataBegin = 0, dataEnd = dropData ? 0 : length;
  if (dropLead)
    while (dataBegin < dataEnd && data[dataBegin] == ' ') ++dataBegin;
  if (dropTail)
    while (dataEnd > dataBegin && data[dataEnd - 1] == ' ') --dataEnd;
  // With "ab" and two spaces before the start, dropTrailing keeps 2 of the 4 bytes.
  const int keptPrefix = prefixLength - (dropTrailing ? trailing : 0);

  // The new bytes of the region and where the inserted data ends.
  const int replacedObjectsFirst = static_cast<int>(
      std::lower_bound(m_objects.begin(), m_objects.begin() + m_objectCount, startRow,
                       [](const ObjectEntry& entry, int row) { return entry.firstRow < row; }) -
      m_objects.begin());
  // The binary searches need m_objects ordered by firstRow. The entries between the two results
  // are those of the region: the first prefixRecords and the last suffixRecords of them are kept,
  // and the ones in the middle go.
  const int replacedObjectsEnd = static_cast<int>(
      std::lower_bound(m_objects.begin(), m_objects.begin() + m_objectCount, regionEndRow,
                       [](const ObjectEntry& entry, int row) { return entry.firstRow < row; }) -
      m_objects.begin());
  // With 5 objects, 3 of them in the region, 1 kept in the prefix and 2 inserted, the new count is
  // 5 - 3 + 1 + 2 = 5.
  const int insertedRecords = dropData ? 0 : dataRecords;
  const int newObjectCount =
      m_objectCount - (replacedObjectsEnd - replacedObjectsFirst) + prefixRecords + insertedRecords + suffixRecords;
  if (newObjectCount > m_maxObjects) return kReportLowOnMemory;

  // The edit's scratch buffers keep their room from one edit to the next.
  std::string& region = m_editBytes;
  region.clear();
  std::vector<ObjectEntry> slice;
  std::vector<bool> cloned;
  std::vector<int32_t>& rowOffsets = m_editRows;  // relative to the region's start
  rowOffsets.clear();
  // Gives back only the clones made by this edit. Kept entries in the slice still belong to
  // m_objects, and releasing them would break the unchanged document. Error returns after the
  // first clone must call this.
  auto discard = [&] {
    for (size_t i = 0; i < slice.size(); ++i)
      if (cloned[i]) ReleaseObject(slice[i].descriptor);
  };
  int caretRow = 0, caretByte = 0;
  try {
    region.reserve(static_cast<size_t>(keptPrefix) + 2 * breaksBefore + spacesBefore + (dataEnd - dataBegin) + 2 +
                   suffixLength);
    if (keptPrefix > 0) region.append(startBytes, keptPrefix);
    for (int i = 0; i < breaksBefore; ++i) region += "\r\n";
    region.append(static_cast<size_t>(spacesBefore), ' ');
    // The two marks enclose exactly the inserted bytes: records between them are cloned, those
    // outside are existing ones, and the caret ends up at insertedEnd.
    const int insertedBegin = static_cast<int>(region.size());
    region.append(data + dataBegin, dataEnd - dataBegin);
    const int insertedEnd = static_cast<int>(region.size());
    if (breakAfter) region += "\r\n";
    if (suffixLength > 0) region.append(endBytes + suffixAt, suffixLength);
    const int regionLength = static_cast<int>(region.size());
    if (m_totalLength - (regionEnd - regionStart) + regionLength > 0x7fffff00) return kReportLowOnMemory;

    // Lay the region out into rows and objects.
    slice.reserve(prefixRecords + insertedRecords + suffixRecords);
    // With the room reserved, the push_back calls below cannot throw between cloning an object and
    // noting it for discard.
    cloned.reserve(slice.capacity());
    int existing = replacedObjectsFirst;  // next kept entry of the prefix
    // Say the region covers entries 4 to 7 with one record kept on each side. The prefix then uses
    // entry 4, the suffix entry 7, and entries 5 and 6 are released at the commit.
    const int suffixFirstEntry = replacedObjectsEnd - suffixRecords;
    int at = 0;
    bool caretSet = false;
    while (at < regionLength) {
      // The data ended with the previous row, so the caret goes to the start of this one.
      if (!caretSet && at >= insertedEnd) caretRow = static_cast<int>(rowOffsets.size()), caretByte = 0, caretSet = true;
      const int rowStart = at;
      // A page break row is a single byte without a line end.
      if (region[at] == kReportPageBreak) {
        rowOffsets.push_back(rowStart);
        ++at;
        continue;
      }
      int width = 0, height = 1;
      bool text = false, objects = false;
      while (true) {
        if (at >= regionLength) {
          discard();
          return kReportInternalError;  // a row without its line end
        }
        // Tested before the CR check, so that data ending right before a line end leaves the caret
        // at the end of that row. With "ab" before, "X", a line break and "Y" inserted and "cd"
        // after, insertedEnd is 6 and the second row starts at 5, which gives row 1, byte 1.
        if (!caretSet && at == insertedEnd) {
          caretRow = static_cast<int>(rowOffsets.size()), caretByte = at - rowStart, caretSet = true;
        }
        const char c = region[at];
        if (c == '\r') break;
        if (c == kReportPageBreak) {
          discard();
          return kReportInternalError;  // a page break inside a row
        }
        if (c == kReportObjectStart) {
          ObjectEntry entry{static_cast<int32_t>(startRow + rowOffsets.size()), nullptr, ReportObjectDescriptor{}};
          bool isClone = false;
          if (at >= insertedBegin && at < insertedEnd) {
            const ReportObjectDescriptor source = CReportEditor::ReadRecord(region.data() + at);
            ReportObjectDescriptor from = source;
            HANDLE temporary = nullptr;
            // A record may carry a live object instead of a data handle. Its data is then fetched
            // into a temporary handle, which is freed as soon as the clone has been tried.
            if (!from.data && from.object) from.data = temporary = from.object->GetData();
            const int ok = from.data ? CloneObject(entry.descriptor, from) : 0;
            FreeHandle(from.kind, temporary);
            if (!ok) {
              discard();
              return from.kind == kReportPicture || from.kind == kReportTable ? kReportLowOnMemory
                                                                              : kReportInternalError;
            }
            isClone = true;
          } else {
            // Prefix records take their entries from the front of the replaced range. For the
            // suffix, slice.size() less the prefix and inserted records gives the distance from
            // suffixFirstEntry.
            const int index = at < insertedBegin ? existing++ : suffixFirstEntry + (static_cast<int>(slice.size()) -
                                                                                    prefixRecords - insertedRecords);
            entry.cache = m_objects[index].cache;
            entry.descriptor = m_objects[index].descriptor;
          }
          slice.push_back(entry);
          cloned.push_back(isClone);
          ReportObjectDescriptor written = entry.descriptor;
          // The record in the row bytes names the slot its entry will have after the commit: with
          // the first replaced entry at 4, the third object of the slice gets index 6. The data
          // handle is not stored in the bytes.
          written.index = replacedObjectsFirst + static_cast<int>(slice.size()) - 1;
          written.data = nullptr;
          CReportEditor::WriteRecord(region.data() + at, written);
          // Objects stand side by side, so widths add up while the tallest one sets the row count.
          width += GetObjectColumns(written);
          height = std::max(height, GetObjectRows(written));
          objects = true;
          at += kReportObjectRecordLength;
          continue;
        }
        // Spaces count towards the width but are neutral otherwise, so they may stand between
        // objects.
        if (c != ' ') text = true;
        ++width;
        ++at;
      }
      if ((text && objects) || width > m_maxRowWidth) {
        discard();
        return text && objects ? kReportInternalError : kReportLineTooLong;
      }
      rowOffsets.push_back(rowStart);
      at += 2;
      // The further rows an object covers get the offset just past the line end and so have length
      // zero. Three rows in height give one real row and two such entries, and code elsewhere
      // recognises group members by that zero length.
      if (objects)
        for (int k = 1; k < height; ++k) rowOffsets.push_back(at);
    }
    // Nothing follows the inserted data in the region, so the caret goes to the row after it.
    if (!caretSet) caretRow = static_cast<int>(rowOffsets.size()), caretByte = 0;

    const int newRowsInRegion = static_cast<int>(rowOffsets.size());
    // The region's old rows are counted to the end of the group, just as the new ones include the
    // zero length rows.
    const int rowChange = newRowsInRegion - (regionEndRow - startRow);
    const int newRowCount = m_rowCount + rowChange;
    if (newRowCount > m_maxRows) {
      discard();
      return kReportTooManyLines;
    }
    const int lengthChange = regionLength - (regionEnd - regionStart);
    const int objectChange = static_cast<int>(slice.size()) - (replacedObjectsEnd - replacedObjectsFirst);

    // Room in the tables and the blocks before anything changes.
    // The tables grow by their steps, and at least by half, so that
    // appending stays linear in the document's size.
    if (m_rows.capacity() < static_cast<size_t>(newRowCount) + 1)
      m_rows.reserve(std::max<size_t>(GrowCapacity((newRowCount + 1) * 8, 512) / 8, m_rows.capacity() * 3 / 2));
    // With the capacity reserved here, the insertions during the commit do not reallocate and so
    // cannot throw halfway.
    if (m_objects.capacity() < static_cast<size_t>(newObjectCount))
      m_objects.reserve(
          std::max<size_t>(GrowCapacity((newObjectCount + 1) * 48, 24) / 48 + 1, m_objects.capacity() * 3 / 2));
    const int firstBlock = startInside ? BlockOfRow(startRow) : m_blockCount - 1;
    const int lastBlock = endInside ? BlockOfRow(regionEndRow - 1) : m_blockCount - 1;
    if (firstBlock < 0 || lastBlock < firstBlock) {
      discard();
      return kReportInternalError;
    }
    const int blockStart = m_rows[m_blocks[firstBlock].firstRow].offset;
    // m_blocks also ends in an extra entry, whose firstRow is the row count, so looking at
    // lastBlock + 1 is valid for the last block too.
    const int blockEnd = m_rows[m_blocks[lastBlock + 1].firstRow].offset;
    const int newBlockBytes = (blockEnd - blockStart) + lengthChange;
    // Grows a block's buffer to hold `bytes`; false when memory runs out.
    auto makeRoom = [&](int block, int bytes) {
      if (m_blocks[block].capacity >= bytes + 2) return true;
      const int capacity = GrowCapacity(bytes, kEditBlockGrowth);
      char* grown = ReallocateBlock(m_blocks[block].buffer, capacity);
      // The block keeps its old buffer and capacity here, so the caller can still try another way
      // or give up with the document intact.
      if (!grown) return false;
      m_blocks[block].buffer = grown;
      m_blocks[block].capacity = capacity;
      return true;
    };
    // head counts the bytes of the first block before the region, tail those of the last block
    // after it. Both survive the edit.
    const int head = regionStart - blockStart, tail = blockEnd - regionEnd;
    // A region within one block is edited in its buffer. One that spans blocks is joined in a new
    // buffer, or, as a fallback, in the start block's or the end block's own buffer.
    enum class Splice { kOneBlock, kMerged, kIntoStart, kIntoEnd } splice = Splice::kOneBlock;
    char* merged = nullptr;
    if (firstBlock == lastBlock) {
      if (!makeRoom(firstBlock, newBlockBytes)) {
        discard();
        return kReportLowOnMemory;
      }
    } else {
      // Joining into a separate buffer leaves the old blocks whole, so a failed allocation costs
      // nothing.
      merged = AllocateBlock(GrowCapacity(newBlockBytes, kEditBlockGrowth));
      splice = Splice::kMerged;
      // Short of memory, a deletion still goes through inside the blocks it
      // has: the start block takes the joined rows when they fit, else the
      // end block does and the start block keeps the rows before the start.
      if (!merged && length == 0) {
        // The start block must hold head, region and tail together, the end block only region and
        // tail, so the second way can work where the first does not.
        if (newBlockBytes <= kInPlaceBlockBytes && makeRoom(firstBlock, newBlockBytes))
          splice = Splice::kIntoStart;
        else if (makeRoom(lastBlock, regionLength + tail))
          splice = Splice::kIntoEnd;
      }
      if (!merged && splice == Splice::kMerged) {
        discard();
        return kReportLowOnMemory;
      }
    }

    // Commit: nothing below can fail.
    int splitFrom = firstBlock, shiftFrom = firstBlock + 1;
    if (splice == Splice::kOneBlock) {
      char* buffer = m_blocks[firstBlock].buffer;
      // The tail moves first, since a longer region would overwrite it. Source and target may
      // overlap, which is why this is memmove. With a head of 10 and a region growing from 4 to 9
      // bytes, the tail goes from 14 to 19.
      std::memmove(buffer + head + regionLength, buffer + (regionEnd - blockStart), tail);
      std::memcpy(buffer + head, region.data(), regionLength);
    } else if (splice == Splice::kIntoEnd) {
      char* last = m_blocks[lastBlock].buffer;
      // Read while m_rows still holds the old offsets; the row table is updated further down.
      const int lastStart = m_rows[m_blocks[lastBlock].firstRow].offset;
      std::memmove(last + regionLength, last + (regionEnd - lastStart), tail);
      std::memcpy(last, region.data(), regionLength);
      // A start block left without rows goes with the blocks in between.
      const int firstGone = head > 0 ? firstBlock + 1 : firstBlock;
      for (int b = firstGone; b < lastBlock; ++b) std::free(m_blocks[b].buffer);
      m_blocks.erase(m_blocks.begin() + firstGone, m_blocks.begin() + lastBlock);
      m_blockCount -= lastBlock - firstGone;
      // After the erase this slot holds the former last block, which now begins with the region.
      // Its firstRow is set outright, so the shift below starts one block later.
      m_blocks[firstGone].firstRow = startRow;
      splitFrom = firstGone;
      shiftFrom = firstGone + 1;
    } else {
      char* joined = splice == Splice::kMerged ? merged : m_blocks[firstBlock].buffer;
      // When the start block itself takes the joined rows, its head is already in place.
      if (splice == Splice::kMerged) std::memcpy(joined, m_blocks[firstBlock].buffer, head);
      std::memcpy(joined + head, region.data(), regionLength);
      const char* last = m_blocks[lastBlock].buffer;
      const int lastStart = m_rows[m_blocks[lastBlock].firstRow].offset;
      std::memcpy(joined + head + regionLength, last + (regionEnd - lastStart), tail);
      // A merged edit replaces the start block's buffer as well, so that one is freed too;
      // otherwise it is the target and must stay.
      for (int b = splice == Splice::kMerged ? firstBlock : firstBlock + 1; b <= lastBlock; ++b)
        std::free(m_blocks[b].buffer);
      if (splice == Splice::kMerged) {
        m_blocks[firstBlock].buffer = merged;
        m_blocks[firstBlock].capacity = GrowCapacity(newBlockBytes, kEditBlockGrowth);
      }
      m_blocks.erase(m_blocks.begin() + firstBlock + 1, m_blocks.begin() + lastBlock + 1);
      m_blockCount -= lastBlock - firstBlock;
    }
    // Runs up to and including the extra entry at m_blockCount.
    for (int b = shiftFrom; b <= m_blockCount; ++b) m_blocks[b].firstRow += rowChange;

    // Objects of the replaced range go; later entries move.
    for (int i = replacedObjectsFirst + prefixRecords; i < replacedObjectsEnd - suffixRecords; ++i) {
      ReleaseObject(m_objects[i].descriptor);
      m_objects[i].cache = nullptr;
    }
    // The gap is opened or closed at the end of the replaced range, which moves the later entries
    // to their final slots before the slice is written over the range.
    if (objectChange > 0) m_objects.insert(m_objects.begin() + replacedObjectsEnd, objectChange, ObjectEntry{});
    else if (objectChange < 0)
      m_objects.erase(m_objects.begin() + replacedObjectsEnd + objectChange, m_objects.begin() + replacedObjectsEnd);
    for (size_t i = 0; i < slice.size(); ++i) {
      // The table entry carries neither index nor data handle; the index lives in the record
      // within the row bytes.
      slice[i].descriptor.index = -1;
      slice[i].descriptor.data = nullptr;
      m_objects[replacedObjectsFirst + i] = slice[i];
    }
    m_objectCount = newObjectCount;
    for (int i = replacedObjectsFirst + static_cast<int>(slice.size()); i < m_objectCount; ++i)
      m_objects[i].firstRow += rowChange;

    // Rows.
    if (rowChange > 0) m_rows.insert(m_rows.begin() + regionEndRow, rowChange, Row{0, 0});
    else if (rowChange < 0) m_rows.erase(m_rows.begin() + regionEndRow + rowChange, m_rows.begin() + regionEndRow);
    // Offsets were collected relative to the region and become absolute here.
    for (int i = 0; i < newRowsInRegion; ++i) m_rows[startRow + i] = Row{regionStart + rowOffsets[i], 0};
    // Includes the extra entry after the last row, which has to keep giving the total length.
    for (int r = startRow + newRowsInRegion; r <= newRowCount; ++r) m_rows[r].offset += lengthChange;
    m_rowCount = newRowCount;
    m_totalLength += lengthChange;
    m_blocks[m_blockCount].firstRow = m_rowCount;

    // Records after the region carry their new table index.
    if (objectChange != 0) {
      // Entries stay in the order of their records, so walking the rows forward and handing out i
      // in turn gives each record its slot. This needs the row and block tables in their new
      // state, since the row bytes are looked up through them.
      int i = replacedObjectsFirst + static_cast<int>(slice.size());
      while (i < m_objectCount) {
        const int row = m_objects[i].firstRow;
        char* bytes = MutableRowBytes(row);
        const int rowLength = GetRowTextLength(row);
        // Stops at the row's text end or when the next entry belongs to another row. Entries of
        // this row that met no record are skipped afterwards, so the outer loop moves on in any
        // case.
        for (int b = 0; bytes && b < rowLength && i < m_objectCount && m_objects[i].firstRow == row;) {
          if (bytes[b] == kReportObjectStart) {
            ReportObjectDescriptor descriptor = CReportEditor::ReadRecord(bytes + b);
            descriptor.index = i++;
            CReportEditor::WriteRecord(bytes + b, descriptor);
            b += kReportObjectRecordLength;
          } else {
            ++b;
          }
        }
        while (i < m_objectCount && m_objects[i].firstRow == row) ++i;
      }
    }
    // The edit may have made the block too large. If it cannot be split for lack of memory it
    // stays as it is, and the edit still counts as done.
    SplitBlock(splitFrom);
    NumberPages(startRow);

    // The caret was found as a byte position within the region; it is made absolute and then
    // turned into a display column. Caret and anchor coincide, so nothing is selected after an
    // edit.
    ReportPosition caret{startRow + caretRow, caretByte};
    ByteToDisplayColumn(caret);
    m_caret = m_anchor = caret;
    return kReportOk;
  } catch (const std::bad_alloc&) {
    discard();
    return kReportLowOnMemory;
  }
}

// Cuts a block into pieces at row starts and carries on with each remainder. With rows of 1000
// bytes, a block of 70000 is cut at 33000 and its remainder of 37000 again at 33000, which leaves
// 4000.
void CReportEditor::SplitBlock(int block) {
  while (block >= 0 && block < m_blockCount) {
    const int first = m_blocks[block].firstRow, next = m_blocks[block + 1].firstRow;
    const int start = m_rows[first].offset;
    if (m_rows[next].offset - start <= kBlockBytes) return;
    // Starting at the second row makes sure the old block keeps at least one row. The search takes
    // the first row that begins at or beyond the limit, so the first piece may run over by part of
    // a row.
    int split = first + 1;
    while (split < next && m_rows[split].offset - start < kBlockBytes) ++split;
    while (split < next && GetRowLength(split) == 0) ++split;  // keep a group with its first row
    // No row start is left to cut at, for example when one long row fills the block. It then stays
    // oversized.
    if (split >= next) return;
    const int bytes = m_rows[next].offset - m_rows[split].offset;
    const int capacity = GrowCapacity(bytes, kEditBlockGrowth);
    char* buffer = AllocateBlock(capacity);
    if (!buffer) return;
    try {
      // The entry goes in before the count is raised, so an exception leaves the block list as it
      // was and only the new buffer has to be freed.
      m_blocks.insert(m_blocks.begin() + block + 1, Block{buffer, split, capacity});
    } catch (const std::bad_alloc&) {
      std::free(buffer);
      return;
    }
    // The old block needs no trimming: its end is given by the firstRow of the new entry behind
    // it, and the moved bytes left in its buffer are no longer reached.
    std::memcpy(buffer, m_blocks[block].buffer + (m_rows[split].offset - start), bytes);
    ++m_blockCount;
    block += 1;
  }
}
