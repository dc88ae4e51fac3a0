// The simulated unit's specimen is computed sample by sample while the
// board fills its grab lines. Counted in grab lines of four channels of
// 2048 samples per second on one core; "ratio" compares that with the
// scanner's fastest line rate for 2048 samples, 1 / (640 ns x 2048), so a
// ratio above 1 leaves the rest of the machine to the host. The peer is the
// same line drawn from the specimen directly, without the board; the board
// is also counted with the specimen bleaching (its shares looked up per
// sample).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/Specimen.h"

namespace {

using yrel::instrument::SimulatedBoard;
using yrel::instrument::Specimen;

constexpr uint32_t kSamples = 2048;
constexpr int kChannels = 4;
constexpr double kFastestLineRate = 1.0 / (640e-9 * kSamples);

void Report(benchmark::State& state, uint64_t lines) {
  state.counters["lines_per_s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
  state.counters["ratio"] =
      benchmark::Counter(double(lines) / kFastestLineRate, benchmark::Counter::kIsRate);
}

// The board's own line: the specimen where the devices hold it, four channels.
void BM_BoardLine(benchmark::State& state) {
  SimulatedBoard& board = SimulatedBoard::Instance();
  board.Reset();
  uint64_t line = 0, checksum = 0;
  for (auto _ : state) {
    for (int c = 0; c < kChannels; ++c) {
      const std::vector<BYTE> row = board.ReferenceLine(line, 0, c, kSamples);
      checksum += row[kSamples / 2];
    }
    ++line;
  }
  benchmark::DoNotOptimize(checksum);
  Report(state, line);
}
BENCHMARK(BM_BoardLine)->Unit(benchmark::kMicrosecond);

void BM_BoardLineBleaching(benchmark::State& state) {
  SimulatedBoard& board = SimulatedBoard::Instance();
  board.Reset();
  board.SetBleaching(1.0, 10.0);
  uint64_t line = 0, checksum = 0;
  for (auto _ : state) {
    for (int c = 0; c < kChannels; ++c) {
      const std::vector<BYTE> row = board.ReferenceLine(line, 0, c, kSamples);
      checksum += row[kSamples / 2];
    }
    ++line;
  }
  board.Reset();
  benchmark::DoNotOptimize(checksum);
  Report(state, line);
}
BENCHMARK(BM_BoardLineBleaching)->Unit(benchmark::kMicrosecond);

// The peer: the specimen in the plane z = 0 drawn straight into a line.
void BM_SpecimenLine(benchmark::State& state) {
  std::vector<BYTE> row(kSamples);
  uint64_t line = 0, checksum = 0;
  for (auto _ : state) {
    const double v = double(line % 512 + 0.5) / 512;
    for (int c = 0; c < kChannels; ++c) {
      const Specimen::Sight sight = Specimen::Reference(c);
      for (uint32_t x = 0; x < kSamples; ++x)
        row[x] = BYTE(std::min<uint32_t>(
            Specimen::Photons(Specimen::MeanPhotons((x + 0.5) / kSamples, v, 0.0, sight), 0, line, x, uint32_t(c)),
            255));
      checksum += row[kSamples / 2];
    }
    ++line;
  }
  benchmark::DoNotOptimize(checksum);
  Report(state, line);
}
BENCHMARK(BM_SpecimenLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
