#pragma once
// COverlayDialogBar ("Overlay"): the image window's bar of the vector
// overlay: the drawing tools, the line width, the drawing colour, hiding the
// overlay, measurement and multi-draw modes, region cut/copy/paste, the
// sub-stack extraction and the text tool with its text dialog. The overlay
// editor in the views asks the bar for the current tool, width, colour and
// text and receives its commands.
//
// Owned by the view manager (see CDialogBarWithPipes); the text dialog
// exists only while the text tool runs. UI thread only.
#include <memory>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/bars/OverlayTextDialog.h"
#include "dataserver/toolbars/bars/OverlayTextOwner.h"
#include "dataserver/toolbars/controls/ColorSelectWindow.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"

enum : int {
  kCmdOverlaySelect = 2439,
  kCmdOverlayLine = 2422,
  kCmdOverlayRectangle = 2437,
  kCmdOverlayClosedPolyline = 2415,
  kCmdOverlayOpenPolyline = 2435,
  kCmdOverlayEllipse = 2419,
  kCmdOverlayClosedFreeShape = 2414,
  kCmdOverlayOpenFreeShape = 2434,
  kCmdOverlayCircle = 2411,
  kCmdOverlayOpenArrow = 2433,
  kCmdOverlayClosedArrow = 2413,
  kCmdOverlayScaleBar = 2438,
  kCmdOverlayPalette = 2436,
  kCmdOverlayText = 2440,
  kCmdOverlayDelete = 2418,
  kCmdOverlayMultiDraw = 2432,
  kCmdOverlayMeasure = 2431,
  kCmdOverlayHide = 2420,
  kCmdOverlayCutRoi = 2613,
  kCmdOverlayCopyRoi = 2612,
  kCmdOverlayPasteRoi = 2619,
  kCmdOverlayUndoPaste = 2629,
  kCmdOverlayExtractRegion = 1580,
  kCmdOverlayWidth1 = 2424,
  kCmdOverlayWidth6 = 2429,
  kOverlayColorWindowId = 2417,
};

class COverlayDialogBar : public CDialogBarWithPipes, public COverlayTextOwner {
  DECLARE_DYNCREATE(COverlayDialogBar)
 public:
  COverlayDialogBar() = default;
  ~COverlayDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void ReleaseDrawingTools() { m_tools.ReleaseRadioButtons(); }
  BOOL IsLineDown() const { return m_tools.IsButtonDown(kCmdOverlayLine); }
  BOOL IsClosedPolylineDown() const { return m_tools.IsButtonDown(kCmdOverlayClosedPolyline); }
  BOOL IsOpenPolylineDown() const { return m_tools.IsButtonDown(kCmdOverlayOpenPolyline); }
  BOOL IsClosedFreeShapeDown() const { return m_tools.IsButtonDown(kCmdOverlayClosedFreeShape); }
  BOOL IsOpenFreeShapeDown() const { return m_tools.IsButtonDown(kCmdOverlayOpenFreeShape); }
  BOOL IsClosedArrowDown() const { return m_tools.IsButtonDown(kCmdOverlayClosedArrow); }
  BOOL IsOpenArrowDown() const { return m_tools.IsButtonDown(kCmdOverlayOpenArrow); }
  BOOL IsEllipseDown() const { return m_tools.IsButtonDown(kCmdOverlayEllipse); }
  BOOL IsCircleDown() const { return m_tools.IsButtonDown(kCmdOverlayCircle); }
  BOOL IsRectangleDown() const { return m_tools.IsButtonDown(kCmdOverlayRectangle); }
  BOOL IsScaleBarDown() const { return m_tools.IsButtonDown(kCmdOverlayScaleBar); }
  BOOL IsPaletteDown() const { return m_tools.IsButtonDown(kCmdOverlayPalette); }
  void SetMeasureDown(BOOL down) { m_tools.PressButton(kCmdOverlayMeasure, down); }
  BOOL IsMeasureDown() const { return m_tools.IsButtonDown(kCmdOverlayMeasure); }
  BOOL IsMultiDrawDown() const { return m_tools.IsButtonDown(kCmdOverlayMultiDraw); }

  // Widths 1 to 6 press their button; any other value releases them all.
  void SetLineWidth(int width);
  int GetLineWidth() const { return m_lineWidth; }
  COLORREF GetOverlayColor() const { return m_colors.GetSelectedColor(); }
  void SetOverlayColor(COLORREF color) { m_colors.SelectColor(color); }
  BOOL IsOverlayShown() const { return !m_tools.GetDownFlag(kCmdOverlayHide); }
  void SetOverlayShown(BOOL shown);

  void EnableCutRoi(BOOL on) { m_regions.EnableButton(kCmdOverlayCutRoi, on); }
  void EnableCopyRoi(BOOL on) { m_regions.EnableButton(kCmdOverlayCopyRoi, on); }
  void EnablePasteRoi(BOOL on) { m_regions.EnableButton(kCmdOverlayPasteRoi, on); }
  void EnableUndoPaste(BOOL on) { m_regions.EnableButton(kCmdOverlayUndoPaste, on); }
  void EnableExtractRegion(BOOL on) { m_extract.EnableButton(kCmdOverlayExtractRegion, on); }

  void SetTextFont(const LOGFONTA& font) { m_font = font; }
  const LOGFONTA& GetTextFont() const { return m_font; }
  // The running dialog's text, else the stored text.
  BOOL GetText(CSafeString& text) const;
  // Only while the text dialog runs.
  void SetText(const char* text);
  void NotifyTextChanged();
  // The text dialog while the text tool runs, else null.
  COverlayTextDialog* GetTextDialog() const { return m_textDialog.get(); }

  CWnd* GetOwnerWindow() override { return this; }
  CWnd* GetNotifyWindow() override { return m_helper.GetNotifyWindow(); }

  CKqvToolbarControl m_tools, m_widths, m_regions, m_extract;
  CColorSelectWindow m_colors;
  CBarTitle m_title{"Overlay"};
  RECT m_toolsRect{}, m_widthsRect{}, m_regionsRect{}, m_extractRect{}, m_colorsRect{};

 protected:
  void OnTextTool();
  void OnHide();
  void OnMultiDraw();
  void OnWidth(UINT id);
  void OnColorChosen();
  DECLARE_MESSAGE_MAP()

 private:
  int m_lineWidth = 1;
  LOGFONTA m_font{};
  CSafeString m_text;
  std::unique_ptr<COverlayTextDialog> m_textDialog;
};
