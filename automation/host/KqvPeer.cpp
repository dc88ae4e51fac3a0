/*
 * Turns calls on the root automation object into calls on the host object and the data server's
 * document. A typical member checks that a host is attached, clears its out value, writes a line
 * to the macro recorder, tests for a log-in or a connection, calls the server and wraps the owned
 * answer in an automation object. S_FALSE with a null pointer mostly means that there was nothing
 * to hand out, while yes/no members answer S_OK with VARIANT_FALSE. The templates and macros hold
 * these sequences, so members differ mainly in what they record and which precondition they test.
 */
#include "automation/host/KqvPeer.h"

#include <string>

#include "automation/core/KqvMember.h"
#include "automation/core/OwnEvents.h"
#include "automation/core/RecorderOutput.h"
#include "automation/core/SettingsRegistry.h"
#include "automation/data/CoDarvoChannelColors.h"
#include "automation/data/CoDarvoFluorescenseDatabase.h"
#include "automation/data/CoDarvoGuidedModeDatabase.h"
#include "automation/data/CoDarvoMruList.h"
#include "automation/data/CoDarvoRecording.h"
#include "automation/data/CoDarvoRecordingDoc.h"
#include "automation/data/CoDarvoVectorOverlay.h"
#include "automation/data/DarvoTrack.h"
#include "automation/hardware/CoHardware.h"
#include "automation/host/CoConstants.h"
#include "automation/tools/CoCalibration.h"
#include "automation/tools/CoOptions.h"
#include "automation/tools/CoTools.h"
#include "automation/host/CoKqvInfo.h"
#include "automation/host/Kqv.h"
#include "interfaces/automation/Kqv7VbaEvents.h"
#include "interfaces/stand/Stativo.h"
#include "platform/afx/Exception.h"
#include "platform/afx/OleDispatchDriver.h"

namespace {

// The object name under which scan start and stop are announced as property events to the host's
// own listeners.
constexpr const char* kScanControl = "ScanControl";
// Any negative parameter makes the scan start send no event.
constexpr SHORT kNoEvent = -1;
// The root's own values live in the user-interface section, beside the last boot mode.
constexpr const char* kUiSection = "UI";
// Registry value names. They link separate calls and sessions, so a renamed value loses the stored
// setting.
constexpr const char* kAutoBcForAllTracks = "AutoBcForAllTracks";
constexpr const char* kShowStatusDialog = "ShowStatusDialog";

// The framework's answer for an exception in flight (call only in a catch).
HRESULT FrameworkResult() noexcept {
  // Rethrowing lets one function sort the exceptions of several catch blocks. The derived MFC
  // classes must stand before CException, which would otherwise take them all. MFC throws
  // pointers, so each handler deletes its object, and m_sc is copied out before that.
  try {
    throw;
  } catch (COleException* e) {
    const HRESULT hr = e->m_sc;
    e->Delete();
    return hr;
  } catch (COleDispatchException* e) {
    e->Delete();
    return DISP_E_EXCEPTION;
  } catch (CMemoryException* e) {
    e->Delete();
    return E_OUTOFMEMORY;
  } catch (CException* e) {
    e->Delete();
    return E_UNEXPECTED;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// A member of the site: E_UNEXPECTED while detached, then the member frame.
template <class Body, class... Out>
HRESULT OnSite(CKqv* site, Body&& body, Out*... outs) noexcept {
  // The host pointer is null once the root object has detached this one, which can happen while
  // clients still hold references. The bodies write through the pointers passed in outs without a
  // null test of their own.
  if (!site) return E_UNEXPECTED;
  return KqvMember(IID_IKqv, [&]() -> HRESULT { return body(*site); }, outs...);
}

// The log-in members: exceptions become the framework's answer and the out value stays FALSE.
template <class Body>
HRESULT SessionMember(CKqv* site, VARIANT_BOOL* result, Body&& body) noexcept {
  // Differs from OnSite in how failures are reported: an exception becomes an HRESULT from
  // FrameworkResult, and a result the body may have written already is set back to VARIANT_FALSE.
  if (!site) return E_UNEXPECTED;
  if (!result) return kNullOutPointer;
  CKqvModuleScope scope;
  *result = VARIANT_FALSE;
  try {
    return KqvPutBool(result, body(*site));
  } catch (...) {
    *result = VARIANT_FALSE;
    return FrameworkResult();
  }
}

// An object out-pointer: E_INVALIDARG for null, else cleared (an [out]
// pointer's content is never read).
template <class T>
bool ClearObject(T** out) {
  // False tells the caller to answer E_INVALIDARG. Clearing early means that each later exit,
  // S_FALSE included, leaves a null pointer instead of garbage.
  if (!out) return false;
  *out = nullptr;
  return true;
}

// Null when the host has no application object; the three helpers below then record nothing.
CRecorderOutput* Recorder(CKqv& site) { return site.GetRecorder(); }

// A null argument records the bare member name. Callers use this both for members without
// arguments and for a null BSTR.
void RecordCall(CKqv& site, const char* member, const std::string* argument = nullptr) {
  if (CRecorderOutput* recorder = Recorder(site))
    recorder->RecordCall(kRootName, member, argument ? argument->c_str() : nullptr);
}

void RecordDocument(CKqv& site, const char* member, const char* argument) {
  // For members that answer a recording document; the recorder has a separate form for them, apart
  // from plain calls.
  if (CRecorderOutput* recorder = Recorder(site)) recorder->RecordDocumentCall(kRootName, member, argument);
}

void RecordProperty(CKqv& site, const char* property, const std::string& value) {
  if (CRecorderOutput* recorder = Recorder(site)) recorder->RecordProperty(kRootName, property, value.c_str());
}

// The data server's answer (owned) handed out as a recording-document object.
HRESULT HandOutDocument(CKqv& site, IDispatch* answer, IDarvoRecordingDoc** out) {
  // A null answer means the server refused or the call was not made. The out pointer keeps the
  // null its caller stored.
  if (!answer) return S_FALSE;
  if (!out) {
    // The answer carries a reference that nobody else would release on this exit.
    answer->Release();
    return E_INVALIDARG;
  }
  return CoDarvoRecordingDoc::Create(&site, answer, out);
}

// The data server's answer (owned) handed out as a data object of class Co.
template <class Co, class I>
HRESULT HandOutData(CKqv& site, IDispatch* answer, IDispatch** out) {
  // Unlike HandOutDocument this does not test out, so callers must have passed it through
  // ClearObject, as DataMember does.
  if (!answer) return S_FALSE;
  // Create needs the exact interface type, while the member's signature offers IDispatch. The
  // local bridges the two, and on failure whatever Create left there is handed out, null from the
  // start.
  I* object = nullptr;
  const HRESULT hr = Co::Create(&site, answer, &object);
  *out = object;
  return hr;
}

// Any nonzero value counts as on. The setter stores VARIANT_TRUE, which is -1, as 0xFFFFFFFF, so a
// comparison with 1 would fail here.
BOOL ReadAutoBcForAllTracks() { return KqvGetRegistryDword(kUiSection, kAutoBcForAllTracks) != 0; }

// Joins numbers for a recorded line with the separator only between them: three values get two
// separators. FormatDouble writes the numbers, so the line has the recorder's own notation.
std::string Doubles(std::initializer_list<double> values, const char* separator) {
  std::string text;
  for (double value : values) {
    if (!text.empty()) text += separator;
    text += CRecorderOutput::FormatDouble(value);
  }
  return text;
}

}  // namespace

STDMETHODIMP CKqvPeer::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The pointer must be cast to the interface asked for, since each base class has its own place
  // in the object. IProvideClassInfo2 derives from IProvideClassInfo, so one pointer serves both.
  if (iid == IID_DKqv) *out = static_cast<IKqv*>(this);
  else if (iid == IID_ISupportErrorInfo) *out = static_cast<ISupportErrorInfo*>(this);
  else if (iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2)
    *out = static_cast<IProvideClassInfo2*>(this);
  else return CApcDualSite::QueryInterface(iid, out);
  // Reached only for the interfaces answered above; the base class counts its own reference for
  // the others.
  AddRef();
  return S_OK;
}

// --- Initialisation, log-in and the accessors ---

STDMETHODIMP CKqvPeer::Initialize(BSTR DataBase, VARIANT_BOOL* result) {
  // A null BSTR is passed on as a null path, not as an empty text, because the host distinguishes
  // "no path given". The CString is a named local, since the pointer taken from it must stay valid
  // during the call.
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    const CString database = KqvText(DataBase);
    return KqvPutBool(result, site.Initialize(DataBase ? static_cast<LPCSTR>(database) : nullptr));
  }, result);
}

