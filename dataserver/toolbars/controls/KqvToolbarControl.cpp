/*
 * Keeps buttons and popups in two lists joined by index: a command id is looked up as an index,
 * and the popup in that slot belongs to the button there. Layout computes a rectangle for each
 * button from a grid, and painting and hit testing read those stored rectangles. A mouse press
 * records m_pressedIndex; the release, the pointer leaving the button, or the popup's command
 * coming back through OnCmdMsg ends the press. Clicks first change the state bits in the button
 * records and then go to the owner as posted commands.
 */
#include "dataserver/toolbars/controls/KqvToolbarControl.h"

#include <cstdlib>
#include <cstring>

#include "dataserver/dialogs/ExtendedDialogBar.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/toolbars/controls/ColorSwatchBitmap.h"
#include "dataserver/toolbars/controls/ControlWindowClass.h"
#include "dataserver/toolbars/controls/ToolTipText.h"
#include "dataserver/toolbars/controls/ToolbarButtonFace.h"
#include "platform/afx/Dialog.h"
#include "platform/base/Module.h"
#include "dataserver/toolbars/controls/ToolbarGrid.h"
#include "interfaces/dataserver/ToolbarButtonQuery.h"

IMPLEMENT_DYNCREATE(CKqvToolbarControl, CWnd)

BEGIN_MESSAGE_MAP(CKqvToolbarControl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

// From the module these bars are linked into (the data server, or a test program), wherever it is loaded.
HBITMAP LoadResourceBitmap(int id) { return LoadBitmapA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(id)); }

// An empty string counts as missing, so a caller that passes an id for a caption fails when the
// module has no text under it.
bool LoadResourceText(int id, CSafeString& text) {
  text.LoadString(static_cast<UINT>(id));
  return !text.IsEmpty();
}

}  // namespace

