/*
 * Keeps a row of buttons, paints it and turns clicks into WM_COMMAND messages. LoadToolBar fills
 * sizes, buttons and the image strip from resources; the three can also be set one by one. Layout,
 * hit testing and painting share GetItemRect, so a button is hit where it is drawn. A press
 * travels from OnLButtonDown through m_nPressed and the mouse capture to OnLButtonUp, which tells
 * the owner. In OnUpdateCmdUI, command handlers enable and check buttons through CToolCmdUI, which
 * ends in SetButtonStyle.
 */
#include "platform/afx/ToolBar.h"

#include "platform/afx/CmdUI.h"
#include "platform/afx/Dc.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/Resources.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {
constexpr int kBorder = 2;          // around the row of buttons
constexpr int kSeparatorWidth = 8;

class CToolCmdUI : public CCmdUI {
 public:
  CToolBar* bar = nullptr;
  int index = 0;
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    UINT style = bar->GetButtonStyle(index) & ~TBBS_DISABLED;
    // A disabled button is not left pressed.
    bar->SetButtonStyle(index, on ? style : (style | TBBS_DISABLED) & ~TBBS_PRESSED);
  }
  void SetCheck(int check) override {
    m_nCheck = check;
    UINT style = bar->GetButtonStyle(index) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    if (check == 1) style |= TBBS_CHECKED;
    else if (check == 2) style |= TBBS_INDETERMINATE;
    // Once a handler has set a check, the button counts as a checkbox and OnLButtonUp toggles it
    // on later clicks. Values other than 1 and 2 clear both marks.
    bar->SetButtonStyle(index, style | TBBS_CHECKBOX);
  }
  void SetText(LPCSTR) override {}
};
}  // namespace

CToolBar::~CToolBar() {
  if (m_hbmImages) ::DeleteObject(m_hbmImages);
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateBar(parent, style, id, CBRS_TOP); }

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect, UINT id) {
  if (!CreateBar(parent, style, id, CBRS_TOP)) return FALSE;
  ModifyStyle(0, ctrlStyle & 0xFFFF);
  return TRUE;
}

BOOL CToolBar::LoadToolBar(LPCSTR resourceName) {
  HINSTANCE resources = AfxGetResourceHandle();
  HRSRC found = ::FindResourceA(resources, resourceName, RT_TOOLBAR);
  const auto* data = found ? static_cast<const BYTE*>(::LockResource(::LoadResource(resources, found))) : nullptr;
  const DWORD size = found ? ::SizeofResource(resources, found) : 0;
  auto word = [&](DWORD at) { return static_cast<WORD>(data[at] | (data[at + 1] << 8)); };
  // The size is tested before the first word is read. The 8 byte header holds the version, image
  // width, image height and item count.
  if (!data || size < 8 || word(0) != 1) return FALSE;
  const WORD count = word(6);
  if (size < 8u + 2u * count) return FALSE;
  std::vector<UINT> ids;
  for (WORD i = 0; i < count; ++i) ids.push_back(word(8u + 2u * i));
  const CSize image(word(2), word(4));
  // A 16 by 15 image makes a 23 by 22 button.
  SetSizes(CSize(image.cx + 7, image.cy + 7), image);
  // SetButtons gives TRUE, so the result hangs on the bitmap; when that is missing, the new
  // buttons and sizes stay in place.
  return SetButtons(ids.data(), static_cast<int>(ids.size())) && LoadBitmap(resourceName);
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
  m_sizeButton = button;
  m_sizeImage = image;
  if (m_hWnd) Invalidate();
}

BOOL CToolBar::LoadBitmap(LPCSTR resourceName) {
  HBITMAP bitmap = ::LoadBitmapA(AfxGetResourceHandle(), resourceName);
  if (!bitmap) return FALSE;
  // The bar owns its strip. The old one goes only once the new one is loaded, so a failed load
  // keeps the images.
  if (m_hbmImages) ::DeleteObject(m_hbmImages);
  m_hbmImages = bitmap;
  if (m_hWnd) Invalidate();
  return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  m_buttons.clear();
  int image = 0;
  for (int i = 0; i < count; ++i) {
    // Separators use up no image: ids 100, 0, 101 get images 0, -1 and 1.
    if (ids[i] == 0) m_buttons.push_back({0, TBBS_SEPARATOR, -1});
    else m_buttons.push_back({ids[i], TBBS_BUTTON, image++});
  }
  // An index into the old list must not survive, or a later release would act on a new button.
  m_nPressed = -1;
  if (m_hWnd) Invalidate();
  return TRUE;
}

int CToolBar::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i].id == id && !(m_buttons[i].style & TBBS_SEPARATOR)) return static_cast<int>(i);
  return -1;
}

UINT CToolBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].id : 0;
}

