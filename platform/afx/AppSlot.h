#pragma once
// The process's application slot as a library's application uses it: a
// library loaded into a program that has an application already keeps the
// program's one current (AfxGetApp), however its own was constructed.
//
// Threads: the main thread, at the library's start and end.
class CWinApp;

// Makes app the process's application again (null clears the slot).
void AfxRestoreApp(CWinApp* app);
