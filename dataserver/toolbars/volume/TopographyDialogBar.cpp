/*
 * Runs a dialog bar of nine button groups and five slider-and-edit rows that steer a topography
 * view. Static tables fill the toolbars, stored settings preselect the buttons, and commands write
 * the choices back. The rows are bound to int members; CheckBoundValues compares these with
 * m_watched after commands and scrolling, so code that sets a bound value itself updates m_watched
 * too. UpdateControls decides which rows show, CalcLayout turns that into rectangles, WM_SIZE
 * applies them and WM_PAINT draws the labels by them. Toolbars, labels and rows are addressed by
 * fixed indexes, so their orders have to agree.
 */
#include "dataserver/toolbars/volume/TopographyDialogBar.h"

#include <algorithm>
#include <cmath>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/bars/TitledBarLayout.h"
#include "dataserver/toolbars/controls/LineWidthBitmap.h"
#include "platform/afx/Dialog.h"
#include "platform/base/Module.h"

IMPLEMENT_DYNCREATE(CTopographyDialogBar, CDialogBarWithPipes)

namespace {

// COLORREF keeps red in the lowest byte, so 0x00FFFF is yellow and 0x0000FF is red. The default
// "ProfileColor" of 255 is therefore the sixth entry. The 20 entries fill the 4 by 5 popup
// exactly.
constexpr COLORREF kProfileColors[20] = {0x00FFFF, 0x00C0C0, 0x00FF00, 0x00C000, 0x008000, 0x0000FF, 0x0000C0,
                                         0x000080, 0x800080, 0xFF00FF, 0xFFFF00, 0x808000, 0xFF0000, 0xC00000,
                                         0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
// Command ids by filter size index, parallel to kFilterItemTexts. They are not in ascending order,
// so a size is kept and selected by its index and not worked out from the id: index 4 is id 2939,
// "9 x 9".
const int kFilterItems[CTopographyDialogBar::kFilterSizes] = {2942, 2931, 2932, 2933, 2939, 2937, 2934, 2935, 2936, 2938};
const char* const kFilterItemTexts[CTopographyDialogBar::kFilterSizes] = {
    "Median", "3 x 3", "5 x 5", "7 x 7", "9 x 9", "11 x 11", "15 x 15", "25 x 25", "35 x 35", "45 x 45"};
// Same order as the toolbar arrays in CalcLayout and WindowProc; UpdateControls also relies on 7
// being "Table" and 8 "Profile".
const char* const kLabels[] = {"Channels", "Generate", "Threshold", "Filter", "Geometry", "Display", "Measure", "Table",
                               "Profile"};

// One row of the button table. The pointer to member names the toolbar the button goes into, so
// one loop in CreateToolButtons can fill all the groups, and the table order is the order within
// each group.
struct Button {
  CKqvToolbarControl CTopographyDialogBar::*toolbar;
  int id;
  const char* caption;
  int style, state;
  int picture;  // the bitmap resource (the line width and colour take their popup's image)
  bool pictureOnly = false;  // the caption stands in for a picture the module lacks
};
// The states here are the ones before stored settings are applied. "3D" starts pressed, and stays
// so when no display was stored; the table's Copy and Save start disabled until UpdateControls
// finds a profile table shown.
const Button kButtons[] = {
    {&CTopographyDialogBar::m_generate, kCmdTopoMaximum, "Maximum", kButtonRadio, kButtonEnabled | kButtonDown, 1247},
    {&CTopographyDialogBar::m_generate, kCmdTopoCenter, "Center", kButtonRadio, kButtonEnabled, 1225},
    {&CTopographyDialogBar::m_generate, kCmdTopoThresholdMethod, "First Thr.", kButtonRadio, kButtonEnabled, 1232},
    {&CTopographyDialogBar::m_threshold, kCmdTopoIntensity, "Intensity", 0, kButtonEnabled, 1254},
    {&CTopographyDialogBar::m_threshold, kCmdTopoHeight, "Height", 0, kButtonEnabled, 1256},
    {&CTopographyDialogBar::m_threshold, kCmdTopoAutoZ, "Auto Z", 0, kButtonEnabled, 1255},
    {&CTopographyDialogBar::m_filter, kCmdTopoFilterNone, "None", kButtonRadio, kButtonEnabled | kButtonDown, 1231},
    {&CTopographyDialogBar::m_filter, kCmdTopoFilterGauss, "Gauss3", kButtonRadio, kButtonEnabled, 1229},
    {&CTopographyDialogBar::m_filter, kCmdTopoFilterFft, "FFT", kButtonRadio, kButtonEnabled, 1229},
    {&CTopographyDialogBar::m_geometry, kCmdTopoInverse, "Inverse", kButtonToggle, kButtonEnabled, 1240},
    {&CTopographyDialogBar::m_geometry, kCmdTopoFit, "Fit", 0, kButtonEnabled, 1234},
    {&CTopographyDialogBar::m_geometry, kCmdTopoFillHoles, "Fill Holes", kButtonToggle, kButtonEnabled, 1291},
    {&CTopographyDialogBar::m_display, kCmdTopo2d, "2D", kButtonRadio, kButtonEnabled, 1009},
    {&CTopographyDialogBar::m_display, kCmdTopoIsoLines, "Iso-Lines", kButtonRadio, kButtonEnabled, 1243},
    {&CTopographyDialogBar::m_display, kCmdTopo3d, "3D", kButtonRadio, kButtonEnabled | kButtonDown, 1009},
    {&CTopographyDialogBar::m_measure, kCmdTopoDiagram, "Diagram", kButtonToggle, kButtonEnabled, 1228},
    {&CTopographyDialogBar::m_measure, kCmdTopoRoughness, "Roughn.", kButtonToggle, kButtonEnabled, 1249},
    {&CTopographyDialogBar::m_measure, kCmdTopoVolume, "Volume", kButtonToggle, kButtonEnabled, 1257},
    {&CTopographyDialogBar::m_profile, kCmdTopoHorizontal, "Horz.", kButtonRadio, kButtonEnabled | kButtonHidden, 1251, true},
    {&CTopographyDialogBar::m_profile, kCmdTopoVertical, "Vert.", kButtonRadio,
     kButtonEnabled | kButtonDown | kButtonHidden, 1252, true},
    {&CTopographyDialogBar::m_profile, 0, nullptr, kButtonSeparator, kButtonHidden, 0},
    {&CTopographyDialogBar::m_profile, kCmdTopoMoveLine, "Move", kButtonRadio, kButtonEnabled, 1157, true},
    {&CTopographyDialogBar::m_profile, kCmdTopoSetLine, "Set", kButtonRadio, kButtonEnabled, 1150, true},
    {&CTopographyDialogBar::m_profile, kCmdTopoLineWidth, "Width", 0, kButtonEnabled, 0},
    {&CTopographyDialogBar::m_profile, kCmdTopoMeasure, "Measure", kButtonToggle, kButtonEnabled, 1148, true},
    {&CTopographyDialogBar::m_profile, kCmdTopoEqualScaling, "Equal", kButtonToggle, kButtonEnabled, 1154, true},
    {&CTopographyDialogBar::m_profile, kCmdTopoColor, "Color", 0, kButtonEnabled, 0},
    {&CTopographyDialogBar::m_table, kCmdTopoShowTable, "Show", kButtonToggle, kButtonEnabled, 1253},
    {&CTopographyDialogBar::m_table, kCmdTopoCopyTable, "Copy", 0, 0, 1226},
    {&CTopographyDialogBar::m_table, kCmdTopoSaveTable, "Save", 0, 0, 1250},
};

// One popup entry. The sign of the picture selects its source: 1234 is a bitmap resource, -3 is a
// line three wide, and 0 means text alone.
struct Item {
  int id;
  const char* text;
  int picture = 0;
};

// A list item with its picture: the module's bitmap, or for a negative
// number the line of that width; without one the item keeps its text.
BOOL AddListItem(CKqvToolbarControl& toolbar, int button, const Item& item) {
  HBITMAP image = item.picture > 0   ? ::LoadBitmapA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(item.picture))
                  : item.picture < 0 ? LoadLineWidthPicture(-item.picture)
                                     : nullptr;
  // A line picture that loaded replaces the text; a resource bitmap is passed along with it.
  if (toolbar.AddPopupItemFromHandle(button, item.id, image, image && item.picture < 0 ? nullptr : item.text)) return TRUE;
  // The bitmap is still owned here when the toolbar refuses the item, so it is freed on this path
  // alone; after a success the toolbar has the handle.
  if (image) ::DeleteObject(image);
  return FALSE;
}

// Gives 0 by 0 when the bar has no window or the measuring fails, so a layout worked out too early
// gets small sizes and not undefined ones.
SIZE Measure(CWnd* bar, const char* text) {
  RECT r{};
  if (!bar || !bar->m_hWnd || !MeasureTextInWindow(text, bar, &r, nullptr, 0)) return SIZE{0, 0};
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// The rectangle starts out empty, so a CalcSize that writes nothing leaves a size of 0 by 0. Right
// and bottom are read as width and height, which takes the origin to be 0, 0.
SIZE ToolbarSize(CKqvToolbarControl& toolbar) {
  RECT need{};
  toolbar.CalcSize(&need);
  return SIZE{need.right, need.bottom};
}

}  // namespace

// The 17 slider stops of the profile distance, in ascending order as ProfileDistancePosition
// needs. The steps widen towards the end, so one slider covers 1 to 50 with fine control at the
// low end.
const double CTopographyDialogBar::kProfileDistances[17] = {1,  2,  3,  4,  5,  6,  7,  8, 9,
                                                             10, 12, 15, 20, 25, 30, 40, 50};

// The row order fixed here is used by number elsewhere: 0 and 1 belong to the 3D display, 2 and 3
// to the iso-lines, 4 to the profile position. The stored filter id is just remembered; Create
// presses its button through SetFilter once the windows exist.
CTopographyDialogBar::CTopographyDialogBar()
    : m_rows{Row(kTopoProfileDistanceEdit, 2927, "Profile Dist."), Row(kTopoFillLevelEdit, 2930, "Fill Level"),
             Row(kTopoIsoDistanceEdit, 2956, "Line Dist."), Row(kTopoIsoOffsetEdit, 2958, "Line Offset"),
             Row(kTopoPositionEdit, 2978, "Position")},
      m_isoDistance(GetProfileLong(kSection, "IsoLinesDistance", 128, 0, 255)),
      m_isoOffset(GetProfileLong(kSection, "IsoLinesOffset", 0, 0, 255)),
      // Every size of the list is kept, 45 x 45 (index 9) among them.
      m_filterSize(GetProfileLong(kFlags, "GaussFilter", 0, 0, kFilterSizes - 1)),
      m_filterId(GetProfileLong(kFlags, "Filter", kCmdTopoFilterNone, -0x7FFFFFFF, 0x7FFFFFFF)) {
  // Makes this bar the converter between slider positions and values, through ControlToValue and
  // ValueToControl.
  m_helper.SetValueConversion(this);
}

CTopographyDialogBar::~CTopographyDialogBar() {
  // The helper was given a pointer to this bar, so it is withdrawn before the controls and the bar
  // go away.
  m_helper.SetValueConversion(nullptr);
  for (CKqvToolbarControl* t :
       {&m_channels, &m_generate, &m_threshold, &m_filter, &m_geometry, &m_display, &m_measure, &m_table, &m_profile})
    t->DestroyWindow();
  for (Row& r : m_rows) {
    r.editControl.DestroyWindow();
    r.sliderControl.DestroyWindow();
  }
}

// ---- the profile-distance slider ------------------------------------------------

int CTopographyDialogBar::ProfileDistancePosition(double v) {
  // Finds the nearest stop by comparing with the midpoints between neighbours, a tie going to the
  // lower one. For 13 the midpoint of 12 and 15 is 13.5, so the result is index 10, the stop 12.
  // Anything up to 1.5, zero included, gives index 0.
  for (int i = 0; i < 16; ++i)
    if (v <= (kProfileDistances[i] + kProfileDistances[i + 1]) / 2) return i;
  // Reached above 45, the midpoint of the last two stops.
  return 16;
}

// The clamp keeps the index inside the 17 entries: -1 gives 1 and 20 gives 50.
double CTopographyDialogBar::ProfileDistanceAt(int p) { return kProfileDistances[std::clamp(p, 0, 16)]; }

// 2927 is the number given to the profile distance row in the constructor; its slider moves over
// indexes and not over distances. Position 12 becomes the distance 20. The other sliders pass
// their position through unchanged.
double CTopographyDialogBar::ControlToValue(int controlId, double position) {
  return controlId == 2927 ? ProfileDistanceAt(static_cast<int>(std::lround(position))) : position;
}

// The way back: the distance 20 becomes position 12. A distance typed between two stops keeps its
// value, and the slider goes to the nearest stop.
double CTopographyDialogBar::ValueToControl(int controlId, double value) {
  return controlId == 2927 ? ProfileDistancePosition(value) : value;
}

// ---- buttons --------------------------------------------------------------------

std::string CTopographyDialogBar::FilterText(int k) {
  // Averages start at index 4, hence the subtraction below: index 5 reads entry 1 and gives
  // "Aver.11".
  static const int kAverages[] = {9, 11, 15, 25, 35, 45};
  char text[32];
  if (k <= 0) return "Median";
  // Indexes 1 to 3 are the Gauss kernels, with width 2k + 1: index 2 gives "Gauss5".
  if (k <= 3) std::snprintf(text, sizeof text, "Gauss%ld", static_cast<long>(2 * k + 1));
  else std::snprintf(text, sizeof text, "Aver.%ld", static_cast<long>(kAverages[std::min(k, 9) - 4]));
  return text;
}

// Rebuilds the fit popup for the current line mode. A single line offers no fit, plane and
// cylinder; otherwise both tilts and the sphere are added.
void CTopographyDialogBar::BuildFitList() {
  // Read before the list is cleared, since the selection is carried over by id into the new list.
  const int previous = m_geometry.GetPopupSelectedId(kCmdTopoFit);
  m_geometry.ClearPopupItems(kCmdTopoFit);
  std::vector<Item> items = {{kCmdTopoNoFit, "No fit", 1234}, {kCmdTopoPlane, "Plane", 1235}};
  if (!m_singleLine) items.push_back({kCmdTopoManualTilt, "Manu Tilt", 1246}), items.push_back({kCmdTopoThreePointTilt, "3 pt Tilt", 1292});
  items.push_back({kCmdTopoCylinder, "Cylinder", 1233});
  if (!m_singleLine) items.push_back({kCmdTopoSphere, "Sphere", 1236});
  for (const Item& i : items) AddListItem(m_geometry, kCmdTopoFit, i);
  m_geometry.SetPopupBorder(kCmdTopoFit, 8);
  m_geometry.SetPopupLayout(kCmdTopoFit, 1, 4, FALSE);
  m_geometry.SetPopupUpdatesImage(kCmdTopoFit, TRUE);
  int keep = previous;
  // A choice that the short list lacks, or no choice at all, falls back to "No fit". With the full
  // list a missing choice stays missing, and CreateToolButtons settles it after reading the stored
  // fit.
  if (m_singleLine && (previous == 0 || previous == kCmdTopoSphere || previous == kCmdTopoManualTilt ||
                       previous == kCmdTopoThreePointTilt))
    keep = kCmdTopoNoFit;
  if (keep) m_geometry.SelectPopupItemById(kCmdTopoFit, keep);
}

// Rebuilds the 3D popup in the same way as BuildFitList: a single line has no grid and no filled
// surface, so "Profiles" and "Shaded" remain.
void CTopographyDialogBar::Build3dList() {
  const int previous = m_display.GetPopupSelectedId(kCmdTopo3d);
  m_display.ClearPopupItems(kCmdTopo3d);
  std::vector<Item> items = {{kCmdTopoProfiles, "Profiles", 1009}};
  if (!m_singleLine) items.push_back({kCmdTopoGrid, "Grid", 1008}), items.push_back({kCmdTopoFilled, "Filled", 1007});
  items.push_back({kCmdTopoShaded, "Shaded", 1010});
  for (const Item& i : items) AddListItem(m_display, kCmdTopo3d, i);
  m_display.SetPopupBorder(kCmdTopo3d, 8);
  m_display.SetPopupUpdatesImage(kCmdTopo3d, TRUE);
  m_display.SetPopupLayout(kCmdTopo3d, 1, 3, FALSE);
  int keep = previous;
  if (m_singleLine && (previous == kCmdTopoGrid || previous == kCmdTopoFilled)) {
    keep = kCmdTopoProfiles;
    // The replaced style belonged to the 3D button, so that button is pressed along with the
    // change to "Profiles".
    m_display.PressButton(kCmdTopo3d, TRUE);
  }
  if (keep) m_display.SelectPopupItemById(kCmdTopo3d, keep);
}

// Fills the toolbars from the tables, then applies the stored settings. The order matters: buttons
// come before their popups, popups before the selections, and a selection by id or index needs its
// item to be there. Returns FALSE as soon as a button or one of the fixed list items cannot be
// added.
BOOL CTopographyDialogBar::CreateToolButtons() {
  for (CKqvToolbarControl* t :
       {&m_channels, &m_generate, &m_threshold, &m_filter, &m_geometry, &m_display, &m_measure, &m_table, &m_profile})
    t->RemoveAllButtons();
  // A picture the module lacks leaves the button its caption alone.
  for (const Button& b : kButtons) {
    // Resolves the member pointer of the table row to this bar's own toolbar.
    CKqvToolbarControl& toolbar = this->*b.toolbar;
    if (b.pictureOnly) {
      if (!toolbar.AddPictureButton(b.id, b.picture, b.caption, b.style, b.state)) return FALSE;
      continue;
    }
    if (!toolbar.AddButtonFromHandle(b.id, nullptr, b.caption, b.style, b.state)) return FALSE;
    toolbar.SetButtonBitmapFromResource(b.id, b.picture);
  }
  // A popup list and its look. The image and text flags tell whether choosing an item also changes
  // the picture or the caption of the button that opens the popup.
  struct List {
    CKqvToolbarControl CTopographyDialogBar::*toolbar;
    int button;
    std::vector<Item> items;
    int border, rows, columns;
    bool image, text;
  };
  const List lists[] = {
      {&CTopographyDialogBar::m_generate, kCmdTopoThresholdMethod,
       {{kCmdTopoThresholdMethod, "First Thr.", 1232}, {kCmdTopoLastThreshold, "Last Thr.", 1245},
        {kCmdTopoFirstMaximum, "First Max", 1293}, {kCmdTopoLastMaximum, "Last Max.", 1294}},
       8, 1, 2, true, true},
      {&CTopographyDialogBar::m_display, kCmdTopo2d,
       {{kCmdTopo2dIntensity, "Intensity", 1239}, {kCmdTopo2dHeight, "Height", 1258}, {kCmdTopo2dGradient, "Gradient", 1237}},
       8, 1, 3,
       true, false},
      {&CTopographyDialogBar::m_display, kCmdTopoIsoLines,
       {{kCmdTopoIsoIntensity, "Intensity", 1242}, {kCmdTopoIsoHeight, "Height", 1244}, {kCmdTopoIsoBlack, "Black", 1241}},
       8, 1, 3,
       true, false},
      {&CTopographyDialogBar::m_measure, kCmdTopoDiagram,
       {{kCmdTopoDiagramNone, "Diagram", 1228}, {kCmdTopoProfileDiagram, "Profile", 1248},
        {kCmdTopoZHistogram, "z Histo", 1259}, {kCmdTopoCurveOfTp, "Curve of tp", 1227},
        {kCmdTopoGradientHistogram, "Grad. Histo", 1238}},
       8, 1, 5, true, false},
      {&CTopographyDialogBar::m_profile, kCmdTopoLineWidth,
       {{2966, "1", -1}, {2967, "2", -2}, {2968, "3", -3}, {2969, "4", -4}, {2970, "5", -5}, {2971, "6", -6}}, 4, 2, 3,
       true, false},
  };
  // The lists that do not depend on the line mode; the fit and 3D lists are built by their own
  // methods, because SetSingleLineMode has to repeat them.
  for (const List& l : lists) {
    CKqvToolbarControl& t = this->*l.toolbar;
    for (const Item& i : l.items)
      if (!AddListItem(t, l.button, i)) return FALSE;
    t.SetPopupBorder(l.button, l.border);
    t.SetPopupLayout(l.button, l.rows, l.columns, FALSE);
    t.SetPopupUpdatesImage(l.button, l.image);
    t.SetPopupUpdatesText(l.button, l.text);
  }
  m_generate.SetPopupMinCellSize(kCmdTopoThresholdMethod, 50, 35);
  for (int i = 0; i < kFilterSizes; ++i)
    if (!m_filter.AddPopupItemFromHandle(kCmdTopoFilterGauss, kFilterItems[i], nullptr, kFilterItemTexts[i]))
      return FALSE;
  m_filter.SetPopupBorder(kCmdTopoFilterGauss, 8);
  m_filter.SetPopupMinCellSize(kCmdTopoFilterGauss, 50, 35);
  m_filter.SetPopupLayout(kCmdTopoFilterGauss, 2, 4, FALSE);
  // The colour items share the button's command id, so they are told apart by value; the stored
  // colour is accordingly selected by value further down.
  for (COLORREF c : kProfileColors)
    if (!m_profile.AddPopupColorItem(kCmdTopoColor, kCmdTopoColor, 20, 20, c, FALSE)) return FALSE;
  m_profile.SetPopupBorder(kCmdTopoColor, 4);
  m_profile.SetPopupLayout(kCmdTopoColor, 4, 5, FALSE);
  m_profile.SetPopupUpdatesImage(kCmdTopoColor, TRUE);
  BuildFitList();
  Build3dList();

  // The stored choices.
  const int display = GetProfileLong(kFlags, "Display", 0, -0x7FFFFFFF, 0x7FFFFFFF);
  // Only the three display ids are accepted. With nothing stored the value is 0, and the 3D button
  // from the table stays pressed.
  if (display == kCmdTopo2d || display == kCmdTopoIsoLines || display == kCmdTopo3d) m_display.PressButton(display, TRUE);
  SetInverse(GetProfileLong(kFlags, "Inverse", 0, 0, 1) != 0);
  // Hole filling comes back as the inverse surface does.
  SetFillHoles(GetProfileLong(kFlags, "FillHoles", 0, 0, 1) != 0);
  // Indexed by the stored mode minus 2, the reverse of GetGenerateMode. A stored 4 reads entry 2,
  // the first maximum, and GetGenerateMode gives 4 again for it.
  static const int kMethods[] = {kCmdTopoThresholdMethod, kCmdTopoLastThreshold, kCmdTopoFirstMaximum,
                                 kCmdTopoLastMaximum};
  const int generate = GetProfileLong(kFlags, "GenerateMode", 0, 0, 5);
  if (generate == 0) SelectGenerateMaximum();
  else if (generate == 1) SelectGenerateCenter();
  else SelectGenerateMethod(kMethods[generate - 2]);
  m_geometry.SelectPopupItemById(kCmdTopoFit, GetProfileLong(kFlags, "Fit", kCmdTopoNoFit, -0x7FFFFFFF, 0x7FFFFFFF));
  m_display.SelectPopupItemById(kCmdTopo3d, GetProfileLong(kFlags, "Display3D", kCmdTopoProfiles, -0x7FFFFFFF, 0x7FFFFFFF));
  m_display.SelectPopupItemById(kCmdTopo2d, GetProfileLong(kFlags, "Display2D", kCmdTopo2dIntensity, -0x7FFFFFFF, 0x7FFFFFFF));
  m_display.SelectPopupItemById(kCmdTopoIsoLines,
                                GetProfileLong(kFlags, "DisplayIso", kCmdTopoIsoHeight, -0x7FFFFFFF, 0x7FFFFFFF));
  // The stored number is the popup index, one less than the width: the default 3 selects the line
  // of width 4.
  m_profile.SelectPopupItemByIndex(kCmdTopoLineWidth, GetProfileLong(kFlags, "ProfileLineWidth", 3, 0, 5));
  m_profile.SelectPopupItemByValue(kCmdTopoColor, GetProfileLong(kFlags, "ProfileColor", 255, 0, 0xFFFFFF));
  for (int id : {kCmdTopoLineWidth, kCmdTopoColor}) m_profile.ShowPictureAlone(id);
  const int fit = FitItem();
  // Neither tilt is taken over from the stored settings; both go back to no fit, as does a fit
  // that left nothing selected.
  if (fit == 0 || fit == kCmdTopoManualTilt || fit == kCmdTopoThreePointTilt) SetFitNone();
  // An id that is not in the list can leave the popup without a selection, and GetDisplayItem
  // would then report 0. These three lines put the defaults back.
  if (!m_display.GetPopupSelectedId(kCmdTopo3d)) m_display.SelectPopupItemById(kCmdTopo3d, kCmdTopoProfiles);
  if (!m_display.GetPopupSelectedId(kCmdTopo2d)) m_display.SelectPopupItemById(kCmdTopo2d, kCmdTopo2dIntensity);
  if (!m_display.GetPopupSelectedId(kCmdTopoIsoLines)) m_display.SelectPopupItemById(kCmdTopoIsoLines, kCmdTopoIsoHeight);
  m_filter.SelectPopupItemByIndex(kCmdTopoFilterGauss, m_filterSize);
  m_profileDistance = GetProfileLong(kFlags, "ProfileWidth", 1, 0, 50);
  ApplyFilterText();
  return TRUE;
}

// Creates the toolbar windows and the five bound rows, then brings the ranges, the filter and the
// visible rows into line with the current values. Any failed window or binding ends it with FALSE.
BOOL CTopographyDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  struct Layout {
    CKqvToolbarControl* toolbar;
    int rows, columns;
    BOOL vertical;
  };
  for (const Layout& l : {Layout{&m_channels, 4, 4, FALSE}, Layout{&m_generate, 1, 3, FALSE},
                          Layout{&m_threshold, 1, 3, FALSE}, Layout{&m_filter, 1, 3, FALSE},
                          Layout{&m_display, 1, 3, FALSE}, Layout{&m_measure, 1, 3, FALSE},
                          Layout{&m_table, 1, 3, TRUE}, Layout{&m_geometry, 1, 3, TRUE},
                          Layout{&m_profile, 2, 3, FALSE}})
    if (!l.toolbar->CreateInWindow(this, nullptr, 0, nullptr) || !l.toolbar->SetLayout(l.rows, l.columns, l.vertical))
      return FALSE;
  // The entries follow m_rows, and CheckBoundValues repeats the same order. The helper receives
  // the addresses of the members, so the rows work on the bar's own values.
  int* values[5] = {&m_profileDistance, &m_fillLevel, &m_isoDistance, &m_isoOffset, &m_position};
  const int minimum[5] = {0, 0, 1, 0, 0}, maximum[5] = {m_profileDistanceMax, 255, 255, 255, 255};
  for (int i = 0; i < 5; ++i) {
    Row& r = m_rows[i];
    if (!m_helper.CreateSlider(&r.sliderControl, r.slider, TBS_HORZ | TBS_NOTICKS, 0, 0, 0) ||
        !m_helper.CreateNumericEdit(&r.editControl, r.edit, ES_CENTER, WS_EX_CLIENTEDGE) ||
        !m_helper.AddIntControl(values[i], r.edit, r.slider, 0, 1, 1, minimum[i], maximum[i], 1, 10))
      return FALSE;
    // Starts the comparison from the present value, so the first CheckBoundValues does not report
    // rows that nobody touched.
    m_watched[i] = *values[i];
  }
  // CalcLayout reads the title's size, so it is measured before UpdateControls asks for a layout
  // at the end.
  if (!m_title.Measure(this)) return FALSE;
  SetFilter(m_filterId);
  // The maximum goes first, because SetProfileDistance clamps to it.
  SetProfileDistanceMax(m_profileDistanceMax);
  SetProfileDistance(m_profileDistance);
  CImageDataStore* store = nullptr;
  if (m_channelCount == 0 && ImageDataPipe().GetMainImageStore(reinterpret_cast<LinkWord>(&store)) && store)
    SetChannels(static_cast<int>(store->GetGeometry().m_nChannels));
  SetZExtent(m_zExtent);
  UpdateControls();
  return TRUE;
}

