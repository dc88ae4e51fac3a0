// The report document model: its row, block, page and object tables, the
// object sizes in cells, paging with page breaks and object groups, the
// limits (a refused stream leaves the document as it was) and the editor's
// messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/report/ReportTable.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace {

// With an empty text each row is just a line end, which gives many rows from few bytes.
std::string Rows(int count, const char* text = "line") {
  std::string s;
  for (int i = 0; i < count; ++i) s += std::string(text) + "\r\n";
  return s;
}

// A table object's record before insertion: its data block is kept by the
// holder, which frees it.
class TableRecord {
 public:
  // GetData returns a block that outlives the local table, so this holder has to free it. The
  // descriptor carries the same handle, so the holder must live until the stream with its record
  // has been loaded.
  TableRecord(double width, double height, const char* cell = "x") {
    CReportTable table;
    table.SetSize(1, 1);
    table.SetCell(0, 0, cell);
    m_data = table.GetData();
    m_descriptor.width = width;
    m_descriptor.height = height;
    m_descriptor.kind = kReportTable;
    m_descriptor.data = m_data;
  }
  ~TableRecord() { GlobalFree(static_cast<HGLOBAL>(m_data)); }
  // A record is the start byte, the descriptor's raw memory and the end byte. It holds the value
  // of the data handle and not the data itself, so several records from one holder would share one
  // block.
  std::string Bytes() const {
    std::string record(1, kReportObjectStart);
    record.append(reinterpret_cast<const char*>(&m_descriptor), sizeof m_descriptor);
    record += kReportObjectEnd;
    return record;
  }
  const ReportObjectDescriptor& descriptor() const { return m_descriptor; }

 private:
  HANDLE m_data = nullptr;
  ReportObjectDescriptor m_descriptor;
};

// The size comes from the string object, because records may contain null bytes.
int Set(CReportEditor& editor, const std::string& stream) {
  return editor.SetStream(stream.data(), static_cast<int>(stream.size()));
}

TEST(ReportEditor, ANewDocumentIsOneEmptyRowOnPageOne) {
  CReportEditor editor;
  ASSERT_EQ(editor.NewDocument(), kReportOk);
  EXPECT_EQ(editor.GetRowCount(), 1);
  EXPECT_EQ(editor.GetTotalLength(), 2);
  EXPECT_EQ(editor.GetBlockCount(), 1);
  EXPECT_EQ(editor.GetObjectCount(), 0);
  EXPECT_EQ(editor.GetRowPage(0), 1);
  EXPECT_EQ(editor.GetRowOffset(1), 2) << "the sentinel";
  EXPECT_EQ(editor.GetPageCount(), 1);
  EXPECT_EQ(std::string(editor.GetRowBytes(0), 2), "\r\n");
}

TEST(ReportEditor, CapacitiesGrowInWholeSteps) {
  struct Case {
    int n, g, capacity;
  } cases[] = {{16, 512, 512}, {511, 512, 1024}, {96, 24, 120}, {0, 4096, 4096}, {4094, 4096, 4096}, {4095, 4096, 8192}};
  // The result is the smallest multiple of g that is at least n + 2. So 511 with step 512 needs
  // 513 and gets 1024, 96 with step 24 needs 98 and gets 120, and 4094 with step 4096 still fits
  // exactly.
  for (const Case& c : cases) {
    EXPECT_EQ(CReportEditor::GrowCapacity(c.n, c.g), c.capacity) << c.n << " " << c.g;
    EXPECT_GE(CReportEditor::GrowCapacity(c.n, c.g), c.n + 2);
  }
}

TEST(ReportEditor, ObjectsCoverWholeCellsAndAtLeastThreeRows) {
  struct Case {
    double width, height;
    int columns, rows;
  } cases[] = {{12.03, 5.0, 12, 5}, {12.06, 5.0, 13, 5}, {4.0, 1.0, 4, 3}, {0.5, 7.049, 1, 7}, {2.99, 7.06, 3, 8}};
  // Sizes are rounded up, but a tiny excess is ignored: 12.03 stays at 12 columns while 12.06
  // takes 13, and 7.049 stays at 7 rows while 7.06 takes 8. A height of 1.0 is raised to the
  // minimum of 3 rows; a width has no such minimum beyond one column.
  for (const Case& c : cases) {
    ReportObjectDescriptor d;
    d.width = c.width;
    d.height = c.height;
    EXPECT_EQ(CReportEditor::GetObjectColumns(d), c.columns) << c.width;
    EXPECT_EQ(CReportEditor::GetObjectRows(d), c.rows) << c.height;
  }
}

