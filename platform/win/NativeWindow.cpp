// On-screen peers: on a desktop each shown top-level window gets a Qt window
// that shows its picture (the window's capture) and turns mouse and key
// input into window messages. Qt lives on the main thread: a window of
// another user-interface thread has its peer made, moved and ended there
// (the calls are queued to it), and its input is posted to its own thread.
// The main thread serves the peers in its message loop and, while it runs a
// macro, at the engine's turns. Headless, no peer is made.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QGuiApplication>
#include <QMetaObject>

#include "platform/win/InputState.h"
#include "platform/win/MenuLoop.h"
#include "platform/win/Menus.h"
#include "platform/win/NonClientMetrics.h"
#include "platform/win/PeerWindows.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WindowInternals.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace yrel::platform::win {
namespace {
// Set when the GUI thread's thread-local objects end, Qt's among them: a
// window destroyed after that (from an exit handler) leaves its peer to the
// application, which keeps it.
std::atomic<bool> g_guiThreadEnded{false};
struct GuiThreadEnd {
  ~GuiThreadEnd() { g_guiThreadEnded = true; }
};
thread_local GuiThreadEnd t_guiThreadEnd;
std::atomic<unsigned> g_inputEvents{0};
}  // namespace

unsigned NativeInputCount() { return g_inputEvents.load(); }

