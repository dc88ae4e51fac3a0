// The pseudo-3D view: the surface handed to the renderer with the bars'
// angles, its layout around the three bars, dragging and the bars' steps,
// the drawing modes with the OpenGL window, palettes, keys and colours.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/views/base/DisplayMode.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/formats/ClipboardRecordBlock.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/render3d/RendererSelectDialog.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/dialogs/ImageToolDialog.h"
#include "dataserver/views/print/PrintProperties.h"
#include "dataserver/views/print/SurfaceArchive.h"
#include "dataserver/render3d/OpenGlSurface.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/gl/Pseudo3dGlSurface.h"
#include "dataserver/toolbars/volume/Pseudo3dDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/topography/testing/FakeSurfaceRenderer.h"
#include "dataserver/views/modes/AnnotationWindow.h"
#include "dataserver/views/modes/Pseudo3dView.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/UiService.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

// Each test works on a real image window made by the view manager and then resized to 300 x 200.
// Input goes in as window messages to the view's handle, so the message handling is tested along
// with the state behind it. Results are read back from the scroll bars, the renderer or the pixels
// of a picture.
class Pseudo3dViewTest : public RecordingDocumentTest {
 protected:
  // The assertions here are fatal: when one fails, GoogleTest skips the test's body but still runs
  // TearDown. The tests can therefore use view_ and its renderer without checking them again,
  // while TearDown has to cope with a window that was not made.
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    // A profile of the test's own, without the renderer kind and print enlargements of earlier runs.
    app_->SetRegistryKey("Yrel");
    // Assigned after SetRegistryKey, since in MFC that call sets the profile name itself and would
    // replace this one.
    app_->m_pszProfileName = "Pseudo3dViewTest";
    // A null value removes the entry, so the view starts with its default renderer kind, which the
    // renderer test expects to be 1.
    WriteProfileStringValue("Render3D", "Renderer", nullptr);
    for (int entry : {CPrintProperties::kFontEnlargement, CPrintProperties::kLineEnlargement})
      WriteProfileStringValue(kPrintSection, CPrintProperties::EntryName(entry), nullptr);
    // A single screen of fixed size, set before the window is created, so that the position checks
    // do not depend on the machine's monitors.
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
    ASSERT_NE(Fill(document_, 1, 1, 2, kLines, kSamples, kImageType12Bit), nullptr);
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModePseudo3d, TRUE, TRUE));
    // The current view is a wrapper around the mode's view, so two casts are needed. A null from
    // either means that another kind of view was made, and the assertion stops there instead of at
    // a crash later.
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    ASSERT_NE(handle, nullptr);
    view_ = dynamic_cast<CPseudo3dView*>(handle->GetView());
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 300, 200, TRUE);
    ASSERT_NE(view_->GetRenderer(), nullptr);
  }
  void TearDown() override {
    // The document is a member of the fixture, not a heap object. An MFC document with auto-delete
    // on deletes itself when its last frame closes, so this must come before DestroyWindow.
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // SendMessage returns after the handler has run, so the result can be checked on the next line.
  // The coordinates travel as 16-bit words: a y of -100, as the drag test sends, arrives intact if
  // the handler reads the word as signed.
  void Mouse(UINT message, int x, int y, WPARAM keys) {
    ::SendMessage(view_->m_hWnd, message, keys, MAKELPARAM(x, y));
  }
  // Sends what a scroll bar control sends to its parent, with the control's own handle in lParam.
  // The turning bar is the horizontal one. The position is cut to 16 bits, so -45 travels as 65491
  // and has to be read back as a signed value. It matters for the thumb codes and stays 0 for the
  // steps.
  void Scroll(UINT bar, UINT code, int position = 0) {
    HWND window = view_->GetBar(bar)->GetSafeHwnd();
    ::SendMessage(view_->m_hWnd, bar == CPseudo3dView::kTurningBar ? WM_HSCROLL : WM_VSCROLL,
                  MAKEWPARAM(code, static_cast<WORD>(position)), reinterpret_cast<LPARAM>(window));
  }
  int Position(UINT bar) { return view_->GetBar(bar)->GetScrollPos(); }
  // The displayed value at a sample of the shown plane.
  int SurfaceValue(int x, int y) {
    BYTE* data = nullptr;
    int width = 0, height = 0;
    // Returns -1 on failure, which no BYTE can be, so a failed extraction cannot be taken for a
    // real value. On success the buffer belongs to the caller and is freed with delete[].
    if (!view_->GetSurfaceData(&data, &width, &height)) return -1;
    // The rows follow each other without padding: with 60 samples a line, x = 9 and y = 5 is byte
    // 309.
    const int value = data[y * width + x];
    delete[] data;
    return value;
  }
  // The CF_TEXT block on the clipboard, all of its bytes.
  static std::string ClipboardTextBlock() {
    // An empty string stands for a clipboard that could not be opened or holds no text. The block
    // belongs to the clipboard, so it is unlocked but not freed. GlobalSize may be larger than the
    // size that was asked for, which is why callers compare the beginning of the result and not
    // the whole.
    std::string bytes;
    if (!::OpenClipboard(nullptr)) return bytes;
    if (HANDLE block = ::GetClipboardData(CF_TEXT)) {
      const char* text = static_cast<const char*>(GlobalLock(block));
      if (text) bytes.assign(text, GlobalSize(block));
      GlobalUnlock(block);
    }
    ::CloseClipboard();
    return bytes;
  }
  static std::string FileBytes(const std::string& path) {
    // Binary mode keeps the \r\n pairs as they are in the file; text mode on Windows would turn
    // them into \n and the comparison byte for byte would fail.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The view drawn into a bitmap; the renderer as it drew.
  CPseudo3dRenderer& Drawn() {
    // Each call replaces picture_, so a count that is needed later must be taken before the next
    // draw. The returned reference is the view's own renderer, not a copy, and shows whatever
    // later draws do to it.
    picture_ = DrawIntoSurface(view_);
    return *view_->GetRenderer();
  }
  // The pixels of a colour (0xRRGGBB) in a rectangle of a picture.
  static int Count(const Surface& picture, const RECT& r, DWORD colour) {
    // The right and bottom edges are excluded, as usual for a RECT. The comparison is exact, so
    // blended pixels at an edge do not count.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += picture.Pixel(x, y) == colour;
    return n;
  }

  // Lines and samples differ in number, so that exchanged axes or a wrong row width show up in the
  // checks.
  static constexpr int kLines = 40, kSamples = 60;
  static constexpr const char* kPrintSection = "Pseudo3DPrintProperties";
  // Members are destroyed in reverse order. The session is declared before the document that is
  // given its address in SetUp, so it outlives the document.
  StoreGreyEngine engine_;
  FakeSurfaceRenderer surfaces_;
  SessionDouble session_;
  CRecordingDocument document_;
  CPseudo3dView* view_ = nullptr;
  std::unique_ptr<Surface> picture_;
};

}  // namespace

