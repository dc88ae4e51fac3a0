/*
 * Builds the render series window from a dialog script made at run time and moves positions
 * between its fields, the view's render properties and the stored series. The fields are bound to
 * m_fan, the three angles and m_distance; an edit arrives in OnBoundValueChanged, which copies it
 * into m_settings or m_current, saves and, for a position, posts a code to the owner. In the other
 * direction ReadCurrent loads a stored frame into m_current and refreshes the fields. The mode in
 * m_settings decides in Layout which rows show, so a change of mode or selection has to be
 * followed by Layout.
 */
#include "dataserver/volume/RenderSeriesDialog.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <string>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/render3d/RenderSeriesFile.h"
#include "dataserver/volume/SeriesFileDialog.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kMsgCannotInitialize = 0x03000D81u;  // "Unable to initialize the dialog box."
// The distance row uses the base class's logarithmic slider and spin ids. OnInitDialog binds just
// its edit field, and a moved slider comes back as a distance through LogRowMoved.
constexpr int kDistanceSlider = CPositionSeriesDialog::kLogRowSlider, kDistanceSpin = CPositionSeriesDialog::kLogRowSpin;
// The degree signs after the first and the difference angle.
constexpr int kFirstAngleDegrees = 21848, kDifferenceDegrees = 21703;
constexpr const char* kFilter = "Render Series - Files (*.r3d)|*.r3d|All Files (*.*)|*.*||";

