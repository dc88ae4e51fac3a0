/*
 * Builds the bar on which the user picks the result table's columns, colours and row options, and
 * keeps the choices in the profile. InitBar reads the stored values into the members, CreateBar
 * makes the controls from those members, and OnCommand reads the controls back, writes the profile
 * and then passes the command on. Flags, captions, check boxes and table columns are tied together
 * by one index from 0 to 24, so the constant tables and the member arrays must keep the same
 * order. The getters answer from the members, which makes OnCommand the place where a click
 * becomes visible to callers.
 */
#include "fcs/display/ui/FcsTableDialogBar.h"

#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CFcsTableDialogBar, CFcsDialogBarWithPipes)

namespace {

// The section and key names are the stored format: after a rename the values saved under the old
// name are no longer found and the defaults apply again.
constexpr char kTableSection[] = "FcsTableColumns";

// The flags in table order; the result table's column of each.
constexpr FcsProfileFlag kFlags[CFcsTableDialogBar::kColumnFlags + CFcsTableDialogBar::kResultFlags] = {
    {"Number", "ColumnNumber", 1},
    {"Date", "ColumnDate", 1},
    {"Time", "ColumnTime", 0},
    {"Sample Carrier", "ColumnCarrier", 0},
    {"Chamber / Position", "ColumnChamber", 1},
    {"Kinetics Number", "ColumnKinetics", 1},
    {"Channel", "ColumnCorrelationType", 1},
    {"Result Type", "ColumnResultType", 1},
    {"Counts / Molecule", "CountsPerMolecule", 1},
    {"Count Rate", "CountRate", 1},
    {"Components", "ColumnComponents", 1},
    {"Diffusion Time 1", "ColumnDiffusionTime1", 1},
    {"Diffusion Time 2", "ColumnDiffusionTime2", 1},
    {"Diffusion Time 3", "ColumnDiffusionTime3", 1},
    {"Fraction 1", "ColumnParticles1", 1},
    {"Fraction 2", "ColumnParticles2", 1},
    {"Fraction 3", "ColumnParticles3", 1},
    {"Number Particles", "ColumnNumberParticles", 1},
    {"Correlation", "ColumnCorrelation", 1},
    {"Structure Parameter", "ColumnStructureParameter", 1},
    {"Triplet Fraction", "ColumnTripletFraction", 1},
    {"Triplet Time", "ColumnTripletTime", 1},
    {"chi \xC2\xB2", "ColumnChi", 0},
    {"Dust filter sections", "ColumnNumberCutSections", 0},
    {"Number Outliers", "ColumnNumberOutliers", 0},
};
// Entry i is the table column that flag i of kFlags switches, so a flag added or moved in one
// table has to be added or moved in the other. The indirection lets the boxes stand in a different
// order from the column numbers.
constexpr int kColumnOfFlag[25] = {kResultNumber,          kResultDate,           kResultTime,
                                   kResultCarrier,         kResultChamber,        kResultKinetics,
                                   kResultChannel,         kResultType,           kResultCountsPerMolecule,
                                   kResultCountRate,       kResultComponents,     kResultDiffusionTime1,
                                   kResultDiffusionTime2,  kResultDiffusionTime3, kResultFraction1,
                                   kResultFraction2,       kResultFraction3,      kResultNumberParticles,
                                   kResultCorrelation,     kResultStructureParameter, kResultTripletFraction,
                                   kResultTripletTime,     kResultChi,            kResultCutSections,
                                   kResultOutliers};
// Index of the last flag. CreateBar hides its box and IsColumnShown answers FALSE for its column,
// whatever value the profile holds.
constexpr int kOutlierFlag = 24;

struct ColourSelector {
  const char* key;
  COLORREF defaultValue;
  UINT label;
};
// In the order of FcsTableColour, whose values index m_colours and m_selectors. A COLORREF has red
// in its low byte and blue in its high byte, so 0x800000 is red 0, green 0, blue 128, a dark blue.
constexpr ColourSelector kColours[3] = {{"ColorSelection", 0x800000, IDS_FCS_BAR_LABEL_SELECTION},
                                        {"ColorUnsuccessfulFit", 0x8080FF, IDS_FCS_BAR_LABEL_UNSUCCESSFUL_FIT},
                                        {"ColorFixedFitParameter", 0xC0C0C0, IDS_FCS_BAR_LABEL_FIXED_PARAMETER}};
// Twenty entries, matching the loop in InitBar and the 4 by 5 popup layout there; a different
// number of swatches needs both changed.
constexpr COLORREF kSwatches[20] = {0x00FFFF, 0x00C0C0, 0x00FF00, 0x00C000, 0x008000, 0x8080FF, 0x0000C0,
                                    0x000080, 0x800080, 0xFF00FF, 0xFFFF00, 0x808000, 0xFF8080, 0xC00000,
                                    0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};

}  // namespace

