#pragma once
// CRecordingViewPrintPreview: the print preview display mode of an image
// window. It shows one sheet of printer paper to scale with the print items
// of the view shown before the switch (the source view) and, while the
// print bar's "Info" button is down, a block of scan information beside
// them. The mouse selects, moves and resizes the items, the print bar sets
// the enlargement of the selected one, the right button opens an item's
// property menu, and the page prints as one page.
//
// Coordinates: page units are the printer's device pixels (the paper starts
// at 0, 0); `PageRect` is the paper on the screen (client pixels).
// Item 0 is the scan information block, items 1..9 the source view's items
// 0..8; items are drawn from the last to the first, so the block lies on top.
//
// Ownership: made by its frame for the view manager and deleted with its
// window; the source view is another view of the same window (borrowed, it
// lives as long as the window). Window thread only.
#include <memory>

#include "dataserver/views/base/RecordingView.h"
#include "platform/win/CommonDialogs.h"

class COleRecording;
class CImageDataStore;
class CPrintDialogBar;
class CPrintProperties;
class CSafeString;
struct IOptionsLink;

class CRecordingViewPrintPreview : public CRecordingView {
  DECLARE_DYNCREATE(CRecordingViewPrintPreview)

 public:
  static constexpr int kMaxItems = 10;
  static constexpr int kInfoBlockId = -1;
  struct Item {
    int itemId = 0;  // kInfoBlockId, or the source view's item number
    RECT rect{};     // page units, unscaled
    double scaleX = 1.0, scaleY = 1.0;
    int drawsScaled = 0;
    int keepAspect = 1;
  };

  CRecordingViewPrintPreview();
  ~CRecordingViewPrintPreview() override;

  // Attaches the source view and lays the page out; FALSE without a view.
  // Without a printer the page has no items and the call succeeds.
  BOOL SetPrintView(CWnd* sourceView);
  // Prints the page (into the file the print dialog names); with a view it
  // is attached first. FALSE, reported, when the job fails.
  BOOL PrintPage(CWnd* sourceView);
  CRecordingView* GetSourceView() const { return m_sourceView; }

  // ---- the page ----
  BOOL CalcPageLayout();
  void PageToScreen(int* outX, int* outY, const int* x, const int* y) const;
  void ScreenToPage(int* outX, int* outY, const int* x, const int* y) const;
  const RECT& PageRect() const { return m_pageRect; }
  const RECT& PhysicalPage() const { return m_physicalPage; }
  const RECT& PrintableArea() const { return m_printableArea; }
  const RECT& PrintableOnScreen() const { return m_printableOnScreen; }
  HDC PrinterDc() const { return m_printDialog.hDC; }
  int GetItemCount() const { return m_itemCount; }
  const Item* GetItem(int index) const { return index >= 0 && index < m_itemCount ? &m_items[index] : nullptr; }
  int GetSelectedIndex() const { return m_selectedIndex; }
  // The item's scaled rectangle on the screen.
  RECT ItemOnScreen(const Item& item) const;
  // The print bar's "Info" button (2529); on without a print bar.
  BOOL IsPrintStatusOn() const;

  // ---- the scan information block ----
  // The rows the options print ("StatusPrint..."); the document's options
  // link unless one is set.
  void SetOptionsLink(IOptionsLink* options) { m_options = options; }
  // The value text of scan information row `row` as it is printed.
  static BOOL FormatPrintedRow(int row, CSafeString& out, COleRecording* recording, CImageDataStore* store,
                               CImageDataStore* second);
  // The block's unscaled rectangle at text scale 1 on the screen.
  BOOL MeasureInfoBlock(RECT* out);
  // Draws the block fitted into `target` starting from text scale s.
  BOOL DrawInfoBlock(HDC dc, const RECT& target, double s);
  BOOL FitInfoBlock(HDC dc, COleRecording* recording, CImageDataStore* store, CImageDataStore* second, double s,
                    const RECT& target);
  BOOL MeasureInfoRows(HDC dc, double s, COleRecording* recording, CImageDataStore* store, CImageDataStore* second,
                       RECT* labels, RECT* values);
  BOOL MeasureInfoText(HDC dc, const char* text, double s, RECT* out);
  BOOL DrawInfoText(HDC dc, const char* text, double s, RECT* rect);
  // The text scale the block was last drawn at (0 before it was).
  double GetInfoTextScale() const { return m_infoScale; }

  // ---- what the view manager and the bars ask ----
  BOOL CalcFrameRect(RECT*, int, int) override { return FALSE; }
  void UpdateControlBarButtons() override;
  void HideModeBars() override;
  // The display's reset of every view, then the print bar.
  void ResetModeAndDisplay() override {
    CRecordingView::ResetModeAndDisplay();
    UpdatePrintBar();
  }
  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;
  // The recording changed (command 3013): the block is measured again at
  // its place and the page repainted.
  void OnRecalcStatusBar();
  static constexpr UINT kCmdRecalcStatusBar = 3013;

  // Commands.
  void OnPrint() { PrintPage(nullptr); }
  void OnPrinterSetup();
  void OnArrange();
  void OnEnlarge();
  void OnPrintStatusInfo();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CPrintDialogBar* PrintBar() const;
  BOOL PreparePrinter(DWORD flags);
  void ReleasePrinter();
  void UpdatePrintBar();
  // While the block is hidden a selection on it moves to the first view item.
  void KeepSelectionShown();
  BOOL GetSources(COleRecording** recording, CImageDataStore** store, CImageDataStore** second) const;
  BOOL IsRowPrinted(int row) const;
  // Draws the items into a page mapped onto the device rectangle at
  // `origin` of `viewport` size; on the screen the selection frame follows
  // the selected item.
  BOOL DrawItems(HDC dc, POINT origin, SIZE viewport, bool screen);
  void DrawSelectionFrame(HDC dc);
  BOOL OnEraseBackground(HDC dc);
  void OnButtonDown(POINT point, bool right);
  void OnMouseMoved(UINT flags, POINT point);
  void OnButtonUp();
  void ShowItemMenu(POINT point);
  BOOL IsHittable(int index) const;
  BOOL OnPreviewCommand(UINT id);

  CRecordingView* m_sourceView = nullptr;
  PRINTDLGA m_printDialog{};  // the printer's settings and device context
  std::unique_ptr<CPrintProperties> m_infoProperties;
  IOptionsLink* m_options = nullptr;
  RECT m_pageRect{}, m_physicalPage{}, m_printableArea{}, m_printableOnScreen{};
  int m_dragMode = -1;  // -1 none, 0-7 a handle, 8 moving the selected item
  POINT m_downPoint{};
  RECT m_downRect{};
  Item m_items[kMaxItems];
  int m_itemCount = 0;
  RECT m_hitRects[9]{};
  int m_selectedIndex = -1;
  BOOL m_firstAttach = TRUE;
  double m_infoScale = 0;
};
