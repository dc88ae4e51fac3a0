/*
 * Runs a form that edits the design parameters of one correlation entry and starts fits with them.
 * Fill copies the stored design set into the members and controls, ReadBack goes the other way,
 * and OnFormChanged does both after an edit. Typed text reaches the members through the bindings,
 * which report to OnValueChanged. Fits are started through the document; their end arrives as a
 * command that refills the form, and Apply then copies the design set into the result set.
 * ReadBack must run while m_record and m_repeat still name the entry the form shows, so an entry
 * change stores first and switches afterwards.
 */
#include "fcs/display/views/FcsFitParametersView.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/document/FcsDocumentHost.h"
#include "fcs/display/ui/FcsTextExport.h"
#include "fcs/display/views/FcsViewNotify.h"
#include "platform/afx/Dc.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Controls.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CFcsFitParametersView, CFcsView)

namespace {

// Below this, N or the correlation amplitude 1/N counts as zero, and the conversions between the
// two give 1000 instead of dividing.
constexpr double kNegligible = 1e-20;
// A position in kRows and m_values alike. Rows 0 to 2 are the diffusion times, 3 to 5 the
// fractions, 7 the structure parameter, 8 and 9 the triplet. Fill, FormDiffersFromDesign, StartFit
// and Layout rely on these positions as plain numbers or list order, so reordering the table means
// changing them as well.
constexpr int kParticlesRow = 6;  // the row of N
constexpr int kFreeItem = 623, kFixItem = 621;

// One parameter row: its texts, its field's binding, and the design and
// fit operations of its value, type and start value.
struct Parameter {
  const char *label, *unit, *key;
  // The resolution is in the stored unit, and the factor leads from there to the shown unit: 3e-5
  // s times 1e6 is 30 µs. Half the resolution is also the tolerance within which a value counts as
  // unchanged.
  double resolution, factor;
  // Member pointers let one loop over the table serve all parameters. They are called on the view
  // itself, which is an IFcsData, with the entry and repeat as arguments.
  double (IFcsData::*get)(int, int);
  BOOL (IFcsData::*set)(int, int, double);
  LONG (IFcsData::*getType)(int, int);
  BOOL (IFcsData::*setType)(int, int, LONG);
  double (IFcsData::*getStart)(int, int);
  BOOL (IFcsData::*setStart)(int, int, double);
  BOOL (IFcsData::*fitSet)(int, int, double);
  BOOL (IFcsData::*fitSetType)(int, int, LONG);
  BOOL (IFcsData::*fitSetStart)(int, int, double);
};

// Rows top to bottom; field 1440 + row, type selector 1430 + row.
const Parameter kRows[CFcsFitParametersView::kParameters] = {
    {"Diffusion Time 1", "µs", "DiffusionTime1", 1.01e-7, 1e6, &IFcsData::GetDesignFitDiffusionTime1,
     &IFcsData::SetDesignFitDiffusionTime1, &IFcsData::GetDesignFitDiffusionTime1Type,
     &IFcsData::SetDesignFitDiffusionTime1Type, &IFcsData::GetDesignFitStartDiffusionTime1,
     &IFcsData::SetDesignFitStartDiffusionTime1, &IFcsData::SetFitDiffusionTime1, &IFcsData::SetFitDiffusionTime1Type,
     &IFcsData::SetFitStartDiffusionTime1},
    {"Diffusion Time 2", "µs", "DiffusionTime2", 1.01e-7, 1e6, &IFcsData::GetDesignFitDiffusionTime2,
     &IFcsData::SetDesignFitDiffusionTime2, &IFcsData::GetDesignFitDiffusionTime2Type,
     &IFcsData::SetDesignFitDiffusionTime2Type, &IFcsData::GetDesignFitStartDiffusionTime2,
     &IFcsData::SetDesignFitStartDiffusionTime2, &IFcsData::SetFitDiffusionTime2, &IFcsData::SetFitDiffusionTime2Type,
     &IFcsData::SetFitStartDiffusionTime2},
    {"Diffusion Time 3", "µs", "DiffusionTime3", 1.01e-7, 1e6, &IFcsData::GetDesignFitDiffusionTime3,
     &IFcsData::SetDesignFitDiffusionTime3, &IFcsData::GetDesignFitDiffusionTime3Type,
     &IFcsData::SetDesignFitDiffusionTime3Type, &IFcsData::GetDesignFitStartDiffusionTime3,
     &IFcsData::SetDesignFitStartDiffusionTime3, &IFcsData::SetFitDiffusionTime3, &IFcsData::SetFitDiffusionTime3Type,
     &IFcsData::SetFitStartDiffusionTime3},
    {"Fraction 1", "%", "Fraction1", 0.001, 100, &IFcsData::GetDesignFitFraction1, &IFcsData::SetDesignFitFraction1,
     &IFcsData::GetDesignFitFraction1Type, &IFcsData::SetDesignFitFraction1Type, &IFcsData::GetDesignFitStartFraction1,
     &IFcsData::SetDesignFitStartFraction1, &IFcsData::SetFitFraction1, &IFcsData::SetFitFraction1Type,
     &IFcsData::SetFitStartFraction1},
    {"Fraction 2", "%", "Fraction2", 0.001, 100, &IFcsData::GetDesignFitFraction2, &IFcsData::SetDesignFitFraction2,
     &IFcsData::GetDesignFitFraction2Type, &IFcsData::SetDesignFitFraction2Type, &IFcsData::GetDesignFitStartFraction2,
     &IFcsData::SetDesignFitStartFraction2, &IFcsData::SetFitFraction2, &IFcsData::SetFitFraction2Type,
     &IFcsData::SetFitStartFraction2},
    {"Fraction 3", "%", "Fraction3", 0.001, 100, &IFcsData::GetDesignFitFraction3, &IFcsData::SetDesignFitFraction3,
     &IFcsData::GetDesignFitFraction3Type, &IFcsData::SetDesignFitFraction3Type, &IFcsData::GetDesignFitStartFraction3,
     &IFcsData::SetDesignFitStartFraction3, &IFcsData::SetFitFraction3, &IFcsData::SetFitFraction3Type,
     &IFcsData::SetFitStartFraction3},
    {"Number Particles", " ", "Particles", 0.001, 1, &IFcsData::GetDesignFitNumberParticles,
     &IFcsData::SetDesignFitNumberParticles, &IFcsData::GetDesignFitNumberParticlesType,
     &IFcsData::SetDesignFitNumberParticlesType, &IFcsData::GetDesignFitStartNumberParticles,
     &IFcsData::SetDesignFitStartNumberParticles, &IFcsData::SetFitNumberParticles, &IFcsData::SetFitNumberParticlesType,
     &IFcsData::SetFitStartNumberParticles},
    {"Structure Parameter", " ", "StructureParameter", 0.1, 1, &IFcsData::GetDesignFitStructureParam,
     &IFcsData::SetDesignFitStructureParam, &IFcsData::GetDesignFitStructureParamType,
     &IFcsData::SetDesignFitStructureParamType, &IFcsData::GetDesignFitStartStructureParam,
     &IFcsData::SetDesignFitStartStructureParam, &IFcsData::SetFitStructureParam, &IFcsData::SetFitStructureParamType,
     &IFcsData::SetFitStartStructureParam},
    {"Triplet Fraction", "%", "TripletFraction", 0.001, 100, &IFcsData::GetDesignFitTripletFraction,
     &IFcsData::SetDesignFitTripletFraction, &IFcsData::GetDesignFitTripletFractionType,
     &IFcsData::SetDesignFitTripletFractionType, &IFcsData::GetDesignFitStartTripletFraction,
     &IFcsData::SetDesignFitStartTripletFraction, &IFcsData::SetFitTripletFraction,
     &IFcsData::SetFitTripletFractionType, &IFcsData::SetFitStartTripletFraction},
    {"Triplet Time", "µs", "TripletTime", 1e-8, 1e6, &IFcsData::GetDesignFitTripletLifetime,
     &IFcsData::SetDesignFitTripletLifetime, &IFcsData::GetDesignFitTripletLifetimeType,
     &IFcsData::SetDesignFitTripletLifetimeType, &IFcsData::GetDesignFitStartTripletLifetime,
     &IFcsData::SetDesignFitStartTripletLifetime, &IFcsData::SetFitTripletLifetime,
     &IFcsData::SetFitTripletLifetimeType, &IFcsData::SetFitStartTripletLifetime},
};

const char* const kChannelLabels[4] = {"Start Channel", "End Channel", "Start Channel (in µs)",
                                       "End Channel  (in µs)"};
// Runs parallel to kChannelLabels. The two channels can be edited; CreateControls makes the fields
// from index 2 on read-only, because Fill derives the times from the channels.
const int kChannelFields[4] = {CFcsFitParametersView::kCmdStartChannel, CFcsFitParametersView::kCmdEndChannel,
                               CFcsFitParametersView::kCmdStartTime, CFcsFitParametersView::kCmdEndTime};

}  // namespace

