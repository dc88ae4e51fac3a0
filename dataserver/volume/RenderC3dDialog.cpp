/*
 * Edits one working set of 3D rendering parameters, m_working, in a tool window beside its owner.
 * The controls are bound to copies: m_values for the globals and a few members for the selected
 * channel, both filled by LoadChannelCopies. An edit runs through OnBoundValueChanged, which
 * writes the copies back, saves the profile and posts a code naming what changed. Layout chooses
 * the visible rows from the feature flags, the Define state and the channel count, and sets the
 * preview rectangles that painting and mouse handling share. While a child dialog runs,
 * m_modalChild holds off changes of the attachments.
 */
#include "dataserver/volume/RenderC3dDialog.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/PlaneGeometry.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/controls/ColorSwatchBitmap.h"
#include "dataserver/volume/AddShadingModelDialog.h"
#include "platform/afx/WinApp.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;
constexpr DWORD kMsgCannotInitialize = 0x03000D81u;  // "Unable to initialize the dialog box."
constexpr const char* kCustomColorSection = "Render3D";
constexpr int kLabelBase = 20000;  // a row's label is its edit's id plus this

// One row: label, slider, edit, spin.
struct Row {
  // The slider and spin ids appear a second time in OnInitDialog's bindings, and both places must
  // agree.
  int edit, slider, spin;
  const char* label;
};
// In binding order: the light rows first.
const Row kRows[] = {
    {kLightAmbientEdit, 1931, 1932, "Ambient"},
    {kLightDirectionalEdit, 1950, 1951, "Directional"},
    {kLightDistanceEdit, kLightDistanceSlider, kLightDistanceSpin, "Distance"},
    {kLightAzimuthEdit, 1935, 1936, "Azimuth"},
    {kLightElongationEdit, 1945, 1946, "Elongation"},
    {kShadowAzimuthEdit, 2692, 2693, "Azimuth"},
    {kShadowElongationEdit, 2696, 2697, "Elongation"},
    {kViewAngleEdit, 1974, 1975, "View angle"},
    {kMaterialAmbientEdit, 1956, 1957, "Ambient"},
    {kSpecularEdit, 1969, 1970, "Specular"},
    {kShininessEdit, 1964, 1965, "Shininess"},
    {kRampThresholdEdit, 1999, 2000, "Threshold"},
    {kRampEdit, 1987, 1988, "Ramp"},
    {kRampMaximumEdit, 1995, 1996, "Maximum"},
    {kBrightnessEdit, 1991, 1992, "Brightness"},
    {kBackgroundDistanceEdit, kBackgroundDistanceSlider, kBackgroundDistanceSpin, "Distance"},
    {kRoughnessEdit, 1960, 1961, "Roughness"},
    {kSurfaceThresholdEdit, 1982, 1983, "Threshold"},
};

// Null for an edit without a row. Layout's placeRow uses the result unchecked, so it may be given
// only edits listed in kRows.
const Row* FindRow(int edit) {
  for (const Row& r : kRows)
    if (r.edit == edit) return &r;
  return nullptr;
}

std::string MakeScript() {
  // The rectangles of the rows, swatches and channel buttons are provisional, since Layout moves
  // them. Layout does keep the places of the list, its group 2009 and the buttons at the right, as
  // well as the window's width, and derives the columns from that group.
  std::string s =
      "3101 DIALOGEX 0, 0, 220, 300\n"
      "STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
      "CAPTION \"3D Rendering\"\n"
      "FONT 8, \"MS Sans Serif\"\n"
      "BEGIN\n"
      "    GROUPBOX \" Shading Model List\", 2009, 4, 2, 160, 62, NOT WS_VISIBLE\n"
      "    LISTBOX 2683, 10, 12, 148, 48, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP\n"
      "    GROUPBOX \" Light\", 2010, 4, 70, 160, 10, NOT WS_VISIBLE\n"
      "    GROUPBOX \" Material\", 2011, 4, 80, 160, 10, NOT WS_VISIBLE\n"
      "    GROUPBOX \" Background\", 2012, 4, 90, 160, 10, NOT WS_VISIBLE\n"
      "    GROUPBOX \" Projection\", 2013, 4, 100, 160, 10, NOT WS_VISIBLE\n"
      "    PUSHBUTTON \"&Close\", 2, 170, 6, 46, 14\n"
      "    PUSHBUTTON \"&Define\", 1685, 170, 24, 46, 14, BS_OWNERDRAW\n"
      "    PUSHBUTTON \"A&dd to List\", 1338, 170, 42, 46, 14\n"
      "    PUSHBUTTON \"R&emove\", 2603, 170, 60, 46, 14\n"
      "    CONTROL \"Use channel colors\", 3015, \"Button\", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 120, 80, 10\n"
      "    CONTROL \"Shadow\", 1268, \"Button\", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 132, 60, 10\n"
      "    LTEXT \"Channel\", 1925, 10, 144, 30, 8\n"
      "    LTEXT \"Color\", 1926, 10, 156, 30, 8\n";
  for (int id : {kAmbientLightColorButton, kDirectionalLightColorButton, kMaterialAmbientColorButton,
                 kMaterialSpecularColorButton, kBackgroundColorButton})
    s += "    PUSHBUTTON \"\", " + std::to_string(id) + ", 140, 120, 14, 10, BS_OWNERDRAW\n";
  // The loop runs one step past the channel buttons; the extra id is the All button, which ends
  // the range.
  for (int i = 0; i <= CRenderC3dDialog::kMaxChannelButtons; ++i)
    s += "    PUSHBUTTON \"\", " + std::to_string(kFirstChannelButton + i) + ", 10, 170, 20, 14, BS_OWNERDRAW\n";
  for (const Row& r : kRows) {
    s += "    LTEXT \"" + std::string(r.label) + "\", " + std::to_string(r.edit + kLabelBase) + ", 10, 200, 40, 8\n";
    s += "    CONTROL \"\", " + std::to_string(r.slider) +
         ", \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 50, 200, 60, 12\n";
    s += "    EDITTEXT " + std::to_string(r.edit) + ", 112, 200, 28, 12, ES_AUTOHSCROLL\n";
    s += "    CONTROL \"\", " + std::to_string(r.spin) + ", \"msctls_updown32\", UDS_ARROWKEYS, 140, 200, 9, 12\n";
  }
  s += "END\n";
  return s;
}

