#pragma once
// CFcsMeasureParameters: everything that defines one FCS measurement (a
// method): its name and bookkeeping texts, timing, kinetics, display and
// auto-save choices, fit settings, auto-cut thresholds, the correlations to
// compute with their fit start values, the lasers, pinhole diameters and
// attenuator powers, and a beam path and sample carrier of its own. Times
// are seconds, lengths metres, dates days since 30 December 1899.
//
// Unbound, the members are the only copy of the values. Bound to a row of
// "FcsMethods" (Open, as the method database's method list), every read
// refreshes a member from its column and every write goes through; the
// four lists mirror the method's rows of "FcsCorrelations", "FcsLasers",
// "FcsPinholeDiameters" and "FcsAttenuatorPowers", loaded again after every
// change of the row.
//
// Attached to a controller session (AttachToMeasureControl) they talk to
// the hardware server's FCS controller: setters hand their values on at
// once, DownloadToController hands over a whole parameter set in the
// controller's order, and the controller operations wrap its members.
// Without a connection the stage, focus, light and state operations report
// "No connection to hardware !", the measurement operations answer FALSE
// silently; a failed controller call throws a silent CFcsControllerError.
//
// Owner: the controller session (its current parameters), the method
// database (its method list) or a data set (the parameters of its run).
// Threads: one thread at a time.
#include <initializer_list>
#include <memory>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/foundation/RecordArray.h"
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/FcsMethodRecords.h"
#include "fcs/display/data/FcsRunParameters.h"
#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsDatabaseCommandTarget.h"
#include "fcs/display/objects/FcsSampleCarrier.h"
#include "platform/atl/CComVariant.h"
#include "platform/com/Dispatch.h"
#include "platform/dao/OleVariant.h"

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

// The four lists, in load order.
enum FcsParameterList { kFcsLasers, kFcsCorrelations, kFcsPinholeDiameters, kFcsAttenuatorPowers, kFcsParameterLists };

// What a property write does beyond storing: nothing, stamp the method's
// date, or stamp it and hand the value to the controller.
enum class FcsWrite { kPlain, kDated, kController };