// The selectors exist from construction on, because ColourSelector() dereferences them without a
// check; their windows follow in CreateBar.
CFcsTableDialogBar::CFcsTableDialogBar() {
  for (auto& selector : m_selectors) selector = std::make_unique<CKqvToolbarControl>();
}

BOOL CFcsTableDialogBar::InitBar() {
  for (int i = 0; i < 3; ++i) {
    CKqvToolbarControl& selector = *m_selectors[i];
    // The button and its swatches are added once. A second InitBar skips this part and only reads
    // the profile values again.
    if (selector.GetButtonCount() == 0) {
      if (!selector.AddButton(kFcsCmdColours, IDB_FCS_COLOR, 0, 0, kButtonEnabled)) return FALSE;
      // Item ids start at 1, while the colour itself is the item's value. Selecting and reading
      // back both go by that value, so the ids are never stored.
      for (int s = 0; s < 20; ++s)
        if (!selector.AddPopupColorItem(kFcsCmdColours, 1 + s, 25, 15, kSwatches[s], FALSE)) return FALSE;
      selector.SetPopupLayout(kFcsCmdColours, 4, 5, FALSE);
      selector.SetPopupBorder(kFcsCmdColours, 4);
      selector.SetPopupUpdatesImage(kFcsCmdColours, TRUE);
    }
    m_colours[i] = static_cast<COLORREF>(GetProfileLong(kTableSection, kColours[i].key, static_cast<long>(kColours[i].defaultValue), 0, 0xFFFFFF));
    selector.SelectPopupItemByValue(kFcsCmdColours, static_cast<int>(m_colours[i]));
  }
  for (int i = 0; i < kColumnFlags + kResultFlags; ++i)
    m_flags[i] = GetProfileLong(kTableSection, kFlags[i].key, kFlags[i].defaultValue, 0, 1) != 0;
  m_order = GetProfileLong(kTableSection, "OrderByCorrelation", 0, 0, 1) != 0;
  m_hide = GetProfileLong(kTableSection, "HideUnusedRows", 0, 0, 1) != 0;
  return TRUE;
}

