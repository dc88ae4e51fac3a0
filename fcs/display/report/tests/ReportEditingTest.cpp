// Editing the report document: the one replace operation with its rules
// for text, line ends, page breaks and objects, the limits (a refusal
// leaves document and selection as they were), and the report builder's
// sequence of appends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/report/ReportTable.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The bytes are copied by range, not as a C string, so an object record with null bytes in its
// descriptor arrives whole.
std::string StreamOf(const CReportEditor& editor) {
  const std::vector<char> stream = editor.GetStream();
  return std::string(stream.begin(), stream.end());
}

// The stream with every object record shown as "[O]".
std::string Shown(const CReportEditor& editor) {
  // A record is skipped by its fixed length and not by a search for an end mark, because the raw
  // descriptor bytes in it may have any value, the start byte included. Since a descriptor also
  // holds pointers, which differ from run to run, expected streams can be written as literals only
  // with the records replaced.
  const std::string stream = StreamOf(editor);
  std::string shown;
  for (size_t i = 0; i < stream.size();) {
    if (stream[i] == kReportObjectStart) {
      shown += "[O]";
      i += kReportObjectRecordLength;
    } else {
      shown += stream[i++];
    }
  }
  return shown;
}

// The length goes along explicitly, so an empty string becomes a call with length 0, which deletes
// the selection and puts nothing in its place. The deletion cases below rely on this.
int Insert(CReportEditor& editor, const std::string& text) {
  return editor.InsertText(nullptr, text.data(), static_cast<int>(text.size()), FALSE);
}

// The caller owns the returned handle. The tests insert the same one several times and delete it
// themselves at the end, so an insertion must not take it over. CloseEnhMetaFile also ends the
// recording context, which needs no deletion of its own.
HENHMETAFILE Picture() {
  HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  Rectangle(recorder, 0, 0, 40, 20);
  return CloseEnhMetaFile(recorder);
}

// A fresh document built from the stream (text documents only) has the
// same rows and pages as the edited one.
void ExpectTablesOfAFreshDocument(const CReportEditor& edited) {
  // SetStream builds the tables from the bytes alone, so a difference found here means that an
  // edit left the row or page table out of step with a stream that may itself be right. A fatal
  // assertion leaves just this helper; the calling test runs on.
  CReportEditor fresh;
  // Page numbers depend on the page length, so it has to be the same before the stream is loaded.
  fresh.m_linesPerPage = edited.m_linesPerPage;
  const std::string stream = StreamOf(edited);
  ASSERT_EQ(fresh.SetStream(stream.data(), static_cast<int>(stream.size())), kReportOk);
  ASSERT_EQ(fresh.GetRowCount(), edited.GetRowCount());
  // The loop includes the entry one past the last row. This sentinel holds the end of the stream,
  // so a one-row document "\r\n" has the offsets 0 and 2.
  for (int row = 0; row <= edited.GetRowCount(); ++row) {
    ASSERT_EQ(fresh.GetRowOffset(row), edited.GetRowOffset(row)) << "row " << row;
    ASSERT_EQ(fresh.GetRowPage(row), edited.GetRowPage(row)) << "row " << row;
  }
  // Here the bytes reached through the row's block are compared with those at the row's offset in
  // the whole stream. The sentinel has no bytes, so this loop stops one row earlier than the one
  // above.
  for (int row = 0; row < edited.GetRowCount(); ++row) {
    const char* bytes = edited.GetRowBytes(row);
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(std::string(bytes, edited.GetRowLength(row)),
              stream.substr(edited.GetRowOffset(row), edited.GetRowLength(row)))
        << "row " << row;
  }
}

