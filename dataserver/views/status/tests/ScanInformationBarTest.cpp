// The scan information bar lists the rows the user options show, with value
// texts of the recording, and sizes itself to the rows it measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dataserver/databases/imagedb/TrackParameterTexts.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/session/SessionOptionsPart.h"
#include "dataserver/session/UserOptions.h"
#include "dataserver/views/status/RecordingViewStatusDialogBar.h"
#include "dataserver/views/status/ScanInformationRows.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr DWORD kBarStyle = 0x40001434;

// Reads the label by the same string id as the row table, so a comparison does not depend on the
// wording.
std::string Label(int row) {
  CSafeString text;
  LoadModuleString(kScanInformationRows[row].label, text);
  return static_cast<const char*>(text);
}

// A document with one image of one plane, four lines and six samples, and a bar linked to it. The
// bar has no window until a test calls CreateBar; filling the table works without one.
class ScanInformationBarTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    store_ = Fill(document_, 1, 1, 1, 4, 6);
    // The fixture holds this reference to the recording for the whole test and gives it back in
    // TearDown.
    ASSERT_TRUE(store_->GetRecording(&recording_));
    recording_->SetScanMode("Plane");
    recording_->SetUser("Ana");
    recording_->SetAvailableObjective("Plan-Neofluar 40x/1.3 Oil");
    store_->SetVoxelSize(0.25e-6, 0.5e-6, 1e-6);
    // Starts with every row switched off, so a test sees only the rows it asks for.
    ShowOnly({});
    bar_.SetDocumentLink(&document_);
    bar_.SetOptionsLink(&options_);
  }
  void TearDown() override {
    // The bar is a member, not a heap object, so its window is taken down before the parent
    // frame's.
    if (bar_.m_hWnd) bar_.DestroyWindow();
    if (frame_) frame_->DestroyWindow();
    recording_->Release();
    RecordingDocumentTest::TearDown();
  }
  // The options show the rows with these keys (screen or print) only.
  void ShowOnly(const std::vector<std::string>& keys) {
    // Walks the integer options and picks the row flags by key prefix, so the list of rows need
    // not be repeated here. Other options keep their values.
    for (int i = 0; i < CUserOptions::kIntegerOptionCount; ++i) {
      const auto option = CUserOptions::IntegerOption(i);
      const std::string key = CUserOptions::KeyOf(option);
      // "StatusDisplayInImageWindow" shares the prefix but belongs to no row, so it is left alone.
      const bool row = (key.rfind("StatusDisplay", 0) == 0 && key != "StatusDisplayInImageWindow") ||
                       key.rfind("StatusPrint", 0) == 0;
      if (row) user_.Set(option, std::find(keys.begin(), keys.end(), key) != keys.end() ? 1 : 0);
    }
  }
  void CreateBar() {
    // On the heap because the frame deletes itself with its window.
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Image", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    ASSERT_TRUE(bar_.Create(frame_, kBarStyle, 0));
  }
  // The height of `lines` lines of text in the bar's font.
  int TextHeight(int lines) {
    HDC dc = ::GetDC(bar_.m_hWnd);
    // A new DC starts with the system font; without the bar's own font the height would not match
    // the bar's layout.
    HGDIOBJ old = ::SelectObject(dc, bar_.m_helper.Font().GetSafeHandle());
    // Line breaks without any width of interest: two lines are measured as "X\nX".
    std::string text = "X";
    for (int i = 1; i < lines; ++i) text += "\nX";
    RECT r{};
    ::DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::ReleaseDC(bar_.m_hWnd, dc);
    return r.bottom - r.top;
  }
  // Runs one formatter on the fixture's recording and current store, expects success and returns
  // the text.
  std::string Format(ScanInformationFormatter format, CImageDataStore* second = nullptr) {
    CSafeString out;
    EXPECT_TRUE(format(out, recording_, store_, second));
    return static_cast<const char*>(out);
  }

  SessionDouble session_;
  CRecordingDocument document_;
  CImageDataStore* store_ = nullptr;
  COleRecording* recording_ = nullptr;
  CUserOptions user_;
  // Built from user_, which therefore has to be declared before it.
  CSessionOptionsPart options_{user_};
  CRecordingViewStatusDialogBar bar_;
  CFrameWnd* frame_ = nullptr;
};

}  // namespace

