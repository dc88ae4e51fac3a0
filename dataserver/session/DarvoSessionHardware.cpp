// The session's connection to the hardware server ("Ketra.Document") and
// the scan controller: boot, the event sinks, and release.
#include <cstdio>
#include <string>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/FcsPositionMarkers.h"
#include "dataserver/foundation/SessionEventSink.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "interfaces/fcsdisplay/ICorvisto.h"
#include "interfaces/hardware/IFcsController.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/scan/OldRastrion.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/atl/CComDispatchDriver.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"

namespace {

constexpr DWORD kNoHardwareConnection = 0x13000D7A;
constexpr DWORD kNoFcsDisplay = 0x10000D79;
constexpr DWORD kLowOnMemory = 0x13000D1D;
constexpr DWORD kContexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

// IKetra members.
constexpr DISPID kStrKetraVersion = 2, kPHardwareObjects = 3, kBBootAll = 4, kLBootMode = 5, kBBootAllNew = 10,
                 kBBootAllWithDatabase = 12;
// IYrelRastrion members.
constexpr DISPID kInitialize = 0, kOldRastrion = 10;
// ISystemInfo members.
constexpr DISPID kBIsFcs = 16, kBIsKqv = 17;
constexpr DISPID kRevolverItem = 3, kCurrentObjective = 20, kObjectiveMagnification = 3;

template <class T>
void ReleaseInto(T*& pointer) {
  if (pointer) pointer->Release();
  pointer = nullptr;
}

// A method answering a boolean (I2 or BOOL): FALSE on a failed call.
bool CallBool(IDispatch* object, DISPID dispid, std::initializer_list<CComVariant> args) {
  CComDispatchDriver driver(object);
  CComVariant result;
  if (FAILED(driver.InvokeN(dispid, args, &result))) return false;
  if (FAILED(result.ChangeType(VT_I4))) return false;
  return result.lVal != 0;
}

bool CallLong(IDispatch* object, DISPID dispid, LONG* value) {
  CComDispatchDriver driver(object);
  CComVariant result;
  if (FAILED(driver.InvokeN(dispid, {}, &result)) || FAILED(result.ChangeType(VT_I4))) return false;
  *value = result.lVal;
  return true;
}

IDispatch* CallDispatch(IDispatch* object, DISPID dispid) {
  CComDispatchDriver driver(object);
  CComVariant result;
  if (FAILED(driver.InvokeN(dispid, {}, &result))) return nullptr;
  IDispatch* answer = nullptr;
  if (result.vt == VT_DISPATCH && result.pdispVal)
    result.pdispVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&answer));
  return answer;
}

}  // namespace