TEST_F(Pseudo3dViewTest, TheDisplayedPlaneIsDrawnWithTheBarsAnglesAndAxesOfItsSize) {
  // The expected bar positions are the starting values from which the angles below are derived.
  EXPECT_EQ(Position(CPseudo3dView::kTurningBar), 30);
  EXPECT_EQ(Position(CPseudo3dView::kTippingBar), 70);
  EXPECT_EQ(Position(CPseudo3dView::kHeightBar), 80);
  // 60 / 50 is 1 in whole numbers.
  EXPECT_EQ(view_->GetGridStep(), 1) << "the larger of 60 samples and 40 lines, divided by 50";
  CPseudo3dRenderer& renderer = Drawn();
  EXPECT_EQ(renderer.GetSurfaceMode(), CPseudo3dRenderer::eSurfaceProfiles) << "mode 1305 at start";
  EXPECT_DOUBLE_EQ(renderer.GetTurnAngle(), 30);
  // Two bars run against their value. The tip angle is 90 minus the position, here 90 - 70 = 20,
  // and the height is 100 minus the position, here 100 - 80 = 20 percent. The turning position is
  // the angle itself.
  EXPECT_DOUBLE_EQ(renderer.GetTipAngle(), 20);
  EXPECT_DOUBLE_EQ(renderer.GetHeightPercent(), 20);
  EXPECT_STREQ(renderer.GetZAxis()->GetTitle(), "Intensity");
  // The axis runs over the 256 steps of the displayed bytes, and the factor turns them into data
  // values for the labels: 256 x 16 = 4096.
  EXPECT_DOUBLE_EQ(renderer.GetZAxis()->GetFullMaximum(), 256);
  EXPECT_DOUBLE_EQ(renderer.GetZAxis()->GetCurrentFactor(), 16) << "12-bit data: labelled 0 .. 4096";
  EXPECT_DOUBLE_EQ(renderer.GetXAxis()->GetFullMaximum(), kSamples - 1) << "the profiles end on the last sample";
  EXPECT_DOUBLE_EQ(renderer.GetYAxis()->GetFullMaximum(), kLines - 1);
  // White background: black pen and lines, light grey profiles, all inside the image rectangle.
  EXPECT_EQ(renderer.GetBackgroundColor(), RGB(255, 255, 255));
  EXPECT_EQ(renderer.GetPenColor(), 0u);
  EXPECT_EQ(renderer.GetLineColor(), 0u);
  EXPECT_EQ(renderer.GetFillColor(), 0xCFCFCFu);
  const RECT image = view_->GetImageRect();
  EXPECT_GT(Count(*picture_, image, 0), 100) << "the profiles' outlines, the frame, axes and labels";
  // One pixel inside the corner lies outside the drawn surface and its frame, so it shows the
  // background.
  EXPECT_EQ(picture_->Pixel(image.left + 1, image.top + 1), 0xFFFFFFu);
  // Larger and at full height the profiles show their fill.
  ::MoveWindow(view_->m_hWnd, 0, 0, 640, 480, TRUE);
  // The order is turning, tipping, height. A height position of 0 means 100 percent.
  view_->SetAnglePositions(30, 70, 0);
  Drawn();
  const RECT large = view_->GetImageRect();
  EXPECT_GT(Count(*picture_, large, 0xCFCFCF), 50) << "the filled profiles";
  // Another plane: the slice bar's position reaches the extraction (its values are 100 higher).
  const int before = Count(*picture_, large, 0xCFCFCF);
  view_->SetSlicePositions(1, 0, 0);
  EXPECT_EQ(view_->GetPlaneIndex(), 1);
  Drawn();
  EXPECT_NE(Count(*picture_, large, 0xCFCFCF), before);
}

TEST_F(Pseudo3dViewTest, TheLayoutLeavesRoomForTheBarsAndHasAFloorOf100) {
  // The scroll bar sizes come from the system, so the expected rectangles are built from them.
  // With 17 pixels for both, the first case has an image of 266 x 183, a height label from (283,
  // 0) to (300, 34) and a corner from (266, 183) to (300, 200).
  const int v = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYHSCROLL);
  // With bars, two columns at the right go to the height and tipping bars and a row at the bottom
  // to the turning bar. A pane of 50 x 40 is laid out as if it were 100 x 100. Without bars the
  // image takes the whole pane, and the label and corner are empty.
  struct Case {
    int cx, cy;
    BOOL bars;
    RECT image, heightLabel, corner;
  } cases[] = {
      {300, 200, TRUE, {0, 0, 300 - 2 * v, 200 - h}, {300 - v, 0, 300, 2 * h}, {300 - 2 * v, 200 - h, 300, 200}},
      {50, 40, TRUE, {0, 0, 100 - 2 * v, 100 - h}, {100 - v, 0, 100, 2 * h}, {100 - 2 * v, 100 - h, 100, 100}},
      {300, 200, FALSE, {0, 0, 300, 200}, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy) + (c.bars ? " bars" : ""));
    // The bars are switched before the layout is calculated, because the rectangles depend on
    // whether they are shown.
    view_->ShowAngleBars(c.bars);
    view_->RecalcLayout(c.cx, c.cy);
    EXPECT_TRUE(EqualRect(&view_->GetImageRect(), &c.image));
    EXPECT_TRUE(EqualRect(&view_->GetLabelRect(0), &c.heightLabel));
    EXPECT_TRUE(EqualRect(&view_->GetCornerBox(), &c.corner));
  }
  // The last case took the bars away; they must be back before one is measured.
  view_->ShowAngleBars(TRUE);
  view_->RecalcLayout(300, 200);
  RECT bar{};
  ::GetWindowRect(view_->GetBar(CPseudo3dView::kHeightBar)->GetSafeHwnd(), &bar);
  // GetWindowRect gives screen coordinates, so just the differences are compared.
  EXPECT_EQ(bar.right - bar.left, v);
  // The height bar is shortened by the row of the turning bar below it and by its label of two bar
  // heights above it: with 17 pixels, 200 - 17 - 34 = 149.
  EXPECT_EQ(bar.bottom - bar.top, 200 - h - 2 * h);
}

