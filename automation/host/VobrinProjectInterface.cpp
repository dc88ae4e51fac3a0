// The application first: its headers bring the framework in the order they need.
#include "automation/host/KqvVbaApp.h"
#include "automation/host/VobrinProjectInterface.h"

#include "automation/core/KqvMember.h"
#include "automation/host/KqvVbaDoc.h"

// Each client call is turned into a call on one project document or on the application, once
// Document() has confirmed that the project is still open. The application is looked up a single
// time, at construction, so an object made without one answers as if it had no project. Three
// helpers carry the shared pattern for values, texts and commands; members that return a success
// flag or work through the application spell the same pattern out. S_FALSE tells the client that
// there was no open project.
CoVobrinProjectInterface::CoVobrinProjectInterface() : application_(CKqvVbaApp::Get()) {
  m_strInterfaceClass = "CVobrinProjectInterface";
}

IVobrinProject* CoVobrinProjectInterface::Create(CKqvVbaDoc* document) {
  CComObject<CoVobrinProjectInterface>* object = nullptr;
  if (FAILED(CComObject<CoVobrinProjectInterface>::CreateInstance(&object))) return nullptr;
  // CreateInstance leaves the reference count at zero, so this AddRef makes the one reference that
  // the caller receives and must release.
  object->AddRef();
  object->SetDocument(document);
  return object;
}

void CoVobrinProjectInterface::SetDocument(CKqvVbaDoc* document) {
  // The first document that is not null stays for the object's life: a later call with another one
  // has no effect.
  if (document && !document_) document_ = document;
}

CKqvVbaDoc* CoVobrinProjectInterface::Document() const {
  return document_ && application_ && application_->IsOpenProject(document_) ? document_ : nullptr;
}

namespace {

// A member that reads a value of the document: S_FALSE and the neutral value without one.
template <class T, class Read>
HRESULT Value(CKqvVbaDoc* doc, T* out, Read&& read) {
  return KqvMember(IID_IVobrinProject, [&]() -> HRESULT {
    *out = T{};
    // The neutral value is written before this test, so a client that ignores S_FALSE still reads
    // a defined result: get_MacroNumber on a closed project gives 0.
    if (!doc) return S_FALSE;
    *out = read(doc);
    return S_OK;
  }, out);
}

template <class Read>
HRESULT Text(CKqvVbaDoc* doc, BSTR* out, Read&& read) {
  return KqvMember(IID_IVobrinProject, [&]() -> HRESULT {
    *out = nullptr;
    // The text is then a null BSTR, which by COM convention stands for an empty string.
    if (!doc) return S_FALSE;
    return KqvPutString(out, read(doc));
  }, out);
}

template <class Body>
HRESULT Command(CKqvVbaDoc* doc, Body&& body) {
  return KqvMember(IID_IVobrinProject, [&]() -> HRESULT {
    if (!doc) return S_FALSE;
    // Whatever the body calls returns nothing to the client: S_OK says that an open project was
    // found and the body came back, not that, for instance, a macro ran to its end.
    body(doc);
    return S_OK;
  });
}

}  // namespace

STDMETHODIMP CoVobrinProjectInterface::get_MacroNumber(LONG* count) {
  return Value(Document(), count, [](CKqvVbaDoc* d) { return d->MacroCount(); });
}

STDMETHODIMP CoVobrinProjectInterface::get_ProjectPath(BSTR* path) {
  return Text(Document(), path, [](CKqvVbaDoc* d) { return d->GetPathName(); });
}

STDMETHODIMP CoVobrinProjectInterface::get_ProjectName(BSTR* name) {
  return Text(Document(), name, [](CKqvVbaDoc* d) { return d->GetTitle(); });
}

STDMETHODIMP CoVobrinProjectInterface::put_ProjectName(BSTR name) {
  // This sets the document's title, the same text that get_ProjectName reads; the path from
  // get_ProjectPath is a separate value.
  return Command(Document(), [&](CKqvVbaDoc* d) { d->SetTitle(KqvText(name)); });
}

STDMETHODIMP CoVobrinProjectInterface::get_Version(LONG* version) {
  return Value(Document(), version, [](CKqvVbaDoc* d) { return d->Header().GetVersion(); });
}

STDMETHODIMP CoVobrinProjectInterface::get_Author(BSTR* author) {
  return Text(Document(), author, [](CKqvVbaDoc* d) { return CString(d->Header().GetAuthor()); });
}

STDMETHODIMP CoVobrinProjectInterface::get_Revision(LONG* revision) {
  return Value(Document(), revision, [](CKqvVbaDoc* d) { return d->Header().GetRevision(); });
}

STDMETHODIMP CoVobrinProjectInterface::get_Created(BSTR* created) {
  return Text(Document(), created, [](CKqvVbaDoc* d) { return CString(d->Header().GetCreated()); });
}

