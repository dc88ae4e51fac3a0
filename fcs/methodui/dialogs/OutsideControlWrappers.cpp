/*
 * Turns typed calls on the table, option button, sliders and camera view into Automation calls:
 * InvokeHelper for methods, SetProperty for properties. The position table keeps its data only as
 * cell texts, a number from 1 in column 0 and micrometres in columns 1 to 3, and converts to and
 * from the carrier's metres. SetupPositionTable has to store the link first, since both carrier
 * transfers do nothing without it. SetupFitTable has to insert the rows before SetFitValue can
 * fill them. The transmission slider maps its position to an entry of kScale and keeps the
 * percentage label in step.
 */
#include "fcs/methodui/dialogs/OutsideControlWrappers.h"

#include <climits>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "interfaces/controls/OutsideControls.h"
#include "platform/com/Bstr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/SafeArray.h"
#include "platform/win/WinUser.h"

namespace {

// The VTS_ strings list the parameter types byte by byte. InvokeHelper reads its variable
// arguments by them, so the types and the arguments of a call must agree in number, order and
// size.
const BYTE* Types(const char* vts) { return reinterpret_cast<const BYTE*>(vts); }

CString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
CString Format(const char* format, ...) {
  // vsnprintf cuts a longer text to 127 characters and still ends it with a null.
  char text[128] = {};
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  return CString(text);
}

}  // namespace

// ---- table members ----

void CTable::SetColumnTitle(LONG column, LPCSTR title) {
  InvokeHelper(outside::kTableHeading, DISPATCH_METHOD, VT_EMPTY, nullptr, Types(VTS_I4 VTS_BSTR), column, title);
}

// The whole row travels as one VARIANT that holds an array of strings, followed by the number of
// texts.
void CTable::InsertRow(LONG row, const std::vector<CString>& texts) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
  if (!array) throw new COleException(E_OUTOFMEMORY);
  for (LONG i = 0; i < static_cast<LONG>(texts.size()); ++i) {
    BSTR item = yrel::com::BstrFromUtf8(texts[static_cast<size_t>(i)].str());
    SafeArrayPutElement(array, &i, item);
    // SafeArrayPutElement stores its own copy of a BSTR, so the one made here is freed on each
    // pass.
    SysFreeString(item);
  }
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ARRAY | VT_BSTR;
  // From here the VARIANT owns the array: VariantClear frees it with its strings, and must run on
  // the failing path as well as on the normal one.
  value.parray = array;
  try {
    InvokeHelper(outside::kTableWriteRow, DISPATCH_METHOD, VT_EMPTY, nullptr, Types(VTS_I4 VTS_VARIANT VTS_I4), row,
                 &value, static_cast<LONG>(texts.size()));
  } catch (CException*) {
    VariantClear(&value);
    throw;
  }
  VariantClear(&value);
}

void CTable::DeleteRow(LONG row) {
  InvokeHelper(outside::kTableDeleteRow, DISPATCH_METHOD, VT_EMPTY, nullptr, Types(VTS_I4), row);
}

void CTable::DeleteAllRows() { InvokeHelper(outside::kTableDeleteAll, DISPATCH_METHOD, VT_EMPTY, nullptr, Types(VTS_NONE)); }

void CTable::SetCellText(LONG row, LONG column, LPCSTR text) {
  InvokeHelper(outside::kTableWriteCell, DISPATCH_METHOD, VT_EMPTY, nullptr, Types(VTS_I4 VTS_I4 VTS_BSTR), row, column,
               text);
}

CString CTable::GetCellText(LONG row, LONG column) {
  BSTR text = nullptr;
  InvokeHelper(outside::kTableReadCell, DISPATCH_METHOD, VT_EMPTY, nullptr, Types(VTS_I4 VTS_I4 VTS_PBSTR), row, column,
               &text);
  CString result(yrel::com::BstrToUtf8(text).c_str());
  // The string handed back by the call belongs to the caller. SysFreeString accepts null too.
  SysFreeString(text);
  return result;
}

void CTable::SelectRow(LONG row) {
  InvokeHelper(outside::kTableSelectRow, DISPATCH_METHOD, VT_EMPTY, nullptr, Types(VTS_I4), row);
}

LONG CTable::RowCount() {
  LONG count = 0;
  InvokeHelper(outside::kTableRowCount, DISPATCH_METHOD, VT_EMPTY, nullptr, Types(VTS_PI4), &count);
  return count;
}

LONG CTable::SelectedRow() {
  // Stays -1 if the control writes nothing; DeleteCurrentPosition takes a value below 0 as no
  // selection.
  LONG row = -1;
  InvokeHelper(outside::kTableSelectedRow, DISPATCH_METHOD, VT_EMPTY, nullptr, Types(VTS_PI4), &row);
  return row;
}