BOOL CDarvoSessionRoot::ConnectAndBoot(BOOL dummy, BootStep step, const char* database) {
  if (step != kBootFinish) {
    ReleaseHardware();
    const std::string path = database ? database : "";
    CLSID ketra{};
    if (FAILED(CLSIDFromProgID(u"Ketra.Document", &ketra)) ||
        FAILED(CoCreateInstance(ketra, nullptr, kContexts, IID_IDispatch, reinterpret_cast<void**>(&m_pKetra))) ||
        FAILED(CoCreateInstance(CLSID_YrelRastrion, nullptr, kContexts, IID_IYrelRastrion,
                                reinterpret_cast<void**>(&m_pRastrion)))) {
      ReportMessage(kNoHardwareConnection);
      ReleaseHardware(FALSE);
      return FALSE;
    }
    if (!m_pScanSink) m_pScanSink.reset(new CSessionEventSink(IID__IYrelRastrionEvents, *this));
    if (!m_pHardwareSink) m_pHardwareSink.reset(new CSessionEventSink(IID__IHardwareEvent, *this));
    m_scanHardwareReady = FALSE;
    LONG bootMode = 0;
    if (!CallLong(m_pKetra, kLBootMode, &bootMode)) {
      ReleaseHardware(FALSE);  // no boot call made: another client's hardware stays
      return FALSE;
    }
    const LONG target = dummy ? 2 : 1;
    // A dummy boot deletes real objects and leaves a running simulation
    // alone; a real boot deletes a simulation and leaves booted hardware.
    const bool deleteFirst = dummy ? (bootMode == 1 || bootMode == 3) : (bootMode == 2 || bootMode == 3);
    const bool boot = dummy ? bootMode != 2 : bootMode != 1;
    if (deleteFirst && !CallBool(m_pKetra, kBBootAll, {CComVariant(LONG(0))})) {
      ReleaseHardware();
      return FALSE;
    }
    if (boot) {
      bool ok;
      if (step == kBootAndFinish)
        ok = CallBool(m_pKetra, kBBootAll, {CComVariant(target)});
      else if (!path.empty())
        ok = CallBool(m_pKetra, kBBootAllWithDatabase, {CComVariant(target), CComVariant(path.c_str())});
      else
        ok = CallBool(m_pKetra, kBBootAllNew, {CComVariant(target)});
      if (!ok) {
        ReleaseHardware();
        return FALSE;
      }
    }
    IDispatch* objects = CallDispatch(m_pKetra, kPHardwareObjects);
    if (objects) objects->QueryInterface(IID_IHardware, reinterpret_cast<void**>(&m_pHardware));
    ReleaseInto(objects);
    if (!m_pHardware) {
      ReportMessage(kNoHardwareConnection);
      ReleaseHardware();
      return FALSE;
    }
    if (FAILED(m_pScanSink->Advise(m_pRastrion)) || FAILED(m_pHardwareSink->Advise(m_pHardware))) {
      ReportMessage(kNoHardwareConnection);
      ReleaseHardware();
      return FALSE;
    }
    // A hardware server without a light manager answers E_NOTIMPL: logged, no failure.
    if (FAILED(static_cast<IHardware*>(m_pHardware)->put_SwitchLightmanager(m_options.IsLightmanager() ? -1 : 0)))
      std::fprintf(stderr, "darvo: the hardware server did not switch the light manager\n");
    if (step == kBootStart) return TRUE;
  }

  // Finish.
  if (!m_pKetra || !m_pRastrion || !m_pHardware || !m_pScanSink || !m_pHardwareSink) {
    ReleaseHardware();
    return FALSE;
  }
  IDispatch* rastrion = nullptr;
  m_pRastrion->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&rastrion));
  HRESULT initResult = E_FAIL;
  if (rastrion) {
    CComDispatchDriver driver(rastrion);
    CComVariant arg(static_cast<IUnknown*>(m_pKetra));
    initResult = driver.InvokeN(kInitialize, {arg});
  }
  ReleaseInto(rastrion);
  if (FAILED(initResult)) {
    ReleaseHardware();
    return FALSE;
  }
  IDispatch* info = nullptr;
  if (FAILED(static_cast<IHardware*>(m_pHardware)->get_pSystemInfo(&info)) || !info) {
    ReleaseHardware();
    return FALSE;
  }
  CComDispatchDriver systemInfo(info);
  CComVariant fcsAnswer, kqvAnswer;
  const bool read = SUCCEEDED(systemInfo.InvokeN(kBIsFcs, {}, &fcsAnswer)) &&
                    SUCCEEDED(systemInfo.InvokeN(kBIsKqv, {}, &kqvAnswer)) && SUCCEEDED(fcsAnswer.ChangeType(VT_I4)) &&
                    SUCCEEDED(kqvAnswer.ChangeType(VT_I4));
  info->Release();
  if (!read) {
    ReleaseHardware();
    return FALSE;
  }
  const bool isFcs = fcsAnswer.lVal != 0, isKqv = kqvAnswer.lVal != 0;
  IFcsController* fcs = nullptr;
  if (isFcs) {
    ICorvisto* corvisto = EnsureCorvisto();
    if (!corvisto) {
      ReportMessage(kNoFcsDisplay);
      ReleaseHardware();
      return FALSE;
    }
    corvisto->SetControlProgram(m_pKetra);
    SHORT handed = 0;
    corvisto->SetEventHandler(m_pEventHandler, &handed);
    if (CDarvoSessionApp* app = CDarvoSessionApp::Current())
      corvisto->SetParentWindowHandle(static_cast<LONG>(reinterpret_cast<LONG_PTR>(app->GetHostMainWindow())));
    IDispatch* controller = nullptr;
    if (FAILED(static_cast<IHardware*>(m_pHardware)->get_pFcsController(&controller)) || !controller ||
        FAILED(controller->QueryInterface(IID_IFcsController, reinterpret_cast<void**>(&fcs)))) {
      ReleaseInto(controller);
      ReleaseHardware();
      return FALSE;
    }
    controller->Release();
  }
  if (isKqv) {
    IOldRastrion* old = nullptr;
    COleRecording* recording = EnsureSessionRecording();
    bool connected = false;
    try {
      connected = recording &&
                  SUCCEEDED(m_pRastrion->QueryInterface(IID_IOldRastrion, reinterpret_cast<void**>(&old))) &&
                  recording->Connect(m_pKetra, old, fcs);
    } catch (...) {
      // The hardware is released before the member reports the failure.
      ReleaseInto(old);
      ReleaseInto(fcs);
      ReleaseHardware();
      throw;
    }
    ReleaseInto(old);
    if (!connected) {
      ReleaseInto(fcs);
      ReleaseHardware();
      return FALSE;
    }
  }
  ReleaseInto(fcs);
  // The FCS positions list learns how the image axes lie on the stage.
  if (isFcs && isKqv) {
    COleRecording* recording = EnsureSessionRecording();
    CFcsPositionMarkers* markers = recording ? EnsureFcsMarkers() : nullptr;
    if (markers) markers->SetImageAxisState(recording->GetExchangeXY(), recording->GetMirrorX(), recording->GetMirrorY());
  }
  m_scanHardwareReady = isKqv;
  return TRUE;
}

