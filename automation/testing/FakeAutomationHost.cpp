/*
 * Plays the automation host's COM server for tests: a class factory answers for
 * CLSID_Kqv7Application and makes application doubles, and from those a client reaches the entry
 * object, its tools, recordings, hardware and facts. The doubles share one global script, which
 * they read at the time of the call, and many members write a line to one global call log before
 * they answer. When forwarding was on as an application was made, its calls go to a real host
 * behind it, with logging and scripted failures in front. Nothing here is locked, so script, log
 * and calls belong on one thread. A test resets and fills the script, registers the factory, lets
 * the client run, then reads the log and the counts.
 */
#include "automation/testing/FakeAutomationHost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "automation/core/ChannelNames.h"
#include "automation/core/ModeNames.h"
#include "automation/core/SecondsSplit.h"
#include "automation/testing/NotImplementedMembers.h"
#include "hardware/testing/doubles/FakeDocumentClass.h"
#include "interfaces/automation/IDarvoDetectionChannel.h"
#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/automation/IDarvoMruList.h"
#include "interfaces/automation/IDarvoRecordingDoc.h"
#include "interfaces/automation/IDarvoMarkers.h"
#include "interfaces/automation/IDarvoTimers.h"
#include "interfaces/automation/IDarvoTrack.h"
#include "interfaces/automation/IKetraCameras.h"
#include "interfaces/automation/IKetraFocus.h"
#include "interfaces/automation/IKetraScancontrol.h"
#include "interfaces/automation/IKetraPmts.h"
#include "interfaces/automation/IKetraTriggers.h"
#include "interfaces/automation/IKetraObjectiveRevolver.h"
#include "interfaces/automation/IKetraZfin.h"
#include "interfaces/automation/IKqvHardware.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "interfaces/dataserver/IDyeDatabase.h"
#include "interfaces/stand/Stativo.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Utf8.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/base/Clock.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace kqv::testing {

