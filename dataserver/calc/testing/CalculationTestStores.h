#pragma once
// Stores for the calculation tests: a store of a given geometry whose
// samples come from a function of (channel, time, plane, line, sample), in
// memory or in a swap file, and reading one sample back as a double; and a
// job to run kernels with directly, outside any thread.
#include <functional>
#include <string>
#include <vector>

#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/image/ImageDataStore.h"

namespace calctest {

using SampleFunction = std::function<double(int c, int t, int z, int y, int x)>;

struct Shape {
  int channels = 1, timePoints = 1, planes = 1, lines = 4, samples = 4;
};

// Owns one use of a store.
class TestStore {
 public:
  // Every channel of the type codes (the last code repeats); swapFolder
  // non-empty keeps the planes in a swap file there.
  TestStore(const Shape& shape, std::vector<int> types, const SampleFunction& value = nullptr,
            const std::string& swapFolder = std::string());
  // An empty store.
  TestStore();
  ~TestStore();
  TestStore(const TestStore&) = delete;
  TestStore& operator=(const TestStore&) = delete;

  CImageDataStore* get() const { return m_store; }
  CImageDataStore* operator->() const { return m_store; }
  operator CImageDataStore*() const { return m_store; }

 private:
  CImageDataStore* m_store;
};

// Writes the function's samples into every line of every channel.
void Fill(CImageDataStore* store, const SampleFunction& value);
// The sample as a double (float channels as stored); NaN when out of range.
double Sample(CImageDataStore* store, int c, int t, int z, int y, int x);
// One line of samples as doubles.
std::vector<double> Line(CImageDataStore* store, int c, int t, int z, int y);

// A job of the kind for direct kernel calls: no thread, never stopped unless
// RequestStop is called (then its next stop check answers TRUE).
class KernelJob : public CImageCalculation {
 public:
  explicit KernelJob(int kind) { SetCode(kind); SetScale(1.0, TRUE); }
  // Stop after n more stop checks (-1: never).
  int stopAfterChecks = -1;
  int checks = 0;
  BOOL WaitForStopRequest(DWORD) override { return ++checks, stopAfterChecks >= 0 && checks > stopAfterChecks; }
  void Delete() { Release(); }
};

}  // namespace calctest