// ---- the view's operations ------------------------------------------------------

void CTopographyDialogBar::ChannelRule() {
  const int down = m_channels.GetGroupDownIndex(kCmdTopoChannel);
  const int channel = down < 0 || down >= m_channelCount ? 0 : down;
  // Ends the call when nothing changed, so pressing the same channel again posts nothing.
  if (channel == m_channel) return;
  m_channel = channel;
  Post(kCmdTopoChannel);
}

// Rebuilds the channel buttons with the names from the colour table. Below two channels no buttons
// are made, and CalcLayout leaves the group out. Without a colour table it returns 0 and the bar
// stays as it was.
int CTopographyDialogBar::SetChannels(int count) {
  CChannelColorTable* table = nullptr;
  if (!ImageDataPipe().GetChannelColorTable(reinterpret_cast<LinkWord>(&table)) || !table) return 0;
  m_channels.RemoveAllButtons();
  int ok = 1;
  for (int i = 0; count >= 2 && i < count && ok; ++i) {
    CSafeString name;
    table->GetChannelName(name, i);
    // A failure is kept in ok and ends the loop, without leaving the method, so the table below is
    // still released. All buttons share one id and are told apart by position.
    ok = m_channels.AddButtonFromHandle(kCmdTopoChannel, nullptr, name, kButtonRadio, kButtonEnabled) ? 1 : 0;
  }
  table->DropUse();
  m_channelCount = count;
  // The new count has to be set before this, as ChannelRule checks the index against it. The
  // buttons were just added unpressed, so the button for the resulting channel is pressed next.
  ChannelRule();
  if (count >= 2) m_channels.PressButtonAt(m_channel, TRUE);
  if (m_hWnd) RepeatLayout();
  return ok;
}