// Named, so that the unity batch keeps it apart from the other doubles.
namespace host_double {

// One object for the whole process, changed in place. Recordings, tracks, timers and markers point
// into it and the other doubles read it at each call, so a test can change an answer between two
// calls to an object it already holds.
FakeHostScript g_script;
// Read in HostFactory::CreateInstance alone. Switching it affects applications made afterwards;
// one that exists stays scripted or forwarding as it was made.
bool g_forward = false;
// The log, in the order of the calls. TakeCalls empties it, Calls leaves it as it is.
std::vector<std::string> g_calls;
// Raised in FakeApplication::Start and lowered in its FinalRelease. ResetScript leaves it alone,
// so an application one test forgot to release still counts in the next.
int g_alive = 0;
// Kept by the constructor and destructor of FakeDocument, and likewise not touched by ResetScript.
int g_documentsAlive = 0;
// The cookie of the registration now in force. A forwarding CreateInstance revokes and registers
// again, which changes it, so this value counts and not the one RegisterFactory gave its caller.
DWORD g_cookie = 0;
// Added up over every FakeController since the last ResetScript, so it can still be read once the
// controller is gone.
int g_deinitializations = 0;

void Log(const std::string& call) { g_calls.push_back(call); }

// A number as the log writes it: the shortest of %g.
std::string Number(double value) {
  // %g keeps six significant digits, which fits in 32 characters even with sign and exponent. 0.5
  // gives "0.5", 3.0 gives "3" and 1234567 gives "1.23457e+06", so an expected log line has to be
  // written in that form.
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// VARIANT_TRUE is -1 and not 1; a plain cast of a C++ bool would fail a client that compares with
// VARIANT_TRUE.
VARIANT_BOOL Bool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// Turns a fresh object with no references into one interface pointer. The AddRef holds the object
// during QueryInterface. If the interface is answered, the caller's reference is the one that
// remains; if not, the Release takes the count from 1 to 0 and the object goes away, so a failure
// leaks nothing.
template <class T>
HRESULT Made(CComObject<T>* object, REFIID iid, void** out) {
  object->AddRef();
  const HRESULT hr = object->QueryInterface(iid, out);
  object->Release();
  return hr;
}

// CreateInstance leaves the reference count at zero. The caller must pass the object to Made or
// call AddRef before anything takes and drops a reference, or that first Release would destroy it.
template <class T>
CComObject<T>* Make() {
  CComObject<T>* object = nullptr;
  CComObject<T>::CreateInstance(&object);
  return object;
}

// Unlike CallFails, this leaves no line in the log; a failing fact shows in the result alone.
bool FactFails(const char* name) {
  return std::find(g_script.failingFacts.begin(), g_script.failingFacts.end(), name) != g_script.failingFacts.end();
}

// A call the script makes fail: logged, then answered E_FAIL with nothing done.
bool CallFails(const std::string& name) {
  // Names are compared exactly. An entry is not used up by a match, so the call goes on failing
  // until the test takes the name out of the script.
  if (std::find(g_script.failingCalls.begin(), g_script.failingCalls.end(), name) == g_script.failingCalls.end())
    return false;
  // Most members log their own line first, so a failing write of the focus position to 3 leaves
  // "Focus.Position 3" followed by "Focus.Position failed". A member that does not log itself
  // leaves just the second line.
  Log(name + " failed");
  return true;
}

// ---- the instrument model (scripted) ----

// When the scripted scan ends: a stop asked for ends it stopTakesMs later; a
// started scan ends by itself scanTakesMs after its start.
uint64_t g_stopAt = yrel::platform::kNoDeadline;
// kNoDeadline stands for "no end is due". The comparison in ScriptedScanEnded counts on it lying
// beyond any reading of the clock.
uint64_t g_scanEndsAt = yrel::platform::kNoDeadline;

// Starting again while a scan runs begins a new one: a stop still pending from the earlier scan is
// forgotten, so it cannot end this one.
void ScriptedScanStarts() {
  g_script.scanning = true;
  g_stopAt = yrel::platform::kNoDeadline;
  // A negative scanTakesMs makes a scan that runs until it is stopped. With 250 and a clock
  // reading of 1000, the scan ends at 1250.
  g_scanEndsAt = g_script.scanTakesMs < 0 ? yrel::platform::kNoDeadline
                                          : yrel::platform::NowMs() + uint64_t(g_script.scanTakesMs);
  // Called with the scan state complete, so the callback can already stop or poll the scan.
  if (g_script.whileScanStarts) {
    // A copy is called because the callback may change the script, its own entry included;
    // replacing a function object while it runs would destroy it under its own feet.
    const std::function<void()> served = g_script.whileScanStarts;
    served();
  }
}

// Whether the scan has ended, waiting at most `seconds` on the clock; a stop
// asked for while a stop is under way keeps its first time.
bool ScriptedScanEnded(bool stop, LONG seconds) {
  using namespace yrel::platform;
  // With stopEndsScan off, a stop is ignored and the scan goes on. With stopTakesMs 300, a stop at
  // 1000 sets the end to 1300, and a second one at 1100 does not move it to 1400. A negative
  // stopTakesMs counts as 0.
  if (stop && g_script.scanning && g_script.stopEndsScan && g_stopAt == kNoDeadline)
    g_stopAt = NowMs() + uint64_t(std::max<LONG>(g_script.stopTakesMs, 0));
  // Negative seconds count as 0, which turns the wait into a single look at the clock.
  const uint64_t deadline = DeadlineAfter(DWORD(std::max<LONG>(seconds, 0)) * 1000);
  while (g_script.scanning) {
    const uint64_t now = NowMs();
    // The end of the scan is tested before the deadline, so a call with no time to wait still
    // notices a scan whose end has come. The scripted scan has no timer of its own: this test is
    // where it ends by time, and somebody has to ask.
    if (now >= g_stopAt || now >= g_scanEndsAt) {
      g_script.scanning = false;
      // Both times are cleared together. A test that later sets scanning by hand, without
      // ScriptedScanStarts, then gets a scan with no old end time left on it.
      g_stopAt = g_scanEndsAt = kNoDeadline;
      break;
    }
    if (now >= deadline) break;
    // Sleeps 10 ms at a time and less at the end: with 3 ms left it sleeps 3, so the wait does not
    // overrun its deadline by a whole step. No messages are dispatched here, unlike in
    // FakeTools::Wait.
    Sleep(std::min<DWORD>(10, MsUntil(deadline)));
  }
  return !g_script.scanning;
}

// ---- tools ----

class FakeTools : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<IFakeKqvTools> {
 public:
  BEGIN_COM_MAP(FakeTools)
  COM_INTERFACE_ENTRY(IFakeKqvTools)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  // Clients call the tool functions by name: a member the script makes fail
  // answers before it runs.
  STDMETHOD(Invoke)(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* excepInfo, UINT* argErr) override {
    // This runs for calls through IDispatch. A client that calls the IFakeKqvTools methods
    // directly does not pass here.
    for (const std::string& failing : g_script.failingCalls) {
      // Position 0 as the search limit makes rfind a test for the prefix: "Tools.X" is looked at,
      // "Recording.X" is skipped.
      if (failing.rfind("Tools.", 0) != 0) continue;
      // The six characters of "Tools." are cut off and the rest is widened one by one, which fits
      // member names in plain ASCII.
      const std::u16string name(failing.begin() + 6, failing.end());
      LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
      // The name is turned into an id by the same lookup a client uses, and the ids are compared.
      // A property's get and put share one id, so naming the property makes both fail.
      DISPID id = DISPID_UNKNOWN;
      // CallFails comes last in the condition because it writes to the log: the failure line
      // appears just for the member that was really called.
      if (SUCCEEDED(GetIDsOfNames(IID_NULL, names, 1, lcid, &id)) && id == member && CallFails(failing)) return E_FAIL;
    }
    return IDispatchImpl<IFakeKqvTools>::Invoke(member, riid, lcid, flags, params, result, excepInfo, argErr);
  }
  STDMETHOD(LoadHardwareBootMode)(LONG* BootMode, VARIANT_BOOL* result) override {
    Log("Tools.LoadHardwareBootMode");
    if (!BootMode || !result) return E_POINTER;
    // With nothing saved, BootMode keeps what the caller had in it; the FALSE in result tells that
    // it is not an answer. The call is S_OK in both cases.
    if (g_script.bootModeSaved) *BootMode = g_script.bootMode;
    *result = Bool(g_script.bootModeSaved);
    return S_OK;
  }
  STDMETHOD(SaveHardwareBootMode)(LONG BootMode, VARIANT_BOOL* result) override {
    Log("Tools.SaveHardwareBootMode " + std::to_string(BootMode));
    // The mode goes into the script, so a later LoadHardwareBootMode returns it, from another
    // tools object too.
    g_script.bootModeSaved = true;
    g_script.bootMode = BootMode;
    if (result) *result = VARIANT_TRUE;
    return S_OK;
  }
  STDMETHOD(MakeScanModeName)(LONG Mode, BSTR* text) override {
    if (!text) return E_POINTER;
    *text = yrel::com::BstrFromUtf8(static_cast<const char*>(kqv::MakeScanModeName(Mode)));
    return S_OK;
  }
  STDMETHOD(MakeSpecialScanModeName)(LONG Mode, BSTR* text) override {
    if (!text) return E_POINTER;
    *text = yrel::com::BstrFromUtf8(static_cast<const char*>(kqv::MakeSpecialScanModeName(Mode)));
    return S_OK;
  }
  // Forwarding: stops the real scan control and polls it (messages pumped, so
  // that the data server's scan job can end); scripted: the script's scan state.
  STDMETHOD(WaitForScanEnd)(VARIANT_BOOL Stop, LONG Seconds, VARIANT_BOOL* ended) override {
    // Logged before the pointer check, so a call with a null answer pointer is seen in the log as
    // well.
    Log(std::string("Tools.WaitForScanEnd ") + (Stop ? "TRUE" : "FALSE") + " " + std::to_string(Seconds));
    if (!ended) return E_POINTER;
    if (!real_) {
      *ended = Bool(ScriptedScanEnded(Stop != VARIANT_FALSE, Seconds));
      return S_OK;
    }
    // ScanControl hands over a reference, given back below once polling is done.
    IKetraScancontrol* scan = ScanControl();
    if (!scan) return E_FAIL;
    // A stop is followed by 50 ms of pumped messages before the first poll, so the real host has a
    // chance to work on it.
    if (Stop) {
      scan->StopScan();
      Wait(50);
    }
    // Never less than eight seconds: a request for 3 waits up to 8000 ms, one for 20 up to 20000
    // ms. The scripted path has no such minimum.
    const DWORD limit = static_cast<DWORD>(Seconds < 8 ? 8 : Seconds) * 1000;
    // The elapsed time is taken as an unsigned difference, which stays right when the tick count
    // wraps to zero during the wait.
    const DWORD start = GetTickCount();
    // Starts as TRUE: if the first poll fails without writing an answer, the scan is reported as
    // not ended.
    VARIANT_BOOL scanning = VARIANT_TRUE;
    while (SUCCEEDED(scan->IsScanning(&scanning)) && scanning && GetTickCount() - start < limit) Wait(10);
    scan->Release();
    *ended = Bool(!scanning);
    return S_OK;
  }
  STDMETHOD(DisplayMessage)(LONG Type, BSTR Text, LONG* answer) override {
    // A missing text is logged as '' just like an empty one, though the two are answered
    // differently below.
    const std::string text = Text ? yrel::com::BstrToUtf8(Text) : std::string();
    Log("Tools.DisplayMessage " + std::to_string(Type) + " '" + text + "'");
    if (!answer) return E_POINTER;
    // As the host: another kind shows nothing (0); no text shows nothing, and a question then gives No.
    *answer = 0;
    // The two early returns come before the scripted answers are looked at, so a message that
    // shows nothing does not use one up.
    if (Type < 0 || Type > 3) return S_OK;
    if (!Text) {
      *answer = Type >= 2 ? IDNO : -1;
      return S_OK;
    }
    // Types 2 and 3 are questions; 0 and 1 have a single OK button and give -1 whatever was
    // pressed.
    const UINT style = Type == 2 ? MB_YESNO : Type == 3 ? MB_OKCANCEL : MB_OK;
    int result = 0;
    // Scripted answers are used from the front, one for each message shown. With {IDYES, IDNO},
    // two questions get Yes and then No. A message of type 0 or 1 takes an answer from the list
    // too, although it returns -1.
    if (!g_script.messageAnswers.empty()) {
      result = int(g_script.messageAnswers.front());
      g_script.messageAnswers.erase(g_script.messageAnswers.begin());
    } else {
      // With no answer left a real message box opens, and the call waits until somebody closes it.
      // An unattended test needs one scripted answer for each message.
      result = MessageBoxA(nullptr, text.c_str(), "Yrel", style);
    }
    *answer = Type == 0 || Type == 1 ? -1 : result;
    return S_OK;
  }
  STDMETHOD(ConvertSeconds)(DOUBLE Seconds, SHORT* Hours, SHORT* Minutes, SHORT* WholeSeconds, SHORT* Milliseconds,
                            SHORT* Microseconds) override {
    // All five outputs are required; with one missing nothing is split and none is written.
    if (!Hours || !Minutes || !WholeSeconds || !Milliseconds || !Microseconds) return E_POINTER;
    kqv::SplitSeconds(Seconds, Hours, Minutes, WholeSeconds, Milliseconds, Microseconds);
    return S_OK;
  }
  STDMETHOD(ShowTubusSliderDialog)(LONG Position, VARIANT_BOOL* confirmed) override {
    Log("Tools.ShowTubusSliderDialog " + std::to_string(Position));
    if (!confirmed) return E_POINTER;
    *confirmed = Bool(g_script.sliderConfirmed);
    return S_OK;
  }
  // A 16-bit flag, 1 when set, as the host's program option.
  STDMETHOD(get_FastTrackSwitch)(SHORT* value) override {
    if (!value) return E_POINTER;
    *value = g_script.fastTrackSwitch ? 1 : 0;
    return S_OK;
  }
  STDMETHOD(put_FastTrackSwitch)(SHORT value) override {
    // Any value but 0 sets the switch, and reading gives 1: after a put of 5, get returns 1.
    g_script.fastTrackSwitch = value != 0;
    return S_OK;
  }

  // The saved settings of each kind are a list of names in the script. Clients read the number
  // first and then the names by index from 0 to that number less one; a delete moves the later
  // names down by one.
  STDMETHOD(GetSavedTimerSettingNumber)(LONG* count) override { return Count(g_script.savedTimers, count); }
  STDMETHOD(GetSavedTimerSettingName)(LONG Index, BSTR* name) override { return Name(g_script.savedTimers, Index, name); }
  STDMETHOD(GetSavedMarkerSettingNumber)(LONG* count) override { return Count(g_script.savedMarkers, count); }
  STDMETHOD(GetSavedMarkerSettingName)(LONG Index, BSTR* name) override {
    return Name(g_script.savedMarkers, Index, name);
  }
  STDMETHOD(DeleteTimerSetting)(BSTR Name, VARIANT_BOOL* deleted) override {
    return Delete("Tools.DeleteTimerSetting", g_script.savedTimers, Name, deleted);
  }
  STDMETHOD(DeleteMarkerSetting)(BSTR Name, VARIANT_BOOL* deleted) override {
    return Delete("Tools.DeleteMarkerSetting", g_script.savedMarkers, Name, deleted);
  }
  STDMETHOD(CalculateOptimalPinholes)() override {
    // Leaves a log line and nothing else; no pinhole value of the script changes.
    Log("Tools.CalculateOptimalPinholes");
    return S_OK;
  }
  STDMETHOD(get_MicroscopeConfigButtonName)(LONG Index, BSTR* text) override {
    return ButtonText(g_script.configButtonNames, Index, text);
  }
  STDMETHOD(put_MicroscopeConfigButtonName)(LONG Index, BSTR text) override {
    Log("Tools.MicroscopeConfigButtonName " + std::to_string(Index) + " '" + yrel::com::BstrToUtf8(text) + "'");
    return PutButtonText(g_script.configButtonNames, Index, text);
  }
  STDMETHOD(get_MicroscopeConfigButtonCaption)(LONG Index, BSTR* text) override {
    return ButtonText(g_script.configButtonCaptions, Index, text);
  }
  STDMETHOD(put_MicroscopeConfigButtonCaption)(LONG Index, BSTR text) override {
    return PutButtonText(g_script.configButtonCaptions, Index, text);
  }
  STDMETHOD(MicroscopeConfigButtonDelete)(LONG Index, VARIANT_BOOL* deleted) override {
    Log("Tools.MicroscopeConfigButtonDelete " + std::to_string(Index));
    if (!deleted) return E_POINTER;
    // The script has eight buttons in a fixed array, indexes 0 to 7. The call is already in the
    // log when a bad index is refused.
    if (Index < 0 || Index >= 8) return E_INVALIDARG;
    // Deleting empties the button's texts and leaves the others where they are, so button 5 is
    // still 5 after button 2 is deleted.
    g_script.configButtonNames[Index].clear();
    g_script.configButtonCaptions[Index].clear();
    *deleted = VARIANT_TRUE;
    return S_OK;
  }
  // Macro buttons are kept in maps by index, so there is no upper limit. A button that was not set
  // reads as an empty text with S_OK, and the three texts of a button are independent entries.
  STDMETHOD(get_MacroButtonCaption)(LONG Index, BSTR* text) override { return MacroText(g_script.macroButtonCaptions, Index, text); }
  STDMETHOD(put_MacroButtonCaption)(LONG Index, BSTR text) override { return PutMacroText(g_script.macroButtonCaptions, Index, text); }
  STDMETHOD(get_MacroButtonPath)(LONG Index, BSTR* text) override { return MacroText(g_script.macroButtonPaths, Index, text); }
  STDMETHOD(put_MacroButtonPath)(LONG Index, BSTR text) override { return PutMacroText(g_script.macroButtonPaths, Index, text); }
  STDMETHOD(get_MacroButtonName)(LONG Index, BSTR* text) override { return MacroText(g_script.macroButtonNames, Index, text); }
  STDMETHOD(put_MacroButtonName)(LONG Index, BSTR text) override { return PutMacroText(g_script.macroButtonNames, Index, text); }
  STDMETHOD(MacroButtonDelete)(LONG Index, VARIANT_BOOL* deleted) override {
    Log("Tools.MacroButtonDelete " + std::to_string(Index));
    if (!deleted) return E_POINTER;
    // Erasing a key that is not there does nothing, so deleting an unknown button is also answered
    // TRUE.
    g_script.macroButtonCaptions.erase(Index);
    g_script.macroButtonPaths.erase(Index);
    g_script.macroButtonNames.erase(Index);
    *deleted = VARIANT_TRUE;
    return S_OK;
  }
  STDMETHOD(MakeBeamSplitterName)(LONG Channel, BSTR* name) override {
    if (!name) return E_POINTER;
    // A channel without an entry gives an empty name and S_OK, not an error.
    const auto found = g_script.beamSplitterNames.find(Channel);
    *name = yrel::com::BstrFromUtf8(found == g_script.beamSplitterNames.end() ? "" : found->second);
    return S_OK;
  }
  STDMETHOD(GetSavedBleachSettingNumber)(LONG* count) override { return Count(g_script.savedBleach, count); }
  STDMETHOD(GetSavedBleachSettingName)(LONG Index, BSTR* name) override {
    return Name(g_script.savedBleach, Index, name);
  }
  STDMETHOD(SaveBleachSetting)(BSTR Name, VARIANT_BOOL* saved) override {
    const std::string name = Name ? yrel::com::BstrToUtf8(Name) : "";
    Log("Tools.SaveBleachSetting '" + name + "'");
    if (!saved) return E_POINTER;
    std::vector<std::string>& list = g_script.savedBleach;
    // Just the name is kept, once and in sorted order: saving "B" into {A, C} gives {A, B, C}, and
    // saving it again changes nothing. The order matters because GetSavedBleachSettingName goes by
    // index.
    if (std::find(list.begin(), list.end(), name) == list.end()) {
      list.push_back(name);
      std::sort(list.begin(), list.end());
    }
    *saved = VARIANT_TRUE;
    return S_OK;
  }
  STDMETHOD(LoadBleachSetting)(BSTR Name, VARIANT_BOOL* loaded) override {
    const std::string name = Name ? yrel::com::BstrToUtf8(Name) : "";
    Log("Tools.LoadBleachSetting '" + name + "'");
    if (!loaded) return E_POINTER;
    // Loading tells whether the name is in the list. The recording is not changed, since no
    // contents were stored with it.
    const std::vector<std::string>& list = g_script.savedBleach;
    *loaded = Bool(std::find(list.begin(), list.end(), name) != list.end());
    return S_OK;
  }
  STDMETHOD(DeleteBleachSetting)(BSTR Name, VARIANT_BOOL* deleted) override {
    return Delete("Tools.DeleteBleachSetting", g_script.savedBleach, Name, deleted);
  }
  STDMETHOD(MakePmtName)(LONG Channel, BSTR* name) override {
    if (!name) return E_POINTER;
    *name = yrel::com::BstrFromUtf8(static_cast<const char*>(kqv::MakePmtName(Channel)));
    return S_OK;
  }
  STDMETHOD(ColorFromWavelength)(LONG Nanometres, LONG* color) override {
    if (!color) return E_POINTER;
    *color = kqv::WavelengthToColor(Nanometres);
    return S_OK;
  }

  // Takes a reference of its own, which FinalRelease gives back. Call it once, before the object
  // is handed out; null leaves the object wholly scripted.
  void Bind(IKqv* real) {
    real_ = real;
    if (real_) real_->AddRef();
  }
  void FinalRelease() {
    if (real_) real_->Release();
    real_ = nullptr;
  }

 private:
  static HRESULT MacroText(const std::map<LONG, std::string>& texts, LONG index, BSTR* text) {
    if (!text) return E_POINTER;
    const auto found = texts.find(index);
    *text = yrel::com::BstrFromUtf8(found == texts.end() ? "" : found->second);
    return S_OK;
  }
  static HRESULT PutMacroText(std::map<LONG, std::string>& texts, LONG index, BSTR text) {
    // A null text is stored as an empty one, which reads back just like a button without an entry.
    texts[index] = text ? yrel::com::BstrToUtf8(text) : std::string();
    return S_OK;
  }
  // The parameter is a reference to an array of exactly eight, so the compiler refuses an array of
  // another size and the fixed limit below stays true.
  static HRESULT ButtonText(const std::string (&texts)[8], LONG index, BSTR* text) {
    if (!text) return E_POINTER;
    if (index < 0 || index >= 8) return E_INVALIDARG;
    *text = yrel::com::BstrFromUtf8(texts[index]);
    return S_OK;
  }
  static HRESULT PutButtonText(std::string (&texts)[8], LONG index, BSTR text) {
    if (index < 0 || index >= 8) return E_INVALIDARG;
    texts[index] = text ? yrel::com::BstrToUtf8(text) : std::string();
    return S_OK;
  }
  static HRESULT Count(const std::vector<std::string>& names, LONG* count) {
    if (!count) return E_POINTER;
    *count = static_cast<LONG>(names.size());
    return S_OK;
  }
  static HRESULT Name(const std::vector<std::string>& names, LONG index, BSTR* name) {
    if (!name) return E_POINTER;
    // Valid indexes are 0 to size less one. On a bad index name is not written.
    if (index < 0 || index >= static_cast<LONG>(names.size())) return E_INVALIDARG;
    *name = yrel::com::BstrFromUtf8(names[static_cast<size_t>(index)]);
    return S_OK;
  }
  static HRESULT Delete(const char* call, std::vector<std::string>& names, BSTR name, VARIANT_BOOL* deleted) {
    const std::string text = name ? yrel::com::BstrToUtf8(name) : std::string();
    Log(std::string(call) + " '" + text + "'");
    if (!deleted) return E_POINTER;
    // As the host: no name fails; a setting that is not there counts as deleted.
    auto found = std::find(names.begin(), names.end(), text);
    *deleted = Bool(!text.empty());
    // The name goes from the list of the script, so the number and the indexes of the saved
    // settings change at once.
    if (found != names.end()) names.erase(found);
    return S_OK;
  }
  // Goes from the real entry object to its hardware and from there to the scan control. The caller
  // owns the reference returned; null means that one of the steps failed.
  IKetraScancontrol* ScanControl() {
    IKqvHardware* hardware = nullptr;
    if (FAILED(real_->Hardware(&hardware)) || !hardware) return nullptr;
    IDispatch* object = nullptr;
    IKetraScancontrol* scan = nullptr;
    if (SUCCEEDED(hardware->KetraScancontrol(&object)) && object)
      object->QueryInterface(IID_IKetraScancontrol, reinterpret_cast<void**>(&scan));
    // The objects on the way are released whether or not the last query worked; scan carries a
    // reference of its own.
    if (object) object->Release();
    hardware->Release();
    return scan;
  }
  static void Wait(DWORD ms) {
    const DWORD start = GetTickCount();
    // The body runs before the time is checked, so even a wait of 0 ms pumps the queue once.
    // Dispatching lets calls and window messages for this thread through; with a bare Sleep, work
    // that depends on them would stand still.
    do {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      Sleep(1);
    } while (GetTickCount() - start < ms);
  }
  // Null when scripted. WaitForScanEnd is the one member that uses it: the others answer from the
  // script even when a real host is behind this object.
  IKqv* real_ = nullptr;
};

class FakeOptions : public CComObjectRootEx<CComSingleThreadModel>, public IDispatch {
 public:
  BEGIN_COM_MAP(FakeOptions)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  STDMETHOD(GetTypeInfoCount)(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // The object can be had but knows no member: a client that looks up an option by name gets
  // DISP_E_UNKNOWNNAME.
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
};

// Forwarding: the host's own tool object, its members forwarded by name;
// the members the scripted double logs are logged the same way (arguments
// in their order, by-reference ones left out).
class LoggedTools : public CComObjectRootEx<CComSingleThreadModel>, public IDispatch {
 public:
  BEGIN_COM_MAP(LoggedTools)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  void Bind(IDispatch* hosts) { hosts_ = hosts; }
  // The forwarding members use the host's object without a test for null, so Bind has to come
  // before the object is handed out.
  STDMETHOD(GetTypeInfoCount)(UINT* count) override { return hosts_->GetTypeInfoCount(count); }
  STDMETHOD(GetTypeInfo)(UINT index, LCID lcid, ITypeInfo** info) override {
    return hosts_->GetTypeInfo(index, lcid, info);
  }
  STDMETHOD(GetIDsOfNames)(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
    // Invoke receives a bare number, so the name is remembered here, at the lookup. An id the
    // client invokes without having looked it up on this object is forwarded with no log line and
    // no scripted failure.
    const HRESULT hr = hosts_->GetIDsOfNames(iid, names, count, lcid, ids);
    // The first name is the member; any further ones are names of its arguments and are of no use
    // for the log.
    if (SUCCEEDED(hr) && count > 0 && names && names[0])
      names_[ids[0]] = yrel::com::BstrToUtf8(CComBSTR(static_cast<const OLECHAR*>(names[0])));
    return hr;
  }
  STDMETHOD(Invoke)(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* error, UINT* argError) override {
    const auto found = names_.find(id);
    // The name is kept as the client spelled it at its last lookup. Logged and CallFails both
    // compare it exactly, case included.
    if (found != names_.end() && Logged(found->second, flags)) Log(Line(found->second, params));
    // Checked after the log line and before the host, so a scripted failure leaves the real host
    // untouched.
    if (found != names_.end() && CallFails("Tools." + found->second)) return E_FAIL;
    return hosts_->Invoke(id, iid, lcid, flags, params, result, error, argError);
  }

 private:
  static bool Logged(const std::string& name, WORD flags) {
    // These are the members FakeTools logs itself. The two lists have to match, or a test would
    // see different logs with and without the real host.
    static const char* const kLogged[] = {"LoadHardwareBootMode", "SaveHardwareBootMode", "WaitForScanEnd",
                                          "DisplayMessage", "ShowTubusSliderDialog", "CalculateOptimalPinholes",
                                          "MicroscopeConfigButtonDelete", "MacroButtonDelete", "SaveBleachSetting",
                                          "LoadBleachSetting", "DeleteBleachSetting", "DeleteTimerSetting",
                                          "DeleteMarkerSetting"};
    // FakeTools logs the write of this property and not the read. Both arrive here under one name,
    // so the call flags have to tell them apart.
    if (name == "MicroscopeConfigButtonName") return (flags & DISPATCH_PROPERTYPUT) != 0;
    return std::find_if(std::begin(kLogged), std::end(kLogged), [&](const char* n) { return name == n; }) !=
           std::end(kLogged);
  }
  static std::string Line(const std::string& name, const DISPPARAMS* params) {
    std::string line = "Tools." + name;
    // COM passes arguments last first, so counting down gives the order of the call.
    // WaitForScanEnd(TRUE, 5) arrives as rgvarg[1] = TRUE and rgvarg[0] = 5 and becomes
    // "Tools.WaitForScanEnd TRUE 5". The test k-- > 0 also ends properly for an unsigned counter
    // and for no arguments.
    for (UINT k = params ? params->cArgs : 0; k-- > 0;) {
      const VARIANT& arg = params->rgvarg[k];
      // By-reference arguments are where answers go; they hold nothing worth logging at this
      // point.
      if (arg.vt & VT_BYREF) continue;
      if (arg.vt == VT_BOOL) {
        line += arg.boolVal ? " TRUE" : " FALSE";
      } else if (arg.vt == VT_BSTR) {
        line += " '" + yrel::com::BstrToUtf8(arg.bstrVal) + "'";
      } else {
        // Other kinds are written as whole numbers. One that cannot be converted is left out of
        // the line and does not make the call fail.
        CComVariant number;
        if (SUCCEEDED(VariantChangeType(&number, &arg, 0, VT_I4))) line += " " + std::to_string(number.lVal);
      }
    }
    return line;
  }

  // Holds a reference, so the host's tools live at least as long as this wrapper.
  CComPtr<IDispatch> hosts_;
  std::map<DISPID, std::string> names_;
};

// ---- the recording model (scripted) ----

class DetectionChannelDefaults : public IDispatchImpl<IDarvoDetectionChannel> {
 public:
  // Gives the members named in the list a default body, so that the double derived from it needs
  // to write out just those it answers. The other Defaults classes below do the same for their
  // interfaces.
  YREL_DISP_NOT_IMPLEMENTED(IDARVODETECTIONCHANNEL_MEMBERS)
};

// A detection channel of a scripted track, by the track's and its own index.
class FakeDetectionChannel : public CComObjectRootEx<CComSingleThreadModel>, public DetectionChannelDefaults {
 public:
  BEGIN_COM_MAP(FakeDetectionChannel)
  COM_INTERFACE_ENTRY(IDarvoDetectionChannel)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  // The channel keeps its recording (whose tracks hold it) alive.
  void Bind(IUnknown* recording, std::vector<FakeHostScript::Track>* tracks, size_t track, size_t index) {
    // tracks points into the settings of the recording, which may be a backup that owns them; that
    // is why a reference to the recording is kept next to it.
    recording_ = recording, tracks_ = tracks, track_ = track, index_ = index;
  }
  STDMETHOD(get_Name)(BSTR* value) override {
    if (!value) return E_POINTER;
    if (!Channel()) return E_FAIL;
    *value = yrel::com::BstrFromUtf8(Channel()->name);
    return S_OK;
  }
  STDMETHOD(get_Acquire)(VARIANT_BOOL* value) override {
    if (!value) return E_POINTER;
    // A read is logged when the script makes it fail and not otherwise. A channel that no longer
    // exists also gives E_FAIL but leaves no line.
    if (!Channel() || CallFails("DetectionChannel.Acquire")) return E_FAIL;
    *value = Bool(Channel()->acquire);
    return S_OK;
  }
  STDMETHOD(put_Acquire)(VARIANT_BOOL value) override {
    // Logged before the channel is looked up, so a write to a missing channel is seen too, with
    // "?" for its name. A usual line reads "DetectionChannel.Acquire 0 Ch1 TRUE".
    Log("DetectionChannel.Acquire " + Where() + (value ? " TRUE" : " FALSE"));
    if (!Channel()) return E_FAIL;
    Channel()->acquire = value != VARIANT_FALSE;
    return S_OK;
  }
  STDMETHOD(get_DetectorGain)(DOUBLE* value) override {
    if (!value) return E_POINTER;
    if (!Channel()) return E_FAIL;
    *value = Channel()->detectorGain;
    return S_OK;
  }
  STDMETHOD(put_DetectorGain)(DOUBLE value) override {
    Log("DetectionChannel.DetectorGain " + Where() + " " + Number(value));
    // The gain keeps its old value when the script makes the write fail.
    if (!Channel() || CallFails("DetectionChannel.DetectorGain")) return E_FAIL;
    Channel()->detectorGain = value;
    return S_OK;
  }

 private:
  FakeHostScript::Track::DetectionChannel* Channel() const {
    // Track and channel are found by index at each call, and no pointer to them is kept. Copying a
    // recording can replace its tracks by fewer while a client still holds this object; the object
    // then answers E_FAIL.
    if (!tracks_ || track_ >= tracks_->size()) return nullptr;
    auto& channels = (*tracks_)[track_].detectionChannels;
    return index_ < channels.size() ? &channels[index_] : nullptr;
  }
  // "<track> <channel name>" in the log.
  std::string Where() const {
    return std::to_string(track_) + " " + (Channel() ? Channel()->name : std::string("?"));
  }
  CComPtr<IUnknown> recording_;
  std::vector<FakeHostScript::Track>* tracks_ = nullptr;
  size_t track_ = 0, index_ = 0;
};

class TrackDefaults : public IDispatchImpl<IDarvoTrack> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IDARVOTRACK_MEMBERS)
};

// One track of a recording's tracks (the script's or a backup's), by its index there.
class FakeTrack : public CComObjectRootEx<CComSingleThreadModel>, public TrackDefaults {
 public:
  BEGIN_COM_MAP(FakeTrack)
  COM_INTERFACE_ENTRY(IDarvoTrack)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  // The track keeps its recording (whose tracks these are) alive.
  void Bind(IUnknown* recording, std::vector<FakeHostScript::Track>* tracks, size_t index) {
    // The index is not checked here but at each call, by Track().
    recording_ = recording, tracks_ = tracks, index_ = index;
  }
  STDMETHOD(get_Acquire)(VARIANT_BOOL* value) override {
    if (!value) return E_POINTER;
    if (!Track()) return E_FAIL;
    *value = Bool(Track()->acquired);
    return S_OK;
  }
  STDMETHOD(put_Acquire)(VARIANT_BOOL value) override {
    Log("Track.Acquire " + std::to_string(index_) + (value ? " TRUE" : " FALSE"));
    if (!Track()) return E_FAIL;
    Track()->acquired = value != VARIANT_FALSE;
    return S_OK;
  }
// Makes the get and put of one whole-number setting of the track. The write is logged with the
// track's index before its value: SamplingNumber set to 4 on track 1 gives "Track.SamplingNumber 1
// 4".
#define FAKE_TRACK_NUMBER(Name, field)                                                  \
  STDMETHOD(get_##Name)(LONG * value) override {                                        \
    if (!value) return E_POINTER;                                                       \
    if (!Track()) return E_FAIL;                                                        \
    *value = Track()->field;                                                            \
    return S_OK;                                                                        \
  }                                                                                     \
  STDMETHOD(put_##Name)(LONG value) override {                                          \
    Log("Track." #Name " " + std::to_string(index_) + " " + std::to_string(value));     \
    if (!Track()) return E_FAIL;                                                        \
    Track()->field = value;                                                             \
    return S_OK;                                                                        \
  }
  STDMETHOD(get_TimeBetweenStacks)(DOUBLE* value) override {
    if (!value) return E_POINTER;
    if (!Track()) return E_FAIL;
    *value = Track()->timeBetweenStacks;
    return S_OK;
  }
  STDMETHOD(put_TimeBetweenStacks)(DOUBLE value) override {
    // The line is written before the track is looked up, so a write that then gives E_FAIL is in
    // the log as well.
    Log("Track.TimeBetweenStacks " + std::to_string(index_) + " " + Number(value));
    if (!Track()) return E_FAIL;
    Track()->timeBetweenStacks = value;
    return S_OK;
  }
  STDMETHOD(get_SampleObservationTime)(DOUBLE* value) override {
    if (!value) return E_POINTER;
    if (!Track()) return E_FAIL;
    *value = Track()->sampleObservationTime;
    return S_OK;
  }
  STDMETHOD(put_SampleObservationTime)(DOUBLE value) override {
    Log("Track.SampleObservationTime " + std::to_string(index_) + " " + Number(value));
    if (!Track()) return E_FAIL;
    Track()->sampleObservationTime = value;
    return S_OK;
  }
  FAKE_TRACK_NUMBER(SamplingMode, samplingMode)
  FAKE_TRACK_NUMBER(SamplingMethod, samplingMethod)
  FAKE_TRACK_NUMBER(SamplingNumber, samplingNumber)
#undef FAKE_TRACK_NUMBER
  STDMETHOD(NumberOfActiveChannels)(LONG* number, VARIANT_BOOL* successful) override {
    // The number comes from the script as it stands. It is not counted from the channels, so
    // switching a detection channel does not change it.
    if (!number || !successful) return E_POINTER;
    if (!Track()) return E_FAIL;
    *number = Track()->activeChannels;
    *successful = VARIANT_TRUE;
    return S_OK;
  }
  // Answers only for the special modes (2 advanced, 3 NDD, 6 camera), as the host's tracks.
  STDMETHOD(GetDetectionMode)(LONG* mode, VARIANT_BOOL* successful) override {
    if (!mode || !successful) return E_POINTER;
    if (!Track()) return E_FAIL;
    // Any other mode is reported as 0 with successful FALSE, and the call itself is still S_OK. A
    // track in mode 3 gives 3 and TRUE, one in mode 1 gives 0 and FALSE.
    const LONG m = Track()->detectionMode;
    const bool special = m == 2 || m == 3 || m == 6;
    *mode = special ? m : 0;
    *successful = Bool(special);
    return S_OK;
  }
  STDMETHOD(DetectionChannelCount)(LONG* count) override {
    if (!count) return E_POINTER;
    if (!Track() || CallFails("Track.DetectionChannelCount")) return E_FAIL;
    *count = static_cast<LONG>(Track()->detectionChannels.size());
    return S_OK;
  }
  // A miss answers found 0: S_OK past the end by index, S_FALSE by channel
  // number or name (as the host's tracks do); a name is found without case.
  STDMETHOD(DetectionChannelObjectByIndex)(LONG index, SHORT* found, IDarvoDetectionChannel** object) override {
    // A negative index becomes SIZE_MAX, which lies past the end of any list, so HandOutChannel
    // needs one test for both kinds of miss.
    return HandOutChannel(index >= 0 ? static_cast<size_t>(index) : SIZE_MAX, S_OK, found, object);
  }
  STDMETHOD(DetectionChannelObjectByChannel)(LONG channel, SHORT* found, IDarvoDetectionChannel** object) override {
    return HandOutChannel(ChannelIndex([&](const auto& c) { return c.channel == channel; }), S_FALSE, found, object);
  }
  STDMETHOD(DetectionChannelObjectByName)(BSTR name, SHORT* found, IDarvoDetectionChannel** object) override {
    // A null name is looked up as an empty one.
    const std::string text = name ? yrel::com::BstrToUtf8(name) : std::string();
    return HandOutChannel(ChannelIndex([&](const auto& c) { return yrel::platform::EqualNoCaseUtf8(c.name, text); }), S_FALSE,
                          found, object);
  }
  STDMETHOD(SwitchDetectionChannel)(LONG channel, SHORT state, LONG color, LONG bits, VARIANT_BOOL* done) override {
    // bits appears in the log alone; the script's channel does not keep it.
    Log("Track.SwitchDetectionChannel " + std::to_string(index_) + " " + std::to_string(channel) +
        (state ? " TRUE " : " FALSE ") + std::to_string(color) + " " + std::to_string(bits));
    return Switch(channel, state, &color, done);
  }
  STDMETHOD(SwitchDetectionChannelNoColor)(LONG channel, SHORT state, VARIANT_BOOL* done) override {
    Log("Track.SwitchDetectionChannelNoColor " + std::to_string(index_) + " " + std::to_string(channel) +
        (state ? " TRUE" : " FALSE"));
    // Null for the colour leaves the channel's colour as it is.
    return Switch(channel, state, nullptr, done);
  }
  // Answers only for a track with a lambda detection mode.
  STDMETHOD(GetLambdaDetectionMode)(LONG* mode, VARIANT_BOOL* successful) override {
    // The mode is 1 with TRUE for a lambda track, 0 with FALSE for another one; both are S_OK.
    if (!mode || !successful) return E_POINTER;
    if (!Track()) return E_FAIL;
    *mode = Track()->lambda ? 1 : 0;
    *successful = Bool(Track()->lambda);
    return S_OK;
  }

 private:
  FakeHostScript::Track* Track() const {
    return tracks_ && index_ < tracks_->size() ? &(*tracks_)[index_] : nullptr;
  }
  template <class Match>
  size_t ChannelIndex(Match&& match) const {
    // SIZE_MAX stands for "no such channel". The first match wins when two channels share a number
    // or a name.
    if (!Track()) return SIZE_MAX;
    const auto& channels = Track()->detectionChannels;
    const auto at = std::find_if(channels.begin(), channels.end(), match);
    return at == channels.end() ? SIZE_MAX : static_cast<size_t>(at - channels.begin());
  }
  HRESULT HandOutChannel(size_t at, HRESULT missing, SHORT* found, IDarvoDetectionChannel** object) {
    // The shared end of the three lookups. They differ in how they find the position and in the
    // result for a miss, which the caller passes as missing.
    if (!found || !object) return E_POINTER;
    *found = 0;
    *object = nullptr;
    // Both outputs are already cleared here, so a failing call leaves no stray pointer behind. One
    // scripted name, "Track.DetectionChannelObject", covers all three lookups.
    if (!Track() || CallFails("Track.DetectionChannelObject")) return E_FAIL;
    if (at >= Track()->detectionChannels.size()) return missing;
    CComObject<FakeDetectionChannel>* made = Make<FakeDetectionChannel>();
    // The channel gets the recording's reference and not the track's, so it goes on working after
    // the client has released the track.
    made->Bind(recording_, tracks_, index_, at);
    const HRESULT hr = Made(made, __uuidof(IDarvoDetectionChannel), reinterpret_cast<void**>(object));
    if (SUCCEEDED(hr)) *found = 1;
    return hr;
  }
  // A channel the track does not have is not switched (done FALSE).
  HRESULT Switch(LONG channel, SHORT state, const LONG* color, VARIANT_BOOL* done) {
    if (!done) return E_POINTER;
    *done = VARIANT_FALSE;
    // Both switch members fail under this one name, although they log different ones.
    if (!Track() || CallFails("Track.SwitchDetectionChannel")) return E_FAIL;
    const size_t at = ChannelIndex([&](const auto& c) { return c.channel == channel; });
    // An unknown channel is no error: S_OK, with done left at FALSE.
    if (at == SIZE_MAX) return S_OK;
    auto& entry = Track()->detectionChannels[at];
    entry.acquire = state != 0;
    if (color) entry.color = *color;
    *done = VARIANT_TRUE;
    return S_OK;
  }
  CComPtr<IUnknown> recording_;
  std::vector<FakeHostScript::Track>* tracks_ = nullptr;
  size_t index_ = 0;
};

class TimerDefaults : public IDispatchImpl<IDarvoTimers> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IDARVOTIMERS_MEMBERS)
};

