/*
 * Edits the name, category and comment held in a parameter object that belongs to the caller.
 * Opening copies the three texts into the controls; OK reads all of them before storing the first,
 * so a failed read changes nothing. The name is tested after storing, and the dialog stays open
 * while it is empty.
 */
#include "fcs/display/ui/SaveMethodDialog.h"

#include <string>

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int kNameEdit = 1794, kCategoryEdit = 1796, kCommentEdit = 1798;
// Applied to name and category only; the comment field gets no limit here.
constexpr int kTextLimit = 255;
constexpr DWORD kMsgDialogError = kCategoryInternal | IDS_FCS_SAVE_DIALOG_ERROR;
constexpr DWORD kMsgNoName = kCategoryUserInput | IDS_FCS_NO_METHOD_NAME;

bool ReadEdit(HWND dialog, int id, std::string& text) {
  const int length = GetWindowTextLengthA(GetDlgItem(dialog, id));
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  // GetDlgItemTextA returns 0 both for empty text and for failure. The length is therefore tested
  // first, and an empty field counts as read.
  if (length > 0 && ::GetDlgItemTextA(dialog, id, buffer.data(), length + 1) <= 0) return false;
  text.assign(buffer.c_str());
  return true;
}

std::string Trimmed(const std::string& text) {
  const char* blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  // Blank text must end here, since the subtraction below needs a real position. For "  My method
  // " the positions 2 and 10 give 9 characters.
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

CSaveMethodDialog::CSaveMethodDialog(CFcsMeasureParameters* parameters, CWnd* parent)
    : CExtendedDialog(IDD_FCS_SAVE_METHOD, parent), m_parameters(parameters) {}

INT_PTR CSaveMethodDialog::DoModal() {
  CFcsModuleResources resources;
  return CExtendedDialog::DoModal();
}

BOOL CSaveMethodDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  // Without parameters the dialog stays open after the report, and OK then does nothing.
  if (!m_parameters) {
    ReportMessage(kMsgDialogError);
    return TRUE;
  }
  ::SendDlgItemMessageA(m_hWnd, kNameEdit, EM_LIMITTEXT, kTextLimit, 0);
  ::SendDlgItemMessageA(m_hWnd, kCategoryEdit, EM_LIMITTEXT, kTextLimit, 0);
  if (!::SetDlgItemTextA(m_hWnd, kNameEdit, m_parameters->GetMethodNameText()) ||
      !::SetDlgItemTextA(m_hWnd, kCategoryEdit, m_parameters->MethodCategory) ||
      !::SetDlgItemTextA(m_hWnd, kCommentEdit, m_parameters->MethodComment))
    ReportMessage(kMsgFcsLowOnMemory);
  return TRUE;
}

void CSaveMethodDialog::OnOK() {
  if (!m_parameters) return;
  std::string name, category, comment;
  if (!ReadEdit(m_hWnd, kNameEdit, name) || !ReadEdit(m_hWnd, kCategoryEdit, category) ||
      !ReadEdit(m_hWnd, kCommentEdit, comment)) {
    ReportMessage(kMsgFcsLowOnMemory);
    return;
  }
  // The comment and the category are taken as typed.
  name = Trimmed(name);
  // Storing stops at the first failure, so the texts before it are already changed when the
  // message appears.
  if (!m_parameters->SetMethodName(name.c_str()) || !m_parameters->MethodComment.Assign(comment.c_str()) ||
      !m_parameters->MethodCategory.Assign(category.c_str())) {
    ReportMessage(kMsgFcsLowOnMemory);
    return;
  }
  // Checked on the trimmed name, so a name of blanks is refused too. By now the texts, including
  // the empty name, are in the parameters.
  if (name.empty()) {
    ReportMessage(kMsgNoName);
    return;
  }
  CExtendedDialog::OnOK();
}
