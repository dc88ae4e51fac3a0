// The IDarvo members the session root answers itself: login and logout,
// versions, the event handler, its objects, the scan state, the selected
// positions, the windows and the fixed FCS answers.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <string>

#include "dataserver/databases/GuidedModeDatabase.h"
#include "dataserver/databases/OleFlurescenceCollection.h"
#include "dataserver/databases/SaveToSpectraDatabaseDialog.h"
#include "dataserver/document/OleMruList.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingDocuments.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "platform/afx/Exception.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/OleOptions.h"
#include "dataserver/session/OlePredefinedChannelColors.h"
#include "dataserver/session/PredefinedChannelColorList.h"
#include "dataserver/session/TubusSliderPrompt.h"
#include "dataserver/session/UserOptionsDialog.h"
#include "interfaces/hardware/IHardware.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/ScanJob.h"
#include "dataserver/session/SessionOperations.h"
#include "dataserver/session/DarvoSessionRoot.h"

#include "dataserver/views/print/PrintDocument.h"
#include "dataserver/toolbars/tools/OleRoiFiles.h"
#include "dataserver/toolbars/tools/RoiEditorDialog.h"
#include "dataserver/toolbars/DspLoadDialog.h"
#include "interfaces/fcsdisplay/ICorvisto.h"
#include "platform/afx/DocTemplate.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"

#include "dataserver/session/AutomationAnswers.h"

namespace {
using automation::Bool;
using automation::Guarded;
using automation::kFalse;
using automation::kTrue;
constexpr double kMega = 1e6;
constexpr double kMicro = 1e-6;
}  // namespace

// The fixed refusal for members with a SHORT answer: the call itself succeeds, so a client learns
// of the refusal from the value and not from the HRESULT.
HRESULT CDarvoSessionRoot::NotAvailable(SHORT* result) {
  if (!result) return E_POINTER;
  *result = kFalse;
  return S_OK;
}

// Clears the client's pointer before reporting success, so the client must test the pointer; S_OK
// alone does not mean that it received an object.
HRESULT CDarvoSessionRoot::NotAvailable(IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  return S_OK;
}

HRESULT CDarvoSessionRoot::NotAvailable() { return S_OK; }

// The count goes up before the post, because the notice may be handled before the post call
// returns; counting afterwards would leave a gap in which IsScanning misses the pending end. A
// failed post takes its own count back, while after a successful one it stays raised on return.
BOOL CDarvoSessionRoot::PostScanEndNotice(LONG value) {
  CDarvoSessionApp* app = CDarvoSessionApp::Current();
  ++m_pendingScanEnds;
  if (app && app->PostScanEndNotice(this, value)) return TRUE;
  --m_pendingScanEnds;
  return FALSE;
}

BOOL CDarvoSessionRoot::PostJobProgressNotice() {
  CDarvoSessionApp* app = CDarvoSessionApp::Current();
  return app && app->PostJobProgressNotice(this);
}

// Tells the windows about progress in two passes: first the job the session's operations run, then
// the jobs the windows hold themselves. A view receives the job while it runs and null once it has
// finished, so null is the signal to end the progress display.
void CDarvoSessionRoot::OnJobProgressNotice() {
  CSessionOperations* operations = Operations();
  CScanJob* job = operations ? operations->GetCurrentScanJob() : nullptr;
  if (job) {
    // Taken before the window is looked at, so the notice is consumed even when the job's
    // destination is no longer a live window.
    job->TakeProgressNotice();
    CRecordingDocument* window = job->GetDestination();
    // The job's destination pointer may refer to a window that has been closed, so it is checked
    // against the live windows before it is dereferenced.
    if (operations->IsLiveWindow(window))
      window->ViewManager().NotifyJobProgress(job->IsFinished() ? nullptr : job);
  }
  // The other jobs of the windows (camera grabs) follow the same notice.
  if (!m_pRecordingTemplate) return;
  // The list is copied, so a view that reacts to the notice by changing the template's documents
  // does not invalidate this iteration.
  const std::vector<CDocument*> documents = m_pRecordingTemplate->Documents();
  for (CDocument* document : documents) {
    auto* window = static_cast<CRecordingDocument*>(document);
    IBackgroundJob* other = window->GetCurrentScanJob();
    // Windows without a job are skipped, and so is the session job from above, whose window would
    // otherwise be notified twice for one notice.
    if (!other || (job && other == job)) continue;
    window->ViewManager().NotifyJobProgress(other->IsFinished() ? nullptr : other);
  }
}

