// Grab-buffer throughput of the electronics unit link: lines from the
// simulated unit (free-running: it fills the next buffer as soon as one is
// free, each line numbered instead of scanned, so the pipeline is the limit)
// through the SCSI link and the transceiver to
// WaitForNextGrabBuffer/ReleaseGrabBuffer. Every line's number is checked:
// a lost or repeated line fails the run. The "ratio" counter compares the
// lines per second with the fastest line rate of the real scanner:
// bidirectional at the shortest pixel time of 640 ns, 1 / (640 ns x samples)
// lines per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "hardware/interfaces/ScsiLink.h"
#include "hardware/link/DspTransceiver.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/instrument/SimulatedBoard.h"

using namespace yrel::hardware;

namespace {

struct Home {
  Home() {
    char folder[] = "/tmp/ketra_bench.XXXXXX";
    path = mkdtemp(folder);
    setenv("YREL_HOME", path.c_str(), 1);
  }
  ~Home() { std::filesystem::remove_all(path); }
  std::string path;
};

void GrabThroughput(benchmark::State& state) {
  static Home home;
  const int samples = static_cast<int>(state.range(0));
  yrel::instrument::SimulatedBoard& board = yrel::instrument::SimulatedBoard::Instance();
  board.Reset();
  board.SetFreeRunning(true);
  const std::string program = home.path + "/bin/YrelDsp.out";
  yrel::instrument::WriteDefaultProgramFile(program);
  ScsiLinkRecord record;
  record.name = "SCSI1";
  CiSCSI link(record);
  CDspTransceiver transceiver("Dsp1");
  transceiver.SetTickPeriod(80e-9);
  if (!link.Init() || !transceiver.DownloadFirmware(program, &link)) {
    state.SkipWithError("the simulated unit did not start");
    return;
  }
  auto send = [&](int id, int number, std::initializer_list<int32_t> p) {
    DspCommand c(id, number);
    int i = 0;
    for (int32_t v : p) c.SetParameter(i++, v);
    transceiver.SendDsp(c);
  };
  send(C_SET_TRACK_COUNT, 0, {1, 0, -1, -1, -1});
  send(C_SET_DATA_SOURCES, 0, {0, 1, 0, -1, -1, -1});
  send(C_PREP_SCAN_POSITIONING, 0, {4095, 2048, samples});
  send(C_PREP_SCAN_POSITIONING, 1, {4095, 2048, 512});
  const int64_t frame = int64_t(samples) * 512;
  transceiver.StartGrab(CDspTransceiver::kUnbounded, frame, frame, uint32_t(samples), 1e9, 0.5);
  send(C_SCAN_START, 0, {1, 1, 0, 0, 0, samples, samples});
  int64_t bytes = 0;
  uint64_t next = 0;  // the number the next line must carry
  bool broken = false;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    GrabPiece piece;
    if (!transceiver.WaitForPiece(10.0, &piece)) {
      state.SkipWithError("no grab data");
      break;
    }
    if (piece.length % uint32_t(samples) != 0) broken = true;
    for (uint32_t at = 0; at + uint32_t(samples) <= piece.length; at += uint32_t(samples), ++next) {
      uint64_t number = 0;
      for (int b = 0; b < 8; ++b) number |= uint64_t(piece.data[at + b]) << (8 * b);
      if (number != next) broken = true;
    }
    bytes += piece.length;
    transceiver.ReleasePiece(piece.handle);
    if (broken) {
      state.SkipWithError("a line was lost, repeated or cut");
      break;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  transceiver.RequestGrabStop();
  transceiver.SendDsp(DspCommand(C_SCAN_STOP));
  transceiver.Stop();
  board.SetFreeRunning(false);
  const double lines = double(bytes) / samples;
  const double realRate = 1.0 / (640e-9 * samples);
  state.counters["lines_per_s"] = benchmark::Counter(lines, benchmark::Counter::kIsRate);
  state.counters["real_lines_per_s"] = realRate;
  state.counters["ratio"] = seconds > 0 ? lines / seconds / realRate : 0.0;
  state.SetBytesProcessed(bytes);
}

}  // namespace

BENCHMARK(GrabThroughput)->Arg(512)->Arg(2048)->UseRealTime()->MinTime(1.0);
BENCHMARK_MAIN();
