/*
 * Lets the user mix a colour and keep it in the list of predefined channel colours. The colour is
 * held twice, as RGB and as hue, saturation and luminance, and whichever side changes recomputes
 * the other. Changes come from the bound edits, from a colour button or from dragging in the
 * painted surfaces, and each path ends by invalidating those surfaces. They are painted after the
 * base class has handled WM_PAINT, at the places of hidden controls. Add and Remove act on the
 * caller's list at once, so closing the dialog does not undo them.
 */
#include "dataserver/session/ChannelColorDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/session/PredefinedChannelColorList.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr long kWhite = 16777215;
// One column for each hue from 0 to 239 and one row for each saturation from 0 to 240; the
// luminance bar uses the same number of rows.
constexpr int kFieldColumns = 240, kFieldRows = 241;
constexpr int kColumnsPerRow = 7;

// Registers the dialog template in code unless a resource with this number exists already. The
// static local makes the work run once per process, however many dialogs are made.
void EnsureTemplate() {
  static const bool made = [] {
    if (yrel::platform::FindDialogResource(nullptr, MAKEINTRESOURCE(kChannelColorTemplate))) return true;
    using D = CChannelColorDialog;
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = "Channel Colors";
    t.cx = 300;
    t.cy = 178;
    t.items.push_back({WC_BUTTON, " Current Set of Channel Colors", 0xFFFF, BS_GROUPBOX | WS_VISIBLE, 0, 7, 7, 136, 144});
    for (int i = 0; i < D::kButtonCount; ++i) {
      // Seven buttons to a row, 18 dialog units apart: button 9 goes to row 1, column 2, and so to
      // x = 13 + 36 = 49, y = 20 + 18 = 38.
      const int row = i / kColumnsPerRow, column = i % kColumnsPerRow;
      t.items.push_back({WC_BUTTON, "", D::kFirstColorButton + i, BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP, 0,
                         13 + column * 18, 20 + row * 18, 16, 16});
    }
    t.items.push_back({WC_BUTTON, "&Remove", D::kRemoveButton, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 13, 130,
                       50, 14});
    t.items.push_back({WC_BUTTON, " Define Color", 0xFFFF, BS_GROUPBOX | WS_VISIBLE, 0, 150, 7, 143, 144});
    // The field, the bar and the sample are painted by the dialog; their
    // hidden controls give the places.
    t.items.push_back({WC_STATIC, "", D::kField, 0, 0, 157, 19, 100, 70});
    t.items.push_back({WC_STATIC, "", D::kLuminanceBar, 0, 0, 264, 19, 8, 70});
    t.items.push_back({WC_STATIC, "", D::kSample, 0, 0, 157, 96, 40, 26});
    struct Field {
      const char* label;
      int edit, spin, x, y;
    } fields[] = {{"Hu&e:", D::kHueEdit, D::kHueSpin, 200, 96},      {"&Sat:", D::kSaturationEdit, D::kSaturationSpin, 200, 110},
                  {"&Lum:", D::kLuminanceEdit, D::kLuminanceSpin, 200, 124}, {"Re&d:", D::kRedEdit, D::kRedSpin, 248, 96},
                  {"&Green:", D::kGreenEdit, D::kGreenSpin, 248, 110}, {"Bl&ue:", D::kBlueEdit, D::kBlueSpin, 248, 124}};
    for (const Field& f : fields) {
      // The parts are placed from the field's x: the edit starts at x + 19 and is 18 wide, so the
      // spin control at x + 37 touches its right side. For hue, with x = 200, that is 219 and 237.
      t.items.push_back({WC_STATIC, f.label, 0xFFFF, SS_RIGHT | WS_VISIBLE, 0, f.x - 2, f.y + 2, 20, 8});
      t.items.push_back({WC_EDIT, "", f.edit, ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE | WS_TABSTOP, 0, f.x + 19, f.y, 18, 12});
      t.items.push_back({UPDOWN_CLASS, "", f.spin, UDS_ARROWKEYS | WS_VISIBLE, 0, f.x + 37, f.y, 8, 12});
    }
    t.items.push_back({WC_BUTTON, "&Add ", D::kAddButton, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 157, 134, 40, 14});
    t.items.push_back({WC_BUTTON, "&Close", IDOK, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 243, 157, 50, 14});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kChannelColorTemplate), t);
    return true;
  }();
  (void)made;
}

