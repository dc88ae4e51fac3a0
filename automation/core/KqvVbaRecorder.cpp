/*
 * Holds one counted reference to the engine's recorder, which the destructor gives up by setting
 * null.
 */
#include "automation/core/KqvVbaRecorder.h"

#include "platform/vba/Apc.h"

CKqvVbaRecorder::CKqvVbaRecorder() : m_output(*this) {}

CKqvVbaRecorder::~CKqvVbaRecorder() { SetEngineRecorder(nullptr); }

void CKqvVbaRecorder::SetEngineRecorder(IApcRecorder* recorder) {
  // Referenced before the old one is released, so setting the same recorder again cannot destroy
  // it.
  if (recorder) recorder->AddRef();
  if (m_pEngineRecorder) m_pEngineRecorder->Release();
  m_pEngineRecorder = recorder;
}
