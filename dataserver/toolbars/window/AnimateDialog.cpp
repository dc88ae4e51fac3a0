/*
 * Runs the dialog that animates an image through Z, time and channel. The template is generated as
 * script text, and the edits and sliders are bound directly to members such as m_dims and
 * m_increment. Step advances the positions by the player's mode and posts a refresh for the edits,
 * while buttons and bound edits change the same members and tell the owner through NotifyOwner.
 * These members are shared under m_lock, which some methods take again while already holding it.
 * Positions are kept from 1 and cross the interface from 0. Speeds and increment come from the
 * profile at construction and are written back by CloseTool.
 */
#include "dataserver/toolbars/window/AnimateDialog.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "platform/afx/Afx.h"
#include "platform/win/Dialogs.h"
#include <string>
#include "platform/win/WinUser.h"

namespace {
constexpr const char* kAnimateSection = "Animate";
// Holds the dialog's lock for a scope.
class Locked {
 public:
  // The lock must let its own thread enter again: SetDimensions and SetIncrement hold it while
  // calling GetIncrementMaximum, which takes it too. The destructor releases it on early returns
  // as well.
  explicit Locked(COwnerThreadLock& lock) : m_lock(lock) { m_lock.Lock(); }
  ~Locked() { m_lock.Unlock(); }

 private:
  COwnerThreadLock& m_lock;
};
}  // namespace