// The bindings of the view's fields, telling the view what was entered.
class CFcsFitParametersView::Bindings : public CDialogControlHelper {
 public:
  // The view owns this object through m_bindings, so the reference holds for as long as the object
  // lives.
  explicit Bindings(CFcsFitParametersView& view) : m_view(view) {}
  void OnValueChanged(int editId) override { m_view.OnValueChanged(editId); }

 private:
  CFcsFitParametersView& m_view;
};

CFcsFitParametersView::CFcsFitParametersView() : m_bindings(std::make_unique<Bindings>(*this)) {
  SetKind(kFcsViewFit);
  // -1 lies outside the 0 to 1e6 range of the fields, so it cannot be mistaken for an entered
  // value before the first Fill.
  std::fill(std::begin(m_values), std::end(m_values), -1.0);
}

CFcsFitParametersView::~CFcsFitParametersView() {
  if (m_headerFont) ::DeleteObject(m_headerFont);
}

// Writes chi / 1000 with three decimals and an exponent of at least three digits. A chi of 2500
// becomes 2.500E+000 and 0.05 becomes 5.000E-005. Zero has no logarithm and takes exponent 0. For
// 9999.9 the mantissa 9.9999 would print as 10.000, so it is divided once more and gives
// 1.000E+001.
std::string CFcsFitParametersView::FormatChi(double chi) {
  const double shown = chi * 0.001;
  int exponent = shown != 0.0 ? static_cast<int>(std::floor(std::log10(std::fabs(shown)))) : 0;
  double mantissa = shown / std::pow(10.0, exponent);
  if (std::fabs(mantissa) >= 9.9995) mantissa /= 10.0, ++exponent;  // rounds up to the next decade
  char text[32];
  std::snprintf(text, sizeof(text), "%.3fE%c%03d", mantissa, exponent < 0 ? '-' : '+', std::abs(exponent));
  return text;
}

