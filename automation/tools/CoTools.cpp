/*
 * Offers the tool functions to macros over COM: option switches, names and registry keys, stored
 * settings, registry values and message boxes. The bodies run as lambdas inside KqvMember. Some
 * call static CTools functions, which need no attached root; others go through tools_, which
 * Attach takes from the root and Disconnect clears, and they test it first because it can be null.
 * Track and recording arguments arrive as interfaces and are mapped back by handle to the wrappers
 * that the tool functions work on.
 */
#include "automation/tools/CoTools.h"

#include "automation/core/HostMessages.h"
#include "automation/core/KqvMember.h"
#include "automation/core/KqvModuleState.h"
#include "automation/core/KqvServices.h"
#include "automation/core/RecorderOutput.h"
#include "automation/data/CoDarvoRecording.h"
#include "automation/data/CoDarvoTrack.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/tools/ProgramOptions.h"
#include "automation/tools/Tools.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

namespace {

// The macro line written for a reset, spelled as a macro would call it.
constexpr const char kResetLine[] = "Kqv7.Tools.ResetRecordData";

// Gets from an interface to the wrapper behind it: the interface gives a handle, and FromHandle
// finds the object for it. The result is null for a null track, a failed call or an unknown
// handle. The wrapper is reached through that object and is not the caller's to delete.
CDarvoTrack* TrackOf(IDarvoTrack* track) {
  LONG id = 0;
  if (!track || FAILED(track->GetTrack(&id))) return nullptr;
  CoDarvoTrack* object = CoDarvoTrack::FromHandle(id);
  return object ? &object->GetTrackWrapper() : nullptr;
}

// The same way for recordings; callers answer S_FALSE when it gives null.
CDarvoRecording* RecordingOf(IDarvoRecording* recording) {
  LONG id = 0;
  if (!recording || FAILED(recording->GetRecording(&id))) return nullptr;
  CoDarvoRecording* object = CoDarvoRecording::FromHandle(id);
  return object ? &object->GetRecordingWrapper() : nullptr;
}

// Looked up anew for each call and not kept, so a null answer means that the services or their
// options are absent at this moment.
CProgramOptions* ProgramOptions() {
  CKqvServices* services = KqvServices();
  return services ? services->GetProgramOptions() : nullptr;
}

// Guards the registry members: with an empty key path they answer FALSE, 0 or an empty text, or
// write nothing, without calling the registry function.
bool HasPath(BSTR key) { return !KqvText(key).IsEmpty(); }

}  // namespace

void CoTools::Initialize() {
  CKqvInterface::Initialize();
  m_strInterfaceClass = "CoTools";
  root_ = nullptr;
  tools_ = nullptr;
}

CoTools::~CoTools() { CoTools::Disconnect(); }

// After this the members that need tools_ take their null branch, while those built on static
// CTools functions go on working.
void CoTools::Disconnect() {
  root_ = nullptr;
  tools_ = nullptr;
}

BOOL CoTools::Attach(CDarvoSite* root) {
  // A root without tool functions is refused before anything is stored, so root_ and tools_ are
  // set together or not at all.
  if (!root || !root->GetToolFunctions()) return FALSE;
  root_ = root;
  tools_ = root->GetToolFunctions();
  return TRUE;
}

IKqvTools* CoTools::Create(CDarvoSite* root) {
  CComObject<CoTools>* object = nullptr;
  if (FAILED(CComObject<CoTools>::CreateInstance(&object)) || !object) return nullptr;
  // Taken before Attach, so that Release on the failure path destroys the object; on success it is
  // the caller's reference.
  object->AddRef();
  if (!object->Attach(root)) {
    object->Release();
    return nullptr;
  }
  return object;
}

// ---- program options ------------------------------------------------------------------

STDMETHODIMP CoTools::get_AutoChannelColor(SHORT* value) {
  // The lambda writes through value without a test of its own; the out pointer is handed to
  // KqvMember as the last argument, and the other members with such pointers follow the same
  // pattern.
  return KqvMember(IID_IKqvTools, [&]() -> HRESULT {
    *value = 0;
    CProgramOptions* options = ProgramOptions();
    // Without program options the caller gets S_FALSE, a success code, together with the 0 written
    // above.
    if (!options) return S_FALSE;
    *value = static_cast<SHORT>(options->GetAutoColor());
    return S_OK;
  }, value);
}

