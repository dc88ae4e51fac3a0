/*
 * Writes the lines of a recorded macro to the engine's recorder. The Record functions for calls
 * and properties build a path and a line and give them to RecordAssignment, which holds back the
 * latest line so that a following one with the same path can replace it. WriteLine and RecordLine
 * go out at once, ahead of a line still held. BeginMacro writes the head and the declarations;
 * EndMacro writes the held line and the tail, and CancelMacro drops the held line.
 */
#include "automation/core/RecorderOutput.h"

#include <cstdio>
#include <cstdlib>

#include "platform/base/SystemTime.h"

#include "automation/core/KqvMember.h"
#include "automation/core/KqvVbaRecorder.h"
#include "platform/com/OleDate.h"
#include "platform/com/Utf16.h"
#include "platform/vba/Apc.h"

BOOL CRecorderOutput::IsRecording() const {
  IApcRecorder* recorder = owner_.GetEngineRecorder();
  if (!recorder) return FALSE;
  // Preset because the call's result is not looked at: a call that writes nothing reads as not
  // recording.
  VARIANT_BOOL recording = VARIANT_FALSE;
  recorder->get_IsRecording(&recording);
  return recording != VARIANT_FALSE;
}

HRESULT CRecorderOutput::RecordLine(const char* text) {
  IApcRecorder* recorder = owner_.GetEngineRecorder();
  if (!recorder) return kNoRecording;
  const std::u16string line = yrel::com::Utf8ToUtf16(IndentLine(text));
  return recorder->RecordLine(line.c_str());
}

BOOL CRecorderOutput::RecordAssignment(const CRecorderAssignment& assignment) {
  // The held line goes out only when the new path differs or is empty. Setting one property to 1,
  // 2 and 3 in a row therefore records just the 3, and it is written when another path arrives or
  // the macro ends.
  if ((assignment.path.empty() || assignment.path != lastPath_) && !pending_.empty()) RecordLine(pending_.c_str());
  lastPath_ = assignment.path;
  pending_ = assignment.line;
  return TRUE;
}

BOOL CRecorderOutput::RecordCall(const char* root, const char* member, const char* argument) {
  if (!IsRecording()) return FALSE;
  // The path leaves out the argument, so calls of the same member in a row merge and the last
  // argument stands.
  const std::string path = std::string(root ? root : "") + "." + (member ? member : "");
  const std::string line = argument ? path + " " + argument : path;
  return RecordAssignment({path, line});
}

std::string CRecorderOutput::IndentLine(const char* text) const {
  // Indentation is added when a line is written, so a held line takes the level in force at that
  // moment.
  return std::string(static_cast<size_t>(indent_ > 0 ? indent_ : 0), '\t') + (text ? text : "");
}

void CRecorderOutput::IncreaseIndent(LONG levels) { indent_ = indent_ + levels < 0 ? 0 : indent_ + levels; }

// The level stops at 0: taking 3 from a level of 1 leaves 0.
void CRecorderOutput::DecreaseIndent(LONG levels) { indent_ = indent_ - levels < 0 ? 0 : indent_ - levels; }

BOOL CRecorderOutput::RecordDocumentCall(const char* root, const char* member, const char* argument) {
  if (!IsRecording()) return FALSE;
  // The path is the variable being set, whatever call fills it, so of several such lines in a row
  // only the last is recorded.
  const std::string path = std::string("Set ") + kRecordingDocVariable;
  const std::string line = path + " = " + (root ? root : "") + "." + (member ? member : "") + "(" +
                           (argument ? argument : "") + ")";
  return RecordAssignment({path, line});
}

BOOL CRecorderOutput::RecordProperty(const char* root, const char* property, const char* value) {
  if (!IsRecording()) return FALSE;
  const std::string path = std::string(root ? root : "") + "." + (property ? property : "");
  return RecordAssignment({path, path + " = " + (value ? value : "")});
}

BOOL CRecorderOutput::RecordUnmerged(const char* line) {
  if (!IsRecording()) return FALSE;
  // An empty path makes RecordAssignment write out the line before it, and the next line cannot
  // merge with this one either.
  return RecordAssignment({std::string(), line ? line : ""});
}

// BeginMacro declares every entry and EndMacro sets those not typed "Integer" to Nothing, so a new
// object variable needs only a row here.
const CRecorderOutput::Variable* CRecorderOutput::Variables(size_t* count) {
  static const Variable variables[] = {
      {"RecordingDoc", "DarvoRecordingDoc"},
      {"Recording", "DarvoRecording"},
      {"Track", "DarvoTrack"},
      {"Laser", "DarvoLaser"},
      {"DetectionChannel", "DarvoDetectionChannel"},
      {"IlluminationChannel", "DarvoIlluminationChannel"},
      {"DataChannel", "DarvoDataChannel"},
      {"BeamSplitter", "DarvoBeamSplitter"},
      {"Timers", "DarvoTimers"},
      {"Markers", "DarvoMarkers"},
      {"Success", "Integer"},
  };
  *count = sizeof variables / sizeof variables[0];
  return variables;
}

