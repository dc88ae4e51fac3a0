#pragma once
// CPrintOverlayDialogBar ("Overlay"), docked at the left of a print sheet:
// the drawing tools of the sheet's vector overlay, the text tool with its
// dialog, deleting elements, and the line width (1 to 6) and colour chosen
// in popups and kept in the settings ("PrintOverlay"). The bar holds the
// state; the print sheet reads it and drives the overlay.
//
// Owner: the print sheet view; the text dialog exists only while the text
// tool runs. Window thread only.
#include <memory>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/bars/OverlayTextDialog.h"
#include "dataserver/toolbars/bars/OverlayTextOwner.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"

enum : int {
  kCmdSheetSelect = 2439,
  kCmdSheetLine = 2422,
  kCmdSheetRectangle = 2437,
  kCmdSheetClosedPolyline = 2415,
  kCmdSheetOpenPolyline = 2435,
  kCmdSheetEllipse = 2419,
  kCmdSheetClosedFreeShape = 2414,
  kCmdSheetOpenFreeShape = 2434,
  kCmdSheetCircle = 2411,
  kCmdSheetOpenArrow = 2433,
  kCmdSheetClosedArrow = 2413,
  kCmdSheetScaleBar = 2438,
  kCmdSheetText = 2440,
  kCmdSheetDeleteElement = 2418,
  kCmdSheetLineWidth = 2423,
  kCmdSheetColor = 2416,
};

// The bar's title, a string of the module.
inline constexpr UINT kPrintOverlayBarTitle = 4009;  // "Overlay"

class CPrintOverlayDialogBar : public CDialogBarWithPipes, public COverlayTextOwner {
  DECLARE_DYNCREATE(CPrintOverlayDialogBar)

 public:
  static constexpr const char* kSection = "PrintOverlay";

  CPrintOverlayDialogBar();
  ~CPrintOverlayDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void PressSelectButton() { m_toolbar.PressButton(kCmdSheetSelect, TRUE); }
  bool IsToolDown(int commandId) const { return m_toolbar.IsButtonDown(commandId) != FALSE; }
  // Clamped to 1..6 and stored.
  void SetLineWidth(int width);
  int GetLineWidth();
  COLORREF GetColor();
  void SetFontRecord(const LOGFONTA* font);
  const LOGFONTA& GetFontRecord() const { return m_fontRecord; }
  // The open text dialog's text, else the last one handed over.
  BOOL GetText(CSafeString& out) const;
  // Only while a text dialog is open.
  void SetText(const char* text);
  COverlayTextDialog* GetTextDialog() const { return m_textDialog.get(); }

  CWnd* GetOwnerWindow() override { return this; }
  CWnd* GetNotifyWindow() override { return m_helper.GetNotifyWindow(); }

  CKqvToolbarControl m_toolbar;
  CBarTitle m_title{kPrintOverlayBarTitle};
  RECT m_toolbarRect{};

 protected:
  void OnEmpty() {}
  void OnLineWidthChosen();
  void OnColorChosen();
  void OnTextTool();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  LOGFONTA m_fontRecord{};
  CSafeString m_text;
  std::unique_ptr<COverlayTextDialog> m_textDialog;
};
