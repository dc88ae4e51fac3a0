/*
 * Builds the bar on which the diagrams and legend items are chosen, and keeps those choices in the
 * profile. InitBar loads the stored states into the toolbar and m_legend; CreateBar then makes the
 * check boxes from m_legend, so it has to run second. After that a click arrives in OnCommand,
 * which stores the new state before the base class sees the command.
 */
#include "fcs/display/ui/FcsCorrelationDialogBar.h"

#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CFcsCorrelationDialogBar, CFcsDialogBarWithPipes)

namespace {

constexpr char kCorrelationSection[] = "FcsCorrelation";

struct DiagramButton {
  UINT command;
  int bitmap;
  const char* key;
  long defaultValue;
};
// Indexed by FcsCorrelationDiagram, so the rows have to keep that enum's order; after a swap
// IsDiagramShown(0) would answer for another button.
constexpr DiagramButton kDiagrams[4] = {
    {kFcsCmdCountRateDiagram, IDB_FCS_COUNT_RATE, "CountrateDiagram", 1},
    {kFcsCmdCorrelationCurve, IDB_FCS_CORRELATION_CURVE, "CorrelationCurveDiagram", 1},
    {kFcsCmdCountRateHistogram, IDB_FCS_COUNT_RATE_HISTOGRAM, "CountrateHistogram", 0},
    {kFcsCmdPulseHistogram, IDB_FCS_PULSE_HISTOGRAM, "PulseDensityHistogram", 0},
};
// In FcsLegendItem order, since m_legend and m_boxes use the same index.
constexpr FcsProfileFlag kLegend[kFcsLegendCount] = {
    {"Number", "LetteringNumber", 1},
    {"Sample Carrier", "LetteringCarrier", 0},
    {"Chamber", "LetteringChamber", 0},
    {"Kinetics Number", "LetteringKinetics", 0},
    {"Channel", "LetteringCorType", 0},
    {"Dust Filter Information", "LetteringCutInfo", 1},
    {"Normalization Markers", "LetteringNormalizedMarkers", 1},
};

}  // namespace

BOOL CFcsCorrelationDialogBar::InitBar() {
  // Buttons are added once; a repeated call goes straight to the stored states and does not double
  // them.
  if (m_toolbar.GetButtonCount() == 0) {
    for (const DiagramButton& b : kDiagrams)
      if (!m_toolbar.AddButton(static_cast<int>(b.command), b.bitmap, 0, kButtonToggle, kButtonEnabled)) return FALSE;
    m_toolbar.SetLayout(2, 2, FALSE);
  }
  for (const DiagramButton& b : kDiagrams)
    m_toolbar.PressButton(static_cast<int>(b.command), GetProfileLong(kCorrelationSection, b.key, b.defaultValue, 0, 1) != 0);
  for (int i = 0; i < kFcsLegendCount; ++i)
    m_legend[i] = GetProfileLong(kCorrelationSection, kLegend[i].key, kLegend[i].defaultValue, 0, 1) != 0;
  return TRUE;
}

BOOL CFcsCorrelationDialogBar::CreateBar(CWnd* parentFrame, DWORD style, UINT id) {
  if (!CFcsDialogBarWithPipes::CreateBar(parentFrame, style, id)) return FALSE;
  HWND title = AddText(IDS_FCS_BAR_TITLE_CORRELATION), diagrams = AddText(IDS_FCS_BAR_LABEL_DIAGRAMS);
  if (!title || !diagrams || !m_toolbar.CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
  HWND legend = AddText(IDS_FCS_BAR_LABEL_LEGEND);
  if (!legend) return FALSE;
  m_stack = {{title}, {diagrams}, {m_toolbar.GetSafeHwnd(), nullptr, 12}, {legend}};
  for (int i = 0; i < kFcsLegendCount; ++i) {
    // The seven boxes share one command id, so OnCommand cannot tell which was clicked and reads
    // them all.
    m_boxes[i] = AddCheckBox(kLegend[i].caption, kFcsCmdLegend, m_legend[i]);
    if (!m_boxes[i]) return FALSE;
    CFcsDialogBarWithPipes::StackRow row{m_boxes[i]};
    row.gapAfter = 2;
    row.emptyRowAfter = i == 4;  // the fifth ends the first group
    m_stack.push_back(row);
  }
  RepeatLayout();
  return TRUE;
}

void CFcsCorrelationDialogBar::CalcBarSize(SIZE& size, int proposedWidth, int proposedHeight) {
  LayOutStack(size, proposedWidth, proposedHeight);
}

BOOL CFcsCorrelationDialogBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kFcsCmdLegend) {
    CProfileWriteBatch batch;
    for (int i = 0; i < kFcsLegendCount; ++i) {
      // An auto check box has already flipped when its click arrives, so BM_GETCHECK gives the new
      // state; a box that does not exist counts as off.
      m_legend[i] = m_boxes[i] && ::SendMessageA(m_boxes[i], BM_GETCHECK, 0, 0) == BST_CHECKED;
      WriteProfileLong(kCorrelationSection, kLegend[i].key, m_legend[i] ? 1 : 0);
    }
  }
  for (const DiagramButton& b : kDiagrams)
    if (LOWORD(wParam) == b.command)
      WriteProfileLong(kCorrelationSection, b.key, m_toolbar.GetDownFlag(static_cast<int>(b.command)) ? 1 : 0);
  return CFcsDialogBarWithPipes::OnCommand(wParam, lParam);
}

BOOL CFcsCorrelationDialogBar::IsDiagramShown(int diagram) const {
  return diagram >= 0 && diagram < 4 && m_toolbar.IsButtonDown(static_cast<int>(kDiagrams[diagram].command));
}

// Sets the button but writes no key itself; storing the choice is left to OnCommand.
BOOL CFcsCorrelationDialogBar::ShowDiagram(int diagram, BOOL show) {
  return diagram >= 0 && diagram < 4 && m_toolbar.PressButton(static_cast<int>(kDiagrams[diagram].command), show);
}

BOOL CFcsCorrelationDialogBar::GetDiagramShown(int diagram, BOOL* shown) const {
  // A bad index or null pointer gives FALSE and leaves *shown alone, while a hidden diagram gives
  // TRUE with *shown FALSE; IsDiagramShown returns FALSE for both.
  if (!shown || diagram < 0 || diagram >= 4) return FALSE;
  *shown = IsDiagramShown(diagram);
  return TRUE;
}