STDMETHODIMP CoTools::put_AutoChannelColor(SHORT value) {
  return KqvMember(IID_IKqvTools, [&]() -> HRESULT {
    CProgramOptions* options = ProgramOptions();
    if (!options) return S_FALSE;
    // Any non-zero value is stored as 1, so VARIANT_TRUE (-1) and 1 mean the same.
    options->SetAutoColor(value ? 1 : 0);
    return S_OK;
  });
}

STDMETHODIMP CoTools::get_FastTrackSwitch(SHORT* value) {
  return KqvMember(IID_IKqvTools, [&]() -> HRESULT {
    *value = 0;
    CProgramOptions* options = ProgramOptions();
    if (!options) return S_FALSE;
    *value = static_cast<SHORT>(options->GetFastTrackSwitch());
    return S_OK;
  }, value);
}

STDMETHODIMP CoTools::put_FastTrackSwitch(SHORT value) {
  return KqvMember(IID_IKqvTools, [&]() -> HRESULT {
    CProgramOptions* options = ProgramOptions();
    if (!options) return S_FALSE;
    // The question is asked only when switching on with a root attached; switching off overwrites
    // nothing and goes straight through.
    if (value && root_) {
      CDarvoRecording& recording = root_->GetCurrentRecording();
      // Ratio and bleach tracks do not count: 5 tracks with 1 ratio and 1 bleach track leave 3
      // normal ones, so the user is asked, while 3 tracks with the same two leave 1 and no
      // question comes.
      const LONG normal =
          recording.GetTrackCount() - recording.GetRatioTrackCount() - recording.GetBleachTrackCount();
      // Declining leaves the option and the tracks unchanged, and still answers S_OK, so the
      // caller has to read the property back to learn the outcome.
      if (normal > 1 && AskYesNoQuestion("Several settings will be overwritten.\nContinue?") != IDYES) return S_OK;
    }
    // The option is stored before it is applied, so ApplyFastTrackSwitch already finds the new
    // value. Switching off stores the option and applies nothing.
    options->SetFastTrackSwitch(value ? 1 : 0);
    if (value && tools_) tools_->ApplyFastTrackSwitch();
    return S_OK;
  });
}

// ---- names and keys -------------------------------------------------------------------

#define KQV_COTOOLS_NAME_(member, call)                                                   \
  STDMETHODIMP CoTools::member(LONG channel, BSTR* name) {                                \
    return KqvMember(IID_IKqvTools, [&] {                                                 \
      *name = nullptr;                                                                    \
      return KqvPutString(name, call);                                                    \
    }, name);                                                                             \
  }
// These lines make one member each, differing in the CTools call that builds the text. All but one
// of the calls are static; the illumination channel's name needs tools_ and is an empty text
// without it.
KQV_COTOOLS_NAME_(MakeFilterSetName, CTools::MakeFilterSetName(channel))
KQV_COTOOLS_NAME_(MakeMonitorFilterSetName, CTools::MakeMonitorFilterSetName(channel))
KQV_COTOOLS_NAME_(MakePmtName, CTools::MakePmtName(channel))
KQV_COTOOLS_NAME_(MakePinholeName, CTools::MakePinholeName(channel))
KQV_COTOOLS_NAME_(MakeAmplifierName, CTools::MakeAmplifierName(channel))
KQV_COTOOLS_NAME_(MakeIntegratorName, CTools::MakeIntegratorName(channel))
KQV_COTOOLS_NAME_(MakeBeamSplitterName, CTools::MakeBeamSplitterName(channel))
KQV_COTOOLS_NAME_(MakeChannelName, CTools::MakeChannelName(channel))
KQV_COTOOLS_NAME_(MakeScanModeName, CTools::MakeScanModeName(channel))
KQV_COTOOLS_NAME_(MakeSpecialScanModeName, CTools::MakeSpecialScanModeName(channel))
KQV_COTOOLS_NAME_(MakeRatioChannelName, CTools::MakeRatioChannelName(channel))
KQV_COTOOLS_NAME_(MakeIlluminationChannelName, tools_ ? tools_->MakeIlluminationChannelName(channel) : CString())
KQV_COTOOLS_NAME_(get_MacroButtonCaption, CTools::GetMacroButtonCaption(channel))
KQV_COTOOLS_NAME_(get_MacroButtonPath, CTools::GetMacroButtonPath(channel))
KQV_COTOOLS_NAME_(get_MacroButtonName, CTools::GetMacroButtonName(channel))
KQV_COTOOLS_NAME_(get_MicroscopeConfigButtonCaption, CTools::GetMicroscopeConfigButtonCaption(channel))
KQV_COTOOLS_NAME_(get_MicroscopeConfigButtonName, CTools::GetMicroscopeConfigButtonName(channel))