// ---- position table ----

void CTable::SetupPositionTable(CFcsServerLink* link) {
  // The two escaped bytes are the micro sign in UTF-8.
  static const char* const kTitles[] = {"Number", "x [\xC2\xB5m]", "y [\xC2\xB5m]", "z [\xC2\xB5m]"};
  for (LONG i = 0; i < 4; ++i) SetColumnTitle(i, kTitles[i]);
  m_link = link;
}

void CTable::AddPosition(double x, double y, double z) {
  // The row count is the new row's index and, plus one, its number: with two rows present, the
  // next goes to index 2 and shows "3". Coordinates are rounded to a tenth of a micrometre, and
  // that text is what WritePositionsToCarrier reads later.
  const LONG row = RowCount();
  InsertRow(row, {Format("%d", static_cast<int>(row + 1)), Format("%.1f", x), Format("%.1f", y), Format("%.1f", z)});
  SelectRow(row);
}

BOOL CTable::DeleteCurrentPosition() {
  LONG row = SelectedRow();
  // With no row selected, the first one goes.
  if (row < 0) row = 0;
  DeleteRow(row);
  const LONG count = RowCount();
  // Closes the gap in the numbering: after deleting index 1 of four rows, those reading "3" and
  // "4" become "2" and "3".
  for (LONG r = row; r < count; ++r) SetCellText(r, 0, Format("%d", static_cast<int>(r + 1)));
  return TRUE;
}

BOOL CTable::ClearPositions() {
  // Asked before the rows go, so that the result tells whether there was anything to clear.
  const BOOL had = RowCount() > 0;
  DeleteAllRows();
  return had;
}

LONG CTable::PositionCount() { return RowCount(); }

LONG CTable::CurrentPosition() { return SelectedRow(); }

void CTable::WritePositionsToCarrier() {
  if (!m_link) return;
  CKqvProxy<IFcsSampleCarrier>& carrier = m_link->parameters.sampleCarrier.driver;
  const LONG count = RowCount();
  carrier.put_NumberSamplePositions(count);
  double value = 0;  // an empty cell keeps the number read before it
  for (LONG i = 0; i < count; ++i) {
    double xyz[3] = {};
    for (LONG c = 1; c <= 3; ++c) {
      const CString text = GetCellText(i, c);
      if (!text.IsEmpty()) value = std::strtod(text, nullptr);
      xyz[c - 1] = value;
    }
    // Cells hold micrometres, the carrier metres: "250.0" becomes 0.00025.
    carrier.put_SamplePositionX(i, xyz[0] * 1e-6);
    carrier.put_SamplePositionY(i, xyz[1] * 1e-6);
    carrier.put_SamplePositionZ(i, xyz[2] * 1e-6);
  }
}

void CTable::ReadPositionsFromCarrier() {
  if (!m_link) return;
  CKqvProxy<IFcsSampleCarrier>& carrier = m_link->parameters.sampleCarrier.driver;
  const LONG positions = carrier.get_NumberSamplePositions();
  if (positions != RowCount()) {
    DeleteAllRows();
    for (LONG i = 0; i < positions; ++i)
      AddPosition(carrier.get_SamplePositionX(i) * 1e6, carrier.get_SamplePositionY(i) * 1e6,
                  carrier.get_SamplePositionZ(i) * 1e6);
  }
  // AddPosition selects each row it adds, so without this the last position would be the current
  // one after a refill.
  if (positions >= 1) SelectRow(0);
}

// ---- fit table ----

void CTable::SetupFitTable(LONG columns) {
  SetProperty(outside::kTableColumns, VT_I4, columns);
  // A negative column count gives an empty row here; converted to size_t directly it would ask for
  // a huge vector.
  const std::vector<CString> empty(static_cast<size_t>(columns > 0 ? columns : 0));
  for (LONG row = 0; row < 14; ++row) InsertRow(row, empty);
  for (LONG column = 0; column < columns; ++column) {
    InvokeHelper(outside::kTableCellKind, DISPATCH_METHOD, VT_EMPTY, nullptr, Types(VTS_I4 VTS_I4 VTS_I4), 0L, column, 1L);
    for (const char* item : {"1", "2", "3"})
      InvokeHelper(outside::kTableAddChoice, DISPATCH_METHOD, VT_EMPTY, nullptr, Types(VTS_I4 VTS_I4 VTS_BSTR), 0L, column,
                   item);
  }
  for (LONG row : {12L, 13L})
    InvokeHelper(outside::kTableRowFlags, DISPATCH_METHOD, VT_EMPTY, nullptr, Types(VTS_I4 VTS_I4), row, 1L);
}