// Creates each child window and stops at the first failure; WM_CREATE then returns -1, which makes
// Windows give up the view's window. The controls get their real place and size from Layout.
BOOL CFcsFitParametersView::CreateControls() {
  // For a child window the menu argument carries the control id, and GetDlgItem finds the field by
  // that id later on. The 10 by 10 size only lasts until the first Layout.
  const auto edit = [&](int id, BOOL readOnly) {
    return ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | (readOnly ? ES_READONLY : 0), 0, 0,
                             10, 10, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                             nullptr) != nullptr;
  };
  if (!m_toolbar.CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
  const struct {
    int id;
    const char* text;
    int picture;
  } buttons[] = {{kCmdPreview, "Preview", IDB_FCS_FIT_PREVIEW},
                 {kCmdApply, "Apply", IDB_FCS_FIT_APPLY},
                 {kCmdApplyToAll, "Apply\nto all", IDB_FCS_FIT_APPLY_TO_ALL},
                 {kCmdWriteToMethod, "Write to\nMethod", IDB_FCS_FIT_WRITE_TO_METHOD}};
  for (const auto& b : buttons)
    if (!m_toolbar.AddButtonFromHandle(b.id, nullptr, b.text, 0, kButtonEnabled) ||
        !m_toolbar.SetButtonBitmapFromResource(b.id, b.picture))
      return FALSE;
  m_toolbar.SetLayout(1, 4, FALSE);
  for (int k = 0; k < kParameters; ++k) {
    const int id = static_cast<int>(kCmdFirstType) + k;
    // Each row has a selector of its own whose button id is 1430 + row. The order in which the
    // popup items are added matters: index 0 is Free and index 1 is Fix in Fill, ReadBack and the
    // copied text.
    CKqvToolbarControl& selector = m_types[k];
    if (!selector.CreateInWindow(this, nullptr, 0, nullptr) ||
        !selector.AddButtonFromHandle(id, nullptr, " Start ", 0, kButtonEnabled) ||
        !selector.AddPopupItemFromHandle(id, kFreeItem, nullptr, " Free ") ||
        !selector.AddPopupItemFromHandle(id, kFixItem, nullptr, " Fix "))
      return FALSE;
    selector.SetPopupUpdatesText(id, TRUE);
    if (!edit(static_cast<int>(kCmdFirstValue) + k, FALSE)) return FALSE;
  }
  if (!m_components.CreateInWindow(this, nullptr, 0, nullptr) ||
      !m_components.AddButtonFromHandle(kCmdOneComponent, nullptr, "1", kButtonRadio, kButtonEnabled) ||
      !m_components.AddButtonFromHandle(kCmdTwoComponents, nullptr, "2", kButtonRadio, kButtonEnabled) ||
      !m_components.AddButtonFromHandle(kCmdThreeComponents, nullptr, "3", kButtonRadio, kButtonEnabled))
    return FALSE;
  m_components.SetLayout(1, 3, FALSE);
  if (!m_triplet.CreateInWindow(this, nullptr, 0, nullptr) ||
      !m_triplet.AddButtonFromHandle(kCmdTriplet, nullptr, "Triplet", kButtonToggle, kButtonEnabled))
    return FALSE;
  if (!edit(kCmdChi, TRUE)) return FALSE;
  for (int i = 0; i < 4; ++i)
    if (!edit(kChannelFields[i], i >= 2)) return FALSE;
  m_headerFont = CreateFontByName("MS Sans Serif", 14);
  BindValues();
  return TRUE;
}

// Ties each edit field to the address of a member. Code that writes such a member itself has to
// call RefreshBinding afterwards, as Fill does, or the field keeps showing the old value.
void CFcsFitParametersView::BindValues() {
  for (int k = 0; k < kParameters; ++k)
    m_bindings->AddDoubleControl(this, &m_values[k], static_cast<int>(kCmdFirstValue) + k, 0, 0, kRows[k].resolution,
                                 kRows[k].factor, 0, 1e6, 1, 10);
  // The times are held in µs already, so their factor is 1, unlike the diffusion times, which are
  // held in seconds.
  m_bindings->AddDoubleControl(this, &m_startTime, kCmdStartTime, 0, 0, 0.001, 1, 0, 2147483647.0, 1, 10);
  m_bindings->AddDoubleControl(this, &m_endTime, kCmdEndTime, 0, 0, 0.001, 1, 0, 2147483647.0, 1, 10);
  // The limit of 1000 channels is provisional: OnEntryChanged replaces it with the number of
  // points of the entry's curve.
  m_bindings->AddIntControl(this, &m_startChannel, kCmdStartChannel, 0, 0, 1, 1, 1, 1000, 1, 10);
  m_bindings->AddIntControl(this, &m_endChannel, kCmdEndChannel, 0, 0, 1, 1, 1, 1000, 1, 10);
}

// Falls back to 1 when no radio button is down, so the result always lies in 1 to 3.
int CFcsFitParametersView::GetComponents() {
  if (m_components.IsButtonDown(kCmdThreeComponents)) return 3;
  if (m_components.IsButtonDown(kCmdTwoComponents)) return 2;
  return 1;
}

int CFcsFitParametersView::GetTypeIndex(int parameter) {
  return m_types[parameter].GetPopupSelectedIndex(static_cast<int>(kCmdFirstType) + parameter);
}

// Returns the text as it stands in the control, cut to 127 characters, and an empty string without
// a window.
std::string CFcsFitParametersView::FieldText(int id) const {
  char text[128] = {};
  if (m_hWnd) ::GetDlgItemTextA(m_hWnd, id, text, sizeof(text));
  return text;
}

BOOL CFcsFitParametersView::IsCross() { return GetCorrelationChannelB(m_record) != 0; }

double CFcsFitParametersView::ParticlesFromField() const {
  const double shown = m_values[kParticlesRow];
  if (!const_cast<CFcsFitParametersView*>(this)->IsCross()) return shown;
  return shown - 1.0 >= kNegligible ? 1.0 / (shown - 1.0) : 1000.0;
}

// The inverse of ParticlesFromField: for a cross correlation N = 4 is shown as 1.25, and an N near
// zero as 1000. It changes the member only, so the field still needs a refresh.
void CFcsFitParametersView::ShowParticles(double particles) {
  m_values[kParticlesRow] = !IsCross() ? particles : (particles < kNegligible ? 1000.0 : 1.0 + 1.0 / particles);
}

