#pragma once
// CCorvistoApp: the FCS display server's application object. Started on the
// thread of the first client call (the library's main thread), it makes the
// root template (its documents are the roots "Corvisto.Document" hands out),
// the class factory bound to it and the hidden main frame through which
// workers reach the main thread: boxes (1028, the worker waits), texts
// (1026), root notifications (1027) and property events (1029). A 1027 or
// 1029 for a root that is gone is dropped and its record freed.
//
// The cross-thread boxes and posts are the data server's application base
// (CDarvoApp); the hidden frame is its CServerMainFrame.
//
// Owner: the server module (or a test), one per library while it is loaded.
// It is the process's framework application only while no other is.
// Threads: InitInstance, ExitInstance and the deliveries on the main
// thread; the posts and DoMessageBox from any thread.
#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/CorvistoResource.h"
#include "platform/afx/OleTemplateServer.h"
#include "platform/com/Variant.h"

class CMultiDocTemplate;
class CRuntimeClass;
class CServerMainFrame;

// What the main frame's deliveries call on a root (the root implements it).
class IFcsRootMessages {
 public:
  virtual ~IFcsRootMessages() = default;
  // 1027: the end of a measurement with its code.
  virtual void OnRootNotification(LONG code) = 0;
  // 1029: a property event of the hardware server, on the main thread.
  virtual void OnPostedPropertyEvent(LONG event, const char* objectName, LONG property, const VARIANT& parameter) = 0;
};

// The class factory of "Corvisto.Document": each instance is a new root of
// the root template.
class CCorvistoTemplateServer : public COleTemplateServer {
 public:
  CCmdTarget* OnCreateObject() override;
};

inline constexpr UINT kCorvistoRootTemplate = 5002;
inline constexpr UINT kCorvistoMainFrame = 5001;

class CCorvistoApp : public CDarvoApp {
 public:
  // rootClass: the runtime class of the roots (a CDocument that is also an
  // IFcsRootMessages).
  explicit CCorvistoApp(CRuntimeClass* rootClass);
  ~CCorvistoApp() override;
  // The library's application (null before it is made and after it goes).
  static CCorvistoApp* Get();

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL IsStarted() const { return m_templateServer != nullptr; }

  CCorvistoTemplateServer* GetTemplateServer() const { return m_templateServer; }
  CMultiDocTemplate* GetRootTemplate() const { return m_rootTemplate; }
  CServerMainFrame* GetMainFrameObject() const { return m_frame; }
  // TRUE while the root is one of the root template's documents.
  BOOL IsRoot(const void* root) const;
  // A root ends: with the last one the clients' host window is forgotten,
  // so a later client's windows are never owned by a window long gone.
  void OnRootEnded(const void* root);

  // The host window for the owners of boxes and dialogs: stored when it is
  // a window, else 0.
  void SetParentWindowHandle(HWND window) { SetHostMainWindow(window && IsWindow(window) ? window : nullptr); }
  HWND GetParentWindowHandle() const { return GetHostMainWindow(); }
  // The owner of a new box or dialog (GetActivationTarget).
  HWND GetActivePopupWindow() const { return GetActivationTarget(); }

  // Heap text shown later with OK; lost (freed) without a main frame.
  void PostTextMessageBox(char* text);

  // Every box of the library: the message dialog on the module's template,
  // on the main thread (DoMessageBox and the hidden frame's 1028 call it).
  int ShowMessageBoxHere(LPCSTR text, UINT type) override;
  // A worker's report waits for its box, whatever the buttons; a text that
  // cannot be built answers 0.
  bool WorkersWaitForEveryBox() const override { return true; }
  bool UnbuiltTextAnswersZero() const override { return true; }
  // The library's own "System is low on memory." (0x03007005).
  DWORD LowOnMemoryCode() const override { return kCategorySystemResources | IDS_FCS_LOW_ON_MEMORY; }

  void DeliverRootNotification(void* root, LONG code) override;
  void DeliverPropertyEvent(PropertyEventRecord* record, void* root) override;

 private:
  void TakeDown();
  IFcsRootMessages* RootOf(void* root) const;

  CRuntimeClass* m_rootClass;
  CCorvistoTemplateServer* m_templateServer = nullptr;
  CMultiDocTemplate* m_rootTemplate = nullptr;  // owned by the framework's template list
  CServerMainFrame* m_frame = nullptr;          // deletes itself with its window
};
