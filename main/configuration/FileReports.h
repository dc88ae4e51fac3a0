#pragma once
// The configuration files' whole-file copies and their reports to the user:
// the file error report (string 115 for reading, 114 for writing, with the
// text of a known storage error) and the system error box.
// Threads: the main thread (the boxes go through the UI service).
#include "platform/com/Storage.h"

void ReportFileError(bool write, const char* name, HRESULT hr);
// The text followed by the system's message for the thread's last error.
void ShowSystemError(const char* text);

// Copies the whole file into the stream at its position.
HRESULT ReadFileToStream(IStream* stream, const char* path);
// Writes the whole stream to a new file beside the path and renames it over
// the path, so a failed write keeps the old file as it was.
HRESULT WriteStreamToFile(const char* path, IStream* stream);