// Loads the stored design set of m_record and m_repeat into the whole form, overwriting whatever
// has not been read back. It also writes once: an end channel that does not fit the curve is
// corrected in the stored design too. Before the controls exist it does nothing.
void CFcsFitParametersView::Fill() {
  if (!m_created) return;
  const int g = m_record, r = m_repeat;
  // OnValueChanged returns at once while this is set. Without it, a binding that reports during
  // the refresh would store a half-filled form.
  m_filling = TRUE;
  const BOOL fitted = GetDesignFitState(g, r) == 1;
  CSafeString method;
  GetMethodName(0, method);
  // Apply needs a successful design fit (state 1); writing to the method needs a method name as
  // well.
  m_toolbar.EnableButton(kCmdWriteToMethod, fitted && !method.IsEmpty());
  m_toolbar.EnableButton(kCmdApply, fitted);
  // A design stored without components is shown as one component, since the form offers only 1 to
  // 3.
  const int n = std::clamp<int>(GetDesignFitNumberComponents(g, r), 1, 3);
  m_components.ReleaseRadioButtons();
  m_components.PressButton(n == 1 ? kCmdOneComponent : n == 2 ? kCmdTwoComponents : kCmdThreeComponents, TRUE);
  const BOOL triplet = GetDesignUseTriplet(g, r) != 0;
  m_triplet.PressButton(kCmdTriplet, triplet);
  // In row order. With two components and no triplet, the rows of component 3 and both triplet
  // rows are greyed out.
  const BOOL enabled[kParameters] = {TRUE, n > 1, n > 2, TRUE, n > 1, n > 2, TRUE, TRUE, triplet, triplet};
  for (int k = 0; k < kParameters; ++k) {
    ::EnableWindow(m_types[k].GetSafeHwnd(), enabled[k]);
    ::EnableWindow(::GetDlgItem(m_hWnd, static_cast<int>(kCmdFirstValue) + k), enabled[k]);
  }
  // The channels, 1-based, inside the curve; an empty curve has no lag times.
  // A stored end may be the largest count ("to the curve's end").
  const auto oneBased = [](int skip) { return skip < std::numeric_limits<int>::max() ? skip + 1 : skip; };
  m_startChannel = oneBased(GetDesignSkipStart(g, r));
  m_endChannel = oneBased(GetDesignSkipEnd(g, r));
  double *curve = nullptr, *tau = nullptr;
  const int m = GetCorrelation(g, r, &curve, &tau);
  // The arrays come from new[] and are handed to owners here, so each way out of the function
  // frees them.
  const std::unique_ptr<double[]> ownCurve(curve), ownTau(tau);
  if (m <= 0 || !tau) {
    m_startChannel = m_endChannel = 1;
    m_startTime = m_endTime = 0.0;
  } else {
    // With 200 points, a stored start of 20 is shown as channel 21, and its time is tau[20] in µs.
    m_startChannel = std::clamp(m_startChannel, 1, m);
    m_startTime = tau[m_startChannel - 1] * 1e6;
    // An end past the curve, or not after the start, is moved to the last point and stored
    // 0-based. With 200 points an end of 350 becomes channel 200 and is stored as 199.
    if (m < m_endChannel || m_startChannel >= m_endChannel || m_endChannel <= 0) {
      m_endChannel = m;
      SetDesignSkipEnd(g, r, m - 1);
    }
    m_endTime = tau[m_endChannel - 1] * 1e6;
  }
  m_chi = GetDesignChi(g, r);
  IFcsData& data = *this;
  for (int k = 0; k < kParameters; ++k) {
    // The raw N lands in its row first; ShowParticles below turns it into the amplitude where the
    // entry is a cross correlation.
    m_values[k] = (data.*kRows[k].get)(g, r);
    const int id = static_cast<int>(kCmdFirstType) + k;
    m_types[k].SelectPopupItemByIndex(id, (data.*kRows[k].getType)(g, r) == 1 ? 0 : 1);
  }
  ShowParticles(m_values[kParticlesRow]);
  // The refresh follows the conversion of N, so the field gets the amplitude and not the raw
  // number.
  for (int k = 0; k < kParameters; ++k) m_bindings->RefreshBinding(this, static_cast<int>(kCmdFirstValue) + k);
  for (int id : kChannelFields) m_bindings->RefreshBinding(this, id);
  ::SetDlgItemTextA(m_hWnd, kCmdChi, FormatChi(m_chi).c_str());
  m_filling = FALSE;
  m_filled = TRUE;
  // Taken last, after all controls and members are set, so that the filling itself never counts as
  // an edit in FormEditedSinceFill.
  m_shown = ShownNow();
  // The N row's label follows the entry's kind.
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  Layout(client.right, client.bottom, nullptr);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Compares the form with what is stored now, not with what was shown at the last Fill. Only
// quantities that shape the model curve count; free or fixed types and the channel range are left
// out. ReadBack uses it to decide whether a successful fit still belongs to the values.
BOOL CFcsFitParametersView::FormDiffersFromDesign() {
  const int g = m_record, r = m_repeat;
  if (GetComponents() != std::clamp<int>(GetDesignFitNumberComponents(g, r), 1, 3)) return TRUE;
  if ((m_triplet.IsButtonDown(kCmdTriplet) ? 1 : 0) != (GetDesignUseTriplet(g, r) != 0 ? 1 : 0)) return TRUE;
  // Only the values the model uses: those of the components and triplet shown.
  const int n = GetComponents();
  const BOOL triplet = m_triplet.IsButtonDown(kCmdTriplet);
  const BOOL used[kParameters] = {TRUE, n > 1, n > 2, TRUE, n > 1, n > 2, TRUE, TRUE, triplet, triplet};
  IFcsData& data = *this;
  for (int k = 0; k < kParameters; ++k) {
    if (!used[k]) continue;
    double stored = (data.*kRows[k].get)(g, r);
    // The stored N is converted exactly as ShowParticles does it, because m_values holds the
    // amplitude for a cross correlation. The two conversions have to stay the same, or an
    // untouched form would look edited.
    if (k == kParticlesRow) stored = !IsCross() ? stored : (stored < kNegligible ? 1000.0 : 1.0 + 1.0 / stored);
    stored = std::clamp(stored, 0.0, 1e6);  // as the field's binding holds it
    // A field only holds the value to its shown decimals: leaving it
    // unchanged must not count as an edit.
    if (std::fabs(m_values[k] - stored) > kRows[k].resolution / 2) return TRUE;
  }
  return FALSE;
}

// A snapshot in form terms: popup indices rather than stored type codes, and the N row as it is
// displayed. Snapshots are only comparable with each other, not with the stored design set.
CFcsFitParametersView::Shown CFcsFitParametersView::ShownNow() {
  Shown shown;
  shown.components = GetComponents();
  shown.triplet = m_triplet.IsButtonDown(kCmdTriplet) ? 1 : 0;
  for (int k = 0; k < kParameters; ++k) shown.types[k] = GetTypeIndex(k), shown.values[k] = m_values[k];
  return shown;
}

// Compares the form with the snapshot of the last Fill, so a design set changed by a fit in the
// meantime does not count as an edit. Types do count here. The tolerance is half a resolution
// step: for a fraction, 0.0005.
BOOL CFcsFitParametersView::FormEditedSinceFill() {
  if (!m_filled) return FALSE;
  const Shown now = ShownNow();
  if (now.components != m_shown.components || now.triplet != m_shown.triplet) return TRUE;
  for (int k = 0; k < kParameters; ++k) {
    if (now.types[k] != m_shown.types[k]) return TRUE;
    if (std::fabs(now.values[k] - m_shown.values[k]) > kRows[k].resolution / 2) return TRUE;
  }
  return FALSE;
}

// Stores the whole form in the design set of m_record and m_repeat. The m_filled test keeps the
// constructor's placeholder values out of the data when no Fill has run yet.
void CFcsFitParametersView::ReadBack() {
  if (!m_created || !m_filled) return;
  const int g = m_record, r = m_repeat;
  // Values typed over a fit are not that fit: the entry waits for a fit of
  // its own before "Apply" may take it, and its chi square no longer holds.
  if (GetDesignFitState(g, r) == 1 && FormDiffersFromDesign()) {
    CSafeString text;
    text.LoadString(IDS_FCS_CHANGED_NOT_FITTED);
    SetDesignFitState(g, r, 0);
    SetDesignFitStateString(g, r, text);
  }
  SetDesignFitNumberComponents(g, r, GetComponents());
  SetDesignUseTriplet(g, r, m_triplet.IsButtonDown(kCmdTriplet) ? 1 : 0);
  SetDesignSkipStart(g, r, m_startChannel - 1);
  SetDesignSkipEnd(g, r, m_endChannel - 1);
  IFcsData& data = *this;
  for (int k = 0; k < kParameters; ++k) {
    const int index = GetTypeIndex(k);
    // Popup index 0 (Free) is stored as 1 and index 1 (Fix) as 0, so index and stored code are
    // swapped. Any other index is stored as 2, and the value then becomes the start value as well.
    const LONG type = index == 0 ? 1 : index == 1 ? 0 : 2;
    // The N row may hold the amplitude; the design set always receives N.
    const double value = k == kParticlesRow ? ParticlesFromField() : m_values[k];
    (data.*kRows[k].setType)(g, r, type);
    (data.*kRows[k].set)(g, r, value);
    if (type == 2) (data.*kRows[k].setStart)(g, r, value);
  }
}

// Storing and then refilling brings the dependent parts into line: enabled rows, button states,
// the channel times and a new snapshot.
void CFcsFitParametersView::OnFormChanged() {
  ReadBack();
  Fill();
}

void CFcsFitParametersView::OnEntryChanged() {
  // A fit that ended since the fill left its values in the design set: an
  // unchanged form must not overwrite them (nor call them "not fitted").
  if (FormEditedSinceFill()) ReadBack();
  int g = -1, repeat = -1;
  // Without a current entry the previous one stays selected, and only the refill below takes
  // place.
  if (GetCurrentCorrelation(g, repeat) && g >= 0) {
    m_record = g, m_repeat = repeat;
    double *curve = nullptr, *tau = nullptr;
    const int m = GetCorrelation(g, repeat, &curve, &tau);
    // Only the number of points is wanted, but both arrays have been allocated and must be freed.
    delete[] curve;
    delete[] tau;
    // An empty curve still gives the valid range 1 to 1. The ranges are set before Fill, which may
    // show channels beyond the earlier entry's limit.
    const double points = std::max(1, m);
    m_bindings->SetBindingRange(this, kCmdStartChannel, 1, points);
    m_bindings->SetBindingRange(this, kCmdEndChannel, 1, points);
  }
  Fill();
}

// Shows the stored data and drops unsaved edits. The first Fill takes a new snapshot, so
// OnEntryChanged finds no edit and does not write the old form into the entry selected here.
void CFcsFitParametersView::RefreshView() {
  int g = -1, repeat = -1;
  if (GetCurrentCorrelation(g, repeat) && g >= 0) m_record = g, m_repeat = repeat;
  Fill();
  OnEntryChanged();
}

// Called by the bindings. A channel edit stores just the design range, 0-based, and tells the
// document's views; a parameter edit stores and refills the whole form. Other ids, such as the
// time fields, need nothing.
void CFcsFitParametersView::OnValueChanged(int editId) {
  if (m_filling) return;
  if (editId == kCmdStartChannel || editId == kCmdEndChannel) {
    SetDesignSkipStart(m_record, m_repeat, m_startChannel - 1);
    SetDesignSkipEnd(m_record, m_repeat, m_endChannel - 1);
    SendCommandToDocumentViews(*this, kCmdFitRangeChanged);
    return;
  }
  if (editId >= static_cast<int>(kCmdFirstValue) && editId < static_cast<int>(kCmdFirstValue) + kParameters)
    OnFormChanged();
}

// Copies the design set to the result set of the same entry: component count, triplet, all table
// rows, chi square, range, state and state text. It does nothing unless the design fit succeeded.
// The views are told last, when the set is complete.
void CFcsFitParametersView::Apply() {
  const int g = m_record, r = m_repeat;
  if (GetDesignFitState(g, r) != 1) return;
  IFcsData& data = *this;
  SetFitNumberComponents(g, r, GetDesignFitNumberComponents(g, r));
  SetUseTriplet(g, r, GetDesignUseTriplet(g, r));
  for (const Parameter& p : kRows) {
    (data.*p.fitSetStart)(g, r, (data.*p.getStart)(g, r));
    (data.*p.fitSet)(g, r, (data.*p.get)(g, r));
    (data.*p.fitSetType)(g, r, (data.*p.getType)(g, r));
  }
  SetChi(g, r, GetDesignChi(g, r));
  SetSkipStart(g, r, GetDesignSkipStart(g, r));
  SetSkipEnd(g, r, GetDesignSkipEnd(g, r));
  SetFitState(g, r, GetDesignFitState(g, r));
  CSafeString state;
  if (GetDesignFitStateString(g, r, state)) SetFitStateString(g, r, state);
  SendCommandToDocumentViews(*this, kCmdFitApplied);
}

// Stores the ten values shown and asks the document to run the fit, for this entry or for all.
// Types, component count, triplet and range are not written here; they were stored when they were
// changed. Returns FALSE without an FCS document, before anything is stored.
BOOL CFcsFitParametersView::StartFit(BOOL allEntries) {
  auto* document = dynamic_cast<CFcsDocument*>(GetDocument());
  if (!document) return FALSE;
  const int g = m_record, r = m_repeat;
  SetDesignFitNumberParticles(g, r, ParticlesFromField());
  // The indices are row numbers of kRows: 7 is the structure parameter, 3 to 5 the fractions, 0 to
  // 2 the diffusion times, 8 and 9 the triplet.
  SetDesignFitStructureParam(g, r, m_values[7]);
  SetDesignFitFraction1(g, r, m_values[3]);
  SetDesignFitDiffusionTime1(g, r, m_values[0]);
  SetDesignFitFraction2(g, r, m_values[4]);
  SetDesignFitDiffusionTime2(g, r, m_values[1]);
  SetDesignFitFraction3(g, r, m_values[5]);
  SetDesignFitDiffusionTime3(g, r, m_values[2]);
  SetDesignFitTripletFraction(g, r, m_values[8]);
  SetDesignFitTripletLifetime(g, r, m_values[9]);
  return document->RouteCommand(allEntries ? kFcsCommandApplyToAll : kFcsCommandFit, g, r);
}

BOOL CFcsFitParametersView::WriteToMethod() {
  auto* document = dynamic_cast<CFcsDocument*>(GetDocument());
  if (!document) {
    ReportMessage(kMsgNoFcsDocument);
    return FALSE;
  }
  return document->RouteCommand(kFcsCommandWriteToMethod, m_record, m_repeat);
}

// Writes the form as "key = value" lines that PasteFormText reads back, so keys and the " = "
// separator must be the same in both. The N row is written as N even when the amplitude is shown,
// which lets the text move between auto and cross correlations.
std::string CFcsFitParametersView::GetFormText() {
  std::string text;
  char line[160];
  const auto integer = [&](const char* key, long value) {
    std::snprintf(line, sizeof(line), "%s = %ld\r\n", key, value);
    text += line;
  };
  // The spelling of this key is part of the text format, and PasteFormText looks for exactly these
  // letters.
  integer("NumbeComponents", GetComponents());
  integer("Triplet", m_triplet.IsButtonDown(kCmdTriplet) ? 1 : 0);
  integer("StartChannel", m_startChannel);
  integer("EndChannel", m_endChannel);
  for (int k = 0; k < kParameters; ++k) {
    const std::string typeKey = std::string(kRows[k].key) + "Type";
    // The popup index is written, not the stored type code: 0 is Free and 1 is Fix.
    integer(typeKey.c_str(), GetTypeIndex(k));
    const double value = k == kParticlesRow ? ParticlesFromField() : m_values[k];
    // Values are in stored units with nine decimals, so 30 µs is written as 0.000030000, and times
    // are kept to a nanosecond.
    std::snprintf(line, sizeof(line), "%s = %.*lf\r\n", kRows[k].key, 9, value);
    text += line;
  }
  return text;
}

BOOL CFcsFitParametersView::CopyForm() { return CopyTextToClipboard(m_hWnd, GetFormText()); }

// Parses everything into locals first and touches the form only when each key is there and
// readable, so a rejected text leaves it unchanged. The order of lines does not matter, lines
// without " = " are skipped, and a repeated key takes its last value.
BOOL CFcsFitParametersView::PasteFormText(const std::string& text) {
  std::map<std::string, std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    const size_t equals = line.find(" = ");
    // A carriage return stays at the end of the value, where sscanf stops reading anyway.
    if (equals != std::string::npos) lines[line.substr(0, equals)] = line.substr(equals + 3);
    at = end + 1;
  }
  const auto readLong = [&](const std::string& key, long& value) {
    const auto found = lines.find(key);
    return found != lines.end() && std::sscanf(found->second.c_str(), "%ld", &value) == 1;
  };
  const auto readDouble = [&](const std::string& key, double& value) {
    const auto found = lines.find(key);
    return found != lines.end() && std::sscanf(found->second.c_str(), "%lf", &value) == 1;
  };
  long components = 0, triplet = 0, start = 0, end = 0, types[kParameters] = {};
  double values[kParameters] = {};
  if (!readLong("NumbeComponents", components) || !readLong("Triplet", triplet) || !readLong("StartChannel", start) ||
      !readLong("EndChannel", end))
    return FALSE;
  for (int k = 0; k < kParameters; ++k)
    if (!readLong(std::string(kRows[k].key) + "Type", types[k]) || !readDouble(kRows[k].key, values[k])) return FALSE;
  for (int k = 0; k < kParameters; ++k) {
    const int id = static_cast<int>(kCmdFirstType) + k;
    m_types[k].SelectPopupItemByIndex(id, types[k] == 0 || types[k] == 1 ? static_cast<int>(types[k]) : -1);
    m_values[k] = values[k];
  }
  // The text holds N, so the raw value the loop put into this row is replaced by what the current
  // entry displays.
  ShowParticles(values[kParticlesRow]);
  m_triplet.PressButton(kCmdTriplet, triplet != 0);
  m_components.ReleaseRadioButtons();
  m_components.PressButton(components >= 3 ? kCmdThreeComponents : components == 2 ? kCmdTwoComponents
                                                                                  : kCmdOneComponent,
                           TRUE);
  // The channels are taken over as they are; the Fill inside OnFormChanged brings them into the
  // range of the current curve.
  m_startChannel = static_cast<int>(start);
  m_endChannel = static_cast<int>(end);
  OnFormChanged();
  return TRUE;
}