namespace {
// Per dimension: check box, group, and current, start and end as slider and edit.
struct DimensionControls {
  int check, group, currentSlider, currentEdit, startSlider, startEdit, endSlider, endEdit;
  const char* name;
  int labels[3];  // "Current:", "Start :", "End :": moved and hidden with their group
};
// The order Z, time, channel is also that of m_dims and of the counts in SetDimensions; one index
// is used for all of them.
constexpr DimensionControls kDimensionControls[3] = {
    {10055, 2009, 1353, 1352, 1369, 1368, 1355, 1354, "Z", {10070, 10071, 10072}},
    {10062, 2010, 1371, 1372, 1373, 1374, 1375, 1376, "Time", {10073, 10074, 10075}},
    {10066, 2011, 1377, 1378, 1379, 1380, 1381, 1382, "Channel", {10076, 10077, 10078}},
};
constexpr int kPlayerGroup = 2012, kIncrementLabel = 10079;
// Ids, texts and pictures are parallel: the same place in the three arrays describes one button. A
// new button needs an entry in each, and the loops that count to 8 must grow with them.
constexpr int kPlayerButtons[] = {1358, 1356, 1360, 1370, 1359, 1362, 1363, 1357};
constexpr const char* kPlayerTexts[] = {">", "<", "<>", "[]", "|<", "<|", "|>", ">|"};
constexpr UINT kPlayerPictures[] = {3142, 3140, 3144, 3147, 3143, 3145, 3146, 3141};
constexpr DWORD kMsgAnimateInitFailed = 0x10000D81u;  // "Unable to initialize the dialog box."
constexpr int kGroupHeight = 50, kPlayerHeight = 74;

// Builds the template from the control table, so ids are written in one place. The groups start at
// y = 2, 52 and 102, which puts the player at 152 and the Close button at 212, inside the height
// of 230. All groups are laid out as if shown; Layout closes the gaps later.
std::string AnimateScript() {
  std::string s =
      "3033 DIALOGEX 0, 0, 200, 230\n"
      "STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
      "CAPTION \"Animate\"\n"
      "FONT 8, \"MS Sans Serif\"\n"
      "BEGIN\n";
  int y = 2;
  for (const DimensionControls& d : kDimensionControls) {
    const std::string at = std::to_string(y);
    s += "    GROUPBOX \"\", " + std::to_string(d.group) + ", 2, " + std::to_string(y + 4) + ", 196, " +
         std::to_string(kGroupHeight - 4) + "\n";
    s += "    CONTROL \"" + std::string(d.name) + "\", " + std::to_string(d.check) +
         ", \"Button\", BS_AUTOCHECKBOX | WS_TABSTOP, 6, " + at + ", 40, 10\n";
    const struct {
      const char* label;
      int slider, edit, row;
    } rows[] = {{"Current:", d.currentSlider, d.currentEdit, 0}, {"Start :", d.startSlider, d.startEdit, 1},
                {"End :", d.endSlider, d.endEdit, 2}};
    for (const auto& r : rows) {
      // The three rows lie 12 units apart: in the first group at 14, 26 and 38, the last ending at
      // 49 and so within the box that ends at 52.
      const std::string ry = std::to_string(y + 12 + 12 * r.row);
      s += "    LTEXT \"" + std::string(r.label) + "\", " + std::to_string(d.labels[r.row]) + ", 6, " + ry + ", 30, 8\n";
      s += "    CONTROL \"\", " + std::to_string(r.slider) + ", \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 40, " +
           ry + ", 110, 11\n";
      s += "    EDITTEXT " + std::to_string(r.edit) + ", 154, " + ry + ", 30, 11, ES_AUTOHSCROLL\n";
    }
    y += kGroupHeight;
  }
  const std::string py = std::to_string(y);
  s += "    GROUPBOX \"\", " + std::to_string(kPlayerGroup) + ", 2, " + std::to_string(y - 4) + ", 196, 20\n";
  // The buttons are 21 wide and 23 apart, so the eighth starts at 6 + 23 * 7 = 167 and ends at
  // 188.
  for (int i = 0; i < 8; ++i)
    s += "    PUSHBUTTON \"" + std::string(kPlayerTexts[i]) + "\", " + std::to_string(kPlayerButtons[i]) + ", " +
         std::to_string(6 + 23 * i) + ", " + py + ", 21, 14, BS_OWNERDRAW\n";
  const std::string sy = std::to_string(y + 18), s2 = std::to_string(y + 32), iy = std::to_string(y + 46);
  s += "    PUSHBUTTON \"Speed &1\", 1366, 6, " + sy + ", 40, 12, BS_OWNERDRAW\n";
  s += "    CONTROL \"\", 2734, \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 50, " + sy + ", 100, 11\n";
  s += "    EDITTEXT 1367, 154, " + sy + ", 30, 11, ES_AUTOHSCROLL\n";
  s += "    PUSHBUTTON \"Speed &2\", 1364, 6, " + s2 + ", 40, 12, BS_OWNERDRAW\n";
  s += "    CONTROL \"\", 2735, \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 50, " + s2 + ", 100, 11\n";
  s += "    EDITTEXT 1365, 154, " + s2 + ", 30, 11, ES_AUTOHSCROLL\n";
  s += "    LTEXT \"&Increment :\", " + std::to_string(kIncrementLabel) + ", 6, " + iy + ", 40, 8\n";
  s += "    CONTROL \"\", 2070, \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 50, " + iy + ", 100, 11\n";
  s += "    EDITTEXT 1361, 154, " + iy + ", 30, 11, ES_AUTOHSCROLL\n";
  s += "    PUSHBUTTON \"&Close\", 2, 150, " + std::to_string(y + 60) + ", 44, 14\n";
  // Never shown: it holds the number of the posted edit refresh.
  s += "    LTEXT \"\", " + std::to_string(CAnimateDialog::kRefreshEdits) + ", 0, 0, 0, 0, NOT WS_VISIBLE\n";
  s += "END\n";
  return s;
}

UINT AnimateTemplate() {
  // The static makes the script register once, on the first call; later calls just return the
  // number of the template.
  static const bool entered = yrel::platform::AddDialogScript(AfxGetResourceHandle(), AnimateScript());
  (void)entered;
  return 3033;
}
}  // namespace

CAnimateDialog::CAnimateDialog() { LoadProfile(); }

// The window is destroyed here, while the object is still a CAnimateDialog, so messages sent
// during the destruction reach this class's overrides.
CAnimateDialog::~CAnimateDialog() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

// Refuses a second window for the same object and a missing owner.
BOOL CAnimateDialog::Create(CWnd* owner) {
  if ((m_hWnd && ::IsWindow(m_hWnd)) || !owner) return FALSE;
  return CreateTool(AnimateTemplate(), owner);
}

