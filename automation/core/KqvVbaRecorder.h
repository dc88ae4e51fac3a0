#pragma once
// CKqvVbaRecorder: the recorder base of the host's application object: the
// engine's recorder of the macro being recorded (null while none is), the
// object variables the recording has declared, the recording counter and
// the line writer the automation objects record through.
//
// Owner: the application object (one per process). Threads: the host's main thread.
#include <string>
#include <vector>

#include "automation/core/RecorderOutput.h"

struct IApcRecorder;

class CKqvVbaRecorder {
 public:
  CKqvVbaRecorder();
  virtual ~CKqvVbaRecorder();
  CKqvVbaRecorder(const CKqvVbaRecorder&) = delete;
  CKqvVbaRecorder& operator=(const CKqvVbaRecorder&) = delete;

  CRecorderOutput& GetLineWriter() { return m_output; }
  // The engine recorder (null when none); the recorder keeps one reference.
  IApcRecorder* GetEngineRecorder() const { return m_pEngineRecorder; }
  void SetEngineRecorder(IApcRecorder* recorder);
  std::vector<std::string>& DeclaredVariables() { return m_declared; }
  LONG GetRecordingCounter() const { return m_recordingCounter; }

 protected:
  IApcRecorder* m_pEngineRecorder = nullptr;
  std::vector<std::string> m_declared;
  LONG m_recordingCounter = 1;
  CRecorderOutput m_output;
};
