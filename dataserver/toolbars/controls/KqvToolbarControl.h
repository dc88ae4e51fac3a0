#pragma once
// CKqvToolbarControl: the data server's button strip. A child window of the
// bar or view that creates it (its owner); it lays its buttons out in a
// grid that stretches with the window, draws them itself, shows tooltips and
// posts a click as WM_COMMAND (the button's command id, its own window) to
// its owner. Buttons are push buttons, toggles, radio-group members,
// separators and buttons that open a popup palette.
//
// Owned by its owner window's object; it owns its button records and popup
// objects and deletes them in its destructor. UI thread only; no locks.
#include <vector>

#include "dataserver/toolbars/controls/KqvToolbarPopup.h"
#include "dataserver/toolbars/controls/ToolbarButton.h"
#include "platform/afx/Wnd.h"

class CKqvToolbarControl : public CWnd {
  DECLARE_DYNCREATE(CKqvToolbarControl)
 public:
  CKqvToolbarControl() = default;
  ~CKqvToolbarControl() override;

  // One button for CreateInWindow: command id, bitmap resource id, string
  // resource id (0 none each), style, initial state.
  struct ButtonSpec {
    int commandId, bitmapId, stringId, style, state;
  };
  // Creates the control as a visible child of the owner (rect null: 0,0,10,10)
  // and appends the buttons; a bar owner forwards their commands.
  BOOL CreateInWindow(CWnd* owner, const RECT* rect, int count, const ButtonSpec* buttons);
  BOOL AddButton(int commandId, int bitmapId, int stringId, int style, int state);
  BOOL AddButtonFromHandle(int commandId, HBITMAP bitmap, const char* text, int style, int state);
  // A button that shows the module's picture alone; `standIn` is its text
  // only where the module lacks that picture.
  BOOL AddPictureButton(int commandId, int bitmapId, const char* standIn, int style, int state);
  // A button that shows a picture (its popup's choice, say) drops its
  // stand-in caption; one without a picture keeps it.
  void ShowPictureAlone(int commandId);
  BOOL SetLayout(int rows, int columns, BOOL columnFirst);
  BOOL CalcSize(RECT* out);
  BOOL MoveTo(const RECT& rect, BOOL show);

  BOOL PressButton(int commandId, BOOL down);
  BOOL PressButtonAt(int index, BOOL down);
  BOOL IsButtonDown(int commandId) const;
  BOOL GetDownFlag(int commandId) const;
  BOOL IsButtonEnabled(int commandId) const;
  BOOL EnableButton(int commandId, BOOL enable);
  // With update the toolbar is laid out again and every button redrawn, or
  // with SetRepaintChangedOnly only the places of the buttons that moved,
  // appeared or went (the FCS bars' way).
  BOOL ShowButton(int commandId, BOOL show, BOOL update);
  void SetRepaintChangedOnly(BOOL only) { m_repaintChangedOnly = only; }
  int GetGroupDownId(int commandId) const;
  int GetGroupDownIndex(int commandId) const;
  void RemoveAllButtons();
  void ReleaseAllButtons();
  void ReleaseRadioButtons();
  BOOL SetButtonText(int commandId, const char* text);
  BOOL SetButtonTextFromResource(int commandId, int stringId);
  BOOL SetButtonBitmap(int commandId, HBITMAP bitmap);
  BOOL SetButtonBitmapFromResource(int commandId, int bitmapId);
  BOOL SetButtonColorSwatch(int commandId, const RECT& rect, COLORREF color, BOOL off);
  BOOL SetButtonPushed(int commandId, BOOL pushed);
  BOOL SetFireOnPress(int commandId, BOOL fire);
  BOOL SetDitherWhenDown(int commandId, BOOL dither);
  BOOL GetButtonRect(int index, RECT* out) const;
  BOOL GetButtonRectById(int commandId, RECT* out) const;
  int GetVisibleCount() const;
  int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
  CToolbarButton* GetButton(int index) const;

  CKqvToolbarPopup* GetPopup(int commandId);
  BOOL AddPopupItem(int commandId, int itemId, int bitmapId, int stringId);
  BOOL AddPopupItemFromHandle(int commandId, int itemId, HBITMAP bitmap, const char* text);
  BOOL AddPopupColorItem(int commandId, int itemId, int width, int height, COLORREF color, BOOL off);
  BOOL ClearPopupItems(int commandId);
  BOOL SetPopupLayout(int commandId, int rows, int columns, BOOL columnFirst);
  BOOL SetPopupBorder(int commandId, int border);
  BOOL SetPopupMinCellSize(int commandId, int width, int height);
  BOOL SetPopupUpdatesImage(int commandId, BOOL follows);
  BOOL SetPopupUpdatesText(int commandId, BOOL follows);
  BOOL SelectPopupItemById(int commandId, int itemId);
  BOOL SelectPopupItemByIndex(int commandId, int index);
  BOOL SelectPopupItemByValue(int commandId, int value);
  int GetPopupSelectedId(int commandId);
  int GetPopupSelectedIndex(int commandId);
  int GetPopupSelectedValue(int commandId);

  // Draws every face and the background outside them into the context.
  void PaintInto(HDC dc);

  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  // Answers the button query (interfaces/dataserver/ToolbarButtonQuery.h).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The button under the point: its command id, its tip (the text after the
  // line break of the string numbered like the id) in info->lpszText as a
  // malloc copy the caller frees; 0 for no button, -1 for no tip.
  INT_PTR OnToolHitTest(POINT point, TOOLINFOA* info) const override;

  // Index of the pressed button (mouse down or popup open); -1 none.
  int m_pressedIndex = -1;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnSize(UINT type, int cx, int cy);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  int IndexOf(int commandId) const;
  CKqvToolbarPopup* ExistingPopup(int commandId) const;
  CKqvToolbarPopup* PopupAt(int index) const;
  BOOL AppendButton(CToolbarButton* button);
  void Relayout();
  void RelayoutIn(const RECT& client);
  void RedrawButton(int index);
  void RedrawAll();
  void PostToOwner(int commandId);
  // Releases the down members of index's group (not index itself), each
  // redrawn; FALSE when a separator or empty slot ends the scan and
  // `separatorFails` is set.
  BOOL ReleaseGroupOf(int index, bool separatorFails);
  // Makes a radio member down or flips a toggle (after a click).
  void ApplyClick(int index);
  void ApplySelection(int index);

  std::vector<CToolbarButton*> m_buttons;
  BOOL m_repaintChangedOnly = FALSE;
  std::vector<CKqvToolbarPopup*> m_popups;
  CWnd* m_owner = nullptr;
  int m_rows = 0, m_columns = 0;
  BOOL m_columnFirst = TRUE;
};
