/*
 * Lets the user choose ranges and steps of time, slice and channel on a private copy of the
 * caller's parameters, which replaces the original only after OK. Six templates are generated as
 * text from one table and share their control ids, so the same handlers serve them all by testing
 * which controls exist. Values arrive through bound fields, or through a "Click" button that
 * captures the mouse and turns the next left release into a gallery cell. Cell indices are
 * 0-based, the stored values 1-based.
 */
#include "dataserver/operations/GalleryExtractDialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/operations/GalleryCellLocator.h"
#include "dataserver/operations/OperationMessages.h"
#include "platform/afx/Dialog.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNAMIC(CGalleryExtractDialog, CExtendedDialog)

namespace {

using D = CGalleryExtractDialog;

// For a value row, row is the id of its slider, from which the edit and spin ids follow. For a
// checkbox it is the id of the checkbox itself.
struct RowText {
  const char* label;
  int row;
};
struct Layout {
  UINT id;
  std::vector<RowText> starts, ends, steps;
  std::vector<RowText> checks;
};

// The checks of a template cover the dimensions for which it has no rows: the channel template,
// for instance, offers current time and current slice.
std::vector<Layout> Layouts() {
  const RowText startChannel{"&Start Channel :", D::kFirstChannel}, endChannel{"&End Channel :", D::kLastChannel};
  const RowText startSlice{"&Start Slice :", D::kFirstZ}, endSlice{"&End Slice :", D::kLastZ};
  const RowText startTime{"&Start Time Index :", D::kFirstTime}, endTime{"&End Time Index :", D::kLastTime};
  const RowText channelStep{"Every &n-th Channel :", D::kChannelStep}, sliceStep{"Every &n-th Slice :", D::kZStep},
      timeStep{"Every &n-th Index :", D::kTimeStep};
  const RowText time{"&Use current time index only", D::kCurrentTime}, slice{"&Use current z-slice only", D::kCurrentZ},
      channel{"&Use current channel only", D::kCurrentChannel};
  return {
      {D::kChannels, {startChannel}, {endChannel}, {channelStep}, {time, slice}},
      {D::kChannelsSlices, {startChannel, startSlice}, {endChannel, endSlice}, {channelStep, sliceStep}, {time}},
      {D::kTimes, {startTime}, {endTime}, {timeStep}, {slice, channel}},
      {D::kTimesChannels, {startTime, startChannel}, {endTime, endChannel}, {timeStep, channelStep}, {slice}},
      {D::kTimesSlices, {startTime, startSlice}, {endTime, endSlice}, {timeStep, sliceStep}, {channel}},
      {D::kSlices, {startSlice}, {endSlice}, {sliceStep}, {time, channel}},
  };
}

// The ids follow from the slider's: kFirstTime gives slider 3201, edit 3202 and spin 3203. Rows
// therefore lie three ids apart, and OnInitDialog relies on the same offsets.
void Row(std::string& s, const RowText& row, int y) {
  s += "    LTEXT \"" + std::string(row.label) + "\", -1, 7, " + std::to_string(y + 2) + ", 80, 8\n";
  s += "    CONTROL \"\", " + std::to_string(row.row) +
       ", \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 90, " + std::to_string(y) + ", 90, 12\n";
  s += "    EDITTEXT " + std::to_string(row.row + 1) + ", 185, " + std::to_string(y) + ", 30, 12, ES_AUTOHSCROLL\n";
  s += "    CONTROL \"\", " + std::to_string(row.row + 2) + ", \"msctls_updown32\", UDS_ARROWKEYS, 216, " +
       std::to_string(y) + ", 10, 12\n";
}

void RegisterTemplates() {
  // The static makes this run once per process, however many dialogs are built. For kChannels, y
  // runs: start row 7, end row 27, step row 47, checks 63 and 77, 8-bit check 91, buttons 109,
  // which gives a dialog height of 129.
  static const bool registered = [] {
    for (const Layout& layout : Layouts()) {
      std::string body;
      int y = 7;
      for (const RowText& row : layout.starts) Row(body, row, y), y += 16;
      body += "    PUSHBUTTON \"Click\", 3232, 232, 7, 40, 14\n";
      const int endTop = y + 4;
      y = endTop;
      for (const RowText& row : layout.ends) Row(body, row, y), y += 16;
      body += "    PUSHBUTTON \"Click\", 3233, 232, " + std::to_string(endTop) + ", 40, 14\n";
      y += 4;
      for (const RowText& row : layout.steps) Row(body, row, y), y += 16;
      for (const RowText& check : layout.checks) {
        body += "    AUTOCHECKBOX \"" + std::string(check.label) + "\", " + std::to_string(check.row) + ", 7, " +
                std::to_string(y) + ", 150, 10\n";
        y += 14;
      }
      body += "    AUTOCHECKBOX \"Con&vert 12-bit to 8-bit\", 3231, 7, " + std::to_string(y) + ", 150, 10\n";
      y += 18;
      const std::string script = std::to_string(layout.id) + " DIALOGEX 0, 0, 280, " + std::to_string(y + 20) +
                                 "\nSTYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\nCAPTION \"Subset\"\n"
                                 "FONT 8, \"MS Sans Serif\"\nBEGIN\n" + body +
                                 "    DEFPUSHBUTTON \"&OK\", 1, 150, " + std::to_string(y) +
                                 ", 55, 14\n    PUSHBUTTON \"&Cancel\", 2, 215, " + std::to_string(y) +
                                 ", 55, 14\nEND\n";
      yrel::platform::AddDialogScript(AfxGetResourceHandle(), script);
    }
    return true;
  }();
  (void)registered;
}

// The caption serves as the key of the saved window position. As all six templates are captioned
// "Subset", they share one position, and a caption changed while the dialog is open would save it
// under another key.
std::string Title(HWND window) {
  char text[128] = {};
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

}  // namespace

CGalleryExtractDialog::CGalleryExtractDialog(UINT templateId, CWnd* parent) : CExtendedDialog(templateId, parent) {
  RegisterTemplates();
}

int CGalleryExtractDialog::Run(CGalleryExtractParameters* set, IGalleryCellLocator* view) {
  if (!set || !view) return 0;
  // The fields are bound to this copy, so Cancel, or a failed start, which ends with -1, leaves
  // the caller's set as it was.
  CGalleryExtractParameters copy = *set;
  m_set = &copy;
  m_view = view;
  const INT_PTR result = DoModal();
  // The copy dies when Run returns. The handlers test m_set for null, so a late message does not
  // reach it.
  m_set = nullptr;
  if (result == IDOK) *set = copy;
  set->SaveToProfile();
  return result == IDOK ? 1 : 0;
}

BOOL CGalleryExtractDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  CGalleryExtractParameters* p = m_set;
  if (!p) {
    ReportMessage(kMsgDialogInitFailed);
    EndDialog(-1);
    return FALSE;
  }
  m_clickMode = 0;
  // Each run starts with the full ranges, whatever the set held before. The steps and the check
  // flags do keep their earlier values.
  p->m_firstTime = 1, p->m_lastTime = p->m_timeCount;
  p->m_firstZ = 1, p->m_lastZ = p->m_zCount;
  p->m_firstChannel = 1, p->m_lastChannel = p->m_channelCount;
  struct Binding {
    int row;
    int* value;
    int maximum;
  } bindings[] = {{kFirstTime, &p->m_firstTime, p->m_timeCount},
                  {kLastTime, &p->m_lastTime, p->m_timeCount},
                  {kFirstZ, &p->m_firstZ, p->m_zCount},
                  {kLastZ, &p->m_lastZ, p->m_zCount},
                  {kFirstChannel, &p->m_firstChannel, p->m_channelCount},
                  {kLastChannel, &p->m_lastChannel, p->m_channelCount},
                  {kTimeStep, &p->m_everyNthTime, CGalleryExtractParameters::kMaxStep},
                  {kZStep, &p->m_everyNthZ, CGalleryExtractParameters::kMaxStep},
                  {kChannelStep, &p->m_everyNthChannel, CGalleryExtractParameters::kMaxStep}};
  // A template has only some of the rows, so a row is bound only if its edit exists. With a count
  // of 0, std::max keeps the range at 1 to 1 instead of an inverted one.
  for (const Binding& b : bindings)
    if (::GetDlgItem(m_hWnd, b.row + 1) &&
        !AddIntControl(b.value, b.row + 1, b.row, b.row + 2, 1, 1, 1, std::max(1, b.maximum), 1, 2)) {
      ReportMessage(kMsgDialogInitFailed);
      EndDialog(-1);
      return FALSE;
    }
  SetCheck(kCurrentTime, p->m_forceCurrentTime ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kCurrentZ, p->m_forceCurrentZ ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kCurrentChannel, p->m_forceCurrentChannel ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kForce8Bit, p->m_force8Bit ? BST_CHECKED : BST_UNCHECKED);
  // Restricting to the current index means something only if the dimension has more than one, so
  // the check is offered only then.
  if (::GetDlgItem(m_hWnd, kCurrentTime)) EnableAndShowControl(kCurrentTime, p->m_timeCount > 1);
  if (::GetDlgItem(m_hWnd, kCurrentZ)) EnableAndShowControl(kCurrentZ, p->m_zCount > 1);
  if (::GetDlgItem(m_hWnd, kCurrentChannel)) EnableAndShowControl(kCurrentChannel, p->m_channelCount > 1);
  RestoreWindowPosition(Title(m_hWnd).c_str());
  return TRUE;
}