TEST(ReportEditor, SixtyRowsFillAPageAndAPageBreakEndsIt) {
  CReportEditor editor;
  // Rows count from 0 and pages from 1, so 60 rows to a page put rows 0 to 59 on page 1 and row 60
  // on page 2.
  ASSERT_EQ(Set(editor, Rows(61)), kReportOk);
  EXPECT_EQ(editor.GetRowPage(59), 1);
  EXPECT_EQ(editor.GetRowPage(60), 2);
  EXPECT_EQ(editor.GetPageCount(), 2);
  // Nine rows and the break end page 1 after ten rows. The break's row is the one byte "\f"
  // without a line end.
  ASSERT_EQ(Set(editor, Rows(9) + "\f" + Rows(5)), kReportOk);
  EXPECT_EQ(editor.GetRowLength(9), 1);
  EXPECT_EQ(editor.GetRowPage(9), 1) << "the break stays on its page";
  EXPECT_EQ(editor.GetRowPage(10), 2);
  // These are 121 rows: 120 fill two pages and the empty one is alone on the third.
  ASSERT_EQ(Set(editor, Rows(120) + "\r\n"), kReportOk);
  EXPECT_EQ(editor.GetRowPage(119), 2);
  int row = 0;
  EXPECT_EQ(editor.GetPageCount(&row), 3) << "the trailing empty row starts page 3";
  EXPECT_EQ(row, 120);
  // With 30 rows to a page, row 119 is the last of page 4.
  editor.SetLinesPerPage(30);
  EXPECT_EQ(editor.GetRowPage(119), 4) << "all pages numbered again";
}

TEST(ReportEditor, AnObjectGroupMovesWholeToTheNextPageUnlessItIsTallerThanAPage) {
  TableRecord tall(12, 20), taller(12, 70);
  CReportEditor editor;
  // The group's first row is row 50 of page 1; 20 rows do not fit.
  ASSERT_EQ(Set(editor, Rows(49) + tall.Bytes() + "\r\n" + Rows(3)), kReportOk);
  // Rows 0 to 48 are text, 49 to 68 the group and 69 to 71 text again. The group would need rows
  // up to 69 of a 60-row page, so page 1 ends early, after row 48.
  EXPECT_EQ(editor.GetRowCount(), 49 + 20 + 3);
  EXPECT_EQ(editor.GetObjectCount(), 1);
  EXPECT_EQ(editor.GetRowPage(48), 1);
  for (int r = 49; r < 69; ++r) EXPECT_EQ(editor.GetRowPage(r), 2) << r;
  int first = 0, end = 0;
  // A row in the middle of a group finds the whole group. The end is exclusive, so 69 is the first
  // row after it.
  EXPECT_TRUE(editor.GetRowGroupIfObject(60, &first, &end));
  EXPECT_EQ(first, 49);
  EXPECT_EQ(end, 69);
  EXPECT_FALSE(editor.GetRowGroupIfObject(70, &first, &end));
  EXPECT_EQ(editor.GetObjectFirstRow(0), 49);
  // 70 rows from the top of a page are split at the page end.
  ASSERT_EQ(Set(editor, taller.Bytes() + "\r\n"), kReportOk);
  // Moving this group would not help, since 70 rows fit on no page. It fills rows 0 to 59 and
  // continues with ten rows on page 2.
  EXPECT_EQ(editor.GetRowPage(59), 1);
  EXPECT_EQ(editor.GetRowPage(60), 2);
  EXPECT_EQ(editor.GetRowPage(69), 2);
}

TEST(ReportEditor, RowsLieInBlocksAtTheirOffsets) {
  CReportEditor editor;
  std::string stream;
  for (int i = 0; i < 1000; ++i) stream += "row " + std::to_string(i) + std::string(30, '.') + "\r\n";
  ASSERT_EQ(Set(editor, stream), kReportOk);
  EXPECT_GT(editor.GetBlockCount(), 8);
  EXPECT_EQ(editor.GetBlockFirstRow(editor.GetBlockCount()), 1000) << "the sentinel";
  // Reading back each row also covers the rows at the block borders, without the test having to
  // know where those lie.
  for (int i = 0; i < 1000; ++i) {
    const std::string expected = "row " + std::to_string(i) + std::string(30, '.') + "\r\n";
    ASSERT_EQ(std::string(editor.GetRowBytes(i), editor.GetRowLength(i)), expected) << i;
  }
  const std::vector<char> back = editor.GetStream();
  EXPECT_EQ(std::string(back.begin(), back.end()), stream);
}

