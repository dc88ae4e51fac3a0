#pragma once
// The data objects on the data server's real recording after a log-in on
// the simulated instrument: the session with a client's event sink, a
// collecting macro recorder, the current recording emptied, builders of
// tracks, channels, beam splitters, lasers and markers, and a dispatch that
// counts a client's calls on a server object.
#include "automation/host/tests/SessionFixture.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "automation/core/KqvMember.h"
#include "automation/data/DarvoItemProxies.h"
#include "automation/data/DarvoRecording.h"
#include "automation/hardware/KetraPinholes.h"
#include "automation/hardware/KqvKetra.h"
#include "automation/tools/ProgramOptions.h"
#include "platform/com/testing/DispatchInterposer.h"
#include "platform/vba/testing/CollectingRecorder.h"

namespace kqv::testing {


using yrel::vba::testing::CCollectingRecorder;

// A server object seen through a dispatch that counts the calls a client
// makes on it (by DISPID and kind) and forwards each to the object.
class CountingDispatch final : public IDispatch {
 public:
  // Takes over the reference to inner.
  explicit CountingDispatch(IDispatch* inner) { inner_.Attach(inner); }
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override { return inner_->GetTypeInfoCount(count); }
  STDMETHOD(GetTypeInfo)(UINT i, LCID l, ITypeInfo** t) override { return inner_->GetTypeInfo(i, l, t); }
  STDMETHOD(GetIDsOfNames)(REFIID r, LPOLESTR* n, UINT c, LCID l, DISPID* d) override {
    return inner_->GetIDsOfNames(r, n, c, l, d);
  }
  STDMETHOD(Invoke)(DISPID id, REFIID r, LCID l, WORD flags, DISPPARAMS* p, VARIANT* v, EXCEPINFO* e,
                    UINT* a) override {
    ++(flags & DISPATCH_PROPERTYPUT ? puts : gets)[id];
    return inner_->Invoke(id, r, l, flags, p, v, e, a);
  }
  int Puts(DISPID id) const { return puts.count(id) ? puts.at(id) : 0; }
  int Calls() const {
    int n = 0;
    for (const auto& [id, count] : gets) n += count;
    for (const auto& [id, count] : puts) n += count;
    return n;
  }
  void Clear() { gets.clear(), puts.clear(); }
  IDispatch* Inner() const { return inner_; }

  ULONG refs = 1;
  std::map<DISPID, int> gets, puts;

