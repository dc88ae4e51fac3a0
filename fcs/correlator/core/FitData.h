#pragma once
// The record a fit object hands to the fit engine: the curve, the model, the
// parameter list, and the results the engine leaves (chi value, correlation
// matrix, result code and message). Owned by the fit object; the engine runs
// in the thread that calls StartFit, and only the stop request is written
// from another thread.
#include <atomic>
#include <cstdint>
#include <string>

namespace correlix {

struct FitParameter {
  double minimum = 0.0;
  double value = 0.0;
  double maximum = 0.0;
  int32_t type = 0;      // PARAMETER_TYPE
  int32_t position = 0;  // index in the engine's free-parameter vector, or -1
};

struct FitData {
  uint32_t count = 0;
  double* lagTimes = nullptr;  // seconds
  double* values = nullptr;
  double* modelBuffer = nullptr;  // the engine's, for one run
  double* weights = nullptr;      // variance of each point; 0 leaves a point out
  uint32_t model = 1;
  FitParameter** parameters = nullptr;
  double chiValue = 0.0;
  double* correlationMatrix = nullptr;  // parameters^2 doubles
  std::atomic<bool> stopRequest{false};
  int32_t resultCode = -1;  // -1 success, else the engine's failure status
  std::string message;      // the engine's failure text
};

}  // namespace correlix