// A timer of the script's recording, by its index.
class FakeTimer : public CComObjectRootEx<CComSingleThreadModel>, public TimerDefaults {
 public:
  BEGIN_COM_MAP(FakeTimer)
  COM_INTERFACE_ENTRY(IDarvoTimers)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  void Bind(std::vector<FakeHostScript::Timer>* timers, size_t index) { timers_ = timers, index_ = index; }
  STDMETHOD(get_TimeInterval)(DOUBLE* value) override {
    if (!value) return E_POINTER;
    if (!Timer()) return E_FAIL;
    *value = Timer()->interval;
    return S_OK;
  }
  STDMETHOD(put_TimeInterval)(DOUBLE value) override {
    // Interval in the short number form: 2.5 on the first timer gives "Timer.TimeInterval 0 2.5".
    Log("Timer.TimeInterval " + std::to_string(index_) + " " + Number(value));
    if (!Timer()) return E_FAIL;
    Timer()->interval = value;
    return S_OK;
  }
  STDMETHOD(get_TriggerIn)(BSTR* value) override { return Text(value, &FakeHostScript::Timer::triggerIn); }
  STDMETHOD(put_TriggerIn)(BSTR value) override { return Write("TriggerIn", value, &FakeHostScript::Timer::triggerIn); }
  STDMETHOD(get_TriggerOut)(BSTR* value) override { return Text(value, &FakeHostScript::Timer::triggerOut); }
  STDMETHOD(put_TriggerOut)(BSTR value) override {
    return Write("TriggerOut", value, &FakeHostScript::Timer::triggerOut);
  }

 private:
  // Copying a recording or loading a setting assigns into the same vector, so the pointer stays
  // good while the length can change. The index is therefore checked at each call, and a timer
  // that is gone answers E_FAIL.
  FakeHostScript::Timer* Timer() const { return index_ < timers_->size() ? &(*timers_)[index_] : nullptr; }
  // One body serves both trigger texts; the pointer to member picks which one.
  HRESULT Text(BSTR* value, std::string FakeHostScript::Timer::*field) const {
    if (!value) return E_POINTER;
    if (!Timer()) return E_FAIL;
    *value = yrel::com::BstrFromUtf8((Timer()->*field).c_str());
    return S_OK;
  }
  HRESULT Write(const char* name, BSTR value, std::string FakeHostScript::Timer::*field) {
    // A null text is stored and logged as an empty one.
    const std::string text = value ? yrel::com::BstrToUtf8(value) : std::string();
    Log(std::string("Timer.") + name + " " + std::to_string(index_) + " '" + text + "'");
    if (!Timer()) return E_FAIL;
    Timer()->*field = text;
    return S_OK;
  }
  std::vector<FakeHostScript::Timer>* timers_ = nullptr;
  size_t index_ = 0;
};

class MarkerDefaults : public IDispatchImpl<IDarvoMarkers> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IDARVOMARKERS_MEMBERS)
};

// A marker of the script's recording, by its index.
class FakeMarker : public CComObjectRootEx<CComSingleThreadModel>, public MarkerDefaults {
 public:
  BEGIN_COM_MAP(FakeMarker)
  COM_INTERFACE_ENTRY(IDarvoMarkers)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  using Marker = FakeHostScript::Marker;
  void Bind(std::vector<Marker>* markers, size_t index) { markers_ = markers, index_ = index; }
  STDMETHOD(get_Description)(BSTR* value) override { return Text(value, &Marker::description); }
  STDMETHOD(put_Description)(BSTR value) override { return Write("Description", value, &Marker::description); }
  STDMETHOD(get_TriggerIn)(BSTR* value) override { return Text(value, &Marker::triggerIn); }
  STDMETHOD(put_TriggerIn)(BSTR value) override { return Write("TriggerIn", value, &Marker::triggerIn); }
  STDMETHOD(get_TriggerOut)(BSTR* value) override { return Text(value, &Marker::triggerOut); }
  STDMETHOD(put_TriggerOut)(BSTR value) override { return Write("TriggerOut", value, &Marker::triggerOut); }

 private:
  // Looked up at each call for the same reason as a timer: the list may have become shorter since
  // the object was handed out.
  Marker* Held() const { return index_ < markers_->size() ? &(*markers_)[index_] : nullptr; }
  HRESULT Text(BSTR* value, std::string Marker::*field) const {
    if (!value) return E_POINTER;
    if (!Held()) return E_FAIL;
    *value = yrel::com::BstrFromUtf8((Held()->*field).c_str());
    return S_OK;
  }
  // name is the property as the log shows it and field the text it belongs to; the two have to be
  // passed as a pair. Writing "start" to the description of marker 0 logs "Marker.Description 0
  // 'start'".
  HRESULT Write(const char* name, BSTR value, std::string Marker::*field) {
    const std::string text = value ? yrel::com::BstrToUtf8(value) : std::string();
    Log(std::string("Marker.") + name + " " + std::to_string(index_) + " '" + text + "'");
    if (!Held()) return E_FAIL;
    Held()->*field = text;
    return S_OK;
  }
  std::vector<Marker>* markers_ = nullptr;
  size_t index_ = 0;
};

// The timers and markers kept by the recording's saves, by setting name.
std::map<std::string, std::vector<FakeHostScript::Timer>> g_timerSettings;
// These two maps hold contents; the lists of names in the script say which settings exist.
// ResetScript clears the maps along with the script, so a setting does not reach the next test.
std::map<std::string, std::vector<FakeHostScript::Marker>> g_markerSettings;

class RecordingDefaults : public IDispatchImpl<IDarvoRecording> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IDARVORECORDING_MEMBERS)
};

