#pragma once
// CRoiEditorDialog: the region editor ("Edit ROI" / "Bleach Regions"): the
// scan or bleach regions of the next acquisition as a table of six rows
// with a scroll bar, drawing tools, region colour and line width, and the
// region lists of the ROIS folder (load, add, remove).
//
// It is the editor end of the overlay-edit pipe: down calls go to the
// session's end (link B), the views' notifications come up to it while its
// window exists. Slice indices are shown one-based.
//
// Owner: the session root, which creates it once and keeps it; its window
// lives from Show to Close. UI thread only.
#include <memory>
#include <string>

#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/toolbars/tools/RoiEditorOwner.h"
#include "dataserver/toolbars/tools/RoiListCatalogue.h"

class CVectorOverlay;
class CRoiColorPopup;
class CLineWidthPopup;
class CRoiEditorDialog;

// The colour and line-width buttons: a press opens the popup at once, so
// that a choice is one press, drag and release into the popup.
class CRoiPopupButton : public CWnd {
 public:
  BOOL Subclass(CRoiEditorDialog* editor, int id);
  // Gives the button its own procedure back.
  void Unsubclass();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CRoiEditorDialog* m_editor = nullptr;
};

class CRoiEditorDialog : public CExtendedDialog, public IOverlayEditPipe {
 public:
  static constexpr char kSection[] = "RoiEditorFlags";
  static constexpr char kPositionSection[] = "RoiEditor";

  CRoiEditorDialog();
  ~CRoiEditorDialog() override;

  // Shows the editor for the scan regions (bleach FALSE) or the bleach
  // regions of one bleach index; TRUE when the window is shown.
  BOOL Show(IRoiEditorOwner* owner, BOOL bleach, LONG bleachIndex);
  // The overlay being edited; null without an owner or scan recording.
  CVectorOverlay* GetOverlay() const;

  int GetTopRow() const { return m_topRow; }
  int GetCurrentTool() const { return m_currentTool; }
  COLORREF GetColor() const { return m_color; }
  int GetLineWidth() const { return m_lineWidth; }
  BOOL IsModified() const { return m_modified; }
  int GetSelectedList() const { return m_selectedList; }
  const CRoiListCatalogue& Catalogue() const { return m_catalogue; }
  CRoiColorPopup* GetColorPopup() const { return m_colorPopup.get(); }
  CLineWidthPopup* GetLineWidthPopup() const { return m_widthPopup.get(); }
  // The bitmap resource a tool button shows; 0 for the other buttons.
  static int ToolPicture(int controlId);

  // Pipe: up calls from the views.
  LinkResult OnViewDetaching() override;
  LinkResult OnViewChanged() override;
  LinkResult OnViewAttached() override;
  LinkResult OnMouseModeChanged() override;
  LinkResult OnOverlayChanged() override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnVScroll(UINT code, UINT position, CWnd* control) override;
  void OnCancel() override;
  void PostNcDestroy() override {}

 private:
  friend class CRoiPopupButton;
  // A press on the colour or line-width button.
  void OnPopupButtonPressed(int id);
  void SetTitle();
  void UpdateScrollRange();
  void RefreshTable();
  void UpdateLayout();
  void UpdateButtons();
  void ApplyTypedValue(int editId);
  void OnRowCheck(int row);
  void OnTool(int id);
  void OnDelete();
  void SetNextElementColor();
  void ApplyColor();
  void ApplyLineWidth(int width);
  void OpenColorPopup();
  void OpenLineWidthPopup();
  void OnSetSlice(bool start);
  void OnFitFrame();
  void OnLimitedZ();
  void FillListBox();
  void LoadSelectedList();
  BOOL SaveList();
  void RemoveList();
  void DrawOwnerButton(const DRAWITEMSTRUCT& draw);
  bool IsScanMode() const { return !m_bleach; }
  bool LimitedZ() const { return m_limitedZ != FALSE; }

  IRoiEditorOwner* m_owner = nullptr;
  BOOL m_bleach = FALSE;
  LONG m_bleachIndex = 0;
  int m_currentTool = 0;
  COLORREF m_color;
  int m_lineWidth;
  BOOL m_fitFrame;
  BOOL m_limitedZ;
  BOOL m_modified = FALSE;
  int m_lastCount = -1;
  int m_topRow = 0;
  int m_selectedList = -1;
  CRoiListCatalogue m_catalogue;
  double m_values[6][6] = {};  // per row: centre x, centre y, width, height, start z, end z
  bool m_applying = false;
  RECT m_rowArea{};       // the value fields of row 0 as the template places them
  int m_fieldHeight = 0;  // pixels
  std::unique_ptr<CRoiColorPopup> m_colorPopup;
  std::unique_ptr<CLineWidthPopup> m_widthPopup;
  CRoiPopupButton m_colorButton, m_widthButton;
};
