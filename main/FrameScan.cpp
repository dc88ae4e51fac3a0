/*
 * Takes one 8-bit frame from the instrument into an image store. ScanFrame allocates the store,
 * creates the hardware document, boots it, finds the unit "Dsp1", sets up the scan and starts it;
 * Grab then collects the bytes and writes the lines. BootedDocument ties the shutdown to the
 * scope, so the early returns after a failed step stop the instrument too. The server posts
 * messages to this thread, which is why booting and shutdown both pump them.
 */
#include "main/FrameScan.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "main/JobLog.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/base/ProgramFolder.h"
#include "platform/win/WinUser.h"

namespace yrel::job {
namespace {

constexpr int kBootWaitMs = 30000;
constexpr double kPieceTimeout = 5.0;  // seconds for one grab buffer

// Hands the hardware server's main window what its threads posted (hardware
// events, device reports for the error log).
void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Shuts the instrument down however the job ends.
class BootedDocument {
 public:
  // Keeps a bare pointer, so the CComPtr it comes from has to outlive this object.
  explicit BootedDocument(IKetra* document) : document_(document) {}
  ~BootedDocument() {
    // Starts as false, so a call that fails without writing it is logged as an unclean stop.
    VARIANT_BOOL ok = VARIANT_FALSE;
    document_->bBootAll(0, &ok);
    PumpMessages();
    Log("shutdown", ok == VARIANT_TRUE ? "instrument stopped" : "the instrument did not stop cleanly");
  }
  BootedDocument(const BootedDocument&) = delete;
  BootedDocument& operator=(const BootedDocument&) = delete;

