#pragma once
// The pixel-wise engine of the ratio and the four arithmetic operations: one
// line of each source is read as doubles, combined by the formula and written
// into the destination, saturated to its data type. Source A is the job's
// first source, B its second; a channel index not below a store's channel
// count means all of its channels (see PairChannels).
//
// Formula codes: 0, 1, 2 the ratio types (1 also divide), 3 add, 4 multiply,
// 5 subtract. Runs on the job's thread (KernelConventions.h).
#include <vector>

#include "platform/base/WinTypes.h"

class CImageDataStore;
class CImageCalculation;

enum PixelFormulaCode : int {
  kFormulaRatio0 = 0,
  kFormulaRatio1 = 1,  // also divide
  kFormulaRatio2 = 2,
  kFormulaAdd = 3,
  kFormulaMultiply = 4,
  kFormulaSubtract = 5,
};

// The limit of the ratios' quotient.
inline constexpr double kQuotientLimit = 1e10;

struct PixelFormulaSources {
  CImageDataStore* destination = nullptr;
  int destinationChannel = 0;
  CImageDataStore* a = nullptr;
  int channelA = 0;
  CImageDataStore* b = nullptr;
  int channelB = 0;
  BOOL preview = FALSE;
  int previewPlane = 0, previewTime = 0;  // 0-based
  BOOL reference = FALSE;                 // divide by the mean of B's first time points
  int referenceCount = 1;
};

// The (A channel, B channel) pairs of the result channels: one each for two
// single channels; with one side "all" that side's channels paired with the
// other's one; both "all": channel k with channel k over the smaller count.
std::vector<std::pair<int, int>> PairChannels(int channelA, int countA, int channelB, int countB);

// 1 done, -1 stopped, 0 no buffers or lines of length 0, -2 invalid (a
// missing line, a data type the engine does not read or write, a formula
// code above 5). Nothing is reported here.
int PixelFormulaEngine(CImageCalculation* job, int formula, const double coefficients[6],
                       const PixelFormulaSources& sources);

// The result of one pixel, as the engine computes it (for the references
// of the tests and the benchmark).
double PixelFormulaValue(int formula, const double coefficients[6], double a, double b);
