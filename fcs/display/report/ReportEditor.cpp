/*
 * Turns a report byte stream into rows, blocks of bytes and owned picture or table objects, then
 * answers position and page questions about them. Parse builds a whole document in a Parsed and
 * Install swaps it in, so a failed load leaves the current document alone. The gap from one row's
 * offset to the next tells what the row is: 0 for a further row of an object, 1 for a page break,
 * 2 or more for a line with its CR LF. A closing extra row and block supply that gap for the last
 * entries.
 */
#include "fcs/display/report/ReportEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dataserver/foundation/SafeString.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/report/ReportPicture.h"
#include "fcs/display/report/ReportTable.h"
#include "platform/base/AllocationFaults.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/MessageBox.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr int kRowGrowth = 512, kBlockGrowth = 4096, kTableGrowth = 24;

// Rounds up to whole cells but forgives a fraction under 0.05: 4.02 takes 4 cells, 4.2 takes 5.
int CellsOf(double size) {
  const double whole = std::floor(size);
  return static_cast<int>(size - whole < 0.05 ? whole : whole + 1);
}

ReportObjectDescriptor ReadDescriptor(const char* record) {
  ReportObjectDescriptor descriptor;
  // Skips the start marker. A record can sit at any byte offset, so it is copied out rather than
  // read through a possibly misaligned pointer.
  std::memcpy(&descriptor, record + 1, sizeof descriptor);
  return descriptor;
}

}  // namespace

// Returns 1 for the two codes that need no message and 0 otherwise. Codes outside the table return
// 0 without showing a box.
int ReportEditorError(int code) {
  static constexpr UINT kMessages[13] = {0,
                                         IDS_FCS_INTERNAL_PROGRAM_ERROR,
                                         IDS_FCS_LOW_ON_MEMORY,
                                         IDS_REPORT_LINE_TOO_LONG,
                                         IDS_REPORT_TOO_MANY_LINES,
                                         IDS_REPORT_PRINTER_IN_USE,
                                         IDS_REPORT_PRINTER_INIT,
                                         IDS_REPORT_PRINTER_GENERAL,
                                         0,
                                         IDS_REPORT_PRINTER_SPOOLER,
                                         IDS_REPORT_NO_TEMP_SPACE,
                                         IDS_REPORT_PRINTER_UNDOCUMENTED,
                                         IDS_REPORT_NOT_SUPPORTED};
  if (code == kReportOk || code == kReportNothingToDo) return 1;
  if (code < 0 || code > 12) return 0;
  CSafeString text;
  MessageBoxA(nullptr, text.LoadString(kMessages[code]) ? static_cast<const char*>(text) : "Out of memory", nullptr,
              MB_OK);
  return 0;
}

// Owns the half-built document until Install swaps it out, so an early return from Parse releases
// what was made so far. descriptor.data needs no release here because CloneObject leaves it null.
struct CReportEditor::Parsed {
  std::vector<char> stream;
  std::vector<Row> rows;
  std::vector<Block> blocks;
  std::vector<ObjectEntry> objects;
  ~Parsed() {
    for (Block& block : blocks) std::free(block.buffer);
    for (ObjectEntry& entry : objects) delete entry.descriptor.object;
  }
};

CReportEditor::~CReportEditor() { FreeDocument(); }

void CReportEditor::ReleaseObject(ReportObjectDescriptor& descriptor) {
  if (descriptor.data) {
    // The kind decides how the handle is released: a picture holds an enhanced metafile, anything
    // else global memory.
    if (descriptor.kind == kReportPicture) DeleteEnhMetaFile(static_cast<HENHMETAFILE>(descriptor.data));
    else GlobalFree(static_cast<HGLOBAL>(descriptor.data));
    descriptor.data = nullptr;
  }
  delete descriptor.object;
  descriptor.object = nullptr;
}

