// The print sheet: its page from the printer, inserting blocks of the own
// format (and refusing bad ones), placing, resizing, drawing and printing.
#include <gtest/gtest.h>

#include "dataserver/views/print/tests/PdfPages.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "dataserver/topography/SurfaceRenderer.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/views/print/PrintStrings.h"
#include "dataserver/views/print/tests/SheetFixture.h"
#include "platform/afx/OleDataSource.h"
#include "platform/win/Clipboard.h"
#include "platform/win/DragDrop.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

// The low word of each code is also the id of its string, so 0x14100D5E loads string 0x0D5E (3422)
// and 0x12000C9C loads 0x0C9C (3228). Changing a constant without moving its string in the
// resources breaks one of the two checks below.
TEST_F(SheetTest, PrintFailuresAndMissingBarsAreReportedUnderTheirOwnNumbers) {
  struct Case {
    DWORD code, expected;
    const char* text;
  } cases[] = {
      {print_strings::kPrintError, 0x14100D5Eu, "Print error!"},
      {print_strings::kCannotCreateBars, 0x12000C9Cu,
       "Internal program error.\nCan not create window \nUnable to create the toolbar."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.code, c.expected);
    CSafeString text;
    ASSERT_TRUE(text.LoadString(c.expected & 0xFFFF)) << c.text;
    EXPECT_STREQ(text, c.text);
  }
}

// The page is expected in the printer's own device units: the whole sheet from PHYSICALWIDTH and
// PHYSICALHEIGHT, the printable part from the physical offset and HORZRES. The second half checks
// the same page as the window shows it.
TEST_F(SheetTest, ThePageComesFromThePrinterAndIsCentredToScale) {
  HDC printer = view->PrinterDc();
  ASSERT_TRUE(printer);
  const RECT& page = view->PhysicalPage();
  EXPECT_EQ(page.right, GetDeviceCaps(printer, PHYSICALWIDTH));
  EXPECT_EQ(page.bottom, GetDeviceCaps(printer, PHYSICALHEIGHT));
  const RECT& printable = view->PrintableArea();
  EXPECT_EQ(printable.left, GetDeviceCaps(printer, PHYSICALOFFSETX));
  EXPECT_EQ(printable.right - printable.left, GetDeviceCaps(printer, HORZRES));
  RECT client{};
  ::GetClientRect(view->m_hWnd, &client);
  const RECT& screen = view->PageRect();
  // PageRect is three pixels larger than the paper in both directions, so these come off before
  // the ratio is taken. Left in, they would distort the proportions, and the more so the smaller
  // the window is.
  const double shown = double(screen.right - screen.left - 3) / (screen.bottom - screen.top - 3);
  EXPECT_NEAR(shown, double(page.right) / page.bottom, 0.01) << "the paper keeps its proportions";
  // An odd number of spare pixels can't be split evenly, so the two margins may differ by one.
  EXPECT_LE(std::abs((screen.left - client.left) - (client.right - screen.right)), 1) << "centred";
}

// With no print size in the record (-1), the sheet picks a scale itself: the item covers about a
// twentieth of the printable area and keeps its 400 to 200 proportions. The second item has to
// avoid the first, which is why the two rectangles may not intersect.
TEST_F(SheetTest, RecordsWithoutPrintSizeTakeFivePercentAtTheLeastCoveredPlace) {
  BuiltBlock block([](CClipboardRecordBlock& b) {
    // The last argument of Sized arrives as the item's keepAspect. It is 1 here and left out in
    // the next record, so the two items can be told apart after the insertion.
    b.AppendMetafile(FilledPicture(RGB(255, 0, 0)), Sized(400, 200, -1, -1, 1));
    b.AppendMetafile(FilledPicture(RGB(0, 0, 255)), Sized(400, 200));
  });
  ASSERT_TRUE(view->InsertFromData(block.format, block.handle, nullptr));
  ASSERT_EQ(view->GetItemCount(), 2);
  const RECT& area = view->PrintableArea();
  const double printable = double(area.right - area.left) * (area.bottom - area.top);
  for (int i = 0; i < 2; ++i) {
    const RECT& r = view->GetItem(i)->rect;
    // Width times height is computed in double because the product of two printer distances can
    // pass the range of an int. The tolerance of 0.002 leaves room for rounding the sides to whole
    // units.
    EXPECT_NEAR((r.right - r.left) * double(r.bottom - r.top) / printable, 0.05, 0.002);
    EXPECT_NEAR(double(r.right - r.left) / (r.bottom - r.top), 2.0, 0.01);
  }
  RECT overlap{};
  EXPECT_FALSE(IntersectRect(&overlap, &view->GetItem(0)->rect, &view->GetItem(1)->rect));
  EXPECT_EQ(view->GetItem(0)->keepAspect, 0) << "the last record is in front, with its own flag";
  EXPECT_EQ(view->GetItem(1)->keepAspect, 1);
}

// The scale is the print size divided by the picture's own size, separately for both axes: 400 /
// 200 = 2 and 300 / 100 = 3. The item's rect keeps the unscaled size, so the drawn extent is that
// size times the scale, measured from the top-left corner.
TEST_F(SheetTest, APrintSizeScalesTheItemAndADropPointCentresIt) {
  BuiltBlock block([](CClipboardRecordBlock& b) { b.AppendMetafile(FilledPicture(RGB(0, 0, 0)), Sized(200, 100, 400, 300)); });
  ASSERT_TRUE(view->InsertFromData(block.format, block.handle, nullptr));
  CPrintSheetItem* item = view->GetItem(0);
  EXPECT_DOUBLE_EQ(item->scaleX, 2.0);
  EXPECT_DOUBLE_EQ(item->scaleY, 3.0);
  EXPECT_EQ(item->rect.left, 0) << "its centre (200, 150) is on the printable area: it stays at the corner";
  const POINT drop = OnScreen(600, 800);
  // The same block goes in a second time, so InsertFromData has to leave the handle intact and in
  // the caller's hands.
  ASSERT_TRUE(view->InsertFromData(block.format, block.handle, &drop));
  // New items go to the front at index 0, so the pointer must be fetched again; the old one still
  // means the first item.
  item = view->GetItem(0);
  int dropX = drop.x, dropY = drop.y, pageX = 0, pageY = 0;
  view->ScreenToPage(&pageX, &pageY, &dropX, &dropY);
  // The item's centre lies half its scaled width from the left edge, here 200 * 2 / 2 = 200 units.
  // Rounding between screen pixels and page units allows one unit of difference.
  EXPECT_NEAR(item->rect.left + 200 * item->scaleX / 2, pageX, 1);
  EXPECT_NEAR(item->rect.top + 100 * item->scaleY / 2, pageY, 1);
}

