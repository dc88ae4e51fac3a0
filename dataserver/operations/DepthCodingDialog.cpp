/*
 * Lets the user choose how a stack becomes one depth-coded image, and hands those choices to the
 * calculation session. OnInitDialog ties the page's controls to m_parameters, and OnCommand and
 * OnBoundValueChanged then keep that set current and ask for a new preview after a change.
 * Calculate passes the set on as it is, while CalculatePreview passes a copy narrowed to one time
 * index. Both need a session and return null without one. The transparency page works on the
 * m_transparency part of the same set, so the two pages are computed together.
 */
#include "dataserver/operations/DepthCodingDialog.h"

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/CalculationOperations.h"
#include "dataserver/operations/CalculationTemplates.h"
#include "dataserver/operations/VolumeSourceList.h"
#include "platform/afx/Dialog.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

IMPLEMENT_DYNAMIC(CDepthCodingDialog, CTransparencyDialog)

namespace {

constexpr DWORD kMsgNoPixelData = 0x15000D40u;    // "Source operand has no Pixel data."
constexpr DWORD kMsgStackRequired = 0x15000D69u;  // "Stack is required for calculation of \"Depth Coding\"."

// The script is plain text, so its numbers must be kept equal to the constants by hand: 3050 is
// kDepthPage, 1865 is kFrontView, 1694 is kThresholdField. WS_GROUP on "Front View" opens the
// group in which the two automatic radio buttons switch each other off.
const char kPage[] = R"(3050 DIALOGEX 0, 0, 270, 130
STYLE WS_CHILD
CAPTION "&Depth Coding"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "Mode :", -1, 8, 20, 30, 8
    AUTORADIOBUTTON "&Front View", 1865, 40, 19, 55, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "&Rear View", 2577, 100, 19, 55, 10
    LTEXT "Thre&shold :", -1, 8, 38, 50, 8
    CONTROL "", 1695, "msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 60, 36, 90, 12
    EDITTEXT 1694, 155, 36, 35, 12, ES_AUTOHSCROLL
    LTEXT "%", -1, 193, 38, 10, 8
    LTEXT "Co&ntrast :", -1, 8, 54, 50, 8
    CONTROL "", 1693, "msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 60, 52, 90, 12
    EDITTEXT 1692, 155, 52, 35, 12, ES_AUTOHSCROLL
    LTEXT "&Brightness :", -1, 8, 70, 50, 8
    CONTROL "", 1691, "msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 60, 68, 90, 12
    EDITTEXT 1690, 155, 68, 35, 12, ES_AUTOHSCROLL
    LTEXT "%", -1, 193, 70, 10, 8
    LTEXT "Display :", -1, 8, 88, 30, 8
    AUTOCHECKBOX "Scale Bar", 1696, 40, 87, 50, 10
    AUTOCHECKBOX "Grey level", 1689, 95, 87, 50, 10
    LTEXT "Single Time Index :", 2711, 8, 106, 62, 8
    AUTOCHECKBOX "", 2710, 72, 105, 10, 10
    CONTROL "", 2885, "msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 90, 104, 70, 12
    EDITTEXT 2884, 165, 104, 30, 12, ES_AUTOHSCROLL
END
)";

// Controls of the tab that UpdateTransparencyControls enables while m_transparent is set and
// disables otherwise.
constexpr int kTransparentControls[] = {2877, 2882, 2557, 2558, 2219, 2220, 2883, 2450, 2559, 2221, 2995, 2451, 2452};

// The page script is added once per process through the function's static, whereas the modal and
// modeless forms are registered each time a dialog is constructed.
void RegisterTemplates() {
  static const bool page = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kPage);
  (void)page;
  for (bool modal : {false, true}) {
    CalculationTemplate form;
    form.id = static_cast<int>(modal ? CDepthCodingDialog::kModalTemplate : CDepthCodingDialog::kModelessTemplate);
    form.caption = "Depth Coding";
    form.modal = modal;
    form.source2 = false;
    form.destination = false;
    form.body = "    CONTROL \"\", 2554, \"SysTabControl32\", WS_TABSTOP, 10, @+0, 278, 134\n";
    form.bodyHeight = 136;
    RegisterCalculationTemplate(form);
  }
}

}  // namespace

// The base starts with the modal template id; the modeless id is stored beside it, so both must be
// registered before a window is created from either.
CDepthCodingDialog::CDepthCodingDialog(CWnd* parent) : CTransparencyDialog(kModalTemplate, parent) {
  RegisterTemplates();
  m_modelessTemplate = kModelessTemplate;
  m_useSource1 = TRUE;
  SetSourceList(std::make_unique<CVolumeSourceList>(1));
}