// Builds a new object from source.data; target keeps that object and a null data handle. An
// unknown kind, a failed allocation or a refused SetData returns 0 with target.object null.
int CReportEditor::CloneObject(ReportObjectDescriptor& target, const ReportObjectDescriptor& source) {
  target.width = source.width;
  target.height = source.height;
  target.kind = source.kind;
  target.data = nullptr;
  target.object = nullptr;
  CReportObject* object = nullptr;
  if (source.kind == kReportPicture) object = new (std::nothrow) CReportPicture;
  else if (source.kind == kReportTable) object = new (std::nothrow) CReportTable;
  if (!object || !object->SetData(source.data)) {
    delete object;
    return 0;
  }
  object->m_width = source.width;
  object->m_height = source.height;
  target.object = object;
  return 1;
}

int CReportEditor::GetObjectColumns(const ReportObjectDescriptor& descriptor) {
  return CellsOf(descriptor.object ? descriptor.object->m_width : descriptor.width);
}

// A height of 1.2 still takes 3 rows. GetRowGroupIfObject recognises an object by the zero-length
// row after its line, so a one-row object would pass for text.
int CReportEditor::GetObjectRows(const ReportObjectDescriptor& descriptor) {
  return CellsOf(std::max(descriptor.object ? descriptor.object->m_height : descriptor.height, 3.0));
}

void CReportEditor::FreeDocument() {
  for (ObjectEntry& entry : m_objects) {
    ReleaseObject(entry.descriptor);
    entry.cache = nullptr;
  }
  for (Block& block : m_blocks) std::free(block.buffer);
  m_objects.clear();
  m_blocks.clear();
  m_rows.clear();
  m_rowCount = m_blockCount = m_objectCount = m_totalLength = 0;
  m_caret = m_anchor = ReportPosition{};
  m_topRow = m_leftColumn = 0;
}

int CReportEditor::NewDocument() { return SetStream("\r\n", 2); }

