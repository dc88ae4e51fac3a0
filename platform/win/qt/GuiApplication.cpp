/*
 * Creates the process's one Qt application on demand and lets other threads hand work to it.
 * Creation comes first: until g_created is set, RunOnGuiThread runs its function in place, and
 * ProcessGuiEvents and SyncGuiDisplay return without doing anything. IsHeadless attempts the
 * creation itself. The thread id taken at static initialisation decides who may create the
 * application or process its events.
 */
#include "platform/win/qt/GuiApplication.h"

#include <QApplication>
#include <QtGui/qguiapplication_platform.h>
#include <dlfcn.h>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>

namespace yrel::platform {
namespace {

const std::thread::id g_mainThread = std::this_thread::get_id();
std::mutex g_createLock;
std::atomic<bool> g_created{false};

int g_argc = 1;
char g_arg0[] = "yrel";
char* g_argv[] = {g_arg0, nullptr};

bool HasDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return std::strncmp(platform, "offscreen", 9) != 0 && std::strncmp(platform, "minimal", 7) != 0;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

bool IsGuiThread() { return std::this_thread::get_id() == g_mainThread; }

bool EnsureGuiApplication() {
  if (g_created.load()) return true;
  if (!IsGuiThread()) return false;
  std::lock_guard<std::mutex> guard(g_createLock);
  if (QCoreApplication::instance()) {
    g_created = true;
    return true;
  }
  // Qt picks its platform plugin while the application is constructed, so the variable has to be
  // set before that.
  if (!HasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  new QApplication(g_argc, g_argv);  // kept for the life of the process
  QApplication::setQuitOnLastWindowClosed(false);
  g_created = true;
  return true;
}

bool IsHeadless() {
  if (!EnsureGuiApplication() && !g_created.load()) return true;
  QString name = QGuiApplication::platformName();
  return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

void RunOnGuiThread(const std::function<void()>& function) {
  if (IsGuiThread() || !g_created.load()) {
    function();
    return;
  }
  std::promise<void> done;
  // The lambda refers to locals of this call, which stay alive because the caller waits until
  // set_value has run. The main thread must be processing events meanwhile; if it is itself
  // waiting for the caller, neither goes on.
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] {
    function();
    done.set_value();
  }, Qt::QueuedConnection);
  done.get_future().wait();
}

void ProcessGuiEvents() {
  if (!IsGuiThread() || !g_created.load()) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SyncGuiDisplay() {
  if (!IsGuiThread() || !g_created.load()) return;
#if QT_CONFIG(xcb)
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->display()) return;
  static auto sync = [] {
    void* x11lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    return x11lib ? reinterpret_cast<int (*)(void*, int)>(dlsym(x11lib, "XSync")) : nullptr;
  }();
  if (sync) sync(x11->display(), 0);
#endif
}

}  // namespace yrel::platform
