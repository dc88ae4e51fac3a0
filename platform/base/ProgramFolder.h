#pragma once
// The program folder: the folder that holds "bin", "GUIDED", "DyeDatabase" and
// "TEMP". It is $YREL_HOME when that is set, else $XDG_DATA_HOME/yrel, else
// ~/.local/share/yrel. It is created on first use and fixed for the life of
// the process. The Windows drive "C:\" names this folder (see PathLayer.h).
#include <string>

namespace yrel::platform {

// The absolute POSIX path of the program folder, without a trailing slash and
// with symbolic links resolved.
const std::string& ProgramFolder();

}  // namespace yrel::platform
