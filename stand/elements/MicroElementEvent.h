#pragma once
// The element events one stand object raises for the others, and the
// eighteen per-mode stand settings that guard the elements' puts. Element
// event values are VARIANTs; booleans travel as VT_I4 0 or 1.
namespace stativo {

enum MicroElementEvent : LONG {
  eMicroEventHALLampOn = 0,                 // VT_I4
  eMicroEventHALLampRemote = 1,             // VT_I4
  eMicroEventHALLamp3200K = 2,              // VT_I4
  eMicroEventHALLampIntensityPercent = 3,   // VT_R8, percent
  eMicroEventHBOLampIntensityPercent = 4,   // VT_R8, percent
  eMicroEventHBOLampActiveLevel = 5,        // VT_I4
  eMicroEventTransLightFilter = 6,          // VT_R8, transmission in percent
  eMicroEventTransLightFieldStop = 7,       // VT_R8, opening in percent
  eMicroEventCondensorAperture = 8,         // VT_R8, servo position
  eMicroEventCondensorFrontLens = 9,        // VT_I4, front lens in
  eMicroEventCondensorFilter = 10,          // VT_BSTR, filter name
  eMicroEventObjective = 11,                // VT_BSTR
  eMicroEventReflectorTurret = 12,          // VT_BSTR
  eMicroEventRefLightShutter = 13,          // VT_I4
  eMicroEventRefLightAperture = 14,         // VT_R8
  eMicroEventTubeLens = 15,                 // VT_BSTR
  eMicroEventNDD1Filter = 16,               // VT_BSTR
  eMicroEventTPmtShutter = 17,              // VT_I4
  eMicroEventMicroscopeMode = 18,           // VT_I4, MicroscopeMode
};

// The settings in the settings object's order (GetHALLightLampOn to GetTPmtShutter).
enum class MicroSetting {
  HALLightLampOn,
  HALLightLamp3200K,
  HALLightLampRemote,
  HALLightLampIntensityPercent,
  HBOLightLampActiveLevel,
  HBOLightLampIntensityPercent,
  TransLightFilter,
  TransLightFieldStop,
  CondensorAperture,
  CondensorFrontLens,
  CondensorFilter,
  ObjectiveRevolver,
  ReflectorTurret,
  RefLightShutter,
  RefLightAperture,
  TubeLens,
  NDD1Filter,
  TPmtShutter,
};

}  // namespace stativo