class NativeWindow : public QWidget {
 public:
  explicit NativeWindow(HWND hwnd) : hwnd_(hwnd) {
    (void)&t_guiThreadEnd;
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // An open menu's window floats above the others and never takes the
    // keyboard: the keys stay with the window whose menu it is.
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof(cls));
    if (std::strcmp(cls, "#32768") == 0) {
      setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
      setAttribute(Qt::WA_ShowWithoutActivating);
      setFocusPolicy(Qt::NoFocus);
    }
  }

  void Follow() {
    RECT client;
    GetClientRect(hwnd_, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    syncing_ = true;
    // The menu bar lies above the client area; the peer shows it too.
    menuHeight_ = GetMenu(hwnd_) ? kMenuHeight : 0;
    setGeometry(origin.x, origin.y - menuHeight_, std::max<int>(1, client.right),
                std::max<int>(1, client.bottom + menuHeight_));
    char title[256] = {};
    GetWindowTextA(hwnd_, title, sizeof(title));
    setWindowTitle(QString::fromUtf8(title));
    syncing_ = false;
  }

  // A press at a screen point over the peer, made without a capture: the
  // menu bar's item above the client area, else the window under it.
  void Press(POINT screen) {
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    const QPoint at(screen.x - origin.x, screen.y - origin.y + menuHeight_);
    if (at.y() < menuHeight_) return MenuBarPress(at);
    InjectMouse(WM_LBUTTONDOWN, screen, MK_LBUTTON, hwnd_);
  }

  // Whether the peer has been painted since it was last shown.
  bool Drawn() const { return drawn_; }
  void ShowAgain() { drawn_ = false; }

  // The bar's font, and its item cells side by side from the left edge.
  static QFont MenuBarFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    return font;
  }
  // The item's text before its tab, as the menu holds it ("&File").
  static QString MnemonicCaption(HMENU menu, int item) {
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(item), text, sizeof(text), MF_BYPOSITION);
    return QString::fromUtf8(text).section(QLatin1Char('\t'), 0, 0);
  }
  // The same as it reads ("File").
  static QString Caption(HMENU menu, int item) {
    QString caption = MnemonicCaption(menu, item);
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    caption.replace(QChar(1), QLatin1Char('&'));
    return caption;
  }
  static std::vector<QRect> MenuBarCells(HMENU menu) {
    std::vector<QRect> cells;
    QFontMetrics metrics(MenuBarFont());
    int x = 0;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
      const int w = metrics.horizontalAdvance(Caption(menu, i)) + 14;
      cells.push_back(QRect(x, 0, w, kMenuHeight));
      x += w;
    }
    return cells;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    drawn_ = true;
    QPainter painter(this);
    HBITMAP picture = CaptureWindow(hwnd_);
    DIBSECTION ds{};
    if (picture && GetObjectA(picture, sizeof(ds), &ds) == sizeof(ds)) {
      QImage image(static_cast<const uchar*>(ds.dsBm.bmBits), ds.dsBm.bmWidth, ds.dsBm.bmHeight, ds.dsBm.bmWidthBytes,
                   QImage::Format_RGB32);
      painter.drawImage(0, menuHeight_, image);
    }
    if (picture) DeleteObject(picture);
    if (menuHeight_) PaintMenuBar(painter);
  }

  // The bar's items side by side, as Windows draws them: grey strip, black
  // text (grey when disabled), the mnemonic's letter underlined; the item
  // the menu mode highlights in the highlight colours.
  void PaintMenuBar(QPainter& painter) {
    painter.fillRect(0, 0, width(), menuHeight_, QColor(0xF0, 0xF0, 0xF0));
    HMENU menu = GetMenu(hwnd_);
    painter.setFont(MenuBarFont());
    const std::vector<QRect> cells = MenuBarCells(menu);
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
      const QRect& cell = cells[static_cast<size_t>(i)];
      const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
      QColor ink = (state & (MF_GRAYED | MF_DISABLED)) ? QColor(0x6D, 0x6D, 0x6D) : QColor(Qt::black);
      if (state & MF_HILITE) {
        const COLORREF back = GetSysColor(COLOR_HIGHLIGHT), text = GetSysColor(COLOR_HIGHLIGHTTEXT);
        painter.fillRect(cell, QColor(GetRValue(back), GetGValue(back), GetBValue(back)));
        if (!(state & (MF_GRAYED | MF_DISABLED))) ink = QColor(GetRValue(text), GetGValue(text), GetBValue(text));
      }
      painter.setPen(ink);
      painter.drawText(cell, Qt::AlignCenter | Qt::TextShowMnemonic, MnemonicCaption(menu, i));
    }
  }

  // A press on the bar opens the item's popup below it, or runs a plain item.
  void MenuBarPress(QPoint at) {
    const std::vector<QRect> cells = MenuBarCells(GetMenu(hwnd_));
    for (int i = 0; i < static_cast<int>(cells.size()); ++i)
      if (cells[static_cast<size_t>(i)].contains(at)) return MenuBarPressed(hwnd_, i);
  }

  void resizeEvent(QResizeEvent*) override {
    if (syncing_) return;
    // The user resized the peer: the window follows.
    RECT frame{0, 0, width(), height()};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_EXSTYLE)));
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // The user (or the desktop) moved the peer: the window follows, so the
  // program places its windows and menus from where the user put it.
  void moveEvent(QMoveEvent*) override {
    if (syncing_) return;
    POINT client{0, 0};
    ClientToScreen(hwnd_, &client);
    const QPoint at = geometry().topLeft() + QPoint(0, menuHeight_);
    if (at.x() == client.x && at.y() == client.y) return;
    RECT window{};
    GetWindowRect(hwnd_, &window);
    POINT topLeft{window.left + at.x() - client.x, window.top + at.y() - client.y};
    // A drag tells the window where it goes (WM_MOVING, screen coordinates)
    // before it moves: windows that remember their place hear it there.
    RECT moving{topLeft.x, topLeft.y, topLeft.x + window.right - window.left, topLeft.y + window.bottom - window.top};
    SendMessageA(hwnd_, WM_MOVING, 0, reinterpret_cast<LPARAM>(&moving));
    if (HWND parent = GetParent(hwnd_); parent && (GetWindowLongPtrA(hwnd_, GWL_STYLE) & WS_CHILD))
      ScreenToClient(parent, &topLeft);
    syncing_ = true;
    SetWindowPos(hwnd_, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    syncing_ = false;
  }

  void closeEvent(QCloseEvent* event) override {
    event->ignore();  // the window decides: it gets SC_CLOSE
    PostMessageA(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
  }

  void mousePressEvent(QMouseEvent* e) override { Mouse(e, e->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN); }
  void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, e->button() == Qt::RightButton ? WM_RBUTTONUP : WM_LBUTTONUP); }
  // Qt gives the second press of a double click as this event alone; windows
  // whose class does not ask for double clicks hear it as a press.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    Mouse(e, e->button() == Qt::RightButton ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK);
  }
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, WM_MOUSEMOVE); }
  // A turn of the wheel goes to the window under the pointer, 120 a notch.
  void wheelEvent(QWheelEvent* e) override {
    ++g_inputEvents;
    const int delta = e->angleDelta().y();
    if (!delta) return;
    POINT p{static_cast<LONG>(e->position().x()), static_cast<LONG>(e->position().y()) - menuHeight_};
    ClientToScreen(hwnd_, &p);
    WPARAM keys = (e->buttons() & Qt::LeftButton ? MK_LBUTTON : 0) | (e->buttons() & Qt::RightButton ? MK_RBUTTON : 0) |
                  (e->modifiers() & Qt::ControlModifier ? MK_CONTROL : 0) |
                  (e->modifiers() & Qt::ShiftModifier ? MK_SHIFT : 0);
    InjectMouse(WM_MOUSEWHEEL, p, MAKEWPARAM(keys, static_cast<WORD>(static_cast<short>(delta))), hwnd_);
  }

  void keyPressEvent(QKeyEvent* e) override { Key(e, true); }
  void keyReleaseEvent(QKeyEvent* e) override { Key(e, false); }

 private:
  static UINT VirtualKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
      case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
      case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
      case Qt::Key_Escape: return VK_ESCAPE;
      case Qt::Key_Space: return VK_SPACE;
      case Qt::Key_Left: return VK_LEFT;
      case Qt::Key_Right: return VK_RIGHT;
      case Qt::Key_Up: return VK_UP;
      case Qt::Key_Down: return VK_DOWN;
      case Qt::Key_Home: return VK_HOME;
      case Qt::Key_End: return VK_END;
      case Qt::Key_PageUp: return VK_PRIOR;
      case Qt::Key_PageDown: return VK_NEXT;
      case Qt::Key_Insert: return VK_INSERT;
      case Qt::Key_Delete: return VK_DELETE;
      case Qt::Key_Backspace: return VK_BACK;
      case Qt::Key_Shift: return VK_SHIFT;
      case Qt::Key_Control: return VK_CONTROL;
      case Qt::Key_Alt: return VK_MENU;
      case Qt::Key_Plus: return VK_OEM_PLUS;
      case Qt::Key_Minus: return VK_OEM_MINUS;
      case Qt::Key_Comma: return VK_OEM_COMMA;
      case Qt::Key_Period: return VK_OEM_PERIOD;
      case Qt::Key_Pause: return VK_PAUSE;
      case Qt::Key_Cancel: return VK_CANCEL;
    }
    return 0;
  }

  // Key strokes go to the focus window as Windows has them: the key state
  // (so accelerators see Ctrl held) and the key message; the program's
  // TranslateMessage then makes the characters the stroke typed. Alt makes
  // system keys (their characters those of the key), and so does F10, which
  // selects the menu bar; Ctrl with a digit or a sign types nothing. A key without a
  // virtual key (a letter of another alphabet) comes as its characters alone.
  void Key(QKeyEvent* e, bool down) {
    ++g_inputEvents;
    // A window of another thread hears the keys itself (its thread's focus
    // is its own to keep).
    HWND target = GetWindowThreadProcessId(hwnd_, nullptr) != CurrentQueueThreadId() ? hwnd_
                  : GetFocus()                                                   ? GetFocus()
                                                                                 : hwnd_;
    UINT vk = VirtualKey(e->key());
    bool alt = e->modifiers() & Qt::AltModifier;
    bool ctrl = e->modifiers() & Qt::ControlModifier;
    // Ctrl+Pause is Break; Qt names no key for the X key symbol Break.
    constexpr quint32 kBreakSymbol = 0xff6b;
    if ((ctrl && vk == VK_PAUSE) || (!vk && e->nativeVirtualKey() == kBreakSymbol)) vk = VK_CANCEL;
    // A release ends the press of its physical key whatever the modifiers
    // are by then: Break let go after Ctrl comes back as Pause.
    static std::map<quint32, UINT> pressedAs;
    if (const quint32 scan = e->nativeScanCode()) {
      if (down && vk) {
        pressedAs[scan] = vk;
      } else if (!down) {
        const auto it = pressedAs.find(scan);
        if (it != pressedAs.end()) vk = it->second, pressedAs.erase(it);
      }
    }
    std::string typed;
    for (char c : e->text().toUtf8()) {
      unsigned char u = static_cast<unsigned char>(c);
      // The display types DEL for the Delete key, which types nothing here.
      if (u == 0x7F || (ctrl && u >= 0x20)) continue;
      if (u >= 0x20 || c == '\b' || c == '\r' || c == '\t' || c == 0x1B || (ctrl && u > 0)) typed += c;
    }
    if (vk) {
      const bool system = alt || vk == VK_MENU || vk == VK_F10;
      UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
      if (down && !alt) NoteTypedText(static_cast<int>(vk), typed);
      InjectKey(message, static_cast<int>(vk), target, true);
      return;
    }
    if (!down || alt) return;
    for (char c : typed) PostMessageA(target, WM_CHAR, static_cast<unsigned char>(c), 1);
  }

  // Mouse input is hit-tested inside this window: the deepest visible child
  // under the point hears it (hidden windows take none).
  void Mouse(QMouseEvent* e, UINT message) {
    ++g_inputEvents;
    // Its thread is busy and takes no input: the press does nothing, not
    // even a menu of its bar.
    if (RefusesInput(hwnd_)) return;
    if (e->position().y() < menuHeight_ && !GetCapture()) {
      // A quick second press (which Qt gives as a double click) is a press too.
      if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) MenuBarPress(e->position().toPoint());
      return;
    }
    POINT p{static_cast<LONG>(e->position().x()), static_cast<LONG>(e->position().y()) - menuHeight_};
    ClientToScreen(hwnd_, &p);
    WPARAM keys = (e->buttons() & Qt::LeftButton ? MK_LBUTTON : 0) | (e->buttons() & Qt::RightButton ? MK_RBUTTON : 0) |
                  (e->modifiers() & Qt::ControlModifier ? MK_CONTROL : 0) |
                  (e->modifiers() & Qt::ShiftModifier ? MK_SHIFT : 0);
    InjectMouse(message, p, keys, hwnd_);
  }

  HWND hwnd_;
  bool syncing_ = false;
  int menuHeight_ = 0;          // pixels above the client area
  bool drawn_ = false;          // painted on the display since it was shown
};

