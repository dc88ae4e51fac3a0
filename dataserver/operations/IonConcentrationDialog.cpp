/*
 * Runs the ion concentration dialog: it edits one CIonConcentrationParameters set and hands it to
 * the session for the calculation or its preview. ShowFromSet and LoadTableRows carry the set into
 * the controls; ReadRadioButtons, StoreTableRows and the bound edits carry it back, and
 * UpdateControls derives from it what is visible. The six table rows are a window, placed by
 * m_rowOffset, onto the table of the current dye kind. A calibration pick starts with a button in
 * OnCommand, takes the mouse capture, and ends in OnPickRelease with a measurement or a captured
 * image.
 */
#include "dataserver/operations/IonConcentrationDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>
#include <string>

#include "dataserver/dialogs/ImageFileDialog.h"
#include "dataserver/dialogs/TopmostDocument.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/CalculationOperations.h"
#include "dataserver/operations/CalculationTemplates.h"
#include "dataserver/operations/CalibrationOptionsDialog.h"
#include "dataserver/operations/IonCalibrationMeasure.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/operations/OperationMessages.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CIonConcentrationDialog, CCalculationDialog)

namespace {

using D = CIonConcentrationDialog;
using P = CIonConcentrationParameters;

constexpr DWORD kMsgInitFailed = 0x10000D81u;        // "Unable to initialize the dialog box."
constexpr DWORD kMsgLowMemory = 0x10000D1Du;         // "System is low on memory."
constexpr DWORD kMsgInvalidSource = 0x15000C94u;     // "Invalid source operand!"
constexpr DWORD kMsgNoPixelData = 0x15000D40u;       // "Source operand has no Pixel data."
constexpr DWORD kMsgNoBackground = 0x150013F1u;      // "Background subtraction needs a background image ..."
constexpr const char kFilter[] = "Calibration Files (*.cal)|*.cal|All Files (*.*)|*.*||";
// The index in this list is the fit type kept in the set: the combo is filled in this order, is
// not sorted, and its selection index is stored as kFitType. Reordering the texts would change the
// meaning of stored sets.
const char* const kFitTypes[] = {"Linear Interpolation",     "Spline Interpolation",      "Hill Function Fit",
                                 "Linear Fit",               "3rd Degree Polynomial Fit", "4th Degree Polynomial Fit"};

// Writes the control lines of the form with most ids as plain numbers, which must agree with the
// constants used in the rest of the code. Vertical positions are offsets in the form @+n. Controls
// of different models overlap, such as F - Fmin and Fmax2 at offset 45; UpdateControls shows those
// of the chosen model.
std::string Body() {
  std::string b;
  auto add = [&b](const std::string& line) { b += "    " + line + "\n"; };
  auto at = [](int y) { return "@+" + std::to_string(y); };
  add("AUTORADIOBUTTON \"Single Wavelength Dye\", 3501, 12, " + at(0) + ", 95, 10, WS_GROUP | WS_TABSTOP");
  add("AUTORADIOBUTTON \"Ratiometric Dye\", 3502, 110, " + at(0) + ", 80, 10");
  add("AUTOCHECKBOX \"Background\", 3509, 210, " + at(0) + ", 60, 10, WS_GROUP | WS_TABSTOP");
  add("AUTORADIOBUTTON \"In Vitro\", 3503, 12, " + at(14) + ", 60, 10, WS_GROUP | WS_TABSTOP");
  add("AUTORADIOBUTTON \"In Situ\", 3504, 110, " + at(14) + ", 60, 10");
  add("LTEXT \"1 Region\", 3564, 160, " + at(15) + ", 45, 8");
  add("PUSHBUTTON \"Click into window\", 3565, 210, " + at(12) + ", 70, 13");
  add("AUTORADIOBUTTON \"Equation\", 3505, 12, " + at(28) + ", 55, 10, WS_GROUP | WS_TABSTOP");
  add("AUTORADIOBUTTON \"Titration\", 3506, 70, " + at(28) + ", 55, 10");
  add("AUTORADIOBUTTON \"Unmixing\", 3507, 130, " + at(28) + ", 55, 10");
  add("AUTORADIOBUTTON \"Ratio\", 3508, 190, " + at(28) + ", 55, 10");
  // The model's formula; only the one of the chosen model is shown.
  add("LTEXT \"Conc  =  Kd\", 3530, 12, " + at(52) + ", 42, 8");
  add("CTEXT \"*\", 3531, 55, " + at(52) + ", 6, 8");
  add("CTEXT \"F - Fmin\", 3536, 62, " + at(45) + ", 40, 8");
  add("CONTROL \"\", 3538, \"Static\", SS_ETCHEDHORZ, 62, " + at(55) + ", 40, 1");
  add("CTEXT \"Fmax - F\", 3537, 62, " + at(58) + ", 40, 8");
  add("CTEXT \"Fmax2\", 3543, 62, " + at(45) + ", 30, 8");
  add("CONTROL \"\", 3545, \"Static\", SS_ETCHEDHORZ, 62, " + at(55) + ", 30, 1");
  add("CTEXT \"Fmin2\", 3544, 62, " + at(58) + ", 30, 8");
  add("CTEXT \"*\", 3546, 93, " + at(52) + ", 6, 8");
  add("CTEXT \"R - Rmin\", 3547, 100, " + at(45) + ", 40, 8");
  add("CONTROL \"\", 3549, \"Static\", SS_ETCHEDHORZ, 100, " + at(55) + ", 40, 1");
  add("CTEXT \"Rmax - R\", 3548, 100, " + at(58) + ", 40, 8");
  add("CTEXT \"Fmax1\", 3552, 62, " + at(45) + ", 30, 8");
  add("CONTROL \"\", 3554, \"Static\", SS_ETCHEDHORZ, 62, " + at(55) + ", 30, 1");
  add("CTEXT \"Fmax2\", 3553, 62, " + at(58) + ", 30, 8");
  add("CTEXT \"*  R\", 3555, 93, " + at(52) + ", 20, 8");
  // The constants, one per row.
  add("LTEXT \"Kd\", 3532, 160, " + at(42) + ", 25, 8");
  add("CTEXT \"=\", 3533, 186, " + at(42) + ", 8, 8");
  add("EDITTEXT 3520, 196, " + at(40) + ", 40, 12, ES_AUTOHSCROLL");
  add("EDITTEXT 3523, 196, " + at(40) + ", 40, 12, ES_AUTOHSCROLL");
  add("LTEXT \"Fmin\", 3534, 160, " + at(56) + ", 25, 8");
  add("LTEXT \"Fmax2\", 3539, 160, " + at(56) + ", 25, 8");
  add("LTEXT \"Fmax1\", 3550, 160, " + at(56) + ", 25, 8");
  add("CTEXT \"=\", 3556, 186, " + at(56) + ", 8, 8");
  add("EDITTEXT 3521, 196, " + at(54) + ", 40, 12, ES_AUTOHSCROLL");
  add("EDITTEXT 3524, 196, " + at(54) + ", 40, 12, ES_AUTOHSCROLL");
  add("EDITTEXT 3525, 196, " + at(54) + ", 40, 12, ES_AUTOHSCROLL");
  add("LTEXT \"Fmax\", 3535, 160, " + at(70) + ", 25, 8");
  add("LTEXT \"Fmin2\", 3540, 160, " + at(70) + ", 25, 8");
  add("LTEXT \"Fmax2\", 3551, 160, " + at(70) + ", 25, 8");
  add("CTEXT \"=\", 3557, 186, " + at(70) + ", 8, 8");
  add("EDITTEXT 3522, 196, " + at(68) + ", 40, 12, ES_AUTOHSCROLL");
  add("EDITTEXT 3526, 196, " + at(68) + ", 40, 12, ES_AUTOHSCROLL");
  add("LTEXT \"Rmin\", 3541, 160, " + at(84) + ", 25, 8");
  add("CTEXT \"=\", 3558, 186, " + at(84) + ", 8, 8");
  add("EDITTEXT 3527, 196, " + at(82) + ", 40, 12, ES_AUTOHSCROLL");
  add("LTEXT \"Rmax\", 3542, 160, " + at(98) + ", 25, 8");
  add("CTEXT \"=\", 3559, 186, " + at(98) + ", 8, 8");
  add("EDITTEXT 3528, 196, " + at(96) + ", 40, 12, ES_AUTOHSCROLL");
  add("PUSHBUTTON \"Click into window\", 3560, 12, " + at(76) + ", 70, 13");
  add("PUSHBUTTON \"Click into window\", 3561, 12, " + at(92) + ", 70, 13");
  add("PUSHBUTTON \"Show\", 3562, 86, " + at(76) + ", 40, 13");
  add("PUSHBUTTON \"Show\", 3563, 86, " + at(92) + ", 40, 13");
  // The result's concentration range.
  add("LTEXT \"Min Concentration\", -1, 12, " + at(118) + ", 62, 8");
  add("EDITTEXT 3566, 76, " + at(116) + ", 44, 12, ES_AUTOHSCROLL");
  add("SCROLLBAR 3568, 121, " + at(116) + ", 8, 12, SBS_VERT");
  add("LTEXT \"Max. Concentration\", -1, 140, " + at(118) + ", 66, 8");
  add("EDITTEXT 3567, 208, " + at(116) + ", 44, 12, ES_AUTOHSCROLL");
  add("SCROLLBAR 3569, 253, " + at(116) + ", 8, 12, SBS_VERT");
  // The titration table: six rows beside their scroll bar.
  add("LTEXT \"Concentration\", 3570, 26, " + at(136) + ", 55, 8");
  add("LTEXT \"Intensity\", 3571, 84, " + at(136) + ", 50, 8");
  add("LTEXT \"Ratio\", 3572, 84, " + at(136) + ", 50, 8");
  add("LTEXT \"Curve Fit\", 3511, 150, " + at(136) + ", 35, 8");
  add("COMBOBOX 3510, 186, " + at(134) + ", 95, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP");
  // Row i stands at 150 + 14 * i, so the third row is at 178. The value edit and the Show button
  // take the same cell; at most one of them is shown.
  for (int i = 0; i < D::kRows; ++i) {
    const std::string y = at(150 + 14 * i);
    add("AUTOCHECKBOX \"\", " + std::to_string(D::kRowUse + i) + ", 12, " + y + ", 10, 10");
    add("EDITTEXT " + std::to_string(D::kRowConc + i) + ", 26, " + y + ", 54, 12, ES_AUTOHSCROLL");
    add("EDITTEXT " + std::to_string(D::kRowValue + i) + ", 84, " + y + ", 54, 12, ES_AUTOHSCROLL");
    add("PUSHBUTTON \"Show\", " + std::to_string(D::kRowShow + i) + ", 84, " + y + ", 54, 12");
    add("PUSHBUTTON \"Click into window\", " + std::to_string(D::kRowClick + i) + ", 142, " + y + ", 70, 12");
  }
  add("SCROLLBAR 3576, 232, " + at(150) + ", 10, 82, SBS_VERT");
  add("LTEXT \"Number Lines\", 3573, 12, " + at(238) + ", 48, 8");
  add("EDITTEXT 3574, 62, " + at(236) + ", 36, 12, ES_AUTOHSCROLL");
  add("CONTROL \"\", 3575, \"msctls_updown32\", UDS_ARROWKEYS, 99, " + at(236) + ", 10, 12");
  add("PUSHBUTTON \"Show\\nCurve\", 3512, 150, " + at(234) + ", 40, 16");
  add("PUSHBUTTON \"Load\", 3513, 196, " + at(234) + ", 40, 16");
  add("PUSHBUTTON \"Save\", 3514, 240, " + at(234) + ", 40, 16");
  return b;
}

void RegisterTemplate() {
  CalculationTemplate form;
  form.id = static_cast<int>(D::kTemplate);
  form.caption = "Ion Concentration";
  form.secondChannels = true;
  form.channelLabel = "Channel1:";
  form.secondChannelLabel = "Channel2 :";
  form.source2Title = " Background";
  form.groupTitle = " Calibration";
  form.body = Body();
  form.bodyHeight = 254;
  RegisterCalculationTemplate(form);
}

// The scan kinds whose rows are planes.
bool IsXzKind(int kind) { return kind == 1 || kind == 5 || kind == 9 || kind == 10; }

}  // namespace