// The clipboard keeps ownership of the block, so the text is copied while it is locked and the
// block is not freed. The form is changed only after the clipboard is closed again. Returns FALSE
// for an empty clipboard or unusable text.
BOOL CFcsFitParametersView::PasteForm() {
  if (!::OpenClipboard(m_hWnd)) return FALSE;
  std::string text;
  if (HANDLE block = ::GetClipboardData(CF_TEXT)) {
    if (const char* bytes = static_cast<const char*>(::GlobalLock(block))) {
      text = bytes;
      ::GlobalUnlock(block);
    }
  }
  ::CloseClipboard();
  return !text.empty() && PasteFormText(text);
}

// Measures the texts, places every control and records where OnDraw and DrawTexts have to paint.
// With cx and cy of 0 the spacing falls back to its minimum, and needed then receives the smallest
// size that holds the form. The window must exist, as its DC does the measuring.
void CFcsFitParametersView::Layout(int cx, int cy, SIZE* needed) {
  HDC dc = ::GetDC(m_hWnd);
  // Measuring has to use the font OnDraw paints with, or the label column would not fit its texts.
  HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  const auto extent = [&](const char* text) {
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    return size;
  };
  int labelWidth = extent(" ").cx, unitWidth = 0, rowHeight = 22;
  for (const Parameter& p : kRows) {
    labelWidth = std::max<int>(labelWidth, extent(p.label).cx);
    unitWidth = std::max<int>(unitWidth, extent(p.unit).cx);
    rowHeight = std::max<int>(rowHeight, extent(p.label).cy + 6);
  }
  labelWidth = std::max<int>(labelWidth, extent("Correlation").cx);
  labelWidth = std::max<int>(labelWidth, extent("Components").cx);
  for (const char* label : kChannelLabels) labelWidth = std::max<int>(labelWidth, extent(label).cx);
  const int typeWidth = std::max<int>(extent(" Start ").cx, extent(" Free ").cx) * 2 + 12;
  int valueWidth = std::max<int>(extent("100000000.0000").cx + 8, 3 * 22);
  const SIZE letter = extent("C");
  const SIZE stateBox{20 * letter.cx + 4, 3 * letter.cy + 4};
  const int stateLabel = extent("State").cx;
  // Widens the value column where needed, so that the State label and its box of about 20 letters
  // by 3 lines fit within the form's width.
  valueWidth = std::max(valueWidth, stateLabel + 4 + static_cast<int>(stateBox.cx) - labelWidth - typeWidth - 8);
  int gaps[3] = {4, 4, 4};
  int content = labelWidth + typeWidth + valueWidth + unitWidth + 12;
  if (cx > content + 20) {
    // Spare width goes into the three gaps between the columns: a content of 400 in a width of 450
    // leaves 30, and each gap grows from 4 to 14.
    const int extra = cx - 20 - content;
    for (int& g : gaps) g += extra / 3;
    content = cx - 20;
  }
  // The buttons' own height: a picture above two caption lines.
  RECT buttons{};
  m_toolbar.CalcSize(&buttons);
  const int headerHeight = 24, toolbarHeight = std::max<int>(40, buttons.bottom - buttons.top);
  // The 17 rows are components, triplet, ten parameters, chi square and four channel fields. The 4
  // * 4 are the small spaces between the groups of rows, and 20 is the margin above and below.
  const int fixed = 17 * rowHeight + headerHeight + toolbarHeight + static_cast<int>(stateBox.cy) + 4 * 4 + 20;
  int gap = 4;
  // The 36 is the 16 + 20 of the line above. The remaining height is split over the three large
  // gaps: with fixed at 600 and a height of 660 each becomes 20.
  if (cy > fixed + 3 * 4 + 12) gap = (cy - 17 * rowHeight - headerHeight - toolbarHeight - static_cast<int>(stateBox.cy) - 36) / 3;
  const int x0 = 10, x1 = x0 + labelWidth + gaps[0], x2 = x1 + typeWidth + gaps[1], x3 = x2 + valueWidth + gaps[2];
  m_labels.clear();
  // Labels are painted, not child windows. Only the text pointer is kept, so the texts passed here
  // must be literals or table entries that outlive the call.
  const auto label = [&](const char* text, int left, int top) { m_labels.push_back({text, POINT{left, top + 3}}); };
  int y = 10;
  m_header = RECT{x0, y, x0 + content, y + headerHeight};
  y += headerHeight + gap;
  const auto place = [&](HWND window, int left, int top, int width, int height) {
    if (window) ::MoveWindow(window, left, top, width, height, TRUE);
  };
  label("Components", x0, y);
  place(m_components.GetSafeHwnd(), x2, y, valueWidth, rowHeight);
  y += rowHeight;
  label(" ", x0, y);
  place(m_triplet.GetSafeHwnd(), x2, y, valueWidth, rowHeight);
  y += rowHeight + 4;
  const BOOL cross = IsCross();
  for (int k = 0; k < kParameters; ++k) {
    if (k == 3 || k == 6) y += 4;
    // For a cross correlation the N row holds the amplitude and is labelled accordingly, which is
    // why Fill lays the form out again.
    label(k == kParticlesRow && cross ? "Correlation" : kRows[k].label, x0, y);
    place(m_types[k].GetSafeHwnd(), x1, y, typeWidth, rowHeight);
    place(::GetDlgItem(m_hWnd, static_cast<int>(kCmdFirstValue) + k), x2, y, valueWidth, rowHeight);
    label(kRows[k].unit, x3, y);
    y += rowHeight;
  }
  label("chi \xC2\xB2", x0, y);
  place(::GetDlgItem(m_hWnd, kCmdChi), x2, y, valueWidth, rowHeight);
  y += rowHeight + 4;
  for (int i = 0; i < 4; ++i) {
    label(kChannelLabels[i], x0, y);
    place(::GetDlgItem(m_hWnd, kChannelFields[i]), x2, y, valueWidth, rowHeight);
    y += rowHeight;
  }
  y += gap;
  label("State", x0, y);
  m_state = RECT{x0 + stateLabel + gap, y, x0 + stateLabel + gap + static_cast<int>(stateBox.cx), y + static_cast<int>(stateBox.cy)};
  y += static_cast<int>(stateBox.cy) + gap;
  place(m_toolbar.GetSafeHwnd(), x0, y, content, toolbarHeight);
  y += toolbarHeight;
  ::SelectObject(dc, oldFont);
  ::ReleaseDC(m_hWnd, dc);
  // 20 covers the left and right margins, while y already contains the top one.
  if (needed) *needed = SIZE{content + 20, y + 10};
}