COLORREF ToColorRef(const ChannelColorRgb& c) { return RGB(c.red, c.green, c.blue); }

// Draws a frame one pixel wide and shrinks the rectangle by it, so that repeated calls nest
// inwards.
void FrameIn(HDC dc, RECT& rect, HBRUSH brush) {
  FrameRect(dc, &rect, brush);
  InflateRect(&rect, -1, -1);
}

void FillBlack(HDC dc, int left, int top, int right, int bottom) {
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// A top-down 32-bit bitmap whose pixels come from colorAt(column, row).
template <class ColorAt>
HBITMAP MakeBitmap(int width, int height, ColorAt colorAt) {
  BITMAPINFO info{};
  // The negative height puts row 0 at the top. Rows of 32-bit pixels need no padding, so y * width
  // + x finds a pixel directly.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // May return null, and the caller owns what it gets.
  if (!bitmap || !bits) return bitmap;
  auto* pixels = static_cast<uint32_t*>(bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const ChannelColorRgb c = colorAt(x, y);
      // A bitmap pixel has blue in its lowest byte, the reverse of a COLORREF: red 255, green 128,
      // blue 0 is 0xFF8000 here and 0x0080FF from ToColorRef.
      pixels[y * width + x] = static_cast<uint32_t>(c.red << 16 | c.green << 8 | c.blue);
    }
  return bitmap;
}

void StretchInto(HDC dc, HBITMAP bitmap, const RECT& to, int width, int height) {
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, memory, 0, 0, width, height, SRCCOPY);
  // The bitmap has to leave the memory DC before it can be deleted, which DrawSurfaces does with
  // the bar's bitmap right after this call.
  SelectObject(memory, old);
  DeleteDC(memory);
}

}  // namespace

CChannelColorDialog::CChannelColorDialog(CPredefinedChannelColorList& list)
    : CExtendedDialog(kChannelColorTemplate, nullptr), m_list(list) {
  EnsureTemplate();
  // Loads the colour here already, because the destructor writes it back even if the dialog was
  // never shown.
  TakeRgb(static_cast<int>(GetProfileLong(CPredefinedChannelColorList::kSection, kLastEditedKey, 255, 0, kWhite)));
}

CChannelColorDialog::~CChannelColorDialog() {
  // Saves the colour being edited whether or not it was added to the list, so the next dialog
  // starts with it.
  WriteProfileLong(CPredefinedChannelColorList::kSection, kLastEditedKey, PackRgb(m_rgb));
  if (m_field) DeleteObject(m_field);
}

// Sets both forms of the colour but leaves the controls alone. Once the edits are bound, the
// caller has to refresh them and the surfaces itself.
void CChannelColorDialog::TakeRgb(int color) {
  m_rgb = UnpackRgb(color);
  RgbToHsl(m_rgb, m_hsl);
}

