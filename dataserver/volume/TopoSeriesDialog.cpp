/*
 * Runs the topography series window, which offers a turn around Z, a start and end pair and a
 * position list. The setup object m_setup holds one settings array per mode plus a current entry,
 * and that entry is the exchange point: the view writes it through SetCurrentPosition, selecting
 * an end or a list entry loads it, and the owner fetches it with GetCurrentPosition after a posted
 * code. EnsureSettings has to succeed before the arrays are used, so the methods that change them
 * begin with it.
 */
#include "dataserver/volume/TopoSeriesDialog.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/render3d/TopoSeriesFile.h"
#include "dataserver/volume/SeriesFileDialog.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kMsgCannotInitialize = 0x03000D81u;  // "Unable to initialize the dialog box."
// The index is the mode value handed to SetMode, so the order must match the CTopoSeriesSetup mode
// constants that Layout compares with.
const int kModeButtons[3] = {kTopoTurnZ, kTopoStartAndEnd, kTopoPositionList};
constexpr const char* kFilter = "Topography Series - Files (*.t3d)|*.t3d|All Files (*.*)|*.*||";

std::string MakeScript() {
  std::string s =
      "3146 DIALOGEX 0, 0, 350, 230\n"
      "STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
      "CAPTION \"Render Series\"\n"
      "FONT 8, \"MS Sans Serif\"\n"
      "BEGIN\n"
      "    GROUPBOX \" Projection\", 2009, 4, 2, 180, 170, NOT WS_VISIBLE\n"
      "    CONTROL \"Turn around &Z\", 10073, \"Button\", BS_AUTORADIOBUTTON | WS_GROUP, 10, 12, 80, 10\n"
      "    CONTROL \"&Start and End\", 2284, \"Button\", BS_AUTORADIOBUTTON, 10, 24, 80, 10\n"
      "    CONTROL \"&Position List\", 2280, \"Button\", BS_AUTORADIOBUTTON, 10, 36, 80, 10\n"
      "    LTEXT \"&Number of Views\", 2305, 10, 54, 60, 8\n"
      "    EDITTEXT 2306, 72, 52, 30, 12, ES_AUTOHSCROLL\n"
      "    CONTROL \"\", 2307, \"msctls_updown32\", UDS_ARROWKEYS, 102, 52, 9, 12\n"
      "    LTEXT \"&First Angle\", 1846, 10, 70, 60, 8\n"
      "    EDITTEXT 1847, 72, 68, 30, 12, ES_AUTOHSCROLL\n"
      "    CONTROL \"\", 1848, \"msctls_updown32\", UDS_ARROWKEYS, 102, 68, 9, 12\n"
      "    LTEXT \"&Difference Angle\", 21702, 10, 86, 60, 8\n"
      "    EDITTEXT 1702, 72, 84, 30, 12, ES_AUTOHSCROLL\n"
      "    CONTROL \"\", 1703, \"msctls_updown32\", UDS_ARROWKEYS, 102, 84, 9, 12\n";
  const struct {
    int id;
    const char* text;
    int x, y;
  } quick[] = {{2334, "1", 116, 52}, {1861, "4", 130, 52}, {1767, "8", 144, 52}, {2712, "16", 158, 52},
               {2876, "32", 116, 66}, {2713, "64", 130, 66}, {1699, "45", 116, 84}, {1700, "18", 130, 84},
               {1701, "9", 144, 84}, {1325, "Panorama", 116, 98}};
  // These buttons share one size, 13 by 12 units, so an entry holds just id, text and place:
  // {1861, "4", 130, 52} gives PUSHBUTTON "4", 1861, 130, 52, 13, 12.
  for (const auto& q : quick)
    s += "    PUSHBUTTON \"" + std::string(q.text) + "\", " + std::to_string(q.id) + ", " + std::to_string(q.x) +
         ", " + std::to_string(q.y) + ", 13, 12\n";
  const struct {
    const char* label;
    int edit, y;
  } rows[] = {{"Rotation", 1340, 112}, {"Tilt", 1344, 126}, {"Height", 1748, 140}};
  // As the ids are derived from the edit id, Rotation at 1340 owns slider 1341, spin 1342 and
  // label 21340. Layout hides and shows a row by the same offsets, and OnInitDialog names 1341,
  // 1342, 1345 and 1346 directly.
  for (const auto& r : rows) {
    s += "    LTEXT \"" + std::string(r.label) + "\", " + std::to_string(r.edit + 20000) + ", 10, " +
         std::to_string(r.y + 2) + ", 30, 8\n";
    s += "    CONTROL \"\", " + std::to_string(r.edit + 1) +
         ", \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS, 42, " + std::to_string(r.y) + ", 70, 12\n";
    s += "    EDITTEXT " + std::to_string(r.edit) + ", 114, " + std::to_string(r.y) + ", 30, 12, ES_AUTOHSCROLL\n";
    s += "    CONTROL \"\", " + std::to_string(r.edit + 2) + ", \"msctls_updown32\", UDS_ARROWKEYS, 144, " +
         std::to_string(r.y) + ", 9, 12\n";
  }
  // The WS_GROUP on Start separates this pair from the mode buttons, which form a radio group of
  // their own.
  s += "    CONTROL \"Start\", 2788, \"Button\", BS_AUTORADIOBUTTON | WS_GROUP, 10, 156, 40, 10\n"
       "    CONTROL \"End\", 1769, \"Button\", BS_AUTORADIOBUTTON, 54, 156, 40, 10\n"
       // Wide enough for the three columns at 100 and 200 dialog units and
       // the height's text after the second; its buttons below it.
       "    LISTBOX 2513, 10, 52, 280, 60, LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL\n"
       "    PUSHBUTTON \"Add\\nPosition\", 1337, 10, 116, 40, 14\n"
       "    PUSHBUTTON \"Insert\", 1338, 54, 116, 40, 14\n"
       "    PUSHBUTTON \"Delete\", 1354, 98, 116, 40, 14\n"
       "    PUSHBUTTON \"Clear\\nList\", 1475, 142, 116, 40, 14\n"
       "    GROUPBOX \" Interpolate\", 2010, 4, 176, 180, 40, NOT WS_VISIBLE\n"
       "    CONTROL \"Light\", 2102, \"Button\", BS_AUTOCHECKBOX, 10, 186, 50, 10\n"
       "    CONTROL \"Material\", 2105, \"Button\", BS_AUTOCHECKBOX, 64, 186, 50, 10\n"
       "    CONTROL \"View angle and distance\", 2106, \"Button\", BS_AUTOCHECKBOX, 10, 198, 100, 10\n"
       "    PUSHBUTTON \"&Close\", 2, 294, 6, 50, 14\n"
       "    PUSHBUTTON \"&Apply\", 3, 294, 24, 50, 14\n"
       "    PUSHBUTTON \"&Load\", 4, 294, 42, 50, 14\n"
       "    PUSHBUTTON \"&Save\", 5, 294, 60, 50, 14\n"
       "END\n";
  return s;
}

