#pragma once
// CRecorderOutput: the line writer of the macro recorder. While a macro is
// recorded, the automation objects hand it the lines of the calls that
// change something; it indents them and collapses repeated assignments of
// one property into the last one: each line waits as the pending line until
// the next recorded call (or the end of the macro) and is written only when
// the next one assigns another path (an empty path is never merged).
//
// Owner: the recorder base (CKqvVbaRecorder). Threads: the host's main thread.
#include <string>

#include "platform/base/WinTypes.h"

class CKqvVbaRecorder;

// One recorded assignment: the property path (variable, point, property;
// empty for a line that is never merged) and the whole line.
struct CRecorderAssignment {
  std::string path;
  std::string line;
};

class CRecorderOutput {
 public:
  explicit CRecorderOutput(CKqvVbaRecorder& owner) : owner_(owner) {}

  // FALSE without an engine recorder; else the engine recorder's answer.
  BOOL IsRecording() const;
  // Writes one line at once (indented); kNoRecording without an engine
  // recorder, else the engine recorder's result.
  HRESULT RecordLine(const char* text);
  // The pending-line rule; always TRUE.
  BOOL RecordAssignment(const CRecorderAssignment& assignment);
  // A recorded method call "root.member argument" (no argument: no space);
  // FALSE while not recording, and nothing is recorded.
  BOOL RecordCall(const char* root, const char* member, const char* argument);

  std::string IndentLine(const char* text) const;
  void IncreaseIndent(LONG levels);
  void DecreaseIndent(LONG levels);
  LONG GetIndent() const { return indent_; }
  const std::string& GetPendingLine() const { return pending_; }

 private:
  CKqvVbaRecorder& owner_;
  LONG indent_ = 0;
  std::string lastPath_;
  std::string pending_;
};
