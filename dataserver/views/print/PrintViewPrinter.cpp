// The print sheet and its printer: printing the page, the paper's
// orientation and setup, and the window fitted to the paper.
#include "dataserver/views/print/PrintView.h"

#include <strings.h>

#include <algorithm>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/overlay/DisplayOverlay.h"
#include "dataserver/views/print/PrintSheetGeometry.h"
#include "dataserver/views/print/PrintSheetPlacement.h"
#include "dataserver/views/print/PrintStrings.h"
#include "platform/afx/DocTemplate.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/Menus.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/gdi/WinGdi.h"

void CPrintView::OnPrinterSetup() {
  // The print dialog in its setup form chooses the settings; a new device
  // context follows them.
  m_printDialog.hwndOwner = m_hWnd;
  if (!PreparePrinter(0)) PreparePrinter(PD_RETURNDEFAULT);
  FitFrameToPage(FALSE);
  KeepItemsOnPage();
  ReadOrientation();
  // The overlay's widths are shares of the paper's diagonal: another paper
  // size needs the bar's width (and tool and colour) applied again.
  ApplyBarToOverlay();
  Invalidate(TRUE);
}

namespace {

// The frame's rectangle in the coordinates MoveWindow takes.
RECT FrameRect(CFrameWnd* frame) {
  RECT r{};
  ::GetWindowRect(frame->m_hWnd, &r);
  if (HWND parent = ::GetParent(frame->m_hWnd); parent && (GetWindowLong(frame->m_hWnd, GWL_STYLE) & WS_CHILD))
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void PlaceFrame(CFrameWnd* frame, const RECT& r) {
  ::MoveWindow(frame->m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

RECT Centred(RECT r, long x, long y) {
  const LONG w = r.right - r.left, h = r.bottom - r.top;
  return RECT{static_cast<LONG>(x - w / 2), static_cast<LONG>(y - h / 2), static_cast<LONG>(x - w / 2 + w),
              static_cast<LONG>(y - h / 2 + h)};
}

}  // namespace

void CPrintView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  CFrameWnd* frame = GetParentFrame();
  if (!frame) return;
  // The sheet window has no menu.
  if (HMENU menu = ::GetMenu(frame->m_hWnd)) {
    ::SetMenu(frame->m_hWnd, nullptr);
    ::DestroyMenu(menu);
    // Nothing may put the destroyed menu back or destroy its handle again.
    if (frame->m_hMenuDefault == menu) frame->m_hMenuDefault = nullptr;
  }
  RECT r = FrameRect(frame);
  if (CalcPageLayout()) {
    // The slack goes at the bottom or at the right side.
    const int a = m_pageRect.left, b = m_pageRect.top;
    if (a < b) r.bottom -= 2 * (b - a);
    else r.right -= 2 * (a - b);
    PlaceFrame(frame, r);
    // The bars whole from the start, as after a turn of the paper.
    r = TallEnoughForBars(frame, r, FALSE);
    PlaceFrame(frame, r);
  }
  int others = 0;
  if (m_pDocument && m_pDocument->GetDocTemplate())
    for (CDocument* doc : m_pDocument->GetDocTemplate()->Documents()) others += doc != m_pDocument;
  using namespace print_placement;
  const char* section = others ? kLastSection : kFirstSection;
  long x = GetProfileLong(section, kCenterX, -30000, -100000, 100000);
  long y = GetProfileLong(section, kCenterY, -30000, -100000, 100000);
  if (others) x += GetSystemMetrics(SM_CYCAPTION), y += GetSystemMetrics(SM_CYCAPTION);
  if (x > -10000 && y > -10000) r = Centred(r, x, y);
  RECT desktop{};
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  r = print_sheet::MoveInside(r, desktop);
  PlaceFrame(frame, r);
  WriteProfileLong(kLastSection, kCenterX, (r.left + r.right) / 2);
  WriteProfileLong(kLastSection, kCenterY, (r.top + r.bottom) / 2);
}

void CPrintView::FitFrameToPage(BOOL anchored) {
  CFrameWnd* frame = GetParentFrame();
  if (!frame) {
    CalcPageLayout();
    return;
  }
  RECT work{};
  HWND parent = ::GetParent(frame->m_hWnd);
  char className[16] = {};
  if (parent && ::GetClassNameA(parent, className, sizeof(className)) && strncasecmp(className, "MDIClient", 10) == 0) {
    ::GetClientRect(parent, &work);
  } else {
    HWND desktop = ::GetDesktopWindow();
    ::GetClientRect(desktop, &work);
    SIZE screen{}, desktopRes{};
    if (HDC dc = ::GetDC(desktop)) {
      screen = SIZE{GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
      desktopRes = SIZE{GetDeviceCaps(dc, DESKTOPHORZRES), GetDeviceCaps(dc, DESKTOPVERTRES)};
      ::ReleaseDC(desktop, dc);
    }
    RECT window{};
    ::GetWindowRect(frame->m_hWnd, &window);
    work = print_sheet::LargestCell(work, screen, desktopRes, window);
  }
  const RECT old = m_pageRect;
  CalcPageLayout();
  const RECT& now = m_pageRect;
  RECT r = print_sheet::TrimSlack(FrameRect(frame), now.left, now.top, anchored != FALSE);
  r = print_sheet::KeepPageArea(r, SIZE{old.right - old.left, old.bottom - old.top},
                                SIZE{now.right - now.left, now.bottom - now.top}, anchored != FALSE);
  PlaceFrame(frame, print_sheet::MoveInside(TallEnoughForBars(frame, r, anchored), work));
}

RECT CPrintView::TallEnoughForBars(CFrameWnd* frame, RECT r, BOOL anchored) {
  // A wide sheet (or a small screen) makes a low window: never lower than
  // its bars, whose buttons and fields would be cut off; the sheet grows with it.
  RECT window{}, client{};
  ::GetWindowRect(frame->m_hWnd, &window);
  ::GetClientRect(frame->m_hWnd, &client);
  const LONG frameHeight = (window.bottom - window.top) - (client.bottom - client.top);
  LONG bars = 0;
  for (CExtendedDialogBar* bar :
       {static_cast<CExtendedDialogBar*>(m_printBar.get()), static_cast<CExtendedDialogBar*>(m_overlayBar.get())})
    if (bar && bar->m_hWnd) {
      RECT placed{};
      ::GetClientRect(bar->m_hWnd, &placed);
      bars = std::max<LONG>(bars, bar->CalcLayout(placed.right, 1).cy);
      bar->RepeatLayout();
    }
  const RECT& page = m_pageRect;
  return print_sheet::GrowToHeight(r, bars + frameHeight, SIZE{page.right - page.left, page.bottom - page.top},
                                   anchored != FALSE);
}


BOOL CPrintView::PrintSheet(const char* output, UINT copies) {
  HDC printer = m_printDialog.hDC;
  if (!printer || !output || !CalcPageLayout()) return FALSE;
  // The job and its error report run under the wait cursor; the user's
  // cursor comes back when the page is out or refused.
  CWaitCursor wait;
  // The job is named after the sheet's document, or its frame's caption.
  CString title;
  if (m_pDocument)
    title = m_pDocument->GetTitle();
  else if (CFrameWnd* frame = GetParentFrame())
    frame->GetWindowText(title);
  DOCINFOA doc{sizeof(DOCINFOA), title, output, nullptr, 0};
  if (StartDoc(printer, &doc) <= 0) {
    ReportMessage(print_strings::kPrintError);
    return FALSE;
  }
  // The printer makes no copies: the sheet is printed on as many pages.
  bool ok = true;
  for (UINT copy = 0; ok && copy < std::max<UINT>(copies, 1); ++copy) ok = PrintPage(printer);
  ok = ok && EndDoc(printer) > 0;
  if (!ok) {
    AbortDoc(printer);
    ReportMessage(print_strings::kPrintError);
  }
  return ok;
}

bool CPrintView::PrintPage(HDC printer) {
  const int saved = SaveDC(printer);
  POINT offset{};
  bool ok = StartPage(printer) > 0 && Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset) > 0 &&
            DrawItems(printer, true, offset);
  if (ok && GetOverlay()) {
    const SIZE page{m_physicalPage.right - m_physicalPage.left, m_physicalPage.bottom - m_physicalPage.top};
    m_overlay->CancelDrawing();
    SetMapMode(printer, MM_ANISOTROPIC);
    SetWindowExtEx(printer, page.cx, page.cy, nullptr);
    SetViewportExtEx(printer, page.cx, page.cy, nullptr);
    SetWindowOrgEx(printer, 0, 0, nullptr);
    SetViewportOrgEx(printer, m_physicalPage.left - offset.x, m_physicalPage.top - offset.y, nullptr);
    m_overlay->SetViewMapping(RECT{0, 0, page.cx, page.cy}, RECT{0, 0, page.cx, page.cy}, 1.0, 1.0);
    SetOverlayPageHandles();
    m_overlay->Draw(printer);
    SetOverlayScreenMapping();
  }
  RestoreDC(printer, saved);
  return ok && EndPage(printer) > 0;
}

void CPrintView::OnPrint() {
  CPrintInfo info;
  if (!DoPreparePrinting(&info)) return;
  PrintSheet(info.m_strOutput, info.m_nCopies);
}

BOOL CPrintView::ExchangeOrientation(BOOL set, int* isLandscape) {
  if (!isLandscape || !m_printDialog.hDevMode) return FALSE;
  auto* mode = static_cast<DEVMODEA*>(GlobalLock(m_printDialog.hDevMode));
  if (!mode) return FALSE;
  BOOL ok = FALSE;
  if (mode->dmFields & DM_ORIENTATION) {
    if (!set) {
      *isLandscape = mode->dmOrientation == DMORIENT_LANDSCAPE;
      ok = TRUE;
    } else {
      mode->dmOrientation = *isLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
      if (DocumentPropertiesA(m_hWnd, nullptr, mode->dmDeviceName, mode, mode, DM_IN_BUFFER | DM_OUT_BUFFER) == 1) {
        ReleasePrinter();
        m_printDialog.hDC = CreateDCA("WINSPOOL", mode->dmDeviceName, nullptr, mode);
        ok = m_printDialog.hDC != nullptr;
      }
    }
  }
  GlobalUnlock(m_printDialog.hDevMode);
  return ok;
}

void CPrintView::OnLandscape() {
  int landscape = 1;
  if (ExchangeOrientation(TRUE, &landscape)) FitFrameToPage(TRUE);
  KeepItemsOnPage();
  Invalidate(TRUE);
}

void CPrintView::OnPortrait() {
  int landscape = 0;
  if (ExchangeOrientation(TRUE, &landscape)) FitFrameToPage(TRUE);
  KeepItemsOnPage();
  Invalidate(TRUE);
}
