#pragma once
// CReportEditor: the notes and report document of an FCS document: a
// fixed-pitch grid of rows held in one byte stream (ANSI code page), split
// into storage blocks at row boundaries, with embedded objects that cover
// rectangles of cells. A row is a text row (characters, then CR LF), a
// page-break row (the single byte 12) or an object row group: a first row
// of object records (17, descriptor, 18) separated by blanks and ended by
// CR LF, followed by height - 1 continuation rows of length 0. Text and
// objects never share a row. Rows are numbered into pages of the lines per
// page; an object group moves whole to the next page unless it is taller
// than a page.
//
// Failed operations return a result code (ReportEditorError) and leave the
// document as it was.
//
// Owner: its FCS document, which creates it on first request; it owns its
// tables, blocks and every live object. Threads: the main thread.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fcs/display/report/ReportObject.h"
#include "platform/win/WinUser.h"
// Its GetObject macro renames GetObject below the same way everywhere.
#include "platform/win/gdi/WinGdi.h"

class CReportTable;

// The descriptor of an embedded object, inside its stream record and in the
// object table. Handle and pointer are as wide as the platform's, so the
// record is sizeof(ReportObjectDescriptor) + 2 bytes.
struct ReportObjectDescriptor {
  int32_t index = -1;  // in the object table; -1 before insertion and in the table's copy
  int32_t reserved = 0;
  double width = 0.0;   // columns
  double height = 0.0;  // rows
  int32_t kind = 0;     // 1 picture, 2 table
  HANDLE data = nullptr;           // metafile or global block before insertion, then null
  CReportObject* object = nullptr;  // the live object once inserted
  int32_t reserved2 = 0;
};

enum ReportObjectKind : int32_t { kReportPicture = 1, kReportTable = 2 };

// The allocation of a report document's rows and blocks.
inline constexpr const char* kReportDocumentAllocation = "report document";
inline constexpr char kReportObjectStart = 17;
inline constexpr char kReportObjectEnd = 18;
inline constexpr char kReportPageBreak = 12;
inline constexpr int kReportObjectRecordLength = static_cast<int>(sizeof(ReportObjectDescriptor)) + 2;

// Result codes of the editor's operations.
enum ReportEditorResult {
  kReportOk = 0,
  kReportInternalError = 1,
  kReportLowOnMemory = 2,
  kReportLineTooLong = 3,
  kReportTooManyLines = 4,
  kReportPrinterInUse = 5,
  kReportPrinterInit = 6,
  kReportPrinterGeneral = 7,
  kReportNothingToDo = 8,
  kReportSpoolerError = 9,
  kReportNoTempSpace = 10,
  kReportUndocumentedPrinterError = 11,
  kReportNotSupported = 12,
};

// Shows the message of a result code in a box with an OK button; 1 when
// the code means success (0 and 8), else 0.
int ReportEditorError(int code);

struct ReportPosition {
  int row = 0;
  int column = 0;
};

class CReportEditor {
 public:
  CReportEditor() = default;
  ~CReportEditor();
  CReportEditor(const CReportEditor&) = delete;
  CReportEditor& operator=(const CReportEditor&) = delete;

  // g x (floor((n + 1) / g) + 1): the capacity for n, never below n + 2.
  static int GrowCapacity(int n, int g) { return g * ((n + 1) / g + 1); }

  // The empty document: one empty text row on page 1.
  int NewDocument();
  void FreeDocument();
  // Builds the document from a stream of rows (see above; a last row
  // without CR LF gets one). Object records must not be inserted yet:
  // index -1 and the data handle set (the handle stays the caller's).
  int SetStream(const char* bytes, int length);
  // The stream of rows back, object records as inserted.
  std::vector<char> GetStream() const;

  // The descriptor of the object record at `record` (its start byte).
  static ReportObjectDescriptor ReadRecord(const char* record) {
    ReportObjectDescriptor descriptor;
    std::memcpy(&descriptor, record + 1, sizeof descriptor);
    return descriptor;
  }
  static void WriteRecord(char* record, const ReportObjectDescriptor& descriptor) {
    std::memcpy(record + 1, &descriptor, sizeof descriptor);
  }