// The script's recording, or a backup of it holding its own settings: the
// scan mode texts, frame and stack sizes, plane spacing, objective, the
// time-series flag and the tracks; writes are logged. The stack depth is
// the spacing times the planes less one, as the data server keeps it. Copy
// takes every setting from another recording of this double (named by the
// id GetRecording gives); any other source is refused.
class FakeRecording : public CComObjectRootEx<CComSingleThreadModel>, public RecordingDefaults {
 public:
  BEGIN_COM_MAP(FakeRecording)
  COM_INTERFACE_ENTRY(IDarvoRecording)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  FakeRecording() : id_(++NextId()) { Live().push_back(this); }
  // Taken out of the list as it goes, so Copy cannot find a recording that no longer exists.
  ~FakeRecording() { Live().erase(std::find(Live().begin(), Live().end(), this)); }
  // A backup: settings of its own, a copy of nothing yet.
  void MakeBackup() { settings_ = &own_; }
  STDMETHOD(GetRecording)(LONG* id) override {
    if (!id) return E_POINTER;
    *id = id_;
    return S_OK;
  }
  STDMETHOD(Copy)(IDispatch* source, VARIANT_BOOL* copied) override {
    if (!copied) return E_POINTER;
    *copied = VARIANT_FALSE;
    // The log tells the script's recording from a backup by the settings it uses. The name for a
    // scripted failure is "Recording.Copy" for both.
    Log(std::string(settings_ == &g_script ? "Recording" : "Backup") + ".Copy");
    if (CallFails("Recording.Copy")) return E_FAIL;
    // A null source, or an object without the recording interface, gives a null pointer here and
    // ends as S_FALSE with copied FALSE.
    CComQIPtr<IDarvoRecording> recording(source);
    LONG id = 0;
    if (!recording || FAILED(recording->GetRecording(&id))) return S_FALSE;
    // The source is an IDispatch of unknown make, so it is not cast. Its id is matched against the
    // live recordings of this double, and the settings are read from the one found.
    auto source_ = std::find_if(Live().begin(), Live().end(), [id](FakeRecording* r) { return r->id_ == id; });
    if (source_ == Live().end()) return S_FALSE;
    CopyFrom(*(*source_)->settings_);
    *copied = VARIANT_TRUE;
    return S_OK;
  }
  void CopyFrom(const FakeHostScript& from) {
    FakeHostScript& to = *settings_;
    // Each recording object that is not a backup works on the script itself, so two different
    // objects can share the same settings. Copying between them has nothing to do.
    if (&from == &to) return;
    // Copied field by field, because the same structure also carries hardware, scripted answers
    // and failure lists, which have to stay as the target has them. A setting added to the script
    // becomes part of a copy once it is named here.
    to.scanMode = from.scanMode, to.specialScanMode = from.specialScanMode, to.objective = from.objective;
    to.framesPerStack = from.framesPerStack, to.samplesPerLine = from.samplesPerLine;
    to.linesPerFrame = from.linesPerFrame, to.frameSpacing = from.frameSpacing;
    to.timeSeries = from.timeSeries, to.tracks = from.tracks, to.sample0Z = from.sample0Z;
    to.zoomX = from.zoomX, to.zoomY = from.zoomY;
    to.startTriggerIn = from.startTriggerIn, to.startTriggerOut = from.startTriggerOut;
    to.stopTriggerIn = from.stopTriggerIn, to.stopTriggerOut = from.stopTriggerOut;
    to.startEvent = from.startEvent, to.stopEvent = from.stopEvent;
    to.startTime = from.startTime, to.stopTime = from.stopTime, to.stacksPerRecord = from.stacksPerRecord;
    to.timers = from.timers, to.markers = from.markers;
  }
  // As the data server: 1 while no time series; a write of what it reads now is not taken.
  STDMETHOD(get_StacksPerRecord)(LONG* value) override {
    if (!value) return E_POINTER;
    *value = settings_->timeSeries ? settings_->stacksPerRecord : 1;
    return S_OK;
  }
  STDMETHOD(put_StacksPerRecord)(LONG value) override {
    Log("Recording.StacksPerRecord " + std::to_string(value));
    // The value is compared with what a read gives now and not with what is stored. Without a time
    // series a read gives 1: a write of 1 then leaves a stored 5 alone, while a write of 3 is
    // stored and shows once the series is on.
    LONG now = 0;
    get_StacksPerRecord(&now);
    if (value != now) settings_->stacksPerRecord = value;
    return S_OK;
  }
// Makes get and put of one number. The log goes through Number whatever the type, so a whole
// number of more than six digits is written in rounded form, 1234567 as "1.23457e+06"; the stored
// value is exact.
#define FAKE_RECORDING_VALUE(Name, type, field)                     \
  STDMETHOD(get_##Name)(type * value) override {                    \
    if (!value) return E_POINTER;                                   \
    *value = static_cast<type>(settings_->field);                   \
    return S_OK;                                                    \
  }                                                                 \
  STDMETHOD(put_##Name)(type value) override {                      \
    Log("Recording." #Name " " + Number(double(value)));            \
    settings_->field = value;                                       \
    return S_OK;                                                    \
  }
  FAKE_RECORDING_VALUE(StartScanEvent, LONG, startEvent)
  FAKE_RECORDING_VALUE(StopScanEvent, LONG, stopEvent)
  FAKE_RECORDING_VALUE(StartScanTime, DATE, startTime)
  FAKE_RECORDING_VALUE(StopScanTime, DATE, stopTime)
  FAKE_RECORDING_VALUE(CameraBinning, LONG, cameraBinning)
  FAKE_RECORDING_VALUE(CameraSuperSampling, LONG, cameraSuperSampling)
  FAKE_RECORDING_VALUE(CameraFrameWidth, LONG, cameraFrameWidth)
  FAKE_RECORDING_VALUE(CameraFrameHeight, LONG, cameraFrameHeight)
  FAKE_RECORDING_VALUE(CameraOffsetX, DOUBLE, cameraOffsetX)
  FAKE_RECORDING_VALUE(CameraOffsetY, DOUBLE, cameraOffsetY)
#undef FAKE_RECORDING_VALUE
#define FAKE_RECORDING_TEXT(Name, field)                                                    \
  STDMETHOD(get_##Name)(BSTR * value) override { return TextOf(settings_->field, value); } \
  STDMETHOD(put_##Name)(BSTR value) override { return Write(#Name, settings_->field, value); }
  FAKE_RECORDING_TEXT(StartScanTriggerIn, startTriggerIn)
  FAKE_RECORDING_TEXT(StartScanTriggerOut, startTriggerOut)
  FAKE_RECORDING_TEXT(StopScanTriggerIn, stopTriggerIn)
  FAKE_RECORDING_TEXT(StopScanTriggerOut, stopTriggerOut)
#undef FAKE_RECORDING_TEXT
  STDMETHOD(get_Sample0Z)(DOUBLE* value) override {
    if (!value) return E_POINTER;
    *value = settings_->sample0Z;
    return S_OK;
  }
  STDMETHOD(put_Sample0Z)(DOUBLE value) override {
    Log("Recording.Sample0Z " + Number(value));
    settings_->sample0Z = value;
    return S_OK;
  }
// Like the macro above, for the zoom factors. The scan control reads ZoomX of the script's
// recording for its times, so a write to a backup does not affect them.
#define FAKE_RECORDING_ZOOM(Name, field)                   \
  STDMETHOD(get_##Name)(DOUBLE * value) override {         \
    if (!value) return E_POINTER;                          \
    *value = settings_->field;                             \
    return S_OK;                                           \
  }                                                        \
  STDMETHOD(put_##Name)(DOUBLE value) override {           \
    Log("Recording." #Name " " + Number(value));           \
    settings_->field = value;                              \
    return S_OK;                                           \
  }
  FAKE_RECORDING_ZOOM(ZoomX, zoomX)
  FAKE_RECORDING_ZOOM(ZoomY, zoomY)
#undef FAKE_RECORDING_ZOOM
  STDMETHOD(get_Objective)(BSTR* value) override { return TextOf(settings_->objective, value); }
  STDMETHOD(put_Objective)(BSTR value) override { return Write("Objective", settings_->objective, value); }
  STDMETHOD(get_FrameSpacing)(DOUBLE* value) override {
    if (!value) return E_POINTER;
    *value = settings_->frameSpacing;
    return S_OK;
  }
  STDMETHOD(put_FrameSpacing)(DOUBLE value) override {
    // std::to_string writes six decimals, so a spacing of 0.5 is logged as "Recording.FrameSpacing
    // 0.500000", unlike the short form of the other values.
    Log("Recording.FrameSpacing " + std::to_string(value));
    settings_->frameSpacing = value;
    return S_OK;
  }
  STDMETHOD(StackDepth)(DOUBLE* value) override {
    if (!value) return E_POINTER;
    if (CallFails("Recording.StackDepth")) return E_FAIL;
    // Between n planes there are n - 1 gaps: 11 planes 0.5 apart give a depth of 5, a single plane
    // gives 0. A negative spacing gives -1 whatever the number of planes.
    const FakeHostScript& r = *settings_;
    *value = r.frameSpacing < 0 ? -1.0 : r.frameSpacing * double(r.framesPerStack - 1);
    return S_OK;
  }
  STDMETHOD(get_ScanMode)(BSTR* value) override { return TextOf(settings_->scanMode, value); }
  STDMETHOD(put_ScanMode)(BSTR value) override { return Write("ScanMode", settings_->scanMode, value); }
  STDMETHOD(get_SpecialScanMode)(BSTR* value) override { return TextOf(settings_->specialScanMode, value); }
  STDMETHOD(put_SpecialScanMode)(BSTR value) override {
    return Write("SpecialScanMode", settings_->specialScanMode, value);
  }
  STDMETHOD(get_FramesPerStack)(LONG* value) override { return NumberOf(settings_->framesPerStack, value); }
  STDMETHOD(put_FramesPerStack)(LONG value) override { return Write("FramesPerStack", settings_->framesPerStack, value); }
  STDMETHOD(get_SamplesPerLine)(LONG* value) override { return NumberOf(settings_->samplesPerLine, value); }
  STDMETHOD(put_SamplesPerLine)(LONG value) override { return Write("SamplesPerLine", settings_->samplesPerLine, value); }
  STDMETHOD(get_LinesPerFrame)(LONG* value) override { return NumberOf(settings_->linesPerFrame, value); }
  STDMETHOD(put_LinesPerFrame)(LONG value) override { return Write("LinesPerFrame", settings_->linesPerFrame, value); }
  STDMETHOD(get_TimeSeries)(VARIANT_BOOL* value) override {
    if (!value) return E_POINTER;
    *value = Bool(settings_->timeSeries);
    return S_OK;
  }
  STDMETHOD(put_TimeSeries)(VARIANT_BOOL value) override {
    Log(std::string("Recording.TimeSeries ") + (value ? "TRUE" : "FALSE"));
    settings_->timeSeries = value != VARIANT_FALSE;
    return S_OK;
  }
  STDMETHOD(TrackCount)(LONG* value) override { return NumberOf(LONG(settings_->tracks.size()), value); }
  STDMETHOD(TrackObjectByIndex)(LONG index, SHORT* successful, IDarvoTrack** track) override {
    return TrackAt(index, successful, track);
  }
  STDMETHOD(TimersCount)(LONG* value) override { return NumberOf(LONG(settings_->timers.size()), value); }
  STDMETHOD(TimersObjectByIndex)(LONG index, SHORT* successful, IDarvoTimers** timer) override {
    if (!successful || !timer) return E_POINTER;
    *timer = nullptr;
    *successful = 0;
    // An index out of range is no error: S_OK with successful 0 and a null pointer. Tracks and
    // markers answer the same way.
    if (index < 0 || size_t(index) >= settings_->timers.size()) return S_OK;
    CComObject<FakeTimer>* made = Make<FakeTimer>();
    made->Bind(&settings_->timers, size_t(index));
    *successful = 1;
    return Made(made, IID_IDarvoTimers, reinterpret_cast<void**>(timer));
  }
  STDMETHOD(MarkersCount)(LONG* value) override { return NumberOf(LONG(settings_->markers.size()), value); }
  STDMETHOD(MarkersObjectByIndex)(LONG index, SHORT* successful, IDarvoMarkers** marker) override {
    if (!successful || !marker) return E_POINTER;
    *marker = nullptr;
    *successful = 0;
    if (index < 0 || size_t(index) >= settings_->markers.size()) return S_OK;
    CComObject<FakeMarker>* made = Make<FakeMarker>();
    made->Bind(&settings_->markers, size_t(index));
    *successful = 1;
    return Made(made, IID_IDarvoMarkers, reinterpret_cast<void**>(marker));
  }
  STDMETHOD(SaveTimerSetting)(BSTR name, VARIANT_BOOL* saved) override {
    // The name goes into the script's list, which the tools read too, also when a backup saves.
    // The contents come from this recording's own timers.
    return Save("SaveTimerSetting", name, saved, g_script.savedTimers, g_timerSettings, settings_->timers);
  }
  STDMETHOD(LoadTimerSetting)(BSTR name, VARIANT_BOOL* loaded) override {
    return Load("LoadTimerSetting", name, loaded, g_script.savedTimers, g_timerSettings, settings_->timers);
  }
  STDMETHOD(SaveMarkerSetting)(BSTR name, VARIANT_BOOL* saved) override {
    return Save("SaveMarkerSetting", name, saved, g_script.savedMarkers, g_markerSettings, settings_->markers);
  }
  STDMETHOD(LoadMarkerSetting)(BSTR name, VARIANT_BOOL* loaded) override {
    return Load("LoadMarkerSetting", name, loaded, g_script.savedMarkers, g_markerSettings, settings_->markers);
  }
  STDMETHOD(TimeIntervalActivated)(LONG timer) override {
    // Logged with no further effect; the timers stay as they are.
    Log("Recording.TimeIntervalActivated " + std::to_string(timer));
    return S_OK;
  }
  // The multiplex order is the tracks' order.
  STDMETHOD(TrackObjectByMultiplexOrder)(LONG index, SHORT* successful, IDarvoTrack** track) override {
    return TrackAt(index, successful, track);
  }

 private:
  template <class Kept>
  static HRESULT Save(const char* call, BSTR name, VARIANT_BOOL* saved, std::vector<std::string>& names,
                      std::map<std::string, Kept>& kept, const Kept& now) {
    const std::string text = name ? yrel::com::BstrToUtf8(name) : std::string();
    Log(std::string("Recording.") + call + " '" + text + "'");
    if (!saved) return E_POINTER;
    *saved = VARIANT_FALSE;
    if (CallFails(std::string("Recording.") + call)) return E_FAIL;
    // A new name is sorted in, for the tools list the names by index. A name already there stays
    // once, and its contents are replaced below.
    if (std::find(names.begin(), names.end(), text) == names.end()) {
      names.push_back(text);
      std::sort(names.begin(), names.end());
    }
    kept[text] = now;
    *saved = VARIANT_TRUE;
    return S_OK;
  }
  // A stored name whose setting this double did not save loads and changes nothing.
  template <class Kept>
  static HRESULT Load(const char* call, BSTR name, VARIANT_BOOL* loaded, const std::vector<std::string>& names,
                      const std::map<std::string, Kept>& kept, Kept& now) {
    const std::string text = name ? yrel::com::BstrToUtf8(name) : std::string();
    Log(std::string("Recording.") + call + " '" + text + "'");
    if (!loaded) return E_POINTER;
    *loaded = VARIANT_FALSE;
    if (CallFails(std::string("Recording.") + call)) return E_FAIL;
    // The list of names decides. A setting deleted through the tools is gone from the list and
    // does not load, although its contents are still in kept.
    if (std::find(names.begin(), names.end(), text) == names.end()) return S_OK;
    auto found = kept.find(text);
    // The contents replace the recording's whole list, so timer or marker objects handed out
    // earlier now show the loaded values or, past the new end, answer E_FAIL.
    if (found != kept.end()) now = found->second;
    *loaded = VARIANT_TRUE;
    return S_OK;
  }
  static HRESULT TextOf(const std::string& text, BSTR* value) {
    if (!value) return E_POINTER;
    *value = yrel::com::BstrFromUtf8(text.c_str());
    return S_OK;
  }
  static HRESULT NumberOf(LONG number, LONG* value) {
    if (!value) return E_POINTER;
    *value = number;
    return S_OK;
  }
  static HRESULT Write(const char* name, std::string& field, BSTR value) {
    // Stored first and then logged from the field, so the line shows the text as it was kept; null
    // becomes ''.
    field = value ? yrel::com::BstrToUtf8(value) : std::string();
    Log(std::string("Recording.") + name + " '" + field + "'");
    return S_OK;
  }
  static HRESULT Write(const char* name, LONG& field, LONG value) {
    Log(std::string("Recording.") + name + " " + std::to_string(value));
    field = value;
    return S_OK;
  }
  HRESULT TrackAt(LONG index, SHORT* successful, IDarvoTrack** track) {
    if (!successful || !track) return E_POINTER;
    *track = nullptr;
    *successful = 0;
    if (index < 0 || size_t(index) >= settings_->tracks.size()) return S_OK;
    CComObject<FakeTrack>* made = Make<FakeTrack>();
    // The track gets this recording's IUnknown, because its settings may live inside this object.
    // A client may let go of the recording and keep the track.
    made->Bind(GetUnknown(), &settings_->tracks, size_t(index));
    *successful = 1;
    return Made(made, IID_IDarvoTrack, reinterpret_cast<void**>(track));
  }
  // Counts up for the whole process, starting at 1, so an id is not given out a second time after
  // its recording is gone.
  static LONG& NextId() {
    static LONG next = 0;
    return next;
  }
  // Plain pointers with no references: the list must not keep a recording alive. Constructor and
  // destructor keep it exact.
  static std::vector<FakeRecording*>& Live() {
    static std::vector<FakeRecording*> live;
    return live;
  }
  const LONG id_;
  // Points at the script until MakeBackup turns it to own_. Every member goes through it, so the
  // same code serves both kinds of recording.
  FakeHostScript* settings_ = &g_script;
  // A whole script, of which a backup uses the recording's fields. Answers, failures and hardware
  // are still taken from g_script.
  FakeHostScript own_;
};

class DocumentDefaults : public IDispatchImpl<IDarvoRecordingDoc> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IDARVORECORDINGDOC_MEMBERS)
};

// The document a scripted scan start hands out; it answers nothing itself.
class FakeDocument : public CComObjectRootEx<CComSingleThreadModel>, public DocumentDefaults {
 public:
  BEGIN_COM_MAP(FakeDocument)
  COM_INTERFACE_ENTRY(IDarvoRecordingDoc)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  FakeDocument() { ++g_documentsAlive; }
  // Lowered at the last release, so a test that finds DocumentsAlive above 0 at its end knows that
  // its client still holds a document.
  ~FakeDocument() { --g_documentsAlive; }
};

class MruDefaults : public IDispatchImpl<IDarvoMruList> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IDARVOMRULIST_MEMBERS)
};

// The script's recent image databases; a name past the last is empty.
class FakeMruList : public CComObjectRootEx<CComSingleThreadModel>, public MruDefaults {
 public:
  BEGIN_COM_MAP(FakeMruList)
  COM_INTERFACE_ENTRY(IDarvoMruList)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  STDMETHOD(Count)(LONG* count) override {
    if (!count) return E_POINTER;
    *count = LONG(g_script.recentDatabases.size());
    return S_OK;
  }
  STDMETHOD(get_Name)(LONG index, BSTR* name) override {
    if (!name) return E_POINTER;
    // Tested before the list is used, so a negative index and one past the end both give the empty
    // name.
    const bool known = index >= 0 && size_t(index) < g_script.recentDatabases.size();
    *name = yrel::com::BstrFromUtf8(known ? g_script.recentDatabases[size_t(index)].c_str() : "");
    return S_OK;
  }
};

// ---- the hardware (scripted) ----

class ZfinDefaults : public IDispatchImpl<IKetraZfin> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IKETRAZFIN_MEMBERS)
};

// A select by index (from 0) or by name among names: the index, or -1 for a miss.
LONG SelectAmong(const std::vector<std::string>& names, const VARIANT& which, const char* log) {
  // -1 means that nothing is selected, and it is what an unknown name or a failed conversion
  // leaves.
  LONG index = -1;
  if (which.vt == VT_BSTR) {
    const std::string name = which.bstrVal ? yrel::com::BstrToUtf8(which.bstrVal) : std::string();
    Log(std::string(log) + ".Select '" + name + "'");
    // Exact comparison, case included, unlike the lookup of a detection channel by name.
    auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) index = LONG(found - names.begin());
  } else {
    CComVariant number;
    // Anything but a string is converted, so a 16-bit 1 and a 1.0 both mean index 1. The
    // const_cast serves the parameter type; the source is read and not changed, since the result
    // goes into another variant.
    if (SUCCEEDED(VariantChangeType(&number, const_cast<VARIANT*>(&which), 0, VT_I4))) index = number.lVal;
    // The number is logged as it was asked for, before the range is checked: index 5 among two
    // names logs 5 and selects nothing.
    Log(std::string(log) + ".Select " + std::to_string(index));
    if (index >= LONG(names.size())) index = -1;
  }
  // Any negative index is made -1, so callers have one value to test for.
  return index < 0 ? -1 : index;
}

class RevolverDefaults : public IDispatchImpl<IKetraObjectiveRevolver> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IKETRAOBJECTIVEREVOLVER_MEMBERS)
};

// The script's objective revolvers; each object has its own selection.
class FakeRevolver : public CComObjectRootEx<CComSingleThreadModel>, public RevolverDefaults {
 public:
  BEGIN_COM_MAP(FakeRevolver)
  COM_INTERFACE_ENTRY(IKetraObjectiveRevolver)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  STDMETHOD(Count)(LONG* count) override {
    if (!count) return E_POINTER;
    *count = LONG(g_script.revolvers.size());
    return S_OK;
  }
  STDMETHOD(Select)(VARIANT revolver, VARIANT_BOOL* selected) override {
    if (!selected) return E_POINTER;
    // A miss takes away the earlier selection; it does not keep it.
    selected_ = SelectAmong(g_script.revolvers, revolver, "Revolver");
    *selected = Bool(selected_ >= 0);
    return S_OK;
  }
  STDMETHOD(IsSelected)(VARIANT_BOOL* selected) override {
    if (!selected) return E_POINTER;
    *selected = Bool(selected_ >= 0 && size_t(selected_) < g_script.revolvers.size());
    return S_OK;
  }

 private:
  // Starts at 0, so a fresh object has the first revolver selected without a Select, provided the
  // script has one.
  LONG selected_ = 0;
};

// The script's z-drives; the selection is the script's, shared by every object.
class FakeZfin : public CComObjectRootEx<CComSingleThreadModel>, public ZfinDefaults {
 public:
  BEGIN_COM_MAP(FakeZfin)
  COM_INTERFACE_ENTRY(IKetraZfin)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  STDMETHOD(Count)(LONG* count) override {
    if (!count) return E_POINTER;
    *count = LONG(g_script.zDrives.size());
    return S_OK;
  }
  // By index (from 0) or by name.
  STDMETHOD(Select)(VARIANT focus, VARIANT_BOOL* selected) override {
    if (!selected) return E_POINTER;
    // Stored in the script, so a selection made through one object is seen by the next one the
    // hardware hands out, and a miss deselects for all of them.
    g_script.zDriveSelected = SelectAmong(g_script.zDrives, focus, "Zfin");
    *selected = Bool(g_script.zDriveSelected >= 0);
    return S_OK;
  }
  STDMETHOD(IsSelected)(VARIANT_BOOL* selected) override {
    if (!selected) return E_POINTER;
    *selected = Bool(Selected() != nullptr);
    return S_OK;
  }
  STDMETHOD(Name)(BSTR* name) override {
    if (!name) return E_POINTER;
    *name = yrel::com::BstrFromUtf8(Selected() ? Selected()->c_str() : "");
    return S_OK;
  }
  STDMETHOD(ZfinType)(LONG* type) override { return OfSelected(type, g_script.zDriveType); }
  STDMETHOD(GetMinPosition)(DOUBLE* position) override { return OfSelected(position, g_script.zDriveMinPosition); }
  STDMETHOD(GetMaxPosition)(DOUBLE* position) override { return OfSelected(position, g_script.zDriveMaxPosition); }
  STDMETHOD(GetMaxScanSize)(DOUBLE* range) override {
    // The scripted failure comes before the pointer check and leaves range untouched.
    if (CallFails("Zfin.GetMaxScanSize")) return E_FAIL;
    return OfSelected(range, g_script.zDriveMaxScanSize);
  }
  STDMETHOD(GetObjectivePosition)(LONG* position) override {
    return OfSelected(position, g_script.zDriveObjectivePosition);
  }
  STDMETHOD(Leveling)(VARIANT_BOOL* done) override {
    // Logged even with no drive selected; done is then FALSE whatever zDriveLevels says.
    Log("Zfin.Leveling");
    return OfSelected(done, Bool(g_script.zDriveLevels));
  }