CString CTable::FitValueText(LONG row, double value) {
  // Row 13 shows "max" for whatever is no int from 0 up: negative, too large or not a number.
  if (row == 13 && !(value >= 0 && value <= static_cast<double>(INT_MAX))) return CString("max");
  // Written as a negation so that NaN, which fails every comparison, gives an empty text like a
  // negative value.
  if (!(value >= 0)) return CString();
  // Limited before the cast, because converting a double beyond the int range is undefined. The
  // cast drops the fraction, so 3.9 gives "3" in row 0, while "%.0f" gives "4" in row 1.
  const int whole = value > static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(value);
  if (row == 0 || row == 12 || row == 13) return Format("%d", whole);
  if ((row >= 1 && row <= 6) || row == 10) return Format("%.0f", value);
  if (row == 7 || row == 8) return Format("%.3f", value);
  if (row == 9) return Format("%.1f", value);
  if (row == 11) return Format("%.2f", value);
  return CString();
}

void CTable::SetFitValue(LONG row, LONG column, double value) { SetCellText(row, column, FitValueText(row, value)); }

// ---- option button and sliders ----

void COptionButton::SetState(BOOL on) { SetProperty(outside::kButtonValue, VT_BOOL, on); }

// Must stay in ascending order, as SetFraction takes the first entry that is large enough. The
// index is the slider position.
const double CTransmissionSlider::kScale[kSteps] = {0.001, 0.002, 0.003, 0.005, 0.007, 0.01, 0.015, 0.02, 0.03,
                                                    0.05,  0.07,  0.1,   0.15,  0.2,   0.3,  0.5,  0.7,  1.0};

BOOL CTransmissionSlider::Attach(HWND dialog, int sliderId, int labelId) {
  HWND slider = GetDlgItem(dialog, sliderId);
  if (!slider || !m_slider.Attach(slider)) return FALSE;
  // Set before UpdateLabel, which returns at once without a dialog. After a failed Attach it is
  // still null, so the label is left alone.
  m_dialog = dialog;
  m_labelId = labelId;
  m_slider.Setup(0.0, kSteps - 1, 1.0);
  m_slider.SetValue(0.0);
  UpdateLabel();
  return TRUE;
}

void CTransmissionSlider::Detach() {
  if (m_slider.m_hWnd) m_slider.CWnd::Detach();
  m_dialog = nullptr;
}

namespace {

LONG Position(const CBSlider& slider) {
  const double value = slider.GetValue();
  // Rounds to the nearest step, 3.6 to 4. A value that is not finite gives -1, which callers treat
  // as off the scale.
  return std::isfinite(value) ? static_cast<LONG>(std::lround(value)) : -1;
}

}  // namespace

void CTransmissionSlider::UpdateLabel() {
  if (!m_dialog) return;
  const LONG position = Position(m_slider);
  CString text;
  // Positions 0 to 4 lie below one percent and need a decimal, such as "0.7 %" at 4; position 5
  // shows "1 %". Off the scale the label is emptied.
  if (position >= 0 && position < kSteps) text = Format("%.*f %%", position <= 4 ? 1 : 0, kScale[position] * 100.0);
  SetDlgItemTextA(m_dialog, m_labelId, text);
}

double CTransmissionSlider::Fraction() const {
  const LONG position = Position(m_slider);
  return position >= 0 && position < kSteps ? kScale[position] : 0.0;
}

void CTransmissionSlider::SetFraction(double value) {
  // Picks the first step not below the value: 0.04 goes to 0.05 at position 9. Zero or less takes
  // position 0, which is 0.1 %, and a value above 1 or NaN keeps this last step.
  int position = kSteps - 1;
  for (int i = 0; i < kSteps; ++i)
    if (kScale[i] >= value) {
      position = i;
      break;
    }
  m_slider.SetValue(position);
  UpdateLabel();
}

// ---- camera view ----

void CCamera::GetImageSize(LONG& width, LONG& height) {
  InvokeHelper(outside::kCameraSize, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_PI4 VTS_PI4),
               &width, &height);
}

void CCamera::StartAcquisition(LONG mode) {
  InvokeHelper(outside::kCameraStart, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I4), mode);
}

void CCamera::ReleaseCamera() {
  InvokeHelper(outside::kCameraRelease, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
}

void CCamera::TakeCamera() {
  InvokeHelper(outside::kCameraTake, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
}

CString CCamera::TakeFailureText() {
  IErrorInfo* info = nullptr;
  // GetErrorInfo succeeds with S_FALSE when the thread has no error object, hence the test against
  // S_OK. The reference it hands over is released once the description is fetched.
  if (GetErrorInfo(0, &info) != S_OK || !info) return CString();
  BSTR description = nullptr;
  info->GetDescription(&description);
  info->Release();
  const CString text = description ? CString(yrel::com::BstrToUtf8(description).c_str()) : CString();
  SysFreeString(description);
  return text;
}
