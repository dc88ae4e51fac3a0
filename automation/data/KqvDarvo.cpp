/*
 * Binds the data server's document, logs in while the hardware boots, starts scans and takes
 * everything down again. Connect has to come first: a log-in answers FALSE without the document,
 * and a scan start needs the log-in. The boot wait pumps the thread's messages, so other
 * automation calls can enter in the middle of LoginAndBoot; busy_ turns a second log-in or a
 * log-out away, and cancelRequest_ carries the user's cancel into the wait. Connect and Logout
 * turn a raised CException into FALSE, while the scan start lets it pass to the caller.
 */
#include "automation/data/KqvDarvo.h"

#include "automation/VobrinResource.h"
#include "automation/core/HostMessages.h"
#include "automation/core/KqvModuleState.h"
#include "automation/core/KqvServices.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/OwnEvents.h"
#include "automation/core/ServerDispatch.h"
#include "automation/hardware/KqvKetra.h"
#include "interfaces/automation/Kqv7VbaEvents.h"
#include "platform/base/Clock.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kBootPollMs = 100;

// Every message waiting in the thread's queue; a quit message is kept for the loop it belongs to.
void DispatchWaitingMessages() {
  MSG message;
  bool quit = false;
  int exitCode = 0;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Posted again only after the loop: posted here, PeekMessageA would fetch it again and the
      // loop would not end.
      quit = true;
      exitCode = static_cast<int>(message.wParam);
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (quit) PostQuitMessage(exitCode);
}

}  // namespace

CKqvDarvo::CKqvDarvo() { CKqvDarvo::Initialize(); }

// Disconnect catches CException pointers itself; the catch-all holds back the rest, since an
// exception leaving a destructor ends the program.
CKqvDarvo::~CKqvDarvo() {
  try {
    Disconnect();
  } catch (...) {
  }
}

void CKqvDarvo::Initialize() {
  CKqvBase::Initialize();
  m_strClassName = "CKqvDarvo";
}