  // Deletes the descriptor's data handle and live object and clears both.
  static void ReleaseObject(ReportObjectDescriptor& descriptor);
  // A new live object of the source's kind loaded from its data handle; 1,
  // or 0 with the target's object null.
  static int CloneObject(ReportObjectDescriptor& target, const ReportObjectDescriptor& source);
  // The size in cells: whole columns unless the fraction is 0.05 or more;
  // rows at least 3.
  static int GetObjectColumns(const ReportObjectDescriptor& descriptor);
  static int GetObjectRows(const ReportObjectDescriptor& descriptor);

  // The first row and the row after the last of the group holding row.
  void GetRowGroup(int row, int* first, int* end) const;
  int GetRowGroupIfObject(int row, int* first, int* end) const;
  int GetRowLength(int row) const;
  int GetRowTextLength(int row) const;
  int DisplayToByteColumn(ReportPosition& position) const;
  int ByteToDisplayColumn(ReportPosition& position) const;
  // The stream offset of a position and the rows and spaces it needs to
  // be filled up to.
  void PositionToOffset(const ReportPosition& position, int* offset, int* fillRows, int* fillSpaces) const;

  void NumberPages(int firstChangedRow);
  // The page count and the row after the last row with content.
  int GetPageCount(int* row = nullptr) const;
  void SetLinesPerPage(int lines);

  int GetRowCount() const { return m_rowCount; }
  int GetBlockCount() const { return m_blockCount; }
  int GetObjectCount() const { return m_objectCount; }
  int GetTotalLength() const { return m_totalLength; }
  int GetRowOffset(int row) const { return row >= 0 && row <= m_rowCount ? m_rows[row].offset : -1; }
  int GetRowPage(int row) const { return row >= 0 && row <= m_rowCount ? m_rows[row].page : -1; }
  int GetBlockFirstRow(int block) const { return block >= 0 && block <= m_blockCount ? m_blocks[block].firstRow : -1; }
  const ReportObjectDescriptor* GetObject(int index) const {
    return index >= 0 && index < m_objectCount ? &m_objects[index].descriptor : nullptr;
  }
  int GetObjectFirstRow(int index) const { return index >= 0 && index < m_objectCount ? m_objects[index].firstRow : -1; }
  // The bytes of a row (null for a row without its block).
  const char* GetRowBytes(int row) const;

  // Editing: every change replaces the selection by a byte string (text,
  // CR LF, FF and object records); see ReplaceSelection. Positions are
  // display columns; a row below 0 is the last row, a column below 0 the
  // end of its row (on an object row group: after its last object).
  int Select(HWND window, int caretRow, int caretColumn, int anchorRow, int anchorColumn, BOOL redraw);
  int MoveToEnd(HWND window, BOOL redraw);
  int InsertText(HWND window, const char* bytes, int length, BOOL redraw);
  // The editor keeps its own copy of the metafile.
  int InsertPicture(HWND window, double width, double height, HENHMETAFILE metafile, BOOL redraw);
  // The caller keeps its table; a null table does nothing.
  int InsertTable(HWND window, CReportTable* table, BOOL redraw);
  void GetSelection(ReportPosition& caret, ReportPosition& anchor) const {
    caret = m_caret;
    anchor = m_anchor;
  }
  void SetSelection(const ReportPosition& caret, const ReportPosition& anchor) {
    m_caret = caret;
    m_anchor = anchor;
  }
  // Replaces the range between caret and anchor by the bytes and leaves
  // both at the end of the inserted data. Keeps text and objects on rows of
  // their own, page breaks alone on theirs and rows within the maximum
  // width; a failure changes nothing.
  int ReplaceSelection(const char* bytes, int length);
  // Test seam: block buffers are refused once `count` more have been
  // allocated (-1: never).
  static void FailBlockAllocationsAfter(int count);

  // Screen view: the window's grid of fixed-pitch cells (pixels), scrolled
  // by whole cells; the caret kept in view.
  int Attach(HWND window);
  void SetClientSize(HWND window, const RECT& client);
  int Paint(HWND window, HDC dc);
  // cells: relative to the scroll position; null is the whole window.
  int PaintCells(HWND window, HDC dc, const RECT* cells);
  int EnsureVisible(HWND window, HDC dc, ReportPosition position, int leftMargin, int rightMargin);
  // Moves the content for a scroll position changed by (columns, rows)
  // (already stored) and paints what it uncovers.
  int ScrollCells(HWND window, HDC dc, int columns, int rows, const RECT* cells);
  void UpdateCaret(HWND window);
  void UpdateScrollBars(HWND window);
  int GetCellWidth() const { return m_cellWidth; }
  int GetCellHeight() const { return m_cellHeight; }
  int GetVisibleColumns() const { return m_visibleColumns; }
  int GetVisibleRows() const { return m_visibleRows; }