STDMETHODIMP CoVobrinProjectInterface::get_Modified(BSTR* modified) {
  return Text(Document(), modified, [](CKqvVbaDoc* d) { return CString(d->Header().GetModified()); });
}

STDMETHODIMP CoVobrinProjectInterface::get_ModifiedAuthor(BSTR* author) {
  return Text(Document(), author, [](CKqvVbaDoc* d) { return CString(d->Header().GetModifiedAuthor()); });
}

STDMETHODIMP CoVobrinProjectInterface::MacroRecordStart(BSTR MacroName, BSTR Description, VARIANT_BOOL* result) {
  return KqvMember(IID_IVobrinProject, [&]() -> HRESULT {
    *result = VARIANT_FALSE;
    CKqvVbaDoc* doc = Document();
    if (!doc || !application_) return S_FALSE;
    // The application is told the project by its title, so a name set through put_ProjectName is
    // the one passed here.
    return KqvPutBool(result, application_->MacroRecordStart(doc->GetTitle(), KqvText(MacroName), KqvText(Description)));
  }, result);
}

STDMETHODIMP CoVobrinProjectInterface::MacroRecordEnd(SHORT) {
  return KqvMember(IID_IVobrinProject, [&]() -> HRESULT {
    // The open document is only a condition here: the call below names no project, and the SHORT
    // argument is not used.
    if (!Document() || !application_) return S_FALSE;
    application_->MacroRecordEnd();
    return S_OK;
  });
}

STDMETHODIMP CoVobrinProjectInterface::MacroRecordCancel() {
  return KqvMember(IID_IVobrinProject, [&]() -> HRESULT {
    if (!Document() || !application_) return S_FALSE;
    application_->MacroRecordCancel();
    return S_OK;
  });
}

STDMETHODIMP CoVobrinProjectInterface::MacroRun(BSTR MacroName) {
  return Command(Document(), [&](CKqvVbaDoc* d) { d->RunMacro(KqvText(MacroName)); });
}

STDMETHODIMP CoVobrinProjectInterface::Save(VARIANT_BOOL* result) {
  return KqvMember(IID_IVobrinProject, [&]() -> HRESULT {
    *result = VARIANT_FALSE;
    CKqvVbaDoc* doc = Document();
    if (!doc) return S_FALSE;
    // VARIANT_FALSE alone does not tell a save that failed from a closed project; the S_FALSE
    // returned above marks the second case.
    return KqvPutBool(result, doc->Save());
  }, result);
}

STDMETHODIMP CoVobrinProjectInterface::MacroEdit(BSTR MacroName) {
  return Command(Document(), [&](CKqvVbaDoc* d) { d->EditMacro(KqvText(MacroName)); });
}

STDMETHODIMP CoVobrinProjectInterface::MacroStep(BSTR MacroName) {
  return Command(Document(), [&](CKqvVbaDoc* d) { d->StepMacro(KqvText(MacroName)); });
}

// The document's answer is compared with S_OK itself, so S_FALSE, which SUCCEEDED would accept,
// also gives VARIANT_FALSE.
STDMETHODIMP CoVobrinProjectInterface::ExecuteLine(BSTR Line, VARIANT_BOOL* result) {
  return KqvMember(IID_IVobrinProject, [&]() -> HRESULT {
    *result = VARIANT_FALSE;
    CKqvVbaDoc* doc = Document();
    if (!doc) return S_FALSE;
    // The line's outcome: TRUE only when it was parsed and ran.
    return KqvPutBool(result, doc->ExecuteLine(KqvText(Line)) == S_OK);
  }, result);
}

STDMETHODIMP CoVobrinProjectInterface::MacroDelete(BSTR MacroName) {
  return Command(Document(), [&](CKqvVbaDoc* d) { d->DeleteMacro(KqvText(MacroName)); });
}

STDMETHODIMP CoVobrinProjectInterface::SaveAs(VARIANT_BOOL* result) {
  return KqvMember(IID_IVobrinProject, [&]() -> HRESULT {
    *result = VARIANT_FALSE;
    CKqvVbaDoc* doc = Document();
    if (!doc) return S_FALSE;
    return KqvPutBool(result, doc->SaveAs());
  }, result);
}

STDMETHODIMP CoVobrinProjectInterface::get_MacroName(LONG Index, BSTR* name) {
  // Index goes on unchanged, so the document decides where counting starts and what an index out
  // of range gives.
  return Text(Document(), name, [&](CKqvVbaDoc* d) { return d->MacroName(Index); });
}

STDMETHODIMP CoVobrinProjectInterface::get_MacroExist(BSTR MacroName, VARIANT_BOOL* exists) {
  return KqvMember(IID_IVobrinProject, [&]() -> HRESULT {
    *exists = VARIANT_FALSE;
    CKqvVbaDoc* doc = Document();
    if (!doc) return S_FALSE;
    return KqvPutBool(exists, doc->MacroExists(KqvText(MacroName)));
  }, exists);
}