UINT WithTemplate() {
  // The script is built and added once, on the first call, and before CreateTool is given the
  // template's number.
  static const bool entered = yrel::platform::AddDialogScript(AfxGetResourceHandle(), MakeScript());
  (void)entered;
  return kRenderC3dTemplate;
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

CRenderC3dDialog::CRenderC3dDialog() { m_verticalOffset = 100; }

CRenderC3dDialog::~CRenderC3dDialog() {
  // The window is destroyed here, while this class's overrides still answer its messages; from a
  // base destructor virtual calls would no longer reach them. IsWindow covers a handle whose
  // window is already gone.
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CRenderC3dDialog::Create(CWnd* owner) { return CreateTool(WithTemplate(), owner); }

// While a colour or name dialog is open a new attachment is dropped, not kept for later, yet TRUE
// is answered. The Close command also works through this call, so it has no effect until the child
// dialog ends.
BOOL CRenderC3dDialog::SetAttachment1(void* value) {
  return m_modalChild ? TRUE : CImageToolDialog::SetAttachment1(value);
}
BOOL CRenderC3dDialog::SetAttachment2(void* value) {
  return m_modalChild ? TRUE : CImageToolDialog::SetAttachment2(value);
}
BOOL CRenderC3dDialog::SetAttachment3(void* value) {
  return m_modalChild ? TRUE : CImageToolDialog::SetAttachment3(value);
}

// ---- conversions -----------------------------------------------------------

void CRenderC3dDialog::StoredToRamp(double ascent, double offset, double maximum, double& t, double& r, double& m) {
  // The stored form is a line, ascent * x + offset, that is cut at maximum. It leaves zero at
  // -offset / ascent and needs maximum / ascent more to reach the cut. Ascent 2, offset -0.5 and
  // maximum 0.8 give threshold 0.25 and ramp 0.4.
  m = maximum;
  if (ascent >= 0.0001) {
    t = -offset / ascent;
    r = maximum / ascent;
  } else {
    // An almost flat line has no usable zero crossing, so a ramp over the full width replaces the
    // division.
    t = 0;
    r = 1.0;
  }
}

// Inverse of StoredToRamp: threshold 0.25, ramp 0.4 and maximum 0.8 give ascent 2 and offset -0.5.
void CRenderC3dDialog::RampToStored(double t, double r, double m, double& ascent, double& offset, double& maximum) {
  if (r >= 0.0001) {
    ascent = m / r;
    offset = -(ascent * t);
    maximum = m;
  } else {
    ascent = 1.0;
    offset = 0;
    maximum = 0;
  }
}

// Each position multiplies the distance by 1.2: position 0 gives about 0.1 and position 5 about
// 0.249.
double CRenderC3dDialog::LightDistanceAt(double p) { return (std::pow(1.2, p) + 0.001) * 0.1; }
// The logarithm needs a value above zero, which the row's minimum of 0.1 ensures. Distance 1 gives
// about 12.63 and so rounds to position 13.
double CRenderC3dDialog::LightDistancePosition(double v) { return std::log(10 * v) / std::log(1.2) + 0.001; }
// A hundred positions multiply the distance by 5: position 100 gives about 0.5 and position 200
// about 2.5.
double CRenderC3dDialog::BackgroundDistanceAt(double p) { return (std::pow(5.0, p / 100) + 0.001) * 0.1; }
double CRenderC3dDialog::BackgroundDistancePosition(double v) {
  return (std::log(10 * v) / std::log(5.0) + 0.001) * 100;
}

// ---- the view's operations ---------------------------------------------------

void CRenderC3dDialog::SetFeatures(std::initializer_list<Feature> features) {
  // The list replaces the whole set, so a feature not named in it is switched off. An unchanged
  // set returns before the layout is done again.
  bool wanted[kFeatureCount] = {};
  for (Feature f : features) wanted[f] = true;
  if (std::equal(std::begin(wanted), std::end(wanted), std::begin(m_features))) return;
  std::copy(std::begin(wanted), std::end(wanted), std::begin(m_features));
  if (m_hWnd) Layout();
}

void CRenderC3dDialog::SetChannelCount(int n) {
  m_working.SetRecordingChannelCount(n);
  m_working.SetMultiChannel(n > 1);
  // EnsureChannel takes an index, so three channels ask for index 2; a count of 0 asks for
  // nothing.
  if (n > 0) m_working.EnsureChannel(n - 1);
  m_channelCount = n;
  if (m_hWnd) Layout();
}

void CRenderC3dDialog::LoadChannelCopies() {
  // m_channel is -1 while All is selected and is passed on as it is, so GetChannel decides which
  // values the controls then show.
  const RenderC3dChannel c = m_working.GetChannel(m_channel);
  m_materialAmbient = c.materialAmbient;
  m_specular = c.materialSpecular;
  m_shininess = c.materialShininess;
  m_surfaceThreshold = c.threshold;
  StoredToRamp(c.transparencyAscent, c.transparencyOffset, c.transparencyMaximum, m_rampThreshold, m_ramp,
               m_rampMaximum);
  // The globals are written back as a whole on the next edit, so this copy must be renewed
  // whenever m_working changes by another way; an old copy would undo that change.
  m_values = m_working.GetGlobals();
}

// Brings the dialog in line after m_working was changed from outside. Without a window just the
// copies and the profile are updated. Nothing is posted to the owner, unlike after a change made
// in the dialog.
void CRenderC3dDialog::RefreshFromParameters() {
  LoadChannelCopies();
  if (m_hWnd) {
    SetCheck(kUseChannelColorsCheck, m_working.GetUseChannelColors() ? BST_CHECKED : BST_UNCHECKED);
    RefreshControls();
    UpdateRemove();
    Layout();
  }
  m_working.SaveToProfile();
}

void CRenderC3dDialog::NotifyOwner(int code) { PostToOwner(code == 0 ? kCodeShadingModel : code); }

// Meant for finished changes. The drags call NotifyOwner alone and leave the saving to MouseUp, so
// the profile is not written on every mouse move.
void CRenderC3dDialog::SaveAndPost(int code) {
  m_working.SaveToProfile();
  NotifyOwner(code);
}

// ---- initialisation -----------------------------------------------------------

BOOL CRenderC3dDialog::OnInitDialog() {
  const BOOL result = CImageToolDialog::OnInitDialog();
  m_working.LoadFromProfile();
  m_define = GetProfileLong(CRenderC3dParameters::kSection, "Define", m_define, 0, 1);
  LoadChannelCopies();
  const double percent = 100;
  const double degrees = 180 / kPi;
  // Value, limits and steps are in the stored unit, and factor turns the value into what the edit
  // shows: 0.25 reads as 25 percent, and pi / 2 as 90 degrees.
  struct Binding {
    double* value;
    int edit, slider, spin;
    double resolution, factor, minimum, maximum, line, page;
  };
  // The controls keep pointers to these members, which therefore have to live as long as the
  // window. The two distance rows pass 0 for slider and spin because their scale is logarithmic;
  // OnHScroll and PlaceLogSliders serve them instead.
  const Binding bindings[] = {
      {&m_values.lightAmbient, kLightAmbientEdit, 1931, 1932, 0.01, percent, 0, 1, 0.01, 0.1},
      {&m_values.lightDirectional, kLightDirectionalEdit, 1950, 1951, 0.01, percent, 0, 1, 0.01, 0.1},
      {&m_values.lightDistance, kLightDistanceEdit, 0, 0, 0.1, 1, 0.1, 10, 0.01, 0.1},
      {&m_values.lightAzimut, kLightAzimuthEdit, 1935, 1936, 0.01, degrees, 0, kPi / 2, kDegree, 10 * kDegree},
      {&m_values.lightElongation, kLightElongationEdit, 1945, 1946, 0.01, degrees, -kPi, kPi, kDegree, 10 * kDegree},
      {&m_values.shadowLightAzimut, kShadowAzimuthEdit, 2692, 2693, 0.01, degrees, 0, kPi / 2, kDegree, 10 * kDegree},
      {&m_values.shadowLightElongation, kShadowElongationEdit, 2696, 2697, 0.01, degrees, -kPi, kPi, kDegree,
       10 * kDegree},
      {&m_values.projectionAngle, kViewAngleEdit, 1974, 1975, 0.01, degrees, kPi / 18, 4 * kPi / 9, kDegree,
       10 * kDegree},
      {&m_materialAmbient, kMaterialAmbientEdit, 1956, 1957, 0.01, percent, 0, 1, 0.01, 0.1},
      {&m_specular, kSpecularEdit, 1969, 1970, 0.01, percent, 0, 1, 0.01, 0.1},
      {&m_shininess, kShininessEdit, 1964, 1965, 0.01, percent, 0, 1, 0.01, 0.1},
      {&m_rampThreshold, kRampThresholdEdit, 1999, 2000, 0.01, percent, 0, 1, 0.01, 0.1},
      {&m_ramp, kRampEdit, 1987, 1988, 0.01, percent, 0, 1, 0.01, 0.1},
      {&m_rampMaximum, kRampMaximumEdit, 1995, 1996, 0.01, percent, 0, 1, 0.01, 0.1},
      {&m_values.brightness, kBrightnessEdit, 1991, 1992, 0.01, 1, 0.5, 2.0, 0.01, 0.1},
      {&m_values.backgroundDistance, kBackgroundDistanceEdit, 0, 0, 0.1, 1, 0.5, 3.0, 0.01, 0.1},
      {&m_values.roughness, kRoughnessEdit, 1960, 1961, 0.1, 1, 0, 1, 0.01, 0.1},
      {&m_surfaceThreshold, kSurfaceThresholdEdit, 1982, 1983, 0.01, percent, 0, 1, 0.01, 0.1},
  };
  bool ok = true;
  // A value from the profile may lie outside its row's limits, so it is clamped before it is
  // bound: a view angle of 0 becomes pi / 18, which is 10 degrees. After a failed binding no
  // further controls are added.
  for (const Binding& b : bindings) {
    *b.value = std::clamp(*b.value, b.minimum, b.maximum);
    ok = ok && AddDoubleControl(b.value, b.edit, b.slider, b.spin, b.resolution, b.factor, b.minimum, b.maximum,
                                b.line, b.page);
  }
  // The rounded ends of the scales are positions 0 to 25 for the light distance and 100 to 211 for
  // the background distance.
  if (ok) {
    ::SendDlgItemMessageA(m_hWnd, kLightDistanceSlider, TBM_SETRANGE, FALSE,
                          MAKELPARAM(0, Round(LightDistancePosition(10))));
    ::SendDlgItemMessageA(m_hWnd, kBackgroundDistanceSlider, TBM_SETRANGE, FALSE,
                          MAKELPARAM(Round(BackgroundDistancePosition(0.5)), Round(BackgroundDistancePosition(3.0))));
    ::SendDlgItemMessageA(m_hWnd, kLightDistanceSpin, UDM_SETRANGE32, 0, Round(LightDistancePosition(10)));
    ::SendDlgItemMessageA(m_hWnd, kBackgroundDistanceSpin, UDM_SETRANGE32, Round(BackgroundDistancePosition(0.5)),
                          Round(BackgroundDistancePosition(3.0)));
    // Positions follow the ranges, because a trackbar cuts a position to the range it has at that
    // moment.
    PlaceLogSliders();
    SetCheck(kUseChannelColorsCheck, m_working.GetUseChannelColors() ? BST_CHECKED : BST_UNCHECKED);
    SetCheck(kShadowCheck, m_values.drawCanvas ? BST_CHECKED : BST_UNCHECKED);
    FillModelList();
    Layout();
    // Placed after Layout, which gives the window its final height.
    PlaceBesideOwner();
    UpdateRemove();
  }
  if (!ok) {
    ReportMessage(kMsgCannotInitialize);
    DestroyWindow();
    return FALSE;
  }
  return result;
}

// Keeps slider and spin of a distance row together, whichever of them or the edit changed the
// value. They show the rounded position while the value stays exact: a light distance of 1 stands
// at 13, although position 13 itself means about 1.07.
void CRenderC3dDialog::PlaceLogSliders() {
  const int light = Round(LightDistancePosition(m_values.lightDistance));
  const int background = Round(BackgroundDistancePosition(m_values.backgroundDistance));
  ::SendDlgItemMessageA(m_hWnd, kLightDistanceSlider, TBM_SETPOS, TRUE, light);
  ::SendDlgItemMessageA(m_hWnd, kLightDistanceSpin, UDM_SETPOS32, 0, light);
  ::SendDlgItemMessageA(m_hWnd, kBackgroundDistanceSlider, TBM_SETPOS, TRUE, background);
  ::SendDlgItemMessageA(m_hWnd, kBackgroundDistanceSpin, UDM_SETPOS32, 0, background);
}

// The distance sliders are not bound, so refreshing the rows does not move them and they are
// placed separately. The channel colours box is just redrawn here; the callers set its check
// themselves.
void CRenderC3dDialog::RefreshControls() {
  if (!m_hWnd) return;
  for (const Row& r : kRows) RefreshBinding(r.edit);
  PlaceLogSliders();
  SetCheck(kShadowCheck, m_values.drawCanvas ? BST_CHECKED : BST_UNCHECKED);
  for (int id : {kAmbientLightColorButton, kDirectionalLightColorButton, kMaterialAmbientColorButton,
                 kMaterialSpecularColorButton, kBackgroundColorButton, kUseChannelColorsCheck})
    RedrawControl(id, FALSE);
  RedrawPreviews();
}

void CRenderC3dDialog::FillModelList() {
  m_models.Reload();
  if (!m_hWnd) return;
  ResetListBox(kShadingModelList);
  // List index and model index are the same, which SelectShadingModel relies on; the list box must
  // therefore stay unsorted.
  for (int i = 0; i < m_models.GetCount(); ++i) AddListBoxString(kShadingModelList, m_models.GetAt(i)->GetName());
  // A reload may shorten the list, so a selection beyond its end is dropped.
  if (m_modelIndex >= m_models.GetCount()) m_modelIndex = -1;
  if (m_modelIndex >= 0) SetListBoxSel(kShadingModelList, m_modelIndex);
}

void CRenderC3dDialog::UpdateRemove() {
  // The first model cannot be removed, and -1 means that none is selected; OnRemove tests the same
  // again.
  if (m_hWnd) EnableControl(kRemoveButton, m_modelIndex > 0);
}

// ---- changes -----------------------------------------------------------------

void CRenderC3dDialog::StoreIntoChannels(void (*store)(RenderC3dChannel&, const CRenderC3dDialog&)) {
  const LONG first = m_channel < 0 ? 0 : m_channel;
  const LONG last = m_channel < 0 ? m_working.GetChannelRecordCount() - 1 : m_channel;
  for (LONG i = first; i <= last; ++i) {
    RenderC3dChannel c = m_working.GetChannel(i);
    store(c, *this);
    m_working.SetChannel(i, c);
  }
}

void CRenderC3dDialog::StoreRamp() {
  StoreIntoChannels([](RenderC3dChannel& c, const CRenderC3dDialog& d) {
    RampToStored(d.m_rampThreshold, d.m_ramp, d.m_rampMaximum, c.transparencyAscent, c.transparencyOffset,
                 c.transparencyMaximum);
  });
}

void CRenderC3dDialog::OnBoundValueChanged(int editId) {
  // The globals go into m_working first, whichever edit changed, so they are in place before a
  // code is posted.
  m_working.SetGlobals(m_values);
  switch (editId) {
    case kBackgroundDistanceEdit:
      PlaceLogSliders();
      SaveAndPost(kCodeBackground);
      break;
    case kLightAzimuthEdit:
    case kLightElongationEdit:
    case kShadowAzimuthEdit:
    case kShadowElongationEdit:
      RedrawPreviews();
      SaveAndPost(kCodeLight);
      break;
    case kLightDistanceEdit:
      PlaceLogSliders();
      SaveAndPost(kCodeLight);
      break;
    case kLightAmbientEdit:
    case kLightDirectionalEdit:
      SaveAndPost(kCodeLight);
      break;
    case kMaterialAmbientEdit:
    case kSpecularEdit:
    case kShininessEdit:
      // The three values are stored together even when one changed. With All selected, a new
      // shininess therefore also gives every channel the ambient and specular values now shown.
      StoreIntoChannels([](RenderC3dChannel& c, const CRenderC3dDialog& d) {
        c.materialAmbient = d.m_materialAmbient;
        c.materialSpecular = d.m_specular;
        c.materialShininess = d.m_shininess;
      });
      SaveAndPost(kCodeMaterial);
      break;
    case kRoughnessEdit:
      // Roughness is one of the globals stored above, so no channel record needs writing.
      SaveAndPost(kCodeMaterial);
      break;
    case kViewAngleEdit:
      SaveAndPost(kCodeViewAngle);
      break;
    case kBrightnessEdit:
      SaveAndPost(kCodeBrightness);
      break;
    case kSurfaceThresholdEdit:
      StoreIntoChannels([](RenderC3dChannel& c, const CRenderC3dDialog& d) { c.threshold = d.m_surfaceThreshold; });
      SaveAndPost(kCodeSurfaceThreshold);
      break;
    case kRampThresholdEdit:
    case kRampEdit:
    case kRampMaximumEdit:
      StoreRamp();
      SaveAndPost(kCodeTransparency);
      RedrawPreviews();
      break;
    default:
      break;
  }
}

// Handles the two logarithmic rows and leaves other controls to the base class. Slider and spin
// are asked with different messages, so the sender is identified by its handle first.
void CRenderC3dDialog::OnHScroll(UINT code, UINT position, CWnd* control) {
  const HWND hwnd = control ? control->m_hWnd : nullptr;
  const HWND light = ::GetDlgItem(m_hWnd, kLightDistanceSlider), lightSpin = ::GetDlgItem(m_hWnd, kLightDistanceSpin);
  const HWND back = ::GetDlgItem(m_hWnd, kBackgroundDistanceSlider);
  const HWND backSpin = ::GetDlgItem(m_hWnd, kBackgroundDistanceSpin);
  if (hwnd && (hwnd == light || hwnd == lightSpin || hwnd == back || hwnd == backSpin)) {
    const bool isSpin = hwnd == lightSpin || hwnd == backSpin;
    const double p = static_cast<double>(
        isSpin ? static_cast<int>(::SendMessageA(hwnd, UDM_GETPOS32, 0, 0)) : ::SendMessageA(hwnd, TBM_GETPOS, 0, 0));
    if (hwnd == light || hwnd == lightSpin) {
      // The clamp keeps the result within the limits of the bound edit.
      m_values.lightDistance = std::clamp(LightDistanceAt(p), 0.1, 10.0);
      RefreshBinding(kLightDistanceEdit);
      // These controls have no binding that would report the change, so the handler is called
      // directly; it also moves the row's other control to the new position.
      OnBoundValueChanged(kLightDistanceEdit);
    } else {
      m_values.backgroundDistance = std::clamp(BackgroundDistanceAt(p), 0.5, 3.0);
      RefreshBinding(kBackgroundDistanceEdit);
      OnBoundValueChanged(kBackgroundDistanceEdit);
    }
    return;
  }
  CImageToolDialog::OnHScroll(code, position, control);
}

// Spins without the horizontal style report by WM_VSCROLL, so both directions share one handler.
void CRenderC3dDialog::OnVScroll(UINT code, UINT position, CWnd* control) { OnHScroll(code, position, control); }

void CRenderC3dDialog::OnUseChannelColors() {
  m_working.SetUseChannelColors(GetCheck(kUseChannelColorsCheck) == BST_CHECKED ? 1 : 0);
  // Read again after the setter, so that a later SetGlobals(m_values) does not write back the
  // state from before it.
  m_values = m_working.GetGlobals();
  Layout();
  SaveAndPost(kCodeUseChannelColors);
}

void CRenderC3dDialog::OnShadow() {
  m_values.drawCanvas = GetCheck(kShadowCheck) == BST_CHECKED ? 1 : 0;
  m_working.SetGlobals(m_values);
  SaveAndPost(kCodeShadow);
}

// Light and background colours come from the globals and the material colours from the selected
// channel; another id gives black.
COLORREF CRenderC3dDialog::ButtonColor(int buttonId) const {
  const RenderC3dGlobals g = m_working.GetGlobals();
  switch (buttonId) {
    case kAmbientLightColorButton: return g.lightAmbientColor;
    case kDirectionalLightColorButton: return g.lightDiffuseColor;
    case kBackgroundColorButton: return g.backgroundColor;
    case kMaterialAmbientColorButton: return m_working.GetChannel(m_channel).materialAmbientColor;
    case kMaterialSpecularColorButton: return m_working.GetChannel(m_channel).materialSpecularColor;
    default: return 0;
  }
}

void CRenderC3dDialog::StoreButtonColor(int buttonId, COLORREF color) {
  RenderC3dGlobals g = m_working.GetGlobals();
  if (buttonId == kAmbientLightColorButton) g.lightAmbientColor = color;
  if (buttonId == kDirectionalLightColorButton) g.lightDiffuseColor = color;
  if (buttonId == kBackgroundColorButton) g.backgroundColor = color;
  m_working.SetGlobals(g);
  m_values = g;
  // The material colours belong to channels and go on to the loop below; for the other buttons the
  // globals already hold the colour.
  if (buttonId != kMaterialAmbientColorButton && buttonId != kMaterialSpecularColorButton) return;
  const LONG first = m_channel < 0 ? 0 : m_channel;
  const LONG last = m_channel < 0 ? m_working.GetChannelRecordCount() - 1 : m_channel;
  for (LONG i = first; i <= last; ++i) {
    RenderC3dChannel c = m_working.GetChannel(i);
    (buttonId == kMaterialAmbientColorButton ? c.materialAmbientColor : c.materialSpecularColor) = color;
    m_working.SetChannel(i, c);
  }
}

// Runs the system colour dialog with the sixteen custom colours kept in the profile, white where
// none is stored. The custom colours, the new colour and the message to the owner follow only when
// the user confirms.
void CRenderC3dDialog::OnColorButton(int buttonId) {
  COLORREF custom[16];
  for (int i = 0; i < 16; ++i) {
    CSafeString key;
    key.Format("CustomColor%ld", static_cast<long>(i));
    custom[i] = static_cast<COLORREF>(GetProfileLong(kCustomColorSection, key, 0xFFFFFF, 0, 0xFFFFFF));
  }
  const HWND active = ::GetActiveWindow();
  // Set before the modal loop starts, because messages for this window keep arriving while the
  // colour dialog runs and could otherwise change the attachments.
  m_modalChild = true;
  WindowLists lists;
  DisableProcessWindows(lists);
  CHOOSECOLORA choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = m_hWnd;
  choose.rgbResult = ButtonColor(buttonId);
  choose.lpCustColors = custom;
  choose.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
  const bool chosen = ChooseColorA(&choose) != FALSE;
  if (chosen) {
    for (int i = 0; i < 16; ++i) {
      CSafeString key;
      key.Format("CustomColor%ld", static_cast<long>(i));
      WriteProfileLong(kCustomColorSection, key, static_cast<long>(custom[i] & 0xFFFFFF));
    }
    StoreButtonColor(buttonId, choose.rgbResult & 0xFFFFFF);
    if (m_hWnd) RedrawControl(buttonId, FALSE);
  }
  m_modalChild = false;
  // The windows are restored before the earlier one is activated again. It may have been destroyed
  // in the meantime, hence the IsWindow test.
  RestoreProcessWindows(lists);
  if (active && ::IsWindow(active)) ::SetActiveWindow(active);
  m_working.SaveToProfile();
  if (chosen)
    NotifyOwner(buttonId == kBackgroundColorButton ? kCodeBackground
                : (buttonId == kAmbientLightColorButton || buttonId == kDirectionalLightColorButton) ? kCodeLight
                                                                                                       : kCodeMaterial);
}

// Any negative index selects All, kept as -1. Choosing a channel changes no parameter, so nothing
// is saved or posted; the channel's values are loaded into the copies and the controls that show
// them are refreshed.
void CRenderC3dDialog::SelectChannel(int index) {
  m_channel = index < 0 ? -1 : index;
  LoadChannelCopies();
  if (!m_hWnd) return;
  for (int id : {kMaterialAmbientEdit, kSpecularEdit, kShininessEdit, kSurfaceThresholdEdit, kRampThresholdEdit,
                 kRampEdit, kRampMaximumEdit})
    RefreshBinding(id);
  // The whole range is redrawn, since the button that was current has to lose its pressed look
  // too.
  for (int id = kFirstChannelButton; id <= kAllChannelsButton; ++id) RedrawControl(id, FALSE);
  RedrawControl(kMaterialAmbientColorButton, FALSE);
  RedrawControl(kMaterialSpecularColorButton, FALSE);
  RedrawPreviews();
}

void CRenderC3dDialog::SelectShadingModel(int index) {
  const CRenderC3dParameters* model = m_models.GetAt(index);
  // An index without a model leaves the selection and the parameters as they are.
  if (!model) return;
  m_modelIndex = index;
  // CopyFrom replaces the globals as well, so the view angle is saved here and put back: choosing
  // a shading model does not change the projection.
  const double keptAngle = m_working.GetGlobals().projectionAngle;
  m_working.CopyFrom(*model);
  RenderC3dGlobals g = m_working.GetGlobals();
  g.projectionAngle = keptAngle;
  m_working.SetGlobals(g);
  LoadChannelCopies();
  if (m_hWnd) {
    SetCheck(kUseChannelColorsCheck, m_working.GetUseChannelColors() ? BST_CHECKED : BST_UNCHECKED);
    RefreshControls();
    UpdateRemove();
    Layout();
  }
  SaveAndPost(kCodeShadingModel);
}

// Define changes what the window shows, not the parameters, so it has its own profile entry and
// the owner is not told.
void CRenderC3dDialog::ToggleDefine() {
  m_define = !m_define;
  WriteProfileLong(CRenderC3dParameters::kSection, "Define", m_define ? 1 : 0);
  if (m_hWnd) {
    Layout();
    Invalidate(TRUE);
  }
}

void CRenderC3dDialog::OnAddToList() {
  m_modalChild = true;
  CAddShadingModelDialog ask(this);
  // The working parameters are stored under the entered name. The list is filled again only when
  // the dialog was confirmed and Add succeeded.
  if (ask.DoModal() == IDOK && m_models.Add(m_working, ask.m_name)) {
    FillModelList();
    UpdateRemove();
  }
  if (m_hWnd) ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_modalChild = false;
}

void CRenderC3dDialog::OnRemove() {
  if (m_modelIndex <= 0) return;
  // After a failure the list is still read again, so that it shows what is really stored.
  if (!m_models.Remove(m_modelIndex)) {
    FillModelList();
    UpdateRemove();
    return;
  }
  // Later models move up by one after a removal, so the old index would point to another model.
  // The working parameters stay as they are.
  m_modelIndex = -1;
  FillModelList();
  UpdateRemove();
}

BOOL CRenderC3dDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    switch (id) {
      case IDCANCEL:
        SetAttachment1(nullptr);
        return TRUE;
      case kDefineButton: ToggleDefine(); return TRUE;
      case kAddToListButton: OnAddToList(); return TRUE;
      case kRemoveButton: OnRemove(); return TRUE;
      case kUseChannelColorsCheck: OnUseChannelColors(); return TRUE;
      case kShadowCheck: OnShadow(); return TRUE;
      case kAmbientLightColorButton:
      case kDirectionalLightColorButton:
      case kMaterialAmbientColorButton:
      case kMaterialSpecularColorButton:
      case kBackgroundColorButton: OnColorButton(id); return TRUE;
      default:
        if (id >= kFirstChannelButton && id <= kAllChannelsButton) {
          // The All button becomes channel -1, the others their offset from the first button.
          SelectChannel(id == kAllChannelsButton ? -1 : id - kFirstChannelButton);
          return TRUE;
        }
    }
  }
  if (id == kShadingModelList && code == LBN_SELCHANGE) {
    SelectShadingModel(GetListBoxSel(kShadingModelList));
    return TRUE;
  }
  return CImageToolDialog::OnCommand(wParam, lParam);
}

