/*
 * Starts the hardware server's document and ties its shutdown to the lifetime of a
 * BootedInstrument. Boot asks for the start, then polls for completion while dispatching window
 * messages, and accepts only mode 1. Callers fetch the hardware objects after that.
 */
#include "main/job/InstrumentBoot.h"

#include <string>

#include "main/job/JobLog.h"
#include "platform/base/Clock.h"
#include "platform/base/ProgramFolder.h"
#include "platform/win/WinUser.h"

namespace yrel::job {
namespace {

constexpr int kBootWaitMs = 30000;

}  // namespace

void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Runs after a failed boot as well: once the document exists it is told to stop, but the outcome
// is logged only if the start had been accepted.
BootedInstrument::~BootedInstrument() {
  if (!document_) return;
  VARIANT_BOOL ok = VARIANT_FALSE;
  document_->bBootAll(0, &ok);
  PumpMessages();
  if (booted_) Log("shutdown", ok == VARIANT_TRUE ? "instrument stopped" : "the instrument did not stop cleanly");
}

bool BootedInstrument::Boot() {
  HRESULT hr = document_.CoCreateInstance(u"Ketra.Document");
  if (FAILED(hr)) return FailCreate("hardware", "Ketra.Document", hr);
  Log("hardware", "created \"Ketra.Document\"");
  const std::string database = platform::ProgramFolder() + "/Database/KetraHardware.mdb";
  Log("boot", "configuration " + database);
  VARIANT_BOOL started = VARIANT_FALSE;
  hr = document_->bBootAllWithDatabase(1, CComBSTR(database.c_str()), &started);
  if (FAILED(hr)) return Fail("boot", "the boot call failed (" + HexCode(hr) + ")");
  if (started != VARIANT_TRUE) return Fail("boot", "the hardware server answered that the boot did not start");
  // Set before completion is known, so a boot that times out still has its shutdown logged.
  booted_ = true;
  VARIANT_BOOL complete = VARIANT_FALSE;
  // Counts only the sleeps, 30000 / 10 = 3000 passes at most; time spent in the calls comes on
  // top.
  for (int waited = 0; waited < kBootWaitMs && complete != VARIANT_TRUE; waited += 10) {
    document_->bIsBootComplete(&complete);
    PumpMessages();
    if (complete != VARIANT_TRUE) Sleep(10);
  }
  if (complete != VARIANT_TRUE) return Fail("boot", "not complete within 30 s");
  LONG mode = 0;
  document_->lBootMode(&mode);
  if (mode != 1) return Fail("boot", "ended in mode " + std::to_string(mode) + ", not with the unit running");
  Log("boot", "instrument ready (mode 1)");
  return true;
}

CComPtr<IHardware> BootedInstrument::Hardware() const {
  CComPtr<IDispatch> hardware;
  if (!document_ || FAILED(document_->pHardwareObjects(&hardware)) || !hardware) {
    Fail("hardware", "the document hands out no hardware objects");
    return {};
  }
  CComQIPtr<IHardware> root(hardware.p);
  if (!root) Fail("hardware", "the hardware objects answer no IHardware");
  return CComPtr<IHardware>(root.p);
}

}  // namespace yrel::job
