/*
 * Runs a tool window that edits one render properties record, m_record, in place. A single row
 * table generates the dialog script, binds the edits and decides which controls Define mode shows.
 * A value that is typed or scrolled, a picked model and a chosen colour all take the same route:
 * into m_record, out to the profile, and on to the owner as a command. The two distances are the
 * exception in binding, since their sliders are logarithmic and are placed and read by hand. While
 * a modal child runs, m_busy makes the attachment calls do nothing.
 */
#include "dataserver/volume/RenderPropertyDialog.h"

#include <algorithm>
#include <string>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/render3d/ShadingModelList.h"
#include "dataserver/volume/AddShadingModelDialog.h"
#include "platform/afx/Afx.h"
#include "platform/base/FileApi.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {
constexpr DWORD kMsgPropertyInitFailed = 0x03000D81u;  // "Unable to initialize the dialog box."
// Must stay above the row table: objects in one source file are initialized in order of
// definition, and the table computes its angle limits from this value.
const double kPi = 2 * std::acos(0.0);

// One bound value. The script, the bindings, the refresh and the Define visibility all loop over
// these rows, so a new row appears in all four. Its edit id must lie within 1934 to 1979, or
// OnBoundValueChanged neither saves nor reports its changes.
struct PropertyRow {
  double CRender3dProperties::*value;
  const char* label;
  int labelId, edit, slider, spin;
  double resolution, scale, minimum, maximum, line, page;
  int group;  // 0 light, 1 material, 2 projection
  int colorButton;  // beside the row, 0 for none
};
// Angles are kept in radians and shown through a scale of 180/pi: the view angle runs from pi/18
// to 4*pi/9, which is 10 to 80 degrees, with a line step of 1 degree and a page step of 10.
// Intensities are kept as 0 to 1 and use a scale of 100.
const PropertyRow kPropertyRows[] = {
    {&CRender3dProperties::lightDistance, "Distance :", 1939, 1940, 1941, 1942, 0.1, 1.0, 0.1, 10.0, 0.01, 0.1, 0, 0},
    {&CRender3dProperties::lightAzimuth, "Azimuth :", 1933, 1934, 1935, 1936, 0.01, 180 / kPi, 0, kPi / 2, kPi / 180, kPi / 18, 0, 0},
    {&CRender3dProperties::lightElongation, "Elongation :", 1943, 1944, 1945, 1946, 0.01, 180 / kPi, -kPi, kPi, kPi / 180, kPi / 18, 0, 0},
    {&CRender3dProperties::materialAmbientIntensity, "Ambient :", 1953, 1955, 1956, 1957, 0.01, 100.0, 0.0, 1.0, 0.01, 0.1, 1,
     CRenderPropertyDialog::kAmbientButton},
    {&CRender3dProperties::materialSpecularIntensity, "Specular :", 1966, 1968, 1969, 1970, 0.01, 100.0, 0.0, 1.0, 0.01, 0.1, 1,
     CRenderPropertyDialog::kSpecularButton},
    {&CRender3dProperties::materialShininess, "Shininess :", 1962, 1963, 1964, 1965, 0.01, 100.0, 0.0, 1.0, 0.01, 0.1, 1, 0},
    {&CRender3dProperties::projectionAngle, "View angle :", 1972, 1973, 1974, 1975, 0.01, 180 / kPi, kPi / 18, 4 * kPi / 9, kPi / 180, kPi / 18, 2, 0},
    {&CRender3dProperties::projectionDistance, "Distance :", 1976, 1977, 1978, 1979, 0.1, 1.0, 0.5, 2.0, 0.01, 0.1, 2, 0},
};
// The groups of the light, the material and the projection.
constexpr int kPropertyGroups[] = {CRenderPropertyDialog::kLightGroup, CRenderPropertyDialog::kMaterialGroup,
                                   CRenderPropertyDialog::kProjectionGroup};
constexpr const char* kGroupTitles[] = {" Light", " Material", " Projection"};
constexpr int kBackgroundLabel = 1937;
// The buttons that show a colour of the record. They have no binding, so RefreshBindings repaints
// them one by one.
constexpr int kColorButtons[] = {CRenderPropertyDialog::kBackgroundButton, CRenderPropertyDialog::kAmbientButton,
                                 CRenderPropertyDialog::kSpecularButton};