// Switches between a surface and a single line, which has no 2D or iso-line display. m_singleLine
// is set first because both list builders read it.
void CTopographyDialogBar::SetSingleLineMode(BOOL on) {
  m_singleLine = on;
  m_display.EnableButton(kCmdTopo2d, !on);
  m_display.EnableButton(kCmdTopoIsoLines, !on);
  BuildFitList();
  Build3dList();
}

// Blocks or frees the three generate methods together with the intensity threshold; the height and
// Auto Z buttons keep their state.
void CTopographyDialogBar::EnableGenerate(BOOL on) {
  for (int id : {kCmdTopoMaximum, kCmdTopoCenter, kCmdTopoThresholdMethod}) m_generate.EnableButton(id, on);
  m_threshold.EnableButton(kCmdTopoIntensity, on);
}

void CTopographyDialogBar::SetProfileDistanceMax(int maximum) {
  m_profileDistanceMax = maximum;
  if (m_hWnd) m_helper.SetBindingRange(this, kTopoProfileDistanceEdit, 0, maximum);
}

// Keeps the distance between 0 and the maximum; the inner std::max guards std::clamp against an
// upper bound below the lower one, which is undefined.
void CTopographyDialogBar::SetProfileDistance(int distance) {
  m_profileDistance = std::clamp(distance, 0, std::max(m_profileDistanceMax, 0));
  // The clamped value is what gets stored. A stored 50 with a maximum of 30 becomes 30 in the
  // settings as well, already during Create, which calls this.
  WriteProfileLong(kFlags, "ProfileWidth", m_profileDistance);
  // The value is stored above, so it is marked as seen and CheckBoundValues does not store it
  // again.
  m_watched[0] = m_profileDistance;
  if (m_hWnd) m_helper.RefreshBinding(this, kTopoProfileDistanceEdit);
}