BOOL CChannelColorDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  const int count = m_list.Count();
  // The colour to start with if none is stored: the one on the last button when the list is longer
  // than the buttons, else the last in the list when it goes beyond the fixed colours, else 255.
  int fallback = 255;
  if (count > kButtonCount) m_list.GetColor(kButtonCount - 1, fallback);
  else if (count > CPredefinedChannelColorList::kFixedColors) m_list.GetColor(count - 1, fallback);
  TakeRgb(static_cast<int>(GetProfileLong(CPredefinedChannelColorList::kSection, kLastEditedKey, fallback, 0, kWhite)));
  // The edits are bound to the dialog's own members, which therefore change directly when the user
  // types or spins. The table is needed just for this loop, but the members its pointers name must
  // last as long as the controls.
  struct Binding {
    int* value;
    int edit, spin, maximum;
  } bindings[] = {{&m_hsl.hue, kHueEdit, kHueSpin, 239},         {&m_hsl.saturation, kSaturationEdit, kSaturationSpin, 241},
                  {&m_hsl.luminance, kLuminanceEdit, kLuminanceSpin, 241}, {&m_rgb.red, kRedEdit, kRedSpin, 255},
                  {&m_rgb.green, kGreenEdit, kGreenSpin, 255},  {&m_rgb.blue, kBlueEdit, kBlueSpin, 255}};
  for (const Binding& b : bindings) {
    // A dialog with a missing binding is not usable, so it closes with -1.
    if (!AddIntControl(b.value, b.edit, 0, b.spin, 1, 1, 0, b.maximum, 1, 10)) {
      EndDialog(-1);
      return FALSE;
    }
  }
  RefreshButtons();
  return TRUE;
}

// The group that was edited is the source and the other is computed from it. Only the other
// group's edits are refreshed: rewriting the edited group would replace the user's entry with a
// value rounded by the conversion there and back.
void CChannelColorDialog::OnBoundValueChanged(int editId) {
  if (editId == kRedEdit || editId == kGreenEdit || editId == kBlueEdit) {
    RgbToHsl(m_rgb, m_hsl);
    for (int id : {kHueEdit, kSaturationEdit, kLuminanceEdit}) RefreshBinding(id);
  } else {
    m_rgb = HslToRgb(m_hsl);
    for (int id : {kRedEdit, kGreenEdit, kBlueEdit}) RefreshBinding(id);
  }
  RedrawSurfaces();
}

// For changes that come from a button or a drag, where both groups are out of date.
void CChannelColorDialog::RefreshEdits() {
  for (int id : {kHueEdit, kSaturationEdit, kLuminanceEdit, kRedEdit, kGreenEdit, kBlueEdit}) RefreshBinding(id);
}

// Has to follow every change of the list or the selection. Buttons beyond the end of the list are
// hidden, and all are redrawn because a removal can change the colour behind an index.
void CChannelColorDialog::RefreshButtons() {
  const int shown = std::min(m_list.Count(), kButtonCount);
  for (int i = 0; i < kButtonCount; ++i) EnableAndShowControl(kFirstColorButton + i, i < shown);
  for (int i = 0; i < kButtonCount; ++i) RedrawControl(kFirstColorButton + i, FALSE);
  // A selection of 0 means that no button was chosen yet. Fixed colours can be selected but not
  // removed.
  EnableControl(kRemoveButton, m_selected && m_list.IsUserColor(m_selected - kFirstColorButton));
  EnableControl(kAddButton, m_list.Count() < kButtonCount);
}

BOOL CChannelColorDialog::SurfaceRect(int id, RECT& rect) { return GetControlRect(id, &rect); }

void CChannelColorDialog::RedrawSurfaces() {
  for (int id : {kField, kLuminanceBar, kSample}) {
    RECT r;
    if (!SurfaceRect(id, r)) continue;
    // The pointer beside the bar and the wiped area around it lie outside the control's rectangle,
    // up to 10 pixels to the right, above and below, so the bar is widened by 12.
    InflateRect(&r, id == kLuminanceBar ? 12 : 2, 12);
    ::InvalidateRect(m_hWnd, &r, FALSE);
  }
}

void CChannelColorDialog::OnColorButton(int buttonId) {
  // Set before RefreshButtons, which uses the selection for the Remove button and, through the
  // redraw, for the sunken edge.
  m_selected = buttonId;
  int color = 0;
  m_list.GetColor(buttonId - kFirstColorButton, color);
  TakeRgb(color);
  RefreshEdits();
  RedrawSurfaces();
  RefreshButtons();
}

void CChannelColorDialog::OnAdd() {
  // Checked here as well as in the button's state, so that Add never makes a colour that would
  // have no button.
  if (m_list.Count() >= kButtonCount) return;
  m_list.AddColor(PackRgb(m_rgb));
  RefreshButtons();
}

