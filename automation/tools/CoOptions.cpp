/*
 * Turns calls on the options automation object into calls on its COptions member, and exceptions
 * from there into HRESULTs. The property bodies come from four macros applied to member lists:
 * getters and choices go through Forward, while property puts go through Put, which adds the macro
 * recorder's line once the value is set. Create binds the options through a root, CreateOn binds a
 * given options object directly, and Disconnect, which the destructor also runs, unbinds them.
 */
#include "automation/tools/CoOptions.h"

#include "automation/core/KqvMember.h"
#include "automation/core/KqvServices.h"
#include "automation/core/RecorderOutput.h"
#include "platform/afx/OleDispatchDriver.h"

void CoOptions::Initialize() {
  CKqvInterface::Initialize();
  m_strInterfaceClass = "CoOptions";
  owner_ = nullptr;
}

// The call is qualified because virtual dispatch no longer reaches a derived class during
// destruction.
CoOptions::~CoOptions() { CoOptions::Disconnect(); }

void CoOptions::Disconnect() { options_.Unbind(); }

BOOL CoOptions::Attach(CDarvoSite* root) {
  if (!root) return FALSE;
  // The owner is set before the options are bound and stays set if that binding fails; Create then
  // releases the whole object.
  owner_ = root;
  return options_.Attach(root);
}

IKqvOptions* CoOptions::Create(CDarvoSite* root) {
  CComObject<CoOptions>* object = nullptr;
  if (FAILED(CComObject<CoOptions>::CreateInstance(&object)) || !object) return nullptr;
  // The reference is taken before Attach, so that the Release on the failure path brings the count
  // to zero and destroys the object.
  object->AddRef();
  if (!object->Attach(root)) {
    object->Release();
    return nullptr;
  }
  return object;
}

// Binds straight to the given options object without a root, so owner_ stays null on such an
// object.
IKqvOptions* CoOptions::CreateOn(IDispatch* options) {
  CComObject<CoOptions>* object = nullptr;
  if (FAILED(CComObject<CoOptions>::CreateInstance(&object)) || !object) return nullptr;
  object->AddRef();
  object->options_.BindOptions(options);
  return object;
}

// Runs a call and lets no exception out, since C++ exceptions must not cross a COM boundary. The
// framework's exceptions are thrown as pointers, so each handler reads its code first and then
// frees the object with Delete. The CException handler has to follow the two OLE ones, which
// derive from it and would otherwise lose their codes.
template <class Call>
HRESULT CoOptions::Forward(Call&& call) noexcept {
  CKqvModuleScope scope;
  try {
    return call();
  } catch (COleDispatchException* e) {
    // A code that is not a failure would make the caller believe in success, so it is replaced;
    // the next handler does the same with E_FAIL.
    const HRESULT hr = FAILED(e->m_scError) ? e->m_scError : DISP_E_EXCEPTION;
    e->Delete();
    return hr;
  } catch (COleException* e) {
    const HRESULT hr = FAILED(e->m_sc) ? e->m_sc : E_FAIL;
    e->Delete();
    return hr;
  } catch (CException* e) {
    e->Delete();
    return E_FAIL;
  } catch (...) {
    return E_FAIL;
  }
}

// Sets a value and then records it. An exception from call() leaves the lambda before the recorder
// is reached, so a failed put writes no line. Without services, without a recorder or while none
// is recording, the value is still set and the answer is S_OK.
template <class Call>
HRESULT CoOptions::Put(const char* member, BOOL recorded, const std::string& value, Call&& call) noexcept {
  return Forward([&]() -> HRESULT {
    call();
    CKqvServices* services = KqvServices();
    CRecorderOutput* recorder = services ? services->GetRecorderOutput() : nullptr;
    if (recorded && recorder && recorder->IsRecording())
      recorder->RecordProperty(CRecorderOutput::GetOptionsObjectName(), member, value.c_str());
    return S_OK;
  });
}

// Shared by the flag properties and the Is members: the member pointer selects the COptions getter
// to run, and the flag is FALSE if that getter throws.
HRESULT CoOptions::GetFlag(VARIANT_BOOL* value, SHORT (COptions::*getter)()) {
  if (!value) return kNullOutPointer;
  *value = VARIANT_FALSE;
  return Forward([&] { return KqvPutBool(value, (options_.*getter)()); });
}

// One list entry makes a get and put pair. The name is used three times: for the COM member, for
// the COptions accessor and, as a string, for the recorder's line. The server argument is not used
// here.
#define KQV_COOPTIONS_FLAG_(name, server, recorded)                                                            \
  STDMETHODIMP CoOptions::get_##name(VARIANT_BOOL* value) { return GetFlag(value, &COptions::Get##name); }     \
  STDMETHODIMP CoOptions::put_##name(VARIANT_BOOL value) {                                                     \
    return Put(#name, recorded, CRecorderOutput::FormatBool(value), [&] { options_.Set##name(value); });     \
  }
// The text is converted once, outside the lambda, so the recorded line and the stored option come
// from the same string.
#define KQV_COOPTIONS_TEXT_(name, server, recorded)                                                            \
  STDMETHODIMP CoOptions::get_##name(BSTR* value) {                                                            \
    if (!value) return kNullOutPointer;                                                                        \
    *value = nullptr;                                                                                          \
    return Forward([&] { return KqvPutString(value, options_.Get##name()); });                                 \
  }                                                                                                            \
  STDMETHODIMP CoOptions::put_##name(BSTR value) {                                                             \
    const CString text = KqvText(value);                                                                       \
    return Put(#name, recorded, CRecorderOutput::FormatString(text), [&] { options_.Set##name(text); });       \
  }
// The out value is zeroed before the call, so a getter that throws leaves 0 together with the
// failure code.
#define KQV_COOPTIONS_NUMBER_(name, server, recorded)                                                          \
  STDMETHODIMP CoOptions::get_##name(LONG* value) {                                                            \
    if (!value) return kNullOutPointer;                                                                        \
    *value = 0;                                                                                                \
    return Forward([&] {                                                                                       \
      *value = options_.Get##name();                                                                           \
      return S_OK;                                                                                             \
    });                                                                                                        \
  }                                                                                                            \
  STDMETHODIMP CoOptions::put_##name(LONG value) {                                                             \
    return Put(#name, recorded, CRecorderOutput::FormatLong(value), [&] { options_.Set##name(value); });     \
  }
// A choice is one of several states with its own Is and Set members. Set goes through Forward and
// not Put, so choosing writes no recorder line.
#define KQV_COOPTIONS_CHOICE_(choice, serverIs, serverSet)                                                     \
  STDMETHODIMP CoOptions::Is##choice(VARIANT_BOOL* result) { return GetFlag(result, &COptions::Is##choice); } \
  STDMETHODIMP CoOptions::Set##choice() {                                                                      \
    return Forward([&] {                                                                                       \
      options_.Set##choice();                                                                                  \
      return S_OK;                                                                                             \
    });                                                                                                        \
  }
KQV_OPTION_FLAGS(KQV_COOPTIONS_FLAG_)
KQV_OPTION_TEXTS(KQV_COOPTIONS_TEXT_)
KQV_OPTION_NUMBERS(KQV_COOPTIONS_NUMBER_)
KQV_OPTION_CHOICES(KQV_COOPTIONS_CHOICE_)

STDMETHODIMP CoOptions::Apply() {
  // Apply is forwarded without a recorder line too.
  return Forward([&] {
    options_.Apply();
    return S_OK;
  });
}