 private:
  CComPtr<IDispatch> inner_;
};

// The interfaces' DISPIDs used below.
namespace beam { enum : DISPID { kFilter = 1, kFilterSet = 2, kName = 3 }; }
namespace light { enum : DISPID { kName = 1, kWaveLength = 2, kPower = 3, kAcquire = 4, kDetectionChannelName = 5,
                                  kPowerABC1 = 6, kPowerABC2 = 7 }; }
namespace laser { enum : DISPID { kName = 1, kPower = 2, kAcquire = 3 }; }
namespace marker { enum : DISPID { kName = 1, kDescription = 2, kTriggerIn = 3, kTriggerOut = 4 }; }
namespace colors { enum : DISPID { kCount = 1, kAddNew = 2, kRemove = 3, kColorDialogBox = 4, kValue = 5 }; }

inline CComVariant Get(IDispatch* object, DISPID id, std::vector<CComVariant> args = {}, HRESULT* hr = nullptr) {
  CComVariant value;
  const HRESULT result = Call(object, id, DISPATCH_PROPERTYGET, args, &value);
  if (hr) *hr = result;
  else EXPECT_EQ(result, S_OK) << "get " << id;
  return value;
}
inline HRESULT Put(IDispatch* object, DISPID id, const CComVariant& value, std::vector<CComVariant> indexes = {}) {
  std::vector<CComVariant> args{value};  // the value stands first (last argument)
  args.insert(args.end(), indexes.begin(), indexes.end());
  return Call(object, id, DISPATCH_PROPERTYPUT, args, nullptr);
}
inline std::string Text(const CComVariant& value) {
  return value.vt == VT_BSTR ? yrel::com::BstrToUtf8(value.bstrVal) : "<" + std::to_string(value.vt) + ">";
}

// "name: help" of a member (MEMBERID_NIL: of the interface) as an object
// browser reads it from the object's type information; "(none)" for no help.
inline std::string Documentation(ITypeInfo* info, MEMBERID member) {
  BSTR name = nullptr, doc = nullptr;
  if (!info || info->GetDocumentation(member, &name, &doc, nullptr, nullptr) != S_OK) return "<no documentation>";
  std::string text = yrel::com::BstrToUtf8(name) + ": " + (doc ? yrel::com::BstrToUtf8(doc) : "(none)");
  SysFreeString(name);
  SysFreeString(doc);
  return text;
}
inline std::string InterfaceDocumentation(IDispatch* object, MEMBERID member) {
  CComPtr<ITypeInfo> info;
  if (!object || object->GetTypeInfo(0, 0, &info) != S_OK) return "<no type information>";
  return Documentation(info, member);
}
// Whether object browsers list the object's interface.
inline bool InterfaceListed(IDispatch* object) {
  CComPtr<ITypeInfo> info;
  TYPEATTR* attr = nullptr;
  if (!object || object->GetTypeInfo(0, 0, &info) != S_OK || info->GetTypeAttr(&attr) != S_OK) {
    ADD_FAILURE() << "no type information";
    return false;
  }
  const bool listed = !(attr->wTypeFlags & TYPEFLAG_FHIDDEN);
  info->ReleaseTypeAttr(attr);
  return listed;
}
// Whether the class information lets a client create the class itself.
inline bool ClassCreatable(IUnknown* object) {
  CComPtr<IProvideClassInfo> provider;
  CComPtr<ITypeInfo> info;
  TYPEATTR* attr = nullptr;
  if (!object || object->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&provider)) != S_OK ||
      provider->GetClassInfo(&info) != S_OK || info->GetTypeAttr(&attr) != S_OK) {
    ADD_FAILURE() << "no class information";
    return false;
  }
  const bool creatable = attr->wTypeFlags & TYPEFLAG_FCANCREATE;
  info->ReleaseTypeAttr(attr);
  return creatable;
}
inline std::string ClassDocumentation(IUnknown* object) {
  CComPtr<IProvideClassInfo> provider;
  CComPtr<ITypeInfo> info;
  if (!object || object->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&provider)) != S_OK ||
      provider->GetClassInfo(&info) != S_OK)
    return "<no class information>";
  return Documentation(info, MEMBERID_NIL);
}

