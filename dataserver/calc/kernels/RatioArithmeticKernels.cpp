/*
 * Turns the parameter sets of the ratio and the four arithmetic operations into a formula code and
 * six coefficients for PixelFormulaEngine. The arithmetic entries go through Arithmetic, the ratio
 * goes directly, and both end in Run, which checks the stores, starts the engine and reports
 * failures. The caller's sources are copied before being adjusted.
 */
#include "dataserver/calc/kernels/RatioArithmeticKernels.h"

#include "dataserver/calc/ArithParameters.h"
#include "dataserver/calc/RatioParameters.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/foundation/MessageReporter.h"

namespace {

constexpr DWORD kInvalidRatio = 0x10000CF1u;       // "Invalid parameter for ratio calculation."
constexpr DWORD kInvalidArithmetic = 0x10000CDBu;  // "Invalid parameter for arithmetical calculation."
constexpr DWORD kLowOnMemory = 0x13000D1Du;        // "System is low on memory."

// The engine reports nothing itself, so a failure is reported here, once; a stop passes through
// silently. In a preview the destination may differ from the sources in time points and planes.
int Run(CImageCalculation* job, int formula, const double coefficients[6], const PixelFormulaSources& sources,
        DWORD invalid) {
  if (!job || !ValidateThreeStores(sources.destination, sources.a, sources.b, sources.preview)) {
    ReportMessage(invalid);
    return kKernelInvalid;
  }
  const int result = PixelFormulaEngine(job, formula, coefficients, sources);
  if (result == kKernelInvalid) ReportMessage(invalid);
  // Validated lines hold at least one sample, so this result means a failed allocation here.
  if (result == kKernelNoBuffers) ReportMessage(kLowOnMemory);
  return result;
}

int Arithmetic(const CArithParameters* p, CImageCalculation* job, int formula, const PixelFormulaSources& sources) {
  if (!p) {
    ReportMessage(kInvalidArithmetic);
    return kKernelInvalid;
  }
  // The formulas used with this set read four coefficients at most; the last two only fill the
  // array.
  const double c[6] = {p->Coefficients()[0], p->Coefficients()[1], p->Coefficients()[2], p->Coefficients()[3], 0, 0};
  PixelFormulaSources s = sources;
  // Arithmetic never averages B over time, whatever the caller set; RatioKernel keeps the caller's
  // choice.
  s.reference = FALSE;
  s.previewPlane = p->m_previewPlane, s.previewTime = p->m_previewTime;
  return Run(job, formula, c, s, kInvalidArithmetic);
}

}  // namespace

int RatioKernel(const CRatioParameters* p, CImageCalculation* job, const PixelFormulaSources& sources) {
  // The type is passed on as the formula code, so 3 would run add instead of a ratio.
  if (!p || p->GetType() < 0 || p->GetType() > 2) {
    ReportMessage(kInvalidRatio);
    return kKernelInvalid;
  }
  double c[6];
  for (int i = 0; i < 6; ++i) c[i] = p->GetCoefficient(p->GetType(), i);
  PixelFormulaSources s = sources;
  s.previewPlane = p->m_previewPlane, s.previewTime = p->m_previewTime;
  return Run(job, p->GetType(), c, s, kInvalidRatio);
}

int AddKernel(const CArithParameters* p, CImageCalculation* job, const PixelFormulaSources& s) {
  return Arithmetic(p, job, kFormulaAdd, s);
}
int SubtractKernel(const CArithParameters* p, CImageCalculation* job, const PixelFormulaSources& s) {
  return Arithmetic(p, job, kFormulaSubtract, s);
}
int MultiplyKernel(const CArithParameters* p, CImageCalculation* job, const PixelFormulaSources& s) {
  return Arithmetic(p, job, kFormulaMultiply, s);
}
// Division is ratio 1, (a + c0) / (b + c1) x c2 + c3: 100 and 50 with {0, 0, 10, 5} give 25.
int DivideKernel(const CArithParameters* p, CImageCalculation* job, const PixelFormulaSources& s) {
  return Arithmetic(p, job, kFormulaRatio1, s);
}