// Measuring with Layout(0, 0) really moves the controls and resets the label positions, so a
// second pass with the true client size has to put them back. Without a window the size is 0 by 0.
BOOL CFcsFitParametersView::GetPreferredSize(RECT& size) {
  SIZE needed{};
  if (m_hWnd) Layout(0, 0, &needed);
  size = RECT{0, 0, needed.cx, needed.cy};
  if (m_hWnd) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    Layout(client.right, client.bottom, nullptr);
  }
  return TRUE;
}

// Paints the entry's name and the fit state text into the rectangles Layout left in m_header and
// m_state. Opaque output fills each rectangle, so a shorter text wipes out a longer one before it.
void CFcsFitParametersView::DrawTexts(HDC dc) {
  CSafeString name, state;
  GetCorrelationName(m_record, name);
  GetDesignFitStateString(m_record, m_repeat, state);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  ::SetBkColor(dc, face);
  ::SetBkMode(dc, OPAQUE);
  // The first selection returns the caller's font, which is selected again at the end;
  // m_headerFont must not stay in the DC, as the destructor deletes it.
  HGDIOBJ old = ::SelectObject(dc, m_headerFont ? m_headerFont : ::GetStockObject(DEFAULT_GUI_FONT));
  // Black stands for a cross correlation, red for an entry whose channel A is 1, blue for the
  // others.
  const COLORREF colour = IsCross() ? RGB(0, 0, 0) : GetCorrelationChannelA(m_record) == 1 ? RGB(255, 0, 0)
                                                                                          : RGB(0, 0, 255);
  ::SetTextColor(dc, colour);
  // An empty name becomes one blank, and the text output still clears the header area.
  const char* header = name.IsEmpty() ? " " : static_cast<const char*>(name);
  ::ExtTextOutA(dc, m_header.left, m_header.top, ETO_OPAQUE, &m_header, header, static_cast<UINT>(std::strlen(header)),
                nullptr);
  ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetTextColor(dc, RGB(0, 0, 0));
  RECT box = m_state;
  ::DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
  ::InflateRect(&box, -3, -3);
  const char* text = state.IsEmpty() ? " " : static_cast<const char*>(state);
  ::ExtTextOutA(dc, box.left, box.top, ETO_OPAQUE, &box, text, static_cast<UINT>(std::strlen(text)), nullptr);
  ::SelectObject(dc, old);
}

