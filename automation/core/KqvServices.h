#pragma once
// CKqvServices: what the host's lower folders (core, hardware, data, tools)
// ask of the application object above them. The application object
// implements it and makes itself known through the module state
// (KqvModuleState.h); every call against the folders' link order goes
// through this one interface.
//
// Owner: the application object. Threads: the host's main thread, except
// where a member says otherwise.
#include "platform/base/WinTypes.h"
#include "platform/com/Variant.h"

class CEventRoute;
class CRecorderOutput;

class CProgramOptions;

class CKqvServices {
 public:
  // The user interface's window (SetParentWindowHandle) or null.
  virtual HWND GetParentWindowHandle() const = 0;
  // The window that owns the host's message boxes (may be null).
  virtual HWND GetMessageOwner() const = 0;
  // Switches the application's modeless windows (the macro engine's) off or on.
  virtual void EnableModeless(BOOL) {}
  // The host's modal message box (text, MB_ style); the button that closed it.
  virtual int ShowHostMessageBox(const char* text, UINT style) = 0;
  // A non-modal information window with the text (it deletes itself).
  virtual void ShowInformationWindow(const char* text) = 0;
  // The program options' setting that gates the information windows.
  virtual LONG GetInformationWindowSetting() const = 0;

  // Events: the route of the host's listeners, and posting one event into
  // the delivery (FALSE when it was dropped). Posting may come from any thread.
  virtual CEventRoute& GetEventRoute() = 0;
  virtual BOOL PostEvent(LONG event, const VARIANT& parameter) = 0;
  virtual BOOL PostPropertyEvent(LONG event, const char* objectName, LONG property, const VARIANT& parameter) = 0;
  // A new event handler object for a server (one reference), or null.
  virtual IDispatch* CreateEventHandler() = 0;
  // The application's event delivery flag.
  virtual void SetEventDeliveryEnabled(BOOL enabled) = 0;
  virtual BOOL IsEventDeliveryEnabled() const = 0;

  virtual CRecorderOutput* GetRecorderOutput() = 0;
  // The host's own program options (none while they are not made).
  virtual CProgramOptions* GetProgramOptions() const { return nullptr; }

  // The boot-progress window of the tool functions for a boot mode, and its end.
  virtual void ShowBootProgress(SHORT bootMode) = 0;
  virtual void HideBootProgress() = 0;

  // Facts and states of the root object the lower folders need.
  virtual BOOL IsLaserScanningSystem() const = 0;
  virtual BOOL IsDataServerScanning() = 0;
  // The number of tracks of the root's current recording (0 when none).
  virtual LONG GetCurrentTrackCount() = 0;
  // After the hardware took changed values: the tool functions bring the
  // current recording's tracks up to date with the hardware and the laser
  // dialog, when open, redraws its values.
  virtual void UpdateTracksAndLaserDialog() {}

  // A scan start's steps of the tool functions: the current recording's
  // tracks checked against the hardware, the beam path switched for
  // scanning, and afterwards the scan controller's collected messages shown.
  // FALSE stops the start.
  virtual BOOL CheckTracksBeforeScan() { return FALSE; }
  virtual BOOL ApplyScanBeampath() { return FALSE; }
  virtual BOOL ShowScanMessages() { return FALSE; }
  // The log-out's end of the macro session: a recording in progress
  // cancelled, the macro editor hidden, the tool windows closed.
  virtual void EndMacroSession() {}

 protected:
  ~CKqvServices() = default;
};