void CTopographyDialogBar::SetLowThreshold(int level) {
  m_lowerThreshold = level;
  // Keeps the lower threshold at or below the upper one by pushing the other along: thresholds 50
  // and 150 with a new lower level of 200 become 200 and 200.
  m_upperThreshold = std::max(m_upperThreshold, level);
  SetZExtent(m_zExtent);
}

void CTopographyDialogBar::SetHighThreshold(int level) {
  m_upperThreshold = level;
  m_lowerThreshold = std::min(m_lowerThreshold, level);
  // The span between the thresholds is part of the fill level's display factor, so that factor is
  // worked out anew.
  SetZExtent(m_zExtent);
}

// Sets how the 0 to 255 values of the height rows read in µm, from an extent in metres.
void CTopographyDialogBar::SetZExtent(double extent) {
  m_zExtent = extent;
  if (!m_hWnd) return;
  // 65025 is 255 times 255: one factor turns the threshold span into a share of the extent, the
  // other does so for the fill level. With an extent of 10 µm and thresholds 50 and 101, level 255
  // stands for 10 * 51 / 255 = 2 µm.
  m_helper.SetDisplayFactor(this, kTopoFillLevelEdit, (m_upperThreshold - m_lowerThreshold) * extent * 1e6 / 65025);
  m_helper.SetDisplayFactor(this, kTopoIsoDistanceEdit, extent * 1e6 / 255);
  m_helper.SetDisplayFactor(this, kTopoIsoOffsetEdit, extent * 1e6 / 255);
  m_helper.RefreshBinding(this, kTopoFillLevelEdit);
}

