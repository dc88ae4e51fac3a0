#pragma once
// COptions: the host's wrapper of the data server's options object
// ("OleOptions", IDarvo::Options), bound to the root's data-server
// connection. Further members come with the options automation object.
//
// Owner: the root object. Threads: the host's main thread.
#include "automation/core/DarvoProxies.h"
#include "automation/core/KqvBase.h"

class CKqvDarvo;

class COptions : public CKqvBase {
 public:
  COptions();
  ~COptions() override;

  // Binds the data server's options; FALSE when the data server gives none.
  BOOL Bind(CKqvDarvo* darvo);
  void Unbind();

  // The data server's option "ShutdownLaserOffOnExit" (0 when not bound).
  SHORT GetShutdownLaserOffOnExit();
  // The data server's option "StartupDontShowLogo" (0 when not bound).
  SHORT GetStartupDontShowLogo();
  // The data server's option "StartupConfiguration" (empty when not bound).
  CString GetStartupConfiguration();

  void Initialize() override;

 private:
  CKqvProxy<IOleOptions> options_;
};
