// The simulated unit's specimen is computed sample by sample while the
// board fills its grab lines. Counted in grab lines of four channels of
// 2048 samples per second on one core; "ratio" compares that with the
// scanner's fastest line rate for 2048 samples, 1 / (640 ns x 2048), so a
// ratio above 1 leaves the rest of the machine to the host. The peer is the
// same line drawn from the specimen directly, without the board; the board
// is also counted with the specimen bleaching (its shares looked up per
// sample), and as the spectral unit's board delivering the eight summing
// channels of a lambda pass, each summing four bands of the spectral
// detector. "line_time_share" is the time a line takes to make over the
// line's time at that rate: under 0.5 leaves a core to spare.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/instrument/Aspi.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/Specimen.h"
#include "platform/instrument/SpecimenDetection.h"

namespace {

using yrel::instrument::CanGateway;
using yrel::instrument::ProgramImage;
using yrel::instrument::SimulatedBoard;
using yrel::instrument::Specimen;
using yrel::instrument::SpecimenDetection;

constexpr uint32_t kSamples = 2048;
constexpr int kChannels = 4;
constexpr double kFastestLineRate = 1.0 / (640e-9 * kSamples);

void Report(benchmark::State& state, uint64_t lines) {
  state.counters["lines_per_s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
  state.counters["ratio"] =
      benchmark::Counter(double(lines) / kFastestLineRate, benchmark::Counter::kIsRate);
  state.counters["line_time_share"] = benchmark::Counter(
      double(lines) / kFastestLineRate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The board as the scan controller leaves it for a lambda pass on the
// spectral unit: its program loaded, 8-bit inputs, track 0's data sources
// the eight summing channels, the video switch summing the detector's
// outputs four by four, the detector's supply at its power-on value. The
// board and the gateway are reset when done.
class SpectralPass {
 public:
  static constexpr int kSums = 8;

  SpectralPass() {
    CanGateway::Instance().Reset();
    board_.Reset();
    BYTE block[512] = {};
    Put(block, 0, uint32_t(-1));  // to the loader
    ok_ = board_.Write(0, 1, 0, sizeof block, block, sizeof block) == SS_COMP;
    ProgramImage program;
    program.boardCode = yrel::instrument::kSpectralBoardCode;
    std::vector<BYTE> image = program.Build();
    const uint32_t size = uint32_t(image.size());
    image.resize((image.size() + 511) / 512 * 512);
    ok_ = ok_ && board_.Write(0, 1, 0, size, image.data(), DWORD(image.size())) == SS_COMP;
    ok_ = ok_ && Command(88, {8}) && Command(87, {0, (1 << kSums) - 1});
    CanGateway& gateway = CanGateway::Instance();
    for (int word = 0; word * 4 < yrel::instrument::kSpectralOutputs + 4; ++word) {
      const long sum = word * 4 < yrel::instrument::kSpectralOutputs ? word : 0xF;  // the plain inputs: none
      gateway.SetRegister('V', "CK", word + 1, sum | sum << 4 | sum << 8 | sum << 12);
    }
    gateway.SetRegister('A', "CV", SpecimenDetection::SpectralSupplyRegister(), SpecimenDetection::kReferenceRegister);
  }
  ~SpectralPass() {
    board_.Reset();
    CanGateway::Instance().Reset();
  }
  bool Ready() const { return ok_; }

 private:
  static void Put(BYTE* at, size_t offset, uint32_t value) { std::memcpy(at + offset, &value, 4); }
  bool Command(int id, std::initializer_list<int32_t> params) {
    BYTE request[2048] = {};
    Put(request, 12, 1);
    Put(request, 32, uint32_t(id) << 16);
    size_t at = 36;
    for (int32_t p : params) Put(request, (at += 4) - 4, uint32_t(p));
    return board_.Write(0, 1, 0, sizeof request, request, sizeof request) == SS_COMP;
  }

  SimulatedBoard& board_ = SimulatedBoard::Instance();
  bool ok_ = false;
};

void BM_SpectralBoardLine(benchmark::State& state) {
  SpectralPass pass;
  SimulatedBoard& board = SimulatedBoard::Instance();
  uint64_t seen = 0;
  for (int c = 0; c < SpectralPass::kSums; ++c)
    for (BYTE b : board.ReferenceLine(0, 0, c, kSamples)) seen += b;
  if (!pass.Ready() || seen == 0) {
    state.SkipWithError("the spectral unit's channels deliver nothing");
    return;
  }
  uint64_t line = 0, checksum = 0;
  for (auto _ : state) {
    for (int c = 0; c < SpectralPass::kSums; ++c) {
      const std::vector<BYTE> row = board.ReferenceLine(line, 0, c, kSamples);
      checksum += row[kSamples / 2];
    }
    ++line;
  }
  benchmark::DoNotOptimize(checksum);
  Report(state, line);
}
BENCHMARK(BM_SpectralBoardLine)->Unit(benchmark::kMicrosecond);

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
