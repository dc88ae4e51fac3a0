#pragma once
// The two calculations of a lambda stack (one spectral channel per band,
// shortest band first) and the worker that runs them for a view.
//
// Lambda code: a three-channel 8-bit image (red, green, blue) whose pixel is
// the wavelength colour of the spectral channel with the highest intensity
// (the earlier channel on a tie), each byte times that intensity shifted
// right by the sample width (8 or 12 bits). Lambda maximum: a one-channel
// image of the highest intensity, in the source's sample type. Only channels
// shown in a colour take part; every channel must be 8-bit, or every one
// 12-bit (channel 0 of another type leaves the picture black). A source whose
// planes are single lines (scan kinds 1, 5, 9, 10) gives a picture of all
// its planes, one line each; any other the requested plane. The progress,
// when given, runs from 0 to 1.
//
// The calculations are replaceable for the process (SetLambdaCalculationFactory);
// the built-in ones are the plain per-pixel forms below.
#include <functional>
#include <memory>

#include "dataserver/calc/LockedWorkerThread.h"

class CImageDataStore;

enum class LambdaResult { kColorCode, kMaximum };

class ILambdaCalculation {
 public:
  virtual ~ILambdaCalculation() = default;
  // Fills `result` (empty) from plane and time of `source`; FALSE when the
  // position is outside the source or the source has no data.
  virtual BOOL Calculate(CImageDataStore* source, int plane, int time, CImageDataStore* result,
                         CProgressThread* progress) = 0;
};

BOOL CalculateLambdaCode(CImageDataStore* source, int plane, int time, CImageDataStore* result,
                         CProgressThread* progress = nullptr);
BOOL CalculateLambdaMaximum(CImageDataStore* source, int plane, int time, CImageDataStore* result,
                            CProgressThread* progress = nullptr);

// One 8-, 12- or 16-bit sample of a result; FALSE outside it or for other types.
BOOL ReadResultSample(CImageDataStore* result, int channel, int line, int sample, WORD* value);

using LambdaCalculationFactory = std::function<std::unique_ptr<ILambdaCalculation>(LambdaResult)>;
// Null restores the built-in calculations.
void SetLambdaCalculationFactory(LambdaCalculationFactory factory);
std::unique_ptr<ILambdaCalculation> MakeLambdaCalculation(LambdaResult kind);

// The worker of the lambda-coded views; null calculation: every request fails.
class CLambdaWorker : public CLockedWorkerThread {
 public:
  explicit CLambdaWorker(std::unique_ptr<ILambdaCalculation> calculation) : m_calculation(std::move(calculation)) {}
  // The thread ends before the calculation it runs goes.
  ~CLambdaWorker() override { Stop(kDefaultStopTimeoutMs); }

 protected:
  BOOL Calculate(CImageDataStore* source, int plane, int time, CImageDataStore* result) override {
    return m_calculation && m_calculation->Calculate(source, plane, time, result, this);
  }

 private:
  std::unique_ptr<ILambdaCalculation> m_calculation;
};
