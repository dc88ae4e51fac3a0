#include "configtool/dialogs/frmAbout.h"

#include <cstdlib>
#include <filesystem>

#include "configtool/tools/Tools.h"
#include "platform/base/PathLayer.h"
#include "platform/win/MessageBox.h"

namespace yrel::setarn {

frmAbout::frmAbout(const std::string& applicationTitle, ProgramVersion version, Launcher launcher)
    : ModalDialog("About " + applicationTitle), launcher_(launcher ? std::move(launcher) : Launcher(StartProgram)) {
  Add<forms::Label>("picIcon").SetShowsIcon().SetSpan(1, 2);
  Add<forms::Label>("lblTitle").SetCaption("YREL Configuration Tool");
  Add<forms::Label>("lblVersion")
      .SetCaption("Version " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                  std::to_string(version.revision) + "          Distributed Version : 2");
  Add<forms::Label>("lblDescription")
      .SetCaption("Gorm Kvist Pelm GmbH 2026. Configures the KQV 770 / KALTOR / FCS system databases of "
                  "release 3.0 or later.");
  Add<forms::Label>("lblDisclaimer").SetVisible(false);
  Add<forms::CommandButton>("OK").OnClick([this] { Close(); });
  Add<forms::CommandButton>("&System Info...").OnClick([this] { StartSystemInfo(); });
  for (const char* button : {"OK", "&System Info..."}) Get<forms::CommandButton>(button).SetCaption(button);
  // The texts across the window, the description on lines enough for all of it.
  SetColumns(4, 120);
  for (const char* text : {"lblTitle", "lblVersion", "lblDisclaimer"})
    Get<forms::Label>(text).SetNewRow().SetSpan(forms::Control::kWholeRow);
  Get<forms::Label>("lblDescription").SetSpan(forms::Control::kWholeRow, 3);
  Get<forms::CommandButton>("OK").SetNewRow();
}

bool frmAbout::StartProgram(const std::string& path) {
  if (path.empty()) return false;
  std::string quoted = "'";
  for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  return std::system((quoted + " >/dev/null 2>&1 &").c_str()) == 0;
}

void frmAbout::StartSystemInfo() {
  std::string program =
      Tools::GetMachineRegistryString("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH");
  if (program.empty()) {
    const std::string folder =
        Tools::GetMachineRegistryString("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO");
    std::string candidate;
    std::error_code error;
    if (!folder.empty() && platform::ToPosixPath((folder + "\\MSINFO32.EXE").c_str(), candidate) &&
        std::filesystem::is_regular_file(candidate, error))
      program = folder + "\\MSINFO32.EXE";
  }
  std::string posix;
  if (!program.empty() && platform::ToPosixPath(program.c_str(), posix) && launcher_(posix)) return;
  MessageBoxA(nullptr, "System Information Is Unavailable At This Time", Caption().c_str(), MB_OK);
}

}  // namespace yrel::setarn
