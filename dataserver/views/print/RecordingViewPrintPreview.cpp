// The print preview: its printer and page, the layout of the source view's
// items beside the scan information block, drawing and printing the page,
// the bars and the commands.
#include "dataserver/views/print/RecordingViewPrintPreview.h"

#include <algorithm>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/bars/PrintDialogBar.h"
#include "platform/win/WaitCursor.h"
#include "dataserver/views/print/PrintProperties.h"
#include "dataserver/views/print/PrintSheetGeometry.h"
#include "dataserver/views/print/PrinterDialog.h"
#include "dataserver/views/print/PrintSheetPainting.h"
#include "dataserver/views/print/PrintStrings.h"
#include "platform/afx/Dc.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/PrintInfo.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CRecordingViewPrintPreview, CRecordingView)

namespace {

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

// IMPLEMENT_DYNCREATE builds the view at run time, which needs a constructor without arguments.
CRecordingViewPrintPreview::CRecordingViewPrintPreview() = default;

// The settings handles last as long as the view object. WM_DESTROY has by then given up the device
// context alone, and a null one is skipped here.
CRecordingViewPrintPreview::~CRecordingViewPrintPreview() { print_sheet::FreePrinter(m_printDialog); }

// Gives the bar only while its window exists, so callers need a single null test before they touch
// its controls.
CPrintDialogBar* CRecordingViewPrintPreview::PrintBar() const {
  auto* bar = GetBar<CPrintDialogBar>(kBarPrint);
  return bar && bar->m_hWnd && ::IsWindow(bar->m_hWnd) ? bar : nullptr;
}

// Without a bar the block counts as shown. A layout made before the bar exists therefore leaves
// room for it.
BOOL CRecordingViewPrintPreview::IsPrintStatusOn() const {
  CPrintDialogBar* bar = PrintBar();
  return !bar || bar->IsInfoShown();
}

BOOL CRecordingViewPrintPreview::PreparePrinter(DWORD flags) {
  // The settings (device mode) are kept; only the device context is new.
  return print_sheet::PreparePrinter(m_printDialog, m_hWnd, flags);
}

void CRecordingViewPrintPreview::ReleasePrinter() { print_sheet::ReleasePrinter(m_printDialog); }

void CRecordingViewPrintPreview::OnInitialUpdate() {
  CRecordingView::OnInitialUpdate();
  // SetPrintView makes the same object when it runs first, so whichever comes first creates it and
  // the other leaves it alone.
  if (!m_infoProperties) {
    m_infoProperties.reset(new (std::nothrow) CPrintProperties);
    if (m_infoProperties) m_infoProperties->InitInfo();
  }
}

// ---- the page ----

BOOL CRecordingViewPrintPreview::CalcPageLayout() {
  HDC printer = m_printDialog.hDC;
  if (!printer) {
    // Without a printer both screen rectangles are emptied, so no page from an earlier printer
    // stays behind. The paper's own rectangle is left as it was.
    m_pageRect = m_printableOnScreen = RECT{};
    return FALSE;
  }
  POINT paper{};
  // GETPHYSPAGESIZE gives the whole sheet in printer pixels, margins included. Page coordinates
  // throughout this view are those pixels, counted from the paper's top-left corner.
  if (Escape(printer, GETPHYSPAGESIZE, 0, nullptr, &paper) <= 0) return FALSE;
  m_physicalPage = RECT{0, 0, paper.x, paper.y};
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  HDC screen = ::GetDC(nullptr);
  const int screenX = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  const int screenY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ::ReleaseDC(nullptr, screen);
  // Top left, not centred: the print bar lies to the right.
  if (!print_sheet::FitPage(client, SIZE{paper.x, paper.y}, screenX, screenY, GetDeviceCaps(printer, LOGPIXELSX),
                            GetDeviceCaps(printer, LOGPIXELSY), false, &m_pageRect))
    m_pageRect = RECT{};
  // HORZRES and VERTRES cover only the part the printer can reach, so the area is moved by the
  // unprintable margin. With 4800 printable pixels and an offset of 100 it runs from 100 to 4900
  // on the sheet.
  m_printableArea = RECT{0, 0, GetDeviceCaps(printer, HORZRES), GetDeviceCaps(printer, VERTRES)};
  OffsetRect(&m_printableArea, GetDeviceCaps(printer, PHYSICALOFFSETX), GetDeviceCaps(printer, PHYSICALOFFSETY));
  const POINT a = print_sheet::MapPoint(m_physicalPage, m_pageRect, m_printableArea.left, m_printableArea.top);
  const POINT b = print_sheet::MapPoint(m_physicalPage, m_pageRect, m_printableArea.right, m_printableArea.bottom);
  m_printableOnScreen = RECT{a.x, a.y, b.x, b.y};
  // The result is TRUE even if FitPage refused and the page rectangle is empty. Printing needs
  // only the paper's size, so the window's size does not stop it; OnDraw tests the rectangle
  // itself.
  return TRUE;
}

void CRecordingViewPrintPreview::PageToScreen(int* outX, int* outY, const int* x, const int* y) const {
  // A null input counts as 0 and a null output is skipped, so one axis can be converted alone.
  // Both inputs are read before a result is stored, so the same variables may serve as input and
  // output.
  const POINT p = print_sheet::MapPoint(m_physicalPage, m_pageRect, x ? *x : 0, y ? *y : 0);
  if (outX) *outX = p.x;
  if (outY) *outY = p.y;
}

void CRecordingViewPrintPreview::ScreenToPage(int* outX, int* outY, const int* x, const int* y) const {
  const POINT p = print_sheet::MapPoint(m_pageRect, m_physicalPage, x ? *x : 0, y ? *y : 0);
  if (outX) *outX = p.x;
  if (outY) *outY = p.y;
}

RECT CRecordingViewPrintPreview::ItemOnScreen(const Item& item) const {
  // The stored rectangle is unscaled, in page units. The scale is applied first and the two
  // corners are mapped afterwards, so the result matches the enlarged item as it is drawn.
  const RECT scaled = print_sheet::ScaledRect(item.rect, item.scaleX, item.scaleY);
  const POINT a = print_sheet::MapPoint(m_physicalPage, m_pageRect, scaled.left, scaled.top);
  const POINT b = print_sheet::MapPoint(m_physicalPage, m_pageRect, scaled.right, scaled.bottom);
  return RECT{a.x, a.y, b.x, b.y};
}

// ---- the layout ----

BOOL CRecordingViewPrintPreview::SetPrintView(CWnd* sourceView) {
  // The document's option is handed to the bar once. The flag stays set while there is no bar, so
  // a later call can still do it; after that the user's own choice on the bar stands.
  if (m_firstAttach) {
    if (CPrintDialogBar* bar = PrintBar()) {
      CRecordingDocument* document = GetRecordingDocument();
      // The options link's slot 33: "PrintStatusDisplay".
      bar->SetInfoShown(document && document->m_xOptionsLink.Op33() != 0);
      m_firstAttach = FALSE;
    }
  }
  auto* source = dynamic_cast<CRecordingView*>(sourceView);
  // The preview can't be its own source, since the layout and the drawing below would then call
  // back into this view.
  if (!source || source == this) return FALSE;
  m_sourceView = source;
  if (!m_infoProperties) {
    m_infoProperties.reset(new (std::nothrow) CPrintProperties);
    if (!m_infoProperties) return FALSE;
    m_infoProperties->InitInfo();
  }
  // PreparePrinter replaces the device context, so a handle fetched before this call is no longer
  // valid after it.
  if (!PreparePrinter(PD_RETURNDEFAULT) || !CalcPageLayout()) {
    // No printer: nothing to show or print, which is no failure.
    m_itemCount = 0;
    m_selectedIndex = -1;
    return TRUE;
  }
  RECT printable = m_printableArea;
  // The block takes index 0 even when it is hidden. OnRecalcStatusBar looks for it there, and the
  // source's items follow from index 1.
  Item& block = m_items[0];
  block = Item{};
  block.itemId = kInfoBlockId;
  // A failed measurement leaves a block of one unit, so the arithmetic below still has a rectangle
  // to work on.
  if (!MeasureInfoBlock(&block.rect)) block.rect = RECT{0, 0, 1, 1};
  // The scale is the printable width plus height, divided by 10000. An area of 4800 by 6800 gives
  // 1.16; a block 1000 wide then covers 1160 units, and its left side goes to 4800 - 1160 = 3640.
  block.scaleX = block.scaleY =
      (printable.right + printable.bottom - printable.left - printable.top) * 0.0001;
  // Its scaled right side on the printable area's, centred vertically.
  OffsetRect(&block.rect, static_cast<int>(printable.right - block.rect.right * block.scaleX),
             static_cast<int>((printable.bottom + printable.top - block.scaleY * Height(block.rect)) / 2));
  m_itemCount = 1;
  // A hidden block takes no room, so the source then gets the full printable width. In the example
  // above a shown block cuts it to 3640.
  if (IsPrintStatusOn()) {
    // The view lays its items out beside the block.
    printable.right = block.rect.left;
  }
  // The source is asked for items 0, 1, 2 and so on until it refuses a number or the table is
  // full. A fresh Item in each pass keeps values from the previous one out.
  for (int number = 0; m_itemCount < kMaxItems; ++number) {
    Item item;
    item.itemId = number;
    if (!m_sourceView->CalcPrintLayout(number, &printable, &item.rect, &item.scaleX, &item.scaleY, &item.keepAspect,
                                       &item.drawsScaled))
      break;
    m_items[m_itemCount++] = item;
  }
  // Gives each item at least one unit each way, so an empty or reversed rectangle can't reach the
  // drawing code.
  for (int i = 0; i < m_itemCount; ++i) {
    RECT& r = m_items[i].rect;
    r.right = std::max(r.right, r.left + 1);
    r.bottom = std::max(r.bottom, r.top + 1);
  }
  // The selected index survives a new layout where it can: with three items left, index 3 becomes
  // 2, and no selection becomes the first item. That may be the hidden block, which
  // KeepSelectionShown then passes over.
  if (m_selectedIndex >= m_itemCount) m_selectedIndex = m_itemCount - 1;
  if (m_selectedIndex < 0 && m_itemCount > 0) m_selectedIndex = 0;
  KeepSelectionShown();
  m_infoProperties->LoadFromProfile();
  UpdatePrintBar();
  return TRUE;
}

void CRecordingViewPrintPreview::KeepSelectionShown() {
  // While the block is hidden the selection passes over it (and over it only).
  if (IsPrintStatusOn() || m_selectedIndex < 0 || m_selectedIndex >= m_itemCount ||
      m_items[m_selectedIndex].itemId >= 0)
    return;
  // The selection moves to the first source item, or stays at -1 if the block is the sole item.
  m_selectedIndex = -1;
  for (int i = 0; i < m_itemCount; ++i)
    if (m_items[i].itemId >= 0) {
      m_selectedIndex = i;
      break;
    }
}

void CRecordingViewPrintPreview::UpdatePrintBar() {
  CPrintDialogBar* bar = PrintBar();
  if (!bar) return;
  const Item* item = GetItem(m_selectedIndex);
  // The bar has one enlargement for both directions, so it is offered only for an item that keeps
  // its aspect ratio.
  if (!item || !item->keepAspect) {
    bar->SetEnlargementEnabled(FALSE);
    return;
  }
  bar->SetEnlargementEnabled(TRUE);
  bar->SetEnlargement(item->scaleX);
}

// ---- drawing and printing ----

BOOL CRecordingViewPrintPreview::DrawItems(HDC dc, POINT origin, SIZE viewport, bool screen) {
  const int pageWidth = Width(m_physicalPage), pageHeight = Height(m_physicalPage);
  // Both sizes are divisors for the zoom factors below.
  if (pageWidth <= 0 || pageHeight <= 0) return FALSE;
  // A hidden block still passes through the loop and is merely not painted, so the item indexes
  // don't shift when it is switched on or off.
  const BOOL withBlock = IsPrintStatusOn();
  // Painting runs from the last item to the first, so lower indexes lie on top and the block, at
  // index 0, covers the others.
  for (int i = m_itemCount - 1; i >= 0; --i) {
    const Item& item = m_items[i];
    const bool isBlock = item.itemId == kInfoBlockId;
    // Set again in each pass, because the selection frame below switches to MM_TEXT, where the
    // extent calls have no effect.
    SetMapMode(dc, MM_ANISOTROPIC);
    bool ok;
    if (item.drawsScaled) {
      // The item draws in device pixels with zoom factors of its own.
      ok = SetWindowExtEx(dc, viewport.cx, viewport.cy, nullptr) && SetViewportExtEx(dc, viewport.cx, viewport.cy, nullptr) &&
           SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
      // The zoom joins the page's reduction and the item's own scale. A page 4800 wide shown in
      // 600 pixels at scale 1.5 gives 600 * 1.5 / 4800 = 0.1875, so an item 800 wide becomes 150
      // pixels.
      const double zoomX = static_cast<double>(viewport.cx) * item.scaleX / pageWidth;
      const double zoomY = static_cast<double>(viewport.cy) * item.scaleY / pageHeight;
      const POINT at = print_sheet::MapPoint(m_physicalPage, RECT{0, 0, viewport.cx, viewport.cy}, item.rect.left,
                                             item.rect.top);
      const RECT target{at.x, at.y, at.x + static_cast<LONG>(Width(item.rect) * zoomX),
                        at.y + static_cast<LONG>(Height(item.rect) * zoomY)};
      if (ok && isBlock && withBlock) DrawInfoBlock(dc, target, zoomX);
      if (ok && !isBlock && m_sourceView) {
        CDC target_dc(dc);
        m_sourceView->DrawToMetafile(&target_dc, item.itemId, &target, zoomX, zoomY);
      }
    } else {
      // Enlarged about the item's top-left corner by the mapping.
      ok = SetWindowExtEx(dc, static_cast<int>(pageWidth / item.scaleX), static_cast<int>(pageHeight / item.scaleY),
                          nullptr) &&
           SetWindowOrgEx(dc, static_cast<int>((1 - 1 / item.scaleX) * item.rect.left),
                          static_cast<int>((1 - 1 / item.scaleY) * item.rect.top), nullptr) &&
           SetViewportExtEx(dc, viewport.cx, viewport.cy, nullptr) && SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
      // The mapping already holds the enlargement, so the item gets its unscaled rectangle and a
      // zoom of 1. At scale 2 with its left side at 1000 the window origin is 500: 1000 maps to
      // (1000 - 500) * 2 = 1000 and stays put, while 1100 maps to 1200.
      if (ok && isBlock && withBlock) DrawInfoBlock(dc, item.rect, 1.0);
      if (ok && !isBlock && m_sourceView) {
        CDC target_dc(dc);
        m_sourceView->DrawToMetafile(&target_dc, item.itemId, &item.rect, 1.0, 1.0);
      }
    }
    // The origins are cleared before the result is tested, so a failed item leaves no shifted
    // origin behind, and the selection frame is drawn in plain pixels.
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    if (!ok) return FALSE;
    // The frame follows its own item directly, so items of a lower index painted later may cover
    // it.
    if (screen && i == m_selectedIndex) {
      SetMapMode(dc, MM_TEXT);
      DrawSelectionFrame(dc);
    }
  }
  SetMapMode(dc, MM_TEXT);
  return TRUE;
}

void CRecordingViewPrintPreview::DrawSelectionFrame(HDC dc) {
  const Item* item = GetItem(m_selectedIndex);
  if (!item || (item->itemId == kInfoBlockId && !IsPrintStatusOn())) {
    // With nothing to frame the hit rectangles are emptied, so the mouse can't find handles of an
    // earlier selection.
    for (RECT& r : m_hitRects) r = RECT{};
    return;
  }
  RECT frame = ItemOnScreen(*item);
  // The frame lies one pixel outside the item: 100 to 250 on the screen becomes 99 to 251.
  InflateRect(&frame, 1, 1);
  print_sheet::SelectionHitRects(frame, item->keepAspect != 0, m_hitRects);
  // A null device context skips the painting but still brings the hit rectangles up to date.
  if (dc) print_sheet::DrawSelection(dc, frame, m_hitRects, 0, 0);
}

BOOL CRecordingViewPrintPreview::OnEraseBackground(HDC dc) {
  RECT area{};
  GetImageArea(&area);
  // Only the surroundings are filled here. OnDraw whitens the page itself, so the page is not
  // painted twice.
  print_sheet::FillAroundPage(dc, area, m_pageRect);
  return TRUE;
}

void CRecordingViewPrintPreview::OnDraw(CDC* cdc) {
  HDC dc = cdc ? cdc->GetSafeHdc() : nullptr;
  if (!dc || !m_sourceView || !m_printDialog.hDC || !CalcPageLayout()) return;
  POINT viewportOrigin{};
  GetViewportOrgEx(dc, &viewportOrigin);
  SetMapMode(dc, MM_TEXT);
  print_sheet::DrawPageFrame(dc, m_pageRect);
  // Stays inside the page's frame. A page 600 wide from 0 gives 1 to 598, and one of three pixels
  // or fewer leaves nothing, so the drawing ends at the next test.
  const RECT interior{m_pageRect.left + 1, m_pageRect.top + 1, m_pageRect.right - 2, m_pageRect.bottom - 2};
  if (Width(interior) <= 0 || Height(interior) <= 0) return;
  FillRect(dc, &interior, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FrameRect(dc, &m_printableOnScreen, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  const int saved = SaveDC(dc);
  // A clip region is taken in device coordinates and ignores the viewport origin, so the origin
  // the caller set is added by hand.
  HRGN clip = CreateRectRgn(interior.left + viewportOrigin.x, interior.top + viewportOrigin.y,
                            interior.right + viewportOrigin.x, interior.bottom + viewportOrigin.y);
  if (clip) SelectClipRgn(dc, clip);
  SetStretchBltMode(dc, COLORONCOLOR);
  CRecordingDocument* document = GetRecordingDocument();
  // The printing state has to be taken back after DrawItems; a return put between the two calls
  // would leave the document in it.
  if (document) document->SetPrinting(TRUE);
  // DrawItems sets the viewport origin outright instead of moving it, so the caller's origin has
  // to be part of the value passed.
  const POINT origin{m_pageRect.left + viewportOrigin.x, m_pageRect.top + viewportOrigin.y};
  DrawItems(dc, origin, SIZE{Width(m_pageRect), Height(m_pageRect)}, true);
  if (document) document->SetPrinting(FALSE);
  RestoreDC(dc, saved);
  if (clip) DeleteObject(clip);
  SetViewportOrgEx(dc, viewportOrigin.x, viewportOrigin.y, nullptr);
}

BOOL CRecordingViewPrintPreview::PrintPage(CWnd* sourceView) {
  CWaitCursor wait;
  if (sourceView && !SetPrintView(sourceView)) return FALSE;
  // Read after SetPrintView, which deletes the former device context and makes another.
  HDC printer = m_printDialog.hDC;
  if (!m_sourceView || !printer || !CalcPageLayout()) return FALSE;
  CPrintInfo info;
  if (!DoPreparePrinting(&info)) return FALSE;
  CRecordingDocument* document = GetRecordingDocument();
  CString title;
  if (document) {
    title = document->GetTitle();
  } else if (CFrameWnd* frame = GetParentFrame()) {
    char text[256] = {};
    ::GetWindowTextA(frame->m_hWnd, text, sizeof text);
    title = text;
  }
  DOCINFOA doc{sizeof(DOCINFOA), title, info.m_strOutput, nullptr, 0};
  if (StartDoc(printer, &doc) <= 0) {
    ReportMessage(print_strings::kPrintError);
    return FALSE;
  }
  const int saved = SaveDC(printer);
  SetMapMode(printer, MM_ANISOTROPIC);
  const int stretch = SetStretchBltMode(printer, COLORONCOLOR);
  // There is no return from here to the matching FALSE below. Failures are gathered in ok, so the
  // document leaves its printing state on each path.
  if (document) document->SetPrinting(TRUE);
  POINT offset{};
  // The steps stop at the first failure. The printer's origin is the corner of the printable area,
  // so the page starts at minus the offset: with an offset of 100, an item at 100 on the sheet
  // lands on printer pixel 0.
  bool ok = StartPage(printer) > 0 && Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset) > 0 &&
            DrawItems(printer, POINT{m_physicalPage.left - offset.x, m_physicalPage.top - offset.y},
                      SIZE{Width(m_physicalPage), Height(m_physicalPage)}, false);
  RestoreDC(printer, saved);
  ok = ok && EndPage(printer) > 0 && EndDoc(printer) > 0;
  if (document) document->SetPrinting(FALSE);
  SetStretchBltMode(printer, stretch);
  if (!ok) {
    // A job already begun is cancelled when a step fails, so it is not left open on the device
    // context.
    AbortDoc(printer);
    ReportMessage(print_strings::kPrintError);
  }
  return ok;
}

// ---- bars and commands ----

void CRecordingViewPrintPreview::UpdateControlBarButtons() {
  // The source view's tools make no sense for a laid-out page and are switched off; the display,
  // scan information and print bars stay.
  EnableChannelsButton(FALSE);
  EnableZoomButton(FALSE);
  EnableSliceButton(FALSE);
  EnableOverlayButton(FALSE);
  EnableContrastButton(FALSE);
  EnablePaletteButton(FALSE);
  EnableAnimateButton(FALSE);
  EnableCropButton(FALSE);
  EnableCopyButton(FALSE);
  EnableScanInfoButton(FALSE);
  EnableReuseButton(TRUE);
  EnableSaveToDatabaseButton(TRUE);
  EnableSaveToNewRecordButton(TRUE);
  ShowZoomBar(FALSE);
  ShowChannelsBar(FALSE);
  UpdateSliceBar(FALSE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE);
  ShowModeBars(FALSE);
  ShowStatusWindow(FALSE);
  ShowOverlayBar(FALSE);
  ShowDisplayBar(TRUE);
  ShowScanInfoBar(TRUE);
  // Has to come before the first-attach test below, which finds the bar only once it has been
  // made.
  ShowPrintBar(TRUE);
  EnableToolWindowB(FALSE);
  EnableToolWindowA(FALSE);
  EnableAnimateDialog(FALSE);
  PressDisplayModeButton(kCmdModePrintPreview);
  // The bar is made on its first show: the print status option reaches it
  // now, and the page is laid out with or without the block.
  if (m_firstAttach && PrintBar() && m_sourceView) {
    SetPrintView(m_sourceView);
    Invalidate(TRUE);
  }
  UpdatePrintBar();
}

void CRecordingViewPrintPreview::HideModeBars() { ShowPrintBar(FALSE); }

void CRecordingViewPrintPreview::OnRecalcStatusBar() {
  if (m_itemCount > 0 && m_items[0].itemId == kInfoBlockId) {
    RECT measured{};
    if (MeasureInfoBlock(&measured)) {
      RECT& r = m_items[0].rect;
      // The block is resized in place: its top-left corner and scale stay, and the other items are
      // not laid out again. At least one unit remains each way.
      r = RECT{r.left, r.top, r.left + std::max<LONG>(1, measured.right), r.top + std::max<LONG>(1, measured.bottom)};
    }
  }
  CalcPageLayout();
  Invalidate(TRUE);
}

void CRecordingViewPrintPreview::OnPrinterSetup() {
  m_printDialog.hwndOwner = m_hWnd;
  // A copy, because CalcPageLayout overwrites the page's size. Turning 4800 by 6800 on its side
  // changes both lengths and calls for a new layout; an equal size leaves the items where they
  // are.
  const RECT before = m_physicalPage;
  if (!PreparePrinter(0)) PreparePrinter(PD_RETURNDEFAULT);
  CalcPageLayout();
  // Items laid out for other paper (another size or orientation) would hang
  // off the new page: they are laid out on it again, as Arrange does.
  const RECT& now = m_physicalPage;
  if (m_sourceView && (now.right - now.left != before.right - before.left || now.bottom - now.top != before.bottom - before.top))
    SetPrintView(m_sourceView);
  Invalidate(TRUE);
}

void CRecordingViewPrintPreview::OnArrange() {
  if (m_sourceView) SetPrintView(m_sourceView);
  Invalidate(TRUE);
}

void CRecordingViewPrintPreview::OnEnlarge() {
  CPrintDialogBar* bar = PrintBar();
  Item* item = m_selectedIndex >= 0 && m_selectedIndex < m_itemCount ? &m_items[m_selectedIndex] : nullptr;
  if (!bar) return;
  if (!item || !item->keepAspect) {
    bar->SetEnlargementEnabled(FALSE);
    return;
  }
  // Both scales take the same value, which keeps the aspect ratio. The rectangle is untouched, so
  // the item grows from its top-left corner.
  item->scaleY = bar->GetEnlargement();
  item->scaleX = item->scaleY;
  Invalidate(FALSE);
}

void CRecordingViewPrintPreview::OnPrintStatusInfo() {
  // Hiding the block may leave it selected, so the selection moves on before the bar shows the
  // selected item's enlargement. The other items keep their places until the next layout.
  if (!IsPrintStatusOn()) KeepSelectionShown();
  CalcPageLayout();
  UpdatePrintBar();
  Invalidate(TRUE);
}

// TRUE tells WindowProc that the command is done and must not go on to the base class.
BOOL CRecordingViewPrintPreview::OnPreviewCommand(UINT id) {
  switch (id) {
    case kCmdPrintStart: OnPrint(); return TRUE;
    case kCmdPrintSetup: OnPrinterSetup(); return TRUE;
    case kCmdPrintArrange: OnArrange(); return TRUE;
    case kEnlargementEditId: OnEnlarge(); return TRUE;
    case kCmdPrintInfo: OnPrintStatusInfo(); return TRUE;
    default: return FALSE;
  }
}

LRESULT CRecordingViewPrintPreview::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts keep the sign: a pointer 5 pixels left of the window arrives as 0xFFFB and has to
  // read as -5, not 65531. The point has meaning only for the mouse messages.
  const POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  switch (message) {
    case WM_COMMAND:
      // The enlargement arrives from its edit too (EN_CHANGE).
      if ((HIWORD(wParam) == 0 || LOWORD(wParam) == kEnlargementEditId) && OnPreviewCommand(LOWORD(wParam)))
        return 0;
      if (LOWORD(wParam) == kCmdRecalcStatusBar && HIWORD(wParam) == 0) {
        // The base class handles the command first, and the block is measured afterwards.
        const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
        OnRecalcStatusBar();
        return result;
      }
      break;
    // The page is fitted to the new client area before the base class sees the message.
    case WM_SIZE: CalcPageLayout(); break;
    case WM_ERASEBKGND: return OnEraseBackground(reinterpret_cast<HDC>(wParam));
    case WM_LBUTTONDOWN:
    case WM_RBUTTONUP: {
      // The base class has its turn before the preview acts on the button, and its result is what
      // the window returns.
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      OnButtonDown(point, message == WM_RBUTTONUP);
      return result;
    }
    case WM_MOUSEMOVE: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      OnMouseMoved(static_cast<UINT>(wParam), point);
      return result;
    }
    case WM_LBUTTONUP: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      OnButtonUp();
      return result;
    }
    // Only the device context goes with the window; the settings stay until the destructor.
    case WM_DESTROY: ReleasePrinter(); break;
    default: break;
  }
  return CRecordingView::WindowProc(message, wParam, lParam);
}
