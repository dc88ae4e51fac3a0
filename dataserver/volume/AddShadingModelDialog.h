#pragma once
// CAddShadingModelDialog ("Add Shading Model to List"): asks for the name
// under which the working shading model is added to the list. Modal; the
// name is taken when the field loses the focus and on OK.
// Owned by the 3D rendering window for one run; UI thread only.
#include "dataserver/dialogs/ExtendedDialog.h"

enum : UINT { kAddShadingModelTemplate = 3032 };
enum : int { kShadingModelNameEdit = 2684 };

class CAddShadingModelDialog : public CExtendedDialog {
 public:
  explicit CAddShadingModelDialog(CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  CSafeString m_name;
};
