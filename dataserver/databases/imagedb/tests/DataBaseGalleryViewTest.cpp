/*
 * Drives gallery windows with sent messages and injected input, then checks what the view, its
 * document and the fake host report. OpenGallery builds a database with backing files, opens it,
 * switches to the gallery and sizes it in whole cells. The input helpers act on the `gallery`
 * pointer, so a test with two windows must point it at the right one first. Thumbnails come from a
 * worker, so tests of them pump until a condition holds instead of checking at once. Double clicks
 * and drops are read back from the lists in `host`, image reads from `reader`.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dataserver/databases/imagedb/DataBaseFormView.h"
#include "dataserver/databases/imagedb/DataBaseGalleryView.h"
#include "dataserver/databases/imagedb/DataBaseListView.h"
#include "dataserver/databases/imagedb/DatabaseDialogBar.h"
#include "dataserver/databases/imagedb/tests/DatabaseWindowFixture.h"
#include "platform/afx/Dc.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/win/DragDrop.h"
#include "platform/win/InputState.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"

namespace {

using G = CDataBaseGalleryView;

// Each OpenGallery call repoints `gallery` at the newest view and appends to `files`, so files[i]
// matches record i only for the first gallery a test opens.
class GalleryView : public DatabaseWindowTest {
 protected:
  // `count` rows with image files, shown as a gallery of `columns` x `rows` whole cells.
  CDatabaseDocument* OpenGallery(int count, int columns, int rows) {
    // The image files go into the database's own directory, and their contents are a few letters,
    // not a real image.
    std::string path = MakeDatabase();
    for (int i = 0; i < count; ++i) {
      std::string file = (std::filesystem::path(path).parent_path() / ("g" + std::to_string(i) + ".kqv")).string();
      std::ofstream(file) << "pixels";
      files.push_back(file);
      AddDescribedRow(path, "Recording " + std::to_string(i), {64, 64, 1, 1}, file);
    }
    CDatabaseDocument* doc = OpenWindow(path);
    // A null result is passed on because ASSERT macros need a function returning void. Callers
    // assert on it before they touch `gallery`.
    if (!doc) return nullptr;
    Command(doc, kCmdDatabaseGallery);
    gallery = doc->GetGalleryView();
    // The scroll bar's width is added so that the columns still fit when the bar is shown. The 2
    // and 5 spare pixels are far less than a cell, so whole-cell division yields exactly `columns`
    // and `rows`.
    Resize(columns * G::kCellWidth + GetSystemMetrics(SM_CXVSCROLL) + 2, rows * gallery->GetCellHeight() + 5);
    return doc;
  }
  void Resize(int width, int height) {
    ::MoveWindow(gallery->m_hWnd, 0, 0, width, height, TRUE);
    // Pumping lets messages that the resize left in the queue run before a test reads columns,
    // rows or the bar.
    Pump();
  }
  // Gives a client point 20 pixels inside the cell, allowing for scrolling. With 3 columns and
  // first row 1, index 4 is in column 1 and row 4 / 3 - 1 = 0, so the point is (kCellWidth + 20,
  // 20). A cell scrolled off the top gives a negative y, so the cell should be in view.
  POINT Cell(int index) const {
    const int c = gallery->GetColumns(), row = index / c - gallery->GetFirstRow();
    return POINT{(index % c) * G::kCellWidth + 20, row * gallery->GetCellHeight() + 20};
  }
  // SendMessage returns after the handler has run, so its effects can be checked at once, without
  // pumping.
  void Press(UINT message, int index, WPARAM flags = 0) {
    POINT p = Cell(index);
    ::SendMessageA(gallery->m_hWnd, message, flags, MAKELPARAM(p.x, p.y));
  }
  // The button flag is set for the press only, since at the release the button is already up.
  // Shift or Ctrl is passed in both messages.
  void Click(int index, WPARAM flags = 0) {
    Press(WM_LBUTTONDOWN, index, MK_LBUTTON | flags);
    Press(WM_LBUTTONUP, index, flags);
  }
  // Sends the key straight to the view and leaves the modifier state alone. Shift and Ctrl have to
  // be set with Hold around it.
  void Key(int key) {
    ::SendMessageA(gallery->m_hWnd, WM_KEYDOWN, key, 0);
    Pump();
  }
  // Changes the injected keyboard state, not the view. A press needs its matching release, or
  // later keys are read as still having the modifier.
  void Hold(int key, bool down) { yrel::platform::InjectKey(down ? WM_KEYDOWN : WM_KEYUP, key, nullptr), Pump(); }
  // Returns indices in ascending record order whatever the order of selection, so results compare
  // directly with a literal list.
  std::vector<int> Selected(CDatabaseDocument* doc) const {
    std::vector<int> s;
    for (int i = 0; i < doc->GetRecordCount(); ++i)
      if (doc->IsRecordSelected(i)) s.push_back(i);
    return s;
  }

  std::vector<std::string> files;
  CDataBaseGalleryView* gallery = nullptr;
};

TEST_F(GalleryView, CellsGrowByTheirCaptionLinesAndTheBarAppearsWhenRowsDoNotFit) {
  // Without caption lines the cell is at its base height of 148, which the later measurement
  // subtracts.
  host.captions = {FALSE, FALSE, FALSE, FALSE, FALSE, FALSE};
  ASSERT_NE(OpenGallery(10, 3, 2), nullptr);
  EXPECT_EQ(gallery->GetCellHeight(), 148);
  EXPECT_EQ(gallery->GetColumns(), 3);
  EXPECT_EQ(gallery->GetRowsPerPage(), 2);
  // Ten recordings in 3 columns take 4 rows, the last with one cell.
  EXPECT_TRUE(gallery->IsScrollBarShown()) << "four rows, two fit";
  host.captions = {TRUE, FALSE, FALSE, FALSE, TRUE, FALSE};
  // The host's caption switches changed after the view was laid out, and Rebuild makes it take
  // them up.
  gallery->Rebuild();
  const int line = gallery->GetCellHeight() - 148;
  EXPECT_GT(line, 0);
  // Captions 0 and 4 are on, so the extra height is twice one line and must be even.
  EXPECT_EQ(line % 2, 0) << "two caption lines";
  EXPECT_EQ(gallery->GetCaptions(0)[0], "Recording 0");
  EXPECT_TRUE(gallery->GetCaptions(0)[1].empty()) << "captions switched off stay empty";
  // Four columns need 3 rows for ten recordings, and 900 pixels hold them while a cell is at most
  // 300 high. The 10 spare pixels are not meant for a bar: with everything in view the full width
  // goes to cells.
  Resize(4 * G::kCellWidth + 10, 3 * 300);
  EXPECT_EQ(gallery->GetColumns(), 4);
  EXPECT_FALSE(gallery->IsScrollBarShown()) << "everything fits";
  EXPECT_EQ(gallery->GetFirstRow(), 0);
}

TEST_F(GalleryView, KeysMoveTheCurrentCellAndScrollOnlyWhenItLeavesTheView) {
  CDatabaseDocument* doc = OpenGallery(20, 3, 2);
  ASSERT_NE(doc, nullptr);
  // One key press and the state expected after it. The steps build on each other, so inserting or
  // reordering one changes the expectations that follow.
  struct Step {
    int key;
    bool control;
    int current, firstRow;
  };
  // Twenty records in 3 columns make 7 rows, the last holding only 18 and 19. With 2 rows in view
  // the first row can be at most 5, which is where Ctrl+End lands. Page Down from cell 0 moves two
  // rows, to cell 6. Page Up scrolls back to row 0, where cell 6 would be in row 2, so the current
  // cell becomes 3 in row 1.
  const Step steps[] = {
      {VK_LEFT, false, 0, 0},   // the first column stays
      {VK_RIGHT, false, 1, 0},  {VK_END, false, 2, 0},   {VK_RIGHT, false, 2, 0},  // the last column stays
      {VK_DOWN, false, 5, 0},   {VK_DOWN, false, 8, 1},  // leaving the view at the bottom scrolls one row
      {VK_UP, false, 5, 1},     // still visible: no scroll
      {VK_UP, false, 2, 0},     {VK_HOME, false, 0, 0},  {VK_NEXT, false, 6, 2},
      {VK_PRIOR, false, 3, 0},  // below the view after the page: to the last visible row
      {VK_END, true, 19, 5},    {VK_DOWN, false, 19, 5}, {VK_HOME, true, 0, 0},
  };
  for (const Step& s : steps) {
    if (s.control) Hold(VK_CONTROL, true);
    Key(s.key);
    if (s.control) Hold(VK_CONTROL, false);
    EXPECT_EQ(gallery->GetCurrentItem(), s.current) << "key " << s.key;
    EXPECT_EQ(gallery->GetFirstRow(), s.firstRow) << "key " << s.key;
    EXPECT_EQ(doc->GetShownRecord(), s.current) << "the document follows";
  }
  // The last step left the current cell at 0, which becomes the anchor. Right and Down lead to
  // cell 4, and the selection is the run of records 0 to 4, not the block 0, 1, 3, 4.
  Hold(VK_SHIFT, true);
  Key(VK_RIGHT);
  Key(VK_DOWN);
  Hold(VK_SHIFT, false);
  EXPECT_EQ(Selected(doc), (std::vector<int>{0, 1, 2, 3, 4})) << "Shift selects from the anchor";
  Key(VK_SPACE);
  EXPECT_EQ(Selected(doc), (std::vector<int>{0, 1, 2, 3, 4})) << "Space toggles nothing in the gallery";
  // Shift is up again, so this move drops the range instead of extending it.
  Key(VK_DOWN);
  EXPECT_TRUE(Selected(doc).empty());
}

TEST_F(GalleryView, ClicksSelectAndTheScrollBarMovesTheRows) {
  CDatabaseDocument* doc = OpenGallery(20, 3, 2);
  ASSERT_NE(doc, nullptr);
  Click(1);
  EXPECT_EQ(gallery->GetCurrentItem(), 1);
  EXPECT_TRUE(Selected(doc).empty()) << "a plain click clears the selection";
  // The plain click on 1 selected nothing but set the anchor, so the range starts there.
  Click(4, MK_SHIFT);
  EXPECT_EQ(Selected(doc), (std::vector<int>{1, 2, 3, 4}));
  Click(5, MK_CONTROL);
  EXPECT_EQ(Selected(doc), (std::vector<int>{1, 2, 3, 4, 5})) << "Ctrl with an anchor extends the range";
  Click(3);
  EXPECT_TRUE(Selected(doc).empty());
  // Ctrl clicks add just the cells they hit: 1 between them stays out, and so does 3, which the
  // plain click made current without selecting it.
  Click(0, MK_CONTROL);
  Click(2, MK_CONTROL);
  EXPECT_EQ(Selected(doc), (std::vector<int>{0, 2}));
  Click(2, MK_CONTROL);
  EXPECT_EQ(Selected(doc), (std::vector<int>{0})) << "Ctrl toggles";
  // The bar is a child control, not the window's own scroll bar. Its handle therefore travels in
  // lParam and its position is read with SB_CTL.
  HWND bar = ::GetDlgItem(gallery->m_hWnd, G::kScrollBarId);
  ASSERT_NE(bar, nullptr);
  struct Case {
    WORD code;
    int position, firstRow;
  };
  // The cases run in sequence. A line goes from 0 to 1, a page of two rows to 3, and thumb
  // position 99 is limited to 7 - 2 = 5. The final line up at row 0 stays there.
  const Case cases[] = {{SB_LINEDOWN, 0, 1}, {SB_PAGEDOWN, 0, 3}, {SB_THUMBPOSITION, 99, 5}, {SB_LINEUP, 0, 4},
                        {SB_THUMBTRACK, 0, 0}, {SB_LINEUP, 0, 0}};
  for (const Case& c : cases) {
    ::SendMessageA(gallery->m_hWnd, WM_VSCROLL, MAKEWPARAM(c.code, c.position), reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(gallery->GetFirstRow(), c.firstRow) << c.code;
    EXPECT_EQ(::GetScrollPos(bar, SB_CTL), c.firstRow);
  }
  EXPECT_EQ(gallery->GetCurrentItem(), 2) << "scrolling leaves the current cell";
  // The scroll cases ended at first row 0, so cell 0 is in view and can be hit.
  Press(WM_LBUTTONDBLCLK, 0);
  ASSERT_EQ(host.opened.size(), 1u) << "a double click opens the recording";
}

TEST_F(GalleryView, TheWorkerMakesThumbnailsOfVisibleCellsAndWaitsForFilesHeldElsewhere) {
  // Two columns by two rows show cells 0 to 3. Record 30 is in row 15, well out of view.
  CDatabaseDocument* doc = OpenGallery(40, 2, 2);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return gallery->HasThumbnail(0) && gallery->HasThumbnail(3); }));
  EXPECT_FALSE(gallery->HasThumbnail(30)) << "cells out of view are not read";
  for (const auto& read : reader.Reads()) EXPECT_NE(read.path, files[30]);
  // A file another program has open is passed over until it is released.
  HANDLE held = CreateFileA(files[30].c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // The file was opened with share mode 0, so other attempts to open it fail until this handle is
  // closed.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  doc->SelectRecord(30);
  ASSERT_EQ(gallery->GetCurrentItem(), 30);
  // Cells 30 and 31 share a row, so both are in view. The thumbnail of 31 shows that the worker
  // got past the held file instead of stopping at it.
  ASSERT_TRUE(PumpUntil([&] { return gallery->HasThumbnail(31); }));
  EXPECT_FALSE(gallery->HasThumbnail(30));
  CloseHandle(held);
  // Nothing is clicked, scrolled or selected after the handle is closed, so the view has to try
  // the file again by itself.
  EXPECT_TRUE(PumpUntil([&] { return gallery->HasThumbnail(30); })) << "drawn without any user action";
}

TEST_F(GalleryView, AThumbnailThatComesBackEmptyStaysPendingAndIsAskedForAgain) {
  // Set before the gallery opens, because the worker may read as soon as cells are visible.
  reader.AnswerNone(true);
  CDatabaseDocument* doc = OpenGallery(2, 2, 1);
  ASSERT_NE(doc, nullptr);
  // Waiting for two reads makes sure that empty answers have been given before the pending state
  // is checked.
  ASSERT_TRUE(PumpUntil([&] { return reader.Reads().size() >= 2; }));
  EXPECT_FALSE(gallery->HasThumbnail(0));
  EXPECT_TRUE(gallery->IsWaitingForThumbnail(0));
  reader.AnswerNone(false);
  // The database and the view are untouched since the empty answers. Only a repeated request can
  // fill both cells.
  EXPECT_TRUE(PumpUntil([&] { return gallery->HasThumbnail(0) && gallery->HasThumbnail(1); }));
  EXPECT_FALSE(gallery->IsWaitingForThumbnail(0));
}

TEST_F(GalleryView, TheCurrentCellWearsACheckedBandBetweenTwoBlackFrames) {
  host.captions = {FALSE, FALSE, FALSE, FALSE, FALSE, FALSE};
  CDatabaseDocument* doc = OpenGallery(3, 3, 1);
  ASSERT_NE(doc, nullptr);
  // Inverting the grey of 191 gives 255 - 191 = 64 in each channel.
  const COLORREF black = RGB(0, 0, 0), grey = RGB(191, 191, 191), inverted = RGB(64, 64, 64);
  // Points from the cell's corner: the frames, and the band's checks four
  // pixels wide and two high, inverted where the pattern is set.
  struct Point {
    int x, y;
    COLORREF current;
  };
  // In the band a pixel is inverted when x / 4 + y / 2, in whole numbers, is even. (5, 2) gives 1
  // + 1 = 2, inverted; (2, 11) gives 0 + 5 = 5, grey. The outer frame lies at 0 and the inner one
  // at 4.
  const Point points[] = {{0, 0, black}, {1, 1, inverted}, {5, 1, grey},  {1, 2, grey},  {5, 2, inverted},
                          {2, 5, inverted}, {2, 11, grey}, {9, 2, grey},  {13, 2, inverted}, {4, 4, black}, {4, 20, black}};
  // The second round moves the current cell from 0 to 1, which also shows that cell 0 is drawn
  // plain again.
  for (int current : {0, 1}) {
    doc->SelectRecord(current);
    Pump();
    ASSERT_EQ(gallery->GetCurrentItem(), current);
    RECT client{};
    ::GetClientRect(gallery->m_hWnd, &client);
    HDC dc = ::CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, and 24 bits per pixel keep the exact colours
    // for GetPixel whatever the screen's depth.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    CDC target;
    target.Attach(dc);
    gallery->OnDraw(&target);
    // The wrapper gives the DC back here, since the test still reads pixels from it and deletes it
    // itself. The old bitmap is selected again before deletion because a bitmap must not be
    // deleted while selected into a DC.
    target.Detach();
    for (int cell : {0, 1}) {
      const int left = cell * G::kCellWidth;
      for (const Point& p : points)
        EXPECT_EQ(::GetPixel(dc, left + p.x, p.y), cell == current ? p.current : grey)
            << "current " << current << " cell " << cell << " at " << p.x << "," << p.y;
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
  }
}

TEST_F(GalleryView, CaptionsThatDoNotFitAreShortened) {
  HDC dc = ::GetDC(nullptr);
  struct Case {
    std::string text;
    int width;
    bool kept, dots, empty;
  };
  // A three-letter text that does not fit becomes empty, as dots would be no shorter. A longer
  // text ends in dots even when the width is a single pixel.
  const Case cases[] = {{"abc", 1000, true, false, false},
                        {"abc", 5, false, false, true},
                        {"a long recording name that goes on", 60, false, true, false},
                        {"abcdef", 1, false, true, false}};
  for (const Case& c : cases) {
    std::string shown = G::ShortenCaption(dc, c.text, c.width);
    if (c.kept) {
      EXPECT_EQ(shown, c.text);
    }
    if (c.empty) {
      EXPECT_TRUE(shown.empty()) << c.text;
    }
    if (c.dots) {
      // Checked first because size() - 3 would wrap around for a shorter string and substr would
      // throw.
      ASSERT_GE(shown.size(), 3u);
      EXPECT_EQ(shown.substr(shown.size() - 3), "...");
      EXPECT_EQ(c.text.compare(0, shown.size() - 3, shown.substr(0, shown.size() - 3)), 0);
      SIZE size{};
      // Bare dots may be wider than the space, as with width 1. Once letters remain in front of
      // them, the whole result must be narrower than the width.
      if (shown.size() > 3) {
        ::GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        EXPECT_LT(size.cx, c.width);
      }
    }
  }
  ::ReleaseDC(nullptr, dc);
}

TEST_F(GalleryView, DraggingRecordsOntoAnotherWindowCopiesOrMovesThemAndOntoItselfMovesNothing) {
  CDatabaseDocument* source = OpenGallery(6, 3, 2);
  ASSERT_NE(source, nullptr);
  CDataBaseGalleryView* from = gallery;
  CDatabaseDocument* target = OpenGallery(2, 3, 2);
  ASSERT_NE(target, nullptr);
  CDataBaseGalleryView* to = gallery;
  struct Case {
    WPARAM keys;
    bool ontoItself;
    size_t transfers;
    BOOL move;
  };
  // `transfers` is the running total in the host. A move onto the same window adds nothing, so it
  // stays at 2, while a copy onto the same window counts and brings it to 3.
  const Case cases[] = {{0, false, 1, TRUE}, {MK_CONTROL, false, 2, FALSE}, {0, true, 2, TRUE},
                        {MK_CONTROL, true, 3, FALSE}};
  for (const Case& c : cases) {
    // Opening the target left `gallery` on the target's view, and the clicks must reach the
    // source.
    gallery = from;
    source->ClearRecordSelected(-1);
    Click(1);
    Click(2, MK_SHIFT);
    CDataBaseGalleryView* over = c.ontoItself ? from : to;
    // The other window, opened last, lies over this one: out of the way for a drop onto itself.
    ::ShowWindow(target->GetFrame()->m_hWnd, c.ontoItself ? SW_HIDE : SW_SHOW);
    // The drag script is in place before the mouse messages that start the drag: the points over
    // the receiving window and the keys held during it.
    yrel::platform::InjectDrag(over->m_hWnd, {{30, 30}, {40, 40}}, c.keys);
    // The press is on a cell that is already selected and must not reduce the selection, as both
    // records are expected in the transfer. Moving to cell 4 with the button down starts the drag.
    Press(WM_LBUTTONDOWN, 2, MK_LBUTTON);
    POINT elsewhere = Cell(4);
    ::SendMessageA(from->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(elsewhere.x, elsewhere.y));
    Pump();
    ASSERT_EQ(host.transfers.size(), c.transfers) << c.keys << c.ontoItself;
    const auto& t = host.transfers.back();
    // A move onto itself records nothing, so back() is still the previous case's transfer and is
    // not compared.
    if (!c.ontoItself || !c.move) {
      EXPECT_EQ(t.source, source->GetDatabasePath());
      EXPECT_EQ(t.target, c.ontoItself ? source->GetDatabasePath() : target->GetDatabasePath());
      EXPECT_EQ(t.ids.size(), 2u) << "the selected records";
      EXPECT_EQ(t.move, c.move);
    }
  }
}

TEST_F(GalleryView, TheFormViewStartsADragOfItsRecordFromThePreview) {
  CDatabaseDocument* target = OpenGallery(1, 3, 2);
  ASSERT_NE(target, nullptr);
  // A second window on the same database. OpenWindow does not touch `gallery`, which still refers
  // to the target's view.
  CDatabaseDocument* source = OpenWindow(target->GetDatabasePath());
  ASSERT_NE(source, nullptr);
  CDataBaseFormView* form = source->GetFormView();
  ::BringWindowToTop(target->GetFrame()->m_hWnd);
  yrel::platform::InjectDrag(gallery->m_hWnd, {{30, 30}}, MK_CONTROL);
  // In the form view the press inside the preview is enough to start the drag; no mouse move is
  // sent.
  RECT preview = form->GetPreviewRect();
  ::SendMessageA(form->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(preview.left + 5, preview.top + 5));
  Pump();
  ASSERT_EQ(host.transfers.size(), 1u);
  EXPECT_EQ(host.transfers[0].ids, (std::vector<long>{source->GetCurrentRecordId()}));
  EXPECT_FALSE(host.transfers[0].move);
}

}  // namespace

namespace {

TEST_F(GalleryView, TheTableDragsItsSelectionWhenTheMouseLeavesIt) {
  CDatabaseDocument* target = OpenGallery(1, 3, 2);
  ASSERT_NE(target, nullptr);
  CDatabaseDocument* source = OpenGallery(5, 3, 2);
  ASSERT_NE(source, nullptr);
  Command(source, kCmdDatabaseTable);
  CDataBaseListView* table = source->GetListView();
  ASSERT_TRUE(source->SetRecordSelected(1));
  ASSERT_TRUE(source->SetRecordSelected(3));
  ::BringWindowToTop(target->GetFrame()->m_hWnd);
  // The second OpenGallery repointed `gallery` at the source, so the target's view is fetched from
  // its document.
  yrel::platform::InjectDrag(target->GetGalleryView()->m_hWnd, {{30, 30}});
  const CDatabaseTable& t = table->Table();
  // Title height plus one row height skips the titles and record 0. The move to y = -30 then
  // leaves the table at the top with the button still down.
  const int y = t.GetTitleHeight() + t.GetRowHeight() + 2;  // on record 1, selected
  ::SendMessageA(table->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, y));
  ::SendMessageA(table->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, -30));
  Pump();
  ASSERT_EQ(host.transfers.size(), 1u);
  EXPECT_EQ(host.transfers[0].ids.size(), 2u);
  EXPECT_EQ(host.transfers[0].target, target->GetDatabasePath());
  EXPECT_TRUE(host.transfers[0].move);
}

}  // namespace

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/parameters/RecordingThumbnail.h"
#include "platform/base/PathLayer.h"
#include "platform/win/Controls.h"

namespace {

// An 8 x 8 24-bit BMP file image.
std::vector<BYTE> SmallBmp() {
  // 54 header bytes and 192 pixel bytes make 246. A row is 8 * 3 = 24 bytes, already a multiple of
  // four, so no padding is needed.
  std::vector<BYTE> bmp(54 + 8 * 8 * 3, 0x40);
  // Writes the low byte first, as BMP requires: put(2, 246, 4) stores F6 00 00 00.
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp[at + i] = static_cast<BYTE>(v >> (8 * i));
  };
  bmp[0] = 'B', bmp[1] = 'M';
  put(2, static_cast<uint32_t>(bmp.size()), 4), put(6, 0, 4), put(10, 54, 4);
  put(14, 40, 4), put(18, 8, 4), put(22, 8, 4), put(26, 1, 2), put(28, 24, 2), put(30, 0, 4);
  put(34, 8 * 8 * 3, 4), put(38, 2953, 4), put(42, 2953, 4), put(46, 0, 4), put(50, 0, 4);
  return bmp;
}

TEST_F(GalleryView, TheRoutineModeDatabaseShowsItsStoredThumbnailsAndReadsNoImageFile) {
  CSafeString guided;
  ASSERT_TRUE(GetGuidedModeDatabasePath(guided));
  std::string posix;
  ASSERT_TRUE(yrel::platform::ToPosixPath(guided, posix));
  std::filesystem::create_directories(std::filesystem::path(posix).parent_path());
  // A database left by an earlier run would add its own records, and the checks below count on the
  // two routines being records 0 and 1.
  std::filesystem::remove(posix);
  yrel::dao::testing::BuildDatabase(posix, RecordingDatabaseScript());
  const std::vector<BYTE> bmp = SmallBmp();
  for (const char* name : {"Routine A", "Routine B"}) {
    const std::string file = (std::filesystem::path(posix).parent_path() / (std::string(name) + ".kqv")).string();
    std::ofstream(file) << "pixels";
    long id = AddDescribedRow(posix, name, {64, 64, 5, 1}, file);
    // The thumbnail goes into the row itself. The image file exists as well, so the lack of reads
    // at the end is not due to a missing file.
    Execute(posix, "UPDATE [Recordings] SET [Thumbnail] = ? WHERE [IDRecording] = ?",
            {COleVariant(MakeThumbnailColumn(bmp.data())), COleVariant(id)});
  }
  // Only the path is given, and the document must recognise routine mode from it.
  CDatabaseDocument* doc = OpenWindow(static_cast<const char*>(guided));
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->IsRoutineMode());
  EXPECT_STREQ(doc->GetTitle(), "Routinemode Database");
  CDataBaseFormView* form = doc->GetFormView();
  EXPECT_TRUE(form->HasPreview()) << "the stored thumbnail shows at once";
  HWND slider = ::GetDlgItem(form->m_hWnd, CDataBaseFormView::kSectionSlider);
  ::SendMessageA(slider, TBM_SETPOS, TRUE, 0);
  ::SendMessageA(form->m_hWnd, WM_VSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(slider));
  EXPECT_EQ(form->GetSectionPosition(), 0);
  EXPECT_TRUE(form->HasPreview()) << "a slider keeps the stored thumbnail, which has no sections";
  for (UINT id : {kCmdDatabaseCopy, kCmdDatabasePaste, kCmdDatabaseLoad, kCmdDatabaseSubset})
    EXPECT_FALSE(doc->GetCommandBar()->IsButtonEnabled(id)) << id;
  Command(doc, kCmdDatabaseGallery);
  gallery = doc->GetGalleryView();
  ::UpdateWindow(gallery->m_hWnd);
  EXPECT_TRUE(gallery->HasThumbnail(0));
  EXPECT_TRUE(gallery->HasThumbnail(1));
  EXPECT_FALSE(gallery->IsWaitingForThumbnail(1));
  // Repeated pumping gives a worker time to ask for an image before the list of reads is found
  // empty.
  for (int i = 0; i < 20; ++i) Pump();
  EXPECT_TRUE(reader.Reads().empty()) << "no image file is read";
  Press(WM_LBUTTONDBLCLK, 0);
  EXPECT_TRUE(host.opened.empty()) << "loading does nothing in routine mode";
}

}  // namespace
