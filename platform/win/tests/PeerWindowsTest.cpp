// Application windows of another process of the same program: its windows
// follow this process's own in the top-level walk, and bringing one to the
// front asks that process to activate it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/testing/TestChild.h"
#include "platform/win/PeerWindows.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"

namespace {

using yrel::testing::StartTestChild;
using yrel::testing::TestChildArgument;
using yrel::testing::WaitTestChild;

int g_activations = 0;

LRESULT CALLBACK CountActivations(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) ++g_activations;
  return DefWindowProc(window, message, wParam, lParam);
}

HWND MakeWindow(const char* caption, DWORD exStyle) {
  WNDCLASSA existing = {};
  if (!GetClassInfoA(nullptr, "PeerTestWindow", &existing)) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &CountActivations;
    windowClass.lpszClassName = "PeerTestWindow";
    RegisterClassA(&windowClass);
  }
  return CreateWindowExA(exStyle, "PeerTestWindow", caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                         nullptr, nullptr, nullptr, nullptr);
}

// The first window of the top-level walk captioned so, and where it stands in the walk.
HWND FindInWalk(const std::string& caption, int* place = nullptr) {
  int at = 0;
  for (HWND w = GetTopWindow(GetDesktopWindow()); w; w = GetWindow(w, GW_HWNDNEXT), ++at) {
    char text[100] = {};
    GetWindowText(w, text, sizeof text);
    if (caption == text) {
      if (place) *place = at;
      return w;
    }
  }
  return nullptr;
}

}  // namespace

TEST(PeerWindows, ChildShowsItsApplicationWindowUntilItIsRaised) {
  YREL_TEST_CHILD_ONLY();
  HWND app = MakeWindow(TestChildArgument().c_str(), WS_EX_APPWINDOW);
  ASSERT_NE(nullptr, app);
  HWND other = MakeWindow("not published", 0);
  SetActiveWindow(other);
  g_activations = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (g_activations == 0 && std::chrono::steady_clock::now() < until) {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(1, g_activations) << "raised by the other process";
  EXPECT_EQ(app, GetForegroundWindow());
  DestroyWindow(other);
  DestroyWindow(app);
}

TEST(PeerWindows, TheWalkGoesOnIntoAnotherProcesssApplicationWindowsAndRaisesThem) {
  HWND own = MakeWindow("own window", 0);
  const std::string caption = "peer of " + std::to_string(getpid());
  const int child = StartTestChild("PeerWindows.ChildShowsItsApplicationWindowUntilItIsRaised", caption);
  ASSERT_GT(child, 0);
  HWND peer = nullptr;
  int place = -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!(peer = FindInWalk(caption, &place)) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_NE(nullptr, peer) << "the other process's window is in the walk";
  int ownPlace = -1;
  EXPECT_EQ(own, FindInWalk("own window", &ownPlace));
  EXPECT_LT(ownPlace, place) << "this process's windows come first";
  EXPECT_EQ(nullptr, FindInWalk("not published")) << "only application windows are published";
  DWORD process = 0;
  GetWindowThreadProcessId(peer, &process);
  EXPECT_EQ(static_cast<DWORD>(child), process);
  EXPECT_TRUE(IsWindowEnabled(peer));
  EXPECT_TRUE(IsWindowVisible(peer));
  EXPECT_FALSE(IsWindow(peer)) << "no window of this process";
  EXPECT_EQ(0, SendMessage(peer, WM_GETTEXTLENGTH, 0, 0));
  EXPECT_TRUE(SetForegroundWindow(peer));
  EXPECT_EQ(0, WaitTestChild(child));
  DestroyWindow(own);
}

// A window list left behind by a process that ended without taking it back,
// once its process number went to another program: that program's
// "windows" are nobody's, and the list goes.
TEST(PeerWindows, AListLeftBehindUnderTheNumberOfAnotherProgramIsNoPeers) {
  namespace fs = std::filesystem;
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // its exec done
  const fs::path folder = yrel::platform::win::PeerFolderPath();
  fs::create_directories(folder);
  const fs::path left = folder / (std::to_string(other) + ".windows");
  std::ofstream(left) << "65556 1 1 left behind\n";
  EXPECT_EQ(nullptr, FindInWalk("left behind"));
  EXPECT_FALSE(fs::exists(left)) << "the list left behind stays";
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
  fs::remove(left);
}

// The child, started in a program folder of its own, shows an application
// window and says where it published it, in the file the argument names;
// it ends once that file is gone.
TEST(PeerWindows, ChildOfAnotherProgramFolderShowsItsWindowUntilTold) {
  YREL_TEST_CHILD_ONLY();
  HWND app = MakeWindow("in another program folder", WS_EX_APPWINDOW);
  ASSERT_NE(nullptr, app);
  const std::string said = TestChildArgument();
  std::ofstream(said + ".new") << yrel::platform::win::PeerFolderPath() << "\n";
  std::filesystem::rename(said + ".new", said);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::filesystem::exists(said) && std::chrono::steady_clock::now() < until) {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  DestroyWindow(app);
}

// Processes of the program started in two program folders (two
// installations, or two tests side by side) share no windows, as they share
// no named mutex: a second start in one never raises the other's window.
TEST(PeerWindows, AProcessOfAnotherProgramFolderIsNoPeer) {
  namespace fs = std::filesystem;
  std::string other = (fs::temp_directory_path() / "yrel-other-home-XXXXXX").string();
  ASSERT_NE(nullptr, mkdtemp(other.data()));
  const std::string said = other + "/published";
  const std::string home = std::getenv("YREL_HOME") ? std::getenv("YREL_HOME") : "";
  setenv("YREL_HOME", other.c_str(), 1);
  const int child = StartTestChild("PeerWindows.ChildOfAnotherProgramFolderShowsItsWindowUntilTold", said);
  setenv("YREL_HOME", home.c_str(), 1);
  ASSERT_GT(child, 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(said) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::string folder;
  std::getline(std::ifstream(said), folder);
  ASSERT_FALSE(folder.empty()) << "the child showed its window";
  EXPECT_TRUE(fs::exists(fs::path(folder) / (std::to_string(child) + ".windows"))) << "and published it";
  EXPECT_NE(yrel::platform::win::PeerFolderPath(), folder);
  EXPECT_EQ(nullptr, FindInWalk("in another program folder"));
  fs::remove(said);
  EXPECT_EQ(0, WaitTestChild(child));
  fs::remove_all(other);
}
