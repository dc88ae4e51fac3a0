/*
 * Supplies four dialog templates as script text and registers them with the platform layer under
 * the program's resource handle. EnsureSpectralChoiceTemplates does this on its first call only,
 * so it has to run before a dialog is created from one of these templates.
 */
#include "dataserver/databases/SpectralChoiceTemplates.h"

#include <string>

#include "platform/afx/Dialog.h"
#include "platform/win/Dialogs.h"

namespace {

// Each string is one complete script that starts with the dialog's number. Controls are addressed
// by their numbers, so a changed number must be changed in the dialog's code too; buttons 1 and 2
// are the standard IDOK and IDCANCEL. In dialog 3145 two controls read "Autoscale": 10073 is a
// radio button and 10069 a check box. WS_GROUP on 10071 starts the radio group and on 10069 ends
// it, which keeps the three choices exclusive. A raw string ends at a closing parenthesis followed
// by a quote, so no script may contain that pair.
const char* const kScripts[] = {
    R"(3130 DIALOGEX 0, 0, 186, 120
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Save to Spectra Database"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "Select the ROI to save", -1, 7, 7, 120, 8
    LISTBOX         2664, 7, 18, 118, 95, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP
    DEFPUSHBUTTON   "&OK", 1, 131, 18, 50, 14
    PUSHBUTTON      "&Cancel", 2, 131, 36, 50, 14
END
)",
    R"(3147 DIALOGEX 0, 0, 186, 120
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Background"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "Select the Background Spectrum", -1, 7, 7, 120, 8
    LISTBOX         10074, 7, 18, 118, 95, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP
    DEFPUSHBUTTON   "&OK", 1, 131, 18, 50, 14
    PUSHBUTTON      "&Cancel", 2, 131, 36, 50, 14
END
)",
    R"(3144 DIALOGEX 0, 0, 186, 70
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Number of Components"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "&Components :", 10046, 7, 9, 50, 8
    EDITTEXT        10047, 60, 7, 30, 14, ES_AUTOHSCROLL
    CONTROL         "", 10048, "msctls_updown32", UDS_ARROWKEYS, 90, 7, 10, 14
    PUSHBUTTON      "2", 10049, 7, 28, 18, 14
    PUSHBUTTON      "3", 10050, 27, 28, 18, 14
    PUSHBUTTON      "4", 10051, 47, 28, 18, 14
    PUSHBUTTON      "5", 10052, 67, 28, 18, 14
    PUSHBUTTON      "6", 10053, 87, 28, 18, 14
    PUSHBUTTON      "7", 10054, 107, 28, 18, 14
    DEFPUSHBUTTON   "&OK", 1, 131, 7, 50, 14
    PUSHBUTTON      "&Cancel", 2, 131, 25, 50, 14
END
)",
    R"(3145 DIALOGEX 0, 0, 220, 150
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Extract and Unmix Properties"
FONT 8, "MS Sans Serif"
BEGIN
    GROUPBOX        "Extract Channels", -1, 7, 7, 150, 50
    CONTROL         "Mean", 10071, "Button", BS_AUTORADIOBUTTON | WS_GROUP, 14, 19, 60, 10
    CONTROL         "Sum", 10072, "Button", BS_AUTORADIOBUTTON, 14, 31, 60, 10
    CONTROL         "Autoscale", 10073, "Button", BS_AUTORADIOBUTTON, 14, 43, 60, 10
    CONTROL         "Autoscale", 10069, "Button", BS_AUTOCHECKBOX | WS_GROUP, 7, 64, 150, 10
    CONTROL         "Generate Channel with Residuals", 10070, "Button", BS_AUTOCHECKBOX, 7, 76, 150, 10
    CONTROL         "Advanced Linear Unmixing", 10074, "Button", BS_AUTOCHECKBOX, 7, 88, 150, 10
    CONTROL         "Ask for Background ROI", 10075, "Button", BS_AUTOCHECKBOX, 7, 100, 150, 10
    CONTROL         "Ignore Overexposed Pixels", 10076, "Button", BS_AUTOCHECKBOX, 7, 112, 150, 10
    CONTROL         "Ignore Underexposed Pixels", 10077, "Button", BS_AUTOCHECKBOX, 7, 124, 150, 10
    DEFPUSHBUTTON   "&OK", 1, 163, 7, 50, 14
    PUSHBUTTON      "&Cancel", 2, 163, 25, 50, 14
END
)",
};

}  // namespace

void EnsureSpectralChoiceTemplates() {
  // A local static is initialised once, even if several threads arrive together, so repeated calls
  // cost nothing and do not register a script twice. The resource handle is the one in force at
  // that first call.
  static const bool entered = [] {
    for (const char* script : kScripts) yrel::platform::AddDialogScript(AfxGetResourceHandle(), script);
    return true;
  }();
  (void)entered;
}
