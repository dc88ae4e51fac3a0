/*
 * Each DDX_ function finds its control through PrepareCtrl or PrepareEditCtrl, then copies in the
 * direction m_bSaveAndValidate gives: control to variable when true, variable to control when
 * false. The prepare step also records the control, and Fail and DDV_MaxChars rely on that record.
 * A DDV_ check must therefore directly follow the DDX_ call for the same control. Rejected input
 * goes through Tell to Fail, which leaves by exception, so variables exchanged earlier in the pass
 * keep their new values.
 */
#include "platform/afx/DataExchange.h"

#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <cstdlib>

#include "platform/afx/Exception.h"
#include "platform/afx/Wnd.h"
#include "platform/base/WinPrintf.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"

// The control is recorded only once found, so a missing id throws with the previous record intact.
HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  if (!control) {
    std::fprintf(stderr, "data exchange: no control %d\n", id);
    AfxThrowNotSupportedException();
  }
  m_idLastControl = control;
  m_bEditLastControl = FALSE;
  return control;
}

// The flag is set after PrepareCtrl because that call clears it.
HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND control = PrepareCtrl(id);
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  // While loading there is no user input to correct, so the focus stays where it is.
  if (!m_bSaveAndValidate) AfxThrowUserException();
  if (m_idLastControl) {
    ::SetFocus(m_idLastControl);
    // The range 0 to -1 selects the whole text, so that typing replaces the bad entry.
    if (m_bEditLastControl) ::SendMessageA(m_idLastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

namespace {

CString TextOf(HWND control) {
  CString text;
  // The length excludes the terminating null, hence the extra character in the buffer and in the
  // copy limit.
  int length = ::GetWindowTextLengthA(control);
  LPSTR buffer = text.GetBuffer(length + 1);
  ::GetWindowTextA(control, buffer, length + 1);
  text.ReleaseBuffer();
  return text;
}

// Does not return, since Fail always throws. Callers rely on this: the statements after a failed
// check are never reached with the bad value.
void Tell(CDataExchange* dx, LPCSTR message) {
  ::MessageBoxA(dx->m_pDlgWnd->m_hWnd, message, nullptr, MB_OK | MB_ICONEXCLAMATION);
  dx->Fail();
}

// A whole number in the control, within [low, high].
long long ReadInteger(CDataExchange* dx, HWND control, long long low, long long high) {
  CString text = TextOf(control).Trim();
  const char* p = text;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number.
  errno = 0;
  long long value = std::strtoll(p, &end, 10);
  // `end` must reach the terminator: "12" passes, while "12x" stops at the x and is refused. An
  // empty text needs its own test because there `*end` is already null.
  if (text.IsEmpty() || *end || errno == ERANGE || value < low || value > high) Tell(dx, "Please enter an integer.");
  return value;
}

double ReadNumber(CDataExchange* dx, HWND control) {
  CString text = TextOf(control).Trim();
  const char* p = text;
  char* end = nullptr;
  double value = std::strtod(p, &end);
  // The whole trimmed text must be used up: "1e3" gives 1000, "1,5" stops at the comma and is
  // refused.
  if (text.IsEmpty() || *end) Tell(dx, "Please enter a number.");
  return value;
}

// The limits must lie within T, because they are what keeps the cast from losing digits. For a
// BYTE the limits are 0 and 255, so 300 is refused instead of being stored as 44.
template <typename T>
void ExchangeInteger(CDataExchange* dx, int id, T& value, long long low, long long high, bool isSigned) {
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = static_cast<T>(ReadInteger(dx, control, low, high));
  } else {
    // Room enough for the longest 64-bit value, 20 characters and a null.
    char text[32];
    if (isSigned) std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(value));
    else std::snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(value));
    ::SetWindowTextA(control, text);
  }
}

// `format` must suit `integer`: two %lld when true, two floating-point conversions when false.
// Integer limits travel as double, which holds every 32-bit integer exactly.
void TellRange(CDataExchange* dx, LPCSTR format, double low, double high, bool integer) {
  char message[128];
  if (integer) std::snprintf(message, sizeof(message), format, static_cast<long long>(low), static_cast<long long>(high));
  else std::snprintf(message, sizeof(message), "%s", yrel::platform::WinFormat(format, low, high).c_str());
  Tell(dx, message);
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, int& v) { ExchangeInteger(dx, id, v, INT32_MIN, INT32_MAX, true); }
void DDX_Text(CDataExchange* dx, int id, UINT& v) { ExchangeInteger(dx, id, v, 0, UINT32_MAX, false); }
// Held to the 32-bit range even where long is wider.
void DDX_Text(CDataExchange* dx, int id, long& v) { ExchangeInteger(dx, id, v, INT32_MIN, INT32_MAX, true); }
void DDX_Text(CDataExchange* dx, int id, short& v) { ExchangeInteger(dx, id, v, INT16_MIN, INT16_MAX, true); }
void DDX_Text(CDataExchange* dx, int id, BYTE& v) { ExchangeInteger(dx, id, v, 0, 255, false); }

