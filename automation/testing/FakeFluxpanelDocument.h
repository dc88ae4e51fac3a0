#pragma once
// FakeFluxpanelDocument: a stand-in for the FCS method-development
// interface's document ("FLUXPANEL.DOCUMENT") with a log of every call. It
// follows what the host relies on: the pages answer TRUE while it holds a
// root object and FALSE otherwise; SetKqvObject takes the data server's
// document from the root (IKqv::ExternalDarvoObject) and answers FALSE
// without one, and with null lets go of everything; the event handler is
// held with one reference; events reach it only while it holds a root;
// GetVersion reads its module's version block.
//
// Registered for tests as a class (RegisterDocumentClass, with the ProgID's keys)
// or as the running object (RegisterRunning). Owner: the references held;
// Last() is the last one made. Threads: the host's main thread.
#include <string>
#include <vector>

#include "interfaces/fcsmethodui/IFluxpanelDocument.h"
#include "platform/atl/AtlBase.h"

namespace kqv::testing {

class FakeFluxpanelDocument : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<IFluxpanelDocument> {
 public:
  BEGIN_COM_MAP(FakeFluxpanelDocument)
  COM_INTERFACE_ENTRY(IFluxpanelDocument)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  ~FakeFluxpanelDocument();
  YREL_DISP_OVERRIDES(IFLUXPANELDOCUMENT_MEMBERS)

  // The class factory and "FLUXPANEL.DOCUMENT\CLSID" in the registry.
  static HRESULT RegisterDocumentClass(DWORD* cookie);
  static void RevokeDocumentClass(DWORD cookie);
  // A new document registered as the running object of the class.
  static HRESULT RegisterRunning(FakeFluxpanelDocument** made, DWORD* cookie);
  static FakeFluxpanelDocument* Last();

  std::vector<std::string> Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  IDispatch* Root() const { return root_; }
  IDispatch* Darvo() const { return darvo_; }
  IDispatch* Handler() const { return handler_; }
  // Make the next event forward fail.
  bool failEvents = false;

 private:
  HRESULT Page(const char* name, SHORT* result);
  void Log(std::string call) { calls_.push_back(std::move(call)); }
  void LetGo();

  std::vector<std::string> calls_;
  IDispatch* root_ = nullptr;
  IDispatch* darvo_ = nullptr;
  IDispatch* handler_ = nullptr;
};

}  // namespace kqv::testing