// Registers the form before a window can be created from it, and loads the stored set before
// OnInitDialog reads its table size and binds its values.
CIonConcentrationDialog::CIonConcentrationDialog(CWnd* parent) : CCalculationDialog(kTemplate, parent) {
  RegisterTemplate();
  m_modelessTemplate = kTemplate;
  m_useSource1 = TRUE;
  m_useSource2 = TRUE;
  m_useSecondChannels = TRUE;
  m_useDestination = TRUE;
  m_parameters.LoadFromProfile();
}

// The edits are bound to addresses inside m_parameters and this object, so neither may move while
// the window lives. The line count must be taken from the loaded set before its edit is bound. A
// control that fails destroys the window and returns FALSE. LayoutTable runs before ShowFromSet,
// whose UpdateControls places further buttons and decides on visibility.
BOOL CIonConcentrationDialog::OnInitDialog() {
  m_previewAvailable = m_sessionDialog;
  if (!CCalculationDialog::OnInitDialog() || !m_hWnd) return FALSE;
  P& p = m_parameters;
  m_tableLines = static_cast<int>(p.Table(p.IsRatiometric()).size());
  struct Binding {
    P::Value value;
    int edit;
    double maximum;
  } bindings[] = {{P::kSingleKd, kSingleKdEdit, 1000},    {P::kRatioKd, kRatioKdEdit, 1000},
                  {P::kSingleFmin, kSingleFminEdit, 4096}, {P::kSingleFmax, kSingleFmaxEdit, 4096},
                  {P::kRatioFmin2, kRatioFmin2Edit, 4096}, {P::kRatioFmax1, kRatioFmax1Edit, 4096},
                  {P::kRatioFmax2, kRatioFmax2Edit, 4096}, {P::kRatioRmin, kRatioRminEdit, 1000},
                  {P::kRatioRmax, kRatioRmaxEdit, 1000}};
  BOOL ok = AddIntControl(&m_tableLines, kNumberLinesEdit, 0, kNumberLinesSpin, 1, 1, P::kMinTableSize,
                          P::kMaxTableSize, 1, 10);
  for (const Binding& b : bindings)
    ok = ok && AddDoubleControl(p.Values() + b.value, b.edit, 0, 0, 0.01, 1, 0, b.maximum, 1, 10);
  // The rows are bound to the m_visible arrays and not to table elements: the table can be resized
  // and scrolled, which would leave a bound address stale or on the wrong line. LoadTableRows and
  // StoreTableRows copy between the two.
  for (int i = 0; ok && i < kRows; ++i) {
    ok = AddDoubleControl(&m_visibleConcentrations[i], kRowConc + i, 0, 0, 0.01, 1, 0, 1e6, 1, 10) &&
         AddDoubleControl(&m_visibleValues[i], kRowValue + i, 0, 0, 0.01, 1, 0, 4096, 1, 10);
  }
  ok = ok && AddDoubleControl(p.Values() + P::kMinConc, kMinConcEdit, 0, 0, 0.01, 1, 0, 1e6, 0.1, 1);
  ok = ok && AddDoubleControl(p.Values() + P::kMaxConc, kMaxConcEdit, 0, 0, 0.01, 1, 0, 1e6, 0.1, 1);
  ok = ok && CDialogControlHelper::ResetCombo(m_hWnd, kCurveFitCombo);
  for (int i = 0; ok && i < 6; ++i)
    ok = CDialogControlHelper::AddComboString(m_hWnd, kCurveFitCombo, kFitTypes[i], static_cast<DWORD_PTR>(i));
  if (!ok) {
    ReportMessage(kMsgInitFailed);
    DestroyWindow();
    return FALSE;
  }
  LayoutTable();
  ShowFromSet();
  return TRUE;
}

