#pragma once
// CDarvoSessionApp: the data server's application object as the server
// module runs it: the session template whose documents are the session
// roots, the class factory, the hidden main frame, the message hook that
// lets the data server's dialogs see their keyboard and mouse input inside
// the host's message loop, the screen-saver switch and the posting services
// by which workers reach a session root on the main thread.
//
// Owner: the server module, one per process while it is loaded.
// Threads: InitInstance, ExitInstance and the deliveries on the main
// thread; the Post services from any thread.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"

class CDarvoSessionRoot;
class CDarvoTemplateServer;
class CMainFrame;
class CMultiDocTemplate;
typedef struct HHOOK__* HHOOK;


class CDarvoSessionApp : public CDarvoApp {
 public:
  CDarvoSessionApp();
  ~CDarvoSessionApp() override;

  static CDarvoSessionApp* Current();

  // Template, class factory, main frame, screen saver off, hook. FALSE when
  // a part cannot be made (the parts made are taken down again).
  BOOL InitInstance() override;
  int ExitInstance() override;
  CMainFrame* GetMainFrameObject() const { return m_pMainFrame; }
  BOOL IsStarted() const { return m_pTemplateServer != nullptr; }

  CDarvoTemplateServer* GetTemplateServer() const { return m_pTemplateServer; }
  CMultiDocTemplate* GetSessionTemplate() const { return m_pSessionTemplate; }
  // TRUE while the root is one of the session template's documents.
  BOOL IsSessionRoot(const CDarvoSessionRoot* root) const;
  // The client's window for the owners of dialogs; 0 when it is not one.
  void SetParentWindow(HWND window);

  // Posting services; FALSE (nothing allocated) without a main frame.
  BOOL PostScanEndNotice(CDarvoSessionRoot* root, LONG value);
  // Takes one pending scan-end notice out of the queue and delivers it.
  void PumpScanEndNotice();
  BOOL PostPropertyEvent(CDarvoSessionRoot* root, LONG event, const char* name, LONG property,
                         const VARIANT* parameter);
  BOOL PostJobProgressNotice(CDarvoSessionRoot* root);
  // A job changed the records of that image database: its open windows
  // of every session show them anew.
  BOOL PostDatabaseChanged(const char* path);
  // Main thread: to the root when it is still a session root, else dropped.
  void DeliverScanEndNotice(CDarvoSessionRoot* root, LONG value);
  void DeliverPropertyEvent(PropertyEventRecord* record, CDarvoSessionRoot* root);
  void DeliverRootNotification(void* root, LONG code) override {
    DeliverScanEndNotice(static_cast<CDarvoSessionRoot*>(root), code);
  }
  void DeliverPropertyEvent(PropertyEventRecord* record, void* root) override {
    DeliverPropertyEvent(record, static_cast<CDarvoSessionRoot*>(root));
  }
  void DeliverJobProgressNotice(CDarvoSessionRoot* root);
  void DeliverDatabaseChanged(const char* path);
  // Delivers the held scan-end notices, in posting order, whose scans
  // have stopped or which have waited their longest.
  void DeliverHeldScanEndNotices();

  // The hook procedure (exposed for tests).
  static LRESULT CALLBACK HookMessageRetrieval(int code, WPARAM wParam, LPARAM lParam);

 private:
  void TakeDown();

  CMultiDocTemplate* m_pSessionTemplate = nullptr;  // owned by the framework's template list
  CDarvoTemplateServer* m_pTemplateServer = nullptr;
  CMainFrame* m_pMainFrame = nullptr;
  BOOL m_savedScreenSaver = TRUE;
  HHOOK m_hook = nullptr;
  // Scan-end notices that arrived while their scan still ran, with the
  // tick they arrived at.
  struct HeldScanEnd {
    CDarvoSessionRoot* root;
    LONG value;
    DWORD since;
  };
  std::vector<HeldScanEnd> m_heldScanEnds;
};