STDMETHODIMP CKqvPeer::InitDone(VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) { return KqvPutBool(result, site.IsInitDone()); }, result);
}

STDMETHODIMP CKqvPeer::UnInitialize(VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    // FALSE also covers two harmless refusals: a log-in still waiting for the boot, and a user who
    // chose to keep an unsaved recording open.
    return KqvPutBool(result, site.UnInitialize());
  }, result);
}

STDMETHODIMP CKqvPeer::Login(SHORT BootDummy, VARIANT_BOOL* result) {
  return SessionMember(GetHost(), result, [&](CKqv& site) { return site.LoginEx(BootDummy, ""); });
}

STDMETHODIMP CKqvPeer::LoginEx(SHORT BootDummy, BSTR DataBase, VARIANT_BOOL* result) {
  // The database text is converted inside the body, so an exception there is also turned into an
  // HRESULT.
  return SessionMember(GetHost(), result, [&](CKqv& site) {
    const CString database = KqvText(DataBase);
    return site.LoginEx(BootDummy, DataBase ? static_cast<LPCSTR>(database) : nullptr);
  });
}

STDMETHODIMP CKqvPeer::IsLoggedIn(VARIANT_BOOL* result) {
  return SessionMember(GetHost(), result, [&](CKqv& site) { return site.IsLoggedIn(); });
}

STDMETHODIMP CKqvPeer::Logout(VARIANT_BOOL* result) {
  return SessionMember(GetHost(), result, [&](CKqv& site) { return site.Logout(); });
}

STDMETHODIMP CKqvPeer::GetIsDummyBooted(VARIANT_BOOL* result) {
  // Boot mode 0 is the real hardware, so any other mode counts as a dummy system.
  return SessionMember(GetHost(), result, [&](CKqv& site) { return site.GetBootMode() != 0; });
}

STDMETHODIMP CKqvPeer::Reboot(VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    // Recorded before the log-in test, so a macro gets the line even when the call does nothing.
    // Most recording members here follow this order; StartScan is an exception.
    RecordCall(site, "Reboot");
    if (!site.IsLoggedIn()) return S_OK;
    return KqvPutBool(result, site.GetDarvo().Document().Reboot() != 0);
  }, result);
}

// Works without an attached host, since the constants object is created without one.
STDMETHODIMP CKqvPeer::Constants(IKqvConstants** constants) {
  if (!ClearObject(constants)) return E_INVALIDARG;
  CKqvModuleScope scope;
  CComObject<CoConstants>* object = nullptr;
  HRESULT hr = CComObject<CoConstants>::CreateInstance(&object);
  if (FAILED(hr) || !object) return FAILED(hr) ? hr : E_OUTOFMEMORY;
  // CreateInstance returns an object with a count of zero. This reference keeps it alive during
  // QueryInterface; the Release below leaves the caller's reference as the only one, or destroys
  // the object if the query failed.
  object->AddRef();
  hr = object->QueryInterface(IID_IKqvConstants, reinterpret_cast<void**>(constants));
  object->Release();
  return hr;
}

// A new tool functions object on every call; S_FALSE and none when it cannot be attached.
STDMETHODIMP CKqvPeer::Tools(IDispatch** tools) {
  // The host is tested before the pointer, so a detached object answers E_UNEXPECTED even for a
  // null pointer. OnSite tests the host again, but only after ClearObject has run. The object
  // members below keep the same order.
  if (!GetHost()) return E_UNEXPECTED;
  if (!ClearObject(tools)) return E_INVALIDARG;
  return OnSite(GetHost(), [&](CKqv& site) -> HRESULT {
    IKqvTools* object = CoTools::Create(&site);
    if (!object) return S_FALSE;
    *tools = object;
    return S_OK;
  });
}
// A new options object on every call; S_FALSE and none when it cannot be attached.
STDMETHODIMP CKqvPeer::Options(IDispatch** options) {
  if (!GetHost()) return E_UNEXPECTED;
  if (!ClearObject(options)) return E_INVALIDARG;
  return OnSite(GetHost(), [&](CKqv& site) -> HRESULT {
    IKqvOptions* object = CoOptions::Create(&site);
    if (!object) return S_FALSE;
    *options = object;
    return S_OK;
  });
}
// A new calibration object over this entry object; S_FALSE and none when it cannot be made.
STDMETHODIMP CKqvPeer::Calibration(IDispatch** calibration) {
  if (!GetHost()) return E_UNEXPECTED;
  if (!ClearObject(calibration)) return E_INVALIDARG;
  // Built over this automation object and not over the host, unlike the tools and options objects.
  IKqvCalibration* object = CoCalibration::Create(this);
  if (!object) return S_FALSE;
  *calibration = object;
  return S_OK;
}

STDMETHODIMP CKqvPeer::Info(IKqvInfo** info) {
  if (!GetHost()) return E_UNEXPECTED;
  if (!ClearObject(info)) return E_INVALIDARG;
  return OnSite(GetHost(), [&](CKqv& site) -> HRESULT {
    *info = CoKqvInfo::Create(&site);
    // Create reports failure by a null pointer, which becomes S_FALSE, not an error that would
    // stop a macro.
    return *info ? S_OK : S_FALSE;
  });
}

STDMETHODIMP CKqvPeer::Hardware(IKqvHardware** hardware) {
  if (!GetHost()) return E_UNEXPECTED;
  if (!ClearObject(hardware)) return E_INVALIDARG;
  return OnSite(GetHost(), [&](CKqv& site) -> HRESULT {
    *hardware = CoHardware::Create(&site, &site.GetHardware().HardwareObjects(), &site.GetDarvo().Document());
    // The object is built over the hardware object list and the data server's document together.
    // No log-in is tested here, so creation decides whether there is something to hand out.
    return *hardware ? S_OK : S_FALSE;
  });
}

STDMETHODIMP CKqvPeer::ExternalDarvoObject(IDispatch** darvo) {
  if (!GetHost()) return E_UNEXPECTED;
  if (!ClearObject(darvo)) return E_INVALIDARG;
  return OnSite(GetHost(), [&](CKqv& site) {
    // Hands out the data server's own object, not a wrapper. The document keeps its reference, so
    // the caller needs one of its own. Without a connection the answer is S_OK with null.
    if (IDispatch* document = site.GetDarvo().Document().m_lpDispatch) {
      document->AddRef();
      *darvo = document;
    }
    return S_OK;
  });
}

STDMETHODIMP CKqvPeer::ExternalKetraObject(IDispatch** ketra) {
  if (!GetHost()) return E_UNEXPECTED;
  if (!ClearObject(ketra)) return E_INVALIDARG;
  return OnSite(GetHost(), [&](CKqv& site) {
    // Needs a log-in and not just a connection. When logged out the caller gets S_OK and a null
    // pointer, so it must test the pointer and not only the HRESULT.
    if (site.IsLoggedIn()) *ketra = site.GetDarvo().Document().Ketra();
    return S_OK;
  });
}

