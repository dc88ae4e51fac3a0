#pragma once
// The names the host's type library gives macros, handed to the macro
// engine at start-up: every enumeration constant (Kqv7VbaEnums.h), the
// coclasses a macro declares variables of ("Dim Track As DarvoTrack") with
// their default interfaces, and the root object Kqv7, whose members are
// global names after the application's own.
struct IApc;

void DefineMacroNames(IApc* engine);
