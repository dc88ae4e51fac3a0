#pragma once
// CFcsMeasureParameters: everything that defines one FCS measurement (a
// method): its name and bookkeeping texts, timing, kinetics, display and
// auto-save choices, fit settings, auto-cut thresholds, the correlations to
// compute with their fit start values, the lasers, pinhole diameters and
// attenuator powers, and a beam path and sample carrier of its own. Times
// are seconds, lengths metres, dates days since 30 December 1899.
//
// Linked to a controller session it talks to the hardware server's FCS
// controller: DownloadToController hands over a whole parameter set in the
// controller's order, and the controller operations wrap its members.
// Without a connection they report "No connection to hardware !" and answer
// FALSE; a failed controller call throws a silent CFcsControllerError.
//
// Owner: the controller session (its current parameters) or a data set
// (the parameters of its run). Threads: one thread at a time.
#include <initializer_list>
#include <memory>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/RecordArray.h"
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/FcsMethodRecords.h"
#include "fcs/display/data/FcsRunParameters.h"
#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsDatabaseCommandTarget.h"
#include "fcs/display/objects/FcsSampleCarrier.h"
#include "platform/atl/CComVariant.h"
#include "platform/com/Dispatch.h"

class CFcsDevice;
class COleFcsMeasureParameters;
class IFcsControllerLink;
namespace yrel::fcs {
class CFcsControllerDriver;
}

// A controller call that failed: silent, with the call's HRESULT.
class CFcsControllerError : public CDarvoException {
 public:
  explicit CFcsControllerError(HRESULT result) : m_result(result) {}
  HRESULT GetResult() const { return m_result; }

 private:
  HRESULT m_result;
};

// The scalar settings: X(type, name, default).
#define FCS_MEASURE_SCALARS(X)                     \
  X(LONG, WorkingDirection, 0)                     \
  X(BOOL, Kinetics, FALSE)                         \
  X(double, KineticsMeasureDuration, 0.0)          \
  X(LONG, KineticsCount, 1)                        \
  X(LONG, KineticsType, 0)                         \
  X(BOOL, DisplayCountRate, TRUE)                  \
  X(BOOL, DisplayCorrelationCurve, TRUE)           \
  X(BOOL, DisplayCountRateHistogram, FALSE)        \
  X(BOOL, DisplayPulseDensityHistogram, FALSE)     \
  X(BOOL, AutoSave, FALSE)                         \
  X(BOOL, AutoSaveCountRate, TRUE)                 \
  X(BOOL, AutoSaveCorrelationCurve, TRUE)          \
  X(BOOL, AutoSaveCountRateHistogram, FALSE)       \
  X(BOOL, AutoSavePulseDensityHistogram, FALSE)    \
  X(BOOL, AutoSaveFitResults, TRUE)                \
  X(LONG, AutoPrintMode, 0)                        \
  X(LONG, FitAverageType, 0)                       \
  X(LONG, FitOutlierTest, 0)                       \
  X(double, MeasureTime, 1.0)                      \
  X(double, BleachTime, 0.2)                       \
  X(LONG, MeasureRepeatCount, 1)                   \
  X(BOOL, BaseLineCorrection, FALSE)               \
  X(BOOL, AutoCut, FALSE)                          \
  X(BOOL, EnableAdditionalLaserShutter, FALSE)     \
  X(LONG, AOTFFactor, 0)                           \
  X(BOOL, HigherLaserPowerBleachMode, FALSE)       \
  X(double, AutoCutThresholdHighIntensity, 70.0)   \
  X(double, AutoCutThresholdLowIntensity, 70.0)    \
  X(LONG, AutoCutThresholdFactorRightHighIntensity, 7000) \
  X(LONG, AutoCutThresholdFactorLeftHighIntensity, 10000) \
  X(LONG, AutoCutThresholdFactorRightLowIntensity, 7000)  \
  X(LONG, AutoCutThresholdFactorLeftLowIntensity, 10000)  \
  X(LONG, SizeCountRate, 500)                      \
  X(LONG, SizeCrHistogram, 500)                    \
  X(LONG, SizePdHistogram, 500)

class CFcsMeasureParameters : public IFcsRunParameters, public IFcsMethodPartOwner {
 public:
  CFcsMeasureParameters();
  ~CFcsMeasureParameters() override;
  CFcsMeasureParameters(const CFcsMeasureParameters&) = delete;
  CFcsMeasureParameters& operator=(const CFcsMeasureParameters&) = delete;

