// The surface pane's print items as the print preview and the clipboard
// reach them: the surface, and the parameter table while a table switch is
// on, laid out side by side on the page, the table printed with the map's
// values; the pane copied as one picture with the table right of the
// surface; and the pane's bitmap, as the window shows it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/topography/views/TopographyParameterTable.h"
#include "dataserver/views/analysis/SpectralRoiPseudo3dView.h"
#include "dataserver/topography/views/tests/TopographyViewTest.h"
#include "platform/win/SystemMetrics.h"

namespace TopographySurfacePrintTests {
namespace {

struct Switches {
  bool roughness, volume, processing, validRatio;
};

class TopographySurfacePrintTest : public TopographyViewTest {
 protected:
  // The topography mode with the filled surface shown and computed once.
  void OpenSurface() {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(MakeToolWindows());
    CTopographyDialogBar* bar = view_->Bar();
    bar->m_display.PressButton(kCmdTopo3d, TRUE);
    bar->m_display.SelectPopupItemById(kCmdTopo3d, kCmdTopoFilled);
    Command(kCmdTopoDiagram);
    Command(kCmdTopoMaximum);
    ASSERT_TRUE(WaitForRun());
    pane_ = view_->GetPseudo3dPane();
    ASSERT_TRUE(pane_ && pane_->m_hWnd && pane_->GetRenderer());
    ASSERT_TRUE(pane_->SetupRenderer(TRUE));
  }
  void Set(const Switches& s) {
    CTopographyDialogBar* bar = view_->Bar();
    bar->m_measure.PressButton(kCmdTopoRoughness, s.roughness);
    bar->m_measure.PressButton(kCmdTopoVolume, s.volume);
    bar->m_showProcessing = s.processing;
    bar->m_showValidRatio = s.validRatio;
    pane_->RefreshSurface();
    Pump();
  }
  void Resize(int width, int height) {
    ::MoveWindow(pane_->m_hWnd, 0, 0, width, height, TRUE);
    pane_->RefreshSurface();
    Pump();
  }
  // The table of the map's parameters built apart from the pane, and its screen size.
  void Truth(CTextTable* table, RECT* size) {
    ASSERT_TRUE(BuildAreaTable(view_, pane_->GetValidFraction(), &pane_->GetParameters(), *table));
    ASSERT_GT(table->GetLineCount(), 0);
    ASSERT_TRUE(DrawParameterTable(*table, pane_->m_hWnd, nullptr, size, TRUE, -1, pane_->GetBackgroundColour()));
    ASSERT_GT(size->right, 0);
  }
  // The pane's items as the print preview asks for them: from 0 until the
  // first refusal, both scales preset to 1.0, scalable 1, keep 0.
  struct Laid {
    RECT rect{};
    double scaleX = 1, scaleY = 1;
    int keep = 0, scaled = 1;
    // Where the preview draws it on the page: its size times its scale.
    RECT Drawn() const {
      return RECT{rect.left, rect.top, rect.left + static_cast<LONG>((rect.right - rect.left) * scaleX),
                  rect.top + static_cast<LONG>((rect.bottom - rect.top) * scaleY)};
    }
  };
  std::vector<Laid> Items(CRecordingView* source, const RECT& page, int first = 0, int most = 6) {
    std::vector<Laid> items;
    for (int i = first; i < first + most; ++i) {
      Laid l;
      if (!source->CalcPrintLayout(i, &page, &l.rect, &l.scaleX, &l.scaleY, &l.keep, &l.scaled)) break;
      items.push_back(l);
    }
    return items;
  }
  // The surface pane's first item among the view's, which numbers the
  // visible panes' items one pane after the other.
  int FirstItemOfPane(const RECT& page) {
    int first = 0;
    for (CRecordingView* p : view_->GetPaneViews(TRUE)) {
      if (p == pane_) return first;
      first += static_cast<int>(Items(p, page).size());
    }
    return -1;
  }
  // The pane's share of the printable area, as the view hands it on.
  RECT ShareOfPane(const RECT& page) {
    RECT all{};
    for (CRecordingView* p : view_->GetPaneViews(TRUE)) {
      const RECT r = CMultiPaneRecordingView::PaneRectIn(p, view_->m_hWnd);
      if (::IsRectEmpty(&all)) all = r;
      else ::UnionRect(&all, &all, &r);
    }
    return CMultiPaneRecordingView::MapPaneRect(CMultiPaneRecordingView::PaneRectIn(pane_, view_->m_hWnd), all, page);
  }
  static int Differing(const Surface& a, const Surface& b, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
  }
  static int Count(const Surface& s, const RECT& r, bool (*test)(DWORD)) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += test(s.Pixel(x, y));
    return n;
  }
  static bool Black(DWORD p) { return p == 0; }
  static bool Coloured(DWORD p) {
    const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    return r != g || g != b;
  }

