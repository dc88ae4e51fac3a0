// Setarn, the configuration tool: edits the hardware configuration database
// that the hardware server boots from. One instance, administrators only.
//
//   setarn                      the window
//   setarn --check              starts as the window would, prints its message line and the
//                               database it opened, and ends (0 when a database is open; 1
//                               and says so when the tool already runs on the folder)
//   setarn --set-access-code    reads a new access code for the delivery-state save from the
//                               standard input (asked for without echo on a terminal), stores
//                               its salted hash and says in which program folder's registry
#include <atomic>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "configtool/dialogs/AccessCode.h"
#include "configtool/forms/FormWindow.h"
#include "configtool/forms/ModelessWindows.h"
#include "configtool/forms/ModalDialog.h"
#include "configtool/mainwindow/Form1.h"
#include "configtool/operator/SetarnOperator.h"
#include "configtool/tools/SystemDatabase.h"
#include "platform/base/Console.h"
#include "platform/base/Module.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/VersionInfo.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/WinUser.h"

namespace {

yrel::setarn::ProgramVersion OwnVersion() {
  char path[4096] = {};
  GetModuleFileNameA(nullptr, path, sizeof(path));
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &handle);
  std::vector<BYTE> block(size);
  void* fixed = nullptr;
  UINT length = 0;
  if (!size || !GetFileVersionInfoA(path, 0, size, block.data()) ||
      !VerQueryValueA(block.data(), "\\", &fixed, &length) || length < sizeof(VS_FIXEDFILEINFO))
    return {};
  const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
  return {static_cast<int>(info->dwFileVersionMS >> 16), static_cast<int>(info->dwFileVersionMS & 0xFFFF),
          static_cast<int>(info->dwFileVersionLS >> 16)};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--set-access-code") {
    const std::string registry = yrel::platform::ProgramFolder() + "/registry";
    // On a terminal the code is asked for and not shown as it is typed.
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD modes = 0;
    const bool terminal = GetConsoleMode(input, &modes);
    if (terminal) {
      // Echo goes off before the question, so that nothing typed after it shows.
      SetConsoleMode(input, modes & ~DWORD(ENABLE_ECHO_INPUT));
      std::fprintf(stderr, "New access code for the registry of the program folder %s: ",
                   yrel::platform::ProgramFolder().c_str());
      std::fflush(stderr);
    }
    std::string code;
    std::getline(std::cin, code);
    if (terminal) {
      SetConsoleMode(input, modes);
      std::fprintf(stderr, "\n");
    }
    if (code.empty() || !yrel::setarn::SetAccessCode(code)) {
      std::fprintf(stderr, "setarn: the access code was not stored%s (registry %s)\n",
                   code.empty() ? ": none was given" : "", registry.c_str());
      return 1;
    }
    std::printf("setarn: the access code is stored in the registry of the program folder %s (%s)\n",
                yrel::platform::ProgramFolder().c_str(), registry.c_str());
    return 0;
  }
  if (!mode.empty() && mode != "--check") {
    std::fprintf(stderr, "usage: %s [--check | --set-access-code]\n", argv[0]);
    return 2;
  }
  // A second start's hand-over arrives on the channel's thread, perhaps
  // before the window is made: it is then passed on once the window exists.
  std::atomic<HWND> mainWindow{nullptr};
  std::atomic<bool> frontPending{false};
  const auto bringToFront = [&mainWindow, &frontPending] {
    frontPending = true;
    if (HWND window = mainWindow.load(); window && frontPending.exchange(false))
      PostMessageA(window, yrel::setarn::forms::FormWindow::kBringToFront, 0, 0);
  };
  yrel::setarn::Form1Options options;
  options.version = OwnVersion();
  options.bringToFront = bringToFront;
  yrel::setarn::Form1 form(options);
  // A check while the tool runs on the folder says so, and leaves it be.
  if (mode == "--check" && !form.AcquireSingleInstance()) {
    std::printf("setarn: the configuration tool already runs on the program folder %s: nothing checked\n",
                yrel::platform::ProgramFolder().c_str());
    return 1;
  }
  // Windows shown beside the main one (the start-up's splash, the line
  // grid) are windows of their own; the main window goes on taking input.
  std::optional<yrel::setarn::forms::ModelessWindows> besides;
  if (mode != "--check") besides.emplace([&mainWindow] { return mainWindow.load(); });
  form.Load();
  if (form.Unloaded()) return 0;  // another instance runs
  if (mode == "--check") {
    std::printf("setarn: message \"%s\"\n", form.Message().c_str());
    const bool open = yrel::setarn::SystemDatabase() != nullptr;
    if (open) std::printf("setarn: working copy %s of %s\n", form.WorkingCopyPath.c_str(), form.DatabasePath.c_str());
    form.Unload();
    return open ? 0 : 1;
  }
  // Dialogs are windows too, each with its own loop until it closes; the
  // main window takes no input meanwhile.
  yrel::setarn::forms::ModalDialog::SetPresenter([&mainWindow](yrel::setarn::forms::ModalDialog& dialog) {
    HWND main = mainWindow.load();
    if (main) EnableWindow(main, FALSE);
    yrel::setarn::forms::FormWindow window(dialog, [&dialog] {
      dialog.PressCloseBox();
      return false;
    });
    ShowWindow(window.Window(), SW_SHOW);
    MSG msg;
    while (dialog.IsOpen() && GetMessageA(&msg, nullptr, 0, 0) > 0) {
      if (yrel::setarn::forms::FormWindow::TakeTabKey(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (main) EnableWindow(main, TRUE);
  });
  yrel::setarn::forms::FormWindow window(form, [&form] { return form.QueryClose(); });
  window.OnBroughtToFront([] {
    std::printf("setarn: brought to the front by a second start\n");
    std::fflush(stdout);
  });
  mainWindow = window.Window();
  if (frontPending.exchange(false)) PostMessageA(window.Window(), yrel::setarn::forms::FormWindow::kBringToFront, 0, 0);
  std::printf("setarn: running\n");
  std::fflush(stdout);
  // The end-to-end tests' operator, when a script is named.
  yrel::setarn::SetarnOperator testOperator;
  testOperator.Start();
  const int code = window.Run();
  if (!form.Unloaded()) form.Unload();
  return testOperator.Failed() ? 3 : code;
}