// Keeps first <= last, with the value just edited winning. From 3 to 8, setting the last to 2
// pulls the first down to 2; setting the first to 9 pushes the last up to 9.
void CGalleryExtractDialog::OnBoundValueChanged(int editId) {
  CGalleryExtractParameters* p = m_set;
  if (!p) return;
  struct Pair {
    int firstEdit, lastEdit;
    int& first;
    int& last;
  } pairs[] = {{kFirstTime + 1, kLastTime + 1, p->m_firstTime, p->m_lastTime},
               {kFirstZ + 1, kLastZ + 1, p->m_firstZ, p->m_lastZ},
               {kFirstChannel + 1, kLastChannel + 1, p->m_firstChannel, p->m_lastChannel}};
  for (Pair& pair : pairs) {
    if (editId == pair.lastEdit && pair.last < pair.first) {
      pair.first = pair.last;
      RefreshBinding(pair.firstEdit);
    } else if (editId == pair.firstEdit && pair.first > pair.last) {
      pair.last = pair.first;
      RefreshBinding(pair.lastEdit);
    }
  }
}

BOOL CGalleryExtractDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && m_set) {
    const BOOL checked = GetCheck(id) == BST_CHECKED;
    switch (id) {
      case kCurrentTime: m_set->m_forceCurrentTime = checked; return TRUE;
      case kCurrentZ: m_set->m_forceCurrentZ = checked; return TRUE;
      case kCurrentChannel: m_set->m_forceCurrentChannel = checked; return TRUE;
      case kForce8Bit: m_set->m_force8Bit = checked; return TRUE;
      case kClickStart:
      case kClickEnd:
        ::SetCapture(m_hWnd);
        // The pick happens outside this dialog, so the mouse is captured to bring the button
        // release here. The stored id makes WindowProc treat that release as the pick and tells
        // OnClickDone which end to set.
        m_clickMode = id;
        return TRUE;
      default:
        break;
    }
  }
  return CExtendedDialog::OnCommand(wParam, lParam);
}

