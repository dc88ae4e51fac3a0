/*
 * Declares the COM interface of a single track: its settings as read-write properties, and its
 * beam splitters and its data, detection and illumination channels as four collections. Each
 * collection is counted, extended by name and shortened by index, and its objects can be looked up
 * by channel, by index or by name. Clients usually arrive here with a pointer from one of the
 * track lookups of IDarvoRecording and go on from here to a channel object. Nothing in these
 * signatures refers back to the recording, so this header can be included by the recording's
 * header without a cycle.
 */
#pragma once
// A track of a recording (coclass DarvoTrack): its scan and bleach
// parameters, its detection, data and illumination channels and beam
// splitters with their objects, the channel switch, the checks against the
// hardware and the detection modes. Object members answer Successful 1
// with the object, or 0; GetTrack answers an id of the object that only the
// automation host's own code turns back into it. The function table
// follows the member order below. DISPIDs and identities are a contract.
#include "interfaces/automation/IDarvoBeamSplitter.h"
#include "interfaces/automation/IDarvoDataChannel.h"
#include "interfaces/automation/IDarvoDetectionChannel.h"
#include "interfaces/automation/IDarvoIlluminationChannel.h"
#include "platform/com/DispatchInterface.h"

// Counts and modes come back in two ways. DetectionChannelCount returns its number as the result,
// but NumberOfActiveChannels, GetDetectionMode and GetLambdaDetectionMode write theirs through the
// first pointer and return success, so a caller that reads only the result takes a flag for the
// number. Some settings span two properties, such as Collimator1 (a string) and Collimator1Value
// (a number), and need two calls. Names bind as firmly as numbers, since late-bound callers
// resolve them by text through GetIDsOfNames: the illumination lookups are called
// IlluminationObjectBy..., while the count, add and remove of that collection start with
// IlluminationChannel.
#define IDARVOTRACK_MEMBERS(M) \
  YREL_DISP_RW(M, 1, Name, BSTR) \
  YREL_DISP_RW(M, 2, TimeBetweenStacks, DOUBLE) \
  YREL_DISP_RW(M, 3, SampleObservationTime, DOUBLE) \
  YREL_DISP_RW(M, 4, SamplingMode, LONG) \
  YREL_DISP_RW(M, 5, SamplingMethod, LONG) \
  YREL_DISP_RW(M, 6, SamplingNumber, LONG) \
  YREL_DISP_RW(M, 7, MultiplexType, LONG) \
  YREL_DISP_RW(M, 8, MultiplexOrder, LONG) \
  YREL_DISP_RW(M, 9, Collimator1, BSTR) \
  YREL_DISP_RW(M, 10, Collimator1Value, LONG) \
  YREL_DISP_RW(M, 11, Collimator2, BSTR) \
  YREL_DISP_RW(M, 12, Collimator2Value, LONG) \
  YREL_DISP_RW(M, 13, Acquire, VARIANT_BOOL) \
  YREL_DISP_RW(M, 14, IsBleachTrack, VARIANT_BOOL) \
  YREL_DISP_RW(M, 15, IsBleachAfterScanNumber, VARIANT_BOOL) \
  YREL_DISP_RW(M, 16, BleachScanNumber, LONG) \
  YREL_DISP_RW(M, 17, TriggerIn, BSTR) \
  YREL_DISP_RW(M, 18, TriggerOut, BSTR) \
  YREL_DISP_RW(M, 19, IsRatioTrack, VARIANT_BOOL) \
  YREL_DISP_RW(M, 20, BleachCount, LONG) \
  YREL_DISP_RW(M, 21, UseBleachParameters, VARIANT_BOOL) \
  M(METHOD, 22, DataChannelCount, (RETVAL LONG * Count)) \
  M(METHOD, 23, DataChannelRemove, (LONG Index, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 24, IlluminationChannelCount, (RETVAL LONG * Count)) \
  M(METHOD, 25, IlluminationChannelRemove, (LONG Index, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 26, DetectionChannelCount, (RETVAL LONG * Count)) \
  M(METHOD, 27, DetectionChannelRemove, (LONG Index, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 28, BeamSplitterCount, (RETVAL LONG * Count)) \
  M(METHOD, 29, BeamSplitterRemove, (LONG Index, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 30, SwitchDetectionChannel, (LONG Channel, SHORT State, LONG Color, LONG BitsPerSample, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 31, BeamSplitterAddNew, (BSTR Name, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 32, DataChannelAddNew, (BSTR Name, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 33, DetectionChannelAddNew, (BSTR Name, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 34, IlluminationChannelAddNew, (BSTR Name, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 35, NumberOfActiveChannels, (LONG * Number, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 36, CheckTrack, (RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 37, CheckBeamSplitters, (SHORT SplitterNT1, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 38, DetectionChannelObjectOfActivatedIndex, (LONG ActiveIndex, SHORT * Successful, RETVAL IDarvoDetectionChannel * *object)) \
  M(METHOD, 39, BeamSplitterObjectByChannel, (LONG Channel, SHORT * Successful, RETVAL IDarvoBeamSplitter * *object)) \
  M(METHOD, 40, BeamSplitterObjectByIndex, (LONG Index, SHORT * Successful, RETVAL IDarvoBeamSplitter * *object)) \
  M(METHOD, 41, BeamSplitterObjectByName, (BSTR Name, SHORT * Successful, RETVAL IDarvoBeamSplitter * *object)) \
  M(METHOD, 42, DataChannelObjectByChannel, (LONG Channel, SHORT * Successful, RETVAL IDarvoDataChannel * *object)) \
  M(METHOD, 43, DataChannelObjectByName, (BSTR Name, SHORT * Successful, RETVAL IDarvoDataChannel * *object)) \
  M(METHOD, 44, DataChannelObjectByIndex, (LONG Index, SHORT * Successful, RETVAL IDarvoDataChannel * *object)) \
  M(METHOD, 45, IlluminationObjectByChannel, (LONG Channel, SHORT * Successful, RETVAL IDarvoIlluminationChannel * *object)) \
  M(METHOD, 46, IlluminationObjectByIndex, (LONG Index, SHORT * Successful, RETVAL IDarvoIlluminationChannel * *object)) \
  M(METHOD, 47, IlluminationObjectByName, (BSTR Name, SHORT * Successful, RETVAL IDarvoIlluminationChannel * *object)) \
  M(METHOD, 48, DetectionChannelObjectByChannel, (LONG Channel, SHORT * Successful, RETVAL IDarvoDetectionChannel * *object)) \
  M(METHOD, 49, DetectionChannelObjectByIndex, (LONG Index, SHORT * Successful, RETVAL IDarvoDetectionChannel * *object)) \
  M(METHOD, 50, DetectionChannelObjectByName, (BSTR Name, SHORT * Successful, RETVAL IDarvoDetectionChannel * *object)) \
  M(METHOD, 52, SetAllPinholeDiameter, (DOUBLE Diameter, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 53, SaveConfigurationSetting, (BSTR ConfigurationName, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 54, LoadConfigurationSetting, (BSTR ConfigurationName, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 55, LoadSaveConfiguration, (RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 56, CheckNDDBeamSplitters, (SHORT SplitterNddNT1, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 57, SetDetectionMode, (LONG Mode, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 58, GetDetectionMode, (LONG * Mode, RETVAL VARIANT_BOOL * Successful)) \
  YREL_DISP_RW(M, 59, ZovCenterWavelength, DOUBLE) \
  M(METHOD, 60, GetZovMinCenterWavelength, (RETVAL DOUBLE * Wavelength)) \
  M(METHOD, 61, GetZovMaxCenterWavelength, (RETVAL DOUBLE * Wavelength)) \
  M(METHOD, 62, SwitchDetectionChannelNoColor, (LONG Channel, SHORT State, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 63, CheckZOVWavelengthRange, (RETVAL VARIANT_BOOL * Successful)) \
  YREL_DISP_RW(M, 64, IsLambdaTrack, VARIANT_BOOL) \
  M(METHOD, 65, SetLambdaDetectionMode, (LONG Mode, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 66, GetLambdaDetectionMode, (LONG * Mode, RETVAL VARIANT_BOOL * Successful)) \
  YREL_DISP_RW(M, 67, CondensorFrontlens, BSTR) \
  YREL_DISP_RW(M, 68, CondensorFrontlensUse, VARIANT_BOOL) \
  YREL_DISP_RW(M, 69, FieldStop, BSTR) \
  YREL_DISP_RW(M, 70, FieldStopValue, DOUBLE) \
  YREL_DISP_RW(M, 71, CondensorAperture, BSTR) \
  YREL_DISP_RW(M, 72, CondensorApertureValue, DOUBLE) \
  YREL_DISP_RW(M, 73, CondensorRevolver, BSTR) \
  YREL_DISP_RW(M, 74, CondensorFilter, BSTR) \
  YREL_DISP_RW(M, 75, TransmissionFilter1, BSTR) \
  YREL_DISP_RW(M, 76, TransmissionFilter1Attenuation, DOUBLE) \
  YREL_DISP_RW(M, 77, TransmissionFilter2, BSTR) \
  YREL_DISP_RW(M, 78, TransmissionFilter2Attenuation, DOUBLE) \
  YREL_DISP_RW(M, 79, EnableBleachRepeat, VARIANT_BOOL) \
  YREL_DISP_RW(M, 80, BleachRepeat, LONG) \
  YREL_DISP_RW(M, 81, EnableSpotBleachPosition, VARIANT_BOOL) \
  YREL_DISP_RW(M, 82, SpotBleachPositionX, DOUBLE) \
  YREL_DISP_RW(M, 83, SpotBleachPositionY, DOUBLE) \
  YREL_DISP_RW(M, 84, BleachPositionZ, DOUBLE) \
  YREL_DISP_RW(M, 85, TubeLensRevolver, BSTR) \
  YREL_DISP_RW(M, 86, TubeLensPosition, BSTR) \
  M(METHOD, 100, GetTrack, (RETVAL LONG * Handle))
// Slots come from the order of the rows and not from the DISPIDs, so the jumps in numbering from
// 50 to 52 and from 86 to 100 leave no hole in the function table. DetectionChannelObjectByName,
// with DISPID 50, has slot 77: seven IDispatch functions, 21 properties of two slots each, then 28
// methods before it. SetAllPinholeDiameter, with DISPID 52, follows directly in slot 78. Putting a
// new row into such a gap would shift everything after it for compiled clients, even though
// scripts that call by DISPID would notice nothing.
YREL_DUAL_INTERFACE(IDarvoTrack, IDispatch, IDARVOTRACK_MEMBERS, 0xF2A75690, 0xA184, 0x11D3, 0xA6, 0x4E, 0x00, 0x10,
                    0x4B, 0x4C, 0x7E, 0xAF);
// The class id, one above the interface id in its first field (F2A75691 against F2A75690).
// Registration entries and clients hold this value in their own copies, so changing it here would
// leave them asking for a class that no longer answers under that id. Both constants have to stay
// distinct, because COM looks up classes and interfaces separately and a call given the wrong one
// fails only when it runs.
DEFINE_GUID(CLSID_DarvoTrack, 0xF2A75691, 0xA184, 0x11D3, 0xA6, 0x4E, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