std::string MakeScript() {
  std::string s =
      "3025 DIALOGEX 0, 0, 250, 230\n"
      "STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
      "CAPTION \"Render Series\"\n"
      "FONT 8, \"MS Sans Serif\"\n"
      "BEGIN\n"
      "    GROUPBOX \" Projection\", 2009, 4, 2, 180, 224, NOT WS_VISIBLE\n"
      "    CONTROL \"Turn around &X\", 2287, \"Button\", BS_AUTORADIOBUTTON | WS_GROUP, 10, 12, 80, 10\n"
      "    CONTROL \"Turn around &Y\", 2288, \"Button\", BS_AUTORADIOBUTTON, 10, 24, 80, 10\n"
      "    CONTROL \"&Start and End\", 2284, \"Button\", BS_AUTORADIOBUTTON, 10, 36, 80, 10\n"
      "    CONTROL \"&Position List\", 2280, \"Button\", BS_AUTORADIOBUTTON, 10, 48, 80, 10\n"
      "    CONTROL \"&Time series\", 2286, \"Button\", BS_AUTORADIOBUTTON, 10, 60, 80, 10\n"
      "    LTEXT \"&Number of Views\", 2305, 10, 76, 60, 8\n"
      "    EDITTEXT 2306, 72, 74, 30, 12, ES_AUTOHSCROLL\n"
      "    CONTROL \"\", 2307, \"msctls_updown32\", UDS_ARROWKEYS, 102, 74, 9, 12\n"
      "    LTEXT \"&First Angle\", 1846, 10, 106, 60, 8\n"
      "    EDITTEXT 1847, 72, 104, 30, 12, ES_AUTOHSCROLL\n"
      "    CONTROL \"\", 1848, \"msctls_updown32\", UDS_ARROWKEYS, 102, 104, 9, 12\n"
      "    LTEXT \"\xC2\xB0\", 21848, 112, 106, 4, 8\n"
      "    LTEXT \"&Difference Angle\", 21702, 10, 122, 60, 8\n"
      "    EDITTEXT 1702, 72, 120, 30, 12, ES_AUTOHSCROLL\n"
      "    CONTROL \"\", 1703, \"msctls_updown32\", UDS_ARROWKEYS, 102, 120, 9, 12\n"
      "    LTEXT \"\xC2\xB0\", 21703, 112, 122, 4, 8\n";
  const struct {
    int id;
    const char* text;
    int x, y, width;
  } quick[] = {{2334, "1", 116, 74, 13}, {1861, "4", 130, 74, 13},  {1767, "8", 144, 74, 13},
               {2712, "16", 158, 74, 13}, {2876, "32", 116, 88, 13}, {2713, "64", 130, 88, 13},
               {1699, "45", 116, 120, 13}, {1700, "18", 130, 120, 13}, {1701, "9", 144, 120, 13},
               {1325, "Panorama", 116, 134, 58}};
  for (const auto& q : quick)
    s += "    PUSHBUTTON \"" + std::string(q.text) + "\", " + std::to_string(q.id) + ", " + std::to_string(q.x) +
         ", " + std::to_string(q.y) + ", " + std::to_string(q.width) + ", 12\n";
  const struct {
    const char* label;
    int edit, y;
  } rows[] = {{"Angle X", 1340, 104}, {"Angle Y", 1344, 120}, {"Angle Z", 1348, 136}, {"Distance", 1748, 152}};
  // The edit id fixes the other ids of its row: Angle X at 1340 has its slider at 1341, its spin
  // at 1342 and its label at 21340. Rows and Layout compute the same offsets, so a change here
  // must be made there too.
  for (const auto& r : rows) {
    s += "    LTEXT \"" + std::string(r.label) + "\", " + std::to_string(r.edit + 20000) + ", 10, " +
         std::to_string(r.y + 2) + ", 30, 8\n";
    s += "    CONTROL \"\", " + std::to_string(r.edit + 1) +
         ", \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS, 42, " + std::to_string(r.y) + ", 70, 12\n";
    s += "    EDITTEXT " + std::to_string(r.edit) + ", 114, " + std::to_string(r.y) + ", 30, 12, ES_AUTOHSCROLL\n";
    s += "    CONTROL \"\", " + std::to_string(r.edit + 2) + ", \"msctls_updown32\", UDS_ARROWKEYS, 144, " +
         std::to_string(r.y) + ", 9, 12\n";
  }
  // WS_GROUP starts a second radio group, so choosing Start or End does not uncheck a mode button.
  // The list box begins at y 104, where the First Angle and Angle X rows also begin; they do not
  // collide because Layout shows them in different modes.
  s += "    CONTROL \"Start\", 2788, \"Button\", BS_AUTORADIOBUTTON | WS_GROUP, 10, 168, 40, 10\n"
       "    CONTROL \"End\", 1769, \"Button\", BS_AUTORADIOBUTTON, 54, 168, 40, 10\n"
       // Wide enough for the four columns of a line; its buttons below it.
       "    LISTBOX 2513, 10, 104, 172, 46, LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL\n"
       "    PUSHBUTTON \"Add\\nPosition\", 1337, 10, 152, 40, 14\n"
       "    PUSHBUTTON \"Insert\", 1338, 54, 152, 40, 14\n"
       "    PUSHBUTTON \"Delete\", 1354, 98, 152, 40, 14\n"
       "    PUSHBUTTON \"Clear\\nList\", 1475, 142, 152, 40, 14\n"
       "    GROUPBOX \" Interpolate\", 2010, 4, 170, 180, 48, NOT WS_VISIBLE\n"
       "    CONTROL \"Light\", 2102, \"Button\", BS_AUTOCHECKBOX, 10, 180, 50, 10\n"
       "    CONTROL \"Transparency\", 2105, \"Button\", BS_AUTOCHECKBOX, 64, 180, 60, 10\n"
       "    CONTROL \"Surface threshold\", 2104, \"Button\", BS_AUTOCHECKBOX, 10, 192, 60, 10\n"
       "    CONTROL \"Background\", 2099, \"Button\", BS_AUTOCHECKBOX, 74, 192, 50, 10\n"
       "    CONTROL \"Channel color\", 2100, \"Button\", BS_AUTOCHECKBOX, 10, 204, 60, 10\n"
       "    CONTROL \"View angle\", 2106, \"Button\", BS_AUTOCHECKBOX, 74, 204, 50, 10\n"
       "    PUSHBUTTON \"&Close\", 2, 194, 6, 50, 14\n"
       "    PUSHBUTTON \"&Apply\", 3, 194, 24, 50, 14\n"
       "    PUSHBUTTON \"&Load\", 4, 194, 42, 50, 14\n"
       "    PUSHBUTTON \"&Save\", 5, 194, 60, 50, 14\n"
       "END\n";
  return s;
}

UINT WithTemplate() {
  // The static's initializer runs on the first call, so the script is entered once however many
  // windows are created.
  static const bool entered = yrel::platform::AddDialogScript(AfxGetResourceHandle(), MakeScript());
  (void)entered;
  return kRenderSeriesTemplate;
}

}  // namespace

// The index of a button is the mode value: OnCommand passes it to SetMode, and Layout compares it
// with the CRenderSeriesSettings mode constants. The order must therefore follow those constants.
const int CRenderSeriesDialog::kModeButtons[5] = {kSeriesTurnX, kSeriesTurnY, kSeriesStartAndEnd,
                                                  kSeriesPositionList, kSeriesTimeSeries};
