// The automation faces of a track's detection, illumination and data
// channels and beam splitters.
#include "dataserver/parameters/OleBeamSplitter.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleIlluminationChannel.h"

// Each block ties one class to its base and its interface, then names the properties one by one.
// Text entries need no type; value entries state the COM type, with VARIANT_BOOL for flags such as
// Acquire. The names have to match the class's accessors letter for letter, and the prefix varies
// within this class: IdAvailableFilterSet stands beside IDAvailableFilterSet1. Members that end in
// a number but have an accessor of their own, such as ZovWavelengthStart1, are listed like the
// rest; those whose accessor takes the number as an argument go through the numbered macro further
// down.
YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleDetectionChannel, COleAndDatabaseCommandTarget, IOleDetectionChannel)
YREL_AUTOMATION_TEXT(COleDetectionChannel, Name)
YREL_AUTOMATION_TEXT(COleDetectionChannel, IdAvailablePointDetector)
YREL_AUTOMATION_VALUE(COleDetectionChannel, DetectorGainFirstImage, DOUBLE)
YREL_AUTOMATION_VALUE(COleDetectionChannel, DetectorGainLastImage, DOUBLE)
YREL_AUTOMATION_TEXT(COleDetectionChannel, IdAvailableAmplifier)
YREL_AUTOMATION_VALUE(COleDetectionChannel, AmplifierGainFirstImage, DOUBLE)
YREL_AUTOMATION_VALUE(COleDetectionChannel, AmplifierGainLastImage, DOUBLE)
YREL_AUTOMATION_VALUE(COleDetectionChannel, AmplifierOffsetFirstImage, DOUBLE)
YREL_AUTOMATION_VALUE(COleDetectionChannel, AmplifierOffsetLastImage, DOUBLE)
YREL_AUTOMATION_TEXT(COleDetectionChannel, IdAvailablePinhole)
YREL_AUTOMATION_VALUE(COleDetectionChannel, PinholeDiameter, DOUBLE)
YREL_AUTOMATION_TEXT(COleDetectionChannel, IdAvailableFilterSet)
YREL_AUTOMATION_TEXT(COleDetectionChannel, IdPotentialFilter)
YREL_AUTOMATION_TEXT(COleDetectionChannel, IDAvailableFilterSet1)
YREL_AUTOMATION_TEXT(COleDetectionChannel, IDPotentialFilter1)
YREL_AUTOMATION_TEXT(COleDetectionChannel, IDAvailableIntegrator)
YREL_AUTOMATION_VALUE(COleDetectionChannel, CountingTrigger, DOUBLE)
YREL_AUTOMATION_VALUE(COleDetectionChannel, IntegratorMode, LONG)
YREL_AUTOMATION_VALUE(COleDetectionChannel, SpecialMode, LONG)
YREL_AUTOMATION_VALUE(COleDetectionChannel, Acquire, VARIANT_BOOL)
YREL_AUTOMATION_VALUE(COleDetectionChannel, DetectorGainABC1, DOUBLE)
YREL_AUTOMATION_VALUE(COleDetectionChannel, DetectorGainABC2, DOUBLE)
YREL_AUTOMATION_VALUE(COleDetectionChannel, AmplifierGainABC1, DOUBLE)
YREL_AUTOMATION_VALUE(COleDetectionChannel, AmplifierGainABC2, DOUBLE)
YREL_AUTOMATION_VALUE(COleDetectionChannel, AmplifierOffsetABC1, DOUBLE)
YREL_AUTOMATION_VALUE(COleDetectionChannel, AmplifierOffsetABC2, DOUBLE)
YREL_AUTOMATION_VALUE(COleDetectionChannel, ZovSpectralScanChannels, LONG)
YREL_AUTOMATION_VALUE(COleDetectionChannel, ZovWavelengthStart1, DOUBLE)
YREL_AUTOMATION_VALUE(COleDetectionChannel, ZovWavelengthEnd1, DOUBLE)
YREL_AUTOMATION_VALUE(COleDetectionChannel, ZovWavelengthStart2, DOUBLE)
YREL_AUTOMATION_VALUE(COleDetectionChannel, ZovWavelengthEnd2, DOUBLE)
YREL_AUTOMATION_TEXT(COleDetectionChannel, DyeName)
YREL_AUTOMATION_TEXT(COleDetectionChannel, DyeFolder)

YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleIlluminationChannel, COleAndDatabaseCommandTarget, IOleIlluminationChannel)
YREL_AUTOMATION_TEXT(COleIlluminationChannel, Name)
YREL_AUTOMATION_VALUE(COleIlluminationChannel, Wavelength, DOUBLE)
YREL_AUTOMATION_VALUE(COleIlluminationChannel, Power, DOUBLE)
YREL_AUTOMATION_VALUE(COleIlluminationChannel, Acquire, VARIANT_BOOL)
YREL_AUTOMATION_TEXT(COleIlluminationChannel, DetectionChannelName)
YREL_AUTOMATION_VALUE(COleIlluminationChannel, PowerABC1, DOUBLE)
YREL_AUTOMATION_VALUE(COleIlluminationChannel, PowerABC2, DOUBLE)

YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleDataChannel, COleAndDatabaseCommandTarget, IOleDataChannel)
YREL_AUTOMATION_TEXT(COleDataChannel, Name)
YREL_AUTOMATION_VALUE(COleDataChannel, MMFIndex, LONG)
YREL_AUTOMATION_VALUE(COleDataChannel, ColorRef, LONG)
YREL_AUTOMATION_VALUE(COleDataChannel, SampleType, LONG)
YREL_AUTOMATION_VALUE(COleDataChannel, BitsPerSample, LONG)
YREL_AUTOMATION_VALUE(COleDataChannel, Acquire, VARIANT_BOOL)
YREL_AUTOMATION_VALUE(COleDataChannel, RatioType, LONG)
YREL_AUTOMATION_VALUE(COleDataChannel, RatioTrack1, LONG)
YREL_AUTOMATION_VALUE(COleDataChannel, RatioTrack2, LONG)
YREL_AUTOMATION_TEXT(COleDataChannel, RatioChannel1)
YREL_AUTOMATION_TEXT(COleDataChannel, RatioChannel2)
YREL_AUTOMATION_TEXT(COleDataChannel, DyeName)
YREL_AUTOMATION_TEXT(COleDataChannel, DyeFolder)
YREL_AUTOMATION_VALUE(COleDataChannel, UnmixGain, DOUBLE)
YREL_AUTOMATION_VALUE(COleDataChannel, UnmixOffset, DOUBLE)

// The numbered members over the accessors that take the number.
#define YREL_DATA_CHANNEL_NUMBERED(Name, n, Type)                                          \
  STDMETHODIMP COleDataChannel::get_##Name##n(Type* value) {                               \
    return yrel::document::ReturnValue(value, Get##Name(n));                               \
  }                                                                                        \
  STDMETHODIMP COleDataChannel::put_##Name##n(Type value) {                                \
    Set##Name(n, value);                                                                   \
    return S_OK;                                                                           \
  }
YREL_DATA_CHANNEL_NUMBERED(RatioConstant, 1, DOUBLE)
YREL_DATA_CHANNEL_NUMBERED(RatioConstant, 2, DOUBLE)
YREL_DATA_CHANNEL_NUMBERED(RatioConstant, 3, DOUBLE)
YREL_DATA_CHANNEL_NUMBERED(RatioConstant, 4, DOUBLE)
YREL_DATA_CHANNEL_NUMBERED(RatioConstant, 5, DOUBLE)
YREL_DATA_CHANNEL_NUMBERED(RatioConstant, 6, DOUBLE)
YREL_DATA_CHANNEL_NUMBERED(RatioUseFirstImages, 1, VARIANT_BOOL)
YREL_DATA_CHANNEL_NUMBERED(RatioUseFirstImages, 2, VARIANT_BOOL)
YREL_DATA_CHANNEL_NUMBERED(RatioNumberFirstImages, 1, LONG)
YREL_DATA_CHANNEL_NUMBERED(RatioNumberFirstImages, 2, LONG)

YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleBeamSplitter, COleAndDatabaseCommandTarget, IOleBeamSplitter)
YREL_AUTOMATION_TEXT(COleBeamSplitter, IDPotentialFilter)
YREL_AUTOMATION_TEXT(COleBeamSplitter, IDAvailableFilterSet)
YREL_AUTOMATION_TEXT(COleBeamSplitter, Name)
