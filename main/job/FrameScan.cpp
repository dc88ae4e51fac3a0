/*
 * Records one frame: it allocates the image, boots the instrument, sets up the electronics unit,
 * starts a continuous scan, collects grab buffers until the frame is full, and stops the scan.
 * Buffers need not match lines or frames, so the bytes are first gathered in one block and then
 * written to the image line by line.
 */
#include "main/job/FrameScan.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "main/job/InstrumentBoot.h"
#include "main/job/JobLog.h"
#include "platform/atl/AtlBase.h"

namespace yrel::job {
namespace {

constexpr double kPieceTimeout = 5.0;  // seconds for one grab buffer

CComPtr<IYrelDsp> ElectronicsUnit(IKetra* document) {
  CComPtr<IDispatch> hardware;
  if (FAILED(document->pHardwareObjects(&hardware))) return {};
  CComQIPtr<IHardware> root(hardware.p);
  CComPtr<IDispatch> collection;
  if (!root || FAILED(root->get_pDsps(&collection))) return {};
  CComQIPtr<IYrelDsps> units(collection.p);
  CComPtr<IYrelDsp> unit;
  // The return code is not needed: a unit that was not found leaves the pointer null, which the
  // caller tests.
  if (units) units->ItemFromName(CComBSTR(u"Dsp1"), &unit);
  return unit;
}

bool Configure(IYrelDsp* unit, const FrameSize& size) {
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
    // Compared with S_OK, not tested by FAILED, so a success code such as S_FALSE also ends the
    // grab.
    if (hr != S_OK) return Fail("scan", "no grab buffer within 5 s (" + HexCode(hr) + ")");
    // A negative count is taken as 0, and the last buffer is cut to what is missing: with 16000 of
    // 128 x 128 = 16384 bytes gathered, a buffer of 1024 gives 384.
    const size_t take = std::min(frameBytes - frame.size(), size_t(std::max(bytes, 0L)));
    const uint8_t* from = static_cast<const uint8_t*>(data);
    if (from) frame.insert(frame.end(), from, from + take);
    // Released only after the copy, since data points into the buffer.
    grab->ReleaseGrabBuffer(handle);
    ++pieces;
  }
  for (int y = 0; y < size.lines; ++y)
    if (!image.WriteLine(0, 0, 0, y, size.samples, kImageType8Bit, frame.data() + size_t(y) * size.samples))
      return Fail("scan", "the image store refused line " + std::to_string(y));
  // Both iterators are read below, so the frame must hold at least one byte; samples and lines
  // must be positive.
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
  // Done before the boot, so a lack of memory is reported without starting the hardware.
  if (!image.Allocate(1, 1, 1, size.lines, size.samples, types, kStorageMemory, nullptr))
    return Fail("scan", "no memory for the frame");
  BootedInstrument instrument;
  if (!instrument.Boot()) return false;
  CComPtr<IYrelDsp> unit = ElectronicsUnit(instrument.Document());
  if (!unit) return Fail("hardware", "the hardware objects have no electronics unit \"Dsp1\"");
  CComQIPtr<IYrelDspGrabBuffers> grab(unit.p);
  if (!grab) return Fail("hardware", "\"Dsp1\" hands out no grab buffers");
  Log("hardware", "electronics unit \"Dsp1\" ready");
  if (!Configure(unit, size)) return false;
  HRESULT hr = unit->StartScan(SCANFLAG_CONTINUOUS);
  if (FAILED(hr)) return Fail("scan", "the scan did not start (" + HexCode(hr) + ")");
  Log("scan", "frame scan started");
  // The result is kept instead of returned at once, so the scan is stopped after a failed grab
  // too.
  const bool grabbed = Grab(grab, size, image);
  hr = unit->StopScan();
  if (FAILED(hr)) return Fail("scan", "the scan did not stop (" + HexCode(hr) + ")");
  Log("scan", "stopped");
  return grabbed;
}

}  // namespace yrel::job
