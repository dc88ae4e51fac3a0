/*
 * Runs the two enlargement dialogs on one shared base: each subclass supplies its template and
 * control ids, and the base does the rest. The templates are built from text and registered while
 * the base constructor's arguments are evaluated, so they exist before any dialog is created. The
 * edit field works in units and the trackbar in logarithmic positions; the two conversions
 * installed in the constructor translate between them.
 */
#include "dataserver/views/print/EnlargeDialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/afx/FrameWnd.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

namespace {

constexpr double kLeast = 0.2, kMost = 5.0;

// Both dialogs: a trackbar beside an edit field, OK and Cancel.
std::string Script(UINT id, const char* caption, int sliderId, int editId) {
  char text[640];
  std::snprintf(text, sizeof text, R"(%u DIALOGEX 0, 0, 160, 62
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "%s"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL         "", %d, "msctls_trackbar32", TBS_AUTOTICKS | WS_TABSTOP, 6, 6, 100, 20
    EDITTEXT        %d, 112, 8, 40, 14, ES_AUTOHSCROLL
    DEFPUSHBUTTON   "OK", 1, 20, 40, 50, 14
    PUSHBUTTON      "Cancel", 2, 90, 40, 50, 14
END
)", id, caption, sliderId, editId);
  return text;
}

UINT WithTemplates(UINT id) {
  // The static initialiser runs once per process, so both scripts are entered when the first
  // dialog of either kind is constructed.
  static const bool entered = [] {
    yrel::platform::AddDialogScript(AfxGetResourceHandle(), Script(CFontEnlargeDialog::kTemplate, "Font Enlargment",
                                                                   CFontEnlargeDialog::kSlider, CFontEnlargeDialog::kEdit)
                                                                .c_str());
    yrel::platform::AddDialogScript(AfxGetResourceHandle(), Script(CLineEnlargeDialog::kTemplate, "Linewidth Enlargment",
                                                                   CLineEnlargeDialog::kSlider, CLineEnlargeDialog::kEdit)
                                                                .c_str());
    return true;
  }();
  (void)entered;
  return id;
}

}  // namespace

CEnlargeDialog::CEnlargeDialog(UINT templateId, int editId, int sliderId, CWnd* parent)
    : CExtendedDialog(WithTemplates(templateId), parent), m_editId(editId), m_sliderId(sliderId) {
  // The conversions apply to the slider's id alone; values for other controls pass through
  // unchanged.
  m_helper.SetValueConversion(
      [this](int id, double position) { return id == m_sliderId ? PositionToUnits(position) : position; },
      [this](int id, double units) { return id == m_sliderId ? UnitsToPosition(units) : units; });
}

// Inverse of PositionToUnits: a factor of 1.0 is 10 units, and 10 * log5(10) gives position 14.3.
// Zero and negative units have no logarithm and go to position 0.
double CEnlargeDialog::UnitsToPosition(double units) { return units > 0 ? 10 * std::log10(units) / std::log10(5.0) : 0; }

double CEnlargeDialog::PositionToUnits(double position) { return std::pow(5.0, position / 10); }

BOOL CEnlargeDialog::OnInitDialog() {
  if (!CExtendedDialog::OnInitDialog()) return FALSE;
  // The caller's factor may lie outside the dialog's range: 0.01 opens as 0.2.
  value = std::clamp(value, kLeast, kMost);
  return AddDoubleControl(&value, m_editId, m_sliderId, 0, 0.1, 1.0, kLeast, kMost, 0.1, 1.0);
}

CFontEnlargeDialog::CFontEnlargeDialog(CWnd* parent) : CEnlargeDialog(kTemplate, kEdit, kSlider, parent) {}

CLineEnlargeDialog::CLineEnlargeDialog(CWnd* parent) : CEnlargeDialog(kTemplate, kEdit, kSlider, parent) {}