void CRecorderOutput::WriteLine(const char* text) {
  if (owner_.GetEngineRecorder()) RecordLine(text);
}

void CRecorderOutput::DeclareVariable(const char* name, const char* type) {
  if (!owner_.GetEngineRecorder() || !name) return;
  std::vector<std::string>& declared = owner_.DeclaredVariables();
  // The list belongs to the owner and outlasts this call; a name gets a Dim line only while it is
  // missing there.
  for (const std::string& known : declared)
    if (known == name) return;
  declared.push_back(name);
  WriteLine(("Dim " + std::string(name) + " As " + (type ? type : "")).c_str());
}

void CRecorderOutput::SetVariable(const char* name, const char* value) {
  WriteLine(("Set " + std::string(name ? name : "") + " = " + (value ? value : "")).c_str());
}

namespace {

constexpr const char* kStars = "'**************************************";

// Today's date in the user's default form, the one every date of the
// system's texts takes ("M/D/YYYY").
std::string Today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // With the time cleared, the value converted below is a whole day and carries no time of day.
  now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
  DOUBLE day = 0;
  if (!SystemTimeToVariantTime(&now, &day)) return std::string();
  return yrel::com::Utf16ToUtf8(yrel::com::DateToText(day));
}

}  // namespace

BOOL CRecorderOutput::BeginMacro(const char* description) {
  if (!owner_.GetEngineRecorder() || !IsRecording()) return FALSE;
  // EndMacro and CancelMacro each take this level back, so every successful BeginMacro must be
  // followed by exactly one of them.
  IncreaseIndent(1);
  WriteLine(kStars);
  WriteLine(("'Recorded: " + Today()).c_str());
  if (description && *description) WriteLine((std::string("'Descrption: ") + description).c_str());
  WriteLine(kStars);
  size_t count = 0;
  const Variable* variables = Variables(&count);
  for (size_t i = 0; i < count; ++i) DeclareVariable(variables[i].name, variables[i].type);
  SetVariable("Recording", (std::string(kRootName) + ".DarvoRecording").c_str());
  WriteLine(" ");
  return TRUE;
}

BOOL CRecorderOutput::EndMacro() {
  if (!owner_.GetEngineRecorder() || !IsRecording()) return FALSE;
  // The held line must go out before the variables are set to Nothing, as it may still use one of
  // them.
  RecordLine(pending_.c_str());
  WriteLine(" ");
  size_t count = 0;
  const Variable* variables = Variables(&count);
  // Nothing can be assigned to object variables only, so the Integer one is left out.
  for (size_t i = 0; i < count; ++i)
    if (std::string(variables[i].type) != "Integer") SetVariable(variables[i].name, "Nothing");
  WriteLine("'************* End ********************");
  DecreaseIndent(1);
  // Otherwise the next macro's first assignment would write this line again or merge with it.
  pending_.clear();
  lastPath_.clear();
  return TRUE;
}

void CRecorderOutput::CancelMacro() {
  pending_.clear();
  lastPath_.clear();
  DecreaseIndent(1);
}

// Builds a Basic string expression. Line breaks cannot stand inside a literal, so they become Chr
// calls joined by &: the text a"b, a line feed and c gives "a""b" & Chr(10) & "c".
std::string CRecorderOutput::FormatString(const char* text) {
  std::string joined, quoted;
  bool open = false;  // a quoted piece is being written
  auto join = [&](const std::string& piece) { joined += (joined.empty() ? "" : " & ") + piece; };
  for (const char* c = text ? text : ""; *c; ++c) {
    if (*c == '\r' || *c == '\n') {
      if (open) join("\"" + quoted + "\""), quoted.clear(), open = false;
      join(*c == '\r' ? "Chr(13)" : "Chr(10)");
      continue;
    }
    open = true;
    if (*c == '"') quoted += '"';
    quoted += *c;
  }
  // Null or empty text still gives a pair of quotes, while text ending in a line break gets no
  // empty piece after it.
  if (open || joined.empty()) join("\"" + quoted + "\"");
  return joined;
}

std::string CRecorderOutput::FormatDouble(double value) {
  // Large enough for the longest %lf result, 309 digits with sign, point and six decimals.
  char text[512];
  std::snprintf(text, sizeof text, "%lf", value);
  // The plain form is kept only if it reads back as the same value. 0.5 gives "0.500000"; 1e-7
  // would give "0.000000", so it falls to the 17-digit form, which is enough to restore any finite
  // double.
  if (std::strtod(text, nullptr) == value) return text;
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string CRecorderOutput::FormatLong(LONG value) { return std::to_string(value); }

std::string CRecorderOutput::FormatBool(BOOL value) { return value ? "TRUE" : "FALSE"; }