// The saved settings' names answer S_OK also when their text cannot be
// made; the name is then null.
#define KQV_COTOOLS_SAVED_NAME_(member, call)                                             \
  STDMETHODIMP CoTools::member(LONG index, BSTR* name) {                                  \
    return KqvMember(IID_IKqvTools, [&] {                                                 \
      KqvPutString(name, call);                                                           \
      return S_OK;                                                                        \
    }, name);                                                                             \
  }
KQV_COTOOLS_SAVED_NAME_(GetSavedTimerSettingName, CTools::GetSavedTimerSettingName(index))
KQV_COTOOLS_SAVED_NAME_(GetSavedMarkerSettingName, CTools::GetSavedMarkerSettingName(index))
KQV_COTOOLS_SAVED_NAME_(GetSavedBleachSettingName, CTools::GetSavedBleachSettingName(index))

#define KQV_COTOOLS_KEY_(member, call)                                                    \
  STDMETHODIMP CoTools::member(BSTR* key) {                                               \
    return KqvMember(IID_IKqvTools, [&] {                                                 \
      *key = nullptr;                                                                     \
      return KqvPutString(key, call);                                                     \
    }, key);                                                                              \
  }
KQV_COTOOLS_KEY_(UserPath, CTools::GetUserPath())
KQV_COTOOLS_KEY_(GetSettingKey, CTools::GetSettingKey())
KQV_COTOOLS_KEY_(GetMacroButtonKey, CTools::GetMacroButtonKey())
KQV_COTOOLS_KEY_(GetDisplayKey, CTools::GetDisplayKey())
KQV_COTOOLS_KEY_(GetWindowPositionKey, CTools::GetWindowPositionKey())
KQV_COTOOLS_KEY_(GetTimerKey, CTools::GetTimerKey())
KQV_COTOOLS_KEY_(GetMarkerKey, CTools::GetMarkerKey())
KQV_COTOOLS_KEY_(GetRecordConfigurationKey, CTools::GetRecordConfigurationKey())
KQV_COTOOLS_KEY_(GetBleachConfigurationKey, CTools::GetBleachConfigurationKey())
KQV_COTOOLS_KEY_(GetMicroscopeConfigButtonKey, CTools::GetMicroscopeConfigButtonKey())

#define KQV_COTOOLS_PUT_TEXT_(member, call)                                               \
  STDMETHODIMP CoTools::member(LONG index, BSTR value) {                                  \
    return KqvMember(IID_IKqvTools, [&] {                                                 \
      call(index, KqvText(value));                                                        \
      return S_OK;                                                                        \
    });                                                                                   \
  }
KQV_COTOOLS_PUT_TEXT_(put_MacroButtonCaption, CTools::SetMacroButtonCaption)
KQV_COTOOLS_PUT_TEXT_(put_MacroButtonPath, CTools::SetMacroButtonPath)
KQV_COTOOLS_PUT_TEXT_(put_MacroButtonName, CTools::SetMacroButtonName)
KQV_COTOOLS_PUT_TEXT_(put_MicroscopeConfigButtonCaption, CTools::SetMicroscopeConfigButtonCaption)
KQV_COTOOLS_PUT_TEXT_(put_MicroscopeConfigButtonName, CTools::SetMicroscopeConfigButtonName)

