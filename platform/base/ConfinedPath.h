#pragma once
// Names that come from files, databases or clients are opened only inside the
// folder they belong to. A name is refused (ERROR_INVALID_NAME) when it is
// empty, holds a NUL, is absolute ("\x", "/x"), carries a drive ("C:x") or a
// network or device prefix, holds ":" (no alternate streams), a ".." (or any
// name of dots only) or a reserved device name (CON, PRN, AUX, NUL, COM1-9,
// LPT1-9, with or without an extension); and (ERROR_ACCESS_DENIED) when it
// resolves outside the folder through a symbolic link. Sub-folders are fine:
// "bin\PH1.POS" inside the program folder.
//
// A link swapped in between the check and the open is not caught: the check
// guards against names, not against a hostile local user.
#include <string>
#include <string_view>

namespace yrel::platform {

// On success posix receives the POSIX path of name inside folder (the folder
// in any form PathLayer.h accepts), resolved case-insensitively.
bool ConfinePath(const char* folder, std::string_view name, std::string& posix);

}  // namespace yrel::platform