// Gives the popup item of whichever display button is pressed, for instance the grid under 3D, or
// 0 when none of the three is pressed.
int CTopographyDialogBar::GetDisplayItem() {
  const int down = m_display.GetGroupDownId(kCmdTopo3d);
  return down ? m_display.GetPopupSelectedId(down) : 0;
}

// The median is an item of the Gauss button's popup and has no button of its own, so it has to be
// told from Gauss by the selected item.
int CTopographyDialogBar::GetFilter() {
  const int down = m_filter.GetGroupDownId(kCmdTopoFilterNone);
  if (down == kCmdTopoFilterGauss && m_filter.GetPopupSelectedId(kCmdTopoFilterGauss) == kCmdTopoFilterMedian)
    return kCmdTopoFilterMedian;
  return down;
}

// The reverse of GetFilter: the median presses the Gauss button and selects index 0. For the other
// filters the size already chosen remains.
void CTopographyDialogBar::SetFilter(int filter) {
  m_filterId = filter;
  m_filter.PressButton(filter == kCmdTopoFilterMedian ? kCmdTopoFilterGauss : filter, TRUE);
  if (filter == kCmdTopoFilterMedian) SetFilterSize(-1);
}

void CTopographyDialogBar::SetFilterSize(int sizeMinusOne) {
  // The argument is one less than the list index, so -1 is the median, 0 is "3 x 3" and 8 is "45 x
  // 45"; 20 is held at index 9.
  m_filterSize = std::clamp(sizeMinusOne + 1, 0, kFilterSizes - 1);
  m_filter.SelectPopupItemByIndex(kCmdTopoFilterGauss, m_filterSize);
  ApplyFilterText();
}

// Shows the selected size on the Gauss button itself, and so has to follow every change of
// m_filterSize.
void CTopographyDialogBar::ApplyFilterText() {
  m_filter.SetButtonText(kCmdTopoFilterGauss, FilterText(m_filterSize).c_str());
  // The median has a picture of its own; the Gauss and average sizes share one.
  m_filter.SetButtonBitmapFromResource(kCmdTopoFilterGauss, m_filterSize == 0 ? 1230 : 1229);
}

