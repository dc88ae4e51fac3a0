/*
 * Runs the file dialog with the row choice as extra radio buttons. RunExportDialog loads the last
 * choice from the profile into the dialog, whose OnCommand keeps it up to date, and afterwards
 * passes it back and stores it.
 */
#include "fcs/display/ui/ExportFcsDialog.h"

#include "dataserver/dialogs/ImageFileDialog.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsMessages.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

namespace {

constexpr const char* kSection = "ExportFcs";
constexpr int kSelectedRows = 1687, kCurrentRow = 1698, kAllRows = 1675;

class CExportFcsDialog : public CImageFileDialog {
 public:
  explicit CExportFcsDialog(const char* fileName)
      : CImageFileDialog(FALSE, nullptr, fileName, 0, "All Files|*.*|JCAMP-DX Files (*.jdx)|*.jdx||") {
    Flags() |= OFN_HIDEREADONLY;
    SetResources(YREL_THIS_MODULE());
    SetTemplate(IDD_FCS_EXPORT);
  }
  // At most one is set by a click; both 0 mean all rows.
  int selected = 0, current = 0;

 protected:
  BOOL OnInitDialog() override {
    // selected is tested first and so wins if the profile holds 1 for both.
    const int button = selected == 1 ? kSelectedRows : current == 1 ? kCurrentRow : kAllRows;
    ::CheckRadioButton(GetChildWindow(), kSelectedRows, kAllRows, button);
    return TRUE;
  }
  // Only clicks on the three buttons are handled; FALSE leaves the rest to others.
  BOOL OnCommand(int id, int code) override {
    if (code != BN_CLICKED) return FALSE;
    if (id == kSelectedRows) selected = 1, current = 0;
    else if (id == kCurrentRow) selected = 0, current = 1;
    else if (id == kAllRows) selected = 0, current = 0;
    else return FALSE;
    return TRUE;
  }
};

}  // namespace

BOOL RunExportDialog(CSafeString& fileName, int& selected, int& current) {
  CSafeString title;
  if (!title.LoadString(IDS_FCS_EXPORT_TITLE) || title.IsEmpty()) {
    ReportMessage(kMsgFcsLowOnMemory);
    return FALSE;
  }
  CFcsModuleResources resources;
  CExportFcsDialog dialog(fileName);
  dialog.SetTitle(title);
  dialog.selected = GetProfileLong(kSection, "Selected", 0, 0, 1);
  dialog.current = GetProfileLong(kSection, "Current", 0, 0, 1);
  const INT_PTR result = dialog.DoModal();
  // The choice is returned and stored after Cancel too, whereas fileName changes only after OK.
  selected = dialog.selected;
  current = dialog.current;
  WriteProfileLong(kSection, "Selected", selected);
  WriteProfileLong(kSection, "Current", current);
  if (result != IDOK) return FALSE;
  if (!fileName.Assign(dialog.GetPathName().c_str())) {
    ReportMessage(kMsgFcsLowOnMemory);
    return FALSE;
  }
  return TRUE;
}