// Binds the controls to the members under the lock, stopping at the first failure. The failure
// message and DestroyWindow come after the lock is released.
BOOL CAnimateDialog::OnInitDialog() {
  const BOOL result = CImageToolDialog::OnInitDialog();
  bool ok = true;
  {
    Locked hold(m_lock);
    for (int k = 0; k < 3 && ok; ++k) {
      const DimensionControls& c = kDimensionControls[k];
      Dimension& d = m_dims[k];
      SetCheck(c.check, d.use ? BST_CHECKED : BST_UNCHECKED);
      // A dimension without images still gets the valid range 1 to 1.
      const double top = std::max(d.count, 1);
      // The binding keeps the member's address, so user input lands in m_dims without further code
      // here; OnBoundValueChanged then tells the owner.
      ok = AddIntControl(&d.current, c.currentEdit, c.currentSlider, 0, 1, 1, 1, top, 1, 10) &&
           AddIntControl(&d.start, c.startEdit, c.startSlider, 0, 1, 1, 1, top, 1, 10) &&
           AddIntControl(&d.end, c.endEdit, c.endSlider, 0, 1, 1, 1, top, 1, 10);
    }
    ok = ok && AddIntControl(&m_slicesPerSecond[0], 1367, 2734, 0, 1, 1, 1, 25, 1, 5) &&
         AddIntControl(&m_slicesPerSecond[1], 1365, 2735, 0, 1, 1, 1, 25, 1, 5) &&
         AddIntControl(&m_increment, 1361, 2070, 0, 1, 1, 1, GetIncrementMaximum(), 1, 10);
  }
  if (!ok) {
    ReportMessage(kMsgAnimateInitFailed);
    DestroyWindow();
    return FALSE;
  }
  // Layout changes the window's height without moving it, so it runs before the dialog is placed.
  Layout();
  PlaceBesideOwner();
  return result;
}

// Shows a group only for a dimension with more than one image and closes the gaps between them.
// Offsets are worked out from where the controls stand now, so it can run again after each change
// of the counts.
void CAnimateDialog::Layout() {
  if (!m_hWnd) return;
  int shown = 0;
  for (const Dimension& d : m_dims) shown += d.count > 1;
  RECT first{}, player{}, playerGroup{};
  GetControlRect(kDimensionControls[0].check, &first);
  GetControlRect(kPlayerButtons[0], &player);
  GetControlRect(kPlayerGroup, &playerGroup);
  // The next group's place. Z's check box gets an offset of 0 whether shown or hidden, so it is a
  // fixed starting point. With Z hidden, the time group moves up into its place.
  int top = first.top;
  BeginControlLayout();
  for (int k = 0; k < 3; ++k) {
    const DimensionControls& c = kDimensionControls[k];
    const bool visible = m_dims[k].count > 1;
    RECT at{};
    GetControlRect(c.check, &at);
    const int dy = top - at.top;
    for (int id : {c.check, c.group, c.labels[0], c.labels[1], c.labels[2], c.currentSlider, c.currentEdit,
                   c.startSlider, c.startEdit, c.endSlider, c.endEdit}) {
      // With a single dimension shown there is nothing to choose between, so its check box is
      // hidden while the rest of the group stays.
      ShowControl(id, visible && (id != c.check || shown >= 2));
      if (visible) OffsetControl(id, 0, dy);
    }
    if (visible) {
      RECT group{};
      GetControlRect(c.group, &group);
      // The rectangle is the one before the move, hence the added dy; 2 pixels separate the
      // groups.
      top = group.bottom + dy + 2;
    }
  }
  // The player's group follows the last shown group.
  const int dy = top + (player.top - playerGroup.top) - player.top;
  // The offset comes down to top minus playerGroup.top, so the frame lands at top and the buttons
  // keep their place inside it.
  for (int id : kPlayerButtons) OffsetControl(id, 0, dy);
  for (int id : {kPlayerGroup, 1366, 2734, 1367, 1364, 2735, 1365, kIncrementLabel, 2070, 1361, 2})
    OffsetControl(id, 0, dy);
  EndControlLayout();
  RECT close{}, client{}, window{};
  GetControlRect(2, &close);
  ::GetClientRect(m_hWnd, &client);
  ::GetWindowRect(m_hWnd, &window);
  // Title bar and borders are the difference between window and client height. They are added
  // because SetWindowPos takes the outer size while close.bottom is measured inside.
  const int frame = (window.bottom - window.top) - (client.bottom - client.top);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, close.bottom + 6 + frame,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CAnimateDialog::RefreshCurrentEdits() {
  if (!m_hWnd) return;
  for (const DimensionControls& c : kDimensionControls) RefreshBinding(c.currentEdit);
}

// A value changed through a bound edit or slider is already in its member, so only the owner has
// to hear of it.
void CAnimateDialog::OnBoundValueChanged(int) { NotifyOwner(); }

BOOL CAnimateDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // The hidden label has the same id, but a message from a control carries its window handle; an
  // lParam of 0 marks the refresh posted by Step.
  if (id == static_cast<int>(kRefreshEdits) && lParam == 0) {
    RefreshCurrentEdits();
    return TRUE;
  }
  // BN_CLICKED is 0, so a plain IDCANCEL command, as the Escape key produces, closes the tool like
  // the Close button.
  if (code == BN_CLICKED) {
    if (id == IDCANCEL) {
      CloseTool();
      return TRUE;
    }
    for (int k = 0; k < 3; ++k)
      if (id == kDimensionControls[k].check) {
        SetUse(k, GetCheck(id) == BST_CHECKED);
        NotifyOwner();
        return TRUE;
      }
    for (int button : kPlayerButtons)
      if (id == button) {
        Press(id);
        RefreshCurrentEdits();
        // All eight are redrawn because the pressed look moves from the former player button to
        // the new one.
        for (int b : kPlayerButtons) RedrawControl(b, FALSE);
        return TRUE;
      }
    if (id == kSpeed1 || id == kSpeed2) {
      Press(id);
      RedrawControl(kSpeed1, FALSE);
      RedrawControl(kSpeed2, FALSE);
      return TRUE;
    }
  }
  return CImageToolDialog::OnCommand(wParam, lParam);
}

