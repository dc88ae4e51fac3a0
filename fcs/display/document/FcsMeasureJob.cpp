/*
 * Holds one counted reference to a shared object until the job is destroyed; starting fails unless
 * a derived class overrides StartEngine.
 */
#include "fcs/display/document/FcsMeasureJob.h"

CFcsMeasureJob::CFcsMeasureJob() = default;

CFcsMeasureJob::~CFcsMeasureJob() { HoldSharedObject(nullptr); }

void CFcsMeasureJob::HoldSharedObject(CFcsJobResult* object) {
  if (object) object->AddRef();
  if (m_shared) m_shared->Release();
  m_shared = object;
}

BOOL CFcsMeasureJob::StartEngine(CFcsControllerSession*, CFcsDocument*, CFcsMeasureParameters*, LONG, LONG) {
  return FALSE;
}