TEST_F(Pseudo3dViewTest, TheThreeAngleBarsAreNamedByTheStringsOfTheirIds) {
  const struct {
    UINT bar;
    const char* name;
  } cases[] = {{CPseudo3dView::kHeightBar, "Height"},
               {CPseudo3dView::kTippingBar, "Tiping"},
               {CPseudo3dView::kTurningBar, "Turning"}};
  // The same constant picks the bar in GetBar and is the control id of its window, so the two must
  // stay equal.
  for (const auto& c : cases) {
    char name[32] = {};
    ::GetWindowTextA(view_->GetBar(c.bar)->GetSafeHwnd(), name, sizeof name);
    EXPECT_STREQ(name, c.name) << c.bar;
    EXPECT_EQ(::GetDlgCtrlID(view_->GetBar(c.bar)->GetSafeHwnd()), static_cast<int>(c.bar));
  }
}

TEST_F(Pseudo3dViewTest, DraggingTurnsInFourPixelStepsWrapsAndTipsWithinItsRange) {
  // The button press sets the anchor at (100, 100); the moves below are measured from it.
  Mouse(WM_LBUTTONDOWN, 100, 100, MK_LBUTTON);
  EXPECT_TRUE(view_->IsDragging());
  Mouse(WM_MOUSEMOVE, 107, 100, MK_LBUTTON);  // 7 pixels right: one step, 3 pixels kept
  // Four pixels make one degree, and moving right lowers the position: 7 / 4 gives one step, from
  // 30 to 29. The anchor moves by the 4 pixels used, to 104, so slow movements add up instead of
  // being lost to rounding.
  EXPECT_EQ(Position(CPseudo3dView::kTurningBar), 29);
  Mouse(WM_MOUSEMOVE, 109, 100, MK_LBUTTON);  // 5 from the moved anchor: the next step
  EXPECT_EQ(Position(CPseudo3dView::kTurningBar), 28);
  EXPECT_DOUBLE_EQ(view_->GetRenderer()->GetTurnAngle(), 28);

  // Setting the positions during a drag leaves the anchor where it is, at x = 108.
  view_->SetAnglePositions(178, 70, 80);
  Mouse(WM_MOUSEMOVE, 88, 100, MK_LBUTTON);  // 20 pixels left of the anchor (108): +5
  // 20 pixels are 5 degrees: 178 + 5 = 183, and 183 - 360 = -177.
  EXPECT_EQ(Position(CPseudo3dView::kTurningBar), -177) << "wraps by 360";

  Mouse(WM_MOUSEMOVE, 88, -100, MK_LBUTTON);  // 200 pixels up: +20, stopped at 80
  // Vertically ten pixels make one degree, and moving up raises the position: 70 + 20 would be 90,
  // beyond the range. Unlike the turn, tipping stops at its end and does not wrap.
  EXPECT_EQ(Position(CPseudo3dView::kTippingBar), 80);
  EXPECT_DOUBLE_EQ(view_->GetRenderer()->GetTipAngle(), 10);
  Mouse(WM_MOUSEMOVE, 88, 2000, MK_LBUTTON);
  // The other end of the range: 2100 pixels down would be 210 degrees, and the position stops at
  // 0.
  EXPECT_EQ(Position(CPseudo3dView::kTippingBar), 0);

  // The missing MK_LBUTTON flag ends the drag, even though no WM_LBUTTONUP arrived, as happens
  // when the button is released outside the window.
  Mouse(WM_MOUSEMOVE, 300, 2000, 0);  // no button: the drag is over
  EXPECT_FALSE(view_->IsDragging());
  Mouse(WM_MOUSEMOVE, 0, 0, 0);
  // A drag still running would have moved up by 2000 pixels and put the bar at 80.
  EXPECT_EQ(Position(CPseudo3dView::kTippingBar), 0);
}