LRESULT CAnimateDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A nonzero wParam means that the window is being shown, so the owner hears of it on showing but
  // not on hiding.
  if (message == WM_SHOWWINDOW && wParam) NotifyOwner();
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item && item->CtlType == ODT_BUTTON) {
      const int id = static_cast<int>(item->CtlID);
      const char* text = id == kSpeed1 ? "Speed &1" : id == kSpeed2 ? "Speed &2" : "";
      UINT picture = 0;
      for (int i = 0; i < 8; ++i)
        if (kPlayerButtons[i] == id) text = kPlayerTexts[i], picture = kPlayerPictures[i];
      // A button looks pressed while the mouse holds it or while it is the current choice. Start,
      // end and the two step buttons never become m_player, so they are down only while held.
      const bool down = (item->itemState & ODS_SELECTED) != 0 || id == m_player ||
                        (id == kSpeed1 && m_speedIndex == 0) || (id == kSpeed2 && m_speedIndex == 1);
      DrawPictureButtonFace(m_hWnd, item->hDC, item->rcItem, text, picture, down);
      return TRUE;
    }
  }
  return CImageToolDialog::WindowProc(message, wParam, lParam);
}

// The arguments after the key are default, minimum and maximum. The increment is limited to 1000
// here because the counts are not known yet; SetDimensions narrows it to the image.
void CAnimateDialog::LoadProfile() {
  Locked hold(m_lock);
  m_speedIndex = static_cast<int>(GetProfileLong(kAnimateSection, "SpeedIndex", 0, 0, 1));
  m_slicesPerSecond[0] = static_cast<int>(GetProfileLong(kAnimateSection, "SlicesPerSecond1", 25, 1, 25));
  m_slicesPerSecond[1] = static_cast<int>(GetProfileLong(kAnimateSection, "SlicesPerSecond2", 10, 1, 25));
  m_increment = static_cast<int>(GetProfileLong(kAnimateSection, "Increment", 1, 1, 1000));
}

void CAnimateDialog::SaveProfile() const {
  WriteProfileLong(kAnimateSection, "SpeedIndex", m_speedIndex);
  WriteProfileLong(kAnimateSection, "SlicesPerSecond1", m_slicesPerSecond[0]);
  WriteProfileLong(kAnimateSection, "SlicesPerSecond2", m_slicesPerSecond[1]);
  WriteProfileLong(kAnimateSection, "Increment", m_increment);
}

// Both attachments are needed besides a running player, so clearing the first one in CloseTool
// ends the animation without touching m_player.
BOOL CAnimateDialog::IsAnimating() {
  Locked hold(m_lock);
  return m_attachment1 && m_attachment2 && m_player != kStop ? TRUE : FALSE;
}