// Ordered by the index into m_settings.interpolate, not by id or place in the window.
const int CRenderSeriesDialog::kFlagChecks[CRenderSeriesSettings::kFlagCount] = {2102, 2105, 2104, 2099, 2100, 2106};

// A control that is in the template but in none of these rows keeps its template place when
// StackRows moves the others. The last row ends with group box 2010, so the box travels with its
// check boxes.
const std::vector<std::vector<int>>& CRenderSeriesDialog::Rows() {
  static const std::vector<std::vector<int>> rows = {
      {2305, kSeriesViewsEdit, 2307, 2334, 1861, 1767, 2712, 2876, 2713},
      {1846, kSeriesFirstAngleEdit, 1848, kFirstAngleDegrees},
      {21702, kSeriesDifferenceEdit, 1703, kDifferenceDegrees, kQuick45, kQuick18, kQuick9, kQuickPanorama},
      {kSeriesAngleXEdit + 20000, kSeriesAngleXEdit, kSeriesAngleXEdit + 1, kSeriesAngleXEdit + 2},
      {kSeriesAngleYEdit + 20000, kSeriesAngleYEdit, kSeriesAngleYEdit + 1, kSeriesAngleYEdit + 2},
      {kSeriesAngleZEdit + 20000, kSeriesAngleZEdit, kSeriesAngleZEdit + 1, kSeriesAngleZEdit + 2},
      {kSeriesDistanceEdit + 20000, kSeriesDistanceEdit, kSeriesDistanceEdit + 1, kSeriesDistanceEdit + 2},
      {kSeriesStart, kSeriesEnd},
      {kSeriesList, kSeriesAdd, kSeriesInsert, kSeriesDelete, kSeriesClear},
      {2102, 2105, 2104, 2099, 2100, 2106, 2010}};
  return rows;
}

CRenderSeriesDialog::CRenderSeriesDialog() : CPositionSeriesDialog("r3d", kFilter, kCodeApplySeries, {40, 80, 120, 160}) {
  m_verticalOffset = 100;
}