// Sets one row's screen and print key at a time and expects just that row in the table. The inner
// loop then reads the flags of all rows, so two rows with swapped slots are caught even if each
// shows something.
TEST_F(ScanInformationBarTest, EveryOptionKeyShowsItsOwnRowOnScreenAndInPrint) {
  for (int row = 0; row < kScanInformationRowCount; ++row) {
    const ScanInformationRow& r = kScanInformationRows[row];
    SCOPED_TRACE(r.screenKey);
    ShowOnly({r.screenKey, r.printKey});
    CTextTable table;
    ASSERT_TRUE(bar_.FillTextTable(&table));
    EXPECT_EQ(table.GetLineCount(), 2);
    // The print flag is on as well, so a count of one also shows that it adds no row to the bar.
    EXPECT_EQ(table.GetFieldCount(), 1);
    EXPECT_EQ(table.GetAt(0, 0), Label(row));
    for (int other = 0; other < kScanInformationRowCount; ++other) {
      EXPECT_EQ((options_.*kScanInformationRows[other].screenFlag)(), other == row ? 1 : 0) << other;
      EXPECT_EQ((options_.*kScanInformationRows[other].printFlag)(), other == row ? 1 : 0) << other;
    }
  }
}

// The keys are listed out of display order on purpose: the row table decides the order, not the
// options.
TEST_F(ScanInformationBarTest, TheShownRowsFillTwoLinesInDisplayOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::vector<std::string> labels, values;
  } cases[] = {
      {"none", {}, {}, {}},
      {"mode and user",
       {"StatusDisplayUser", "StatusDisplayScanMode"},
       {"Scan Mode  :", "User :"},
       {"Plane", "Ana"}},
      {"objective, scaling and average",
       {"StatusDisplayObjective", "StatusDisplayAverage", "StatusDisplayVoxelSize"},
       {"Scaling :", "Objective :", "Average :"},
       {"X: 0.25 µm\nY: 0.50 µm", "Plan-Neofluar 40x/1.3 Oil", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowOnly(c.keys);
    CTextTable table;
    // Old content beyond the expected size must be gone after the fill, or the field count would
    // be too large.
    table.SetAt(3, 5, "old");
    ASSERT_TRUE(bar_.FillTextTable(&table));
    ASSERT_EQ(table.GetFieldCount(), static_cast<int>(c.labels.size()));
    for (size_t i = 0; i < c.labels.size(); ++i) {
      EXPECT_EQ(table.GetAt(0, static_cast<int>(i)), c.labels[i]);
      EXPECT_EQ(table.GetAt(1, static_cast<int>(i)), c.values[i]);
    }
  }
  CTextTable table;
  EXPECT_FALSE(bar_.FillTextTable(nullptr));
  // A document that never got an image: the fill has to report failure although the options still
  // show rows.
  CRecordingDocument empty;
  bar_.SetDocumentLink(&empty);
  EXPECT_FALSE(bar_.FillTextTable(&table)) << "no image data";
}

TEST_F(ScanInformationBarTest, ValueTextsFollowTheScanKind) {
  struct Case {
    const char* name;
    int kind, planes;
    ScanInformationFormatter format;
    std::string expected;
  } cases[] = {
      {"frame scaling", 0, 1, FormatScaling, "X: 0.25 µm\nY: 0.50 µm"},
      {"stack scaling", 0, 5, FormatScaling, "X: 0.25 µm\nY: 0.50 µm\nZ: 1.00 µm"},
      {"z-scan scaling", 1, 5, FormatScaling, "X: 0.25 µm\nZ: 1.00 µm"},
      {"line scan scaling", 2, 1, FormatScaling, "0.25 µm"},
      {"point scan scaling", 3, 1, FormatScaling, ""},
      {"stack size uses planes - 1", 0, 5, FormatStackSize, "X: 1.5 µm\nY: 2.0 µm\nZ: 4.0 µm"},
      {"z-scan size uses the planes", 1, 5, FormatStackSize, "X: 1.5 µm\nZ: 5.0 µm"},
      {"point scan size", 3, 1, FormatStackSize, ""},
      {"zoom of a frame, X and Y differ", 0, 1, FormatScanZoom, "X: 2.0\nY: 1.5"},
      {"zoom of a line scan", 2, 1, FormatScanZoom, "2.0"},
      {"zoom of a point scan", 3, 1, FormatScanZoom, ""},
      {"position of a stack", 0, 5, FormatPosition, "X: 10.0 µm\nY: -20.0 µm\nZ: 3.5 µm"},
      {"position of a point scan", 3, 1, FormatPosition, "X: 10.0 µm\nZ: 3.5 µm"},
      {"position of a line scan", 8, 1, FormatPosition, "10.0 µm"},
  };
  // The two zooms must differ, otherwise a frame would show one number just like a line scan.
  recording_->SetZoomX(2.0);
  recording_->SetZoomY(1.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The plane count changes from case to case, so the image is filled anew and its voxel size,
    // origin and kind are set again.
    store_ = Fill(document_, 1, 1, c.planes, 4, 6);
    store_->SetVoxelSize(0.25e-6, 0.5e-6, 1e-6);
    store_->SetOrigin(10e-6, -20e-6, 3.5e-6);
    store_->SetImageKind(c.kind);
    EXPECT_EQ(Format(c.format), c.expected);
  }
}

TEST_F(ScanInformationBarTest, ModeAverageProcessingAndTrackTexts) {
  // Covers a match in other letter case, a time series suffix, the text shared by the region
  // modes, and an unknown mode that stays empty even with a time series.
  struct ModeCase {
    const char* mode;
    bool timeSeries;
    std::string expected;
  } modes[] = {{"plane", false, "Plane"},
               {"ZSCAN", true, "z-Scan , time series"},
               {"StackMeanOfRoi", false, "Mean of ROIs"},
               {"Spiral", true, ""}};
  for (const ModeCase& c : modes) {
    SCOPED_TRACE(c.mode);
    recording_->SetScanMode(c.mode);
    // Minus one is the automation TRUE; the formatter only asks for non-zero.
    recording_->SetTimeSeries(c.timeSeries ? -1 : 0);
    EXPECT_EQ(Format(FormatScanMode), c.expected);
  }
  // Mode 2 stands for frame and 1 for line averaging, method 2 for the sum and 1 for the mean. A
  // number of 0 is expected to come out as continuous for frames.
  struct AverageCase {
    long mode, method, number;
    std::string expected;
  } averages[] = {{2, 2, 4, "Frame sum 4"}, {2, 2, 0, "Frame sum continuous"}, {2, 1, 3, "Frame 3"},
                  {2, 1, 0, "Frame continuous"}, {1, 2, 2, "Line sum 2"}, {1, 1, 8, "Line 8"}, {1, 1, 1, "1"}};
  // The averaging is set on a track, while the formatter asks the recording. The cases therefore
  // also cover how the recording derives its sampling numbers from the track.
  auto* track = static_cast<COleTrack*>(recording_->GetTrackList()->AddNewItem());
  track->SetMultiplexOrder(1);
  track->SetAcquire(-1);
  for (const AverageCase& c : averages) {
    SCOPED_TRACE(c.expected);
    track->SetSamplingMode(c.mode);
    track->SetSamplingMethod(c.method);
    track->SetSamplingNumber(c.number);
    EXPECT_EQ(Format(FormatAverage), c.expected);
  }
  // In the last case the one-character step "x" is dropped but its line break stays, which gives
  // the empty line between "Smooth" and " Invert".
  const struct {
    const char* summary;
    std::string expected;
  } steps[] = {{"", ""},
               {"Smooth  -> Add ->Invert ", "Smooth\n Add\nInvert"},
               {"Smooth ->x -> Invert", "Smooth\n\n Invert"}};
  for (const auto& c : steps) {
    SCOPED_TRACE(c.summary);
    recording_->SetProcessingSummaryText(c.summary);
    EXPECT_EQ(Format(FormatProcessing), c.expected);
  }
  // The per-track rows are the recording's track texts.
  auto* detector = static_cast<COleDetectionChannel*>(track->DetectionChannels()->AddNewItem());
  detector->SetName("Ch1");
  detector->SetAcquire(-1);
  auto* data = static_cast<COleDataChannel*>(track->DataChannels()->AddNewItem());
  data->SetName("Ch1");
  data->SetAcquire(-1);
  track->SetSampleObservationTime(2.5e-6);
  CSafeString pixelTime;
  // The expected text comes from the track text function itself, so this checks the forwarding and
  // not the wording. The check for a non-empty text keeps two empty strings from passing as equal.
  ASSERT_TRUE(FormatPixelTimeText(pixelTime, recording_));
  EXPECT_FALSE(pixelTime.IsEmpty());
  EXPECT_EQ(Format(FormatPixelTime), std::string(pixelTime));
}

// Compares the size the bar asks for with heights measured independently in the same font. The
// window must exist first, since without one the size is (0, 0).
TEST_F(ScanInformationBarTest, TheBarSizesItselfToTheRowsItMeasures) {
  CreateBar();
  ShowOnly({});
  EXPECT_EQ(bar_.CalcLayout(0, 0), CSize(24, 16)) << "no rows: the margins";
  const int line = TextHeight(1);
  // A height of zero would make the sums below agree without proving anything.
  ASSERT_GT(line, 0);
  struct Case {
    const char* name;
    int kind, planes;
    std::vector<std::string> keys;
    std::vector<int> rowLines;  // the value's text lines per shown row
  } cases[] = {{"one line", 0, 1, {"StatusDisplayUser"}, {1}},
               {"two-line scaling", 0, 1, {"StatusDisplayVoxelSize"}, {2}},
               {"three lines of a stack, then the user", 0, 5, {"StatusDisplayVoxelSize", "StatusDisplayUser"}, {3, 1}},
               {"a point scan's empty scaling is one blank", 3, 1, {"StatusDisplayVoxelSize"}, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_ = Fill(document_, 1, 1, c.planes, 4, 6);
    store_->SetImageKind(c.kind);
    ShowOnly(c.keys);
    // The margins take 16, and each row adds its text height plus 8. A stack's scaling followed by
    // the user gives 16 + three lines + 8 + one line + 8.
    int height = 16;
    for (int lines : c.rowLines) height += TextHeight(lines) + 8;
    const CSize size = bar_.CalcLayout(0, 0);
    EXPECT_EQ(size.cy, height);
    // Only a lower bound for the width, because the exact value depends on the font.
    EXPECT_GT(size.cx, 24);
  }
  // No document differs from no rows: the size is (0, 0) here, while an empty list still asks for
  // its margins.
  bar_.SetDocumentLink(nullptr);
  EXPECT_EQ(bar_.CalcLayout(0, 0), CSize(0, 0)) << "no document, no size";
}

// Paints the real window, captures it and looks for ink where the layout rules put each row. The
// window is made 40 pixels larger than asked for in both directions, so there is blank space to
// compare with.
TEST_F(ScanInformationBarTest, RowsArePaintedInTwoColumnsFromTheMargin) {
  CreateBar();
  ShowOnly({"StatusDisplayScanMode", "StatusDisplayVoxelSize", "StatusDisplayUser"});
  const CSize size = bar_.CalcLayout(0, 0);
  ASSERT_GT(size.cx, 24);
  frame_->ShowWindow(SW_SHOW);
  bar_.ShowWindow(SW_SHOW);
  ::MoveWindow(bar_.m_hWnd, 0, 0, size.cx + 40, size.cy + 40, FALSE);
  ::RedrawWindow(bar_.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  HBITMAP shot = yrel::platform::win::CaptureWindow(bar_.m_hWnd);
  ASSERT_NE(shot, nullptr);
  DIBSECTION section{};
  ASSERT_EQ(GetObject(shot, sizeof section, &section), static_cast<int>(sizeof section));
  const int cx = section.dsBm.bmWidth, cy = section.dsBm.bmHeight;
  const auto* bits = static_cast<const DWORD*>(section.dsBm.bmBits);
  // First pixel of the last row, inside the left margin and below the last text, so it shows plain
  // background. The mask drops the top byte, which carries no colour.
  const DWORD background = bits[static_cast<size_t>(cy - 1) * cx] & 0xFFFFFF;
  // The right edge the bar asks for, an etched line over its whole height;
  // no other side has one.
  const auto colour = [&](int x, int y) {
    const DWORD px = bits[static_cast<size_t>(y) * cx + x];
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
  };
  // ASSERT stops at the first wrong pixel, so a missing edge does not report once for every row.
  for (int y = 0; y < cy; ++y) {
    ASSERT_EQ(colour(cx - 2, y), GetSysColor(COLOR_BTNSHADOW)) << "the right edge's shadow, row " << y;
    ASSERT_EQ(colour(cx - 1, y), GetSysColor(COLOR_BTNHIGHLIGHT)) << "the right edge's highlight, row " << y;
  }
  // Whether any pixel of the box, left of the edge, differs from the background.
  auto inked = [&](int left, int top, int right, int bottom) {
    // The box is clipped to the bitmap and ends before the two edge columns, which would otherwise
    // count as ink in every row.
    for (int y = std::max(0, top); y < std::min(cy, bottom); ++y)
      for (int x = std::max(0, left); x < std::min(cx - 2, right); ++x)
        if ((bits[static_cast<size_t>(y) * cx + x] & 0xFFFFFF) != background) return true;
    return false;
  };
  const int line = TextHeight(1);
  // TextHeight gives only heights, so the label's width is measured here in the same font.
  HDC dc = ::GetDC(bar_.m_hWnd);
  HGDIOBJ old = ::SelectObject(dc, bar_.m_helper.Font().GetSafeHandle());
  RECT label{};
  ::DrawTextA(dc, "Scan Mode  :", -1, &label, DT_CALCRECT | DT_NOPREFIX);
  ::SelectObject(dc, old);
  ::ReleaseDC(bar_.m_hWnd, dc);
  // Left margin, widest label, then a gap of 8. "Scan Mode  :" is taken as the widest of the three
  // labels shown.
  const int valueLeft = 8 + std::max<int>(label.right, 1) + 8;
  EXPECT_FALSE(inked(0, 0, cx, 8)) << "the top margin";
  EXPECT_FALSE(inked(0, 0, 8, cy)) << "the left margin";
  // The box stops at the end of the label column, so ink from the value cannot satisfy this check.
  EXPECT_TRUE(inked(8, 8, valueLeft - 8, 8 + line)) << "the first label";
  EXPECT_TRUE(inked(valueLeft, 8, cx, 8 + line)) << "the first value";
  // Scaling's two lines, then the user row below them.
  const int userTop = 8 + line + 8 + TextHeight(2) + 8;
  EXPECT_TRUE(inked(valueLeft, userTop, cx, userTop + line)) << "the user's value";
  // Starts one pixel below the measured text height and runs over the extra space to the bottom of
  // the window.
  EXPECT_FALSE(inked(0, userTop + line + 1, cx, cy)) << "nothing below the last row";
  // The captured bitmap belongs to the test, which has to delete it once the pixels are no longer
  // read.
  DeleteObject(shot);
}
