// On-screen peers: on a desktop each shown top-level window of the main
// thread gets a Qt window that shows its picture (the window's capture) and
// turns mouse and key input into window messages. Headless, no peer is made.
#include <atomic>
#include <chrono>
#include <thread>
#include <cstring>

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QGuiApplication>

#include "platform/win/InputState.h"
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
bool g_guiThreadEnded = false;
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
  }

  void Follow() {
    RECT client;
    GetClientRect(hwnd_, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    syncing_ = true;
    setGeometry(origin.x, origin.y, std::max<int>(1, client.right), std::max<int>(1, client.bottom));
    char title[256] = {};
    GetWindowTextA(hwnd_, title, sizeof(title));
    setWindowTitle(QString::fromUtf8(title));
    syncing_ = false;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    HBITMAP picture = CaptureWindow(hwnd_);
    DIBSECTION ds{};
    if (picture && GetObjectA(picture, sizeof(ds), &ds) == sizeof(ds)) {
      QImage image(static_cast<const uchar*>(ds.dsBm.bmBits), ds.dsBm.bmWidth, ds.dsBm.bmHeight, ds.dsBm.bmWidthBytes,
                   QImage::Format_RGB32);
      painter.drawImage(0, 0, image);
    }
    if (picture) DeleteObject(picture);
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
    }
    return 0;
  }

  // Key strokes go to the focus window as Windows has them: the key state
  // first (so accelerators see Ctrl held), then the key message, then the
  // character it types. Alt makes system keys; Ctrl with a digit or a sign
  // types nothing.
  void Key(QKeyEvent* e, bool down) {
    ++g_inputEvents;
    HWND target = GetFocus() ? GetFocus() : hwnd_;
    UINT vk = VirtualKey(e->key());
    bool alt = e->modifiers() & Qt::AltModifier;
    bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (vk) {
      UINT message = (alt || vk == VK_MENU) ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
      InjectKey(message, static_cast<int>(vk), target, true);
    }
    if (!down || alt) return;
    QByteArray text = e->text().toUtf8();
    for (char c : text) {
      unsigned char u = static_cast<unsigned char>(c);
      if (ctrl && u >= 0x20) continue;
      if (u >= 0x20 || c == '\b' || c == '\r' || (ctrl && u > 0)) PostMessageA(target, WM_CHAR, u, 1);
    }
  }

  // Mouse input is hit-tested inside this window: the deepest visible child
  // under the point hears it (hidden windows take none).
  void Mouse(QMouseEvent* e, UINT message) {
    ++g_inputEvents;
    POINT p{static_cast<LONG>(e->position().x()), static_cast<LONG>(e->position().y())};
    ClientToScreen(hwnd_, &p);
    WPARAM keys = (e->buttons() & Qt::LeftButton ? MK_LBUTTON : 0) | (e->buttons() & Qt::RightButton ? MK_RBUTTON : 0) |
                  (e->modifiers() & Qt::ControlModifier ? MK_CONTROL : 0) |
                  (e->modifiers() & Qt::ShiftModifier ? MK_SHIFT : 0);
    InjectMouse(message, p, keys, hwnd_);
  }

  HWND hwnd_;
  bool syncing_ = false;
};

namespace {

bool WantsPeer(HWND hwnd) {
  if (IsHeadless() || !IsGuiThread()) return false;
  LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
  // Owned pop-ups (tool windows, palettes) are top-level windows too.
  return !(style & WS_CHILD) && IsWindowVisible(hwnd) && (GetParent(hwnd) == nullptr || (style & WS_POPUP));
}

NativeWindow* PeerOf(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr w = PeekWindowObject(hwnd);
  return w ? w->native : nullptr;
}

}  // namespace

void NativeShowChanged(HWND hwnd) {
  NotePeerWindowChanged(hwnd);
  if (IsHeadless() || !IsGuiThread()) return;
  NativeWindow* peer = PeerOf(hwnd);
  if (WantsPeer(hwnd)) {
    if (!peer) {
      peer = new NativeWindow(hwnd);
      std::lock_guard<std::recursive_mutex> guard(WindowLock());
      if (WindowPtr w = PeekWindowObject(hwnd)) w->native = peer;
    }
    peer->Follow();
    peer->show();
    peer->update();
  } else if (peer) {
    peer->hide();
  }
}

void NativeActivate(HWND hwnd) {
  if (!IsGuiThread()) return;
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

void NativeGeometryChanged(HWND hwnd) {
  if (NativeWindow* peer = IsGuiThread() ? PeerOf(hwnd) : nullptr) peer->Follow();
}

void NativeContentChanged(HWND hwnd) {
  if (!IsGuiThread() || IsHeadless()) return;
  HWND root = GetAncestor(hwnd, GA_ROOT);
  if (NativeWindow* peer = PeerOf(root ? root : hwnd)) peer->update();
}

void NativeDestroyed(HWND hwnd) {
  if (!IsGuiThread()) return;
  NativeWindow* peer = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    if (WindowPtr w = PeekWindowObject(hwnd)) peer = w->native, w->native = nullptr;
  }
  if (!g_guiThreadEnded) delete peer;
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
