// The two-axis scan map dialog over the stand-in controller: the data shown
// equal the controller's, the maps painted in their colours, the marker
// click that moves the stage and the focus, the layout for one channel,
// the exported text, and the profile kept only on Close.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/ui/ZScanMapDialog.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/afx/Wnd.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/WindowCapture.h"

namespace ZScanMapOnStandIn {
namespace {

namespace dispid = yrel::fcs;

// 4 x 3 points: channel 1 rises along x, channel 2 along y.
double Map(int channel, int index) { return channel ? 100000.0 * (index / 4) : 100000.0 * (index % 4); }

class ZScanMap : public FcsSessionFixture {
 protected:
  void SetUp() override {
    FcsSessionFixture::SetUp();
    IDispatch* program = ControlProgram();
    ASSERT_TRUE(session.Connect(program));
    program->Release();
    // The index counts along x first. Index 7 is x 3, y 1, so channel 1 gives 300000 and channel 2
    // gives 100000.
    standIn->xyzProfile = Map;
    // Twelve points arrive as 5, 5 and 2, so batches end in the middle of a row.
    standIn->xyzBatch = 5;
    yrel::fcs::CFcsControllerDriver c(standIn);
    // Both coordinates lie on points of the grid and differ from the top-right cell that the click
    // tests aim at, so a move is visible in each of them.
    c.Call(dispid::kDispMoveStageToPosition, {CComVariant(20e-6), CComVariant(10e-6)});
    c.Call(dispid::kDispMoveFocusToPosition, {CComVariant(0.0)});
    // The maxima equal the largest values of the two channels, 300000 and 200000, so the highest
    // cells reach the last colour of the scale.
    WriteProfileLong("ZScan3D", "CountrateMax1", 300000);
    WriteProfileLong("ZScan3D", "CountrateMax2", 200000);
    standIn->ClearCalls();
  }
  // A scan of 4 x 3 points over x 0..30 um, y 0..20 um.
  void Run(int direction, int channel, std::function<void(CFcsZScan3DDialog&, HWND)> inside, int button = IDOK) {
    // Four points over 30 um and three over 20 um both give steps of 10 um.
    CFcsZScan3DDialog dialog(direction, "X-Y Scan", nullptr, session.GetMeasureParameters(), channel, 4, 0.0, 30e-6, 3,
                             0.0, 20e-6);
    dialog.SetController(standIn);
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind != yrel::platform::UiKind::Dialog) return answer;
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      // Pumps messages until the scan is finished, ten seconds at most, and then calls the test's
      // part in any case.
      while (!dialog.IsScanFinished() && std::chrono::steady_clock::now() < end) {
        Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      Drain();
      inside(dialog, call.window);
      // The button decides what becomes of the settings: IDOK closes the dialog and stores them,
      // IDCANCEL drops them.
      answer.result = button;
      return answer;
    });
    dialog.DoModal();
  }
  // Returns the logged calls in their order. Callers include the opening bracket in the prefix, so
  // a longer name with the same beginning does not match.
  std::vector<std::string> CallsStarting(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& call : standIn->Calls())
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }
  CFcsControllerSession session;
};

// Counts exact matches inside the clipped rectangle, reading four bytes per pixel in the order
// blue, green, red. The result is -1 if the picture has no accessible bits.
int CountColour(HBITMAP picture, const RECT& r, COLORREF colour) {
  DIBSECTION dib{};
  if (!::GetObjectA(picture, sizeof dib, &dib) || !dib.dsBm.bmBits) return -1;
  int n = 0;
  for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, dib.dsBm.bmHeight); ++y)
    for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, dib.dsBm.bmWidth); ++x) {
      const BYTE* p = static_cast<const BYTE*>(dib.dsBm.bmBits) + y * dib.dsBm.bmWidthBytes + x * 4;
      n += RGB(p[2], p[1], p[0]) == colour;
    }
  return n;
}

