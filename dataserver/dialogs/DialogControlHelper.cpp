/*
 * Keeps each bound number in step with its edit field, slider and spin. AddBinding sets up the
 * controls' ranges and scales and stores a Binding. After that, input arrives through
 * OnEditCommand, OnEditKey or OnScroll, is converted to value units, goes through Store into the
 * program variable, is announced by OnValueChanged and is then shown in the other controls.
 * ShowValue, RefreshSlider and RefreshSpin carry values outward, and EditToValue carries typed
 * text inward. The edit's modify flag separates typed text from text written here, and spinReady
 * decides whether a spin's messages count.
 */
#include "dataserver/dialogs/DialogControlHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dataserver/dialogs/DialogFrameworkIds.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/WinApp.h"

namespace {

constexpr UINT kEmScrollCaret = 0x00B7;

// Id 0 stands for a control the binding does not have, so callers can pass an absent slider or
// spin and get null.
HWND Control(CWnd* dialog, int id) { return id && dialog ? ::GetDlgItem(dialog->m_hWnd, id) : nullptr; }

double Truncate(double value) { return std::trunc(value); }

CSafeString TextOf(UINT id) {
  CSafeString text;
  text.LoadString(id);
  return text;
}

}  // namespace

// The number passed is already scaled (value x sliderScale, or the offset and scaled spin value),
// not the bare value. ValueToControl must be the inverse, because OnScroll reads through one and
// the refresh methods write through the other.
double CDialogControlHelper::ControlToValue(int controlId, double position) {
  return m_toValue ? m_toValue(controlId, position) : position;
}
double CDialogControlHelper::ValueToControl(int controlId, double value) {
  return m_toControl ? m_toControl(controlId, value) : value;
}
void CDialogControlHelper::OnValueChanged(int) {}

// 0.05 becomes 0.5, then 5, which gives 2 decimals; 1 or more gives 0. Zero and negative numbers
// give 15.
int CDialogControlHelper::Decimals(double x) {
  if (x < 1e-15) return 15;
  int decimals = 0;
  while (x < 1 && decimals < 15) {
    x *= 10;
    ++decimals;
  }
  return decimals;
}

// Does not clamp; callers do that where it is needed. Int bindings drop the fraction toward zero,
// so 2.9 becomes 2 and -2.9 becomes -2, and callers must compare with Current afterwards rather
// than with the number they passed.
void CDialogControlHelper::Store(Binding& b, double value) {
  if (b.isInt) value = Truncate(value);
  if (b.doubleVariable)
    *b.doubleVariable = value;
  else
    b.value = value;
  if (b.intVariable) *b.intVariable = static_cast<int>(value);
}

CDialogControlHelper::Binding* CDialogControlHelper::Find(int controlId) {
  // Absent controls are stored as id 0, so a search for 0 would match the first binding without a
  // slider or spin.
  if (controlId == 0) return nullptr;
  for (Binding& b : m_bindings)
    if (b.editId == controlId || b.sliderId == controlId || b.spinId == controlId) return &b;
  return nullptr;
}

const CDialogControlHelper::Binding* CDialogControlHelper::FindBinding(int controlId) const {
  return const_cast<CDialogControlHelper*>(this)->Find(controlId);
}

// The variable is clamped and written back before a control is looked up, so it may have changed
// even when FALSE is returned. Minimum must not exceed maximum, as std::clamp requires.
BOOL CDialogControlHelper::AddIntControl(CWnd* dialog, int* variable, int editId, int sliderId, int spinId,
                                         double resolution, double displayFactor, double minimum, double maximum,
                                         double lineStep, double pageStep, BOOL exponent) {
  if (!variable) return FALSE;
  double clamped = Truncate(std::clamp(static_cast<double>(*variable), minimum, maximum));
  *variable = static_cast<int>(clamped);
  Binding b;
  b.isInt = TRUE;
  b.intVariable = variable;
  b.editId = editId, b.sliderId = sliderId, b.spinId = spinId;
  b.resolution = resolution, b.displayFactor = displayFactor;
  b.minimum = minimum, b.maximum = maximum, b.lineStep = lineStep, b.pageStep = pageStep;
  b.exponent = exponent;
  return AddBinding(dialog, b, clamped);
}