// Shown with DBL_DIG (15) significant digits, so 0.1 appears as 0.1 and not as
// 0.10000000000000001.
void DDX_Text(CDataExchange* dx, int id, double& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = ReadNumber(dx, control);
  } else {
    ::SetWindowTextA(control, yrel::platform::WinFormat("%.*g", DBL_DIG, value).c_str());
  }
}

void DDX_Text(CDataExchange* dx, int id, float& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    double v = ReadNumber(dx, control);
    // Tested before the cast: 1e39 is a valid double but too large for a float.
    if (v > FLT_MAX || v < -FLT_MAX) Tell(dx, "Please enter a number.");
    value = static_cast<float>(v);
  } else {
    ::SetWindowTextA(control, yrel::platform::WinFormat("%.*g", FLT_DIG, static_cast<double>(value)).c_str());
  }
}

// Unlike the numeric overloads, this keeps leading and trailing spaces.
void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) value = TextOf(control);
  else ::SetWindowTextA(control, value);
}

// The value is the button's check state: 0 clear, 1 checked, 2 indeterminate for a three-state
// box.
void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
  else ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// Walks the sibling windows in z-order from the first button. With a radio button, a label and a
// second, checked radio button, the label is passed over and the result is 1. Loading a value that
// matches no index, such as -1, clears the whole group.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND first = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    // The next WS_GROUP control starts another group. The first button is exempt because it
    // normally carries that style itself.
    if (h != first && (::GetWindowLongPtrA(h, GWL_STYLE) & WS_GROUP)) break;
    // Skipped before the increment, so other controls in the group take no index.
    if (!(::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
    if (dx->m_bSaveAndValidate) {
      if (::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessageA(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

// No selection reads as CB_ERR (-1), and loading -1 clears the selection.
void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) index = static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0));
  else ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Loading selects the first entry that begins with the value, so "Red" may select "Red wine";
// DDX_CBStringExact needs the whole entry to match.
void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = TextOf(control);
  } else if (::SendMessageA(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value))) == CB_ERR) {
    ::SetWindowTextA(control, value);  // not in the list: shown as typed
  }
}

// Matching ignores case, so "red" selects an entry "Red", and the control then shows the entry's
// spelling.
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = TextOf(control);
    return;
  }
  LRESULT found = ::SendMessageA(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value)));
  if (found == CB_ERR) ::SetWindowTextA(control, value);
  else ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) index = static_cast<int>(::SendMessageA(control, LB_GETCURSEL, 0, 0));
  else ::SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    LRESULT index = ::SendMessageA(control, LB_GETCURSEL, 0, 0);
    // Emptied first, so that no selection gives an empty string instead of the old value.
    value.Empty();
    if (index != LB_ERR) {
      LRESULT length = ::SendMessageA(control, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
      LPSTR buffer = value.GetBuffer(static_cast<int>(length) + 1);
      ::SendMessageA(control, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
      value.ReleaseBuffer();
    }
  } else {
    ::SendMessageA(control, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value)));
  }
}

void DDX_Slider(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  // TBM_GETPOS returns a logical position within the slider's own range; the TRUE sent when
  // loading redraws the thumb.
  if (dx->m_bSaveAndValidate) value = static_cast<int>(::SendMessageA(control, TBM_GETPOS, 0, 0));
  else ::SendMessageA(control, TBM_SETPOS, TRUE, value);
}

// Both limits are allowed values: with 1 and 10, 10 passes and 11 is refused. While loading,
// nothing is checked.
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
  if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue))
    TellRange(dx, "Please enter an integer between %lld and %lld.", minValue, maxValue, true);
}

// Limits above INT_MAX still print as positive numbers, because TellRange widens them to 64 bits.
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) {
  if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue))
    TellRange(dx, "Please enter an integer between %lld and %lld.", minValue, maxValue, true);
}

void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue) {
  if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue))
    TellRange(dx, "Please enter an integer between %lld and %lld.", minValue, maxValue, true);
}

void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue) {
  if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue))
    TellRange(dx, "Please enter a number between %g and %g.", minValue, maxValue, false);
}

void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float minValue, float maxValue) {
  if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue))
    TellRange(dx, "Please enter a number between %g and %g.", minValue, maxValue, false);
}

// Saving accepts exactly maxChars characters. Loading instead limits typing in the last prepared
// control, and only if PrepareEditCtrl recorded it, so a combo box exchanged through DDX_CBString
// gets no limit.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (dx->m_bSaveAndValidate && value.GetLength() > maxChars) {
    char message[96];
    std::snprintf(message, sizeof(message), "Enter no more than %d characters.", maxChars);
    Tell(dx, message);
  } else if (!dx->m_bSaveAndValidate && dx->m_idLastControl && dx->m_bEditLastControl) {
    ::SendMessageA(dx->m_idLastControl, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
  }
}
