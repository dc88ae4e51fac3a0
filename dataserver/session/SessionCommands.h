#pragma once
// CSessionCommands: the session root's command interface as the main frame
// sees it: each menu and toolbar command of the frame's table runs the
// session's operation behind it (the IDarvo member of the same work, on the
// current image window), and the states the table asks about are read from
// the session.
//
// Owner: the session root (one per root, made at its creation). Main thread.
#include "dataserver/session/MainFrameSession.h"

class CDarvoSessionRoot;

class CSessionCommands final : public ISessionCommands {
 public:
  explicit CSessionCommands(CDarvoSessionRoot& root) : m_root(root) {}

  BOOL RunSessionCommand(UINT id) override;
  BOOL IsInState(SessionCommandState state) override;
  void OnSettingsEdited() override;

 private:
  CDarvoSessionRoot& m_root;
};