BOOL CDialogControlHelper::AddDoubleControl(CWnd* dialog, double* variable, int editId, int sliderId, int spinId,
                                            double resolution, double displayFactor, double minimum, double maximum,
                                            double lineStep, double pageStep, BOOL exponent) {
  if (!variable) return FALSE;
  *variable = std::clamp(*variable, minimum, maximum);
  Binding b;
  b.doubleVariable = variable;
  b.editId = editId, b.sliderId = sliderId, b.spinId = spinId;
  b.resolution = resolution, b.displayFactor = displayFactor;
  b.minimum = minimum, b.maximum = maximum, b.lineStep = lineStep, b.pageStep = pageStep;
  b.exponent = exponent;
  return AddBinding(dialog, b, *variable);
}

BOOL CDialogControlHelper::AddBinding(CWnd* dialog, Binding b, double variable) {
  b.value = variable;
  HWND edit = Control(dialog, b.editId);
  CNumericEdit* created = nullptr;
  // An edit that already has a permanent CWnd cannot be attached to a second one. It keeps its own
  // object, and editObject stays null.
  if (!(edit && CWnd::FromHandlePermanent(edit))) created = new CNumericEdit;
  auto fail = [&] {
    delete created;
    return FALSE;
  };
  b.sliderScale = b.spinScale = 1;
  b.spinOffset = 0;
  b.spinReady = FALSE;
  // With a resolution between these bounds one position stands for one resolution step: 0.01 gives
  // a scale of 100, so 2.5 sits at position 250. Other resolutions keep scale 1.
  const bool fine = b.resolution > 1e-40 && b.resolution < 1;
  if (b.sliderId) {
    if (fine) b.sliderScale = 1 / b.resolution;
    HWND slider = Control(dialog, b.sliderId);
    if (!slider) return fail();
    // A conversion may run downward and make low the larger number, hence the min and max when the
    // range is sent.
    int low = static_cast<int>(ValueToControl(b.sliderId, b.minimum * b.sliderScale));
    int high = static_cast<int>(ValueToControl(b.sliderId, b.maximum * b.sliderScale));
    ::SendMessageA(slider, TBM_SETRANGEMIN, FALSE, std::min(low, high));
    ::SendMessageA(slider, TBM_SETRANGEMAX, FALSE, std::max(low, high));
    ::SendMessageA(slider, TBM_SETLINESIZE, 0, static_cast<LPARAM>(b.lineStep * b.sliderScale));
    ::SendMessageA(slider, TBM_SETPAGESIZE, 0, static_cast<LPARAM>(b.pageStep * b.sliderScale));
    ::SendMessageA(slider, TBM_SETPOS, TRUE, low);
    ::SendMessageA(slider, TBM_SETPOS, TRUE, high);
    RefreshSlider(dialog, b);
  }
  if (b.spinId) {
    if (fine) b.spinScale = 1 / b.resolution;
    // Shifts a range that starts at or below zero so that its positions start at 0: a minimum of
    // -5 gives an offset of 5.
    b.spinOffset = b.minimum <= 0 ? -b.minimum : 0;
    auto position = [&](double v) { return ValueToControl(b.spinId, (v + b.spinOffset) * b.spinScale); };
    // Spin positions are handled as 16-bit numbers, so the span is cut by tens until it fits. With
    // no conversion, 0 to 1000 at resolution 0.01 spans 100000 positions; one cut leaves 10000,
    // and a position is then worth 0.1.
    for (int i = 0; i < 10 && std::fabs(position(b.maximum) - position(b.minimum)) > 32767; ++i) b.spinScale /= 10;
    HWND spin = Control(dialog, b.spinId);
    if (!spin) return fail();
    int low = static_cast<int>(position(b.minimum)), high = static_cast<int>(position(b.maximum));
    ::SendMessageA(spin, UDM_SETRANGE32, static_cast<WPARAM>(std::min(low, high)), std::max(low, high));
    // While an arrow is held the increment moves from lineStep to pageStep over five seconds.
    // Steps of 1 and 10 at spinScale 10 start at 10 positions and end at 100.
    static const double kPageShare[6] = {0, 0.2, 0.4, 0.6, 0.8, 1};
    UDACCEL accel[6];
    for (int i = 0; i < 6; ++i) {
      double increment = ((1 - kPageShare[i]) * b.lineStep + kPageShare[i] * b.pageStep) * b.spinScale;
      accel[i].nSec = static_cast<UINT>(i);
      // An increment of 0 would leave the arrow without effect, and converting a negative double
      // to UINT is undefined, so the floor is 1.
      accel[i].nInc = std::max(1u, static_cast<UINT>(increment > 0 ? increment : 0));
    }
    ::SendMessageA(spin, UDM_SETACCEL, 6, reinterpret_cast<LPARAM>(accel));
    RefreshSpin(dialog, b);
    // Until this is set, OnScroll ignores the spin's messages.
    b.spinReady = TRUE;
  }
  // The edit is the one control a binding cannot do without; slider and spin are optional.
  if (!edit) return fail();
  ShowValue(dialog, b);
  m_bindings.push_back(b);
  if (created) {
    if (!created->SubclassDlgItem(static_cast<UINT>(b.editId), dialog)) {
      delete created;
      return FALSE;
    }
    m_bindings.back().editObject = created;
  }
  // Every successful add turns the messages on again, so an owner that wants them off must call
  // SetReportInvalidInput after its last add.
  m_reportInvalidInput = TRUE;
  return TRUE;
}