  CTopographyPseudo3dView* pane_ = nullptr;
};

TEST_F(TopographySurfacePrintTest, TheTableIsASecondItemWhileOneOfTheFourTableSwitchesIsOn) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface());
  Resize(700, 350);
  const RECT page{100, 50, 2100, 1550};
  struct Case {
    const char* name;
    Switches on;
    size_t items;
  } cases[] = {{"none", {false, false, false, false}, 1},
               {"roughness", {true, false, false, false}, 2},
               {"volume", {false, true, false, false}, 2},
               {"processing parameters", {false, false, true, false}, 2},
               {"valid ratio", {false, false, false, true}, 2},
               {"all", {true, true, true, true}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set(c.on);
    EXPECT_EQ(Items(pane_, page).size(), c.items);
    // Through the view the preview prints: the pane's items in its share.
    const int first = FirstItemOfPane(page);
    ASSERT_GE(first, 0);
    const std::vector<Laid> own = Items(pane_, ShareOfPane(page), 0, static_cast<int>(c.items));
    const std::vector<Laid> viaView = Items(view_, page, first, static_cast<int>(c.items));
    ASSERT_EQ(viaView.size(), c.items);
    ASSERT_EQ(own.size(), c.items);
    for (size_t i = 0; i < c.items; ++i) {
      EXPECT_TRUE(::EqualRect(&viaView[i].rect, &own[i].rect)) << i;
      EXPECT_DOUBLE_EQ(viaView[i].scaleX, own[i].scaleX) << i;
    }
    // Extents: no picture of the surface; the table ten times its size, twelve across.
    RECT extent{1, 2, 3, 4};
    double unit = 0;
    DWORD flags = 7;
    ASSERT_TRUE(pane_->CalcMetafileExtent(0, &extent, &unit, &flags));
    EXPECT_TRUE(::IsRectEmpty(&extent));
    EXPECT_FALSE(pane_->CalcMetafileExtent(2, &extent, &unit, &flags));
    if (c.items == 1) {
      EXPECT_FALSE(pane_->CalcMetafileExtent(1, &extent, &unit, &flags));
      EXPECT_FALSE(pane_->DrawToMetafile(nullptr, 1, &page, 1, 1));
      continue;
    }
    CTextTable truth;
    RECT size{};
    ASSERT_NO_FATAL_FAILURE(Truth(&truth, &size));
    ASSERT_TRUE(pane_->CalcMetafileExtent(1, &extent, &unit, &flags));
    EXPECT_EQ(extent.left, 0);
    EXPECT_EQ(extent.top, 0);
    EXPECT_EQ(extent.right, size.right * 12);
    EXPECT_EQ(extent.bottom, size.bottom * 10);
    EXPECT_DOUBLE_EQ(unit, 1.0);
    EXPECT_EQ(flags, 1u);
    // The clipboard's pictures: none for the surface, the table at that extent.
    int cx = 0, cy = 0, more = 0;
    DWORD pictureFlags = 0;
    EXPECT_EQ(pane_->CreateEnhancedMetafile(0, &cx, &cy, &pictureFlags, &more), nullptr);
    EXPECT_EQ(more, 1) << "the next picture is asked for";
    HENHMETAFILE table = pane_->CreateEnhancedMetafile(1, &cx, &cy, &pictureFlags, &more);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(cx, size.right * 12);
    EXPECT_EQ(cy, size.bottom * 10);
    EXPECT_EQ(pictureFlags, 1u);
    ::DeleteEnhMetaFile(table);
  }
  Set({false, false, false, false});
}