// Takes the selected colour out of the list but leaves the edited one as it is, so Add can put it
// back.
void CChannelColorDialog::OnRemove() {
  if (!m_selected) return;
  const int index = m_selected - kFirstColorButton;
  if (!m_list.IsUserColor(index) || !m_list.RemoveColor(index)) return;
  const int last = std::min(m_list.Count(), kButtonCount) - 1;
  // Removing the last shown colour moves the selection back by one: of 10 colours, removing index
  // 9 leaves 8 as the last index. Otherwise the selection keeps its place.
  if (index > last) m_selected = kFirstColorButton + last;
  RefreshButtons();
}

void CChannelColorDialog::ClampTypedValue(int editId) {
  struct Limit {
    int edit, maximum;
  } limits[] = {{kHueEdit, 239}, {kSaturationEdit, 241}, {kLuminanceEdit, 241},
                {kRedEdit, 255}, {kGreenEdit, 255},      {kBlueEdit, 255}};
  for (const Limit& limit : limits) {
    if (limit.edit != editId) continue;
    HWND edit = ::GetDlgItem(m_hWnd, editId);
    // Acts on text the user has typed; a value written by the program does not carry the modified
    // flag.
    if (!edit || !::SendMessageA(edit, EM_GETMODIFY, 0, 0)) return;
    char text[32] = {};
    ::GetWindowTextA(edit, text, sizeof text);
    char* end = nullptr;
    const long typed = std::strtol(text, &end, 10);
    if (end == text) return;  // not a number: the binding says so
    // 300 in the red edit becomes 255 and -5 becomes 0. Text within the range is left as typed.
    // Replacing the text clears the modified flag, so it is set again afterwards for the binding
    // to see an entry by the user.
    const long clamped = std::clamp<long>(typed, 0, limit.maximum);
    if (clamped == typed) return;
    // A value beyond the model's range is taken as its nearest limit.
    std::snprintf(text, sizeof text, "%ld", clamped);
    ::SetWindowTextA(edit, text);
    ::SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
    return;
  }
}

BOOL CChannelColorDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  const int control = static_cast<int>(id);
  // Runs before the base class gets the same notification, so the base finds the limited value in
  // the edit. A non-null handlerInfo is a query for a handler, not an event, and must not change
  // anything.
  if (code == EN_KILLFOCUS && !handlerInfo) ClampTypedValue(control);
  if (code == BN_CLICKED && !handlerInfo) {
    if (control >= kFirstColorButton && control <= kLastColorButton) {
      OnColorButton(control);
      return TRUE;
    }
    if (control == kAddButton) {
      OnAdd();
      return TRUE;
    }
    if (control == kRemoveButton) {
      OnRemove();
      return TRUE;
    }
  }
  return CExtendedDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

HBITMAP CChannelColorDialog::FieldBitmap() {
  // Made on first use and kept until the destructor, since it does not depend on the current
  // colour.
  if (!m_field)
    m_field = MakeBitmap(kFieldColumns, kFieldRows, [](int x, int y) {
      // Columns are hues and rows are saturations with the highest on top: column 60, row 40 is
      // hue 60, saturation 200. Luminance stays at 120, the middle of its range, so the field
      // never turns black or white.
      return HslToRgb({x, kFieldRows - 1 - y, 120});
    });
  return m_field;
}