void CTopographyDialogBar::OnFilterCommand() {
  m_filterId = GetFilter();
  WriteProfileLong(kFlags, "Filter", m_filterId);
  if (m_filterId == kCmdTopoFilterGauss || m_filterId == kCmdTopoFilterMedian) {
    // An index below 0, with nothing selected, is taken as the median entry.
    m_filterSize = std::max(m_filter.GetPopupSelectedIndex(kCmdTopoFilterGauss), 0);
    WriteProfileLong(kFlags, "GaussFilter", m_filterSize);
    ApplyFilterText();
  }
  // Roughness is blocked for Gauss-button sizes from index 5 on, which is "11 x 11" and larger; "9
  // x 9" still allows it. Another filter frees the button again, whatever size is remembered.
  m_measure.EnableButton(kCmdTopoRoughness, !(m_filterId == kCmdTopoFilterGauss && m_filterSize > 4));
}

void CTopographyDialogBar::SetTiltActive(BOOL on) {
  m_tiltActive = on;
  if (!on) SetFitNone();
}

// The button has to be pressed as well as the item selected, because IsGenerateMethod asks for
// both.
void CTopographyDialogBar::SelectGenerateMethod(int item) {
  m_generate.PressButton(kCmdTopoThresholdMethod, TRUE);
  m_generate.SelectPopupItemById(kCmdTopoThresholdMethod, item);
}

// The first popup item has the same id as the button that opens the popup, so the id alone cannot
// tell whether a method is in force.
bool CTopographyDialogBar::IsGenerateMethod(int item) {
  return m_generate.IsButtonDown(kCmdTopoThresholdMethod) &&
         m_generate.GetPopupSelectedId(kCmdTopoThresholdMethod) == item;
}

// The number kept under "GenerateMode": 0 maximum, 1 center, 2 and 3 first and last threshold, 4
// and 5 first and last maximum. CreateToolButtons decodes the same numbers, so both have to change
// together.
int CTopographyDialogBar::GetGenerateMode() {
  if (IsGenerateMethod(kCmdTopoLastMaximum)) return 5;
  if (IsGenerateMethod(kCmdTopoFirstMaximum)) return 4;
  if (IsGenerateMethod(kCmdTopoLastThreshold)) return 3;
  if (IsGenerateMethod(kCmdTopoThresholdMethod)) return 2;
  return IsGenerateCenter() ? 1 : 0;
}

// Takes over a new number of rows for the horizontal profile. The position is corrected even when
// the vertical direction is active, but the shared position row, its range and the posted command
// are touched only while "Horz." is pressed.
void CTopographyDialogBar::SetHorizontalProfileLimit(int rows) {
  if (rows == m_horizontalLimit) return;
  m_horizontalLimit = rows;
  // A position not yet set starts in the middle, for example 240 of 480. An existing one is held
  // inside the limit: 600 with 480 rows becomes 480.
  if (m_horizontalPosition <= 0) m_horizontalPosition = rows / 2;
  // The minimum is applied first and the 1 last, so a limit of 0 or 1 still gives position 1.
  m_horizontalPosition = std::max(std::min(m_horizontalPosition, rows), 1);
  if (!m_profile.IsButtonDown(kCmdTopoHorizontal)) return;
  // The range is set before the refresh, so that the row shows the new position against its new
  // limit.
  if (m_hWnd) m_helper.SetBindingRange(this, kTopoPositionEdit, 1, rows);
  m_position = m_horizontalPosition;
  if (m_hWnd) m_helper.RefreshBinding(this, kTopoPositionEdit);
  // Marked as seen, since the command for this change is posted by the next line.
  m_watched[4] = m_position;
  Post(kTopoPositionEdit);
}

// The counterpart for columns, with its own limit and remembered position; the shared row follows
// while "Vert." is pressed.
void CTopographyDialogBar::SetVerticalProfileLimit(int columns) {
  if (columns == m_verticalLimit) return;
  m_verticalLimit = columns;
  if (m_verticalPosition <= 0) m_verticalPosition = columns / 2;
  m_verticalPosition = std::max(std::min(m_verticalPosition, columns), 1);
  if (!m_profile.IsButtonDown(kCmdTopoVertical)) return;
  if (m_hWnd) m_helper.SetBindingRange(this, kTopoPositionEdit, 1, columns);
  m_position = m_verticalPosition;
  if (m_hWnd) m_helper.RefreshBinding(this, kTopoPositionEdit);
  m_watched[4] = m_position;
  Post(kTopoPositionEdit);
}

// Loads the position row from the direction that is pressed. The two directions share one row but
// remember their positions separately, so switching from row 240 to columns and back returns to
// 240. Unlike the limit setters it posts no command.
void CTopographyDialogBar::ProfileDirectionRule() {
  if (!IsProfileDiagram()) return;
  struct Direction {
    int button;
    int* position;
    int limit;
  };
  for (const Direction& d : {Direction{kCmdTopoHorizontal, &m_horizontalPosition, m_horizontalLimit},
                             Direction{kCmdTopoVertical, &m_verticalPosition, m_verticalLimit}}) {
    if (!m_profile.IsButtonDown(d.button)) continue;
    if (*d.position <= 0) *d.position = d.limit / 2;
    *d.position = std::max(std::min(*d.position, d.limit), 1);
    if (m_hWnd) m_helper.SetBindingRange(this, kTopoPositionEdit, 1, d.limit);
    m_position = *d.position;
    // The position came from the direction's own member, so CheckBoundValues need not copy it
    // back.
    m_watched[4] = m_position;
    if (m_hWnd) m_helper.RefreshBinding(this, kTopoPositionEdit);
  }
}

// Raises both line mode buttons, so that neither moving nor setting a line remains active.
void CTopographyDialogBar::ReleaseLineModes() {
  m_profile.PressButton(kCmdTopoMoveLine, FALSE);
  m_profile.PressButton(kCmdTopoSetLine, FALSE);
}

// Widths count from 1 and popup indexes from 0; SetProfileLineWidth makes the opposite step and
// holds the width between 1 and 6, so 9 selects index 5.
int CTopographyDialogBar::GetProfileLineWidth() { return m_profile.GetPopupSelectedIndex(kCmdTopoLineWidth) + 1; }

void CTopographyDialogBar::SetProfileLineWidth(int width) {
  m_profile.SelectPopupItemByIndex(kCmdTopoLineWidth, std::clamp(width, 1, 6) - 1);
}

