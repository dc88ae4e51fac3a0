/*
 * Lists the attenuator channels that offer a choice of laser lines and lets a double click step a
 * channel to its next line. Refresh asks the hardware and fills rows_ and indexes_ side by side,
 * so entry n of both belongs to list row n; SwitchRow uses that pairing to get from a row back to
 * its channel. The window is created inside the constructor and deletes itself in PostNcDestroy,
 * so the object has to live on the heap.
 */
#include "automation/tools/AOTFSelectDlg.h"

#include "automation/VobrinResource.h"
#include "automation/hardware/KetraLaserLines.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

CAOTFSelectDlg::CAOTFSelectDlg(CKetraLaserLines* lines, std::function<void()> onGone)
    : CKqvNonModalDialog(IDD_AOTFSELECT, nullptr), lines_(lines), onGone_(std::move(onGone)) {
  CreateModeless();
}

BOOL CAOTFSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  Refresh();
  return TRUE;
}

void CAOTFSelectDlg::Refresh() {
  rows_.clear();
  indexes_.clear();
  const LONG count = lines_ ? lines_->GetCount() : 0;
  for (LONG index = 0; index < count; ++index) {
    const LONG choices = lines_->GetWavelengthsPerIndex(index);
    // A channel with one line or none has nothing to switch and gets no row, so row numbers and
    // channel indexes can differ.
    if (choices <= 1) continue;
    CString row;
    row.Format("Channel %ld: %ld nm", index + 1, lines_->GetWavelengthFromIndex(index));
    for (LONG i = 0; i < choices; ++i) {
      CString choice;
      choice.Format(i == 0 ? " (%ld" : "/%ld", lines_->GetWavelengthFromIndexIndex(index, i));
      row += choice;
    }
    row += ")";
    rows_.push_back(row.str());
    indexes_.push_back(index);
  }
  // The two vectors are already rebuilt here, so Rows() and SwitchRow work on current data even
  // without a window.
  if (!m_hWnd) return;
  ::SendDlgItemMessageA(m_hWnd, IDC_AOTF_LIST, LB_RESETCONTENT, 0, 0);
  for (const std::string& row : rows_)
    ::SendDlgItemMessageA(m_hWnd, IDC_AOTF_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
}

BOOL CAOTFSelectDlg::SwitchRow(int row) {
  if (!lines_ || row < 0 || row >= static_cast<int>(indexes_.size())) return FALSE;
  const LONG index = indexes_[static_cast<size_t>(row)];
  const LONG choices = lines_->GetWavelengthsPerIndex(index);
  const LONG now = lines_->GetWavelengthFromIndex(index);
  // The first line is the default, which makes the last one wrap round: with 458/488/514, a
  // present 488 gives 514, while 514 is not among the compared entries and gives 458.
  LONG next = lines_->GetWavelengthFromIndexIndex(index, 0);
  for (LONG i = 0; i + 1 < choices; ++i)
    if (lines_->GetWavelengthFromIndexIndex(index, i) == now) next = lines_->GetWavelengthFromIndexIndex(index, i + 1);
  const BOOL switched = lines_->SwitchWavelengthFromIndex(index, next);
  Refresh();
  return switched;
}

BOOL CAOTFSelectDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_AOTF_LIST && HIWORD(wParam) == LBN_DBLCLK) {
    // LB_GETCURSEL answers -1 when nothing is selected, which SwitchRow refuses as a negative row.
    SwitchRow(static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_AOTF_LIST, LB_GETCURSEL, 0, 0)));
    return TRUE;
  }
  return CKqvNonModalDialog::OnCommand(wParam, lParam);
}

void CAOTFSelectDlg::PostNcDestroy() {
  // The callback runs before the delete, because onGone_ is destroyed together with the object.
  if (onGone_) onGone_();
  delete this;
}
