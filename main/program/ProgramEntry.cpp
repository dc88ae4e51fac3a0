#include "main/program/ProgramEntry.h"

#include "main/program/MainObject.h"
#include "main/program/ProgramCommandLine.h"
#include "main/program/ProgramRegistration.h"
#include "main/host/ServerModule.h"
#include "platform/atl/AtlHost.h"
#include "platform/base/Clock.h"
#include "platform/base/KernelObject.h"
#include "platform/base/Module.h"
#include "platform/base/MutexObject.h"
#include "platform/base/ProcessId.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassObjects.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr UINT kFirstInstanceCaptionId = 100;
constexpr UINT kStillRunningId = 158;

// The program's path, for the type library registration.
std::string ProgramPath() {
  char path[4096] = {};
  const DWORD length = GetModuleFileName(nullptr, path, sizeof path);
  return std::string(path, length);
}

}  // namespace

bool ActivateFirstInstance() {
  CSmallString caption;
  if (!caption.LoadString(kFirstInstanceCaptionId)) return false;
  const DWORD self = GetCurrentProcessId();
  for (HWND window = GetTopWindow(GetDesktopWindow()); window; window = GetWindow(window, GW_HWNDNEXT)) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (!IsWindowEnabled(window) || process == self) continue;
    char text[100] = {};
    GetWindowText(window, text, sizeof text);
    if (caption.Compare(text) == 0) {
      SetForegroundWindow(window);
      return true;
    }
  }
  return false;
}

void ShowFirstInstanceRunning() {
  CSmallString caption, text;
  if (!caption.LoadString(kFirstInstanceCaptionId)) caption.Assign("YREL");
  if (!text.LoadString(kStillRunningId) || text.GetLength() == 0) text.Assign("YREL is already running.");
  MessageBox(nullptr, text, caption, MB_OK | MB_ICONINFORMATION);
}

int YrelEntry() {
  CSmallStringArray tokens;
  CSmallString configuration, remaining;
  int exitCode = 0;
  bool run = true;

  HANDLE existing = OpenMutex(MUTEX_ALL_ACCESS, FALSE, kSingleInstanceMutexName);
  if (existing) {
    CloseHandle(existing);
    if (!ActivateFirstInstance()) ShowFirstInstanceRunning();
    return 0;
  }
  HANDLE mutex = CreateMutex(nullptr, FALSE, kSingleInstanceMutexName);
  CoInitialize(nullptr);
  CServerModule& module = Module();
  module.Init();

  ParseCommandLine(tokens);
  if (FindAndRemoveSwitch(tokens, "-UnregServer") || FindAndRemoveSwitch(tokens, "/UnregServer")) {
    exitCode = static_cast<int>(UnregisterProgram());
    run = false;
  }
  if (FindAndRemoveSwitch(tokens, "-RegServer") || FindAndRemoveSwitch(tokens, "/RegServer")) {
    exitCode = static_cast<int>(RegisterProgram(ProgramPath().c_str()));
    run = false;
  }
  if (FindAndRemoveSwitch(tokens, "-Developer") || FindAndRemoveSwitch(tokens, "/Developer")) {
    configuration.Assign("Developer");
  } else {
    TakeFirstPlainArgument(configuration, tokens);
  }
  JoinArguments(remaining, tokens);
  AtlAxWinInit();
  OleInitialize(nullptr);

  if (run) {
    // Without the event or the monitor the program cannot end its last loop:
    // it does not run, tears down as usual and says so in its exit code.
    if (!module.CreateShutdownEvent() || !module.StartMonitor()) {
      exitCode = 1;
    } else {
      CMainObject* main = nullptr;
      if (SUCCEEDED(CMainObject::Create(&main))) {
        const bool ran = main->Run(kRootProgId, configuration, remaining);
        main->Release();
        // A start-up that failed is said in the exit code too.
        if (!ran) exitCode = 1;
        if (ran) {
          CoFreeUnusedLibraries();
          MSG message;
          while (GetMessage(&message, nullptr, 0, 0)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
          }
        }
      }
      Sleep(CServerModule::kPauseAfterRevokeMs);
      module.CloseMonitor();
    }
  }

  module.Term();
  CoFreeUnusedLibraries();
  OleUninitialize();
  CoUninitialize();
  if (mutex) CloseHandle(mutex);
  return exitCode;
}