// The lists are emptied before the window goes, so a message that arrives during DestroyWindow
// finds no pointer to a deleted button. Popup slots may be null, which delete accepts.
CKqvToolbarControl::~CKqvToolbarControl() {
  for (CKqvToolbarPopup* popup : m_popups) delete popup;
  m_popups.clear();
  for (CToolbarButton* button : m_buttons) delete button;
  m_buttons.clear();
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CKqvToolbarControl::CreateInWindow(CWnd* owner, const RECT* rect, int count, const ButtonSpec* buttons) {
  // A null table is accepted with a count of zero, for a control whose buttons are added
  // separately.
  if (!owner || !::IsWindow(owner->m_hWnd) || (count > 0 && !buttons)) return FALSE;
  LPCSTR className = OwnDrawnControlClass();
  if (!className) return FALSE;
  const RECT place = rect ? *rect : RECT{0, 0, 10, 10};
  if (!CreateEx(0, className, "", WS_CHILD | WS_VISIBLE, place, owner, 0)) return FALSE;
  m_owner = owner;
  for (int i = 0; i < count; ++i) {
    const ButtonSpec& b = buttons[i];
    // FALSE here leaves the window and the buttons added so far in place; they go with the object.
    if (!AddButton(b.commandId, b.bitmapId, b.stringId, b.style, b.state)) return FALSE;
  }
  // Buttons defined before the window exists are forwarded as well.
  if (auto* bar = dynamic_cast<CExtendedDialogBar*>(owner))
    for (CToolbarButton* b : m_buttons)
      if (!b->IsSeparator() && b->m_commandId != 0 && !bar->m_helper.IsForwardId(b->m_commandId) &&
          !bar->m_helper.AddForwardId(b->m_commandId))
        return FALSE;
  // Buttons added before the window existed were laid out in an empty client area; now they get
  // places in the real one.
  Relayout();
  return TRUE;
}

// Both resources are loaded before a record is made, so a missing bitmap or string leaves the
// button list unchanged.
BOOL CKqvToolbarControl::AddButton(int commandId, int bitmapId, int stringId, int style, int state) {
  HBITMAP bitmap = nullptr;
  if (bitmapId != 0 && !(bitmap = LoadResourceBitmap(bitmapId))) return FALSE;
  CSafeString text;
  if (stringId != 0 && !LoadResourceText(stringId, text)) {
    // No button owns the bitmap yet, so it would leak if it were not deleted here.
    if (bitmap) DeleteObject(bitmap);
    return FALSE;
  }
  return AddButtonFromHandle(commandId, bitmap, text, style, state);
}

BOOL CKqvToolbarControl::AddButtonFromHandle(int commandId, HBITMAP bitmap, const char* text, int style, int state) {
  auto* button = new CToolbarButton(commandId, style, state);
  if (!button->TakeImage(bitmap)) {
    delete button;
    return FALSE;
  }
  button->SetText(text);
  return AppendButton(button);
}

BOOL CKqvToolbarControl::AddPictureButton(int commandId, int bitmapId, const char* standIn, int style, int state) {
  HBITMAP picture = bitmapId ? LoadResourceBitmap(bitmapId) : nullptr;
  return AddButtonFromHandle(commandId, picture, picture ? nullptr : standIn, style, state);
}

void CKqvToolbarControl::ShowPictureAlone(int commandId) {
  const int i = IndexOf(commandId);
  if (i >= 0 && m_buttons[i]->GetImage()) SetButtonText(commandId, nullptr);
}

// A new cell can change the size and place of the others, so the whole grid is laid out again.
// Nothing is repainted here.
BOOL CKqvToolbarControl::AppendButton(CToolbarButton* button) {
  m_buttons.push_back(button);
  m_buttons.shrink_to_fit();
  Relayout();
  return TRUE;
}

BOOL CKqvToolbarControl::SetLayout(int rows, int columns, BOOL columnFirst) {
  m_rows = rows, m_columns = columns, m_columnFirst = columnFirst;
  Relayout();
  return TRUE;
}

namespace {

// The grid is built anew for each layout, so no cached sizes can go stale. Cell i describes button
// i, and hidden buttons and separators keep their cells, which lets RelayoutIn use one index for
// both.
CToolbarGrid MakeGrid(const std::vector<CToolbarButton*>& buttons, int rows, int columns, BOOL columnFirst) {
  std::vector<CToolbarGrid::Cell> cells;
  cells.reserve(buttons.size());
  for (CToolbarButton* b : buttons) cells.push_back({b->GetNaturalSize(), b->IsHidden(), b->IsSeparator()});
  return CToolbarGrid(cells, rows, columns, columnFirst != FALSE);
}

}  // namespace

// The answer comes from the buttons and the row and column settings, not from the window's present
// size.
BOOL CKqvToolbarControl::CalcSize(RECT* out) {
  if (!out) return FALSE;
  const SIZE need = MakeGrid(m_buttons, m_rows, m_columns, m_columnFirst).NeededSize();
  *out = RECT{0, 0, need.cx, need.cy};
  return TRUE;
}

BOOL CKqvToolbarControl::MoveTo(const RECT& rect, BOOL show) {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return FALSE;
  // An empty rectangle hides the control even when show is set.
  ShowWindow(!IsRectEmpty(&rect) && show ? SW_SHOW : SW_HIDE);
  MoveWindow(&rect, TRUE);
  // MoveWindow brings WM_SIZE only when the size changes, so the places are computed here in
  // either case.
  Relayout();
  return TRUE;
}

void CKqvToolbarControl::Relayout() {
  RECT client{};
  if (m_hWnd && ::IsWindow(m_hWnd)) GetClientRect(&client);
  RelayoutIn(client);
}

void CKqvToolbarControl::RelayoutIn(const RECT& client) {
  const CToolbarGrid grid = MakeGrid(m_buttons, m_rows, m_columns, m_columnFirst);
  for (int i = 0; i < GetButtonCount(); ++i) m_buttons[i]->m_rect = grid.CellRect(i, client);
}

CToolbarButton* CKqvToolbarControl::GetButton(int index) const {
  return index >= 0 && index < GetButtonCount() ? m_buttons[index] : nullptr;
}

// The first match wins: with ids 5, 7, 7 a lookup of 7 gives 1, and the last button is not found
// by id here.
int CKqvToolbarControl::IndexOf(int commandId) const {
  for (int i = 0; i < GetButtonCount(); ++i)
    if (m_buttons[i] && m_buttons[i]->m_commandId == commandId) return i;
  return -1;
}

// Draws straight into the window's DC instead of waiting for WM_PAINT, so a new state shows at
// once. A button with an empty rectangle is passed over.
void CKqvToolbarControl::RedrawButton(int index) {
  CToolbarButton* b = GetButton(index);
  if (!b || !m_hWnd || !::IsWindow(m_hWnd) || IsRectEmpty(&b->m_rect)) return;
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return;
  if (b->IsSeparator())
    FillRectFast(dc, b->m_rect, GetSysColor(COLOR_BTNFACE));
  else
    DrawToolbarButtonFace(dc, *b, b->m_rect, b->IsPushed(), b->IsDown(), b->IsEnabled(), b->m_ditherWhenDown != 0);
  ::ReleaseDC(m_hWnd, dc);
}

void CKqvToolbarControl::RedrawAll() {
  for (int i = 0; i < GetButtonCount(); ++i) RedrawButton(i);
  // The faces are drawn already; this asks WM_PAINT for the rest, such as the space a button left
  // after a new layout.
  if (m_hWnd && ::IsWindow(m_hWnd)) Invalidate(FALSE);
}

// The command is posted, not sent, so the owner's handler runs after the mouse code has finished
// with the button. The id is cut to 16 bits: 70000 arrives as 4464.
void CKqvToolbarControl::PostToOwner(int commandId) {
  const WPARAM w = MAKEWPARAM(static_cast<WORD>(commandId), 0);
  const LPARAM l = reinterpret_cast<LPARAM>(m_hWnd);
  if (m_owner && ::IsWindow(m_owner->m_hWnd)) {
    ::PostMessageA(m_owner->m_hWnd, WM_COMMAND, w, l);
    return;
  }
  // Without a live owner window the command goes to the control's parent.
  HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (parent && ::IsWindow(parent)) ::PostMessageA(parent, WM_COMMAND, w, l);
}

// Radio groups ---------------------------------------------------------------

BOOL CKqvToolbarControl::ReleaseGroupOf(int index, bool separatorFails) {
  // A group is the unbroken run of radio buttons around index; no group number is stored. With
  // radio (down), radio, toggle, radio (down) and index 1, the left scan collects 0, the right
  // scan stops at the toggle, and button 3 stays down.
  const int n = GetButtonCount();
  std::vector<int> release;
  for (int step : {-1, 1}) {
    for (int i = index + step; i >= 0 && i < n; i += step) {
      CToolbarButton* b = m_buttons[i];
      if (!b) return FALSE;
      if (b->IsSeparator()) {
        if (separatorFails) return FALSE;
        break;
      }
      if (!b->IsRadio()) break;
      if (b->IsDown()) release.push_back(i);
    }
  }
  // Nothing changes until the whole group was checked.
  for (int i : release) {
    m_buttons[i]->SetBit(kButtonDown, false);
    RedrawButton(i);
  }
  return TRUE;
}

BOOL CKqvToolbarControl::PressButton(int commandId, BOOL down) {
  for (int i = 0; i < GetButtonCount(); ++i) {
    CToolbarButton* b = m_buttons[i];
    if (!b || b->m_commandId != commandId) continue;
    // Being in the asked state counts as success, also for a plain button asked to be up.
    if (b->IsDown() == (down != FALSE)) return TRUE;
    // Pressing a radio button first lifts the rest of its group. Releasing one skips both
    // branches, so a group can end with no member down.
    if (b->IsRadio() && down) {
      if (!ReleaseGroupOf(i, false)) return FALSE;
    } else if (!b->IsRadio() && !b->IsToggle()) {
      continue;  // a plain button cannot be pressed: look for another with the id
    }
    b->SetBit(kButtonDown, down != FALSE);
    RedrawButton(i);
    return TRUE;
  }
  return FALSE;
}

BOOL CKqvToolbarControl::PressButtonAt(int index, BOOL down) {
  CToolbarButton* b = GetButton(index);
  if (!b) return FALSE;
  if (b->IsDown() == (down != FALSE)) return TRUE;
  if (b->IsRadio() && down) {
    // A separator at the edge of the group refuses the press here, while PressButton takes it as
    // the group's end. With separator, radio, radio, pressing index 1 while it is up gives FALSE
    // and changes nothing.
    if (!ReleaseGroupOf(index, true)) return FALSE;
  } else if (!b->IsRadio() && !b->IsToggle()) {
    return FALSE;
  }
  b->SetBit(kButtonDown, down != FALSE);
  RedrawButton(index);
  return TRUE;
}

// The down bit counts only while the button is live; GetDownFlag reads the bit alone.
BOOL CKqvToolbarControl::IsButtonDown(int commandId) const {
  const int i = IndexOf(commandId);
  return i >= 0 && m_buttons[i]->IsDown() && m_buttons[i]->IsLive();
}

BOOL CKqvToolbarControl::GetDownFlag(int commandId) const {
  const int i = IndexOf(commandId);
  return i >= 0 && m_buttons[i]->IsDown();
}

BOOL CKqvToolbarControl::IsButtonEnabled(int commandId) const {
  const int i = IndexOf(commandId);
  return i >= 0 && m_buttons[i]->IsLive();
}

BOOL CKqvToolbarControl::EnableButton(int commandId, BOOL enable) {
  const int i = IndexOf(commandId);
  if (i < 0) return FALSE;
  if ((IsButtonEnabled(commandId) != FALSE) != (enable != FALSE)) {
    m_buttons[i]->SetBit(kButtonEnabled, enable != FALSE);
    RedrawButton(i);
  }
  return TRUE;
}

BOOL CKqvToolbarControl::ShowButton(int commandId, BOOL show, BOOL update) {
  const int i = IndexOf(commandId);
  // FALSE stands for an unknown id and also for a button already in the asked state, so TRUE tells
  // the caller that something changed.
  if (i < 0 || m_buttons[i]->IsHidden() == !show) return FALSE;
  std::vector<RECT> before;
  // The old places are saved because Relayout overwrites them and the comparison below needs both.
  for (const CToolbarButton* b : m_buttons) before.push_back(b->m_rect);
  m_buttons[i]->SetBit(kButtonHidden, !show);
  // Without update the places stay as they were until the next layout, so a caller can switch
  // several buttons and lay out once.
  if (!update) return TRUE;
  Relayout();
  if (!m_repaintChangedOnly) {
    RedrawAll();
    return TRUE;
  }
  if (!m_hWnd || !::IsWindow(m_hWnd)) return TRUE;
  // A button that moved needs both its old and its new place painted: one that slides from 20..40
  // to 0..20 invalidates the two. An empty rectangle on one side means it appeared or went, and
  // that side is skipped.
  for (int b = 0; b < GetButtonCount(); ++b) {
    const RECT& now = m_buttons[b]->m_rect;
    if (EqualRect(&now, &before[b])) continue;
    if (!IsRectEmpty(&before[b])) ::InvalidateRect(m_hWnd, &before[b], TRUE);
    if (!IsRectEmpty(&now)) ::InvalidateRect(m_hWnd, &now, FALSE);
  }
  return TRUE;
}

int CKqvToolbarControl::GetGroupDownId(int commandId) const {
  const int index = IndexOf(commandId);
  if (index < 0) return 0;
  // The asked button answers first, whether or not it is a radio button; then come its radio
  // neighbours to the left and to the right.
  if (m_buttons[index]->IsDown()) return commandId;
  for (int i = index - 1; i >= 0; --i) {
    CToolbarButton* b = m_buttons[i];
    if (b->IsSeparator() || !b->IsRadio()) break;
    if (b->IsDown()) return b->m_commandId;
  }
  for (int i = index + 1; i < GetButtonCount(); ++i) {
    CToolbarButton* b = m_buttons[i];
    if (b->IsSeparator()) return 0;
    if (!b->IsRadio()) break;
    if (b->IsDown()) return b->m_commandId;
  }
  return 0;
}

int CKqvToolbarControl::GetGroupDownIndex(int commandId) const {
  const int index = IndexOf(commandId);
  if (index < 0) return -1;
  if (m_buttons[index]->IsDown()) return index;
  for (int step : {-1, 1}) {
    for (int i = index + step; i >= 0 && i < GetButtonCount(); i += step) {
      CToolbarButton* b = m_buttons[i];
      // A separator on either side ends the whole search, unlike in GetGroupDownId. With
      // separator, radio, radio (down), asking for the first radio gives -1 here and the second
      // one's id there.
      if (b->IsSeparator()) return -1;
      if (!b->IsRadio()) break;
      if (b->IsDown()) return i;
    }
  }
  return -1;
}

// Popups belong to buttons by index, so they must go too, or buttons added later would inherit
// them. Resetting m_pressedIndex makes a later mouse release find no button.
void CKqvToolbarControl::RemoveAllButtons() {
  for (CKqvToolbarPopup* popup : m_popups) delete popup;
  m_popups.clear();
  for (CToolbarButton* button : m_buttons) delete button;
  m_buttons.clear();
  m_pressedIndex = -1;
}

// Lifts toggles and radio members alike and posts no command.
void CKqvToolbarControl::ReleaseAllButtons() {
  for (int i = 0; i < GetButtonCount(); ++i) {
    CToolbarButton* b = m_buttons[i];
    if (b->IsSeparator() || !b->IsDown()) continue;
    b->SetBit(kButtonDown, false);
    RedrawButton(i);
  }
}

// Toggles keep their state; afterwards no radio group has a member down.
void CKqvToolbarControl::ReleaseRadioButtons() {
  for (int i = 0; i < GetButtonCount(); ++i) {
    CToolbarButton* b = m_buttons[i];
    if (!b->IsRadio() || !b->IsDown()) continue;
    b->SetBit(kButtonDown, false);
    RedrawButton(i);
  }
}

// Texts and images -------------------------------------------------------------

BOOL CKqvToolbarControl::SetButtonText(int commandId, const char* text) {
  const int i = IndexOf(commandId);
  if (i < 0) return FALSE;
  // Null counts as the empty text. An unchanged text skips the layout and the redraw.
  if (m_buttons[i]->GetText() == (text ? text : "")) return TRUE;
  m_buttons[i]->SetText(text);
  Relayout();
  RedrawAll();
  return TRUE;
}

BOOL CKqvToolbarControl::SetButtonTextFromResource(int commandId, int stringId) {
  CSafeString text;
  // Id 0 clears the text, whereas id 0 for a bitmap leaves the image as it is.
  if (stringId != 0 && !LoadResourceText(stringId, text)) return FALSE;
  return SetButtonText(commandId, text);
}

BOOL CKqvToolbarControl::SetButtonBitmap(int commandId, HBITMAP bitmap) {
  const int i = IndexOf(commandId);
  // An unknown id returns before the bitmap is touched, so it still belongs to the caller.
  if (i < 0) return FALSE;
  if (!m_buttons[i]->TakeImage(bitmap)) return FALSE;
  Relayout();
  RedrawAll();
  return TRUE;
}

BOOL CKqvToolbarControl::SetButtonBitmapFromResource(int commandId, int bitmapId) {
  if (bitmapId == 0) return TRUE;
  HBITMAP bitmap = LoadResourceBitmap(bitmapId);
  if (!bitmap) return FALSE;
  // The id is checked here because SetButtonBitmap would leave this bitmap undeleted.
  if (IndexOf(commandId) < 0) {
    DeleteObject(bitmap);
    return FALSE;
  }
  return SetButtonBitmap(commandId, bitmap);
}

BOOL CKqvToolbarControl::SetButtonColorSwatch(int commandId, const RECT& rect, COLORREF color, BOOL off) {
  HBITMAP swatch = CreateColorSwatchBitmap(rect, color, off);
  if (!swatch) return FALSE;
  if (IndexOf(commandId) < 0) {
    DeleteObject(swatch);
    return FALSE;
  }
  return SetButtonBitmap(commandId, swatch);
}

BOOL CKqvToolbarControl::SetButtonPushed(int commandId, BOOL pushed) {
  const int i = IndexOf(commandId);
  if (i < 0) return FALSE;
  // Changes the look alone: m_pressedIndex is not set, so a mouse release does not turn this into
  // a click.
  m_buttons[i]->SetBit(kButtonPushed, pushed != FALSE);
  RedrawButton(i);
  return TRUE;
}

BOOL CKqvToolbarControl::SetFireOnPress(int commandId, BOOL fire) {
  const int i = IndexOf(commandId);
  if (i < 0) return FALSE;
  // The mouse code reads the flag twice: the press posts the command, and the release then holds
  // it back.
  m_buttons[i]->m_fireOnPress = fire ? 1 : 0;
  return TRUE;
}

BOOL CKqvToolbarControl::SetDitherWhenDown(int commandId, BOOL dither) {
  const int i = IndexOf(commandId);
  if (i < 0) return FALSE;
  // The flag takes effect with the next drawing of the button; no redraw is asked for here.
  m_buttons[i]->m_ditherWhenDown = dither ? 1 : 0;
  return TRUE;
}

BOOL CKqvToolbarControl::GetButtonRect(int index, RECT* out) const {
  CToolbarButton* b = GetButton(index);
  if (!b || !out) return FALSE;
  *out = b->m_rect;
  return TRUE;
}

BOOL CKqvToolbarControl::GetButtonRectById(int commandId, RECT* out) const {
  // An unknown id becomes index -1, which GetButtonRect answers with FALSE.
  return GetButtonRect(IndexOf(commandId), out);
}

int CKqvToolbarControl::GetVisibleCount() const {
  int n = 0;
  // Separators count too as long as they are not hidden.
  for (CToolbarButton* b : m_buttons) n += !b->IsHidden();
  return n;
}

// Popups -------------------------------------------------------------------------

CKqvToolbarPopup* CKqvToolbarControl::PopupAt(int index) const {
  // The popup list may be shorter than the button list and may hold null slots; both mean that the
  // button has no popup.
  return index >= 0 && index < static_cast<int>(m_popups.size()) ? m_popups[index] : nullptr;
}

CKqvToolbarPopup* CKqvToolbarControl::ExistingPopup(int commandId) const { return PopupAt(IndexOf(commandId)); }

// Creates the popup on first use, also when reached through a getter such as GetPopupSelectedId.
// From then on the mouse code treats the button as one with a popup. PopupAt looks without
// creating.
CKqvToolbarPopup* CKqvToolbarControl::GetPopup(int commandId) {
  const int i = IndexOf(commandId);
  if (i < 0) return nullptr;
  // For index 3 and an empty list this makes four slots, the first three null.
  if (i >= static_cast<int>(m_popups.size())) m_popups.resize(i + 1, nullptr);
  if (!m_popups[i]) m_popups[i] = new CKqvToolbarPopup;
  return m_popups[i];
}

BOOL CKqvToolbarControl::AddPopupItem(int commandId, int itemId, int bitmapId, int stringId) {
  if (IndexOf(commandId) < 0) return FALSE;
  HBITMAP bitmap = nullptr;
  if (bitmapId != 0 && !(bitmap = LoadResourceBitmap(bitmapId))) return FALSE;
  CSafeString text;
  if (stringId != 0 && !LoadResourceText(stringId, text)) {
    if (bitmap) DeleteObject(bitmap);
    return FALSE;
  }
  return AddPopupItemFromHandle(commandId, itemId, bitmap, text);
}

BOOL CKqvToolbarControl::AddPopupItemFromHandle(int commandId, int itemId, HBITMAP bitmap, const char* text) {
  CKqvToolbarPopup* popup = GetPopup(commandId);
  // Unlike SetButtonBitmap, this method deletes the bitmap when the button is unknown, so callers
  // need no cleanup for that case.
  if (!popup) {
    if (bitmap) DeleteObject(bitmap);
    return FALSE;
  }
  // An item is an ordinary button record with style 0, so it shares the text and image handling of
  // the strip's buttons.
  auto* item = new CToolbarButton(itemId, 0, kButtonEnabled);
  if (!item->TakeImage(bitmap)) {
    delete item;
    return FALSE;
  }
  item->SetText(text);
  popup->AddItem(item);
  return TRUE;
}

BOOL CKqvToolbarControl::AddPopupColorItem(int commandId, int itemId, int width, int height, COLORREF color,
                                           BOOL off) {
  if (IndexOf(commandId) < 0) return FALSE;
  HBITMAP swatch = CreateColorSwatchBitmap(RECT{0, 0, width, height}, color, off);
  if (!swatch || !AddPopupItemFromHandle(commandId, itemId, swatch, nullptr)) return FALSE;
  CKqvToolbarPopup* popup = GetPopup(commandId);
  // The item just added is the last one. Its value is the colour, so SelectPopupItemByValue can
  // find it: RGB(255, 0, 0) is stored as 255.
  popup->GetItem(popup->GetItemCount() - 1)->m_value = static_cast<int>(color);
  return TRUE;
}

BOOL CKqvToolbarControl::ClearPopupItems(int commandId) {
  CKqvToolbarPopup* popup = GetPopup(commandId);
  if (!popup) return FALSE;
  popup->ClearItems();
  return TRUE;
}

BOOL CKqvToolbarControl::SetPopupLayout(int commandId, int rows, int columns, BOOL columnFirst) {
  CKqvToolbarPopup* popup = GetPopup(commandId);
  if (!popup) return FALSE;
  popup->SetLayout(rows, columns, columnFirst);
  return TRUE;
}

BOOL CKqvToolbarControl::SetPopupBorder(int commandId, int border) {
  CKqvToolbarPopup* popup = GetPopup(commandId);
  if (!popup) return FALSE;
  popup->SetBorder(border);
  return TRUE;
}

BOOL CKqvToolbarControl::SetPopupMinCellSize(int commandId, int width, int height) {
  CKqvToolbarPopup* popup = GetPopup(commandId);
  if (!popup) return FALSE;
  popup->SetMinCellSize(width, height);
  return TRUE;
}

BOOL CKqvToolbarControl::SetPopupUpdatesImage(int commandId, BOOL follows) {
  CKqvToolbarPopup* popup = GetPopup(commandId);
  if (!popup) return FALSE;
  // ApplySelection reads the flag at the next selection; the button's present face does not change
  // here.
  popup->m_imageFollows = follows;
  return TRUE;
}

BOOL CKqvToolbarControl::SetPopupUpdatesText(int commandId, BOOL follows) {
  CKqvToolbarPopup* popup = GetPopup(commandId);
  if (!popup) return FALSE;
  popup->m_textFollows = follows;
  return TRUE;
}

// Carries the selected item's face over to the button as far as the two follow flags allow. It
// runs after a selection made by a call and after the popup's command. Without a selected item the
// button keeps its face.
void CKqvToolbarControl::ApplySelection(int index) {
  CToolbarButton* button = GetButton(index);
  CKqvToolbarPopup* popup = PopupAt(index);
  if (!button || !popup) return;
  CToolbarButton* item = popup->GetItem(popup->m_selectedIndex);
  if (!item) return;
  bool changed = false;
  // The button gets a copy, so the item keeps its own image for the popup.
  if (popup->m_imageFollows && item->GetImage()) changed |= button->TakeImage(item->CopyImage()) != FALSE;
  if (popup->m_textFollows && button->GetText() != item->GetText()) {
    button->SetText(item->GetText().c_str());
    changed = true;
  }
  // One layout and redraw serve both changes.
  if (changed) {
    Relayout();
    RedrawAll();
  }
}

BOOL CKqvToolbarControl::SelectPopupItemById(int commandId, int itemId) {
  CKqvToolbarPopup* popup = GetPopup(commandId);
  if (!popup) return FALSE;
  // Cleared first, so an id that no item has leaves nothing selected, and the answer is still
  // TRUE. With duplicate ids the first item wins.
  popup->m_selectedIndex = -1;
  for (int i = 0; i < popup->GetItemCount(); ++i)
    if (popup->GetItem(i)->m_commandId == itemId) {
      popup->m_selectedIndex = i;
      break;
    }
  ApplySelection(IndexOf(commandId));
  return TRUE;
}

BOOL CKqvToolbarControl::SelectPopupItemByIndex(int commandId, int index) {
  CKqvToolbarPopup* popup = GetPopup(commandId);
  if (!popup) return FALSE;
  // An index outside the items becomes -1, no selection, and the answer is still TRUE.
  popup->m_selectedIndex = index >= 0 && index < popup->GetItemCount() ? index : -1;
  ApplySelection(IndexOf(commandId));
  return TRUE;
}

BOOL CKqvToolbarControl::SelectPopupItemByValue(int commandId, int value) {
  CKqvToolbarPopup* popup = GetPopup(commandId);
  if (!popup) return FALSE;
  popup->m_selectedValue = value;
  // A value no item has clears the selection, so the value reads back as asked.
  popup->m_selectedIndex = -1;
  // The loop runs to the end, so with values 5, 9, 5 a search for 5 selects index 2.
  for (int i = 0; i < popup->GetItemCount(); ++i)
    if (popup->GetItem(i)->m_value == value) popup->m_selectedIndex = i;
  ApplySelection(IndexOf(commandId));
  return TRUE;
}

int CKqvToolbarControl::GetPopupSelectedId(int commandId) {
  CKqvToolbarPopup* popup = GetPopup(commandId);
  CToolbarButton* item = popup ? popup->GetItem(popup->m_selectedIndex) : nullptr;
  // 0 stands for an unknown button and for no selection alike.
  return item ? item->m_commandId : 0;
}

int CKqvToolbarControl::GetPopupSelectedIndex(int commandId) {
  CKqvToolbarPopup* popup = GetPopup(commandId);
  return popup ? popup->m_selectedIndex : -1;
}

int CKqvToolbarControl::GetPopupSelectedValue(int commandId) {
  CKqvToolbarPopup* popup = GetPopup(commandId);
  if (!popup) return -1;
  CToolbarButton* item = popup->GetItem(popup->m_selectedIndex);
  return item ? item->m_value : popup->m_selectedValue;
}

// Painting and the mouse -----------------------------------------------------------

void CKqvToolbarControl::PaintInto(HDC dc) {
  RECT client{};
  GetClientRect(&client);
  // The region starts as the whole client area and loses each face drawn, so the brush fills just
  // what is left. The background does not paint over a face, which avoids flicker, as OnEraseBkgnd
  // erases nothing.
  HRGN rest = CreateRectRgnIndirect(&client);
  for (CToolbarButton* b : m_buttons) {
    // The place of a hidden button stays in the region and gets the background colour.
    if (b->IsHidden() || IsRectEmpty(&b->m_rect)) continue;
    if (b->IsSeparator()) continue;  // filled with the background below
    DrawToolbarButtonFace(dc, *b, b->m_rect, b->IsPushed(), b->IsDown(), b->IsEnabled(), b->m_ditherWhenDown != 0);
    HRGN cell = CreateRectRgnIndirect(&b->m_rect);
    CombineRgn(rest, rest, cell, RGN_DIFF);
    DeleteObject(cell);
  }
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRgn(dc, rest, face);
  DeleteObject(face);
  DeleteObject(rest);
}

void CKqvToolbarControl::OnPaint() {
  PAINTSTRUCT paint{};
  // BeginPaint validates the window; without it Windows would keep sending WM_PAINT.
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (dc) PaintInto(dc);
  ::EndPaint(m_hWnd, &paint);
}

void CKqvToolbarControl::OnSize(UINT, int cx, int cy) { RelayoutIn(RECT{0, 0, cx, cy}); }

// A radio member stays down when clicked again, a toggle flips, and a plain button keeps its
// state. The index must be valid. The clicked button is not redrawn here; the callers do that once
// the bits are set.
void CKqvToolbarControl::ApplyClick(int index) {
  CToolbarButton* b = m_buttons[index];
  if (b->IsRadio()) {
    ReleaseGroupOf(index, false);
    b->SetBit(kButtonDown, true);
  } else if (b->IsToggle()) {
    b->SetBit(kButtonDown, !b->IsDown());
  }
}

void CKqvToolbarControl::OnLButtonDown(UINT, CPoint point) {
  m_pressedIndex = -1;
  for (int i = 0; i < GetButtonCount(); ++i) {
    CToolbarButton* b = m_buttons[i];
    // A button that is not live does not take the press, and m_pressedIndex stays -1.
    if (!b->IsLive() || !::PtInRect(&b->m_rect, point)) continue;
    if (::GetFocus() != m_hWnd) SetFocus();
    b->SetBit(kButtonPushed, true);
    RedrawButton(i);
    m_pressedIndex = i;
    // Tested before the popup, so a button that fires on press does not open one here.
    // m_pressedIndex stays set, so that the release can lift the button.
    if (b->m_fireOnPress) {
      PostToOwner(b->m_commandId);
      return;
    }
    if (CKqvToolbarPopup* popup = PopupAt(i)) {
      // A radio member that was down already opens its popup without a new command. A toggle posts
      // one at each press, and a plain button posts none until the popup reports a selection.
      const bool wasDown = b->IsDown();
      if (b->IsRadio()) {
        ApplyClick(i);
        if (!wasDown) PostToOwner(b->m_commandId);
      } else if (b->IsToggle()) {
        ApplyClick(i);
        PostToOwner(b->m_commandId);
      }
      RedrawButton(i);
      // The popup is placed on the screen, so the button's client coordinates are converted.
      RECT screen = b->m_rect;
      ClientToScreen(&screen);
      // m_pressedIndex is still set when the popup opens: OnCmdMsg needs it to match the popup's
      // command to this button.
      popup->Open(this, static_cast<UINT>(b->m_commandId), screen);
      return;
    }
    ::SetCapture(m_hWnd);
    return;
  }
}

// Leaving the button cancels the press for good: the index is cleared, so moving back does not
// push it again. The capture taken at the press lets moves outside the window arrive here. A
// button with a popup is exempt, as its press ends in OnCmdMsg.
void CKqvToolbarControl::OnMouseMove(UINT, CPoint point) {
  CToolbarButton* b = GetButton(m_pressedIndex);
  if (!b || PopupAt(m_pressedIndex) || ::PtInRect(&b->m_rect, point)) return;
  b->SetBit(kButtonPushed, false);
  RedrawButton(m_pressedIndex);
  m_pressedIndex = -1;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CKqvToolbarControl::OnLButtonUp(UINT, CPoint) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  CToolbarButton* b = GetButton(m_pressedIndex);
  const int index = m_pressedIndex;
  // Cleared before the checks, so the press is over even when the button stopped being live in the
  // meantime.
  m_pressedIndex = -1;
  if (!b || !b->IsLive()) return;
  b->SetBit(kButtonPushed, false);
  // The state changes before the command is posted, so the owner's handler finds the new one.
  ApplyClick(index);
  RedrawButton(index);
  if (!b->m_fireOnPress) PostToOwner(b->m_commandId);
}

LRESULT CKqvToolbarControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  static const UINT query = RegisterWindowMessageA(kToolbarButtonQuery);
  if (message != query || !lParam) return CWnd::WindowProc(message, wParam, lParam);
  auto* asked = reinterpret_cast<ToolbarButtonQuery*>(lParam);
  for (const CToolbarButton* b : m_buttons) {
    // A given caption must match exactly and takes the place of the id. A match that is not live
    // or has no place is passed over, so a later duplicate can answer.
    const bool named = asked->caption ? b->GetText() == asked->caption : b->m_commandId == asked->commandId;
    if (!named || !b->IsLive() || IsRectEmpty(&b->m_rect)) continue;
    asked->commandId = b->m_commandId;
    asked->place = b->m_rect;
    return 1;
  }
  return 0;
}

