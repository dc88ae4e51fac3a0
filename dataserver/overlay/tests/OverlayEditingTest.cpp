/*
 * Drives a CVectorOverlay with mouse events and direct calls and checks the resulting elements,
 * flags, pixels and label texts. Each test owns a fresh overlay showing a 100 x 100 image at zoom
 * 2, offset by 10, and Wx converts image coordinates to the window pixels that events and pixel
 * probes use. Gestures go in as window pixels, and elements are read back in image pixels. State
 * carries over between the steps inside a test, so their order matters: flags read with TRUE are
 * consumed, and selection decides what a later press, colour change or deletion acts on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "dataserver/overlay/VectorOverlay.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The image (100 x 100 pixels) shown at zoom 2 with its corner at (10, 10).
constexpr RECT kWindow{10, 10, 210, 210}, kImage{0, 0, 100, 100};
// Gives the window pixel of an image coordinate: Wx(20) = 10 + 40 = 50. It serves x and y alike
// because the window's offset and zoom are the same in both directions.
int Wx(double x) { return 10 + static_cast<int>(x * 2); }

// Holds one use of the overlay and gives it back with DropUse instead of deleting it. Pass it by
// reference, as Element does: a copy would give the same use back twice.
struct Overlay {
  Overlay() : o(new CVectorOverlay) { o->SetViewMapping(kWindow, kImage, 2.0, 2.0); }
  ~Overlay() { o->DropUse(); }
  CVectorOverlay* operator->() const { return o; }
  CVectorOverlay* o;
};

// Returns the element as it is at the time of the call, so tests fetch it again after an edit. The
// check is EXPECT because a fatal assertion cannot be used in a function that returns a value.
COverlayElement Element(Overlay& overlay, int index) {
  COverlayElement e;
  EXPECT_TRUE(overlay->GetElement(index, e));
  return e;
}

TEST(OverlayEditing, EachKindIsDrawnByItsGestureInImagePixels) {
  using Gesture = std::function<void(CVectorOverlay&)>;
  // Press, drag and release, shared by the two-knot kinds. The knots are the press and the release
  // point; the drag position (20, 25) must leave no trace.
  const Gesture corners = [](CVectorOverlay& o) {
    o.OnButtonDown(Wx(10), Wx(20));
    o.OnMouseDrag(Wx(20), Wx(25));
    o.OnButtonUp(Wx(30), Wx(40));
  };
  struct Case {
    int kind;
    Gesture gesture;
    std::vector<OverlayPoint> knots;  // empty: any count above the minimum
  } cases[] = {
      {kOverlayRectangle, corners, {{10, 20}, {30, 40}}},
      {kOverlayLine, corners, {{10, 20}, {30, 40}}},
      {kOverlayCircle, corners, {{10, 20}, {30, 40}}},
      {kOverlayClosedPolyLine,
       [](CVectorOverlay& o) {
         o.OnButtonDown(Wx(10), Wx(10));
         // Moving between clicks merely shows where the next segment would go. The click that
         // follows, at y = 10 and not 12, sets the knot.
         o.OnMouseMove(Wx(40), Wx(12));
         o.OnButtonDown(Wx(40), Wx(10));
         o.OnButtonDown(Wx(40), Wx(40));
         // The double click falls on the knot just set, so it ends the line without adding a
         // fourth.
         o.OnButtonDoubleClick(Wx(40), Wx(40));
       },
       {{10, 10}, {40, 10}, {40, 40}}},
      {kOverlayOpenPolyLine,
       [](CVectorOverlay& o) {
         o.OnButtonDown(Wx(5), Wx(5));
         o.OnButtonDown(Wx(50), Wx(5));
         // A right click ends the line as well, and its own position (60, 60) does not become a
         // knot.
         o.OnRightButtonDown(Wx(60), Wx(60));
       },
       {{5, 5}, {50, 5}}},
      {kOverlayClosedBezier,
       [](CVectorOverlay& o) {
         o.OnButtonDown(Wx(10), Wx(10));
         // Drags in ten steps of 3 pixels to the right while y jumps between 30 and 10, so
         // neighbouring positions are far enough apart to become separate knots.
         for (int i = 1; i <= 10; ++i) o.OnMouseDrag(Wx(10 + 3 * i), Wx(10 + (i % 2) * 20));
         o.OnButtonUp(Wx(40), Wx(30));
       },
       {}},
  };
  for (const Case& c : cases) {
    Overlay overlay;
    overlay->SetDrawingMode(c.kind, TRUE);
    c.gesture(*overlay.o);
    ASSERT_EQ(overlay->GetElementCount(), 1) << c.kind;
    const COverlayElement e = Element(overlay, 0);
    EXPECT_EQ(e.type, c.kind);
    if (c.knots.empty()) {
      EXPECT_GE(e.knots.size(), 8u) << "a knot per step of the drag";
    } else {
      ASSERT_EQ(e.knots.size(), c.knots.size()) << c.kind;
      for (size_t k = 0; k < c.knots.size(); ++k) {
        // Exact comparison works because whole image coordinates survive the mapping: 30 becomes
        // window pixel 70, and (70 - 10) / 2 is 30 again.
        EXPECT_DOUBLE_EQ(e.knots[k].x, c.knots[k].x) << c.kind << " knot " << k;
        EXPECT_DOUBLE_EQ(e.knots[k].y, c.knots[k].y) << c.kind << " knot " << k;
      }
    }
    EXPECT_EQ(overlay->ReadFlag(kOverlayFlagModified, TRUE), 1) << c.kind;
    // Without multi-draw, a finished element asks for selection and the mode has already changed,
    // as the next check shows.
    EXPECT_EQ(overlay->ReadFlag(kOverlayFlagSelectRequest, TRUE), 1) << "back to selection after " << c.kind;
    EXPECT_EQ(overlay->GetDrawingMode(), kOverlaySelect);
    EXPECT_EQ(overlay->ReadFlag(kOverlayFlagCaptureWanted, FALSE), 0);
  }
}

TEST(OverlayEditing, UnfinishedElementsStayOutOfTheListAndMultiDrawKeepsTheMode) {
  Overlay overlay;
  overlay->SetMultiDraw(TRUE);
  overlay->SetDrawingMode(kOverlayRectangle, TRUE);
  overlay->OnButtonDown(Wx(10), Wx(10));
  overlay->OnMouseDrag(Wx(30), Wx(30));
  // During the drag the element is kept apart as the pending one and joins the list when the
  // button is released.
  EXPECT_EQ(overlay->GetElementCount(), 0) << "no mask or count sees a drag";
  EXPECT_EQ(overlay->ReadFlag(kOverlayFlagCaptureWanted, FALSE), 1);
  overlay->OnButtonUp(Wx(30), Wx(30));
  // Press and release at the same point give a rectangle without size. The count stays at the one
  // drawn before.
  overlay->OnButtonDown(Wx(50), Wx(50));
  overlay->OnButtonUp(Wx(50), Wx(50));
  EXPECT_EQ(overlay->GetElementCount(), 1) << "a click without a drag draws nothing";
  EXPECT_EQ(overlay->GetDrawingMode(), kOverlayRectangle);
  // With multi-draw on there is no request to return to selection, so the next rectangle can
  // follow at once.
  EXPECT_EQ(overlay->ReadFlag(kOverlayFlagSelectRequest, TRUE), 0);
  // A poly-line of two knots is not closed: it goes.
  overlay->SetDrawingMode(kOverlayClosedPolyLine, TRUE);
  overlay->OnButtonDown(Wx(60), Wx(60));
  overlay->OnButtonDown(Wx(70), Wx(60));
  // The double click repeats the second knot's place, so the line has two knots, too few for a
  // closed shape, and is dropped.
  overlay->OnButtonDoubleClick(Wx(70), Wx(60));
  EXPECT_EQ(overlay->GetElementCount(), 1);
  // Starts another line and leaves it unfinished. Drawing is under way, yet capture is not wanted,
  // in contrast to the rectangle's drag above.
  overlay->OnButtonDown(Wx(60), Wx(60));
  EXPECT_EQ(overlay->ReadFlag(kOverlayFlagDrawing, FALSE), 1);
  EXPECT_EQ(overlay->ReadFlag(kOverlayFlagCaptureWanted, FALSE), 0) << "between clicks the mouse stays free";
  overlay->SetDrawingMode(kOverlaySelect, TRUE);
  COverlayElement pending;
  EXPECT_FALSE(overlay->GetPendingElement(pending)) << "leaving the kind drops the unfinished line";
}

TEST(OverlayEditing, SelectionMovesAnElementOrOneKnotAndDeleteTakesTheSelectionOrAll) {
  Overlay overlay;
  const OverlayPoint box[] = {{10, 10}, {30, 30}};
  const OverlayPoint line[] = {{60, 60}, {90, 60}};
  ASSERT_EQ(overlay->AddElement(kOverlayRectangle, box, 2), 0);
  ASSERT_EQ(overlay->AddElement(kOverlayLine, line, 2), 1);
  overlay->SetDrawingMode(kOverlaySelect, FALSE);
  // Adding the elements counts as a change too. Clearing the area and the modified flag here makes
  // the later readings speak for the mouse edits alone.
  overlay->ResetChangedArea();
  overlay->ReadFlag(kOverlayFlagModified, TRUE);

  overlay->OnButtonDown(Wx(20), Wx(20));  // inside the rectangle
  EXPECT_EQ(overlay->GetSelectedElement(), 0);
  EXPECT_EQ(overlay->GetCurrentElementIndex(), 0);
  EXPECT_EQ(overlay->ReadFlag(kOverlayFlagCaptureWanted, FALSE), 1);
  // From (20, 20) to (25, 22) is a move by 5 and 2, so the first knot goes from (10, 10) to (15,
  // 12) and the opposite one to (35, 32).
  overlay->OnMouseDrag(Wx(25), Wx(22));
  overlay->OnButtonUp(Wx(25), Wx(22));
  EXPECT_EQ(overlay->ReadFlag(kOverlayFlagCaptureWanted, FALSE), 0);
  COverlayElement e = Element(overlay, 0);
  EXPECT_DOUBLE_EQ(e.knots[0].x, 15);
  EXPECT_DOUBLE_EQ(e.knots[0].y, 12);
  EXPECT_EQ(overlay->ReadFlag(kOverlayFlagModified, TRUE), 1);
  RECT dirty{};
  ASSERT_TRUE(overlay->GetBoundingRect(&dirty));
  // The area must join both places: from 30, the window pixel of the old left side, to at least
  // 80, that of the new right side.
  EXPECT_LE(dirty.left, Wx(10)) << "the old place is repainted";
  EXPECT_GE(dirty.right, Wx(35)) << "and the new one";

  overlay->OnButtonDown(Wx(90), Wx(60));  // the line's end knot is not selected yet: selects the line
  overlay->OnButtonUp(Wx(90), Wx(60));
  EXPECT_EQ(overlay->GetSelectedElement(), 1);
  // The modified flag was consumed after the move, so a 1 here would come from the press and
  // release that selected the line.
  EXPECT_EQ(overlay->ReadFlag(kOverlayFlagModified, TRUE), 0) << "selecting changes nothing";
  // The same pixel pressed a second time acts differently: the line is selected by now, so the
  // press grabs the knot and the drag moves that knot alone.
  overlay->OnButtonDown(Wx(90), Wx(60));  // now its knot handle
  overlay->OnMouseDrag(Wx(95), Wx(80));
  overlay->OnButtonUp(Wx(95), Wx(80));
  e = Element(overlay, 1);
  EXPECT_DOUBLE_EQ(e.knots[0].x, 60) << "the other knot stays";
  EXPECT_DOUBLE_EQ(e.knots[1].x, 95);
  EXPECT_DOUBLE_EQ(e.knots[1].y, 80);

  // Besides setting the colour for later elements, this recolours the selected one, so selecting
  // by accident would change an existing element.
  overlay->SetColor(RGB(0, 255, 0), FALSE);
  EXPECT_EQ(Element(overlay, 1).colour, static_cast<int>(RGB(0, 255, 0))) << "the selected element takes the colour";
  EXPECT_NE(Element(overlay, 0).colour, static_cast<int>(RGB(0, 255, 0)));

  // The line is selected and goes alone. The rectangle keeps index 0.
  ASSERT_TRUE(overlay->DeleteSelectedOrAll());
  ASSERT_EQ(overlay->GetElementCount(), 1);
  EXPECT_EQ(Element(overlay, 0).type, kOverlayRectangle);
  // A press that hits no element clears the selection, which switches the next deletion from one
  // element to the whole list.
  overlay->OnButtonDown(Wx(99), Wx(99));  // nothing there: no selection
  EXPECT_EQ(overlay->GetSelectedElement(), -1);
  ASSERT_TRUE(overlay->DeleteSelectedOrAll());
  EXPECT_EQ(overlay->GetElementCount(), 0) << "nothing selected: all go";
  // An empty list leaves nothing to delete, and the call says so by returning false.
  EXPECT_FALSE(overlay->DeleteSelectedOrAll());
}

TEST(OverlayEditing, ADoubleClickOnFreeGroundStartsATextElementAndAsksForItsText) {
  Overlay overlay;
  overlay->SetDrawingMode(kOverlaySelect, FALSE);
  // The call returns 1 and puts an empty text element at the click. The host learns from the flag
  // that it should ask for the words.
  ASSERT_EQ(overlay->OnButtonDoubleClick(Wx(40), Wx(50)), 1);
  ASSERT_EQ(overlay->GetElementCount(), 1);
  EXPECT_EQ(overlay->ReadFlag(kOverlayFlagTextRequest, TRUE), 1);
  EXPECT_EQ(overlay->ReadFlag(kOverlayFlagTextRequest, TRUE), 0) << "one request per click";
  // Fills the element just created, which became the current one, so no index is passed.
  ASSERT_TRUE(overlay->SetCurrentElementText("nucleus"));
  const COverlayElement e = Element(overlay, 0);
  EXPECT_EQ(e.type, kOverlayText);
  EXPECT_EQ(e.text, "nucleus");
  EXPECT_DOUBLE_EQ(e.knots[0].x, 40);
  // A double click on the text asks again, for the same element.
  overlay->OnButtonDoubleClick(Wx(41), Wx(52));
  EXPECT_EQ(overlay->GetElementCount(), 1);
  EXPECT_EQ(overlay->ReadFlag(kOverlayFlagTextRequest, TRUE), 1);
}

// A 32-bit top-down DIB section filled black.
class Canvas {
 public:
  Canvas() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSize;
    // A negative height stores the top row first, so At can reach a pixel as y * kSize + x. At 32
    // bits per pixel the rows carry no padding.
    info.bmiHeader.biHeight = -kSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    std::memset(bits_, 0, sizeof(DWORD) * kSize * kSize);
  }
  ~Canvas() {
    // The old bitmap goes back into the DC first, since GDI does not delete a bitmap that is still
    // selected.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // The bitmap keeps red in the high byte (0x00RRGGBB) and COLORREF keeps it in the low one, so
  // the bytes are reordered: 0x00FF0000 becomes RGB(255, 0, 0). There is no bounds check, so x and
  // y must be from 0 to 219.
  COLORREF At(int x, int y) const {
    const DWORD p = bits_[y * kSize + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // The overlay's window ends at 210, which leaves a margin of 10 pixels on the right and at the
  // bottom.
  static constexpr int kSize = 220;

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  // Points into memory that belongs to bitmap_ and is gone once that is deleted.
  DWORD* bits_ = nullptr;
};

TEST(OverlayEditing, ElementsAreDrawnInTheirColourAtTheMappingAndNotWhileHidden) {
  Overlay overlay;
  const OverlayPoint box[] = {{20, 20}, {60, 50}};
  overlay->SetColor(RGB(255, 0, 0), FALSE);
  ASSERT_GE(overlay->AddElement(kOverlayRectangle, box, 2), 0);
  {
    Canvas canvas;
    overlay->Draw(canvas.dc());
    EXPECT_EQ(canvas.At(Wx(40), Wx(20)), RGB(255, 0, 0)) << "top edge";
    EXPECT_EQ(canvas.At(Wx(20), Wx(35)), RGB(255, 0, 0)) << "left edge";
    EXPECT_EQ(canvas.At(Wx(40), Wx(35)), RGB(0, 0, 0)) << "inside stays";
    EXPECT_EQ(canvas.At(Wx(70), Wx(20)), RGB(0, 0, 0)) << "beside it";
  }
  {
    overlay->SelectElement(0);
    Canvas canvas;
    overlay->Draw(canvas.dc());
    // The knot is at window pixel (50, 50). (52, 52) lies inside the corner, off the one-pixel
    // outline, so the handle is what colours it.
    EXPECT_EQ(canvas.At(Wx(20) + 2, Wx(20) + 2), RGB(255, 0, 0)) << "the selected element shows its knot handles";
  }
  {
    overlay->SetOverlayEnabled(FALSE);
    Canvas canvas;
    overlay->Draw(canvas.dc());
    EXPECT_EQ(canvas.At(Wx(40), Wx(20)), RGB(0, 0, 0)) << "a hidden overlay draws nothing";
  }
}

TEST(OverlayEditing, EachKindPaintsItsOwnShape) {
  struct Case {
    int kind;
    std::vector<OverlayPoint> knots;
    // Already a window pixel, worked out by hand. The arrow's tip (60, 50) is at (130, 110), so
    // (124, 108) is 6 back and 2 above the shaft: inside the head, but on none of its strokes.
    POINT at;  // window pixel
    bool coloured;
    const char* what;
  } cases[] = {
      {kOverlayClosedArrow, {{10, 50}, {60, 50}}, {124, 108}, true, "a closed arrow's head is filled"},
      {kOverlayOpenArrow, {{10, 50}, {60, 50}}, {124, 108}, false, "an open arrow's head is two strokes"},
      {kOverlayOpenArrow, {{10, 50}, {60, 50}}, {123, 114}, true, "the end of a wing"},
      {kOverlayEllipse, {{10, 10}, {50, 30}}, {70, 30}, true, "the top of the ellipse"},
      {kOverlayEllipse, {{10, 10}, {50, 30}}, {30, 30}, false, "not the box's corner"},
      {kOverlayCircle, {{50, 50}, {60, 50}}, {130, 110}, true, "the circle through the second knot"},
      {14, {{10, 70}, {50, 75}}, {30, 146}, true, "a scale bar's end tick"},
      {14, {{10, 70}, {50, 75}}, {70, 146}, false, "no tick in its middle"},
  };
  for (const Case& c : cases) {
    Overlay overlay;
    overlay->SetColor(RGB(255, 255, 0), FALSE);
    ASSERT_GE(overlay->AddElement(c.kind, c.knots.data(), static_cast<int>(c.knots.size())), 0) << c.what;
    Canvas canvas;
    overlay->Draw(canvas.dc());
    // Compares two truth values, so one line covers the cases that must be coloured and those that
    // must not.
    EXPECT_EQ(canvas.At(c.at.x, c.at.y) == RGB(255, 255, 0), c.coloured) << c.what;
  }
}

TEST(OverlayEditing, ThePaletteElementShowsThePaletteTablesLeftToRight) {
  Overlay overlay;
  BYTE red[256], green[256], blue[256] = {};
  // Entry i is (i, 255 - i, 0), so a colour on the bar names its entry.
  for (int i = 0; i < 256; ++i) red[i] = static_cast<BYTE>(i), green[i] = static_cast<BYTE>(255 - i);
  overlay->SetPaletteTables(red, green, blue);
  const OverlayPoint box[] = {{10, 10}, {90, 20}};
  ASSERT_GE(overlay->AddElement(16, box, 2), 0);
  Canvas canvas;
  overlay->Draw(canvas.dc());
  // The bar is 160 window pixels wide, from 30 to 190, for 256 entries. One pixel in, 1 * 256 /
  // 160 = 1.6 gives entry 1; at the middle, 80 * 256 / 160 gives entry 128.
  EXPECT_EQ(canvas.At(Wx(10) + 1, Wx(15)), RGB(1, 254, 0)) << "the first entries at the left";
  EXPECT_EQ(canvas.At(Wx(50), Wx(15)), RGB(128, 127, 0)) << "the middle";
}

TEST(OverlayEditing, MeasureLabelsGiveLengthsAndAreasInMicrometres) {
  Overlay overlay;
  overlay->SetPixelSize(0.5e-6, 0.5e-6);
  // The element is never added to the overlay: MeasureText works on what it is given, with the
  // overlay's pixel size.
  COverlayElement line;
  line.type = kOverlayLine;
  line.knots = {{0, 0}, {30, 40}};
  // The distance is √(30² + 40²) = 50 pixels, at half a micrometre each.
  EXPECT_EQ(overlay->MeasureText(line), "25.00 \xC2\xB5m");
  COverlayElement box;
  box.type = kOverlayRectangle;
  box.knots = {{0, 0}, {10, 20}};
  // 10 by 20 is 200 square pixels of 0.25 µm², so 50. The pixel size enters twice for an area. The
  // bytes C2 B2 are the raised 2 in UTF-8.
  EXPECT_EQ(overlay->MeasureText(box), "50.00 \xC2\xB5m\xC2\xB2");
  // A size of zero means no calibration, so the same line is given in pixels instead of as a
  // length of 0.
  overlay->SetPixelSize(0, 0);
  EXPECT_EQ(overlay->MeasureText(line), "50.00 px") << "without a pixel size";
}

}  // namespace