// Works on its own copy of the bytes because object records are rewritten in place. A negative
// length counts as empty, and an exception comes back as kReportLowOnMemory.
int CReportEditor::Parse(const char* bytes, int length, const CReportEditor& limits, Parsed& out) {
  try {
    yrel::platform::CheckAllocation(kReportDocumentAllocation);
    out.stream.assign(bytes, bytes + std::max(length, 0));
    const int n0 = static_cast<int>(out.stream.size());
    const bool ends = n0 >= 2 && out.stream[n0 - 2] == '\r' && out.stream[n0 - 1] == '\n';
    // The scan below needs a terminator to stop at, so a final line without one gains CR LF and
    // empty input becomes one blank line.
    if (n0 == 0 || (!ends && out.stream[n0 - 1] != kReportPageBreak)) out.stream.insert(out.stream.end(), {'\r', '\n'});
    const int n = static_cast<int>(out.stream.size());
    out.rows.reserve(GrowCapacity(64, kRowGrowth));
    out.objects.reserve(GrowCapacity(96, kTableGrowth));
    char* s = out.stream.data();
    for (int i = 0; i < n;) {
      if (s[i] == kReportPageBreak) {
        out.rows.push_back(Row{i, 0});
        ++i;
      } else {
        int j = i, width = 0, height = 1;
        bool text = false, objects = false;
        while (true) {
          if (j >= n) return kReportInternalError;
          if (s[j] == '\r' && j + 1 < n && s[j + 1] == '\n') break;
          if (s[j] == kReportObjectStart) {
            if (j + kReportObjectRecordLength > n || s[j + kReportObjectRecordLength - 1] != kReportObjectEnd)
              return kReportInternalError;
            ReportObjectDescriptor source = ReadDescriptor(s + j);
            // An incoming record must have index -1 and raw data. The rewritten record has the
            // reverse: a slot number and null data.
            if (source.index != -1 || !source.data) return kReportInternalError;
            if (static_cast<int>(out.objects.size()) >= limits.m_maxObjects) return kReportLowOnMemory;
            // The entry joins the list before the clone is made, so Parsed can delete the object
            // if a later line fails.
            out.objects.push_back(ObjectEntry{static_cast<int32_t>(out.rows.size()), nullptr, ReportObjectDescriptor{}});
            if (!CloneObject(out.objects.back().descriptor, source)) return kReportLowOnMemory;
            ReportObjectDescriptor inserted = out.objects.back().descriptor;
            // The record now carries its slot and the live object pointer, which lets the column
            // methods get an object's width from the row bytes alone.
            inserted.index = static_cast<int32_t>(out.objects.size()) - 1;
            std::memcpy(s + j + 1, &inserted, sizeof inserted);
            width += GetObjectColumns(inserted);
            height = std::max(height, GetObjectRows(inserted));
            objects = true;
            j += kReportObjectRecordLength;
            continue;
          }
          if (s[j] == kReportPageBreak || s[j] == '\r' || s[j] == '\n' || s[j] == kReportObjectEnd)
            return kReportInternalError;
          // Spaces do not count as text, so they may stand between objects on one line.
          if (s[j] != ' ') text = true;
          ++width;
          ++j;
        }
        if (objects && text) return kReportInternalError;
        if (width > limits.m_maxRowWidth) return kReportLineTooLong;
        out.rows.push_back(Row{i, 0});
        i = j + 2;
        // The extra rows share the offset just past the line, which gives them length 0. A 40-byte
        // object line at offset 0 with height 3 gives offsets 0, 42, 42, and the next line also
        // starts at 42.
        if (objects)
          for (int k = 1; k < height; ++k) out.rows.push_back(Row{i, 0});
      }
      if (static_cast<int>(out.rows.size()) > limits.m_maxRows) return kReportTooManyLines;
    }
    out.rows.push_back(Row{n, 0});
    // Blocks of whole rows, a new one when the next row would not fit.
    const int rowCount = static_cast<int>(out.rows.size()) - 1;
    int first = 0;
    while (first < rowCount) {
      // A block takes at least one row, so a line over 4096 bytes still gets a block. If it has
      // 5000 bytes and 3 rows, the size test stops at end = 1 and the equal-offset loop moves end
      // to 3; otherwise the next block would begin inside the object.
      int end = first + 1;
      while (end < rowCount && out.rows[end + 1].offset - out.rows[first].offset <= kBlockGrowth) ++end;
      while (end < rowCount && out.rows[end + 1].offset == out.rows[end].offset) ++end;  // continuation rows
      const int bytesInBlock = out.rows[end].offset - out.rows[first].offset;
      const int capacity = GrowCapacity(bytesInBlock, kBlockGrowth);
      char* buffer = static_cast<char*>(std::malloc(capacity));
      if (!buffer) return kReportLowOnMemory;
      std::memcpy(buffer, s + out.rows[first].offset, bytesInBlock);
      out.blocks.push_back(Block{buffer, first, capacity});
      first = end;
    }
    out.blocks.push_back(Block{nullptr, rowCount, 0});
    return kReportOk;
  } catch (...) {
    return kReportLowOnMemory;
  }
}

void CReportEditor::Install(Parsed& parsed) {
  // Must come before the swaps: it empties the members, so parsed receives empty lists and its
  // destructor frees nothing that is now in use.
  FreeDocument();
  m_rows.swap(parsed.rows);
  m_blocks.swap(parsed.blocks);
  m_objects.swap(parsed.objects);
  m_rowCount = static_cast<int>(m_rows.size()) - 1;
  m_blockCount = static_cast<int>(m_blocks.size()) - 1;
  m_objectCount = static_cast<int>(m_objects.size());
  m_totalLength = static_cast<int>(parsed.stream.size());
  for (ObjectEntry& entry : m_objects) entry.descriptor.index = -1;
  if (!m_rows.empty()) m_rows[0].page = 1;
  NumberPages(0);
}

// Null bytes are accepted with length 0 and load one blank line. Success also resets caret, anchor
// and scroll position through FreeDocument.
int CReportEditor::SetStream(const char* bytes, int length) {
  if (!bytes && length > 0) return kReportInternalError;
  Parsed parsed;
  const int result = Parse(bytes ? bytes : "", length, *this, parsed);
  if (result != kReportOk) return result;
  Install(parsed);
  return kReportOk;
}