// ---- properties ----

STDMETHODIMP CDarvoSessionRoot::get_KetraVersion(BSTR* value) {
  // Asks the hardware-server document for its version through late binding. Without that document,
  // after a failed call or with an answer that is not a string, the client gets an empty string
  // and S_OK.
  if (!value) return E_POINTER;
  *value = nullptr;
  if (m_pKetra) {
    // The member is called by its dispatch number, 2, without arguments; if that number changes on
    // the server, this call has to change with it.
    DISPPARAMS none{};
    VARIANT result;
    VariantInit(&result);
    // The type is checked as well as the HRESULT, since bstrVal is meaningful only for VT_BSTR. On
    // this path the variant is deliberately not cleared: clearing it would free the string just
    // handed to the caller.
    if (SUCCEEDED(m_pKetra->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr)) &&
        result.vt == VT_BSTR) {
      *value = result.bstrVal;  // the caller's now
      return S_OK;
    }
    // Here nothing was handed over, so whatever the variant holds is freed; clearing a VT_EMPTY
    // variant does nothing.
    VariantClear(&result);
  }
  *value = yrel::com::BstrFromUtf8("");
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::get_UiVersion(BSTR* value) {
  if (!value) return E_POINTER;
  CSafeString version;
  // A failed lookup and an empty text are treated alike: both give the client an empty string with
  // S_OK.
  const bool ok = GetVersionText(version, FALSE) && !version.IsEmpty();
  *value = yrel::com::BstrFromUtf8(ok ? static_cast<const char*>(version) : "");
  return S_OK;
}

// ---- session ----

STDMETHODIMP CDarvoSessionRoot::Login(SHORT* result) {
  if (!result) return E_POINTER;
  *result = Bool(Login());
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::Logout(SHORT* result) {
  if (!result) return E_POINTER;
  *result = Bool(Logout());
  return S_OK;
}

// The interface carries the window handle as a LONG. Widening it through LONG_PTR sign-extends it
// to pointer size, which is how 32-bit handle values are turned back into an HWND in a 64-bit
// process.
STDMETHODIMP CDarvoSessionRoot::SetParentWindowHandle(LONG Window) {
  if (CDarvoSessionApp* app = CDarvoSessionApp::Current())
    app->SetParentWindow(reinterpret_cast<HWND>(static_cast<LONG_PTR>(Window)));
  if (m_pCorvisto) m_pCorvisto->SetParentWindowHandle(Window);
  return S_OK;
}

// The status dialog is destroyed before the hardware is released, and also when there is no
// recording and so no release. The outcome of the release is not passed on: the client gets S_OK
// either way.
STDMETHODIMP CDarvoSessionRoot::ShutDownHardware() {
  m_pStatusDialog.reset();
  if (m_pRecording) Guarded([&] {
      ReleaseHardware();
      return TRUE;
    });
  return S_OK;
}

// Starts and finishes the boot in a single call. Clients that want to do something in between use
// StartBootHardware and then BootHardwareReady, which run the same ConnectAndBoot with one phase
// each.
STDMETHODIMP CDarvoSessionRoot::BootHardware(SHORT Dummy, SHORT* result) {
  if (!result) return E_POINTER;
  *result = Bool(Guarded([&] { return ConnectAndBoot(Dummy != 0, kBootAndFinish, nullptr); }));
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::StartBootHardware(SHORT Dummy, SHORT* result) {
  if (!result) return E_POINTER;
  *result = Bool(Guarded([&] { return ConnectAndBoot(Dummy != 0, kBootStart, nullptr); }));
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::StartBootHardwareExt(SHORT Dummy, BSTR Database, SHORT* result) {
  if (!result) return E_POINTER;
  // The converted path lives in a local string until the method returns, so the pointer from
  // c_str() stays valid for the whole of ConnectAndBoot.
  const std::string path = yrel::com::BstrToUtf8(Database);
  *result = Bool(Guarded([&] { return ConnectAndBoot(Dummy != 0, kBootStart, path.c_str()); }));
  return S_OK;
}

// The second half of a split boot. It takes neither the dummy flag nor a database path, and passes
// FALSE and null for them.
STDMETHODIMP CDarvoSessionRoot::BootHardwareReady(SHORT* result) {
  if (!result) return E_POINTER;
  *result = Bool(Guarded([&] { return ConnectAndBoot(FALSE, kBootFinish, nullptr); }));
  return S_OK;
}

// Hands out the object behind the OldRastrion property, not m_pRastrion itself. Each failure on
// the way, from a missing server to a property of another type, leaves the result null with S_OK.
STDMETHODIMP CDarvoSessionRoot::Rastrion(IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  IDispatch* rastrion = nullptr;
  if (!m_pRastrion || FAILED(m_pRastrion->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&rastrion))))
    return S_OK;
  DISPPARAMS none{};
  VARIANT old;
  VariantInit(&old);
  // OldRastrion (10) is a property: asked for as automation clients ask.
  if (SUCCEEDED(rastrion->Invoke(10, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, &old, nullptr,
                                 nullptr)) &&
      (old.vt == VT_DISPATCH || old.vt == VT_UNKNOWN) && old.punkVal)
    old.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(result));
  // Drops the variant's own reference. The client's pointer survives because QueryInterface took a
  // separate reference for it, so this must come after that query.
  VariantClear(&old);
  rastrion->Release();
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::Ketra(IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  // The session's own hardware-server document, so that a client drives the
  // hardware this session booted.
  if (m_pKetra) m_pKetra->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(result));
  return S_OK;
}