STDMETHODIMP CoTools::MacroButtonDelete(LONG index, VARIANT_BOOL* done) {
  // The button functions are static, so deleting works without an attached root; the flag tells
  // whether it was done.
  return KqvMember(IID_IKqvTools, [&] { return KqvPutBool(done, CTools::MacroButtonDelete(index)); }, done);
}

STDMETHODIMP CoTools::MicroscopeConfigButtonDelete(LONG index, VARIANT_BOOL* done) {
  return KqvMember(IID_IKqvTools, [&] { return KqvPutBool(done, CTools::MicroscopeConfigButtonDelete(index)); }, done);
}

STDMETHODIMP CoTools::MsgBeep(SHORT type) {
  // The SHORT is widened with its sign, so -1 becomes 0xFFFFFFFF, the value by which MessageBeep
  // gives the simple beep; a direct cast through an unsigned short would make it 0xFFFF.
  return KqvMember(IID_IKqvTools, [&] {
    ::MessageBeep(static_cast<UINT>(static_cast<LONG>(type)));
    return S_OK;
  });
}

// ---- the recording ------------------------------------------------------------------------

STDMETHODIMP CoTools::ResetRecordData(VARIANT_BOOL* done) {
  return KqvMember(IID_IKqvTools, [&] {
    *done = VARIANT_FALSE;
    CKqvServices* services = KqvServices();
    // The line is written before the reset and whatever its outcome, also when tools_ is null.
    // RecordUnmerged is used here in place of the property recording that the options use.
    if (CRecorderOutput* recorder = services ? services->GetRecorderOutput() : nullptr)
      recorder->RecordUnmerged(kResetLine);
    return KqvPutBool(done, tools_ && tools_->ResetRecordData());
  }, done);
}

STDMETHODIMP CoTools::CheckRecordData(VARIANT_BOOL* done) {
  return KqvMember(IID_IKqvTools, [&] {
    *done = VARIANT_FALSE;
    // The && keeps a null tools_ from being used and turns it into FALSE.
    return KqvPutBool(done, tools_ && tools_->CheckRecordData());
  }, done);
}

STDMETHODIMP CoTools::LoadDefaultConfiguration(VARIANT_BOOL* done) {
  return KqvMember(IID_IKqvTools, [&] {
    *done = VARIANT_FALSE;
    // Without tool functions the answer is S_OK with FALSE, so the flag has to be looked at and
    // not just the HRESULT.
    if (!tools_) return S_OK;
    // The reset comes first so that the defaults are loaded onto reset data. Its own result is not
    // used; the flag reports the loading alone. Going through tools_ directly also means that no
    // reset line is recorded.
    tools_->ResetRecordData();
    return KqvPutBool(done, tools_->LoadDefaultConfiguration());
  }, done);
}

STDMETHODIMP CoTools::CalculateOptimalPinholes() {
  return KqvMember(IID_IKqvTools, [&] {
    // There is no flag here: a caller gets S_OK whether or not tool functions were there to do the
    // work.
    if (tools_) tools_->CalculateOptimalPinholes();
    return S_OK;
  });
}

STDMETHODIMP CoTools::WaitForScanEnd(SHORT withStop, LONG seconds, VARIANT_BOOL* ended) {
  return KqvMember(IID_IKqvTools, [&] {
    *ended = VARIANT_FALSE;
    // Without tool functions there is no scan to wait for, so the answer is TRUE, the reverse of
    // the other members. Any non-zero withStop asks for a stop.
    return KqvPutBool(ended, !tools_ || tools_->WaitForScanEnd(withStop != 0, seconds));
  }, ended);
}

STDMETHODIMP CoTools::LockBeampath(VARIANT_BOOL lock) {
  return KqvMember(IID_IKqvTools, [&] {
    // VARIANT_TRUE is -1, so the comparison with 0 makes a proper bool of it.
    if (tools_) tools_->LockBeampath(lock != 0);
    return S_OK;
  });
}

// ---- stored configurations --------------------------------------------------------------