BOOL CKqvDarvo::Connect() {
  CKqvServices* services = KqvServices();
  // A second connection would hand the data server a second event handler.
  if (!services || document_.m_lpDispatch || m_bConnected) return FALSE;
  if (!CreateServerDispatch(document_, "DARVO.DOCUMENT")) return FALSE;
  try {
    if (IDispatch* handler = services->CreateEventHandler()) {
      // The data server keeps its own reference; its answer says nothing we need.
      try {
        document_.SetEventHandler(handler);
      } catch (CException* e) {
        e->Delete();
      }
      // Gives up the reference from CreateEventHandler, also after a refused SetEventHandler,
      // because the inner catch lets control reach this line.
      handler->Release();
    }
    services->SetEventDeliveryEnabled(TRUE);
    IDispatch* documents = document_.RecordingDocuments();
    if (!AttachItem(&documents_, &document_, documents, "RecordingDocuments")) {
      // The collection's reference is released here only when AttachItem has not taken it.
      if (documents) documents->Release();
      return FALSE;
    }
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  m_bConnected = TRUE;
  return TRUE;
}

void CKqvDarvo::Disconnect() {
  if (document_.m_lpDispatch) {
    try {
      // Delivery stops before anything is released, and the handler goes while the document can
      // still be called.
      if (CKqvServices* services = KqvServices()) services->SetEventDeliveryEnabled(FALSE);
      DetachObject(&documents_, "RecordingDocuments");
      document_.ReleaseEventHandler();
      DetachObject(&document_, "DARVO.DOCUMENT");
      m_bConnected = FALSE;
    } catch (CException* e) {
      e->Delete();
    }
  }
  loggedIn_ = 0;
  bootMode_ = 0;
}

BOOL CKqvDarvo::LoginAndBoot(SHORT bootDummy, LPCSTR database, CKqvKetra& hardware) {
  // Tested before cancelRequest_ is reset, so a log-in entering through the pumped messages cannot
  // wipe out a cancel meant for the waiting one.
  if (busy_) return FALSE;
  busy_ = TRUE;
  cancelRequest_ = 0;
  // Busy goes on every way out, also when a call raises.
  struct Busy {
    BOOL& flag;
    ~Busy() { flag = FALSE; }
  } busy{busy_};
  if (!document_.m_lpDispatch) return FALSE;
  // A change of mode needs a log-out first. Logout refuses while busy_ is set, so the flag is
  // lowered around it; if the log-out is refused, loggedIn_ stays set and the next test answers
  // FALSE.
  if (loggedIn_ && bootMode_ != bootDummy) {
    busy_ = FALSE;
    Logout();
    busy_ = TRUE;
  }
  if (loggedIn_) return FALSE;

  // The log-in and the boot's start: a refusal ends here, an exception
  // reports the failed boot and leaves the data server logged out.
  BOOL started = FALSE;
  try {
    if (!document_.Login()) return FALSE;
    started = database && *database ? document_.StartBootHardwareExt(bootDummy, database) != 0
                                    : document_.StartBootHardware(bootDummy) != 0;
  } catch (CException* e) {
    e->Delete();
    return FailLogin(hardware, TRUE);
  }
  if (!started) return FailLogin(hardware, TRUE);

  LONG result = 0;
  bool raised = false;
  CKqvServices* services = KqvServices();
  try {
    // Logout switches delivery off, so a later log-in has to switch it on again.
    if (services) services->SetEventDeliveryEnabled(TRUE);
    if (services) services->ShowBootProgress(bootDummy);
    const BOOL attached = hardware.AttachToDarvo(&document_);
    // Without the attachment there is no boot to poll, so the wait is skipped and result stays 0.
    const BOOL booted = attached && WaitForBoot(hardware);
    if (services) services->HideBootProgress();
    if (attached && booted) result = document_.BootHardwareReady();
  } catch (CException* e) {
    e->Delete();
    raised = true;
    result = 0;
  }
  // The exception may have jumped over the hide inside the try block.
  if (raised && services) services->HideBootProgress();
  if (result) {
    bootMode_ = bootDummy;
    loggedIn_ = result;
    return loggedIn_;
  }
  // A boot that failed is reported; one the user cancelled is not.
  return FailLogin(hardware, raised || cancelRequest_ != 1);
}

// The common end of a failed log-in. The boot reset and the log-out each have their own try, so an
// error raised by one does not keep the later steps from running.
BOOL CKqvDarvo::FailLogin(CKqvKetra& hardware, BOOL showMessage) {
  if (showMessage)
    ShowErrorMessage(KqvLoadString(IDS_BOOT_FAILED, "Error during hardware boot.\nCheck your database settings."));
  try {
    hardware.BootAllNew(0);
  } catch (CException* e) {
    e->Delete();
  }
  hardware.DisconnectAll();
  try {
    document_.Logout();
  } catch (CException* e) {
    e->Delete();
  }
  loggedIn_ = 0;
  return FALSE;
}

BOOL CKqvDarvo::WaitForBoot(CKqvKetra& hardware) {
  // No time-out: the boot ends, fails or is cancelled.
  while (!hardware.IsBootComplete()) {
    DispatchWaitingMessages();
    // The cancel arrives through the dispatch just above, so testing it here ends the wait without
    // another sleep.
    if (cancelRequest_ == 1) {
      hardware.BootCancel();
      return FALSE;
    }
    Sleep(kBootPollMs);
  }
  // What the boot raised before it ended still reaches the boot window.
  DispatchWaitingMessages();
  return TRUE;
}

BOOL CKqvDarvo::Logout() {
  if (busy_) return FALSE;
  if (!loggedIn_) return TRUE;
  try {
    if (CKqvServices* services = KqvServices()) {
      services->SetEventDeliveryEnabled(FALSE);
      services->EndMacroSession();
    }
    // An error during the shutdown is swallowed here so that the log-out still follows.
    try {
      document_.ShutDownHardware();
    } catch (CException* e) {
      e->Delete();
    }
    const SHORT answer = document_.Logout();
    // loggedIn_ stays set, so the caller can try again; event delivery is already off by then.
    if (!answer) return FALSE;
    loggedIn_ = 0;
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    // Unlike a refusal, a raised error counts as logged out, although the answer is FALSE.
    loggedIn_ = 0;
    return FALSE;
  }
}

IDispatch* CKqvDarvo::StartScanWith(const std::function<IDispatch*(CKqvProxy<IDarvo>&)>& start, SHORT eventValue,
                                     const std::function<BOOL()>& prepare) {
  if (!loggedIn_) return nullptr;
  CKqvServices* services = KqvServices();
  if (!services || !services->CheckTracksBeforeScan() || !services->ApplyScanBeampath()) return nullptr;
  if (prepare && !prepare()) return nullptr;
  // 0 is a real event value; only negative ones suppress the event. It is raised before the start,
  // so it goes out even when the start then yields no document.
  if (eventValue >= 0 && services->IsEventDeliveryEnabled())
    ThrowOwnPropertyEvent("ScanControl", kqv7vba::eEventScanStart, eventValue);
  IDispatch* document = start(document_);
  // The messages are shown after the start. When they answer FALSE the caller gets null, so the
  // document's reference must be released here.
  if (!services->ShowScanMessages()) {
    if (document) document->Release();
    return nullptr;
  }
  return document;
}

BOOL CKqvDarvo::IsScanning() { return loggedIn_ ? document_.IsScanning() != 0 : FALSE; }

BOOL CKqvDarvo::CloseAllImageWindows(BOOL ask) {
  if (!document_.m_lpDispatch) return FALSE;
  return document_.CloseAllImageWindows(static_cast<SHORT>(ask ? -1 : 0)) != 0;
}