int CAnimateDialog::GetSlicesPerSecond() {
  Locked hold(m_lock);
  return m_slicesPerSecond[m_speedIndex == 1 ? 1 : 0];
}

// Moves on by one image and returns true on wrapping from end to start, which Tick uses as a
// carry. An end before the start means a range across the last image: with count 10, start 8 and
// end 3 the order is 8, 9, 10, 1, 2, 3, and the next step returns to 8 with true.
bool CAnimateDialog::StepForward(Dimension& d) {
  if (d.end < d.start && d.current > d.end) {
    d.current = d.current + 1 > d.count ? 1 : d.current + 1;
    return false;
  }
  if (d.current + 1 > d.end) {
    d.current = d.start;
    return true;
  }
  ++d.current;
  return false;
}

// The mirror of StepForward: with count 10, start 8 and end 3 it runs 3, 2, 1, 10, 9, 8 and then
// returns to 3 with true.
bool CAnimateDialog::StepBackward(Dimension& d) {
  if (d.end < d.start && d.current < d.start) {
    d.current = d.current == 1 ? d.count : d.current - 1;
    return false;
  }
  if (d.current - 1 < d.start) {
    d.current = d.end;
    return true;
  }
  --d.current;
  return false;
}

// Counts like an odometer with Z turning fastest, then time, then channel. With Z from 1 to 3 and
// time from 1 to 2, position (3, 1) is followed by (1, 2). A dimension not in use is passed over
// and hands the carry on.
void CAnimateDialog::Tick(int direction) {
  auto step = [&](Dimension& d) { return direction > 0 ? StepForward(d) : StepBackward(d); };
  bool carry = true;
  if (m_dims[0].use) {
    carry = step(m_dims[0]);
    if (!carry) return;
  }
  if (m_dims[1].use) carry = step(m_dims[1]);
  if (m_dims[2].use && carry) step(m_dims[2]);
}

// Dimensions not in use do not count, so with none in use the answer is true at either end.
bool CAnimateDialog::AllAt(bool ends) const {
  for (const Dimension& d : m_dims)
    if (d.use && d.current != (ends ? d.end : d.start)) return false;
  return true;
}

// Advances by m_increment images in the player's direction; returns FALSE when the player has
// none, as when stopped.
BOOL CAnimateDialog::Step() {
  {
    Locked hold(m_lock);
    if (!m_attachment1 && m_attachment2) return FALSE;
    int d = m_player == kBackAndForth ? m_direction : m_player == kBackward ? -1 : m_player == kForward ? 1 : 0;
    if (d == 0) return FALSE;
    for (int i = 0; i < m_increment; ++i) {
      // The turn is checked before every tick, so it can happen within one call. With Z from 1 to
      // 3, position 2, going up with increment 3, the images are 3, 2, 1, and the direction kept
      // is backward.
      if (m_player == kBackAndForth) {
        if (d > 0 && AllAt(true)) d = -1;
        else if (d < 0 && AllAt(false)) d = 1;
      }
      Tick(d);
    }
    m_direction = d;
  }
  // Posted after the lock is released. The window's own thread then updates the edits in
  // OnCommand, and Step does not wait for it.
  if (m_hWnd && ::IsWindow(m_hWnd)) ::PostMessageA(m_hWnd, WM_COMMAND, kRefreshEdits, 0);
  return TRUE;
}

void CAnimateDialog::SetDimensions(int zCount, int timeCount, int channelCount) {
  Locked hold(m_lock);
  const int counts[3] = {zCount, timeCount, channelCount};
  for (int k = 0; k < 3; ++k) {
    Dimension& d = m_dims[k];
    // A dimension whose count has not changed keeps the start and end the user has set.
    if (d.count == counts[k]) continue;
    const DimensionControls& c = kDimensionControls[k];
    // Taken before the ranges change, because a slider pushed by its new range writes into
    // d.current. Going from 10 to 5 images at position 8 then gives start 1, end 5 and position 5.
    const int current = d.current;
    // The ranges first: a slider moved by its new range must not overwrite the new values.
    if (m_hWnd)
      for (int id : {c.currentEdit, c.startEdit, c.endEdit}) SetBindingRange(id, 1, std::max(counts[k], 1));
    d.count = counts[k];
    d.start = 1;
    d.end = counts[k];
    d.current = std::min(current, d.count);
    if (m_hWnd)
      for (int id : {c.currentEdit, c.startEdit, c.endEdit}) RefreshBinding(id);
  }
  // Comes after the loop because the maximum depends on the new counts.
  m_increment = std::min(m_increment, GetIncrementMaximum());
  if (m_hWnd) {
    SetBindingRange(1361, 1, GetIncrementMaximum());
    RefreshBinding(1361);
    Layout();
  }
}

