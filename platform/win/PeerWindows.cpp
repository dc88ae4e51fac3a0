#include "platform/win/PeerWindows.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/base/ProgramFolder.h"
#include "platform/win/WindowObject.h"
#include "platform/win/WindowStyles.h"

namespace yrel::platform::win {

namespace fs = std::filesystem;

namespace {

// Proxies: a tag in the high bits, the peer's process and its handle.
constexpr uint64_t kProxyTag = 0x5EE5ull << 48;
constexpr uint64_t kTagMask = 0xFFFFull << 48;

HWND MakeProxy(DWORD processId, uint32_t handle) {
  return reinterpret_cast<HWND>(kProxyTag | (static_cast<uint64_t>(processId & 0xFFFFFF) << 24) |
                                (handle & 0xFFFFFF));
}

// The folder shared by the processes of this executable that use this
// program folder, the processes that share its named mutexes: a second
// start finds the first one's windows there and no other installation's.
// Never destroyed, as the raise watcher may still look at it while the
// process ends.
const fs::path& PeerFolder() {
  static const fs::path& folder = *new fs::path([] {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    fs::path base = runtime && *runtime ? fs::path(runtime) : fs::path("/tmp");
    std::error_code error;
    const fs::path program = fs::canonical("/proc/self/exe", error);
    char name[64];
    std::snprintf(name, sizeof name, "yrel-peers-%u", static_cast<unsigned>(getuid()));
    char key[32];
    std::snprintf(key, sizeof key, "%016zx",
                  std::hash<std::string>{}(program.string() + '\n' + yrel::platform::ProgramFolder()));
    fs::path dir = base / name / key;
    fs::create_directories(dir, error);
    ::chmod((base / name).c_str(), 0700);
    return dir;
  }());
  return folder;
}

fs::path WindowsFile(DWORD processId) { return PeerFolder() / (std::to_string(processId) + ".windows"); }
fs::path RaiseFile(DWORD processId) { return PeerFolder() / (std::to_string(processId) + ".raise"); }

bool IsAppWindow(const WindowObject& w) {
  return !(w.style & WS_CHILD) && (w.exStyle & WS_EX_APPWINDOW) && !w.destroying && w.processId == 0;
}

// Watches this process's raise requests once it has published a window.
void StartRaiseWatcher() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The path is the thread's own: nothing it reads goes away while the process ends.
    std::thread([request = RaiseFile(static_cast<DWORD>(getpid())).string()] {
      for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        FILE* in = std::fopen(request.c_str(), "r");
        if (!in) continue;
        unsigned long handle = 0;
        const bool read = std::fscanf(in, "%lu", &handle) == 1;
        std::fclose(in);
        ::unlink(request.c_str());
        if (!read) continue;
        HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
        if (WindowPtr w = PeekWindowObject(window); w && IsAppWindow(*w))
          PostMessageA(window, PeerRaiseMessage(), 0, 0);
      }
    }).detach();
  });
}

void Publish() {
  std::vector<HWND> windows;
  for (const WindowPtr& w : AllWindows())
    if (IsAppWindow(*w)) windows.push_back(w->hwnd);
  std::ostringstream text;
  for (HWND hwnd : windows) {
    char caption[256] = {};
    GetWindowTextA(hwnd, caption, sizeof caption);
    std::string line = caption;
    for (char& c : line)
      if (c == '\n' || c == '\r') c = ' ';
    text << reinterpret_cast<uintptr_t>(hwnd) << ' ' << (IsWindowEnabled(hwnd) ? 1 : 0) << ' '
         << (IsWindowVisible(hwnd) ? 1 : 0) << ' ' << line << '\n';
  }
  const DWORD self = static_cast<DWORD>(getpid());
  const fs::path file = WindowsFile(self);
  std::error_code error;
  if (windows.empty()) {
    fs::remove(file, error);
    return;
  }
  const fs::path partial = file.string() + ".new";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << text.str();
  }
  fs::rename(partial, file, error);
  StartRaiseWatcher();
}

// The last look at the peers, shared by every thread; read again only when
// the folder changed (a file written, renamed or removed) or a second passed,
// so that a walk costs one status call.
std::mutex g_snapshotLock;
std::vector<PeerWindow> g_snapshot;
struct timespec g_snapshotTime = {0, 0};
std::chrono::steady_clock::time_point g_snapshotRead;

