#pragma once
// CCalculationOperations: what an image operation dialog asks of the
// session: the open documents, whether a recording is one of them, taking a
// dialog out of the list of open operation dialogs, and the launchers that
// run an operation's calculation on a descriptor and a parameter set. The
// session operations implement it; tests use the calculation double.
//
// Threads: the main thread. Every Start* returns once the calculation runs
// as a job of its result recording (a preview into its recording stops the
// one before): that recording, or null after the launcher reported why.
#include <vector>

#include "dataserver/calc/CalculationDescriptor.h"
#include "platform/base/WinTypes.h"

class CArithParameters;
class CDialog;
class CDocument;
class CFilterParameters;
class CProjectionParameters;
class CDepthCodingParameters;
class CStereoImageParameters;
class CPixelShiftParameters;
class CInterpolateCbParameters;
class CRatioParameters;
struct CDeconvolutionParameters;
class CIonConcentrationParameters;
class CRecordingDocument;
class CSpectralDcvParameters;

class CCalculationOperations {
 public:
  virtual ~CCalculationOperations() = default;

  // The session's open documents in order; null without a session document.
  virtual const std::vector<CDocument*>* GetDocumentList() = 0;
  virtual BOOL IsOpenRecording(const CRecordingDocument* document) = 0;
  // Takes the dialog out of the list, destroys its window and deletes it;
  // FALSE when it is not listed.
  virtual BOOL RemoveDialog(CDialog* dialog) = 0;
  // An empty recording of the session, for a dialog to show images in; null.
  virtual CRecordingDocument* NewRecording() = 0;
  // Gives such a recording its default display, which opens its window; FALSE when that fails.
  virtual BOOL ShowRecording(CRecordingDocument* recording) = 0;

  virtual CRecordingDocument* StartRatio(const CCalculationDescriptor& descriptor, const CRatioParameters& set) = 0;
  virtual CRecordingDocument* StartAdd(const CCalculationDescriptor& descriptor, const CArithParameters& set) = 0;
  virtual CRecordingDocument* StartSubtract(const CCalculationDescriptor& descriptor, const CArithParameters& set) = 0;
  virtual CRecordingDocument* StartMultiply(const CCalculationDescriptor& descriptor, const CArithParameters& set) = 0;
  virtual CRecordingDocument* StartDivide(const CCalculationDescriptor& descriptor, const CArithParameters& set) = 0;
  virtual CRecordingDocument* StartCopy(const CCalculationDescriptor& descriptor) = 0;
  virtual CRecordingDocument* StartFilter(const CCalculationDescriptor& descriptor, const CFilterParameters& set) = 0;
  virtual CRecordingDocument* StartProjection(const CCalculationDescriptor& descriptor,
                                              const CProjectionParameters& set) = 0;
  virtual CRecordingDocument* StartDepthCoding(const CCalculationDescriptor& descriptor,
                                               const CDepthCodingParameters& set) = 0;
  virtual CRecordingDocument* StartStereoImage(const CCalculationDescriptor& descriptor,
                                               const CStereoImageParameters& set) = 0;
  virtual CRecordingDocument* StartChannelShift(const CCalculationDescriptor& descriptor,
                                                const CPixelShiftParameters& set) = 0;
  virtual CRecordingDocument* StartInterpolation(const CCalculationDescriptor& descriptor,
                                                 const CInterpolateCbParameters& set) = 0;
  // Image operation 22: one new channel per reference spectrum.
  virtual CRecordingDocument* StartLinearUnmixing(const CCalculationDescriptor& descriptor,
                                                  const CSpectralDcvParameters& set) = 0;
  virtual CRecordingDocument* StartDeconvolution(const CCalculationDescriptor& descriptor,
                                                 const CDeconvolutionParameters& set) = 0;
  virtual CRecordingDocument* StartIonConcentration(const CCalculationDescriptor& descriptor,
                                                    const CIonConcentrationParameters& set) = 0;
};
