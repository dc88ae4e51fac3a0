// The application first: its headers bring the framework in the order they need.
#include "automation/host/KqvVbaApp.h"
#include "automation/host/KqvVbaAppPeer.h"

#include "automation/core/KqvMember.h"
#include "automation/host/MainFrame.h"
#include "automation/tools/ProgramOptions.h"
#include "platform/vba/Apc.h"

// Turns automation calls into calls on the host application. A member first fetches the
// application by one of two routes: GetHost(), where null gives E_UNEXPECTED, or Application(),
// which tests the pointer stored here and where null gives E_FAIL. The forwarded call then runs,
// in many members, inside KqvMember, which receives the interface id and often the out-parameter.
// Members that return a macro project share the Project template, which clears the out-object and
// supplies a success flag before their lambda runs.
CKqvVbaAppPeer::CKqvVbaAppPeer(CKqvVbaApp* host) : CApcDualSite(host), application_(CKqvVbaApp::Get()) {}

// A client may hold the site past its application: one that has gone is not called.
CKqvVbaApp* CKqvVbaAppPeer::Application() const {
  // The stored pointer is compared and not dereferenced, so a stale one turns into null. Callers
  // test the result on each call and must not keep it.
  return application_ && application_ == CKqvVbaApp::Get() ? application_ : nullptr;
}

// Common frame for the members that hand out a project. get receives the application and a flag
// pointer that is never null, and the pointer it returns is stored as it is, with no AddRef here.
// The HRESULT is S_OK even when get returns null, so a client learns of that from the flag or the
// empty object.
template <class Get>
HRESULT CKqvVbaAppPeer::Project(SHORT* success, IVobrinProject** project, Get&& get) {
  if (!project) return E_INVALIDARG;
  // The slot is treated as in-out: an object left from an earlier call is released. A caller must
  // therefore pass null or a reference it owns, not an uninitialised pointer.
  if (*project) (*project)->Release();
  *project = nullptr;
  CKqvVbaApp* app = GetHost();
  // Tested after the slot is cleared, so a disconnected site still leaves null there and not a
  // released object.
  if (!app) return E_UNEXPECTED;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT {
    SHORT ignored = 0;
    SHORT* flag = success ? success : &ignored;
    *flag = 0;
    *project = get(app, flag);
    return S_OK;
  });
}

STDMETHODIMP CKqvVbaAppPeer::get_ProjectFilePath(BSTR* path) {
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT {
    *path = nullptr;
    if (!app->GetProgramOptions()) return E_FAIL;
    return KqvPutString(path, app->GetProgramOptions()->GetProjectFilePath());
  }, path);
}

STDMETHODIMP CKqvVbaAppPeer::put_ProjectFilePath(BSTR path) {
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT {
    if (!app->GetProgramOptions()) return E_FAIL;
    app->GetProgramOptions()->SetProjectFilePath(KqvText(path));
    return S_OK;
  });
}

STDMETHODIMP CKqvVbaAppPeer::get_VBE(IDispatch** value) {
  if (!value) return E_INVALIDARG;
  *value = nullptr;
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  if (!app->GetEngine()) return E_FAIL;
  return app->GetEngine()->get_VBE(value);
}

STDMETHODIMP CKqvVbaAppPeer::get_Kqv7(IKqv** value) {
  if (!value) return E_INVALIDARG;
  if (*value) (*value)->Release();
  *value = nullptr;
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  IDispatch* root = app->GetRootDispatch();
  // S_FALSE passes SUCCEEDED, so a client has to look at the pointer, which stays null here.
  if (!root) return S_FALSE;
  root->QueryInterface(IID_IKqv, reinterpret_cast<void**>(value));  // a root without IKqv hands out none
  // Balances the reference that came with GetRootDispatch; the one QueryInterface adds for the
  // caller remains.
  root->Release();
  return S_OK;
}

STDMETHODIMP CKqvVbaAppPeer::get_Fcs(IFcs** value) {
  if (!value) return E_INVALIDARG;
  if (*value) (*value)->Release();
  *value = nullptr;
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT {
    *value = app->GetKqv().GetFcs().GetAutomationObject();
    return *value ? S_OK : S_FALSE;
  });
}

STDMETHODIMP CKqvVbaAppPeer::ShowVBAEditor(SHORT Show, VARIANT_BOOL* result) {
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT {
    *result = VARIANT_FALSE;
    // A non-zero Show becomes VARIANT_TRUE, which is -1: a plain 1 handed on would not compare
    // equal to it.
    if (IApc* engine = app->GetEngine()) engine->put_EditorVisible(Show ? VARIANT_TRUE : VARIANT_FALSE);
    return KqvPutBool(result, TRUE);
  }, result);
}

STDMETHODIMP CKqvVbaAppPeer::ProjectLoad(BSTR ProjectFileName, SHORT* Success, IVobrinProject** project) {
  return Project(Success, project, [&](CKqvVbaApp* app, SHORT* flag) {
    // A missing file name goes on as a null pointer and not as empty text, so the two stay
    // distinct. The converted text is a temporary that lives to the end of this statement, so the
    // pointer must not be kept after the call.
    return app->ProjectLoad(ProjectFileName ? static_cast<LPCSTR>(KqvText(ProjectFileName)) : nullptr, flag);
  });
}

STDMETHODIMP CKqvVbaAppPeer::ProjectCount(LONG* count) {
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT {
    *count = static_cast<LONG>(app->Projects().size());
    return S_OK;
  }, count);
}

STDMETHODIMP CKqvVbaAppPeer::ProjectNew(SHORT* Success, IVobrinProject** project) {
  return Project(Success, project, [](CKqvVbaApp* app, SHORT* flag) { return app->ProjectNew(flag); });
}

