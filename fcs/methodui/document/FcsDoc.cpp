/*
 * Implements the automation object through which a host connects the FCS windows to its data
 * server and opens them. SetKqvObject builds one server link from the host's root object; the
 * window methods hand that link to their dialogs as a plain pointer, so the dialogs must be gone
 * before the link. The measurement and optimization windows are modeless and kept as members,
 * while the other dialogs live on the stack for one modal run. Host events are broadcast through
 * the link, and requests to the host go back through a separate event handler. Disconnect stores
 * the last used names in the profile, and Connect reads them as fallbacks.
 */
#include "fcs/methodui/document/FcsDoc.h"

#include <vector>

#include "fcs/methodui/FluxpanelResource.h"
#include "fcs/methodui/dialogs/BeamPathDefinitionDialog.h"
#include "fcs/methodui/dialogs/CarrierDefinitionDialog.h"
#include "fcs/methodui/dialogs/CarrierPositionDialog.h"
#include "fcs/methodui/dialogs/MethodMeasurementDialog.h"
#include "fcs/methodui/dialogs/MethodSelectionDialog.h"
#include "fcs/methodui/dialogs/PinholeAdjustmentDialog.h"
#include "fcs/methodui/pages/MethodOptimizationDialog.h"
#include "fcs/methodui/link/FluxpanelModule.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/OleLock.h"
#include "platform/afx/WinApp.h"
#include "platform/base/Module.h"
#include "platform/base/VersionInfo.h"
#include "platform/com/Bstr.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

namespace {

// Profile section written by Disconnect and read by Connect; both ends must use the same section
// and key names.
constexpr char kLastSettings[] = "Last Settings";
constexpr DISPID kDispExternalDarvoObject = 11;
constexpr LONG kEventDisplayLaserDlg = 1010;
constexpr LONG kEventDisplayMicroDlg = 1011;
constexpr LONG kNotifyOptionsChanged = 513;

// The text of a driver call, empty when it fails.
template <class F>
CString TextOf(F&& call) {
  // The stated return type makes the driver's result and the fallback the same type. Callers
  // therefore can't tell a failed call from an empty name and treat both as "no name".
  return FcsCallOr([&]() -> CString { return call(); }, CString());
}

}  // namespace

IMPLEMENT_DYNCREATE(FcsDoc, CDocument)

BEGIN_DISPATCH_MAP(FcsDoc, CDocument)
  DISP_INTERFACE(IFluxpanelDocument)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(FcsDoc, CDocument)
  INTERFACE_PART(FcsDoc, IID_IFluxpanelDocument, IFluxpanelDocument)
END_INTERFACE_MAP()

FcsDoc::FcsDoc() {
  // The lock keeps the module in use for as long as a document exists; the destructor holds the
  // matching unlock, so the two must stay paired.
  EnableAutomation();
  AfxOleLockApp();
}

FcsDoc::~FcsDoc() {
  // The order is spelled out here instead of left to the member order: both windows hold a plain
  // pointer to the link and must be destroyed while it still exists.
  DropEventHandler();
  m_measurement.reset();
  m_optimization.reset();
  m_link.reset();
  AfxOleUnlockApp();
}

// Runs when the last outside reference is gone. The template is told first so that its list keeps
// no pointer to a deleted document; nothing may touch the object after the delete.
void FcsDoc::OnFinalRelease() {
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
  delete this;
}

// ---- connection ----

