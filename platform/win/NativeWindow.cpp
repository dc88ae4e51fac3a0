// On-screen peers: on a desktop each shown top-level window of the main
// thread gets a Qt window that shows its picture (the window's capture) and
// turns mouse and key input into window messages. Headless, no peer is made.
#include <cstring>

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QGuiApplication>
#include <QMetaObject>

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
}  // namespace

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
  void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, WM_LBUTTONDBLCLK); }
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, WM_MOUSEMOVE); }

  void keyPressEvent(QKeyEvent* e) override {
    HWND target = GetFocus() ? GetFocus() : hwnd_;
    UINT vk = VirtualKey(e->key());
    if (vk) PostMessageA(target, WM_KEYDOWN, vk, 1);
    QByteArray text = e->text().toUtf8();
    for (char c : text)
      if (static_cast<unsigned char>(c) >= 0x20 || c == '\b' || c == '\r') PostMessageA(target, WM_CHAR, static_cast<unsigned char>(c), 1);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    UINT vk = VirtualKey(e->key());
    if (vk) PostMessageA(GetFocus() ? GetFocus() : hwnd_, WM_KEYUP, vk, 1);
  }

 private:
  static UINT VirtualKey(int key) {
    switch (key) {
      case Qt::Key_Tab: return VK_TAB;
      case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
      case Qt::Key_Escape: return VK_ESCAPE;
      case Qt::Key_Space: return VK_SPACE;
      case Qt::Key_Left: return VK_LEFT;
      case Qt::Key_Right: return VK_RIGHT;
      case Qt::Key_Up: return VK_UP;
      case Qt::Key_Down: return VK_DOWN;
      case Qt::Key_Home: return VK_HOME;
      case Qt::Key_End: return VK_END;
      case Qt::Key_Delete: return VK_DELETE;
      case Qt::Key_Backspace: return VK_BACK;
    }
    return 0;
  }

  // Sends a mouse message to the deepest child under the point.
  void Mouse(QMouseEvent* e, UINT message) {
    POINT p{static_cast<LONG>(e->position().x()), static_cast<LONG>(e->position().y())};
    HWND target = hwnd_;
    while (true) {
      HWND child = ChildWindowFromPoint(target, p);
      if (!child || child == target || !IsWindowVisible(child)) break;
      MapWindowPoints(target, child, &p, 1);
      target = child;
    }
    HWND capture = GetCapture();
    if (capture && capture != target) {
      POINT screen{static_cast<LONG>(e->globalPosition().x()), static_cast<LONG>(e->globalPosition().y())};
      ScreenToClient(capture, &screen);
      target = capture, p = screen;
    }
    WPARAM keys = (e->buttons() & Qt::LeftButton ? MK_LBUTTON : 0) | (e->buttons() & Qt::RightButton ? MK_RBUTTON : 0);
    PostMessageA(target, message, keys, MAKELPARAM(p.x, p.y));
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

void NativeGeometryChanged(HWND hwnd) {
  if (NativeWindow* peer = IsGuiThread() ? PeerOf(hwnd) : nullptr) peer->Follow();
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