// Builds the dialog as resource script text, in dialog units. The leading 3102 has to equal
// kTemplate, because PropertyTemplate hands that number to CreateTool.
std::string PropertyScript() {
  std::string s =
      "3102 DIALOGEX 0, 0, 230, 250\n"
      "STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
      "CAPTION \"3D Rendering\"\n"
      "FONT 8, \"MS Sans Serif\"\n"
      "BEGIN\n"
      "    GROUPBOX \" Shading Model List\", 2009, 2, 2, 168, 74\n"
      "    LISTBOX 2683, 6, 12, 160, 60, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP\n"
      "    PUSHBUTTON \"&Close\", 2, 176, 6, 48, 14\n"
      "    PUSHBUTTON \"&Define\", 1685, 176, 24, 48, 14, BS_OWNERDRAW\n"
      "    PUSHBUTTON \"A&dd to List\", 1338, 176, 42, 48, 14\n"
      "    PUSHBUTTON \"R&emove\", 2603, 176, 60, 48, 14\n";
  const auto at = [](int value) { return std::to_string(value); };
  // The groups stack downwards from just below the model list, which ends at 2 + 74 = 76. Light
  // has 4 rows, so its box is 12 + 64 = 76 high and the next group starts at 78 + 14 + 64 = 156.
  // Material then starts at 156 and projection at 218, ending at 262. That lies below the 250
  // units of the template, and Layout sets the real height.
  int y = 78;
  for (int group = 0; group < 3; ++group) {
    // The row count fixes both the box height and the start of the next group, so the background
    // colour, which is not in the table, has to be added by hand for group 0.
    const int rows = static_cast<int>(std::count_if(std::begin(kPropertyRows), std::end(kPropertyRows),
                                                    [&](const PropertyRow& r) { return r.group == group; })) +
                     (group == 0 ? 1 : 0);  // the light's background colour
    s += "    GROUPBOX \"" + std::string(kGroupTitles[group]) + "\", " + at(kPropertyGroups[group]) + ", 2, " + at(y) +
         ", 226, " + at(12 + 16 * rows) + "\n";
    int row = y + 10;
    for (const PropertyRow& r : kPropertyRows) {
      if (r.group != group) continue;
      s += "    LTEXT \"" + std::string(r.label) + "\", " + at(r.labelId) + ", 8, " + at(row + 2) + ", 44, 8\n";
      s += "    CONTROL \"\", " + at(r.slider) + ", \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 52, " +
           at(row) + ", 76, 12\n";
      s += "    EDITTEXT " + at(r.edit) + ", 130, " + at(row) + ", 30, 12, ES_AUTOHSCROLL\n";
      s += "    CONTROL \"\", " + at(r.spin) + ", \"msctls_updown32\", UDS_ARROWKEYS, 160, " + at(row) + ", 9, 12\n";
      if (r.colorButton) s += "    PUSHBUTTON \"\", " + at(r.colorButton) + ", 176, " + at(row) + ", 46, 12, BS_OWNERDRAW\n";
      row += 16;
    }
    if (group == 0) {
      s += "    LTEXT \"Background :\", " + at(kBackgroundLabel) + ", 8, " + at(row + 2) + ", 44, 8\n";
      s += "    PUSHBUTTON \"\", 1938, 52, " + at(row) + ", 46, 12, BS_OWNERDRAW\n";
    }
    y += 14 + 16 * rows;
  }
  s += "END\n";
  return s;
}

// The static local enters the script once, on the first call; later windows reuse it.
UINT PropertyTemplate() {
  static const bool entered = yrel::platform::AddDialogScript(AfxGetResourceHandle(), PropertyScript());
  (void)entered;
  return CRenderPropertyDialog::kTemplate;
}
}  // namespace

CRenderPropertyDialog::CRenderPropertyDialog() { m_verticalOffset = 100; }

// The window goes while this object is still complete. Once the base destructor runs, messages
// would no longer reach the overrides here, and m_record, which the controls are bound to, would
// be gone.
CRenderPropertyDialog::~CRenderPropertyDialog() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CRenderPropertyDialog::Create(CWnd* owner) {
  if ((m_hWnd && ::IsWindow(m_hWnd)) || !owner) return FALSE;
  return CreateTool(PropertyTemplate(), owner);
}