void CGalleryExtractDialog::OnClickDone(POINT screen) {
  ::ReleaseCapture();
  CGalleryExtractParameters* p = m_set;
  int z = -1, t = -1, c = -1;
  if (!p || !m_view || !m_view->GetCellPositionAtScreenPoint(screen, &z, &t, &c)) return;
  const bool start = m_clickMode == kClickStart;
  // A dimension that the cell does not fix opens to its full extent: 1 for a start, the count for
  // an end. A fixed index 4 becomes 5.
  auto value = [start](int index, int count) { return index < 0 ? (start ? 1 : count) : index + 1; };
  const int time = value(t, p->m_timeCount), slice = value(z, p->m_zCount), channel = value(c, p->m_channelCount);
  // Checked for all three dimensions before the first assignment, so a cell outside the counts
  // changes nothing.
  if (time > p->m_timeCount || slice > p->m_zCount || channel > p->m_channelCount) return;
  // The opposite end moves only if the order would break: with 2 to 4, a start picked at 6 gives 6
  // to 6, and one picked at 3 gives 3 to 4.
  if (start) {
    p->m_firstTime = time, p->m_firstZ = slice, p->m_firstChannel = channel;
    p->m_lastTime = std::max(p->m_lastTime, time);
    p->m_lastZ = std::max(p->m_lastZ, slice);
    p->m_lastChannel = std::max(p->m_lastChannel, channel);
  } else {
    p->m_lastTime = time, p->m_lastZ = slice, p->m_lastChannel = channel;
    p->m_firstTime = std::min(p->m_firstTime, time);
    p->m_firstZ = std::min(p->m_firstZ, slice);
    p->m_firstChannel = std::min(p->m_firstChannel, channel);
  }
  // The values of dimensions without a row in this template have changed too; only the fields that
  // exist are refreshed.
  for (int row : {kFirstTime, kLastTime, kFirstZ, kLastZ, kFirstChannel, kLastChannel})
    if (::GetDlgItem(m_hWnd, row + 1)) RefreshBinding(row + 1);
  m_clickMode = 0;
}

LRESULT CGalleryExtractDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONUP && m_clickMode) {
    // With the capture held, the point can lie left of or above the dialog, so the coordinates
    // must be read as signed. The locator expects screen coordinates.
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ClientToScreen(m_hWnd, &point);
    OnClickDone(point);
    return 0;
  }
  // In WM_DESTROY the window still exists, so its caption and position can still be read.
  if (message == WM_DESTROY) SaveWindowPosition(Title(m_hWnd).c_str());
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
