#include "hardware/core/KetraApp.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "hardware/core/ChildFrame.h"
#include "hardware/core/KetraDocument.h"
#include "hardware/core/KetraFrameDoc.h"
#include "hardware/core/KetraView.h"
#include "hardware/core/MainFrame.h"
#include "hardware/core/RegistrySettings.h"
#include "platform/afx/OleControlSite.h"
#include "platform/base/Module.h"
#include "platform/base/VersionInfo.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"

namespace yrel::hardware {
namespace {

CMainFrame* g_frame = nullptr;
// Never destroyed: window sides may close from the process's exit handlers,
// after this library's own statics are gone.
std::vector<CKetraDoc*>& g_documents = *new std::vector<CKetraDoc*>;
// Documents are made and closed on the threads of their clients (a status
// window polls on its own connection) while events go out on the main thread.
std::mutex& g_documentsLock = *new std::mutex;
std::vector<CKetraFrameDoc*>& g_windows = *new std::vector<CKetraFrameDoc*>;

// The child frame and view of a document, hidden; null when the frame
// cannot be made (the window side is gone with it then).
CKetraFrameDoc* OpenWindow(CKetraDoc* document) {
  if (!g_frame) return nullptr;
  auto* window = new CKetraFrameDoc(document);
  g_windows.push_back(window);
  auto* frame = new CChildFrame;
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CKetraView);
  context.m_pCurrentDoc = window;
  if (!frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW, g_frame, &context)) {
    if (!frame->m_hWnd) delete frame;  // a frame with a window deletes itself
    if (KetraApplication::WindowDocument(document)) delete window;
    return nullptr;
  }
  frame->InitialUpdateFrame(window, FALSE);
  return window;
}

bool IsOpen(CKetraDoc* document) {
  std::lock_guard<std::mutex> guard(g_documentsLock);
  return std::find(g_documents.begin(), g_documents.end(), document) != g_documents.end();
}

void UpdateMenu() {
  if (g_frame) g_frame->ShowDocumentMenu(!g_documents.empty());
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    char text[128] = {};
    GetDlgItemTextA(dialog, kAboutVersionText, text, sizeof(text));
    SetDlgItemTextA(dialog, kAboutVersionText, (std::string(text) + KetraApplication::VersionText()).c_str());
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

bool KetraApplication::Start() {
  if (g_frame) return true;
  // The laser warning's rows are controls created by class identifier.
  AfxEnableControlContainer();
  auto* frame = new CMainFrame();
  if (!frame->CreateHidden()) {
    delete frame;
    return false;
  }
  g_frame = frame;
  UpdateMenu();
  return true;
}

void KetraApplication::End() {
  if (g_frame) g_frame->DestroyWindow();  // deletes the frame
  g_frame = nullptr;
}

void KetraApplication::FrameDestroyed(CMainFrame* frame) {
  if (g_frame == frame) g_frame = nullptr;
}

HWND KetraApplication::MainWindow() { return g_frame ? g_frame->GetSafeHwnd() : nullptr; }

void KetraApplication::AddDocument(CKetraDoc* document) {
  {
    std::lock_guard<std::mutex> guard(g_documentsLock);
    g_documents.push_back(document);
  }
  OpenWindow(document);
  UpdateMenu();
}

void KetraApplication::RemoveDocument(CKetraDoc* document) {
  {
    std::lock_guard<std::mutex> guard(g_documentsLock);
    g_documents.erase(std::remove(g_documents.begin(), g_documents.end(), document), g_documents.end());
  }
  if (CKetraFrameDoc* window = WindowDocument(document)) {
    window->ServerDocumentClosed();
    window->OnCloseDocument();  // destroys its frame and itself
  }
  UpdateMenu();
}

CKetraFrameDoc* KetraApplication::WindowDocument(CKetraDoc* document) {
  for (CKetraFrameDoc* window : g_windows)
    if (window->ServerDocument() == document) return window;
  return nullptr;
}

void KetraApplication::WindowDocumentGone(CKetraFrameDoc* window) { std::erase(g_windows, window); }

void KetraApplication::DeliverEvent(std::unique_ptr<HardwareEventRecord> record) {
  if (!record) return;
  // A document's step may close documents (a boot abort shuts the system
  // down): each one is looked up again before it is given the event.
  std::vector<CKetraDoc*> documents;
  {
    std::lock_guard<std::mutex> guard(g_documentsLock);
    documents = g_documents;
  }
  for (CKetraDoc* document : documents)
    if (IsOpen(document)) document->OnHardwareEvent(*record);
}

void KetraApplication::RunCommand(UINT command) {
  if (g_documents.empty()) return;
  VARIANT_BOOL result = VARIANT_FALSE;
  CKetraDoc* document = g_documents.front();
  if (command == kCommandBootDummy) document->bBootAll(2, &result);
  if (command == kCommandBootHw) document->bBootAll(1, &result);
  // The boot may have closed documents: the window side is looked up again.
  if (CKetraFrameDoc* window = WindowDocument(document)) window->UpdateAllViews(nullptr);
}

void KetraApplication::SetSystemDatabase() {
  CHardwareSystem* system = CKetraDoc::EnsureSystem();
  if (!system) return;
  const std::string chosen = system->ChooseDatabaseFile(CKetraDoc::RegistryDatabasePath());
  if (chosen.empty()) return;
  if (!CRegistrySettings(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS).WriteString("Ketra\\Database", "Path", chosen))
    MessageBoxA(nullptr, "Registry Error!", "Ketra", MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
}

std::string KetraApplication::VersionText() {
  const std::string file = yrel::platform::ModuleFilePath(YREL_THIS_MODULE());
  if (file.empty()) return {};
  const char* path = file.c_str();
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (size == 0) return {};
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(path, handle, size, block.data())) return {};
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\FileVersion", &value, &length) || !value)
    return {};
  return std::string(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), length));
}

void KetraApplication::ShowAbout() {
  DialogBoxParamA(YREL_THIS_MODULE(), MAKEINTRESOURCE(kAboutDialog), MainWindow(), AboutProc, 0);
}

}  // namespace yrel::hardware
