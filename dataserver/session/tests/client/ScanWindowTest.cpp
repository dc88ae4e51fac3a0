// The scan seen in its window: a frame scanned through "Darvo.Document" on
// the simulated instrument is shown in the scan's image window, and a grab
// of the window's view shows the samples the document holds, while a
// continuous scan runs (in the channel's colour, the status bar's progress
// bar moving) and after a scan. Headless the
// view's own picture is grabbed; on a desktop (the CTest run under Xvfb)
// the screen, and the screenshot is kept in the build tree
// ($YREL_SCREENSHOT) for a person to look at.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "dataserver/session/tests/client/ClientSession.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

using namespace yrel::session::testing;

namespace {

constexpr int kPane = 0xE900;       // the frame's view
constexpr int kStatusBar = 4128;    // the frame's status bar

// A grab as grey levels (the brightest component), row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<int> grey;
  std::vector<COLORREF> colour;  // as shown, RGB ()
  int At(int x, int y) const { return grey[size_t(y) * width + x]; }
};

Picture Read(HBITMAP bitmap, const RECT* part = nullptr) {
  Picture picture;
  DIBSECTION dib{};
  if (!bitmap || GetObjectA(bitmap, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits) return picture;
  RECT whole{0, 0, dib.dsBm.bmWidth, std::abs(dib.dsBm.bmHeight)};
  RECT r = part ? *part : whole;
  r.left = std::max(r.left, whole.left), r.top = std::max(r.top, whole.top);
  r.right = std::min(r.right, whole.right), r.bottom = std::min(r.bottom, whole.bottom);
  if (r.right <= r.left || r.bottom <= r.top) return picture;
  picture.width = r.right - r.left;
  picture.height = r.bottom - r.top;
  for (int y = r.top; y < r.bottom; ++y) {
    const BYTE* row = static_cast<const BYTE*>(dib.dsBm.bmBits) + size_t(y) * dib.dsBm.bmWidthBytes;
    for (int x = r.left; x < r.right; ++x) {
      const BYTE* p = row + 4 * x;  // blue, green, red, unused
      picture.grey.push_back(std::max({p[0], p[1], p[2]}));
      picture.colour.push_back(RGB(p[2], p[1], p[0]));
    }
  }
  return picture;
}

// The correlation of the frame's samples (every `step`th in both
// directions) with the picture's pixels, the frame drawn at a zoom from an
// offset: each sample against the pixel at its centre.
double Correlation(const Picture& picture, const std::vector<BYTE>& frame, double zoom, int dx, int dy,
                   int step = 1) {
  double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  for (int y = 0; y < kLines; y += step)
    for (int x = 0; x < kSamples; x += step) {
      const double a = frame[size_t(y) * kSamples + x];
      const double b = picture.At(dx + int((x + 0.5) * zoom), dy + int((y + 0.5) * zoom));
      n += 1, sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b;
    }
  const double va = saa - sa * sa / n, vb = sbb - sb * sb / n;
  return va > 0 && vb > 0 ? (sab - sa * sb / n) / std::sqrt(va * vb) : 0;
}

// The zoom (a power of two, as the view draws) and offset at which the
// picture shows the frame best: a coarse search over every fourth offset
// with every fourth sample, then every offset around the best one.
struct Match {
  double correlation = -1, zoom = 0;
  int x = 0, y = 0;
};

Match BestMatch(const Picture& picture, const std::vector<BYTE>& frame) {
  Match best;
  for (double zoom : {0.25, 0.5, 1.0, 2.0, 4.0}) {
    const int roomX = picture.width - int(kSamples * zoom), roomY = picture.height - int(kLines * zoom);
    if (roomX < 0 || roomY < 0) continue;
    Match coarse;
    for (int dy = 0; dy <= roomY; dy += 4)
      for (int dx = 0; dx <= roomX; dx += 4)
        if (const double c = Correlation(picture, frame, zoom, dx, dy, 4); c > coarse.correlation)
          coarse = {c, zoom, dx, dy};
    for (int dy = std::max(0, coarse.y - 3); dy <= std::min(roomY, coarse.y + 3); ++dy)
      for (int dx = std::max(0, coarse.x - 3); dx <= std::min(roomX, coarse.x + 3); ++dx)
        if (const double c = Correlation(picture, frame, zoom, dx, dy); c > best.correlation) best = {c, zoom, dx, dy};
  }
  return best;
}

// Whether the bright pixels of a picture are shown in a channel colour:
// each component of a pixel of brightness v is v * component / 255 of the
// colour's brightest component, within a grey level or two. The pixels at
// the samples' centres where the frame is drawn (at `match`) count; a few
// of them may be the view's own marks over the image.
::testing::AssertionResult InColour(const Picture& picture, const Match& match, COLORREF colour) {
  const int top = std::max({GetRValue(colour), GetGValue(colour), GetBValue(colour)});
  if (picture.grey.empty() || top == 0) return ::testing::AssertionFailure() << "no picture or a black colour";
  std::vector<size_t> image;  // the pixel at each sample's centre, as Correlation takes it
  for (int y = 0; y < kLines; ++y)
    for (int x = 0; x < kSamples; ++x)
      image.push_back(size_t(match.y + int((y + 0.5) * match.zoom)) * picture.width + match.x +
                      int((x + 0.5) * match.zoom));
  std::vector<int> levels;
  for (size_t i : image) levels.push_back(picture.grey[i]);
  std::sort(levels.begin(), levels.end());
  const int bright = levels.empty() ? 0 : levels[levels.size() * 99 / 100];  // the brightest percent
  int checked = 0, other = 0;
  COLORREF seen = 0;
  for (size_t i : image) {
    const int v = picture.grey[i];
    if (v < bright) continue;
    ++checked;
    const COLORREF c = picture.colour[i];
    const int shown[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
    const int wanted[3] = {GetRValue(colour) * v / top, GetGValue(colour) * v / top, GetBValue(colour) * v / top};
    for (int k = 0; k < 3; ++k)
      if (std::abs(shown[k] - wanted[k]) > 2) {
        ++other, seen = c;
        break;
      }
  }
  if (checked > 0 && other * 20 <= checked) return ::testing::AssertionSuccess() << checked << " pixels";
  return ::testing::AssertionFailure() << other << " of the " << checked << " brightest pixels are not in the "
                                       << "channel's colour " << int(GetRValue(colour)) << "," << int(GetGValue(colour))
                                       << "," << int(GetBValue(colour)) << ", for example " << int(GetRValue(seen))
                                       << "," << int(GetGValue(seen)) << "," << int(GetBValue(seen));
}

// A window's client area as the user sees it: its own picture headless, cut
// from the screen on a desktop.
Picture Seen(HWND window) {
  RECT part{};
  GetClientRect(window, &part);
  HBITMAP shot = nullptr;
  if (yrel::platform::IsHeadless()) {
    shot = yrel::platform::win::CaptureWindow(window);
  } else {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&part, origin.x, origin.y);
    shot = yrel::platform::win::GrabScreen();
  }
  Picture picture = Read(shot, &part);
  if (shot) DeleteObject(shot);
  return picture;
}

// The filled part of a progress bar: the pixels of its fill colour.
int FilledPixels(const Picture& picture) {
  const COLORREF fill = GetSysColor(COLOR_3DDKSHADOW);
  const int grey = std::max({GetRValue(fill), GetGValue(fill), GetBValue(fill)});
  return int(std::count(picture.grey.begin(), picture.grey.end(), grey));
}

class ScanWindowTest : public ClientSession {
 protected:
  void SetUp() override {
    ClientSession::SetUp();
    if (HasFatalFailure()) return;
    BootForFrames(kSamples, kLines);
  }
};

TEST_F(ScanWindowTest, TheWindowFollowsAContinuousScanAsItRuns) {
  ClientPump pump(clock.get());
  // The channel in a colour of its own, not the display's default one.
  constexpr LONG kGreen = 0x73FF00;
  {
    CComPtr<IDispatch> recording = CallObject(session, darvo::kRecording);
    CComPtr<IDispatch> track = CallObject(CallObject(recording, recording::kTracks), collection::kItem, {LONG(0)});
    CComPtr<IDispatch> channel = CallObject(CallObject(track, track::kDataChannels), collection::kItem, {LONG(0)});
    ASSERT_EQ(Put(channel, data::kColorRef, kGreen), S_OK);
  }
  CComPtr<IDispatch> document = StartScanning(darvo::kStartContinuousScan);
  ASSERT_TRUE(document) << Shown();
  const HWND window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(CallLong(document, document::kGetFrameWindowHandle)));
  ASSERT_TRUE(IsWindow(window)) << "the scan's image window";
  const HWND view = GetDlgItem(window, kPane);
  const HWND status = GetDlgItem(window, kStatusBar);
  ASSERT_TRUE(IsWindow(view)) << "the window's view";
  ASSERT_TRUE(IsWindow(status)) << "the window's status bar";
  auto& board = yrel::instrument::SimulatedBoard::Instance();

  // Frame after frame the view shows what the scan has written so far, and
  // the status bar's progress bar moves with the scan.
  std::vector<int> filled;
  for (int frame = 1; frame <= 5; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const uint64_t start = board.LinesProduced();
    for (int quarter = 1; quarter <= 4; ++quarter) {
      ASSERT_TRUE(pump.Until([&] { return board.LinesProduced() >= start + uint64_t(quarter * kLines / 4); }));
      filled.push_back(FilledPixels(Seen(status)));
    }
    // From the second frame on, the whole view has had the scan's lines
    // (the first frame's last lines may still be on their way to the screen).
    if (frame == 1) continue;
    const Picture picture = Seen(view);
    ASSERT_EQ(CallLong(session, darvo::kIsScanning), -1) << "grabbed while the scan runs";
    // The store holds the last frame above the scan's line and the one
    // before below it: both are the specimen, each with its own noise.
    const std::vector<BYTE> samples = ReadFrame(document, kSamples, kLines);
    ASSERT_TRUE(BeadsInEveryQuadrant(samples, kSamples, kLines));
    ASSERT_GE(picture.width, kSamples / 4) << "the view is shown";
    const Match match = BestMatch(picture, samples);
    EXPECT_GT(match.correlation, 0.8) << "the view shows the scan's samples (best at zoom " << match.zoom << " from "
                                      << match.x << ", " << match.y << ")";
    // In the colour the recording gives its channel.
    EXPECT_EQ(CallLong(document, document::kGetChannelColor, {LONG(0)}), kGreen);
    EXPECT_TRUE(InColour(picture, match, COLORREF(kGreen)));
  }
  const auto [least, most] = std::minmax_element(filled.begin(), filled.end());
  EXPECT_GT(*most - *least, 10) << "the progress bar's fill changes while scanning (" << *least << " to " << *most
                                << " pixels)";
  EXPECT_NE(CallLong(session, darvo::kStopScan, {0.0}), -12345);
  ASSERT_TRUE(pump.UntilScanEnds(session));
  EXPECT_EQ(CallLong(session, darvo::kCloseAllImageWindows, {SHORT(0)}), -1);
  EXPECT_EQ(Shown(), "");
}