STDMETHODIMP CKqvPeer::GetIMicroscopeController(IUnknown** controller) {
  if (!GetHost()) return E_UNEXPECTED;
  // This member answers E_POINTER for a null pointer where its neighbours answer E_INVALIDARG.
  if (!controller) return E_POINTER;
  *controller = nullptr;
  return OnSite(GetHost(), [&](CKqv& site) -> HRESULT {
    IMicroscopeController* held = site.GetMicroscopeController();
    // The controller exists from the first successful Initialize on, so this member needs no
    // log-in. The host keeps its own reference until it is destroyed, hence the AddRef.
    if (!held) return E_NOINTERFACE;
    held->AddRef();
    *controller = held;
    return S_OK;
  });
}

STDMETHODIMP CKqvPeer::DyeDatabase(IDispatch** database) {
  if (!GetHost()) return E_UNEXPECTED;
  if (!ClearObject(database)) return E_INVALIDARG;
  return OnSite(GetHost(), [&](CKqv& site) {
    // A connection is enough here; no log-in is asked for. Without one the answer is S_OK with
    // null.
    if (site.GetDarvo().Document().m_lpDispatch) *database = site.GetDarvo().Document().DyeDatabase();
    return S_OK;
  });
}

// --- Scans ---

template <class Start>
HRESULT CKqvPeer::ScanMember(IDarvoRecordingDoc** document, const char* member, const char* argument,
                             SHORT eventParameter, Start start) {
  // Common path of the scan starts. The line is recorded first, then the host runs its checks,
  // sends the scan-start event with eventParameter and calls start on the data server. A refused
  // start gives a null answer and therefore S_FALSE, with the line already recorded.
  if (!GetHost()) return E_UNEXPECTED;
  if (!ClearObject(document)) return E_INVALIDARG;
  return OnSite(GetHost(), [&](CKqv& site) {
    RecordDocument(site, member, argument);
    IDispatch* answer = site.StartScanWith([&](CKqvProxy<IDarvo>& darvo) { return start(darvo); }, eventParameter);
    return HandOutDocument(site, answer, document);
  });
}

STDMETHODIMP CKqvPeer::StartScan(IDarvoRecordingDoc** document) {
  if (!GetHost()) return E_UNEXPECTED;
  if (!ClearObject(document)) return E_INVALIDARG;
  return OnSite(GetHost(), [&](CKqv& site) {
    // Event parameter 0 belongs to this start alone in this class. The body repeats ScanMember
    // because the recording has to wait for the answer.
    IDispatch* answer = site.StartScanWith([](CKqvProxy<IDarvo>& darvo) { return darvo.StartScan(); }, 0);
    // This start records its line only for a scan that started.
    if (answer) RecordDocument(site, "StartScan", nullptr);
    return HandOutDocument(site, answer, document);
  });
}

STDMETHODIMP CKqvPeer::StartContinuousScan(IDarvoRecordingDoc** document) {
  // Continuous and fast scans share event parameter 1, so a listener cannot tell them apart by it.
  return ScanMember(document, "StartContinuousScan", nullptr, 1,
                    [](CKqvProxy<IDarvo>& darvo) { return darvo.StartContinuousScan(); });
}

STDMETHODIMP CKqvPeer::StartFastScan(IDarvoRecordingDoc** document) {
  return ScanMember(document, "StartFastScan", nullptr, 1,
                    [](CKqvProxy<IDarvo>& darvo) { return darvo.StartFastScan(); });
}

STDMETHODIMP CKqvPeer::StartInvisibleScan(IDarvoRecordingDoc** document) {
  // Both invisible starts use parameter 4, which lets a listener separate them from visible scans.
  return ScanMember(document, "StartInvisibleScan", nullptr, 4,
                    [](CKqvProxy<IDarvo>& darvo) { return darvo.StartInvisibleScan(); });
}

STDMETHODIMP CKqvPeer::StartInvisibleContinuousScan(IDarvoRecordingDoc** document) {
  return ScanMember(document, "StartInvisibleContinuousScan", nullptr, 4,
                    [](CKqvProxy<IDarvo>& darvo) { return darvo.StartInvisibleContinuousScan(); });
}

STDMETHODIMP CKqvPeer::StartScanMeanOfRois(IDarvoRecordingDoc** document) {
  // No scan-start event is sent for this scan; the host's other checks still apply.
  return ScanMember(document, "StartScanMeanOfRois", nullptr, kNoEvent,
                    [](CKqvProxy<IDarvo>& darvo) { return darvo.StartScanMeanOfRois(); });
}

HRESULT CKqvPeer::SelectThenWait(IDarvoRecordingDoc** document, HRESULT answer) {
  CKqv* site = GetHost();
  // Adds a wait line to the macro after a start that really gave a document. When replayed, the
  // macro then waits for the scan before its next line; the live call itself does not wait.
  // S_FALSE and errors add nothing.
  if (site && answer == S_OK && document && *document)
    if (CRecorderOutput* recorder = Recorder(*site)) recorder->RecordUnmerged("kqv7.Tools.WaitForScanEnd FALSE,20");
  return answer;
}

STDMETHODIMP CKqvPeer::ScanFrameAndSelectHorizontal(DOUBLE x, DOUBLE y, IDarvoRecordingDoc** document) {
  // The text must be a named local: ScanMember receives only a pointer into it and uses it while
  // recording.
  const std::string argument = Doubles({x, y}, ",");
  const HRESULT hr = ScanMember(document, "ScanFrameAndSelectHorizontal", argument.c_str(), 2,
                                [&](CKqvProxy<IDarvo>& darvo) { return darvo.ScanPlaneAndSelectHorizontal(x, y); });
  return SelectThenWait(document, hr);
}

STDMETHODIMP CKqvPeer::ScanVerticalFrameAndSelectRange(DOUBLE upper, DOUBLE lower, DOUBLE actual,
                                                       IDarvoRecordingDoc** document) {
  // The values are recorded in the order of the parameters, upper, lower, actual, so that the
  // replayed line passes them to the same places.
  const std::string argument = Doubles({upper, lower, actual}, ", ");
  const HRESULT hr =
      ScanMember(document, "ScanVerticalFrameAndSelectRange", argument.c_str(), 2, [&](CKqvProxy<IDarvo>& darvo) {
        return darvo.ScanVerticalPlaneAndSelectRange(upper, lower, actual);
      });
  return SelectThenWait(document, hr);
}

STDMETHODIMP CKqvPeer::ScanFrameAndSelectPoint(IDarvoRecordingDoc** document) {
  // The selection starts share event parameter 2, which the automatic contrast search on a single
  // track also uses.
  const HRESULT hr = ScanMember(document, "ScanFrameAndSelectPoint", nullptr, 2,
                                [](CKqvProxy<IDarvo>& darvo) { return darvo.ScanPlaneAndSelectPoint(); });
  return SelectThenWait(document, hr);
}

// Members that call the data server while logged in, without the scan start's checks.
#define KQV_LOGGED_IN_DOCUMENT_(Member, Recorded, Argument, Call)               \
  if (!GetHost()) return E_UNEXPECTED;                                          \
  if (!ClearObject(document)) return E_INVALIDARG;                              \
  return OnSite(GetHost(), [&](CKqv& site) {                                    \
    RecordDocument(site, Recorded, Argument);                                   \
    CKqvProxy<IDarvo>& darvo = site.GetDarvo().Document();                      \
    IDispatch* answer = site.IsLoggedIn() ? darvo.Call : nullptr;               \
    return HandOutDocument(site, answer, document);                             \
  })

STDMETHODIMP CKqvPeer::HorizontalSelectLine(DOUBLE x, DOUBLE y, IDarvoRecordingDoc** document) {
  // The macro takes c_str() of this local and uses it inside its lambda, so the text has to live
  // until the macro's return. Coordinates are recorded even when logged out; the server is then
  // not called and the answer is S_FALSE.
  const std::string argument = Doubles({x, y}, ",");
  KQV_LOGGED_IN_DOCUMENT_(HorizontalSelectLine, "HorizontalSelectLine", argument.c_str(), HorizontalSelectLine(x, y));
}

