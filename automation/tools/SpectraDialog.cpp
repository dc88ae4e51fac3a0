/*
 * Turns one track of the recording into text lines with a colour per line and shows them in an
 * owner-drawn list box. Fill does the collecting: it runs when the dialog is initialised and again
 * when SetDisplayTrack gets a different order. The list box then asks for its rows through
 * WM_DRAWITEM, and DrawLine paints them from the two vectors, using the row number as the index.
 */
#include "automation/tools/SpectraDialog.h"

#include "automation/VobrinResource.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTrack.h"
#include "automation/tools/Tools.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

CSpectraDialog::CSpectraDialog(HWND parent, CDarvoRecording* recording, std::function<void()> onGone)
    : CKqvNonModalDialog(IDD_SPECTRA, parent), recording_(recording), onGone_(std::move(onGone)) {
  // The window is made last because OnInitDialog calls Fill, which needs recording_ and the
  // vectors in place.
  CreateModeless();
}

BOOL CSpectraDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  Fill();
  return TRUE;
}

void CSpectraDialog::SetDisplayTrack(LONG multiplexOrder) {
  // Asking for the order already shown does not read the track again, so changes made to its
  // channels since then stay unseen.
  if (multiplexOrder == order_) return;
  order_ = multiplexOrder;
  Fill();
}

void CSpectraDialog::Fill() {
  // Both vectors are emptied together and grow in pairs below; DrawLine checks the index against
  // lines_ alone before it reads colours_.
  lines_.clear();
  colours_.clear();
  // This title stays when there is no connected recording, no track of that order or the attach
  // fails.
  CString title = "No track";
  CDarvoTrack track;
  BOOL found = FALSE;
  if (recording_ && recording_->IsConnected()) {
    IDispatch* dispatch = recording_->GetTrackByMultiplexOrder(order_, &found);
    if (found && track.Attach(recording_->GetOwner(), dispatch)) {
      title = track.GetName();
      for (LONG i = 0; i < track.GetIlluminationChannelCount(); ++i) {
        CDarvoIlluminationChannel light;
        // The attach has to succeed before GetAcquire is asked; lasers that are not acquiring get
        // no line.
        if (!light.Attach(track.GetOwner(), track.GetIlluminationChannelByIndex(i)) || !light.GetAcquire()) continue;
        CString line;
        line.Format("%ld nm", light.GetWavelength());
        lines_.push_back(line.str());
        colours_.push_back(CTools::ColorFromWavelength(light.GetWavelength()));
      }
      for (LONG i = 0; i < track.GetDetectionChannelCount(); ++i) {
        CDarvoDetectionChannel channel;
        if (!channel.Attach(track.GetOwner(), track.GetDetectionChannelByIndex(i), &track) || !channel.GetAcquire())
          continue;
        CString line;
        // The casts cut off fractions, so a start of 505.7 is shown as 505.
        const LONG from = static_cast<LONG>(channel.GetZovWavelengthStart1());
        const LONG to = static_cast<LONG>(channel.GetZovWavelengthEnd1());
        line.Format("%s %ld-%ld nm", static_cast<LPCSTR>(channel.GetName()), from, to);
        lines_.push_back(line.str());
        // The colour is that of the middle of the range in whole nanometres: 505 to 530 gives 1035
        // / 2 = 517.
        colours_.push_back(CTools::ColorFromWavelength((from + to) / 2));
      }
    }
  }
  // Without a window the vectors are still filled, so Lines() and Colours() answer for the chosen
  // track.
  if (!m_hWnd) return;
  ::SetDlgItemTextA(m_hWnd, IDC_SPECTRA_TRACK, title);
  ::SendDlgItemMessageA(m_hWnd, IDC_SPECTRA_LIST, LB_RESETCONTENT, 0, 0);
  // Rows have to stand in the order of lines_, since DrawLine finds text and colour by row number.
  for (const std::string& line : lines_)
    ::SendDlgItemMessageA(m_hWnd, IDC_SPECTRA_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

LRESULT CSpectraDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item && item->CtlType == ODT_LISTBOX && item->CtlID == IDC_SPECTRA_LIST) {
      DrawLine(*item);
      return TRUE;
    }
  }
  return CKqvNonModalDialog::WindowProc(message, wParam, lParam);
}

// A line's text in its wavelength's colour, on the highlight when selected.
void CSpectraDialog::DrawLine(const DRAWITEMSTRUCT& item) const {
  RECT row = item.rcItem;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  ::FillRect(item.hDC, &row, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // An empty list box can ask for item -1, which as an unsigned number is beyond the size; just
  // the background is painted then.
  if (item.itemID >= lines_.size()) return;
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(item.hwndItem, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? ::SelectObject(item.hDC, font) : nullptr;
  ::SetBkMode(item.hDC, TRANSPARENT);
  ::SetTextColor(item.hDC, static_cast<COLORREF>(colours_[item.itemID]));
  row.left += 2;
  ::DrawTextA(item.hDC, lines_[item.itemID].c_str(), -1, &row, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  // The device context is the list box's own, so its former font is put back.
  if (old) ::SelectObject(item.hDC, old);
}

void CSpectraDialog::PostNcDestroy() {
  if (onGone_) onGone_();
  delete this;
}