// Records come out as stored, with slot numbers, null data and pointers to objects the editor
// still owns. Parse refuses such records as input.
std::vector<char> CReportEditor::GetStream() const {
  std::vector<char> stream;
  for (int b = 0; b < m_blockCount; ++b) {
    const int bytes = m_rows[m_blocks[b + 1].firstRow].offset - m_rows[m_blocks[b].firstRow].offset;
    stream.insert(stream.end(), m_blocks[b].buffer, m_blocks[b].buffer + bytes);
  }
  return stream;
}

int CReportEditor::BlockOfRow(int row) const {
  if (row < 0 || row >= m_rowCount || m_blockCount <= 0) return -1;
  int low = 0, high = m_blockCount - 1;
  while (low < high) {
    // Rounding up keeps the search moving: with low 0 and high 1, mid is 1. Rounding down would
    // give 0, and low = mid would repeat forever.
    const int mid = (low + high + 1) / 2;
    if (m_blocks[mid].firstRow <= row) low = mid;
    else high = mid - 1;
  }
  return low;
}

// The pointer leads into the block's buffer, has no closing zero and lasts until the document is
// freed or replaced. Take the size from GetRowLength.
const char* CReportEditor::GetRowBytes(int row) const {
  const int block = BlockOfRow(row);
  if (block < 0 || !m_blocks[block].buffer) return nullptr;
  return m_blocks[block].buffer + (m_rows[row].offset - m_rows[m_blocks[block].firstRow].offset);
}

int CReportEditor::GetRowLength(int row) const {
  return row >= 0 && row < m_rowCount ? m_rows[row + 1].offset - m_rows[row].offset : 0;
}

int CReportEditor::GetRowTextLength(int row) const { return std::max(0, GetRowLength(row) - 2); }

void CReportEditor::GetRowGroup(int row, int* first, int* end) const { GetRowGroupIfObject(row, first, end); }

// For an object on rows 4 to 6, each of those rows gives first 4 and end 7. Any other row gives
// itself and row + 1, with result 0.
int CReportEditor::GetRowGroupIfObject(int row, int* first, int* end) const {
  const bool object = row >= 0 && row < m_rowCount &&
                      (GetRowLength(row) == 0 || (row + 1 < m_rowCount && GetRowLength(row + 1) == 0));
  int a = row, b = row + 1;
  if (object) {
    while (a > 0 && GetRowLength(a) == 0) --a;
    b = a + 1;
    while (b < m_rowCount && GetRowLength(b) == 0) ++b;
  }
  if (first) *first = a;
  if (end) *end = b;
  return object ? 1 : 0;
}

// Only object lines need converting, since elsewhere a column is already a byte index. The row
// moves to the group's first row, which holds the bytes.
int CReportEditor::DisplayToByteColumn(ReportPosition& position) const {
  int first = 0;
  if (!GetRowGroupIfObject(position.row, &first, nullptr)) return kReportOk;
  position.row = first;
  const char* bytes = GetRowBytes(first);
  if (!bytes) return kReportInternalError;
  const int length = GetRowTextLength(first);
  if (GetRowLength(first) == 1) {
    position.column = 0;
    return kReportOk;
  }
  int column = 0, b = 0;
  while (b < length) {
    if (bytes[b] == kReportObjectStart) {
      const int width = GetObjectColumns(ReadDescriptor(bytes + b));
      if (position.column < column + width) {
        // The nearer edge wins: in an object 10 columns wide, offset 5 lands before the record and
        // offset 6 after it.
        position.column = position.column - column > width / 2.0 ? b + kReportObjectRecordLength : b;
        return kReportOk;
      }
      column += width;
      b += kReportObjectRecordLength;
    } else {
      if (position.column == column) {
        position.column = b;
        return kReportOk;
      }
      ++column;
      ++b;
    }
  }
  // Past the end of the line the overshoot is kept: 2 columns beyond the last object become 2
  // bytes beyond the text.
  position.column = b + (position.column - column);
  return kReportOk;
}

