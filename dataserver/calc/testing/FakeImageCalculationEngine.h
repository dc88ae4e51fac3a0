#pragma once
// FakeImageCalculationEngine: the calculation engine double. Registered
// while it lives. It keeps every prepared job's code, description, result
// name and parameter set; Prepare shapes a new destination (modes 1 and 2)
// like source 1 in 8-bit or 12-bit (4 x 4, one channel without a source)
// and refuses a destination without image data; Run writes the known
// result: every sample of every channel is the operation code + 1.
//
// Made with another engine (the real one), it only records: Prepare and Run
// go to that engine, so the launcher's tests run against both.
//
// Owned by the test; Prepare on the main thread, Run on the job's thread.
#include <any>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "dataserver/calc/ImageCalculation.h"

class FakeImageCalculationEngine : public IImageCalculationEngine {
 public:
  struct Job {
    int code = -1;
    CCalculationDescriptor description;
    std::string resultName;
    std::any parameters;
    CImageDataStore* destination = nullptr;
    CImageDataStore* source1 = nullptr;
    CImageDataStore* source2 = nullptr;
  };

  explicit FakeImageCalculationEngine(IImageCalculationEngine* forwardTo = nullptr)
      : m_forward(forwardTo), m_previous(SetImageCalculationEngine(this)) {}
  ~FakeImageCalculationEngine() override { SetImageCalculationEngine(m_previous); }
  FakeImageCalculationEngine(const FakeImageCalculationEngine&) = delete;
  FakeImageCalculationEngine& operator=(const FakeImageCalculationEngine&) = delete;

  BOOL Prepare(CImageCalculation& job, const CalculationStores& stores) override;
  DWORD Run(CImageCalculation& job) override;
  DWORD RunOwnJob(CImageCalculation& job) override;

  static int ResultValue(int code) { return code + 1; }
  bool IsForwarding() const { return m_forward != nullptr; }
  // Blocks until that many runs have ended.
  void WaitForRuns(int count);

  std::vector<Job> jobs;  // prepared, in order
  bool failPrepare = false;

 private:
  DWORD RunAs(CImageCalculation& job, bool ownJob);
  IImageCalculationEngine* m_forward;
  IImageCalculationEngine* m_previous;
  std::mutex m_lock;
  std::condition_variable m_ended;
  int m_runs = 0;
};