// Six rows of the row button's height from the top of the scroll bar; to
// its left, 10 pixels apart, the buttons, the values (and their "Show"
// buttons), the concentrations and the use boxes, each column keeping its
// width; the headings one row above their columns.
void CIonConcentrationDialog::LayoutTable() {
  // Works in two passes: first the places of the rows are computed from the current rectangles,
  // then the controls are moved. If the scroll bar or the first control of a column has no
  // rectangle, the method ends before anything has moved.
  RECT scroll{}, button{};
  if (!GetControlRect(kTableScroll, &scroll) || !GetControlRect(kRowClick, &button)) return;
  const int height = button.bottom - button.top;
  constexpr int kGap = 10;
  const int columns[] = {kRowClick, kRowValue, kRowConc, kRowUse};
  RECT places[4][kRows]{};
  // Columns are laid from right to left. With the scroll bar at 400 and a 100 wide button, the
  // button column spans 290 to 390 and the value column ends at 280.
  int right = scroll.left - kGap;
  for (int c = 0; c < 4; ++c) {
    RECT own{};
    if (!GetControlRect(columns[c], &own)) return;
    const int left = right - (own.right - own.left);
    for (int i = 0; i < kRows; ++i) {
      RECT cell{};
      GetControlRect(columns[c] + i, &cell);
      const int top = scroll.top + i * height;
      places[c][i] = RECT{left, top, right, top + (cell.bottom - cell.top)};
    }
    right = left - kGap;
  }
  BeginControlLayout();
  MoveControl(kTableScroll, RECT{scroll.left, scroll.top, scroll.right, scroll.top + kRows * height});
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < kRows; ++i) {
      MoveControl(columns[c] + i, places[c][i]);
      if (columns[c] == kRowValue) MoveControl(kRowShow + i, places[c][i]);
    }
  const struct {
    int heading, column;
  } headings[] = {{kIntensityHeading, 1}, {kRatioHeading, 1}, {kConcentrationHeading, 2}};
  for (const auto& h : headings) {
    RECT own{};
    if (!GetControlRect(h.heading, &own)) continue;
    const int left = places[h.column][0].left, top = scroll.top - height;
    MoveControl(h.heading, RECT{left, top, left + (own.right - own.left), top + (own.bottom - own.top)});
  }
  EndControlLayout();
}

// Brings the controls in line with the set, at the start and after a calibration file is read.
// LoadTableRows must come before UpdateControls because it sets m_tableLines, which decides on the
// visible rows and the scroll bar.
void CIonConcentrationDialog::ShowFromSet() {
  const P& p = m_parameters;
  CDialogControlHelper::SetComboSel(m_hWnd, kCurveFitCombo, static_cast<int>(p.Get(P::kFitType)));
  const int method = static_cast<int>(p.Get(P::kFit));
  // The radio ids are consecutive, and the four methods follow kEquationRadio in the order of
  // their numbers. A ratiometric dye, in vitro, with method 2 checks 3502, 3503 and 3507.
  for (int id = kSingleDyeRadio; id <= kRatioMethodRadio; ++id) {
    const bool on = (id == kSingleDyeRadio && !p.IsRatiometric()) || (id == kRatioDyeRadio && p.IsRatiometric()) ||
                    (id == kInVitroRadio && p.Get(P::kImage) == 0) || (id == kInSituRadio && p.Get(P::kImage) != 0) ||
                    id == kEquationRadio + method;
    SetCheck(id, on ? BST_CHECKED : BST_UNCHECKED);
  }
  SetCheck(kBackgroundCheck, p.Get(P::kBackground) != 0 ? BST_CHECKED : BST_UNCHECKED);
  for (int id : {kSingleKdEdit, kRatioKdEdit, kSingleFminEdit, kSingleFmaxEdit, kRatioFmin2Edit, kRatioFmax1Edit,
                 kRatioFmax2Edit, kRatioRminEdit, kRatioRmaxEdit, kMinConcEdit, kMaxConcEdit})
    RefreshBinding(id);
  LoadTableRows();
  UpdateRegionsLabel();
  UpdateControls();
}

void CIonConcentrationDialog::ReadRadioButtons() {
  P& p = m_parameters;
  p.Set(P::kRatio, GetCheck(kRatioDyeRadio) == BST_CHECKED ? 1 : 0);
  p.Set(P::kImage, GetCheck(kInSituRadio) == BST_CHECKED ? 1 : 0);
  int method = 0;
  if (GetCheck(kTitrationRadio) == BST_CHECKED) method = 1;
  else if (GetCheck(kUnmixingRadio) == BST_CHECKED) method = 2;
  else if (GetCheck(kRatioMethodRadio) == BST_CHECKED) method = 3;
  p.Set(P::kFit, method);
}