// Takes positions from 0 and stores them from 1. Nothing is clamped, so the caller must pass
// positions within the counts. Unchanged positions return early, which spares a new layout and
// refresh.
void CAnimateDialog::SetPositions(int z, int time, int channel) {
  Locked hold(m_lock);
  if (m_dims[0].current == z + 1 && m_dims[1].current == time + 1 && m_dims[2].current == channel + 1) return;
  m_dims[0].current = z + 1;
  m_dims[1].current = time + 1;
  m_dims[2].current = channel + 1;
  Layout();
  RefreshCurrentEdits();
}

// Gives the positions counted from 0; a null pointer leaves that value out.
void CAnimateDialog::GetPositions(int* z, int* time, int* channel) {
  Locked hold(m_lock);
  if (z) *z = m_dims[0].current - 1;
  if (time) *time = m_dims[1].current - 1;
  if (channel) *channel = m_dims[2].current - 1;
}

int CAnimateDialog::GetIncrementMaximum() {
  Locked hold(m_lock);
  // Multiplied in 64 bits, since three counts can exceed an int. The largest jump is the number of
  // images minus 1: 20 * 3 * 2 gives 119, a single image gives 1, and 5000 images are cut to 1000.
  const long long product = static_cast<long long>(std::max(m_dims[0].count, 1)) * std::max(m_dims[1].count, 1) *
                            std::max(m_dims[2].count, 1);
  return static_cast<int>(std::clamp<long long>(product - 1, 1, 1000));
}

void CAnimateDialog::SetIncrement(int increment) {
  Locked hold(m_lock);
  m_increment = std::clamp(increment, 1, GetIncrementMaximum());
  NotifyOwner();
}

// Ignores an index outside 0 to 2. It does not notify the owner; OnCommand does that after calling
// it.
void CAnimateDialog::SetUse(int dimension, BOOL use) {
  Locked hold(m_lock);
  if (dimension >= 0 && dimension < 3) m_dims[dimension].use = use ? 1 : 0;
}

// Applies a button to the shared state under the lock and notifies the owner once it is released.
// An unknown id returns without notifying.
void CAnimateDialog::Press(int id) {
  {
    Locked hold(m_lock);
    switch (id) {
      case kForward: m_direction = 1, m_player = kForward; break;
      case kBackward: m_direction = -1, m_player = kBackward; break;
      // Back and forth always sets out forward; Step turns m_direction round at the ends.
      case kBackAndForth: m_direction = 1, m_player = kBackAndForth; break;
      case kStop: m_direction = 0, m_player = kStop; break;
      case kToStart:
      case kToEnd:
        // Jumps move the used dimensions and leave m_player alone, so a running animation carries
        // on from the new place.
        for (Dimension& d : m_dims)
          if (d.use) d.current = id == kToStart ? d.start : d.end;
        break;
      case kStepForward:
      case kStepBackward: {
        const bool forward = id == kStepForward;
        // Stops at the end of the range where playing would wrap: at Z 8 of 10 with increment 5 it
        // takes two ticks and stays at 10.
        for (int i = 0; i < m_increment && !AllAt(forward); ++i) Tick(forward ? 1 : -1);
        break;
      }
      case kSpeed1: m_speedIndex = 0; break;
      case kSpeed2: m_speedIndex = 1; break;
      default: return;
    }
  }
  NotifyOwner();
}

// Saves the settings, then detaches the first attachment, after which IsAnimating returns FALSE.
void CAnimateDialog::CloseTool() {
  SaveProfile();
  Locked hold(m_lock);
  m_attachment1 = nullptr;
  ApplyConditions();
}

void CAnimateDialog::NotifyOwner() {
  // The owner may already have lost its window, so the handle is checked before the command is
  // posted.
  if (m_owner && m_owner->m_hWnd && ::IsWindow(m_owner->m_hWnd)) PostToOwner(kNotifyCommand);
}