// A modal dialog pumps messages, so a call can arrive in the middle of OnAddToList or
// OnColorButton; m_busy turns it into a no-op that reports success. The Close button also comes
// through here, with null.
BOOL CRenderPropertyDialog::SetAttachment1(void* value) {
  if (m_busy) return TRUE;
  const BOOL result = CImageToolDialog::SetAttachment1(value);
  if (m_define) NotifyOwner();
  return result;
}
BOOL CRenderPropertyDialog::SetAttachment2(void* value) {
  if (m_busy) return TRUE;
  const BOOL result = CImageToolDialog::SetAttachment2(value);
  if (m_define) NotifyOwner();
  return result;
}
BOOL CRenderPropertyDialog::SetAttachment3(void* value) {
  if (m_busy) return TRUE;
  const BOOL result = CImageToolDialog::SetAttachment3(value);
  if (m_define) NotifyOwner();
  return result;
}

void CRenderPropertyDialog::NotifyOwner() { PostToOwner(kNotifyCommand); }

// Gives null for an index out of range, including the -1 of no selection. The pointer lasts only
// until the next FillModelList, which rebuilds the models.
const CRender3dProperties* CRenderPropertyDialog::GetModel(int index) const {
  return index >= 0 && index < GetModelCount() ? m_models[static_cast<size_t>(index)].get() : nullptr;
}

BOOL CRenderPropertyDialog::OnInitDialog() {
  const BOOL result = CImageToolDialog::OnInitDialog();
  m_record.LoadFromProfile();
  for (const PropertyRow& r : kPropertyRows) {
    double& v = m_record.*r.value;
    // A profile value outside the row's range is pulled in before it is bound, so control and
    // record start out in agreement.
    v = std::clamp(v, r.minimum, r.maximum);
    // The two distances are bound to their edit only, with 0 for slider and spin. A linear binding
    // would fight with the positions PlaceLogSliders sets.
    const bool logarithmic = r.edit == kLightDistanceEdit || r.edit == kProjectionDistanceEdit;
    if (!AddDoubleControl(&v, r.edit, logarithmic ? 0 : r.slider, logarithmic ? 0 : r.spin, r.resolution, r.scale,
                          r.minimum, r.maximum, r.line, r.page)) {
      ReportMessage(kMsgPropertyInitFailed);
      DestroyWindow();
      return FALSE;
    }
  }
  PlaceLogSliders();
  FillModelList();
  // Layout changes the window's height, so it comes before the window is placed beside the owner.
  Layout();
  PlaceBesideOwner();
  UpdateRemove();
  return result;
}

// Sets range and position of the unbound sliders and spins from the record. The ends are rounded
// outwards so that the limits stay reachable: 0.1 gives position -12.63 and so -13, 10.0 gives
// 12.63 and so 13. For the projection, 0.5 to 2.0 becomes -4 to 4.
void CRenderPropertyDialog::PlaceLogSliders() {
  if (!m_hWnd) return;
  const struct {
    int slider, spin;
    double value, minimum, maximum;
  } logs[] = {{kLightDistanceSlider, kLightDistanceSpin, m_record.lightDistance, 0.1, 10.0},
              {kProjectionDistanceSlider, kProjectionDistanceSpin, m_record.projectionDistance, 0.5, 2.0}};
  for (const auto& l : logs) {
    const int low = static_cast<int>(std::floor(DistancePosition(l.minimum)));
    const int high = static_cast<int>(std::ceil(DistancePosition(l.maximum)));
    const int at = static_cast<int>(std::lround(DistancePosition(l.value)));
    ::SendDlgItemMessageA(m_hWnd, l.slider, TBM_SETRANGE, FALSE, MAKELPARAM(low, high));
    ::SendDlgItemMessageA(m_hWnd, l.slider, TBM_SETPOS, TRUE, at);
    ::SendDlgItemMessageA(m_hWnd, l.spin, UDM_SETRANGE32, low, high);
    ::SendDlgItemMessageA(m_hWnd, l.spin, UDM_SETPOS32, 0, at);
  }
}