// Shows and hides the controls from the set and m_tableLines, so both must be current. It can also
// change the set: a method the dye does not offer falls back to the equation.
void CIonConcentrationDialog::UpdateControls() {
  P& p = m_parameters;
  // r: ratiometric dye, s: in situ, b: background used, f: method (0 equation, 1 titration, 2
  // unmixing, 3 ratio), n: table lines.
  const bool r = p.IsRatiometric() != 0, s = p.Get(P::kImage) != 0, b = p.Get(P::kBackground) != 0;
  int f = static_cast<int>(p.Get(P::kFit));
  const int n = m_tableLines;
  // A single-wavelength dye offers only the equation and the titration.
  if (!r && f > 1) {
    // Happens when unmixing or ratio was chosen and the dye is then switched to single wavelength.
    // The set and the buttons change together, or the calculation would use a method no longer on
    // screen.
    f = 0;
    p.Set(P::kFit, 0);
    SetCheck(kUnmixingRadio, BST_UNCHECKED);
    SetCheck(kRatioMethodRadio, BST_UNCHECKED);
    SetCheck(kEquationRadio, BST_CHECKED);
  }
  const bool f02 = f == 0 || f == 2;
  // Each id stands in one rule, which shows and enables it or does neither. The edits of the
  // constants other than Kd depend on !s: in situ, captured images take the place of typed values.
  // For a single dye in vitro with the equation, the Kd, Fmin and Fmax edits appear; choosing in
  // situ leaves only the Kd edit of the three.
  struct Rule {
    std::initializer_list<int> ids;
    bool shown;
  } rules[] = {
      {{kUnmixingRadio, kRatioMethodRadio}, r},
      {{kInVitroRadio, kInSituRadio}, f != 3},
      {{kRegionsLabel, kRegionsButton}, s && f != 3},
      {{kConcKdLabel, kTimesLabel, kKdLabel, kKdEquals}, f02},
      {{kSingleKdEdit}, !r && f == 0},
      {{kFminLabel, kFmaxLabel, kFminusFminLabel, kFmaxMinusFLabel, kFractionLine}, !r && f == 0},
      {{kSingleFminEdit, kSingleFmaxEdit}, !r && f == 0 && !s},
      {{kRatioKdEdit}, r && f02},
      {{kFmax2Label, kFmin2Label, kRminLabel, kRmaxLabel, kRatioFormulaTop, kRatioFormulaBottom, kRatioFormulaLine,
        kRatioFormulaTimes, kRatioFormulaRight, kRatioFormulaRightBottom, kRatioFormulaRightLine},
       r && f == 0},
      {{kRatioFmin2Edit, kRatioRminEdit, kRatioRmaxEdit}, r && f == 0 && !s},
      {{kRatioFmax2Edit}, r && f02 && !s},
      {{kRatioFmax1Edit}, r && f == 2 && !s},
      {{kUnmixFmax1Label, kUnmixFmax2Label, kUnmixFormulaTop, kUnmixFormulaBottom, kUnmixFormulaLine,
        kUnmixFormulaTimes},
       r && f == 2},
      {{kEquals2}, f02 && !s},
      {{kEquals3}, f == 0 && !s},
      {{kEquals4}, r && f02 && !s},
      {{kEquals5}, r && f == 0 && !s},
      {{kClickMinButton, kClickMaxButton}, f02},
      {{kCurveFitCombo, kCurveFitLabel, kConcentrationHeading}, f == 1},
      {{kIntensityHeading}, !r && f == 1},
      {{kRatioHeading}, r && f == 1},
      {{kNumberLinesLabel, kNumberLinesEdit, kNumberLinesSpin}, f == 1},
      {{kTableScroll}, f == 1 && n > kRows},
      {{kSource2Combo, kPickSource2Button}, b},
      {{kSource1SecondChannelCombo, kSecondChannelLabel}, r},
  };
  BeginControlLayout();
  for (const Rule& rule : rules)
    for (int id : rule.ids) EnableAndShowControl(id, rule.shown);
  // The "Show" buttons of stored calibration images (their capture comes with the picks).
  const int list = r ? P::kNumerator : P::kSingle;
  // k is 0 for the minimum and 1 for the maximum. A ratiometric dye needs both the numerator and
  // the denominator image stored; until then the button is visible but greyed.
  for (int k = 0; k < 2; ++k) {
    const bool stored = p.m_limitImages[list][k].IsStored() && (!r || p.m_limitImages[P::kDenominator][k].IsStored());
    ShowControl(kShowMinButton + k, f02 && s);
    EnableControl(kShowMinButton + k, f02 && s && stored);
  }
  PlaceCalibrationButtons(r, f);
  // With 4 table lines the rows 0 to 3 appear and 4 and 5 are hidden. In the shared cell, s
  // selects the Show button and !s the value edit.
  for (int i = 0; i < kRows; ++i) {
    const bool row = f == 1 && i < n;
    for (int id : {kRowUse + i, kRowConc + i, kRowClick + i}) EnableAndShowControl(id, row);
    EnableAndShowControl(kRowValue + i, row && !s);
    const size_t line = static_cast<size_t>(m_rowOffset + i);
    const auto& images = p.m_tableImages[list];
    ShowControl(kRowShow + i, row && s);
    // The image list can be shorter than the table, as a capture grows it only up to its own line;
    // the size is therefore tested before the element.
    EnableControl(kRowShow + i, row && s && line < images.size() && images[line].IsStored());
  }
  EndControlLayout();
}

// The "Click into window" pair stands beside the row of the value it picks
// (Fmax1/Fmax2 for unmixing, Rmin/Rmax for a ratio, Fmin/Fmax for a single
// dye); each "Show" button takes its button's row and the Kd edit's columns.
void CIonConcentrationDialog::PlaceCalibrationButtons(bool ratiometric, int method) {
  // The rows depend on dye and method, so UpdateControls calls this each time it runs. The single
  // dye's Kd edit serves purely as a horizontal ruler, even while it is hidden.
  const int rows[2] = {ratiometric ? (method == 2 ? kRatioFmax1Edit : kRatioRminEdit) : kSingleFminEdit,
                       ratiometric ? (method == 2 ? kRatioFmax2Edit : kRatioRmaxEdit) : kSingleFmaxEdit};
  RECT kd{};
  const bool haveKd = GetControlRect(kSingleKdEdit, &kd) != FALSE;
  for (int k = 0; k < 2; ++k) {
    RECT row{}, button{};
    if (!GetControlRect(rows[k], &row) || !GetControlRect(kClickMinButton + k, &button)) continue;
    const int height = button.bottom - button.top;
    const int top = (row.top + row.bottom) / 2 - height / 2;
    OffsetRect(&button, 0, top - button.top);
    MoveControl(kClickMinButton + k, button);
    if (haveKd) MoveControl(kShowMinButton + k, RECT{kd.left, button.top, kd.right, button.bottom});
  }
}

// Copies the lines in view from the current dye's table to the row controls. Row values not yet
// stored in the table are overwritten, so StoreTableRows has to run first where they matter.
void CIonConcentrationDialog::LoadTableRows() {
  const auto& table = m_parameters.Table(m_parameters.IsRatiometric());
  m_tableLines = static_cast<int>(table.size());
  m_rowOffset = std::max(0, std::min(m_rowOffset, m_tableLines - kRows));
  for (int i = 0; i < kRows; ++i) {
    const size_t line = static_cast<size_t>(m_rowOffset + i);
    const IonCalibrationLine shown = line < table.size() ? table[line] : IonCalibrationLine{};
    SetCheck(kRowUse + i, shown.use ? BST_CHECKED : BST_UNCHECKED);
    m_visibleConcentrations[i] = shown.concentration;
    m_visibleValues[i] = shown.value;
    RefreshBinding(kRowConc + i);
    RefreshBinding(kRowValue + i);
  }
  RefreshBinding(kNumberLinesEdit);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // The range is inclusive. With a page of 6 the thumb stops at lines - 6, which is the same limit
  // as the clamp of m_rowOffset: 10 lines give 4.
  info.nMax = m_tableLines - 1;
  info.nPage = kRows;
  info.nPos = m_rowOffset;
  ::SetScrollInfo(::GetDlgItem(m_hWnd, kTableScroll), SB_CTL, &info, TRUE);
}

// The way back from the rows to the table. The whole window is written, not only the edited row,
// so the m_visible arrays and the check boxes must hold the lines at m_rowOffset when this runs.
void CIonConcentrationDialog::StoreTableRows() {
  P& p = m_parameters;
  // Sizes the table first, so that the clamp and the loop below work with the final count; after
  // the clamp m_rowOffset + i stays inside the table.
  p.SetTableSize(p.IsRatiometric(), m_tableLines);
  auto& table = p.Table(p.IsRatiometric());
  m_rowOffset = std::max(0, std::min(m_rowOffset, static_cast<int>(table.size()) - kRows));
  for (int i = 0; i < kRows && i < static_cast<int>(table.size()); ++i) {
    IonCalibrationLine& line = table[static_cast<size_t>(m_rowOffset + i)];
    line.use = GetCheck(kRowUse + i) == BST_CHECKED ? 1 : 0;
    line.concentration = m_visibleConcentrations[i];
    line.value = m_visibleValues[i];
  }
}