STDMETHODIMP CoTools::SaveConfigurationSetting(IDarvoTrack* track, BSTR name, VARIANT_BOOL* done) {
  return KqvMember(IID_IKqvTools, [&]() -> HRESULT {
    *done = VARIANT_FALSE;
    CDarvoTrack* wrapper = TrackOf(track);
    // A track that cannot be mapped to a wrapper gives S_FALSE, which SUCCEEDED accepts; the flag
    // was set to FALSE before.
    if (!wrapper || !tools_) return S_FALSE;
    return KqvPutBool(done, tools_->SaveConfigurationSetting(wrapper, KqvText(name)));
  }, done);
}

// Answers S_FALSE on every call, also after a successful load.
STDMETHODIMP CoTools::LoadConfigurationSetting(IDarvoTrack* track, BSTR name, VARIANT_BOOL* done) {
  // As the code is the same for success and failure, a caller can tell them apart by the flag
  // alone.
  return KqvMember(IID_IKqvTools, [&]() -> HRESULT {
    *done = VARIANT_FALSE;
    CDarvoTrack* wrapper = TrackOf(track);
    if (wrapper && tools_) KqvPutBool(done, tools_->LoadConfigurationSetting(wrapper, KqvText(name)));
    return S_FALSE;
  }, done);
}

// The member's name serves twice, for the COM method and for the function of the same name on
// tools_, so the two must be spelled alike. A recording without a wrapper gives S_FALSE and FALSE.
#define KQV_COTOOLS_RECORDING_(member)                                                       \
  STDMETHODIMP CoTools::member(IDarvoRecording* recording, BSTR name, VARIANT_BOOL* done) {  \
    return KqvMember(IID_IKqvTools, [&]() -> HRESULT {                                       \
      *done = VARIANT_FALSE;                                                                 \
      CDarvoRecording* wrapper = RecordingOf(recording);                                     \
      if (!wrapper || !tools_) return S_FALSE;                                               \
      return KqvPutBool(done, tools_->member(wrapper, KqvText(name)));                       \
    }, done);                                                                                \
  }
// Saving and loading share one form, because the recording is handed over as a wrapper pointer in
// both directions.
KQV_COTOOLS_RECORDING_(SaveMarkerSetting)
KQV_COTOOLS_RECORDING_(LoadMarkerSetting)
KQV_COTOOLS_RECORDING_(SaveTimerSetting)
KQV_COTOOLS_RECORDING_(LoadTimerSetting)

#define KQV_COTOOLS_BY_NAME_(member)                                                         \
  STDMETHODIMP CoTools::member(BSTR name, VARIANT_BOOL* done) {                              \
    return KqvMember(IID_IKqvTools, [&] {                                                    \
      *done = VARIANT_FALSE;                                                                 \
      return KqvPutBool(done, tools_ && tools_->member(KqvText(name)));                      \
    }, done);                                                                                \
  }
KQV_COTOOLS_BY_NAME_(SaveRecording)
KQV_COTOOLS_BY_NAME_(LoadRecording)
KQV_COTOOLS_BY_NAME_(DeleteTimerSetting)
KQV_COTOOLS_BY_NAME_(DeleteMarkerSetting)
KQV_COTOOLS_BY_NAME_(LoadBleachSetting)
KQV_COTOOLS_BY_NAME_(SaveBleachSetting)
KQV_COTOOLS_BY_NAME_(DeleteBleachSetting)

#define KQV_COTOOLS_COUNT_(member)                                                           \
  STDMETHODIMP CoTools::member(LONG* count) {                                                \
    return KqvMember(IID_IKqvTools, [&] {                                                    \
      *count = CTools::member();                                                             \
      return S_OK;                                                                           \
    }, count);                                                                               \
  }
KQV_COTOOLS_COUNT_(GetSavedTimerSettingNumber)
KQV_COTOOLS_COUNT_(GetSavedMarkerSettingNumber)
KQV_COTOOLS_COUNT_(GetSavedBleachSettingNumber)

// ---- the registry store ---------------------------------------------------------------------

