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
const double kPi = 2 * std::acos(0.0);

struct PropertyRow {
  double CRender3dProperties::*value;
  const char* label;
  int edit, slider, spin;
  double resolution, scale, minimum, maximum, line, page;
  int group;  // 0 light, 1 material, 2 projection
};
const PropertyRow kPropertyRows[] = {
    {&CRender3dProperties::lightDistance, "Distance :", 1940, 1941, 1942, 0.1, 1.0, 0.1, 10.0, 0.01, 0.1, 0},
    {&CRender3dProperties::lightAzimuth, "Azimuth :", 1934, 1935, 1936, 0.01, 180 / kPi, 0, kPi / 2, kPi / 180, kPi / 18, 0},
    {&CRender3dProperties::lightElongation, "Elongation :", 1944, 1945, 1946, 0.01, 180 / kPi, -kPi, kPi, kPi / 180, kPi / 18, 0},
    {&CRender3dProperties::materialAmbientIntensity, "Ambient :", 1955, 1956, 1957, 0.01, 100.0, 0.0, 1.0, 0.01, 0.1, 1},
    {&CRender3dProperties::materialSpecularIntensity, "Specular :", 1968, 1969, 1970, 0.01, 100.0, 0.0, 1.0, 0.01, 0.1, 1},
    {&CRender3dProperties::materialShininess, "Shininess :", 1963, 1964, 1965, 0.01, 100.0, 0.0, 1.0, 0.01, 0.1, 1},
    {&CRender3dProperties::projectionAngle, "View angle :", 1973, 1974, 1975, 0.01, 180 / kPi, kPi / 18, 4 * kPi / 9, kPi / 180, kPi / 18, 2},
    {&CRender3dProperties::projectionDistance, "Distance :", 1977, 1978, 1979, 0.1, 1.0, 0.5, 2.0, 0.01, 0.1, 2},
};
constexpr int kColorButtons[] = {CRenderPropertyDialog::kBackgroundButton, CRenderPropertyDialog::kAmbientButton,
                                 CRenderPropertyDialog::kSpecularButton};

std::string PropertyScript() {
  std::string s =
      "3102 DIALOGEX 0, 0, 230, 250\n"
      "STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
      "CAPTION \"3D Rendering\"\n"
      "FONT 8, \"MS Sans Serif\"\n"
      "BEGIN\n"
      "    LISTBOX 2683, 6, 6, 160, 50, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP\n"
      "    PUSHBUTTON \"&Close\", 2, 176, 6, 48, 14\n"
      "    PUSHBUTTON \"&Define\", 1685, 176, 24, 48, 14, BS_OWNERDRAW\n"
      "    PUSHBUTTON \"A&dd to List\", 1338, 176, 42, 48, 14\n"
      "    PUSHBUTTON \"R&emove\", 2603, 176, 60, 48, 14\n";
  int y = 64;
  for (const PropertyRow& r : kPropertyRows) {
    s += "    LTEXT \"" + std::string(r.label) + "\", " + std::to_string(r.edit - 1) + ", 6, " + std::to_string(y + 2) +
         ", 44, 8\n";
    s += "    CONTROL \"\", " + std::to_string(r.slider) +
         ", \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 50, " + std::to_string(y) + ", 70, 12\n";
    s += "    EDITTEXT " + std::to_string(r.edit) + ", 122, " + std::to_string(y) + ", 30, 12, ES_AUTOHSCROLL\n";
    s += "    CONTROL \"\", " + std::to_string(r.spin) + ", \"msctls_updown32\", UDS_ARROWKEYS, 152, " +
         std::to_string(y) + ", 9, 12\n";
    y += 16;
  }
  s += "    LTEXT \"Background :\", 1937, 6, " + std::to_string(y + 2) + ", 44, 8\n";
  s += "    PUSHBUTTON \"\", 1938, 50, " + std::to_string(y) + ", 40, 12, BS_OWNERDRAW\n";
  s += "    PUSHBUTTON \"\", 1954, 100, " + std::to_string(y) + ", 40, 12, BS_OWNERDRAW\n";
  s += "    PUSHBUTTON \"\", 1967, 150, " + std::to_string(y) + ", 40, 12, BS_OWNERDRAW\n";
  s += "END\n";
  return s;
}