TEST_F(TopographySurfacePrintTest, SurfaceAndTableShareThePageAtTheirAspectWithTheTableAtATenthOfTheScale) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface());
  Resize(700, 350);
  Set({true, false, false, true});
  const RECT surface = pane_->GetImageRect(), table = pane_->GetTableArea();
  ASSERT_GT(table.right - table.left, 0);
  ASSERT_EQ(table.left, surface.right);
  const LONG surfaceWidth = surface.right - surface.left, tableWidth = table.right - table.left;
  const LONG width = surfaceWidth + tableWidth, height = surface.bottom - surface.top;
  struct Case {
    const char* name;
    RECT page;
  } cases[] = {{"wide page: its height limits", {100, 50, 4100, 1050}},
               {"tall page: its width limits", {0, 0, 1500, 3000}},
               {"square page", {20, 30, 2020, 2030}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RECT& page = c.page;
    const LONG pw = page.right - page.left, ph = page.bottom - page.top;
    const std::vector<Laid> items = Items(pane_, page);
    ASSERT_EQ(items.size(), 2u);
    const double pageScale = static_cast<double>(pw) / width;
    for (const Laid& l : items) {
      EXPECT_EQ(l.keep, 1) << "the aspect kept";
      EXPECT_EQ(l.scaled, 1) << "scalable";
      EXPECT_DOUBLE_EQ(l.scaleX, l.scaleY);
    }
    EXPECT_DOUBLE_EQ(items[0].scaleX, pageScale);
    EXPECT_DOUBLE_EQ(items[1].scaleX, pageScale * 0.1);
    // Drawn at their scales: the table right of the surface, as high (the
    // item's whole-pixel size times the scale is off by up to the scale).
    const RECT s = items[0].Drawn(), t = items[1].Drawn();
    const double off = pageScale + 2;
    EXPECT_NEAR(t.left, s.right, off);
    EXPECT_EQ(t.top, s.top);
    EXPECT_NEAR(t.bottom, s.bottom, off);
    EXPECT_NEAR(static_cast<double>(s.right - s.left) / (t.right - t.left),
                static_cast<double>(surfaceWidth) / tableWidth, 0.02 * surfaceWidth / tableWidth);
    // The content keeps its aspect, fills the page along one side and is centred along the other.
    const double fit = std::min(static_cast<double>(pw) / width, static_cast<double>(ph) / height);
    EXPECT_NEAR(t.right - s.left, width * fit, 3);
    EXPECT_NEAR(s.bottom - s.top, height * fit, off);
    EXPECT_NEAR(s.left - page.left, page.right - t.right, 3);
    EXPECT_NEAR(s.top - page.top, page.bottom - s.bottom, off);
    if (static_cast<double>(pw) / width <= static_cast<double>(ph) / height) {
      EXPECT_NEAR(items[0].rect.right - items[0].rect.left, surfaceWidth, 1) << "the surface at its own size";
      EXPECT_NEAR(items[0].rect.bottom - items[0].rect.top, height, 1);
    }
  }
  // A printable area of no width (the info block took it): the table's
  // scale would vanish and is 1.0; the surface's is the page's 0.
  const RECT none{300, 0, 300, 1000};
  const std::vector<Laid> items = Items(pane_, none);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_DOUBLE_EQ(items[0].scaleX, 0.0);
  EXPECT_DOUBLE_EQ(items[1].scaleX, 1.0);
  EXPECT_DOUBLE_EQ(items[1].scaleY, 1.0);
  EXPECT_EQ(items[1].rect.right - items[1].rect.left, 0);
  EXPECT_EQ(pane_->GetTableArea().left, table.left) << "the screen layout is unchanged";
  Set({false, false, false, false});
}

