/*
 * Puts the base into its empty state at construction and at destruction; the bound object is only
 * forgotten, not released, because it is not owned.
 */
#include "automation/core/KqvInterface.h"

CKqvInterface::CKqvInterface() { CKqvInterface::Initialize(); }

CKqvInterface::~CKqvInterface() {
  try {
    CKqvInterface::Disconnect();
    CKqvInterface::Reset();
  } catch (...) {
  }
}

void CKqvInterface::Disconnect() {}

void CKqvInterface::Initialize() {
  m_strInterfaceClass.Empty();
  m_bInterfaceConnected = FALSE;
  m_pBound = nullptr;
}

void CKqvInterface::Reset() {
  m_bInterfaceConnected = FALSE;
  m_pBound = nullptr;
  m_strInterfaceClass.Empty();
}
