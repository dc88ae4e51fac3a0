/*
 * Lets the user shift selected channels of one image and writes the result back into the same
 * recording. The two shifts are bound to m_parameters as numbers, while the channel choice goes
 * there through the check boxes in OnCommand; either kind of change asks for a new preview.
 * LayoutChannelChecks fits the boxes and the window to the current source, once at the end of
 * OnInitDialog and again whenever source 1 changes. Calculate and CalculatePreview both end in the
 * session's StartChannelShift.
 */
#include "dataserver/operations/PixelShiftDialog.h"

#include <algorithm>
#include <string>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/CalculationOperations.h"
#include "dataserver/operations/CalculationTemplates.h"
#include "dataserver/operations/OperationMessages.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNAMIC(CPixelShiftDialog, CCalculationDialog)

namespace {

// Images with more than one sample per line, line and channel that are
// neither spectral nor mean-of-regions data.
class CShiftSourceList : public CCalculationSourceList {
 public:
  BOOL AcceptRecording(CRecordingDocument* recording) override {
    if (!recording || recording->IsSpectral() || recording->IsMeanOfRoiScan()) return FALSE;
    CImageDataStore* store = recording->PeekMainStore();
    if (!store || !store->HasData()) return FALSE;
    const CImageGeometry g = store->GetGeometry();
    // Needs at least two of each: an image of 512 x 512 samples with one channel is refused.
    return g.m_nSamples > 1 && g.m_nLines > 1 && g.m_nChannels > 1;
  }
};

// Builds the two shift rows and then the given number of check boxes, four to a row. Box 5 gets id
// 2485 and lands in the second column and second row: x is 12 + 1 * 68 = 80, the offset 46 + 1 *
// 12 = 58. The boxes start without text; LayoutChannelChecks names them later.
std::string Body(int checks) {
  std::string body;
  body += "    LTEXT \"Horizontal :\", -1, 12, @+2, 45, 8\n";
  body += "    CONTROL \"\", 2470, \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 60, @+0, 120, 12\n";
  body += "    EDITTEXT 2471, 185, @+0, 30, 12, ES_AUTOHSCROLL\n";
  body += "    CONTROL \"\", 2472, \"msctls_updown32\", UDS_ARROWKEYS, 216, @+0, 10, 12\n";
  body += "    LTEXT \"Vertical :\", -1, 12, @+18, 45, 8\n";
  body += "    CONTROL \"\", 2473, \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 60, @+16, 120, 12\n";
  body += "    EDITTEXT 2474, 185, @+16, 30, 12, ES_AUTOHSCROLL\n";
  body += "    CONTROL \"\", 2475, \"msctls_updown32\", UDS_ARROWKEYS, 216, @+16, 10, 12\n";
  body += "    LTEXT \"Channels :\", -1, 12, @+34, 45, 8\n";
  for (int i = 0; i < checks; ++i)
    body += "    AUTOCHECKBOX \"\", " + std::to_string(CPixelShiftDialog::kFirstChannelCheck + i) + ", " +
            std::to_string(12 + (i % 4) * 68) + ", @+" + std::to_string(46 + (i / 4) * 12) + ", 65, 10\n";
  return body;
}

void RegisterTemplates() {
  for (bool modal : {false, true}) {
    CalculationTemplate form;
    form.id = static_cast<int>(modal ? CPixelShiftDialog::kModalTemplate : CPixelShiftDialog::kModelessTemplate);
    form.caption = "Channel Shift";
    form.modal = modal;
    form.source2 = false;
    form.destination = false;
    form.channelBoxes = false;
    form.planeLabel = "Z :";
    form.timeLabel = "Time :";
    form.source1Title = " Image";
    form.groupTitle = " Shift";
    // The group needs an id of its own because LayoutChannelChecks looks it up and resizes it.
    form.groupId = CPixelShiftDialog::kShiftGroup;
    const int checks = modal ? 8 : CPixelShiftDialog::kChannelChecks;
    form.body = Body(checks);
    // Rounds up to whole rows of four boxes: 8 boxes give 46 + 2 * 12 = 70, 32 boxes give 46 + 8 *
    // 12 = 142.
    form.bodyHeight = 46 + ((checks + 3) / 4) * 12;
    RegisterCalculationTemplate(form);
  }
}

}  // namespace

CPixelShiftDialog::CPixelShiftDialog(CWnd* parent) : CCalculationDialog(kModalTemplate, parent) {
  RegisterTemplates();
  m_modelessTemplate = kModelessTemplate;
  m_useSource1 = TRUE;
  SetSourceList(std::make_unique<CShiftSourceList>());
}

BOOL CPixelShiftDialog::OnInitDialog() {
  m_previewAvailable = m_sessionDialog;
  if (!CCalculationDialog::OnInitDialog() || !m_hWnd) return FALSE;
  // The check boxes choose the channels here, so the channel list of source 1 is hidden.
  ShowControl(kSource1ChannelCombo, FALSE);
  BOOL ok = AddIntControl(&m_parameters.m_shiftX, kShiftXEdit, kShiftXSlider, kShiftXSpin, 1, 1, -20, 20, 1, 10);
  ok = ok && AddIntControl(&m_parameters.m_shiftY, kShiftYEdit, kShiftYSlider, kShiftYSpin, 1, 1, -20, 20, 1, 10);
  if (!ok) {
    ReportMessage(kMsgDialogInitFailed);
    DestroyWindow();
    return FALSE;
  }
  // Comes after the bindings have succeeded, as a failure above has already destroyed the window.
  LayoutChannelChecks();
  return TRUE;
}