// Both the recording and m_pRastrion must exist before the DSP is rebooted; if either is missing
// the answer is false and nothing is attempted.
STDMETHODIMP CDarvoSessionRoot::Reboot(SHORT* result) {
  if (!result) return E_POINTER;
  *result = Bool(m_pRecording && m_pRastrion && Guarded([&] { return m_pRecording->RebootDsp(); }));
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::SetEventHandler(IDispatch* pDispatchPointer, SHORT* result) {
  if (!result) return E_POINTER;
  // The old handler goes first, so at most one is registered at a time. Passing null therefore
  // unregisters the handler, and is answered with false and S_OK. Setting the same handler again
  // works too, as the caller's own reference keeps it alive in between.
  ReleaseEventHandler();
  *result = kFalse;
  if (!pDispatchPointer) return S_OK;
  // The display server's answer is received but not evaluated: once the session has stored the
  // handler, the client gets true.
  SHORT handed = 0;
  if (m_pCorvisto) m_pCorvisto->SetEventHandler(pDispatchPointer, &handed);
  // This reference belongs to the session and is given back by ReleaseEventHandler, so the two
  // must stay paired.
  pDispatchPointer->AddRef();
  m_pEventHandler = pDispatchPointer;
  *result = kTrue;
  return S_OK;
}

namespace {

// At the process's end the libraries end in the reverse order of their
// loading: the FCS display server's, loaded after this one, ends first and
// deletes its objects, while a session a client still holds ends only with
// this library. The watch, made once the display server has been taken,
// ends just before that server's library does; from then on the session's
// pointer to the display server dangles and is not called.
std::atomic<bool> g_displayServerEnded{false};

void WatchDisplayServerEnd() {
  struct Watch {
    ~Watch() { g_displayServerEnded = true; }
  };
  // Built on the first pass only, so later calls to Corvisto neither create a second watch nor
  // shift the moment at which the flag is set.
  static Watch watch;
}

}  // namespace

void CDarvoSessionRoot::ForgetEndedDisplayServer() {
  if (m_pCorvisto && g_displayServerEnded) m_pCorvisto = nullptr;  // gone with its library; not released
}

// Can be called repeatedly, because the pointer is cleared after the release. The display server
// lets go of the handler first, while the session's reference still keeps it alive.
STDMETHODIMP CDarvoSessionRoot::ReleaseEventHandler() {
  ForgetEndedDisplayServer();
  if (m_pCorvisto) m_pCorvisto->ReleaseEventHandler();
  if (m_pEventHandler) m_pEventHandler->Release();
  m_pEventHandler = nullptr;
  return S_OK;
}

// Other members use the display server only if m_pCorvisto is already set; this one goes through
// EnsureCorvisto. The watch is armed before the pointer goes out, and if no server can be had the
// client gets null and S_OK.
STDMETHODIMP CDarvoSessionRoot::Corvisto(IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (ICorvisto* corvisto = EnsureCorvisto()) {
    WatchDisplayServerEnd();
    corvisto->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(result));
  }
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::OptionsFcsFcs() {
  if (m_pCorvisto) m_pCorvisto->OptionsFcs();
  return S_OK;
}

// ---- objects ----

STDMETHODIMP CDarvoSessionRoot::Recording(IDispatch** result) {
  // GetIDispatch(TRUE) adds a reference for the client, so releasing the answer does not touch the
  // session's own hold on the recording. The other members that pass TRUE work the same way.
  if (!result) return E_POINTER;
  *result = m_pRecording ? m_pRecording->GetIDispatch(TRUE) : nullptr;
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::RecordingDocuments(IDispatch** result) {
  if (!result) return E_POINTER;
  *result = m_pDocuments ? m_pDocuments->GetIDispatch(TRUE) : nullptr;
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::ActiveRecordingDocument(IDispatch** result) {
  if (!result) return E_POINTER;
  *result = DocumentObject(m_pCurrentDocument);
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::Options(IDispatch** result) {
  if (!result) return E_POINTER;
  // Made on first use and then kept, so clients share one object. It is attached to the address of
  // m_options and works on the session's settings, not on a separate set.
  if (!m_pOleOptions) {
    m_pOleOptions = new COleOptions();
    m_pOleOptions->Attach(&m_options, this);
  }
  *result = m_pOleOptions->GetIDispatch(TRUE);
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::OptionsDialog() {
  // The colours are read before the dialog runs because it edits m_options directly; afterwards
  // the old values could no longer be compared.
  const long image = m_options.GetImageBackColor(), diagram = m_options.GetDiagramBackColor();
  CUserOptionsDialog dialog;
  const CRecentFileList* databases = m_pRecentFiles ? &m_pRecentFiles->Databases() : nullptr;
  // If the dialog reports no success, neither the hardware nor the windows are touched.
  if (!Guarded([&] { return dialog.Run(&m_options, databases); })) return S_OK;
  if (IHardware* hardware = Hardware()) hardware->put_SwitchLightmanager(m_options.IsLightmanager() ? -1 : 0);
  // The windows are refreshed after each accepted dialog; the flag only says whether a background
  // colour differs. If the image colour goes from 0 to 255 and the diagram colour stays, it is
  // true.
  RefreshAllImageWindows(image != m_options.GetImageBackColor() || diagram != m_options.GetDiagramBackColor());
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::TubusSliderDialog(LONG Position, SHORT* result) {
  if (!result) return E_POINTER;
  CTubusSliderPrompt prompt;
  *result = Guarded([&] { return prompt.Prompt(Position, this, TRUE); }) ? -1 : 0;
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::PredefinedChannelColors(IDispatch** result) {
  if (!result) return E_POINTER;
  *result = ChannelColors().GetAutomationObject()->GetIDispatch(TRUE);
  return S_OK;
}

// Shared by the two ROI members, which differ only in the bleach flag and index. The editor is
// created once and reused; if creating or showing it fails, the user sees the low-memory message
// and the client gets false.
BOOL CDarvoSessionRoot::ShowRoiEditor(BOOL bleach, LONG bleachIndex) {
  try {
    if (!m_pRoiEditor) m_pRoiEditor = std::make_unique<CRoiEditorDialog>();
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  if (m_pRoiEditor->Show(this, bleach, bleachIndex)) return TRUE;
  ReportMessage(kMsgLowOnMemory);
  return FALSE;
}

STDMETHODIMP CDarvoSessionRoot::DefineRoisModlessDialog(SHORT* result) {
  if (!result) return E_POINTER;
  *result = ShowRoiEditor(FALSE, 0) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::DefineBleachRoisModlessDialog(LONG MultiplexOrder, SHORT* result) {
  if (!result) return E_POINTER;
  *result = ShowRoiEditor(TRUE, MultiplexOrder) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// The dialog object is kept for later calls. Running out of memory while creating it is reported
// to the user, whereas a failed Show is only answered with false.
STDMETHODIMP CDarvoSessionRoot::DspLoadDisplay(SHORT* result) {
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  try {
    if (!m_pDspLoadDialog) m_pDspLoadDialog = std::make_unique<CDspLoadDialog>();
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory);
    return S_OK;
  }
  *result = m_pDspLoadDialog->Show(this) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::UpdateRoiDialog() {
  m_xOverlayEditLink.UpdateRoiDialog();
  return S_OK;
}

// One object for the session: its catalogue is the one built at its
// creation until a client calls Reload.
STDMETHODIMP CDarvoSessionRoot::RoiFiles(IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (!m_pRoiFiles) {
    try {
      m_pRoiFiles = new COleRoiFiles;
    } catch (const std::bad_alloc&) {
      // Without memory the client gets a null object and no message; the member stays null, so the
      // next call tries again.
      return S_OK;
    }
  }
  // The owner is set on each call, not just on creation.
  m_pRoiFiles->SetOwner(this);
  *result = m_pRoiFiles->GetIDispatch(TRUE);
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::MRUDatabases(IDispatch** result) {
  if (!result) return E_POINTER;
  *result = m_pMruDatabases ? m_pMruDatabases->GetIDispatch(TRUE) : nullptr;
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::GuidedModeDatabase(IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (!m_pRecording) return S_OK;
  if (CGuidedModeDatabase* database = m_databases.GetGuidedModeDatabase()) *result = database->GetIDispatch(TRUE);
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::ImageDatabaseForReadAccess(BSTR FileName, IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (!m_pRecording) return S_OK;
  const std::string path = yrel::com::BstrToUtf8(FileName);
  if (CGuidedModeDatabase* database = m_databases.OpenDatabaseForReading(path.c_str())) {
    *result = database->GetIDispatch(FALSE);  // its creation reference goes to the caller
    // The path enters the recent list only after the database has opened, so failed attempts leave
    // no entry. The event follows the change, so a client that reads the list in its handler finds
    // the new entry.
    if (m_pRecentFiles) {
      m_pRecentFiles->Databases().Add(path.c_str());
      ThrowEvent(eRootRecentFilelistChanged, 0);
    }
  }
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::OpenFluorescenceDatabase(BSTR DatabasePathname, BSTR SqlString, IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (!m_pRecording) return S_OK;
  const std::string path = yrel::com::BstrToUtf8(DatabasePathname), sql = yrel::com::BstrToUtf8(SqlString);
  if (COleFlurescenceCollection* collection = m_databases.OpenFluorescenceDatabase(path.c_str(), sql.c_str()))
    *result = collection->GetIDispatch(TRUE);
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::DyeDatabase(IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  // On failure the result is set to null again, so the client does not receive whatever the failed
  // query may have left there.
  if (m_pRecording && !m_dyeDatabase.GetInterface(IID_IDispatch, reinterpret_cast<void**>(result))) *result = nullptr;
  return S_OK;
}

// The session recording's scan regions as an automation object.
STDMETHODIMP CDarvoSessionRoot::RoiList(IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (CVectorOverlay* regions = m_pRecording ? m_pRecording->GetRoiOverlay() : nullptr)
    *result = regions->GetAutomationObject();
  return S_OK;
}

// The spectra database's manager, modal, on the dye database server.
STDMETHODIMP CDarvoSessionRoot::DyeDatabaseDialog(SHORT* result) {
  if (!result) return E_POINTER;
  *result = kFalse;
  IUnknown* database = nullptr;
  if (!m_dyeDatabase.GetInterface(IID_IUnknown, reinterpret_cast<void**>(&database))) return S_OK;
  CSaveToSpectraDatabaseDialog dialog;
  *result = Bool(dialog.ShowManager(database));
  // The reference must last until the modal manager has closed, as the dialog works on this
  // database while it is open.
  database->Release();
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::CreateBackupRecording(IDispatch** result) {
  if (!result) return E_POINTER;
  // Each call makes a new recording that the session does not keep. Passing FALSE below gives the
  // client the only reference, so its release ends the object; TRUE would leak it.
  auto* recording = new COleRecording();
  *result = recording->GetIDispatch(FALSE);  // the creation reference goes to the caller
  return S_OK;
}

// ---- scans ----

STDMETHODIMP CDarvoSessionRoot::IsScanning(SHORT* result) {
  if (!result) return E_POINTER;
  // Pumped first, so a client that polls in a loop lets a waiting scan-end notice be handled
  // before the count is read. While a notice is still counted the answer is true, even if the scan
  // itself has stopped, so a client does not go on before the end has been processed.
  if (CDarvoSessionApp* app = CDarvoSessionApp::Current()) app->PumpScanEndNotice();
  *result = Bool(m_pendingScanEnds.load() > 0 || Guarded([&] { return IsSessionScanning(); }));
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::StopScan(DOUBLE SecondsToWait, SHORT* result) {
  if (!result) return E_POINTER;
  // With no ready scan hardware or no recording there is nothing to stop, which counts as success.
  if (!m_scanHardwareReady || !m_pRecording) {
    *result = kTrue;
    return S_OK;
  }
  // Turns seconds into milliseconds that fit a DWORD: 2.5 gives 2500, -1 gives 0, and 10,000,000
  // is cut from 1e10 to 4e9, below the limit of 4,294,967,295. NaN and infinity become 0, so
  // infinity means no wait, not an endless one; converting them directly would be undefined.
  const double ms = std::isfinite(SecondsToWait) ? std::clamp(SecondsToWait * 1000.0, 0.0, 4.0e9) : 0.0;
  *result = Bool(Guarded([&] { return m_pRecording->HaltAndWaitForScanEnd(static_cast<DWORD>(ms)); }));
  return S_OK;
}

// ---- selected positions (micrometres at the interface) ----

// The bound a position was stored in (0 upper, 1 lower, 2 current) goes to
// the same bound of the current window's range view.
void CDarvoSessionRoot::HandRangeBoundToWindow(int bound) {
  // The value is read back from m_range, not taken from the client, so the window shows what was
  // really stored.
  const double stored = bound == 0 ? m_range.upper : bound == 1 ? m_range.lower : m_range.current;
  // The link carries words, so the double is split into a low and a high part; both must be passed
  // on in this order.
  LinkWord low = 0, high = 0;
  LinkWordsOfDouble(stored, &low, &high);
  if (bound == 0) m_xRangeSelectionLink.Op7(low, high);
  else if (bound == 1) m_xRangeSelectionLink.Op8(low, high);
  else m_xRangeSelectionLink.Op9(low, high);
}

STDMETHODIMP CDarvoSessionRoot::GetSelectedHorizontalLineX(DOUBLE* result) {
  if (!result) return E_POINTER;
  *result = m_lineX * kMega;
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::GetSelectedHorizontalLineY(DOUBLE* result) {
  if (!result) return E_POINTER;
  *result = m_lineY * kMega;
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::GetSelectedUpperPosition(DOUBLE* result) {
  if (!result) return E_POINTER;
  *result = m_range.UpperMicrometres();
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::SetSelectedUpperPosition(DOUBLE Position) {
  // The setter returns the bound it stored into, which need not be the one named here. If it
  // returns 1, the lower value goes to the window through Op8, so the return value must be used
  // and not a fixed 0.
  HandRangeBoundToWindow(m_range.SetUpperMicrometres(Position));
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::GetSelectedLowerPosition(DOUBLE* result) {
  if (!result) return E_POINTER;
  *result = m_range.LowerMicrometres();
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::SetSelectedLowerPosition(DOUBLE Position) {
  HandRangeBoundToWindow(m_range.SetLowerMicrometres(Position));
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::GetSelectedCurrentPosition(DOUBLE* result) {
  if (!result) return E_POINTER;
  *result = m_range.CurrentMicrometres();
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::SetSelectedCurrentPosition(DOUBLE Position) {
  HandRangeBoundToWindow(m_range.SetCurrentMicrometres(Position));
  return S_OK;
}

// ---- windows ----

STDMETHODIMP CDarvoSessionRoot::CloseAllImageWindows(SHORT AskForSaveModified, SHORT* result) {
  if (!result) return E_POINTER;
  *result = kFalse;
  // The display server's windows are closed first. If it fails or answers that they were not
  // closed, the method stops with false and the image windows stay open.
  if (m_pCorvisto) {
    SHORT closed = 0;
    if (FAILED(m_pCorvisto->CloseAllImageWindows(AskForSaveModified, &closed)) || !closed) return S_OK;
  }
  *result = Bool(CloseAllImageWindows(AskForSaveModified != 0));
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::CloseAllDatabaseWindows(SHORT* result) {
  if (!result) return E_POINTER;
  *result = Bool(CloseAllDatabaseWindows());
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::CloseAllDialogs() {
  if (m_pOperations) m_pOperations->CloseAllDialogs();
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::TestGrid(SHORT* result) {
  if (!result) return E_POINTER;
  *result = kFalse;
  if (CRecordingDocument* document = GetRecordingDocument(nullptr, FALSE))
    *result = Bool(document->ViewManager().ShowTestGrid());
  return S_OK;
}

// The current window's view alone on the screen (modes 2-29 but 13, 26, 27).
STDMETHODIMP CDarvoSessionRoot::FullScreen() {
  if (CRecordingDocument* document = GetRecordingDocument(nullptr, FALSE)) {
    const int mode = document->ViewManager().GetMode();
    // Outside this range, for example in mode 1 or 30, nothing happens and the client still gets
    // S_OK.
    if (mode >= 2 && mode <= 29) document->m_xCommandLink.Op5();
  }
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::ShowStatusDialog(SHORT Show, SHORT* result) {
  if (!result) return E_POINTER;
  // The dialog is created at the first request to show it. Hiding keeps the object for the next
  // time; ShutDownHardware destroys it.
  if (Show) {
    if (!m_pStatusDialog) m_pStatusDialog = std::make_unique<CStatusDialog>();
    *result = Bool(m_pStatusDialog->Show(this));
  } else {
    if (m_pStatusDialog) m_pStatusDialog->Hide();
    *result = kTrue;  // also when there is none
  }
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::IsStatusDialogVisible(SHORT* result) {
  // Only asks, and never creates the dialog: without one the answer is false.
  if (!result) return E_POINTER;
  *result = Bool(m_pStatusDialog && m_pStatusDialog->IsVisible());
  return S_OK;
}
// A new print sheet of the session in its own window.
STDMETHODIMP CDarvoSessionRoot::MultiImagePrintWindow(SHORT* result) {
  if (!result) return E_POINTER;
  *result = 0;
  if (!m_pPrintTemplate) {
    ReportMessage(0x12000CD7u);  // "Invalid document template detected on calculation."
    return S_OK;
  }
  // A null path makes the template create a new, empty document. The cast turns both a failed
  // creation and a document of another type into null, so one check covers them.
  auto* sheet = dynamic_cast<CPrintDocument*>(m_pPrintTemplate->OpenDocumentFile(nullptr, TRUE));
  if (!sheet) {
    ReportMessage(kMsgLowOnMemory);
    return S_OK;
  }
  sheet->SetOwner(this);
  *result = -1;
  return S_OK;
}

// ---- FCS ----

STDMETHODIMP CDarvoSessionRoot::FcsIsValidKqvImagePositionSelected(SHORT* result) { return NotAvailable(result); }
STDMETHODIMP CDarvoSessionRoot::FcsAddCurrentKqvImagePosToList(SHORT* result) { return NotAvailable(result); }
// The position index is ignored, as the answer is the same fixed false for each position.
STDMETHODIMP CDarvoSessionRoot::FcsDeleteKqvImagePos(LONG, SHORT* result) { return NotAvailable(result); }
STDMETHODIMP CDarvoSessionRoot::IsFcsKqv(SHORT* result) {
  if (!result) return E_POINTER;
  *result = Bool(m_pCorvisto && m_scanHardwareReady);
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::FcsStopMeasureAndWait(SHORT* result) {
  // Without a display server the answer is false and no stop is attempted. This differs from
  // StopScan, which answers true when there is nothing to stop.
  if (!result) return E_POINTER;
  *result = Bool(m_pCorvisto && StopFcsMeasurement());
  return S_OK;
}

