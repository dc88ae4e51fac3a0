/*
 * Computes a series of projections of a stack, turned around the X, Y or Z axis in equal angle
 * steps. The form itself holds a tab control, and the settings sit on a page described by the
 * script below. The edit fields and m_fan work on the same angles in m_parameters, so typing and
 * dragging change one set of values. Calculate starts the whole series, whereas CalculatePreview
 * starts a single angle from a changed copy of the parameters.
 */
#include "dataserver/operations/ProjectionDialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/CalculationOperations.h"
#include "dataserver/operations/CalculationTemplates.h"
#include "dataserver/operations/VolumeSourceList.h"
#include "platform/afx/Dialog.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNAMIC(CProjectionDialog, CAngleSeriesDialog)

namespace {

// The number after the opening quote is the page's id and must equal kProjectionPage. The control
// ids must likewise match the Control enum, through which OnInitDialog binds them. Button 2553 is
// owner-drawn; its picture comes from DrawAngles.
const char kPage[] = R"(3122 DIALOGEX 0, 0, 270, 130
STYLE WS_CHILD
CAPTION "Pro&jection"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "Turning Axis :", -1, 8, 20, 50, 8
    AUTORADIOBUTTON "&X", 1393, 60, 19, 20, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "&Y", 1394, 82, 19, 20, 10
    AUTORADIOBUTTON "&Z", 1395, 104, 19, 20, 10
    LTEXT "&First Angle :", 1849, 8, 38, 70, 8
    EDITTEXT 1847, 80, 36, 35, 12, ES_AUTOHSCROLL
    CONTROL "", 1848, "msctls_updown32", UDS_ARROWKEYS, 116, 36, 10, 12
    LTEXT "°", -1, 127, 38, 5, 8
    LTEXT "&Number Projections :", 2308, 8, 54, 70, 8
    EDITTEXT 2306, 80, 52, 35, 12, ES_AUTOHSCROLL
    CONTROL "", 2307, "msctls_updown32", UDS_ARROWKEYS, 116, 52, 10, 12
    PUSHBUTTON "1", 2334, 8, 68, 18, 12
    PUSHBUTTON "4", 1861, 28, 68, 18, 12
    PUSHBUTTON "8", 1767, 48, 68, 18, 12
    PUSHBUTTON "16", 2712, 68, 68, 18, 12
    PUSHBUTTON "32", 2876, 88, 68, 18, 12
    PUSHBUTTON "64", 2713, 108, 68, 18, 12
    LTEXT "&Difference Angle :", 1704, 8, 86, 70, 8
    EDITTEXT 1702, 80, 84, 35, 12, ES_AUTOHSCROLL
    CONTROL "", 1703, "msctls_updown32", UDS_ARROWKEYS, 116, 84, 10, 12
    LTEXT "°", -1, 127, 86, 5, 8
    PUSHBUTTON "45", 1699, 8, 100, 24, 12
    PUSHBUTTON "18", 1700, 34, 100, 24, 12
    PUSHBUTTON "9", 1701, 60, 100, 24, 12
    PUSHBUTTON "Panorama", 1325, 86, 100, 40, 12
    LTEXT "Single Time Index :", 2711, 134, 20, 62, 8
    AUTOCHECKBOX "", 2710, 198, 19, 10, 10
    CONTROL "", 2885, "msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 134, 36, 70, 12
    EDITTEXT 2884, 206, 36, 30, 12, ES_AUTOHSCROLL
    CONTROL "", 2553, "Button", BS_OWNERDRAW, 150, 56, 60, 60
END
)";

void RegisterTemplates() {
  // The static makes the page script go in once per process, however many dialogs are built. The
  // two forms below are registered again by each constructor call.
  static const bool page = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kPage);
  (void)page;
  for (bool modal : {false, true}) {
    CalculationTemplate form;
    form.id = static_cast<int>(modal ? CProjectionDialog::kModalTemplate : CProjectionDialog::kModelessTemplate);
    form.caption = "Projection";
    form.modal = modal;
    form.source2 = false;
    form.destination = false;
    form.channelBoxes = false;
    form.planeLabel = "Angle Number :";
    form.groupTitle = "";
    form.body = "    CONTROL \"\", 2554, \"SysTabControl32\", WS_TABSTOP, 10, @+0, 278, 134\n";
    form.bodyHeight = 136;
    RegisterCalculationTemplate(form);
  }
}

}  // namespace

// m_parameters is declared before m_fan, so its angles already exist when the fan is built on
// them.
CProjectionDialog::CProjectionDialog(CWnd* parent)
    : CAngleSeriesDialog(kModalTemplate, parent, kProjectionPage, kNumberEdit, kDifferenceEdit),
      m_fan(*this, m_parameters.m_firstAngle, m_parameters.m_differenceAngle, m_parameters.m_numberAngles,
            kFirstAngleEdit, kDifferenceEdit) {
  RegisterTemplates();
  m_modelessTemplate = kModelessTemplate;
  m_useSource1 = TRUE;
  SetSourceList(std::make_unique<CVolumeSourceList>());
}