TEST_F(TopographySurfacePrintTest, ThePrintedTableHoldsTheMapsParametersAtEightTimesItsScale) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface());
  Resize(600, 300);
  Set({true, true, false, true});
  CTextTable truth;
  RECT screen{};
  ASSERT_NO_FATAL_FAILURE(Truth(&truth, &screen));
  // A page large enough for fonts three times the screen's.
  const RECT page{0, 0, 2600, 1300};
  const int first = FirstItemOfPane(page);
  ASSERT_GE(first, 0);
  const std::vector<Laid> items = Items(view_, page, first, 2);
  ASSERT_EQ(items.size(), 2u);
  const double scale = items[1].scaleX;
  ASSERT_GE(scale * 8, 3.0);
  // The preview draws the item, here at the page's own resolution, through the view.
  RECT printed{};
  {
    Surface measuring(1, 1);
    ASSERT_TRUE(DrawParameterTable(truth, pane_->m_hWnd, measuring.dc(), &printed, TRUE, scale * 8, 0xFFFFFF));
  }
  EXPECT_GT(printed.bottom, screen.bottom * 2) << "larger than on the screen";
  const int cx = printed.right + 20, cy = printed.bottom + 20;
  const RECT target{10, 10, 10 + printed.right, 10 + printed.bottom};
  Surface picture(cx, cy), reference(cx, cy), otherScale(cx, cy), otherValue(cx, cy);
  for (const Surface* s : {&picture, &reference, &otherScale, &otherValue})
    ::PatBlt(s->dc(), 0, 0, cx, cy, WHITENESS);
  {
    CDC dc(picture.dc());
    ASSERT_TRUE(view_->DrawToMetafile(&dc, first + 1, &target, scale, scale));
  }
  RECT at = target;
  ASSERT_TRUE(DrawParameterTable(truth, pane_->m_hWnd, reference.dc(), &at, FALSE, scale * 8, 0xFFFFFF));
  const RECT whole{0, 0, cx, cy};
  EXPECT_EQ(Differing(picture, reference, whole), 0) << "the map's table at fonts eight times the scale";
  EXPECT_GT(Count(picture, whole, Black), 500) << "the parameters' texts";
  at = target;
  ASSERT_TRUE(DrawParameterTable(truth, pane_->m_hWnd, otherScale.dc(), &at, FALSE, scale * 4, 0xFFFFFF));
  EXPECT_GT(Differing(picture, otherScale, whole), 100) << "the scale shows";
  // One value otherwise: the printed pixels tell it apart.
  CTextTable changed;
  changed.CopyFrom(&truth);
  int row = 0;
  while (row < changed.GetLineCount() && !(changed.GetAt(row, 2) && *changed.GetAt(row, 2))) ++row;
  ASSERT_LT(row, changed.GetLineCount()) << "a row with a value";
  const std::string value = changed.GetAt(row, 2);
  changed.SetAt(row, 2, (value == "8" ? "9" : "8"));
  at = target;
  ASSERT_TRUE(DrawParameterTable(changed, pane_->m_hWnd, otherValue.dc(), &at, FALSE, scale * 8, 0xFFFFFF));
  EXPECT_GT(Differing(picture, otherValue, whole), 10) << "row " << row << " value " << value;
  // Item 0 is the base's surface, drawn where the item is.
  const RECT surfaceTarget{0, 0, 400, 300};
  Surface surface(400, 300), baseSurface(400, 300);
  {
    CDC dc(surface.dc()), base(baseSurface.dc());
    ASSERT_TRUE(view_->DrawToMetafile(&dc, first, &surfaceTarget, items[0].scaleX, items[0].scaleY));
    ASSERT_TRUE(pane_->CPseudo3dView::DrawToMetafile(&base, 0, &surfaceTarget, items[0].scaleX, items[0].scaleY));
  }
  EXPECT_EQ(Differing(surface, baseSurface, surfaceTarget), 0);
  EXPECT_GT(Count(surface, surfaceTarget, Coloured), 500) << "the surface in height colours";
  Set({false, false, false, false});
}