 private:
  template <class T>
  static HRESULT OfSelected(T* out, T value) {
    // With no drive selected, the members that go through here answer zero or FALSE and still
    // S_OK; a client has to ask IsSelected to tell that from a real zero.
    if (!out) return E_POINTER;
    *out = Selected() ? value : T{};
    return S_OK;
  }
  static const std::string* Selected() {
    // The script may hold -1 or an index past a shortened list; both count as no selection.
    const LONG i = g_script.zDriveSelected;
    return i >= 0 && size_t(i) < g_script.zDrives.size() ? &g_script.zDrives[size_t(i)] : nullptr;
  }
};

class FocusDefaults : public IDispatchImpl<IKetraFocus> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IKETRAFOCUS_MEMBERS)
};

// The script's focus drive; moves are logged and take at once.
class FakeFocus : public CComObjectRootEx<CComSingleThreadModel>, public FocusDefaults {
 public:
  BEGIN_COM_MAP(FakeFocus)
  COM_INTERFACE_ENTRY(IKetraFocus)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  STDMETHOD(IsSelected)(VARIANT_BOOL* selected) override {
    if (!selected) return E_POINTER;
    *selected = Bool(g_script.focusSelected);
    return S_OK;
  }
  STDMETHOD(get_Position)(DOUBLE* position) override { return Read(position, g_script.focusPosition); }
  STDMETHOD(put_Position)(DOUBLE position) override {
    Log("Focus.Position " + Number(position));
    if (CallFails("Focus.Position")) return E_FAIL;
    // Without a selected drive the move is logged and answered S_OK, but the position stays.
    if (g_script.focusSelected) g_script.focusPosition = position;
    return S_OK;
  }
  STDMETHOD(MoveRelative)(DOUBLE offset) override {
    Log("Focus.MoveRelative " + Number(offset));
    if (CallFails("Focus.MoveRelative")) return E_FAIL;
    // Added to the present position: at 10, an offset of -2.5 gives 7.5, which the next read
    // returns at once.
    if (g_script.focusSelected) g_script.focusPosition += offset;
    return S_OK;
  }
  STDMETHOD(MinStackStep)(DOUBLE* step) override { return Read(step, g_script.focusMinStackStep); }
  STDMETHOD(get_RefractionCorrection)(DOUBLE* value) override { return Read(value, g_script.refractionCorrection); }
  STDMETHOD(put_RefractionCorrection)(DOUBLE value) override {
    // The correction takes no scripted failure, unlike the two moves above; it is kept just for a
    // selected drive.
    Log("Focus.RefractionCorrection " + Number(value));
    if (g_script.focusSelected) g_script.refractionCorrection = value;
    return S_OK;
  }

 private:
  static HRESULT Read(DOUBLE* out, double value) {
    // A drive that is not selected reads as 0. The value in the script is kept and shows again
    // once the drive is selected.
    if (!out) return E_POINTER;
    *out = g_script.focusSelected ? value : 0.0;
    return S_OK;
  }
};

class CamerasDefaults : public IDispatchImpl<IKetraCameras> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IKETRACAMERAS_MEMBERS)
};

// The script's cameras and their modes; each object has its own selection.
class FakeCameras : public CComObjectRootEx<CComSingleThreadModel>, public CamerasDefaults {
 public:
  BEGIN_COM_MAP(FakeCameras)
  COM_INTERFACE_ENTRY(IKetraCameras)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  using Mode = FakeHostScript::CameraMode;
  STDMETHOD(Count)(LONG* count) override {
    if (!count) return E_POINTER;
    *count = LONG(g_script.cameras.size());
    return S_OK;
  }
  STDMETHOD(Select)(VARIANT camera, VARIANT_BOOL* selected) override {
    if (!selected) return E_POINTER;
    std::vector<std::string> names;
    // Cameras have no names in the script, so they are made up: names count from 1 and indexes
    // from 0. "Camera2" and index 1 select the same one.
    for (size_t i = 0; i < g_script.cameras.size(); ++i) names.push_back("Camera" + std::to_string(i + 1));
    selected_ = SelectAmong(names, camera, "Cameras");
    *selected = Bool(selected_ >= 0);
    return S_OK;
  }
  STDMETHOD(GetCameraNumberModes)(LONG* modes) override {
    // No camera selected gives 0 modes, so a client that loops over the modes does nothing.
    if (!modes) return E_POINTER;
    *modes = Modes() ? LONG(Modes()->size()) : 0;
    return S_OK;
  }
  STDMETHOD(GetCameraModeBinning)(LONG mode, LONG* binning) override {
    return Of(mode, binning, [](const Mode& m) { return m.binning; });
  }
  STDMETHOD(GetCameraModeSuperSampling)(LONG mode, LONG* sampling) override {
    return Of(mode, sampling, [](const Mode& m) { return m.superSampling; });
  }
  STDMETHOD(GetCameraModeRGB)(LONG mode, VARIANT_BOOL* colour) override {
    // The flag is turned into a VARIANT_BOOL inside the lambda, because Of writes what field
    // returns straight to the output.
    return Of(mode, colour, [](const Mode& m) { return Bool(m.rgb); });
  }
  STDMETHOD(GetCameraModeFrameWidth)(LONG mode, LONG* pixels) override {
    return Of(mode, pixels, [](const Mode& m) { return m.width; });
  }
  STDMETHOD(GetCameraModeFrameHeight)(LONG mode, LONG* pixels) override {
    return Of(mode, pixels, [](const Mode& m) { return m.height; });
  }

 private:
  const std::vector<Mode>* Modes() const {
    // Checked at each call, since the script's list of cameras may change after the Select.
    return selected_ >= 0 && size_t(selected_) < g_script.cameras.size() ? &g_script.cameras[size_t(selected_)]
                                                                          : nullptr;
  }
  template <class T, class Field>
  HRESULT Of(LONG mode, T* out, Field field) const {
    // Serves all the mode members; field picks the value. No camera, a negative mode or one past
    // the last gives zero and S_OK, not an error.
    if (!out) return E_POINTER;
    const std::vector<Mode>* modes = Modes();
    *out = modes && mode >= 0 && size_t(mode) < modes->size() ? field((*modes)[size_t(mode)]) : T{};
    return S_OK;
  }
  // Belongs to this object and starts at the first camera. The hardware makes a new object at each
  // request, so a selection does not carry over to the next one.
  LONG selected_ = 0;
};

class TriggersDefaults : public IDispatchImpl<IKetraTriggers> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IKETRATRIGGERS_MEMBERS)
};

// The script's trigger lines.
class FakeTriggers : public CComObjectRootEx<CComSingleThreadModel>, public TriggersDefaults {
 public:
  BEGIN_COM_MAP(FakeTriggers)
  COM_INTERFACE_ENTRY(IKetraTriggers)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  STDMETHOD(GetTriggerInCount)(LONG* count) override { return Count(g_script.triggersIn, count); }
  STDMETHOD(GetTriggerOutCount)(LONG* count) override { return Count(g_script.triggersOut, count); }
  STDMETHOD(GetTriggerInName)(LONG index, BSTR* name) override { return Name(g_script.triggersIn, index, name); }
  STDMETHOD(GetTriggerOutName)(LONG index, BSTR* name) override { return Name(g_script.triggersOut, index, name); }

 private:
  static HRESULT Count(const std::vector<std::string>& names, LONG* count) {
    if (!count) return E_POINTER;
    *count = LONG(names.size());
    return S_OK;
  }
  static HRESULT Name(const std::vector<std::string>& names, LONG index, BSTR* name) {
    if (!name) return E_POINTER;
    *name = nullptr;
    // name is already null here, so a caller that frees it after the failure frees nothing.
    if (index < 0 || size_t(index) >= names.size()) return E_INVALIDARG;
    *name = yrel::com::BstrFromUtf8(names[size_t(index)].c_str());
    return S_OK;
  }
};

class PmtsDefaults : public IDispatchImpl<IKetraPmts> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IKETRAPMTS_MEMBERS)
};

// The script's point detectors; each object has its own selection.
class FakePmts : public CComObjectRootEx<CComSingleThreadModel>, public PmtsDefaults {
 public:
  BEGIN_COM_MAP(FakePmts)
  COM_INTERFACE_ENTRY(IKetraPmts)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  using Pmt = FakeHostScript::Pmt;
  STDMETHOD(Count)(LONG* count) override {
    if (!count) return E_POINTER;
    *count = LONG(g_script.pmts.size());
    return S_OK;
  }
  STDMETHOD(Exist)(BSTR pmtName, VARIANT_BOOL* exists) override {
    if (!exists) return E_POINTER;
    const std::string name = pmtName ? yrel::com::BstrToUtf8(pmtName) : std::string();
    // Compared exactly and not logged, and the selection stays as it is.
    const std::vector<std::string> names = Names();
    *exists = Bool(std::find(names.begin(), names.end(), name) != names.end());
    return S_OK;
  }
  // By index (from 0) or by name; a miss selects none.
  STDMETHOD(Select)(VARIANT pmt, VARIANT_BOOL* selected) override {
    if (!selected) return E_POINTER;
    *selected = VARIANT_FALSE;
    // SelectAmong logs the request before the scripted failure is checked, so the log has
    // "Pmts.Select 1" and then "Pmts.Select failed". The failure leaves the earlier selection in
    // place, whereas a plain miss clears it.
    const LONG index = SelectAmong(Names(), pmt, "Pmts");
    if (CallFails("Pmts.Select")) return E_FAIL;
    selected_ = index;
    *selected = Bool(selected_ >= 0);
    return S_OK;
  }
  STDMETHOD(IsSelected)(VARIANT_BOOL* selected) override {
    if (!selected) return E_POINTER;
    *selected = Bool(Selected() != nullptr);
    return S_OK;
  }
  STDMETHOD(Name)(BSTR* name) override {
    if (!name) return E_POINTER;
    *name = yrel::com::BstrFromUtf8(Selected() ? Selected()->name.c_str() : "");
    return S_OK;
  }
  STDMETHOD(MinVoltage)(DOUBLE* voltage) override { return Of(voltage, &Pmt::minVoltage, 0.0); }
  STDMETHOD(MaxVoltage)(DOUBLE* voltage) override { return Of(voltage, &Pmt::maxVoltage, 0.0); }
  // Without a selection this gives 1 channel, while the voltages and the bandwidth give 0.
  STDMETHOD(SpectralChannels)(LONG* channels) override { return Of(channels, &Pmt::spectralChannels, LONG(1)); }
  STDMETHOD(SpectralBandwidth)(DOUBLE* bandwidth) override { return Of(bandwidth, &Pmt::spectralBandwidth, 0.0); }

 private:
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Pmt& pmt : g_script.pmts) names.push_back(pmt.name);
    return names;
  }
  const Pmt* Selected() const {
    return selected_ >= 0 && size_t(selected_) < g_script.pmts.size() ? &g_script.pmts[size_t(selected_)] : nullptr;
  }
  // Reads one field of the selected detector through a pointer to member; none is the answer when
  // there is no selection. T has to be the same type in all three places, hence the LONG(1) at the
  // caller.
  template <class T>
  HRESULT Of(T* out, T Pmt::*field, T none) const {
    if (!out) return E_POINTER;
    *out = Selected() ? Selected()->*field : none;
    return S_OK;
  }
  LONG selected_ = 0;
};

class ScancontrolDefaults : public IDispatchImpl<IKetraScancontrol> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IKETRASCANCONTROL_MEMBERS)
};

// The scan control over the instrument model's scan state and the script's
// speeds; stops and phase writes are logged.
class FakeScancontrol : public CComObjectRootEx<CComSingleThreadModel>, public ScancontrolDefaults {
 public:
  BEGIN_COM_MAP(FakeScancontrol)
  COM_INTERFACE_ENTRY(IKetraScancontrol)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  STDMETHOD(StopScan)() override {
    Log("Scancontrol.StopScan");
    // Asks for the stop and does not wait for it. With stopTakesMs above 0 the scan still runs
    // when this returns, and a later poll finds it ended. FinishScan differs in its log line
    // alone.
    ScriptedScanEnded(true, 0);
    return S_OK;
  }
  STDMETHOD(FinishScan)() override {
    Log("Scancontrol.FinishScan");
    ScriptedScanEnded(true, 0);
    return S_OK;
  }
  STDMETHOD(IsScanning)(VARIANT_BOOL* result) override {
    // Asking is what moves the scripted scan on: the poll compares the clock with the times set
    // and ends the scan once one has passed. Polls are not logged.
    if (!result) return E_POINTER;
    *result = Bool(!ScriptedScanEnded(false, 0));
    return S_OK;
  }
  STDMETHOD(CalculateSampleObservationTime)(LONG speed, LONG track, DOUBLE* time) override {
    if (!time) return E_POINTER;
    *time = 0.0;
    const std::vector<double>& times = g_script.dwellTimes;
    // An unknown track or an empty table gives 0. Otherwise a speed outside the table takes the
    // nearest end: for the times {8, 4, 2} speed 7 gives 2, and at zoom 2, if the times follow the
    // zoom, 1.
    if (times.empty() || !TrackExists(track)) return S_OK;
    *time = times[size_t(std::clamp<LONG>(speed, 0, LONG(times.size()) - 1))] / Zoom();
    return S_OK;
  }
  STDMETHOD(ScanSpeed)(DOUBLE time, LONG track, LONG* speed) override {
    if (!speed) return E_POINTER;
    *speed = 0;
    const std::vector<double>& times = g_script.dwellTimes;
    if (!TrackExists(track)) return S_OK;
    const double zoom = Zoom();
    // Finds the speed whose time is nearest, starting from speed 0. The <= lets the later entry
    // win a tie: for the times {4, 2} and an asked time of 3, both are 1 away and speed 1 is
    // returned. With an empty table the loop does not run and the answer stays 0.
    for (size_t i = 1; i < times.size(); ++i)
      if (std::abs(times[i] / zoom - time) <= std::abs(times[size_t(*speed)] / zoom - time)) *speed = LONG(i);
    return S_OK;
  }
  STDMETHOD(TotalTimePerFrame)(DOUBLE* time) override { return Answer(time, g_script.frameTime); }
  STDMETHOD(MaxScanfieldHeightZoom1)(LONG visible, DOUBLE* height) override {
    // A visible of 0 asks for the whole field, any other value for the visible part.
    return Answer(height, visible ? g_script.fieldHeight : g_script.wholeFieldHeight);
  }
  STDMETHOD(get_PhaseShiftX)(DOUBLE* degrees) override { return Answer(degrees, g_script.phaseShiftX); }
  // The phases live in the script, so a value written through one scan control is read back
  // through another.
  STDMETHOD(put_PhaseShiftX)(DOUBLE degrees) override { return Write("PhaseShiftX", g_script.phaseShiftX, degrees); }
  STDMETHOD(get_PhaseShiftY)(DOUBLE* degrees) override { return Answer(degrees, g_script.phaseShiftY); }
  STDMETHOD(put_PhaseShiftY)(DOUBLE degrees) override { return Write("PhaseShiftY", g_script.phaseShiftY, degrees); }
  STDMETHOD(GetPixelsXForPointScan)(LONG* pixels) override {
    if (!pixels) return E_POINTER;
    *pixels = g_script.pointScanSamples;
    return S_OK;
  }

 private:
  // Taken from the script's recording. A zoom of 0 or less counts as 1, which keeps it from being
  // used as a divisor.
  static double Zoom() { return g_script.dwellTimesFollowZoom && g_script.zoomX > 0 ? g_script.zoomX : 1.0; }
  // A script with no tracks counts as having one, so track 0 gets an answer without a recording
  // being set up.
  static bool TrackExists(LONG track) { return track >= 0 && size_t(track) < std::max<size_t>(g_script.tracks.size(), 1); }
  static HRESULT Answer(DOUBLE* out, double value) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }
  static HRESULT Write(const char* name, double& field, double value) {
    Log(std::string("Scancontrol.") + name + " " + Number(value));
    field = value;
    return S_OK;
  }
};

class HardwareDefaults : public IDispatchImpl<IKqvHardware> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IKQVHARDWARE_MEMBERS)
};

// The hardware root: the device objects the script has.
class FakeHardware : public CComObjectRootEx<CComSingleThreadModel>, public HardwareDefaults {
 public:
  BEGIN_COM_MAP(FakeHardware)
  COM_INTERFACE_ENTRY(IKqvHardware)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  STDMETHOD(KetraObjectiveRevolver)(IDispatch** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // A failing device leaves object null, as set above, so a client that misses the error does
    // not meet an old pointer.
    if (CallFails("Hardware.KetraObjectiveRevolver")) return E_FAIL;
    return Made(Make<FakeRevolver>(), IID_IDispatch, reinterpret_cast<void**>(object));
  }
  STDMETHOD(KetraZfin)(IDispatch** object) override { return Hand<FakeZfin>("Hardware.KetraZfin", object); }
  STDMETHOD(KetraFocus)(IDispatch** object) override { return Hand<FakeFocus>("Hardware.KetraFocus", object); }
  STDMETHOD(KetraCameras)(IDispatch** object) override { return Hand<FakeCameras>("Hardware.KetraCameras", object); }
  STDMETHOD(KetraTriggers)(IDispatch** object) override {
    return Hand<FakeTriggers>("Hardware.KetraTriggers", object);
  }
  STDMETHOD(KetraScancontrol)(IDispatch** object) override {
    return Hand<FakeScancontrol>("Hardware.KetraScancontrol", object);
  }
  STDMETHOD(KetraPmts)(IDispatch** object) override { return Hand<FakePmts>("Hardware.KetraPmts", object); }

 private:
  // Each request makes a new device object. What the devices share lives in the script; a
  // selection kept in the object starts again at the first entry.
  template <class Object>
  static HRESULT Hand(const char* call, IDispatch** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The scripted name carries the prefix, for example "Hardware.KetraFocus", so the device
    // itself can be missing while its members would work.
    if (CallFails(call)) return E_FAIL;
    return Made(Make<Object>(), IID_IDispatch, reinterpret_cast<void**>(object));
  }
};

// ---- facts ----

class InfoDefaults : public IDispatchImpl<IKqvInfo> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IKQVINFO_MEMBERS)
};

