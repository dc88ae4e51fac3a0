#pragma once
// What the data server's main frame asks of the session it serves. The
// frame keeps three references (see CMainFrame::AttachSession): the session
// commands (ISessionCommands: the menu and toolbar commands and the states
// that decide whether they are available), the user options and the session
// root's own services (IMainFrameSession: closing, the window list, the
// options and spectra dialogs, the recent files).
//
// Implemented by the session root and its command wrapper; the frame holds
// plain pointers that the session clears before it ends. Main thread only.
#include <string>

#include "platform/base/WinTypes.h"

class CCmdUI;

// The session states the frame's command table asks about.
enum class SessionCommandState {
  kCanSave,
  kCanExport,
  kCanDuplicate,
  kCanWriteBrightnessContrast,
  kBrightnessContrastWindow,
  kAnimationWindow,
  kPaletteWindow,
  kFullScreen,
  kImageWindowExists,
  kCopyWindowContents,
  kCopyFullResolution,
  kPasteBitmap,
};

class ISessionCommands {
 public:
  // Runs a session command of the frame's table; TRUE when it did its work.
  virtual BOOL RunSessionCommand(UINT id) = 0;
  virtual BOOL IsInState(SessionCommandState state) = 0;
  // The options or the spectra database were edited: windows follow them.
  virtual void OnSettingsEdited() = 0;

 protected:
  ~ISessionCommands() = default;
};

class IMainFrameSession {
 public:
  // Each closes its windows; FALSE keeps the frame open (a cancelled save question).
  virtual BOOL CloseAllDatabaseWindows() = 0;
  virtual BOOL CloseAllImageWindows(BOOL ask) = 0;
  // The frame of the n-th image window from the top (n from 1) and its
  // title; null when there are fewer.
  virtual HWND GetImageWindowFrame(int n, std::string* title) = 0;
  virtual void RunOptionsDialog() = 0;
  virtual void RunSpectraDatabaseDialog() = 0;
  // Commands 3169-3173 and 3174-3178.
  virtual BOOL OpenRecentFile(UINT command) = 0;
  virtual void UpdateRecentFileCommand(CCmdUI* ui) = 0;

 protected:
  ~IMainFrameSession() = default;
};