  // The factory the data containers give their data sets.
  static IFcsRunParameters* CreateForRun();

#define FCS_MEASURE_MEMBER(type, name, initial) type name = initial;
  FCS_MEASURE_SCALARS(FCS_MEASURE_MEMBER)
#undef FCS_MEASURE_MEMBER
  CSafeString MethodComment, MethodCategory, MethodStatus, MethodUser;
  CSafeString MeasureTask, MeasureSampleComment, MeasureUser, AutoSaveDirectory;
  double MethodDateTime = 0, MeasureDateTime = 0;

  CRecordArray<FcsLaserRecord> m_lasers;
  CRecordArray<FcsCorrelationRecord> m_correlations;
  CRecordArray<FcsPinholeDiameterRecord> m_pinholeDiameters;
  CRecordArray<FcsAttenuatorPowerRecord> m_attenuatorPowers;

  // The auto-cut thresholds (percent) kept in step with their factor pairs
  // (right / left = the threshold as a fraction): a threshold decodes to
  // right = threshold x 100 (truncated) and left = 10000 (a threshold
  // below 1e-50 counts as 0.01); a factor encodes the pair's threshold.
  void SetAutoCutThreshold(BOOL high, double threshold);
  void SetAutoCutThresholdFactor(BOOL high, BOOL right, LONG factor);
  // right / left x 100, or 100 when right <= 0.
  static double EncodeThreshold(LONG right, LONG left);

  // The method name; '|' becomes 'I' and the superscript two and three
  // become '2' and '3'.
  const CSafeString& GetMethodNameText() const { return m_methodName; }

  // ---- IFcsMethodPartOwner (the beam path and sample carrier ask) ----
  BOOL HasController() override;
  // Stamps MethodDateTime with the present time.
  void UpdateMethodDateTime() override;

  // The own parts, made on first use (null when memory runs out); they
  // know these parameters as their owner.
  CFcsBeamPath* EnsureBeamPath();
  CFcsSampleCarrier* EnsureSampleCarrier();
  CFcsBeamPath* FindBeamPath() const { return m_beamPath.get(); }
  CFcsSampleCarrier* FindSampleCarrier() const { return m_sampleCarrier.get(); }
  // Removes the sample carrier (SetSampleCarrier with none).
  void RemoveSampleCarrier() { m_sampleCarrier.reset(); }

  // Sets a whole correlation entry; a skip end of 0 or not above the skip
  // start is stored as 2147483647. FALSE outside the list.
  BOOL SetCorrelationEntry(LONG index, const FcsCorrelationRecord& entry);
  // Entries with channel A > 0, and the detector channels they use (1 up
  // to the highest channel named that occur in some entry).
  LONG CountActiveCorrelations() const;
  LONG CountChannels() const;
  BOOL CopyMeasureTask(CSafeString& text) const { return text.Assign(MeasureTask); }
  void StampMeasureDateTime();
  BOOL StampMeasureUser();

  // The automation object (made on the first call) with a reference for
  // the caller; null when memory runs out.
  IDispatch* GetAutomationObject();

  // The link to the controller session and its device (neither owned).
  void LinkToSession(IFcsControllerLink* session) { m_session = session; }
  IFcsControllerLink* GetSession() const { return m_session; }
  void SetDevice(CFcsDevice* device) { m_device = device; }
  CFcsDevice* GetDevice() const { return m_device; }

