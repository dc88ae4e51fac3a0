/*
 * Fixes the binary contract between a correlator server and its clients. A client feeds raw bytes
 * to the root object, asks it for a correlation module by index, and reads curves, count rates,
 * histograms and cut data from that module. A fit object can be had from the root or from a
 * module; it takes its own x, y and weight arrays and hands out parameter objects for setting
 * values, limits and types. Inserting, removing or reordering a method shifts the slots after it
 * and breaks clients already built against the old order.
 */
#pragma once
// The correlator server's interfaces: the correlator, its correlation modules,
// fits and fit parameters. Custom vtable interfaces (no dispatch); the slot
// order is the declaration order.
#include "platform/com/Unknown.h"

// P_FREE and P_START both let the fit move the value, so code that asks whether a parameter can
// change should compare with P_FIXED, not test for P_FREE.
typedef enum __MIDL___MIDL_itf_Correlix_0000_0001 {
  P_FREE = 0,   // the fit varies the parameter
  P_FIXED = 1,  // held at its value
  P_START = 2,  // start value given, varied by the fit
} PARAMETER_TYPE;

// The server's own failure codes; each has the message-table text with the
// string id of its low 16 bits.
enum : HRESULT {
  // The low words run without a gap from 0xF001 to 0xF026. The top bit is set, so FAILED() holds
  // for each code. For example, 0x8000F004 masked with 0xFFFF gives 0xF004, string id 61444;
  // renumbering a code therefore also changes which text it finds.
  CORRELIX_E_FATAL = HR_(0x8000F001L),
  CORRELIX_E_NOT_SUPPORTED = HR_(0x8000F002L),
  CORRELIX_E_INIT_FAILED = HR_(0x8000F003L),
  CORRELIX_E_MULTIPLE_TAU_THRESHOLD = HR_(0x8000F004L),
  CORRELIX_E_MULTIPLE_TAU_STEPS = HR_(0x8000F005L),
  CORRELIX_E_COUNT_RATE_TIME = HR_(0x8000F006L),
  CORRELIX_E_OSCILLATOR_FREQUENCY = HR_(0x8000F007L),
  CORRELIX_E_AUTO_CUT_DIFFERENCES = HR_(0x8000F008L),
  CORRELIX_E_BUFFER_SIZE = HR_(0x8000F009L),
  CORRELIX_E_BUFFER_SIZE_A = HR_(0x8000F00AL),
  CORRELIX_E_BUFFER_SIZE_B = HR_(0x8000F00BL),
  CORRELIX_E_RAW_DATA_FILE_NAME = HR_(0x8000F00CL),
  CORRELIX_E_MODULE_COUNT = HR_(0x8000F00DL),
  CORRELIX_E_NO_SUCH_MODULE = HR_(0x8000F00EL),
  CORRELIX_E_MEASURING = HR_(0x8000F00FL),
  CORRELIX_E_NOT_MEASURING = HR_(0x8000F010L),
  CORRELIX_E_CUT_CONFLICT = HR_(0x8000F011L),
  CORRELIX_E_MODULE = HR_(0x8000F012L),
  CORRELIX_E_PROTOCOL = HR_(0x8000F013L),
  CORRELIX_E_MODULE_NOT_INITIALIZED = HR_(0x8000F014L),
  CORRELIX_E_DATA_TIMEOUT = HR_(0x8000F015L),
  CORRELIX_E_RAW_WORD = HR_(0x8000F016L),
  CORRELIX_E_BUFFER_TOO_LARGE = HR_(0x8000F017L),
  CORRELIX_E_DISK_SPACE = HR_(0x8000F018L),
  CORRELIX_E_FILE = HR_(0x8000F019L),
  CORRELIX_E_CORRELATOR = HR_(0x8000F01AL),
  CORRELIX_E_CHECK_PARAMETER = HR_(0x8000F01BL),
  CORRELIX_E_ALREADY_INITIALIZED = HR_(0x8000F01CL),
  CORRELIX_E_THRESHOLD_NOT_POSITIVE = HR_(0x8000F01DL),
  CORRELIX_E_EQUATION = HR_(0x8000F01EL),
  CORRELIX_E_DENSITY_TIME = HR_(0x8000F01FL),
  CORRELIX_E_NO_FIT_MODEL = HR_(0x8000F020L),
  CORRELIX_E_FIT_NOT_INITIALIZED = HR_(0x8000F021L),
  CORRELIX_E_FIT_RUNNING = HR_(0x8000F022L),
  CORRELIX_E_FIT_STARTED = HR_(0x8000F023L),
  CORRELIX_E_RUN_OPTIMIZATION = HR_(0x8000F024L),
  CORRELIX_E_NO_FIT_RUNNING = HR_(0x8000F025L),
  CORRELIX_E_FIT = HR_(0x8000F026L),
};
// An exception caught inside an operation; carries no error information.
inline constexpr HRESULT CORRELIX_EXCEPTION = 1064;