int CProjectionDialog::RunModeless(CCalculationOperations* session) {
  return RunWithPage(session, false, kProjectionPage);
}
int CProjectionDialog::RunModal(CCalculationOperations* session) {
  return RunWithPage(session, true, kProjectionPage);
}

BOOL CProjectionDialog::OnInitDialog() {
  m_previewAvailable = m_sessionDialog;
  // Set ahead of the base class's OnInitDialog, so that the transparency settings are in place
  // when it runs.
  m_pTransparency = &m_parameters.m_transparency;
  if (!CAngleSeriesDialog::OnInitDialog() || !m_hWnd) return FALSE;
  CProjectionParameters& p = m_parameters;
  // Once one step fails, the && chain skips all later ones and the shared failure path below runs.
  BOOL ok = m_fan.Attach();
  ok = ok && AddDoubleControl(&p.m_firstAngle, kFirstAngleEdit, 0, kFirstAngleSpin, 0.1, 1, -360, 360, 1, 10);
  ok = ok && AddDoubleControl(&p.m_differenceAngle, kDifferenceEdit, 0, kDifferenceSpin, 0.1, 1, -360, 360, 1, 10);
  ok = ok && AddIntControl(&p.m_numberAngles, kNumberEdit, 0, kNumberSpin, 1, 1, 1, 1000, 1, 10);
  ok = ok && AddIntControl(&p.m_timeIndex, kTimeEdit, kTimeSlider, 0, 1, 1, 1, 1, 1, 10);
  if (!ok) {
    FailInitialisation();
    return FALSE;
  }
  ShowControl(kSource1ChannelCombo, FALSE);
  // The preview opens at the stored time index; the refresh brings its edit field into line with
  // the new value.
  m_previewTime = p.m_timeIndex;
  RefreshBinding(kPreviewTimeEdit);
  // Several angles go with one time index: 8 angles with the flag at 0 turn it to 1, while a
  // single angle keeps the flag as stored.
  if (p.m_numberAngles != 1) p.m_singleTimeIndex = 1;
  SetCheck(kSingleTimeCheck, p.m_singleTimeIndex ? BST_CHECKED : BST_UNCHECKED);
  // Takes the axis letter in either case: 'y' gives 1 and checks kAxisY. Any other letter leaves
  // all three buttons unchecked. The cast is needed because toupper is undefined for negative char
  // values.
  const int axis = std::toupper(static_cast<unsigned char>(p.m_axis)) - 'X';
  if (axis >= 0 && axis <= 2) SetCheck(kAxisX + axis, BST_CHECKED);
  UpdatePreviewControls();
  return TRUE;
}

BOOL CProjectionDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id >= kAxisX && id <= kAxisZ) {
    // Works because the three ids are consecutive and in axis order: 1395 - 1393 = 2 gives 'Z'.
    m_parameters.m_axis = static_cast<char>('X' + (id - kAxisX));
    UpdatePreview();
    return TRUE;
  }
  return CAngleSeriesDialog::OnCommand(wParam, lParam);
}

void CProjectionDialog::DrawAngles(HDC dc, const RECT& rect) {
  DrawControlFrame(dc, rect);
  m_fan.DrawLines(dc, rect, 0, RGB(0, 0, 0));
}

CRecordingDocument* CProjectionDialog::Calculate() {
  return m_session ? m_session->StartProjection(m_descriptor, m_parameters) : nullptr;
}

CRecordingDocument* CProjectionDialog::CalculatePreview(CCalculationDescriptor& preview) {
  if (!m_session || !IsOpenRecording(preview.Source1)) return nullptr;
  // Works on a copy, as the edit fields are bound to m_parameters and the preview must not alter
  // the user's settings.
  CProjectionParameters one = m_parameters;
  one.m_numberAngles = 1;
  one.m_singleTimeIndex = 1;
  // The preview plane picks the angle, counted from 1. With a first angle of 10 and a difference
  // of 45, plane 3 gives 2 * 45 + 10 = 100 degrees.
  one.m_firstAngle = (m_previewPlane - 1) * m_parameters.m_differenceAngle + m_parameters.m_firstAngle;
  // With a single time index the preview stays at that index; otherwise it follows the preview's
  // time control.
  one.m_timeIndex = m_parameters.m_singleTimeIndex ? m_parameters.m_timeIndex : m_previewTime;
  // One angle yields one image, so the plane index within this result is 0.
  one.m_previewPlane = 0;
  one.m_previewTime = one.m_timeIndex - 1;
  return m_session->StartProjection(preview, one);
}
