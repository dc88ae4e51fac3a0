#pragma once
// The About window: title, version and description; "OK" closes it and
// "&System Info..." starts the system information program named in the
// registry, or says that it is unavailable.
#include <functional>
#include <string>

#include "configtool/forms/ModalDialog.h"

namespace yrel::setarn {

struct ProgramVersion {
  int major = 0, minor = 0, revision = 0;
};

class frmAbout final : public forms::ModalDialog {
 public:
  // Starts a program by its POSIX path; false when it cannot.
  using Launcher = std::function<bool(const std::string& path)>;
  frmAbout(const std::string& applicationTitle, ProgramVersion version, Launcher launcher = {});
  // The default launcher: the program runs on its own, the call returns at once.
  static bool StartProgram(const std::string& path);

 protected:
  std::vector<std::string> Buttons() const override { return {"OK", "&System Info..."}; }

 private:
  void StartSystemInfo();
  Launcher launcher_;
};

}  // namespace yrel::setarn