// Value 0.25 with displayFactor 100 and resolution 0.01 needs no decimals and shows as 25.
// Clearing the modify flag at the end marks the text as written here, so EditToValue will not read
// it back as input.
void CDialogControlHelper::ShowValue(CWnd* dialog, const Binding& b) {
  HWND edit = Control(dialog, b.editId);
  if (!edit) return;
  char text[64];
  std::snprintf(text, sizeof text, b.exponent ? "%.*E" : "%.*lf", Decimals(b.resolution * b.displayFactor),
                Current(b) * b.displayFactor);
  ::SetWindowTextA(edit, text);
  ::SendMessageA(edit, EM_SETSEL, 0, -1);
  ::SendMessageA(edit, kEmScrollCaret, 0, 0);
  ::SendMessageA(edit, EM_SETMODIFY, FALSE, 0);
}

void CDialogControlHelper::RefreshSlider(CWnd* dialog, Binding& b) {
  if (HWND slider = Control(dialog, b.sliderId))
    ::SendMessageA(slider, TBM_SETPOS, TRUE,
                   static_cast<LPARAM>(ValueToControl(b.sliderId, Current(b) * b.sliderScale)));
}

// The position is computed from the stored value: 1.5 with offset 5 and scale 10 gives 65. It is
// narrowed to 16 bits, just as OnScroll reads it.
void CDialogControlHelper::RefreshSpin(CWnd* dialog, Binding& b) {
  if (HWND spin = Control(dialog, b.spinId)) {
    auto position = static_cast<short>(static_cast<int>(ValueToControl(b.spinId, (Current(b) + b.spinOffset) * b.spinScale)));
    ::SendMessageA(spin, UDM_SETPOS32, 0, position);
  }
}

