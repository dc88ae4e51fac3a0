#pragma once
// CImageCalculationEngine: the process's image calculation engine behind
// IImageCalculationEngine. Prepare is the launch of a calculation on the
// caller's thread (source check, result name, the destination's recording,
// kind and data type, progress text, the destination's geometry, calibration
// and allocation, the worker thread made suspended at below-normal priority,
// channel colours and names, time stamps); Run is the job's thread body,
// which sets the progress scale and hands the stores and the kind's set to
// its kernel.
//
// Each kind is one row of a geometry-and-kernel table (CalculationKinds.cpp);
// a kind whose kernel has not been built is refused at launch with its "can
// not start" message.
//
// Owner: the darvo module installs one for the process (InstallImage-
// CalculationEngine); tests may install their own while they run. It keeps
// no state of the jobs: Prepare on the main thread, Run on any job's thread.
#include "dataserver/calc/DeconvolutionImageProvider.h"
#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/image/ImageGeometry.h"

class CImageCalculationEngine : public IImageCalculationEngine {
 public:
  BOOL Prepare(CImageCalculation& job, const CalculationStores& stores) override;
  DWORD Run(CImageCalculation& job) override;
  DWORD RunOwnJob(CImageCalculation& job) override;

 private:
  // Run of a plain job (ownJob false) or of a job of its own kind.
  DWORD RunKind(CImageCalculation& job, bool ownJob);
  // The deconvolution's view of the stores, installed while the engine lives.
  CDeconvolutionImageProvider m_deconvolutionImages;
};

// Installs the process's engine once; the engine it replaced.
IImageCalculationEngine* InstallImageCalculationEngine();
// Whether the kind's kernel exists.
bool IsCalculationKindBuilt(int kind);
// The progress scale Run sets for the job's kind over the destination's
// sizes: each kernel adds the samples it writes, so that a run ends at 1.
double CalculationProgressScale(const CImageCalculation& job, const CImageGeometry& destination);