// The check boxes take their ticks from m_flags, m_order and m_hide, so the profile must have been
// read by the time they are made. The first control that cannot be made ends the method with
// FALSE.
BOOL CFcsTableDialogBar::CreateBar(CWnd* parentFrame, DWORD style, UINT id) {
  if (!CFcsDialogBarWithPipes::CreateBar(parentFrame, style, id)) return FALSE;
  HWND title = AddText(IDS_FCS_BAR_TITLE_TABLE), columns = AddText(IDS_FCS_BAR_LABEL_COLUMNS);
  if (!title || !columns) return FALSE;
  // Assigned, not appended, so rows left from an earlier call are dropped before the new ones are
  // pushed.
  m_stack = {{title}, {columns}};
  for (int i = 0; i < kColumnFlags + kResultFlags; ++i) {
    m_boxes[i] = AddCheckBox(kFlags[i].caption, i < kColumnFlags ? kFcsCmdColumnFlags : kFcsCmdResultColumnFlags,
                             m_flags[i]);
    if (!m_boxes[i]) return FALSE;
    if (i == kOutlierFlag) {
      ::ShowWindow(m_boxes[i], SW_HIDE);  // made, never shown
      continue;
    }
    // Each row its height + 2; 4 more after the column boxes, 8 more after
    // the result columns.
    m_stack.push_back({m_boxes[i], nullptr, 2 + (i == kColumnFlags - 1 ? 4 : (i == kOutlierFlag - 1 ? 8 : 0))});
  }
  HWND colours = AddText(IDS_FCS_BAR_LABEL_COLORS);
  if (!colours) return FALSE;
  m_stack.push_back({colours});
  for (int i = 0; i < 3; ++i) {
    HWND label = AddText(kColours[i].label);
    if (!label || !m_selectors[i]->CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
    m_stack.push_back({m_selectors[i]->GetSafeHwnd(), label});
  }
  m_orderBox = AddCheckBox("Order by Correlation", kFcsCmdOrderByCorrelation, m_order);
  m_hideBox = AddCheckBox("Hide unused Rows", kFcsCmdHideUnusedRows, m_hide);
  if (!m_orderBox || !m_hideBox) return FALSE;
  m_stack.push_back({m_orderBox});
  m_stack.push_back({m_hideBox});
  RepeatLayout();
  return TRUE;
}

void CFcsTableDialogBar::CalcBarSize(SIZE& size, int proposedWidth, int proposedHeight) {
  LayOutStack(size, proposedWidth, proposedHeight);
}

BOOL CFcsTableDialogBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT command = LOWORD(wParam);
  // All boxes of a group share one command id, which does not tell the box that was clicked. The
  // whole group is therefore read again and written: flags 0 to 7 for the column boxes, 8 to 24
  // for the result columns.
  auto read = [&](int first, int end) {
    CProfileWriteBatch batch;
    for (int i = first; i < end; ++i) {
      // A box that was not made counts as unticked.
      m_flags[i] = m_boxes[i] && ::SendMessageA(m_boxes[i], BM_GETCHECK, 0, 0) == BST_CHECKED;
      WriteProfileLong(kTableSection, kFlags[i].key, m_flags[i] ? 1 : 0);
    }
  };
  switch (command) {
    case kFcsCmdColumnFlags:
      read(0, kColumnFlags);
      break;
    case kFcsCmdResultColumnFlags:
      read(kColumnFlags, kColumnFlags + kResultFlags);
      break;
    case kFcsCmdColours: {
      CProfileWriteBatch batch;
      for (int i = 0; i < 3; ++i) {
        const int value = m_selectors[i]->GetPopupSelectedValue(kFcsCmdColours);
        // A negative value means that no swatch is selected; the colour held so far then stays and
        // is written back unchanged.
        if (value >= 0) m_colours[i] = static_cast<COLORREF>(value);
        WriteProfileLong(kTableSection, kColours[i].key, static_cast<long>(m_colours[i]));
      }
      break;
    }
    case kFcsCmdOrderByCorrelation:
      m_order = m_orderBox && ::SendMessageA(m_orderBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
      WriteProfileLong(kTableSection, "OrderByCorrelation", m_order ? 1 : 0);
      break;
    case kFcsCmdHideUnusedRows:
      m_hide = m_hideBox && ::SendMessageA(m_hideBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
      WriteProfileLong(kTableSection, "HideUnusedRows", m_hide ? 1 : 0);
      break;
    default:
      break;
  }
  // Passed on last, so that whatever the base class sets off already finds the new state in the
  // getters. Commands not handled above go the same way.
  return CFcsDialogBarWithPipes::OnCommand(wParam, lParam);
}

// Searches for the flag that belongs to the column, since flag order and column order are
// separate. A column without a flag counts as hidden.
BOOL CFcsTableDialogBar::IsColumnShown(int column) const {
  for (int i = 0; i < kColumnFlags + kResultFlags; ++i)
    if (kColumnOfFlag[i] == column) return i != kOutlierFlag && m_flags[i];
  return FALSE;
}

// An index outside 0 to 2 gives 0, which is black.
COLORREF CFcsTableDialogBar::GetColour(int colour) const { return colour >= 0 && colour < 3 ? m_colours[colour] : 0; }

// Also returns the hidden outliers box; null for an unknown column or before CreateBar has made
// the boxes.
HWND CFcsTableDialogBar::GetColumnBox(int column) const {
  for (int i = 0; i < kColumnFlags + kResultFlags; ++i)
    if (kColumnOfFlag[i] == column) return m_boxes[i];
  return nullptr;
}
