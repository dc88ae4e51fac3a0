/*
 * Keeps the root object and the services between Bind and Unbind; a null root is refused and
 * leaves an earlier binding as it was.
 */
#include "automation/tools/Calibration.h"

void CCalibration::Initialize() {
  CKqvBase::Initialize();
  m_strClassName = "CCalibration";
}

BOOL CCalibration::Bind(CKqvInterface* root, CKqvServices* application) {
  if (!root) return FALSE;
  root_ = root;
  application_ = application;
  return TRUE;
}

void CCalibration::Unbind() {
  root_ = nullptr;
  application_ = nullptr;
}