void CChannelColorDialog::DrawSurfaces(HDC dc) {
  const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  RECT field;
  if (SurfaceRect(kField, field)) {
    RECT inner = field;
    DrawEdge(dc, &inner, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    StretchInto(dc, FieldBitmap(), inner, kFieldColumns, kFieldRows);
    // The cross is left out while the luminance is dragged; EndDrag redraws the field and so
    // brings it back.
    if (m_drag != Drag::kLuminance) {
      const int width = inner.right - inner.left, height = inner.bottom - inner.top;
      // The reverse of the sums in DragTo: in a field 200 pixels wide, hue 60 lies 50 pixels from
      // the left. Saturation counts upwards from the bottom. The four black bars leave the middle
      // open, so the chosen colour stays visible.
      const int x = inner.left + width * m_hsl.hue / 240;
      const int y = inner.top + height - height * m_hsl.saturation / 241;
      FillBlack(dc, x - 10, y - 3, x - 5, y + 1);
      FillBlack(dc, x + 5, y - 3, x + 10, y + 1);
      FillBlack(dc, x - 2, y - 11, x + 2, y - 6);
      FillBlack(dc, x - 2, y + 4, x + 2, y + 9);
    }
  }
  RECT bar;
  if (SurfaceRect(kLuminanceBar, bar)) {
    RECT area{bar.left, bar.top - 10, bar.right + 10, bar.bottom + 10};
    // Wipes the whole track of the pointer first, since the surfaces are invalidated without
    // erasing and an old pointer would remain.
    FillRect(dc, &area, face);
    RECT inner = bar;
    DrawEdge(dc, &inner, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    const int width = std::max<int>(1, inner.right - inner.left);
    const ChannelColorHsl hsl = m_hsl;
    // The bar shows the current hue and saturation at all luminances, so its bitmap is made anew
    // for each painting and deleted after use. The width is at least 1 because a bitmap of width 0
    // cannot be made.
    HBITMAP column = MakeBitmap(width, kFieldRows, [hsl](int, int y) {
      return HslToRgb({hsl.hue, hsl.saturation, kFieldRows - 1 - y});
    });
    if (column) {
      StretchInto(dc, column, inner, width, kFieldRows);
      DeleteObject(column);
    }
    const int height = inner.bottom - inner.top;
    // With a height of 120, luminance 120 gives 120 * 120 / 241 = 59, which is 60 pixels above the
    // bottom edge; luminance 0 gives the lowest row.
    const int y = inner.bottom - height * m_hsl.luminance / 241 - 1;
    // Draws the pointer as six columns one pixel wide: 11 pixels high next to the bar, then 9, 7,
    // 5, 3 and 1.
    for (int i = 0; i < 6; ++i) FillBlack(dc, bar.right + 1 + i, y - (5 - i), bar.right + 2 + i, y + (5 - i) + 1);
  }
  RECT sample;
  if (SurfaceRect(kSample, sample)) {
    DrawEdge(dc, &sample, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    HBRUSH brush = CreateSolidBrush(ToColorRef(m_rgb));
    FillRect(dc, &sample, brush);
    DeleteObject(brush);
  }
}

// Works from the outside in, each step shrinking the rectangle for the next: focus frame, two
// edges, three frames in the face colour, a black frame, then the colour itself. With the focus
// this takes 1 + 2 + 3 + 1 = 7 pixels from each side.
void CChannelColorDialog::DrawColorButton(HDC dc, int buttonId, const RECT& rect, BOOL focused) {
  const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT r = rect;
  FillRect(dc, &r, face);
  if (focused) FrameIn(dc, r, black);
  const UINT bevel = buttonId == m_selected ? BDR_SUNKENOUTER : BDR_RAISEDINNER;
  DrawEdge(dc, &r, bevel, BF_RECT | BF_ADJUST);
  DrawEdge(dc, &r, bevel, BF_RECT | BF_ADJUST);
  for (int i = 0; i < 3; ++i) FrameIn(dc, r, face);
  FrameIn(dc, r, black);
  int color = 0;
  m_list.GetColor(buttonId - kFirstColorButton, color);
  HBRUSH fill = CreateSolidBrush(ToColorRef(UnpackRgb(color)));
  FillRect(dc, &r, fill);
  DeleteObject(fill);
}

void CChannelColorDialog::StartDrag(POINT point) {
  RECT field, bar;
  if (SurfaceRect(kField, field) && PtInRect(&field, point)) {
    m_drag = Drag::kField;
  } else if (SurfaceRect(kLuminanceBar, bar)) {
    const int width = bar.right - bar.left;
    // The luminance is dragged in the strip to the right of the bar, where the pointer runs, not
    // on the bar. A bar from x = 400 to 412 takes presses from 412 up to 424.
    RECT strip{bar.right, bar.top, bar.right + width, bar.bottom};
    if (!PtInRect(&strip, point)) return;
    m_drag = Drag::kLuminance;
  } else {
    return;
  }
  ::SetCapture(m_hWnd);
  // The cursor stays on the field, or on the bar's strip, until the button is released.
  RECT area{};
  if (m_drag == Drag::kField) {
    SurfaceRect(kField, area);
  } else {
    SurfaceRect(kLuminanceBar, area);
    const LONG width = area.right - area.left;
    area = RECT{area.right, area.top, area.right + width, area.bottom};
  }
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&area), 2);
  // ClipCursor works in screen coordinates, hence the mapping before it. The result is kept so
  // that EndDrag lifts a confinement only if one was made.
  m_cursorConfined = ::ClipCursor(&area);
  // The press itself already picks a colour, without waiting for a movement.
  DragTo(point);
}

void CChannelColorDialog::DragTo(POINT point) {
  RECT r;
  if (m_drag == Drag::kField && SurfaceRect(kField, r)) {
    InflateRect(&r, -1, -1);  // inside the border
    const int width = std::max<int>(1, r.right - r.left), height = std::max<int>(1, r.bottom - r.top);
    // 50 pixels into a field 200 wide is hue 50 * 240 / 200 = 60. The limits matter because the
    // mouse is captured and may report points outside the rectangle.
    m_hsl.hue = std::clamp(static_cast<int>((point.x - r.left) * 240 / width), 0, 239);
    m_hsl.saturation = std::clamp(static_cast<int>((r.bottom - point.y - 1) * 241 / height), 0, 241);
  } else if (m_drag == Drag::kLuminance && SurfaceRect(kLuminanceBar, r)) {
    InflateRect(&r, -1, -1);
    const int height = std::max<int>(1, r.bottom - r.top);
    m_hsl.luminance = std::clamp(static_cast<int>((r.bottom - point.y - 1) * 241 / height), 0, 241);
  } else {
    return;
  }
  // RGB follows from the dragged values and is not converted back, so the hue survives a drag
  // through grey, where RGB alone no longer tells it.
  m_rgb = HslToRgb(m_hsl);
  RefreshEdits();
  RedrawSurfaces();
}

void CChannelColorDialog::EndDrag() {
  // Makes a second call harmless: both the button release and the destruction of the window come
  // here.
  if (m_drag == Drag::kNone) return;
  m_drag = Drag::kNone;
  if (m_cursorConfined) ::ClipCursor(nullptr);
  m_cursorConfined = FALSE;
  ::ReleaseCapture();
  RedrawSurfaces();
}

LRESULT CChannelColorDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The coordinates are signed: with the mouse captured, a point left of or above the window is
  // negative, and 0xFFFF has to be read as -1.
  const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_LBUTTONDOWN:
      StartDrag(point);
      return 0;
    case WM_MOUSEMOVE:
      if (m_drag != Drag::kNone) DragTo(point);
      return 0;
    case WM_LBUTTONUP:
      EndDrag();
      return 0;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      const int id = item ? static_cast<int>(item->CtlID) : 0;
      if (id >= kFirstColorButton && id <= kLastColorButton) {
        DrawColorButton(item->hDC, id, item->rcItem, (item->itemState & ODS_FOCUS) != 0);
        return TRUE;
      }
      break;
    }
    case WM_PAINT: {
      // The base class paints first and validates the window, so the surfaces drawn afterwards are
      // not covered by it. A plain window DC serves here because the update region is already used
      // up.
      const LRESULT result = CExtendedDialog::WindowProc(message, wParam, lParam);
      HDC dc = ::GetDC(m_hWnd);
      if (dc) {
        DrawSurfaces(dc);
        ::ReleaseDC(m_hWnd, dc);
      }
      return result;
    }
    case WM_DESTROY:
      // A dialog destroyed in the middle of a drag must still give back the capture and the
      // confined cursor.
      EndDrag();
      break;
    default:
      break;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
