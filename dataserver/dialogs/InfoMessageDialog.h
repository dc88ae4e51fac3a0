#pragma once
// CInfoMessageDialog: a small dialog that shows an information text and
// ends itself as soon as CheckDone, asked every 100 ms, gives a result; the
// session's waiting dialogs derive from it. OK ends it at once with IDOK.
//
// A server that registers its own dialog framework ids gets its own
// template, text area and icon while its resource module is current when the
// dialog is made.
//
// Made, shown and destroyed by the caller on the window thread.
#include "dataserver/dialogs/DialogFrameworkIds.h"
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/foundation/SafeString.h"

inline constexpr UINT kInfoMessageTemplate = DialogFrameworkIds{}.infoTemplate;  // the data server's

class CInfoMessageDialog : public CExtendedDialog {
 public:
  // With the ids of the current resource module.
  CInfoMessageDialog();
  CInfoMessageDialog(const DialogFrameworkIds& ids, HINSTANCE iconModule);

  // IDOK, what CheckDone returned, or 0 when the dialog could not lay
  // itself out or the text is null.
  int Show(const char* text);

  // 0 while waiting, else the result the dialog ends with.
  virtual int CheckDone() { return 0; }

  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  const RECT& TextRect() const { return m_textRect; }

 protected:
  int m_fontHeight = 16;  // pixels; derived dialogs use the dialog base unit's

 private:
  HFONT MakeFont() const;
  void Paint();
  void StopTimer();

  DialogFrameworkIds m_ids;
  HINSTANCE m_iconModule;
  CSafeString m_text;
  RECT m_textRect{};
  UINT_PTR m_timerId = 0;
};