// ---- layout ------------------------------------------------------------------

BOOL CRenderC3dDialog::IsControlShown(int id) const {
  // Reads the control's own style. IsWindowVisible would also answer no for a shown control while
  // the dialog itself is hidden.
  const HWND control = ::GetDlgItem(m_hWnd, id);
  return control && (::GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

RECT CRenderC3dDialog::GetChannelButtonRect(int index) const {
  return index >= 0 && index < kMaxChannelButtons ? m_channelRects[index] : RECT{};
}
RECT CRenderC3dDialog::GetAllButtonRect() const { return m_allRect; }

// Places everything from top to bottom. The cursor y marks the end of the sections so far; each
// section advances a cursor of its own and hands it back to y only when it is shown, so hidden
// sections leave just their 10-pixel gap. It must run again after a change of features, channel
// count, Define or channel colours.
void CRenderC3dDialog::Layout() {
  if (!m_hWnd) return;
  const bool d = m_define != FALSE;
  const bool useColors = m_working.GetUseChannelColors() != 0;
  const bool* f = m_features;
  RECT list{};
  GetControlRect(kShadingModelList, &list);
  RECT modelGroup{};
  GetControlRect(2009, &modelGroup);
  const int groupLeft = modelGroup.left, groupWidth = modelGroup.right - modelGroup.left;
  RECT labelSize{}, editSize{};
  for (const Row& r : kRows) {
    RECT t{};
    CDialogControlHelper::MeasureText(this, r.label, &t);
    labelSize.right = std::max(labelSize.right, t.right - t.left);
    labelSize.bottom = std::max(labelSize.bottom, t.bottom - t.top);
  }
  CDialogControlHelper::MeasureText(this, "-180.0", &editSize);
  const int labelWidth = labelSize.right, editWidth = editSize.right - editSize.left + 6, spinWidth = 16,
            colorWidth = 24;
  const int rowHeight = std::max<int>({labelSize.bottom, static_cast<int>(editSize.bottom - editSize.top) + 6, 22});
  // The slider takes what the other columns leave. The 40 is the sum of the gaps: 10 at each edge,
  // 5 after the label, 10 before the edit and 5 before the colour button.
  const int sliderWidth = std::max(40, groupWidth - labelWidth - editWidth - spinWidth - colorWidth - 40);
  const int x0 = groupLeft + 10;
  const int sliderX = x0 + labelWidth + 5, editX = sliderX + sliderWidth + 10, spinX = editX + editWidth,
            colorX = spinX + spinWidth + 5;

  BeginControlLayout();
  auto hideRow = [&](const Row& r) {
    for (int id : {r.edit + kLabelBase, r.slider, r.edit, r.spin}) ShowControl(id, FALSE);
  };
  std::vector<int> shownRows;
  // Records the row as shown and moves the caller's cursor down by one row, so the order of the
  // calls is the order on the screen.
  auto placeRow = [&](int edit, int& y) {
    shownRows.push_back(edit);
    const Row* r = FindRow(edit);
    MoveControl(r->edit + kLabelBase, RECT{x0, y + (rowHeight - labelSize.bottom) / 2, x0 + labelWidth,
                                           y + (rowHeight + labelSize.bottom) / 2});
    MoveControl(r->slider, RECT{sliderX, y, sliderX + sliderWidth, y + rowHeight});
    MoveControl(r->edit, RECT{editX, y + 2, editX + editWidth, y + rowHeight - 2});
    MoveControl(r->spin, RECT{spinX, y + 2, spinX + spinWidth, y + rowHeight - 2});
    for (int id : {r->edit + kLabelBase, r->slider, r->edit, r->spin}) ShowControl(id, TRUE);
    y += rowHeight;
  };
  auto place = [&](int id, bool show, const RECT& rect) {
    if (show) MoveControl(id, rect);
    ShowControl(id, show);
  };
  // The group frames stay hidden: the dialog paints its panels from their places.
  auto placeFrame = [&](int id, bool used, const RECT& rect) { MoveControl(id, used ? rect : RECT{}); };
  int y = modelGroup.bottom + 10;

  // Light.
  m_lightRect = RECT{};
  const int lightTop = y;
  bool lightItems = false;
  int ly = lightTop + 30;
  // The same feature also brings in the ramp rows and their preview in the Material section.
  if (d && f[kF5]) placeRow(kBrightnessEdit, ly), lightItems = true;
  if (d && f[kF0]) ly += 5;
  if (d && f[kF1]) {
    for (int id : {kLightDistanceEdit, kLightAzimuthEdit, kLightElongationEdit}) placeRow(id, ly);
    lightItems = true;
  }
  if (d && f[kF2]) {
    for (int id : {kShadowAzimuthEdit, kShadowElongationEdit}) placeRow(id, ly);
    lightItems = true;
  }
  // The preview is a square half as wide as the slider and centred under it. It stays empty when
  // neither feature is on, which also switches off its painting and mouse handling.
  if (d && (f[kF1] || f[kF2])) {
    const int side = sliderWidth / 2;
    m_lightRect = RECT{sliderX + (sliderWidth - side) / 2, ly + 5, sliderX + (sliderWidth - side) / 2 + side,
                       ly + 5 + side};
    ly = m_lightRect.bottom;
  }
  const bool lightGroup = d && (f[kF1] || f[kF2] || f[kF5]) && lightItems;
  placeFrame(2010, lightGroup, RECT{groupLeft, lightTop, groupLeft + groupWidth, ly + 10});
  if (lightGroup) y = ly + 10;
  place(kAmbientLightColorButton, false, RECT{});
  place(kDirectionalLightColorButton, false, RECT{});

  // Material.
  y += 10;
  const int materialTop = y;
  int my = materialTop + 30;
  const int n = std::min(m_channelCount, kMaxChannelButtons);
  for (RECT& r : m_channelRects) r = RECT{};
  m_allRect = RECT{};
  const bool buttons = d && m_channelCount > 1;
  place(kChannelLabel, buttons, RECT{x0, my, x0 + labelWidth, my + labelSize.bottom});
  if (buttons) {
    my += labelSize.bottom + 4;
    // At most four buttons stand in a row, and the rows are evened out: 5 channels need 2 rows,
    // which gives 3 per row, so 3 and 2 rather than 4 and 1.
    const int rows = (n + 3) / 4, perRow = (n + rows - 1) / rows;
    // One more column is reserved for the All button, which is as high as the rows together.
    const int width = groupWidth - 20, cell = width / (perRow + 1), height = rowHeight;
    for (int i = 0; i < n; ++i) {
      const int row = i / perRow, column = i % perRow;
      m_channelRects[i] = RECT{x0 + column * cell, my + row * height, x0 + (column + 1) * cell - 2,
                               my + (row + 1) * height - 2};
    }
    m_allRect = RECT{x0 + perRow * cell, my, x0 + (perRow + 1) * cell - 2, my + rows * height - 2};
    my += rows * height + 4;
  }
  // The buttons beyond n are visited too, so those left from a larger channel count are hidden.
  for (int i = 0; i < kMaxChannelButtons; ++i) place(kFirstChannelButton + i, buttons && i < n, m_channelRects[i]);
  place(kAllChannelsButton, buttons, m_allRect);
  RECT check{};
  CDialogControlHelper::MeasureCheckBox(CWnd::FromHandle(::GetDlgItem(m_hWnd, kUseChannelColorsCheck)), nullptr,
                                        &check);
  const int checkWidth = check.right - check.left, checkHeight = std::max<int>(check.bottom - check.top, 14);
  place(kUseChannelColorsCheck, d,
        RECT{groupLeft + groupWidth - 10 - checkWidth, my, groupLeft + groupWidth - 10, my + checkHeight});
  if (d) my += checkHeight + 4;
  if (d && f[kF8]) placeRow(kSurfaceThresholdEdit, my);
  const bool colors = d && !useColors;
  const int ambientTop = my;
  // The button shares the ambient row, so its top is taken before placeRow moves the cursor on.
  place(kMaterialAmbientColorButton, colors && f[kF4],
        RECT{colorX, ambientTop + 2, colorX + colorWidth, ambientTop + rowHeight - 2});
  if (d && f[kF4]) placeRow(kMaterialAmbientEdit, my);
  // The second colour button stands on the next row, or on a row of its own.
  const int secondTop = my;
  place(kMaterialSpecularColorButton, colors,
        RECT{colorX, secondTop + 2, colorX + colorWidth, secondTop + rowHeight - 2});
  // Without the specular row beside it the colour button needs a label and a row of its own.
  place(kColorLabel, colors && !f[kF4], RECT{x0, secondTop + 4, x0 + labelWidth, secondTop + 4 + labelSize.bottom});
  if (colors && !f[kF4]) my += rowHeight;
  if (d && f[kF4]) placeRow(kSpecularEdit, my), placeRow(kShininessEdit, my);
  m_rampRect = RECT{};
  if (d && f[kF5]) {
    for (int id : {kRampThresholdEdit, kRampEdit, kRampMaximumEdit}) placeRow(id, my);
    // The ramp square covers the middle 70 percent of the slider: for 200 pixels it runs from 30
    // to 170 and is 140 high.
    m_rampRect = RECT{sliderX + sliderWidth * 15 / 100, my + 5, sliderX + sliderWidth * 85 / 100,
                      my + 5 + sliderWidth * 70 / 100};
    my = m_rampRect.bottom;
  }
  if (d && f[kF7]) placeRow(kRoughnessEdit, my);
  placeFrame(2011, d, RECT{groupLeft, materialTop, groupLeft + groupWidth, my + 10});
  if (d) y = my + 10;

  // Background.
  y += 10;
  const int backgroundTop = y;
  int by = backgroundTop + 30;
  place(kBackgroundColorButton, d, RECT{colorX, by + 2, colorX + colorWidth, by + rowHeight - 2});
  if (d) by += rowHeight;
  RECT shadow{};
  CDialogControlHelper::MeasureCheckBox(CWnd::FromHandle(::GetDlgItem(m_hWnd, kShadowCheck)), nullptr, &shadow);
  place(kShadowCheck, d && f[kF7], RECT{x0, by, x0 + shadow.right - shadow.left, by + checkHeight});
  if (d && f[kF7]) by += checkHeight + 4;
  if (d && f[kF6]) placeRow(kBackgroundDistanceEdit, by);
  placeFrame(2012, d, RECT{groupLeft, backgroundTop, groupLeft + groupWidth, by + 10});
  if (d) y = by + 10;

  // Projection.
  y += 10;
  const int projectionTop = y;
  int py = projectionTop + 30;
  if (d && f[kF3]) placeRow(kViewAngleEdit, py);
  placeFrame(2013, d && f[kF3], RECT{groupLeft, projectionTop, groupLeft + groupWidth, py + 10});
  if (d && f[kF3]) y = py + 10;

  // Rows that no section placed are hidden here, so a row is either placed or hidden in each run.
  for (const Row& r : kRows)
    if (std::find(shownRows.begin(), shownRows.end(), r.edit) == shownRows.end()) hideRow(r);
  ShowControl(kAddToListButton, d);
  ShowControl(kRemoveButton, d);
  ShowControl(kDefineButton, TRUE);
  EndControlLayout();

  // The window follows its content and stays on the desktop.
  RECT window{}, client{};
  ::GetWindowRect(m_hWnd, &window);
  ::GetClientRect(m_hWnd, &client);
  // The height of caption and borders, added because MoveWindow takes the outer size. If the
  // window would pass the bottom of the screen it moves up, but not above 0: with 1080 lines, top
  // 500 and a height of 700 it goes to 380.
  const int frame = (window.bottom - window.top) - (client.bottom - client.top);
  const int bottom = std::max<int>(y, list.bottom) + 10;
  int top = window.top;
  const int screen = ::GetSystemMetrics(SM_CYSCREEN);
  if (top + bottom + frame > screen) top = std::max(0, screen - bottom - frame);
  ::MoveWindow(m_hWnd, window.left, top, window.right - window.left, bottom + frame, TRUE);
  Invalidate(TRUE);
}

// ---- previews and mouse -----------------------------------------------------

void CRenderC3dDialog::DrawTransparencyPreview(HDC dc, const RECT& rect) const {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return;
  RECT frame = rect;
  HBRUSH window = ::CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  ::FillRect(dc, &frame, window);
  ::DeleteObject(window);
  ::DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT);
  HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ old = ::SelectObject(dc, pen);
  const double t = m_rampThreshold, r = m_ramp, m = m_rampMaximum;
  // The line runs flat along the bottom to the threshold, rises to the maximum and runs flat to
  // the right edge. In a rectangle 100 wide and 101 high, threshold 0.2, ramp 0.5 and maximum 0.75
  // give x = 0, 20, 70, 100 and y = 100, 100, 25, 25. When the ramp ends at the right edge the
  // fourth point is left out.
  POINT points[4] = {{rect.left, rect.top + h - 1},
                     {rect.left + static_cast<int>(w * t), rect.top + h - 1},
                     {rect.left + static_cast<int>(w * (t + r)), rect.top + static_cast<int>((1 - m) * (h - 1))},
                     {rect.left + w, rect.top + static_cast<int>((1 - m) * (h - 1))}};
  ::Polyline(dc, points, t + r < 1 ? 4 : 3);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

void CRenderC3dDialog::DrawLightPreview(HDC dc, const RECT& rect) const {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  RECT frame = rect;
  HBRUSH window = ::CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  ::FillRect(dc, &frame, window);
  ::DeleteObject(window);
  ::DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT);
  // The inset of 6 keeps the marker, which reaches 4 pixels around its centre, inside the frame
  // even at the rim.
  RECT disc = rect;
  ::InflateRect(&disc, -6, -6);
  HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  ::Ellipse(dc, disc.left, disc.top, disc.right, disc.bottom);
  // Light angles win over shadow angles when both features are on; MouseMove chooses in the same
  // order, so the marker follows the drag.
  const bool light = m_features[kF1];
  const double azimuth = light ? m_values.lightAzimut : m_values.shadowLightAzimut;
  const double elongation = light ? m_values.lightElongation : m_values.shadowLightElongation;
  const double cx = (disc.left + disc.right) / 2.0, cy = (disc.top + disc.bottom) / 2.0;
  const double hw = (disc.right - disc.left) / 2.0, hh = (disc.bottom - disc.top) / 2.0;
  // The cosine of the azimuth is the distance from the centre: 0 lies on the rim and 90 degrees in
  // the middle. Elongation turns anticlockwise from the right. Azimuth 60 and elongation 90
  // degrees put the marker half a radius straight above the centre.
  const int x = static_cast<int>(cx + hw * std::cos(azimuth) * std::cos(elongation));
  const int y = static_cast<int>(cy - hh * std::cos(azimuth) * std::sin(elongation));
  ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
  ::Ellipse(dc, x - 4, y - 4, x + 4, y + 4);
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
}

void CRenderC3dDialog::PaintPreviews(HDC dc) {
  for (const RECT* r : {&m_rampRect, &m_lightRect}) {
    const int w = r->right - r->left, h = r->bottom - r->top;
    if (w <= 0 || h <= 0) continue;
    // Drawn in a bitmap and copied in one step, which avoids flicker; the drawing therefore uses
    // coordinates that start at 0.
    HDC memory = ::CreateCompatibleDC(dc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, w, h);
    if (memory && bitmap) {
      HGDIOBJ old = ::SelectObject(memory, bitmap);
      const RECT local{0, 0, w, h};
      if (r == &m_rampRect) DrawTransparencyPreview(memory, local);
      else DrawLightPreview(memory, local);
      ::BitBlt(dc, r->left, r->top, w, h, memory, 0, 0, SRCCOPY);
      ::SelectObject(memory, old);
    }
    if (bitmap) ::DeleteObject(bitmap);
    if (memory) ::DeleteDC(memory);
  }
}

void CRenderC3dDialog::RedrawPreviews() {
  if (!m_hWnd) return;
  // The background is not erased, because PaintPreviews covers the whole rectangle when the paint
  // message comes.
  for (const RECT* r : {&m_rampRect, &m_lightRect})
    if (!IsRectEmpty(r)) ::InvalidateRect(m_hWnd, r, FALSE);
}

void CRenderC3dDialog::MouseDown(POINT point) {
  RECT ramp = m_rampRect;
  ::InflateRect(&ramp, -1, -1);
  if (!IsRectEmpty(&ramp) && ::PtInRect(&ramp, point)) {
    const double L = ramp.left, T = ramp.top, R = ramp.right, B = ramp.bottom;
    const double xt = L + (R - L) * m_rampThreshold, xm = L + (R - L) * (m_rampThreshold + m_ramp);
    const double ym = B - (B - T) * m_rampMaximum;
    const double toThreshold = DistancePointToSegment(point.x, point.y, L, B, xt, B);
    const double toMaximum = DistancePointToSegment(point.x, point.y, xm, ym, std::max(xm, R), ym);
    m_drag = kRampDrag;
    // The upper end of the ramp is taken when the point is nearer to the right edge than to the
    // threshold, or no farther from the upper flat part than from the lower one. In a 100 x 100
    // square with threshold 0.2, ramp 0.5 and maximum 1, a press at (30, 90) takes the threshold
    // and one at (70, 50) the upper end.
    m_dragMaximum = R - point.x < point.x - xt || toThreshold >= toMaximum;
    if (m_hWnd) ::SetCapture(m_hWnd);
    return;
  }
  if (!IsRectEmpty(&m_lightRect) && ::PtInRect(&m_lightRect, point)) {
    m_drag = kLightDrag;
    if (m_hWnd) ::SetCapture(m_hWnd);
    // The light jumps to the pressed point at once, whereas a press on the ramp changes nothing
    // until the mouse moves.
    MouseMove(point);
  }
}

void CRenderC3dDialog::MouseMove(POINT point) {
  if (m_drag == kRampDrag) {
    RECT ramp = m_rampRect;
    ::InflateRect(&ramp, -1, -1);
    const double L = ramp.left, T = ramp.top, R = ramp.right, B = ramp.bottom;
    if (R <= L || B <= T) return;
    if (!m_dragMaximum) {
      // The ramp keeps its length while the threshold moves, until its end meets the right edge: a
      // threshold of 0.7 cuts a ramp of 0.5 to 0.3.
      m_rampThreshold = std::clamp((point.x - L) / (R - L), 0.0, 1.0);
    } else {
      m_rampMaximum = std::clamp((B - point.y) / (B - T), 0.0, 1.0);
      // The pointer marks where the ramp ends, so its length is counted from the threshold; left
      // of the threshold it becomes 0.
      m_ramp = std::min((point.x - L) / (R - L) - m_rampThreshold, 1.0);
      if (m_ramp < 0) {
        m_ramp = 0;
        if (m_rampThreshold < 0) m_rampThreshold = 0;
      }
    }
    // The threshold and the ramp together never pass the right end.
    if (m_rampThreshold + m_ramp > 1) m_ramp = 1 - m_rampThreshold;
    for (int id : {kRampThresholdEdit, kRampEdit, kRampMaximumEdit}) RefreshBinding(id);
    // The steps of OnBoundValueChanged are done here one by one without its profile write, which
    // waits for MouseUp.
    StoreRamp();
    RedrawPreviews();
    NotifyOwner(kCodeTransparency);
    return;
  }
  if (m_drag == kLightDrag) {
    RECT disc = m_lightRect;
    ::InflateRect(&disc, -6, -6);
    // An empty disc would lead to a division by zero below.
    if (IsRectEmpty(&disc)) return;
    const double fx = (point.x - (disc.left + disc.right) / 2.0) / ((disc.right - disc.left) / 2.0);
    const double fy = (point.y - (disc.top + disc.bottom) / 2.0) / ((disc.bottom - disc.top) / 2.0);
    const double elongation = std::atan2(-fy, fx), radius = std::sqrt(fx * fx + fy * fy);
    // Reverses DrawLightPreview: half a radius from the centre gives 60 degrees. Beyond the rim
    // the azimuth is 0, as acos has no value above 1.
    const double azimuth = radius >= 1 ? 0 : std::acos(radius);
    if (m_features[kF1]) {
      m_values.lightAzimut = azimuth, m_values.lightElongation = elongation;
    } else if (m_features[kF2]) {
      m_values.shadowLightAzimut = azimuth, m_values.shadowLightElongation = elongation;
    }
    m_working.SetGlobals(m_values);
    for (int id : {kLightAzimuthEdit, kLightElongationEdit, kShadowAzimuthEdit, kShadowElongationEdit})
      RefreshBinding(id);
    RedrawPreviews();
    NotifyOwner(kCodeLight);
  }
}

// Does nothing without a drag. Otherwise it saves once what the moves changed, and gives back the
// mouse only if this window still holds it.
void CRenderC3dDialog::MouseUp() {
  if (m_drag == kNoDrag) return;
  m_working.SaveToProfile();
  m_drag = kNoDrag;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

// ---- owner-drawn buttons and messages -------------------------------------------

// False without a recording link or colour table: the button then shows no colour.
bool CRenderC3dDialog::ChannelDisplayColor(int channel, COLORREF& color) const {
  CChannelColorTable* table = nullptr;
  if (!m_imageData || !m_imageData->GetChannelColorTable(reinterpret_cast<LinkWord>(&table)) || !table) return false;
  color = static_cast<COLORREF>(table->GetChannelColor(channel));
  // Gives back the use that GetChannelColorTable handed out; each path that received a table has
  // to do this, as ChannelName does too.
  table->DropUse();
  return true;
}

// "Ch" and the number for a channel the table names not; empty without a table.
CSafeString CRenderC3dDialog::ChannelName(int channel) const {
  CSafeString name;
  CChannelColorTable* table = nullptr;
  if (!m_imageData || !m_imageData->GetChannelColorTable(reinterpret_cast<LinkWord>(&table)) || !table) return name;
  table->GetChannelName(name, channel);
  table->DropUse();
  if (name.IsEmpty()) name.Format("Ch%ld", static_cast<long>(channel) + 1);
  return name;
}

// Draws the three kinds of owner-drawn buttons: Define, which looks pressed while the sections are
// open, the channel buttons with their colour bar, and the colour swatches, which take the
// remaining ids.
void CRenderC3dDialog::DrawOwnerButton(const DRAWITEMSTRUCT* item) {
  const int id = static_cast<int>(item->CtlID);
  const RECT r = item->rcItem;
  const bool pressed = (item->itemState & ODS_SELECTED) != 0;
  if (id == kDefineButton) {
    DrawButtonFace(m_hWnd, item->hDC, r, "&Define", RGB(0, 0, 0), nullptr, 0, 0, FALSE, pressed || m_define, 1);
    return;
  }
  if (id >= kFirstChannelButton && id <= kAllChannelsButton) {
    // All becomes -1, the value m_channel has while it is selected, so one comparison marks the
    // current button for both kinds.
    const int channel = id == kAllChannelsButton ? -1 : id - kFirstChannelButton;
    const bool current = channel == m_channel;
    // The face is drawn from a pointer into this string, so it has to stay alive until then.
    const CSafeString name = channel < 0 ? CSafeString() : ChannelName(channel);
    DrawButtonFace(m_hWnd, item->hDC, r, channel < 0 ? "All" : static_cast<const char*>(name), RGB(0, 0, 0), nullptr,
                   0, 0, FALSE, pressed || current, 1);
    COLORREF color = 0;
    if (channel >= 0 && ChannelDisplayColor(channel, color)) {
      RECT bar{r.left + 4, r.bottom - 12, r.right - 4, r.bottom - 4};
      HBRUSH brush = ::CreateSolidBrush(color);
      ::FillRect(item->hDC, &bar, brush);
      ::DeleteObject(brush);
    }
    return;
  }
  DrawButtonFace(m_hWnd, item->hDC, r, "", RGB(0, 0, 0), nullptr, 0, 0, FALSE, pressed, 1);
  RECT swatch = r;
  ::InflateRect(&swatch, -4, -4);
  HBITMAP dib = CreateColorSwatchDib(RECT{0, 0, swatch.right - swatch.left, swatch.bottom - swatch.top},
                                     ButtonColor(id), FALSE);
  // Without a bitmap the button keeps its plain face. Otherwise the bitmap belongs to this method,
  // which takes it out of the memory context before deleting it.
  if (!dib) return;
  HDC memory = ::CreateCompatibleDC(item->hDC);
  HGDIOBJ old = ::SelectObject(memory, dib);
  ::BitBlt(item->hDC, swatch.left, swatch.top, swatch.right - swatch.left, swatch.bottom - swatch.top, memory, 0, 0,
           SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::DeleteObject(dib);
}

LRESULT CRenderC3dDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
      // The logarithmic distance sliders and spins are bound to no value.
      const int id = lParam ? ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) : 0;
      if (id == kLightDistanceSlider || id == kLightDistanceSpin || id == kBackgroundDistanceSlider ||
          id == kBackgroundDistanceSpin) {
        OnHScroll(LOWORD(wParam), HIWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
        return 0;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item && item->CtlType == ODT_BUTTON) {
        DrawOwnerButton(item);
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONDOWN:
      // The casts to short matter during a capture: a point left of the window is negative and
      // would otherwise read as a number near 65535.
      MouseDown(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_MOUSEMOVE:
      if (wParam & MK_LBUTTON) MouseMove(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_LBUTTONUP:
      MouseUp();
      return 0;
    case WM_PAINT: {
      // The base class paints first and ends its paint cycle; the previews then go on top through
      // a context of their own.
      const LRESULT result = CImageToolDialog::WindowProc(message, wParam, lParam);
      HDC dc = ::GetDC(m_hWnd);
      if (dc) {
        PaintPreviews(dc);
        ::ReleaseDC(m_hWnd, dc);
      }
      return result;
    }
    default:
      break;
  }
  return CImageToolDialog::WindowProc(message, wParam, lParam);
}