void CPixelShiftDialog::OnSource1Changed() {
  CCalculationDialog::OnSource1Changed();
  LayoutChannelChecks();
}

void CPixelShiftDialog::LayoutChannelChecks() {
  // Without a window there is nothing to lay out.
  if (!m_hWnd) return;
  CRecordingDocument* source = GetSource1();
  CImageDataStore* store = source ? source->PeekMainStore() : nullptr;
  // Stays 0 without a usable source, which hides all the boxes and leaves the rest of the window
  // where it is.
  int n = 0;
  CChannelColorTable* table = nullptr;
  if (store && store->HasData()) {
    const CImageGeometry g = store->GetGeometry();
    if (g.m_nSamples > 1 && g.m_nLines > 1) n = std::min(static_cast<int>(g.m_nChannels), kChannelChecks);
    store->GetChannelColorTable(&table);
  }
  int last = -1;
  for (int i = 0; i < kChannelChecks; ++i) {
    const int id = kFirstChannelCheck + i;
    // The modal form has 8 of the 32 boxes. With 12 channels it shows boxes 0 to 7 and skips the
    // others here.
    if (!::GetDlgItem(m_hWnd, id)) continue;
    if (i < n) {
      CSafeString name;
      // A channel without a name in the table shows its number counted from 1, so channel 0 reads
      // "1".
      if (!table || !table->GetChannelName(name, i)) name.Format("%ld", static_cast<long>(i) + 1);
      SetControlText(id, name);
      EnableAndShowControl(id, TRUE);
      SetCheck(id, m_parameters.GetUseChannel(i) ? BST_CHECKED : BST_UNCHECKED);
      last = id;
    } else {
      EnableAndShowControl(id, FALSE);
    }
  }
  // Gives back the table obtained from GetChannelColorTable, now that the names have been read.
  if (table) table->DropUse();
  RECT box{}, group{};
  if (last < 0 || !GetControlRect(last, &box) || !GetControlRect(kShiftGroup, &group)) return;
  // The distance is measured from the present positions, so repeated calls do not add up. With the
  // last box ending at 300 and the group at 400, dy is -80 and the group then ends at 320; the
  // next call finds dy = 0 and returns.
  const int dy = box.bottom - group.bottom + 20;
  if (dy == 0) return;
  BeginControlLayout();
  // Everything below the shift group moves by the same distance. The list covers both forms, and
  // the GetDlgItem test passes over a control that the form at hand lacks.
  for (int id : {static_cast<int>(kPreviewCheck), static_cast<int>(kPreviewPlaneLabel), static_cast<int>(kPreviewTimeLabel),
                 static_cast<int>(kPreviewPlaneSlider), static_cast<int>(kPreviewTimeSlider), static_cast<int>(kPreviewPlaneEdit),
                 static_cast<int>(kPreviewTimeEdit), static_cast<int>(kPreviewPlaneSpin), static_cast<int>(kPreviewTimeSpin),
                 static_cast<int>(kPreviewGroup), static_cast<int>(kCloseButton), static_cast<int>(kApplyCommand),
                 IDOK, IDCANCEL, static_cast<int>(kHelpButton)})
    if (::GetDlgItem(m_hWnd, id)) OffsetControl(id, 0, dy);
  // Only the bottom edge moves, so the group grows or shrinks while its top stays in place.
  group.bottom += dy;
  MoveControl(kShiftGroup, group);
  EndControlLayout();
  // The window changes height by the same dy and keeps its position, width and place in the
  // stacking order.
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CPixelShiftDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id >= kFirstChannelCheck && id < kFirstChannelCheck + kChannelChecks) {
      m_parameters.SetUseChannel(id - kFirstChannelCheck, GetCheck(id) == BST_CHECKED);
      UpdatePreview();
      return TRUE;
    }
    // The destination has to be filled in before the base class gets the command below, since this
    // form has no destination controls of its own.
    if (id == kApplyCommand) {
      // The shift works in place.
      m_descriptor.Destination = m_descriptor.Source1;
      m_descriptor.DestinationKind = kDestinationExisting;
      m_descriptor.DestinationChannel = std::min(m_descriptor.Source1Channel, kAllChannels);
    }
  }
  return CCalculationDialog::OnCommand(wParam, lParam);
}

void CPixelShiftDialog::OnBoundValueChanged(int editId) {
  CCalculationDialog::OnBoundValueChanged(editId);
  if (editId == kShiftXEdit || editId == kShiftYEdit) UpdatePreview();
}

CRecordingDocument* CPixelShiftDialog::Calculate() {
  return m_session ? m_session->StartChannelShift(m_descriptor, m_parameters) : nullptr;
}

CRecordingDocument* CPixelShiftDialog::CalculatePreview(CCalculationDescriptor& preview) {
  // Looks the source up among the open recordings first, and gives no preview if it is not there
  // or holds no data.
  CRecordingDocument* source = m_session ? IsOpenRecording(preview.Source1) : nullptr;
  CImageDataStore* store = source ? source->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return nullptr;
  m_parameters.m_previewPlane = m_previewPlane - 1;
  m_parameters.m_previewTime = m_previewTime - 1;
  return m_session->StartChannelShift(preview, m_parameters);
}
