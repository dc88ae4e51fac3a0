// The image operation dialogs: a value change of the ratio dialog up to the
// preview handed over to the launcher, on 512 x 512 and 2048 x 2048 images
// of two channels, against the launcher called directly with the same
// descriptor and set ("ratio": dialog path over direct call; the preview
// re-uses one recording, "recordings_after_first" counts any other made);
// and the refresh of the recording boxes over 20 stacks of 50 planes
// against 20 single planes ("ratio": stacks over planes). The images are
// 256 x 256 in the refresh so that 20 stacks fit a shared machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageGeometry.h"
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

}  // namespace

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