int CReportEditor::ByteToDisplayColumn(ReportPosition& position) const {
  int first = 0;
  if (!GetRowGroupIfObject(position.row, &first, nullptr)) return kReportOk;
  position.row = first;
  const char* bytes = GetRowBytes(first);
  if (!bytes) return kReportInternalError;
  if (GetRowLength(first) == 1) {
    position.column = m_leftColumn;
    return kReportOk;
  }
  const int length = GetRowTextLength(first);
  int column = 0, b = 0;
  while (b < length && b < position.column) {
    if (bytes[b] == kReportObjectStart) {
      column += GetObjectColumns(ReadDescriptor(bytes + b));
      b += kReportObjectRecordLength;
    } else {
      ++column;
      ++b;
    }
  }
  // A byte column inside a record has already been stepped over, so it maps to the object's right
  // edge; the max stops the negative remainder from pulling it back.
  position.column = column + std::max(0, position.column - b);
  return kReportOk;
}

// Splits a position into a stream offset plus the blank rows and spaces needed to reach it. Column
// 5 on a row holding abc gives the row's offset + 3 and 2 spaces. The row must not be negative, as
// it indexes m_rows directly.
void CReportEditor::PositionToOffset(const ReportPosition& position, int* offset, int* fillRows,
                                     int* fillSpaces) const {
  int at = m_totalLength, rows = 0, spaces = std::max(position.column, 0);
  if (position.row >= m_rowCount) {
    rows = position.row - m_rowCount;
  } else if (GetRowLength(position.row) == 1) {
    at = m_rows[position.row].offset;
  } else {
    const int text = GetRowTextLength(position.row);
    at = m_rows[position.row].offset + std::min(std::max(position.column, 0), text);
    spaces = std::max(0, position.column - text);
  }
  if (offset) *offset = at;
  if (fillRows) *fillRows = rows;
  if (fillSpaces) *fillSpaces = spaces;
}

void CReportEditor::SetLinesPerPage(int lines) {
  if (lines < 1 || lines == m_linesPerPage) return;
  m_linesPerPage = lines;
  NumberPages(0);
}

void CReportEditor::NumberPages(int firstChangedRow) {
  if (m_rowCount <= 0) return;
  const int lines = std::max(m_linesPerPage, 1);
  // Starts one row before the change and backs up to the top of that page, because the line
  // counter has to be rebuilt from a page start.
  int row = std::clamp(firstChangedRow - 1, 0, m_rowCount - 1);
  while (row > 0 && m_rows[row - 1].page == m_rows[row].page) --row;
  int page = std::max<int>(m_rows[row].page, 1), counter = -1;
  int groupFirst = -1;  // first row of the object group being numbered
  for (; row < m_rowCount; ++row) {
    const int length = m_rows[row + 1].offset - m_rows[row].offset;
    if (length >= 2) {
      if (++counter >= lines) {
        ++page;
        counter = 0;
      }
      m_rows[row].page = page;
      groupFirst = row;
    } else if (length == 1) {
      m_rows[row].page = page;
      // Fills the page, so the next line's increment reaches the limit and opens a new one.
      counter = lines - 1;
      groupFirst = -1;
    } else {
      m_rows[row].page = page;
      if (++counter >= lines) {
        // With no known first row, the page began partway through an object, so the group counts
        // as a full page and is split.
        const int groupRows = groupFirst >= 0 ? row - groupFirst + 1 : lines;
        ++page;
        if (groupRows >= lines) {
          counter = 0;
          m_rows[row].page = page;
        } else {
          // A group shorter than a page moves over whole. With 10 lines per page and a 3-row
          // object starting on the ninth line, its third row overflows, all three get the new
          // page, and counter becomes 2.
          for (int r = groupFirst; r <= row; ++r) m_rows[r].page = page;
          counter = groupRows - 1;
        }
      }
    }
  }
  // GetPageCount reads this closing row when the last real row is not blank.
  m_rows[m_rowCount].page = m_rows[m_rowCount - 1].page;
}

int CReportEditor::GetPageCount(int* row) const {
  if (m_rowCount <= 0) {
    if (row) *row = 0;
    return 1;
  }
  // Trailing blank lines and page breaks are skipped; row receives the first of them, or
  // m_rowCount if there are none.
  int r = m_rowCount;
  while (r > 0 && (GetRowLength(r - 1) == 1 || GetRowLength(r - 1) == 2)) --r;
  if (row) *row = r;
  return std::max<int>(m_rows[r].page, 1);
}
