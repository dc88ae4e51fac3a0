// The coincidence pane on a real document: made by its creator, built for
// the data's current entry on 1387 and on a refresh, painted into its
// window, and copied as a picture only while it has an image.
#include <gtest/gtest.h>

#include <vector>

#include "fcs/display/ui/FcsPaneCreators.h"
#include "fcs/display/views/FcsCoincidenceDiagramView.h"
#include "fcs/display/views/FcsViewRegistry.h"
#include "fcs/display/views/tests/FcsPaneTestFixture.h"
#include "platform/afx/CreateContext.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace FcsCoincidencePaneTests {
namespace {

using namespace FcsPaneTesting;

using FcsCoincidencePane = FcsDiagramViews;

TEST_F(FcsCoincidencePane, ItShowsTheCurrentEntrysImageAndCopiesItAsAPicture) {
  RegisterFcsViews();
  CCreateContext context;
  context.m_pCurrentDoc = document;
  CView* made = nullptr;
  ASSERT_TRUE(CreateCoincidencePane(made, &parent, &context));
  auto* pane = dynamic_cast<CFcsCoincidenceDiagramView*>(made);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetKind(), kFcsViewCoincidence);
  RECT preferred{};
  ASSERT_TRUE(pane->GetPreferredSize(preferred));
  EXPECT_EQ(preferred.right, 240);
  EXPECT_EQ(preferred.bottom, 180);
  ::MoveWindow(pane->GetSafeHwnd(), 0, 0, kWidth, kHeight, TRUE);
  EXPECT_FALSE(pane->CanCopyPicture()) << "no image before an entry is shown";

  for (int repeat : {1, 2}) {
    ASSERT_TRUE(Container().SetCurrentCorrelation(0, repeat));
    SendMessageA(pane->GetSafeHwnd(), WM_COMMAND, CFcsCoincidenceDiagramView::kBuildCommand, 0);
    ASSERT_TRUE(pane->CanCopyPicture()) << repeat;
    CFcsCoincidenceDiagramView reference;  // the same entry built directly
    ASSERT_TRUE(reference.BuildImage(Container(), 0, repeat));
    EXPECT_EQ(pane->Image().Pixels(), reference.Image().Pixels()) << repeat;
    EXPECT_EQ(pane->Image().GetMinimum(0), reference.Image().GetMinimum(0)) << repeat;
  }
  // Painted into the window: the image square is not white.
  ::InvalidateRect(pane->GetSafeHwnd(), nullptr, FALSE);
  Picture picture(pane->GetSafeHwnd());
  ASSERT_NE(picture.bits, nullptr);
  const RECT square = pane->GetImageRect();
  ASSERT_GT(square.right - square.left, 50);
  int coloured = 0;
  for (int y = square.top + 2; y < square.bottom - 2; y += 4)
    for (int x = square.left + 2; x < square.right - 2; x += 4) coloured += picture.At(x, y) != RGB(255, 255, 255);
  EXPECT_GT(coloured, 10);

  // As a picture at scale 1.25 x 1: fonts and lines at 0.8 x 1.25.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 400, -300, 1, 32, BI_RGB};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(dc && target);
  HGDIOBJ old = SelectObject(dc, target);
  SetBkMode(dc, OPAQUE);
  EXPECT_TRUE(pane->DrawPicture(dc, 0, 0, 400, 300, 1.25, 1.0));
  EXPECT_EQ(GetBkMode(dc), OPAQUE) << "the caller's background mode is given back";
  GdiFlush();
  CFcsCoincidenceDiagramView same;
  ASSERT_TRUE(same.BuildImage(Container(), 0, 2));
  HBITMAP second = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  void* secondBits = nullptr;
  DIBSECTION section{};
  GetObjectA(second, sizeof(section), &section);
  secondBits = section.dsBm.bmBits;
  SelectObject(dc, second);
  ASSERT_TRUE(same.Draw(dc, RECT{0, 0, 400, 300}, 1.0));
  GdiFlush();
  const auto* a = static_cast<const DWORD*>(bits);
  const auto* b = static_cast<const DWORD*>(secondBits);
  EXPECT_TRUE(std::equal(a, a + 400 * 300, b)) << "the picture is the drawing at 0.8 times the larger scale";
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteObject(second);
  DeleteDC(dc);

  // An entry without count-rate traces: no image, nothing to copy.
  ASSERT_TRUE(Container().AddDataSet(1, 1, 1, 1, 1));
  int g = -1;
  ASSERT_TRUE(Container().GetGlobalIndex(g, 1, 0, 0, 0));
  ASSERT_TRUE(Container().SetCurrentCorrelation(g, 0));
  pane->RefreshView();
  EXPECT_FALSE(pane->CanCopyPicture());
  made->DestroyWindow();
  for (int maker = 0; maker < kFcsPaneMakerCount; ++maker) SetFcsDiagramPaneMaker(maker, nullptr);
}

TEST_F(FcsCoincidencePane, TheBuildCommandPaintsAtOnceAndADrawWithoutContextUsesTheWindows) {
  RegisterFcsViews();
  CCreateContext context;
  context.m_pCurrentDoc = document;
  CView* made = nullptr;
  ASSERT_TRUE(CreateCoincidencePane(made, &parent, &context));
  auto* pane = dynamic_cast<CFcsCoincidenceDiagramView*>(made);
  ASSERT_NE(pane, nullptr);
  HWND window = pane->GetSafeHwnd();
  ::MoveWindow(window, 0, 0, kWidth, kHeight, TRUE);
  ::UpdateWindow(window);
  ASSERT_TRUE(Container().SetCurrentCorrelation(0, 1));
  SendMessageA(window, WM_COMMAND, CFcsCoincidenceDiagramView::kBuildCommand, 0);
  // Painted before the command returns: nothing left to paint, the square
  // laid out in the client area (480 x 360 less the margins of 60: 240).
  EXPECT_FALSE(::GetUpdateRect(window, nullptr, FALSE));
  RECT square = pane->GetImageRect();
  EXPECT_EQ(square.right - square.left, 240);
  EXPECT_EQ(square.left, (kWidth - 240) / 2);

  // No device context: the window's, into the rectangle given.
  EXPECT_TRUE(pane->Draw(nullptr, RECT{0, 0, 300, 200}, -1));
  square = pane->GetImageRect();
  EXPECT_EQ(square.bottom - square.top, 80);
  EXPECT_EQ(square.left, (300 - 80) / 2);
  // The window shows the small drawing: the same as the entry drawn into a
  // bitmap of the window's size.
  Picture picture(window);
  ASSERT_NE(picture.bits, nullptr);
  CFcsCoincidenceDiagramView reference;
  ASSERT_TRUE(reference.BuildImage(Container(), 0, 1));
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(dc && target);
  HGDIOBJ old = SelectObject(dc, target);
  ASSERT_TRUE(reference.Draw(dc, RECT{0, 0, 300, 200}, -1));
  GdiFlush();
  const auto* expected = static_cast<const DWORD*>(bits);
  int differing = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      const DWORD p = expected[y * kWidth + x];
      differing += picture.At(x, y) != RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
  EXPECT_EQ(differing, 0);
  // On the screen the axes draw with the screen fonts.
  EXPECT_EQ(pane->GetAxis(0)->GetFontScale(), -1.0);
  EXPECT_EQ(pane->GetAxis(1)->GetFontScale(), -1.0);
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  made->DestroyWindow();
  for (int maker = 0; maker < kFcsPaneMakerCount; ++maker) SetFcsDiagramPaneMaker(maker, nullptr);
}

}  // namespace
}  // namespace FcsCoincidencePaneTests