  // ---- the hardware server's FCS controller ----
  // The controller with a reference added; FALSE after the report.
  BOOL GetController(IDispatch** controller);
  // The whole parameter set, beam path and sample carrier in the
  // controller's order, then the high-bleach powers of the attenuators the
  // controller reports. FALSE at the first failing call.
  BOOL DownloadToController();
  BOOL IsMeasureRunning();
  BOOL StopMeasure();
  // Stops, then polls the running state and the measure state every 100 ms
  // up to the time-out; TRUE when the measurement ended.
  BOOL StopMeasureAndWait(DWORD timeoutMs);
  // Polls every 100 ms up to the time-out; TRUE when no adjustment runs.
  BOOL WaitPinholeAdjustIdle(DWORD timeoutMs);
  BOOL SetSystemStateFcs();
  BOOL IsSystemStateFcs();
  BOOL MoveToMeasurePosition(LONG position);
  BOOL GetCurrentStagePosition(double& x, double& y);
  BOOL MoveStageToPosition(double x, double y);
  BOOL UnlockStageDrives(BOOL unlock);
  BOOL IsStageBusy();
  BOOL GetCurrentFocusPosition(double& z);
  BOOL MoveFocusToPosition(double z);
  BOOL FocusToWorkPosition();
  BOOL FocusToLoadPosition();
  BOOL IsFocusBusy();
  BOOL DisableLighting(BOOL disable);
  BOOL SwitchCameraMirror(LONG position);
  // Metres per second; -1 when the controller has no stage.
  double GetStageSpeed(LONG index);
  LONG GetCorrelationBufferSize();
  BOOL SetCountRateBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats, LONG size, const char* time,
                          const char* countRate, const char* cutData, const char* usage, const char* cutSections);
  BOOL SetCountRateHistogramBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats, LONG size,
                                   const char* timeDifference, const char* frequency, const char* usage,
                                   const char* cutSections);
  BOOL SetPulseDensityHistogramBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats, LONG size,
                                      const char* timeDifference, const char* frequency, const char* usage,
                                      const char* cutSections);
  BOOL SetCorrelationBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats, LONG size, const char* time,
                            const char* curve, const char* usage, const char* cutSections);
  BOOL SetRawDataSaveParams(LONG files, const char* baseName, const char* directory);
  BOOL MoveDuringMeasure(BOOL move, LONG speedIndex, double distance, BOOL alongY);
  // Ask IsHardwareOk first (32888 when it is not), then the drives'
  // initialisation, then start.
  BOOL StartMeasure();
  BOOL StartMeasureOnePosition(LONG position);
  // TRUE when stage and focus (unless the carrier has a negative number of
  // positions) are initialised, or the initialisation dialog ended with OK.
  BOOL CheckStageAndFocusInitialization(BOOL checkStage = TRUE, BOOL checkFocus = TRUE);
  BOOL GetCurrentStage(CSafeString& name);
  BOOL SetCurrentStage(const char* name);
  BOOL IsStage(const char* name);

  // ---- IFcsRunParameters ----
  IFcsRunParameters* CreateEmpty() const override { return CreateForRun(); }
  BOOL CopyFrom(const IFcsRunParameters& source) override;
  BOOL Exchange(CParameterArchive& archive) override;
  BOOL GetMeasureTask(CSafeString& text) const override { return text.Assign(MeasureTask); }
  BOOL SetMeasureTask(const char* text) override { return MeasureTask.Assign(text); }
  BOOL GetMeasureSampleComment(CSafeString& text) const override { return text.Assign(MeasureSampleComment); }
  BOOL SetMeasureSampleComment(const char* text) override { return MeasureSampleComment.Assign(text); }
  BOOL GetAutoSaveDirectory(CSafeString& text) const override { return text.Assign(AutoSaveDirectory); }
  BOOL SetAutoSaveDirectory(const char* text) override { return AutoSaveDirectory.Assign(text); }
  BOOL GetMethodName(CSafeString& text) const override { return text.Assign(m_methodName); }
  BOOL SetMethodName(const char* text) override;
  BOOL GetMeasureUser(CSafeString& text) const override { return text.Assign(MeasureUser); }
  double GetMeasureDateTime() const override { return MeasureDateTime; }
  BOOL PrepareForImport(LONG fitAverageType) override;
  double GetMeasureTime() const override { return MeasureTime; }
  LONG GetWorkingDirection() const override { return WorkingDirection; }
  LONG GetCorrelationCount() const override { return m_correlations.GetSize(); }
  const FcsCorrelationRecord* GetCorrelation(LONG index) const override { return m_correlations.GetRecord(index); }
  BOOL GetAutoSave(FcsSaveContent& content) const override {
    content = FcsSaveContent{AutoSaveCountRate, AutoSavePulseDensityHistogram, AutoSaveCountRateHistogram,
                             AutoSaveCorrelationCurve};
    return AutoSave;
  }
  LONG GetFitAverageType() const override { return FitAverageType; }
  IFcsCarrierLayout* GetCarrierLayout() override { return m_sampleCarrier.get(); }
  BOOL HasBeamPath() const override { return m_beamPath != nullptr; }
  BOOL GetDetectionChannelName(LONG channel, CSafeString& name) const override;

 private:
  // The driver of the linked controller, or a report and null.
  std::unique_ptr<yrel::fcs::CFcsControllerDriver> Controller();
  // A controller member that answers a flag: FALSE after the report without
  // a controller; a failed call throws.
  BOOL AskController(DISPID member, std::initializer_list<CComVariant> args);
  BOOL WriteBeamPath(const yrel::fcs::CFcsControllerDriver& controller);
  BOOL WriteSampleCarrier(const yrel::fcs::CFcsControllerDriver& controller);

  CSafeString m_methodName;
  std::unique_ptr<CFcsBeamPath> m_beamPath;
  std::unique_ptr<CFcsSampleCarrier> m_sampleCarrier;
  IFcsControllerLink* m_session = nullptr;
  CFcsDevice* m_device = nullptr;
  COleFcsMeasureParameters* m_automation = nullptr;
};