ICorvisto* CDarvoSessionRoot::EnsureCorvisto() {
  if (!m_pCorvisto &&
      FAILED(CoCreateInstance(CLSID_Corvisto, nullptr, kContexts, IID_ICorvisto, reinterpret_cast<void**>(&m_pCorvisto))))
    m_pCorvisto = nullptr;
  return m_pCorvisto;
}

BOOL CDarvoSessionRoot::StopFcsMeasurement() {
  if (!m_pCorvisto) return TRUE;
  SHORT stopped = 0;
  return SUCCEEDED(m_pCorvisto->StopMeasureAndWait(&stopped)) && stopped != 0;
}

IHardware* CDarvoSessionRoot::Hardware() const { return static_cast<IHardware*>(m_pHardware); }

double CDarvoSessionRoot::ReadObjectiveMagnification() const {
  IHardware* hardware = Hardware();
  IDispatch* revolvers = nullptr;
  if (!hardware || FAILED(hardware->get_pObjectiveRevolvers(&revolvers)) || !revolvers) return 0.0;
  CComDispatchDriver collection(revolvers);
  revolvers->Release();
  CComVariant revolver, objective, magnification;
  if (FAILED(collection.InvokeN(kRevolverItem, {CComVariant("OBJREV")}, &revolver)) || revolver.vt != VT_DISPATCH ||
      !revolver.pdispVal)
    return 0.0;
  if (FAILED(CComDispatchDriver(revolver.pdispVal).InvokeN(kCurrentObjective, {}, &objective)) ||
      objective.vt != VT_DISPATCH || !objective.pdispVal)
    return 0.0;
  if (FAILED(CComDispatchDriver(objective.pdispVal).InvokeN(kObjectiveMagnification, {}, &magnification)) ||
      FAILED(magnification.ChangeType(VT_R8)))
    return 0.0;
  return magnification.dblVal;
}

BOOL CDarvoSessionRoot::IsFcsMoveDuringMeasure() {
  ICorvisto* corvisto = EnsureCorvisto();
  if (!corvisto) return TRUE;
  SHORT move = -1;
  if (FAILED(corvisto->get_MoveDuringMeasure(&move))) return TRUE;
  return move != 0;
}

BOOL CDarvoSessionRoot::IsHardwareOffline() const {
  LONG bootMode = 0;
  return m_pKetra && CallLong(m_pKetra, kLBootMode, &bootMode) && bootMode == 2;
}

void CDarvoSessionRoot::ReleaseHardware(BOOL deleteObjects) {
  ForgetEndedDisplayServer();
  if (m_pRecording) m_pRecording->Disconnect();
  if (m_pCorvisto) m_pCorvisto->SetControlProgram(nullptr);
  if (deleteObjects && m_pKetra) {
    LONG bootMode = 0;
    if (CallLong(m_pKetra, kLBootMode, &bootMode) && bootMode != 0) CallBool(m_pKetra, kBBootAll, {CComVariant(LONG(0))});
  }
  if (m_pScanSink) m_pScanSink->Unadvise();
  if (m_pHardwareSink) m_pHardwareSink->Unadvise();
  m_pScanSink.reset();
  m_pHardwareSink.reset();
  ReleaseInto(m_pHardware);
  ReleaseInto(m_pRastrion);
  ReleaseInto(m_pKetra);
  m_scanHardwareReady = FALSE;
}
