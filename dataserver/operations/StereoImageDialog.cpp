/*
 * Computes pairs of views of a stack, each pair turned by a small angle to either side of its
 * viewing direction. As with the projections, the form holds a tab control, the settings sit on a
 * scripted page, and the edit fields and m_fan share the angles in m_parameters. The mode buttons
 * set m_split, which also decides whether the channel list is shown. Calculate starts the full
 * series; CalculatePreview starts one pair from a copy of the parameters.
 */
#include "dataserver/operations/StereoImageDialog.h"

#include "dataserver/operations/CalculationOperations.h"
#include "dataserver/operations/CalculationTemplates.h"
#include "dataserver/operations/VolumeSourceList.h"
#include "platform/afx/Dialog.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

IMPLEMENT_DYNAMIC(CStereoImageDialog, CAngleSeriesDialog)

namespace {

// The page id must equal kStereoPage and the control ids must match the Control enum. Time index,
// difference angle and the preset buttons carry the same ids as on the projection page, but the
// number of images has its own field, 2304.
const char kPage[] = R"(3133 DIALOGEX 0, 0, 270, 130
STYLE WS_CHILD
CAPTION "Pro&jection"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "Mode :", -1, 8, 20, 30, 8
    AUTORADIOBUTTON "&Red / Green  Image", 2832, 40, 19, 80, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "&Split Images", 2833, 125, 19, 60, 10
    LTEXT "&Basic Angle :", -1, 8, 38, 70, 8
    EDITTEXT 1433, 80, 36, 35, 12, ES_AUTOHSCROLL
    CONTROL "", 1434, "msctls_updown32", UDS_ARROWKEYS, 116, 36, 10, 12
    LTEXT "°", -1, 127, 38, 5, 8
    LTEXT "Right &Left Angle :", -1, 8, 54, 70, 8
    EDITTEXT 2601, 80, 52, 35, 12, ES_AUTOHSCROLL
    CONTROL "", 2602, "msctls_updown32", UDS_ARROWKEYS, 116, 52, 10, 12
    LTEXT "°", -1, 127, 54, 5, 8
    LTEXT "&Number Images :", 2309, 8, 70, 70, 8
    EDITTEXT 2304, 80, 68, 35, 12, ES_AUTOHSCROLL
    CONTROL "", 2305, "msctls_updown32", UDS_ARROWKEYS, 116, 68, 10, 12
    PUSHBUTTON "1", 2334, 8, 84, 18, 12
    PUSHBUTTON "4", 1861, 28, 84, 18, 12
    PUSHBUTTON "8", 1767, 48, 84, 18, 12
    PUSHBUTTON "16", 2712, 68, 84, 18, 12
    PUSHBUTTON "32", 2876, 88, 84, 18, 12
    PUSHBUTTON "64", 2713, 108, 84, 18, 12
    LTEXT "&Difference Angle :", 1704, 8, 102, 70, 8
    EDITTEXT 1702, 80, 100, 35, 12, ES_AUTOHSCROLL
    CONTROL "", 1703, "msctls_updown32", UDS_ARROWKEYS, 116, 100, 10, 12
    LTEXT "°", -1, 127, 102, 5, 8
    PUSHBUTTON "45", 1699, 8, 116, 24, 12
    PUSHBUTTON "18", 1700, 34, 116, 24, 12
    PUSHBUTTON "9", 1701, 60, 116, 24, 12
    PUSHBUTTON "Panorama", 1325, 86, 116, 40, 12
    LTEXT "Single Time Index :", 2711, 134, 38, 62, 8
    AUTOCHECKBOX "", 2710, 198, 37, 10, 10
    CONTROL "", 2885, "msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 134, 52, 70, 12
    EDITTEXT 2884, 206, 52, 30, 12, ES_AUTOHSCROLL
    CONTROL "", 2553, "Button", BS_OWNERDRAW, 150, 68, 60, 60
END
)";

void RegisterTemplates() {
  // Runs at the first construction and not again, unlike the registration of the two forms below.
  static const bool page = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kPage);
  (void)page;
  for (bool modal : {false, true}) {
    CalculationTemplate form;
    form.id = static_cast<int>(modal ? CStereoImageDialog::kModalTemplate : CStereoImageDialog::kModelessTemplate);
    form.caption = "Stereo Images";
    form.modal = modal;
    form.source2 = false;
    form.destination = false;
    form.planeLabel = "Angle Number :";
    form.body = "    CONTROL \"\", 2554, \"SysTabControl32\", WS_TABSTOP, 10, @+0, 278, 140\n";
    form.bodyHeight = 142;
    RegisterCalculationTemplate(form);
  }
}

}  // namespace

