// The image operation dialogs: a value change of the ratio dialog up to the
// preview handed over to the launcher, on 512 x 512 and 2048 x 2048 images
// of two channels, against the launcher called directly with the same
// descriptor and set ("ratio": dialog path over direct call; the preview
// re-uses one recording, "recordings_after_first" counts any other made);
// and the refresh of the recording boxes over 20 stacks of 50 planes
// against 20 single planes ("ratio": stacks over planes). The images are
// 256 x 256 in the refresh so that 20 stacks fit a shared machine. Also
// the calibration mean and capture of a 2048 x 2048 16-bit plane, with and
// without region mask and background, against a plain loop over the same
// samples in memory: the mean of value (minus background), or the copy of
// value minus background ("ratio": measurement over loop; under 2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/IonCalibrationMeasure.h"
#include "dataserver/operations/OfflineRatioDialog.h"
#include "dataserver/operations/testing/FakeCalculationOperations.h"
#include "platform/win/Controls.h"
#include "platform/win/UiService.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ValueChangeToPreview(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  auto ops = std::make_unique<FakeCalculationOperations>();
  CRecordingDocument* image = ops->AddRecording("Image", 2, 1, 1, size, size, kImageType8Bit);
  auto* dialog = new COfflineRatioDialog;
  dialog->SetSource1(image);
  dialog->SetSource2(image);
  dialog->RunModeless(ops.get());
  ops->AddDialog(dialog);
  HWND w = dialog->m_hWnd;
  ::SendMessageA(::GetDlgItem(w, kPreviewCheck), BM_SETCHECK, BST_CHECKED, 0);
  ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(kPreviewCheck, BN_CLICKED), 0);
  const int made = ops->recordingsMade;
  HWND edit = ::GetDlgItem(w, COfflineRatioDialog::kCoefficientEdit[0]);
  int value = 0;
  double dialogPath = 0;
  for (auto _ : state) {
    const std::string text = std::to_string(1 + (value++ % 50));
    ::SetWindowTextA(edit, text.c_str());
    ::SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
    const auto start = std::chrono::steady_clock::now();
    ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(COfflineRatioDialog::kCoefficientEdit[0], EN_KILLFOCUS),
                   reinterpret_cast<LPARAM>(edit));
    dialogPath += Seconds(start);
  }
  // The peer: the launcher with the preview's own descriptor and set.
  const CCalculationDescriptor preview = ops->launches.back().descriptor;
  constexpr int kDirect = 20;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kDirect; ++i) benchmark::DoNotOptimize(ops->StartRatio(preview, dialog->Parameters()));
  const double direct = Seconds(start) / kDirect;
  state.counters["ratio"] = (dialogPath / state.iterations()) / direct;
  state.counters["recordings_after_first"] = ops->recordingsMade - made;
  ops.reset();
}

double RefreshSeconds(int planes) {
  auto ops = std::make_unique<FakeCalculationOperations>();
  for (int i = 0; i < 20; ++i) ops->AddRecording(("R" + std::to_string(i)).c_str(), 1, planes, 1, 256, 256, kImageType8Bit);
  auto* dialog = new COfflineRatioDialog;
  dialog->RunModeless(ops.get());
  ops->AddDialog(dialog);
  constexpr int kRuns = 20;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i) dialog->OnRecordingsChanged();
  return Seconds(start) / kRuns;
}

void DropDownOfTwentyStacks(benchmark::State& state) {
  double stacks = 0;
  for (auto _ : state) stacks = RefreshSeconds(50);
  const double planes = RefreshSeconds(1);
  state.counters["ratio"] = stacks / planes;
}

// The plain peers over the planes held in memory: the mean of the samples
// (minus the background's), or their copy minus the background.
double PlainMean(const std::vector<WORD>& samples, const std::vector<WORD>* background) {
  double sum = 0;
  if (background)
    for (size_t i = 0; i < samples.size(); ++i) sum += static_cast<double>(samples[i]) - (*background)[i];
  else
    for (WORD v : samples) sum += v;
  return sum / static_cast<double>(samples.size());
}
void PlainCopy(const std::vector<WORD>& samples, const std::vector<WORD>* background, std::vector<std::int16_t>& out) {
  for (size_t i = 0; i < samples.size(); ++i) {
    const int v = samples[i] - (background ? (*background)[i] : 0);
    out[i] = static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
  }
}

void CalibrationMeasurement(benchmark::State& state) {
  constexpr int kSide = 2048;
  const bool masked = state.range(0) != 0, withBackground = state.range(1) != 0, capture = state.range(2) != 0;
  const int types[] = {kImageType16Bit};
  CImageDataStore* store = new CImageDataStore;
  CImageDataStore* background = new CImageDataStore;
  store->Allocate(1, 1, 1, kSide, kSide, types, 0, nullptr);
  background->Allocate(1, 1, 1, kSide, kSide, types, 0, nullptr);
  std::vector<WORD> plane(static_cast<size_t>(kSide) * kSide);
  for (int y = 0; y < kSide; ++y) {
    WORD* line = plane.data() + static_cast<size_t>(y) * kSide;
    for (int x = 0; x < kSide; ++x) line[x] = static_cast<WORD>((x * 31 + y * 17) & 0xFFFF);
    store->WriteLine(0, 0, 0, y, kSide, kImageType16Bit, line);
    background->WriteLine(0, 0, 0, y, kSide, kImageType16Bit, line);
  }
  CalibrationMask mask;
  mask.rows = mask.samples = kSide;
  mask.bytes.resize(plane.size());
  for (size_t i = 0; i < mask.bytes.size(); ++i) mask.bytes[i] = (i % 5) ? 0 : 255;
  IonCalibrationImage image;
  double mean = 0, seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (capture)
      CaptureCalibrationImage(store, CalibrationPlane{}, withBackground ? background : nullptr, image);
    else
      MeasureMeanIntensity(store, CalibrationPlane{}, withBackground ? background : nullptr, masked ? &mask : nullptr,
                           mean);
    seconds += Seconds(start);
    benchmark::DoNotOptimize(mean);
  }
  constexpr int kPeerRuns = 5;
  std::vector<std::int16_t> copy(plane.size());
  const std::vector<WORD> backgroundPlane = plane;
  const std::vector<WORD>* minus = withBackground ? &backgroundPlane : nullptr;
  double peer = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPeerRuns; ++i) {
    if (capture) PlainCopy(plane, minus, copy);
    else peer += PlainMean(plane, minus);
    benchmark::DoNotOptimize(copy.data());
    benchmark::DoNotOptimize(peer);
  }
  const double plain = Seconds(start) / kPeerRuns;
  state.counters["ratio"] = (seconds / state.iterations()) / plain;
  store->Release();
  background->Release();
}

}  // namespace

BENCHMARK(CalibrationMeasurement)
    ->ArgNames({"mask", "background", "capture"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 1})
    ->Args({0, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(ValueChangeToPreview)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(DropDownOfTwentyStacks)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  yrel::platform::SetUiResponder([](const yrel::platform::UiCall&) { return yrel::platform::UiAnswer{}; });
  auto app = std::make_unique<CDarvoApp>();
  benchmark::RunSpecifiedBenchmarks();
  app.reset();
  benchmark::Shutdown();
  return 0;
}