TEST(ReportEditor, AStreamBeyondTheLimitsIsRefusedAndTheDocumentKept) {
  TableRecord a(5, 3), b(5, 3);
  struct Case {
    std::string stream;
    int code;
    int maxObjects;
  } cases[] = {
      {std::string(251, 'x') + "\r\n", kReportLineTooLong, 1000},
      {Rows(99001, ""), kReportTooManyLines, 1000},
      {a.Bytes() + " " + b.Bytes() + "\r\n", kReportLowOnMemory, 1},
      {"text " + a.Bytes() + "\r\n", kReportInternalError, 1000},
      {std::string("\x11 broken\r\n"), kReportInternalError, 1000},
  };
  for (const Case& c : cases) {
    CReportEditor editor;
    // The object limit is set before the first load. The stream kept there has no objects, so only
    // the second load can run into it.
    editor.m_maxObjects = c.maxObjects;
    ASSERT_EQ(Set(editor, Rows(3, "kept")), kReportOk);
    // In the third case two objects meet a limit of one. In the fourth, text and an object share a
    // row, which is refused, while a space between two objects is allowed.
    EXPECT_EQ(Set(editor, c.stream), c.code);
    EXPECT_EQ(editor.GetRowCount(), 3);
    EXPECT_EQ(std::string(editor.GetRowBytes(2), 6), "kept\r\n");
    EXPECT_EQ(editor.GetObjectCount(), 0);
  }
  CReportEditor wide;
  EXPECT_EQ(Set(wide, std::string(250, 'x') + "\r\n"), kReportOk) << "250 columns fit";
}

TEST(ReportEditor, InsertedObjectsAreLiveCopiesOwnedByTheDocument) {
  TableRecord record(10.0, 4.0, "42");
  CReportEditor editor;
  ASSERT_EQ(Set(editor, "head\r\n" + record.Bytes() + "\r\n"), kReportOk);
  const ReportObjectDescriptor* table = editor.GetObject(0);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->kind, kReportTable);
  ASSERT_NE(table->object, nullptr);
  // The entry in the object table is marked with -1, whereas the record in the stream carries the
  // position of that entry, 0 here. The data handle is null because the live object has taken its
  // place.
  EXPECT_EQ(table->index, -1) << "the table's copy";
  EXPECT_EQ(table->data, nullptr);
  EXPECT_STREQ(static_cast<CReportTable*>(table->object)->GetCell(0, 0), "42");
  EXPECT_DOUBLE_EQ(table->object->m_width, 10.0);
  // The record in the stream points at the same object with its index.
  ReportObjectDescriptor inStream;
  // The descriptor starts one byte into the row, behind the start mark, so it may be misaligned.
  // Copying it out avoids reading it through a pointer.
  std::memcpy(&inStream, editor.GetRowBytes(1) + 1, sizeof inStream);
  EXPECT_EQ(inStream.index, 0);
  EXPECT_EQ(inStream.object, table->object);
  // One text row and the 4 rows of the table's height.
  EXPECT_EQ(editor.GetRowCount(), 1 + 4);
  ReportObjectDescriptor clone;
  EXPECT_FALSE(CReportEditor::CloneObject(clone, ReportObjectDescriptor{})) << "no kind";
  EXPECT_EQ(clone.object, nullptr);
}