BOOL FcsDoc::Connect(IDispatch* kqv) {
  IDispatch* darvo = nullptr;
  try {
    // FALSE turns off the automatic release: this driver only borrows the caller's reference to
    // the root for one call.
    COleDispatchDriver root(kqv, FALSE);
    // The returned pointer carries a reference that belongs to this function until the link takes
    // it over, hence the release by hand when the link can't be allocated.
    root.InvokeHelper(kDispExternalDarvoObject, DISPATCH_METHOD, VT_DISPATCH, &darvo, reinterpret_cast<const BYTE*>(VTS_NONE));
  } catch (CException* e) {
    // MFC exceptions are caught by pointer and must be freed with Delete. A failure then looks
    // like a root without a data server.
    e->Delete();
    darvo = nullptr;
  }
  if (!darvo) return FALSE;
  std::unique_ptr<CFcsServerLink> link(new (std::nothrow) CFcsServerLink);
  if (!link) {
    darvo->Release();
    return FALSE;
  }
  link->darvo.AttachDispatch(darvo);
  IDispatch* corvisto = FcsCallOr([&] { return link->darvo.Corvisto(); }, static_cast<IDispatch*>(nullptr));
  if (!corvisto) return FALSE;  // the link releases the data server's document
  link->corvisto.AttachDispatch(corvisto);
  // The caller keeps its own reference to the root, so the link needs one more to release at its
  // end.
  kqv->AddRef();
  link->kqv.AttachDispatch(kqv);
  // The member is set only once all three proxies are attached; an earlier failure leaves the
  // document unconnected, without a half-built link.
  m_link = std::move(link);
  if (FluxpanelApp()) {
    // These names are only remembered here. The GetCurrent methods use them when the measure
    // parameters have no name of their own.
    m_lastMethod = FluxpanelApp()->GetProfileString(kLastSettings, "Method", "");
    m_lastBeamPath = FluxpanelApp()->GetProfileString(kLastSettings, "Beampath", "");
    m_lastCarrier = FluxpanelApp()->GetProfileString(kLastSettings, "Carrier", "");
  }
  // Nothing goes back to the method database until the optimization
  // window allows it.
  FcsCallOr([&] { return m_link->corvisto.SetWriteToMethodAllowed(static_cast<SHORT>(0)), 0; }, 0);
  return TRUE;
}

// Names are stored only if a property event arrived during this connection, and they must be read
// before the link is deleted. The event handler isn't touched, so it stays in place for the next
// root.
void FcsDoc::Disconnect() {
  if (m_link && m_propertyEvent && FluxpanelApp()) {
    const CString method = TextOf([&] { return m_link->parameters.driver.get_MethodName(); });
    const CString beamPath = TextOf([&] { return m_link->parameters.beamPath.driver.get_Name(); });
    const CString carrier = TextOf([&] { return m_link->parameters.sampleCarrier.driver.get_Name(); });
    // An empty name, also the result of a failed call, leaves the profile's earlier entry as it
    // was.
    if (!method.IsEmpty()) FluxpanelApp()->WriteProfileString(kLastSettings, "Method", method);
    if (!beamPath.IsEmpty()) FluxpanelApp()->WriteProfileString(kLastSettings, "Beampath", beamPath);
    if (!carrier.IsEmpty()) FluxpanelApp()->WriteProfileString(kLastSettings, "Carrier", carrier);
  }
  m_propertyEvent = 0;
  m_measurement.reset();  // the windows go before the link they use
  m_optimization.reset();
  m_link.reset();
}

// The object can outlive its window, so the window handle decides whether the dialog counts as
// open. On nullptr, Measure replaces the leftover object with a new one.
CMethodMeasurementDlg* FcsDoc::GetMeasurementDialog() const {
  return m_measurement && m_measurement->m_hWnd && ::IsWindow(m_measurement->m_hWnd) ? m_measurement.get() : nullptr;
}

CString FcsDoc::GetMeasurementMethodName() {
  if (!m_link || !GetMeasurementDialog()) return CString();
  return TextOf([&] { return m_link->parameters.driver.get_MethodName(); });
}

CMethodOptimizationDlg* FcsDoc::GetOptimizationDialog() const {
  return m_optimization && m_optimization->m_hWnd && ::IsWindow(m_optimization->m_hWnd) ? m_optimization.get()
                                                                                          : nullptr;
}

// The parameters' name comes first, then the remembered one, but only if the database accepts it.
// With no current name and "A" remembered, the result is "A" when MethodMoveSilent returns
// nonzero, and empty when it returns 0 or fails.
CString FcsDoc::GetCurrentMethodName() {
  if (!m_link) return CString();
  CString name = TextOf([&] { return m_link->parameters.driver.get_MethodName(); });
  if (name.IsEmpty() && !m_lastMethod.IsEmpty() &&
      FcsCallOr([&]() -> BOOL { return m_link->methodDatabase.driver.MethodMoveSilent(m_lastMethod) != 0; }, FALSE))
    name = m_lastMethod;
  return name;
}

// Follows the same fallback as the method name, checked with BeamPathMoveSilent.
CString FcsDoc::GetCurrentBeamPathName() {
  if (!m_link) return CString();
  CString name = TextOf([&] { return m_link->parameters.beamPath.driver.get_Name(); });
  if (name.IsEmpty() && !m_lastBeamPath.IsEmpty() &&
      FcsCallOr([&]() -> BOOL { return m_link->methodDatabase.driver.BeamPathMoveSilent(m_lastBeamPath) != 0; }, FALSE))
    name = m_lastBeamPath;
  return name;
}