class FakeInfo : public CComObjectRootEx<CComSingleThreadModel>, public InfoDefaults {
 public:
  BEGIN_COM_MAP(FakeInfo)
  COM_INTERFACE_ENTRY(IKqvInfo)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
#define FACT(Name, field)                                  \
  STDMETHOD(Name)(VARIANT_BOOL * result) override {       \
    if (!result) return 0x80040520;                       \
    if (FactFails(#Name)) return E_FAIL;                  \
    *result = Bool(g_script.field);                       \
    return S_OK;                                          \
  }
  FACT(IsKQV, isKqv)
  FACT(IsKaltor, isKaltor)
  FACT(IsFCS, isFcs)
  FACT(IsZOV, isZov)
  FACT(IsFS, isFs)
  FACT(IsTolmarin, isTolmarin)
  FACT(IsDizaruzo200D, isDizaruzo200D)
  FACT(IsKaltorLaserModule, isKaltorLaserModule)
#undef FACT
  // The stand's tube slider: its position and kind; a move is taken when
  // the script says so.
  STDMETHOD(GetSystemState)(LONG* State, LONG* Kind, SHORT* result) override {
    // Logged ahead of the checks, so refused and failing calls count in the log too.
    Log("Info.GetSystemState");
    if (!State || !Kind || !result) return E_POINTER;
    if (CallFails("Info.GetSystemState")) return E_FAIL;
    *State = g_script.systemState;
    *Kind = g_script.systemKind;
    *result = 1;
    return S_OK;
  }
  STDMETHOD(SetSystemState)(LONG State, SHORT* result) override {
    Log("Info.SetSystemState " + std::to_string(State));
    if (!result) return E_POINTER;
    if (CallFails("Info.SetSystemState")) return E_FAIL;
    // A move the script does not allow is S_OK with result 0, and the state stays. An allowed one
    // is seen by the next GetSystemState.
    if (g_script.systemMoves) g_script.systemState = State;
    *result = g_script.systemMoves ? 1 : 0;
    return S_OK;
  }
  STDMETHOD(StandType)(BSTR* type) override {
    if (!type) return 0x80040520;
    // The stand type fails through failingFacts, as the yes-or-no facts above do, so nothing is
    // logged. The system state members use failingCalls instead.
    if (FactFails("StandType")) return E_FAIL;
    *type = g_script.standType ? yrel::com::BstrFromUtf8(g_script.standType) : nullptr;
    return S_OK;
  }
};

// Forwarding: the host's own information object, the system state's reads
// and moves logged.
class LoggedInfo : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<IKqvInfo> {
 public:
  BEGIN_COM_MAP(LoggedInfo)
  COM_INTERFACE_ENTRY(IKqvInfo)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  void Bind(IKqvInfo* real) { real_ = real; }
  STDMETHOD(NumberOfPmtsInSystem)(LONG * NormalPmt, LONG * MonitorPmt, LONG * TransmissionPmt, VARIANT_BOOL * result) override {
    return real_->NumberOfPmtsInSystem(NormalPmt, MonitorPmt, TransmissionPmt, result);
  }
  STDMETHOD(VersionKetra)(BSTR * version) override {
    return real_->VersionKetra(version);
  }
  STDMETHOD(VersionDarvo)(BSTR * version) override {
    return real_->VersionDarvo(version);
  }
  STDMETHOD(VersionIs)(BSTR * version) override {
    return real_->VersionIs(version);
  }
  STDMETHOD(StandType)(BSTR * type) override {
    return real_->StandType(type);
  }
  STDMETHOD(StandSubType)(BSTR * type) override {
    return real_->StandSubType(type);
  }
  STDMETHOD(SystemDbVersion)(BSTR * version) override {
    return real_->SystemDbVersion(version);
  }
  STDMETHOD(FirmwareVersion)(BSTR Name, BSTR * version) override {
    return real_->FirmwareVersion(Name, version);
  }
  STDMETHOD(GetTubusSliderState)(LONG * state) override {
    return real_->GetTubusSliderState(state);
  }
  STDMETHOD(SystemVersion)(BSTR * version) override {
    return real_->SystemVersion(version);
  }
  STDMETHOD(Configuration)(BSTR * name) override {
    return real_->Configuration(name);
  }
  STDMETHOD(FCSUnit)(BSTR * name) override {
    return real_->FCSUnit(name);
  }
  STDMETHOD(IsFCS)(VARIANT_BOOL * result) override {
    return real_->IsFCS(result);
  }
  STDMETHOD(IsKQV)(VARIANT_BOOL * result) override {
    return real_->IsKQV(result);
  }
  STDMETHOD(IsFS)(VARIANT_BOOL * result) override {
    return real_->IsFS(result);
  }
  STDMETHOD(IsKaltor)(VARIANT_BOOL * result) override {
    return real_->IsKaltor(result);
  }
  STDMETHOD(IsDravinel)(VARIANT_BOOL * result) override {
    return real_->IsDravinel(result);
  }
  STDMETHOD(IsTolmarin)(VARIANT_BOOL * result) override {
    return real_->IsTolmarin(result);
  }
  STDMETHOD(IsUlvikton)(VARIANT_BOOL * result) override {
    return real_->IsUlvikton(result);
  }
  STDMETHOD(GetSystemState)(LONG * State, LONG * Kind, SHORT * result) override {
    // The same lines and the same scripted failures as in FakeInfo, so a test can check these two
    // members alike with and without the real host. A scripted failure does not reach the host.
    Log("Info.GetSystemState");
    if (CallFails("Info.GetSystemState")) return E_FAIL;
    return real_->GetSystemState(State, Kind, result);
  }
  STDMETHOD(SetSystemState)(LONG State, SHORT * result) override {
    Log("Info.SetSystemState " + std::to_string(State));
    // Tested before the host is called, so a move that is to fail does not really move anything.
    if (CallFails("Info.SetSystemState")) return E_FAIL;
    return real_->SetSystemState(State, result);
  }
  STDMETHOD(IsKaltorLaserModule)(VARIANT_BOOL * result) override {
    return real_->IsKaltorLaserModule(result);
  }
  STDMETHOD(IsAnyHardwareBusy)(SHORT * result) override {
    return real_->IsAnyHardwareBusy(result);
  }
  STDMETHOD(NumberOfExternalPmtsInSystem)(LONG * ExternalPmt, VARIANT_BOOL * result) override {
    return real_->NumberOfExternalPmtsInSystem(ExternalPmt, result);
  }
  STDMETHOD(IsFiberOut)(VARIANT_BOOL * result) override {
    return real_->IsFiberOut(result);
  }
  STDMETHOD(NumberOfNDDPmtsInSystem)(LONG * NDDPmt, VARIANT_BOOL * result) override {
    return real_->NumberOfNDDPmtsInSystem(NDDPmt, result);
  }
  STDMETHOD(IsDravinel2)(VARIANT_BOOL * result) override {
    return real_->IsDravinel2(result);
  }
  STDMETHOD(IsDuviroze2r)(VARIANT_BOOL * result) override {
    return real_->IsDuviroze2r(result);
  }
  STDMETHOD(IsUlvikton100M)(VARIANT_BOOL * result) override {
    return real_->IsUlvikton100M(result);
  }
  STDMETHOD(IsDizaruzo200D)(VARIANT_BOOL * result) override {
    return real_->IsDizaruzo200D(result);
  }
  STDMETHOD(NumberOfZOVPmtsInSystem)(LONG * ZOVPmt, VARIANT_BOOL * result) override {
    return real_->NumberOfZOVPmtsInSystem(ZOVPmt, result);
  }
  STDMETHOD(IsZOV)(VARIANT_BOOL * result) override {
    return real_->IsZOV(result);
  }
  STDMETHOD(GetImageAxisState)(VARIANT_BOOL * pExchangeXY, VARIANT_BOOL * pMirrorX, VARIANT_BOOL * pMirrorY) override {
    return real_->GetImageAxisState(pExchangeXY, pMirrorX, pMirrorY);
  }
  STDMETHOD(IsVelmoral)(VARIANT_BOOL * result) override {
    return real_->IsVelmoral(result);
  }

 private:
  // Holds a reference, so the host's object stays alive while a client keeps this one.
  CComPtr<IKqvInfo> real_;
};

class ConstantsDefaults : public IDispatchImpl<IKqvConstants> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IKQVCONSTANTS_MEMBERS)
};

class FakeConstants : public CComObjectRootEx<CComSingleThreadModel>, public ConstantsDefaults {
 public:
  BEGIN_COM_MAP(FakeConstants)
  COM_INTERFACE_ENTRY(IKqvConstants)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  STDMETHOD(get_StandUlvi)(BSTR* value) override { return Text("StandUlvi", g_script.standUlvi, value); }
  STDMETHOD(get_StandDrav)(BSTR* value) override { return Text("StandDrav", g_script.standDrav, value); }
  STDMETHOD(GetNothingString)(BSTR* value) override {
    return Text("GetNothingString", g_script.nothingString, value);
  }

 private:
  static HRESULT Text(const char* name, const char* text, BSTR* value) {
    if (!value) return E_POINTER;
    // The names to put into failingFacts are those of the members, such as "StandUlvi" or
    // "GetNothingString". A text that is null in the script gives a null BSTR with S_OK.
    if (FactFails(name)) return E_FAIL;
    *value = text ? yrel::com::BstrFromUtf8(text) : nullptr;
    return S_OK;
  }
};

class FakeFcs : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<IFcs> {
 public:
  BEGIN_COM_MAP(FakeFcs)
  COM_INTERFACE_ENTRY(IFcs)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
#define PAGE(Name)                                                   \
  STDMETHOD(Name)(VARIANT_BOOL * result) override { return Page(#Name, result); }
  PAGE(MethodAdministration)
  PAGE(Measure)
  PAGE(MethodDevelopment)
  PAGE(laser)
  PAGE(pinhole)
  PAGE(Adjust)
  PAGE(Micro)
  PAGE(BeamPath)
  PAGE(SampleCarrier)
  PAGE(Options)
  PAGE(HardwareSettings)
#undef PAGE
  STDMETHOD(Evaluate)(VARIANT_BOOL* result) override {
    // Evaluate has an answer of its own in the script; the other pages share fcsPageAnswer. One
    // flag makes them all fail.
    Log("Fcs.Evaluate");
    if (g_script.fcsPagesFail) return E_FAIL;
    *result = Bool(g_script.fcsEvaluateAnswer);
    return S_OK;
  }
  STDMETHOD(GetVersion)(BSTR* version) override {
    *version = yrel::com::BstrFromUtf8("1.0");
    return S_OK;
  }

 private:
  static HRESULT Page(const char* name, VARIANT_BOOL* result) {
    Log(std::string("Fcs.") + name);
    // The page is logged even when it fails, and result is then not written.
    if (g_script.fcsPagesFail) return E_FAIL;
    *result = Bool(g_script.fcsPageAnswer);
    return S_OK;
  }
};

// ---- the stand controller's and the dye database's doubles ----

class ControllerDefaults : public IDispatchImpl<IMicroscopeController> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IMICROSCOPECONTROLLER_MEMBERS)
};

class FakeController : public CComObjectRootEx<CComSingleThreadModel>,
                       public ControllerDefaults,
                       public IConnectionPointContainerImpl<FakeController>,
                       public IConnectionPointImpl<FakeController, &IID__IMicroscopeControllerEvents> {
 public:
  BEGIN_COM_MAP(FakeController)
  COM_INTERFACE_ENTRY(IMicroscopeController)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  END_COM_MAP()
  BEGIN_CONNECTION_POINT_MAP(FakeController)
  CONNECTION_POINT_ENTRY(IID__IMicroscopeControllerEvents)
  END_CONNECTION_POINT_MAP()
  void FinalRelease();
  STDMETHOD(DeInitialize)() override {
    Log("Controller.DeInitialize");
    // Counted besides being logged, so the number is still there after the log was taken.
    ++g_deinitializations;
    return S_OK;
  }
};

// A stand double that does not answer IMicroscopeController.
class PlainUnknown : public CComObjectRootEx<CComSingleThreadModel>, public IDispatch {
 public:
  // IMicroscopeController is not in the map, so a client's query for it fails. This lets a test
  // take the path where a stand object exists but cannot be used.
  BEGIN_COM_MAP(PlainUnknown)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
};

class DyeDefaults : public IDispatchImpl<IDyeDatabase> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IDYEDATABASE_MEMBERS)
};

// An empty database: no folders, no favourites; the rest is not served.
class FakeDyeDatabase : public CComObjectRootEx<CComSingleThreadModel>,
                        public DyeDefaults,
                        public IConnectionPointContainerImpl<FakeDyeDatabase>,
                        public IConnectionPointImpl<FakeDyeDatabase, &IID__IDyeDatabaseEvents> {
 public:
  BEGIN_COM_MAP(FakeDyeDatabase)
  COM_INTERFACE_ENTRY(IDyeDatabase)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  END_COM_MAP()
  BEGIN_CONNECTION_POINT_MAP(FakeDyeDatabase)
  CONNECTION_POINT_ENTRY(IID__IDyeDatabaseEvents)
  END_CONNECTION_POINT_MAP()
  STDMETHOD(GetFolderCount)(LONG* count) override { return Empty(count); }
  STDMETHOD(GetFavoriteCount)(LONG* count) override { return Empty(count); }
  void FinalRelease();

 private:
  static HRESULT Empty(LONG* count) {
    // Both counts come from here; with 0 folders and 0 favourites a client has nothing further to
    // ask for.
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
};

// Set by GetIMicroscopeController so that FireControllerEvent has a target. A counted reference
// here would keep the controller alive and hide a missing release in the client.
CComObject<FakeController>* g_controller = nullptr;     // the last handed out, not owned
CComObject<FakeDyeDatabase>* g_dyeDatabase = nullptr;  // the same

void FakeController::FinalRelease() {
  // Cleared just when it still points at this object: a newer controller may have taken the place,
  // and the end of the old one must not cut off its events. The body stands here because it needs
  // the global declared above.
  if (static_cast<FakeController*>(g_controller) == this) g_controller = nullptr;
}
void FakeDyeDatabase::FinalRelease() {
  if (static_cast<FakeDyeDatabase*>(g_dyeDatabase) == this) g_dyeDatabase = nullptr;
}

// ---- the entry object ----

// A document of the script's, or none (S_OK either way).
HRESULT ScriptedDocument(IDarvoRecordingDoc** document, bool made) {
  if (!document) return E_POINTER;
  *document = nullptr;
  // No document is a valid answer: S_OK with a null pointer, as when a dialog ends without one.
  if (!made) return S_OK;
  return Made(Make<FakeDocument>(), IID_IDarvoRecordingDoc, reinterpret_cast<void**>(document));
}

class KqvDefaults : public IDispatchImpl<IKqv> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IKQV_MEMBERS)
};

class FakeKqv : public CComObjectRootEx<CComSingleThreadModel>, public KqvDefaults {
 public:
  BEGIN_COM_MAP(FakeKqv)
  COM_INTERFACE_ENTRY(IKqv)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  void Bind(IKqv* real) {
    // Keeps a reference until FinalRelease. FakeApplication::Start calls this once; without it the
    // object stays scripted.
    real_ = real;
    if (real_) real_->AddRef();
  }
  void FinalRelease() {
    if (real_) real_->Release();
    real_ = nullptr;
  }