TEST(ReportEditor, DisplayColumnsCountAnObjectAsItsWidth) {
  TableRecord left(10, 3), right(6, 3);
  CReportEditor editor;
  ASSERT_EQ(Set(editor, "text\r\n" + left.Bytes() + " " + right.Bytes() + "\r\n"), kReportOk);
  // With R for the record length, the row's bytes are the left object at 0, the space at R and the
  // right object from R + 1 up to 2R + 1. On the display they start at columns 0, 10 and 11, and
  // the row ends at 17.
  const int record = kReportObjectRecordLength;
  struct Case {
    int row, display, byte;
  } cases[] = {
      {1, 0, 0},  {1, 5, 0},  {1, 6, record},          {1, 10, record},         {1, 11, record + 1},
      {1, 14, record + 1}, {1, 15, 2 * record + 1}, {1, 18, 2 * record + 2}, {2, 3, 0},
      {0, 3, 3},  {9, 7, 7},
  };
  // A column inside an object goes to its nearer side, and the exact middle counts as the left
  // one: column 5 of 10 gives byte 0, column 6 gives R. Column 18, one past the row's end, stays
  // one past it as 2R + 2. A row beyond the document is left unchanged.
  for (const Case& c : cases) {
    ReportPosition p{c.row, c.display};
    ASSERT_EQ(editor.DisplayToByteColumn(p), kReportOk);
    EXPECT_EQ(p.column, c.byte) << c.row << " " << c.display;
    EXPECT_EQ(p.row, c.row == 2 ? 1 : c.row) << "a continuation row moves to its group's first row";
  }
  struct Back {
    int byte, display;
  } back[] = {{0, 0}, {record, 10}, {record + 1, 11}, {2 * record + 1, 17}, {2 * record + 3, 19}};
  // The way back adds the widths up: byte 2R + 1 is 10 + 1 + 6 = 17, and two bytes further on is
  // 19.
  for (const Back& c : back) {
    ReportPosition p{1, c.byte};
    ASSERT_EQ(editor.ByteToDisplayColumn(p), kReportOk);
    EXPECT_EQ(p.column, c.display) << c.byte;
  }
}

TEST(ReportEditor, PositionsBeyondTheTextNeedFillingUp) {
  CReportEditor editor;
  ASSERT_EQ(Set(editor, "abc\r\n\f" + Rows(1, "de")), kReportOk);
  struct Case {
    int row, column, offset, rows, spaces;
  } cases[] = {
      {0, 1, 1, 0, 0}, {0, 7, 3, 0, 4}, {1, 2, 5, 0, 2}, {2, 1, 7, 0, 0}, {3, 0, 10, 0, 0}, {5, 3, 10, 2, 3},
  };
  // The rows start at offsets 0, 5 and 6, and the document ends at 10. Position {0, 7} stops at
  // offset 3, behind "abc", and lacks 4 spaces. Position {5, 3} is 2 rows past the empty position
  // after the last row, so it needs 2 rows and 3 spaces at offset 10. A page break has no text, so
  // each column on it is a missing space.
  for (const Case& c : cases) {
    // The start value -1 is no valid result, so an output that was not written shows up.
    int offset = -1, rows = -1, spaces = -1;
    editor.PositionToOffset(ReportPosition{c.row, c.column}, &offset, &rows, &spaces);
    EXPECT_EQ(offset, c.offset) << c.row << " " << c.column;
    EXPECT_EQ(rows, c.rows) << c.row << " " << c.column;
    EXPECT_EQ(spaces, c.spaces) << c.row << " " << c.column;
  }
  EXPECT_EQ(editor.GetRowTextLength(1), 0) << "a page break";
  EXPECT_EQ(editor.GetRowTextLength(2), 2);
  EXPECT_EQ(editor.GetRowTextLength(3), 0) << "beyond the document";
}

TEST(ReportEditor, ResultCodesShowTheirMessagesAndTellSuccess) {
  yrel::platform::TakeUiCalls();
  // The message boxes get a prepared answer, so the test does not wait for a user. Calls recorded
  // earlier are taken away first and cannot be counted here.
  yrel::platform::AnswerEveryCall(IDOK);
  struct Case {
    int code, success;
    const char* text;  // null: no box
  } cases[] = {{0, 1, nullptr},
               {8, 1, nullptr},
               {1, 0, "Internal program error!"},
               {2, 0, "System is low on memory."},
               {3, 0, "Line is too long!"},
               {4, 0, "Too much lines!"},
               {6, 0, "Error during printer initialization!"},
               {12, 0, "Function is not supported!"},
               {13, 0, nullptr}};
  for (const Case& c : cases) {
    // The codes 0 and 8 both count as success. Code 13 fails without showing a box, so a missing
    // box does not mean success.
    EXPECT_EQ(ReportEditorError(c.code), c.success) << c.code;
    // Taking the texts empties the record, so each pass sees the box of its own code only.
    const std::vector<std::string> boxes = yrel::fcs::testing::TakeBoxTexts();
    if (c.text) {
      ASSERT_EQ(boxes.size(), 1u) << c.code;
      EXPECT_EQ(boxes[0], c.text);
    } else {
      EXPECT_TRUE(boxes.empty()) << c.code;
    }
  }
  // The prepared answers are shared state and would otherwise reach the tests that run later.
  yrel::platform::ClearUiScript();
}

}  // namespace