CString FcsDoc::GetCurrentSampleCarrierName() {
  if (!m_link) return CString();
  CString name = TextOf([&] { return m_link->parameters.sampleCarrier.driver.get_Name(); });
  if (name.IsEmpty() && !m_lastCarrier.IsEmpty() &&
      FcsCallOr([&]() -> BOOL {
        return m_link->methodDatabase.driver.SampleCarrierMoveSilent(m_lastCarrier) != 0;
      }, FALSE))
    name = m_lastCarrier;
  return name;
}

void FcsDoc::DropEventHandler() { m_eventHandler.reset(); }

// TRUE means that a handler was set and the call went through without failing; it doesn't tell
// what the host did with the event.
BOOL FcsDoc::HostEvent(LONG eventNumber) {
  if (!m_eventHandler) return FALSE;
  VARIANT empty;
  VariantInit(&empty);
  return FcsCallOr([&]() -> BOOL { return m_eventHandler->ThrowEvent(eventNumber, empty), TRUE; }, FALSE);
}

// ---- members ----

STDMETHODIMP FcsDoc::MethodAdministration(SHORT* result) {
  // Declared first here and in the other interface methods, so it is destroyed last and spans the
  // strings loaded and the dialogs run below it.
  CFluxpanelResources resources;
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  // A missing link is no COM error: the call succeeds and the caller learns of it from the FALSE
  // already in the result.
  if (!m_link) return S_OK;
  CMethodSelectionDlg dialog;
  dialog.AttachLink(m_link.get());
  dialog.SetOwnerDocument(this);
  // The name may be the remembered one, so it is written back to the parameters before the dialog
  // opens; window and parameters then start from the same method.
  const CString method = GetCurrentMethodName();
  FcsCallQuietly([&] { m_link->parameters.driver.put_MethodName(method); });
  // The return value of DoModal isn't looked at: TRUE in the result says that the dialog was run,
  // not how the user closed it.
  dialog.DoModal();
  *result = VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP FcsDoc::Measure(SHORT* result) {
  CFluxpanelResources resources;
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  if (!m_link) return S_OK;
  const CString method = GetCurrentMethodName();
  if (method.IsEmpty()) {
    CString text;
    text.LoadString(IDS_FLUX_SELECT_METHOD);
    ::MessageBoxA(CHostedDialog::FindHostMainWindow(), text, nullptr, MB_OK);
    return S_OK;
  }
  // The measurement runs the method as stored: the optimization window's
  // unsaved settings go with it, once the user agrees.
  if (CMethodOptimizationDlg* optimization = GetOptimizationDialog();
      optimization && ::IsWindowVisible(optimization->m_hWnd)) {
    // Only a visible optimization window is asked about. A hidden one still exists, and
    // MethodDevelopment shows it again.
    CString text;
    text.LoadString(IDS_FLUX_CLOSE_OPTIMIZATION);
    if (::MessageBoxA(CHostedDialog::FindHostMainWindow(), text, nullptr, MB_OKCANCEL) != IDOK) return S_OK;
    optimization->Close();
  }
  // The comma makes the lambda yield 0, the same as the fallback, so success and failure look
  // alike and the window opens in both cases.
  FcsCallOr([&] { return m_link->parameters.driver.put_MethodName(method), 0; }, 0);
  if (CMethodMeasurementDlg* open = GetMeasurementDialog()) {
    ::BringWindowToTop(open->m_hWnd);
    *result = VARIANT_TRUE;
    return S_OK;
  }
  // Modeless, so it must outlive this call and is held by the member. Any object still there has
  // lost its window, as an open one was handled above.
  m_measurement.reset(new (std::nothrow) CMethodMeasurementDlg);
  if (!m_measurement) return S_OK;
  m_measurement->AttachLink(m_link.get());
  m_measurement->SetOwnerDocument(this);
  // On failure the object is dropped at once and the result stays FALSE, so the next call starts
  // afresh.
  if (!m_measurement->CreateModeless()) {
    m_measurement.reset();
    return S_OK;
  }
  ::ShowWindow(m_measurement->m_hWnd, SW_SHOW);
  *result = VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP FcsDoc::MethodDevelopment(SHORT* result) {
  CFluxpanelResources resources;
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  if (!m_link) return S_OK;
  // One of the two windows at a time: the measurement dialog ends as by its
  // Close, so that it loads its method again when it opens next.
  if (CMethodMeasurementDlg* measurement = GetMeasurementDialog()) {
    CString text;
    text.LoadString(IDS_FLUX_CLOSE_MEASUREMENT);
    // Cancel leaves both windows as they were. The close below is sent, not posted, so it has been
    // handled before the method name is read.
    if (::MessageBoxA(CHostedDialog::FindHostMainWindow(), text, nullptr, MB_OKCANCEL) != IDOK) return S_OK;
    ::SendMessageA(measurement->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
  const CString method = GetCurrentMethodName();
  FcsCallOr([&] { return m_link->parameters.driver.put_MethodName(method), 0; }, 0);
  if (CMethodOptimizationDlg* open = GetOptimizationDialog()) {
    ::ShowWindow(open->m_hWnd, SW_SHOW);
    // The value -1 is VARIANT_TRUE, the counterpart of the 0 set in Connect: a reopened window may
    // write to the method again.
    FcsCallQuietly([&] { m_link->corvisto.SetWriteToMethodAllowed(static_cast<SHORT>(-1)); });
    ::BringWindowToTop(open->m_hWnd);
    // A reused window isn't created anew, so its sample page has to be refreshed explicitly.
    open->RefreshSamplePage();
    *result = VARIANT_TRUE;
    return S_OK;
  }
  m_optimization.reset(new (std::nothrow) CMethodOptimizationDlg);
  if (!m_optimization) return S_OK;
  m_optimization->AttachLink(m_link.get());
  m_optimization->SetOwnerDocument(this);
  if (!m_optimization->CreateModeless()) {
    m_optimization.reset();
    return S_OK;
  }
  ::ShowWindow(m_optimization->m_hWnd, SW_SHOW);
  *result = VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP FcsDoc::SampleCarrier(SHORT* result) {
  CFluxpanelResources resources;
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  if (!m_link) return S_OK;
  CCarrierDefinitionDlg dialog;
  dialog.AttachLink(m_link.get());
  dialog.DoModal();
  *result = VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP FcsDoc::Pinhole(SHORT* result) {
  CFluxpanelResources resources;
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  if (!m_link) return S_OK;
  CPinholeAdjustmentDlg dialog;
  // The dialog borrows the link and handles messages until it is closed, so the link must stay
  // alive for the whole modal run.
  dialog.AttachLink(m_link.get());
  dialog.SetOwnerDocument(this);
  dialog.DoModal();
  *result = VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP FcsDoc::Evaluate(SHORT* result) {
  CFluxpanelResources resources;
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  if (!m_link) return S_OK;
  IDispatch* document = FcsCallOr([&] { return m_link->corvisto.Evaluate(""); }, static_cast<IDispatch*>(nullptr));
  // The returned document serves only as the sign of success; its reference belongs to this method
  // and is released straight away.
  if (document) document->Release();
  *result = FcsFlag(document != nullptr);
  return S_OK;
}

// Needs no link: the request goes to the host through the event handler, and the result is FALSE
// if none is set or its call fails.
STDMETHODIMP FcsDoc::Laser(SHORT* result) {
  CFluxpanelResources resources;
  if (!result) return E_POINTER;
  *result = FcsFlag(HostEvent(kEventDisplayLaserDlg));
  return S_OK;
}

STDMETHODIMP FcsDoc::Micro(SHORT* result) {
  CFluxpanelResources resources;
  if (!result) return E_POINTER;
  *result = FcsFlag(HostEvent(kEventDisplayMicroDlg));
  return S_OK;
}

STDMETHODIMP FcsDoc::Options(SHORT* result) {
  CFluxpanelResources resources;
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  if (!m_link) return S_OK;
  FcsCallOr([&] { return m_link->corvisto.OptionsFcs(), 0; }, 0);
  // The server's dialog may let calls in; the link may be gone by now.
  if (m_link) {
    // The listeners get a VT_I4 zero here, unlike the VT_EMPTY value that HostEvent sends to the
    // host.
    VARIANT zero;
    VariantInit(&zero);
    zero.vt = VT_I4;
    zero.lVal = 0;
    m_link->Broadcast(kNotifyOptionsChanged, &zero);
  }
  *result = VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP FcsDoc::HardwareSettings(SHORT* result) {
  CFluxpanelResources resources;
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  if (!m_link) return S_OK;
  // A failing call is absorbed, so TRUE tells only that a link was there.
  FcsCallOr([&] { return m_link->corvisto.HardwareSettingDialog(), 0; }, 0);
  *result = VARIANT_TRUE;
  return S_OK;
}

// A null root only disconnects and reports TRUE, even when nothing was connected. With a root, the
// result is that of Connect.
STDMETHODIMP FcsDoc::SetKqvObject(IDispatch* root, SHORT* result) {
  CFluxpanelResources resources;
  if (!result) return E_POINTER;
  // A second root replaces the first only after the first has been let go
  // of in order: names stored, windows closed, link deleted.
  if (m_link) Disconnect();
  *result = FcsFlag(root ? Connect(root) : TRUE);
  return S_OK;
}

STDMETHODIMP FcsDoc::SetEventHandler(IDispatch* handler) {
  CFluxpanelResources resources;
  // The old handler goes first in every case, so a null handler simply clears it, and a failed
  // allocation leaves none set.
  DropEventHandler();
  if (!handler) return S_OK;
  m_eventHandler.reset(new (std::nothrow) CKqvProxy<IEventInterface>);
  if (!m_eventHandler) return E_OUTOFMEMORY;
  // The proxy releases its reference when it is deleted, so it needs one apart from the caller's.
  handler->AddRef();
  m_eventHandler->AttachDispatch(handler);
  return S_OK;
}

STDMETHODIMP FcsDoc::ReleaseEventHandler() {
  CFluxpanelResources resources;
  DropEventHandler();
  return S_OK;
}

STDMETHODIMP FcsDoc::ThrowEvent(LONG eventNumber, VARIANT parameter) {
  CFluxpanelResources resources;
  if (m_link) m_link->Broadcast(eventNumber, &parameter);
  return S_OK;
}

STDMETHODIMP FcsDoc::ThrowPropertyEvent(LONG eventNumber, BSTR objectName, LONG propertyNumber, VARIANT parameter) {
  CFluxpanelResources resources;
  if (!m_link) return S_OK;
  // Lets Disconnect store the current names; set only while a link exists.
  m_propertyEvent = 1;
  // Kept in a local because the broadcast gets a bare pointer into it, which must stay valid until
  // the call returns.
  const std::string name = yrel::com::BstrToUtf8(objectName);
  m_link->BroadcastPropertyEvent(eventNumber, name.c_str(), propertyNumber, &parameter);
  return S_OK;
}

STDMETHODIMP FcsDoc::GetVersion(BSTR* version) {
  CFluxpanelResources resources;
  if (!version) return E_POINTER;
  std::string text;
  // The path of the module holding this code, not that of the host's program, so the version is
  // the component's own.
  const std::string path = yrel::platform::ModuleFilePath(YREL_THIS_MODULE());
  DWORD handle = 0;
  // Size 0, from an empty path or a file without version data, skips the block below and leaves
  // the text empty.
  const DWORD size = path.empty() ? 0 : GetFileVersionInfoSize(path.c_str(), &handle);
  if (size) {
    // VerQueryValue returns a pointer into this block, so the text is copied before the block is
    // destroyed.
    std::vector<BYTE> block(size);
    LPVOID value = nullptr;
    UINT length = 0;
    if (GetFileVersionInfo(path.c_str(), handle, size, block.data()) &&
        VerQueryValue(block.data(), "\\StringFileInfo\\000004b0\\FileVersion", &value, &length) && value)
      text = static_cast<const char*>(value);
  }
  *version = yrel::com::BstrFromUtf8(text);
  return *version ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP FcsDoc::BeamPath(SHORT* result) {
  CFluxpanelResources resources;
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  if (!m_link) return S_OK;
  // Gets the link but no owner document, like the sample carrier definition and unlike Pinhole and
  // Adjust.
  CBeamPathDefinitionDlg dialog;
  dialog.AttachLink(m_link.get());
  dialog.DoModal();
  *result = VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP FcsDoc::Adjust(SHORT* result) {
  CFluxpanelResources resources;
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  if (!m_link) return S_OK;
  // Built only after the link check, so the dialog isn't run without a connection.
  CCarrierPositionDlg dialog;
  dialog.AttachLink(m_link.get());
  dialog.SetOwnerDocument(this);
  dialog.DoModal();
  *result = VARIANT_TRUE;
  return S_OK;
}