TEST_F(TopographySurfacePrintTest, ACopyOfThePaneHasTheSurfaceLeftOfTheTableAsTheScreenShowsThem) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface());
  Resize(700, 350);
  Set({true, false, true, false});
  CTextTable truth;
  RECT size{};
  ASSERT_NO_FATAL_FAILURE(Truth(&truth, &size));
  const RECT image = pane_->GetImageRect(), area = pane_->GetTableArea();
  const COLORREF background = pane_->GetBackgroundColour();
  struct Case {
    const char* name;
    RECT rect;
    bool table;
  } cases[] = {{"wide", {0, 0, 820, 420}, true},
               {"offset", {30, 20, 30 + 200 + size.right + 40, 320}, true},
               {"200 pixels: no room", {0, 0, 200, 300}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int cx = c.rect.right + 10, cy = c.rect.bottom + 10;
    Surface picture(cx, cy), reference(cx, cy);
    ::PatBlt(picture.dc(), 0, 0, cx, cy, WHITENESS);
    ::PatBlt(reference.dc(), 0, 0, cx, cy, WHITENESS);
    {
      CDC dc(picture.dc());
      ASSERT_TRUE(pane_->DrawImageFitted(&dc, &c.rect));
    }
    // What the pane itself draws: the base's surface in the rest, the table as on screen.
    RECT rest = c.rect, table{};
    if (c.table) {
      rest.right = c.rect.right - size.right;
      table = RECT{rest.right, c.rect.top, c.rect.right, c.rect.bottom};
    }
    {
      CDC dc(reference.dc());
      ASSERT_TRUE(pane_->CPseudo3dView::DrawImageFitted(&dc, &rest));
      if (c.table) ASSERT_TRUE(DrawParameterTable(truth, pane_->m_hWnd, reference.dc(), &table, FALSE, -1, background));
    }
    const RECT whole{0, 0, cx, cy};
    EXPECT_EQ(Differing(picture, reference, whole), 0);
    EXPECT_GT(Count(picture, rest, Coloured), (rest.right - rest.left) * (rest.bottom - rest.top) / 1000)
        << "the surface";
    if (c.table) {
      EXPECT_GT(Count(picture, table, Black), 100) << "the table's texts";
      EXPECT_EQ(Count(picture, table, Coloured), 0) << "no surface under the table";
    }
    // The pane is laid out for its window again.
    EXPECT_TRUE(::EqualRect(&pane_->GetImageRect(), &image));
    EXPECT_TRUE(::EqualRect(&pane_->GetTableArea(), &area));
  }
  Set({false, false, false, false});
}