  // Printing and preview: the page keeps the screen's grid, with as many
  // cells per line and lines per page as the printer's body holds.
  int ComputePageLayout(ReportPageLayout& layout, HDC screen, HDC printer);
  int SetPrinter(HWND window, HDC printer);
  int PrintPage(HDC dc, int page, int pageCount, const ReportPageLayout& layout);
  // Pages printed + 1 to min(last page, page count) as one job.
  int PrintPages(HWND window, HDC printer, const char* jobName, int printed, int lastPage);
  int PrintAll(HWND window, HDC printer, const char* jobName);
  // The file the print jobs write (the printer is a PDF printer).
  void SetPrintOutput(const char* path);
  void GetPreviewPageRect(HWND window, RECT& page);
  int PaintPreview(HWND window, HDC dc);
  void UpdatePreviewScrollBar(HWND window);
  void SetPreviewPage(int page);
  int GetPreviewPage() const { return m_previewPage; }
  int GetPreviewPageCount() const { return m_previewPages; }
  const ReportPageLayout& GetPageLayout() const { return m_layout; }

  int m_maxRowWidth = 250;
  int m_maxRows = 99000;
  int m_maxObjects = 1000;
  int m_linesPerPage = 60;
  int m_columnsPerLine = 70;
  ReportPosition m_caret, m_anchor;
  int m_topRow = 0, m_leftColumn = 0;

 private:
  struct Row {
    int32_t offset;
    int32_t page;
  };
  struct Block {
    char* buffer;  // malloc, the bytes of the block's rows
    int32_t firstRow;
    int32_t capacity;
  };
  struct ObjectEntry {
    int32_t firstRow;
    HANDLE cache;  // drawing cache, unused
    ReportObjectDescriptor descriptor;
  };
  struct Parsed;
  static int Parse(const char* bytes, int length, const CReportEditor& limits, Parsed& out);
  // Installs parsed tables; the old ones are freed.
  void Install(Parsed& parsed);
  int BlockOfRow(int row) const;
  char* MutableRowBytes(int row);
  // Splits blocks grown past the block size (best effort: an unsplit block
  // stays valid).
  void SplitBlock(int block);
  // The display width of the first `bytes` bytes of a row.
  int DisplayColumnOfByte(int row, int byteColumn) const;
  // Repaints after an edit (screen view).
  void RedrawAfterEdit(HWND window, int firstRow, BOOL rowsChanged);
  // Display width of an object row group's first row.
  int DisplayWidth(const char* bytes, int length) const;

  // The selected display columns of a row (first row of its group).
  bool SelectedColumns(int row, int& from, int& to) const;
  // Fills cells with one colour (the cells relative to the scroll position).
  void FillCells(HDC dc, int left, int top, int right, int bottom, bool inverted) const;

  HFONT m_font = nullptr;  // the stock fixed font, not owned
  int m_cellWidth = 8, m_cellHeight = 16;  // pixels
  RECT m_client{0, 0, 0, 0};
  int m_visibleColumns = 0, m_visibleRows = 0;
  int m_caretWidth = 0, m_caretHeight = 0;
  ReportPageLayout m_layout;
  int m_previewPage = 0, m_previewPages = 1;
  double m_aspectX = 1.0, m_aspectY = 1.0;
  std::string m_printOutput;
  std::string m_editBytes;         // scratch of ReplaceSelection
  std::vector<int32_t> m_editRows;  // scratch of ReplaceSelection

  std::vector<Row> m_rows;  // m_rowCount + 1 entries (sentinel)
  std::vector<Block> m_blocks;  // m_blockCount + 1 entries (sentinel)
  std::vector<ObjectEntry> m_objects;
  int m_rowCount = 0, m_blockCount = 0, m_objectCount = 0, m_totalLength = 0;
};
