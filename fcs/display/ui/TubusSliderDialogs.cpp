/*
 * Shows a message until the slider position is reported or the user closes it, through the
 * CheckDone, OnInitDialog and WindowProc overrides of the common message dialog. CheckDone
 * compares the hardware's state with the wanted one and returns IDOK to finish the wait. Both
 * dialogs restore their place after the base class has set the window up and save it on
 * WM_DESTROY, while the window still exists. Targets must be set before the dialog runs, since the
 * polling reads them.
 */
#include "fcs/display/ui/TubusSliderDialogs.h"

#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "platform/registry/Registry.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

namespace {

// Twips per pixel of the dialog base units: 120 / horizontal, 240 / vertical
// (a base unit of 0 counts as 1).
void TwipFactors(long& horizontal, long& vertical) {
  // The low word is the horizontal base unit and the high word the vertical one. Units of 8 x 16
  // give 15 twips per pixel in both directions.
  const LONG units = GetDialogBaseUnits();
  const long h = LOWORD(units) ? LOWORD(units) : 1, v = HIWORD(units) ? HIWORD(units) : 1;
  horizontal = 120 / h, vertical = 240 / v;
  // Integer division gives 0 for a base unit above 120 (or 240 vertically); a factor of 0 would
  // make the restoring code divide by zero.
  if (horizontal == 0) horizontal = 1;
  if (vertical == 0) vertical = 1;
}

// The caption names the entry the position is stored under, so saving and restoring must both see
// the same text. Longer captions are cut to 127 characters, equally in both.
std::string Caption(HWND window) {
  char text[128] = {};
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

int VerticalBaseUnit() {
  const int v = HIWORD(GetDialogBaseUnits());
  return v ? v : 16;
}

}  // namespace

// ---- any position, asked of the root ----

// Both are info dialogs on the module's own template.
CFcsTubusSliderDialog::CFcsTubusSliderDialog() : CInfoMessageDialog(FcsDialogFrameworkIds(), YREL_THIS_MODULE()) {
  m_fontHeight = VerticalBaseUnit();
}

BOOL CFcsTubusSliderDialog::Show(LONG state, CFcsSystemStateTarget* root) {
  // 0 is "undefined" (what an unbound root reports), never a slider position.
  if (!root || state == 0) return FALSE;
  // Stored before the dialog opens because CheckDone compares against them while it is up.
  m_root = root, m_state = state;
  root->SetSystemState(state);
  // The state read back decides, not the result of SetSystemState. When the hardware has already
  // reached the position no window appears.
  if (root->GetSystemState() == state) return TRUE;
  // Indexed by state - 1, so the order must follow the state numbers: state 2 takes the second
  // text. The range check below protects this access.
  static const UINT kTexts[4] = {IDS_FCS_MOVE_TUBUS_KQV, IDS_FCS_MOVE_TUBUS_SLIDER, IDS_FCS_MOVE_TUBUS_VIS,
                                 IDS_FCS_MOVE_TUBUS_TV};
  if (state < 1 || state > 4) return FALSE;
  CFcsModuleResources resources;
  CSafeString text;
  if (!text.LoadString(kTexts[state - 1]) || text.IsEmpty()) return FALSE;
  // IDOK comes either from the user or from CheckDone; any other way of closing counts as not
  // reached.
  return CInfoMessageDialog::Show(text) == IDOK;
}

int CFcsTubusSliderDialog::CheckDone() { return m_root && m_root->GetSystemState() == m_state ? IDOK : 0; }

BOOL CFcsTubusSliderDialog::OnInitDialog() {
  const BOOL result = CInfoMessageDialog::OnInitDialog();
  // Runs after the base class has initialised the window, so its own placement does not override
  // the restored one.
  RestoreWindowPosition(Caption(m_hWnd).c_str());
  return result;
}

LRESULT CFcsTubusSliderDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) SaveWindowPosition(Caption(m_hWnd).c_str());
  return CInfoMessageDialog::WindowProc(message, wParam, lParam);
}

// ---- the FCS position, asked of the measure parameters ----

CFcsTubusSliderFcsDialog::CFcsTubusSliderFcsDialog()
    : CInfoMessageDialog(FcsDialogFrameworkIds(), YREL_THIS_MODULE()) {
  m_fontHeight = VerticalBaseUnit();
}

int CFcsTubusSliderFcsDialog::Show(const char* text) {
  // Has to live until the dialog has closed, so it is a local of the function that runs it.
  CFcsModuleResources resources;
  return CInfoMessageDialog::Show(text);
}

// Called repeatedly while the window is open. A failed query counts as "not there yet", so the
// wait continues and the exception does not leave the callback; the exception object is caught by
// pointer and has to be deleted here.
int CFcsTubusSliderFcsDialog::CheckDone() {
  if (!m_parameters) return 0;
  try {
    return m_parameters->IsFcsSystemState() ? IDOK : 0;
  } catch (CFcsException* failure) {
    failure->Delete();
    return 0;
  }
}

BOOL CFcsTubusSliderFcsDialog::OnInitDialog() {
  const BOOL result = CInfoMessageDialog::OnInitDialog();
  HKEY key = nullptr;
  // Without the key, or with only one of the two values, the window stays where the base class put
  // it.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kPositionKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return result;
  DWORD left = 0, top = 0, size = sizeof(DWORD), type = 0;
  const bool read = RegQueryValueExA(key, "Left", nullptr, &type, reinterpret_cast<LPBYTE>(&left), &size) == ERROR_SUCCESS &&
                    (size = sizeof(DWORD),
                     RegQueryValueExA(key, "Top", nullptr, &type, reinterpret_cast<LPBYTE>(&top), &size) == ERROR_SUCCESS);
  RegCloseKey(key);
  if (!read) return result;
  long h = 1, v = 1;
  TwipFactors(h, v);
  RECT window{}, desktop{};
  ::GetWindowRect(m_hWnd, &window);
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  const int width = window.right - window.left, height = window.bottom - window.top;
  // The registry holds unsigned values. The cast to LONG brings back the sign of a negative
  // coordinate before the division: a left of 1500 twips at 15 per pixel is pixel 100.
  RECT r{static_cast<LONG>(static_cast<LONG>(left) / h), static_cast<LONG>(static_cast<LONG>(top) / v), 0, 0};
  r.right = r.left + width, r.bottom = r.top + height;
  // Right before left and bottom before top: a window larger than the desktop ends up with its
  // upper left corner visible.
  if (r.right > desktop.right) OffsetRect(&r, desktop.right - r.right, 0);
  if (r.left < desktop.left) OffsetRect(&r, desktop.left - r.left, 0);
  if (r.bottom > desktop.bottom) OffsetRect(&r, 0, desktop.bottom - r.bottom);
  if (r.top < desktop.top) OffsetRect(&r, 0, desktop.top - r.top);
  ::MoveWindow(m_hWnd, r.left, r.top, width, height, TRUE);
  return result;
}

LRESULT CFcsTubusSliderFcsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kPositionKey, 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
      long h = 1, v = 1;
      TwipFactors(h, v);
      RECT window{};
      ::GetWindowRect(m_hWnd, &window);
      // Multiplies by the same factors that OnInitDialog divides by, so an unchanged display
      // setting gives back the exact pixel.
      const DWORD left = static_cast<DWORD>(window.left * h), top = static_cast<DWORD>(window.top * v);
      RegSetValueExA(key, "Left", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&left), sizeof left);
      RegSetValueExA(key, "Top", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&top), sizeof top);
      RegCloseKey(key);
    }
  }
  return CInfoMessageDialog::WindowProc(message, wParam, lParam);
}
