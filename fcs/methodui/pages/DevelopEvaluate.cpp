/*
 * Runs the evaluation page of the method window: a table of fit start values with one column per
 * correlation, plus the averaging, dust filter, display, autosave and print settings. Loading
 * copies the measure parameters into the table and controls, scaling each fit value to its shown
 * unit. Applying reads them back, checks every used column first and only then writes the
 * parameters. The configuration page decides which columns are in use and what they are called, so
 * titles and flags are refreshed whenever this page is activated. An initialised flag keeps an
 * apply from writing before the controls have been filled.
 */
#include "fcs/methodui/pages/DevelopEvaluate.h"

#include <cmath>
#include <cstdlib>

#include "fcs/methodui/dialogs/HostedDialog.h"
#include "fcs/methodui/pages/DevelopConf.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/afx/DataExchange.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"

namespace {

// Controls of template 178.
constexpr int kFitTable = 1245, kAverage = 1131, kDustFilter = 1127, kDeviation = 1275, kLowIntensity = 1276;
constexpr int kDrift = 1128, kOutlier = 1132, kAutoPrint = 1182;
constexpr int kDisplay[5] = {1136, 1139, 1141, 1144, 1147}, kAutoSave[5] = {1151, 1154, 1157, 1160, 1163};
// The position in this list is itself the stored average type, as it goes unchanged through the
// combo box index into the parameters. Reordering the entries would change the meaning of stored
// methods; the same holds for the outlier tests.
constexpr const char* kAverages[] = {"Average of fit results", "Average of correlation results"};
constexpr const char* kDustFilters[] = {"Off", "On"};
constexpr const char* kOutlierTests[] = {"None", "Standard deviation", "Median"};

constexpr UINT kInvalidValue = 1098, kEnterComponents = 1099;
// Columns and rows count from zero. The cross column exists only when the page has three columns,
// that is with two channels.
constexpr LONG kCrossColumn = 2, kParticleRow = 7, kCrossParticleRow = 8;
constexpr long kNotifyFitWritten = 16, kNotifyMethodChanged = 17, kNotifyMethodLoaded = 511;

using Parameters = CKqvProxy<IFcsMeasureParameters>;

// A fit value of the parameters with its type: type 0 is a start value
// the user gave, any other type is left to the fit.
struct FitMember {
  double (*get)(Parameters&, LONG);
  // Returned as double, like the value, so that getters of different return types fit one
  // signature.
  double (*type)(Parameters&, LONG);
  void (*put)(Parameters&, LONG, double);
  void (*putType)(Parameters&, LONG, LONG);
};
// Builds the four accessors from one name by token pasting: the value uses the name itself, the
// type the name followed by "Type". The lambdas capture nothing, which is what lets them convert
// to plain function pointers.
#define FIT_MEMBER(name)                                                                   \
  FitMember {                                                                              \
    [](Parameters& p, LONG i) { return static_cast<double>(p.get_##name(i)); },            \
        [](Parameters& p, LONG i) { return static_cast<double>(p.get_##name##Type(i)); },  \
        [](Parameters& p, LONG i, double v) { p.put_##name(i, v); },                       \
        [](Parameters& p, LONG i, LONG t) { p.put_##name##Type(i, t); }                    \
  }

// Rows 1 to 11: member, factor from the member's unit to the shown one,
// allowed range, step of the rounding and the message of a wrong entry.
struct FitRow {
  FitMember member;
  // Limits and step are in the shown unit, so the check comes before the division by the factor.
  // With a factor of 1e6, a stored 0.00005 is shown as 50 and checked against 1 to 10000.
  double factor, minimum, maximum, step;
  UINT message;
};
// The index is the table row. Entry 0 is a placeholder with null accessors, because row 0 holds
// the number of components and is handled separately; loops over this table must start at 1. Rows
// 7 and 8 share one member, and RowApplies picks exactly one of them for each column.
const FitRow kFitRows[12] = {
    {},
    {FIT_MEMBER(FitDiffusionTime1), 1e6, 1, 10000, 1, 1100},
    {FIT_MEMBER(FitDiffusionTime2), 1e6, 1, 10000, 1, 1100},
    {FIT_MEMBER(FitDiffusionTime3), 1e6, 1, 10000, 1, 1100},
    {FIT_MEMBER(FitFraction1), 100, 0, 100, 1, 1101},
    {FIT_MEMBER(FitFraction2), 100, 0, 100, 1, 1101},
    {FIT_MEMBER(FitFraction3), 100, 0, 100, 1, 1101},
    {FIT_MEMBER(FitNumberParticles), 1, 0.001, 1000, 0.001, 1103},
    {FIT_MEMBER(FitNumberParticles), 1, 0.001, 1000, 0.001, 1103},
    {FIT_MEMBER(FitStructureParam), 1, 0.1, 100, 0.1, 1105},
    {FIT_MEMBER(FitTripletFraction), 100, 0, 100, 1, 1107},
    {FIT_MEMBER(FitTripletLifetime), 1e6, 0.01, 100, 0.01, 1109},
};
#undef FIT_MEMBER

// The particle number lies in row 8 of the cross column, row 7 elsewhere.
bool RowApplies(LONG row, LONG column) {
  if (row == kParticleRow) return column != kCrossColumn;
  if (row == kCrossParticleRow) return column == kCrossColumn;
  return true;
}

// Empty is kept apart from Wrong because an empty cell is a legal entry in rows 1 to 11: it leaves
// the value to the fit.
enum class Entry { Empty, Number, Wrong };

Entry ParseEntry(const CString& text, double* value) {
  CString trimmed = text;
  trimmed.TrimLeft();
  trimmed.TrimRight();
  if (trimmed.IsEmpty()) return Entry::Empty;
  char* end = nullptr;
  *value = std::strtod(trimmed, &end);
  // The whole text must be consumed, so "12abc" is wrong, and so is text without a number, where
  // the end stays at the first character. The finite check rejects "inf", "nan" and overflows such
  // as 1e999.
  return end && *end == '\0' && std::isfinite(*value) ? Entry::Number : Entry::Wrong;
}

double Rounded(double value, double step) { return std::floor(value / step + 0.5) * step; }

}  // namespace

// The wrappers were attached to windows that belong to the dialog. They are detached here because
// the CWnd destructor would otherwise destroy the window it still holds.
CDevelopEvaluate::~CDevelopEvaluate() {
  for (CWnd* control : {static_cast<CWnd*>(&m_fit), static_cast<CWnd*>(&m_deviation),
                        static_cast<CWnd*>(&m_lowIntensity)})
    if (control->m_hWnd) control->Detach();
}

void CDevelopEvaluate::DoDataExchange(CDataExchange* dx) {
  DDX_CBIndex(dx, kAverage, m_averageType);
  DDX_CBIndex(dx, kOutlier, m_outlierTest);
  DDX_Radio(dx, kAutoPrint, m_autoPrint);
  for (int i = 0; i < 5; ++i) {
    DDX_Check(dx, kDisplay[i], m_display[i]);
    DDX_Check(dx, kAutoSave[i], m_autoSave[i]);
  }
  DDX_CBIndex(dx, kDustFilter, m_dustFilter);
  DDX_Check(dx, kDrift, m_driftCorrection);
}

// Without a configuration page no column counts as used, so the table is disabled and applying
// leaves the fit parameters alone.
BOOL CDevelopEvaluate::IsUsed(LONG column) const {
  return m_configuration && m_configuration->IsCorrelationUsed(static_cast<int>(column));
}

// The table's flag is inverted: 0 enables the cell, 1 disables it.
void CDevelopEvaluate::SetCellEnabled(LONG row, LONG column, BOOL enabled) {
  m_fit.InvokeHelper(outside::kTableCellFlags, DISPATCH_METHOD, VT_EMPTY, nullptr,
                     reinterpret_cast<const BYTE*>(VTS_I4 VTS_I4 VTS_I4), row, column, enabled ? 0L : 1L);
}

// ---- start ----

BOOL CDevelopEvaluate::InitPage() {
  CDevelopControlParent::InitPage();
  const struct {
    int id;
    const char* const* items;
    int count;
  } lists[] = {{kAverage, kAverages, 2}, {kDustFilter, kDustFilters, 2}, {kOutlier, kOutlierTests, 3}};
  // The lists must be filled before the settings are loaded, since selecting an entry by index
  // needs the entry to exist.
  for (const auto& list : lists)
    for (int i = 0; i < list.count; ++i)
      ::SendDlgItemMessageA(m_hWnd, list.id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(list.items[i]));
  if (HWND slider = ::GetDlgItem(m_hWnd, kDeviation)) m_deviation.Attach(slider);
  if (HWND slider = ::GetDlgItem(m_hWnd, kLowIntensity)) m_lowIntensity.Attach(slider);
  FcsCall([&] {
    m_deviation.Setup(0, 100, 1);
    m_lowIntensity.Setup(0, 100, 1);
  });
  // Two channels give three columns: channel 1, channel 2 and cross. Otherwise there is a single
  // column.
  m_columns = m_channels == 2 ? 3 : 1;
  if (HWND table = ::GetDlgItem(m_hWnd, kFitTable)) {
    m_fit.Attach(table);
    FcsCall([&] { m_fit.SetupFitTable(m_columns); });
  }
  FillFitTable();
  LoadEvaluationSettings();
  m_initialised = TRUE;
  return TRUE;
}

// The detectors and correlations may have been changed on the configuration page since this page
// was last shown.
BOOL CDevelopEvaluate::ActivatePage() {
  RefreshColumns();
  return TRUE;
}

void CDevelopEvaluate::FillFitTable() {
  if (!m_fit.m_hWnd) return;
  const LONG correlations = FcsCall([&] { return m_link->parameters.driver.get_CorrelationCount(); });
  if (correlations > 0) {
    for (LONG i = 0; i < m_columns; ++i) LoadFitColumn(i);
    RefreshColumns();
    return;
  }
  // With no correlations there is nothing to load, so each column just gets one component as a
  // default.
  for (LONG i = 0; i < m_columns; ++i) FcsCall([&] { m_fit.SetFitValue(0, i, 1.0); });
}

void CDevelopEvaluate::LoadFitColumn(LONG column) {
  // Also guards against column numbers from notifications, where a 0 arrives here as -1.
  if (!m_fit.m_hWnd || column < 0 || column >= m_columns) return;
  Parameters& parameters = m_link->parameters.driver;
  FcsCall([&] {
    LONG components = static_cast<LONG>(parameters.get_FitNumberComponents(column));
    if (components == 0) components = 1;
    m_components[column] = components;
    m_fit.SetFitValue(0, column, static_cast<double>(components));
    for (LONG row = 1; row <= 11; ++row) {
      if (!RowApplies(row, column)) continue;
      const FitRow& r = kFitRows[row];
      // A start value is shown scaled, for example a fraction of 0.25 as 25. A value left to the
      // fit is passed as -1, which lies below the minimum of every row and so cannot be taken for
      // a start value.
      const double value = r.member.type(parameters, column) == 0 ? r.member.get(parameters, column) * r.factor : -1;
      m_fit.SetFitValue(row, column, value);
    }
    // The skipped channels are stored from 0 but shown from 1, so a stored 0 appears as 1.
    m_fit.SetFitValue(12, column, parameters.get_FitSkipStartChannels(column) + 1.0);
    m_fit.SetFitValue(13, column, parameters.get_FitSkipEndChannels(column) + 1.0);
  });
}

void CDevelopEvaluate::RefreshColumns() {
  if (!m_fit.m_hWnd) return;
  const LONG correlations = FcsCall([&] { return m_link->parameters.driver.get_CorrelationCount(); });
  FcsCall([&] {
    for (LONG i = 0; i < m_columns; ++i) {
      const BOOL used = correlations > 0 && IsUsed(i);
      CString title;
      if (correlations > 0) {
        if (i == kCrossColumn) {
          title = "Cross";
        } else {
          title = m_configuration ? m_configuration->GetChannelName(static_cast<int>(i)) : CString();
          title.TrimRight();
          // A used channel without a detector name still gets a heading, "Ch1" or "Ch2"; an unused
          // one stays blank.
          if (used && title.IsEmpty()) title.Format("Ch%d", static_cast<int>(i + 1));
        }
      }
      m_fit.SetColumnTitle(i, title);
      m_fit.InvokeHelper(outside::kTableColumnFlags, DISPATCH_METHOD, VT_EMPTY, nullptr,
                         reinterpret_cast<const BYTE*>(VTS_I4 VTS_I4), i, used ? 0L : 1L);
      // Keeps the unused one of the two particle number rows locked, matching RowApplies: row 8 in
      // the channel columns, row 7 in the cross column.
      if (i != kCrossColumn) SetCellEnabled(kCrossParticleRow, i, FALSE);
      else if (m_channels == 2) SetCellEnabled(kParticleRow, i, FALSE);
    }
  });
}

void CDevelopEvaluate::LoadEvaluationSettings() {
  // Both callers run this with the flag still clear, so the old state of the controls is not read
  // back over the values about to be loaded.
  if (m_initialised) UpdateData(TRUE);
  Parameters& p = m_link->parameters.driver;
  double deviation = 0;
  FcsCall([&] {
    m_averageType = static_cast<int>(p.get_FitAverageType());
    m_outlierTest = static_cast<int>(p.get_FitOutlierTest());
    m_dustFilter = p.get_AutoCut() != 0 ? 1 : 0;
    // The slider shows the distance from 100: a threshold of 80 appears as 20, and ApplyPage turns
    // 20 back into 80.
    deviation = 100 - p.get_AutoCutThresholdHighIntensity();
    m_driftCorrection = p.get_BaseLineCorrection() != 0;
    m_display[0] = p.get_DisplayCountRate() != 0;
    m_display[1] = p.get_DisplayCorrelationCurve() != 0;
    m_display[2] = p.get_DisplayCountRateHistogram() != 0;
    m_display[3] = p.get_DisplayPulseDensityHistogram() != 0;
    m_display[4] = TRUE;
    m_autoSave[0] = p.get_AutoSaveCountRate() != 0;
    m_autoSave[1] = p.get_AutoSaveCorrelationCurve() != 0;
    m_autoSave[2] = p.get_AutoSaveCountRateHistogram() != 0;
    m_autoSave[3] = p.get_AutoSavePulseDensityHistogram() != 0;
    m_autoSave[4] = TRUE;
    m_autoPrint = static_cast<int>(p.get_AutoPrintMode());
  });
  if (m_deviation.m_hWnd) FcsCall([&] { m_deviation.SetValue(deviation); });
  UpdateData(FALSE);
  if (m_deviation.m_hWnd) FcsCall([&] { m_deviation.SetProperty(outside::kEnabled, VT_BOOL, m_dustFilter == 1); });
}

// ---- applying ----

BOOL CDevelopEvaluate::ApplyPage(int) {
  if (!m_initialised) return TRUE;
  if (!UpdateData(TRUE)) return FALSE;
  Parameters& p = m_link->parameters.driver;
  const LONG correlations = FcsCall([&] { return p.get_CorrelationCount(); });
  struct Column {
    LONG components = 1;
    double value[12] = {};
    bool empty[12] = {};
  } read[3];
  // Marks the columns that were read completely. Unused ones stay unmarked and keep the parameters
  // they had.
  bool taken[3] = {};
  if (correlations > 0 && m_fit.m_hWnd) {
    for (LONG i = 0; i < m_columns; ++i) {
      if (!IsUsed(i)) continue;
      for (LONG row = 0; row <= 11; ++row) {
        if (row > 0 && !RowApplies(row, i)) continue;
        const CString text = FcsCall([&] { return m_fit.GetCellText(row, i); });
        double value = 0;
        const Entry entry = ParseEntry(text, &value);
        bool valid = false;
        UINT message = kEnterComponents;
        if (row == 0) {
          // The number of components must be exactly 1, 2 or 3; an empty cell or 1.5 is refused.
          valid = entry == Entry::Number && (value == 1 || value == 2 || value == 3);
        } else {
          const FitRow& r = kFitRows[row];
          message = r.message;
          valid = entry == Entry::Empty || (entry == Entry::Number && value >= r.minimum && value <= r.maximum);
        }
        if (!valid) {
          // Moves the table to the offending cell, so that the user lands on it after closing the
          // message.
          FcsCall([&] {
            m_fit.InvokeHelper(outside::kTableCurrentCell, DISPATCH_METHOD, VT_EMPTY, nullptr,
                               reinterpret_cast<const BYTE*>(VTS_I4 VTS_I4), row, i);
          });
          ::SetFocus(m_fit.m_hWnd);
          CString rowText;
          rowText.LoadString(message);
          ::MessageBoxA(m_hWnd, CHostedDialog::LoadMessage(kInvalidValue, rowText), nullptr, MB_OK);
          return FALSE;
        }
        if (entry == Entry::Number) {
          // Rounding follows the range check and the result goes back into the cell, so the user
          // sees what will be stored: 49.6 in a diffusion time row becomes 50.
          value = Rounded(value, row == 0 ? 1.0 : kFitRows[row].step);
          FcsCall([&] { m_fit.SetFitValue(row, i, value); });
        }
        if (row == 0) read[i].components = static_cast<LONG>(value);
        read[i].value[row] = value;
        read[i].empty[row] = entry == Entry::Empty;
      }
      taken[i] = true;
    }
  }
  FcsCall([&] {
    for (LONG i = 0; i < m_columns; ++i) {
      if (!taken[i]) continue;
      m_components[i] = read[i].components;
      p.put_FitNumberComponents(i, read[i].components);
      for (LONG row = 1; row <= 11; ++row) {
        if (!RowApplies(row, i)) continue;
        const FitRow& r = kFitRows[row];
        // An empty cell only switches the type to 1 and leaves the stored number as it was. A
        // filled one sets type 0 and stores the value in the member's unit, so 50 becomes 0.00005.
        r.member.putType(p, i, read[i].empty[row] ? 1L : 0L);
        if (!read[i].empty[row]) r.member.put(p, i, read[i].value[row] / r.factor);
      }
    }
    const double threshold = 100 - (m_deviation.m_hWnd ? m_deviation.GetValue() : 0.0);
    p.put_FitAverageType(static_cast<LONG>(m_averageType));
    p.put_FitOutlierTest(static_cast<LONG>(m_outlierTest));
    p.put_AutoCut(FcsFlag(m_dustFilter == 1));
    p.put_AutoCutThresholdHighIntensity(threshold);
    p.put_AutoCutThresholdLowIntensity(threshold);
    p.put_BaseLineCorrection(FcsFlag(m_driftCorrection));
    p.put_DisplayCountRate(FcsFlag(m_display[0]));
    p.put_DisplayCorrelationCurve(FcsFlag(m_display[1]));
    p.put_DisplayCountRateHistogram(FcsFlag(m_display[2]));
    p.put_DisplayPulseDensityHistogram(FcsFlag(m_display[3]));
    p.put_AutoSaveCountRate(FcsFlag(m_autoSave[0]));
    p.put_AutoSaveCorrelationCurve(FcsFlag(m_autoSave[1]));
    p.put_AutoSaveCountRateHistogram(FcsFlag(m_autoSave[2]));
    p.put_AutoSavePulseDensityHistogram(FcsFlag(m_autoSave[3]));
    p.put_AutoSaveFitResults(FcsFlag(m_autoSave[4]));
    p.put_AutoPrintMode(static_cast<LONG>(m_autoPrint));
  });
  return TRUE;
}

// ---- notifications and controls ----

void CDevelopEvaluate::OnPageNotify(long code, VARIANT* parameter) {
  switch (code) {
    case kNotifyFitWritten: {
      VARIANT number;
      VariantInit(&number);
      // The notification counts columns from 1, so 1 reloads column 0. A parameter that cannot be
      // converted to a number is ignored. The converted VT_I4 owns no memory and needs no
      // clearing.
      if (parameter && SUCCEEDED(VariantChangeType(&number, parameter, 0, VT_I4))) LoadFitColumn(number.lVal - 1);
      break;
    }
    case kNotifyMethodChanged:
    case kNotifyMethodLoaded:
      // While the flag is clear, loading does not read the controls first and an apply writes
      // nothing, so a newly loaded method is not mixed with the previous one's entries.
      m_initialised = FALSE;
      FillFitTable();
      LoadEvaluationSettings();
      m_initialised = TRUE;
      break;
    default: break;
  }
}

BOOL CDevelopEvaluate::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kDustFilter && HIWORD(wParam) == CBN_SELCHANGE) {
    // Asks the combo box directly instead of exchanging the whole page, so only the dust filter
    // member changes. No selection counts as off. The deviation slider is usable only while the
    // filter is on.
    const LRESULT index = ::SendDlgItemMessageA(m_hWnd, kDustFilter, CB_GETCURSEL, 0, 0);
    m_dustFilter = index == CB_ERR ? 0 : static_cast<int>(index);
    if (m_deviation.m_hWnd)
      FcsCall([&] { m_deviation.SetProperty(outside::kEnabled, VT_BOOL, m_dustFilter == 1); });
    return TRUE;
  }
  return CDevelopControlParent::OnCommand(wParam, lParam);
}