TEST_F(Pseudo3dViewTest, TheBarsStepWithinTheirRangesAndShowTheirValue) {
  // The tip shows the converted value, not the position: height 90 reads 10%, tipping 80 reads 10
  // degrees. A step at the end of a range leaves the position alone, so the turning bar stays at
  // -180 and does not wrap as dragging does. The order counts, since the checks after the loop
  // look at where the last height and turning cases ended.
  struct Case {
    UINT bar, code;
    int start, position, expected;
    const char* tip;
  } cases[] = {
      {CPseudo3dView::kHeightBar, SB_LINEDOWN, 90, 0, 90, "  10%  "},
      {CPseudo3dView::kHeightBar, SB_PAGEUP, 5, 0, 0, "  100%  "},
      {CPseudo3dView::kTippingBar, SB_PAGEDOWN, 75, 0, 80, "  10\xC2\xB0  "},
      {CPseudo3dView::kTurningBar, SB_LINEUP, -180, 0, -180, "  -180\xC2\xB0  "},
      {CPseudo3dView::kTurningBar, SB_THUMBTRACK, 0, -45, -45, "  -45\xC2\xB0  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tip);
    // Sets the start directly on the control, so the handler must take the bar's own position as
    // the one to step from.
    view_->GetBar(c.bar)->SetScrollPos(c.start);
    // The cursor on the bar, as a user dragging it holds it.
    RECT bar{}, heightBar{};
    ::GetWindowRect(view_->GetBar(c.bar)->GetSafeHwnd(), &bar);
    ::GetWindowRect(view_->GetBar(CPseudo3dView::kHeightBar)->GetSafeHwnd(), &heightBar);
    // The tip is placed relative to the cursor, so the cursor needs a known place before the
    // scroll message is sent.
    const POINT cursor{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
    ::SetCursorPos(cursor.x, cursor.y);
    Scroll(c.bar, c.code, c.position);
    EXPECT_EQ(Position(c.bar), c.expected);
    EXPECT_EQ(view_->GetValueTip(), c.tip);
    CAnnotationWindow* tip = view_->GetValueTipWindow();
    ASSERT_NE(tip, nullptr) << "the value shows beside the bar";
    EXPECT_TRUE(::IsWindowVisible(tip->m_hWnd));
    EXPECT_EQ(tip->GetText(), c.tip);
    RECT shown{};
    ::GetWindowRect(tip->m_hWnd, &shown);
    // The turning tip ends 20 pixels below its bar and is centred 30 pixels left of the cursor.
    // The tips of both vertical bars line up on the height bar, 40 pixels beyond its right edge,
    // and are centred 30 pixels above the cursor. One pixel of tolerance covers the halving of odd
    // sizes.
    if (c.bar == CPseudo3dView::kTurningBar) {
      EXPECT_EQ(shown.bottom, bar.bottom + 20);
      EXPECT_NEAR((shown.left + shown.right) / 2, cursor.x - 30, 1);
    } else {
      EXPECT_EQ(shown.right, heightBar.right + 40);
      EXPECT_NEAR((shown.top + shown.bottom) / 2, cursor.y - 30, 1);
    }
    Scroll(c.bar, SB_ENDSCROLL);
    EXPECT_TRUE(view_->GetValueTip().empty());
    EXPECT_EQ(view_->GetValueTipWindow(), nullptr) << "gone with the end of the drag";
  }
  // What the last turning and height cases left: position -45 is the angle itself, and height
  // position 0 is 100 percent.
  EXPECT_DOUBLE_EQ(view_->GetRenderer()->GetTurnAngle(), -45);
  EXPECT_DOUBLE_EQ(view_->GetRenderer()->GetHeightPercent(), 100);
}

TEST_F(Pseudo3dViewTest, ModesPalettesAndKeysReachTheRenderer) {
  // Mode 1305 stands last on purpose of order: the check of an unknown id after the loop expects
  // to find it unchanged.
  struct Case {
    UINT id;
    int mode;
    bool openGl;
  } modes[] = {{1303, CPseudo3dRenderer::eSurfaceFilled, false},
               {1304, CPseudo3dRenderer::eSurfaceGrid, false},
               {1306, CPseudo3dRenderer::eSurfacePaletteProfiles, false},
               {1307, CPseudo3dRenderer::eSurfaceOpenGl, true},
               {1305, CPseudo3dRenderer::eSurfaceProfiles, false}};
  for (const Case& c : modes) {
    SCOPED_TRACE(c.id);
    view_->SetDiagramMode(c.id);
    EXPECT_EQ(view_->GetRenderer()->GetSurfaceMode(), c.mode);
    // The OpenGL window is visible in mode 1307 and hidden in the other four, so switching back
    // has to hide it again.
    EXPECT_EQ(::IsWindowVisible(view_->GetOpenGlWindow()->GetSafeHwnd()) != FALSE, c.openGl);
  }
  view_->SetDiagramMode(999);
  EXPECT_EQ(view_->GetDiagramMode(), 1305u) << "other ids are ignored";

  // Mode 1307 leaves the screen to the OpenGL window.
  view_->SetDiagramMode(1307);
  // Forgets the calls made by the mode changes, so that the check below sees just those of OnDraw.
  surfaces_.calls.clear();
  HDC screen = ::GetDC(view_->m_hWnd);
  {
    // The inner block ends the CDC before ReleaseDC gives back the handle it wraps.
    CDC dc(screen);
    view_->OnDraw(&dc);
  }
  ::ReleaseDC(view_->m_hWnd, screen);
  EXPECT_TRUE(surfaces_.calls.empty());
  view_->SetDiagramMode(1305);

  // The rows build on each other. 2447 sets the parameter to 6, and 2444 changes the kind but
  // leaves the 6 in place. Id 0 leads to the same kind as 2444.
  struct Palette {
    UINT id;
    int kind;
    double parameter;
  } palettes[] = {{2446, 2, 1.0}, {2447, 3, 6.0}, {2444, 1, 6.0}, {0, 1, 6.0}};
  for (const Palette& p : palettes) {
    view_->SetPaletteMode(p.id);
    EXPECT_EQ(view_->GetRenderer()->GetPaletteKind(), p.kind) << p.id;
    EXPECT_DOUBLE_EQ(view_->GetRenderer()->GetPaletteParameter(), p.parameter) << "monochrome keeps the parameter";
    EXPECT_NE(Drawn().GetPalette(), nullptr);
  }
  // The six-step palette colours the filled surface: some of its pure blue, cyan, green, yellow, red or magenta.
  view_->SetDiagramMode(1303);
  view_->SetPaletteMode(2447);
  Drawn();
  const RECT image = view_->GetImageRect();
  int coloured = 0;
  for (int y = image.top; y < image.bottom; ++y)
    for (int x = image.left; x < image.right; ++x) {
      const DWORD p = picture_->Pixel(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // Counts a pixel with one or two channels at zero: yellow 0xFFFF00 has one, blue 0x0000FF
      // has two. White and the greys have none and black has three, so background, lines and
      // labels do not count. Darker shades such as 0x800000 do.
      coloured += (r == 0) + (g == 0) + (b == 0) == 1 || ((r == 0) + (g == 0) + (b == 0) == 2 && r + g + b > 0);
    }
  EXPECT_GT(coloured, 100);
  view_->SetDiagramMode(1305);

  view_->SetGridStep(7);
  // Read after a draw, so the step is checked in the renderer that made the picture.
  EXPECT_EQ(Drawn().m_gridStepX, 7);
  for (int i = 0; i < 60; ++i) ::SendMessage(view_->m_hWnd, WM_KEYDOWN, VK_RIGHT, 0);
  // A press up moves by 0.02, as checked below. At that size 60 presses to the right would come to
  // 1.2, and the limit holds the value at 1.
  EXPECT_DOUBLE_EQ(view_->GetRenderer()->GetPanX(), 1.0) << "kept within -1..1";
  ::SendMessage(view_->m_hWnd, WM_KEYDOWN, VK_UP, 0);
  EXPECT_DOUBLE_EQ(view_->GetRenderer()->GetPanY(), -0.02);
  // A turn puts the surface back in its place.
  Scroll(CPseudo3dView::kTurningBar, SB_LINEDOWN);
  // Turning resets the shift made with the keys; without that the surface would still be at 1.
  EXPECT_DOUBLE_EQ(view_->GetRenderer()->GetPanX(), 0.0);
}

TEST_F(Pseudo3dViewTest, APaneTooSmallForTheAxesShowsTheSurfaceAloneAndWithoutDataTheImageRectangleIsWhite) {
  // Too small for the axes and their labels: the surface without them, in
  // each mode the bar offers, and the axes stay chosen for a larger pane.
  ::MoveWindow(view_->m_hWnd, 0, 0, 60, 60, TRUE);
  // Empties the record of user interface calls, so that the check after the loop covers the
  // drawing alone.
  yrel::platform::TakeUiCalls();
  // 45 x 45 = 2025 pixels, away from the edges of the pane. The limit of nine tenths is 1822, so
  // at least a tenth of them must not be white.
  const RECT middle{5, 5, 50, 50};
  std::vector<std::vector<DWORD>> shown;
  for (UINT mode : {CPseudo3dView::kProfile, CPseudo3dView::kHorizontalGrid, CPseudo3dView::kFilled}) {
    ::SendMessage(view_->m_hWnd, WM_COMMAND, mode, 0);
    CPseudo3dRenderer& r = Drawn();
    // The axes are left out of the picture, but their flags stay on; clearing them would keep the
    // axes away after the pane has grown again.
    EXPECT_TRUE(r.m_showXYAxes && r.m_showZAxis) << mode;
    const int white = Count(*picture_, middle, 0xFFFFFF), black = Count(*picture_, middle, 0);
    EXPECT_LT(white, 45 * 45 * 9 / 10) << mode << ": the surface is drawn";
    if (mode == CPseudo3dView::kFilled)
      EXPECT_GT(45 * 45 - white - black, 200) << "the filled surface in its palette's colours";
    else
      EXPECT_GT(black, 100) << mode << ": the lines in the pen colour";
    shown.emplace_back();
    for (int y = middle.top; y < middle.bottom; ++y)
      for (int x = middle.left; x < middle.right; ++x) shown.back().push_back(picture_->Pixel(x, y));
  }
  // Each mode button changes the picture.
  for (size_t a = 0; a < shown.size(); ++a)
    for (size_t b = a + 1; b < shown.size(); ++b) {
      int differing = 0;
      // Compared pixel by pixel, not by colour counts, since two modes could have equal counts in
      // different places. The lists are of equal length because all come from the same rectangle.
      for (size_t i = 0; i < shown[a].size(); ++i) differing += shown[a][i] != shown[b][i];
      EXPECT_GT(differing, 50) << "modes " << a << " and " << b;
    }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "the view draws silently";
  ::MoveWindow(view_->m_hWnd, 0, 0, 300, 200, TRUE);
  Drawn();
  const RECT image = view_->GetImageRect();
  EXPECT_GT(Count(*picture_, image, 0), 100) << "large enough, the frame and axes are drawn";
  // Selecting a channel that does not exist leaves nothing to extract. The view must then paint
  // the whole image rectangle white, so the count has to equal its area and no old picture may
  // remain.
  view_->SetSourceChannel(3);  // no such channel
  auto picture = DrawIntoSurface(view_);
  EXPECT_EQ(Count(*picture, image, 0xFFFFFF), (image.right - image.left) * (image.bottom - image.top));
}

TEST_F(Pseudo3dViewTest, ThePseudo3dAndSliceBarsReachTheView) {
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_NE(bars, nullptr);
  auto* bar = dynamic_cast<CPseudo3dDialogBar*>(bars->GetBar(kBarPseudo3d));
  ASSERT_NE(bar, nullptr);
  // A click on a mode button of the bar, through the loop, sets the view's mode.
  const struct {
    int button;
    int mode;
  } clicks[] = {{kCmdPseudo3dFilled, CPseudo3dRenderer::eSurfaceFilled},
                {kCmdPseudo3dGrid, CPseudo3dRenderer::eSurfaceGrid},
                {kCmdPseudo3dProfile, CPseudo3dRenderer::eSurfaceProfiles}};
  for (const auto& c : clicks) {
    RECT r{};
    // The rectangle is in the toolbar's client coordinates, the same ones that mouse messages use,
    // so its centre can be sent as it is.
    ASSERT_TRUE(bar->m_mode.GetButtonRectById(c.button, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    bar->m_mode.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    bar->m_mode.SendMessage(WM_LBUTTONUP, 0, at);
    MSG message;
    // Handlers may post further messages, so the queue is emptied several times before the mode is
    // checked.
    for (int round = 0; round < 20; ++round)
      while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&message);
    EXPECT_EQ(view_->GetRenderer()->GetSurfaceMode(), c.mode) << c.button;
  }
  // Setting the distance on the bar is the first half; the command sent next makes the view fetch
  // it.
  bar->SetLineDistance(5);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CPseudo3dView::kCmdGridB, 0);
  EXPECT_EQ(view_->GetGridStep(), 5);
  EXPECT_EQ(Drawn().m_gridStepY, 5);
  view_->OnSlicePositions(1, 0, 0);
  EXPECT_EQ(view_->GetPlaneIndex(), 1);
  // Leaving the mode hides its bar; coming back shows it.
  view_->HideModeBars();
  // The bar counts as hidden if it has no window at all or an invisible one.
  EXPECT_FALSE(bar->GetSafeHwnd() && ::IsWindowVisible(bar->GetSafeHwnd()));
  view_->UpdateControlBarButtons();
  EXPECT_TRUE(bar->GetSafeHwnd() && ::IsWindowVisible(bar->GetSafeHwnd()));
}

TEST_F(Pseudo3dViewTest, ItsBarsOfferNoPaletteOrAnimationButKeepTheScanInformationButton) {
  // The button states are read after this call, which brings the bars in line with the view.
  view_->UpdateControlBarButtons();
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_NE(bars, nullptr);
  CKqvToolbarControl& tools = bars->Select()->m_tools;
  // Two planes: the animation would be offered by a view that allowed it.
  EXPECT_FALSE(tools.IsButtonEnabled(kCmdPaletteDialog)) << "the surface has palettes of its own";
  EXPECT_FALSE(tools.IsButtonEnabled(kCmdAnimationDialog));
  EXPECT_TRUE(tools.IsButtonEnabled(kCmdContrastDialog));
  EXPECT_FALSE(tools.IsButtonEnabled(kCmdShowChannelsBar));
  EXPECT_FALSE(tools.IsButtonEnabled(kCmdShowZoomBar));
  EXPECT_FALSE(tools.IsButtonEnabled(kCmdCropScanArea));
  EXPECT_TRUE(bars->Display()->m_toolbar.IsButtonEnabled(kCmdShowInfoBar)) << "the scan information button";
  EXPECT_TRUE(bars->Display()->m_toolbar.IsButtonDown(kCmdModePseudo3d));
  // A tool window that does not exist counts as not enabled. The kToolContrast check needs an
  // existing window and so shows that the lookup works.
  auto enabled = [bars](int tool) {
    CImageToolDialog* window = bars->GetToolWindow(tool);
    return window && window->m_attachment2;
  };
  EXPECT_FALSE(enabled(kToolPalette));
  EXPECT_FALSE(enabled(kToolAnimation));
  EXPECT_TRUE(enabled(kToolContrast));
  CDialogBarWithPipes* status = bars->GetBar(kBarStatus);
  EXPECT_FALSE(status && status->GetSafeHwnd() && ::IsWindowVisible(status->GetSafeHwnd())) << "no status window";
}

TEST_F(Pseudo3dViewTest, ResetDisplayShowsTheViewsChoicesOnTheBarAndTakesTheSlicePositions) {
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_NE(bars, nullptr);
  auto* bar = dynamic_cast<CPseudo3dDialogBar*>(bars->GetBar(kBarPseudo3d));
  ASSERT_NE(bar, nullptr);
  // The values move in two directions at ResetDisplay: the grid step and mode go from the view to
  // the bar, while the plane goes from the slice bar's slider to the view.
  view_->SetGridStep(7);
  view_->SetDiagramMode(CPseudo3dView::kFilled);
  bars->Slice()->SetFirstSliderPos(1);
  view_->ResetDisplay();
  EXPECT_EQ(bar->GetLineDistance(), 7);
  EXPECT_EQ(bar->GetDisplayMode(), static_cast<int>(CPseudo3dView::kFilled));
  EXPECT_EQ(view_->GetPlaneIndex(), 1) << "the plane slider runs over the two planes";
  EXPECT_EQ(Drawn().m_gridStepX, 7);
}

TEST_F(Pseudo3dViewTest, TheValueTableGoesToTheClipboardAsTextAndIntoATextFileByteForByte) {
  view_->SetDiagramMode(CPseudo3dView::kFilled);  // the profile modes take every value along a profile
  // With a step of 20 the columns are samples 0, 20 and 40. The rows are counted back from the
  // last one, 39 and then 19, and are written in rising order.
  view_->SetGridStep(20);
  ASSERT_TRUE(view_->CopySurfaceValuesToClipboard(FALSE));
  // Turned by 30 degrees the profiles run along rows and the last row (39) faces the viewer.
  std::string expected = "\tX: 0.00\tX: 20.00\tX: 40.00\r\n";
  for (int y : {19, 39}) {
    char line[128];
    // The expected text is built from the values the view itself extracts, so the test checks the
    // table's form and the choice of samples. The displayed bytes are whole numbers, hence the
    // fixed \".00\".
    std::snprintf(line, sizeof line, "Y: %d.00\t%d.00\t%d.00\t%d.00\r\n", y, SurfaceValue(0, y), SurfaceValue(20, y),
                  SurfaceValue(40, y));
    expected += line;
  }
  // Guards the comparison below: a failed extraction would give -1 and an empty plane 0.
  EXPECT_GT(SurfaceValue(40, 39), 0) << "the values are the displayed plane's";
  const std::string block = ClipboardTextBlock();
  ASSERT_GE(block.size(), expected.size() + 1);
  EXPECT_EQ(block.substr(0, expected.size()), expected);
  EXPECT_EQ(block[expected.size()], '\0') << "CF_TEXT ends with its zero";

  ASSERT_TRUE(view_->CopySurfaceValuesToClipboard(TRUE));
  // rfind with position 0 tests whether the text begins with this. The first row is sample 0 of
  // row 19, followed by its value.
  EXPECT_EQ(ClipboardTextBlock().rfind("X\tY\tZ\r\n0.00\t19.00\t", 0), 0u) << "the list form";

  const std::string folder = ::testing::TempDir() + "pseudo3d-values";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/values.txt";
  {
    std::ofstream old(path, std::ios::binary);
    // Any rest of this text behind the new table would fail the comparison of the whole file
    // below.
    old << "an older and much longer table that the save replaces as a whole .........................";
  }
  std::string asked;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    // The comma joins two assignments under the one condition: the dialog's text is noted and the
    // path is given as its answer. Other calls get the default answer.
    if (call.kind == yrel::platform::UiKind::SaveFile) asked = call.text, answer.text = path;
    return answer;
  });
  ASSERT_TRUE(view_->SaveSurfaceValues(FALSE));
  EXPECT_NE(asked.find("Text - Files (*.txt)"), std::string::npos);
  EXPECT_EQ(FileBytes(path), expected) << "exactly the text, no terminating zero";

  // A file that cannot be written is reported, and nothing is claimed.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    // The folder \"missing\" is not created, so opening the file fails even though the dialog was
    // confirmed.
    if (call.kind == yrel::platform::UiKind::SaveFile) answer.text = folder + "/missing/values.txt";
    return answer;
  });
  // Drops the calls of the successful save, so that the two counted below belong to the failing
  // one.
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(view_->SaveSurfaceValues(FALSE));
  const std::vector<std::string> shown = Shown();
  ASSERT_EQ(shown.size(), 2u) << "the dialog, then the report";
  EXPECT_NE(shown[1].find("Unable to write to the file."), std::string::npos);
  // Cancelled: nothing written, nothing reported.
  yrel::platform::AnswerEveryCall(0);
  EXPECT_FALSE(view_->SaveSurfaceValues(TRUE));
  // The dialog alone. The calls of the failed save were already taken by the earlier Shown().
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_EQ(FileBytes(path), expected);
  std::filesystem::remove_all(folder);
}

