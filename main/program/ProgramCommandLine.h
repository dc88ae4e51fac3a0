#pragma once
// The main program's command line: split into tokens at blanks (a token in
// double quotes may hold blanks; a quote inside a token is an ordinary
// character), the registration and developer switches found and removed, the
// configuration name taken and the rest joined into the root's command line.
#include "dataserver/foundation/OwningArray.h"

// Splits the line (the process's own when null) into tokens and drops token 0,
// the program's path; false when memory runs out (the list as far as built).
bool ParseCommandLine(CSmallStringArray& tokens, const char* line = nullptr);
// Removes the first token equal to the text without regard to case.
bool FindAndRemoveSwitch(CSmallStringArray& tokens, const char* text);
// Moves the first token that begins with neither '-' nor '/' into out.
bool TakeFirstPlainArgument(CSmallString& out, CSmallStringArray& tokens);
// The tokens joined with one blank between them.
bool JoinArguments(CSmallString& out, const CSmallStringArray& tokens);
