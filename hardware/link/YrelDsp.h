/*
 * Puts one electronics unit behind a COM surface, a short lifecycle for the collection and a few
 * C++ accessors, all working on the same fields. COM callers get an HRESULT from each method and
 * their values through out pointers, while code that holds the concrete class can use the inline
 * accessors. The transceiver, scan model, AOTF model and simulator sit in unique_ptr members that
 * start out null, so the matching Ensure method has to succeed before a part is used. The private
 * Send overloads, SendMask and Query deal in command ids and numbers, which keeps the protocol's
 * form out of the public argument lists.
 */
#pragma once
// CYrelDsp: the automation object of one electronics unit (COM class
// YrelDsp). Turns each IYrelDsp call into commands of the unit's protocol for
// its transceiver, keeps the scan and AOTF models, lends grab data through
// IYrelDspGrabBuffers, and runs as a simulation when the unit is a dummy or
// cannot be started. Created by the electronics unit collection, which calls
// ReadFieldsData, Init and Close; members are called from any thread (the
// scan controller's worker, automation clients, the FCS thread). The object
// lock guards only the lazy creation of the owned parts, the timer settings
// and the paired angle commands; the rest relies on the transceiver's locks.
#include <memory>
#include <string>

#include "hardware/core/DeviceRecord.h"
#include "hardware/interfaces/ScsiLink.h"
#include "hardware/link/AotfBitModel.h"
#include "hardware/link/DspScanModel.h"
#include "hardware/link/DspSimulator.h"
#include "hardware/link/DspTransceiver.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "platform/atl/CComObject.h"
#include "platform/atl/IDispatchImpl.h"