namespace {

bool WantsPeer(HWND hwnd) {
  if (IsHeadless() || !IsGuiThread()) return false;
  LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
  // Owned pop-ups (tool windows, palettes) are top-level windows too.
  return !(style & WS_CHILD) && IsWindowVisible(hwnd) && (GetParent(hwnd) == nullptr || (style & WS_POPUP));
}

// A pop-up without a caption that stays on top (a dropped-down list, a tip)
// lies where it asks, framed by nobody, and leaves the keyboard to its owner.
bool TransientPopup(HWND hwnd) {
  const LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE), exStyle = GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
  return (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION && (exStyle & WS_EX_TOOLWINDOW) &&
         (exStyle & WS_EX_TOPMOST);
}

NativeWindow* PeerOf(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr w = PeekWindowObject(hwnd);
  return w ? w->native : nullptr;
}

// Runs work on the main thread when its loop (or a running macro's turn)
// next serves Qt: a peer's part of a call made on another thread.
void OnGuiThread(std::function<void()> work) {
  if (QCoreApplication* application = QCoreApplication::instance())
    QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

}  // namespace

namespace {

// A picture of a bitmap as 32-bit pixels, top row first.
std::vector<uint32_t> PixelsOf(HBITMAP bitmap, int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  HDC screen = GetDC(nullptr);
  if (!bitmap || GetDIBits(screen, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS) != height)
    pixels.assign(pixels.size(), 0);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The desktop's cursor for a window cursor: a system cursor's own shape, a
// drawn one's picture with its hot spot (AND 1 / XOR 0 transparent, an
// inverted pixel black). Made once each, on the main thread.
QCursor DesktopCursorOf(HCURSOR cursor) {
  if (!cursor) return QCursor(Qt::BlankCursor);
  static std::map<HCURSOR, QCursor> made;
  if (auto it = made.find(cursor); it != made.end()) return it->second;
  static const std::pair<LPCSTR, Qt::CursorShape> kSystem[] = {
      {IDC_ARROW, Qt::ArrowCursor},         {IDC_IBEAM, Qt::IBeamCursor},     {IDC_WAIT, Qt::WaitCursor},
      {IDC_CROSS, Qt::CrossCursor},         {IDC_UPARROW, Qt::UpArrowCursor}, {IDC_SIZENWSE, Qt::SizeFDiagCursor},
      {IDC_SIZENESW, Qt::SizeBDiagCursor},  {IDC_SIZEWE, Qt::SizeHorCursor},  {IDC_SIZENS, Qt::SizeVerCursor},
      {IDC_SIZEALL, Qt::SizeAllCursor},     {IDC_NO, Qt::ForbiddenCursor},    {IDC_HAND, Qt::PointingHandCursor},
      {IDC_APPSTARTING, Qt::BusyCursor},    {IDC_HELP, Qt::WhatsThisCursor}};
  for (const auto& [id, shape] : kSystem)
    if (LoadCursorA(nullptr, id) == cursor) return made[cursor] = QCursor(shape);
  ICONINFO info{};
  BITMAP size{};
  if (!GetIconInfo(cursor, &info) || !GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(size), &size))
    return QCursor(Qt::ArrowCursor);
  const std::vector<uint32_t> color = PixelsOf(info.hbmColor, size.bmWidth, size.bmHeight);
  const std::vector<uint32_t> mask = PixelsOf(info.hbmMask, size.bmWidth, size.bmHeight);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  QImage picture(size.bmWidth, size.bmHeight, QImage::Format_ARGB32);
  for (int y = 0; y < size.bmHeight; ++y)
    for (int x = 0; x < size.bmWidth; ++x) {
      const size_t at = static_cast<size_t>(y) * size.bmWidth + x;
      const uint32_t rgb = color[at] & 0xFFFFFF;
      const bool andBit = (mask[at] & 0xFFFFFF) != 0;
      picture.setPixel(x, y, !andBit ? 0xFF000000u | rgb : rgb ? 0xFF000000u : 0u);
    }
  return made[cursor] = QCursor(QPixmap::fromImage(picture), static_cast<int>(info.xHotspot),
                                static_cast<int>(info.yHotspot));
}

// The cursor a window set shows over the peer the pointer is on (or the peer
// of the window that captures the mouse), as the desktop's pointer.
void ShowCursorOnDesktop(HCURSOR cursor) {
  if (IsHeadless()) return;
  if (!IsGuiThread()) {
    OnGuiThread([cursor] { ShowCursorOnDesktop(cursor); });
    return;
  }
  HWND over = GetCapture();
  if (!over) {
    POINT at{};
    GetCursorPos(&at);
    over = WindowFromPoint(at);
  }
  HWND root = over ? GetAncestor(over, GA_ROOT) : nullptr;
  // Set once for each window it shows over: every mouse move sets it anew.
  static HWND shownOver = nullptr;
  static HCURSOR shown = nullptr;
  if (root == shownOver && cursor == shown) return;
  NativeWindow* peer = root ? PeerOf(root) : nullptr;
  if (!peer) return;
  peer->setCursor(DesktopCursorOf(cursor));
  shownOver = root;
  shown = cursor;
}

struct CursorListenerSetup {
  CursorListenerSetup() { SetCursorListener(ShowCursorOnDesktop); }
} g_cursorListenerSetup;

}  // namespace

void NativeShowChanged(HWND hwnd) {
  NotePeerWindowChanged(hwnd);
  if (IsHeadless()) return;
  if (!IsGuiThread()) {
    // Found again there: the window may be gone by then.
    OnGuiThread([hwnd] {
      if (IsWindow(hwnd)) NativeShowChanged(hwnd);
    });
    return;
  }
  NativeWindow* peer = PeerOf(hwnd);
  if (WantsPeer(hwnd)) {
    if (!peer) {
      peer = new NativeWindow(hwnd);
      if (TransientPopup(hwnd))
        peer->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                             Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
      std::lock_guard<std::recursive_mutex> guard(WindowLock());
      if (WindowPtr w = PeekWindowObject(hwnd)) w->native = peer;
    }
    peer->Follow();
    if (!peer->isVisible()) peer->ShowAgain();
    peer->show();
    peer->update();
  } else if (peer) {
    peer->hide();
  }
}

unsigned long NativeWindowId(HWND hwnd) {
  NativeWindow* peer = IsGuiThread() ? PeerOf(hwnd) : nullptr;
  return peer ? static_cast<unsigned long>(peer->winId()) : 0;
}

void NativeActivate(HWND hwnd) {
  if (IsHeadless()) return;
  if (!IsGuiThread()) {
    OnGuiThread([hwnd] {
      HWND root = GetAncestor(hwnd, GA_ROOT);
      if (NativeWindow* peer = IsWindow(hwnd) ? PeerOf(root ? root : hwnd) : nullptr) peer->activateWindow();
    });
    return;
  }
  HWND root = GetAncestor(hwnd, GA_ROOT);
  NativeWindow* peer = PeerOf(root ? root : hwnd);
  if (!peer || peer->isActiveWindow()) return;
  peer->activateWindow();
  // The display answers with a focus change; wait for it a little.
  for (int i = 0; i < 200 && !peer->isActiveWindow(); ++i) {
    ProcessGuiEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void NativeWaitDrawn(HWND hwnd) {
  if (!IsGuiThread()) return;
  // The display exposes a new window a round trip after it is shown.
  for (int i = 0; i < 200; ++i) {
    NativeWindow* peer = PeerOf(hwnd);
    if (!peer || peer->Drawn()) return;
    ProcessGuiEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool NativeMenuBarCell(HWND hwnd, int item, RECT* cell) {
  if (!IsGuiThread() || !PeerOf(hwnd)) return false;
  const std::vector<QRect> cells = NativeWindow::MenuBarCells(GetMenu(hwnd));
  if (item < 0 || static_cast<size_t>(item) >= cells.size()) return false;
  const QRect& r = cells[static_cast<size_t>(item)];
  *cell = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  return true;
}

void NativeGeometryChanged(HWND hwnd) {
  if (IsHeadless()) return;
  if (!IsGuiThread()) {
    OnGuiThread([hwnd] {
      if (NativeWindow* peer = IsWindow(hwnd) ? PeerOf(hwnd) : nullptr) peer->Follow();
    });
    return;
  }
  if (NativeWindow* peer = PeerOf(hwnd)) peer->Follow();
}

void NativeZOrderChanged(HWND hwnd) {
  if (IsHeadless()) return;
  if (!IsGuiThread()) {
    OnGuiThread([hwnd] {
      if (IsWindow(hwnd)) NativeZOrderChanged(hwnd);
    });
    return;
  }
  // The window's peer is raised, then those of the windows above it, nearest
  // first: the top of the display's stack is then the top of the z-order.
  std::vector<NativeWindow*> peers;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    WindowPtr desktop = PeekWindowObject(DesktopHandle());
    if (!desktop) return;
    const auto& list = desktop->children;
    auto at = std::find(list.begin(), list.end(), hwnd);
    if (at == list.end()) return;
    for (auto it = std::make_reverse_iterator(at + 1); it != list.rend(); ++it)
      if (WindowPtr w = PeekWindowObject(*it); w && w->native && w->native->isVisible()) peers.push_back(w->native);
  }
  for (NativeWindow* peer : peers) peer->raise();
}

void NativeContentChanged(HWND hwnd) {
  if (IsHeadless()) return;
  HWND root = GetAncestor(hwnd, GA_ROOT);
  if (!root) root = hwnd;
  if (IsGuiThread()) {
    if (NativeWindow* peer = PeerOf(root)) peer->update();
    return;
  }
  // Drawn on another thread: the main thread repaints the peer, found again
  // there, as the window may be gone by then.
  if (QCoreApplication* application = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        application,
        [root] {
          if (NativeWindow* peer = PeerOf(root)) peer->update();
        },
        Qt::QueuedConnection);
}

void NativeDestroyed(HWND hwnd) {
  NativeWindow* peer = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    if (WindowPtr w = PeekWindowObject(hwnd)) peer = w->native, w->native = nullptr;
  }
  if (!peer || g_guiThreadEnded) return;
  if (IsGuiThread()) {
    delete peer;
    return;
  }
  // A window of another thread: its peer ends on the main thread (it
  // captures nothing any more: the window is gone).
  OnGuiThread([peer] { delete peer; });
}

bool SaveScreenshot(const char* path) {
  if (IsHeadless() || !IsGuiThread()) return false;
  ProcessGuiEvents();
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen && screen->grabWindow(0).save(QString::fromUtf8(path), "PNG");
}

HBITMAP GrabScreen() {
  if (IsHeadless() || !IsGuiThread()) return nullptr;
  ProcessGuiEvents();
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return nullptr;
  QImage image = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), image.width(), -image.height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  // Format_RGB32 rows are 0xffRRGGBB words: the DIB's blue, green, red order.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(static_cast<BYTE*>(bits) + static_cast<size_t>(y) * image.width() * 4, image.constScanLine(y),
                static_cast<size_t>(image.width()) * 4);
  return bitmap;
}

}  // namespace yrel::platform::win

namespace yrel::platform {

void PassMouseOn(UINT message, POINT screen, WPARAM keyFlags) {
  HWND under = WindowFromPoint(screen);
  HWND root = under ? GetAncestor(under, GA_ROOT) : nullptr;
  if (message == WM_LBUTTONDOWN && root && !GetCapture() && IsGuiThread())
    if (win::NativeWindow* peer = win::PeerOf(root)) return peer->Press(screen);
  InjectMouse(message, screen, keyFlags, root);
}

}  // namespace yrel::platform
