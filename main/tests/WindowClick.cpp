// yrel_window_click <caption> <x> <y> <seconds> <grab.ppm> [break|ctrl-first-break|stay|look]: a user
// at the desktop, outside the program: waits up to that many seconds for a
// shown window of that caption, grabs it from the screen as it is drawn
// there (binary PPM), clicks it at the point x, y given as fractions of its
// width and height (with "break": points there and presses Ctrl+Break
// instead; "ctrl-first-break" lets Ctrl go before the Pause key, as many
// hands do), and waits until the window is gone from the screen. Prints
// "shown", "clicked" (or "pressed") and "gone after <ms> ms"; exit code 0
// only when the window showed, took the input and went within the time.
// With "stay" it clicks and does not wait: a click on a window that stays;
// with "look" it only grabs the window as the screen shows it.
// An x and y written "@612" "@140" are a point of the screen instead.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The shown top-level window of the caption (below the root or one level
// deeper, where a window manager frames it); 0 when none.
Window FindShown(Display* display, Window parent, const std::string& caption, int depth) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (caption == name) found = children[i];
      XFree(name);
    }
    if (!found && depth < 1) found = FindShown(display, children[i], caption, depth + 1);
  }
  if (children) XFree(children);
  return found;
}

bool SavePicture(Display* display, Window window, int width, int height, const char* path) {
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (!image) return false;
  FILE* out = std::fopen(path, "wb");
  bool ok = out != nullptr;
  if (out) {
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        const unsigned char rgb[3] = {static_cast<unsigned char>((pixel >> 16) & 0xFF),
                                      static_cast<unsigned char>((pixel >> 8) & 0xFF),
                                      static_cast<unsigned char>(pixel & 0xFF)};
        ok = ok && std::fwrite(rgb, 1, 3, out) == 3;
      }
    ok = std::fclose(out) == 0 && ok;
  }
  XDestroyImage(image);
  return ok;
}

// A window of the tree may be gone by the time it is asked about: such an
// error only means it is not the one looked for.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  const bool ctrlFirst = argc == 7 && std::string(argv[6]) == "ctrl-first-break";
  const bool pressBreak = ctrlFirst || (argc == 7 && std::string(argv[6]) == "break");
  const bool stay = argc == 7 && std::string(argv[6]) == "stay";
  const bool look = argc == 7 && std::string(argv[6]) == "look";
  if (argc != 6 && !pressBreak && !stay && !look) {
    std::fprintf(stderr,
                 "usage: yrel_window_click <caption> <x> <y> <seconds> <grab.ppm> [break|ctrl-first-break|stay|look]\n");
    return 2;
  }
  const std::string caption = argv[1];
  const double fx = std::atof(argv[2]), fy = std::atof(argv[3]);
  const auto limit = std::chrono::seconds(std::atoi(argv[4]));
  Display* display = XOpenDisplay(nullptr);
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
  auto motion = xtst ? reinterpret_cast<int (*)(Display*, int, int, int, unsigned long)>(dlsym(xtst, "XTestFakeMotionEvent"))
                     : nullptr;
  auto button = xtst ? reinterpret_cast<int (*)(Display*, unsigned, int, unsigned long)>(dlsym(xtst, "XTestFakeButtonEvent"))
                     : nullptr;
  auto key = xtst ? reinterpret_cast<int (*)(Display*, unsigned, int, unsigned long)>(dlsym(xtst, "XTestFakeKeyEvent"))
                  : nullptr;
  if (!display || !motion || !button || !key) {
    std::printf("no desktop with synthetic input\n");
    return 1;
  }
  XSetErrorHandler(&IgnoreError);
  const Window root = DefaultRootWindow(display);
  const auto start = Clock::now();
  Window window = 0;
  while (!(window = FindShown(display, root, caption, 0))) {
    if (Clock::now() - start > limit) {
      std::printf("no window \"%s\" was shown\n", caption.c_str());
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::printf("shown\n");
  // Drawn a moment after it is mapped, as a user would see it.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  int left = 0, top = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, root, 0, 0, &left, &top, &child);
  if (!SavePicture(display, window, attributes.width, attributes.height, argv[5])) {
    std::printf("the window could not be grabbed\n");
    return 1;
  }
  if (look) {
    XCloseDisplay(display);
    return 0;
  }
  const bool onScreen = argv[2][0] == '@' && argv[3][0] == '@';
  const int pointX = onScreen ? std::atoi(argv[2] + 1) - left : static_cast<int>(fx * attributes.width);
  const int pointY = onScreen ? std::atoi(argv[3] + 1) - top : static_cast<int>(fy * attributes.height);
  motion(display, -1, left + pointX, top + pointY, 0);
  if (pressBreak) {
    const unsigned control = XKeysymToKeycode(display, 0xffe3), pause = XKeysymToKeycode(display, 0xff13);
    key(display, control, True, 0);
    key(display, pause, True, 0);
    if (ctrlFirst) key(display, control, False, 0);
    key(display, pause, False, 0);
    if (!ctrlFirst) key(display, control, False, 0);
  } else {
    button(display, 1, True, 0);
    button(display, 1, False, 0);
  }
  XSync(display, False);
  const auto clicked = Clock::now();
  std::printf("%s at %d,%d of %d x %d\n", pressBreak ? "pressed Ctrl+Break" : "clicked", pointX, pointY,
              attributes.width, attributes.height);
  if (stay) {
    XCloseDisplay(display);
    return 0;
  }
  while (FindShown(display, root, caption, 0) == window) {
    if (Clock::now() - clicked > limit) {
      std::printf("the window stayed\n");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - clicked).count());
  std::printf("gone after %ld ms\n", ms);
  XCloseDisplay(display);
  return 0;
}