// Takes settings only. Fitted numbers come back through ICorrFit::GetMainValueParameter and
// GetComponentValueParameter.
struct IParameter : IUnknown {
  STDMETHOD(SetMaxValue)(DOUBLE dValue) PURE;
  STDMETHOD(SetMinValue)(DOUBLE dValue) PURE;
  STDMETHOD(SetValue)(DOUBLE dValue) PURE;
  STDMETHOD(SetType)(PARAMETER_TYPE Value) PURE;

 protected:
  // Protected and non-virtual: delete through an interface pointer does not compile, which leaves
  // lifetime to Release, and no destructor entry gets into the vtable. The other interfaces do the
  // same.
  ~IParameter() = default;
};
YREL_DECLARE_IID(IParameter, 0x4EB75B31, 0xC678, 0x11D2, 0x8B, 0xB2, 0x00, 0xC0, 0x4F, 0xA9, 0xE9, 0x53);

// Parameters come in two groups: four for the model as a whole, and a fraction and time pair for
// each component index. The getters with IParameter pointers give objects for setting up the fit;
// those with DOUBLE pointers give plain numbers.
struct ICorrFit : IUnknown {
  STDMETHOD(Init)(USHORT usModelType) PURE;
  STDMETHOD(GetMainParameterInterface)(IParameter** ppParticleNumber, IParameter** ppStructureParameter,
                                       IParameter** ppTripletFraction, IParameter** ppTripletTime) PURE;
  STDMETHOD(GetComponentParameterInterface)(USHORT usIndex, IParameter** ppFraction, IParameter** ppDiffTime) PURE;
  STDMETHOD(GetChiValue)(DOUBLE* pdChiValue) PURE;
  STDMETHOD(GetCorrelationMatrixSize)(USHORT* pusSize) PURE;
  // No length is passed, so the caller must size the array from GetCorrelationMatrixSize
  // beforehand.
  STDMETHOD(GetCorrelationMatrix)(DOUBLE* pdCorrelationMatrix) PURE;
  STDMETHOD(GetMainValueParameter)(DOUBLE* dParticleNumber, DOUBLE* dStructureParameter, DOUBLE* dTripletFraction,
                                   DOUBLE* dTripletTime) PURE;
  STDMETHOD(GetComponentValueParameter)(USHORT usIndex, DOUBLE* pdFraction, DOUBLE* pdDiffTime) PURE;
  // One count covers the three arrays, so pdX, pdY and pdWeight must each hold at least ulSize
  // values.
  STDMETHOD(SetCorrelData)(DOUBLE* pdX, DOUBLE* pdY, DOUBLE* pdWeight, ULONG ulSize) PURE;
  STDMETHOD(StartFit)() PURE;
  STDMETHOD(StopFit)() PURE;

 protected:
  ~ICorrFit() = default;
};
YREL_DECLARE_IID(ICorrFit, 0x6DBB9720, 0xC66F, 0x11D2, 0x8B, 0xB2, 0x00, 0xC0, 0x4F, 0xA9, 0xE9, 0x53);