void CIonConcentrationDialog::OnBoundValueChanged(int editId) {
  CCalculationDialog::OnBoundValueChanged(editId);
  // The row ids are consecutive, six per column. A changed line count resizes the table and loads
  // the rows anew, as the offset may no longer fit. The edits of the constants are bound straight
  // to the set, so nothing has to be copied for them.
  if ((editId >= kRowConc && editId < kRowConc + kRows) || (editId >= kRowValue && editId < kRowValue + kRows)) {
    StoreTableRows();
  } else if (editId == kNumberLinesEdit || editId == kNumberLinesSpin) {
    m_parameters.SetTableSize(m_parameters.IsRatiometric(), m_tableLines);
    LoadTableRows();
    UpdateControls();
  }
  RefreshCurve();
  UpdatePreview();
}

void CIonConcentrationDialog::RefreshCurve() {
  // Follows changes only in a window that is already open; opening it is left to the Show Curve
  // button.
  if (m_curve.IsOpen()) m_curve.ShowCurve(m_parameters);
}

void CIonConcentrationDialog::OnTableScroll(int code, int position) {
  const int last = std::max(0, m_tableLines - kRows);
  int offset = m_rowOffset;
  switch (code) {
    case SB_LINEUP: offset -= 1; break;
    case SB_LINEDOWN: offset += 1; break;
    case SB_PAGEUP: offset -= kRows; break;
    case SB_PAGEDOWN: offset += kRows; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: offset = position; break;
    default: return;
  }
  offset = std::clamp(offset, 0, last);
  if (offset == m_rowOffset) return;
  ::SetFocus(nullptr);
  // The offset changes after the focus has been taken away above: a value that an edit hands over
  // on losing the focus must still be stored in the lines on screen. LoadTableRows then brings in
  // the new lines.
  m_rowOffset = offset;
  LoadTableRows();
  UpdateControls();
}

void CIonConcentrationDialog::OnConcentrationScroll(int editId, int code) {
  const P::Value value = editId == kMinConcEdit ? P::kMinConc : P::kMaxConc;
  if (code != SB_LINEUP && code != SB_LINEDOWN) return;
  // These bars act as spin buttons: up adds 0.1 and down takes it off, so 1.0 becomes 1.1 or 0.9.
  m_parameters.Set(value, m_parameters.Get(value) + (code == SB_LINEUP ? 0.1 : -0.1));
  RefreshBinding(editId);
  RefreshCurve();
  UpdatePreview();
}

LRESULT CIonConcentrationDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The capture set by a pick button sends the release here even when the mouse is over another
  // window. GET_X_LPARAM keeps the sign, which matters left of or above the dialog.
  if (message == WM_LBUTTONUP && IsPickButton(m_pickMode)) {
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ClientToScreen(m_hWnd, &point);
    OnPickRelease(point);
    return 0;
  }
  if (message == WM_DESTROY) {
    // The base handles the message first. The curve window and the calibration image belong to
    // this dialog and are closed with it, and the id is cleared so that it no longer refers to a
    // closed recording.
    const LRESULT result = CCalculationDialog::HandleMessage(message, wParam, lParam);
    if (CRecordingDocument* shown = GetCalibrationImageRecording()) shown->OnCloseDocument();
    if (m_curve.IsOpen()) m_curve.DestroyWindow();
    m_calibrationImageId = 0;
    return result;
  }
  if (message == WM_VSCROLL && lParam) {
    const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
    const int code = LOWORD(wParam), position = static_cast<short>(HIWORD(wParam));
    if (id == kTableScroll) {
      OnTableScroll(code, position);
      return 0;
    }
    if (id == kMinConcScroll || id == kMaxConcScroll) {
      OnConcentrationScroll(id == kMinConcScroll ? kMinConcEdit : kMaxConcEdit, code);
      return 0;
    }
  }
  return CCalculationDialog::HandleMessage(message, wParam, lParam);
}

BOOL CIonConcentrationDialog::FillChannelCombo(int comboId, int selected, CRecordingDocument* recording,
                                               BOOL isDestination, BOOL allowAll) {
  if (!CCalculationDialog::FillChannelCombo(comboId, selected, recording, isDestination, allowAll)) return FALSE;
  // The remembered names apply to the two channel combos of source 1 alone; the base's selection
  // stands for the others.
  if ((comboId != kSource1ChannelCombo && comboId != kSource1SecondChannelCombo) || !IsOpenRecording(recording))
    return TRUE;
  const char* key = comboId == kSource1ChannelCombo ? "Ch1" : "Ch2";
  CSafeString stored;
  // The key is also the default text, so without a stored name the search looks for a channel
  // called Ch1 or Ch2.
  GetProfileStringValue(stored, P::kSection, key, key);
  const int count = CDialogControlHelper::GetComboCount(m_hWnd, comboId);
  int chosen = -1;
  for (int i = 0; i < count && chosen < 0; ++i) {
    CSafeString text;
    if (CDialogControlHelper::GetComboItemText(m_hWnd, comboId, i, text) &&
        std::strcmp(static_cast<const char*>(text), static_cast<const char*>(stored)) == 0)
      chosen = i;
  }
  // No channel of that name: the first is taken, or for the second combo the second, limited to
  // what exists. One channel gives 0 for both; an empty combo gives -1 and is left as it is.
  if (chosen < 0) chosen = std::min(comboId == kSource1ChannelCombo ? 0 : 1, count - 1);
  if (chosen < 0) return TRUE;
  CDialogControlHelper::SetComboSel(m_hWnd, comboId, chosen);
  // The descriptor follows, so that a refill keeps the channel chosen by name.
  const auto channel = static_cast<std::int32_t>(CDialogControlHelper::GetComboSelData(m_hWnd, comboId));
  (comboId == kSource1ChannelCombo ? m_descriptor.Source1Channel : m_descriptor.Source1SecondChannel) = channel;
  return TRUE;
}

// The checks that run before both the calculation and the preview. FALSE with refusal 0 means
// there is no session and nothing is reported; otherwise refusal is the message for the caller. On
// success the aspect ratio in the set has been renewed.
BOOL CIonConcentrationDialog::PrepareCalculation(DWORD& refusal) {
  refusal = 0;
  auto refuse = [&refusal](DWORD code) {
    refusal = code;
    return FALSE;
  };
  if (!m_session) return FALSE;
  CRecordingDocument* source = GetSource1();
  if (!source) return refuse(kMsgInvalidSource);
  CImageDataStore* store = source->PeekMainStore();
  if (!store || !store->HasData()) return refuse(kMsgNoPixelData);
  if (m_parameters.Get(P::kBackground) != 0) {
    CRecordingDocument* background = GetSource2();
    CImageDataStore* backgroundStore = background ? background->PeekMainStore() : nullptr;
    if (!backgroundStore || !backgroundStore->HasData() ||
        background->IsMeanOfRoiScan() != source->IsMeanOfRoiScan())
      return refuse(kMsgNoBackground);
  }
  // Reset each time, so that the ratio of an earlier x-z source does not stay. For x-z kinds,
  // pixels 0.1 wide and planes 0.5 apart give 0.2; a z size of about 0 keeps 1.
  m_parameters.m_aspectRatio = 1.0;
  if (IsXzKind(store->GetImageKind())) {
    const double x = store->GetVoxelSizeX(), z = store->GetVoxelSizeZ();
    if (z > 1e-10) m_parameters.m_aspectRatio = x / z;
  }
  return TRUE;
}