namespace yrel::hardware {

// ATL completes this class: CComObject<CYrelDsp> adds the IUnknown methods, so an instance comes
// from CreateInstance and not from plain new. The multithreaded model makes the reference count
// interlocked; it does nothing to protect the fields.
class CYrelDsp : public CComObjectRootEx<CComMultiThreadModel>,
                 public IDispatchImpl<IYrelDsp>,
                 public IYrelDspGrabBuffers {
 public:
  // ATL answers a query for IUnknown with the first entry, so IYrelDsp gives the object its COM
  // identity and a plain interface entry has to stay first. IDispatch serves the methods of
  // IYrelDsp alone; the grab buffer methods are reached by querying for their own interface.
  BEGIN_COM_MAP(CYrelDsp)
  COM_INTERFACE_ENTRY(IYrelDsp)
  COM_INTERFACE_ENTRY(IYrelObject)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(IYrelDspGrabBuffers)
  END_COM_MAP()

  CYrelDsp();
  // Needs no virtual, because CComObject deletes itself as the most derived type on the last
  // Release. The owned parts then go in reverse order of declaration: simulator_, scan_,
  // transceiver_, aotf_. Reordering those members changes this order.
  ~CYrelDsp();

  // Lifecycle called by the collection.
  bool ReadFieldsData(const DeviceRecord& record, bool systemDummy, bool zovSystem);
  // The collection's Start step discards this result, so the boot does not learn from it whether
  // the unit came up.
  bool Init();
  void Close();

  // These accessors take no lock. Name and FirmwarePath return references into the object, so the
  // caller must hold a COM reference while using them, or copy the text.
  const std::string& Name() const { return name_; }
  const std::string& FirmwarePath() const { return firmwarePath_; }
  double Clock() const { return clock_; }
  bool Simulation() const { return simulation_; }
  // The pointer is borrowed: transceiver_ keeps ownership, so callers must neither delete it nor
  // keep it beyond the object's life. It is null when the transceiver cannot be made, which
  // callers have to check.
  CDspTransceiver* Transceiver() { return EnsureTransceiver() ? transceiver_.get() : nullptr; }
  void ReportErrorCode(int code);

  // IYrelObject
  STDMETHOD(strName)(BSTR* name) override;
  // Text results follow the COM rule for out parameters: the caller owns the returned BSTR and
  // frees it with SysFreeString.
  STDMETHOD(strStatus)(BSTR* status) override;
  STDMETHOD(lStatus)(LONG* status) override;
  STDMETHOD(strSummary)(BSTR* summary) override;
  // Flags go out as VARIANT_BOOL, where true is -1, while flags coming in are BOOL, where TRUE is
  // 1. Test a result against zero or VARIANT_FALSE; comparing it with TRUE fails even when it is
  // set.
  STDMETHOD(IsSimulation)(VARIANT_BOOL* value) override;
  STDMETHOD(IsThisObjectDummy)(VARIANT_BOOL* value) override;

  // IYrelDsp
  STDMETHOD(SetMultiplexer)(LONG track, LONG in1, LONG in2, LONG in3, LONG in4) override;
  STDMETHOD(SetZovMultiplexer)(LONG track, BOOL d1l, BOOL d1h, BOOL d2l, BOOL d2h, BOOL d3l, BOOL d3h, BOOL d4l,
                               BOOL d4h, BOOL e1, BOOL e2, BOOL e3, BOOL e4) override;
  STDMETHOD(SetZovInputDataType)(LONG bits, BOOL multiplex) override;
  // Nearly all arguments are LONG and convert silently, so two swapped positions still compile.
  // Check calls against this order argument by argument.
  STDMETHOD(SetScanField)(LONG Width, LONG lOffsetX, LONG PosPerLine, LONG RepeatPos, LONG DeadPosBefore,
                          LONG DeadPosAfter, FLOAT StepSizeX, LONG Height, LONG OffsetY, LONG LinesPerPlane,
                          LONG RepeatLine, LONG DeadLinesBefore, LONG DeadLinesAfter, FLOAT StepSizeY, LONG Depth,
                          LONG OffsetZ, LONG PlanesPerStack, LONG RepeatPlane, FLOAT StepSizeZ, LONG VolsPerRecord,
                          LONG RepeatStack, LONG OffsetXBl, LONG BleachDacsY, LONG BleachOffsetDacsY,
                          LONG LinesPerPlaneBl, LONG BleachQuantity) override;
  STDMETHOD(SetScanAngle)(FLOAT angle, LONG offsetX, LONG offsetY, LONG width, LONG height, LONG offsetXBl,
                          LONG offsetYBl, LONG heightBl) override;
  STDMETHOD(SetBiDirectional)(BOOL on) override;
  STDMETHOD(SetBiDirectionalShiftCorrection)(FLOAT x, FLOAT y) override;
  STDMETHOD(SetScanZoom)(LONG axis, LONG zoom) override;
  STDMETHOD(SetScanOffset)(LONG axis, LONG value) override;
  STDMETHOD(SetScanOffsetCorrection)(LONG axis, LONG value) override;
  STDMETHOD(SetVideoGain)(LONG track, LONG channel, LONG gain) override;
  STDMETHOD(SetVideoOffset)(LONG track, LONG channel, LONG offset) override;
  STDMETHOD(EnableAOTF)(LONG track, LONG channel, BOOL on) override;
  STDMETHOD(SetAOTFDac)(LONG track, LONG channel, LONG value, DOUBLE increment) override;
  STDMETHOD(SetAOTFStackBrightnessCorrection)(BOOL enable, BOOL stack) override;
  STDMETHOD(SetAOTFConstantIllumination)(BOOL on) override;
  STDMETHOD(SetAOTFBlanking)(LONG track, LONG index, BOOL blank) override;
  STDMETHOD(SetLineAverage)(LONG bits, LONG lines, BOOL sum) override;
  STDMETHOD(SetImageProcessingMode)(LONG bits, LONG averageX, LONG averageY, BOOL sum) override;
  STDMETHOD(SetTrackCount)(LONG count, LONG t1, LONG t2, LONG t3, LONG t4) override;
  STDMETHOD(SetScanFrequency)(DOUBLE hz, DOUBLE ratio) override;
  STDMETHOD(EnableLineGeneration)(BOOL on) override;
  // The pointer carries no length, so count is the only bound on what may be read from vector.
  STDMETHOD(SendScannerPositions)(LONG count, LONG* vector) override;
  STDMETHOD(SetScanInterval)(FLOAT interval) override;
  STDMETHOD(SetRoiMask)(LONG number, LONG repeat, LONG off1, LONG on1, LONG off2, LONG on2, LONG off3, LONG on3,
                        LONG off4, LONG on4, LONG off5, LONG on5, LONG off6, LONG on6) override;
  STDMETHOD(SetBleachQuantity)(LONG quantity) override;
  STDMETHOD(SetBleachRoiMask)(LONG number, LONG repeat, LONG off1, LONG on1, LONG off2, LONG on2, LONG off3,
                              LONG on3, LONG off4, LONG on4, LONG off5, LONG on5, LONG off6, LONG on6) override;
  STDMETHOD(ConfigureEvent)(LONG event, LONG action, BOOL on, LONG volume, FLOAT time, FLOAT interval,
                            LONG triggerOut) override;
  STDMETHOD(SetSoftwareEvent)(LONG action, LONG triggerOut) override;
  STDMETHOD(SetTriggerOutPulseLength)(LONG triggerOut, FLOAT length) override;
  STDMETHOD(SetZfinPosition)(LONG z) override;
  STDMETHOD(SetZfinSpecific)(FLOAT range, FLOAT acceleration, FLOAT retardation) override;
  STDMETHOD(SetUserPortOut)(LONG reset, LONG set) override;
  STDMETHOD(GetUserPortIn)(LONG* value) override;
  STDMETHOD(SetUserDac)(LONG value) override;
  STDMETHOD(GetUserAdc)(LONG* value) override;
  STDMETHOD(ScannerShutter)(BOOL on) override;
  STDMETHOD(RepeatBleach)(BOOL on, LONG count) override;
  STDMETHOD(SpotBleachPosition)(BOOL on, LONG x, LONG y) override;
  STDMETHOD(EnablePiezoMode)(BOOL on, LONG direction) override;
  STDMETHOD(StartScan)(LONG flags) override;
  STDMETHOD(StopScan)() override;
  STDMETHOD(ScanDemand)() override;
  STDMETHOD(SetScanPause)(BOOL pause) override;
  STDMETHOD(GetDspTime)(DOUBLE* time) override;
  STDMETHOD(IsGrabbing)(VARIANT_BOOL* value) override;
  STDMETHOD(IsBleaching)(VARIANT_BOOL* value) override;
  STDMETHOD(IsStopped)(VARIANT_BOOL* value) override;
  STDMETHOD(IsTimerWait)(VARIANT_BOOL* value) override;
  STDMETHOD(GetDspTimerAlarm)(DOUBLE* time) override;
  STDMETHOD(IsFCSOverrun)(VARIANT_BOOL* value) override;
  STDMETHOD(GetDspLoad)(FLOAT* load, FLOAT* input, FLOAT* output) override;
  STDMETHOD(AdjustScanSpeed)(DOUBLE f, LONG n, DOUBLE* out) override;
  STDMETHOD(PixelTimeFromIntegrationTime)(DOUBLE integration, DOUBLE ratio, DOUBLE* out) override;
  STDMETHOD(IntegrationTimeFromPixelTime)(DOUBLE pixel, DOUBLE ratio, DOUBLE* out) override;
  STDMETHOD(IsZovInterfaceBoard)(VARIANT_BOOL* value) override;
  STDMETHOD(GetTotalNumberTracks)(LONG* tracks) override;
  STDMETHOD(FCSEnter)() override;
  STDMETHOD(FCSLeave)() override;
  STDMETHOD(FCSSwitchAPDs)(BOOL on) override;
  STDMETHOD(FCSSwitchAOTFs)(LONG track, BOOL on) override;
  STDMETHOD(FCSStartMeasure)() override;
  STDMETHOD(FCSStopMeasure)() override;
  STDMETHOD(GetFirmwareVersion)(BSTR* version) override;
  STDMETHOD(SendCommand)(LONG id, LONG number, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5, LONG p6,
                         LONG p7) override;
  STDMETHOD(GetImageFlipMode)(LONG* mode, BOOL fromDatabase) override;
  STDMETHOD(get_TraceFlags)(LONG* flags) override;
  STDMETHOD(put_TraceFlags)(LONG flags) override;
  STDMETHOD(TraceGet)(BSTR* text) override;
  STDMETHOD(SetTimer)(LONG event, DOUBLE period) override;
  STDMETHOD(SetImageFlipMode)(LONG mode) override;
  STDMETHOD(SetTrackAOTFConstantIllumination)(LONG track, BOOL on) override;

  // IYrelDspGrabBuffers
  STDMETHOD(WaitForNextGrabBuffer)(double timeout, long* validBytes, void** buffer, long* timestamps,
                                   long* handle) override;
  // Takes the handle that WaitForNextGrabBuffer gave out, not the buffer pointer. The data is only
  // lent, so the caller must be done with it before this call.
  STDMETHOD(ReleaseGrabBuffer)(long handle) override;
  STDMETHOD(GetNumberEvents)(long* number) override;
  // The caller supplies the array, and it must have room for number entries; RemoveTimestamps has
  // the same contract.
  STDMETHOD(RemoveEvents)(YrelDspEvent* events, long number) override;
  STDMETHOD(CleanupEventBuffer)() override;
  STDMETHOD(GetNumberTimestamps)(long* number) override;
  STDMETHOD(RemoveTimestamps)(double* timestamps, long number) override;
  STDMETHOD(CleanupTimestampBuffer)() override;

 private:
  bool EnsureTransceiver();
  bool EnsureScanModel();
  bool EnsureAotfModel();
  bool EnsureSimulator();
  // The list's backing array lives only until the calling expression ends, so the values have to
  // be copied into a command before anything is queued for later.
  HRESULT Send(int id, int number, std::initializer_list<int32_t> parameters);
  HRESULT Send(const DspCommand& command);
  HRESULT SendAotfWords(int track);
  // The twelve values match the six off/on pairs of SetRoiMask and SetBleachRoiMask. The parameter
  // is really a pointer, so the compiler does not reject a shorter array.
  HRESULT SendMask(int id, LONG number, LONG repeat, const LONG pairs[12]);
  // The total is 64 bits wide while scan sizes arrive as 32-bit LONGs. A caller that multiplies
  // them has to widen first: 2048 x 2048 x 1024 is 4294967296, which no longer fits a LONG.
  HRESULT StartSimulator(bool readback, int64_t total);
  // Size is the only bound on the untyped destination, so it must not exceed the variable passed
  // in.
  bool Query(int id, int32_t parameter, void* destination, uint32_t size);
  void GoSimulation();
  void TimerLoop();

  // A CRITICAL_SECTION has no constructor or destructor of its own; it must be initialised before
  // the first entry and deleted after the last exit.
  CRITICAL_SECTION lock_;
  std::string name_, statusText_, summary_, control_;
  int statusCode_ = 2;
  // Two flags, because a real unit that cannot be started simulates without being a dummy.
  bool simulation_ = false, dummy_ = false;
  std::unique_ptr<CAotfBitModel> aotf_;
  std::unique_ptr<CDspTransceiver> transceiver_;
  std::unique_ptr<CDspScanModel> scan_;
  std::unique_ptr<CDspSimulator> simulator_;
  // The two arrays differ in length: index 4 is valid here but lies outside offset_, which takes
  // only 0 and 1. One range check cannot serve both.
  int32_t offsetCorrection_[5] = {};
  // Both values are spelled out because a single initialiser would leave the second element at 0.
  int32_t offset_[2] = {2048, 2048};
  bool fcsPower_ = false;
  double clock_ = 50000000.0;
  std::string firmwarePath_;
  int32_t parkOffset_ = 600;
  // A raw pointer, so destroying this object does not release the link, unlike the unique_ptr
  // parts above.
  CiSCSI* link_ = nullptr;
  bool needsCommand35_ = false, zovBoard_ = false, capability_ = false;
  std::string firmwareVersion_;
  int32_t programVersion_ = 0, palRevision_ = 0, queueCapacity_ = 1, furtherWord_ = 1;
  LONG timerEvent_ = 0;
  double timerPeriod_ = 1.0;
  // Plain handles, which no destructor closes. A thread that runs TimerLoop uses this object's
  // members, so it has to end before they are destroyed.
  HANDLE timerThread_ = nullptr;
  HANDLE timerStop_ = nullptr;
  bool exchangeXY_ = false, mirrorX_ = false, mirrorY_ = false;
  LONG flipMode_ = 0, piezoBits_ = 0;
  bool bidirectional_ = false;
  int32_t shiftX_ = 0, shiftY_ = 0;
};

}  // namespace yrel::hardware
