// The events of a recording's time line in the image views: where their
// tip goes, how they are drawn into a cell's marker strip and which of
// them a tip describes.
#include <gtest/gtest.h>

#include <string>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/modes/AnnotationWindow.h"
#include "dataserver/views/modes/EventMarkerTip.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Ten time points a second apart, and a view whose display shows the mode word.
struct Recording {
  // The view is bound to the display only; the store is not bound to it, so the tests pass the
  // store to each call themselves. The mode word decides how the view lays time out in a cell,
  // which is what most tests here vary.
  explicit Recording(DWORD modeWord) {
    const int types[1] = {kImageType8Bit};
    store->Allocate(1, 10, 1, 4, 4, types, 0, nullptr);
    store->SetTimeInterval(1.0);
    display.Parameters().m_displayMode = modeWord;
    view.BindAdapters(&display);
  }
  ~Recording() { store->Release(); }
  void Event(double time, int kind, const char* text) { store->GetTimeLine()->AddEvent(time, kind, text); }
  CImageDataStore* store = new CImageDataStore;
  // Declared before the view, so that the view, which is bound to it, is destroyed first.
  CImageDisplay display;
  CRecordingView view;
};

// A 32-bit DIB section, pixels as 0x00RRGGBB.
struct Strip {
  // The negative height makes the rows run from the top down, so At can count y from the top as
  // the drawing code does. Rows of 32-bit pixels need no padding, hence the plain y * cx + x.
  Strip(int cx, int cy) : cx(cx) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
  }
  // The first bitmap goes back into the DC before the cleanup, because GDI does not delete a
  // bitmap that is still selected into a DC.
  ~Strip() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  // The top byte is masked off because it carries no colour in a 32-bit BI_RGB bitmap.
  DWORD At(int x, int y) const { return bits[y * cx + x] & 0xFFFFFF; }
  int cx;
  DWORD* bits = nullptr;
  HBITMAP bitmap = nullptr;
  HDC dc = nullptr;
  HGDIOBJ old = nullptr;
};

void ExpectRect(const RECT& got, const RECT& expected, const char* name) {
  EXPECT_EQ(got.left, expected.left) << name;
  EXPECT_EQ(got.top, expected.top) << name;
  EXPECT_EQ(got.right, expected.right) << name;
  EXPECT_EQ(got.bottom, expected.bottom) << name;
}

// In the byte order of the DIB pixels, which is the reverse of a COLORREF: 0xFF0000 is red here
// but blue in the diagram test's table.
constexpr DWORD kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x008000, kWhite = 0xFFFFFF;

}  // namespace

// The tip is 100 x 20. Above the anchor (500, 400) it starts at 500 - 50 = 450 and 400 - 20 = 380;
// beside it, it ends at x = 500 and is centred in height, from 390 to 410. At the right edge it
// would reach 1040, so it ends at 1000 and also drops below the anchor, with its top at 400
// instead of 380. The left edge changes x alone.
TEST(AnnotationWindow, TheTipStaysOnTheDesktop) {
  const RECT desktop{0, 0, 1000, 800};
  struct Case {
    const char* name;
    POINT anchor;
    BOOL beside;
    RECT placed;
  } cases[] = {
      {"centred above", {500, 400}, FALSE, {450, 380, 550, 400}},
      {"ending at the anchor", {500, 400}, TRUE, {400, 390, 500, 410}},
      {"at the right edge it ends at the edge", {990, 400}, FALSE, {900, 400, 1000, 420}},
      {"at the top edge it moves down", {500, 5}, FALSE, {450, 0, 550, 20}},
      {"at the left edge it moves right", {10, 400}, FALSE, {0, 380, 100, 400}},
      {"at the bottom edge it moves up", {500, 795}, TRUE, {400, 780, 500, 800}},
  };
  for (const Case& c : cases) {
    ExpectRect(CAnnotationWindow::Place(SIZE{100, 20}, c.anchor, c.beside, desktop), c.placed, c.name);
  }
}

