/*
 * Gives outside programs access to the host by forwarding their calls to the application object
 * found at construction. Members that return a project share the Project template, which clears
 * the outputs and tests the application before the given lambda runs. Events travel the other way:
 * the application's route calls the embedded listener, which packs the values into variants and
 * fires them to the connected sinks. FinalConstruct and FinalRelease must stay paired, because one
 * adds and the other takes back the live count, the route entry and the application lock.
 */
#include "automation/host/ExternalInterface.h"

#include "automation/core/EventRoute.h"
#include "automation/core/KqvMember.h"
#include "automation/host/KqvVbaApp.h"
#include "automation/tools/ProgramOptions.h"
#include "platform/afx/DocTemplate.h"
#include "platform/com/Utf16.h"
#include "platform/vba/Apc.h"

namespace {

LONG g_live = 0;  // entry objects of this library; the host's main thread

// A VARIANT copy for a sink call (the parameter stays the caller's).
CComVariant Copy(const VARIANT* parameter) {
  // Starts as VT_EMPTY, which is what the sinks get for a null parameter.
  CComVariant copy;
  if (parameter) VariantCopy(&copy, parameter);
  return copy;
}

}  // namespace

// The application is looked up once. An entry object made without one stays without one, which is
// why the members test the pointer.
CoExternalInterface::CoExternalInterface() : application_(CKqvVbaApp::Get()) {}

LONG CoExternalInterface::LiveObjects() { return g_live; }

HRESULT CoExternalInterface::FinalConstruct() {
  ++g_live;
  if (application_) {
    // The route is given the address of a member, so the listener must be taken out before this
    // object's memory goes.
    application_->GetEventRoute().AddClient(&events_);
    application_->LockApplication();
  }
  return S_OK;
}

void CoExternalInterface::FinalRelease() {
  // Counted down before the test below, so that 0 means this was the last object. With two alive,
  // the first release sees 1 and leaves the projects open.
  --g_live;
  if (application_) {
    // Taken out first, so that events raised while the projects close no longer reach this object.
    application_->GetEventRoute().RemoveClient(&events_);
    // Only the last entry object ends the delivery: another client's events go on.
    if (application_->IsServer() && g_live == 0) {
      // Switched off before the projects close: CEventInterface then drops whatever the closing
      // would post.
      application_->SetEventDeliveryEnabled(FALSE);
      application_->CloseAllProjects();
    }
    // The lock goes last, so the application stays locked while its projects close.
    application_->UnlockApplication();
  }
}

void CoExternalInterface::Events::OnEvent(const LONG* eventNumber, const VARIANT* parameter) {
  // Event 1 carries the number and the parameter; a null number pointer is sent as 0.
  owner_.FireEvent(1, {CComVariant(eventNumber ? *eventNumber : 0L), Copy(parameter)});
}

void CoExternalInterface::Events::OnPropertyEvent(const LONG* eventNumber, const char* objectName,
                                                  const LONG* propertyNumber, const VARIANT* parameter) {
  CComVariant name;
  // The new string is put in directly, because assigning it would make a second copy. The variant
  // then owns it and frees it. A null name stays a VT_BSTR with a null pointer, which Automation
  // reads as an empty string.
  name.vt = VT_BSTR;
  name.bstrVal = objectName ? yrel::com::BstrFromUtf8(objectName) : nullptr;
  owner_.FireEvent(2, {CComVariant(eventNumber ? *eventNumber : 0L), name,
                       CComVariant(propertyNumber ? *propertyNumber : 0L), Copy(parameter)});
}

STDMETHODIMP CoExternalInterface::get_ProjectFilePath(BSTR* path) {
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    *path = nullptr;
    if (!application_ || !application_->GetProgramOptions()) return kStringNotAllocated;
    return KqvPutString(path, application_->GetProgramOptions()->GetProjectFilePath());
  }, path);
}

STDMETHODIMP CoExternalInterface::put_ProjectFilePath(BSTR path) {
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    // S_FALSE is a success code, so a client that tests only SUCCEEDED does not notice that the
    // path was not stored.
    if (!application_ || !application_->GetProgramOptions()) return S_FALSE;
    application_->GetProgramOptions()->SetProjectFilePath(KqvText(path));
    return S_OK;
  });
}