// Handles the logarithmic controls itself and passes other scrolls to the base class.
void CRenderPropertyDialog::OnHScroll(UINT code, UINT position, CWnd* control) {
  const HWND hwnd = control ? control->m_hWnd : nullptr;
  const struct {
    int slider, spin, edit;
    double CRender3dProperties::*value;
    double minimum, maximum;
  } logs[] = {{kLightDistanceSlider, kLightDistanceSpin, kLightDistanceEdit, &CRender3dProperties::lightDistance, 0.1, 10.0},
              {kProjectionDistanceSlider, kProjectionDistanceSpin, kProjectionDistanceEdit,
               &CRender3dProperties::projectionDistance, 0.5, 2.0}};
  for (const auto& l : logs) {
    const HWND slider = ::GetDlgItem(m_hWnd, l.slider), spin = ::GetDlgItem(m_hWnd, l.spin);
    // The null test comes first because GetDlgItem also gives null for an absent control, and the
    // two would compare equal.
    if (!hwnd || (hwnd != slider && hwnd != spin)) continue;
    // The position is asked from the control, since the scroll message carries one only for thumb
    // codes, and only in 16 bits.
    const double p = static_cast<double>(hwnd == spin ? static_cast<int>(::SendMessageA(hwnd, UDM_GETPOS32, 0, 0))
                                                      : ::SendMessageA(hwnd, TBM_GETPOS, 0, 0));
    // The clamp is needed because the slider's ends lie outside the limits: position 13 gives
    // 1.2^13 + 0.001, about 10.70, and is stored as 10.0. Position 0 gives 1.001.
    m_record.*l.value = std::clamp(DistanceAt(p), l.minimum, l.maximum);
    RefreshBinding(l.edit);
    // From here a scroll is treated like a typed value: the slider and spin are lined up with each
    // other, the record is saved and the owner told.
    OnBoundValueChanged(l.edit);
    return;
  }
  CImageToolDialog::OnHScroll(code, position, control);
}

// The spins are created without UDS_HORZ and so send vertical scrolls; both directions share one
// handler.
void CRenderPropertyDialog::OnVScroll(UINT code, UINT position, CWnd* control) { OnHScroll(code, position, control); }

void CRenderPropertyDialog::OnBoundValueChanged(int editId) {
  if (editId < 1934 || editId > 1979) return;
  // A typed distance has to move its slider and spin by hand, as they are not bound to the value.
  if (editId == kLightDistanceEdit || editId == kProjectionDistanceEdit) PlaceLogSliders();
  m_record.SaveToProfile();
  NotifyOwner();
}

// Carries the record to the controls, the opposite way to OnBoundValueChanged. Call it after
// writing m_record directly, since the edits do not follow on their own.
void CRenderPropertyDialog::RefreshBindings() {
  if (!m_hWnd) return;
  for (const PropertyRow& r : kPropertyRows) RefreshBinding(r.edit);
  PlaceLogSliders();
  for (int id : kColorButtons) RedrawControl(id, FALSE);
}

// Sends no notice to the owner, so a view that has changed the record is not told of its own
// change. Without a window nothing is saved either.
void CRenderPropertyDialog::RefreshControls() {
  if (!m_hWnd) return;
  RefreshBindings();
  UpdateRemove();
  m_record.SaveToProfile();
}

// Rebuilds the models from the folder, which invalidates pointers from GetModel. List rows and
// model indexes stay equal: the default record is row 0, and a file that fails to load takes no
// row. With three files of which one fails, the rows are 0 to 2, and an earlier selection of 3
// becomes -1. The models are also filled when there is no window.
void CRenderPropertyDialog::FillModelList() {
  m_models.clear();
  m_models.push_back(std::make_unique<CRender3dProperties>());
  std::vector<CSafeString> paths;
  ListShadingModelFiles(paths);
  for (const CSafeString& path : paths) {
    auto model = std::make_unique<CRender3dProperties>();
    if (model->LoadFromFile(path, TRUE)) m_models.push_back(std::move(model));
  }
  if (m_selection >= GetModelCount()) m_selection = -1;
  if (!m_hWnd) return;
  ResetListBox(kModelList);
  for (const auto& model : m_models) AddListBoxString(kModelList, model->name);
  SetListBoxSel(kModelList, m_selection);
}

void CRenderPropertyDialog::SelectModel(int index) {
  m_selection = index;
  if (m_hWnd) SetListBoxSel(kModelList, index);
  if (const CRender3dProperties* model = GetModel(index)) {
    // Copies into the existing record rather than replacing it, because the controls are bound to
    // the addresses of its fields. Editing afterwards leaves the stored model as it was.
    m_record.CopyFrom(*model);
    RefreshBindings();
    NotifyOwner();
    UpdateRemove();
  }
  m_record.SaveToProfile();
}