// Tables end up with equal scales and keepAspect set even where the record did not ask for it, as
// in the first two records. The three records cover no print size, a print size of other
// proportions, and no size at all.
TEST_F(SheetTest, ATableIsNeverDistorted) {
  CTextTable table;
  table.SetAt(0, 0, "Scan Mode  :");
  table.SetAt(1, 0, "Plane");
  table.SetAt(0, 1, "Objective :");
  table.SetAt(1, 1, "Plan-Neofluar 40x/1.3 Oil");
  BuiltBlock block([&](CClipboardRecordBlock& b) {
    b.AppendTextTable(table, Sized(100, 100));
    // The two scales would be 300 / 100 = 3 and 150 / 100 = 1.5. The table takes 1.5 for both
    // axes, so it fits inside the requested size. As the middle one of three records it is item 1
    // in either order.
    b.AppendTextTable(table, Sized(100, 100, 300, 150));
    b.AppendTextTable(table, Sized(-1, -1, -1, -1, 1));  // as the views give their scan information
  });
  ASSERT_TRUE(view->InsertFromData(block.format, block.handle, nullptr));
  ASSERT_EQ(view->GetItemCount(), 3);
  // Item 0 is the last record, which gave -1 for its width and height. The sheet has to work out
  // the size from the table's text, or the item would have no extent.
  EXPECT_GT(view->GetItem(0)->rect.right - view->GetItem(0)->rect.left, 0) << "measured";
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(view->GetItem(i)->scaleX, view->GetItem(i)->scaleY);
    EXPECT_EQ(view->GetItem(i)->keepAspect, 1);
  }
  EXPECT_DOUBLE_EQ(view->GetItem(1)->scaleX, 1.5) << "the smaller of the two scales";
}

// Whatever is wrong with a record, the outcome must be the same: the insertion returns false, the
// sheet stays empty, and exactly one message tells the user. Some cases are bad from the start,
// the others are built well and then damaged in memory.
TEST_F(SheetTest, BadRecordsInsertNothingAndAreReported) {
  CParameterArchive surface;
  WriteSurface(surface, 4, 4);
  DWORD archiveSize = 0;
  // The copy is made just for the size it reports, which the damage offsets below need. CopyBuffer
  // hands its buffer to the caller, who releases it with free.
  std::free(surface.CopyBuffer(&archiveSize));
  auto withSurface = [&](CClipboardRecordBlock& b) { b.AppendArchive(surface, Sized(4, 4)); };
  auto withPicture = [](CClipboardRecordBlock& b) { b.AppendMetafile(FilledPicture(0), Sized(10, 10)); };
  struct Case {
    const char* what;
    std::function<void(CClipboardRecordBlock&)> fill;
    std::function<void(BYTE*)> damage;
  } cases[] = {
      // The plane's height is the last int before the 16 sample bytes (tag, size and value of 4 bytes each).
      {"a surface whose plane is not its samples", withSurface, [&](BYTE* d) { d[48 + archiveSize - 16 - 8 - 4] = 5; }},
      {"an incomplete surface archive", withSurface, [&](BYTE* d) { d[48 + archiveSize - 16 - 4] = 20; }},
      {"a picture without a size", [](CClipboardRecordBlock& b) { b.AppendMetafile(FilledPicture(0), Sized(0, 10)); }, nullptr},
      {"a huge picture", [](CClipboardRecordBlock& b) { b.AppendMetafile(FilledPicture(0), Sized(0x7FFFFFFF, 0x7FFFFFFF)); }, nullptr},
      {"a huge print size", [](CClipboardRecordBlock& b) { b.AppendMetafile(FilledPicture(0), Sized(10, 10, 0x7FFFFFFF, 5)); }, nullptr},
      {"an unknown kind", withPicture, [](BYTE* d) { d[4] = 9; }},
      {"a record size below its header", withPicture, [](BYTE* d) { d[0] = 20, d[1] = d[2] = d[3] = 0; }},
      {"a record size past the block", withPicture, [](BYTE* d) { d[3] = 0x40; }},
  };
  for (const Case& c : cases) {
    BuiltBlock block(c.fill);
    ASSERT_TRUE(block.handle) << c.what;
    if (c.damage) {
      c.damage(static_cast<BYTE*>(GlobalLock(block.handle)));
      GlobalUnlock(block.handle);
    }
    // Messages recorded earlier are dropped here, so the single call counted below belongs to this
    // insertion.
    yrel::platform::TakeUiCalls();
    EXPECT_FALSE(view->InsertFromData(block.format, block.handle, nullptr)) << c.what;
    EXPECT_EQ(view->GetItemCount(), 0) << c.what;
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u) << c.what;
    EXPECT_NE(calls[0].text.find("not inserted"), std::string::npos) << c.what;
  }
  EXPECT_FALSE(view->InsertFromData(CF_TEXT, GlobalAlloc(GHND, 64), nullptr)) << "a foreign format";
}