STDMETHODIMP CKqvPeer::NewScanWindow(IDarvoRecordingDoc** document) {
  KQV_LOGGED_IN_DOCUMENT_(NewScanWindow, "NewScanWindow", nullptr, NewScanWindow());
}

STDMETHODIMP CKqvPeer::NewRecordingWithCurrentBandC(IDarvoRecordingDoc** document) {
  KQV_LOGGED_IN_DOCUMENT_(NewRecordingWithCurrentBandC, "NewRecordingWithCurrentBandC", nullptr,
                          NewRecordingWithCurrentBandC());
}
#undef KQV_LOGGED_IN_DOCUMENT_

STDMETHODIMP CKqvPeer::GetLastScanDestination(IDarvoRecordingDoc** document) {
  if (!GetHost()) return E_UNEXPECTED;
  if (!ClearObject(document)) return E_INVALIDARG;
  return OnSite(GetHost(), [&](CKqv& site) {
    CKqvProxy<IDarvo>& darvo = site.GetDarvo().Document();
    // Only a connection is required, and nothing is recorded, as this asks for an existing
    // document and starts nothing.
    IDispatch* answer = darvo.m_lpDispatch ? darvo.GetLastScanDestination() : nullptr;
    return HandOutDocument(site, answer, document);
  });
}

STDMETHODIMP CKqvPeer::StartAutoBC(LONG MultiplexOrder, IDarvoRecordingDoc** document) {
  if (!GetHost()) return E_UNEXPECTED;
  if (!ClearObject(document)) return E_INVALIDARG;
  return OnSite(GetHost(), [&](CKqv& site) {
    const std::string argument = CRecorderOutput::FormatLong(MultiplexOrder);
    RecordDocument(site, "StartAutoBC", argument.c_str());
    // The registry switch is read on each call, so a change takes effect at the next search. While
    // it is on, MultiplexOrder does not choose the track, though the recorded line still shows the
    // number given.
    return HandOutDocument(site, site.StartAutoBC(MultiplexOrder, ReadAutoBcForAllTracks()), document);
  });
}

STDMETHODIMP CKqvPeer::StopScan() {
  CKqv* site = GetHost();
  if (!site) return E_UNEXPECTED;
  CKqvModuleScope scope;
  try {
    // Listeners hear of the stop before the scan controller is told. There is no log-in test; if
    // the controller call throws, the event has been sent, the line recorded, and the caller gets
    // the HRESULT of the exception.
    ThrowOwnPropertyEvent(kScanControl, kqv7vba::eEventScanStop, SHORT(0));
    RecordCall(*site, "StopScan");
    site->GetHardware().Scancontrol().StopScan();
    return S_OK;
  } catch (...) {
    return FrameworkResult();
  }
}

STDMETHODIMP CKqvPeer::Bleach(LONG MultiplexOrder, VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    const std::string argument = CRecorderOutput::FormatLong(MultiplexOrder);
    RecordCall(site, "Bleach", &argument);
    // Logged out, the member succeeds with VARIANT_FALSE, so a script sees a "no" and not a
    // run-time error.
    if (!site.IsLoggedIn()) return S_OK;
    return KqvPutBool(result, site.GetDarvo().Document().Bleach(MultiplexOrder) != 0);
  }, result);
}

STDMETHODIMP CKqvPeer::SetMarker(LONG MarkerNumber, VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    const std::string argument = CRecorderOutput::FormatLong(MarkerNumber);
    RecordCall(site, "SetMarker", &argument);
    // Same pattern as Bleach: the marker line is in the macro even if no marker could be set.
    if (!site.IsLoggedIn()) return S_OK;
    return KqvPutBool(result, site.GetDarvo().Document().SetMarker(MarkerNumber) != 0);
  }, result);
}

STDMETHODIMP CKqvPeer::AutoDdsCorrection(LONG MultiplexOrder, VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    CKqvProxy<IDarvo>& darvo = site.GetDarvo().Document();
    // Tests the connection and not the log-in, and records nothing, unlike Bleach and SetMarker
    // above.
    if (!darvo.m_lpDispatch) return S_OK;
    return KqvPutBool(result, darvo.AutoDdsShiftCorrection(MultiplexOrder) != 0);
  }, result);
}

STDMETHODIMP CKqvPeer::IsValidRoi(VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    // The && keeps the document from being called while logged out.
    return KqvPutBool(result, site.IsLoggedIn() && site.GetDarvo().Document().IsValidRoi() != 0);
  }, result);
}

STDMETHODIMP CKqvPeer::IsValidBleachRoi(VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    return KqvPutBool(result, site.IsLoggedIn() && site.GetDarvo().Document().IsValidBleachRoi() != 0);
  }, result);
}

STDMETHODIMP CKqvPeer::PauseTimeSeries() {
  return OnSite(GetHost(), [&](CKqv& site) {
    // S_OK does not prove that the series paused, because the host reports nothing back.
    // GetIsTimeSeriesPause tells whether the pause reached a track.
    site.PauseTimeSeries();
    return S_OK;
  });
}

STDMETHODIMP CKqvPeer::ResumeTimeSeries(DOUBLE NewIntervalTime) {
  return OnSite(GetHost(), [&](CKqv& site) {
    // The interval is passed on unchecked and becomes the first track's time between stacks; the
    // host clears its pause flag in any case.
    site.ResumeTimeSeries(NewIntervalTime);
    return S_OK;
  });
}

STDMETHODIMP CKqvPeer::GetIsTimeSeriesPause(VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) { return KqvPutBool(result, site.IsTimeSeriesPaused()); }, result);
}

// The selections the data server keeps for range scans.
#define KQV_SELECTION_GET_(Name, Getter)                                                       \
  STDMETHODIMP CKqvPeer::Name(DOUBLE* position) {                                              \
    return OnSite(GetHost(), [&](CKqv& site) {                                                 \
      *position = 0.0;                                                                         \
      if (site.IsLoggedIn()) *position = site.GetDarvo().Document().Getter();                  \
      return S_OK;                                                                             \
    }, position);                                                                              \
  }
// A put is recorded in every state but reaches the data server only while logged in. Logged out it
// still answers S_OK and the value is not kept for later.
#define KQV_SELECTION_PUT_(Name, Property, Setter)                                             \
  STDMETHODIMP CKqvPeer::Name(DOUBLE position) {                                               \
    return OnSite(GetHost(), [&](CKqv& site) {                                                 \
      RecordProperty(site, Property, CRecorderOutput::FormatDouble(position));                 \
      if (site.IsLoggedIn()) site.GetDarvo().Document().Setter(position);                      \
      return S_OK;                                                                             \
    });                                                                                        \
  }
// The getters answer 0.0 while logged out, which a caller cannot tell from a real position of
// zero. The two line coordinates can only be read; the three range positions can also be written.
KQV_SELECTION_GET_(get_SelectedUpperPosition, GetSelectedUpperPosition)
KQV_SELECTION_GET_(get_SelectedLowerPosition, GetSelectedLowerPosition)
KQV_SELECTION_GET_(get_SelectedCurrentPosition, GetSelectedCurrentPosition)
KQV_SELECTION_GET_(SelectedHorizontalLineX, GetSelectedHorizontalLineX)
KQV_SELECTION_GET_(SelectedHorizontalLineY, GetSelectedHorizontalLineY)
KQV_SELECTION_PUT_(put_SelectedUpperPosition, "SelectedUpperPosition", SetSelectedUpperPosition)
KQV_SELECTION_PUT_(put_SelectedLowerPosition, "SelectedLowerPosition", SetSelectedLowerPosition)
KQV_SELECTION_PUT_(put_SelectedCurrentPosition, "SelectedCurrentPosition", SetSelectedCurrentPosition)
#undef KQV_SELECTION_GET_
#undef KQV_SELECTION_PUT_