class CFcsMeasureParameters : public CFcsDatabaseCommandTarget,
                              public IFcsRunParameters,
                              public IFcsMethodPartOwner {
  DECLARE_DYNCREATE(CFcsMeasureParameters)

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
  // Bound, the threshold's column is read and written; each factor change
  // stamps the date and goes to the controller. A left factor of 0 would
  // make the threshold infinite: it is refused (reported, value kept).
  BOOL SetAutoCutThreshold(BOOL high, double threshold);
  BOOL SetAutoCutThresholdFactor(BOOL high, BOOL right, LONG factor);
  LONG GetAutoCutThresholdFactor(BOOL high, BOOL right);
  double GetAutoCutThreshold(BOOL high);
  // right / left x 100, or 100 when right <= 0.
  static double EncodeThreshold(LONG right, LONG left);

  // The method name; '|' becomes 'I' and the superscript two and three
  // become '2' and '3'.
  const CSafeString& GetMethodNameText() const { return m_methodName; }

  // ---- the bound row ----
  // Drops the own parts and the four lists; they load again on next use.
  BOOL Refresh() override;
  // Brings the four lists up to date with the bound row (FALSE unbound or
  // after the report; the lists are then empty).
  BOOL LoadSubTables();
  // Reads the whole current row, its lists and its beam path.
  BOOL LoadFromRow();
  // Writes the object as the method row named by MethodName with its four
  // lists, in one transaction; asks before overwriting (647). A failure
  // rolls back and leaves the old method whole.
  BOOL SaveAsMethod();
  // The bound accessors for the automation face: a read refreshes the
  // member from its column; a write stores it, writes the column and does
  // what the kind says (controller: the member's DISPID there).
  LONG ReadMember(LONG& member, const char* column) { return ReadLong(member, column); }
  double ReadMember(double& member, const char* column) { return ReadDouble(member, column); }
  BOOL ReadFlag(BOOL& member, const char* column) { return ReadBool(member, column); }
  const CSafeString& ReadMember(CSafeString& member, const char* column) { return ReadString(member, column); }
  double ReadDateMember(double& member, const char* column) { return ReadDate(member, column); }
  void WriteMember(LONG& member, LONG value, const char* column, FcsWrite kind, DISPID controller = 0);
  void WriteMember(double& member, double value, const char* column, FcsWrite kind, DISPID controller = 0);
  void WriteFlag(BOOL& member, BOOL value, const char* column, FcsWrite kind, DISPID controller = 0);
  BOOL WriteMember(CSafeString& member, const char* value, const char* column);
  void WriteDateMember(double& member, double value, const char* column);
  // The method name: normalised, then written through.
  BOOL PutMethodName(const char* text);
  const CSafeString& ReadMethodName() { return ReadString(m_methodName, "IDMethodName"); }
  // The beam path name of the bound row ("IDBeamPath"); empty unbound.
  BOOL GetBeamPathKey(CSafeString& text);

  // ---- the lists by column, for the automation face ----
  // Counts (loaded first); the setter resizes the bound rows first and
  // refuses a negative count without touching anything.
  LONG GetListCount(FcsParameterList list);
  BOOL SetListCount(FcsParameterList list, LONG count);
  // An entry's column; a bad index reports 32809 and gives VT_EMPTY.
  COleVariant GetListValue(FcsParameterList list, LONG index, const char* column);
  // Writes the entry's column (bound), stores it, stamps the date and hands
  // it to the controller member when there is one. A bad index reports
  // 32809 and writes, stamps and sends nothing.
  BOOL SetListValue(FcsParameterList list, LONG index, const char* column, const COleVariant& value,
                    DISPID controller = 0);
  // The high bleach power of an attenuator entry; a channel of 0 or more is
  // also handed to the controller's attenuator of that index.
  BOOL SetAttenuatorHighBleachPower(LONG index, LONG channel, double power);
  BOOL GetPinholeDiametersNameText(LONG index, CSafeString& text);
  BOOL GetLaserNameText(LONG index, CSafeString& text);

  // ---- IFcsMethodPartOwner (the beam path and sample carrier ask) ----
  BOOL HasController() override;
  // Bound: stamps MethodDateTime with the present time and writes it;
  // unbound nothing changes.
  void UpdateMethodDateTime() override;

  // The own parts, made on first use (null when memory runs out); they
  // know these parameters as their owner.
  CFcsBeamPath* EnsureBeamPath();
  CFcsSampleCarrier* EnsureSampleCarrier();
  CFcsBeamPath* FindBeamPath() const { return m_beamPath.get(); }
  CFcsSampleCarrier* FindSampleCarrier() const { return m_sampleCarrier.get(); }
  // Removes the sample carrier (SetSampleCarrier with none).
  void RemoveSampleCarrier() { m_sampleCarrier.reset(); }
  // The own parts replaced by copies of others (automation's SetBeamPath
  // and SetSampleCarrier; null gives fresh defaults); with a controller the
  // part is downloaded. FALSE when the copy or the download failed.
  BOOL ReplaceBeamPath(const CFcsBeamPath* source);
  BOOL ReplaceSampleCarrier(const CFcsSampleCarrier* source);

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
  BOOL StampMethodUser();

  // The automation object (made on the first call) with a reference for
  // the caller; null when memory runs out.
  IDispatch* GetAutomationObject();

  // The link to the controller session and its device (neither owned).
  void LinkToSession(IFcsControllerLink* session) { m_session = session; }
  // Attaches to a session (null detaches). With a device and a connected
  // controller the attenuator powers and pinhole diameters are seeded from
  // the device and the controller gets the channel filter sets.
  BOOL AttachToMeasureControl(IFcsControllerLink* session);
  // The attached session's controller with a reference added; FALSE (and
  // nothing said) without one.
  BOOL GetFcsController(IDispatch** controller) override;
  // Copies a whole parameter set (bound sources are read first). With a
  // controller the pinhole diameters and attenuator powers are matched to
  // the instrument's and the sample carrier stays; without one every list
  // and both parts are copied.
  BOOL CopyParameters(CFcsMeasureParameters& source);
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
  BOOL IsFcsMeasureRunning();
  BOOL StopFcsMeasure();
  // Stops, then polls the running state and the measure state every 100 ms
  // up to the time-out; TRUE when the measurement ended.
  BOOL StopFcsMeasureAndWait(DWORD timeoutMs);
  // Polls every 100 ms up to the time-out; TRUE when no adjustment runs.
  BOOL WaitForFcsPinholeAdjustEnd(DWORD timeoutMs);
  BOOL SetFcsSystemState();
  BOOL IsFcsSystemState();
  BOOL MoveFcsToMeasurePosition(LONG position);
  BOOL QueryFcsStagePosition(double& x, double& y);
  BOOL MoveFcsStageToPosition(double x, double y);
  BOOL UnlockFcsStageDrives(BOOL unlock);
  BOOL IsFcsStageBusy();
  BOOL QueryFcsFocusPosition(double& z);
  BOOL MoveFcsFocusToPosition(double z);
  BOOL MoveFcsFocusToWorkPosition();
  BOOL MoveFcsFocusToLoadPosition();
  BOOL IsFcsFocusBusy();
  BOOL DisableFcsLighting(BOOL disable);
  BOOL SwitchFcsCameraMirror(LONG position);
  // Metres per second; -1 when the controller has no stage.
  double QueryFcsStageSpeed(LONG index);
  LONG QueryFcsCorrelationBufferSize();
  BOOL SetFcsCountRateBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats, LONG size, const char* time,
                          const char* countRate, const char* cutData, const char* usage, const char* cutSections);
  BOOL SetFcsCountRateHistogramBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats, LONG size,
                                   const char* timeDifference, const char* frequency, const char* usage,
                                   const char* cutSections);
  BOOL SetFcsPulseDensityHistogramBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats, LONG size,
                                      const char* timeDifference, const char* frequency, const char* usage,
                                      const char* cutSections);
  BOOL SetFcsCorrelationBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats, LONG size, const char* time,
                            const char* curve, const char* usage, const char* cutSections);
  BOOL SetFcsRawDataSaveParams(LONG files, const char* baseName, const char* directory);
  BOOL SetFcsMoveDuringMeasure(BOOL move, LONG speedIndex, double distance, BOOL alongY);
  // Ask IsHardwareOk first (32888 when it is not), then the drives'
  // initialisation, then start.
  BOOL StartFcsMeasure();
  BOOL StartFcsMeasureOnePosition(LONG position);
  // The stage, and the focus unless the carrier has a negative number of
  // positions, through InitializeFcsDrives.
  BOOL EnsureFcsDrivesInitialized();
  // TRUE when the needed drives are initialised, or the initialisation
  // dialog for those that are not ended with OK.
  BOOL InitializeFcsDrives(BOOL stageNeeded, BOOL focusNeeded);
  BOOL GetCurrentStage(CSafeString& name);
  BOOL SetCurrentStage(const char* name);
  BOOL IsStage(const char* name);
  BOOL IsStepDac();
  // The drives' reference runs (silent without a controller).
  BOOL IsFcsStageOrFocusBusy();
  BOOL IsFcsStageInitialized();
  BOOL IsFcsFocusInitialized();
  BOOL StartFcsStageInitialization();
  BOOL StartFcsFocusInitialization();
  BOOL IsAdditionalLaserShutter();

  // ---- IFcsRunParameters ----
  IFcsRunParameters* CreateEmpty() const override { return CreateForRun(); }
  // CopyParameters of a measure parameters object.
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
  LONG GetActiveCorrelationCount() { LoadSubTables(); return CountActiveCorrelations(); }
  LONG GetUsedChannelCount() { LoadSubTables(); return CountChannels(); }
  const FcsCorrelationRecord* GetCorrelation(LONG index) const override { return m_correlations.GetRecord(index); }
  BOOL GetAutoSave(FcsSaveContent& content) const override {
    content = FcsSaveContent{AutoSaveCountRate, AutoSavePulseDensityHistogram, AutoSaveCountRateHistogram,
                             AutoSaveCorrelationCurve};
    return AutoSave;
  }
  LONG GetFitAverageType() const override { return FitAverageType; }
  LONG GetAutoPrintMode() const override { return AutoPrintMode; }
  IFcsCarrierLayout* GetCarrierLayout() override { return m_sampleCarrier.get(); }
  BOOL HasBeamPath() const override { return m_beamPath != nullptr; }
  BOOL GetDetectionChannelName(LONG channel, CSafeString& name) const override;

 private:
  // The driver of the linked controller, or null (reported when asked to).
  std::unique_ptr<yrel::fcs::CFcsControllerDriver> Controller(bool report = true);
  // Hands a value to the controller's property when there is one.
  void PutToController(DISPID member, const CComVariant& value);
  void PutToControllerAt(DISPID member, LONG index, const CComVariant& value);
  void AfterWrite(FcsWrite kind, DISPID controller, const CComVariant& value);
  BOOL LoadList(FcsParameterList list, yrel::fcs::CFcsControllerDriver* controller);
  BOOL ResizeSubTable(FcsParameterList list, LONG count);
  void CloseSubTables();
  void EmptyLists();
  BOOL WriteMethodRow(CDaoDatabase& db, const CSafeString& beamPathName);
  BOOL MatchPinholeDiameters(CFcsMeasureParameters& source);
  BOOL MatchAttenuatorPowers(CFcsMeasureParameters& source);
  // A controller member that answers a flag: FALSE after the report without
  // a controller; a failed call throws.
  BOOL AskController(DISPID member, std::initializer_list<CComVariant> args);
  BOOL AskControllerSilently(DISPID member, std::initializer_list<CComVariant> args);
  BOOL WriteBeamPath(const yrel::fcs::CFcsControllerDriver& controller);
  BOOL WriteSampleCarrier(const yrel::fcs::CFcsControllerDriver& controller);

  CSafeString m_methodName;
  CSafeString m_beamPathKey;  // "IDBeamPath" of the bound row as last read
  CDaoDatabaseAccess m_subTables[kFcsParameterLists];
  FcsPartPtr<CFcsBeamPath> m_beamPath;
  FcsPartPtr<CFcsSampleCarrier> m_sampleCarrier;
  IFcsControllerLink* m_session = nullptr;
  CFcsDevice* m_device = nullptr;
  COleFcsMeasureParameters* m_automation = nullptr;
};