TEST_F(Pseudo3dViewTest, ThePrintItemIsASquareCentredOnThePageDrawnWithTheEnlargedPrintScales) {
  // The side of the square is the shorter side of the printable area. In the first case it is 700,
  // with (1400 - 700) / 2 = 350 left at each side. In the second the area is 350 x 1000: the scale
  // is 350 / 700 = 0.5, and the top is 50 + (1000 - 350) / 2 = 375. The rectangle is given before
  // scaling, so it still measures 700 there.
  const struct {
    int item;
    RECT printable;
    BOOL laid;
    double scale;
    RECT rect;
  } cases[] = {
      {0, {0, 0, 1400, 700}, TRUE, 1.0, {350, 0, 1050, 700}},      // twice as wide: the height decides
      {0, {100, 50, 450, 1050}, TRUE, 0.5, {100, 375, 800, 1075}},  // the rectangle stays 700 units
      {1, {0, 0, 1400, 700}, FALSE, 0, {}},                          // no second item
  };
  for (const auto& c : cases) {
    RECT rect{};
    double sx = 0, sy = 0;
    // -1 is neither TRUE nor FALSE, so the checks fail if the call leaves a flag unset.
    BOOL keep = -1, scaled = -1;
    ASSERT_EQ(view_->CalcPrintLayout(c.item, &c.printable, &rect, &sx, &sy, &keep, &scaled), c.laid) << c.item;
    if (!c.laid) continue;
    EXPECT_TRUE(EqualRect(&rect, &c.rect)) << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    EXPECT_DOUBLE_EQ(sx, c.scale);
    EXPECT_DOUBLE_EQ(sy, c.scale);
    EXPECT_EQ(keep, FALSE);
    EXPECT_EQ(scaled, TRUE);
  }
  // The print properties' enlargements scale the labels and lines.
  const char* section = kPrintSection;
  WriteProfileDouble(section, CPrintProperties::EntryName(CPrintProperties::kFontEnlargement), 2.0, 5);
  WriteProfileDouble(section, CPrintProperties::EntryName(CPrintProperties::kLineEnlargement), 3.0, 5);
  Surface page(200, 200);
  CDC dc(page.dc());
  const RECT item{10, 10, 190, 190};
  ASSERT_TRUE(view_->DrawToMetafile(&dc, 0, &item, 1.5, 0.5));
  // Label scale: the smaller of 1.5 x 2 x 0.6 and 0.5 x 2 x 0.6, in the printing face.
  const CDiagramAxis& z = *view_->GetRenderer()->GetZAxis();
  // 1.5 x 2 x 0.6 is 1.8 and 0.5 x 2 x 0.6 is 0.6. The smaller one applied to the screen size of
  // 10 gives 6.
  EXPECT_EQ(z.m_labelFontSize, 6);
  EXPECT_STREQ(z.GetScreenFaceName(), "ARIAL");
  EXPECT_GT(Count(page, item, 0xFFFFFF), 1000) << "the surface's background in the item";
  EXPECT_GT(Count(page, item, 0), 100) << "its frame, axes and labels";
  // The untouched page reads 0 while the surface's background is white, so anything painted here
  // would show.
  EXPECT_EQ(page.Pixel(5, 5), 0u) << "nothing outside it";
  Drawn();
  // The print scale and face must not stay behind in the renderer, which the page and the screen
  // share.
  EXPECT_EQ(z.m_labelFontSize, 10) << "the screen keeps its own scale";
  EXPECT_STREQ(z.GetScreenFaceName(), "MS Sans Serif");
  // The item's menu lists the two enlargements.
  yrel::platform::TakeUiCalls();
  // An item that does not exist shows no menu, whereas item 0 shows one and returns FALSE because
  // nothing is chosen.
  EXPECT_FALSE(view_->DrawPageItem(1, view_, 5, 5));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
  EXPECT_FALSE(view_->DrawPageItem(0, view_, 5, 5)) << "the menu was left without a choice";
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::Menu);
}