void CToolBar::GetItemRect(int index, LPRECT rect) const {
  *rect = RECT{0, 0, 0, 0};
  if (index < 0 || index >= GetCount()) return;
  int x = kBorder;
  for (int i = 0; i < GetCount(); ++i) {
    // With 23 by 22 buttons, a button, a separator and a button span 2 to 25, 25 to 33 and 33 to
    // 56.
    int width = (m_buttons[static_cast<size_t>(i)].style & TBBS_SEPARATOR) ? kSeparatorWidth : m_sizeButton.cx;
    if (i == index) {
      *rect = RECT{x, kBorder, x + width, kBorder + m_sizeButton.cy};
      return;
    }
    x += width;
  }
}

UINT CToolBar::GetButtonStyle(int index) const {
  return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].style : 0;
}

void CToolBar::SetButtonStyle(int index, UINT style) {
  if (index < 0 || index >= GetCount() || m_buttons[static_cast<size_t>(index)].style == style) return;
  m_buttons[static_cast<size_t>(index)].style = style;
  if (m_hWnd) {
    RECT r;
    GetItemRect(index, &r);
    InvalidateRect(&r, TRUE);
  }
}

CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  RECT last{0, 0, 0, 0};
  if (GetCount() > 0) GetItemRect(GetCount() - 1, &last);
  // The last item's right edge gives the length: a row ending at 56 needs 58, and buttons 22 high
  // need 26.
  CSize size(last.right + kBorder, m_sizeButton.cy + 2 * kBorder);
  if (stretch && m_pDockSite && horizontal) {
    RECT client;
    m_pDockSite->GetClientRect(&client);
    size.cx = client.right;
  }
  return size;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  CToolCmdUI state;
  state.bar = this;
  for (int i = 0; i < GetCount(); ++i) {
    if (m_buttons[static_cast<size_t>(i)].style & TBBS_SEPARATOR) continue;
    state.m_nID = m_buttons[static_cast<size_t>(i)].id;
    state.index = i;
    state.DoUpdate(target, disableIfNoHandler);
  }
}

int CToolBar::HitTest(CPoint point) const {
  for (int i = 0; i < GetCount(); ++i) {
    RECT r;
    GetItemRect(i, &r);
    // Right and bottom edges are outside, so where two items meet at x = 25 the right one is hit.
    // Separators are reported too, and OnLButtonDown turns them away.
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return i;
  }
  return -1;
}

void CToolBar::OnLButtonDown(UINT, CPoint point) {
  int index = HitTest(point);
  if (index < 0 || (GetButtonStyle(index) & (TBBS_SEPARATOR | TBBS_DISABLED))) return;
  // Remembered for OnLButtonUp. The capture below brings the release here even when the mouse has
  // left the bar, so the pressed look can be cleared.
  m_nPressed = index;
  SetButtonStyle(index, GetButtonStyle(index) | TBBS_PRESSED);
  ::SetCapture(m_hWnd);
}

void CToolBar::OnLButtonUp(UINT, CPoint point) {
  int pressed = m_nPressed;
  if (pressed < 0) return;
  m_nPressed = -1;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  UINT style = GetButtonStyle(pressed) & ~TBBS_PRESSED;
  // It is a click only when the mouse is released over the same button, and an update may have
  // disabled that button in the meantime.
  bool clicked = HitTest(point) == pressed && !(style & TBBS_DISABLED);
  if (clicked && (style & TBBS_CHECKBOX)) style ^= TBBS_CHECKED;
  SetButtonStyle(pressed, style);
  if (!clicked) return;
  CWnd* owner = m_hWndOwner ? GetOwner() : m_pDockSite ? static_cast<CWnd*>(m_pDockSite) : GetParentFrame();
  // SendMessage runs the handler before it returns, and by now the capture, m_nPressed and the
  // button's style are settled.
  if (owner)
    owner->SendMessage(WM_COMMAND, MAKEWPARAM(GetItemID(pressed), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CToolBar::OnPaint() {
  CPaintDC dc(this);
  RECT client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  DrawBorders(dc.m_hDC, client);
  HDC images = m_hbmImages ? ::CreateCompatibleDC(dc.m_hDC) : nullptr;
  HGDIOBJ old = images ? ::SelectObject(images, m_hbmImages) : nullptr;
  for (int i = 0; i < GetCount(); ++i) {
    const Button& button = m_buttons[static_cast<size_t>(i)];
    if (button.style & TBBS_SEPARATOR) continue;
    RECT r;
    GetItemRect(i, &r);
    if (button.style & (TBBS_PRESSED | TBBS_CHECKED))
      ::FrameRect(dc.m_hDC, &r, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    if (!images) continue;
    // Centres the image: (23 - 16) / 2 leaves 3 pixels on the left.
    int x = r.left + (m_sizeButton.cx - m_sizeImage.cx) / 2;
    int y = r.top + (m_sizeButton.cy - m_sizeImage.cy) / 2;
    if (button.style & TBBS_DISABLED) continue;  // a disabled button shows only its face
    ::BitBlt(dc.m_hDC, x, y, m_sizeImage.cx, m_sizeImage.cy, images, button.image * m_sizeImage.cx, 0, SRCCOPY);
  }
  // The strip is taken out of the memory DC before the DC goes, as a bitmap still selected cannot
  // be deleted later.
  if (images) {
    ::SelectObject(images, old);
    ::DeleteDC(images);
  }
}