STDMETHODIMP CKqvVbaAppPeer::ProjectTitle(LONG Index, SHORT* Success, BSTR* title) {
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT {
    *title = nullptr;
    SHORT ignored = 0;
    SHORT* flag = Success ? Success : &ignored;
    *flag = 0;
    return KqvPutString(title, app->ProjectTitle(Index, flag));
  }, title);
}

STDMETHODIMP CKqvVbaAppPeer::ProjectPath(LONG Index, SHORT* Success, BSTR* path) {
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT {
    *path = nullptr;
    SHORT ignored = 0;
    SHORT* flag = Success ? Success : &ignored;
    *flag = 0;
    return KqvPutString(path, app->ProjectPath(Index, flag));
  }, path);
}

STDMETHODIMP CKqvVbaAppPeer::MacroRecordStart(BSTR Title, BSTR MacroName, BSTR Description, VARIANT_BOOL* result) {
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT {
    *result = VARIANT_FALSE;
    // Looked up inside the lambda, so *result is already VARIANT_FALSE when a vanished application
    // gives E_FAIL.
    CKqvVbaApp* app = Application();
    if (!app) return E_FAIL;
    return KqvPutBool(result, app->MacroRecordStart(Title ? static_cast<LPCSTR>(KqvText(Title)) : nullptr,
                                                    KqvText(MacroName), KqvText(Description)));
  }, result);
}

STDMETHODIMP CKqvVbaAppPeer::MacroRecordEnd(SHORT) {
  CKqvVbaApp* app = Application();
  if (!app) return E_FAIL;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT { return app->MacroRecordEnd(), S_OK; });
}

STDMETHODIMP CKqvVbaAppPeer::MacroRecordCancel() {
  CKqvVbaApp* app = Application();
  if (!app) return E_FAIL;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT { return app->MacroRecordCancel(), S_OK; });
}

STDMETHODIMP CKqvVbaAppPeer::MacroRun(BSTR ProjectPath, BSTR MacroName, VARIANT_BOOL* result) {
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT {
    *result = VARIANT_FALSE;
    // A call without a macro name is no error: it gives S_OK with VARIANT_FALSE, and nothing is
    // run.
    if (!MacroName) return S_OK;
    return KqvPutBool(result, app->MacroRun(KqvText(ProjectPath), KqvText(MacroName)));
  }, result);
}

STDMETHODIMP CKqvVbaAppPeer::MacroRunByTitle(BSTR Title, BSTR Macro, VARIANT_BOOL* result) {
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT {
    *result = VARIANT_FALSE;
    if (!Macro) return S_OK;
    return KqvPutBool(result, app->MacroRunByTitle(KqvText(Title), KqvText(Macro)));
  }, result);
}

STDMETHODIMP CKqvVbaAppPeer::ProjectCloseAll(VARIANT_BOOL* result) {
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT {
    return KqvPutBool(result, app->ProjectCloseAll());
  }, result);
}

STDMETHODIMP CKqvVbaAppPeer::GetProjectObject(BSTR Title, SHORT* Success, IVobrinProject** project) {
  return Project(Success, project,
                 [&](CKqvVbaApp* app, SHORT* flag) { return app->GetProjectObject(KqvText(Title), flag); });
}

STDMETHODIMP CKqvVbaAppPeer::ThrowEvent(LONG Event, VARIANT Param, VARIANT_BOOL* result) {
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT {
    const BOOL posted = app->PostEvent(Event, Param);
    // result may be null in this member, so it is tested here and not handed to KqvMember.
    if (result) *result = posted ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}

STDMETHODIMP CKqvVbaAppPeer::CancelMacros() {
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT { return app->CancelMacros(), S_OK; });
}

STDMETHODIMP CKqvVbaAppPeer::ProjectUnLoad(BSTR Title) {
  CKqvVbaApp* app = Application();
  if (!app) return E_FAIL;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT { return app->ProjectUnLoad(KqvText(Title)), S_OK; });
}

STDMETHODIMP CKqvVbaAppPeer::get_ProjectObjectByIndex(LONG Index, SHORT* Success, IVobrinProject** project) {
  return Project(Success, project, [&](CKqvVbaApp* app, SHORT* flag) { return app->ProjectObjectByIndex(Index, flag); });
}

// The site itself is the application object, so the client gets one more reference to it. The host
// is tested though not used, so that a disconnected site does not hand itself out again.
STDMETHODIMP CKqvVbaAppPeer::get_Application(IVobrinApp** value) {
  if (!value) return E_INVALIDARG;
  *value = nullptr;
  if (!GetHost()) return E_UNEXPECTED;
  *value = this;
  AddRef();
  return S_OK;
}

STDMETHODIMP CKqvVbaAppPeer::get_Visible(VARIANT_BOOL* visible) {
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  return KqvMember(IID_IVobrinApp, [&]() -> HRESULT {
    CWnd* main = app->GetMainFrame();
    // A frame object whose window does not exist counts as not visible; the order of the tests
    // keeps a null frame from being read.
    return KqvPutBool(visible, main && main->m_hWnd && IsWindowVisible(main->m_hWnd));
  }, visible);
}

STDMETHODIMP CKqvVbaAppPeer::put_Visible(VARIANT_BOOL visible) {
  CKqvVbaApp* app = GetHost();
  if (!app) return E_UNEXPECTED;
  CWnd* main = app->GetMainFrame();
  if (!main || !main->m_hWnd) return E_UNEXPECTED;
  // SW_SHOWNA shows the window without activating it, so a macro that makes the application
  // visible does not take the focus.
  ShowWindow(main->m_hWnd, visible ? SW_SHOWNA : SW_HIDE);
  return S_OK;
}