// Ten time points share 100 rows, so point 2 is centred on row 25 and point 7 on row 75. The event
// at 7.5 s counts for point 7 and covers the blue line of the one at 7.0 s, which is why rows 74
// to 76 are green. Row 45, where the kEventNone event would fall, must stay white.
TEST(EventMarkerTip, WhereTimeRunsDownTheCellEventsAreLinesAtTheirTimePoints) {
  Recording recording(0x2002);  // x-t: time runs down
  recording.Event(2.0, kEventMarker, "stimulus");
  recording.Event(7.0, kEventTimerChange, "faster");
  recording.Event(7.5, kEventBleachStart, "bleach");
  recording.Event(4.0, kEventNone, "never drawn");
  Strip strip(7, 100);
  CEventMarkerTip tip;
  const RECT area{0, 0, 7, 100}, cell{7, 0, 107, 100};
  ASSERT_TRUE(tip.DrawImageMarkers(strip.dc, area, cell, cell, recording.store, &recording.view));
  // Time point t is centred at 5 (2 t + 1); each line is 3 pixels thick.
  struct Row {
    int y;
    DWORD colour;
  } rows[] = {{23, kWhite}, {24, kRed}, {25, kRed}, {26, kRed}, {27, kWhite}, {45, kWhite},
              {74, kGreen}, {75, kGreen}, {76, kGreen}, {77, kWhite}, {99, kWhite}};
  for (const Row& row : rows)
    for (int x : {0, 6}) EXPECT_EQ(strip.At(x, row.y), row.colour) << "row " << row.y;
}

// Squares are 7 pixels wide with a gap of 1, so their centres lie at x = 3, 11 and 19. The event
// at 0.5 s still belongs to time point 0 and takes the second square; the one at 3.0 s would have
// taken the third.
TEST(EventMarkerTip, WhereACellIsOneTimePointItsEventsAreSquaresAlongTheStrip) {
  Recording recording(0x2001);  // x-y at the shown time point 0
  recording.Event(0.0, kEventMarker, "one");
  recording.Event(0.5, kEventTimerChange, "two");
  recording.Event(3.0, kEventMarker, "another time point");
  Strip strip(100, 7);
  CEventMarkerTip tip;
  const RECT area{0, 0, 100, 7}, cell{0, 7, 100, 107};
  ASSERT_TRUE(tip.DrawImageMarkers(strip.dc, area, cell, cell, recording.store, &recording.view));
  EXPECT_EQ(strip.At(3, 3), kRed);
  EXPECT_EQ(strip.At(7, 3), kWhite) << "one pixel between squares";
  EXPECT_EQ(strip.At(11, 3), kBlue);
  EXPECT_EQ(strip.At(19, 3), kWhite) << "only the shown time point's events";
}

// Both early events belong to time point 2 and so share row 25. Row 29 is 4 pixels away and finds
// them, row 30 is 5 away and finds nothing. Had the event at 2.2 s its own row 27, row 30 would
// still find it.
TEST(EventMarkerTip, EventsLessThanFivePixelsApartShareOneTip) {
  Recording recording(0x2002);
  recording.Event(2.0, kEventMarker, "first");
  recording.Event(2.2, kEventBleachStop, "second");
  recording.Event(6.0, kEventMarker, "later");
  const RECT cells[1] = {{0, 0, 100, 100}};
  struct Case {
    int y;
    const char* text;
  } cases[] = {{26, "     2.000 s : first\n     2.200 s : second"},
               {29, "     2.000 s : first\n     2.200 s : second"},
               {30, ""},
               {65, "     6.000 s : later"}};
  for (const Case& c : cases) {
    BOOL beside = FALSE;
    EXPECT_EQ(CEventMarkerTip::CollectImageText(*recording.store, recording.view, cells, nullptr, 1, 50, c.y, &beside),
              c.text)
        << c.y;
    if (*c.text) {
      EXPECT_TRUE(beside) << "beside the cursor where time runs down";
    }
  }
}

