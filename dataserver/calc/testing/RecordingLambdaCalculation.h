#pragma once
// A lambda calculation for tests: records each request (kind, plane, time)
// and computes it with the plain built-in calculation. A closed gate holds
// every calculation until the test opens it, so a test can change the
// request while one is being computed.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "dataserver/calc/LambdaCalculation.h"

class RecordingLambdaCalculations {
 public:
  struct Request {
    LambdaResult kind;
    int plane, time;
  };
  // Installs itself as the process's calculation factory until destroyed.
  RecordingLambdaCalculations();
  ~RecordingLambdaCalculations();

  void CloseGate();
  void OpenGate();
  // Blocks until `count` requests have reached the calculation.
  bool WaitForRequests(size_t count);
  std::vector<Request> Requests();
  // The next calculation throws (the worker must survive it).
  void ThrowOnce() { throwOnce_ = true; }

 private:
  class Calculation;
  BOOL Run(LambdaResult kind, CImageDataStore* source, int plane, int time, CImageDataStore* result,
           CProgressThread* progress);

  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Request> requests_;
  bool gateOpen_ = true;
  bool throwOnce_ = false;
};