// A surface goes through the same path as a real transfer: the item renders itself into global
// memory, and a second sheet inserts that memory. Samples, size and scale must all survive the
// trip.
TEST_F(SheetTest, ASurfaceTravelsToAnotherSheetWithItsSettings) {
  CParameterArchive archive;
  WriteSurface(archive, 6, 3, 42.0);
  BuiltBlock block([&](CClipboardRecordBlock& b) { b.AppendArchive(archive, Sized(600, 300, -1, -1, 1)); });
  ASSERT_TRUE(view->InsertFromData(block.format, block.handle, nullptr));
  CPrintSheetItem* item = view->GetItem(0);
  ASSERT_EQ(item->Kind(), CPrintSheetItem::eSurface);
  EXPECT_EQ(item->drawsScaled, 1);
  EXPECT_DOUBLE_EQ(item->scaleX, item->scaleY);
  // The data source has to be prepared before the item is asked to render, since
  // OnRenderGlobalData supplies the data offered there.
  ASSERT_TRUE(item->PrepareDataSource());
  FORMATETC format{static_cast<CLIPFORMAT>(block.format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  // A null handle asks the item to allocate the memory itself. The caller then owns it and frees
  // it once the other sheet has inserted it.
  HGLOBAL passed = nullptr;
  ASSERT_TRUE(item->OnRenderGlobalData(&format, &passed));
  CPrintView* other = SecondSheet();
  ASSERT_TRUE(other);
  ASSERT_TRUE(other->InsertFromData(block.format, passed, nullptr));
  GlobalFree(passed);
  const SurfacePicture& copy = other->GetItem(0)->Surface();
  EXPECT_EQ(copy.samples, item->Surface().samples);
  EXPECT_EQ(copy.sampleWidth, 6);
  // The copy's rect still has the unscaled width of 600; the enlargement travels beside it as the
  // print size and comes back as the scale.
  EXPECT_EQ(other->GetItem(0)->rect.right - other->GetItem(0)->rect.left, 600);
  EXPECT_NEAR(other->GetItem(0)->scaleX, item->scaleX, 0.01) << "the print size went with it";
  // The value 1 is no real handle. It stands for memory brought by the caller, and the call must
  // turn it down without touching it.
  HGLOBAL none = reinterpret_cast<HGLOBAL>(1);
  EXPECT_FALSE(item->OnRenderGlobalData(&format, &none)) << "caller-supplied memory is refused";
}

// The item's drawing is compared pixel by pixel with one made directly by CPseudo3dRenderer, first
// on a bitmap and then on the printer. Equal pixels show that the archive's settings reached the
// item unchanged.
TEST_F(SheetTest, ASurfaceItemIsDrawnByThePseudo3dRendererOnScreenAndOnThePrinter) {
  CParameterArchive archive;
  WriteSurface(archive, 40, 30, 35.0);
  BuiltBlock block([&](CClipboardRecordBlock& b) { b.AppendArchive(archive, Sized(320, 240)); });
  ASSERT_TRUE(view->InsertFromData(block.format, block.handle, nullptr));
  CPrintSheetItem* item = view->GetItem(0);
  ASSERT_EQ(item->Kind(), CPrintSheetItem::eSurface);
  const RECT target{0, 0, 320, 240};
  DibCanvas drawn(320, 240, 24);
  ASSERT_TRUE(item->Draw(drawn.Dc(), &target, 1.0, 1.0));
  // The same settings read from the archive, drawn by a renderer of their own
  // at the item's label and pen scales.
  CPseudo3dRenderer renderer;
  CRender3dProperties properties;
  SurfacePicture picture;
  // The archive was filled by writing, so it has to be switched to reading before the settings can
  // be exchanged out of it.
  archive.StartReading();
  ASSERT_TRUE(ExchangeSurface(archive, renderer, properties, picture));
  DibCanvas reference(320, 240, 24);
  // Render takes its rectangle through a pointer, so it gets a copy and the constant target stays
  // available for the printer below.
  RECT rect = target;
  ASSERT_TRUE(renderer.Render(reference.Dc(), &rect, picture.surfaceRect, picture.samples.data(), 40, 30, 40, 0.6,
                              0.6, 0.6, TRUE));
  int differing = 0, surface = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      // Comparisons add 0 or 1 to the counters. Besides the differences, pixels that are neither
      // white nor black are counted, because two equally blank pictures would also match without a
      // single difference.
      differing += drawn.At(x, y) != reference.At(x, y);
      const COLORREF c = drawn.At(x, y);
      surface += c != RGB(255, 255, 255) && c != RGB(0, 0, 0);
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(surface, 2000) << "the filled surface in its palette, not a blank item";
  // On the printer's page the filled surface goes through the work bitmap: the same pixels.
  HDC printer = view->PrinterDc();
  ASSERT_TRUE(printer);
  // The process id in the folder's name keeps test runs at the same time from deleting each
  // other's files.
  const auto folder = std::filesystem::temp_directory_path() / ("yrel-surface-item-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "surface.pdf").string();
  DOCINFOA info{sizeof(DOCINFOA), "Surface", path.c_str(), nullptr, 0};
  ASSERT_GT(StartDoc(printer, &info), 0);
  ASSERT_GT(StartPage(printer), 0);
  ASSERT_TRUE(item->Draw(printer, &target, 1.0, 1.0));
  int printedDiffering = 0;
  // Every third pixel in both directions is read, 80 * 107 = 8560 probes instead of 76800. They
  // are read before EndPage, while the page is still open on the device context.
  for (int y = 0; y < 240; y += 3)
    for (int x = 0; x < 320; x += 3) printedDiffering += GetPixel(printer, x, y) != drawn.At(x, y);
  EXPECT_EQ(printedDiffering, 0);
  EndPage(printer);
  EndDoc(printer);
  std::filesystem::remove_all(folder);
}

// A lit ("Shaded") surface, with no surface renderer installed as the
// program ships, is drawn through OpenGL: a picture on the item's background,
// on screen and on the printer's page alike.
TEST_F(SheetTest, ALitSurfaceItemIsDrawnThroughOpenGlOnScreenAndOnThePrinter) {
  // An installed surface renderer could take over the drawing, and the test would then say nothing
  // about the OpenGL path. So it stops here if there is one.
  ASSERT_EQ(GetSurfaceRenderer(), nullptr);
  CParameterArchive archive;
  WriteSurface(archive, 40, 30, 35.0, CPseudo3dRenderer::eSurfaceOpenGl);
  BuiltBlock block([&](CClipboardRecordBlock& b) { b.AppendArchive(archive, Sized(320, 240)); });
  ASSERT_TRUE(view->InsertFromData(block.format, block.handle, nullptr));
  CPrintSheetItem* item = view->GetItem(0);
  ASSERT_EQ(item->Kind(), CPrintSheetItem::eSurface);
  const RECT target{0, 0, 320, 240};
  // The bitmap is filled with this colour before drawing, so a pixel that still has it was left
  // out by Draw. It differs from the surface's background, RGB(1, 2, 3), and would turn up in its
  // own counter.
  constexpr COLORREF kUntouched = RGB(250, 0, 250);
  DibCanvas drawn(320, 240, 24);
  drawn.Fill(kUntouched);
  ASSERT_TRUE(item->Draw(drawn.Dc(), &target, 1.0, 1.0));
  int background = 0, surface = 0, untouched = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const COLORREF c = drawn.At(x, y);
      untouched += c == kUntouched;
      background += c == RGB(1, 2, 3);
      surface += c != kUntouched && c != RGB(1, 2, 3);
    }
  EXPECT_EQ(untouched, 0) << "the whole item is drawn";
  // At least a quarter of the item, 320 * 240 / 4 = 19200 pixels, has to show the background. A
  // surface colour spread over the whole item would fail here though it passes the next check.
  EXPECT_GT(background, 320 * 240 / 4) << "on the surface's background colour";
  EXPECT_GT(surface, 2000) << "the lit surface, not a blank item";
  HDC printer = view->PrinterDc();
  ASSERT_TRUE(printer);
  const auto folder = std::filesystem::temp_directory_path() / ("yrel-lit-item-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "lit.pdf").string();
  DOCINFOA info{sizeof(DOCINFOA), "Lit surface", path.c_str(), nullptr, 0};
  ASSERT_GT(StartDoc(printer, &info), 0);
  ASSERT_GT(StartPage(printer), 0);
  ASSERT_TRUE(item->Draw(printer, &target, 1.0, 1.0));
  int printedSurface = 0;
  for (int y = 0; y < 240; y += 3)
    for (int x = 0; x < 320; x += 3) printedSurface += GetPixel(printer, x, y) != RGB(1, 2, 3);
  // Taking every third pixel both ways reads one in nine, so the limit of 2000 pixels shrinks to
  // 2000 / 9 = 222.
  EXPECT_GT(printedSurface, 2000 / 9) << "the page shows the surface too";
  EndPage(printer);
  EndDoc(printer);
  std::filesystem::remove_all(folder);
}

// The steps build on each other: the item resized first is then moved, moved again with a cancel,
// and finally deleted. A change to an early step shifts the coordinates of those after it.
TEST_F(SheetTest, HandlesResizeTheFrontItemAndPressesSelectAndMove) {
  BuiltBlock block([](CClipboardRecordBlock& b) {
    b.AppendMetafile(FilledPicture(RGB(255, 0, 0)), Sized(400, 400, 400, 400));
    b.AppendMetafile(FilledPicture(RGB(0, 0, 255)), Sized(200, 200, 200, 200));
  });
  ASSERT_TRUE(view->InsertFromData(block.format, block.handle, nullptr));
  CPrintSheetItem* big = view->GetItem(1);
  // The place chosen at insertion depends on the printer, so the item is put at a known one. With
  // a scale of 1 it covers 600 to 1000 both ways.
  big->rect = RECT{600, 600, 1000, 1000};
  // A press on the big item brings it to the front and selects it.
  POINT centre = OnScreen(800, 800);
  SendMessageA(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
  SendMessageA(view->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
  ASSERT_EQ(view->GetItem(0), big);
  EXPECT_TRUE(view->IsSelected());
  // Its bottom-right handle lies just outside the frame; dragged far inside it stops at 0.25.
  POINT corner = OnScreen(1000, 1000);
  POINT handle{corner.x + 4, corner.y + 4};
  POINT inside = OnScreen(650, 650);
  // The handle sits four pixels outside the corner, so this press must be taken as a resize and
  // not as a press on the item or on empty paper.
  SendMessageA(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(handle.x, handle.y));
  SendMessageA(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
  SendMessageA(view->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
  // Following the mouse to 650 would give (650 - 600) / 400 = 0.125. The scale stops at its lower
  // limit of 0.25 instead, which leaves an item 100 units wide, from 600 to 700.
  EXPECT_DOUBLE_EQ(big->scaleX, 0.25);
  EXPECT_DOUBLE_EQ(big->scaleY, 0.25);
  EXPECT_EQ(big->rect.left, 600) << "the top-left corner stays";
  // A drag over its own sheet moves it by the mouse's way in page units.
  centre = OnScreen(650, 650);
  POINT later{centre.x + 50, centre.y};
  // The mouse's path is queued before the press because the press itself runs the whole drag. When
  // SendMessage returns the drop has already happened, so no move or button-up message follows.
  yrel::platform::InjectDrag(view->m_hWnd, {later});
  SendMessageA(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
  // The mouse moves in window pixels and the item in page units; the page's width divided by its
  // width on the screen converts one to the other. The check below allows two pixels' worth of
  // units for rounding.
  const double unitsPerPixel = double(view->PhysicalPage().right) / (view->PageRect().right - view->PageRect().left);
  ASSERT_EQ(view->GetItemCount(), 2) << "neither deleted nor copied";
  EXPECT_NEAR(big->rect.left - 600, 50 * unitsPerPixel, 2 * unitsPerPixel);
  // A cancelled drag puts it back.
  const RECT before = big->rect;
  // At a quarter of its size the item is 100 units wide, so a point 20 units from its corner is
  // sure to lie on it.
  centre = OnScreen(big->rect.left + 20, big->rect.top + 20);
  yrel::platform::InjectDrag(view->m_hWnd, {POINT{centre.x + 80, centre.y + 80}}, 0, yrel::platform::DragFinish::Cancel);
  SendMessageA(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
  EXPECT_TRUE(EqualRect(&big->rect, &before));
  EXPECT_TRUE(view->IsSelected());
  // Delete removes the selected front item.
  SendMessageA(view->m_hWnd, WM_COMMAND, 2528, 0);
  ASSERT_EQ(view->GetItemCount(), 1);
  // The deleted item is compared by address alone. It must not be dereferenced after the delete
  // command.
  EXPECT_NE(view->GetItem(0), big);
  EXPECT_TRUE(view->IsSelected()) << "the item now in front keeps the selection";
  EXPECT_TRUE(view->GetPrintBar()->IsDeleteEnabled());
  // A second delete removes that one too.
  SendMessageA(view->m_hWnd, WM_COMMAND, 2528, 0);
  EXPECT_EQ(view->GetItemCount(), 0);
  EXPECT_FALSE(view->GetPrintBar()->IsDeleteEnabled());
}

// An item dragged to another sheet leaves this one, unless Ctrl is held, in which case the other
// sheet gets a copy. Both sheets' counts are checked, so an item lost or doubled on either side is
// noticed.
TEST_F(SheetTest, DroppedOnAnotherSheetAnItemMovesOrWithCtrlIsCopied) {
  CPrintView* other = SecondSheet();
  ASSERT_TRUE(other);
  BuiltBlock block([](CClipboardRecordBlock& b) { b.AppendMetafile(FilledPicture(RGB(255, 0, 0)), Sized(300, 200, 300, 200)); });
  ASSERT_TRUE(view->InsertFromData(block.format, block.handle, nullptr));
  ASSERT_TRUE(view->InsertFromData(block.format, block.handle, nullptr));
  view->GetItem(0)->rect = RECT{200, 200, 500, 400};
  view->GetItem(1)->rect = RECT{200, 800, 500, 1000};
  // A point over the other sheet's page, in this view's client coordinates.
  RECT mine{}, theirs{};
  ::GetWindowRect(view->m_hWnd, &mine);
  ::GetWindowRect(other->m_hWnd, &theirs);
  const RECT& page = other->PageRect();
  // The drag's points are relative to this view, while the page's rectangle is relative to the
  // other one. Adding the distance between the two windows' corners on the screen turns one into
  // the other.
  const POINT target{theirs.left - mine.left + (page.left + page.right) / 2, theirs.top - mine.top + (page.top + page.bottom) / 2};
  struct Case {
    const char* what;
    WPARAM keys;
    int left, arrived;
  } cases[] = {{"with Ctrl a copy", MK_CONTROL, 2, 1}, {"without it a move", 0, 1, 2}};
  // The cases run on the same two sheets, so the counts add up. The copy leaves 2 here and 1
  // there; the move then leaves 1 here and 2 there. Swapping the cases would need other numbers.
  for (const Case& c : cases) {
    const POINT press = OnScreen(350, 300);
    // The path's first point is still on the item's own sheet, so the item has begun to move there
    // before the mouse reaches the other one.
    yrel::platform::InjectDrag(view->m_hWnd, {POINT{press.x + 10, press.y}, target}, c.keys);
    SendMessageA(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    EXPECT_EQ(view->GetItemCount(), c.left) << c.what;
    EXPECT_EQ(other->GetItemCount(), c.arrived) << c.what;
    if (c.keys) {
      // The item follows the mouse over its own sheet, so after a copy it has to be put back. The
      // second case relies on this, as it presses the same spot again.
      EXPECT_EQ(view->GetItem(0)->rect.left, 200) << "the copied item went back to its place";
      EXPECT_FALSE(view->IsSelected());
    }
  }
  const CPrintSheetItem* arrived = other->GetItem(0);
  EXPECT_EQ(arrived->Kind(), CPrintSheetItem::eMetafile);
  EXPECT_NEAR(arrived->rect.right - arrived->rect.left, 300, 1);
}

TEST_F(SheetTest, APictureFromASourceThatOnlyCopiesIsDroppedAsACopy) {
  // Image windows offer their pictures for copying only; Ctrl is not needed.
  BuiltBlock block([](CClipboardRecordBlock& b) { b.AppendMetafile(FilledPicture(RGB(0, 0, 255)), Sized(40, 20)); });
  CWnd source;
  ASSERT_TRUE(source.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 20, 20), nullptr, 0));
  const RECT& page = view->PageRect();
  // The middle of the page is converted from the view's coordinates to the source window's, since
  // the injected drag is given relative to the window it starts from.
  POINT over{(page.left + page.right) / 2, (page.top + page.bottom) / 2};
  ::MapWindowPoints(view->m_hWnd, source.m_hWnd, &over, 1);
  for (WPARAM keys : {WPARAM{0}, WPARAM{MK_CONTROL}}) {
    COleDataSource data;
    const SIZE_T bytes = GlobalSize(block.handle);
    // The data source takes over the memory it caches and Empty releases it, so both passes need a
    // copy of their own. The block keeps its handle.
    HGLOBAL copy = GlobalAlloc(GHND, bytes);
    std::memcpy(GlobalLock(copy), GlobalLock(block.handle), bytes);
    GlobalUnlock(copy);
    GlobalUnlock(block.handle);
    data.CacheGlobalData(static_cast<CLIPFORMAT>(block.format), copy);
    yrel::platform::InjectDrag(source.m_hWnd, {POINT{5, 5}, over}, keys);
    // With and without Ctrl the result must be a copy. A sheet that answered with a move by
    // default would offer an effect the source does not allow, and the drop would come to nothing.
    EXPECT_EQ(data.DoDragDrop(DROPEFFECT_COPY, nullptr), static_cast<DROPEFFECT>(DROPEFFECT_COPY)) << keys;
    data.Empty();
  }
  EXPECT_EQ(view->GetItemCount(), 2);
  source.DestroyWindow();
}

// The bar's buttons, slider and field have to follow the clipboard, the selection and the front
// item's proportions. The steps share one item, whose scale and keepAspect are changed directly to
// bring about the states.
TEST_F(SheetTest, ThePrintBarFollowsTheSheet) {
  CPrintBar* bar = view->GetPrintBar();
  ASSERT_TRUE(bar && bar->m_hWnd);
  EXPECT_FALSE(bar->IsDeleteEnabled()) << "nothing selected";
  EXPECT_FALSE(bar->IsLandscape()) << "the printer starts in portrait";
  EXPECT_TRUE(bar->m_toolbar.IsButtonEnabled(kCmdSheetLandscape)) << "the printer knows orientations";
  EXPECT_GE(bar->m_sliderRect.bottom - bar->m_sliderRect.top, 200);
  // The paste button follows the clipboard.
  CClipboardRecordBlock block;
  ASSERT_TRUE(block.AppendMetafile(FilledPicture(0), Sized(200, 200, 200, 200, 1)));
  ASSERT_TRUE(OpenClipboard(view->m_hWnd));
  EmptyClipboard();
  // The clipboard owns the memory once it is set, so the block gives up its handle through Detach
  // and will not free it as well.
  SetClipboardData(block.GetFormat(), block.Detach());
  CloseClipboard();
  // The clipboard's change reaches the window as a message, so the queue has to be emptied before
  // the paste button can show it.
  Pump();
  EXPECT_TRUE(bar->IsPasteEnabled());
  SendMessageA(view->m_hWnd, WM_COMMAND, kCmdSheetPaste, 0);
  ASSERT_EQ(view->GetItemCount(), 1);
  ASSERT_TRUE(OpenClipboard(view->m_hWnd));
  EmptyClipboard();
  CloseClipboard();
  Pump();
  EXPECT_FALSE(bar->IsPasteEnabled());
  // Selecting an item that keeps its aspect ratio enables the enlargement at its scale.
  CPrintSheetItem* item = view->GetItem(0);
  // The scale is written behind the bar's back. The bar has to pick it up at the selection, which
  // the enlargement of 1.5 below confirms.
  item->scaleX = item->scaleY = 1.5;
  const RECT r = item->rect;
  const POINT centre = OnScreen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageA(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
  SendMessageA(view->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
  EXPECT_TRUE(bar->IsDeleteEnabled());
  EXPECT_TRUE(bar->m_slider.IsWindowEnabled());
  EXPECT_DOUBLE_EQ(bar->GetEnlargement(), 1.5);
  // Setting the enlargement changes the bar alone; the command that follows makes the sheet read
  // it and apply it to the front item.
  bar->SetEnlargement(3.0);
  SendMessageA(view->m_hWnd, WM_COMMAND, 1772, 0);
  EXPECT_DOUBLE_EQ(item->scaleX, 3.0);
  EXPECT_DOUBLE_EQ(item->scaleY, 3.0) << "both scales stay equal";
  // The sheet's field takes a typed enlargement once it is left.
  EXPECT_EQ(bar->m_edit.GetStyle() & ES_READONLY, 0u);
  ::SetWindowTextA(bar->m_edit.m_hWnd, "2.5");
  ::SendMessageA(bar->m_edit.m_hWnd, EM_SETMODIFY, TRUE, 0);  // as typing marks it
  // This is the notice the field sends to its parent on losing the focus, with the code in the
  // high word and the field's id in the low one. The typed text is taken over here, and the slider
  // has to move along with it.
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(kEnlargementEditId, EN_KILLFOCUS), reinterpret_cast<LPARAM>(bar->m_edit.m_hWnd));
  EXPECT_DOUBLE_EQ(bar->GetEnlargement(), 2.5);
  EXPECT_EQ(bar->m_slider.GetPos(), 39);
  // A front item free in its proportions disables it again.
  item->keepAspect = 0;
  // The sheet does not notice the changed flag by itself. Sending the command again makes it look
  // at the front item and switch the slider off.
  SendMessageA(view->m_hWnd, WM_COMMAND, 1772, 0);
  EXPECT_FALSE(bar->m_slider.IsWindowEnabled());
  SendMessageA(view->m_hWnd, WM_COMMAND, kCmdSheetDelete, 0);
  EXPECT_FALSE(bar->IsDeleteEnabled());
}

// The sheet is drawn into a bitmap and probed at single points. The expected colours show where
// both items lie and that an enlargement grows to the right and down from the top-left corner.
TEST_F(SheetTest, TwoItemsAreDrawnAtTheirPlacesOnThePage) {
  BuiltBlock block([](CClipboardRecordBlock& b) {
    b.AppendMetafile(FilledPicture(RGB(255, 0, 0)), Sized(200, 100, 200, 100));
    b.AppendMetafile(FilledPicture(RGB(0, 0, 255)), Sized(200, 100, 200, 100));
  });
  ASSERT_TRUE(view->InsertFromData(block.format, block.handle, nullptr));
  view->GetItem(0)->rect = RECT{100, 100, 300, 200};  // blue, in front
  view->GetItem(1)->rect = RECT{600, 900, 800, 1000};  // red, enlarged twice about its corner
  view->GetItem(1)->scaleX = view->GetItem(1)->scaleY = 2.0;
  RECT client{};
  ::GetClientRect(view->m_hWnd, &client);
  // The bitmap has the size of the client area, so window coordinates from OnScreen can be used as
  // pixel positions in it.
  DibCanvas canvas(client.right, client.bottom);
  CDC dc;
  dc.Attach(canvas.Dc());
  view->OnDraw(&dc);
  // The device context belongs to the canvas. Without Detach the CDC would delete it in its
  // destructor.
  dc.Detach();
  // At scale 2 the red item reaches from 600 to 600 + 200 * 2 = 1000 across and from 900 to 900 +
  // 100 * 2 = 1100 down. So (950, 1080) is red although it lies outside the item's rect, and
  // (1050, 1050) is paper again.
  struct Probe {
    const char* what;
    POINT page;
    COLORREF colour;
  } probes[] = {
      {"blue item", {200, 150}, RGB(0, 0, 255)},
      {"red item near its corner", {620, 920}, RGB(255, 0, 0)},
      {"red item enlarged beyond its own size", {950, 1080}, RGB(255, 0, 0)},
      {"paper between them", {450, 600}, RGB(255, 255, 255)},
      {"paper beyond the enlargement", {1050, 1050}, RGB(255, 255, 255)},
  };
  for (const Probe& p : probes) {
    const POINT s = OnScreen(p.page.x, p.page.y);
    EXPECT_EQ(canvas.At(s.x, s.y), p.colour) << p.what;
  }
}

// Adds a folder of its own for the PDF files of a test, created after the sheet is set up and
// removed with all its content before the sheet is taken down.
class PrintedSheet : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    folder = std::filesystem::temp_directory_path() / ("yrel-sheet-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    SheetTest::TearDown();
  }
  std::filesystem::path folder;
};

// One sheet goes through a good job, one that can't start, one that fails while drawing and one
// that is cancelled. The failures must leave the disk as it was, including a file that already had
// the chosen name.
TEST_F(PrintedSheet, PrintingWritesOnePdfPageAndAFailedJobLeavesNoFile) {
  BuiltBlock block([](CClipboardRecordBlock& b) { b.AppendMetafile(FilledPicture(RGB(255, 0, 0)), Sized(200, 100, 200, 100)); });
  ASSERT_TRUE(view->InsertFromData(block.format, block.handle, nullptr));
  const std::filesystem::path pdf = folder / "sheet.pdf";
  // The scripted answer stands for the user in the print dialog: 1 confirms and names the output
  // file, 0 further down cancels.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{1, pdf.string()}});
  SendMessageA(view->m_hWnd, WM_COMMAND, 2533, 0);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(PdfPages(pdf), 1);
  const std::filesystem::path nowhere = folder / "missing" / "sheet.pdf";
  yrel::platform::TakeUiCalls();
  // The folder "missing" was not created, so the output file can't be opened and the job fails at
  // its start.
  EXPECT_FALSE(view->PrintSheet(nowhere.string().c_str()));
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  // Searching backwards from position 0 can match just at the start, so the message has to begin
  // with this text; details may follow it.
  EXPECT_EQ(calls[0].text.rfind("Print error!", 0), 0u);
  // A page that fails while it is drawn aborts the job: the earlier file stays.
  { std::ofstream(pdf) << "previous"; }
  view->GetItem(0)->scaleX = 1e7;  // no window extent can map it
  EXPECT_FALSE(view->PrintSheet(pdf.string().c_str()));
  // The job must not touch the existing file before it has succeeded. Writing straight into it
  // would have destroyed the old content by the time the drawing failed.
  std::ifstream kept(pdf);
  std::string first;
  kept >> first;
  EXPECT_EQ(first, "previous");
  EXPECT_FALSE(std::filesystem::exists(pdf.string() + ".part"));
  // The print dialog cancelled: nothing is printed.
  const std::filesystem::path cancelled = folder / "cancelled.pdf";
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{0, cancelled.string()}});
  SendMessageA(view->m_hWnd, WM_COMMAND, 2533, 0);
  EXPECT_FALSE(std::filesystem::exists(cancelled));
}

TEST_F(PrintedSheet, TheJobIsNamedAfterTheDocumentOrWithoutOneAfterTheFrame) {
  // The PDF's title carries the job's name, in UTF-16 big-endian after its mark.
  auto titled = [](const std::filesystem::path& pdf, const std::string& name) {
    // The title begins with the bytes FE FF, and each plain character follows as a zero byte and
    // its code, so "P" becomes 00 50. The zero is built with an explicit length because a string
    // literal would end at it.
    std::string wide = "\xFE\xFF";
    for (char c : name) wide += std::string(1, '\0') + c;
    return FileBytes(pdf).find("/Title (" + wide + ")") != std::string::npos;
  };
  const std::filesystem::path withDocument = folder / "document.pdf";
  ASSERT_TRUE(view->PrintSheet(withDocument.string().c_str()));
  EXPECT_TRUE(titled(withDocument, "Print"));
  auto* frame = new CFrameWnd;
  // The frame is handed to the fixture's list before the first assertion on it, since a failed
  // assertion leaves the test at once.
  others.push_back(frame);
  ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  frame->SetWindowText("Slides of Monday");
  auto* lone = new CPrintView;
  RECT client{};
  ::GetClientRect(frame->m_hWnd, &client);
  // No create context is passed, so this view has no document and the job's name has to come from
  // the frame's title.
  ASSERT_TRUE(lone->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, frame, AFX_IDW_PANE_FIRST, nullptr));
  const std::filesystem::path withoutDocument = folder / "lone.pdf";
  ASSERT_TRUE(lone->PrintSheet(withoutDocument.string().c_str()));
  EXPECT_TRUE(titled(withoutDocument, "Slides of Monday"));
  EXPECT_FALSE(titled(withoutDocument, "Print"));
}

TEST_F(PrintedSheet, APrintRunsUnderTheWaitCursorAndGivesTheCursorBack) {
  BuiltBlock block([](CClipboardRecordBlock& b) { b.AppendMetafile(FilledPicture(RGB(255, 0, 0)), Sized(200, 100, 200, 100)); });
  ASSERT_TRUE(view->InsertFromData(block.format, block.handle, nullptr));
  HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW), wait = ::LoadCursor(nullptr, IDC_WAIT);
  // If both cursors had the same handle, the comparisons below would prove nothing.
  ASSERT_NE(arrow, wait);
  ::SetCursor(arrow);
  // The user picks a file in a folder that does not exist: the job is
  // refused and its error box comes up while the print still runs.
  const std::filesystem::path nowhere = folder / "missing" / "sheet.pdf";
  HCURSOR atDialog = nullptr, atError = nullptr;
  std::string error;
  // The responder is called while the dialog or box is up, so it can read the cursor at just that
  // moment. It refers to local variables of this test and is therefore removed right after the
  // command.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    if (call.kind == yrel::platform::UiKind::Box) {
      atError = ::GetCursor();
      error = call.text;
    } else {
      atDialog = ::GetCursor();
      answer.text = nowhere.string();
    }
    return answer;
  });
  SendMessageA(view->m_hWnd, WM_COMMAND, 2533, 0);
  yrel::platform::ClearUiScript();
  EXPECT_EQ(error.rfind("Print error!", 0), 0u);
  EXPECT_EQ(atDialog, arrow) << "choosing the printer is not waiting";
  EXPECT_EQ(atError, wait) << "the refused job is reported under the wait cursor";
  EXPECT_EQ(::GetCursor(), arrow) << "the user's cursor is back";
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

// Turning the paper swaps the page's sides and can leave items beyond the new lower edge; these
// must come back. Printer setup must then keep the orientation whether it is confirmed or
// cancelled.
TEST_F(SheetTest, LandscapePaperTurnsThePageAndKeepsItemsOnIt) {
  int landscape = -1;
  // FALSE asks for the current orientation without changing it. Starting from -1 shows that the
  // value really was written.
  ASSERT_TRUE(view->ExchangeOrientation(FALSE, &landscape));
  EXPECT_EQ(landscape, 0);
  // This has to be a copy: PhysicalPage returns a reference, and turning the paper changes what it
  // refers to.
  const RECT portrait = view->PhysicalPage();
  BuiltBlock block([](CClipboardRecordBlock& b) { b.AppendMetafile(FilledPicture(0), Sized(100, 100, 100, 100)); });
  ASSERT_TRUE(view->InsertFromData(block.format, block.handle, nullptr));
  view->GetItem(0)->rect = RECT{500, 1500, 600, 1600};
  SendMessageA(view->m_hWnd, WM_COMMAND, 2530, 0);
  EXPECT_EQ(view->PhysicalPage().right, portrait.bottom);
  EXPECT_EQ(view->PhysicalPage().bottom, portrait.right);
  ASSERT_TRUE(view->ExchangeOrientation(FALSE, &landscape));
  EXPECT_EQ(landscape, 1);
  const RECT& r = view->GetItem(0)->rect;
  EXPECT_LE((r.top + r.bottom) / 2, view->PrintableArea().bottom) << "the item came back onto the turned paper";
  // Printer setup asks through the print dialog and keeps the paper's settings.
  for (int answer : {1, 0}) {
    yrel::platform::TakeUiCalls();
    yrel::platform::SetUiScript({yrel::platform::UiAnswer{answer, ""}});
    SendMessageA(view->m_hWnd, WM_COMMAND, 2534, 0);
    const auto calls = yrel::platform::TakeUiCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::PrintSetup);
    ASSERT_TRUE(view->PrinterDc()) << answer;
    EXPECT_EQ(view->PhysicalPage().right, portrait.bottom) << "still landscape, answer " << answer;
    EXPECT_TRUE(view->GetPrintBar()->IsLandscape());
  }
}

// The clipboard first holds an ordinary metafile, which must be ignored, and then a block of the
// sheet's own format. The second half proves that the paste command works, so the empty result of
// the first half is a refusal.
TEST_F(SheetTest, PasteTakesOnlyTheOwnFormat) {
  CClipboardRecordBlock block;
  ASSERT_TRUE(block.AppendMetafile(FilledPicture(0), Sized(100, 50)));
  ASSERT_TRUE(OpenClipboard(view->m_hWnd));
  EmptyClipboard();
  SetClipboardData(CF_ENHMETAFILE, FilledPicture(0));
  CloseClipboard();
  SendMessageA(view->m_hWnd, WM_COMMAND, 2531, 0);
  EXPECT_EQ(view->GetItemCount(), 0) << "a plain picture inserts nothing";
  ASSERT_TRUE(OpenClipboard(view->m_hWnd));
  EmptyClipboard();
  SetClipboardData(block.GetFormat(), block.Detach());
  CloseClipboard();
  SendMessageA(view->m_hWnd, WM_COMMAND, 2531, 0);
  EXPECT_EQ(view->GetItemCount(), 1);
}

}  // namespace