// Paints the complete client area, background included, since WM_ERASEBKGND leaves it alone. The
// label positions come from the last Layout.
void CFcsFitParametersView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  HDC hdc = dc->GetSafeHdc();
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  ::FillRect(hdc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
  ::SetBkMode(hdc, TRANSPARENT);
  HGDIOBJ old = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
  for (const Label& label : m_labels)
    ::TextOutA(hdc, label.at.x, label.at.y, label.text, static_cast<int>(std::strlen(label.text)));
  ::SelectObject(hdc, old);
  DrawTexts(hdc);
}

LRESULT CFcsFitParametersView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT result = CFcsView::WindowProc(message, wParam, lParam);
      if (result == -1) return -1;
      if (!CreateControls()) return -1;
      // Set only once all controls exist; until then Fill, ReadBack and the layout on WM_SIZE are
      // held back.
      m_created = TRUE;
      return result;
    }
    case WM_SIZE: {
      const LRESULT result = CFcsView::WindowProc(message, wParam, lParam);
      if (m_created) Layout(LOWORD(lParam), HIWORD(lParam), nullptr);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return result;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased without painting it, which avoids a flash before OnDraw
      // fills it.
      return 1;
    case WM_DESTROY:
      // The bindings drop their window state while the window still exists. Clearing both flags
      // stops a later Fill or ReadBack from using controls that are gone.
      m_bindings->ClearWindowState();
      m_created = m_filled = FALSE;
      break;
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam), code = HIWORD(wParam);
      // Leaving a field commits its text through the bindings. lParam is the control's window and
      // is null for commands that come from no control. This test precedes the id tests, so a
      // field's id is never taken for a command.
      if (code == EN_KILLFOCUS && lParam) {
        m_bindings->OnEditCommand(this, static_cast<int>(id), EN_KILLFOCUS);
        return 0;
      }
      if (id >= kCmdFirstType && id < kCmdFirstType + kParameters) {
        OnFormChanged();
        return 0;
      }
      switch (id) {
        case kCmdOneComponent:
        case kCmdTwoComponents:
        case kCmdThreeComponents:
        case kCmdTriplet:
        // The buttons share one path because ReadBack reads the state of all controls, whichever
        // one sent the command.
        case kCmdSessionSetting:
          OnFormChanged();
          return 0;
        case kCmdEntryChanged:
          OnEntryChanged();
          return 0;
        case kCmdFitRangeChanged:
          // The range has been stored by the sender, so the form only has to read it again.
          Fill();
          return 0;
        case kCmdFitRunEnded:
          // The form is refilled whether or not the fit succeeded, so that the state text is
          // current; the other views are told only about a successful fit.
          Fill();
          if (GetDesignFitState(m_record, m_repeat) == 1) SendCommandToDocumentViews(*this, kCmdDesignFitRecomputed);
          return 0;
        case kCmdApply:
          Apply();
          return 0;
        case kCmdPreview:
        case kCmdApplyToAll:
          StartFit(id == kCmdApplyToAll);
          return 0;
        case kCmdWriteToMethod:
          WriteToMethod();
          return 0;
        case kCmdCopy:
          CopyForm();
          return 0;
        case kCmdPaste:
          PasteForm();
          return 0;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
  return CFcsView::WindowProc(message, wParam, lParam);
}
