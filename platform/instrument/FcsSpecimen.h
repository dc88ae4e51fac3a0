#pragma once
// The sample the simulated unit's FCS detectors look at: molecules diffusing
// through a Gaussian focus (1/e^2 radii w0 lateral, S * w0 axial) in a
// periodic box reaching 4 radii beyond it, each emitting with a rate
// proportional to the focus profile at its place while the excitation is
// lit, optionally blinking through a dark (triplet) state. A splitter sends
// each molecule photon to detector 1 or 2; each detector adds its own
// Poisson background whenever it counts. Molecules move in near-normal steps
// per axis every twentieth of the diffusion time, which at the lags that
// matter is Brownian motion.
//
// Streaming: Advance hands out the photons up to a tick and keeps its state,
// so a seed gives the same photons whatever the lengths of the pieces asked
// for (given the same lit history per time step). One thread at a time.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace yrel::instrument {

struct FcsSample {
  double meanNumber = 2.0;        // N: mean molecules in the effective focal volume
  double diffusionTime = 100e-6;  // tau_D = w0^2 / (4 D), seconds
  double structure = 5.0;         // S = z0 / w0
  double countRate = 200e3;       // molecule photons per second over both detectors while lit
  double splitRatio = 0.5;        // share of the molecule photons that reach detector 1
  double background[2] = {0, 0};  // photons per second of each detector
  double tripletFraction = 0;     // T: mean share of molecules in the dark state
  double tripletTime = 0;         // tau_T, seconds (0: no triplet)
  // Detector 2 sees the molecules this much later than detector 1 (seconds),
  // as a flow carries them from one focus to the other: the cross
  // correlation of 1 with 2 peaks at this lag, that of 2 with 1 at none.
  double delay = 0;
  uint64_t seed = 1;
};

class FcsSpecimen {
 public:
  static constexpr double kTickFrequency = 20e6;  // ticks of the photon words per second

  explicit FcsSpecimen(const FcsSample& sample, double tickFrequency = kTickFrequency);
  ~FcsSpecimen();
  FcsSpecimen(const FcsSpecimen&) = delete;
  FcsSpecimen& operator=(const FcsSpecimen&) = delete;

  // Appends the photon ticks (ascending, at most one per tick and detector,
  // all in (Tick(), until]) of detector 1 and detector 2 (either may be
  // null: its photons are dropped); lit says whether molecules emit.
  void Advance(uint64_t until, bool lit, std::vector<uint64_t>* detector1, std::vector<uint64_t>* detector2);
  uint64_t Tick() const { return tick_; }
  const FcsSample& Sample() const { return sample_; }

  // G(tau) of the correlation of detector a with detector b (1 or 2; a = b
  // an auto-correlation): <I_a(t) I_b(t + tau)> / (<I_a> <I_b>), background,
  // triplet and delay included.
  static double ExpectedCurve(const FcsSample& sample, double tau, int a, int b);

 private:
  struct State;
  void Step(bool lit);

  FcsSample sample_;
  uint64_t tick_ = 0;  // photons handed out up to here
  std::unique_ptr<State> state_;
};

// The unit's 16-bit photon words of two detectors' photon ticks, streamed:
// each word's low byte T is the number of ticks from the previous word's
// last slot to its first, its high byte four slots one tick apart
// (detector 1 on bits 8, 10, 12, 14, detector 2 on 9, 11, 13, 15), so a word
// covers T + 3 ticks. Gaps longer than a word are bridged by empty words.
// The words are the same however the photons and times arrive in pieces.
class FcsWordEncoder {
 public:
  // Photons (ascending, after every photon added before) of the two detectors.
  void Add(const std::vector<uint64_t>& detector1, const std::vector<uint64_t>& detector2);
  // The words that the photons added and the time up to `until` settle:
  // all photons up to `until` must have been added.
  void Emit(uint64_t until, std::vector<uint16_t>& words);
  // The words of every photon added, ending with the last photon.
  void Flush(std::vector<uint16_t>& words);
  // The tick of the last slot of the last word.
  uint64_t Covered() const { return last_; }

 private:
  // One word at the next photon or before it; false when it is not settled.
  bool Next(uint64_t until, std::vector<uint16_t>& words);

  uint64_t last_ = 0;
  std::deque<uint64_t> pending_[2];
};

}  // namespace yrel::instrument