// Derives everything that depends on the display and the diagram: which rows are shown, which
// buttons are enabled or visible, and the diagram caption. The layout comes last because
// CalcLayout reads the shown flags and the toolbar sizes set here.
void CTopographyDialogBar::UpdateControls() {
  const int display = m_display.GetGroupDownId(kCmdTopo3d), item = GetDisplayItem();
  const bool three = display == kCmdTopo3d, iso = display == kCmdTopoIsoLines, profile = IsProfileDiagram();
  m_rows[0].shown = m_rows[1].shown = three;
  m_rows[2].shown = m_rows[3].shown = iso;
  m_rows[4].shown = three && profile;
  // The order has to match m_shownStates, which keeps the previous result: the 3D rows, the
  // iso-line rows, the table and profile groups, the position row.
  const bool states[4] = {three, iso, profile, three && profile};
  if (m_hWnd) {
    // The labels of rows and toolbars whose condition changed: cleared
    // where they stood, painted where they come.
    if (states[0] != m_shownStates[0])
      for (int i : {0, 1}) InvalidateRect(&m_rows[i].labelRect, TRUE);
    if (states[1] != m_shownStates[1])
      for (int i : {2, 3}) InvalidateRect(&m_rows[i].labelRect, TRUE);
    if (states[2] != m_shownStates[2])
      for (int i : {7, 8}) InvalidateRect(&m_labelRects[i], TRUE);
    if (states[3] != m_shownStates[3]) InvalidateRect(&m_rows[4].labelRect, TRUE);
  }
  std::copy(std::begin(states), std::end(states), m_shownStates);
  if (m_hWnd) {
    // The grid does without the fill level and the filled surface without the profile distance;
    // the row stays in place with its controls disabled.
    m_rows[1].editControl.EnableWindow(item != kCmdTopoGrid);
    m_rows[1].sliderControl.EnableWindow(item != kCmdTopoGrid);
    m_rows[0].editControl.EnableWindow(item != kCmdTopoFilled);
    m_rows[0].sliderControl.EnableWindow(item != kCmdTopoFilled);
  }
  m_table.EnableButton(kCmdTopoShowTable, profile);
  // Copy and Save need both a profile diagram and the shown table.
  const bool show = profile && IsShowTable();
  m_table.EnableButton(kCmdTopoCopyTable, show);
  m_table.EnableButton(kCmdTopoSaveTable, show);
  // In 3D the profile is picked by direction and position; in the other displays a line is moved
  // or set, so the two pairs of buttons take turns.
  for (int id : {kCmdTopoHorizontal, kCmdTopoVertical}) m_profile.ShowButton(id, three, TRUE);
  for (int id : {kCmdTopoMoveLine, kCmdTopoSetLine}) m_profile.ShowButton(id, !three, TRUE);
  m_profile.EnableButton(kCmdTopoLineWidth, !three);
  m_profile.EnableButton(kCmdTopoColor, !three);
  const int diagram = DiagramItem();
  m_measure.SetButtonText(kCmdTopoDiagram, diagram == kCmdTopoProfileDiagram   ? "Profile"
                                           : diagram == kCmdTopoZHistogram      ? "z Histo"
                                           : diagram == kCmdTopoCurveOfTp       ? "tp"
                                           : diagram == kCmdTopoGradientHistogram ? "Grd Hist"
                                                                                 : "Diagram");
  ProfileDirectionRule();
  if (m_hWnd) RepeatLayout();
}

// ---- commands --------------------------------------------------------------------

void CTopographyDialogBar::OnBoundValueChanged(int editId) {
  if (editId == kTopoProfileDistanceEdit) WriteProfileLong(kFlags, "ProfileWidth", m_profileDistance);
  if (editId == kTopoIsoDistanceEdit) WriteProfileLong(kSection, "IsoLinesDistance", m_isoDistance);
  if (editId == kTopoIsoOffsetEdit) WriteProfileLong(kSection, "IsoLinesOffset", m_isoOffset);
  if (editId == kTopoPositionEdit) {
    if (m_profile.IsButtonDown(kCmdTopoHorizontal)) m_horizontalPosition = m_position;
    if (m_profile.IsButtonDown(kCmdTopoVertical)) m_verticalPosition = m_position;
  }
}

// The base class handles the command first; the bar then reads the resulting button states and
// stores them. The return value remains that of the base class.
BOOL CTopographyDialogBar::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  const BOOL handled = CDialogBarWithPipes::OnCmdMsg(id, code, extra, handlerInfo);
  // Other notifications store no button state, but they still reach the check of the bound rows at
  // the end, as an edit field can change a value that way.
  if (id == 0 || code != 0) {
  } else if (id == kCmdTopoChannel) {
    ChannelRule();
  } else if (id == kCmdTopoFilterNone || id == kCmdTopoFilterGauss || id == kCmdTopoFilterFft ||
             id == kCmdTopoFilterMedian) {
    OnFilterCommand();
  } else if (id == kCmdTopoInverse || id == kCmdTopoFillHoles) {
    WriteProfileLong(kFlags, "Inverse", IsInverse() ? 1 : 0);
    WriteProfileLong(kFlags, "FillHoles", IsFillHoles() ? 1 : 0);
  } else if (id == kCmdTopoFit) {
    // A newly chosen fit starts without the tilt of the previous one.
    m_tiltX = m_tiltY = 0;
    const int fit = FitItem();
    WriteProfileLong(kFlags, "Fit", fit);
    m_tiltActive = fit == kCmdTopoManualTilt;
    // Both tilts post the manual tilt command, while m_tiltActive is set for the manual one alone.
    if (fit == kCmdTopoManualTilt || fit == kCmdTopoThreePointTilt) Post(kCmdTopoManualTilt);
  } else if (id == kCmdTopoMaximum || id == kCmdTopoCenter || id == kCmdTopoThresholdMethod ||
             id == kCmdTopoIntensity) {
    WriteProfileLong(kFlags, "GenerateMode", GetGenerateMode());
  } else if (id == kCmdTopo2d || id == kCmdTopoIsoLines || id == kCmdTopo3d || id == kCmdTopoDiagram ||
             id == kCmdTopoShowTable) {
    WriteProfileLong(kFlags, "Display3D", m_display.GetPopupSelectedId(kCmdTopo3d));
    WriteProfileLong(kFlags, "Display2D", m_display.GetPopupSelectedId(kCmdTopo2d));
    WriteProfileLong(kFlags, "DisplayIso", m_display.GetPopupSelectedId(kCmdTopoIsoLines));
    WriteProfileLong(kFlags, "Display", m_display.GetGroupDownId(kCmdTopo3d));
    // A new display or diagram changes which rows and groups belong on the bar, so everything
    // derived is worked out again.
    UpdateControls();
  } else if (id == kCmdTopoHorizontal || id == kCmdTopoVertical) {
    ProfileDirectionRule();
  } else if (id == kCmdTopoLineWidth || id == kCmdTopoColor) {
    WriteProfileLong(kFlags, "ProfileLineWidth", m_profile.GetPopupSelectedIndex(kCmdTopoLineWidth));
    WriteProfileLong(kFlags, "ProfileColor", static_cast<long>(GetProfileColor()));
  }
  CheckBoundValues();
  return handled;
}

// Finds the rows whose value changed since the last look. The watched copy is updated before the
// report, so one change is reported once.
void CTopographyDialogBar::CheckBoundValues() {
  int* values[5] = {&m_profileDistance, &m_fillLevel, &m_isoDistance, &m_isoOffset, &m_position};
  for (int i = 0; i < 5; ++i)
    if (m_watched[i] != *values[i]) m_watched[i] = *values[i], OnBoundValueChanged(m_rows[i].edit);
}

// ---- layout ------------------------------------------------------------------------