void CRenderPropertyDialog::UpdateRemove() {
  // Neither -1, no selection, nor 0, the default record, can be removed; OnRemove keeps the same
  // rule.
  if (m_hWnd) EnableControl(kRemoveButton, m_selection > 0);
}

void CRenderPropertyDialog::ToggleDefine() {
  m_define = !m_define;
  Layout();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  NotifyOwner();
}

// Can run any number of times without drift: of the Add button's old place only its height and its
// left and right edges are used, while the tops are worked out anew from Define or the projection
// group. Hidden controls keep their rectangles, so the projection group can be measured in either
// mode.
void CRenderPropertyDialog::Layout() {
  if (!m_hWnd) return;
  RECT models{}, projection{}, define{}, add{}, client{}, window{};
  GetControlRect(kModelGroup, &models);
  GetControlRect(kProjectionGroup, &projection);
  GetControlRect(kDefineButton, &define);
  GetControlRect(kAddButton, &add);
  ::GetClientRect(m_hWnd, &client);
  BeginControlLayout();
  for (const PropertyRow& r : kPropertyRows)
    for (int id : {r.labelId, r.slider, r.edit, r.spin, r.colorButton})
      if (id) ShowControl(id, m_define);
  for (int id : {int(kLightGroup), int(kMaterialGroup), int(kProjectionGroup), kBackgroundLabel, int(kBackgroundButton),
                 int(kAddButton), int(kRemoveButton)})
    ShowControl(id, m_define);
  // Add and Remove stand below Define while defining, else at the foot of the projection group.
  const int height = add.bottom - add.top, step = height + (client.right - define.right);
  const int addTop = m_define ? define.top + step : projection.bottom;
  MoveControl(kAddButton, RECT{add.left, addTop, add.right, addTop + height});
  MoveControl(kRemoveButton, RECT{add.left, addTop + step, add.right, addTop + step + height});
  EndControlLayout();
  ::GetWindowRect(m_hWnd, &window);
  const int margin = models.top;
  const int bottom = (m_define ? projection.bottom : models.bottom) + margin;
  // Height of caption and borders, which turns the wanted client height into a window height.
  const int frame = (window.bottom - window.top) - (client.bottom - client.top);
  // The taller window moves up as far as it would reach below the desktop.
  RECT desktop{};
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  const int newHeight = bottom + frame;
  // With the window top at 600, a new height of 500 and a desktop ending at 1080, 20 pixels would
  // fall below, so the top moves to 580. It never goes above the desktop's top, even if the window
  // is taller than the desktop.
  const int below = window.top + newHeight - desktop.bottom;
  const int top = below > 0 && !::IsRectEmpty(&desktop) ? std::max<int>(desktop.top, window.top - below) : window.top;
  ::SetWindowPos(m_hWnd, nullptr, window.left, top, window.right - window.left, newHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Stores the current record as a new model file under the name asked for, then reads the folder
// again so the list shows it. The edited record takes on that name and path.
void CRenderPropertyDialog::OnAddToList() {
  m_busy = true;
  CAddShadingModelDialog ask(this);
  if (ask.DoModal() == IDOK) {
    CSafeString path;
    if (MakeShadingModelPath(path, ask.m_name)) {
      m_record.name = ask.m_name;
      m_record.filePath = path;
      if (m_record.SaveToFile(path, FALSE)) {
        FillModelList();
        UpdateRemove();
      } else {
        DeleteFileA(path);  // the free name was claimed with an empty file
      }
    }
  }
  if (m_hWnd) ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_busy = false;
}

void CRenderPropertyDialog::OnRemove() {
  const CRender3dProperties* model = GetModel(m_selection);
  if (m_selection <= 0 || !model) return;
  // The file goes first: FillModelList destroys the model that holds the path, and reads the
  // folder again, where a file still present could be listed once more.
  if (!model->filePath.IsEmpty()) DeleteFileA(model->filePath);
  m_selection = -1;
  FillModelList();
  UpdateRemove();
}

// Returns a reference so that the same choice of field serves drawing, the dialog's starting
// colour and storing the result. An id other than the two material buttons means the background.
COLORREF& CRenderPropertyDialog::ButtonColor(int buttonId) {
  if (buttonId == kAmbientButton) return m_record.materialAmbientColor;
  if (buttonId == kSpecularButton) return m_record.materialSpecularColor;
  return m_record.backgroundColor;
}

void CRenderPropertyDialog::OnColorButton(int buttonId) {
  COLORREF custom[16];
  for (int i = 0; i < 16; ++i) {
    CSafeString key;
    key.Format("CustomColor%ld", static_cast<long>(i));
    // The sixteen custom colours are kept in the profile as CustomColor0 to CustomColor15, white
    // where none is stored. They are written back only when the dialog is confirmed.
    custom[i] = static_cast<COLORREF>(GetProfileLong(CRender3dProperties::kSection, key, 0xFFFFFF, 0, 0xFFFFFF));
  }
  const HWND active = ::GetActiveWindow();
  m_busy = true;
  WindowLists lists;
  DisableProcessWindows(lists);
  CHOOSECOLORA choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = m_hWnd;
  choose.rgbResult = ButtonColor(buttonId);
  choose.lpCustColors = custom;
  choose.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
  if (ChooseColorA(&choose)) {
    for (int i = 0; i < 16; ++i) {
      CSafeString key;
      key.Format("CustomColor%ld", static_cast<long>(i));
      WriteProfileLong(CRender3dProperties::kSection, key, static_cast<long>(custom[i] & 0xFFFFFF));
    }
    ButtonColor(buttonId) = choose.rgbResult & 0xFFFFFF;
    if (m_hWnd) RedrawControl(buttonId, FALSE);
    NotifyOwner();
  }
  // Windows are enabled again before activation is given back, since a disabled window cannot take
  // input.
  RestoreProcessWindows(lists);
  if (active && ::IsWindow(active)) ::SetActiveWindow(active);
  m_busy = false;
  m_record.SaveToProfile();
}

BOOL CRenderPropertyDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kModelList && code == LBN_SELCHANGE) {
    SelectModel(GetListBoxSel(kModelList));
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      // Esc arrives here as well as the Close button, because a dialog turns both into IDCANCEL.
      case IDCANCEL: SetAttachment1(nullptr); return TRUE;
      case kDefineButton: ToggleDefine(); return TRUE;
      case kAddButton: OnAddToList(); return TRUE;
      case kRemoveButton: OnRemove(); return TRUE;
      case kBackgroundButton:
      case kAmbientButton:
      case kSpecularButton: OnColorButton(id); return TRUE;
      default: break;
    }
  }
  return CImageToolDialog::OnCommand(wParam, lParam);
}