#pragma push_macro("RegCreateKey")
#undef RegCreateKey
STDMETHODIMP CoTools::RegCreateKey(BSTR key, VARIANT_BOOL* done) {
  // The Windows headers define RegCreateKey as a macro, so it is lifted around this definition to
  // keep the COM member's own name. The CTools function is therefore called by its A name, which
  // is what the macro turns the plain name into in an ANSI build.
  return KqvMember(IID_IKqvTools, [&] { return KqvPutBool(done, HasPath(key) && CTools::RegCreateKeyA(KqvText(key))); },
                   done);
}
#pragma pop_macro("RegCreateKey")

STDMETHODIMP CoTools::RegExistKey(BSTR key, VARIANT_BOOL* exists) {
  // An empty path is reported as not existing, without asking the registry.
  return KqvMember(IID_IKqvTools, [&] { return KqvPutBool(exists, HasPath(key) && CTools::RegExistKey(KqvText(key))); },
                   exists);
}

STDMETHODIMP CoTools::RegCountSubKeys(BSTR key, LONG* count) {
  // An empty path counts as having no subkeys, so a loop from 0 up to the count simply does not
  // run.
  return KqvMember(IID_IKqvTools, [&] {
    *count = HasPath(key) ? CTools::RegCountSubKeys(KqvText(key)) : 0;
    return S_OK;
  }, count);
}

STDMETHODIMP CoTools::RegSubkeyName(LONG index, BSTR key, BSTR* name) {
  return KqvMember(IID_IKqvTools, [&] {
    *name = nullptr;
    // The COM member takes the index before the key, the CTools function the key before the index.
    // An empty path gives an empty text.
    return KqvPutString(name, HasPath(key) ? CTools::RegSubkeyName(KqvText(key), index) : CString());
  }, name);
}

#pragma push_macro("RegDeleteKey")
#undef RegDeleteKey
STDMETHODIMP CoTools::RegDeleteKey(BSTR key, VARIANT_BOOL* done) {
  // HasPath stands first in the && on purpose: a deletion with an empty path is stopped before the
  // registry function is called. The macro is lifted as for RegCreateKey.
  return KqvMember(IID_IKqvTools, [&] { return KqvPutBool(done, HasPath(key) && CTools::RegDeleteKeyA(KqvText(key))); },
                   done);
}
#pragma pop_macro("RegDeleteKey")

STDMETHODIMP CoTools::get_RegStringValue(BSTR key, BSTR valueName, BSTR* value) {
  return KqvMember(IID_IKqvTools, [&] {
    *value = nullptr;
    // The path is tested but the value name is not: in the registry an empty value name is valid
    // and means the key's default value.
    return KqvPutString(value, HasPath(key) ? CTools::GetRegStringValue(KqvText(key), KqvText(valueName)) : CString());
  }, value);
}

STDMETHODIMP CoTools::put_RegStringValue(BSTR key, BSTR valueName, BSTR value) {
  return KqvMember(IID_IKqvTools, [&] {
    // With an empty path nothing is written and the answer is still S_OK.
    if (HasPath(key)) CTools::SetRegStringValue(KqvText(key), KqvText(valueName), KqvText(value));
    return S_OK;
  });
}

STDMETHODIMP CoTools::get_RegLongValue(BSTR key, BSTR valueName, LONG* value) {
  // The 0 given for an empty path looks the same as a stored 0; RegExistKey can tell whether the
  // key is there.
  return KqvMember(IID_IKqvTools, [&] {
    *value = HasPath(key) ? CTools::GetRegLongValue(KqvText(key), KqvText(valueName)) : 0;
    return S_OK;
  }, value);
}

STDMETHODIMP CoTools::put_RegLongValue(BSTR key, BSTR valueName, LONG value) {
  return KqvMember(IID_IKqvTools, [&] {
    // The number goes to the store unchanged, with no range check here.
    if (HasPath(key)) CTools::SetRegLongValue(KqvText(key), KqvText(valueName), value);
    return S_OK;
  });
}

STDMETHODIMP CoTools::get_RegDoubleValue(BSTR key, BSTR valueName, DOUBLE* value) {
  // Follows the long value's getter, with 0.0 for an empty path.
  return KqvMember(IID_IKqvTools, [&] {
    *value = HasPath(key) ? CTools::GetRegDoubleValue(KqvText(key), KqvText(valueName)) : 0.0;
    return S_OK;
  }, value);
}

