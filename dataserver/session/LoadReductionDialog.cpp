/*
 * Lets the user choose how strongly a recording is thinned out when it is loaded. The layout is
 * held as script text that the constructor registers, so the template exists before the window is
 * created. OnInitDialog ties three option fields to an edit, a slider and a spin each, with the
 * two factor functions converting between positions and powers of two. The check box goes its own
 * way, through OnCmdMsg straight into the options.
 */
#include "dataserver/session/LoadReductionDialog.h"

#include <cmath>

#include "dataserver/foundation/MessageReporter.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kMsgCannotInitialize = kCategoryInternal | 3457;  // "Unable to initialize the dialog box."

const char kScript[] = R"(3053 DIALOGEX 0, 0, 206, 118
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Load with reduction in size"
FONT 8, "MS Sans Serif"
BEGIN
    GROUPBOX        "Load every nth", -1, 7, 4, 192, 76
    LTEXT           "Pixel ( x and y ) :", -1, 14, 19, 62, 8
    EDITTEXT        2186, 78, 17, 24, 13, ES_AUTOHSCROLL
    CONTROL         "", 2188, "msctls_updown32", UDS_ARROWKEYS, 102, 17, 10, 13
    CONTROL         "", 2187, "msctls_trackbar32", TBS_AUTOTICKS, 116, 16, 78, 16
    LTEXT           "Plane ( z ) :", -1, 14, 40, 62, 8
    EDITTEXT        2190, 78, 38, 24, 13, ES_AUTOHSCROLL
    CONTROL         "", 2192, "msctls_updown32", UDS_ARROWKEYS, 102, 38, 10, 13
    CONTROL         "", 2191, "msctls_trackbar32", TBS_AUTOTICKS, 116, 37, 78, 16
    LTEXT           "Stack ( Time ) :", -1, 14, 61, 62, 8
    EDITTEXT        2182, 78, 59, 24, 13, ES_AUTOHSCROLL
    CONTROL         "", 2184, "msctls_updown32", UDS_ARROWKEYS, 102, 59, 10, 13
    CONTROL         "", 2183, "msctls_trackbar32", TBS_AUTOTICKS, 116, 58, 78, 16
    CONTROL         "Load 12-bit as 8-bit", 1857, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 14, 84, 120, 10
    DEFPUSHBUTTON   "&Load", 1, 95, 98, 50, 14
    PUSHBUTTON      "&Cancel", 2, 149, 98, 50, 14
END
)";

// The static keeps the outcome of the first call, so later dialogs neither add the template again
// nor retry a failed attempt.
bool EnsureTemplate() {
  static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kScript);
  return added;
}

bool IsPositionControl(int id) {
  using D = CLoadReductionDialog;
  return id == D::kPixelSlider || id == D::kPixelSpin || id == D::kPlaneSlider || id == D::kPlaneSpin ||
         id == D::kStackSlider || id == D::kStackSpin;
}

}  // namespace

CLoadReductionDialog::CLoadReductionDialog(CWnd* parent) : CExtendedDialog(kTemplate, parent) { EnsureTemplate(); }

// Position 3 gives 8. The cast cuts off the fraction, so without the 0.001 a power computed as
// 7.9999999 would become 7.
int CLoadReductionDialog::FactorOfPosition(double position) {
  return static_cast<int>(std::pow(2.0, position) + 0.001);
}

// A factor between two powers takes the lower position: 5 has a logarithm of about 2.32 and gives
// 2, while 16 gives 4. Factors below 1 give 0 and never reach the logarithm.
int CLoadReductionDialog::PositionOfFactor(double factor) {
  return factor < 1 ? 0 : static_cast<int>(std::log2(factor) + 0.001);
}

BOOL CLoadReductionDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  // Ids other than the sliders and spins pass through unchanged, so the edits keep plain factors
  // such as 3.
  Helper().SetValueConversion(
      [](int id, double position) { return IsPositionControl(id) ? FactorOfPosition(position) : position; },
      [](int id, double value) { return IsPositionControl(id) ? PositionOfFactor(value) : value; });
  using O = CRecordingFileOptions;
  const BOOL bound =
      AddIntControl(&m_options.m_everyNthPixel, kPixelEdit, kPixelSlider, kPixelSpin, 1, 1, O::kMinFactor,
                    O::kMaxFactor, 1, 1) &&
      AddIntControl(&m_options.m_everyNthPlane, kPlaneEdit, kPlaneSlider, kPlaneSpin, 1, 1, O::kMinFactor,
                    O::kMaxFactor, 1, 1) &&
      AddIntControl(&m_options.m_everyNthStack, kStackEdit, kStackSlider, kStackSpin, 1, 1, O::kMinFactor,
                    O::kMaxFactor, 1, 1);
  if (!bound) {
    ReportMessage(kMsgCannotInitialize);
    EndDialog(IDCANCEL);
    return FALSE;
  }
  SetCheck(kForce8BitCheck, m_options.m_force8Bit ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

BOOL CLoadReductionDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // A non-null handlerInfo only asks whether a handler exists, so it must not change the option.
  // At a real click the auto check box has already toggled itself, and GetCheck reads the new
  // state.
  if (static_cast<int>(id) == kForce8BitCheck && code == BN_CLICKED && !handlerInfo) {
    m_options.m_force8Bit = GetCheck(kForce8BitCheck) == BST_CHECKED ? 1 : 0;
    return TRUE;
  }
  return CExtendedDialog::OnCmdMsg(id, code, extra, handlerInfo);
}