TEST_F(Pseudo3dViewTest, TheSurfaceIsExportedCopiedAndRenderedIntoBitmaps) {
  // The own format's item: settings, properties and the plane, as print sheets read it.
  CParameterArchive archive;
  int cx = 0, cy = 0;
  DWORD flags = 0;
  EXPECT_FALSE(view_->ExportImageItem(&archive, 1, &cx, &cy, &flags)) << "one item only";
  ASSERT_TRUE(view_->ExportImageItem(&archive, 0, &cx, &cy, &flags));
  RECT client{};
  ::GetClientRect(view_->m_hWnd, &client);
  EXPECT_EQ(flags, 1u);
  EXPECT_EQ(cx, client.right);
  EXPECT_EQ(cy, client.bottom);
  // Turns the archive from writing to reading; what the export stored is then read from its
  // beginning.
  archive.StartReading();
  // Separate objects receive the data, so the values checked below come out of the archive and not
  // from the view.
  CPseudo3dRenderer read;
  CRender3dProperties properties;
  SurfacePicture picture;
  ASSERT_TRUE(ExchangeSurface(archive, read, properties, picture));
  EXPECT_EQ(picture.sampleWidth, kSamples);
  EXPECT_EQ(picture.sampleHeight, kLines);
  EXPECT_EQ(picture.samples[5 * kSamples + 9], SurfaceValue(9, 5));
  EXPECT_DOUBLE_EQ(read.GetTurnAngle(), 30);
  EXPECT_EQ(read.GetSurfaceMode(), CPseudo3dRenderer::eSurfaceProfiles);

  // Profile modes copy a metafile ten times the client size with the own
  // format, and a bitmap of it for other programs.
  ASSERT_TRUE(view_->CopyToClipboard());
  // GetClipboardData needs the clipboard open, and it must be closed again before the view copies
  // a second time. The handles it returns stay the clipboard's property, so the block is unlocked
  // but not freed.
  ASSERT_TRUE(::OpenClipboard(nullptr));
  EXPECT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP));
  HANDLE block = ::GetClipboardData(CF_METAFILEPICT);
  ASSERT_NE(block, nullptr);
  const auto* header = static_cast<const METAFILEPICT*>(GlobalLock(block));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->mm, MM_ANISOTROPIC);
  EXPECT_EQ(header->xExt, client.right * 10);
  EXPECT_EQ(header->yExt, client.bottom * 10);
  EXPECT_NE(header->hMF, nullptr);
  GlobalUnlock(block);
  EXPECT_TRUE(::IsClipboardFormatAvailable(CClipboardRecordBlock().GetFormat()));
  ::CloseClipboard();
  // The filled modes copy the bitmap.
  view_->SetDiagramMode(CPseudo3dView::kFilled);
  ASSERT_TRUE(view_->CopyToClipboard());
  EXPECT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP));
  // The metafile of the first copy must be gone, so a copy has to empty the clipboard and not just
  // add to it.
  EXPECT_FALSE(::IsClipboardFormatAvailable(CF_METAFILEPICT));

  // A bitmap of the image rectangle, and the surface fitted into any DC.
  HBITMAP bitmap = view_->RenderToBitmap(TRUE);
  ASSERT_NE(bitmap, nullptr);
  DIBSECTION section{};
  // GetObject fills a whole DIBSECTION for a bitmap made as a DIB section; for a device-dependent
  // one it returns the smaller size of a BITMAP. The comparison thus checks the kind of the bitmap
  // as well.
  ASSERT_EQ(GetObject(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
  const RECT image = view_->GetImageRect();
  // The image rectangle begins at (0, 0), so its right and bottom edges are its width and height.
  EXPECT_EQ(section.dsBm.bmWidth, image.right);
  EXPECT_EQ(section.dsBm.bmHeight, image.bottom);
  // RenderToBitmap hands the bitmap over to its caller, who has to delete it.
  DeleteObject(bitmap);
  Surface fitted(300, 240);
  CDC dc(fitted.dc());
  const RECT into{0, 0, 300, 240};
  ASSERT_TRUE(view_->DrawImageFitted(&dc, &into));
  EXPECT_GT(Count(fitted, into, 0), 100) << "the filled surface's frame, axes and labels";
  EXPECT_FALSE(view_->DrawImageFitted(nullptr, &into));
}

TEST_F(Pseudo3dViewTest, TheRendererChoiceIsKeptInTheProfileAndRemakesTheOpenGlWindow) {
  int step = 0;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    if (call.kind == yrel::platform::UiKind::Dialog && call.window) {
      ::SendMessageA(::GetDlgItem(call.window, kRendererOpenGlSoftware), BM_CLICK, 0, 0);
      // Counts the dialogs while answering them: the first is confirmed and the later ones are
      // cancelled. The software button is clicked in each, so a cancelled dialog has a changed
      // choice to discard.
      answer.result = step++ == 0 ? IDOK : IDCANCEL;
    }
    return answer;
  });
  ASSERT_EQ(view_->GetRendererKind(), 1);
  // With the window already released, the choice has to create a new one and cannot just change an
  // existing one.
  view_->ReleaseModeResources();  // leaving the mode took the window
  view_->ChooseRenderer();
  EXPECT_EQ(view_->GetRendererKind(), 0);
  EXPECT_EQ(GetProfileLong("Render3D", "Renderer", -1, -1, 9), 0);
  ASSERT_NE(view_->GetOpenGlWindow(), nullptr);
  EXPECT_EQ(view_->GetOpenGlWindow()->GetCreationFlags(), COpenGlSurface::kSurfaceFlags);
  EXPECT_TRUE(view_->GetOpenGlWindow()->HasWindow());
  // Makes the profile differ from the view, which holds 0. After the cancelled dialog both must be
  // as they were: a write would put 0 into the profile, and reading it back would put 1 into the
  // view.
  WriteProfileLong("Render3D", "Renderer", 1);
  view_->ChooseRenderer();  // cancelled
  EXPECT_EQ(view_->GetRendererKind(), 0);
  EXPECT_EQ(GetProfileLong("Render3D", "Renderer", -1, -1, 9), 1);
  EXPECT_EQ(step, 2);
}

