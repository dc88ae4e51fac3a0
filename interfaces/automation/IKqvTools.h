#pragma once
// The tool functions as an automation object (coclass Kqv7Tools, handed
// out by IKqv::Tools only): names, registry store, stored configurations,
// the scan-end wait, the small tools and the messages. Flags are
// VARIANT_BOOL; 82 members after the seven of IDispatch. DISPIDs (38, 44
// and 53 unused), names and slot order are a contract.
#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/automation/IDarvoTrack.h"
#include "platform/com/DispatchInterface.h"
#include "platform/com/TypeHelp.h"

// Two members share their names with registry functions whose macros would
// rename them; the names stay the interface's own here.
#pragma push_macro("RegCreateKey")
#pragma push_macro("RegDeleteKey")
#undef RegCreateKey
#undef RegDeleteKey

// The kinds of DisplayMessage.
enum _MessageType : LONG { eTypeInfo = 0, eTypeError = 1, eTypeYesNo = 2, eTypeOkCancel = 3 };

#define IKQVTOOLS_MEMBERS(M)                                                                                   \
  YREL_DISP_RW(M, 1, AutoChannelColor, SHORT)                                                                  \
  YREL_DISP_RW(M, 2, FastTrackSwitch, SHORT)                                                                   \
  M(METHOD, 3, UserPath, (RETVAL BSTR * path))                                                                 \
  M(METHOD, 4, MsgBeep, (SHORT Type))                                                                          \
  M(METHOD, 5, MakeFilterSetName, (LONG channel, RETVAL BSTR * name))                                          \
  M(METHOD, 6, MakeMonitorFilterSetName, (LONG channel, RETVAL BSTR * name))                                   \
  M(METHOD, 7, MakePmtName, (LONG channel, RETVAL BSTR * name))                                                \
  M(METHOD, 8, MakePinholeName, (LONG channel, RETVAL BSTR * name))                                            \
  M(METHOD, 9, MakeAmplifierName, (LONG channel, RETVAL BSTR * name))                                          \
  M(METHOD, 10, MakeIntegratorName, (LONG channel, RETVAL BSTR * name))                                        \
  M(METHOD, 11, MakeBeamSplitterName, (LONG channel, RETVAL BSTR * name))                                      \
  M(METHOD, 12, MakeChannelName, (LONG channel, RETVAL BSTR * name))                                           \
  M(METHOD, 13, MakeScanModeName, (LONG Mode, RETVAL BSTR * name))                                             \
  M(METHOD, 14, MakeSpecialScanModeName, (LONG Mode, RETVAL BSTR * name))                                      \
  M(METHOD, 15, ResetRecordData, (RETVAL VARIANT_BOOL * done))                                                 \
  M(METHOD, 16, CheckRecordData, (RETVAL VARIANT_BOOL * done))                                                 \
  M(METHOD, 17, MakeIlluminationChannelName, (LONG channel, RETVAL BSTR * name))                               \
  M(METHOD, 18, RegCreateKey, (BSTR SubKey, RETVAL VARIANT_BOOL * done))                                       \
  M(METHOD, 19, RegExistKey, (BSTR SubKey, RETVAL VARIANT_BOOL * exists))                                      \
  M(METHOD, 20, RegCountSubKeys, (BSTR SubKey, RETVAL LONG * count))                                           \
  M(METHOD, 21, RegSubkeyName, (LONG Index, BSTR SubKey, RETVAL BSTR * name))                                  \
  M(METHOD, 22, RegDeleteKey, (BSTR SubKey, RETVAL VARIANT_BOOL * done))                                       \
  M(METHOD, 23, SaveConfigurationSetting, (IDarvoTrack * track, BSTR ConfigurationName, RETVAL VARIANT_BOOL * done)) \
  M(METHOD, 24, LoadConfigurationSetting, (IDarvoTrack * track, BSTR ConfigurationName, RETVAL VARIANT_BOOL * done)) \
  M(METHOD, 25, ConvertSeconds,                                                                                \
    (DOUBLE SecondsIn, SHORT * Hours, SHORT * Minutes, SHORT * Seconds, SHORT * MilliSeconds, SHORT * MicroSeconds)) \
  M(METHOD, 26, SaveMarkerSetting, (IDarvoRecording * Recording, BSTR SettingName, RETVAL VARIANT_BOOL * done)) \
  M(METHOD, 27, LoadMarkerSetting, (IDarvoRecording * Recording, BSTR SettingName, RETVAL VARIANT_BOOL * done)) \
  M(METHOD, 28, LoadTimerSetting, (IDarvoRecording * Recording, BSTR SettingName, RETVAL VARIANT_BOOL * done))  \
  M(METHOD, 29, SaveTimerSetting, (IDarvoRecording * Recording, BSTR SettingName, RETVAL VARIANT_BOOL * done))  \
  M(METHOD, 30, GetSettingKey, (RETVAL BSTR * key))                                                            \
  M(METHOD, 31, GetMacroButtonKey, (RETVAL BSTR * key))                                                        \
  M(METHOD, 32, GetDisplayKey, (RETVAL BSTR * key))                                                            \
  M(METHOD, 33, GetWindowPositionKey, (RETVAL BSTR * key))                                                     \
  M(METHOD, 34, MacroButtonDelete, (LONG Index, RETVAL VARIANT_BOOL * done))                                   \
  M(METHOD, 35, GetTimerKey, (RETVAL BSTR * key))                                                              \
  M(METHOD, 36, GetMarkerKey, (RETVAL BSTR * key))                                                             \
  M(PROPGET, 54, RegStringValue, (BSTR SubKey, BSTR ValueName, RETVAL BSTR * value))                           \
  M(PROPPUT, 54, RegStringValue, (BSTR SubKey, BSTR ValueName, BSTR value))                                    \
  M(PROPGET, 55, RegLongValue, (BSTR SubKey, BSTR ValueName, RETVAL LONG * value))                             \
  M(PROPPUT, 55, RegLongValue, (BSTR SubKey, BSTR ValueName, LONG value))                                      \
  M(PROPGET, 56, RegDoubleValue, (BSTR SubKey, BSTR ValueName, RETVAL DOUBLE * value))                         \
  M(PROPPUT, 56, RegDoubleValue, (BSTR SubKey, BSTR ValueName, DOUBLE value))                                  \
  M(PROPGET, 57, MacroButtonCaption, (LONG Index, RETVAL BSTR * value))                                        \
  M(PROPPUT, 57, MacroButtonCaption, (LONG Index, BSTR value))                                                 \
  M(PROPGET, 58, MacroButtonPath, (LONG Index, RETVAL BSTR * value))                                           \
  M(PROPPUT, 58, MacroButtonPath, (LONG Index, BSTR value))                                                    \
  M(PROPGET, 59, MacroButtonName, (LONG Index, RETVAL BSTR * value))                                           \
  M(PROPPUT, 59, MacroButtonName, (LONG Index, BSTR value))                                                    \
  M(METHOD, 37, ColorFromWavelength, (LONG WaveLength, RETVAL ULONG * colour))                                 \
  M(METHOD, 39, WaitForScanEnd, (SHORT WithStop, LONG lTimeInSec, RETVAL VARIANT_BOOL * ended))                \
  M(METHOD, 40, CalculateOptimalPinholes, ())                                                                  \
  M(METHOD, 41, GetRecordConfigurationKey, (RETVAL BSTR * key))                                                \
  M(METHOD, 42, SaveRecording, (BSTR SaveName, RETVAL VARIANT_BOOL * done))                                    \
  M(METHOD, 43, LoadRecording, (BSTR SaveName, RETVAL VARIANT_BOOL * done))                                    \
  M(METHOD, 45, DeleteTimerSetting, (BSTR ConfigName, RETVAL VARIANT_BOOL * done))                             \
  M(METHOD, 46, DeleteMarkerSetting, (BSTR ConfigName, RETVAL VARIANT_BOOL * done))                            \
  M(METHOD, 47, GetBleachConfigurationKey, (RETVAL BSTR * key))                                                \
  M(METHOD, 48, LoadBleachSetting, (BSTR SaveName, RETVAL VARIANT_BOOL * done))                                \
  M(METHOD, 49, SaveBleachSetting, (BSTR SaveName, RETVAL VARIANT_BOOL * done))                                \
  M(METHOD, 50, DeleteBleachSetting, (BSTR SaveName, RETVAL VARIANT_BOOL * done))                              \
  M(METHOD, 51, LoadDefaultConfiguration, (RETVAL VARIANT_BOOL * done))                                        \
  M(METHOD, 52, IsFileExist, (BSTR FileName, SHORT Mode, RETVAL VARIANT_BOOL * exists))                        \
  M(METHOD, 60, DisplayMessage, (LONG MessageType, BSTR Message, RETVAL LONG * answer))                        \
  M(METHOD, 61, LoadHardwareBootMode, (LONG * pBootMode, RETVAL VARIANT_BOOL * done))                          \
  M(METHOD, 62, SaveHardwareBootMode, (LONG BootMode, RETVAL VARIANT_BOOL * done))                             \
  M(METHOD, 63, GetSavedTimerSettingNumber, (RETVAL LONG * count))                                             \
  M(METHOD, 64, GetSavedTimerSettingName, (LONG Index, RETVAL BSTR * name))                                    \
  M(METHOD, 65, GetSavedMarkerSettingNumber, (RETVAL LONG * count))                                            \
  M(METHOD, 66, GetSavedMarkerSettingName, (LONG Index, RETVAL BSTR * name))                                   \
  M(METHOD, 67, GetSavedBleachSettingNumber, (RETVAL LONG * count))                                            \
  M(METHOD, 68, GetSavedBleachSettingName, (LONG Index, RETVAL BSTR * name))                                   \
  M(METHOD, 69, ShowTubusSliderDialog, (LONG Position, RETVAL VARIANT_BOOL * done))                            \
  M(METHOD, 70, GetMicroscopeConfigButtonKey, (RETVAL BSTR * key))                                             \
  M(PROPGET, 71, MicroscopeConfigButtonCaption, (LONG Index, RETVAL BSTR * value))                             \
  M(PROPPUT, 71, MicroscopeConfigButtonCaption, (LONG Index, BSTR value))                                      \
  M(PROPGET, 72, MicroscopeConfigButtonName, (LONG Index, RETVAL BSTR * value))                                \
  M(PROPPUT, 72, MicroscopeConfigButtonName, (LONG Index, BSTR value))                                         \
  M(METHOD, 73, MicroscopeConfigButtonDelete, (LONG Index, RETVAL VARIANT_BOOL * done))                        \
  M(METHOD, 74, MakeRatioChannelName, (LONG channel, RETVAL BSTR * name))                                      \
  M(METHOD, 75, LockBeampath, (VARIANT_BOOL val))
YREL_DUAL_INTERFACE(IKqvTools, IDispatch, IKQVTOOLS_MEMBERS, 0xC12CDA30, 0x9CBA, 0x11D3, 0xA6, 0x49, 0x00, 0x10, 0x4B,
                    0x4C, 0x7E, 0xAF);

// The help strings an object browser shows for the interface and its two options.
template <>
struct yrel::com::DispatchHelpOf<IKqvTools> {
  static const InterfaceHelp* Get() {
    static constexpr MemberHelp members[] = {
        {1, "Not supported."},
        {2, "Use the same settings(EF,PTM,...) for all tracks."},
    };
    static constexpr InterfaceHelp help{"This is the Kqv7Tools object.", members};
    return &help;
  }
};

#pragma pop_macro("RegDeleteKey")
#pragma pop_macro("RegCreateKey")
