#pragma once
// CPrintView: one sheet of printer paper shown to scale. Pictures of image
// windows arrive from the clipboard or by drag and drop in the program's
// own image data format and become sheet items, which the mouse moves,
// resizes and stacks; the sheet prints as one page.
//
// Coordinates: page units are the printer's device pixels (the paper
// starts at 0, 0); `pageRect` is the paper on the screen (client pixels).
// Owner: its frame (the window's destruction deletes it); window thread only.
#include <memory>
#include <vector>

#include "dataserver/views/print/PrintBar.h"
#include "dataserver/views/print/PrintOverlayDialogBar.h"
#include "dataserver/views/print/PrintSheetItem.h"
#include "platform/afx/OleDropTarget.h"
#include "platform/afx/View.h"
#include "platform/win/CommonDialogs.h"

class IDisplayOverlay;

class CPrintView : public CView {
  DECLARE_DYNCREATE(CPrintView)

 public:
  CPrintView();
  ~CPrintView() override;

  // Page model.
  BOOL CalcPageLayout(HDC screen = nullptr);
  void PageToScreen(int* outX, int* outY, const int* x, const int* y) const;
  void ScreenToPage(int* outX, int* outY, const int* x, const int* y) const;
  const RECT& PageRect() const { return m_pageRect; }
  const RECT& PhysicalPage() const { return m_physicalPage; }
  const RECT& PrintableArea() const { return m_printableArea; }
  HDC PrinterDc() const { return m_printDialog.hDC; }

  // Items; index 0 is the front item.
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CPrintSheetItem* GetItem(int index) const;
  BOOL IsSelected() const { return m_selected; }
  // Inserts the records of a block of the own format; 1 when every record
  // was read, 0 when one was bad (reported) or none could be placed.
  BOOL InsertFromData(UINT format, HGLOBAL data, const POINT* dropPoint);
  BOOL FindFreePlace(RECT* rect, int width, int height) const;
  void BringToFront(int index);
  void DeleteFrontItem();
  CPrintSheetItem* AppendItem();
  BOOL KeepItemsOnPage();

  // Printing into the PDF file `output`, the sheet on `copies` pages; FALSE
  // (reported) on failure, and the file is then left as it was.
  BOOL PrintSheet(const char* output, UINT copies = 1);
  // Orientation of the printer's paper: read or set (a new printer device
  // context is made for a new orientation).
  BOOL ExchangeOrientation(BOOL set, int* isLandscape);
  // Resizes the frame so that the sheet keeps its area on the screen and no
  // slack is left beside it; anchored at the frame's top-right corner.
  void FitFrameToPage(BOOL anchored);
  // The frame's rectangle grown (with the page's proportions) to the height
  // its bars need.
  RECT TallEnoughForBars(CFrameWnd* frame, RECT r, BOOL anchored);

  void OnDraw(CDC* dc) override;

  // Commands of the print bar.
  void OnPaste();
  void OnDeleteItem();
  void OnPrint();
  void OnLandscape();
  void OnPortrait();
  void OnPrinterSetup();
  void OnEnlarge();

  // The print bar follows the sheet: paste while the clipboard holds the
  // own format, delete while an item is selected, the enlargement of a
  // front item that keeps its aspect ratio.
  CPrintBar* GetPrintBar() const { return m_printBar.get(); }
  CPrintOverlayDialogBar* GetOverlayBar() const { return m_overlayBar.get(); }

  // The vector overlay over the whole page, in page units; made on first use
  // (null when it cannot be). UseOverlay puts a given one in its place (the
  // sheet takes a use of it).
  IDisplayOverlay* GetOverlay();
  void UseOverlay(IDisplayOverlay* overlay);
  // Maps the overlay to the screen page: screen-sized knot handles and
  // arrow heads of OverlayElementSize().
  void SetOverlayScreenMapping();
  // Knot handles for a pass at page scale (screen size in page units).
  void SetOverlayPageHandles();
  static constexpr int kScreenKnotHandleSize = 3;
  void ApplyDrawingMode();
  // The bar's width, tool and colour to the overlay, the width first: each
  // step reads the overlay's width back into the bar in the current paper's
  // units.
  void ApplyBarToOverlay();
  void SyncOverlayState();
  // Page units per line-width step: a two-thousandth of the page diagonal.
  double LineWidthUnit() const;
  // Size of the overlay's elements: seven thousandths of the page diagonal.
  int OverlayElementSize() const;
  double PageUnitsPerPixel() const { return m_pageUnitsPerPixel; }
  void OnOverlayColor();
  void OnOverlayLineWidth();
  void OnOverlayDelete();
  void OnOverlayText();
  void OnOverlayTextChange();
  void OnOverlayFont();
  void UpdatePasteButton();
  void UpdateDeleteButton();
  void UpdateEnlargeControls();

  DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) override;
  DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
  void OnDragLeave() override;
  BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnInitialUpdate() override;
  LRESULT OnDrawClipboard(WPARAM wParam, LPARAM lParam);
  LRESULT OnChangeClipboardChain(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  // One page of the sheet, in the printer's open document.
  bool PrintPage(HDC printer);
  BOOL PreparePrinter(DWORD flags);
  BOOL CreateBars();
  void ReadOrientation();
  void ReleasePrinter();
  BOOL DrawItems(HDC hdc, bool toPrinter, POINT printingOffset);
  void DrawSelectionFrame(HDC hdc, int dx, int dy);
  RECT ItemOnScreen(const CPrintSheetItem& item) const;
  void DragFrontItem();
  DROPEFFECT DragEffect(COleDataObject* data, DWORD keyState, CPoint point);

  PRINTDLGA m_printDialog{};  // the printer's settings and device context
  RECT m_pageRect{};
  RECT m_physicalPage{};
  RECT m_printableArea{};
  int m_dragMode = -1;  // -1 none, 0-7 a resize handle, 8 moving the front item
  POINT m_downPoint{};
  RECT m_downRect{};
  std::vector<std::unique_ptr<CPrintSheetItem>> m_items;
  RECT m_hitRects[9]{};
  BOOL m_selected = FALSE;
  BOOL m_draggingOwnItem = FALSE;
  BOOL m_restoreOnCancel = FALSE;
  double m_pageUnitsPerPixel = 1.0;
  COleDropTarget m_dropTarget;
  std::unique_ptr<CPrintBar> m_printBar;
  std::unique_ptr<CPrintOverlayDialogBar> m_overlayBar;
  IDisplayOverlay* m_overlay = nullptr;  // one use held by the sheet
  int m_overlayFontHeight = 0;            // page units, as last stored
  HWND m_nextClipboardViewer = nullptr;
};