TEST_F(Pseudo3dViewTest, ResetDisplayEndsWithTheDisplayModeWordOfTheScanKind) {
  CImageDisplay* display = document_.ViewManager().GetImageDisplay();
  ASSERT_NE(display, nullptr);
  const struct {
    int kind;
    DWORD word;
  } cases[] = {{kImageKindLineScan, 0x2002}, {kImageKind8, 0x2002}, {kImageKindZScan, 0x2001}, {kImageKind9, 0x2001}, {0, 0}};
  for (const auto& c : cases) {
    document_.PeekMainStore()->SetImageKind(c.kind);
    // A value that matches none of the expected words, so a word left untouched cannot pass. Kind
    // 0 has to clear it.
    display->Parameters().m_displayMode = 0x0A0;  // left by another view
    view_->ResetDisplay();
    // The mono bit is masked out, so its state plays no part in the comparison.
    EXPECT_EQ(display->Parameters().m_displayMode & ~IDisplayMode::kMonoBit, c.word) << "kind " << c.kind;
  }
}

TEST_F(Pseudo3dViewTest, AChannelChangeRedrawsAndPostsTheRefreshCommand) {
  view_->SetDiagramMode(CPseudo3dView::kFilled);
  ::UpdateWindow(view_->m_hWnd);
  MSG stale{};
  // Removes commands that the mode change may have left in the queue; otherwise one of them could
  // be taken for the one posted below.
  while (::PeekMessage(&stale, view_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
  }
  // Covers the client area with a marker colour. If it is gone from the centre after the call, the
  // view has painted there.
  FillClientWithSentinel(view_->m_hWnd);
  ASSERT_TRUE(view_->UpdateChannelControls());
  const WindowPicture picture = CaptureClient(view_->m_hWnd);
  ASSERT_GT(picture.cx, 0);
  EXPECT_NE(picture.At(picture.cx / 2, picture.cy / 2), kSentinelColour) << "drawn again";
  MSG posted{};
  // Finding the command in the queue shows that it was posted and not sent; a sent one would have
  // been handled before the call returned.
  ASSERT_TRUE(::PeekMessage(&posted, view_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(posted.wParam), CPseudo3dView::kCmdRefresh);
}

TEST_F(Pseudo3dViewTest, WithoutAnInstalledSurfaceRendererTheLitModeDrawsThroughTheViewsOpenGlSurface) {
  // Out of the way for this test: the view's own OpenGL surface draws.
  ISurfaceRenderer* installed = SetSurfaceRenderer(nullptr);
  view_->SetDiagramMode(1307);
  // Fetched after the mode is set, since the lit mode is what draws through this surface.
  CPseudo3dGlSurface* surface = view_->GetGlSurface();
  ASSERT_NE(surface, nullptr);
  // Where the interactive pass ran out of its budget (a loaded machine), it
  // left a coarse picture and the worker draws the full one after it: waited
  // for here, since WaitUntilIdle would abort a frame still drawing.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (surface->HasStoredScene() && std::chrono::steady_clock::now() < end) Sleep(5);
  ASSERT_FALSE(surface->HasStoredScene()) << "the worker's full picture was not drawn within 60 s";
  HWND window = view_->GetOpenGlWindow()->GetSafeHwnd();
  ASSERT_TRUE(::IsWindowVisible(window));
  const RECT image = view_->GetImageRect();
  // The window's picture and a bitmap of the view show the same surface.
  picture_ = DrawIntoSurface(view_);
  HDC dc = ::GetDC(window);
  int surfacePixels = 0, differing = 0;
  // Every third pixel in both directions is enough for the comparison and saves most of the slow
  // GetPixel calls. The OpenGL window covers the image rectangle, so its point (0, 0) is
  // (image.left, image.top) in the view's bitmap.
  for (int y = 0; y < image.bottom - image.top; y += 3)
    for (int x = 0; x < image.right - image.left; x += 3) {
      const COLORREF onScreen = ::GetPixel(dc, x, y);
      const DWORD inBitmap = picture_->Pixel(image.left + x, image.top + y);
      surfacePixels += onScreen != RGB(255, 255, 255);
      // The two colours are packed in opposite orders: a COLORREF has red in its lowest byte, the
      // bitmap's 0xRRGGBB has it in the highest. They are therefore compared channel by channel.
      const int d = std::abs(GetRValue(onScreen) - static_cast<int>(inBitmap >> 16)) +
                    std::abs(GetGValue(onScreen) - static_cast<int>((inBitmap >> 8) & 0xFF)) +
                    std::abs(GetBValue(onScreen) - static_cast<int>(inBitmap & 0xFF));
      // The three differences are added up, so 8 in each channel still passes and 9 in each, 27 in
      // all, counts as different.
      differing += d > 24;
    }
  ::ReleaseDC(window, dc);
  SetSurfaceRenderer(installed);
  // Requires a drawn surface first, so that two blank pictures cannot count as equal. The next
  // check then allows differences in fewer than a tenth as many points as the surface covers.
  EXPECT_GT(surfacePixels, 200) << "surface and axes in the window";
  EXPECT_LT(differing, surfacePixels / 10);
}
