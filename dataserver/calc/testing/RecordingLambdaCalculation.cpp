/*
 * Puts a recording step and a gate in front of the built-in lambda calculations. The factory's
 * objects all call back into one shared Run, which logs the request, waits at the gate and then
 * computes with the lock released. One condition variable serves both the test waiting for
 * requests and the calculations waiting for the gate, hence notify_all. The objects hold a
 * reference to their owner, so none may calculate after it is gone.
 */
#include "dataserver/calc/testing/RecordingLambdaCalculation.h"

#include <chrono>

#include "dataserver/foundation/DarvoException.h"

class RecordingLambdaCalculations::Calculation final : public ILambdaCalculation {
 public:
  Calculation(RecordingLambdaCalculations& owner, LambdaResult kind) : owner_(owner), kind_(kind) {}
  BOOL Calculate(CImageDataStore* source, int plane, int time, CImageDataStore* result,
                 CProgressThread* progress) override {
    return owner_.Run(kind_, source, plane, time, result, progress);
  }

 private:
  RecordingLambdaCalculations& owner_;
  LambdaResult kind_;
};

RecordingLambdaCalculations::RecordingLambdaCalculations() {
  SetLambdaCalculationFactory([this](LambdaResult kind) { return std::make_unique<Calculation>(*this, kind); });
}

RecordingLambdaCalculations::~RecordingLambdaCalculations() {
  // Lets a calculation held at the gate go on; it would otherwise wait for an opening that no
  // longer comes.
  OpenGate();
  SetLambdaCalculationFactory(nullptr);
}

void RecordingLambdaCalculations::CloseGate() {
  std::lock_guard<std::mutex> guard(lock_);
  gateOpen_ = false;
}

void RecordingLambdaCalculations::OpenGate() {
  std::lock_guard<std::mutex> guard(lock_);
  gateOpen_ = true;
  changed_.notify_all();
}

bool RecordingLambdaCalculations::WaitForRequests(size_t count) {
  std::unique_lock<std::mutex> guard(lock_);
  // False means that ten seconds passed without enough requests, so a test fails instead of
  // hanging.
  return changed_.wait_for(guard, std::chrono::seconds(10), [&] { return requests_.size() >= count; });
}

std::vector<RecordingLambdaCalculations::Request> RecordingLambdaCalculations::Requests() {
  std::lock_guard<std::mutex> guard(lock_);
  return requests_;
}

BOOL RecordingLambdaCalculations::Run(LambdaResult kind, CImageDataStore* source, int plane, int time,
                                      CImageDataStore* result, CProgressThread* progress) {
  bool fail = false;
  {
    std::unique_lock<std::mutex> guard(lock_);
    // Logged before the gate, so a test can see the request while its calculation is still held.
    requests_.push_back(Request{kind, plane, time});
    changed_.notify_all();
    changed_.wait(guard, [&] { return gateOpen_; });
    fail = throwOnce_;
    throwOnce_ = false;
  }
  if (fail) throw new CLowOnMemoryError;
  return kind == LambdaResult::kColorCode ? CalculateLambdaCode(source, plane, time, result, progress)
                                          : CalculateLambdaMaximum(source, plane, time, result, progress);
}