STDMETHODIMP CKqvPeer::get_AutoBCForAllTracks(VARIANT_BOOL* value) {
  return OnSite(GetHost(), [&](CKqv&) { return KqvPutBool(value, ReadAutoBcForAllTracks()); }, value);
}

STDMETHODIMP CKqvPeer::put_AutoBCForAllTracks(VARIANT_BOOL value) {
  return OnSite(GetHost(), [&](CKqv&) {
    // The double cast widens the 16-bit VARIANT_TRUE with its sign to -1 and then to 0xFFFFFFFF.
    // The setting lives in the registry, so it needs no log-in and outlasts the session.
    KqvSetRegistryDword(kUiSection, kAutoBcForAllTracks, static_cast<DWORD>(static_cast<LONG>(value)));
    return S_OK;
  });
}

// --- The host's scanner calibration, spectra and filter-selection windows ---

STDMETHODIMP CKqvPeer::ShowScannerCalibDialog(VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    // Handled by the host's tool functions and not by the data server, so no log-in is tested at
    // this level.
    return KqvPutBool(result, site.GetTools().ShowScannerCalibDialog());
  }, result);
}
STDMETHODIMP CKqvPeer::ShowSpectraDialog(VARIANT_BOOL Show, VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    // The comparison turns VARIANT_TRUE, which is -1, into a plain 1 for the host.
    return KqvPutBool(result, site.GetTools().ShowSpectraDialog(Show != 0));
  }, result);
}
STDMETHODIMP CKqvPeer::SetSpectraDialogDisplayTrack(LONG tracknr) {
  return OnSite(GetHost(), [&](CKqv& site) {
    site.GetTools().SetSpectraDialogDisplayTrack(tracknr);
    return S_OK;
  });
}
STDMETHODIMP CKqvPeer::ShowAOTFSelectDialog(VARIANT_BOOL Show, VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    return KqvPutBool(result, site.GetTools().ShowAOTFSelectDialog(Show != 0));
  }, result);
}

// --- Recordings, image documents and databases ---

// A member that answers a data server's object: E_INVALIDARG for a null
// out-pointer, then the member frame; call answers the data server's object
// (owned) or null.
template <class Body>
HRESULT CKqvPeer::DataMember(IDispatch** out, Body&& body) {
  // Frame for members that hand out an IDispatch. The body runs only with a live host and a
  // cleared out pointer, so it may return S_FALSE at any point without touching it.
  if (!GetHost()) return E_UNEXPECTED;
  if (!ClearObject(out)) return E_INVALIDARG;
  return OnSite(GetHost(), [&](CKqv& site) { return body(site); });
}
// Same frame as DataMember for the typed document pointer, which HandOutDocument needs.
template <class Body>
HRESULT CKqvPeer::DocumentMember(IDarvoRecordingDoc** out, Body&& body) {
  if (!GetHost()) return E_UNEXPECTED;
  if (!ClearObject(out)) return E_INVALIDARG;
  return OnSite(GetHost(), [&](CKqv& site) { return body(site); });
}

STDMETHODIMP CKqvPeer::get_DarvoRecordingActiveDocObject(IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    RecordDocument(site, "DarvoRecordingActiveDocObject", nullptr);
    // The line is recorded already. S_FALSE tells the script that there is no document, which is
    // also the answer when no image window is active and the server returns null.
    if (!site.IsLoggedIn()) return S_FALSE;
    return HandOutDocument(site, site.GetDarvo().Document().ActiveRecordingDocument(), document);
  });
}

STDMETHODIMP CKqvPeer::get_DarvoRecordingDocObject(LONG Index, SHORT* Success, IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    // The second argument is an output, so the macro gets the variable name Success and not a
    // value: index 3 is recorded as "3, Success".
    const std::string argument = CRecorderOutput::FormatLong(Index) + ", Success";
    RecordDocument(site, "DarvoRecordingDocObject", argument.c_str());
    if (!Success) return S_FALSE;
    *Success = 0;
    if (!site.IsLoggedIn() || Index < 0) return S_FALSE;
    CKqvProxy<IRecordingDocuments>& documents = site.GetDarvo().RecordingDocuments();
    if (!documents.m_lpDispatch || Index > documents.Count()) return S_FALSE;
    // The collection takes its index as a VARIANT. A VT_I4 value owns no memory, so no
    // VariantClear is needed afterwards.
    VARIANT which;
    VariantInit(&which);
    which.vt = VT_I4;
    which.lVal = Index;
    return HandOutDocument(site, documents.Item(which), document);
  });
}

STDMETHODIMP CKqvPeer::DuplicateDarvoRecordingDocObject(IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    RecordDocument(site, "DuplicateDarvoRecordingDocObject", nullptr);
    // Asked before the server call, so a logged-out call makes no copy.
    if (!site.IsLoggedIn()) return S_FALSE;
    return HandOutDocument(site, site.GetDarvo().Document().DuplicateRecordingDocument(), document);
  });
}

STDMETHODIMP CKqvPeer::OpenRecording(BSTR DataBase, LONG Index, IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    const CString path = KqvText(DataBase);
    // FormatString quotes the path, so separators inside it do not split the recorded argument
    // list.
    const std::string argument = CRecorderOutput::FormatString(path) + ", " + CRecorderOutput::FormatLong(Index);
    RecordDocument(site, "OpenRecording", argument.c_str());
    if (!site.IsLoggedIn()) return S_FALSE;
    return HandOutDocument(site, site.GetDarvo().Document().OpenRecording(path, Index), document);
  });
}

STDMETHODIMP CKqvPeer::ImportRecording(BSTR Path, IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    const CString path = KqvText(Path);
    const std::string argument = CRecorderOutput::FormatString(path);
    // A null path is recorded without an argument, so the macro does not show a text the caller
    // never gave.
    RecordDocument(site, "ImportRecording", Path ? argument.c_str() : nullptr);
    if (!site.IsLoggedIn()) return S_FALSE;
    return HandOutDocument(site, site.GetDarvo().Document().ImportRecording(path), document);
  });
}

STDMETHODIMP CKqvPeer::MakeNewImageDocument(LONG x, LONG y, LONG z, LONG t, LONG channels, LONG type, SHORT visible,
                                           IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    CKqvProxy<IDarvo>& darvo = site.GetDarvo().Document();
    // Creating an empty image needs only the connected document, no log-in. The sizes go to the
    // server as given, and nothing is recorded.
    if (!darvo.m_lpDispatch) return S_FALSE;
    return HandOutDocument(site, darvo.MakeNewImageDocument(x, y, z, t, channels, type, visible), document);
  });
}

STDMETHODIMP CKqvPeer::MakeNewLinescanImageDocument(LONG x, LONG z, LONG t, LONG channels, LONG type, SHORT visible,
                                                   IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    CKqvProxy<IDarvo>& darvo = site.GetDarvo().Document();
    // The line-scan form has no y size; otherwise the same conditions hold as for
    // MakeNewImageDocument.
    if (!darvo.m_lpDispatch) return S_FALSE;
    return HandOutDocument(site, darvo.MakeNewLinescanImageDocument(x, z, t, channels, type, visible), document);
  });
}

STDMETHODIMP CKqvPeer::DarvoRecording(IDispatch** recording) {
  return DataMember(recording, [&](CKqv& site) {
    CKqvProxy<IDarvo>& darvo = site.GetDarvo().Document();
    // The current recording can be reached as soon as the data server is connected, whereas a
    // backup copy below needs a log-in.
    if (!darvo.m_lpDispatch) return S_FALSE;
    return HandOutData<CoDarvoRecording, IDarvoRecording>(site, darvo.Recording(), recording);
  });
}