// The bitmap's pixels in a 32-bit surface of its size.
std::unique_ptr<Surface> PixelsOf(HBITMAP bitmap) {
  BITMAP header{};
  if (!bitmap || !GetObject(bitmap, sizeof header, &header)) return nullptr;
  auto pixels = std::make_unique<Surface>(header.bmWidth, header.bmHeight);
  HDC memory = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(pixels->dc(), 0, 0, header.bmWidth, header.bmHeight, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  return pixels;
}

TEST_F(TopographySurfacePrintTest, TheBitmapIsTheImageAreaLessTheBarsWithSurfaceAndTableAsTheWindowShowsThem) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface());
  const int v = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYHSCROLL);
  const COLORREF background = pane_->GetBackgroundColour();
  struct Case {
    const char* name;
    int width, height;
    Switches on;
    bool rebuildColours;  // the table discarded since the last layout
  } cases[] = {{"surface alone", 640, 320, {false, false, false, false}, false},
               {"with the table", 700, 350, {true, false, true, false}, false},
               {"all switches, tall", 620, 480, {true, true, true, true}, false},
               {"colours rebuilt", 700, 350, {true, true, false, true}, true}};
  for (const Case& c : cases) {
    Resize(c.width, c.height);
    Set(c.on);
    if (c.rebuildColours) {
      ASSERT_TRUE(pane_->RebuildColourTable());
    }
    ::RedrawWindow(pane_->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    const WindowPicture screen = CaptureClient(pane_->m_hWnd);
    ASSERT_EQ(screen.cx, c.width);
    const RECT table = pane_->GetTableArea();
    const bool hasTable = c.on.roughness || c.on.volume || c.on.processing || c.on.validRatio;
    for (BOOL dib : {TRUE, FALSE}) {
      SCOPED_TRACE(std::string(c.name) + (dib ? ", device independent" : ", compatible"));
      Shown();
      HBITMAP bitmap = pane_->RenderToBitmap(dib);
      ASSERT_NE(bitmap, nullptr);
      EXPECT_TRUE(Shown().empty());
      DIBSECTION section{};
      const int got = GetObject(bitmap, sizeof section, &section);
      EXPECT_EQ(section.dsBm.bmWidth, c.width - 2 * v);
      EXPECT_EQ(section.dsBm.bmHeight, c.height - h);
      if (dib) {
        EXPECT_EQ(got, static_cast<int>(sizeof section));
        EXPECT_EQ(section.dsBmih.biBitCount, 24);
        EXPECT_EQ(section.dsBm.bmBitsPixel, 24);
      } else {
        EXPECT_EQ(got, static_cast<int>(sizeof(BITMAP))) << "no DIB section";
        HDC window = ::GetDC(pane_->m_hWnd);
        EXPECT_EQ(section.dsBm.bmBitsPixel, GetDeviceCaps(window, BITSPIXEL)) << "as the pane's screen";
        ::ReleaseDC(pane_->m_hWnd, window);
      }
      const std::unique_ptr<Surface> pixels = PixelsOf(bitmap);
      ::DeleteObject(bitmap);
      ASSERT_NE(pixels, nullptr);
      const int cx = pixels->cx_, cy = pixels->cy_;
      const RECT whole{0, 0, cx, cy};
      // What OnDraw paints over a sentinel: the rest must be the background.
      Surface drawn(cx, cy);
      FillRectFast(drawn.dc(), whole, kSentinelColour);
      {
        CDC dc(drawn.dc());
        pane_->OnDraw(&dc);
      }
      int differ = 0, screenDiffer = 0, undrawn = 0;
      for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
          const DWORD expected = drawn.Pixel(x, y) == kSentinelColour ? background : drawn.Pixel(x, y);
          undrawn += drawn.Pixel(x, y) == kSentinelColour;
          differ += pixels->Pixel(x, y) != expected;
          screenDiffer += pixels->Pixel(x, y) != screen.At(x, y);
        }
      EXPECT_EQ(differ, 0) << "OnDraw's drawing on the background (" << undrawn << " pixels undrawn)";
      EXPECT_EQ(screenDiffer, 0) << "the window's pixels";
      const RECT surface = pane_->GetImageRect();
      EXPECT_GT(Count(*pixels, surface, Coloured), (surface.right - surface.left) * (surface.bottom - surface.top) / 1000)
          << "the surface";
      ASSERT_EQ(::IsRectEmpty(&table), !hasTable);
      if (!hasTable) {
        EXPECT_EQ(surface.right, cx) << "the surface has the width";
        continue;
      }
      EXPECT_EQ(table.left, surface.right);
      EXPECT_EQ(table.right, cx) << "the table's area ends at the bitmap's edge";
      // The table as the pane draws it on the screen, with the map's parameters.
      CTextTable truth;
      RECT size{};
      ASSERT_NO_FATAL_FAILURE(Truth(&truth, &size));
      Surface alone(cx, cy);
      RECT at = table;
      ASSERT_TRUE(DrawParameterTable(truth, pane_->m_hWnd, alone.dc(), &at, FALSE, -1, background));
      EXPECT_EQ(Differing(*pixels, alone, table), 0) << "the table";
      EXPECT_GT(Count(*pixels, table, Black), 100) << "the table's texts";
    }
  }
  Set({false, false, false, false});
}

TEST_F(TopographySurfacePrintTest, ABitmapThatCannotBeMadeIsReportedAndNoneIsGiven) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface());
  const int v = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYHSCROLL);
  CTopographyPseudo3dView loose;  // no window: no screen device context
  struct Case {
    const char* name;
    CTopographyPseudo3dView* pane;
    int width, height;
  } cases[] = {{"narrower than the two vertical bars", pane_, 2 * v, 300},
               {"lower than the horizontal bar", pane_, 500, h},
               {"no window", &loose, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.pane == pane_) Resize(c.width, c.height);
    Shown();
    for (BOOL dib : {TRUE, FALSE}) {
      EXPECT_EQ(c.pane->RenderToBitmap(dib), nullptr);
      EXPECT_EQ(Shown(), std::vector<std::string>{"Out of drawing resources."}) << dib;
    }
  }
  // Made again once the pane has room.
  Resize(600, 300);
  HBITMAP bitmap = pane_->RenderToBitmap(TRUE);
  EXPECT_NE(bitmap, nullptr);
  if (bitmap) ::DeleteObject(bitmap);
  EXPECT_TRUE(Shown().empty());
}