CSize CTopographyDialogBar::CalcLayout(int minWidth, int minHeight) {
  int labelWidth = 0, labelHeight = 0;
  for (const char* l : kLabels) {
    const SIZE s = Measure(this, l);
    labelWidth = std::max<int>(labelWidth, s.cx), labelHeight = std::max<int>(labelHeight, s.cy);
  }
  for (const Row& r : m_rows) labelWidth = std::max<int>(labelWidth, Measure(this, r.label).cx);
  CKqvToolbarControl* toolbars[9] = {&m_channels, &m_generate, &m_threshold, &m_filter, &m_geometry,
                                     &m_display,  &m_measure,  &m_table,     &m_profile};
  SIZE sizes[9];
  int widest = 136;
  // Hidden groups count as well, and the toolbar column is at least 136 wide, so the width does
  // not hang on which groups are shown.
  for (int i = 0; i < 9; ++i) sizes[i] = ToolbarSize(*toolbars[i]), widest = std::max<int>(widest, sizes[i].cx);
  // The profile distance holds whole numbers, the other rows heights in µm.
  const SIZE distanceEdit = Measure(this, "10000"), valueEdit = Measure(this, "1.0000"), title = m_title.GetSize();
  RECT slider{};
  CDialogControlHelper::GetDefaultSliderRects(nullptr, &slider);
  const int editWidth = std::max(distanceEdit.cx, valueEdit.cx) + 6, sliderWidth = slider.right - slider.left;
  // The content is as wide as the title, the widest toolbar or a full row needs. With labels of
  // 60, a widest toolbar of 200, a slider of 120 and an edit of 40, that is max(264, 228) = 264,
  // if the title is narrower. In a bar 400 wide it starts at (400 - 264) / 2 = 68.
  const int c = std::max({static_cast<int>(title.cx), labelWidth + 4 + widest, labelWidth + sliderWidth + editWidth + 8});
  const int width = std::max(minWidth, c + 8), left = (width - c) / 2, controls = left + labelWidth + 4;
  m_title.m_rect = RECT{left, 4, left + c, 4 + title.cy};
  int y = m_title.m_rect.bottom;
  // An empty label rectangle means "not shown" to the painting code, so old ones are cleared
  // before the visible groups fill theirs.
  for (RECT& r : m_labelRects) r = RECT{};
  // Places one group below the last and moves y on. The channel group takes no room with fewer
  // than two channels.
  auto group = [&](int i) {
    const bool shown = i != 0 || m_channelCount >= 2;
    if (!shown) {
      m_toolbarRects[i] = RECT{};
      return;
    }
    // The group is as tall as the larger of toolbar and label, so neither runs into the next
    // group.
    const int height = std::max<int>(sizes[i].cy, labelHeight);
    m_toolbarRects[i] = RECT{controls, y + 4, left + c, y + 4 + sizes[i].cy};
    m_labelRects[i] = RECT{left, y + 4, left + labelWidth, y + 4 + height};
    y += 4 + height;
  };
  for (int i = 0; i < 7; ++i) group(i);
  const int rowHeight = std::max<int>({labelHeight, static_cast<int>(slider.bottom - slider.top),
                                       static_cast<int>(std::max(distanceEdit.cy, valueEdit.cy)) + 6});
  for (Row& r : m_rows) r.labelRect = r.sliderRect = r.editRect = RECT{};
  // Places one row: label, slider, then the edit field flush with the right edge. The slider ends
  // before the widest edit size, so the sliders of all rows line up.
  auto row = [&](Row& r) {
    const SIZE edit = r.edit == kTopoProfileDistanceEdit ? distanceEdit : valueEdit;
    r.labelRect = RECT{left, y + 4, left + labelWidth, y + 4 + rowHeight};
    r.sliderRect = RECT{controls, y + 4, left + c - editWidth - 4, y + 4 + rowHeight};
    // The edit gets 6 more than its text each way and is centred in the row: a row of 24 and a
    // text of 13 give a top offset of 2 and a bottom offset of 21, so a height of 19.
    r.editRect = RECT{left + c - edit.cx - 6, y + 4 + (rowHeight - edit.cy - 6) / 2, left + c,
                      y + 4 + (rowHeight + edit.cy + 6) / 2};
    y += 4 + rowHeight;
  };
  const int valuesTop = y;
  // The rows of 3D and of the iso-lines use the same place, as just one display is pressed at a
  // time.
  if (m_rows[0].shown) row(m_rows[0]), row(m_rows[1]);
  else if (m_rows[2].shown) row(m_rows[2]), row(m_rows[3]);
  const int valuesBottom = y;
  const bool profile = m_rows[4].shown || IsProfileDiagram();
  m_toolbarRects[7] = m_toolbarRects[8] = RECT{};
  const int tableTop = y;
  if (profile) {
    group(7);
    const int height = std::max<int>(sizes[8].cy, labelHeight);
    // The profile toolbar follows the table group without the usual gap of 4.
    m_toolbarRects[8] = RECT{controls, y, left + c, y + sizes[8].cy};
    m_labelRects[8] = RECT{left, y, left + labelWidth, y + height};
    y += height;
    if (m_rows[4].shown) {
      // The row helper adds a gap of 4 itself; taking it off first puts the position row directly
      // below the profile toolbar.
      y -= 4;
      row(m_rows[4]);
    }
  }
  int height = y + 4;
  // Spare height is shared out: with 300 needed and 400 given, the value rows move down by 50 and
  // the table, profile and position parts by 100, to the bottom edge. The other groups stay at the
  // top.
  if (minHeight > height) {
    const int spare = minHeight - height;
    for (int i = 0; i < 4; ++i)
      for (RECT* r : {&m_rows[i].labelRect, &m_rows[i].sliderRect, &m_rows[i].editRect})
        if (!IsRectEmpty(r)) OffsetRect(r, 0, spare / 2);
    for (RECT* r : {&m_toolbarRects[7], &m_toolbarRects[8], &m_labelRects[7], &m_labelRects[8],
                    &m_rows[4].labelRect, &m_rows[4].sliderRect, &m_rows[4].editRect})
      if (!IsRectEmpty(r)) OffsetRect(r, 0, spare);
    height = minHeight;
  }
  (void)valuesTop, (void)valuesBottom, (void)tableTop;
  return CSize(width, height);
}

// Applies the layout on size changes, looks for changed values after scrolling, and draws the
// title and labels, which are not windows of their own.
LRESULT CTopographyDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // Called for the rectangles it leaves in the members; the returned size is not needed, as the
    // window already has its size.
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    CKqvToolbarControl* toolbars[9] = {&m_channels, &m_generate, &m_threshold, &m_filter, &m_geometry,
                                       &m_display,  &m_measure,  &m_table,     &m_profile};
    for (int i = 0; i < 9; ++i) toolbars[i]->MoveTo(m_toolbarRects[i], TRUE);
    for (Row& r : m_rows) {
      PlaceBarControl(r.sliderControl, r.sliderRect);
      PlaceBarControl(r.editControl, r.editRect);
    }
    // The labels are drawn by the bar itself, so their old places have to be erased when the
    // controls move.
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_VSCROLL || message == WM_HSCROLL) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // Sliders report by scroll messages and not by commands, so OnCmdMsg would miss them. The base
    // class goes first so that the bound values are up to date.
    CheckBoundValues();
    return result;
  }
  if (message == WM_PAINT) {
    // The base class paints first, so the title and labels end up on top of what it draws.
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    m_title.Paint(this, nullptr);
    // A toolbar laid out has its label; "Channels" only with two or more.
    for (int i = 0; i < 9; ++i)
      if (!IsRectEmpty(&m_labelRects[i])) CDialogControlHelper::PaintCenteredText(this, kLabels[i], m_labelRects[i]);
    for (Row& r : m_rows)
      if (!IsRectEmpty(&r.labelRect)) CDialogControlHelper::PaintCenteredText(this, r.label, r.labelRect);
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