STDMETHODIMP CKqvPeer::CreateBackupRecording(IDispatch** recording) {
  return DataMember(recording, [&](CKqv& site) {
    if (!site.IsLoggedIn()) return S_FALSE;
    return HandOutData<CoDarvoRecording, IDarvoRecording>(site, site.GetDarvo().Document().CreateBackupRecording(),
                                                          recording);
  });
}

STDMETHODIMP CKqvPeer::get_MruDatabases(IDispatch** list) {
  return DataMember(list, [&](CKqv& site) {
    if (!site.IsLoggedIn()) return S_FALSE;
    return HandOutData<CoDarvoMruList, IDarvoMruList>(site, site.GetDarvo().Document().MRUDatabases(), list);
  });
}

STDMETHODIMP CKqvPeer::get_GuidedModeDatabase(IDispatch** database) {
  return DataMember(database, [&](CKqv& site) {
    if (!site.IsLoggedIn()) return S_FALSE;
    // A database that is not available comes back as null from the server and leaves here as
    // S_FALSE.
    return HandOutData<CoDarvoGuidedModeDatabase, IDarvoGuidedModeDatabase>(
        site, site.GetDarvo().Document().GuidedModeDatabase(), database);
  });
}

STDMETHODIMP CKqvPeer::ImageDatabaseForReadAccess(BSTR FileName, IDispatch** database) {
  return DataMember(database, [&](CKqv& site) {
    if (!site.IsLoggedIn()) return S_FALSE;
    IDispatch* answer = site.GetDarvo().Document().ImageDatabaseForReadAccess(KqvText(FileName));
    // Past this test the answer is S_OK, so the caller learns from the pointer whether it got a
    // database object. RoiList below works the same way.
    if (!answer) return S_FALSE;
    HandOutData<CoDarvoGuidedModeDatabase, IDarvoGuidedModeDatabase>(site, answer, database);
    return S_OK;
  });
}

STDMETHODIMP CKqvPeer::OpenFluorescenceDatabase(BSTR DatabasePath, BSTR SqlString, IDispatch** database) {
  return DataMember(database, [&](CKqv& site) {
    const CString path = KqvText(DatabasePath), sql = KqvText(SqlString);
    // Both texts quoted, so the line replays as one call.
    const std::string argument = CRecorderOutput::FormatString(path) + ", " + CRecorderOutput::FormatString(sql);
    RecordDocument(site, "OpenFluorescenceDatabase", argument.c_str());
    if (!site.IsLoggedIn()) return S_FALSE;
    return HandOutData<CoDarvoFluorescenseDatabase, IDarvoFluorescenseDatabase>(
        site, site.GetDarvo().Document().OpenFluorescenceDatabase(path, sql), database);
  });
}

STDMETHODIMP CKqvPeer::ChannelColors(IDispatch** colors) {
  return DataMember(colors, [&](CKqv& site) {
    if (!site.IsLoggedIn()) return S_FALSE;
    return HandOutData<CoDarvoChannelColors, IDarvoChannelColors>(
        site, site.GetDarvo().Document().PredefinedChannelColors(), colors);
  });
}

STDMETHODIMP CKqvPeer::RoiList(IDispatch** overlay) {
  return DataMember(overlay, [&](CKqv& site) {
    CKqvProxy<IDarvo>& darvo = site.GetDarvo().Document();
    // Chosen by connection and not by log-in; a missing connection and a missing list both end in
    // S_FALSE.
    IDispatch* answer = darvo.m_lpDispatch ? darvo.RoiList() : nullptr;
    if (!answer) return S_FALSE;
    HandOutData<CoDarvoVectorOverlay, IDarvoVectorOverlay>(site, answer, overlay);
    return S_OK;
  });
}

STDMETHODIMP CKqvPeer::RecordingDocCount(LONG* count) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *count = 0;
    CKqvProxy<IRecordingDocuments>& documents = site.GetDarvo().RecordingDocuments();
    // Both tests are needed, since Count is a call on the collection. In any other state the count
    // is 0 with S_OK, so a loop over the documents simply does not run.
    if (site.IsLoggedIn() && documents.m_lpDispatch) *count = documents.Count();
    return S_OK;
  }, count);
}

template <class Call>
HRESULT CKqvPeer::LoggedInFlag(VARIANT_BOOL* result, const char* member, const std::string* argument, Call&& call) {
  // Shared frame of yes/no members that need a log-in. A null member name means that no line is
  // recorded; otherwise the line is written before the log-in test. The server's SHORT is reduced
  // to true or false.
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    if (member) RecordCall(site, member, argument);
    if (!site.IsLoggedIn()) return S_OK;
    return KqvPutBool(result, call(site.GetDarvo().Document()) != 0);
  }, result);
}

STDMETHODIMP CKqvPeer::SaveRecording(VARIANT_BOOL* result) {
  // The generic lambda receives the data server's document from the frame, which calls it only
  // while logged in.
  return LoggedInFlag(result, "SaveRecording", nullptr, [](auto& darvo) { return darvo.SaveRecording(); });
}
STDMETHODIMP CKqvPeer::SaveRecordingAs(VARIANT_BOOL* result) {
  return LoggedInFlag(result, "SaveRecordingAs", nullptr, [](auto& darvo) { return darvo.SaveRecordingAs(); });
}
STDMETHODIMP CKqvPeer::ExportRecording(VARIANT_BOOL* result) {
  return LoggedInFlag(result, "ExportRecording", nullptr, [](auto& darvo) { return darvo.ExportRecording(); });
}
STDMETHODIMP CKqvPeer::ExportToGuidedMode(VARIANT_BOOL* result) {
  return LoggedInFlag(result, "ExportToGuidedMode", nullptr, [](auto& darvo) { return darvo.ExportToGuidedMode(); });
}
STDMETHODIMP CKqvPeer::ReuseFromGuidedMode(LONG IDRecording, VARIANT_BOOL* result) {
  const std::string argument = CRecorderOutput::FormatLong(IDRecording);
  // The reused settings replace those of the current recording, so the tool functions check the
  // recording data afterwards, whatever the server answered. The answer is kept aside so that the
  // check cannot change it.
  return LoggedInFlag(result, "ReuseFromGuidedMode", &argument, [&](auto& darvo) {
    const SHORT answer = darvo.ReuseFromGuidedMode(IDRecording);
    GetHost()->GetTools().CheckRecordData();
    return answer;
  });
}
STDMETHODIMP CKqvPeer::OpenDatabase(BSTR Name, VARIANT_BOOL* result) {
  const CString name = KqvText(Name);
  // Formatted before the frame runs, and a local here because the frame takes only its address. A
  // null name drops the argument from the recorded line, but the call still goes on with the
  // converted text.
  const std::string argument = CRecorderOutput::FormatString(name);
  return LoggedInFlag(result, "OpenDatabase", Name ? &argument : nullptr,
                      [&](auto& darvo) { return darvo.OpenDatabase(name); });
}
STDMETHODIMP CKqvPeer::NewDatabase(BSTR Path, VARIANT_BOOL* result) {
  const CString path = KqvText(Path);
  const std::string argument = CRecorderOutput::FormatString(path);
  return LoggedInFlag(result, "NewDatabase", Path ? &argument : nullptr,
                      [&](auto& darvo) { return darvo.NewDatabase(path); });
}
STDMETHODIMP CKqvPeer::CloseAllImageWindows(SHORT AskForSaveModified, VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    const std::string argument = CRecorderOutput::FormatBool(AskForSaveModified != 0);
    RecordCall(site, "CloseAllImageWindows", &argument);
    // Logged out there are no windows left open, so the request counts as fulfilled. The other
    // logged-in flags answer FALSE in this state.
    if (!site.IsLoggedIn()) return KqvPutBool(result, TRUE);
    return KqvPutBool(result, site.GetDarvo().Document().CloseAllImageWindows(AskForSaveModified) != 0);
  }, result);
}
STDMETHODIMP CKqvPeer::CloseAllDatabaseWindows(VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    CKqvProxy<IDarvo>& darvo = site.GetDarvo().Document();
    // Not recorded, and a connection is enough; without one the && gives FALSE and makes no call.
    return KqvPutBool(result, darvo.m_lpDispatch && darvo.CloseAllDatabaseWindows() != 0);
  }, result);
}
STDMETHODIMP CKqvPeer::OpenGuidedModeDatabase(VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    CKqvProxy<IDarvo>& darvo = site.GetDarvo().Document();
    return KqvPutBool(result, darvo.m_lpDispatch && darvo.OpenGuidedModeDatabase() != 0);
  }, result);
}

