#pragma once
// FakeCalculationOperations: the session's calculation face for the
// operation dialog tests. It keeps open recordings in a document template
// (a closed recording leaves the list), lists and releases dialogs like the
// session, and runs every launch into a calculation double: it keeps the
// descriptor, the set's values and the operation code, checks the sources,
// prepares the destination by its kind, writes the known result (every
// sample of the result channel at the computed planes and time points is
// the operation code + 1; every channel for the 1023 of "All") and marks
// previews.
//
// Owned by the test; the main thread. Its end closes the dialogs it lists
// and every recording.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/operations/CalculationOperations.h"
#include "platform/afx/DocTemplate.h"

class CFrameWnd;

class FakeCalculationOperations : public CCalculationOperations {
 public:
  // Operation codes of the calculation engine.
  enum Code {
    kDepthCoding = 0, kProjection = 1, kStereoImage = 2, kRatio = 3, kAdd = 4, kSubtract = 5, kMultiply = 6, kDivide = 7,
    kCopy = 8, kFilter = 12, kChannelShift = 13, kInterpolation = 14, kDeconvolution = 21, kLinearUnmixing = 22,
    kIonConcentration = 25
  };

  struct Launch {
    int code = 0;
    CCalculationDescriptor descriptor;
    std::vector<double> values;  // the set's coefficients in table order
    int type = 0;                // the ratio type
    int previewPlane = 0, previewTime = 0;  // 0-based, from the set
  };

  FakeCalculationOperations();
  ~FakeCalculationOperations() override;

  // A recording of one main image; samples of channel c at (x, y, z, t) hold
  // x + y + z + t + c, in the data type given.
  CRecordingDocument* AddRecording(const char* title, int channels, int planes, int times, int lines, int samples,
                                   int type);
  // Shows the recording in a frame window with one view filling it; the
  // frame ends the recording when it is destroyed.
  CFrameWnd* ShowInWindow(CRecordingDocument* recording, const RECT& rect);
  void CloseRecording(CRecordingDocument* recording);
  int RecordingCount() const { return static_cast<int>(m_template.Documents().size()); }

  BOOL AddDialog(CDialog* dialog);
  int DialogCount() const { return static_cast<int>(m_dialogs.size()); }

  // ---- CCalculationOperations ----
  const std::vector<CDocument*>* GetDocumentList() override;
  BOOL IsOpenRecording(const CRecordingDocument* document) override;
  BOOL RemoveDialog(CDialog* dialog) override;
  CRecordingDocument* NewRecording() override { return NewRecording("Recording"); }
  BOOL ShowRecording(CRecordingDocument* recording) override {
    return ShowInWindow(recording, RECT{20, 20, 220, 220}) != nullptr;
  }
  CRecordingDocument* StartRatio(const CCalculationDescriptor& descriptor, const CRatioParameters& set) override;
  CRecordingDocument* StartAdd(const CCalculationDescriptor& descriptor, const CArithParameters& set) override;
  CRecordingDocument* StartSubtract(const CCalculationDescriptor& descriptor, const CArithParameters& set) override;
  CRecordingDocument* StartMultiply(const CCalculationDescriptor& descriptor, const CArithParameters& set) override;
  CRecordingDocument* StartDivide(const CCalculationDescriptor& descriptor, const CArithParameters& set) override;
  CRecordingDocument* StartCopy(const CCalculationDescriptor& descriptor) override;
  // values: mode, size, factor, divisor, offset, subtract, source channel, x-z flag
  CRecordingDocument* StartFilter(const CCalculationDescriptor& descriptor, const CFilterParameters& set) override;
  // values: axis, first angle, difference angle, angles, single time index,
  // time index, then threshold, ramp, maximum level, brightness, transparent, keep maximum
  CRecordingDocument* StartProjection(const CCalculationDescriptor& descriptor,
                                      const CProjectionParameters& set) override;
  // values: rear view, scale bar, threshold, contrast, brightness, channel,
  // single time index, grey level, time index, transparency brightness
  CRecordingDocument* StartDepthCoding(const CCalculationDescriptor& descriptor,
                                       const CDepthCodingParameters& set) override;
  // values: split, basic angle, right-left angle, difference angle, angles,
  // channel, single time index, time index
  CRecordingDocument* StartStereoImage(const CCalculationDescriptor& descriptor,
                                       const CStereoImageParameters& set) override;
  // values: shift x, shift y, then the use flag of every channel
  CRecordingDocument* StartChannelShift(const CCalculationDescriptor& descriptor,
                                        const CPixelShiftParameters& set) override;
  // values: start and end index, overwrite, ignore outside, then per
  // channel 0..14 start brightness, end brightness, start and end contrast
  CRecordingDocument* StartInterpolation(const CCalculationDescriptor& descriptor,
                                         const CInterpolateCbParameters& set) override;
  // values: background, residuals, autoscale, ignore negative, ACE, ACE
  // channels, mask over, mask under, then the enabled reference channels' indices
  CRecordingDocument* StartLinearUnmixing(const CCalculationDescriptor& descriptor,
                                          const CSpectralDcvParameters& set) override;
  // values: method, likelihood, regularization, gradient, optimization,
  // restoration, GCV, iterations, auto stop, ratio, neighbours, sharpness,
  // magnification, aperture, refractive index, then per channel record
  // NLO, excitation, emission and pinhole
  CRecordingDocument* StartDeconvolution(const CCalculationDescriptor& descriptor,
                                         const CDeconvolutionParameters& set) override;
  // values: the set's stored values in table order, the aspect ratio, then
  // per line of the dye kind's table use, concentration and value
  CRecordingDocument* StartIonConcentration(const CCalculationDescriptor& descriptor,
                                            const CIonConcentrationParameters& set) override;

  // The value the double writes for an operation code.
  static int ResultValue(int code) { return code + 1; }

  std::vector<Launch> launches;
  int refused = 0;             // launches refused for a missing source or destination
  int recordingsMade = 0;      // new recordings the double created
  bool hasSession = true;      // false: no session document, no list
  std::vector<std::string> log;  // "release", and what the tests add
  // Runs inside every launch, before the result is made (re-entry tests).
  std::function<void()> duringLaunch;

 private:
  CRecordingDocument* Run(Launch launch);
  CRecordingDocument* Open(std::uint32_t id);
  CRecordingDocument* NewRecording(const char* title);

  CMultiDocTemplate m_template;
  std::vector<CDialog*> m_dialogs;
};
