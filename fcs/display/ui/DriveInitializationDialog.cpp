/*
 * Asks before the drives move, then runs them one after the other from a timer. OnInitDialog picks
 * the texts for the drives needed, OnOK starts the first drive and the timer, and WindowProc hands
 * each tick to OnTimer, which waits, starts the second drive or ends the dialog. m_stage and
 * m_focus say what is still to do, and m_timer being non-zero means that a run is under way.
 */
#include "fcs/display/ui/DriveInitializationDialog.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int kHeading = 1800, kWarning = 1801;
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollPeriodMs = 100;
constexpr DWORD kMsgCannotStartStage = kCategoryInternal | IDS_FCS_CANNOT_START_STAGE_INIT;
constexpr DWORD kMsgCannotStartFocus = kCategoryInternal | IDS_FCS_CANNOT_START_FOCUS_INIT;

}  // namespace

CDriveInitializationDialog::CDriveInitializationDialog(CFcsMeasureParameters* parameters, BOOL stage, BOOL focus,
                                                       CWnd* parent)
    : CExtendedDialog(IDD_FCS_DRIVE_INITIALIZATION, parent), m_parameters(parameters), m_stage(stage), m_focus(focus) {}

// WM_SETFONT doesn't pass ownership, so the font is kept for as long as the controls use it and is
// deleted here.
CDriveInitializationDialog::~CDriveInitializationDialog() {
  if (m_font) DeleteObject(m_font);
}

INT_PTR CDriveInitializationDialog::DoModal() {
  CFcsModuleResources resources;
  return CExtendedDialog::DoModal();
}

BOOL CDriveInitializationDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  // With no drive to initialise there is nothing to ask, and the dialog ends with Cancel.
  if (!m_stage && !m_focus) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  const UINT heading = m_stage && m_focus ? IDS_FCS_INIT_STAGE_FOCUS_TITLE
                       : m_stage          ? IDS_FCS_INIT_STAGE_TITLE
                                          : IDS_FCS_INIT_FOCUS_TITLE;
  const UINT warning = m_stage && m_focus ? IDS_FCS_INIT_STAGE_FOCUS_TEXT
                       : m_stage          ? IDS_FCS_INIT_STAGE_TEXT
                                          : IDS_FCS_INIT_FOCUS_TEXT;
  CSafeString headingText, warningText;
  m_font = CreateFontByName("MS Sans Serif", 14);
  if (!m_font || !headingText.LoadString(heading) || !warningText.LoadString(warning) ||
      !::SetDlgItemTextA(m_hWnd, kHeading, headingText) || !::SetDlgItemTextA(m_hWnd, kWarning, warningText)) {
    ReportMessage(kMsgFcsLowOnMemory);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  ::SendDlgItemMessageA(m_hWnd, kHeading, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
  ::SendDlgItemMessageA(m_hWnd, kWarning, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
  return TRUE;
}

void CDriveInitializationDialog::OnOK() {
  // A running timer means the drives were already started, so a second OK is ignored.
  if (!m_parameters || m_timer) return;
  try {
    // When both drives are needed only the stage starts here; OnTimer starts the focus once the
    // stage is done. A refused start leaves the dialog open for another try, while an exception
    // ends it.
    if (m_stage) {
      if (!m_parameters->StartFcsStageInitialization()) {
        ReportMessage(kMsgCannotStartStage);
        return;
      }
    } else if (m_focus && !m_parameters->StartFcsFocusInitialization()) {
      ReportMessage(kMsgCannotStartFocus);
      return;
    }
  } catch (CFcsException* failure) {
    failure->ShowMessage();
    failure->Delete();
    EndDialog(IDCANCEL);
    return;
  }
  // Without a timer nothing would notice the end of the run, so the dialog gives up although the
  // drive has been started.
  m_timer = SetTimer(kPollTimer, kPollPeriodMs);
  if (!m_timer) {
    EndDialog(IDCANCEL);
    return;
  }
  if (HWND proceed = ::GetDlgItem(m_hWnd, IDOK)) ::EnableWindow(proceed, FALSE);
}

void CDriveInitializationDialog::OnTimer() {
  if (!m_parameters) {
    EndDialog(IDCANCEL);
    return;
  }
  try {
    // While a drive is busy, the decision waits for the next tick.
    if (m_parameters->IsFcsStageOrFocusBusy()) return;
    const BOOL done = m_stage   ? m_parameters->IsFcsStageInitialized()
                      : m_focus ? m_parameters->IsFcsFocusInitialized()
                                : TRUE;
    if (!done) {
      // The drive stopped without its reference.
      EndDialog(IDCANCEL);
      return;
    }
    if (m_stage && m_focus) {
      if (!m_parameters->StartFcsFocusInitialization()) {
        ReportMessage(kMsgCannotStartFocus);
        EndDialog(IDCANCEL);
        return;
      }
      // From here on the ticks follow the focus alone, and IsStageNeeded returns FALSE.
      m_stage = FALSE;
      return;
    }
  } catch (CFcsException* failure) {
    failure->ShowMessage();
    // The exception is caught by pointer and must be deleted by its catcher.
    failure->Delete();
    EndDialog(IDCANCEL);
    return;
  }
  EndDialog(IDOK);
}

LRESULT CDriveInitializationDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kPollTimer && m_timer) {
    OnTimer();
    return 0;
  }
  // Every way of closing passes through WM_DESTROY, so the timer is stopped here and not at each
  // EndDialog.
  if (message == WM_DESTROY && m_timer) {
    KillTimer(m_timer);
    m_timer = 0;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