TEST_F(ScanWindowTest, TheScansWindowShowsTheFrameTheDocumentHolds) {
  ClientPump pump(clock.get());
  CComPtr<IDispatch> document = StartScanning();
  ASSERT_TRUE(document) << Shown();
  ASSERT_TRUE(pump.UntilScanEnds(session));
  const std::vector<BYTE> frame = ReadFrame(document, kSamples, kLines);
  ASSERT_TRUE(BeadsInEveryQuadrant(frame, kSamples, kLines));

  const HWND window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(CallLong(document, document::kGetFrameWindowHandle)));
  ASSERT_TRUE(IsWindow(window)) << "the scan's image window";
  EXPECT_TRUE(IsWindowVisible(window));
  const HWND view = GetDlgItem(window, kPane);
  ASSERT_TRUE(IsWindow(view)) << "the window's view";
  for (int round = 0; round < 20; ++round) pump.Step();  // the view's ticks and paints

  const bool headless = yrel::platform::IsHeadless();
  RECT client{};
  GetClientRect(view, &client);
  HBITMAP shot = nullptr;
  RECT part = client;
  if (headless) {
    shot = yrel::platform::win::CaptureWindow(view);
  } else {
    POINT origin{0, 0};
    ClientToScreen(view, &origin);
    OffsetRect(&part, origin.x, origin.y);
    shot = yrel::platform::win::GrabScreen();
    if (const char* path = std::getenv("YREL_SCREENSHOT")) {
      EXPECT_TRUE(yrel::platform::win::SaveScreenshot(path));
    }
  }
  ASSERT_NE(shot, nullptr);
  const Picture picture = Read(shot, &part);
  DeleteObject(shot);
  ASSERT_GE(picture.width, kSamples / 4) << "the view is shown";
  ASSERT_GE(picture.height, kLines / 4);
  const Match match = BestMatch(picture, frame);
  EXPECT_GT(match.correlation, 0.95) << "the view shows the document's samples (best at zoom " << match.zoom
                                     << " from " << match.x << ", " << match.y << ")";
  EXPECT_GE(match.zoom, 1.0) << "every sample has a pixel of its own";
  EXPECT_EQ(CallLong(session, darvo::kCloseAllImageWindows, {SHORT(0)}), -1);
  EXPECT_FALSE(IsWindow(window)) << "the window closed";
  EXPECT_EQ(Shown(), "");
}

}  // namespace
