#include "automation/host/Fcs.h"

void CFcs::Initialize() {
  CKqvInterface::Initialize();
  m_strInterfaceClass = "CFcs";
}

BOOL CFcs::Connect(CKqvInterface*) { return FALSE; }

void CFcs::Disconnect() { m_bInterfaceConnected = FALSE; }

void CFcs::OnEvent(LONG, const VARIANT&) {}

void CFcs::OnPropertyEvent(LONG, const char*, LONG, const VARIANT&) {}