UINT PropertyTemplate() {
  static const bool entered = yrel::platform::AddDialogScript(AfxGetResourceHandle(), PropertyScript());
  (void)entered;
  return CRenderPropertyDialog::kTemplate;
}
}  // namespace

CRenderPropertyDialog::CRenderPropertyDialog() { m_verticalOffset = 100; }

CRenderPropertyDialog::~CRenderPropertyDialog() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CRenderPropertyDialog::Create(CWnd* owner) {
  if ((m_hWnd && ::IsWindow(m_hWnd)) || !owner) return FALSE;
  return CreateTool(PropertyTemplate(), owner);
}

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

const CRender3dProperties* CRenderPropertyDialog::GetModel(int index) const {
  return index >= 0 && index < GetModelCount() ? m_models[static_cast<size_t>(index)].get() : nullptr;
}

BOOL CRenderPropertyDialog::OnInitDialog() {
  const BOOL result = CImageToolDialog::OnInitDialog();
  m_record.LoadFromProfile();
  for (const PropertyRow& r : kPropertyRows) {
    double& v = m_record.*r.value;
    v = std::clamp(v, r.minimum, r.maximum);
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
  Layout();
  PlaceBesideOwner();
  UpdateRemove();
  return result;
}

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
    if (!hwnd || (hwnd != slider && hwnd != spin)) continue;
    const double p = static_cast<double>(hwnd == spin ? static_cast<int>(::SendMessageA(hwnd, UDM_GETPOS32, 0, 0))
                                                      : ::SendMessageA(hwnd, TBM_GETPOS, 0, 0));
    m_record.*l.value = std::clamp(DistanceAt(p), l.minimum, l.maximum);
    RefreshBinding(l.edit);
    OnBoundValueChanged(l.edit);
    return;
  }
  CImageToolDialog::OnHScroll(code, position, control);
}

void CRenderPropertyDialog::OnVScroll(UINT code, UINT position, CWnd* control) { OnHScroll(code, position, control); }

void CRenderPropertyDialog::OnBoundValueChanged(int editId) {
  if (editId < 1934 || editId > 1979) return;
  if (editId == kLightDistanceEdit || editId == kProjectionDistanceEdit) PlaceLogSliders();
  m_record.SaveToProfile();
  NotifyOwner();
}

void CRenderPropertyDialog::RefreshBindings() {
  if (!m_hWnd) return;
  for (const PropertyRow& r : kPropertyRows) RefreshBinding(r.edit);
  PlaceLogSliders();
  for (int id : kColorButtons) RedrawControl(id, FALSE);
}

void CRenderPropertyDialog::RefreshControls() {
  if (!m_hWnd) return;
  RefreshBindings();
  UpdateRemove();
  m_record.SaveToProfile();
}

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
    m_record.CopyFrom(*model);
    RefreshBindings();
    NotifyOwner();
    UpdateRemove();
  }
  m_record.SaveToProfile();
}

void CRenderPropertyDialog::UpdateRemove() {
  if (m_hWnd) EnableControl(kRemoveButton, m_selection > 0);
}

void CRenderPropertyDialog::ToggleDefine() {
  m_define = !m_define;
  Layout();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  NotifyOwner();
}

void CRenderPropertyDialog::Layout() {
  if (!m_hWnd) return;
  BeginControlLayout();
  for (const PropertyRow& r : kPropertyRows)
    for (int id : {r.edit - 1, r.slider, r.edit, r.spin}) ShowControl(id, m_define);
  for (int id : {1937, 1938, 1954, 1967, int(kAddButton), int(kRemoveButton)}) ShowControl(id, m_define);
  EndControlLayout();
  RECT list{}, last{}, client{}, window{};
  GetControlRect(kModelList, &list);
  GetControlRect(kBackgroundButton, &last);
  ::GetClientRect(m_hWnd, &client);
  ::GetWindowRect(m_hWnd, &window);
  const int margin = list.top;
  const int bottom = (m_define ? last.bottom : list.bottom) + margin;
  const int frame = (window.bottom - window.top) - (client.bottom - client.top);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, bottom + frame, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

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
  if (!model->filePath.IsEmpty()) DeleteFileA(model->filePath);
  m_selection = -1;
  FillModelList();
  UpdateRemove();
}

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
        DrawButtonFace(m_hWnd, item->hDC, item->rcItem, "&Define", RGB(0, 0, 0), nullptr, 0, 0, FALSE, pressed || m_define, 1);
        return TRUE;
      }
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