CRecordingDocument* CIonConcentrationDialog::Calculate() {
  DWORD refusal = 0;
  if (!PrepareCalculation(refusal)) {
    if (refusal) ReportMessage(refusal);
    return nullptr;
  }
  return m_session->StartIonConcentration(m_descriptor, m_parameters);
}

CRecordingDocument* CIonConcentrationDialog::CalculatePreview(CCalculationDescriptor& preview) {
  DWORD refusal = 0;
  if (!PrepareCalculation(refusal)) {
    // Said once per cause, not again on every edit while it lasts.
    if (refusal && refusal != m_previewRefusal) ReportMessage(refusal);
    // Remembered even when 0. A change from one cause to another is reported, and a preview that
    // passes the checks clears it, so the same cause is reported again if it comes back.
    m_previewRefusal = refusal;
    return nullptr;
  }
  m_previewRefusal = 0;
  m_parameters.m_previewPlane = m_previewPlane - 1;
  m_parameters.m_previewTime = m_previewTime - 1;
  preview.DestinationChannel = 0;
  return m_session->StartIonConcentration(preview, m_parameters);
}

// Shows the file dialog and gives the chosen name in path. FALSE on cancel without a message, and
// after reporting when memory runs out; in both cases the profile keeps its old entry.
BOOL CIonConcentrationDialog::AskCalibrationPath(BOOL save, CSafeString& path) {
  CSafeString folder;
  GetProfileStringValue(folder, P::kSection, "Path", "");
  if (folder.IsEmpty()) {
    // The image files' folder, as every file dialog of the images starts in.
    if (char* images = GetDefaultImageFolder()) {
      folder.Assign(images);
      StrFree(&images);
    }
  }
  std::unique_ptr<CImageFileDialog> files(new (std::nothrow) CImageFileDialog(
      !save, ".cal", "*.cal", OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : 0), kFilter, m_hWnd));
  if (!files) {
    ReportMessage(kMsgLowMemory);
    return FALSE;
  }
  if (!folder.IsEmpty()) files->SetInitialFolder(static_cast<const char*>(folder));
  const INT_PTR result = files->DoModal();
  if (result == -1) ReportMessage(kMsgLowMemory);
  if (result != IDOK) return FALSE;
  const std::string chosen = files->GetPathName();
  if (!path.Assign(chosen.c_str())) {
    ReportMessage(kMsgLowMemory);
    return FALSE;
  }
  WriteProfileStringValue(P::kSection, "Path", chosen.c_str());
  return TRUE;
}

void CIonConcentrationDialog::OnSaveCalibration() {
  CSafeString path;
  if (AskCalibrationPath(TRUE, path)) m_parameters.WriteCalibrationFile(path);
}

void CIonConcentrationDialog::OnLoadCalibration() {
  CSafeString path;
  if (!AskCalibrationPath(FALSE, path)) return;
  m_parameters.ReadCalibrationFile(path);
  // Also after a failed read: the controls show the set as it is.
  ShowFromSet();
  RefreshCurve();
  UpdatePreview();
}

BOOL CIonConcentrationDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  P& p = m_parameters;
  if (code == BN_CLICKED) {
    if (id >= kSingleDyeRadio && id <= kRatioMethodRadio) {
      // Each pair and the method group keep one button checked.
      const int first = id <= kRatioDyeRadio ? kSingleDyeRadio : id <= kInSituRadio ? kInVitroRadio : kEquationRadio;
      const int last = id <= kRatioDyeRadio ? kRatioDyeRadio : id <= kInSituRadio ? kInSituRadio : kRatioMethodRadio;
      for (int other = first; other <= last; ++other) SetCheck(other, other == id ? BST_CHECKED : BST_UNCHECKED);
      // The order counts: the dye read here selects the table that LoadTableRows shows, and that
      // sets the line count UpdateControls works with.
      ReadRadioButtons();
      LoadTableRows();
      UpdateControls();
      RefreshCurve();
      UpdatePreview();
      return TRUE;
    }
    // Starts a pick: the capture brings the next button release to HandleMessage, and the sources
    // are refreshed because OnPickRelease looks the window up in that list. The Source 2 pick is
    // left to the base.
    if (IsPickButton(id) && id != kPickSource2Button) {
      ::SetCapture(m_hWnd);
      RefreshSources();
      m_pickMode = id;
      return TRUE;
    }
    if (id == kShowMinButton || id == kShowMaxButton || (id >= kRowShow && id < kRowShow + kRows)) {
      // Numbers the images for ShowCalibrationImage: 0 minimum, 1 maximum, 2 and up the table rows
      // in view, so the third row is 4.
      ShowCalibrationImage(id == kShowMinButton ? 0 : id == kShowMaxButton ? 1 : 2 + id - kRowShow);
      return TRUE;
    }
    if (id >= kRowUse && id < kRowUse + kRows) {
      StoreTableRows();
      UpdateControls();
      RefreshCurve();
      UpdatePreview();
      return TRUE;
    }
    switch (id) {
      case kBackgroundCheck:
        p.Set(P::kBackground, GetCheck(kBackgroundCheck) == BST_CHECKED ? 1 : 0);
        UpdateControls();
        UpdatePreview();
        return TRUE;
      case kShowCurveButton:
        m_curve.ShowCurve(m_parameters);
        return TRUE;
      case kLoadButton:
        OnLoadCalibration();
        return TRUE;
      case kSaveButton:
        OnSaveCalibration();
        return TRUE;
      default:
        break;
    }
  }
  if (code == CBN_SELCHANGE) {
    switch (id) {
      case kCurveFitCombo:
        // A combo without a selection gives a negative index, which counts as fit type 0.
        p.Set(P::kFitType, std::max(0, CDialogControlHelper::GetComboSel(m_hWnd, kCurveFitCombo)));
        RefreshCurve();
        UpdatePreview();
        return TRUE;
      case kSource2Combo:
        // A plane and time picked in the former background need not exist in the new one.
        p.m_backgroundPlane = p.m_backgroundTime = 0;
        break;  // the base's handling follows
      case kSource1ChannelCombo:
      case kSource1SecondChannelCombo: {
        CCalculationDialog::OnCommand(wParam, lParam);
        CSafeString text;
        if (CDialogControlHelper::GetComboSelText(m_hWnd, id, text))
          WriteProfileStringValue(P::kSection, id == kSource1ChannelCombo ? "Ch1" : "Ch2", text);
        return TRUE;
      }
      default:
        break;
    }
  }
  return CCalculationDialog::OnCommand(wParam, lParam);
}

// ---- calibration picks ----

namespace {

constexpr DWORD kMsgNoImageAccess = 0x10000D30u;  // "No access to image data!"

CImageDataStore* DataOf(CRecordingDocument* recording) {
  CImageDataStore* store = recording ? recording->PeekMainStore() : nullptr;
  return store && store->HasData() ? store : nullptr;
}

}  // namespace

int CIonConcentrationDialog::RunOptionsDialog(CCalibrationOptionsDialog& options) {
  return static_cast<int>(options.DoModal());
}