STDMETHODIMP CoExternalInterface::get_Kqv7(IKqv** root) {
  if (!root) return E_INVALIDARG;
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    *root = nullptr;
    IDispatch* dispatch = application_ ? application_->GetRootDispatch() : nullptr;
    if (!dispatch) return S_FALSE;
    // GetRootDispatch hands over a reference. QueryInterface takes a separate one for the client,
    // so the first is released whether or not the query succeeds.
    const HRESULT hr = dispatch->QueryInterface(IID_IKqv, reinterpret_cast<void**>(root));
    dispatch->Release();
    // A failed query is reported as S_FALSE as well, so clients must test the returned pointer.
    return SUCCEEDED(hr) ? S_OK : S_FALSE;
  });
}

STDMETHODIMP CoExternalInterface::get_Fcs(IFcs** fcs) {
  if (!fcs) return E_INVALIDARG;
  // GetAutomationObject has already added the client's reference; another AddRef here would leak
  // the object.
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    *fcs = application_ ? application_->GetKqv().GetFcs().GetAutomationObject() : nullptr;
    return *fcs ? S_OK : S_FALSE;
  });
}

STDMETHODIMP CoExternalInterface::ShowVBAEditor(SHORT Show, VARIANT_BOOL* result) {
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    *result = VARIANT_FALSE;
    if (!application_) return E_FAIL;
    // Any nonzero Show, 1 as well as -1, becomes VARIANT_TRUE. The result does not depend on the
    // engine: it is true whenever the application exists.
    if (IApc* engine = application_->GetEngine()) engine->put_EditorVisible(Show ? VARIANT_TRUE : VARIANT_FALSE);
    return KqvPutBool(result, TRUE);
  }, result);
}

STDMETHODIMP CoExternalInterface::ProjectLoad(BSTR ProjectFileName, SHORT* Success, IVobrinProject** project) {
  return Project(Success, project, [&](SHORT* flag) {
    // The converted text is a temporary that lives until this full expression ends, so the pointer
    // is valid during the call but must not be stored in a variable first. A null name is passed
    // on as null.
    return application_->ProjectLoad(ProjectFileName ? static_cast<LPCSTR>(KqvText(ProjectFileName)) : nullptr, flag);
  });
}

STDMETHODIMP CoExternalInterface::ProjectCount(LONG* count) {
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    *count = 0;
    if (!application_) return E_FAIL;
    *count = static_cast<LONG>(application_->Projects().size());
    return S_OK;
  }, count);
}

STDMETHODIMP CoExternalInterface::ProjectNew(SHORT* Success, IVobrinProject** project) {
  // Project has tested application_ before the lambda runs and passes a flag that is never null,
  // so neither is tested here.
  return Project(Success, project, [&](SHORT* flag) { return application_->ProjectNew(flag); });
}

STDMETHODIMP CoExternalInterface::ProjectTitle(LONG Index, SHORT* Success, BSTR* title) {
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    *title = nullptr;
    // Success is optional: with a null pointer the flag goes to this local, and the application
    // can write to it in either case.
    SHORT ignored = 0;
    SHORT* flag = Success ? Success : &ignored;
    *flag = 0;
    if (!application_) return E_FAIL;
    return KqvPutString(title, application_->ProjectTitle(Index, flag));
  }, title);
}

STDMETHODIMP CoExternalInterface::ProjectPath(LONG Index, SHORT* Success, BSTR* path) {
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    *path = nullptr;
    SHORT ignored = 0;
    SHORT* flag = Success ? Success : &ignored;
    *flag = 0;
    if (!application_) return E_FAIL;
    return KqvPutString(path, application_->ProjectPath(Index, flag));
  }, path);
}

STDMETHODIMP CoExternalInterface::MacroRecordStart(BSTR Title, BSTR MacroName, BSTR Description,
                                                   VARIANT_BOOL* result) {
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    *result = VARIANT_FALSE;
    if (!application_) return E_FAIL;
    // A missing title reaches the application as null, not as an empty text; the macro name and
    // the description are converted without that distinction.
    return KqvPutBool(result, application_->MacroRecordStart(Title ? static_cast<LPCSTR>(KqvText(Title)) : nullptr,
                                                             KqvText(MacroName), KqvText(Description)));
  }, result);
}

// The argument is accepted but has no effect.
STDMETHODIMP CoExternalInterface::MacroRecordEnd(SHORT) {
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    if (!application_) return E_FAIL;
    application_->MacroRecordEnd();
    return S_OK;
  });
}

STDMETHODIMP CoExternalInterface::MacroRecordCancel() {
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    if (!application_) return E_FAIL;
    application_->MacroRecordCancel();
    return S_OK;
  });
}