class DataObjects : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(kqv->LoginEx(bootMode, DatabasePath().c_str())) << (Shown().empty() ? "" : Shown().front());
    Pump();
    ASSERT_EQ(entry.CoCreateInstance(u"Kqv7Vba.Application"), S_OK);
    ASSERT_EQ(AtlAdvise(entry, static_cast<IDispatch*>(&sink), IID__IKqvApplicationEvents, &cookie), S_OK);
    CDarvoRecording& recording = kqv->GetCurrentRecording();
    ASSERT_TRUE(recording.IsConnected());
    // The log-in's default recording gives way to an empty one.
    while (recording.Tracks().get_Count() > 0) recording.Tracks().Remove(0L);
    while (recording.Lasers().get_Count() > 0) recording.Lasers().Remove(0L);
    while (recording.Markers().get_Count() > 0) recording.Markers().Remove(0L);
    while (recording.Timers().get_Count() > 0) recording.Timers().Remove(0L);
    fastTrackSwitch = app->GetProgramOptions()->GetFastTrackSwitch();
    Pump();
    sink.Take();
  }
  void TearDown() override {
    SetScannerScanning(false);
    if (app && app->GetProgramOptions()) app->GetProgramOptions()->SetFastTrackSwitch(fastTrackSwitch);
    if (cookie) AtlUnadvise(entry, IID__IKqvApplicationEvents, cookie);
    entry.Release();
    if (recorder) {
      app->SetEngineRecorder(nullptr);
      recorder->Release();
    }
    Session::TearDown();
  }

  // A new track of the current recording (a reference for the caller).
  IDispatch* AddTrack(const char* name, LONG order, const char* kind = "") {
    CKqvProxy<IOleTrack> track(kqv->GetCurrentRecording().Tracks().AddNew());
    track.put_Name(name);
    track.put_MultiplexOrder(order);
    track.put_Acquire(SHORT(-1));
    const std::string k = kind;
    if (k == "ratio") track.put_IsRatioTrack(SHORT(-1));
    if (k == "bleach") track.put_IsBleachTrack(SHORT(-1));
    if (k == "lambda") {
      CKqvProxy<IOleDetectionChannels> channels(track.DetectionChannels());
      CKqvProxy<IOleDetectionChannel> spectral(channels.AddNew());
      spectral.put_Name("ChS");
      spectral.put_Acquire(VARIANT_TRUE);
    }
    return track.DetachDispatch();
  }
  // A new beam splitter of a track named after its wheel, with a filter.
  IDispatch* AddBeamSplitter(IDispatch* track, const char* wheel, const char* filter) {
    CKqvProxy<IOleTrack> t(track, FALSE);
    CKqvProxy<IOleBeamSplitters> splitters(t.BeamSplitters());
    CKqvProxy<IOleBeamSplitter> splitter(splitters.AddNew());
    splitter.put_Name(wheel);
    splitter.put_IDAvailableFilterSet(wheel);
    splitter.put_IDPotentialFilter(filter);
    return splitter.DetachDispatch();
  }
  IDispatch* AddIllumination(IDispatch* track) {
    CKqvProxy<IOleIlluminationChannels> channels(CKqvProxy<IOleTrack>(track, FALSE).IlluminationChannels());
    return channels.AddNew();
  }
  // A detection channel and a data channel of that name (references for the caller).
  IDispatch* AddDetection(IDispatch* track, const char* name, bool acquire = false) {
    CKqvProxy<IOleDetectionChannels> channels(CKqvProxy<IOleTrack>(track, FALSE).DetectionChannels());
    CKqvProxy<IOleDetectionChannel> channel(channels.AddNew());
    channel.put_Name(name);
    channel.put_Acquire(acquire ? VARIANT_TRUE : VARIANT_FALSE);
    return channel.DetachDispatch();
  }
  IDispatch* AddData(IDispatch* track, const char* name, bool acquire = false) {
    CKqvProxy<IOleDataChannels> channels(CKqvProxy<IOleTrack>(track, FALSE).DataChannels());
    CKqvProxy<IOleDataChannel> channel(channels.AddNew());
    channel.put_Name(name);
    channel.put_Acquire(acquire ? VARIANT_TRUE : VARIANT_FALSE);
    return channel.DetachDispatch();
  }
  IDispatch* AddLaser() { return kqv->GetCurrentRecording().Lasers().AddNew(); }
  IDispatch* AddMarker() { return kqv->GetCurrentRecording().Markers().AddNew(); }

  // An automation object of the data objects' pattern on a server object
  // (the reference is taken over), as the parent members hand it out.
  template <class Co, class I, class... Extra>
  CComPtr<IDispatch> Make(IDispatch* server, Extra&&... extra) {
    return MakeBelow<Co, I>(kqv, server, std::forward<Extra>(extra)...);
  }
  template <class Co, class I, class... Extra>
  CComPtr<IDispatch> MakeBelow(CKqvInterface* owner, IDispatch* server, Extra&&... extra) {
    CComPtr<I> object;
    EXPECT_EQ(Co::Create(owner, server, &object, std::forward<Extra>(extra)...), S_OK);
    return CComPtr<IDispatch>(object.p);
  }

  void Record() {
    recorder = CCollectingRecorder::Create();
    ASSERT_EQ(recorder->Start(recorder, u"Macro1"), S_OK);
    app->DeclaredVariables().clear();
    app->SetEngineRecorder(recorder);
    ASSERT_TRUE(app->GetLineWriter().BeginMacro(nullptr));
  }
  std::vector<std::string> Recorded() {
    app->GetLineWriter().EndMacro();
    const std::vector<std::string>& all = recorder->Lines();
    auto from = std::find(all.begin(), all.end(), "\t ");
    auto to = std::find(from == all.end() ? all.end() : from + 1, all.end(), "\t ");
    std::vector<std::string> body;
    for (auto line = from == all.end() ? all.end() : from + 1; line < to; ++line) body.push_back(line->substr(1));
    body.erase(std::remove(body.begin(), body.end(), ""), body.end());
    return body;
  }
  // Waits until what the last step started on the hardware has ended and
  // told it: the pinholes' drives stand still, then the events of their
  // arrival and of the polls that follow (a lamp's new level) are delivered,
  // so that none of them lands in the next step's events. Those are taken.
  void Settle() {
    CKetraPinholes& pinholes = kqv->GetHardware().Pinholes();
    auto moving = [&] {
      for (LONG i = 0; i < pinholes.GetCount(); ++i)
        if (pinholes.SelectByIndex(i) &&
            (pinholes.IsBusyX() || pinholes.IsBusyY() || pinholes.IsBusyZ() || pinholes.IsBusyDiameter()))
          return true;
      return false;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (moving()) {
      ASSERT_LT(std::chrono::steady_clock::now(), end) << "the pinholes' drives did not stand still in 30 s";
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // An update pass takes some 0.2 s; a second without an event has seen several.
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - quietSince < std::chrono::seconds(1)) {
      ASSERT_LT(std::chrono::steady_clock::now(), end) << "the hardware's events did not end in 30 s";
      Pump();
      if (!sink.Take().empty()) quietSince = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // The host's own property events the client's sink got since the last call.
  std::vector<std::string> OwnEvents() {
    Pump();
    std::vector<std::string> own;
    for (const std::string& e : sink.Take())
      if (e.rfind("ThrowPropertyEvent(33,", 0) == 0) own.push_back(e.substr(22, e.size() - 23));
    return own;
  }
  void SetFastTrackSwitch(BOOL on) { app->GetProgramOptions()->SetFastTrackSwitch(on); }
  // The scan controller answers that it scans (on) or is its own self again (off).
  void SetScannerScanning(bool on) {
    CKqvProxy<IOldRastrion>& rastrion = kqv->GetHardware().Scancontrol().Rastrion();
    if (on && !realScanner) {
      realScanner = rastrion.m_lpDispatch;
      yrel::com::testing::DispatchInterposer* scanning = yrel::com::testing::DispatchInterposer::Create(realScanner);
      scanning->AnswerAt(kIsScanning, CComVariant(VARIANT_TRUE, VT_BOOL));
      realScanner->AddRef();
      rastrion.AttachDispatch(scanning, TRUE);
    } else if (!on && realScanner) {
      rastrion.AttachDispatch(realScanner, TRUE);
      realScanner = nullptr;
    }
  }

  CComPtr<IKqvApplication> entry;
  EventSink sink;
  DWORD cookie = 0;
  CCollectingRecorder* recorder = nullptr;
  BOOL fastTrackSwitch = FALSE;
  // The log-in's boot: 0 boots the simulated instrument, non-zero an offline system.
  SHORT bootMode = 0;
  static constexpr DISPID kIsScanning = 49;  // of the scan controller
  IDispatch* realScanner = nullptr;          // while SetScannerScanning(true)
};

}  // namespace kqv::testing
