// Synthetic desktop input through the X test extension. The X libraries are
// loaded at run time, so the window layer needs neither their headers nor
// their presence: without them the calls report false.
#include "platform/win/DesktopInput.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/win/Menus.h"
#include "platform/win/NonClientMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowInternals.h"
#include "platform/win/qt/GuiApplication.h"

namespace yrel::platform::win {
namespace {

// The few entry points used, with the X library's C signatures.
struct XTest {
  void* display = nullptr;
  unsigned char (*keysymToKeycode)(void*, unsigned long) = nullptr;
  int (*sync)(void*, int) = nullptr;
  int (*fakeMotion)(void*, int, int, int, unsigned long) = nullptr;
  int (*fakeButton)(void*, unsigned, int, unsigned long) = nullptr;
  int (*fakeKey)(void*, unsigned, int, unsigned long) = nullptr;
  int (*moveWindow)(void*, unsigned long, int, int) = nullptr;
};

XTest* Connection() {
  static XTest* connection = [] () -> XTest* {
    if (IsHeadless() || !IsGuiThread() || !std::getenv("DISPLAY")) return nullptr;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11 || !xtst) return nullptr;
    auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    auto query = reinterpret_cast<int (*)(void*, int*, int*, int*, int*)>(dlsym(xtst, "XTestQueryExtension"));
    auto* x = new XTest;
    x->keysymToKeycode = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(x11, "XKeysymToKeycode"));
    x->sync = reinterpret_cast<int (*)(void*, int)>(dlsym(x11, "XSync"));
    x->fakeMotion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(xtst, "XTestFakeMotionEvent"));
    x->fakeButton = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst, "XTestFakeButtonEvent"));
    x->fakeKey = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst, "XTestFakeKeyEvent"));
    x->moveWindow = reinterpret_cast<int (*)(void*, unsigned long, int, int)>(dlsym(x11, "XMoveWindow"));
    int event = 0, error = 0, major = 0, minor = 0;
    if (!open || !query || !x->keysymToKeycode || !x->sync || !x->fakeMotion || !x->fakeButton || !x->fakeKey || !x->moveWindow ||
        !(x->display = open(nullptr)) || !query(x->display, &event, &error, &major, &minor)) {
      delete x;
      return nullptr;
    }
    // The display that synthetic input drives repeats no key: a stroke whose
    // release a busy display takes after its repeat delay would type the key
    // twice or more.
    if (auto repeatOff = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XAutoRepeatOff"))) {
      repeatOff(x->display);
      x->sync(x->display, 0);
    }
    return x;
  }();
  return connection;
}

// Sends what was queued and lets Qt hand the display's events to the peers
// until they have taken `events` more button or key events.
bool Delivered(XTest* x, unsigned before, unsigned events) {
  x->sync(x->display, 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (NativeInputCount() - before < events) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    ProcessGuiEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ProcessGuiEvents();
  return true;
}

void MoveTo(XTest* x, POINT screen) { x->fakeMotion(x->display, -1, screen.x, screen.y, 0); }

// The X key symbol of a virtual key (ASCII for letters, digits and signs).
unsigned long KeySym(int vk) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<unsigned long>(vk - 'A' + 'a');
  if (vk >= '0' && vk <= '9') return static_cast<unsigned long>(vk);
  if (vk >= VK_F1 && vk <= VK_F12) return 0xffbeUL + static_cast<unsigned long>(vk - VK_F1);
  switch (vk) {
    case VK_BACK: return 0xff08;
    case VK_CANCEL: return 0xff6b;  // Break: the Pause key with Ctrl
    case VK_PAUSE: return 0xff13;
    case VK_TAB: return 0xff09;
    case VK_RETURN: return 0xff0d;
    case VK_ESCAPE: return 0xff1b;
    case VK_SPACE: return 0x20;
    case VK_PRIOR: return 0xff55;
    case VK_NEXT: return 0xff56;
    case VK_END: return 0xff57;
    case VK_HOME: return 0xff50;
    case VK_LEFT: return 0xff51;
    case VK_UP: return 0xff52;
    case VK_RIGHT: return 0xff53;
    case VK_DOWN: return 0xff54;
    case VK_INSERT: return 0xff63;
    case VK_DELETE: return 0xffff;
    case VK_SHIFT: return 0xffe1;
    case VK_CONTROL: return 0xffe3;
    case VK_MENU: return 0xffe9;
    case VK_OEM_PLUS: return '+';
    case VK_OEM_MINUS: return '-';
    case VK_OEM_COMMA: return ',';
    case VK_OEM_PERIOD: return '.';
  }
  return 0;
}

}  // namespace