TEST(ReportEditing, TextLineEndsAndPageBreaksFollowTheRules) {
  // Rows and columns count from 0, and a column is a position in the row's text. The caret is
  // where editing happens and the anchor is the other end of the selection; two equal positions
  // select nothing.
  struct Case {
    const char* name;
    const char* before;
    ReportPosition caret, anchor;
    const char* data;
    const char* after;
    ReportPosition newCaret;
  };
  // Two cases traced: a page break at {0, 2} of "ab" needs a row of its own, so "ab" first gets a
  // line end, the break becomes row 1 and the caret lands on row 2, which is the old line end. "X"
  // at {3, 2} of a one-row document adds the empty rows 1 and 2 and two spaces on row 3, so the
  // caret ends at column 3. Deleting everything still leaves one line end, because a document
  // keeps at least one row.
  const Case cases[] = {
      {"three letters and CR LF at the end", "\r\n", {0, 0}, {0, 0}, "abc\r\n", "abc\r\n\r\n", {1, 0}},
      {"a page break before the last empty row", "abc\r\n\r\n", {1, 0}, {1, 0}, "\f", "abc\r\n\f\r\n", {2, 0}},
      {"a page break after text ends its row", "ab\r\n", {0, 2}, {0, 2}, "\f", "ab\r\n\f\r\n", {2, 0}},
      {"a letter inside a row", "abc\r\n", {0, 1}, {0, 1}, "X", "aXbc\r\n", {0, 2}},
      {"text beyond the row's end is padded", "ab\r\n", {0, 5}, {0, 5}, "X", "ab   X\r\n", {0, 6}},
      {"text below the last row is padded", "ab\r\n", {3, 2}, {3, 2}, "X", "ab\r\n\r\n\r\n  X\r\n", {3, 3}},
      {"a line end drops the spaces before it", "ab   \r\n", {0, 5}, {0, 5}, "\r\n", "ab\r\n\r\n", {1, 0}},
      {"a deletion across rows joins them", "abc\r\ndef\r\n", {0, 1}, {1, 1}, "", "aef\r\n", {0, 1}},
      {"the anchor may lie before the caret", "abc\r\ndef\r\n", {1, 1}, {0, 1}, "", "aef\r\n", {0, 1}},
      {"replacing a selection", "hello world\r\n", {0, 6}, {0, 11}, "there", "hello there\r\n", {0, 11}},
      {"selecting everything and inserting nothing", "abc\r\n\f\r\ndef\r\n", {0, 0}, {3, 3}, "", "\r\n",
       {0, 0}},
      {"text before a page break gets its own row", "\f\r\n", {0, 0}, {0, 0}, "xy", "xy\r\n\f\r\n", {0, 2}},
      {"several rows at once", "\r\n", {0, 0}, {0, 0}, "a\r\nb\r\n\r\n\r\n", "a\r\nb\r\n\r\n\r\n\r\n", {4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own editor, so no selection or table state carries over from the case
    // before.
    CReportEditor editor;
    ASSERT_EQ(editor.SetStream(c.before, static_cast<int>(std::strlen(c.before))), kReportOk);
    editor.SetSelection(c.caret, c.anchor);
    ASSERT_EQ(Insert(editor, c.data), kReportOk);
    EXPECT_EQ(StreamOf(editor), c.after);
    ReportPosition caret, anchor;
    editor.GetSelection(caret, anchor);
    EXPECT_EQ(caret.row, c.newCaret.row);
    EXPECT_EQ(caret.column, c.newCaret.column);
    EXPECT_EQ(anchor.row, caret.row) << "nothing stays selected";
    EXPECT_EQ(anchor.column, caret.column);
    ExpectTablesOfAFreshDocument(editor);
  }
}

TEST(ReportEditing, APageBreakStartsTheNextPage) {
  CReportEditor editor;
  ASSERT_EQ(editor.NewDocument(), kReportOk);
  ASSERT_EQ(editor.MoveToEnd(nullptr, FALSE), kReportOk);
  // The inserts need no MoveToEnd between them, since each one leaves the caret behind its text:
  // at row 1 after "first\r\n" and at row 2 after the break.
  ASSERT_EQ(Insert(editor, "first\r\n"), kReportOk);
  ASSERT_EQ(Insert(editor, "\f"), kReportOk);
  ASSERT_EQ(Insert(editor, "second\r\n"), kReportOk);
  // The break's row is the single byte "\f" without a line end, so the stream has four rows:
  // "first", the break, "second" and the empty last row.
  EXPECT_EQ(StreamOf(editor), "first\r\n\fsecond\r\n\r\n");
  EXPECT_EQ(editor.GetRowPage(0), 1);
  EXPECT_EQ(editor.GetRowPage(1), 1) << "the page break stays on its page";
  EXPECT_EQ(editor.GetRowPage(2), 2);
  EXPECT_EQ(editor.GetPageCount(), 2);
}

TEST(ReportEditing, ObjectsAndTextNeverShareARow) {
  HENHMETAFILE metafile = Picture();
  ASSERT_NE(metafile, nullptr);
  struct Case {
    const char* name;
    const char* before;
    ReportPosition at;
    bool pictureFirst;  // a picture at `at`, else text after a picture put there
    const char* after;
  };
  {
    SCOPED_TRACE("a picture after text stands on a new row group below it");
    CReportEditor editor;
    ASSERT_EQ(editor.SetStream("abc\r\n", 5), kReportOk);
    editor.SetSelection({0, 3}, {0, 3});
    ASSERT_EQ(editor.InsertPicture(nullptr, 10, 4, metafile, FALSE), kReportOk);
    EXPECT_EQ(Shown(editor), "abc\r\n[O]\r\n");
    // The picture is one row of bytes in the stream but 4 rows in the row table, so the count is 1
    // + 4 and not the number of line ends.
    EXPECT_EQ(editor.GetRowCount(), 5) << "a text row and a group of 4 rows";
    EXPECT_EQ(editor.GetObjectCount(), 1);
    EXPECT_EQ(editor.GetObjectFirstRow(0), 1);
    ReportPosition caret, anchor;
    editor.GetSelection(caret, anchor);
    EXPECT_EQ(caret.row, 1);
    EXPECT_EQ(caret.column, 10) << "after the picture, in display columns";
    SCOPED_TRACE("text right after the picture goes on a new row after its group");
    // The caret stands at {1, 10}, behind the picture. Its group covers rows 1 to 4, so "def"
    // opens row 5.
    ASSERT_EQ(Insert(editor, "def"), kReportOk);
    EXPECT_EQ(Shown(editor), "abc\r\n[O]\r\ndef\r\n");
    EXPECT_EQ(editor.GetRowCount(), 6);
    editor.GetSelection(caret, anchor);
    EXPECT_EQ(caret.row, 5);
    EXPECT_EQ(caret.column, 3);
  }
  {
    SCOPED_TRACE("text before a picture on its row ends a row of its own");
    CReportEditor editor;
    ASSERT_EQ(editor.NewDocument(), kReportOk);
    // The caret is on an empty row here, so the picture takes that row and starts at row 0. The
    // text put in front of it then pushes it to row 1.
    ASSERT_EQ(editor.InsertPicture(nullptr, 10, 4, metafile, FALSE), kReportOk);
    editor.SetSelection({0, 0}, {0, 0});
    ASSERT_EQ(Insert(editor, "x"), kReportOk);
    EXPECT_EQ(Shown(editor), "x\r\n[O]\r\n");
    EXPECT_EQ(editor.GetObjectFirstRow(0), 1) << "the object's entry follows its row";
  }
  {
    SCOPED_TRACE("two pictures share a row; a deleted one is released");
    CReportEditor editor;
    ASSERT_EQ(editor.NewDocument(), kReportOk);
    ASSERT_EQ(editor.InsertPicture(nullptr, 10, 4, metafile, FALSE), kReportOk);
    // The first picture left the caret at column 10 of row 0, so the second one lands beside it.
    // The group is as high as the larger of 4 and 6 rows.
    ASSERT_EQ(editor.InsertPicture(nullptr, 20, 6, metafile, FALSE), kReportOk);
    EXPECT_EQ(Shown(editor), "[O][O]\r\n");
    EXPECT_EQ(editor.GetRowCount(), 6) << "the taller object sets the group's height";
    EXPECT_EQ(editor.GetObjectCount(), 2);
    // Display columns 0 to 10 cover exactly the first picture. Deleting it moves the second one up
    // to index 0, and the group keeps 6 rows because the taller picture stays.
    editor.SetSelection({0, 0}, {0, 10});
    ASSERT_EQ(Insert(editor, ""), kReportOk);
    EXPECT_EQ(editor.GetObjectCount(), 1);
    EXPECT_EQ(editor.GetObject(0)->width, 20);
    EXPECT_EQ(editor.GetRowCount(), 6);
  }
  DeleteEnhMetaFile(metafile);
}

// Everything but the serialization works as in the base class, so an insertion of this table fails
// just where its data is asked for.
class UnserializableTable : public CReportTable {
 public:
  HANDLE GetData() override { return nullptr; }
};

TEST(ReportEditing, ARefusedChangeLeavesDocumentAndSelection) {
  HENHMETAFILE metafile = Picture();
  struct Case {
    const char* name;
    int expected;
    // Lambdas without captures convert to this plain function pointer. A case that needs no
    // special limit passes one that does nothing.
    void (*limit)(CReportEditor&);
    std::string data;
  };
  // The edit happens behind "abc", so 248 more letters make a row of 251 columns, one too many.
  // Four line ends added to two rows give 6 rows against a limit of 5. A page break alone is
  // accepted behind text, as the first test shows, but inside longer data it has to stand at the
  // start of a row.
  const Case cases[] = {
      {"a row of 251 columns", kReportLineTooLong, [](CReportEditor&) {}, std::string(251 - 3, 'x')},
      {"more rows than allowed", kReportTooManyLines, [](CReportEditor& e) { e.m_maxRows = 5; }, "1\r\n2\r\n3\r\n4\r\n"},
      {"a lone line feed", kReportInternalError, [](CReportEditor&) {}, "a\nb"},
      {"a carriage return without line feed", kReportInternalError, [](CReportEditor&) {}, "a\rb"},
      {"a cut object record", kReportInternalError, [](CReportEditor&) {}, std::string(1, kReportObjectStart) + "ab"},
      {"a page break inside a row of the data", kReportInternalError, [](CReportEditor&) {}, "\r\nab\fcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CReportEditor editor;
    ASSERT_EQ(editor.SetStream("abc\r\ndef\r\n", 10), kReportOk);
    // The limit is lowered only after the starting document is loaded, so it acts on the edit
    // alone.
    c.limit(editor);
    editor.SetSelection({0, 3}, {0, 3});
    const std::string before = StreamOf(editor);
    EXPECT_EQ(Insert(editor, c.data), c.expected);
    EXPECT_EQ(StreamOf(editor), before);
    EXPECT_EQ(editor.GetRowCount(), 2);
    ReportPosition caret, anchor;
    editor.GetSelection(caret, anchor);
    EXPECT_EQ(caret.row, 0);
    EXPECT_EQ(caret.column, 3);
    ExpectTablesOfAFreshDocument(editor);
  }
  {
    SCOPED_TRACE("250 columns are accepted");
    CReportEditor editor;
    ASSERT_EQ(editor.SetStream("abc\r\n", 5), kReportOk);
    editor.SetSelection({0, 3}, {0, 3});
    // With the 3 letters already there this makes exactly 250 columns, the longest row accepted.
    EXPECT_EQ(Insert(editor, std::string(247, 'x')), kReportOk);
    EXPECT_EQ(editor.GetRowTextLength(0), 250);
  }
  {
    SCOPED_TRACE("more objects than allowed");
    CReportEditor editor;
    ASSERT_EQ(editor.NewDocument(), kReportOk);
    // The third insertion is the one refused: two objects fill the limit exactly.
    editor.m_maxObjects = 2;
    ASSERT_EQ(editor.InsertPicture(nullptr, 5, 3, metafile, FALSE), kReportOk);
    ASSERT_EQ(editor.InsertPicture(nullptr, 5, 3, metafile, FALSE), kReportOk);
    const std::string before = StreamOf(editor);
    EXPECT_EQ(editor.InsertPicture(nullptr, 5, 3, metafile, FALSE), kReportLowOnMemory);
    EXPECT_EQ(StreamOf(editor), before);
    EXPECT_EQ(editor.GetObjectCount(), 2);
  }
  {
    SCOPED_TRACE("a table that cannot be serialized");
    CReportEditor editor;
    ASSERT_EQ(editor.NewDocument(), kReportOk);
    UnserializableTable table;
    table.SetSize(2, 2);
    // A null result from GetData is reported with the same code as an object too many, and the
    // document keeps its one empty row.
    EXPECT_EQ(editor.InsertTable(nullptr, &table, FALSE), kReportLowOnMemory);
    EXPECT_EQ(StreamOf(editor), "\r\n");
    EXPECT_EQ(editor.InsertTable(nullptr, nullptr, FALSE), kReportOk) << "no table does nothing";
  }
  DeleteEnhMetaFile(metafile);
}

TEST(ReportEditing, TheReportBuildersSequenceAppendsAtTheEnd) {
  HENHMETAFILE metafile = Picture();
  CReportEditor editor;
  ASSERT_EQ(editor.NewDocument(), kReportOk);
  ASSERT_EQ(Insert(editor, "left over\r\n"), kReportOk);
  // Emptying the document.
  ASSERT_EQ(editor.Select(nullptr, 0, 0, -1, -1, FALSE), kReportOk);
  // The end position -1, -1 of the Select before stands for the end of the document, and a null
  // text of length 0 is a plain deletion. One empty row remains.
  ASSERT_EQ(editor.InsertText(nullptr, nullptr, 0, FALSE), kReportOk);
  EXPECT_EQ(StreamOf(editor), "\r\n");
  CReportTable table;
  ASSERT_TRUE(table.SetSize(3, 2));
  table.SetHeading(0, "Name");
  table.SetHeading(1, "Value");
  for (int r = 0; r < 3; ++r) table.SetCell(r, 0, "n"), table.SetCell(r, 1, "1.0");
  // Traced for one part: the first line end leaves an empty row, and the title leaves another one,
  // which the picture takes. Of the next three line ends the first closes the picture's row, so
  // two empty rows and a last one follow, and the table goes on that last one. The page break
  // leaves an empty row behind it, on which the next part begins.
  for (int part = 0; part < 3; ++part) {
    ASSERT_EQ(editor.MoveToEnd(nullptr, FALSE), kReportOk);
    ASSERT_EQ(Insert(editor, "\r\n"), kReportOk);
    ASSERT_EQ(editor.MoveToEnd(nullptr, FALSE), kReportOk);
    ASSERT_EQ(Insert(editor, "Measurement\r\n"), kReportOk);
    ASSERT_EQ(editor.MoveToEnd(nullptr, FALSE), kReportOk);
    ASSERT_EQ(editor.InsertPicture(nullptr, editor.m_columnsPerLine, 0.2 * editor.m_columnsPerLine, metafile, FALSE),
              kReportOk);
    ASSERT_EQ(editor.MoveToEnd(nullptr, FALSE), kReportOk);
    ASSERT_EQ(Insert(editor, "\r\n\r\n\r\n"), kReportOk);
    ASSERT_EQ(editor.MoveToEnd(nullptr, FALSE), kReportOk);
    ASSERT_EQ(editor.InsertTable(nullptr, &table, FALSE), kReportOk);
    ASSERT_EQ(editor.MoveToEnd(nullptr, FALSE), kReportOk);
    ASSERT_EQ(Insert(editor, "\f"), kReportOk);
  }
  // Each part: an empty row, the title, the picture, two empty rows (the
  // third is taken by the table) and the table, then the page break.
  const std::string part = "\r\nMeasurement\r\n[O]\r\n\r\n\r\n[O]\r\n\f";
  EXPECT_EQ(Shown(editor), part + part + part + "\r\n");
  EXPECT_EQ(editor.GetObjectCount(), 6);
  // The empty row left behind the third page break does not count as a fourth page.
  EXPECT_EQ(editor.GetPageCount(), 3) << "each part on its own page";
  for (int i = 0; i < editor.GetObjectCount(); ++i) {
    ASSERT_NE(editor.GetObject(i)->object, nullptr);
    // Objects are numbered in document order, so each part adds its picture at an even index and
    // its table at an odd one.
    EXPECT_EQ(editor.GetObject(i)->object->IsPicture(), i % 2 == 0 ? 1 : 0);
  }
  // Index 2 is the picture of the second part, which the first break put on page 2.
  EXPECT_EQ(editor.GetRowPage(editor.GetObjectFirstRow(2)), 2);
  DeleteEnhMetaFile(metafile);
}

TEST(ReportEditing, ManyAppendedRowsSpreadOverBlocksThatHoldTheirBytes) {
  CReportEditor editor;
  ASSERT_EQ(editor.NewDocument(), kReportOk);
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    // A line takes 36 to 39 bytes, so all 3000 come to 115890 bytes, enough for several blocks.
    const std::string line = "row " + std::to_string(i) + " of the report with some text\r\n";
    ASSERT_EQ(editor.MoveToEnd(nullptr, FALSE), kReportOk);
    ASSERT_EQ(Insert(editor, line), kReportOk);
    expected += line;
  }
  EXPECT_EQ(StreamOf(editor), expected + "\r\n");
  EXPECT_GT(editor.GetBlockCount(), 2);
  ExpectTablesOfAFreshDocument(editor);
  // A deletion across blocks joins them.
  editor.SetSelection({10, 0}, {2900, 0});
  ASSERT_EQ(Insert(editor, ""), kReportOk);
  // The 3000 lines and the empty last row make 3001 rows. From the start of row 10 to the start of
  // row 2900, 2890 whole rows go, which leaves 111.
  EXPECT_EQ(editor.GetRowCount(), 3001 - 2890);
  ExpectTablesOfAFreshDocument(editor);
}

// Short of memory for the joined block, a deletion over several blocks is
// still done inside the blocks the document has: the same document as with
// memory, whether the start block takes the joined rows (they fit in it) or
// the end block does (they do not).
TEST(ReportEditing, ADeletionOverBlocksGoesThroughWhenMemoryRunsOut) {
  // Rows counted from a block's first row (a negative one lies in the
  // block before).
  struct Case {
    const char* name;
    int startBlock, startRow, startColumn, endBlock, endRow, endColumn;
    // A start in block 0 and an end in block 2 leave one block, 2 fewer. With the start in block 4
    // and the end in block 7, the start block keeps its earlier rows and the end block takes the
    // joined row, so only the 2 blocks between them go.
    int blocksJoined;  // blocks fewer afterwards
    bool read;         // the document read from a file (small blocks) rather than typed
  } cases[] = {
      {"the start block takes the rows", 0, 10, 5, 3, -5, 7, 2, false},
      {"from the first row of a block", 1, 0, 0, 3, -5, 4, 1, false},
      {"the end block takes the rows, too many for the start block", 5, -5, 3, 7, 10, 0, 2, true},
  };
  // The failure setting is static and so acts on every editor. Restoring it in the destructor also
  // covers a fatal assertion that leaves the test early.
  struct BlockFailures {
    BlockFailures() { CReportEditor::FailBlockAllocationsAfter(0); }
    ~BlockFailures() { CReportEditor::FailBlockAllocationsAfter(-1); }
  };
  // Both ways give the same lines but different blocks. The typed document also keeps the empty
  // row of NewDocument at its end, so it has one row more than the one read.
  auto document = [](CReportEditor& editor, bool read) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "row " + std::to_string(i) + " of the report with some text\r\n";
    if (read) {
      ASSERT_EQ(editor.SetStream(text.data(), static_cast<int>(text.size())), kReportOk);
    } else {
      ASSERT_EQ(editor.NewDocument(), kReportOk);
      ASSERT_EQ(Insert(editor, text), kReportOk);
    }
    ASSERT_GT(editor.GetBlockCount(), 3);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CReportEditor withMemory, without;
    document(withMemory, c.read);
    document(without, c.read);
    // Block positions are turned into row numbers before any edit, while the layout is still
    // known. An end row of -5 from block 3 is the fifth row from the end of block 2.
    const ReportPosition start{without.GetBlockFirstRow(c.startBlock) + c.startRow, c.startColumn};
    const ReportPosition end{without.GetBlockFirstRow(c.endBlock) + c.endRow, c.endColumn};
    withMemory.SetSelection(start, end);
    ASSERT_EQ(Insert(withMemory, ""), kReportOk);
    // Caret and anchor are swapped against the other editor, so the outcome must not depend on the
    // direction of the selection.
    without.SetSelection(end, start);
    const int blocks = without.GetBlockCount();
    {
      // The guard lives only for these two edits. The documents built for comparison and the later
      // edits need blocks again.
      BlockFailures failures;
      // A replacement by text needs the memory: it is refused, nothing changed.
      const std::string before = StreamOf(without);
      EXPECT_EQ(Insert(without, "x"), kReportLowOnMemory);
      EXPECT_EQ(StreamOf(without), before);
      // The selection still stands, because the refused replacement left it alone, so the same
      // range is now deleted.
      ASSERT_EQ(Insert(without, ""), kReportOk);
    }
    EXPECT_EQ(StreamOf(without), StreamOf(withMemory));
    EXPECT_EQ(without.GetBlockCount(), blocks - c.blocksJoined);
    ReportPosition caret, anchor;
    without.GetSelection(caret, anchor);
    EXPECT_EQ(caret.row, start.row);
    EXPECT_EQ(caret.column, start.column);
    EXPECT_EQ(anchor.row, caret.row);
    EXPECT_EQ(anchor.column, caret.column);
    ExpectTablesOfAFreshDocument(without);
    // Strictly rising first rows mean that no block was left without rows. For the last block, b +
    // 1 is the sentinel, which holds the row count.
    for (int b = 0; b < without.GetBlockCount(); ++b)
      EXPECT_LT(without.GetBlockFirstRow(b), without.GetBlockFirstRow(b + 1)) << "block " << b;
    // Editing goes on as usual afterwards.
    ASSERT_EQ(without.MoveToEnd(nullptr, FALSE), kReportOk);
    ASSERT_EQ(Insert(without, "end\r\n"), kReportOk);
    ExpectTablesOfAFreshDocument(without);
  }
}

}  // namespace
