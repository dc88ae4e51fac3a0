// The main program's job on the simulated instrument: one frame scanned
// through the hardware server and saved, then a fluorescence correlation
// measurement by the hardware server's FCS controller, fitted by the
// correlator server. Servers are reached by ProgID only. Exit code 0 when
// every step worked.
#include <memory>
#include <string>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageMessages.h"
#include "main/job/FcsMeasurement.h"
#include "main/job/FrameFile.h"
#include "main/job/FrameScan.h"
#include "main/job/JobLog.h"
#include "platform/base/ProgramFolder.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassObjects.h"

namespace {

struct StoreRelease {
  void operator()(CImageDataStore* store) const { store->Release(); }
};

bool RunJob() {
  std::unique_ptr<CImageDataStore, StoreRelease> image(new CImageDataStore);
  const bool scanned = yrel::job::ScanFrame({}, *image);
  const bool saved = scanned && !yrel::job::SaveFrame(*image, "Frame.kqv").empty();
  yrel::job::FcsResult fcs;
  const bool measured = yrel::job::MeasureFcs({}, &fcs);
  return scanned && saved && measured;
}

}  // namespace

int main() {
  // No one to answer a message box: the image store's messages go to the log.
  SetImageMessageSink({[](DWORD code) { yrel::job::Log("image", "message " + std::to_string(code)); },
                       [](DWORD, double, double) { return true; },
                       {}});
  yrel::job::Log("yrel", "program folder " + yrel::platform::ProgramFolder());
  HRESULT hr = CoInitialize(nullptr);
  if (FAILED(hr)) {
    yrel::job::Fail("yrel", "the COM runtime did not start (" + yrel::job::HexCode(hr) + ")");
    return 1;
  }
  const bool ok = RunJob();
  CoFreeUnusedLibraries();
  CoUninitialize();
  yrel::job::Log("yrel", ok ? "job done" : "job failed");
  return ok ? 0 : 1;
}
