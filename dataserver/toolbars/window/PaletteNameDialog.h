#pragma once
// CPaletteNameDialog ("Add Palette to List", template 3030): asks for the
// name under which the current palette is kept in the palette folder.
// Modal; the name is taken when the field loses the focus and on OK.
// Owned by the colour palette window for one run; UI thread only.
#include "dataserver/dialogs/ExtendedDialog.h"

class CPaletteNameDialog : public CExtendedDialog {
 public:
  enum : int { kNameEdit = 2445 };
  explicit CPaletteNameDialog(CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  CSafeString m_name;
};