BOOL CIonConcentrationDialog::IsPickButton(int id) const {
  return id == kClickMinButton || id == kClickMaxButton || id == kRegionsButton || id == kPickSource2Button ||
         (id >= kRowClick && id < kRowClick + kRows);
}

void CIonConcentrationDialog::OnPickRelease(POINT screen) {
  ::ReleaseCapture();
  HWND window = ::WindowFromPoint(screen);
  // Descends to the innermost child at the point. ChildWindowFromPoint wants client coordinates,
  // hence a fresh conversion for each window; the loop ends when a window has no deeper child
  // there.
  for (; window;) {
    POINT point = screen;
    ::ScreenToClient(window, &point);
    HWND child = ::ChildWindowFromPoint(window, point);
    if (!child || child == window) break;
    window = child;
  }
  const int index = window ? m_sources->FindEntryByWindow(window) : -1;
  CRecordingDocument* recording = index >= 0 ? m_sources->GetRecording(index) : nullptr;
  if (!recording) return;  // the pick mode stays until a listed window is hit
  const int mode = m_pickMode;
  if (mode == kPickSource2Button) {
    CDialogControlHelper::SetComboSel(m_hWnd, kSource2Combo, index);
    OnSource2Changed();
    m_pickMode = 0;
    OnMeasureClick(mode, recording, nullptr);
    return;
  }
  if (mode == kRegionsButton) {
    PickRegions(recording);
    UpdateRegionsLabel();
    RefreshCurve();
    m_pickMode = 0;
    return;
  }
  OnMeasureClick(mode, recording, GetSource2());
  m_pickMode = 0;
}

// Takes a value or an image from the clicked recording for the button in mode. The Source 2 pick
// only stores the background position. Otherwise the options dialog asks for channels, regions and
// background, and one of four branches runs: mean or captured image, for a ratiometric or a single
// dye. A cancel, or a mean that cannot be measured, returns before the set is changed.
void CIonConcentrationDialog::OnMeasureClick(int mode, CRecordingDocument* recording, CRecordingDocument* background) {
  P& p = m_parameters;
  CImageDataStore* store = DataOf(recording);
  if (!store) {
    if (mode == kPickSource2Button) p.m_backgroundPlane = p.m_backgroundTime = 0;
    ReportMessage(kMsgNoImageAccess);
    return;
  }
  LONG channel = 0, time = 0, plane = 0, y = 0, x = 0;
  const BOOL underMouse = recording->ViewManager().GetCurrentMousePosition(&channel, &time, &plane, &y, &x);
  if (mode == kPickSource2Button) {
    p.m_backgroundPlane = underMouse ? std::max<LONG>(0, plane) : 0;
    p.m_backgroundTime = underMouse ? std::max<LONG>(0, time) : 0;
    OnSource2Changed();
    UpdatePreviewControls();
    UpdatePreview();
    return;
  }
  // The position under the mouse is used, else the hot spot, else time 0 and plane 0.
  if (!underMouse && !recording->ViewManager().GetHotSpot(&channel, &time, &plane, &y, &x)) time = plane = 0;
  const CImageGeometry g = store->GetGeometry();
  const BOOL xz = IsXzKind(store->GetImageKind());
  const int rows = static_cast<int>(xz ? g.m_nPlanes : g.m_nLines), samples = static_cast<int>(g.m_nSamples);
  const bool inSitu = p.Get(P::kImage) != 0, ratio = p.IsRatiometric() != 0;
  CalibrationMask mask;
  BOOL regions = FALSE;
  CVectorOverlay* overlay = nullptr;
  // The mask is needed for means only; a captured image keeps the whole plane. The overlay is
  // released as soon as the mask is made, since the mask is a copy of its own.
  if (!inSitu && store->GetOverlay(1, &overlay) && overlay) {
    double aspect = 1.0;
    if (xz && store->GetVoxelSizeZ() > 1e-10) aspect = store->GetVoxelSizeX() / store->GetVoxelSizeZ();
    regions = MakeCalibrationMask(*overlay, samples, rows, aspect, mask);
    overlay->Release();
  }
  CCalibrationOptionsDialog options(this);
  options.m_ratio = ratio;
  options.m_store = store;
  options.m_regionsAvailable = regions;
  CImageDataStore* backgroundStore = DataOf(background);
  options.m_backgroundAvailable = p.Get(P::kBackground) != 0 && backgroundStore;
  if (RunOptionsDialog(options) != IDOK) return;
  CImageDataStore* minus = options.m_subtractBackground ? backgroundStore : nullptr;
  const CalibrationMask* counted = regions && options.m_useRegions ? &mask : nullptr;
  // -1 stands for the two limit buttons; 0 to 5 is a row in view, to which m_rowOffset is added
  // for the table line.
  const int row = mode >= kRowClick && mode < kRowClick + kRows ? mode - kRowClick : -1;
  const bool first = mode == kClickMinButton, unmixing = p.Get(P::kFit) == 2;
  auto plane_of = [&](int c) { return CalibrationPlane{c, static_cast<int>(time), static_cast<int>(plane), xz}; };
  // Gives the slot for a capture, growing the table's image list up to the line if needed; lines
  // skipped on the way get default images. Growing the same list again would invalidate the
  // pointer, but numerator and denominator live in separate lists.
  auto list_slot = [&](int list) -> IonCalibrationImage* {
    if (row < 0) return &p.m_limitImages[list][first ? 0 : 1];
    auto& images = p.m_tableImages[list];
    const size_t line = static_cast<size_t>(m_rowOffset + row);
    try {
      if (images.size() <= line) images.resize(line + 1);
    } catch (const std::bad_alloc&) {
      ReportMessage(kMsgLowMemory);
      return nullptr;
    }
    return &images[line];
  };
  auto table_value = [&](double value) {
    auto& table = p.Table(ratio);
    const size_t line = static_cast<size_t>(m_rowOffset + row);
    if (line < table.size()) table[line].value = value;
    // Reloading the rows shows the new value; without it the next StoreTableRows would write the
    // old one back.
    LoadTableRows();
  };
  if (ratio && !inSitu) {
    // Both means are measured and the ratio is formed before the set is touched. Means of 200 and
    // 400 give a ratio of 0.5: the minimum pick then stores Fmin2 = 400 and Rmin = 0.5. Unmixing
    // limits are plain means, Fmax1 from the numerator or Fmax2 from the denominator, so a
    // denominator of 0 does not stop them.
    double f1 = 0, f2 = 0;
    if (!MeasureMeanIntensity(store, plane_of(options.m_numerator), minus, counted, f1) ||
        !MeasureMeanIntensity(store, plane_of(options.m_denominator), minus, counted, f2))
      return;
    const bool needsRatio = row >= 0 || !unmixing;
    double r = 0;
    if (needsRatio && !CalibrationRatio(f1, f2, r)) return;
    if (row >= 0) {
      table_value(r);
    } else if (first) {
      if (unmixing) p.Set(P::kRatioFmax1, f1);
      else p.Set(P::kRatioFmin2, f2), p.Set(P::kRatioRmin, r);
    } else {
      p.Set(P::kRatioFmax2, f2);
      if (!unmixing) p.Set(P::kRatioRmax, r);
    }
  } else if (ratio) {
    // Both slots are fetched before the first capture, so a list that cannot grow leaves both
    // images as they were.
    IonCalibrationImage* numerator = list_slot(P::kNumerator);
    IonCalibrationImage* denominator = numerator ? list_slot(P::kDenominator) : nullptr;
    if (!denominator) return;
    CaptureCalibrationImage(store, plane_of(options.m_numerator), minus, *numerator);
    CaptureCalibrationImage(store, plane_of(options.m_denominator), minus, *denominator);
  } else if (!inSitu) {
    double intensity = 0;
    if (!MeasureMeanIntensity(store, plane_of(options.m_channel), minus, counted, intensity)) return;
    if (row >= 0) table_value(intensity);
    else p.Set(first ? P::kSingleFmin : P::kSingleFmax, intensity);
  } else if (IonCalibrationImage* image = list_slot(P::kSingle)) {
    CaptureCalibrationImage(store, plane_of(options.m_channel), minus, *image);
  }
  for (int id : {kSingleFminEdit, kSingleFmaxEdit, kRatioFmin2Edit, kRatioFmax1Edit, kRatioFmax2Edit, kRatioRminEdit,
                 kRatioRmaxEdit})
    RefreshBinding(id);
  UpdateControls();
  RefreshCurve();
  UpdatePreview();
}