void CDialogControlHelper::Refuse(CWnd* dialog, const Binding& b, const char* text) {
  if (m_reportInvalidInput) AfxMessageBox(text, MB_OK);
  HWND edit = Control(dialog, b.editId);
  if (!edit) return;
  // A dialog gets a posted WM_NEXTDLGCTL, so its own focus handling moves the focus after the
  // current message is finished. Other windows get the focus directly.
  CWnd* owner = CWnd::FromHandlePermanent(dialog->m_hWnd);
  if (owner && owner->IsKindOf(RUNTIME_CLASS(CDialog)))
    ::PostMessageA(dialog->m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
  else
    ::SetFocus(edit);
}

// TRUE also means there was nothing to read; FALSE means the entry was empty or refused and the
// stored value is unchanged.
BOOL CDialogControlHelper::EditToValue(CWnd* dialog, Binding& b) {
  HWND edit = Control(dialog, b.editId);
  // The flag is cleared before parsing, so the focus loss caused by a message box does not refuse
  // the same entry again.
  if (!edit || !::SendMessageA(edit, EM_GETMODIFY, 0, 0)) return TRUE;
  ::SendMessageA(edit, EM_SETMODIFY, FALSE, 0);
  // EM_GETLINE takes the buffer size from the first word and adds no terminator, hence the 101st
  // byte and the terminator set at the returned length.
  char line[101] = {};
  *reinterpret_cast<WORD*>(line) = 100;
  LRESULT length = ::SendMessageA(edit, EM_GETLINE, 0, reinterpret_cast<LPARAM>(line));
  line[std::clamp<LRESULT>(length, 0, 100)] = '\0';
  if (line[0] == '\0') return FALSE;
  double parsed = 0;
  // Only a leading number is needed: "12 mm" reads as 12.
  if (std::sscanf(line, "%lf", &parsed) != 1) {
    Refuse(dialog, b, TextOf(CurrentDialogFrameworkIds().unparsable));
    return FALSE;
  }
  double v = parsed / b.displayFactor;
  // An entry outside the range by no more than one resolution step is moved to the limit; a larger
  // miss becomes NAN and is refused. With minimum 0 and resolution 0.5, -0.25 becomes 0 while
  // -0.75 is refused.
  if (v < b.minimum) {
    if (v + b.resolution < b.minimum) v = NAN;
    else v = b.minimum;
  } else if (v > b.maximum) {
    if (v - b.resolution > b.maximum) v = NAN;
    else v = b.maximum;
  }
  if (std::isnan(v)) {
    int decimals = Decimals(b.resolution * b.displayFactor);
    CSafeString text;
    // The resource string must take three pairs of decimals and double, in the order entry,
    // minimum, maximum, all in display units.
    text.Format(TextOf(CurrentDialogFrameworkIds().outOfRange), decimals,
                parsed, decimals, b.minimum * b.displayFactor, decimals, b.maximum * b.displayFactor);
    Refuse(dialog, b, text);
    return FALSE;
  }
  // Stored first, so that OnValueChanged handlers already find the new number in the variable.
  Store(b, v);
  OnValueChanged(b.editId);
  return TRUE;
}

// For use after the program has changed the variable itself. The value is clamped and written back
// even without a window, and OnValueChanged is not called.
BOOL CDialogControlHelper::RefreshBinding(CWnd* dialog, int controlId) {
  Binding* b = Find(controlId);
  if (!b) return FALSE;
  if (b->isInt && b->intVariable) b->value = *b->intVariable;
  Store(*b, std::clamp(Current(*b), b->minimum, b->maximum));
  if (dialog && ::IsWindow(dialog->m_hWnd)) {
    ShowValue(dialog, *b);
    RefreshSlider(dialog, *b);
    RefreshSpin(dialog, *b);
  }
  return TRUE;
}

// Scales and spin offset stay as AddBinding chose them; only the limits move. A value outside the
// new range is clamped into the variable without a call to OnValueChanged.
BOOL CDialogControlHelper::SetBindingRange(CWnd* dialog, int controlId, double minimum, double maximum) {
  Binding* b = Find(controlId);
  if (!b) return FALSE;
  b->minimum = minimum;
  b->maximum = maximum;
  if (HWND slider = Control(dialog, b->sliderId)) {
    int low = static_cast<int>(ValueToControl(b->sliderId, minimum * b->sliderScale));
    int high = static_cast<int>(ValueToControl(b->sliderId, maximum * b->sliderScale));
    ::SendMessageA(slider, TBM_SETRANGEMIN, FALSE, std::min(low, high));
    ::SendMessageA(slider, TBM_SETRANGEMAX, TRUE, std::max(low, high));
  }
  if (HWND spin = Control(dialog, b->spinId)) {
    int low = static_cast<int>(ValueToControl(b->spinId, (minimum + b->spinOffset) * b->spinScale));
    int high = static_cast<int>(ValueToControl(b->spinId, (maximum + b->spinOffset) * b->spinScale));
    ::SendMessageA(spin, UDM_SETRANGE32, static_cast<WPARAM>(std::min(low, high)), std::max(low, high));
    ::InvalidateRect(spin, nullptr, TRUE);
    ::UpdateWindow(spin);
  }
  Store(*b, std::clamp(Current(*b), minimum, maximum));
  ShowValue(dialog, *b);
  RefreshSlider(dialog, *b);
  RefreshSpin(dialog, *b);
  return TRUE;
}

BOOL CDialogControlHelper::GetBindingRange(int controlId, double* minimum, double* maximum) const {
  const Binding* b = FindBinding(controlId);
  if (!b) return FALSE;
  if (minimum) *minimum = b->minimum;
  if (maximum) *maximum = b->maximum;
  return TRUE;
}

// Only the edit is rewritten, since slider and spin work in value units. The factor must not be 0,
// because EditToValue divides by it.
BOOL CDialogControlHelper::SetDisplayFactor(CWnd* dialog, int controlId, double factor) {
  Binding* b = Find(controlId);
  if (!b) return FALSE;
  b->displayFactor = factor;
  ShowValue(dialog, *b);
  return TRUE;
}

// Stops at the first entry that fails; bindings before it have already been stored.
BOOL CDialogControlHelper::ValidateAll(CWnd* dialog) {
  for (Binding& b : m_bindings) {
    if (!EditToValue(dialog, b)) return FALSE;
    ShowValue(dialog, b);
    RefreshSlider(dialog, b);
    RefreshSpin(dialog, b);
  }
  return TRUE;
}

BOOL CDialogControlHelper::OnEditCommand(CWnd* dialog, int controlId, int notification) {
  if (controlId == 0) return FALSE;
  for (Binding& b : m_bindings) {
    if (b.editId != controlId) continue;
    if (notification != EN_KILLFOCUS) {
      ImitateSpinPress(dialog, b, notification);
      return FALSE;
    }
    EditToValue(dialog, b);
    // Runs after a refused entry too, and so puts the last stored value back in the edit.
    ShowValue(dialog, b);
    RefreshSlider(dialog, b);
    RefreshSpin(dialog, b);
    return TRUE;
  }
  return FALSE;
}

BOOL CDialogControlHelper::OnEditKey(CWnd* dialog, int controlId, int keyCode) {
  Binding* found = nullptr;
  for (Binding& b : m_bindings)
    if (controlId != 0 && b.editId == controlId) found = &b;
  if (!found) return FALSE;
  Binding& b = *found;
  if (keyCode < kKeyUpDown || keyCode > kKeyPageDownDown) {
    ImitateSpinPress(dialog, b, keyCode);
    return FALSE;
  }
  // Takes over a number typed but not yet committed, so the step starts from it. A refused entry
  // ends the key press without a step.
  if (!EditToValue(dialog, b)) return FALSE;
  const bool up = keyCode == kKeyUpDown || keyCode == kKeyPageUpDown;
  const double step = keyCode == kKeyUpDown || keyCode == kKeyDownDown ? b.lineStep : b.pageStep;
  double next;
  if (b.spinId) {
    // The step is taken in spin positions, so a conversion shapes it as it does the arrows.
    // Without one, value 2 at scale 10 is position 20; a step of 0.5 adds 5, and 25 converts back
    // to 2.5.
    double h = ValueToControl(b.spinId, (Current(b) + b.spinOffset) * b.spinScale);
    h += (up ? 1 : -1) * step * b.spinScale;
    next = ControlToValue(b.spinId, h) / b.spinScale - b.spinOffset;
  } else {
    next = Current(b) + (up ? step : -step);
  }
  next = std::clamp(next, b.minimum, b.maximum);
  if (next != Current(b)) {
    Store(b, next);
    OnValueChanged(b.editId);
    ShowValue(dialog, b);
    RefreshSlider(dialog, b);
  }
  ImitateSpinPress(dialog, b, keyCode);
  return TRUE;
}

// Makes the spin's arrow look pressed while the key is held, by sending it mouse messages one
// pixel inside its top or bottom edge. Codes other than the eight key codes do nothing.
void CDialogControlHelper::ImitateSpinPress(CWnd* dialog, Binding& b, int keyCode) {
  HWND spin = Control(dialog, b.spinId);
  if (!spin) return;
  RECT client{};
  ::GetClientRect(spin, &client);
  const bool upArrow = keyCode == kKeyUpDown || keyCode == kKeyPageUpDown || keyCode == kKeyUpUp || keyCode == kKeyPageUpUp;
  LPARAM point = MAKELPARAM(client.left + 1, upArrow ? client.top + 1 : client.bottom - 1);
  switch (keyCode) {
    case kKeyUpDown:
    case kKeyDownDown:
    case kKeyPageUpDown:
    case kKeyPageDownDown:
      // Must precede the button message: the pressed spin sends scroll messages of its own, and
      // OnScroll would add them to the step OnEditKey has already made.
      b.spinReady = FALSE;
      ::SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, point);
      break;
    case kKeyUpUp:
    case kKeyDownUp:
    case kKeyPageUpUp:
    case kKeyPageDownUp:
      if (b.spinReady) break;
      ::SendMessageA(spin, WM_LBUTTONUP, 0, point);
      b.spinReady = TRUE;
      // The spin moved by itself while pressed, so its position is set again from the stored
      // value.
      RefreshSpin(dialog, b);
      break;
    default:
      break;
  }
}