bool DesktopInputAvailable() { return Connection() != nullptr; }

bool DesktopClick(POINT screen, bool right) {
  XTest* x = Connection();
  if (!x) return false;
  ProcessGuiEvents();
  unsigned before = NativeInputCount();
  MoveTo(x, screen);
  unsigned button = right ? 3 : 1;
  x->fakeButton(x->display, button, 1, 0);
  x->fakeButton(x->display, button, 0, 0);
  return Delivered(x, before, 2);
}

bool DesktopWheel(POINT screen, int notches) {
  XTest* x = Connection();
  if (!x || !notches) return false;
  // The pointer there first: its move is not one of the turns counted.
  MoveTo(x, screen);
  x->sync(x->display, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ProcessGuiEvents();
  const unsigned before = NativeInputCount();
  // Buttons 4 and 5 are the wheel turned away from and towards the user.
  const unsigned button = notches > 0 ? 4 : 5;
  for (int i = 0; i < std::abs(notches); ++i) {
    x->fakeButton(x->display, button, 1, 0);
    x->fakeButton(x->display, button, 0, 0);
  }
  return Delivered(x, before, static_cast<unsigned>(std::abs(notches)));
}

bool DesktopPointTo(POINT screen) {
  XTest* x = Connection();
  if (!x) return false;
  ProcessGuiEvents();
  MoveTo(x, screen);
  x->sync(x->display, 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    ProcessGuiEvents();
    POINT at{};
    GetCursorPos(&at);
    if (at.x == screen.x && at.y == screen.y) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool DesktopPointer(PointerPicture* picture) {
  XTest* x = Connection();
  static void* xfixes = x ? dlopen("libXfixes.so.3", RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (!x || !xfixes || !picture) return false;
  // XFixesCursorImage as the library lays it out.
  struct CursorImage {
    short x, y;
    unsigned short width, height, xhot, yhot;
    unsigned long serial;
    unsigned long* pixels;
    unsigned long atom;
    const char* name;
  };
  auto get = reinterpret_cast<CursorImage* (*)(void*)>(dlsym(xfixes, "XFixesGetCursorImage"));
  auto query = reinterpret_cast<int (*)(void*, int*, int*)>(dlsym(xfixes, "XFixesQueryExtension"));
  static void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  auto release = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XFree"));
  int event = 0, error = 0;
  if (!get || !query || !release || !query(x->display, &event, &error)) return false;
  ProcessGuiEvents();
  SyncGuiDisplay();  // the cursor the program set has reached the server
  x->sync(x->display, 0);
  CursorImage* image = get(x->display);
  if (!image) return false;
  picture->width = image->width;
  picture->height = image->height;
  picture->xHot = image->xhot;
  picture->yHot = image->yhot;
  picture->pixels.assign(image->pixels, image->pixels + static_cast<size_t>(image->width) * image->height);
  for (uint32_t& p : picture->pixels) p &= 0xFFFFFFFFu;
  release(image);
  return true;
}

bool DesktopPress(POINT screen) {
  XTest* x = Connection();
  if (!x) return false;
  ProcessGuiEvents();
  const unsigned before = NativeInputCount();
  MoveTo(x, screen);
  x->fakeButton(x->display, 1, 1, 0);
  return Delivered(x, before, 1);
}

bool DesktopMoveHeld(POINT from, POINT to) {
  XTest* x = Connection();
  if (!x) return false;
  const int steps = std::max(1L, std::max(std::labs(to.x - from.x), std::labs(to.y - from.y)) / 8);
  for (int i = 1; i <= steps; ++i) {
    MoveTo(x, POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    x->sync(x->display, 0);
    ProcessGuiEvents();
  }
  return true;
}

bool DesktopRelease() {
  XTest* x = Connection();
  if (!x) return false;
  const unsigned before = NativeInputCount();
  x->fakeButton(x->display, 1, 0, 0);
  return Delivered(x, before, 1);
}

bool DesktopDrag(POINT from, POINT to) { return DesktopPress(from) && DesktopMoveHeld(from, to) && DesktopRelease(); }

namespace {

// One stroke of the key of an X key symbol with the modifiers held.
bool StrokeKeySym(XTest* x, unsigned long sym, bool ctrl, bool shift, bool alt) {
  if (!x || !sym) return false;
  if (HWND foreground = GetForegroundWindow()) NativeActivate(foreground);
  ProcessGuiEvents();
  unsigned keycode = x->keysymToKeycode(x->display, sym);
  if (!keycode) return false;
  // The modifiers are held (and seen held) before the key goes down, and
  // the key is up before they are let go: the peer reads the text a key
  // types from the modifier state it has heard of.
  const int modifiers[] = {ctrl ? VK_CONTROL : 0, shift ? VK_SHIFT : 0, alt ? VK_MENU : 0};
  unsigned before = NativeInputCount(), held = 0;
  for (int m : modifiers)
    if (m) x->fakeKey(x->display, x->keysymToKeycode(x->display, KeySym(m)), 1, 0), ++held;
  if (held && !Delivered(x, before, held)) return false;
  before = NativeInputCount();
  x->fakeKey(x->display, keycode, 1, 0);
  x->fakeKey(x->display, keycode, 0, 0);
  if (!Delivered(x, before, 2)) return false;
  before = NativeInputCount();
  for (int i = 2; i >= 0; --i)
    if (modifiers[i]) x->fakeKey(x->display, x->keysymToKeycode(x->display, KeySym(modifiers[i])), 0, 0);
  return !held || Delivered(x, before, held);
}

// The signs a US keyboard types with Shift held.
bool ShiftedSign(char c) { return std::strchr("~!@#$%^&*()_+{}|:\"<>?", c) != nullptr; }

}  // namespace

bool DesktopKey(int virtualKey, bool ctrl, bool shift, bool alt) {
  return StrokeKeySym(Connection(), KeySym(virtualKey), ctrl, shift, alt);
}

bool DesktopType(const char* text) {
  XTest* x = Connection();
  for (const char* c = text; c && *c; ++c) {
    const unsigned char ch = static_cast<unsigned char>(*c);
    unsigned long sym = 0;
    bool shift = false;
    if (ch == '\n' || ch == '\r') sym = KeySym(VK_RETURN);
    else if (ch == '\t') sym = KeySym(VK_TAB);
    else if (ch >= 0x20 && ch < 0x7F) {
      // Printable ASCII: its key symbol is its code; capitals and the
      // shifted signs with Shift.
      sym = ch;
      shift = (ch >= 'A' && ch <= 'Z') || ShiftedSign(static_cast<char>(ch));
      if (ch >= 'A' && ch <= 'Z') sym = ch - 'A' + 'a';
    }
    if (!StrokeKeySym(x, sym, false, shift, false)) return false;
  }
  return true;
}

bool DesktopMoveWindow(HWND window, POINT clientTopLeft) {
  XTest* x = Connection();
  const unsigned long id = NativeWindowId(window);
  if (!x || !id) return false;
  ProcessGuiEvents();
  // The peer shows the menu bar above the client area.
  const int menu = GetMenu(window) ? kMenuHeight : 0;
  x->moveWindow(x->display, id, clientTopLeft.x, clientTopLeft.y - menu);
  x->sync(x->display, 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (true) {
    ProcessGuiEvents();
    POINT client{0, 0};
    ClientToScreen(window, &client);
    if (client.x == clientTopLeft.x && client.y == clientTopLeft.y) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace yrel::platform::win