  STDMETHOD(Initialize)(BSTR DataBase, VARIANT_BOOL* result) override {
    // A null database is logged as <null>, so it can be told from an empty name.
    Log("Initialize '" + (DataBase ? yrel::com::BstrToUtf8(DataBase) : std::string("<null>")) + "'");
    if (real_) return real_->Initialize(DataBase, result);
    *result = Bool(g_script.initializeAnswer);
    return g_script.initialize;
  }
  STDMETHOD(InitDone)(VARIANT_BOOL* result) override {
    // Counted for this entry object, which an application keeps for its whole life, so getting
    // Kqv7 again does not start the count anew.
    ++polls_;
    Log("InitDone");
    if (real_) return real_->InitDone(result);
    // A scripted error comes ahead of the count and leaves result unwritten. Otherwise, with
    // initDoneAfterPolls 3, the first two polls give FALSE and the third TRUE; 0 and 1 both mean
    // the first poll, and a negative number means not at all.
    if (FAILED(g_script.initDone)) return g_script.initDone;
    *result = Bool(g_script.initDoneAfterPolls >= 0 && polls_ >= g_script.initDoneAfterPolls);
    return S_OK;
  }
  STDMETHOD(ShowSplashScreen)(VARIANT_BOOL wait, VARIANT_BOOL* result) override {
    // The flag is logged as a number, so VARIANT_TRUE shows as -1.
    Log("ShowSplashScreen " + std::to_string(wait));
    if (real_) return AnsweredIfNotServed(real_->ShowSplashScreen(wait, result), result);
    *result = VARIANT_TRUE;
    return g_script.splash;
  }
  STDMETHOD(Tools)(IDispatch** tools) override {
    Log("Tools");
    *tools = nullptr;
    // The scripted error counts without a real host, handsOutTools with one too. Thus a test can
    // take the tools away from a forwarding host as well, as S_FALSE with a null pointer.
    if (!real_ && FAILED(g_script.tools)) return g_script.tools;
    if (!g_script.handsOutTools) return S_FALSE;
    // Two ways to serve tools in front of a real host: its own object behind a logging wrapper, or
    // the scripted double below, whose WaitForScanEnd then polls the real scan.
    if (real_ && g_script.forwardsTools) {
      CComPtr<IDispatch> hosts;
      const HRESULT hr = real_->Tools(&hosts);
      if (FAILED(hr) || !hosts) return hr;
      CComObject<LoggedTools>* logged = Make<LoggedTools>();
      // The wrapper takes its own reference, so hosts can let go at the end of the block.
      logged->Bind(hosts);
      return Made(logged, IID_IDispatch, reinterpret_cast<void**>(tools));
    }
    CComObject<FakeTools>* made = Make<FakeTools>();
    // Null when scripted, which makes the tools use the script's scan state.
    made->Bind(real_);
    return Made(made, IID_IDispatch, reinterpret_cast<void**>(tools));
  }
  STDMETHOD(Options)(IDispatch** options) override {
    Log("Options");
    if (real_) return real_->Options(options);
    *options = nullptr;
    // options is already null at this point, so a scripted error does not leave the caller with an
    // old pointer.
    if (FAILED(g_script.options)) return g_script.options;
    return Made(Make<FakeOptions>(), IID_IDispatch, reinterpret_cast<void**>(options));
  }
  STDMETHOD(Info)(IKqvInfo** info) override {
    Log("Info");
    if (real_) {
      CComPtr<IKqvInfo> hosts;
      const HRESULT hr = real_->Info(&hosts);
      *info = nullptr;
      // A host that succeeds without handing out an object passes its result on, with info null;
      // there is nothing to wrap.
      if (FAILED(hr) || !hosts) return hr;
      CComObject<LoggedInfo>* made = Make<LoggedInfo>();
      made->Bind(hosts);
      return Made(made, IID_IKqvInfo, reinterpret_cast<void**>(info));
    }
    *info = nullptr;
    if (FAILED(g_script.info)) return g_script.info;
    return Made(Make<FakeInfo>(), IID_IKqvInfo, reinterpret_cast<void**>(info));
  }
  STDMETHOD(Constants)(IKqvConstants** constants) override {
    Log("Constants");
    if (real_) return real_->Constants(constants);
    *constants = nullptr;
    if (FAILED(g_script.constants)) return g_script.constants;
    return Made(Make<FakeConstants>(), IID_IKqvConstants, reinterpret_cast<void**>(constants));
  }
  STDMETHOD(IsLoggedIn)(VARIANT_BOOL* result) override {
    Log("IsLoggedIn");
    if (real_) return real_->IsLoggedIn(result);
    *result = Bool(g_script.loggedIn);
    // Answer and result code are set apart in the script, so a test can have a call that succeeds
    // and says FALSE or one that fails.
    return g_script.isLoggedIn;
  }
  STDMETHOD(LoginEx)(SHORT BootDummy, BSTR DataBase, VARIANT_BOOL* result) override {
    Log("LoginEx " + std::to_string(BootDummy) + " '" + (DataBase ? yrel::com::BstrToUtf8(DataBase) : "") + "'");
    if (real_) return real_->LoginEx(BootDummy, DataBase, result);
    *result = Bool(g_script.loginAnswer);
    // The state changes just when the call succeeds and also answers TRUE, so a refused login
    // leaves IsLoggedIn as it was.
    if (SUCCEEDED(g_script.loginEx) && g_script.loginAnswer) g_script.loggedIn = true;
    return g_script.loginEx;
  }
  STDMETHOD(Logout)(VARIANT_BOOL* result) override {
    Log("Logout");
    if (real_) return real_->Logout(result);
    *result = Bool(g_script.logoutAnswer);
    // The mirror of LoginEx: a failed or refused logout leaves the user logged in.
    if (SUCCEEDED(g_script.logout) && g_script.logoutAnswer) g_script.loggedIn = false;
    return g_script.logout;
  }
  STDMETHOD(UnInitialize)(VARIANT_BOOL* result) override {
    Log("UnInitialize");
    if (real_) return real_->UnInitialize(result);
    *result = VARIANT_TRUE;
    return g_script.uninitialize;
  }
  STDMETHOD(GetIMicroscopeController)(IUnknown** controller) override {
    Log("GetIMicroscopeController");
    // Comes before the real host as well: with stand hardware in the script, the stand controller
    // is made over that double even when the other calls are forwarded.
    if (g_script.standHardware) {
      if (!controller) return E_POINTER;
      *controller = nullptr;
      return StandOverDoubles(controller);
    }
    if (real_) return real_->GetIMicroscopeController(controller);
    *controller = nullptr;
    if (FAILED(g_script.controller)) return g_script.controller;
    if (!g_script.controllerAnswersInterface)
      return Made(Make<PlainUnknown>(), IID_IUnknown, reinterpret_cast<void**>(controller));
    CComObject<FakeController>* made = Make<FakeController>();
    // The last one made gets the events of FireControllerEvent. An earlier controller that is
    // still alive no longer does.
    g_controller = made;
    return Made(made, IID_IUnknown, reinterpret_cast<void**>(controller));
  }
  // The stand controller as built, its hardware connection made to the
  // script's hardware double while it initializes.
  static HRESULT StandOverDoubles(IUnknown** controller) {
    CLSID clsid{};
    // Needs the stand controller's class to be registered under this name; otherwise the lookup
    // fails and its error goes to the client.
    HRESULT hr = CLSIDFromProgID(u"STATIVO.Microscope", &clsid);
    if (FAILED(hr)) return hr;
    CComPtr<IMicroscopeController> made;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IMicroscopeController,
                          reinterpret_cast<void**>(&made.p));
    if (FAILED(hr)) return hr;
    {
      // The double of the hardware document must exist while Initialize runs, since that is when
      // the controller makes its connection. The block ends it right afterwards, on failure too.
      yrel::hardware::testing::FakeDocumentClass document(*g_script.standHardware);
      hr = made->Initialize();
    }
    if (FAILED(hr)) return hr;
    return made->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(controller));
  }
  STDMETHOD(DyeDatabase)(IDispatch** database) override {
    Log("DyeDatabase");
    if (real_) return real_->DyeDatabase(database);
    *database = nullptr;
    if (FAILED(g_script.dyeDatabase)) return g_script.dyeDatabase;
    // S_FALSE passes the FAILED test above, so it needs a line of its own: it means that there is
    // no dye database, and the pointer stays null.
    if (g_script.dyeDatabase == S_FALSE) return S_FALSE;
    CComObject<FakeDyeDatabase>* made = Make<FakeDyeDatabase>();
    // Recorded so that FireDyeDatabaseChange has a target; not owned, and cleared when the object
    // goes.
    g_dyeDatabase = made;
    return Made(made, IID_IDispatch, reinterpret_cast<void**>(database));
  }
  STDMETHOD(RestoreAllDialogsVisible)(VARIANT_BOOL* result) override {
    Log("RestoreAllDialogsVisible");
    // A member the real host answers with E_NOTIMPL is treated as done, so a client's start and
    // shutdown can run through over it.
    if (real_) return AnsweredIfNotServed(real_->RestoreAllDialogsVisible(result), result);
    *result = VARIANT_TRUE;
    return g_script.restoreDialogs;
  }
  STDMETHOD(SaveAllDialogsVisible)(VARIANT_BOOL* result) override {
    Log("SaveAllDialogsVisible");
    if (real_) return AnsweredIfNotServed(real_->SaveAllDialogsVisible(result), result);
    *result = VARIANT_TRUE;
    return g_script.saveDialogs;
  }
  STDMETHOD(CloseAllDialogs)() override {
    Log("CloseAllDialogs");
    if (real_) return AnsweredIfNotServed(real_->CloseAllDialogs(), nullptr);
    return g_script.closeDialogs;
  }
  STDMETHOD(CloseAllImageWindows)(SHORT AskForSaveModified, VARIANT_BOOL* result) override {
    Log("CloseAllImageWindows " + std::to_string(AskForSaveModified));
    if (real_) return AnsweredIfNotServed(real_->CloseAllImageWindows(AskForSaveModified, result), result);
    *result = Bool(g_script.windowsClosed);
    return g_script.closeImageWindows;
  }
  STDMETHOD(IsStatusDialogVisible)(VARIANT_BOOL* result) override {
    Log("IsStatusDialogVisible");
    if (real_) return real_->IsStatusDialogVisible(result);
    // One scripted code covers asking for the status dialog and showing it; on an error the
    // visible state does not change.
    if (FAILED(g_script.statusDialog)) return g_script.statusDialog;
    *result = Bool(g_script.statusVisible);
    return S_OK;
  }
  STDMETHOD(ShowStatusDialog)(SHORT Visible, VARIANT_BOOL* result) override {
    Log("ShowStatusDialog " + std::to_string(Visible));
    if (real_) return real_->ShowStatusDialog(Visible, result);
    if (FAILED(g_script.statusDialog)) return g_script.statusDialog;
    g_script.statusVisible = Visible != 0;
    *result = VARIANT_TRUE;
    return S_OK;
  }
  STDMETHOD(FullScreen)() override {
    Log("FullScreen");
    if (real_) return AnsweredIfNotServed(real_->FullScreen(), nullptr);
    return g_script.windowMembers;
  }