TEST_F(ZScanMap, TheAxesNameTheirCoordinateInMicrometres) {
  struct Case {
    int direction;
    const char *x, *y;
  };
  // Direction 3 scans the x-y plane, 4 the x-z plane and 5 the y-z plane.
  for (const Case& c : {Case{3, "x (\xC2\xB5m)", "y (\xC2\xB5m)"}, Case{4, "x (\xC2\xB5m)", "z (\xC2\xB5m)"},
                        Case{5, "y (\xC2\xB5m)", "z (\xC2\xB5m)"}}) {
    SCOPED_TRACE(c.direction);
    std::string x, y;
    Run(c.direction, 2, [&](CFcsZScan3DDialog& dialog, HWND) {
      ASSERT_NE(dialog.GetXAxis(), nullptr);
      ASSERT_NE(dialog.GetYAxis(), nullptr);
      char* text = dialog.GetXAxis()->GetCaption();
      x = text ? text : "<none>";
      // The caption belongs to the caller, so it is freed once copied, and before the pointer is
      // used again for the other axis.
      StrFree(&text);
      text = dialog.GetYAxis()->GetCaption();
      y = text ? text : "<none>";
      StrFree(&text);
    });
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST_F(ZScanMap, TheMapsShowTheControllersDataInTheirColours) {
  std::vector<double> data[2];
  int topColour[2] = {}, pictureIndex = -1;
  Run(3, 2, [&](CFcsZScan3DDialog& dialog, HWND window) {
    data[0] = dialog.GetChannel(0), data[1] = dialog.GetChannel(1);
    pictureIndex = dialog.GetPicture(0).indices[3];  // channel 1 at x index 3: 300000 of 300000
    ::InvalidateRect(window, nullptr, TRUE);
    // The queue is emptied and the repaint forced before the capture, so the picture holds the
    // maps of the complete scan.
    Drain();
    ::UpdateWindow(window);
    HBITMAP picture = yrel::platform::win::CaptureWindow(window);
    for (int map = 0; map < 2; ++map) {
      RECT image = dialog.GetImageRect(map);
      const RECT area = dialog.GetMapArea(map);
      // The image rectangle is relative to the map's drawing surface, which starts 4 pixels inside
      // its area. Without the shift, pixels of another part of the dialog would be counted.
      OffsetRect(&image, area.left + 4, area.top + 4);
      topColour[map] = CountColour(picture, image, scan_map::ColourOfIndex(255, true));
    }
    ::DeleteObject(picture);
  });
  for (int channel = 0; channel < 2; ++channel) {
    ASSERT_EQ(data[channel].size(), 12u);
    // Compares all twelve values, so a batch stored at the wrong offset is noticed.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(data[channel][i], Map(channel, i));
  }
  EXPECT_EQ(pictureIndex, 255);
  EXPECT_GT(topColour[0], 20) << "channel 1's right column at its maximum";
  // The largest y is drawn at the top: y index 2 gives 200000 of 200000.
  EXPECT_GT(topColour[1], 20) << "channel 2's top row at its maximum";
  // The prefix holds the direction, the channel selection and the 4 x 3 points. Exactly one such
  // call means that both channels come from the same scan.
  EXPECT_EQ(CallsStarting("StartXYZScan(3,2,4,3,").size(), 1u);
}

// Returns CLR_INVALID for a point outside the picture or a bitmap without bits; RGB cannot produce
// that value, so it does not pass for a colour.
COLORREF PixelAt(HBITMAP picture, int x, int y) {
  DIBSECTION dib{};
  if (!::GetObjectA(picture, sizeof dib, &dib) || !dib.dsBm.bmBits || x < 0 || y < 0 || x >= dib.dsBm.bmWidth ||
      y >= dib.dsBm.bmHeight)
    return CLR_INVALID;
  const BYTE* p = static_cast<const BYTE*>(dib.dsBm.bmBits) + y * dib.dsBm.bmWidthBytes + x * 4;
  return RGB(p[2], p[1], p[0]);
}

// A shown map gets a sunken frame of one pixel around its area: shadow at
// the top and left, highlight at the bottom and right, the dialog's face
// between it and the picture.
TEST_F(ZScanMap, AShownMapIsFramedSunkenByOnePixel) {
  RECT area{};
  COLORREF left = 0, inside = 0, top = 0, right = 0, bottom = 0;
  // Both channels: the areas lie inside the dialog's panels.
  Run(3, 2, [&](CFcsZScan3DDialog& dialog, HWND window) {
    area = dialog.GetMapArea(0);
    ::InvalidateRect(window, nullptr, TRUE);
    Drain();
    ::UpdateWindow(window);
    HBITMAP picture = yrel::platform::win::CaptureWindow(window);
    // The samples are taken at the middle of each side, away from the corners where shadow and
    // highlight meet.
    const int y = (area.top + area.bottom) / 2, x = (area.left + area.right) / 2;
    // The pixel next to the left edge has to show the dialog's face again, which proves that the
    // frame is one pixel wide there.
    left = PixelAt(picture, area.left, y), inside = PixelAt(picture, area.left + 1, y);
    // The right and bottom of a RECT lie just outside it, so the last column is right - 1 and the
    // last row bottom - 1.
    top = PixelAt(picture, x, area.top), right = PixelAt(picture, area.right - 1, y);
    bottom = PixelAt(picture, x, area.bottom - 1);
    ::DeleteObject(picture);
  }, IDCANCEL);
  EXPECT_EQ(left, ::GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(top, ::GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(right, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(bottom, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(inside, ::GetSysColor(COLOR_BTNFACE));
}

// The numbers of a logged call "Name(a,b)".
std::vector<double> Arguments(const std::string& call) {
  std::vector<double> values;
  // Keeps what follows the opening bracket; the closing one is removed next. The text therefore
  // has to be a complete call ending in ")".
  std::string list = call.substr(call.find('(') + 1);
  list.pop_back();
  // The end of the list counts as a last comma. For "1,2" the first pass takes "1" and goes on at
  // 2, the second takes "2" and moves to 4, past the size of 3. An empty list gives a single 0.
  for (size_t at = 0; at <= list.size();) {
    const size_t comma = std::min(list.find(',', at), list.size());
    values.push_back(std::atof(list.substr(at, comma - at).c_str()));
    at = comma + 1;
  }
  return values;
}

TEST_F(ZScanMap, AClickMarksAPointAndTheReleaseMovesStageAndFocusThere) {
  // The top-right cell: x 30 um and the top ordinate 20 um (within the
  // pixel rounding of the marker's centre).
  for (int direction : {3, 4}) {
    SCOPED_TRACE(direction);
    standIn->ClearCalls();
    Run(direction, 2, [&](CFcsZScan3DDialog& dialog, HWND window) {
      const RECT image = dialog.GetImageRect(0), area = dialog.GetMapArea(0);
      // 7/8 of the width is the centre of the last of four columns, and 1/6 of the height the
      // centre of the top one of three rows.
      const int x = area.left + 4 + image.left + (image.right - image.left) * 7 / 8;
      const int y = area.top + 4 + image.top + (image.bottom - image.top) / 6;
      ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
      ::SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
      const RECT second = dialog.GetImageRect(1);
      // Each marker is measured from the top of its own image, as the two maps lie at different
      // heights in the dialog. One pixel is allowed for rounding.
      EXPECT_NEAR(dialog.GetMarker(0).y - image.top, dialog.GetMarker(1).y - second.top, 1) << "both maps mark the same row";
    });
    const auto moves = CallsStarting("MoveStageToPosition(");
    ASSERT_FALSE(moves.empty());
    // The last move counts, so earlier ones in the log do not matter.
    const std::vector<double> stage = Arguments(moves.back());
    ASSERT_EQ(stage.size(), 2u);
    // Half a micrometre is far below the 10 um step, so a neighbouring cell would fail.
    EXPECT_NEAR(stage[0], 30e-6, 0.5e-6);
    // In the x-y plane both coordinates belong to the stage, and the focus must not be moved at
    // all.
    if (direction == 3) {
      EXPECT_NEAR(stage[1], 20e-6, 0.5e-6);
      EXPECT_TRUE(CallsStarting("MoveFocusToPosition(").empty());
    } else {
      const auto focus = CallsStarting("MoveFocusToPosition(");
      ASSERT_FALSE(focus.empty());
      EXPECT_NEAR(Arguments(focus.back())[0], 20e-6, 0.5e-6) << "the ordinate is the focus";
    }
  }
}

// A control's rectangle in the dialog's client coordinates.
RECT ClientRectOf(HWND dialog, int id) {
  // GetWindowRect gives screen coordinates, so both corners are converted, each as a POINT made of
  // two neighbouring members of the RECT.
  RECT r{};
  ::GetWindowRect(::GetDlgItem(dialog, id), &r);
  ::ScreenToClient(dialog, reinterpret_cast<POINT*>(&r.left));
  ::ScreenToClient(dialog, reinterpret_cast<POINT*>(&r.right));
  return r;
}

// Turns dialog units into pixels with the font of this dialog, so the expected layout holds
// whatever size the font has.
RECT Dialog(HWND dialog, RECT units) {
  ::MapDialogRect(dialog, &units);
  return units;
}

// RECT has no comparison operator. As text, two rectangles can be compared, and a failure prints
// all four edges.
std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST_F(ZScanMap, TheLayoutFollowsTheChannelSelection) {
  // Template units: map 1 at 7,14 to 437,210, map 2 at 7,224 to 437,420.
  const RECT map1{7, 14, 437, 210}, map2{7, 224, 437, 420}, both{7, 14, 437, 420};
  struct Case {
    int channel;
    RECT area1, area2, frame1, frame2;
    const char* label;
    bool label2, slider1, slider2;
    int radio;
  };
  const RECT frame1{4, 12, 440, 212}, frame2{4, 222, 440, 422};
  // With one channel, the shown map takes the combined area while the controls of the hidden one
  // have places of their own. Channel 0 stretches area 1 and leaves area 2 at its template place;
  // channel 1 enlarges area 2 and leaves area 1.
  const Case cases[] = {
      {0, both, map2, both, both, "Channel 1:", false, true, false, 33002},
      {1, map1, both, frame1, both, "Channel 2:", false, false, true, 33003},
      {2, map1, map2, frame1, frame2, "Channel 1:", true, true, true, 33002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    // A stored 1 selects radio button 33002 and a 0 selects 33003. It is written before the dialog
    // is created, so the check below shows that the dialog took it from the profile.
    WriteProfileLong("ZScan3D", "RedGreen", c.radio == 33002 ? 1 : 0);
    Run(3, c.channel, [&](CFcsZScan3DDialog& dialog, HWND window) {
      RECT client{};
      ::GetClientRect(window, &client);
      // The dialog's size is the same in all three cases; only the division inside it changes.
      EXPECT_EQ(Text(client), Text(Dialog(window, RECT{0, 0, 518, 455})));
      EXPECT_EQ(Text(ClientRectOf(window, 1802)), Text(Dialog(window, c.area1)));
      EXPECT_EQ(Text(ClientRectOf(window, 1803)), Text(Dialog(window, c.area2)));
      EXPECT_EQ(Text(ClientRectOf(window, 9620)), Text(Dialog(window, c.frame1)));
      EXPECT_EQ(Text(ClientRectOf(window, 9621)), Text(Dialog(window, c.frame2)));
      // Only a map that is shown is asked for its area: map 1 for channel selection 1, otherwise
      // map 0.
      EXPECT_EQ(Text(dialog.GetMapArea(c.channel == 1 ? 1 : 0)),
                Text(Dialog(window, c.channel == 1 ? c.area2 : c.area1)));
      char label[32] = {};
      ::GetDlgItemTextA(window, 33004, label, sizeof label);
      EXPECT_STREQ(label, c.label);
      // Controls 1802, 1803, 9620 and 9621 stay hidden in each case. They only give the places
      // where the maps and frames are drawn.
      const struct {
        int id;
        bool shown;
      } items[] = {{1802, false}, {1803, false}, {9620, false}, {9621, false}, {33005, c.label2},
                   {33006, c.slider1}, {3241, c.slider1}, {33007, c.slider2}, {3242, c.slider2}};
      for (const auto& item : items) {
        EXPECT_EQ(::IsWindowVisible(::GetDlgItem(window, item.id)) != FALSE, item.shown) << item.id;
        // Only the controls numbered from 33005 on are checked for being enabled; for 3241 and
        // 3242 the visibility alone is compared.
        if (item.id >= 33005) EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(window, item.id)) != FALSE, item.shown) << item.id;
      }
      EXPECT_EQ(::IsDlgButtonChecked(window, c.radio), UINT(BST_CHECKED));
      EXPECT_EQ(::IsDlgButtonChecked(window, c.radio == 33002 ? 33003 : 33002), UINT(BST_UNCHECKED));
    }, IDCANCEL);
  }
}

// Each map is laid out over its whole area (control 1802 or 1803): the
// picture of 4 x 3 points (stride 4) gets whole cells in the area's
// square shrunk by 55 pixels, and the window shows it inside the frame.
TEST_F(ZScanMap, EachMapIsLaidOutOverItsWholeArea) {
  RECT area[2] = {}, image[2] = {};
  Run(3, 2, [&](CFcsZScan3DDialog& dialog, HWND) {
    for (int map = 0; map < 2; ++map) area[map] = dialog.GetMapArea(map), image[map] = dialog.GetImageRect(map);
  }, IDCANCEL);
  for (int map = 0; map < 2; ++map) {
    SCOPED_TRACE(map);
    const int w = area[map].right - area[map].left, h = area[map].bottom - area[map].top;
    // The square takes its side from the height, which is right only while the area is wider than
    // high.
    ASSERT_GT(w, h);
    // The square: side h - 110, centred across; cells of (h - 110) / 3 pixels.
    const int side = h - 110, cell = side / 3;
    // For an area of 640 x 410 the side is 300 and a cell 100 pixels. The right edge is 55 + (530
    // - 300) / 2 + 300 = 470 and the bottom 355, so the picture reaches from 70 to 470 across:
    // four cells, flush with the square's right side.
    const int right = 55 + (w - 110 - side) / 2 + side, bottom = 55 + side;
    EXPECT_EQ(Text(image[map]), Text(RECT{right - 4 * cell, 55, right, bottom}));
  }
}

// The axes span the outer edges of the first and last cells (half a step
// of 10 um beyond the points along x, of 10 um along y) moved by the
// calibration offset, read again for the graph copy, which puts a picture
// of ten times the area's pixels on the clipboard.
TEST_F(ZScanMap, TheGraphCopyTakesTheCurrentCalibrationOffset) {
  double before[4] = {}, after[4] = {};
  RECT area{};
  METAFILEPICT pict{};
  BOOL copied = FALSE;
  Run(3, 2, [&](CFcsZScan3DDialog& dialog, HWND window) {
    // Read before the offset is changed, so these are the limits the dialog set when it was built
    // up.
    before[0] = dialog.GetXAxis()->GetVisibleMinimum(), before[1] = dialog.GetXAxis()->GetVisibleMaximum();
    before[2] = dialog.GetYAxis()->GetVisibleMinimum(), before[3] = dialog.GetYAxis()->GetVisibleMaximum();
    // The offset changes while the dialog is open, and the axes take it over only through the copy
    // that follows.
    yrel::fcs::CFcsControllerDriver(standIn).Call(dispid::kDispSetCalibrationOffset,
                                                  {CComVariant(2e-6), CComVariant(-1e-6), CComVariant(4e-6)});
    copied = dialog.CopyGraphToClipboard(1);
    after[0] = dialog.GetXAxis()->GetVisibleMinimum(), after[1] = dialog.GetXAxis()->GetVisibleMaximum();
    after[2] = dialog.GetYAxis()->GetVisibleMinimum(), after[3] = dialog.GetYAxis()->GetVisibleMaximum();
    area = dialog.GetMapArea(1);
    if (::OpenClipboard(window)) {
      // The block stays the property of the clipboard. It is locked just long enough to copy the
      // structure and is not freed here.
      if (HANDLE block = ::GetClipboardData(CF_METAFILEPICT)) {
        if (const auto* p = static_cast<const METAFILEPICT*>(::GlobalLock(block))) pict = *p;
        ::GlobalUnlock(block);
      }
      ::CloseClipboard();
    }
  }, IDCANCEL);
  // Points from 0 to 30 um with half a step on either side give -5 to 35 um; the offset of 2 um
  // makes that -3 to 37. Along y, -5 to 25 um moved by -1 um becomes -6 to 24. The third offset of
  // 4 um plays no part in an x-y map.
  const double expectedBefore[4] = {-5e-6, 35e-6, -5e-6, 25e-6}, expectedAfter[4] = {-3e-6, 37e-6, -6e-6, 24e-6};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(before[i], expectedBefore[i], 1e-12);
    EXPECT_NEAR(after[i], expectedAfter[i], 1e-12);
  }
  EXPECT_TRUE(copied);
  // In this mapping mode xExt and yExt are the suggested size of the picture, and its two axes may
  // be scaled independently.
  EXPECT_EQ(pict.mm, MM_ANISOTROPIC);
  EXPECT_EQ(pict.xExt, 10 * (area.right - area.left));
  EXPECT_EQ(pict.yExt, 10 * (area.bottom - area.top));
}

// The controller calls of a release, by name, in their order.
std::vector<std::string> Names(const std::vector<std::string>& calls) {
  // Other calls in the log are left out, so the sequences compared hold only reads and moves of
  // stage and focus.
  std::vector<std::string> names;
  for (const std::string& call : calls) {
    const std::string name = call.substr(0, call.find('('));
    if (name == "GetCurrentStagePosition" || name == "GetCurrentFocusPosition" || name == "MoveStageToPosition" ||
        name == "MoveFocusToPosition")
      names.push_back(name);
  }
  return names;
}

TEST_F(ZScanMap, AReleaseReadsTheStageAgainBeforeItMovesAlongOneAxis) {
  // In the x-y plane the click gives both stage coordinates, so a single move follows the two
  // reads.
  const std::vector<std::string> plane{"GetCurrentStagePosition", "GetCurrentFocusPosition", "MoveStageToPosition"};
  // With the focus as ordinate, the click gives only one stage coordinate. The stage is read once
  // more for the other one, which then goes into the move unchanged.
  const std::vector<std::string> axis{"GetCurrentStagePosition", "GetCurrentFocusPosition", "GetCurrentStagePosition",
                                      "MoveStageToPosition", "MoveFocusToPosition"};
  // The stage stands at x 20 um, y 10 um; the top-right cell is at 30 um, 20 um.
  const struct {
    int direction;
    std::vector<std::string> calls;
    double stageX, stageY;
  } cases[] = {{3, plane, 30e-6, 20e-6}, {4, axis, 30e-6, 10e-6}, {5, axis, 20e-6, 30e-6}};
  // For direction 4 the click sets x to 30 um and y keeps its 10. For direction 5 the abscissa is
  // y, so y becomes 30 um and x keeps its 20.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    std::vector<std::string> calls;
    Run(c.direction, 0, [&](CFcsZScan3DDialog& dialog, HWND window) {
      const RECT image = dialog.GetImageRect(0), area = dialog.GetMapArea(0);
      const int x = area.left + 4 + image.left + (image.right - image.left) * 7 / 8;
      const int y = area.top + 4 + image.top + (image.bottom - image.top) / 6;
      ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
      // Cleared between press and release, so the calls made by the press do not enter the
      // expected order.
      standIn->ClearCalls();
      ::SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
      calls = standIn->Calls();
    });
    EXPECT_EQ(Names(calls), c.calls);
    std::vector<double> stage;
    for (const std::string& call : calls)
      if (call.rfind("MoveStageToPosition(", 0) == 0) stage = Arguments(call);
    ASSERT_EQ(stage.size(), 2u);
    EXPECT_NEAR(stage[0], c.stageX, 0.5e-6);
    EXPECT_NEAR(stage[1], c.stageY, 0.5e-6);
    // Back where the next case starts.
    yrel::fcs::CFcsControllerDriver driver(standIn);
    driver.Call(dispid::kDispMoveStageToPosition, {CComVariant(20e-6), CComVariant(10e-6)});
    driver.Call(dispid::kDispMoveFocusToPosition, {CComVariant(0.0)});
  }
}

TEST_F(ZScanMap, OneChannelFillsBothAreasAndItsDataAreExported) {
  const std::string file = ::testing::TempDir() + "zscan-map.txt";
  { std::ofstream(file) << "old"; }
  // Both start as true, the opposite of what is expected, so they change only if the controls are
  // really looked at.
  bool secondLabel = true, secondSlider = true;
  RECT area{}, other{};
  std::string text;
  Run(3, 0, [&](CFcsZScan3DDialog& dialog, HWND window) {
    secondLabel = ::IsWindowVisible(::GetDlgItem(window, 33005));
    secondSlider = ::IsWindowVisible(::GetDlgItem(window, 3242));
    area = dialog.GetMapArea(0), other = dialog.GetMapArea(1);
    text = dialog.GetDataText(0);
    EXPECT_TRUE(dialog.ExportData(0, file.c_str()));
  });
  EXPECT_FALSE(secondLabel);
  EXPECT_FALSE(secondSlider);
  EXPECT_EQ(area.bottom, other.bottom) << "map 1 reaches down to the bottom of map 2";
  // The title has exactly 26 characters, counting the double spaces before and after the pair of
  // axes.
  EXPECT_EQ(text.substr(0, 26), "3D ZScan Data for  x - y  ");
  // One row of channel 1 in kHz: 0 to 300000 counts per second become 0 to 300. Each value is
  // followed by a tab, the last one too.
  EXPECT_NE(text.find("0.0000\t100.0000\t200.0000\t300.0000\t\n"), std::string::npos) << text;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file holds the same text as the dialog plus one terminating zero, and nothing of the old
  // contents.
  EXPECT_EQ(bytes, text + std::string(1, '\0'));
}

TEST_F(ZScanMap, TheProfileIsKeptOnCloseOnly) {
  // The choice is changed and the dialog then left with IDCANCEL, so the change has to be lost.
  Run(3, 2, [](CFcsZScan3DDialog&, HWND window) { ::SendMessageA(window, WM_COMMAND, 33003, 0); }, IDCANCEL);
  // The fallback of -1 is neither of the two values a choice is stored as, so getting it back
  // shows that nothing was written.
  EXPECT_EQ(GetProfileLong("ZScan3D", "RedGreen", -1, -1, 1), -1) << "Abort keeps the old values";
  Run(3, 2, [](CFcsZScan3DDialog& dialog, HWND window) {
    ::SendMessageA(window, WM_COMMAND, 33003, 0);  // "Red - Blue"
    EXPECT_EQ(dialog.GetMaximum(0), 300000);
  });
  // Leaving with IDOK stores the same choice as 0.
  EXPECT_EQ(GetProfileLong("ZScan3D", "RedGreen", -1, -1, 1), 0);
  // The fallback of 0 differs from the expected maximum, so a missing entry would be noticed.
  EXPECT_EQ(GetProfileLong("ZScan3D", "CountrateMax1", 0, 0, 10000000), 300000);
}

// Follows one slider movement from the control to the dialog's maximum, the colours of the map and
// finally the profile. The slider works in kHz, the dialog and the profile in counts per second.
TEST_F(ZScanMap, ASliderMovedByTheUserRecoloursItsMapAndCloseStoresIt) {
  double shown = 0, moved = 0, maximum = 0;
  std::vector<BYTE> before, after, other;
  Run(3, 2, [&](CFcsZScan3DDialog& dialog, HWND window) {
    CWnd slider;
    ASSERT_TRUE(slider.Attach(::GetDlgItem(window, 3241)));
    ASSERT_NE(slider.GetControlUnknown(), nullptr) << "the outside slider";
    slider.GetProperty(outside::kSliderValue, VT_R8, &shown);
    // Copies of the colour indices are taken before the slider moves; the data stay the same, so a
    // difference later comes from the new maximum.
    before = dialog.GetPicture(0).indices;
    other = dialog.GetPicture(1).indices;
    // A press and release at the middle of the track: event 1, the new value.
    RECT client;
    ::GetClientRect(slider.m_hWnd, &client);
    // Half the client width lies well above the 300 kHz set at first, so the release is sure to
    // change the value.
    const int middle = (client.right - client.left) / 2;
    ::SendMessageA(slider.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle, 3));
    ::SendMessageA(slider.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(middle, 3));
    // Value, maximum and colours are read straight after the release, without pumping messages:
    // the dialog has to react within the release itself.
    slider.GetProperty(outside::kSliderValue, VT_R8, &moved);
    maximum = dialog.GetMaximum(0);
    after = dialog.GetPicture(0).indices;
    EXPECT_EQ(dialog.GetPicture(1).indices, other) << "the other channel keeps its colours";
    // Gives the window back to the dialog, as the destructor of an attached CWnd would destroy the
    // slider.
    slider.Detach();
  });
  EXPECT_DOUBLE_EQ(shown, 300) << "kHz";
  EXPECT_GT(moved, 1000);
  // The slider's kHz times 1000 are the counts per second the dialog colours with: the stored
  // 300000 was shown as 300.
  EXPECT_DOUBLE_EQ(maximum, moved * 1000);
  EXPECT_NE(after, before) << "recoloured at once";
  // The cast drops a fraction of a count, since the profile holds whole numbers.
  EXPECT_EQ(GetProfileLong("ZScan3D", "CountrateMax1", 0, 0, 10000000), static_cast<long>(moved * 1000));
  // The second maximum is still the one from the setup, so storing one slider's value does not
  // disturb the other.
  EXPECT_EQ(GetProfileLong("ZScan3D", "CountrateMax2", 0, 0, 10000000), 200000);
}

}  // namespace
}  // namespace ZScanMapOnStandIn
