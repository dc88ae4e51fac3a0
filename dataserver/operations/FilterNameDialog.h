#pragma once
// CFilterNameDialog: "Add Filter to List", the modal question for the name
// of a new named kernel. The name is the text of its edit field when the
// field last lost the focus; empty until then. Owned by its caller.
#include <string>

#include "dataserver/dialogs/ExtendedDialog.h"

class CFilterNameDialog : public CExtendedDialog {
  DECLARE_DYNAMIC(CFilterNameDialog)
 public:
  static constexpr UINT kTemplate = 3028;
  static constexpr int kNameEdit = 1844;

  explicit CFilterNameDialog(CWnd* parent);

  const std::string& GetName() const { return m_name; }
  BOOL HasName() const { return m_entered; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  std::string m_name;
  BOOL m_entered = FALSE;
};