// The position is read from the control itself, not taken from the message. A null control, as for
// a window's own scroll bar, is not handled here.
BOOL CDialogControlHelper::OnScroll(CWnd* dialog, int, int, CWnd* control) {
  if (!control) return FALSE;
  int id = control->GetDlgCtrlID();
  if (id == 0) return FALSE;
  for (Binding& b : m_bindings) {
    double next;
    bool fromSlider = b.sliderId == id;
    if (fromSlider) {
      next = ControlToValue(b.sliderId, static_cast<double>(::SendMessageA(control->m_hWnd, TBM_GETPOS, 0, 0))) / b.sliderScale;
    } else if (b.spinId == id) {
      if (!b.spinReady) return FALSE;
      auto position = static_cast<short>(::SendMessageA(control->m_hWnd, UDM_GETPOS32, 0, 0));
      next = ControlToValue(b.spinId, position) / b.spinScale - b.spinOffset;
    } else {
      continue;
    }
    double previous = Current(b);
    Store(b, next);
    // Compared after Store, so an int binding whose slider moves only within the same whole number
    // announces nothing. The control being moved is not repositioned; only its partner is.
    if (Current(b) != previous) {
      OnValueChanged(b.editId);
      ShowValue(dialog, b);
      if (fromSlider)
        RefreshSpin(dialog, b);
      else
        RefreshSlider(dialog, b);
    }
    return TRUE;
  }
  return FALSE;
}

BOOL CDialogControlHelper::Reset(UINT templateId) {
  m_dialogTemplate.reset();
  m_templateId = templateId;
  return TRUE;
}

// The edit objects are deleted before the list is emptied, because the bindings hold the only
// pointers to them kept here.
void CDialogControlHelper::ClearWindowState() {
  for (Binding& b : m_bindings) delete b.editObject;
  m_bindings.clear();
  EndControlLayout();
  m_forwardIds.clear();
}

void CDialogControlHelper::Clear() {
  ClearWindowState();
  m_dialogTemplate.reset();
  m_templateId = 0;
}
