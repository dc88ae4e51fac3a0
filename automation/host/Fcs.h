#pragma once
// CFcs: the root object's link to the FCS method-development interface,
// which every delivered event also reaches. The link itself (creating the
// method-development document, handing it the root and an event handler,
// forwarding events) comes with the FCS bridge; until then it stays
// unconnected: Connect answers FALSE and events go nowhere.
//
// Owner: the root object. Threads: the host's main thread.
#include "automation/core/KqvInterface.h"
#include "platform/com/Variant.h"

class CFcs : public CKqvInterface {
 public:
  CFcs() { CFcs::Initialize(); }
  BOOL Connect(CKqvInterface* root);
  void Disconnect() override;
  BOOL IsConnected() const { return m_bInterfaceConnected; }
  void OnEvent(LONG eventNumber, const VARIANT& parameter);
  void OnPropertyEvent(LONG eventNumber, const char* objectName, LONG propertyNumber, const VARIANT& parameter);
  void Initialize() override;
};