CRenderSeriesDialog::~CRenderSeriesDialog() {
  // The view's properties and the series go first, then the window.
  if (m_current) m_current->Release();
  // With the pointer null, ApplyPosition, ReadPosition and ReadCurrent return at once if
  // destroying the window still leads to them.
  m_current = nullptr;
  m_settings.Clear();
  // Done here because this class's overrides still receive the calls; in the base destructor they
  // would already be gone.
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CRenderSeriesDialog::Create(CWnd* owner) {
  if ((m_hWnd && ::IsWindow(m_hWnd)) || !owner) return FALSE;
  IRenderSeries* ends = m_settings.GetRenderSeries();
  // The start-and-end series holds exactly two frames, 0 for the start and 1 for the end. They
  // must exist before ApplyPosition or ResetStartAndEnd stores into them.
  if (!ends || FAILED(ends->put_Count(2))) return FALSE;
  return CreateTool(WithTemplate(), owner);
}

BOOL CRenderSeriesDialog::SetCurrentProperties(IRenderProperties* properties) {
  IRenderSeries* ends = m_settings.GetRenderSeries();
  if (!ends || FAILED(ends->put_Count(2))) return FALSE;
  // The new reference is taken before the old one is given up, so passing the object already held
  // cannot destroy it. Null is accepted and detaches the window from the view.
  if (properties) properties->AddRef();
  if (m_current) m_current->Release();
  m_current = properties;
  return TRUE;
}

// Call this before the window is created if a saved time series mode is to survive: OnInitDialog
// falls back to mode 0 while the flag is FALSE.
void CRenderSeriesDialog::SetTimeSeriesAvailable(BOOL available) {
  m_timeSeries = available;
  if (m_hWnd) Layout();
}

// Outside the position list the word is the plain 0xE000. In the list each ticked option adds its
// own bits, and none overlap: light and transparency give 0xE3B8 | 0x400 = 0xE7B8, background as
// well gives 0xE7BE, and all six give 0xFFFE.
LONG CRenderSeriesDialog::GetFlagWord() const {
  LONG word = 0xE000;
  if (m_settings.mode != CRenderSeriesSettings::kPositionList) return word;
  const LONG* f = m_settings.interpolate;
  // A plain assignment works because 0xE3B8 contains 0xE000 and nothing has been added yet. Moved
  // below the other tests, it would drop their bits.
  if (f[CRenderSeriesSettings::kLight]) word = 0xE3B8;
  if (f[CRenderSeriesSettings::kTransparency]) word |= 0x400;
  if (f[CRenderSeriesSettings::kThreshold]) word |= 0x800;
  if (f[CRenderSeriesSettings::kBackground]) word |= 0x6;
  if (f[CRenderSeriesSettings::kChannelColor]) word |= 0x40;
  if (f[CRenderSeriesSettings::kViewAngle]) word |= 0x1000;
  return word;
}

BOOL CRenderSeriesDialog::OnInitDialog() {
  const BOOL result = CImageToolDialog::OnInitDialog();
  m_settings.LoadFromProfile(kSection);
  // The saved fan has to be in m_fan before the controls are bound to its members below, or the
  // fields would start from other values.
  m_fan.views = m_settings.numberProjections;
  m_fan.first = m_settings.firstAngle;
  m_fan.difference = m_settings.differenceAngle;
  if (m_current) {
    m_current->GetRotationAngles(&m_angleX, &m_angleY, &m_angleZ);
  }
  // The chain stops at the first control that cannot be bound. The bindings take pointers to
  // members of this object, and the distance gets no slider or spin id (0, 0) because its slider
  // runs on a logarithmic scale that PlaceDistanceSlider handles.
  const bool ok =
      AddIntControl(&m_fan.views, kSeriesViewsEdit, 0, 2307, 1, 1, 1, 1000, 1, 10) &&
      AddDoubleControl(&m_fan.first, kSeriesFirstAngleEdit, 0, 1848, 1, 1, -360, 360, 1, 10) &&
      AddDoubleControl(&m_fan.difference, kSeriesDifferenceEdit, 0, 1703, 1, 1, -360, 360, 1, 10) &&
      AddDoubleControl(&m_angleX, kSeriesAngleXEdit, 1341, 1342, 0.1, 1, -180, 180, 1, 10) &&
      AddDoubleControl(&m_angleY, kSeriesAngleYEdit, 1345, 1346, 0.1, 1, -180, 180, 1, 10) &&
      AddDoubleControl(&m_angleZ, kSeriesAngleZEdit, 1349, 1350, 0.1, 1, -180, 180, 1, 10) &&
      AddDoubleControl(&m_distance, kSeriesDistanceEdit, 0, 0, 0.1, 1, 0.1, 100, 0.001, 0.01);
  if (!ok) {
    ReportMessage(kMsgCannotInitialize);
    DestroyWindow();
    return FALSE;
  }
  ::SendDlgItemMessageA(m_hWnd, kDistanceSlider, TBM_SETRANGE, FALSE, MAKELPARAM(0, LogRowPosition(100)));
  ::SendDlgItemMessageA(m_hWnd, kDistanceSpin, UDM_SETRANGE32, 0, LogRowPosition(100));
  PlaceDistanceSlider();
  // A time series saved for another image may not be possible here. The fallback must come before
  // the buttons are checked and Layout reads the mode.
  if (m_settings.mode == CRenderSeriesSettings::kTimeSeries && !m_timeSeries) m_settings.mode = 0;
  for (int i = 0; i < 5; ++i) SetCheck(kModeButtons[i], i == m_settings.mode ? BST_CHECKED : BST_UNCHECKED);
  // With Start checked, ApplyPosition stores into frame 0 until the user picks End.
  SetCheck(kSeriesStart, BST_CHECKED);
  SetCheck(kSeriesEnd, BST_UNCHECKED);
  for (int f = 0; f < CRenderSeriesSettings::kFlagCount; ++f)
    SetCheck(kFlagChecks[f], m_settings.interpolate[f] ? BST_CHECKED : BST_UNCHECKED);
  FillPositionList();
  Layout();
  PlaceBesideOwner();
  return result;
}

// Slider and spin get the same logarithmic position, so a step of the spin continues from where
// the slider stands.
void CRenderSeriesDialog::PlaceDistanceSlider() {
  if (!m_hWnd) return;
  const int p = LogRowPosition(m_distance);
  ::SendDlgItemMessageA(m_hWnd, kDistanceSlider, TBM_SETPOS, TRUE, p);
  ::SendDlgItemMessageA(m_hWnd, kDistanceSpin, UDM_SETPOS32, 0, p);
}

// Brings the whole window in line with the mode, the selection and the view count. The steps
// depend on each other: visibility is set first, StackRows then reads it to move the rows, and the
// fan's rectangle is measured last from the moved buttons.
void CRenderSeriesDialog::Layout() {
  if (!m_hWnd) return;
  const LONG mode = m_settings.mode;
  EnableControl(kSeriesTimeSeries, m_timeSeries);
  for (int id : std::initializer_list<int>{2305, kSeriesViewsEdit, 2307}) ShowControl(id, mode != CRenderSeriesSettings::kTimeSeries);
  for (int id : kQuickViewButtons) ShowControl(id, mode != CRenderSeriesSettings::kTimeSeries);
  const bool turn = mode == CRenderSeriesSettings::kTurnAroundX || mode == CRenderSeriesSettings::kTurnAroundY;
  for (int id : std::initializer_list<int>{kSeriesDifferenceEdit, 1703, 21702, kDifferenceDegrees, kSeriesFirstAngleEdit,
                                          1848, 1846, kFirstAngleDegrees,
                                          kQuick45, kQuick18, kQuick9, kQuickPanorama})
    ShowControl(id, turn);
  const bool ends = mode == CRenderSeriesSettings::kStartAndEnd;
  for (int id : {kSeriesStart, kSeriesEnd}) ShowControl(id, ends);
  for (int edit : {kSeriesAngleXEdit, kSeriesAngleYEdit, kSeriesAngleZEdit, kSeriesDistanceEdit})
    for (int id : {edit, edit + 1, edit + 2, edit + 20000}) ShowControl(id, ends);
  const bool list = mode == CRenderSeriesSettings::kPositionList;
  for (int id : {kSeriesList, kSeriesAdd, kSeriesInsert, kSeriesDelete, kSeriesClear}) ShowControl(id, list);
  for (int id : kFlagChecks) ShowControl(id, list);
  EnableControl(kSeriesClear, m_fan.views > 0);
  // A position list needs two views before there is anything to move between, so with m_fan.views
  // at 1 Apply is disabled in that mode; the other modes leave it enabled.
  EnableControl(kApplyCommand, !(list && m_fan.views <= 1));
  EnableControl(kSeriesInsert, m_selected >= 0);
  EnableControl(kSeriesDelete, m_selected >= 0);
  StackRows();
  RECT a{}, b{}, group{};
  GetControlRect(kQuick45, &a);
  GetControlRect(kQuickPanorama, &b);
  GetControlRect(2009, &group);
  // The margin right of the Panorama button is reused above and below the fan. In dialog units the
  // button ends at 174 and the group box at 184, so the inset is 10; with the button's bottom at
  // 146 and the box's at 226, the fan covers 116 to 174 across and 156 to 216 down.
  const int inset = std::max<int>(0, group.right - b.right);
  const RECT before = m_previewRect;
  m_previewRect = turn ? RECT{a.left, b.bottom + inset, b.right, std::max<LONG>(b.bottom + inset + 1, group.bottom - inset)}
                       : RECT{};
  // A fan no longer shown (or shown elsewhere) is cleared.
  if (!IsRectEmpty(&before) && !EqualRect(&before, &m_previewRect)) ::InvalidateRect(m_hWnd, &before, TRUE);
  RedrawPreview();
}

void CRenderSeriesDialog::StackRows() {
  const auto& rows = Rows();
  // Taken once, before any row has moved. Later calls compute from these places and not from the
  // current ones, so repeated layouts do not add up their shifts.
  if (m_rowPlaces.empty()) {
    // The template's places: each row keeps its own shape and moves as a whole.
    for (const auto& row : rows)
      for (int id : row) GetControlRect(id, &m_rowPlaces[id]);
  }
  // MapDialogRect converts the vertical gap to pixels for the dialog's font; the result is read
  // from gap.bottom.
  RECT gap{0, 0, 0, kRowGapUnits};
  ::MapDialogRect(m_hWnd, &gap);
  LONG top = INT_MAX;
  for (int id : rows.front()) top = std::min(top, m_rowPlaces[id].top);
  for (const auto& row : rows) {
    // The style bit is tested instead of IsWindowVisible, which also reports FALSE while the
    // dialog itself is still hidden, as during OnInitDialog. A skipped row leaves top unchanged
    // and so takes up no space.
    HWND first = ::GetDlgItem(m_hWnd, row.front());
    if (!first || !(::GetWindowLongPtrA(first, GWL_STYLE) & WS_VISIBLE)) continue;
    LONG rowTop = INT_MAX, rowBottom = INT_MIN;
    for (int id : row) rowTop = std::min(rowTop, m_rowPlaces[id].top), rowBottom = std::max(rowBottom, m_rowPlaces[id].bottom);
    // In dialog units: the views row spans 74 to 100, so the next shown row starts at 104. Angle X
    // has its template top there and gets shift 0; a row whose template top lay lower would get a
    // negative shift and move up.
    const LONG shift = top - rowTop;
    for (int id : row) {
      const RECT& place = m_rowPlaces[id];
      if (HWND control = ::GetDlgItem(m_hWnd, id))
        ::SetWindowPos(control, nullptr, place.left, place.top + shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    top = rowBottom + shift + gap.bottom;
  }
}

// Invalidates without erasing the background, which limits flicker while FanDragged calls this
// during a drag.
void CRenderSeriesDialog::RedrawPreview() {
  if (m_hWnd && !IsRectEmpty(&m_previewRect)) ::InvalidateRect(m_hWnd, &m_previewRect, FALSE);
}

// m_fan is what the fields edit, m_settings is what gets saved. Save and the series file see an
// edit only after this copy.
void CRenderSeriesDialog::CopyFan() {
  m_settings.numberProjections = m_fan.views;
  m_settings.firstAngle = m_fan.first;
  m_settings.differenceAngle = m_fan.difference;
}

// The view count decides whether Clear and Apply are enabled, so Layout is run when it changed;
// for an angle a repaint is enough.
void CRenderSeriesDialog::FanChanged(bool views) {
  RedrawPreview();
  if (views) Layout();
  Save();
}

bool CRenderSeriesDialog::Turning() const {
  return m_settings.mode == CRenderSeriesSettings::kTurnAroundX || m_settings.mode == CRenderSeriesSettings::kTurnAroundY;
}

// Also works without a window, since Layout then returns at once. The buttons are set here because
// a call from code, unlike a click, does not move the radio mark.
void CRenderSeriesDialog::SetMode(LONG mode) {
  if (mode == CRenderSeriesSettings::kTimeSeries && !m_timeSeries) return;
  m_settings.mode = mode;
  if (m_hWnd)
    for (int i = 0; i < 5; ++i) SetCheck(kModeButtons[i], i == mode ? BST_CHECKED : BST_UNCHECKED);
  Layout();
  Save();
  if (mode == CRenderSeriesSettings::kStartAndEnd) PostToOwner(kCodePositionChanged);
}

void CRenderSeriesDialog::RefreshPositionRows() {
  if (!m_hWnd) return;
  for (int id : {kSeriesAngleXEdit, kSeriesAngleYEdit, kSeriesAngleZEdit, kSeriesDistanceEdit}) RefreshBinding(id);
  // The distance edit is bound without its slider, so refreshing the binding does not move the
  // slider.
  PlaceDistanceSlider();
}

// Writes the fields' position into the view's properties and stores those as the start or end
// frame. Without a window, or with Start checked, the frame is 0.
void CRenderSeriesDialog::ApplyPosition() {
  if (!m_current) return;
  m_current->SetRotationAngles(m_angleX, m_angleY, m_angleZ);
  // Zoom is the reciprocal of the distance: 2 gives 0.5. The test keeps a zero or negative
  // distance out of the division; the angles are applied regardless.
  if (m_distance > 1e-20) {
    m_current->put_ProjectionDistance(m_distance);
    m_current->put_ProjectionZoom(1 / m_distance);
  }
  if (IRenderSeries* ends = m_settings.GetRenderSeries())
    ends->put_Frame(m_hWnd && GetCheck(kSeriesEnd) == BST_CHECKED ? 1 : 0, m_current);
}

// Takes over the position the view has now. The closing ApplyPosition stores it in the checked end
// and sets the zoom that belongs to the distance.
void CRenderSeriesDialog::ReadPosition() {
  if (!m_current) return;
  m_current->GetRotationAngles(&m_angleX, &m_angleY, &m_angleZ);
  m_current->get_ProjectionDistance(&m_distance);
  RefreshPositionRows();
  ApplyPosition();
}

void CRenderSeriesDialog::ResetStartAndEnd() {
  IRenderSeries* ends = m_settings.GetRenderSeries();
  if (!m_current || !ends) return;
  ends->put_Frame(1, m_current);
  ends->put_Frame(0, m_current);
}

// The frame is written into m_current itself, so the view's properties change along with the
// fields. The series is given m_current before it is asked for the frame. On false the bound
// angles and distance keep their old values.
bool CRenderSeriesDialog::ReadCurrent(IRenderSeries* series, LONG index, LONG flags) {
  if (!m_current || !series || FAILED(series->put_Properties(m_current)) ||
      FAILED(series->GetInterpolatedFrame(m_current, index, flags)))
    return false;
  m_current->GetRotationAngles(&m_angleX, &m_angleY, &m_angleZ);
  m_current->get_ProjectionDistance(&m_distance);
  RefreshPositionRows();
  return true;
}

void CRenderSeriesDialog::ShowStartOrEnd(bool end) {
  if (m_hWnd) {
    SetCheck(kSeriesStart, end ? BST_UNCHECKED : BST_CHECKED);
    SetCheck(kSeriesEnd, end ? BST_CHECKED : BST_UNCHECKED);
  }
  // The owner is told only if the frame was read, because otherwise the view's position has not
  // changed.
  if (ReadCurrent(m_settings.GetRenderSeries(), end ? 1 : 0, 0xE000)) PostToOwner(kCodePositionChanged);
}

void CRenderSeriesDialog::AddPosition() {
  IRenderSeries* list = m_settings.GetPositionSeries();
  LONG n = 0;
  // The list must grow before the frame is stored: with n = 3 the count becomes 4 and the new
  // position goes to index 3.
  if (!m_current || !list || FAILED(list->get_Count(&n)) || FAILED(list->put_Count(n + 1)) ||
      FAILED(list->put_Frame(n, m_current)))
    return;
  Layout();
  FillPositionList();
}

void CRenderSeriesDialog::InsertPosition() {
  IRenderSeries* list = m_settings.GetPositionSeries();
  LONG n = 0;
  if (!m_current || !list || FAILED(list->get_Count(&n)) || FAILED(list->put_Count(n + 1))) return;
  const LONG at = std::max(m_selected, 0);
  // Runs from the end down so that no frame is overwritten before it has moved. With n = 3 and at
  // = 1, frame 2 goes to 3 and frame 1 to 2, which frees index 1 for the current position.
  for (LONG i = n; i > at; --i) {
    IDispatch* before = nullptr;
    if (FAILED(list->get_Frame(i - 1, &before))) return;
    const HRESULT hr = list->put_Frame(i, before);
    // get_Frame hands over a reference; it is released before the result is tested so that the
    // early return does not leak it.
    before->Release();
    if (FAILED(hr)) return;
  }
  if (FAILED(list->put_Frame(at, m_current))) return;
  Layout();
  FillPositionList();
}

void CRenderSeriesDialog::DeletePosition() {
  IRenderSeries* list = m_settings.GetPositionSeries();
  LONG n = 0;
  if (m_selected < 0 || !list || FAILED(list->get_Count(&n)) || m_selected >= n) return;
  // Closes the gap from the front: with n = 4 and entry 1 selected, frame 2 goes to 1 and 3 to 2,
  // and the count then drops to 3.
  for (LONG i = m_selected; i + 1 < n; ++i) {
    IDispatch* next = nullptr;
    if (FAILED(list->get_Frame(i + 1, &next))) return;
    const HRESULT hr = list->put_Frame(i, next);
    next->Release();
    if (FAILED(hr)) return;
  }
  if (FAILED(list->put_Count(n - 1))) return;
  // The selection stays on the index, which now holds the following entry. If the last entry was
  // deleted there is none, and -1 disables Insert and Delete in the Layout below.
  if (m_selected >= n - 1) m_selected = -1;
  FillPositionList();
  Layout();
}

void CRenderSeriesDialog::ClearList() {
  IRenderSeries* list = m_settings.GetPositionSeries();
  if (!list || FAILED(list->put_Count(0))) return;
  m_selected = -1;
  Layout();
  FillPositionList();
}

// GetFlagWord passes the ticked options along with the entry's index, so the check boxes have a
// say in what is read. If reading fails, no code is posted.
void CRenderSeriesDialog::SelectEntry(int index) {
  m_selected = index;
  if (!ReadCurrent(m_settings.GetPositionSeries(), index, GetFlagWord())) return;
  Layout();
  PostToOwner(kCodeEntryLoaded);
  PostToOwner(kCodePositionChanged);
}

std::vector<std::string> CRenderSeriesDialog::PositionLines() {
  std::vector<std::string> lines;
  IRenderSeries* list = m_settings.GetPositionSeries();
  LONG n = 0;
  if (!list || FAILED(list->get_Count(&n))) return lines;
  for (LONG i = 0; i < n; ++i) {
    IDispatch* frame = nullptr;
    IRenderProperties* p = nullptr;
    if (FAILED(list->get_Frame(i, &frame))) break;
    const HRESULT queried = frame->QueryInterface(IID_PPV_ARGS(&p));
    // The queried interface holds its own reference, so the dispatch pointer can go whether or not
    // the query succeeded.
    frame->Release();
    if (FAILED(queried)) break;
    double x = 0, y = 0, z = 0, d = 0;
    p->GetRotationAngles(&x, &y, &z), p->get_ProjectionDistance(&d);
    p->Release();
    CSafeString line;
    // Angles are rounded to whole degrees: 12.4, -30, 0 and distance 1.5 give X: 12°, Y: -30°, Z:
    // 0° and D: 1.50. The tabs line up at the stops passed to the base constructor.
    line.Format("X: %.0lf°\tY: %.0lf°\tZ: %.0lf°\tD: %.2lf", x, y, z, d);
    lines.emplace_back(static_cast<const char*>(line));
  }
  return lines;
}

BOOL CRenderSeriesDialog::SaveFile(const char* path) {
  const RenderSeriesView view{m_fan.views, m_fan.first, m_fan.difference, m_channelCount, m_timeSeries};
  CopyFan();
  return CRenderSeriesFile::Save(path, m_settings, view);
}

BOOL CRenderSeriesDialog::LoadFile(const char* path) {
  // Carries data both ways: the channel count and time series flag go in, and the fan values come
  // back. A failed load returns before m_fan is touched.
  RenderSeriesView view{m_fan.views, m_fan.first, m_fan.difference, m_channelCount, m_timeSeries};
  if (!CRenderSeriesFile::Load(path, m_settings, view)) return FALSE;
  m_fan.views = view.numberProjections, m_fan.first = view.firstAngle, m_fan.difference = view.differenceAngle;
  CopyFan();
  if (m_hWnd) {
    for (int i = 0; i < 5; ++i) SetCheck(kModeButtons[i], i == m_settings.mode ? BST_CHECKED : BST_UNCHECKED);
    for (int f = 0; f < CRenderSeriesSettings::kFlagCount; ++f)
      SetCheck(kFlagChecks[f], m_settings.interpolate[f] ? BST_CHECKED : BST_UNCHECKED);
    for (int id : {kSeriesViewsEdit, kSeriesFirstAngleEdit, kSeriesDifferenceEdit}) RefreshBinding(id);
  }
  if (m_settings.mode == CRenderSeriesSettings::kStartAndEnd)
    ReadCurrent(m_settings.GetRenderSeries(), m_hWnd && GetCheck(kSeriesEnd) == BST_CHECKED ? 1 : 0, 0xE000);
  Layout();
  RedrawPreview();
  FillPositionList();
  PostToOwner(kCodeEntryLoaded);
  PostToOwner(kCodePositionChanged);
  return TRUE;
}

// The fan fields and the position fields take separate paths. In both the new value is stored
// first, so that Save writes it or the owner finds it in m_current when the posted code arrives.
void CRenderSeriesDialog::OnBoundValueChanged(int editId) {
  switch (editId) {
    case kSeriesViewsEdit:
    case kSeriesFirstAngleEdit:
    case kSeriesDifferenceEdit:
      CopyFan();
      RedrawPreview();
      Layout();
      Save();
      break;
    case kSeriesAngleXEdit:
    case kSeriesAngleYEdit:
    case kSeriesAngleZEdit:
    case kSeriesDistanceEdit:
      PlaceDistanceSlider();
      ApplyPosition();
      Save();
      PostToOwner(kCodePositionChanged);
      break;
    default:
      break;
  }
}

void CRenderSeriesDialog::LogRowMoved(double value) {
  // The value is a distance, not a slider position; 150 becomes 100. Since the change comes from
  // code, the edit is refreshed and the usual handling called by hand.
  m_distance = std::clamp(value, 0.1, 100.0);
  RefreshBinding(kSeriesDistanceEdit);
  OnBoundValueChanged(kSeriesDistanceEdit);
}

BOOL CRenderSeriesDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    for (int i = 0; i < 5; ++i)
      if (id == kModeButtons[i]) return SetMode(i), TRUE;
    for (int f = 0; f < CRenderSeriesSettings::kFlagCount; ++f)
      if (id == kFlagChecks[f]) {
        // The automatic check boxes have already switched when the click arrives, so all states
        // are simply read again.
        for (int g = 0; g < CRenderSeriesSettings::kFlagCount; ++g)
          m_settings.interpolate[g] = GetCheck(kFlagChecks[g]) == BST_CHECKED ? 1 : 0;
        Save();
        return TRUE;
      }
  }
  return CPositionSeriesDialog::OnCommand(wParam, lParam);
}