struct ICorrModule : IUnknown {
  STDMETHOD(Init)(LONG bCrossCorrelation, ULONG ulChannelA, ULONG ulChannelB, FLOAT fThresholdToMultipleTauInSec,
                  INT iNumberOfMultipleTauSteps, FLOAT fCountRateIntegrationTime) PURE;
  STDMETHOD(SetHardwareConfiguration)(FLOAT fOscillatorFrequency, LONG iDspVersion, USHORT usNumberOfTimerBits,
                                      USHORT usNumberOfChannelBits) PURE;
  STDMETHOD(SetBaseLineCorrection)(LONG boSet) PURE;
  STDMETHOD(SetAutoCut)(BOOL boSet) PURE;
  STDMETHOD(SetAutoCutCutThreshold)(ULONG ulFactorLeftHigh, ULONG ulFactorRightHigh, ULONG ulFactorLeftLow,
                                    ULONG ulFactorRightLow) PURE;
  STDMETHOD(SetUserCut)(LONG boSet) PURE;
  STDMETHOD(SetCountRateChannelCut)(LONG boSet) PURE;
  STDMETHOD(SetCountRateBufferSizeA)(ULONG ulBufferSize) PURE;
  STDMETHOD(SetCountRateBufferSizeB)(ULONG ulBufferSize) PURE;
  STDMETHOD(GetCountRateBufferA)(DOUBLE* pdTime, DOUBLE* pdCountRate, ULONG* pulBufferSize) PURE;
  STDMETHOD(GetCountRateBufferB)(DOUBLE* pdTime, DOUBLE* pdCountRate, ULONG* pulBufferSize) PURE;
  STDMETHOD(SetHistogramBufferSizeA)(ULONG ulBufferSize) PURE;
  STDMETHOD(SetHistogramBufferSizeB)(ULONG ulBufferSize) PURE;
  STDMETHOD(GetHistogramBufferA)(DOUBLE* pdTimeDifferences, DOUBLE* pdFrequency, ULONG* pulBufferSize) PURE;
  STDMETHOD(GetHistogramBufferB)(DOUBLE* pdTimeDifferences, DOUBLE* pdFrequency, ULONG* pulBufferSize) PURE;
  STDMETHOD(SetDensityHistogramIntegrationTime)(FLOAT fTime) PURE;
  STDMETHOD(SetDensityHistogramSizeA)(ULONG ulSize) PURE;
  STDMETHOD(SetDensityHistogramSizeB)(ULONG ulSize) PURE;
  STDMETHOD(GetDensityHistogramBufferA)(DOUBLE* NumberOfImpulses, DOUBLE* pdNumber, ULONG* pulBufferSize) PURE;
  STDMETHOD(GetDensityHistogramBufferB)(DOUBLE* NumberOfImpulses, DOUBLE* pdNumber, ULONG* pulBufferSize) PURE;
  STDMETHOD(GetCorrelBufferSize)(ULONG* pulBufferSize) PURE;
  STDMETHOD(GetCorrelationCurveBuffer)(DOUBLE* pdTimeDifferences, DOUBLE* pdCurve, ULONG* pulBufferSize) PURE;
  STDMETHOD(GetNumberOfNewCutData)(ULONG* pulNumberOfCuts) PURE;
  // Has no count argument. GetNumberOfNewCutData has to be asked first, to know how large the
  // buffer must be.
  STDMETHOD(GetNewCutData)(DOUBLE* pCutDataInSec) PURE;
  STDMETHOD(SetUserCutData)(DOUBLE* pCutDataInSec, ULONG ulNumberOfCuts) PURE;
  STDMETHOD(GetCutInformation)(ULONG* pulNumberOfCuttedData, FLOAT* pfPercentValidData) PURE;
  STDMETHOD(GetICorrFit)(ICorrFit** ppIFit) PURE;

 protected:
  ~ICorrModule() = default;
};
YREL_DECLARE_IID(ICorrModule, 0x0764E9A1, 0x48D4, 0x11D2, 0x8F, 0x4C, 0x00, 0xC0, 0x4F, 0xA9, 0xE9, 0x53);

// A measurement is bracketed by MeasurementStart and either MeasurementOver or
// MeasurementUserAbort, with the raw data appended in between.
struct IDEZArezadirid : IUnknown {
  STDMETHOD(SetNumberOfCorrelationModules)(INT nNumberOfModules) PURE;
  STDMETHOD(MeasurementStart)() PURE;
  // The length is in bytes, not words: a block of 100 sixteen-bit words is passed as 200.
  STDMETHOD(Append2RawData)(BYTE* pBuffer, INT nNumberOfBytes) PURE;
  STDMETHOD(MeasurementOver)() PURE;
  STDMETHOD(MeasurementUserAbort)() PURE;
  STDMETHOD(GetCorrelationModule)(INT iIndex, ICorrModule** ppCorrModule) PURE;
  STDMETHOD(GetICorrFit)(ICorrFit** ppIFit) PURE;

 protected:
  ~IDEZArezadirid() = default;
};
YREL_DECLARE_IID(IDEZArezadirid, 0x2659410E, 0x48D2, 0x11D2, 0x8F, 0x4C, 0x00, 0xC0, 0x4F, 0xA9, 0xE9, 0x53);

// Class ids create the objects and cannot stand in for interface ids. CLSID_DEZArezadirid and the
// IID of IDEZArezadirid differ only in the first field, 0x2659410F against 0x2659410E, so they are
// easily confused.
DEFINE_GUID(CLSID_DEZArezadirid, 0x2659410F, 0x48D2, 0x11D2, 0x8F, 0x4C, 0x00, 0xC0, 0x4F, 0xA9, 0xE9, 0x53);
DEFINE_GUID(CLSID_CorrModule, 0xE61BF1F0, 0x56E2, 0x11D2, 0x8B, 0x19, 0xC4, 0x9C, 0x57, 0x8B, 0xDF, 0x11);
DEFINE_GUID(CLSID_CorrFit, 0x3A7883B1, 0xC67B, 0x11D2, 0x8B, 0xB2, 0x00, 0xC0, 0x4F, 0xA9, 0xE9, 0x53);
DEFINE_GUID(CLSID_Parameter, 0x9763FCD1, 0xC686, 0x11D2, 0x8B, 0xB2, 0x00, 0xC0, 0x4F, 0xA9, 0xE9, 0x53);
DEFINE_GUID(LIBID_CORRELIXLib, 0x26594101, 0x48D2, 0x11D2, 0x8F, 0x4C, 0x00, 0xC0, 0x4F, 0xA9, 0xE9, 0x53);