// The fan is built on the basic angle, the difference and the number, which m_parameters, declared
// ahead of it, already holds. The right-left angle is not passed in; DrawAngles applies it as an
// offset.
CStereoImageDialog::CStereoImageDialog(CWnd* parent)
    : CAngleSeriesDialog(kModalTemplate, parent, kStereoPage, kNumberEdit, kDifferenceEdit),
      m_fan(*this, m_parameters.m_basicAngle, m_parameters.m_differenceAngle, m_parameters.m_numberAngles, kBasicEdit,
            kDifferenceEdit) {
  RegisterTemplates();
  m_modelessTemplate = kModelessTemplate;
  m_useSource1 = TRUE;
  SetSourceList(std::make_unique<CVolumeSourceList>());
}

BOOL CStereoImageDialog::OnInitDialog() {
  m_previewAvailable = m_sessionDialog;
  m_pTransparency = &m_parameters.m_transparency;
  // The bindings below need the page's controls, so they wait for the base class and are skipped
  // if it leaves no window.
  if (!CAngleSeriesDialog::OnInitDialog() || !m_hWnd) return FALSE;
  CStereoImageParameters& p = m_parameters;
  BOOL ok = m_fan.Attach();
  ok = ok && AddDoubleControl(&p.m_basicAngle, kBasicEdit, 0, kBasicSpin, 0.1, 1, -360, 360, 1, 10);
  // All three angles accept -360 to 360 degrees. The chain stops at the first binding that fails.
  ok = ok && AddDoubleControl(&p.m_rightLeftAngle, kRightLeftEdit, 0, kRightLeftSpin, 0.1, 1, -360, 360, 1, 10);
  ok = ok && AddDoubleControl(&p.m_differenceAngle, kDifferenceEdit, 0, kDifferenceSpin, 0.1, 1, -360, 360, 1, 10);
  ok = ok && AddIntControl(&p.m_numberAngles, kNumberEdit, 0, kNumberSpin, 1, 1, 1, 1000, 1, 10);
  ok = ok && AddIntControl(&p.m_timeIndex, kTimeEdit, kTimeSlider, 0, 1, 1, 1, 1, 1, 10);
  if (!ok) {
    FailInitialisation();
    return FALSE;
  }
  SetCheck(kSingleTimeCheck, p.m_singleTimeIndex ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(p.m_split ? kSplit : kRedGreen, BST_CHECKED);
  // Brings the channel list into line with the stored mode, since checking a button from code
  // sends no BN_CLICKED to OnCommand.
  ShowChannelBox();
  UpdatePreviewControls();
  return TRUE;
}

// The red/green image is made from one channel, so the list and its label are needed there; split
// mode hides and disables both.
void CStereoImageDialog::ShowChannelBox() {
  EnableAndShowControl(kSource1ChannelCombo, !m_parameters.m_split);
  EnableAndShowControl(kChannelLabel, !m_parameters.m_split);
}

BOOL CStereoImageDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id == kRedGreen || id == kSplit) {
      m_parameters.m_split = id == kSplit ? 1 : 0;
      ShowChannelBox();
      UpdatePreview();
      return TRUE;
    }
    // Copies the chosen channel into the parameters before the base class receives the command,
    // because Calculate passes m_parameters along with the descriptor.
    if (id == kApplyCommand) m_parameters.m_channel = m_descriptor.Source1Channel;
  }
  return CAngleSeriesDialog::OnCommand(wParam, lParam);
}

void CStereoImageDialog::DrawAngles(HDC dc, const RECT& rect) {
  DrawControlFrame(dc, rect);
  // Draws the fan twice, half the right-left angle to each side. An angle of 6 puts the red lines
  // at +3 and the green ones at -3 degrees from each viewing direction.
  m_fan.DrawLines(dc, rect, m_parameters.m_rightLeftAngle / 2, kRightColour);
  m_fan.DrawLines(dc, rect, -m_parameters.m_rightLeftAngle / 2, kLeftColour);
}

CRecordingDocument* CStereoImageDialog::Calculate() {
  return m_session ? m_session->StartStereoImage(m_descriptor, m_parameters) : nullptr;
}

CRecordingDocument* CStereoImageDialog::CalculatePreview(CCalculationDescriptor& preview) {
  if (!m_session || !IsOpenRecording(preview.Source1)) return nullptr;
  // The copy keeps the preview's single angle and time out of the fields bound to the controls.
  CStereoImageParameters one = m_parameters;
  // Plane 1 shows the basic angle itself. With a basic angle of 30 and a difference of 9, plane 2
  // gives 1 * 9 + 30 = 39 degrees.
  one.m_basicAngle = (m_previewPlane - 1) * m_parameters.m_differenceAngle + m_parameters.m_basicAngle;
  one.m_numberAngles = 1;
  // Taken from the preview's descriptor, as m_parameters receives its channel only when Apply is
  // clicked.
  one.m_channel = preview.Source1Channel;
  one.m_singleTimeIndex = 1;
  // A fixed time index wins over the preview's time control. Either one counts from 1, hence the
  // subtraction for m_previewTime: index 1 becomes 0.
  one.m_timeIndex = m_parameters.m_singleTimeIndex ? m_parameters.m_timeIndex : m_previewTime;
  one.m_previewTime = one.m_timeIndex - 1;
  return m_session->StartStereoImage(preview, one);
}
