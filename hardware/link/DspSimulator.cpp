/*
 * Generates scan lines or photon-count records on demand and sleeps until each piece is due.
 * StartScan or StartCounts prepares a table and the pacing state; NextPiece then fills an internal
 * buffer and hands out a pointer to it. That buffer is reused, so a piece must be consumed before
 * the next call. A scan ends by itself when its bytes are used up, while counting goes on until
 * Stop.
 */
#include "platform/base/SectionLock.h"
#include "hardware/link/DspSimulator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/Clock.h"

namespace yrel::hardware {
namespace {

// Dividing by 10000 turns ticks of 100 ns into milliseconds, the unit of startMs_ and Sleep.
double NowMs() { return double(yrel::platform::NowPerformanceTicks()) / 10000.0; }

}  // namespace

CDspSimulator::CDspSimulator() { InitializeCriticalSection(&lock_); }
CDspSimulator::~CDspSimulator() { DeleteCriticalSection(&lock_); }

// A running scan keeps its old rate when given one near zero. Before the start such a rate is
// stored, and NextScanPiece then delivers nothing although IsRunning stays true.
void CDspSimulator::SetRate(double rate) {
  platform::SectionLock lock(lock_);
  if (rate >= 1e-8 || !scanRunning_) rate_ = rate;
}

bool CDspSimulator::StartScan(int64_t totalBytes, int64_t timePointBytes, double rate, int bits, int pixels,
                              int lines, int rawPositions, int channels) {
  {
    platform::SectionLock lock(lock_);
    if (fcsRunning_ || scanRunning_) return false;
    if ((bits != 8 && bits != 12 && bits != 16) || pixels <= 0 || lines <= 0 || channels <= 0) return false;
    bits_ = bits;
    pixels_ = pixels;
    lines_ = lines;
    rawPositions_ = rawPositions;
    channels_ = channels;
    remaining_ = totalBytes;
    const int bytesPerSample = (bits + 7) / 8;
    // A line carries every channel's row, so a time point is that many lines.
    rowsPerTimePoint_ = std::max<int64_t>(1, timePointBytes / pixels / bytesPerSample / channels);
    // Two ramps lie side by side, so a full line can be copied from any offset below pixels
    // without wrapping. With 512 pixels and 8 bits, sample 2 is 1 and sample 512 is 256, cut to 0.
    pattern_.assign(size_t(2 * pixels) * size_t(bytesPerSample), 0);
    for (int i = 0; i < 2 * pixels; ++i) {
      if (bits == 8) {
        pattern_[size_t(i)] = uint8_t((int64_t(i) << 8) / pixels);
      } else {
        const uint32_t v = bits == 16 ? uint32_t((int64_t(i) << 16) / pixels) & 0xFFF0
                                      : uint32_t((int64_t(i) << 12) / pixels) & 0xFFF;
        pattern_[size_t(2 * i)] = uint8_t(v);
        pattern_[size_t(2 * i + 1)] = uint8_t(v >> 8);
      }
    }
  }
  SetRate(rate);
  platform::SectionLock lock(lock_);
  lineCounter_ = 0;
  // The offset survives from the previous scan; with fewer pixels now it could read past the end
  // of pattern_.
  if (patternOffset_ >= pixels_) patternOffset_ = 0;
  rowsSinceTimestamp_ = 0;
  startMs_ = NowMs();
  scanRunning_ = true;
  simulatedTime_ = startMs_ / 1000.0;
  return true;
}

bool CDspSimulator::StartCounts(double rateA, double rateB) {
  platform::SectionLock lock(lock_);
  if (fcsRunning_ || scanRunning_ || rateA <= 0 || rateB <= 0) return false;
  // A fixed seed: the same measurement always gives the same counts.
  random_ = 0x2545F491u;
  auto uniform = [this]() {
    random_ = random_ * 1664525u + 1013904223u;
    return double((random_ >> 20) + 1) / 4096.0;  // (0, 1] in steps of 1/4096
  };
  // Mean waiting time 1e7 / rate ticks of 100 ns.
  const double meanA = 1e7 / rateA, meanB = 1e7 / rateB;
  // Exponentially distributed, at least 1 tick. A rate of 100000 gives a mean of 100; a draw of
  // 1/4096 yields trunc(1 + 99 * 8.318) = 824. The draw is above 0, so the logarithm stays finite.
  auto wait = [&](double mean) { return std::max(1.0, std::trunc(1 + (mean - 1) * -std::log(uniform()))); };
  table_.assign(4096, 0);
  // The table lasts as long as stream A's counts in it: the sum of their waits.
  double waitA = wait(meanA);
  double pendingA = waitA, pendingB = wait(meanB);
  tableTicks_ = 0;
  for (uint16_t& record : table_) {
    // A wait beyond the 8-bit field becomes a record of 255 ticks without counts.
    const double first = std::max(1.0, std::min({pendingA, pendingB, 255.0}));
    // Low byte: ticks to wait. High byte: four following ticks with one bit each for A and B.
    // Pending waits of 300 and 400 give a record of 255 without counts and leave 41 and 141 after
    // its four ticks.
    record = static_cast<uint16_t>(first);
    pendingA -= first;
    pendingB -= first;
    for (int t = 0; t < 4; ++t) {
      if (pendingA <= 0) {
        record |= uint16_t(1u << (8 + 2 * t));
        tableTicks_ += uint32_t(waitA);
        waitA = wait(meanA);
        pendingA += waitA;
      }
      if (pendingB <= 0) {
        record |= uint16_t(1u << (9 + 2 * t));
        pendingB += wait(meanB);
      }
      pendingA -= 1;
      pendingB -= 1;
    }
  }
  elapsedMs_ = 0;
  startMs_ = NowMs();
  fcsRunning_ = true;
  counts_.assign(4096, 0);
  return true;
}

void CDspSimulator::Stop() {
  platform::SectionLock lock(lock_);
  fcsRunning_ = scanRunning_ = false;
}

bool CDspSimulator::IsRunning() const {
  platform::SectionLock lock(lock_);
  return fcsRunning_ || scanRunning_;
}

bool CDspSimulator::NextPiece(uint8_t** data, uint32_t* bytes, uint32_t* timestamps) {
  platform::SectionLock lock(lock_);
  *bytes = 0;
  *timestamps = 0;
  if (scanRunning_) return NextScanPiece(data, bytes, timestamps);
  if (fcsRunning_) return NextCountPiece(data, bytes);
  return false;
}

bool CDspSimulator::NextScanPiece(uint8_t** data, uint32_t* bytes, uint32_t* timestamps) {
  if (rate_ < 1e-8 || remaining_ <= 0) return false;
  const int bytesPerSample = (bits_ + 7) / 8;
  const int64_t row = int64_t(bytesPerSample) * channels_ * pixels_;
  const double lineTime = double(row) / rate_;
  // Whole lines in 50 ms, at least one: 512-byte lines at 750000 bytes/s take 0.68 ms, so 73 fit.
  const int64_t perPiece = std::max<int64_t>(1, static_cast<int64_t>(std::trunc(0.05 / lineTime)));
  const double period = perPiece == 1 ? lineTime : 0.05;
  if (output_.size() < size_t(row * perPiece)) output_.resize(size_t(row * perPiece));
  uint8_t* out = output_.data();
  for (int64_t l = 0; l < perPiece && remaining_ > 0; ++l) {
    // Rows are written whole, so the last one may carry the output beyond the requested total and
    // remaining_ below 0.
    for (int c = 0; c < channels_ && remaining_ > 0; ++c) {
      const size_t n = size_t(pixels_) * size_t(bytesPerSample);
      if (c == 1) {
        if (bits_ == 8) {
          std::memset(out, int((int64_t(lineCounter_) << 8) / lines_), n);
        } else {
          // Keeps 12 significant bits, left-aligned for 16-bit samples like the pattern's 0xFFF0.
          const uint32_t v = uint32_t((int64_t(lineCounter_) << bits_) / lines_) & (0xFFFu << (bits_ - 12));
          for (int x = 0; x < pixels_; ++x) {
            out[2 * x] = uint8_t(v);
            out[2 * x + 1] = uint8_t(v >> 8);
          }
        }
      } else {
        std::memcpy(out, pattern_.data() + size_t(patternOffset_) * size_t(bytesPerSample), n);
      }
      out += n;
      remaining_ -= int64_t(n);
      *bytes += uint32_t(n);
    }
    if (++lineCounter_ >= lines_) {
      lineCounter_ = 0;
      patternOffset_ += 8;
      if (patternOffset_ >= pixels_) patternOffset_ = 0;
    }
    simulatedTime_ += lineTime;
    if (++rowsSinceTimestamp_ >= rowsPerTimePoint_) {
      rowsSinceTimestamp_ = 0;
      timestamps_.Append(simulatedTime_);
      ++*timestamps;
    }
  }
  const double passed = NowMs() - startMs_;
  if (passed < period * 1000) Sleep(static_cast<DWORD>(period * 1000 - passed) + 5);
  // Advancing by the nominal period instead of the current time keeps oversleeping from adding up;
  // the next wait is shorter by it.
  startMs_ += period * 1000;
  if (remaining_ <= 0) scanRunning_ = false;
  *data = output_.data();
  return *bytes > 0;
}

bool CDspSimulator::NextCountPiece(uint8_t** data, uint32_t* bytes) {
  for (uint16_t& record : counts_) {
    random_ = random_ * 214013u + 2531011u;
    // Twelve bits select one of the 4096 table records.
    record = table_[(random_ >> 15) & 0xFFF];
  }
  // 4096 * 2.44140625e-8 is 0.0001 ms per tick. A table of 1000000 ticks thus makes each piece
  // last 100 ms.
  elapsedMs_ += double(tableTicks_) * 4096 * 2.44140625e-8;
  const double passed = NowMs() - startMs_;
  if (passed < elapsedMs_) Sleep(static_cast<DWORD>(elapsedMs_ - passed) + 1);
  *data = reinterpret_cast<uint8_t*>(counts_.data());
  *bytes = 8192;
  return true;
}

}  // namespace yrel::hardware