// Whether the process runs this executable (a process of another user or
// one already gone cannot be told apart and counts as one).
bool RunsThisProgram(DWORD processId) {
  static const fs::path self = [] {
    std::error_code error;
    return fs::canonical("/proc/self/exe", error);
  }();
  std::error_code error;
  const fs::path program = fs::canonical("/proc/" + std::to_string(processId) + "/exe", error);
  return error || self.empty() || program == self;
}

std::vector<PeerWindow> ReadPeers() {
  std::vector<PeerWindow> peers;
  const DWORD self = static_cast<DWORD>(getpid());
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(PeerFolder(), error)) {
    const fs::path path = entry.path();
    if (path.extension() != ".windows") continue;
    const DWORD processId = static_cast<DWORD>(std::strtoul(path.stem().c_str(), nullptr, 10));
    if (processId == 0 || processId == self) continue;
    // A file left by a process that ended without saying so, also once its
    // number went to a process of another program.
    if ((::kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH) || !RunsThisProgram(processId)) {
      fs::remove(path, error);
      continue;
    }
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      uintptr_t handle = 0;
      int enabled = 0, visible = 0;
      if (!(fields >> handle >> enabled >> visible)) continue;
      std::string caption;
      std::getline(fields, caption);
      if (!caption.empty() && caption[0] == ' ') caption.erase(0, 1);
      peers.push_back(PeerWindow{processId, static_cast<uint32_t>(handle), enabled != 0, visible != 0, caption});
    }
  }
  return peers;
}

}  // namespace

void NotePeerWindowChanged(HWND hwnd) {
  WindowPtr w = PeekWindowObject(hwnd);
  if (!w || (w->style & WS_CHILD) || !(w->exStyle & WS_EX_APPWINDOW) || w->processId != 0) return;
  Publish();
}

std::string PeerFolderPath() { return PeerFolder().string(); }

bool IsPeerProxy(HWND hwnd) { return (reinterpret_cast<uint64_t>(hwnd) & kTagMask) == kProxyTag; }

HWND FirstPeerWindow() {
  struct stat folder = {};
  if (::stat(PeerFolder().c_str(), &folder) != 0) return nullptr;
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> guard(g_snapshotLock);
  if (folder.st_mtim.tv_sec != g_snapshotTime.tv_sec || folder.st_mtim.tv_nsec != g_snapshotTime.tv_nsec ||
      now - g_snapshotRead >= std::chrono::seconds(1)) {
    g_snapshot = ReadPeers();
    g_snapshotTime = folder.st_mtim;
    g_snapshotRead = now;
  }
  return g_snapshot.empty() ? nullptr : MakeProxy(g_snapshot.front().processId, g_snapshot.front().handle);
}

HWND NextPeerWindow(HWND proxy) {
  std::lock_guard<std::mutex> guard(g_snapshotLock);
  for (size_t i = 0; i + 1 < g_snapshot.size(); ++i)
    if (MakeProxy(g_snapshot[i].processId, g_snapshot[i].handle) == proxy)
      return MakeProxy(g_snapshot[i + 1].processId, g_snapshot[i + 1].handle);
  return nullptr;
}

bool FindPeerWindow(HWND proxy, PeerWindow* window) {
  if (!IsPeerProxy(proxy)) return false;
  std::lock_guard<std::mutex> guard(g_snapshotLock);
  for (const PeerWindow& peer : g_snapshot)
    if (MakeProxy(peer.processId, peer.handle) == proxy) {
      if (window) *window = peer;
      return true;
    }
  return false;
}

bool RequestPeerRaise(HWND proxy) {
  PeerWindow peer;
  if (!FindPeerWindow(proxy, &peer)) return false;
  const fs::path file = RaiseFile(peer.processId);
  const fs::path partial = file.string() + "." + std::to_string(getpid());
  {
    std::ofstream out(partial, std::ios::trunc);
    if (!(out << peer.handle << '\n')) return false;
  }
  std::error_code error;
  fs::rename(partial, file, error);
  return !error;
}

UINT PeerRaiseMessage() {
  static const UINT message = RegisterWindowMessageA("YrelPeerRaise");
  return message;
}

}  // namespace yrel::platform::win