STDMETHODIMP CoTools::put_RegDoubleValue(BSTR key, BSTR valueName, DOUBLE value) {
  return KqvMember(IID_IKqvTools, [&] {
    // As with the other two setters, an empty path is passed over without a failure code.
    if (HasPath(key)) CTools::SetRegDoubleValue(KqvText(key), KqvText(valueName), value);
    return S_OK;
  });
}

STDMETHODIMP CoTools::LoadHardwareBootMode(LONG* bootMode, VARIANT_BOOL* done) {
  // There are two out values, so both pointers are handed to KqvMember. The mode is zeroed first,
  // and the flag tells whether it was loaded.
  return KqvMember(IID_IKqvTools, [&] {
    *bootMode = 0;
    return KqvPutBool(done, CTools::LoadHardwareBootMode(bootMode));
  }, bootMode, done);
}

STDMETHODIMP CoTools::SaveHardwareBootMode(LONG bootMode, VARIANT_BOOL* done) {
  // The mode is passed on as given; the flag is the one sign of a failed save, as no text or code
  // comes with it.
  return KqvMember(IID_IKqvTools, [&] { return KqvPutBool(done, CTools::SaveHardwareBootMode(bootMode)); }, done);
}

// ---- small tools --------------------------------------------------------------------------------

STDMETHODIMP CoTools::ConvertSeconds(DOUBLE seconds, SHORT* hours, SHORT* minutes, SHORT* secs, SHORT* milliseconds,
                                     SHORT* microseconds) {
  return KqvMember(IID_IKqvTools, [&] {
    CTools::ConvertSeconds(seconds, hours, minutes, secs, milliseconds, microseconds);
    return S_OK;
  });
}

STDMETHODIMP CoTools::ColorFromWavelength(LONG wavelength, ULONG* colour) {
  return KqvMember(IID_IKqvTools, [&] {
    *colour = static_cast<ULONG>(CTools::ColorFromWavelength(wavelength));
    return S_OK;
  }, colour);
}

STDMETHODIMP CoTools::IsFileExist(BSTR fileName, SHORT mode, VARIANT_BOOL* exists) {
  return KqvMember(IID_IKqvTools, [&] {
    *exists = VARIANT_FALSE;
    // A null name is answered with FALSE before CTools is asked. An empty but non-null name does
    // reach IsFileExist, together with the mode.
    return KqvPutBool(exists, fileName && CTools::IsFileExist(KqvText(fileName), mode));
  }, exists);
}

STDMETHODIMP CoTools::ShowTubusSliderDialog(LONG position, VARIANT_BOOL* done) {
  return KqvMember(IID_IKqvTools, [&] {
    *done = VARIANT_FALSE;
    // FALSE can mean that there are no tool functions or that the dialog function itself answered
    // so.
    return KqvPutBool(done, tools_ && tools_->ShowTubusSliderDialog(position));
  }, done);
}

// Shows one of four message boxes by type and reports the answer. Information and error boxes have
// no choice to report and answer -1, also when the message is null and no box appears; the two
// questions return the button's code.
STDMETHODIMP CoTools::DisplayMessage(LONG type, BSTR message, LONG* answer) {
  return KqvMember(IID_IKqvTools, [&] {
    *answer = 0;
    const CString text = KqvText(message);
    // shown points into text, which therefore has to live until the box is closed. The null test
    // is on the original BSTR, so an empty message is still displayed while a null one is not.
    const char* shown = message ? static_cast<LPCSTR>(text) : nullptr;
    switch (type) {
      case eTypeInfo:
        if (shown) ShowInformationMessage(shown);
        *answer = -1;
        break;
      case eTypeError:
        if (shown) ShowErrorMessage(shown);
        *answer = -1;
        break;
      // The yes/no question is asked for a null message too, unlike the other three types.
      case eTypeYesNo:
        *answer = AskYesNoQuestion(shown);
        break;
      case eTypeOkCancel:
        *answer = shown ? AskOkCancelQuestion(shown) : IDNO;
        break;
      // An unknown type shows nothing and leaves the answer at 0, which is none of the button
      // codes.
      default:
        break;
    }
    return S_OK;
  }, answer);
}