// Item 0 recorded into a metafile (plain or enhanced) by `draw` and played
// back onto a surface of sentinel pixels; null when nothing was recorded.
std::unique_ptr<Surface> PlayedItem(bool enhanced, int cx, int cy, const std::function<BOOL(CDC*)>& draw) {
  HDC recorder = enhanced ? ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr) : ::CreateMetaFileA(nullptr);
  if (!recorder) return nullptr;
  BOOL drawn = FALSE;
  {
    CDC dc(recorder);
    drawn = draw(&dc);
  }
  auto played = std::make_unique<Surface>(cx, cy);
  FillRectFast(played->dc(), RECT{0, 0, cx, cy}, kSentinelColour);
  if (enhanced) {
    HENHMETAFILE picture = ::CloseEnhMetaFile(recorder);
    if (!picture) return nullptr;
    if (drawn) ::PlayEnhMetaFile(played->dc(), picture, nullptr);
    ::DeleteEnhMetaFile(picture);
  } else {
    HMETAFILE picture = ::CloseMetaFile(recorder);
    if (!picture) return nullptr;
    if (drawn) ::PlayMetaFile(played->dc(), picture);
    ::DeleteMetaFile(picture);
  }
  return drawn ? std::move(played) : nullptr;
}

// Whether `played` holds `picture` 1:1 at `box` and nothing elsewhere.
bool HoldsOnlyAt(const Surface& played, const Surface& picture, const RECT& box) {
  for (int y = 0; y < played.cy_; ++y)
    for (int x = 0; x < played.cx_; ++x) {
      const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
      const DWORD want = inside ? picture.Pixel(x - box.left, y - box.top) : kSentinelColour;
      if (played.Pixel(x, y) != want) return false;
    }
  return true;
}

TEST_F(TopographySurfacePrintTest, InAMetafileTheFilledAndProfileSurfacesAreThePanesBitmapFittedAndCentred) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface());
  Resize(600, 300);
  Set({false, false, false, false});
  struct Kind {
    UINT item;
    bool bitmap;
  } const kinds[] = {{kCmdTopoFilled, true}, {kCmdTopoProfiles, true}, {kCmdTopoGrid, false}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.item);
    CTopographyDialogBar* bar = view_->Bar();
    bar->m_display.PressButton(kCmdTopo3d, TRUE);
    bar->m_display.SelectPopupItemById(kCmdTopo3d, k.item);
    bar->UpdateControls();
    Command(kCmdTopo3d);
    Pump();
    ASSERT_EQ(pane_->GetDiagramMode(), k.item);
    HBITMAP bitmap = pane_->RenderToBitmap(FALSE);
    const std::unique_ptr<Surface> picture = PixelsOf(bitmap);
    ::DeleteObject(bitmap);
    ASSERT_NE(picture, nullptr);
    const int w = picture->cx_, h = picture->cy_;
    // One item wider and one taller than the bitmap: it keeps its own size,
    // centred across the spare room.
    struct Item {
      const char* name;
      RECT item, box;
    } const items[] = {
        {"wide", {5, 7, 5 + 2 * w + 11, 7 + h}, {5 + (w + 11) / 2, 7, 5 + (w + 11) / 2 + w, 7 + h}},
        {"tall", {3, 4, 3 + w, 4 + 2 * h + 9}, {3, 4 + (h + 9) / 2, 3 + w, 4 + (h + 9) / 2 + h}}};
    for (bool enhanced : {false, true})
      for (const Item& i : items) {
        SCOPED_TRACE(std::string(i.name) + (enhanced ? ", enhanced" : ", plain"));
        const int cx = 2 * w + 20, cy = 2 * h + 20;
        const std::unique_ptr<Surface> played = PlayedItem(
            enhanced, cx, cy, [&](CDC* dc) { return pane_->DrawToMetafile(dc, 0, &i.item, 1.0, 1.0); });
        ASSERT_NE(played, nullptr);
        EXPECT_EQ(HoldsOnlyAt(*played, *picture, i.box), k.bitmap);
        if (k.bitmap) continue;
        // The grid goes as the renderer's vector drawing.
        const std::unique_ptr<Surface> vectors = PlayedItem(enhanced, cx, cy, [&](CDC* dc) {
          return pane_->CPseudo3dView::DrawToMetafile(dc, 0, &i.item, 1.0, 1.0);
        });
        ASSERT_NE(vectors, nullptr);
        EXPECT_EQ(Differing(*played, *vectors, RECT{0, 0, cx, cy}), 0);
        EXPECT_GT(Count(*played, i.item, [](DWORD p) { return p != kSentinelColour; }), 100) << "the grid's lines";
      }
  }
}