 private:
  IKetra* document_;
};

bool Boot(IKetra* document) {
  const std::string database = platform::ProgramFolder() + "/Database/KetraHardware.mdb";
  Log("boot", "configuration " + database);
  VARIANT_BOOL started = VARIANT_FALSE;
  HRESULT hr = document->bBootAllWithDatabase(1, CComBSTR(database.c_str()), &started);
  if (FAILED(hr)) return Fail("boot", "the boot call failed (" + HexCode(hr) + ")");
  if (started != VARIANT_TRUE) return Fail("boot", "the hardware server answered that the boot did not start");
  VARIANT_BOOL complete = VARIANT_FALSE;
  // waited adds up the 10 ms sleeps, not clock time: 3000 passes make the 30 s, and time spent in
  // the calls comes on top. The pump runs in each pass because messages posted to this thread
  // would otherwise lie undelivered during the wait.
  for (int waited = 0; waited < kBootWaitMs && complete != VARIANT_TRUE; waited += 10) {
    document->bIsBootComplete(&complete);
    PumpMessages();
    if (complete != VARIANT_TRUE) Sleep(10);
  }
  if (complete != VARIANT_TRUE) return Fail("boot", "not complete within 30 s");
  // Completion alone is not success: a boot may end in another mode, and the scan goes ahead in
  // mode 1 alone.
  LONG mode = 0;
  document->lBootMode(&mode);
  if (mode != 1) return Fail("boot", "ended in mode " + std::to_string(mode) + ", not with the unit running");
  Log("boot", "instrument ready (mode 1)");
  return true;
}

// Walks from the document's hardware objects to the list of units and picks one by name. A missing
// interface or an unknown name gives an empty pointer and no log line; the caller tests for it and
// reports.
CComPtr<IYrelDsp> ElectronicsUnit(IKetra* document) {
  CComPtr<IDispatch> hardware;
  if (FAILED(document->pHardwareObjects(&hardware))) return {};
  CComQIPtr<IHardware> root(hardware.p);
  CComPtr<IDispatch> collection;
  if (!root || FAILED(root->get_pDsps(&collection))) return {};
  CComQIPtr<IYrelDsps> units(collection.p);
  CComPtr<IYrelDsp> unit;
  if (units) units->ItemFromName(CComBSTR(u"Dsp1"), &unit);
  return unit;
}

bool Configure(IYrelDsp* unit, const FrameSize& size) {
  // A braced list is evaluated in order, so the four calls run one after another, the later ones
  // even when an earlier one is refused; the loop then reports the first failure.
  const HRESULT steps[] = {
      unit->SetTrackCount(1, 0, 0, 0, 0),
      unit->SetMultiplexer(0, 0, -1, -1, -1),
      unit->SetScanFrequency(1000.0, 1.0),
      unit->SetScanField(4095, 2048, size.samples, 1, 0, 0, 1.0f, 4095, 2048, size.lines, 1, 0, 0, 1.0f, 0, 0, 1, 1,
                         1.0f, 1, 1, 0, 0, 0, 0, 0),
  };
  for (HRESULT hr : steps)
    if (FAILED(hr)) return Fail("scan", "the unit refused the scan set-up (" + HexCode(hr) + ")");
  return true;
}

// Copies grab buffers into the frame's lines until it is full.
bool Grab(IYrelDspGrabBuffers* grab, const FrameSize& size, CImageDataStore& image) {
  const size_t frameBytes = size_t(size.samples) * size_t(size.lines);
  std::vector<uint8_t> frame;
  frame.reserve(frameBytes);
  int pieces = 0;
  while (frame.size() < frameBytes) {
    long bytes = 0, stamps = 0, handle = 0;
    void* data = nullptr;
    const HRESULT hr = grab->WaitForNextGrabBuffer(kPieceTimeout, &bytes, &data, &stamps, &handle);
    // The 5 s limit starts anew for each buffer, so a whole frame may take longer.
    if (hr != S_OK) return Fail("scan", "no grab buffer within 5 s (" + HexCode(hr) + ")");
    // The last buffer may reach past the frame: with 512 x 512 samples and buffers of 100000
    // bytes, the third gives just the missing 62144. A negative byte count is taken as 0.
    const size_t take = std::min(frameBytes - frame.size(), size_t(std::max(bytes, 0L)));
    const uint8_t* from = static_cast<const uint8_t*>(data);
    if (from) frame.insert(frame.end(), from, from + take);
    // Comes after the copy, because the data lies in the buffer that is being handed back.
    grab->ReleaseGrabBuffer(handle);
    ++pieces;
  }
  for (int y = 0; y < size.lines; ++y)
    if (!image.WriteLine(0, 0, 0, y, size.samples, kImageType8Bit, frame.data() + size_t(y) * size.samples))
      return Fail("scan", "the image store refused line " + std::to_string(y));
  const auto [low, high] = std::minmax_element(frame.begin(), frame.end());
  double sum = 0;
  for (uint8_t v : frame) sum += v;
  Log("scan", "frame " + std::to_string(size.samples) + " x " + std::to_string(size.lines) + " from " +
                  std::to_string(pieces) + " grab buffers, values " + std::to_string(*low) + ".." +
                  std::to_string(*high) + ", mean " + std::to_string(sum / double(frame.size())));
  return true;
}

}  // namespace

bool ScanFrame(const FrameSize& size, CImageDataStore& image) {
  const int types[] = {kImageType8Bit};
  if (!image.Allocate(1, 1, 1, size.lines, size.samples, types, kStorageMemory, nullptr))
    return Fail("scan", "no memory for the frame");
  CComPtr<IKetra> document;
  HRESULT hr = document.CoCreateInstance(u"Ketra.Document");
  if (FAILED(hr)) return FailCreate("hardware", "Ketra.Document", hr);
  Log("hardware", "created \"Ketra.Document\"");
  // Stands before Boot, so that a boot that fails half-way is shut down as well. Locals go in
  // reverse order: grab and unit are released first, then the instrument stops, and document is
  // released last.
  BootedDocument booted(document);
  if (!Boot(document)) return false;
  CComPtr<IYrelDsp> unit = ElectronicsUnit(document);
  if (!unit) return Fail("hardware", "the hardware objects have no electronics unit \"Dsp1\"");
  CComQIPtr<IYrelDspGrabBuffers> grab(unit.p);
  if (!grab) return Fail("hardware", "\"Dsp1\" hands out no grab buffers");
  Log("hardware", "electronics unit \"Dsp1\" ready");
  if (!Configure(unit, size)) return false;
  hr = unit->StartScan(SCANFLAG_CONTINUOUS);
  if (FAILED(hr)) return Fail("scan", "the scan did not start (" + HexCode(hr) + ")");
  Log("scan", "frame scan started");
  // The result is kept and not returned at once, so that the scan is stopped after a failed grab
  // too.
  const bool grabbed = Grab(grab, size, image);
  hr = unit->StopScan();
  if (FAILED(hr)) return Fail("scan", "the scan did not stop (" + HexCode(hr) + ")");
  Log("scan", "stopped");
  return grabbed;
}

}  // namespace yrel::job