// Each cell's time point comes from the index array, not from its place in the list: the second
// cell shows point 3. The events are added in the other order, so a match by position would fail.
// Null for the last argument is allowed when the caller does not need the side.
TEST(EventMarkerTip, AGalleryCellDescribesTheEventsOfItsOwnTimePoint) {
  Recording recording(0x20);  // one time point per cell, the cell's index
  recording.Event(3.0, kEventMarker, "in cell 3");
  recording.Event(1.0, kEventMarker, "in cell 1");
  const RECT cells[2] = {{0, 0, 50, 50}, {50, 0, 100, 50}};
  const int indices[2] = {1, 3};
  EXPECT_EQ(CEventMarkerTip::CollectImageText(*recording.store, recording.view, cells, indices, 2, 70, 10, nullptr),
            "     3.000 s : in cell 3");
  EXPECT_EQ(CEventMarkerTip::CollectImageText(*recording.store, recording.view, cells, indices, 2, 10, 10, nullptr),
            "     1.000 s : in cell 1");
  EXPECT_EQ(CEventMarkerTip::CollectImageText(*recording.store, recording.view, cells, indices, 2, 150, 10, nullptr),
            "")
      << "outside every cell";
}

TEST(EventMarkerTip, ADiagramListsItsEventsInTheirColoursAtTheirTimesFromTheFirstStamp) {
  // An imported series: its stamps start at 100 s, not at 0.
  struct Series {
    const char* name;
    double firstStamp;
  } series[] = {{"stamps from 0", 0.0}, {"stamps from 100 s", 100.0}};
  for (const Series& s : series) {
    SCOPED_TRACE(s.name);
    Recording recording(0x2001);
    double stamps[10];
    // One stamp per second, so only the first stamp differs between the two series and both must
    // give the same markers.
    for (int t = 0; t < 10; ++t) stamps[t] = s.firstStamp + t;
    ASSERT_NE(recording.store->GetTimeLine()->AllocateTimeStamps(10), nullptr);
    ASSERT_EQ(recording.store->GetTimeLine()->SetStamps(0, 10, stamps), 10);
    const double t0 = s.firstStamp;
    // Added out of time order on purpose: the list is expected sorted by time. Unlike the marker
    // strip, the diagram does show kEventNone events.
    recording.Event(t0 + 4.0, kEventBleachStop, "stop");
    recording.Event(t0 + 1.0, kEventTimerChange, "faster");
    recording.Event(t0 + 2.0, kEventNone, "plain");
    recording.Event(t0 + 3.0, kEventBleachStart, "start");
    recording.Event(t0 + 0.5, kEventMarker, "stimulus");
    recording.Event(t0 + 5.0, kEventTrigger, "trigger");
    CDiagram diagram;
    // Must be gone afterwards: filling replaces the markers, and a fifth entry would fail the
    // count below.
    diagram.AddMarker(9.0, 0, "left over");
    ASSERT_TRUE(CEventMarkerTip::FillDiagramMarkers(&diagram, recording.store));
    const CDiagramMarkerList& list = diagram.GetMarkers();
    // Red, green and blue as COLORREFs (0x00BBGGRR).
    struct Row {
      double time;
      COLORREF colour;
      const char* text;
    } rows[] = {{0.5, 0xFF0000, "stimulus"}, {1.0, 0x008000, "faster"}, {2.0, 0x0000FF, "plain"},
                {3.0, 0x008000, "start"}};
    // Asserted, so that the loop does not read past a shorter list.
    ASSERT_EQ(list.GetCount(), 4) << "bleach stops and triggers are left out";
    for (int i = 0; i < 4; ++i) {
      // Exact comparison works because the times and 100 are exact in binary: 100.5 - 100 is
      // exactly 0.5.
      EXPECT_EQ(list.GetAt(i).x, rows[i].time) << rows[i].text;
      EXPECT_EQ(list.GetAt(i).colour, rows[i].colour) << rows[i].text;
      EXPECT_EQ(list.GetAt(i).text, rows[i].text);
    }
  }
  // Either argument missing is refused with FALSE, while the other one is valid.
  Recording recording(0x2001);
  CDiagram diagram;
  EXPECT_FALSE(CEventMarkerTip::FillDiagramMarkers(nullptr, recording.store));
  EXPECT_FALSE(CEventMarkerTip::FillDiagramMarkers(&diagram, nullptr));
}