STDMETHODIMP CoExternalInterface::MacroRun(BSTR ProjectPath, BSTR MacroName, VARIANT_BOOL* result) {
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    *result = VARIANT_FALSE;
    if (!application_) return E_FAIL;
    // A missing macro name is not an error: the client gets S_OK with the result false, and
    // nothing runs.
    if (!MacroName) return S_OK;
    return KqvPutBool(result, application_->MacroRun(KqvText(ProjectPath), KqvText(MacroName)));
  }, result);
}

STDMETHODIMP CoExternalInterface::MacroRunByTitle(BSTR Title, BSTR Macro, VARIANT_BOOL* result) {
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    *result = VARIANT_FALSE;
    if (!application_) return E_FAIL;
    // Treated as in MacroRun: S_OK, false and no run.
    if (!Macro) return S_OK;
    return KqvPutBool(result, application_->MacroRunByTitle(KqvText(Title), KqvText(Macro)));
  }, result);
}

STDMETHODIMP CoExternalInterface::ProjectCloseAll(VARIANT_BOOL* result) {
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    *result = VARIANT_FALSE;
    if (!application_) return E_FAIL;
    return KqvPutBool(result, application_->ProjectCloseAll());
  }, result);
}

STDMETHODIMP CoExternalInterface::GetProjectObject(BSTR Title, SHORT* Success, IVobrinProject** project) {
  return Project(Success, project, [&](SHORT* flag) { return application_->GetProjectObject(KqvText(Title), flag); });
}

STDMETHODIMP CoExternalInterface::CancelMacros() {
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    if (!application_) return E_FAIL;
    application_->CancelMacros();
    return S_OK;
  });
}

STDMETHODIMP CoExternalInterface::ProjectUnLoad(BSTR Title) {
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    if (!application_) return E_FAIL;
    application_->ProjectUnLoad(KqvText(Title));
    return S_OK;
  });
}

STDMETHODIMP CoExternalInterface::get_ProjectObjectByIndex(LONG Index, SHORT* Success, IVobrinProject** project) {
  return Project(Success, project, [&](SHORT* flag) { return application_->ProjectObjectByIndex(Index, flag); });
}

STDMETHODIMP CoExternalInterface::SetParentWindowHandle(LONG ParentWindow) {
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    if (!application_) return S_FALSE;
    // Widened through LONG_PTR, which extends the sign on 64-bit Windows. Window handles have only
    // 32 significant bits, so the handle survives the trip through a LONG.
    application_->SetParentWindowHandle(reinterpret_cast<HWND>(static_cast<LONG_PTR>(ParentWindow)));
    return S_OK;
  });
}

STDMETHODIMP CoExternalInterface::ProjectLoadDialog(SHORT* Success, IVobrinProject** project) {
  return Project(Success, project, [&](SHORT* flag) { return application_->ProjectLoadDialog(flag); });
}

STDMETHODIMP CoExternalInterface::get_MacroRunning(VARIANT_BOOL* running) {
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    *running = VARIANT_FALSE;
    if (!application_) return E_FAIL;
    return KqvPutBool(running, application_->MacroRunning());
  }, running);
}

STDMETHODIMP CoExternalInterface::MessageFilter(HWND hMessageWnd, UINT msg, WPARAM wp, LPARAM lp,
                                                VARIANT_BOOL* bHandled) {
  if (!bHandled) return E_INVALIDARG;
  *bHandled = VARIANT_FALSE;
  if (!application_) return E_FAIL;
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
    // The interface passes neither time nor cursor position, so both are zero, and the filter can
    // rely only on the first four fields.
    MSG message{hMessageWnd, msg, wp, lp, 0, {0, 0}};
    return KqvPutBool(bHandled, application_->FilterMessage(&message));
  });
}

STDMETHODIMP CoExternalInterface::DoIdle(VARIANT_BOOL* bContinue) {
  // Tested and cleared ahead of KqvMember, so the client has a defined answer even when the
  // application is absent.
  if (!bContinue) return E_INVALIDARG;
  *bContinue = VARIANT_FALSE;
  if (!application_) return E_FAIL;
  return KqvMember(IID_IKqvApplication, [&]() -> HRESULT { return KqvPutBool(bContinue, application_->DoIdleStep()); });
}

STDMETHODIMP CoExternalInterface::GetIApc(IUnknown** pIApc) {
  if (!pIApc) return E_INVALIDARG;
  *pIApc = nullptr;
  // The engine pointer is borrowed from the application. The AddRef below gives the client a
  // reference of its own, which it must release.
  if (!application_ || !application_->GetEngine()) return E_FAIL;
  *pIApc = application_->GetEngine();
  (*pIApc)->AddRef();
  return S_OK;
}
