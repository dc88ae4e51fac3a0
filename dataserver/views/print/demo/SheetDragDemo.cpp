// An image window and a print sheet side by side on the desktop: the
// image (red on its left half, black on its right) is dragged from the
// image window onto the sheet, the new item is clicked, and the program
// grabs the screen and checks that the sheet shows the picture where the
// item lies and the selection handles at its corners.
// Exit code 0 when all hold.
//
//   darvo_sheet_drag_demo [--screenshot <file.png>]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/drawing/testing/ScreenPicture.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/print/PrintDocument.h"
#include "dataserver/views/print/PrintView.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/demo/DemoSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/DragDrop.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

constexpr int kLines = 64, kSamples = 64;

int Fail(const char* what) {
  std::fprintf(stderr, "darvo_sheet_drag_demo: %s\n", what);
  return 1;
}

// The sheet's document stays with the program.
struct KeptDocument : CPrintDocument {
  KeptDocument() { m_bAutoDelete = FALSE; }
};

POINT OnScreen(HWND window, POINT p) {
  ::ClientToScreen(window, &p);
  return p;
}

bool IsRed(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60; }
bool IsDark(COLORREF c) { return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60; }
bool IsWhite(COLORREF c) { return GetRValue(c) > 240 && GetGValue(c) > 240 && GetBValue(c) > 240; }

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = demo::ScreenshotPath(argc, argv);
  yrel::platform::EnsureGuiApplication();
  if (yrel::platform::IsHeadless()) return Fail("needs a desktop");
  CDarvoApp app("Sheet drag demo");
  InstallDisplayEngine();
  RegisterImageWindowViews();

  CRecordingDocument document;
  document.SetAutoDelete(FALSE);
  CImageDataStore* store = nullptr;
  if (document.GetMainStore(&store) != 1) return Fail("no image store");
  const int types[1] = {kImageType8Bit};
  if (!store->Allocate(1, 1, 1, kLines, kSamples, types, 0, nullptr)) return Fail("no image memory");
  std::vector<BYTE> line(kSamples, 0);
  for (int x = 0; x < kSamples / 2; ++x) line[x] = 255;
  for (int y = 0; y < kLines; ++y) store->WriteLine(0, 0, 0, y, kSamples, kImageType8Bit, line.data());
  CRecordingViewManager& manager = document.ViewManager();
  if (!manager.CreateImageWindow(kViewModeXY, TRUE, TRUE)) return Fail("no image window");
  CFrameWnd* imageFrame = manager.GetFrameWindow();
  auto* handle = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
  CRecordingView* view = handle ? handle->GetView() : nullptr;
  if (!imageFrame || !view) return Fail("the image window has no view");
  ::MoveWindow(imageFrame->m_hWnd, 0, 0, 420, 360, TRUE);
  view->SetZoomIndex(1);

  // The print sheet right of the image window.
  KeptDocument sheetDocument;
  auto* sheetFrame = new CFrameWnd;
  if (!sheetFrame->LoadFrame(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE)) return Fail("no sheet frame");
  ::MoveWindow(sheetFrame->m_hWnd, 460, 0, 560, 720, TRUE);
  auto* sheet = new CPrintView;
  RECT client{};
  ::GetClientRect(sheetFrame->m_hWnd, &client);
  if (!sheet->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, sheetFrame, AFX_IDW_PANE_FIRST, nullptr))
    return Fail("no print sheet");
  sheetDocument.AddView(sheet);
  sheetFrame->RecalcLayout();
  demo::Pump(30);
  if (!sheet->CalcPageLayout()) return Fail("the sheet has no printer page");

  // Drag from the image onto the middle of the sheet's paper.
  const RECT& paper = sheet->PageRect();
  POINT drop{(paper.left + paper.right) / 2, (paper.top + paper.bottom) / 3};
  POINT over = drop;
  ::MapWindowPoints(sheet->m_hWnd, view->m_hWnd, &over, 1);
  yrel::platform::InjectDrag(view->m_hWnd, {POINT{20, 20}, POINT{200, 20}, over});
  view->DragCopy();
  demo::Pump(10);
  if (sheet->GetItemCount() != 1) return Fail("the dragged picture made no sheet item");

  // A click on the item selects it (it is dragged onto its own sheet and stays).
  const CPrintSheetItem& item = *sheet->GetItem(0);
  auto screenOfPage = [&](int x, int y) {
    POINT p{};
    sheet->PageToScreen(reinterpret_cast<int*>(&p.x), reinterpret_cast<int*>(&p.y), &x, &y);
    return p;
  };
  const POINT topLeft = screenOfPage(item.rect.left, item.rect.top);
  const POINT bottomRight =
      screenOfPage(item.rect.left + static_cast<int>((item.rect.right - item.rect.left) * item.scaleX),
                   item.rect.top + static_cast<int>((item.rect.bottom - item.rect.top) * item.scaleY));
  const POINT middle{(topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2};
  yrel::platform::InjectDrag(sheet->m_hWnd, {middle});
  ::SendMessageA(sheet->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle.x, middle.y));
  ::SendMessageA(sheet->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
  if (!sheet->IsSelected()) return Fail("the item is not selected after the click");
  demo::Pump(30);
  sheet->Invalidate();
  sheet->UpdateWindow();
  demo::Pump(30);

  ScreenPicture screen;
  if (!screen.ok()) return Fail("no screen picture");
  const int quarter = (bottomRight.x - topLeft.x) / 4;
  const POINT leftHalf = OnScreen(sheet->m_hWnd, POINT{topLeft.x + quarter, middle.y});
  const POINT rightHalf = OnScreen(sheet->m_hWnd, POINT{bottomRight.x - quarter, middle.y});
  if (!IsRed(screen.At(leftHalf))) return Fail("the item does not show the image's red half");
  if (!IsDark(screen.At(rightHalf))) return Fail("the item does not show the image's dark half");
  // The handles: 8-pixel squares just outside the frame, which lies one pixel outside the item.
  const POINT handles[4] = {{topLeft.x - 5, topLeft.y - 5},
                            {bottomRight.x + 6, topLeft.y - 5},
                            {bottomRight.x + 6, bottomRight.y + 6},
                            {topLeft.x - 5, bottomRight.y + 6}};
  for (const POINT& h : handles)
    if (!IsDark(screen.At(OnScreen(sheet->m_hWnd, h)))) return Fail("a selection handle is missing");
  const POINT beside = OnScreen(sheet->m_hWnd, POINT{(topLeft.x + bottomRight.x) / 2, topLeft.y - 14});
  if (!IsWhite(screen.At(beside))) return Fail("the paper above the item is not white");
  if (!screenshot.empty() && !yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
  sheetFrame->DestroyWindow();
  imageFrame->DestroyWindow();
  demo::Pump(30);
  std::printf("darvo_sheet_drag_demo: the dragged image lies on the sheet, red and dark halves, with its four handles\n");
  return 0;
}