UINT WithTemplate() {
  // Registered on the first call and reused by later windows, because a local static is
  // initialized once.
  static const bool entered = yrel::platform::AddDialogScript(AfxGetResourceHandle(), MakeScript());
  (void)entered;
  return kTopoSeriesTemplate;
}

// Copies the position alone. Light, material and the other properties of the target stay as they
// are, which lets an end or the current entry take a new position without losing its look.
void TakeAngles(CRender3dPropertiesEx& to, const CRender3dPropertiesEx& from) {
  to.tilt = from.tilt, to.rotation = from.rotation, to.height = from.height;
}

}  // namespace

CTopoSeriesDialog::CTopoSeriesDialog() : CPositionSeriesDialog("t3d", kFilter, kCodeApply, {100, 200, 300}) { m_verticalOffset = 100; }

CTopoSeriesDialog::~CTopoSeriesDialog() {
  // The window must go while this object is still a CTopoSeriesDialog, since its controls are
  // bound to members such as m_tilt and m_height.
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CTopoSeriesDialog::Create(CWnd* owner) { return CreateTool(WithTemplate(), owner); }

// Called with the view's position and properties. They go into the current entry first, and from
// there the mode decides what else is updated: the turn's single entry, the selected end, or
// nothing but the fields for a position list.
BOOL CTopoSeriesDialog::SetCurrentPosition(double tilt, double rotation, double height,
                                           const CRender3dPropertiesEx& properties) {
  CTopoSeriesSettings* set = m_setup.EnsureSettings() ? m_setup.GetModeSettings() : nullptr;
  if (!set) return FALSE;
  CRender3dPropertiesEx& current = m_setup.GetCurrentSettings()->ElementAt(0);
  current.CopyFrom(properties);
  // Comes after CopyFrom so that the position passed separately wins over the one inside
  // properties.
  current.tilt = tilt, current.rotation = rotation, current.height = height;
  CTopoSeriesSettings* ends = m_setup.GetModeSettings(CTopoSeriesSetup::kStartAndEnd);
  // While follow is set, both ends track the view, so a first visit to start and end begins with
  // two equal positions. SetMode clears the flag on entering that mode.
  if (m_setup.follow) TakeAngles(ends->ElementAt(0), current), TakeAngles(ends->ElementAt(1), current);
  switch (m_setup.mode) {
    case CTopoSeriesSetup::kTurnAroundZ:
      set->ElementAt(0).CopyFrom(current);
      break;
    case CTopoSeriesSetup::kStartAndEnd:
      // Only the end being edited takes the new position; the other keeps its own.
      TakeAngles(ends->ElementAt(m_end ? 1 : 0), current);
      for (int i = 0; i < 2; ++i) {
        CRender3dPropertiesEx& e = ends->ElementAt(i);
        // The cast assigns just the base class part, so both ends share those properties, while
        // the members that CRender3dPropertiesEx adds are left alone in each end.
        static_cast<CRender3dProperties&>(e) = properties;
      }
      ShowValues(current);
      break;
    default:
      ShowValues(current);
      break;
  }
  return TRUE;
}

// Each of the four pointers may be null. The caller's properties are changed in position list mode
// alone, and there group by group, so whatever is not ticked keeps the value the caller passed in.
BOOL CTopoSeriesDialog::GetCurrentPosition(double* tilt, double* rotation, double* height,
                                           CRender3dPropertiesEx* properties) {
  CTopoSeriesSettings* set = m_setup.EnsureSettings() ? m_setup.GetModeSettings() : nullptr;
  if (!set) return FALSE;
  const CRender3dPropertiesEx& current = m_setup.GetCurrentSettings()->ElementAt(0);
  if (tilt) *tilt = current.tilt;
  if (rotation) *rotation = current.rotation;
  if (height) *height = current.height;
  if (properties && m_setup.mode == CTopoSeriesSetup::kPositionList) {
    if (set->interpolateViewAngle)
      properties->projectionAngle = current.projectionAngle, properties->projectionDistance = current.projectionDistance;
    if (set->interpolateLight) {
      properties->lightAmbientIntensity = current.lightAmbientIntensity;
      properties->lightAmbientColor = current.lightAmbientColor;
      properties->lightDiffuseIntensity = current.lightDiffuseIntensity;
      properties->lightDiffuseColor = current.lightDiffuseColor;
      properties->lightSpecularIntensity = current.lightSpecularIntensity;
      properties->lightSpecularColor = current.lightSpecularColor;
      properties->lightDistance = current.lightDistance;
      properties->lightAzimuth = current.lightAzimuth;
      properties->lightElongation = current.lightElongation;
    }
    if (set->interpolateMaterial) {
      properties->materialAmbientIntensity = current.materialAmbientIntensity;
      properties->materialAmbientColor = current.materialAmbientColor;
      properties->materialDiffuseIntensity = current.materialDiffuseIntensity;
      properties->materialDiffuseColor = current.materialDiffuseColor;
      properties->materialSpecularIntensity = current.materialSpecularIntensity;
      properties->materialSpecularColor = current.materialSpecularColor;
      properties->materialEmissionIntensity = current.materialEmissionIntensity;
      properties->materialEmissionColor = current.materialEmissionColor;
      properties->materialShininess = current.materialShininess;
    }
    // The background has no check box in this window, so it is handed over whenever the position
    // list is active.
    properties->backgroundColor = current.backgroundColor;
  }
  return TRUE;
}

BOOL CTopoSeriesDialog::OnInitDialog() {
  const BOOL result = CImageToolDialog::OnInitDialog();
  m_setup.LoadFromProfile();
  m_fan.views = m_setup.numberProjections, m_fan.first = m_setup.firstAngle, m_fan.difference = m_setup.differenceAngle;
  // The height field is bound with the range 10 to 100 below, so the starting value is brought
  // into it first.
  m_height = std::clamp(m_height, 10.0, 100.0);
  // EnsureSettings leads the chain because the check boxes further down use the mode's settings
  // without a null test. The height row passes 0 for slider and spin, as its logarithmic slider is
  // set separately.
  const bool ok = m_setup.EnsureSettings() &&
                  AddIntControl(&m_fan.views, kViewsEdit, 0, 2307, 1, 1, 1, 1000, 1, 10) &&
                  AddDoubleControl(&m_fan.first, kFirstAngleEdit, 0, 1848, 1, 1, -360, 360, 1, 10) &&
                  AddDoubleControl(&m_fan.difference, kDifferenceEdit, 0, 1703, 1, 1, -360, 360, 1, 10) &&
                  AddDoubleControl(&m_rotation, kTopoRotationEdit, 1341, 1342, 0.1, 1, -180, 180, 1, 10) &&
                  AddDoubleControl(&m_tilt, kTopoTiltEdit, 1345, 1346, 0.1, 1, 0, 90, 1, 10) &&
                  AddDoubleControl(&m_height, kTopoHeightEdit, 0, 0, 0.1, 1, 10, 100, 0.001, 0.01);
  if (!ok) {
    ReportMessage(kMsgCannotInitialize);
    DestroyWindow();
    return FALSE;
  }
  ::SendDlgItemMessageA(m_hWnd, kLogRowSlider, TBM_SETRANGE, FALSE,
                        MAKELPARAM(LogRowPosition(10), LogRowPosition(100)));
  ::SendDlgItemMessageA(m_hWnd, kLogRowSpin, UDM_SETRANGE32, LogRowPosition(10), LogRowPosition(100));
  PlaceHeightSlider();
  for (int i = 0; i < 3; ++i) SetCheck(kModeButtons[i], i == m_setup.mode ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kStart, BST_CHECKED);
  SetCheck(kEnd, BST_UNCHECKED);
  const CTopoSeriesSettings* set = m_setup.GetModeSettings();
  SetCheck(kTopoLightCheck, set->interpolateLight ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kTopoMaterialCheck, set->interpolateMaterial ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kTopoViewAngleCheck, set->interpolateViewAngle ? BST_CHECKED : BST_UNCHECKED);
  Layout();
  // Checking the button does not load an end. Going through SetMode stops the ends from following
  // the view and fills the fields from the chosen end.
  if (m_setup.mode == CTopoSeriesSetup::kStartAndEnd) SetMode(CTopoSeriesSetup::kStartAndEnd);
  PlaceBesideOwner();
  return result;
}

// Shows, hides and enables controls for the mode, and leaves them at their template places. It has
// to run again after a change of mode, selection or view count.
void CTopoSeriesDialog::Layout() {
  if (!m_hWnd) return;
  const LONG mode = m_setup.mode;
  const bool turn = mode == CTopoSeriesSetup::kTurnAroundZ, ends = mode == CTopoSeriesSetup::kStartAndEnd,
             list = mode == CTopoSeriesSetup::kPositionList;
  for (int id : std::initializer_list<int>{kDifferenceEdit, 1703, 21702, kFirstAngleEdit, 1848, 1846, kQuick45, kQuick18,
                                          kQuick9, kQuickPanorama})
    ShowControl(id, turn);
  for (int id : {kStart, kEnd}) ShowControl(id, ends);
  for (int edit : {kTopoRotationEdit, kTopoTiltEdit, kTopoHeightEdit})
    for (int id : {edit, edit + 1, edit + 2, edit + 20000}) ShowControl(id, ends);
  for (int id : std::initializer_list<int>{kList, kAdd, kInsert, kDelete, kClear, kTopoLightCheck, kTopoMaterialCheck,
                                          kTopoViewAngleCheck})
    ShowControl(id, list);
  EnableControl(kClear, m_fan.views > 0);
  // With a single view a position list has nothing to move between, so Apply needs m_fan.views of
  // at least 2 there.
  EnableControl(kApplyCommand, !(list && m_fan.views <= 1));
  EnableControl(kInsert, m_selected >= 0);
  EnableControl(kDelete, m_selected >= 0);
  RECT a{}, b{}, group{};
  GetControlRect(kQuick45, &a);
  GetControlRect(kQuickPanorama, &b);
  GetControlRect(2009, &group);
  const int inset = std::max<int>(0, group.right - b.right);
  // The std::max keeps the rectangle at least one pixel high when the group box ends too close
  // below the button. In the other modes the rectangle is empty, and no repaint is requested.
  m_previewRect = turn ? RECT{a.left, b.bottom + inset, b.right, std::max<LONG>(b.bottom + inset + 1, group.bottom - inset)}
                       : RECT{};
  if (!IsRectEmpty(&m_previewRect)) ::InvalidateRect(m_hWnd, &m_previewRect, FALSE);
}

// Saving to the profile or a file reads m_setup, not m_fan, so an edited fan has to pass through
// here first.
void CTopoSeriesDialog::CopyFan() {
  m_setup.numberProjections = m_fan.views;
  m_setup.firstAngle = m_fan.first;
  m_setup.differenceAngle = m_fan.difference;
}

void CTopoSeriesDialog::RefreshRows() {
  if (!m_hWnd) return;
  for (int id : {kTopoRotationEdit, kTopoTiltEdit, kTopoHeightEdit}) RefreshBinding(id);
  // Refreshing the height's binding updates the edit field but not the slider, which is not part
  // of that binding.
  PlaceHeightSlider();
}

void CTopoSeriesDialog::PlaceHeightSlider() {
  if (!m_hWnd) return;
  const int p = LogRowPosition(m_height);
  ::SendDlgItemMessageA(m_hWnd, kLogRowSlider, TBM_SETPOS, TRUE, p);
  ::SendDlgItemMessageA(m_hWnd, kLogRowSpin, UDM_SETPOS32, 0, p);
}

void CTopoSeriesDialog::LogRowMoved(double value) {
  // The value is a height already converted from the slider; 4 would become 10 and 130 would
  // become 100.
  m_height = std::clamp(value, 10.0, 100.0);
  RefreshBinding(kTopoHeightEdit);
  // The change did not come from the edit field, so the follow-up work is started here by hand.
  OnBoundValueChanged(kTopoHeightEdit);
}

// Moves an entry's position into the fields. It writes nothing to m_setup itself; edits go the
// other way in OnBoundValueChanged.
void CTopoSeriesDialog::ShowValues(const CRender3dPropertiesEx& entry) {
  m_rotation = entry.rotation, m_tilt = entry.tilt, m_height = entry.height;
  RefreshRows();
}

// Layout is run for angle changes too, because it also repaints the fan.
void CTopoSeriesDialog::FanChanged(bool) {
  Layout();
  m_setup.SaveToProfile();
}

void CTopoSeriesDialog::SetMode(LONG mode) {
  if (!m_setup.EnsureSettings()) return;
  // Must be set before ShowStartOrEnd below, which returns without loading anything in any other
  // mode.
  m_setup.mode = mode;
  if (m_hWnd)
    for (int i = 0; i < 3; ++i) SetCheck(kModeButtons[i], i == mode ? BST_CHECKED : BST_UNCHECKED);
  if (mode == CTopoSeriesSetup::kStartAndEnd) {
    // From here on the ends are edited one at a time, so the view's position must no longer
    // overwrite both.
    m_setup.follow = false;
    ShowStartOrEnd(m_end);
    PostToOwner(kCodePositionChanged);
    Layout();
    PostToOwner(kCodePositionChanged);
  } else {
    Layout();
  }
  m_setup.SaveToProfile();
}

void CTopoSeriesDialog::ShowStartOrEnd(bool end) {
  // Remembered in every mode, so that a later switch to start and end opens with this choice.
  m_end = end;
  if (m_hWnd) {
    SetCheck(kStart, end ? BST_UNCHECKED : BST_CHECKED);
    SetCheck(kEnd, end ? BST_CHECKED : BST_UNCHECKED);
  }
  if (m_setup.mode != CTopoSeriesSetup::kStartAndEnd || !m_setup.EnsureSettings()) return;
  const CRender3dPropertiesEx& entry = m_setup.GetModeSettings()->ElementAt(end ? 1 : 0);
  ShowValues(entry);
  // The owner reads the position from the current entry, so the end's position is put there before
  // the code is posted.
  TakeAngles(m_setup.GetCurrentSettings()->ElementAt(0), entry);
  PostToOwner(kCodePositionChanged);
}

void CTopoSeriesDialog::SetFlags(bool light, bool material, bool viewAngle) {
  CTopoSeriesSettings* set = m_setup.EnsureSettings() ? m_setup.GetModeSettings() : nullptr;
  if (!set) return;
  // The flags belong to the settings of the mode that is active, and are stored there before
  // SyncFlags and the save.
  set->interpolateLight = light, set->interpolateMaterial = material, set->interpolateViewAngle = viewAngle;
  m_setup.SyncFlags();
  m_setup.SaveToProfile();
}

void CTopoSeriesDialog::AddPosition() {
  if (!m_setup.EnsureSettings()) return;
  CTopoSeriesSettings* list = m_setup.GetModeSettings(CTopoSeriesSetup::kPositionList);
  // The current entry is what gets appended: the position last received from the view, or the last
  // entry or end that was selected.
  list->Add(m_setup.GetCurrentSettings()->ElementAt(0));
  Layout();
  FillPositionList();
}

void CTopoSeriesDialog::InsertPosition() {
  if (!m_setup.EnsureSettings()) return;
  CTopoSeriesSettings* list = m_setup.GetModeSettings(CTopoSeriesSetup::kPositionList);
  // Without a selection m_selected is -1 and the new entry goes to the front; with entry 2 of 3
  // selected it goes in before that entry. The index is left unchanged here, so it then refers to
  // the new entry.
  list->InsertAt(std::clamp(m_selected, 0, list->GetSize()), m_setup.GetCurrentSettings()->ElementAt(0));
  Layout();
  FillPositionList();
}

void CTopoSeriesDialog::DeletePosition() {
  if (!m_setup.EnsureSettings() || m_selected < 0) return;
  CTopoSeriesSettings* list = m_setup.GetModeSettings(CTopoSeriesSetup::kPositionList);
  list->RemoveAt(m_selected);
  // Compared after the removal: deleting entry 2 of 3 leaves size 2, so the selection becomes -1,
  // while deleting entry 0 keeps 0 and thereby selects the next one. Layout follows because Insert
  // and Delete depend on it.
  if (m_selected >= list->GetSize()) m_selected = -1;
  Layout();
  FillPositionList();
}

void CTopoSeriesDialog::ClearList() {
  if (!m_setup.EnsureSettings()) return;
  m_setup.GetModeSettings(CTopoSeriesSetup::kPositionList)->SetSize(0);
  // Cleared before Layout, which would otherwise leave Insert and Delete enabled for an empty
  // list.
  m_selected = -1;
  Layout();
  FillPositionList();
}

void CTopoSeriesDialog::SelectEntry(int index) {
  if (!m_setup.EnsureSettings()) return;
  CTopoSeriesSettings* list = m_setup.GetModeSettings(CTopoSeriesSetup::kPositionList);
  // Tested before m_selected changes, so an index outside the list leaves selection and current
  // entry as they were.
  if (index < 0 || index >= list->GetSize()) return;
  m_selected = index;
  CRender3dPropertiesEx& current = m_setup.GetCurrentSettings()->ElementAt(0);
  // The entry is taken over whole; the check boxes are applied later, when GetCurrentPosition
  // picks the groups to pass on.
  current.CopyFrom(list->ElementAt(index));
  ShowValues(current);
  Layout();
  PostToOwner(kCodeEntryLoaded);
  PostToOwner(kCodePositionChanged);
}

std::vector<std::string> CTopoSeriesDialog::PositionLines() {
  std::vector<std::string> lines;
  const CTopoSeriesSettings* list = m_setup.GetModeSettings(CTopoSeriesSetup::kPositionList);
  // The settings are not created just to fill the list box; as long as there are none, the list is
  // empty.
  if (!list) return lines;
  for (int i = 0; i < list->GetSize(); ++i) {
    const CRender3dPropertiesEx& e = list->ElementAt(i);
    CSafeString line;
    // For rotation 45, tilt 30.4 and height 25 the columns read Rot 45°, Tilt 30° and Height
    // 25.00.
    line.Format("Rot %.0lf°\tTilt %.0lf°\tHeight %.2lf", e.rotation, e.tilt, e.height);
    lines.emplace_back(static_cast<const char*>(line));
  }
  return lines;
}

BOOL CTopoSeriesDialog::SaveFile(const char* path) {
  if (!m_setup.EnsureSettings()) return FALSE;
  // The file is written from m_setup, so the fan as it stands in the fields is copied over
  // beforehand.
  CopyFan();
  return CTopoSeriesFile::Save(path, m_setup);
}

BOOL CTopoSeriesDialog::LoadFile(const char* path) {
  if (!m_setup.EnsureSettings() || !CTopoSeriesFile::Load(path, m_setup)) return FALSE;
  // The reverse of CopyFan: the loaded fan must reach m_fan before the bindings are refreshed, as
  // the fields show m_fan.
  m_fan.views = m_setup.numberProjections, m_fan.first = m_setup.firstAngle, m_fan.difference = m_setup.differenceAngle;
  if (m_hWnd) {
    for (int i = 0; i < 3; ++i) SetCheck(kModeButtons[i], i == m_setup.mode ? BST_CHECKED : BST_UNCHECKED);
    // Fetched after loading, since the file may have changed the mode and with it the settings
    // that the boxes stand for.
    const CTopoSeriesSettings* set = m_setup.GetModeSettings();
    SetCheck(kTopoLightCheck, set->interpolateLight ? BST_CHECKED : BST_UNCHECKED);
    SetCheck(kTopoMaterialCheck, set->interpolateMaterial ? BST_CHECKED : BST_UNCHECKED);
    SetCheck(kTopoViewAngleCheck, set->interpolateViewAngle ? BST_CHECKED : BST_UNCHECKED);
    for (int id : {kViewsEdit, kFirstAngleEdit, kDifferenceEdit}) RefreshBinding(id);
  }
  // m_end is not part of the setup, so the window stays on the end it was editing and shows that
  // end's loaded position.
  if (m_setup.mode == CTopoSeriesSetup::kStartAndEnd) {
    const CRender3dPropertiesEx& entry = m_setup.GetModeSettings()->ElementAt(m_end ? 1 : 0);
    ShowValues(entry);
    TakeAngles(m_setup.GetCurrentSettings()->ElementAt(0), entry);
  }
  Layout();
  FillPositionList();
  PostToOwner(kCodeEntryLoaded);
  PostToOwner(kCodePositionChanged);
  return TRUE;
}

void CTopoSeriesDialog::OnBoundValueChanged(int editId) {
  if (editId == kViewsEdit || editId == kFirstAngleEdit || editId == kDifferenceEdit) {
    // The copy comes before Layout and the save, so that the profile receives the edited fan.
    CopyFan();
    Layout();
    m_setup.SaveToProfile();
    return;
  }
  if (editId != kTopoRotationEdit && editId != kTopoTiltEdit && editId != kTopoHeightEdit) return;
  if (editId == kTopoHeightEdit) PlaceHeightSlider();
  m_setup.SaveToProfile();
  if (m_setup.mode == CTopoSeriesSetup::kStartAndEnd && m_setup.EnsureSettings()) {
    // The edit goes into two entries: the chosen end, which the series uses, and the current
    // entry, which the owner reads through GetCurrentPosition once the posted code arrives.
    for (CRender3dPropertiesEx* e : {&m_setup.GetModeSettings()->ElementAt(m_end ? 1 : 0),
                                     &m_setup.GetCurrentSettings()->ElementAt(0)})
      e->tilt = m_tilt, e->rotation = m_rotation, e->height = m_height;
  }
  PostToOwner(kCodePositionChanged);
}

BOOL CTopoSeriesDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    for (int i = 0; i < 3; ++i)
      if (id == kModeButtons[i]) return SetMode(i), TRUE;
    if (id == kTopoLightCheck || id == kTopoMaterialCheck || id == kTopoViewAngleCheck) {
      // All three boxes are read again, not just the clicked one, because SetFlags replaces the
      // whole set; the automatic check box has already switched by now.
      SetFlags(GetCheck(kTopoLightCheck) == BST_CHECKED, GetCheck(kTopoMaterialCheck) == BST_CHECKED,
               GetCheck(kTopoViewAngleCheck) == BST_CHECKED);
      return TRUE;
    }
  }
  return CPositionSeriesDialog::OnCommand(wParam, lParam);
}