// --- Dialogs of the data server ---

// A yes/no member that calls the data server whenever it is connected.
template <class Call>
HRESULT CKqvPeer::ConnectedFlag(VARIANT_BOOL* result, const char* member, Call&& call) {
  // Counterpart of LoggedInFlag with a weaker condition: the document only has to be connected. It
  // passes no argument to the recorder, so it suits members without parameters.
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    if (member) RecordCall(site, member);
    CKqvProxy<IDarvo>& darvo = site.GetDarvo().Document();
    if (!darvo.m_lpDispatch) return S_OK;
    return KqvPutBool(result, call(darvo) != 0);
  }, result);
}

STDMETHODIMP CKqvPeer::CalculateProjection(VARIANT_BOOL* result) {
  // Opens the modeless dialog but records the name of the Dlg member further below, which answers
  // a document. A replayed macro therefore runs the document form. The other Calculate members
  // here that record a Dlg name, and DisplayChannelCopy, work the same way.
  return LoggedInFlag(result, "CalculateProjectionDlg", nullptr, [](auto& darvo) { return darvo.CalculateProjectionModlessDialog(); });
}
STDMETHODIMP CKqvPeer::CalculateDepthCoding(VARIANT_BOOL* result) {
  return LoggedInFlag(result, "CalculateDepthCodingDlg", nullptr, [](auto& darvo) { return darvo.CalculateDepthCodingModlessDialog(); });
}
STDMETHODIMP CKqvPeer::CalculateStereoImage(VARIANT_BOOL* result) {
  return LoggedInFlag(result, "CalculateStereoImageDlg", nullptr, [](auto& darvo) { return darvo.CalculateStereoImageModlessDialog(); });
}
STDMETHODIMP CKqvPeer::CalculateRatio(VARIANT_BOOL* result) {
  return LoggedInFlag(result, "CalculateRatioDlg", nullptr, [](auto& darvo) { return darvo.CalculateRatioModlessDialog(); });
}
STDMETHODIMP CKqvPeer::CalculateAdd(VARIANT_BOOL* result) {
  return LoggedInFlag(result, "CalculateAddDlg", nullptr, [](auto& darvo) { return darvo.CalculateAddModlessDialog(); });
}
STDMETHODIMP CKqvPeer::CalculateSubtract(VARIANT_BOOL* result) {
  return LoggedInFlag(result, "CalculateSubtractDlg", nullptr, [](auto& darvo) { return darvo.CalculateSubtractModlessDialog(); });
}
STDMETHODIMP CKqvPeer::CalculateMultiply(VARIANT_BOOL* result) {
  return LoggedInFlag(result, "CalculateMultiplyDlg", nullptr, [](auto& darvo) { return darvo.CalculateMultiplyModlessDialog(); });
}
STDMETHODIMP CKqvPeer::CalculateDivide(VARIANT_BOOL* result) {
  return LoggedInFlag(result, "CalculateDivideDlg", nullptr, [](auto& darvo) { return darvo.CalculateDivideModlessDialog(); });
}
STDMETHODIMP CKqvPeer::CalculateFilter(VARIANT_BOOL* result) {
  return LoggedInFlag(result, "CalculateFilterDlg", nullptr, [](auto& darvo) { return darvo.CalculateFilterModlessDialog(); });
}
STDMETHODIMP CKqvPeer::InterpolateContrast(VARIANT_BOOL* result) {
  // No Dlg form of this member is defined here, so it is recorded under its own name, like
  // TestGrid.
  return LoggedInFlag(result, "InterpolateContrast", nullptr, [](auto& darvo) { return darvo.InterpolateContrastModlessDialog(); });
}
STDMETHODIMP CKqvPeer::DisplayChannelCopy(VARIANT_BOOL* result) {
  return LoggedInFlag(result, "DisplayChannelCopyDlg", nullptr, [](auto& darvo) { return darvo.DisplayChannelCopyModlessDialog(); });
}
STDMETHODIMP CKqvPeer::TestGrid(VARIANT_BOOL* result) {
  return LoggedInFlag(result, "TestGrid", nullptr, [](auto& darvo) { return darvo.TestGrid(); });
}
STDMETHODIMP CKqvPeer::CalculateProjectionDlg(IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    if (!site.IsLoggedIn()) return S_FALSE;
    // The projection is announced as a scan start with parameter 5 before the server is called.
    // The other document forms below send no event.
    ThrowOwnPropertyEvent(kScanControl, kqv7vba::eEventScanStart, SHORT(5));
    return HandOutDocument(site, site.GetDarvo().Document().CalculateProjection(), document);
  });
}
STDMETHODIMP CKqvPeer::CalculateDepthCodingDlg(IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    if (!site.IsLoggedIn()) return S_FALSE;
    // The call gives S_FALSE if the server returns no document. Nothing is recorded here, because
    // the dialog form above writes this member's name into the macro.
    return HandOutDocument(site, site.GetDarvo().Document().CalculateDepthCoding(), document);
  });
}
STDMETHODIMP CKqvPeer::CalculateStereoImageDlg(IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    if (!site.IsLoggedIn()) return S_FALSE;
    return HandOutDocument(site, site.GetDarvo().Document().CalculateStereoImage(), document);
  });
}
STDMETHODIMP CKqvPeer::CalculateRatioDlg(IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    if (!site.IsLoggedIn()) return S_FALSE;
    return HandOutDocument(site, site.GetDarvo().Document().CalculateRatio(), document);
  });
}
STDMETHODIMP CKqvPeer::CalculateAddDlg(IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    if (!site.IsLoggedIn()) return S_FALSE;
    return HandOutDocument(site, site.GetDarvo().Document().CalculateAdd(), document);
  });
}
STDMETHODIMP CKqvPeer::CalculateSubtractDlg(IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    if (!site.IsLoggedIn()) return S_FALSE;
    return HandOutDocument(site, site.GetDarvo().Document().CalculateSubtract(), document);
  });
}
STDMETHODIMP CKqvPeer::CalculateMultiplyDlg(IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    if (!site.IsLoggedIn()) return S_FALSE;
    return HandOutDocument(site, site.GetDarvo().Document().CalculateMultiply(), document);
  });
}
STDMETHODIMP CKqvPeer::CalculateDivideDlg(IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    if (!site.IsLoggedIn()) return S_FALSE;
    return HandOutDocument(site, site.GetDarvo().Document().CalculateDivide(), document);
  });
}
STDMETHODIMP CKqvPeer::CalculateFilterDlg(IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    if (!site.IsLoggedIn()) return S_FALSE;
    return HandOutDocument(site, site.GetDarvo().Document().CalculateFilter(), document);
  });
}
STDMETHODIMP CKqvPeer::DisplayChannelCopyDlg(IDarvoRecordingDoc** document) {
  return DocumentMember(document, [&](CKqv& site) {
    if (!site.IsLoggedIn()) return S_FALSE;
    return HandOutDocument(site, site.GetDarvo().Document().DisplayChannelCopy(), document);
  });
}
STDMETHODIMP CKqvPeer::OptionsDialog() {
  return OnSite(GetHost(), [&](CKqv& site) {
    RecordCall(site, "OptionsDialog");
    // The dialog is opened only with a connected document, but the line is recorded and S_OK
    // answered either way.
    if (site.GetDarvo().Document().m_lpDispatch) site.GetDarvo().Document().OptionsDialog();
    return S_OK;
  });
}
STDMETHODIMP CKqvPeer::FullScreen() {
  return OnSite(GetHost(), [&](CKqv& site) {
    RecordCall(site, "FullScreen");
    if (site.GetDarvo().Document().m_lpDispatch) site.GetDarvo().Document().FullScreen();
    return S_OK;
  });
}
STDMETHODIMP CKqvPeer::UpdateRoiDialog() {
  return OnSite(GetHost(), [&](CKqv& site) {
    if (site.GetDarvo().Document().m_lpDispatch) site.GetDarvo().Document().UpdateRoiDialog();
    return S_OK;
  });
}
STDMETHODIMP CKqvPeer::CloseAllDialogs() {
  return OnSite(GetHost(), [&](CKqv& site) {
    if (site.GetDarvo().Document().m_lpDispatch) site.GetDarvo().Document().CloseAllDialogs();
    // Two groups of windows are closed: the data server's dialogs, if it is connected, and then
    // the host's own tool windows, which need no connection.
    site.GetTools().CloseToolWindows();
    return S_OK;
  });
}
STDMETHODIMP CKqvPeer::DefineRoisModlessDialog(VARIANT_BOOL* result) {
  return ConnectedFlag(result, "DefineRoisModlessDialog", [](auto& darvo) { return darvo.DefineRoisModlessDialog(); });
}
STDMETHODIMP CKqvPeer::DefineBleachRoisModlessDialog(VARIANT_BOOL* result) {
  return ConnectedFlag(result, "DefineBleachRoisModlessDialog",
                       [](auto& darvo) { return darvo.DefineBleachRoisModlessDialog(0L); });
}
STDMETHODIMP CKqvPeer::CalculatePixelShiftDialog(VARIANT_BOOL* result) {
  return ConnectedFlag(result, "CalculatePixelShiftDialog",
                       [](auto& darvo) { return darvo.CalculatePixelShiftModlessDialog(); });
}
STDMETHODIMP CKqvPeer::CameraDlg(VARIANT_BOOL* result) {
  return ConnectedFlag(result, "CameraDlg", [](auto& darvo) { return darvo.CameraDialog(); });
}
STDMETHODIMP CKqvPeer::MultiImagePrintWindow(VARIANT_BOOL* result) {
  // The null name keeps this window out of the macro, as for the dye database dialog below.
  return ConnectedFlag(result, nullptr, [](auto& darvo) { return darvo.MultiImagePrintWindow(); });
}
STDMETHODIMP CKqvPeer::DyeDatabaseDialog(VARIANT_BOOL* result) {
  return ConnectedFlag(result, nullptr, [](auto& darvo) { return darvo.DyeDatabaseDialog(); });
}
STDMETHODIMP CKqvPeer::ImageScalingDialog(VARIANT_BOOL* result) {
  return LoggedInFlag(result, "ImageScalingDialog", nullptr, [](auto& darvo) { return darvo.ImageScalingModalDialog(); });
}
STDMETHODIMP CKqvPeer::LinearUnmixingDialog(VARIANT_BOOL* result) {
  return LoggedInFlag(result, "LinearUnmixingDialog", nullptr,
                      [](auto& darvo) { return darvo.LinearUnmixingModelessDialog(); });
}
STDMETHODIMP CKqvPeer::IonConcentrationDialog(VARIANT_BOOL* result) {
  return LoggedInFlag(result, "IonConcentrationDialog", nullptr,
                      [](auto& darvo) { return darvo.CalculateIonConcentrationDialog(); });
}
STDMETHODIMP CKqvPeer::ShowStatusDialog(SHORT Visible, VARIANT_BOOL* result) {
  // The macro gets a Boolean, while the data server receives the number as passed: a Visible of 5
  // is recorded as true but sent as 5.
  const std::string argument = CRecorderOutput::FormatBool(Visible != 0);
  return LoggedInFlag(result, "ShowStatusDialog", &argument, [&](auto& darvo) { return darvo.ShowStatusDialog(Visible); });
}
STDMETHODIMP CKqvPeer::IsStatusDialogVisible(VARIANT_BOOL* result) {
  // A pure question, so the null names keep it out of the macro.
  return LoggedInFlag(result, nullptr, nullptr, [](auto& darvo) { return darvo.IsStatusDialogVisible(); });
}
STDMETHODIMP CKqvPeer::CalculateDeconvolution(VARIANT_BOOL* result) {
  return LoggedInFlag(result, nullptr, nullptr, [](auto& darvo) { return darvo.CalculateDeconvolutionDialog(); });
}
STDMETHODIMP CKqvPeer::SaveAllDialogsVisible(VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    // Logged out counts as not visible, so saving in that state stores 0 and overwrites an earlier
    // 1. To keep the user's choice, save before the log-out.
    const BOOL visible = site.IsLoggedIn() && site.GetDarvo().Document().IsStatusDialogVisible() != 0;
    KqvSetRegistryDword(kUiSection, kShowStatusDialog, visible ? 1 : 0);
    return KqvPutBool(result, TRUE);
  }, result);
}
STDMETHODIMP CKqvPeer::RestoreAllDialogsVisible(VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    // Takes up the value SaveAllDialogsVisible stored: 1 shows the status dialog again, 0 hides
    // it. The value is only read, so restoring can be repeated.
    const SHORT visible = static_cast<SHORT>(KqvGetRegistryDword(kUiSection, kShowStatusDialog));
    if (!site.IsLoggedIn()) return S_OK;
    return KqvPutBool(result, site.GetDarvo().Document().ShowStatusDialog(visible) != 0);
  }, result);
}