// Makes one member that shows or hides a dialog. Show is logged as a number, -1 for VARIANT_TRUE.
// Scripted, they share the code windowMembers and change no state.
#define FAKE_HOST_WINDOW(name)                                                              \
  STDMETHOD(name)(VARIANT_BOOL Show, VARIANT_BOOL * result) override {                     \
    Log(std::string(#name " ") + std::to_string(Show));                                    \
    if (real_) return AnsweredIfNotServed(real_->name(Show, result), result);              \
    *result = VARIANT_TRUE;                                                                 \
    return g_script.windowMembers;                                                          \
  }
  FAKE_HOST_WINDOW(ShowStageControlDialog)
  FAKE_HOST_WINDOW(ShowLaserDialog)
  FAKE_HOST_WINDOW(ShowAOTFSelectDialog)
#undef FAKE_HOST_WINDOW
  // The scan, recording and document members forwarded as they are (none
  // is served without the real host).
#define FAKE_HOST_FORWARD(name, params, args)         \
  STDMETHOD(name) params override {                   \
    Log(#name);                                       \
    if (CallFails(#name)) return E_FAIL;              \
    return real_ ? real_->name args : E_NOTIMPL;      \
  }
  // Scripted with a recording: a document is handed out; a start also
  // starts the instrument scanning.
#define FAKE_HOST_DOCUMENT(name, starts)                                                         \
  STDMETHOD(name)(IDarvoRecordingDoc * *document) override {                                    \
    Log(#name);                                                                                  \
    if (CallFails(#name)) return E_FAIL;                                                         \
    if (real_) return real_->name(document);                                                     \
    if (!document) return E_POINTER;                                                             \
    *document = nullptr;                                                                         \
    if (!g_script.hasRecording) return E_NOTIMPL;                                                \
    if (starts) ScriptedScanStarts();                                                            \
    return Made(Make<FakeDocument>(), IID_IDarvoRecordingDoc, reinterpret_cast<void**>(document)); \
  }
  FAKE_HOST_DOCUMENT(StartScan, true)
  FAKE_HOST_DOCUMENT(StartContinuousScan, true)
  FAKE_HOST_DOCUMENT(NewScanWindow, false)
#undef FAKE_HOST_DOCUMENT
  FAKE_HOST_FORWARD(StartFastScan, (IDarvoRecordingDoc * *document), (document))
  FAKE_HOST_FORWARD(StartScanMeanOfRois, (IDarvoRecordingDoc * *document), (document))
  FAKE_HOST_FORWARD(StartAutoBC, (LONG order, IDarvoRecordingDoc** document), (order, document))
  FAKE_HOST_FORWARD(ScanFrameAndSelectPoint, (IDarvoRecordingDoc * *document), (document))
  FAKE_HOST_FORWARD(ScanVerticalFrameAndSelectRange,
                    (DOUBLE upper, DOUBLE lower, DOUBLE actual, IDarvoRecordingDoc** document),
                    (upper, lower, actual, document))
  STDMETHOD(CreateBackupRecording)(IDispatch** recording) override {
    Log("CreateBackupRecording");
    if (CallFails("CreateBackupRecording")) return E_FAIL;
    if (real_) return real_->CreateBackupRecording(recording);
    if (!recording) return E_INVALIDARG;
    *recording = nullptr;
    // Without a recording there is nothing to back up: S_FALSE with a null pointer, not an error.
    if (!g_script.hasRecording) return S_FALSE;
    CComObject<FakeRecording>* backup = Make<FakeRecording>();
    // This must come before CopyFrom. Until then the new recording works on the script itself, and
    // the copy would be taken for one onto itself and do nothing.
    backup->MakeBackup();
    backup->CopyFrom(g_script);
    return Made(backup, IID_IDispatch, reinterpret_cast<void**>(recording));
  }
  // The time series' pause, scripted with a recording (none is served
  // without one): PauseTimeSeries holds it, ResumeTimeSeries goes on.
  STDMETHOD(GetIsTimeSeriesPause)(VARIANT_BOOL* result) override {
    Log("GetIsTimeSeriesPause");
    if (CallFails("GetIsTimeSeriesPause")) return E_FAIL;
    if (real_) return real_->GetIsTimeSeriesPause(result);
    if (!result) return E_POINTER;
    // Without a recording in the script the pause members count as not served, as E_NOTIMPL.
    // result is not written then.
    if (!g_script.hasRecording) return E_NOTIMPL;
    *result = Bool(g_script.timeSeriesPaused);
    return S_OK;
  }
  STDMETHOD(PauseTimeSeries)() override {
    Log("PauseTimeSeries");
    if (CallFails("PauseTimeSeries")) return E_FAIL;
    if (real_) return real_->PauseTimeSeries();
    if (!g_script.hasRecording) return E_NOTIMPL;
    g_script.timeSeriesPaused = true;
    return S_OK;
  }
  STDMETHOD(ResumeTimeSeries)(DOUBLE interval) override {
    // The interval is logged and not used further; going on takes effect at once.
    Log("ResumeTimeSeries " + Number(interval));
    if (CallFails("ResumeTimeSeries")) return E_FAIL;
    if (real_) return real_->ResumeTimeSeries(interval);
    if (!g_script.hasRecording) return E_NOTIMPL;
    g_script.timeSeriesPaused = false;
    return S_OK;
  }
  // A marker is placed only in a running scan, one of the recording's.
  STDMETHOD(SetMarker)(LONG number, VARIANT_BOOL* result) override {
    Log("SetMarker " + std::to_string(number));
    if (CallFails("SetMarker")) return E_FAIL;
    if (real_) return real_->SetMarker(number, result);
    if (!result) return E_POINTER;
    // Scan and number are both needed for TRUE; anything else is FALSE with S_OK. With two
    // markers, 0 and 1 are taken and 2 is not. The look at the scan also ends it when its time has
    // come.
    if (!g_script.hasRecording) return E_NOTIMPL;
    *result = Bool(!ScriptedScanEnded(false, 0) && number >= 0 && size_t(number) < g_script.markers.size());
    return S_OK;
  }
  FAKE_HOST_FORWARD(IsValidRoi, (VARIANT_BOOL * result), (result))
  FAKE_HOST_FORWARD(IsValidBleachRoi, (VARIANT_BOOL * result), (result))
  FAKE_HOST_FORWARD(DefineRoisModlessDialog, (VARIANT_BOOL * result), (result))
  FAKE_HOST_FORWARD(DefineBleachRoisModlessDialog, (VARIANT_BOOL * result), (result))
  FAKE_HOST_FORWARD(Bleach, (LONG order, VARIANT_BOOL* result), (order, result))
  FAKE_HOST_FORWARD(Calibration, (IDispatch * *calibration), (calibration))
  FAKE_HOST_FORWARD(AutoDdsCorrection, (LONG order, VARIANT_BOOL* result), (order, result))
  FAKE_HOST_FORWARD(StopScan, (), ())
  FAKE_HOST_FORWARD(get_DarvoRecordingActiveDocObject, (IDarvoRecordingDoc * *document), (document))
  FAKE_HOST_FORWARD(GetLastScanDestination, (IDarvoRecordingDoc * *document), (document))
  FAKE_HOST_FORWARD(ExternalDarvoObject, (IDispatch * *darvo), (darvo))
  FAKE_HOST_FORWARD(ShowScannerCalibDialog, (VARIANT_BOOL * result), (result))
  FAKE_HOST_FORWARD(DoPasswordCheckDialog, (VARIANT_BOOL * result), (result))
  FAKE_HOST_FORWARD(TestGrid, (VARIANT_BOOL * result), (result))
  FAKE_HOST_FORWARD(RecordingDocCount, (LONG * count), (count))
  // The file members: scripted, they answer the script's fileAnswer.
#define FAKE_HOST_DATABASE(name)                                                   \
  STDMETHOD(name)(BSTR path, VARIANT_BOOL * result) override {                    \
    Log(#name " '" + (path ? yrel::com::BstrToUtf8(path) : std::string()) + "'"); \
    if (CallFails(#name)) return E_FAIL;                                           \
    if (real_) return real_->name(path, result);                                   \
    if (!result) return E_POINTER;                                                 \
    *result = Bool(g_script.fileAnswer);                                           \
    return S_OK;                                                                   \
  }
  FAKE_HOST_DATABASE(NewDatabase)
  FAKE_HOST_DATABASE(OpenDatabase)
#undef FAKE_HOST_DATABASE
  STDMETHOD(ImportRecording)(BSTR path, IDarvoRecordingDoc** document) override {
    Log("ImportRecording '" + (path ? yrel::com::BstrToUtf8(path) : std::string()) + "'");
    if (CallFails("ImportRecording")) return E_FAIL;
    if (real_) return real_->ImportRecording(path, document);
    // With fileAnswer off the import gives S_OK and no document, so a client has to test the
    // pointer and not just the result.
    return ScriptedDocument(document, g_script.fileAnswer);
  }
  STDMETHOD(get_MruDatabases)(IDispatch** list) override {
    Log("MruDatabases");
    if (CallFails("MruDatabases")) return E_FAIL;
    if (real_) return real_->get_MruDatabases(list);
    if (!list) return E_POINTER;
    // A new list object at each call, reading the script's names when it is asked.
    return Made(Make<FakeMruList>(), IID_IDispatch, reinterpret_cast<void**>(list));
  }
  STDMETHOD(OptionsDialog)() override {
    Log("OptionsDialog");
    if (CallFails("OptionsDialog")) return E_FAIL;
    // Scripted, no dialog opens and the call is answered as done.
    return real_ ? real_->OptionsDialog() : S_OK;
  }
  FAKE_HOST_FORWARD(OpenFluorescenceDatabase, (BSTR path, BSTR query, IDispatch** database), (path, query, database))
#define FAKE_HOST_COPY(name)                                                 \
  STDMETHOD(name)(IDarvoRecordingDoc * *document) override {                \
    Log(#name);                                                              \
    if (CallFails(#name)) return E_FAIL;                                     \
    if (real_) return real_->name(document);                                 \
    return ScriptedDocument(document, g_script.fileAnswer && g_script.hasRecording); \
  }
  FAKE_HOST_COPY(DuplicateDarvoRecordingDocObject)
  FAKE_HOST_COPY(NewRecordingWithCurrentBandC)
#undef FAKE_HOST_COPY
  FAKE_HOST_FORWARD(ChannelColors, (IDispatch * *colors), (colors))
  FAKE_HOST_FORWARD(get_GuidedModeDatabase, (IDispatch * *database), (database))
  FAKE_HOST_FORWARD(ReuseFromGuidedMode, (LONG id, VARIANT_BOOL* result), (id, result))
  // The dialogs, calculations, saves and exports: scripted, each answers fileAnswer.
#define FAKE_HOST_FORWARD_FLAG(name)                         \
  STDMETHOD(name)(VARIANT_BOOL * result) override {          \
    Log(#name);                                               \
    if (CallFails(#name)) return E_FAIL;                      \
    if (real_) return real_->name(result);                    \
    if (!result) return E_POINTER;                            \
    *result = Bool(g_script.fileAnswer);                      \
    return S_OK;                                              \
  }
  FAKE_HOST_FORWARD_FLAG(SaveRecording)
  FAKE_HOST_FORWARD_FLAG(SaveRecordingAs)
  FAKE_HOST_FORWARD_FLAG(ExportRecording)
  FAKE_HOST_FORWARD_FLAG(MultiImagePrintWindow)
  FAKE_HOST_FORWARD_FLAG(ExportToGuidedMode)
  FAKE_HOST_FORWARD_FLAG(OpenGuidedModeDatabase)
  FAKE_HOST_FORWARD_FLAG(CalculateAdd)
  FAKE_HOST_FORWARD_FLAG(CalculateSubtract)
  FAKE_HOST_FORWARD_FLAG(CalculateDivide)
  FAKE_HOST_FORWARD_FLAG(CalculateMultiply)
  FAKE_HOST_FORWARD_FLAG(CalculateRatio)
  FAKE_HOST_FORWARD_FLAG(DisplayChannelCopy)
  FAKE_HOST_FORWARD_FLAG(CalculateFilter)
  FAKE_HOST_FORWARD_FLAG(InterpolateContrast)
  FAKE_HOST_FORWARD_FLAG(CalculatePixelShiftDialog)
  FAKE_HOST_FORWARD_FLAG(CalculateDeconvolution)
  FAKE_HOST_FORWARD_FLAG(ImageScalingDialog)
  FAKE_HOST_FORWARD_FLAG(LinearUnmixingDialog)
  FAKE_HOST_FORWARD_FLAG(IonConcentrationDialog)
  FAKE_HOST_FORWARD_FLAG(CalculateDepthCoding)
  FAKE_HOST_FORWARD_FLAG(CalculateProjection)
  FAKE_HOST_FORWARD_FLAG(CalculateStereoImage)
#undef FAKE_HOST_FORWARD_FLAG
#undef FAKE_HOST_FORWARD
  // The spectra display: the real host does not serve it yet.
  STDMETHOD(SetSpectraDialogDisplayTrack)(LONG order) override {
    Log("SetSpectraDialogDisplayTrack " + std::to_string(order));
    // Over a real host a missing spectra display counts as done; scripted, the client gets to see
    // E_NOTIMPL.
    if (real_) return AnsweredIfNotServed(real_->SetSpectraDialogDisplayTrack(order), nullptr);
    return E_NOTIMPL;
  }
  STDMETHOD(ShowSpectraDialog)(VARIANT_BOOL show, VARIANT_BOOL* result) override {
    Log("ShowSpectraDialog");
    if (real_) return AnsweredIfNotServed(real_->ShowSpectraDialog(show, result), result);
    return E_NOTIMPL;
  }
  STDMETHOD(DarvoRecording)(IDispatch** recording) override {
    // Neither this member nor Hardware is logged, so fetching the recording or the hardware leaves
    // no line to expect in a test.
    if (real_) return real_->DarvoRecording(recording);
    *recording = nullptr;
    // Each call makes a new object over the same script, so settings written through one are read
    // through the others.
    if (g_script.hasRecording) return Made(Make<FakeRecording>(), IID_IDispatch, reinterpret_cast<void**>(recording));
    return S_FALSE;
  }
  STDMETHOD(Hardware)(IKqvHardware** hardware) override {
    if (real_) return real_->Hardware(hardware);
    *hardware = nullptr;
    // Without hardware in the script the answer is S_FALSE and a null pointer, which a test for
    // FAILED does not catch.
    if (g_script.hasHardware) return Made(Make<FakeHardware>(), IID_IKqvHardware, reinterpret_cast<void**>(hardware));
    return S_FALSE;
  }

 private:
  // A dialog or window member the real host does not serve yet: answered as done.
  static HRESULT AnsweredIfNotServed(HRESULT hr, VARIANT_BOOL* result) {
    // Just E_NOTIMPL is replaced. A real failure of the host goes on to the client unchanged.
    if (hr != E_NOTIMPL) return hr;
    // The two leading spaces set the line apart as a note on the call logged just before it.
    Log("  answered by the double");
    // Null is passed for members that have no answer to give.
    if (result) *result = VARIANT_TRUE;
    return S_OK;
  }

  IKqv* real_ = nullptr;
  // Belongs to the entry object and so starts at 0 with each application; ResetScript does not
  // reset it.
  int polls_ = 0;
};

// ---- the application ----

class ApplicationDefaults : public IDispatchImpl<IKqvApplication> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IKQVAPPLICATION_MEMBERS)
};

class FakeApplication;
// The application started last, which the Fire members raise their events on. It is not owned, and
// FinalRelease clears it if it still points there.
FakeApplication* g_lastApplication = nullptr;

// Raises the real host's events again to the double's clients.
class RelaySink final : public IDispatch {
 public:
  explicit RelaySink(FakeApplication* owner) : owner_(owner) {}
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    // The event interface has no methods beyond those of IDispatch, so one pointer serves all
    // three ids.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID__IKqvApplicationEvents) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The sink is a member of its FakeApplication and lives exactly as long, so the counts are
  // constants and Release deletes nothing. The host must therefore be disconnected before the
  // application goes, which FinalRelease does.
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;

 private:
  FakeApplication* owner_;
};

class FakeApplication : public CComObjectRootEx<CComSingleThreadModel>,
                        public ApplicationDefaults,
                        public IVobrinMassageFilter,
                        public IConnectionPointContainerImpl<FakeApplication>,
                        public IConnectionPointImpl<FakeApplication, &IID__IKqvApplicationEvents> {
 public:
  BEGIN_COM_MAP(FakeApplication)
  COM_INTERFACE_ENTRY(IKqvApplication)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  // The message filter is answered only when the script says so.
  {&IID_IVobrinMassageFilter, nullptr, [](void* self, REFIID, void** out) -> HRESULT {
     // The map entry passes the object as a bare pointer; the cast back comes before anything of
     // it can be used.
     auto* application = static_cast<FakeApplication*>(self);
     *out = nullptr;
     // Decided once in Start, so the answer for one object does not change during its life, as COM
     // asks of QueryInterface.
     if (!application->filterAnswered_) return E_NOINTERFACE;
     *out = static_cast<IVobrinMassageFilter*>(application);
     // This entry hands the pointer out itself, so it must also count the reference the client
     // will release.
     application->InternalAddRef();
     return S_OK;
   }},
  END_COM_MAP()

  BEGIN_CONNECTION_POINT_MAP(FakeApplication)
  CONNECTION_POINT_ENTRY(IID__IKqvApplicationEvents)
  END_CONNECTION_POINT_MAP()

  HRESULT Start(IKqvApplication* real) {
    // Counted before anything can fail, since FinalRelease lowers the count for a failed start as
    // well.
    ++g_alive;
    g_lastApplication = this;
    // In front of a real host the filter is offered whatever the script says.
    filterAnswered_ = real ? true : g_script.answersMessageFilter;
    CComObject<FakeKqv>* kqv = Make<FakeKqv>();
    // Make returns an object without references; this one belongs to the application, and its
    // FinalRelease gives it back.
    kqv->AddRef();
    kqv_ = kqv;
    if (!real) return S_OK;
    real_ = real;
    real_->AddRef();
    // If the host has no filter the pointer stays null, and the filter members answer from the
    // double itself.
    real_->QueryInterface(IID_IVobrinMassageFilter, reinterpret_cast<void**>(&realFilter_));
    // From here on the host's events reach relay_, which raises them again for this object's own
    // clients.
    yrel::com::Advise(real_, &relay_, IID__IKqvApplicationEvents, &relayCookie_);
    IKqv* realKqv = nullptr;
    const HRESULT hr = real_->get_Kqv7(&realKqv);
    // A host that succeeds without an entry object is turned into an error. What was set up until
    // here is undone by FinalRelease when the factory drops the application.
    if (FAILED(hr) || !realKqv) return FAILED(hr) ? hr : E_NOINTERFACE;
    // Bind takes its own reference, so the one from get_Kqv7 is released next.
    kqv->Bind(realKqv);
    realKqv->Release();
    return S_OK;
  }
  void FinalRelease() {
    if (g_lastApplication == this) g_lastApplication = nullptr;
    --g_alive;
    // Clients may still hold the entry object; it then lives on with its own reference to the real
    // one.
    if (kqv_) kqv_->Release();
    // Needs real_, so it comes before real_ is released. A cookie of 0 means that no connection
    // was made.
    if (relayCookie_) yrel::com::Unadvise(real_, IID__IKqvApplicationEvents, relayCookie_);
    if (realFilter_) realFilter_->Release();
    if (real_) real_->Release();
    // Written last, when the host has been let go, so a test can find in the log where the
    // application really ended.
    Log("Application released");
  }

  STDMETHOD(get_Kqv7)(IKqv** root) override {
    Log("Kqv7");
    *root = nullptr;
    // The scripted error is for the double alone. In front of a real host the entry object is
    // handed out at any rate, since Start would have failed without one.
    if (!real_ && FAILED(g_script.kqv7)) return g_script.kqv7;
    // The same entry object at every call, with one more reference for the caller.
    kqv_->AddRef();
    *root = kqv_;
    return S_OK;
  }
  STDMETHOD(get_Fcs)(IFcs** fcs) override {
    Log("Fcs");
    if (real_) return real_->get_Fcs(fcs);
    *fcs = nullptr;
    if (FAILED(g_script.fcs)) return g_script.fcs;
    return Made(Make<FakeFcs>(), IID_IFcs, reinterpret_cast<void**>(fcs));
  }
  // The macro projects: the real host's (none without it).
#define FAKE_APP_FORWARD(name, params, args) \
  STDMETHOD(name) params override {          \
    Log(#name);                              \
    return real_ ? real_->name args : E_NOTIMPL; \
  }
  FAKE_APP_FORWARD(ProjectCount, (LONG * count), (count))
  FAKE_APP_FORWARD(ProjectPath, (LONG Index, SHORT* Success, BSTR* path), (Index, Success, path))
  FAKE_APP_FORWARD(ProjectTitle, (LONG Index, SHORT* Success, BSTR* title), (Index, Success, title))
  FAKE_APP_FORWARD(ProjectNew, (SHORT * Success, IVobrinProject** project), (Success, project))
  FAKE_APP_FORWARD(ProjectLoadDialog, (SHORT * Success, IVobrinProject** project), (Success, project))
  FAKE_APP_FORWARD(ProjectUnLoad, (BSTR Title), (Title))
  FAKE_APP_FORWARD(get_ProjectObjectByIndex, (LONG Index, SHORT* Success, IVobrinProject** project),
                   (Index, Success, project))
  FAKE_APP_FORWARD(get_MacroRunning, (VARIANT_BOOL * running), (running))
#undef FAKE_APP_FORWARD
  STDMETHOD(ProjectLoad)(BSTR ProjectFileName, SHORT* Success, IVobrinProject** project) override {
    Log("ProjectLoad '" + (ProjectFileName ? yrel::com::BstrToUtf8(ProjectFileName) : std::string()) + "'");
    // The macro projects exist in a real host alone; scripted, this is E_NOTIMPL and the outputs
    // are not written.
    return real_ ? real_->ProjectLoad(ProjectFileName, Success, project) : E_NOTIMPL;
  }
  STDMETHOD(ShowVBAEditor)(SHORT Show, VARIANT_BOOL* result) override {
    Log("ShowVBAEditor " + std::to_string(Show));
    if (real_) return real_->ShowVBAEditor(Show, result);
    *result = Bool(g_script.showVbaEditorAnswer);
    return g_script.showVbaEditor;
  }
  STDMETHOD(CancelMacros)() override {
    Log("CancelMacros");
    return real_ ? real_->CancelMacros() : g_script.cancelMacros;
  }
  STDMETHOD(SetParentWindowHandle)(LONG ParentWindow) override {
    Log("SetParentWindowHandle " + std::to_string(ParentWindow));
    return real_ ? real_->SetParentWindowHandle(ParentWindow) : S_OK;
  }
  STDMETHOD(MessageFilter)(HWND window, UINT msg, WPARAM wp, LPARAM lp, VARIANT_BOOL* handled) override {
    Log("MessageFilter " + std::to_string(msg));
    if (realFilter_) return realFilter_->MessageFilter(window, msg, wp, lp, handled);
    *handled = Bool(msg == 0x100);
    return S_OK;
  }
  STDMETHOD(DoIdle)(VARIANT_BOOL* more) override {
    Log("DoIdle");
    if (realFilter_) return realFilter_->DoIdle(more);
    *more = VARIANT_FALSE;
    return S_OK;
  }
  STDMETHOD(GetIApc)(IUnknown** apc) override {
    Log("GetIApc");
    if (realFilter_) return realFilter_->GetIApc(apc);
    *apc = nullptr;
    return E_NOTIMPL;
  }

  // Opens the protected way to raise events to the sink and to the test's Fire members. The
  // arguments are in the order of the call.
  HRESULT Raise(DISPID id, std::initializer_list<CComVariant> args) { return FireEvent(id, args); }

 private:
  IKqvApplication* real_ = nullptr;
  IVobrinMassageFilter* realFilter_ = nullptr;
  IKqv* kqv_ = nullptr;
  // Built with this as its owner and used later, when the host raises an event.
  RelaySink relay_{this};
  DWORD relayCookie_ = 0;
  bool filterAnswered_ = true;
};

STDMETHODIMP RelaySink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  if (!params) return S_OK;
  std::vector<CComVariant> args;  // in call order
  // The parameters arrive last first, so they are read from the end to put them back in call
  // order. The copies are made by CComVariant and free themselves.
  for (UINT i = params->cArgs; i > 0; --i) args.emplace_back(params->rgvarg[i - 1]);
  // The argument list must have a length known at compile time, so each supported count is written
  // out: two as in FireEvent and four as in FirePropertyEvent. An event with another number of
  // arguments is dropped with S_OK.
  if (args.size() == 2) return owner_->Raise(id, {args[0], args[1]});
  if (args.size() == 4) return owner_->Raise(id, {args[0], args[1], args[2], args[3]});
  return S_OK;
}

class HostFactory final : public IClassFactory {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    *out = iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  // The factory is a static object, so the counts are constants and no release can destroy it.
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** out) override {
    *out = nullptr;
    // out is already null here; the application cannot be made as part of another object.
    if (outer) return CLASS_E_NOAGGREGATION;
    // Logged before the scripted failure, so an attempt to create a missing host is seen as well.
    Log("Create");
    // The code COM gives for a class that is not registered, so the client meets the case of a
    // host that is not installed.
    if (g_script.createFails) return REGDB_E_CLASSNOTREG;
    IKqvApplication* real = nullptr;
    if (g_forward) {
      // The real class has the same identity: step aside while it is made.
      CoRevokeClassObject(g_cookie);
      const HRESULT made = CoCreateInstance(CLSID_Kqv7Application, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_IKqvApplication, reinterpret_cast<void**>(&real));
      // Registered again before the result is looked at: if the real host cannot be made, the
      // double must still answer the next creation. The new cookie goes to g_cookie, and the one
      // handed out earlier is no longer good.
      CoRegisterClassObject(CLSID_Kqv7Application, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &g_cookie);
      if (FAILED(made)) return made;
    }
    CComObject<FakeApplication>* application = Make<FakeApplication>();
    // Holds the application while Start runs, so a reference taken and dropped on the way cannot
    // destroy it half built.
    application->AddRef();
    HRESULT hr = application->Start(real);
    // Start has taken a reference of its own if it needs one.
    if (real) real->Release();
    if (SUCCEEDED(hr)) hr = application->QueryInterface(iid, out);
    // On success the client's reference remains. If Start or the query failed, this is the last
    // one, and FinalRelease undoes what was set up.
    application->Release();
    return hr;
  }
  STDMETHOD(LockServer)(BOOL) override { return S_OK; }
};

// Lives for the whole process, so COM may hold it for as long as it is registered.
HostFactory g_hostFactory;

}  // namespace host_double

using namespace host_double;

FakeHostScript& FakeAutomationHost::Script() { return g_script; }
void FakeAutomationHost::ResetScript() {
  // Assigned in place, so recordings and other objects still held from before go on pointing at
  // valid settings, now the defaults. A scripted scan ends with it, as far as the default script
  // does not scan.
  g_script = FakeHostScript{};
  g_timerSettings.clear();
  g_markerSettings.clear();
  // Cleared with the script, since the end times are kept outside it; an old one would end the
  // first scan of the next test.
  g_stopAt = g_scanEndsAt = yrel::platform::kNoDeadline;
  g_forward = false;
  g_calls.clear();
  g_deinitializations = 0;
}
void FakeAutomationHost::Forward(bool forward) { g_forward = forward; }

HRESULT FakeAutomationHost::RegisterFactory(DWORD* cookie) {
  // With REGCLS_MULTIPLEUSE one registration serves any number of creations, until it is revoked
  // here or for a moment during a forwarding creation.
  const HRESULT hr =
      CoRegisterClassObject(CLSID_Kqv7Application, &g_hostFactory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &g_cookie);
  // Given to the caller for information; RevokeFactory goes by g_cookie.
  if (cookie) *cookie = g_cookie;
  return hr;
}
HRESULT FakeAutomationHost::RevokeFactory(DWORD) {
  // The caller's cookie is ignored, since a forwarding creation may have replaced the registration
  // it belonged to.
  const HRESULT hr = CoRevokeClassObject(g_cookie);
  g_cookie = 0;
  return hr;
}

std::vector<std::string> FakeAutomationHost::TakeCalls() {
  std::vector<std::string> calls;
  // Swapping empties the log in the same step, so the next TakeCalls returns just what happened
  // since.
  calls.swap(g_calls);
  return calls;
}
std::vector<std::string> FakeAutomationHost::Calls() { return g_calls; }
int FakeAutomationHost::Alive() { return g_alive; }
int FakeAutomationHost::DocumentsAlive() { return g_documentsAlive; }

HRESULT FakeAutomationHost::FireEvent(LONG number, const VARIANT& value) {
  // E_UNEXPECTED tells the test that no application is alive to raise the event, which is not the
  // same as an event without listeners.
  if (!g_lastApplication) return E_UNEXPECTED;
  // Event 1 has two arguments, event 2 below has four; RelaySink passes on just these two lengths.
  return g_lastApplication->Raise(1, {CComVariant(number), CComVariant(value)});
}
HRESULT FakeAutomationHost::FirePropertyEvent(LONG number, const char* objectName, LONG property,
                                              const VARIANT& value) {
  if (!g_lastApplication) return E_UNEXPECTED;
  return g_lastApplication->Raise(2, {CComVariant(number), CComVariant(objectName), CComVariant(property), CComVariant(value)});
}
HRESULT FakeAutomationHost::FireControllerEvent(LONG number, const VARIANT& value) {
  if (!g_controller) return E_UNEXPECTED;
  // Reaches the clients connected to the last controller handed out by the scripted path. A
  // controller made over stand hardware is not recorded and gets nothing from here.
  return g_controller->FireEvent(1, {CComVariant(number), CComVariant(value)});
}
HRESULT FakeAutomationHost::FireDyeDatabaseChange(LONG change, const char* folder, const char* dye) {
  if (!g_dyeDatabase) return E_UNEXPECTED;
  // Sent with three arguments straight from the database double; no relay stands in between.
  return g_dyeDatabase->FireEvent(1, {CComVariant(change), CComVariant(folder), CComVariant(dye)});
}
IKqv* FakeAutomationHost::EntryObject() {
  if (!host_double::g_lastApplication) return nullptr;
  IKqv* kqv = nullptr;
  // Goes through the member a client uses, so it adds a "Kqv7" line to the log and obeys a
  // scripted error, which gives null here. The caller has to release the pointer returned.
  if (FAILED(host_double::g_lastApplication->get_Kqv7(&kqv))) return nullptr;
  return kqv;
}

int FakeAutomationHost::ControllerDeInitializations() { return g_deinitializations; }

}  // namespace kqv::testing