// Runs in a fixed order: the transparency pointer is set before the base initialises, the controls
// are bound next, and check marks are set last, once binding has worked.
BOOL CDepthCodingDialog::OnInitDialog() {
  m_previewAvailable = m_sessionDialog;
  // Points into this dialog's own member, so it stays valid for the dialog's life. Until it is
  // set, UpdateTransparencyControls treats transparency as off.
  m_pTransparency = &m_parameters.m_transparency;
  if (!CTransparencyDialog::OnInitDialog() || !m_hWnd) return FALSE;
  // Brightness is offered on the depth page here, so the transparency page's own brightness
  // controls are disabled.
  for (int id : {kBrightnessLabel, kBrightnessEdit, kBrightnessSlider}) SetTabPageControlState(kTab, id, FALSE);
  CDepthCodingParameters& p = m_parameters;
  // The bindings are chained with &&, so the first failure skips the rest and ends in
  // FailInitialisation. Threshold and brightness run from 0 to 1, contrast from 0 to 10.
  BOOL ok = AddDoubleControl(&p.m_threshold, kThresholdField, kThresholdBar, 0, 0.01, 100, 0, 1, 0.01, 0.1);
  ok = ok && AddDoubleControl(&p.m_contrast, kContrastField, kContrastBar, 0, 0.01, 100, 0, 10, 0.1, 1);
  ok = ok && AddDoubleControl(&p.m_brightness, kBrightnessField, kBrightnessBar, 0, 0.01, 100, 0, 1, 0.01, 0.1);
  ok = ok && AddIntControl(&p.m_timeIndex, kTimeEdit, kTimeSlider, 0, 1, 1, 1, 1, 1, 10);
  if (!ok) {
    FailInitialisation();
    return FALSE;
  }
  // The preview opens at the time index kept in the set; the field was filled earlier and has to
  // be refreshed to show it.
  m_previewTime = p.m_timeIndex;
  RefreshBinding(kPreviewTimeEdit);
  SetCheck(p.m_rearView ? kRearView : kFrontView, BST_CHECKED);
  SetCheck(kScaleBar, p.m_scaleBar ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kGreyLevel, p.m_greyLevel ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kSingleTimeCheck, p.m_singleTimeIndex ? BST_CHECKED : BST_UNCHECKED);
  UpdatePreviewControls();
  return TRUE;
}

// Also called when m_pTransparency may still be null, which counts as not transparent.
void CDepthCodingDialog::UpdateTransparencyControls() {
  const BOOL on = m_pTransparency && m_pTransparency->m_transparent;
  for (int id : kTransparentControls) SetTabPageControlState(kTab, id, on);
  ShowTabPage(kTab);
}

void CDepthCodingDialog::UpdatePreviewControls() {
  CTransparencyDialog::UpdatePreviewControls();
  UpdateTimeControls(m_parameters.m_singleTimeIndex, true);
}

// With a single time index chosen there is just one time to preview, however many the source has.
int CDepthCodingDialog::GetPreviewTimeCount() {
  return m_parameters.m_singleTimeIndex ? 1 : GetSourceTimeCount(1, FALSE);
}

BOOL CDepthCodingDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // BN_CLICKED is 0, so commands with a zero high word, such as menu commands, come through here
  // as well; the id decides.
  if (HIWORD(wParam) == BN_CLICKED) {
    CDepthCodingParameters& p = m_parameters;
    switch (id) {
      case kFrontView:
      case kRearView:
        // The radio buttons switch themselves, so the id of the clicked one is enough and no check
        // state is read.
        p.m_rearView = id == kRearView ? 1 : 0;
        UpdatePreview();
        return TRUE;
      case kScaleBar:
        p.m_scaleBar = GetCheck(kScaleBar) == BST_CHECKED ? 1 : 0;
        UpdatePreview();
        return TRUE;
      case kGreyLevel:
        p.m_greyLevel = GetCheck(kGreyLevel) == BST_CHECKED ? 1 : 0;
        UpdatePreview();
        return TRUE;
      case kSingleTimeCheck:
        p.m_singleTimeIndex = GetCheck(kSingleTimeCheck) == BST_CHECKED ? 1 : 0;
        if (p.m_singleTimeIndex && m_previewTime != p.m_timeIndex) UpdatePreview();
        UpdatePreviewControls();
        UpdatePreview();
        return TRUE;
      // Both refusals return TRUE, which ends the command here, so the base never sees it. A
      // source with 1 plane is refused, one with 2 goes on to the base through the break.
      case kApplyCommand: {
        p.m_channel = m_descriptor.Source1Channel;
        CRecordingDocument* source = GetSource1();
        CImageDataStore* store = source ? source->PeekMainStore() : nullptr;
        if (!store || !store->HasData()) {
          ReportMessage(kMsgNoPixelData);
          return TRUE;
        }
        if (store->GetGeometry().m_nPlanes <= 1) {
          ReportMessage(kMsgStackRequired);
          return TRUE;
        }
        break;
      }
      default:
        break;
    }
  }
  return CTransparencyDialog::OnCommand(wParam, lParam);
}

// The time index matters to the picture too, because CalculatePreview reads it while the single
// time index is on.
void CDepthCodingDialog::OnBoundValueChanged(int editId) {
  CTransparencyDialog::OnBoundValueChanged(editId);
  if (editId == kBrightnessField || editId == kContrastField || editId == kThresholdField) UpdatePreview();
  if (editId == kTimeEdit) UpdatePreview();
}

CRecordingDocument* CDepthCodingDialog::Calculate() {
  return m_session ? m_session->StartDepthCoding(m_descriptor, m_parameters) : nullptr;
}

// Makes the same checks as the apply command but returns null without a message, since previews
// are requested while the user is still adjusting values.
CRecordingDocument* CDepthCodingDialog::CalculatePreview(CCalculationDescriptor& preview) {
  CRecordingDocument* source = m_session ? IsOpenRecording(preview.Source1) : nullptr;
  CImageDataStore* store = source ? source->PeekMainStore() : nullptr;
  if (!store || !store->HasData() || store->GetGeometry().m_nPlanes <= 1) return nullptr;
  // Works on a copy, so forcing a single time index for the preview leaves the user's own choice
  // in m_parameters untouched.
  CDepthCodingParameters one = m_parameters;
  one.m_channel = preview.Source1Channel;
  one.m_singleTimeIndex = 1;
  one.m_timeIndex = m_parameters.m_singleTimeIndex ? m_parameters.m_timeIndex : m_previewTime;
  // Time indices in the dialog count from 1, m_previewTime in the set from 0: index 5 gives 4.
  one.m_previewTime = one.m_timeIndex - 1;
  return m_session->StartDepthCoding(preview, one);
}