// --- The host's tool windows ---

STDMETHODIMP CKqvPeer::ShowLaserDialog(VARIANT_BOOL Show, VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    // The laser window belongs to the host, so the data server is not asked and no line is
    // recorded.
    return KqvPutBool(result, site.GetTools().ShowLaserWindow(Show != 0));
  }, result);
}

STDMETHODIMP CKqvPeer::DoPasswordCheckDialog(VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    // The answer of the host's password dialog is passed on as it is; nothing in this class
    // depends on it.
    return KqvPutBool(result, site.GetTools().DoPasswordCheckDialog());
  }, result);
}

STDMETHODIMP CKqvPeer::ShowStageControlDialog(VARIANT_BOOL Show, VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    return KqvPutBool(result, site.GetTools().ShowStageWindow(Show != 0));
  }, result);
}

STDMETHODIMP CKqvPeer::ShowSplashScreen(VARIANT_BOOL wait, VARIANT_BOOL* result) {
  return OnSite(GetHost(), [&](CKqv& site) {
    *result = VARIANT_FALSE;
    return KqvPutBool(result, site.GetTools().ShowSplashScreen(wait != 0));
  }, result);
}

STDMETHODIMP CKqvPeer::IsSplashScreen(VARIANT_BOOL* result) {
  // Only asks for the state. Together with ShowSplashScreen it lets a script find out whether the
  // screen is still up.
  return OnSite(GetHost(), [&](CKqv& site) { return KqvPutBool(result, site.GetTools().IsSplashScreen()); }, result);
}

STDMETHODIMP CKqvPeer::CanShowAOTFSelectDialog(VARIANT_BOOL* result) {
  // Lets a script ask first whether the selection window can be shown, before it calls
  // ShowAOTFSelectDialog.
  return OnSite(GetHost(), [&](CKqv& site) { return KqvPutBool(result, site.GetTools().CanShowAotfSelection()); },
                result);
}
