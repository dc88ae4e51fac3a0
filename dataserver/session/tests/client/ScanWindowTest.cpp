// The scan seen in its window: a frame scanned through "Darvo.Document" on
// the simulated instrument is shown in the scan's image window, and a grab
// of the window's view shows the samples the document holds. Headless the
// view's own picture is grabbed; on a desktop (the CTest run under Xvfb)
// the screen, and the screenshot is kept in the build tree
// ($YREL_SCREENSHOT) for a person to look at.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "dataserver/session/tests/client/ClientSession.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

using namespace yrel::session::testing;

namespace {

constexpr int kPane = 0xE900;  // the frame's view

// A grab as grey levels (the brightest component), row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<int> grey;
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

class ScanWindowTest : public ClientSession {
 protected:
  void SetUp() override {
    ClientSession::SetUp();
    if (HasFatalFailure()) return;
    BootForFrames(kSamples, kLines);
  }
};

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
