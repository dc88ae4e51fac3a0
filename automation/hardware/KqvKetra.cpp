/*
 * Reaches the hardware server's document by one of two paths and binds objects below it.
 * ConnectForSystemInfo creates a document, boots it and binds system_ alone; AttachToDarvo takes
 * the document from the data server, and AttachAll then binds the hardware object and the device
 * wrappers. DisconnectAll undoes either path and also runs from the destructor. The calls on
 * hardware_ test its dispatch pointer first, while the boot calls go straight to document_.
 */
#include "automation/hardware/KqvKetra.h"

#include "automation/core/KqvModuleState.h"
#include "automation/core/KqvServices.h"
#include "automation/core/ServerDispatch.h"

namespace {

// One wrapper's attachment: a wrapper whose server calls raise stays unbound.
template <class Attach>
void AttachQuietly(Attach attach) {
  // MFC exceptions are thrown as pointers, so the handler has to delete what it catches.
  // Swallowing it here lets the next wrapper still be attached; a FALSE from Attach is ignored as
  // well.
  try {
    attach();
  } catch (CException* e) {
    e->Delete();
  }
}

}  // namespace

CKqvKetra::CKqvKetra() { CKqvKetra::Initialize(); }

CKqvKetra::~CKqvKetra() { DisconnectAll(); }

void CKqvKetra::Initialize() {
  CKqvBase::Initialize();
  m_strClassName = "CKqvKetra";
}

BOOL CKqvKetra::ConnectForSystemInfo(LPCSTR database) {
  BOOL result = FALSE;
  if (CreateServerDispatch(document_, "KETRA.DOCUMENT")) {
    SHORT prepared = 0;
    // A boot that raises counts as a refused one: prepared goes back to 0 and the hardware object
    // is not asked for.
    try {
      prepared = database && *database ? document_.bBootAllWithDatabase(3L, database) : document_.bBootAllNew(3L);
    } catch (CException* e) {
      e->Delete();
      prepared = 0;
    }
    if (prepared) {
      IDispatch* hardware = document_.pHardwareObjects();
      if (hardware) {
        // hardware_ must be bound first, since system_ is attached through it and keeps its
        // address.
        if (AttachItem(&hardware_, &document_, hardware, "Hardware"))
          result = system_.Attach(&hardware_);
        else
          hardware->Release();
      }
    }
  }
  m_bConnected = TRUE;
  return result;
}

BOOL CKqvKetra::AttachToDarvo(CKqvProxy<IDarvo>* darvo) {
  if (!darvo || !darvo->m_lpDispatch) return FALSE;
  IDispatch* ketra = darvo->Ketra();
  const BOOL attached = AttachItem(&document_, darvo, ketra, "Ketra");
  // When AttachItem refuses the pointer, the reference from Ketra() is still held here.
  if (!attached && ketra) ketra->Release();
  return attached;
}

BOOL CKqvKetra::AttachAll(CKqvProxy<IDarvo>* darvo) {
  if (!darvo) return FALSE;
  BOOL attached = FALSE;
  // Without a prior AttachToDarvo the document is unbound, so attached stays FALSE and no wrapper
  // is touched.
  if (document_.m_lpDispatch) {
    IDispatch* hardware = document_.pHardwareObjects();
    attached = AttachItem(&hardware_, &document_, hardware, "Hardware");
    if (!attached && hardware) hardware->Release();
  }
  if (attached) {
    CKqvProxy<IHardware>* objects = &hardware_;
    AttachQuietly([&] { filterSets_.Attach(objects); });
    AttachQuietly([&] { objectives_.Attach(objects); });
    AttachQuietly([&] { amplifiers_.Attach(objects); });
    AttachQuietly([&] { integrators_.Attach(objects); });
    AttachQuietly([&] { collimators_.Attach(objects); });
    AttachQuietly([&] { focus_.Attach(objects); });
    AttachQuietly([&] { lamps_.Attach(objects); });
    AttachQuietly([&] { lasers_.Attach(objects); });
    AttachQuietly([&] { laserLines_.Attach(objects); });
    AttachQuietly([&] { pinholes_.Attach(objects); });
    AttachQuietly([&] { pmts_.Attach(objects); });
    AttachQuietly([&] { servos_.Attach(objects); });
    AttachQuietly([&] { shutters_.Attach(objects); });
    AttachQuietly([&] { stages_.Attach(objects); });
    AttachQuietly([&] { system_.Attach(objects); });
    AttachQuietly([&] { triggers_.Attach(objects); });
    AttachQuietly([&] { zfin_.Attach(objects); });
    AttachQuietly([&] { aomDrv_.Attach(objects); });
    AttachQuietly([&] { scanners_.Attach(objects); });
    AttachQuietly([&] { dsps_.Attach(objects); });
    // Cameras and scan control take the data-server driver instead of the hardware object.
    AttachQuietly([&] { cameras_.Attach(darvo); });
    CKqvServices* services = KqvServices();
    if (services && services->IsLaserScanningSystem()) AttachQuietly([&] { scancontrol_.Attach(darvo); });
  }
  m_bConnected = TRUE;
  return attached;
}

// Wrappers such as system_ and stages_ keep a pointer to hardware_, so they let go before
// hardware_ and document_ do. The destructor calls this again after an explicit disconnect, so
// each step has to tolerate an object already detached.
void CKqvKetra::DisconnectAll() {
  aomDrv_.Detach();
  zfin_.Detach();
  triggers_.Detach();
  system_.Detach();
  stages_.Detach();
  shutters_.Detach();
  servos_.Detach();
  pmts_.Detach();
  laserLines_.Detach();
  lasers_.Detach();
  lamps_.Detach();
  collimators_.Detach();
  focus_.Detach();
  scancontrol_.Detach();
  pinholes_.Detach();
  amplifiers_.Detach();
  integrators_.Detach();
  objectives_.Detach();
  filterSets_.Detach();
  scanners_.Detach();
  dsps_.Detach();
  cameras_.Detach();
  DetachObject(&hardware_, "Hardware");
  DetachObject(&document_, "Ketra");
  m_bConnected = FALSE;
}

SHORT CKqvKetra::BootAllNew(LONG mode) { return document_.bBootAllNew(mode); }

SHORT CKqvKetra::IsBootComplete() { return document_.bIsBootComplete(); }

void CKqvKetra::BootCancel() { document_.BootCancel(); }

SHORT CKqvKetra::GetSystemState(LONG* state, LONG* kind) {
  // Returning early leaves state and kind as the caller set them.
  if (!hardware_.m_lpDispatch) return 0;
  return hardware_.bGetSystemState(state, kind);
}

SHORT CKqvKetra::SetSystemState(LONG state) { return hardware_.m_lpDispatch ? hardware_.bSetSystemState(state) : 0; }

SHORT CKqvKetra::IsAnyHardwareBusy() { return hardware_.m_lpDispatch ? hardware_.bIsAnyHardwareBusy() : 0; }

LONG CKqvKetra::GetImageFlipMode() {
  LONG mode = 0;
  if (hardware_.m_lpDispatch) hardware_.GetImageFlipMode(&mode);
  return mode;
}

BOOL CKqvKetra::SetImageFlipMode(LONG mode) {
  if (!hardware_.m_lpDispatch) return FALSE;
  hardware_.SetImageFlipMode(mode);
  return TRUE;
}

BOOL CKqvKetra::GetImageAxisState(BOOL* exchangeXY, BOOL* mirrorX, BOOL* mirrorY) {
  if (!hardware_.m_lpDispatch) return FALSE;
  hardware_.GetImageAxisState(exchangeXY, mirrorX, mirrorY);
  return TRUE;
}
