#pragma once
// CRecorderOutput: the line writer of the macro recorder. While a macro is
// recorded, the automation objects hand it the lines of the calls that
// change something; it indents them and collapses repeated assignments of
// one property into the last one: each line waits as the pending line until
// the next recorded call (or the end of the macro) and is written only when
// the next one assigns another path (an empty path is never merged). It
// writes the header (comments, the object variables' declarations, the
// current recording) and the footer (the last pending line, the variables'
// release) of a recorded macro.
//
// Values in recorded lines are written by the one formatter here, so every
// line replays the call it records: texts in double quotes with embedded
// quotes doubled, doubles as "%lf" where that text reads back as the same
// double and with 17 significant digits otherwise.
//
// Owner: the recorder base (CKqvVbaRecorder). Threads: the host's main thread.
#include <string>

#include "platform/base/WinTypes.h"

class CKqvVbaRecorder;

// One recorded assignment: the property path (variable, point, property;
// empty for a line that is never merged) and the whole line.
// The variable of recording-document lines and the root's name in lines.
inline constexpr const char* kRecordingDocVariable = "RecordingDoc";
inline constexpr const char* kRootName = "Kqv7";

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
  // "Set RecordingDoc = root.member(argument)" ("()" without an argument);
  // all such lines share one path. FALSE while not recording.
  BOOL RecordDocumentCall(const char* root, const char* member, const char* argument);
  // "root.property = value"; FALSE while not recording.
  BOOL RecordProperty(const char* root, const char* property, const char* value);
  // A line that is never merged (empty path); FALSE while not recording.
  BOOL RecordUnmerged(const char* line);

  // The header and the footer of a recorded macro; FALSE and nothing
  // written unless an engine recorder records.
  BOOL BeginMacro(const char* description);
  BOOL EndMacro();
  // A cancelled recording: no footer; the pending line and the last path
  // are dropped and the indentation goes back one level.
  void CancelMacro();
  // "Dim name As type" once per recording (a name compared byte for byte).
  void DeclareVariable(const char* name, const char* type);
  // "Set name = value".
  void SetVariable(const char* name, const char* value);

  // The recorder's name of the options object in recorded lines ("Options").
  static const char* GetOptionsObjectName() { return "Options"; }

  // The formatter of recorded values. A text is quoted with its quotes
  // doubled; its carriage returns and line feeds stand outside the quotes
  // as Chr(13) and Chr(10), joined with " & ", so the line stays one line.
  static std::string FormatString(const char* text);
  static std::string FormatDouble(double value);
  static std::string FormatLong(LONG value);
  static std::string FormatBool(BOOL value);

  std::string IndentLine(const char* text) const;
  // The variables of recorded macros with their declared types, in header order.
  struct Variable {
    const char* name;
    const char* type;
  };
  static const Variable* Variables(size_t* count);
  void IncreaseIndent(LONG levels);
  void DecreaseIndent(LONG levels);
  LONG GetIndent() const { return indent_; }
  const std::string& GetPendingLine() const { return pending_; }

 private:
  // Writes a header or footer line while an engine recorder exists.
  void WriteLine(const char* text);

  CKqvVbaRecorder& owner_;
  LONG indent_ = 0;
  std::string lastPath_;
  std::string pending_;
};