BOOL CKqvToolbarControl::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  CToolbarButton* b = GetButton(m_pressedIndex);
  CKqvToolbarPopup* popup = PopupAt(m_pressedIndex);
  // The popup's answer is a plain command with the pressed button's id. Code 0 without extra or
  // handler info sets it apart from update queries and handler lookups, which go to the base
  // class. A command carries 16 bits, hence the mask: id 70000 is compared as 4464.
  if (b && popup && code == 0 && !extra && !handlerInfo && static_cast<int>(id) == (b->m_commandId & 0xFFFF) &&
      b->IsLive()) {
    const int index = m_pressedIndex;
    // The press is over from here on, so the same command arriving again goes to the base class.
    m_pressedIndex = -1;
    b->SetBit(kButtonPushed, false);
    ApplySelection(index);
    // A toggle flipped at the press flips back here: up, down while the popup is open, then up
    // again.
    ApplyClick(index);
    RedrawButton(index);
    // A popup that reports no selection lifts the button and posts nothing.
    if (popup->TakeSelectionMade()) PostToOwner(b->m_commandId);
    return TRUE;
  }
  return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

INT_PTR CKqvToolbarControl::OnToolHitTest(POINT point, TOOLINFOA* info) const {
  for (CToolbarButton* b : m_buttons) {
    // The test looks at the id and the place alone, so a disabled button shows its tip too.
    if (b->m_commandId == 0 || !::PtInRect(&b->m_rect, point)) continue;
    char* tip = CopyToolTipText(static_cast<UINT>(b->m_commandId));
    if (!tip) return -1;
    if (info) {
      info->hwnd = m_hWnd;
      // With TTF_IDISHWND the tooltip control reads uId as a window handle, not as a number.
      info->uId = reinterpret_cast<UINT_PTR>(m_hWnd);
      info->uFlags |= TTF_IDISHWND;
      info->rect = b->m_rect;
      info->lpszText = tip;  // the caller frees it
    } else {
      // Without info no one takes over the copy, so it is freed here.
      std::free(tip);
    }
    return b->m_commandId;
  }
  return 0;
}
