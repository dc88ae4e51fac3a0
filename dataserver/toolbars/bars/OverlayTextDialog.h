#pragma once
// COverlayTextDialog ("Text"): the dialog of the overlay text tool. While
// it runs modally every change of the text and every close of the font
// dialog is posted at once to the owner as WM_COMMAND 3121 (EN_CHANGE for the
// text, 0 for the font), so that the text element follows the typing. It
// places itself beside the image window so as not to cover the image.
//
// Created by its owner for one run of the text tool and deleted after it;
// the owner writes the font field before the run and reads it when told.
// UI thread only.
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/toolbars/bars/OverlayTextOwner.h"
#include "platform/win/gdi/GdiTypes.h"

enum : int {
  kOverlayTextDialogId = 3121,
  kOverlayFontDialogTemplateId = 3058,
  kOverlayTextEditId = 2441,
  kOverlayTextFontButtonId = 2442,
};

// Rows below the frame's top when the dialog sits right of the frame (pixels).
inline constexpr int kOverlayTextRightDrop = 180;

class COverlayTextDialog : public CExtendedDialog {
 public:
  explicit COverlayTextDialog(COverlayTextOwner* owner);

  void SetText(const char* text);
  BOOL GetText(CSafeString& text) const;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Where the dialog goes for a frame rectangle, the dialog's rectangle and
  // the screen (all screen coordinates).
  static RECT PlaceBeside(const RECT& frame, const RECT& dialog, const RECT& screen);

  LOGFONTA m_font{};

 private:
  void ShowText();
  void OnTextChanged();
  void OnFont();
  void PostToOwner(int code);

  COverlayTextOwner* m_owner;
  CSafeString m_text;
  bool m_showingText = false;
};
