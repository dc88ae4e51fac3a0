/*
 * Checks the status bar's byte formatting and pane layout on their own, then connects the bar to a
 * document over files of known size. Each step that follows changes the current record, the
 * selection or the copied records, and the pane values must match the sums of the file sizes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/databases/imagedb/DatabaseViewStatusBar.h"
#include "dataserver/databases/imagedb/testing/FakeDatabaseDocumentHost.h"
#include "dataserver/databases/imagedb/tests/ImageDatabaseFixture.h"
#include "platform/base/PathLayer.h"

namespace {

namespace fs = std::filesystem;

TEST(StatusBarTexts, ByteCountsChooseTheirUnit) {
  struct Case {
    ULONGLONG bytes;
    const char* text;
  };
  // Each unit begins at exactly 1024 of the one before, and MByte is the largest. Three decimals
  // are rounded, not cut: 0x100000400 bytes are 4096.00098 MByte and read 4096.001.
  const Case cases[] = {
      {0, "  0 Bytes"},
      {1023, "  1023 Bytes"},
      {1024, "  1.000 kByte"},
      {1048575, "  1023.999 kByte"},
      {1048576, "  1.000 MByte"},
      {1572864, "  1.500 MByte"},
      {0x100000000ull, "  4096.000 MByte"},
      {0x100000400ull, "  4096.001 MByte"},  // above 32 bits, low bits small
  };
  for (const Case& c : cases) EXPECT_EQ(CDatabaseViewStatusBar::FormatBytes(c.bytes), c.text) << c.bytes;
}

class StatusBarTest : public ImageDatabaseTest {};

TEST_F(StatusBarTest, PanesAreLaidOutAndFollowTheDocument) {
  CDatabaseViewStatusBar bar;
  bar.LayOut(415, 28);
  // (405 - 15) / 4 = 97 pixels each, 5 apart; the last ends at the right margin.
  EXPECT_EQ(bar.GetPaneRect(0).left, 5);
  // Dividing 390 by 4 leaves 2 pixels over, which the last pane takes: it runs from 311 to 410 and
  // is 99 wide, the others 97.
  EXPECT_EQ(bar.GetPaneRect(0).right, 102);
  EXPECT_EQ(bar.GetPaneRect(1).left, 107);
  EXPECT_EQ(bar.GetPaneRect(2).left, 209);
  EXPECT_EQ(bar.GetPaneRect(3).left, 311);
  EXPECT_EQ(bar.GetPaneRect(3).right, 410);
  EXPECT_EQ(bar.GetPaneRect(0).top, 5);
  EXPECT_EQ(bar.GetPaneRect(0).bottom, 23);

  std::string path = MakeDatabase();
  std::string posix;
  ASSERT_TRUE(yrel::platform::ToPosixPath(path.c_str(), posix));
  fs::path folder = fs::path(posix).parent_path() / "STATUS";
  fs::create_directories(folder);
  // The temporary streams close at the end of their statements, so both sizes are on disk before
  // the document looks at them.
  std::ofstream(folder / "a.kqv") << std::string(2048, 'a');
  std::ofstream(folder / "b.kqv") << std::string(100, 'b');
  AddRow(path, "A", "%DatabasePath%\\STATUS\\a.kqv");
  AddRow(path, "B", "%DatabasePath%\\STATUS\\b.kqv");
  CDatabaseDocument doc;
  // The bar is declared before the document, so it is still alive when the document is destroyed.
  doc.SetStatusBar(&bar);
  ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
  FakeDatabaseDocumentHost host;
  doc.AttachSession(&host);
  ULONGLONG database = fs::file_size(posix);
  // The total is both image files, 2048 + 100, and the database file itself.
  EXPECT_EQ(bar.GetPaneValue(CDatabaseViewStatusBar::kTotal), 2148 + database);
  EXPECT_EQ(bar.GetPaneValue(CDatabaseViewStatusBar::kCurrent), 2048u);
  // Nothing has been marked yet in form view, so the selected size equals that of the current
  // record.
  EXPECT_EQ(bar.GetPaneValue(CDatabaseViewStatusBar::kSelected), 2048u);
  EXPECT_EQ(bar.GetPaneText(CDatabaseViewStatusBar::kCurrent), "Current :  2.000 kByte");
  doc.SelectRecord(1);
  EXPECT_EQ(bar.GetPaneText(CDatabaseViewStatusBar::kCurrent), "Current :  100 Bytes");
  doc.SetViewModeValue(CDatabaseDocument::kTableView);
  // In table view the marked rows count together, whatever the current record is.
  doc.SetRecordSelected(0);
  doc.SetRecordSelected(1);
  EXPECT_EQ(bar.GetPaneValue(CDatabaseViewStatusBar::kSelected), 2148u);
  doc.CopyChosen();
  doc.UpdateStatus(3);
  // Both records were copied: 2148 / 1024 = 2.0977, shown as 2.098.
  EXPECT_EQ(bar.GetPaneText(CDatabaseViewStatusBar::kClipboard), "Clipboard :  2.098 kByte");
  // An index beyond the four panes is ignored when written and reads as 0.
  bar.SetPaneValue(7, 99);
  EXPECT_EQ(bar.GetPaneValue(7), 0u);
}

}  // namespace
