#pragma once
// The hardware server's application side: its hidden main frame (the
// window every thread of the server posts to), the open documents, the
// delivery of hardware events to them and the frame's commands (boot dummy,
// boot hardware, set the system database, about box).
//
// Main window thread only, except where said. The main frame is made by
// the first document and destroyed when the server module goes.
#include <memory>
#include <string>

#include "hardware/core/ServerWindow.h"

namespace yrel::hardware {

class CKetraDoc;

// Command and resource numbers of the server's windows.
enum KetraCommand : UINT {
  kCommandSetSystemDb = 32771,
  kCommandBootDummy = 32772,
  kCommandBootHw = 32774,
  kCommandSpectra = 32775,
  kCommandAbout = 57664,
  kCommandFileNew = 57600,
  kCommandFileOpen = 57601,
  kCommandRecentFile = 57616,
  kCommandExit = 57665,
};
constexpr UINT kFrameResource = 128;  // menu, accelerators and title of the frames
constexpr UINT kAboutDialog = 100;
constexpr UINT kAboutVersionText = 1000;
constexpr UINT kBootProgressDialog = 133;
constexpr UINT kBootProgressBar = 1004;
constexpr UINT kBootProgressStep = 1005;

class KetraApplication {
 public:
  // Creates the hidden main frame when it does not exist; false when it
  // cannot be made.
  static bool Start();
  // Destroys the main frame.
  static void End();

  // An opening document gets its child frame and view in the main frame,
  // hidden (the documents are made by automation clients); a closing one
  // takes them with it.
  static void AddDocument(CKetraDoc* document);
  static void RemoveDocument(CKetraDoc* document);
  // The window side of an open document, null when it has none.
  static class CKetraFrameDoc* WindowDocument(CKetraDoc* document);
  // Called by a window side that ends (with its last view or its frame).
  static void WindowDocumentGone(CKetraFrameDoc* window);
  // Hands the event to every open document (a document closed by an
  // earlier one's step is skipped), then frees it.
  static void DeliverEvent(std::unique_ptr<HardwareEventRecord> record);
  // The commands of the document menu, run for the first open document;
  // its views are updated after a boot.
  static void RunCommand(UINT command);
  // "Set System DB": lets the user choose the configuration database and
  // stores its path in the registry.
  static void SetSystemDatabase();
  // The about box: "Ketra Version " and the module's file version.
  static void ShowAbout();
  // The module's file version ("\StringFileInfo\040904b0\FileVersion"),
  // empty without a version block.
  static std::string VersionText();
  // The main frame's window, null when there is none.
  static HWND MainWindow();
  static void FrameDestroyed(class CMainFrame* frame);
};

}  // namespace yrel::hardware
