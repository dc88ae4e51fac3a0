#pragma once
// CDatabaseRecordsetDialogBar: the record bar of a database window, docked
// at its top edge: "Recordset", a number box and "of N", and in form mode
// with two or more records the first/previous buttons, a slider and the
// next/last buttons. Number box and slider share one bound record number
// (1-based, 0 without records); a change of either, and every navigation
// button, reaches the document, which selects that record.
// Owner: the database document (deleted by it); main thread only.
#include "dataserver/dialogs/ExtendedDialogBar.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "platform/afx/Edit.h"
#include "platform/afx/SliderCtrl.h"

enum : UINT {
  kCmdRecordNumber = 1617,
  kCmdRecordSlider = 1618,
  kCmdRecordLast = 1638,
  kCmdRecordFirst = 1639,
  kCmdRecordPrevious = 1640,
  kCmdRecordNext = 1642,
};

class CDatabaseRecordsetDialogBar : public CExtendedDialogBar {
  DECLARE_DYNCREATE(CDatabaseRecordsetDialogBar)
 public:
  static constexpr UINT kBarId = 0xE812;
  enum Item { kLabel, kNumber, kCount, kFirstToolbar, kSlider, kSecondToolbar, kItemCount };

  CDatabaseRecordsetDialogBar() = default;
  ~CDatabaseRecordsetDialogBar() override;

  // A visible bar for the frame (the document docks it at the top); FALSE when a part cannot be made.
  BOOL CreateBar(CWnd* frame);
  void SetRecordNumber(int index);
  int GetRecordIndex() const { return m_number > 0 ? static_cast<int>(m_number) - 1 : 0; }
  double GetRecordNumber() const { return m_number; }
  void SetRecordCount(int count);
  int GetRecordCount() const { return m_count; }
  void SetFormLayout(BOOL form);
  BOOL IsFormLayout() const { return m_formLayout; }
  // Rectangles of the last layout, in the bar's client coordinates.
  RECT GetItemRect(Item item) const { return m_items[item]; }

  CSize CalcLayout(int width, int height) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

 private:
  void Navigate(UINT command);
  void ShowNumber();
  void PlaceItems();
  void Paint();
  std::string CountText() const;

  CKqvToolbarControl m_first, m_second;
  CSliderCtrl m_slider;
  CEdit m_edit;
  double m_number = 0;
  int m_count = 0;
  BOOL m_formLayout = FALSE;
  CWnd* m_frame = nullptr;
  RECT m_items[kItemCount] = {};
};
