#include "automation/core/RecorderOutput.h"

#include "automation/core/KqvMember.h"
#include "automation/core/KqvVbaRecorder.h"
#include "platform/com/Utf16.h"
#include "platform/vba/Apc.h"

BOOL CRecorderOutput::IsRecording() const {
  IApcRecorder* recorder = owner_.GetEngineRecorder();
  if (!recorder) return FALSE;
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
  if ((assignment.path.empty() || assignment.path != lastPath_) && !pending_.empty()) RecordLine(pending_.c_str());
  lastPath_ = assignment.path;
  pending_ = assignment.line;
  return TRUE;
}

BOOL CRecorderOutput::RecordCall(const char* root, const char* member, const char* argument) {
  if (!IsRecording()) return FALSE;
  const std::string path = std::string(root ? root : "") + "." + (member ? member : "");
  const std::string line = argument ? path + " " + argument : path;
  return RecordAssignment({path, line});
}

std::string CRecorderOutput::IndentLine(const char* text) const {
  return std::string(static_cast<size_t>(indent_ > 0 ? indent_ : 0), '\t') + (text ? text : "");
}

void CRecorderOutput::IncreaseIndent(LONG levels) { indent_ = indent_ + levels < 0 ? 0 : indent_ + levels; }

void CRecorderOutput::DecreaseIndent(LONG levels) { indent_ = indent_ - levels < 0 ? 0 : indent_ - levels; }