// The sheet's bars show their commands' pictures: the print bar above its
// labels, the overlay bar's tools as the image window's overlay bar shows
// them (the width and colour buttons show their choice).
TEST_F(SheetTest, TheBarsButtonsShowTheirPictures) {
  // The pictures have to be in place before the buttons are created below, and they stay for as
  // long as this object lives.
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  CPrintBar* print = view->GetPrintBar();
  CPrintOverlayDialogBar* overlay = view->GetOverlayBar();
  ASSERT_TRUE(print && overlay);
  ASSERT_TRUE(print->CreateToolButtons());
  ASSERT_TRUE(overlay->CreateToolButtons());
  ExpectPicturesOnEveryButton("Print", {&print->m_toolbar}, true);
  ExpectPicturesOnEveryButton("Print overlay", {&overlay->m_toolbar}, true, {kCmdSheetLineWidth, kCmdSheetColor});
}

// The overlay bar's width choices are the module's pictures of the widths,
// and its width button shows the chosen one: a black line as many pixels
// thick as the width.
TEST_F(SheetTest, TheOverlayBarsWidthButtonShowsThePictureOfTheChosenWidth) {
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  CPrintOverlayDialogBar* overlay = view->GetOverlayBar();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(overlay->CreateToolButtons());
  CKqvToolbarControl& toolbar = overlay->m_toolbar;
  CKqvToolbarPopup* popup = toolbar.GetPopup(kCmdSheetLineWidth);
  // The popup's six choices stand in order of width, so the choice at index i must show a line of
  // i + 1 pixels. Reordering them would break the link between a choice and the width it stands
  // for.
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->GetItemCount(), 6);
  CToolbarButton* button = nullptr;
  for (int i = 0; i < toolbar.GetButtonCount(); ++i)
    if (toolbar.GetButton(i)->m_commandId == kCmdSheetLineWidth) button = toolbar.GetButton(i);
  ASSERT_NE(button, nullptr);
  // The thickness of the black line across the picture's middle column.
  auto thickness = [](const CToolbarButton* shown) {
    const SIZE size = shown->GetImageSize();
    const std::vector<COLORREF> pixels = PicturePixels(shown->GetImage(), size);
    int black = 0;
    // The pixels lie row by row, so row y of the middle column is at y * cx + cx / 2; in a picture
    // 16 wide, row 3 is at 56. Counting black pixels down this column gives the line's thickness.
    for (int y = 0; y < size.cy; ++y) black += pixels[static_cast<size_t>(y * size.cx + size.cx / 2)] == RGB(0, 0, 0);
    return black;
  };
  for (int i = 0; i < 6; ++i) {
    ASSERT_NE(popup->GetItem(i)->GetImage(), nullptr) << "choice " << i + 1;
    EXPECT_EQ(thickness(popup->GetItem(i)), i + 1) << "choice " << i + 1;
  }
  // The smallest, a middle and the largest width are set in turn on one bar, so the button has to
  // replace its picture and not just receive a first one.
  for (int width : {1, 4, 6}) {
    overlay->SetLineWidth(width);
    ASSERT_NE(button->GetImage(), nullptr) << width;
    EXPECT_EQ(thickness(button), width);
    EXPECT_EQ(button->GetText(), "") << "a picture with no caption";
  }
}
