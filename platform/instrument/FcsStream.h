#pragma once
// The FCS side of the simulated electronics unit: the C_FCS_* commands and
// the photon words it hands out as grab data between C_FCS_START and
// C_FCS_STOP, at 20 MHz ticks of the sample (FcsSpecimen) under the stage.
// Words the host does not take in time overrun the unit: they are lost.
// Paced, the words come as the platform clock passes their time. Unpaced, a
// read hands over the photons of the time since the read before, but at
// least a piece (10 ms): a quick host runs the stream ahead of the clock, a
// late one slows it and loses nothing. As a real unit hands over what has
// arrived, no read carries much more photon time than has passed, so the
// photons the host handles after a move are from the new place.
// Owned by the board and called under its lock.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/instrument/FcsSpecimen.h"

namespace yrel::instrument {

class FcsStream {
 public:
  static constexpr double kTickFrequency = FcsSpecimen::kTickFrequency;
  // Words the unit can hold for the host; more due and not taken is an overrun.
  static constexpr size_t kCapacityWords = size_t(1) << 21;
  // The FCS status word.
  static constexpr uint32_t kStatusRunning = 0x600;
  static constexpr uint32_t kStatusOverrun = 0x100;

  struct Place {
    long x = 0, y = 0, tolerance = 0;  // stage steps
    FcsSample sample;
  };
  // The light spot a detector's pinhole is aligned on (drive values): its
  // photons pass with exp(-(dx^2 + dy^2) / (2 lateral^2) - dz^2 / (2 axial^2))
  // of the pinhole's offset from the centre. Without a spot all pass.
  struct PinholeSpot {
    long x = 0, y = 0, z = 0;
    double lateralSigma = 1, axialSigma = 1;
  };
  // Where the unit's light meets detector 1's and detector 2's pinhole: the
  // count rate peaks there (every photon passes) and halves about 30 steps
  // aside in X, Y or Z, so that a coarse scan's positions over the whole
  // drive (55 steps apart in X and Y) see the spot wherever it lies. A
  // stream with pinhole drives starts with them.
  static constexpr PinholeSpot kUnitSpots[2] = {{253, 247, 104, 25, 25}, {246, 252, 97, 25, 25}};

  // stagePosition tells where the stage stands (false: nowhere known),
  // pinholePosition where a detector's (0, 1) pinhole drives stand; with it
  // the detectors see the unit's spots, without it every photon passes.
  explicit FcsStream(std::function<bool(long* x, long* y)> stagePosition,
                     std::function<bool(int detector, long* x, long* y, long* z)> pinholePosition = {});
  ~FcsStream();
  FcsStream(FcsStream&&) = default;
  FcsStream& operator=(FcsStream&&) = default;

  // Power-on: FCS mode off, no stream, nothing lit, the default sample.
  void Reset();
  void SetSample(const FcsSample& sample);
  void SetPlaces(std::vector<Place> places);
  // detector 0 or 1; null: no spot, every photon passes (a test's ideal detector).
  void SetPinholeSpot(int detector, const PinholeSpot* spot);

  // Plays a command of the FCS group (76-83); false for any other id.
  bool Execute(int id, int32_t p0, int32_t p1, double now);
  // Copies up to maxWords words that the unit has for the host now.
  size_t Take(double now, bool unpaced, uint16_t* out, size_t maxWords);
  // Bytes waiting in the unit for the host.
  uint64_t WaitingBytes(double now, bool unpaced);
  // The next Take finds the stream overrun: the words waiting are lost, the
  // status shows it until the next start, and the words after the gap come.
  void InjectOverrun() { overrunPending_ = true; }

  uint32_t StatusWord() const;
  bool Running() const { return running_; }
  uint64_t WordsSent() const { return sent_; }

 private:
  void Produce(uint64_t until);
  void Overrun();
  void ProducePiece(uint64_t until);
  const FcsSample& SampleHere(int* place) const;
  // The share of a detector's photons its pinhole passes now.
  double PinholePass(int detector) const;
  void Thin(std::vector<uint64_t>& photons, double pass);

  std::function<bool(long*, long*)> stagePosition_;
  std::function<bool(int, long*, long*, long*)> pinholePosition_;
  bool hasSpot_[2] = {};
  PinholeSpot spots_[2];
  std::mt19937_64 thinning_{0x5eed};
  FcsSample sample_;
  std::vector<Place> places_;
  bool entered_ = false, running_ = false, overrun_ = false, overrunPending_ = false;
  uint32_t parameter_ = 0;
  bool lit_[8] = {};
  double start_ = 0;        // seconds, platform clock
  double lastTake_ = 0;     // seconds, platform clock: the unpaced stream's last read
  uint64_t produced_ = 0;   // stream ticks made into words
  uint64_t sent_ = 0;       // words handed out
  std::unique_ptr<FcsSpecimen> specimen_;
  int place_ = -2;          // the specimen's place (-1: the default sample)
  int64_t offset_ = 0;      // stream tick of the specimen's tick 0
  FcsWordEncoder encoder_;
  std::deque<uint16_t> words_;
};

}  // namespace yrel::instrument