LRESULT CRenderPropertyDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The logarithmic sliders and spins are bound to no value: their scrolls come here.
  if ((message == WM_HSCROLL || message == WM_VSCROLL) && lParam) {
    // Only scrolls that name a control get here; those of a window's own scroll bar have a null
    // lParam and go to the base class.
    const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
    if (id == kLightDistanceSlider || id == kLightDistanceSpin || id == kProjectionDistanceSlider ||
        id == kProjectionDistanceSpin) {
      OnHScroll(LOWORD(wParam), HIWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
      return 0;
    }
  }
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item && item->CtlType == ODT_BUTTON) {
      const int id = static_cast<int>(item->CtlID);
      const bool pressed = (item->itemState & ODS_SELECTED) != 0;
      if (id == kDefineButton) {
        // Drawn pressed for as long as Define mode is on, so the button works as a toggle;
        // ToggleDefine invalidates the window to bring this up to date.
        DrawButtonFace(m_hWnd, item->hDC, item->rcItem, "&Define", RGB(0, 0, 0), nullptr, 0, 0, FALSE, pressed || m_define, 1);
        return TRUE;
      }
      // An owner-drawn button other than Define is taken for a colour button, and ButtonColor
      // gives an unknown id the background colour. A further owner-drawn button needs its own
      // branch above.
      const RECT r = item->rcItem;
      DrawButtonFace(m_hWnd, item->hDC, r, "", RGB(0, 0, 0), nullptr, 0, 0, FALSE, pressed, 1);
      // A bar of the colour, 8 pixels high and 10 pixels narrower than the button.
      const int mid = (r.top + r.bottom) / 2;
      const RECT bar{r.left + 5, mid - 4, r.right - 5, mid + 4};
      HBRUSH brush = ::CreateSolidBrush(ButtonColor(id));
      ::FillRect(item->hDC, &bar, brush);
      ::DeleteObject(brush);
      return TRUE;
    }
  }
  return CImageToolDialog::WindowProc(message, wParam, lParam);
}
