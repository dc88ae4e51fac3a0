#pragma once
// The run window of a macro: a hidden pop-up of the class "MacroRunWindow"
// titled with the macro's full name. It posts itself a timer message when
// it is made, and when the message loop dispatches it (never inside the
// caller's call) runs the macro in its project, posts the event
// eEventMacroStopped (1000) and destroys itself. A project closed before
// then runs nothing.
//
// Threads: the host's main thread.
class CKqvVbaDoc;

// FALSE when the window cannot be made.
int ScheduleMacroRun(CKqvVbaDoc* document, const char* fullName);