// The fit of the surface's bitmap: the aspect kept by rounding, the longer
// side filling the item, at least one unit, centred; no pixels give 1 x 1.
TEST(TopographySurfaceBitmapFit, TheBitmapKeepsItsRoundedAspectCentredInTheItem) {
  struct Case {
    RECT item;
    int bw, bh;
    RECT fitted;
  } const cases[] = {
      {{0, 0, 100, 100}, 200, 100, {0, 25, 100, 75}},
      {{10, 20, 110, 120}, 100, 200, {35, 20, 85, 120}},
      // 3 x 100 / 7 = 42.86: rounded up to 43, not cut to 42.
      {{0, 0, 100, 100}, 7, 3, {0, 28, 100, 71}},
      {{0, 0, 100, 100}, 3, 7, {28, 0, 71, 100}},
      // 1 x 100 / 300 = 0.33: still one unit.
      {{0, 0, 100, 100}, 300, 1, {0, 49, 100, 50}},
      {{0, 0, 100, 100}, 1, 300, {49, 0, 50, 100}},
      {{0, 0, 80, 60}, 0, 40, {39, 29, 40, 30}},
      {{0, 0, 80, 60}, 40, 0, {39, 29, 40, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bw) + " x " + std::to_string(c.bh));
    const RECT r = FitPseudo3dBitmap(c.item, c.bw, c.bh);
    EXPECT_EQ(r.left, c.fitted.left);
    EXPECT_EQ(r.top, c.fitted.top);
    EXPECT_EQ(r.right, c.fitted.right);
    EXPECT_EQ(r.bottom, c.fitted.bottom);
  }
}

// A metafile item one row lower than the bitmap and wider: the bitmap's
// width shrinks by the rounded share, centred.
TEST_F(TopographySurfacePrintTest, InAMetafileTheSurfacesBitmapIsNarrowedByTheRoundedShare) {
  ASSERT_NO_FATAL_FAILURE(OpenSurface());
  // Not a whole ratio, so that shares leave fractions.
  Resize(613, 307);
  Set({false, false, false, false});
  HBITMAP bitmap = pane_->RenderToBitmap(FALSE);
  const std::unique_ptr<Surface> picture = PixelsOf(bitmap);
  ::DeleteObject(bitmap);
  ASSERT_NE(picture, nullptr);
  const int w = picture->cx_, h = picture->cy_;
  // A height at which w x height / h leaves half a unit or more.
  int height = h - 1;
  while (height > 1 && 2 * (static_cast<long long>(w) * height % h) < h) --height;
  ASSERT_GT(height, 1);
  const int fitted = static_cast<int>((static_cast<long long>(w) * height + h / 2) / h);
  ASSERT_NE(fitted, static_cast<int>(static_cast<long long>(w) * height / h)) << "rounding and cutting differ here";
  const RECT item{4, 6, 4 + w + 10, 6 + height};
  const int left = item.left + (w + 10 - fitted) / 2;
  for (bool enhanced : {false, true}) {
    SCOPED_TRACE(enhanced ? "enhanced" : "plain");
    const std::unique_ptr<Surface> played = PlayedItem(
        enhanced, w + 30, h + 30, [&](CDC* dc) { return pane_->DrawToMetafile(dc, 0, &item, 1.0, 1.0); });
    ASSERT_NE(played, nullptr);
    // The columns the picture covers: from its left edge to its right one.
    int first = -1, last = -1;
    for (int x = 0; x < played->cx_; ++x)
      for (int y = 0; y < played->cy_; ++y)
        if (played->Pixel(x, y) != kSentinelColour) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    EXPECT_EQ(first, left);
    EXPECT_EQ(last, left + fitted - 1);
  }
}

}  // namespace
}  // namespace TopographySurfacePrintTests