// Replaces the stored regions with those of the clicked recording. The set keeps the overlay as
// bytes, so a temporary CVectorOverlay loads them, copies the overlay on display and is saved
// back. A display mode without an overlay of its own copies from null instead.
void CIonConcentrationDialog::PickRegions(CRecordingDocument* recording) {
  P& p = m_parameters;
  CVectorOverlay* calibration = new CVectorOverlay;
  if (!p.m_overlay.empty()) calibration->LoadFromBuffer(p.m_overlay.data(), p.m_overlay.size(), 1.0, 1.0);
  CImageDataStore* store = DataOf(recording);
  const int mode = recording ? recording->GetDisplayMode() : 0;
  CVectorOverlay* shown = nullptr;
  // The x-y displays show the image overlay, the mean-of-regions display its own.
  const int source = mode == 1 || mode == 2 ? 1 : mode == 10 ? 5 : 0;
  if (store && source && store->GetOverlay(source, &shown) && shown) {
    calibration->CopyFrom(shown);
    shown->Release();
  } else {
    calibration->CopyFrom(nullptr);
  }
  int size = 0;
  BYTE* bytes = calibration->SaveToBuffer(size);
  if (bytes && size > 0) p.m_overlay.assign(bytes, bytes + size);
  else p.m_overlay.clear();
  std::free(bytes);
  calibration->DropUse();
}

// Counts the enabled elements in a temporary overlay, as the set holds the regions as bytes; a
// disabled overlay counts as none. The label shows one more than that count: none gives 1 Region,
// one gives 2 Regions.
void CIonConcentrationDialog::UpdateRegionsLabel() {
  int enabled = 0;
  if (!m_parameters.m_overlay.empty()) {
    CVectorOverlay* overlay = new CVectorOverlay;
    if (overlay->LoadFromBuffer(m_parameters.m_overlay.data(), m_parameters.m_overlay.size(), 1.0,
                                1.0) &&
        overlay->IsOverlayEnabled())
      enabled = overlay->GetEnabledElementCount();
    overlay->DropUse();
  }
  CSafeString text;
  if (enabled <= 0) text.Assign("1 Region");
  else text.Format("%ld Regions", static_cast<long>(enabled) + 1);
  SetControlText(kRegionsLabel, text);
}

// Builds a recording from a stored calibration image and shows it, with one channel for a single
// dye, or numerator and denominator for a ratiometric one. which is 0 for the minimum, 1 for the
// maximum and 2 + row for a table row in view. A calibration recording that is still open is
// filled again instead of opening another.
void CIonConcentrationDialog::ShowCalibrationImage(int which) {
  P& p = m_parameters;
  if (!m_session) return;
  const bool ratio = p.IsRatiometric() != 0;
  const IonCalibrationImage* images[2] = {};
  const size_t line = which >= 2 ? static_cast<size_t>(m_rowOffset + which - 2) : 0;
  for (int k = 0; k < (ratio ? 2 : 1); ++k) {
    const int list = ratio ? (k == 0 ? P::kNumerator : P::kDenominator) : P::kSingle;
    if (which < 2) images[k] = &p.m_limitImages[list][which];
    else if (line < p.m_tableImages[list].size()) images[k] = &p.m_tableImages[list][line];
  }
  const int channels = ratio ? 2 : 1;
  // The two images may differ in size, so the common area is shown: 512 and 256 rows give 256. An
  // image missing from the table's list counts as 0 rows, which ends in close below.
  int rows = 1 << 30, samples = 1 << 30;
  for (int k = 0; k < channels; ++k) {
    rows = std::min(rows, images[k] ? images[k]->rows : 0);
    samples = std::min(samples, images[k] ? images[k]->samples : 0);
  }
  CRecordingDocument* recording = GetCalibrationImageRecording();
  const bool reused = recording != nullptr;
  if (!recording) recording = m_session->NewRecording();
  if (!recording) return;
  // Kept as an id; GetCalibrationImageRecording looks the recording up and may find none, in which
  // case a new one is made.
  m_calibrationImageId = recording->GetHandleId();
  CImageDataStore* store = nullptr;
  recording->GetMainStore(&store);
  auto close = [&] {
    m_calibrationImageId = 0;
    recording->OnCloseDocument();
  };
  // Closes a reused recording as well, so no outdated picture stays on screen.
  if (rows < 1 || samples < 1 || !store) return close();
  std::vector<int> types;
  for (int k = 0; k < channels; ++k) types.push_back(images[k]->is12Bit ? kImageType12Bit : kImageType8Bit);
  if (!store->Allocate(channels, 1, 1, rows, samples, types.data(), 0, nullptr)) return close();
  std::vector<WORD> words(static_cast<size_t>(samples));
  std::vector<BYTE> bytes(static_cast<size_t>(samples));
  for (int k = 0; k < channels; ++k)
    for (int r = 0; r < rows; ++r) {
      // The step from row to row is the image's own width; samples may be smaller when the other
      // channel is narrower.
      const std::int16_t* from = images[k]->values.data() + static_cast<size_t>(r) * images[k]->samples;
      if (images[k]->is12Bit) {
        for (int x = 0; x < samples; ++x) words[static_cast<size_t>(x)] = static_cast<WORD>(from[x]);
        store->WriteLine(k, 0, 0, r, samples, kImageType12Bit, words.data());
      } else {
        for (int x = 0; x < samples; ++x) bytes[static_cast<size_t>(x)] = static_cast<BYTE>(from[x] & 0xFF);
        store->WriteLine(k, 0, 0, r, samples, kImageType8Bit, bytes.data());
      }
    }
  CSafeString title;
  if (which == 0) title.Assign("Calibration Image Minimum Concentration");
  else if (which == 1) title.Assign("Calibration Image Maximum Concentration");
  else title.Format("Calibration Image %ld", static_cast<long>(line) + 1);
  recording->SetTitle(title);
  if (reused) {
    // The window shows the new picture and comes in front of the others.
    recording->UpdateAllViews(nullptr);
    recording->ViewManager().RedrawImage();
    if (CFrameWnd* frame = FirstFrameOf(recording); frame && frame->m_hWnd) ::BringWindowToTop(frame->m_hWnd);
  } else if (!m_session->ShowRecording(recording)) {
    // A recording that got no window would stay open unseen, so it is closed.
    close();
  }
}
