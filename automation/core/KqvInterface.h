#pragma once
// CKqvInterface: the second base of every automation class of the host (the
// external entry object, constants, information, the event objects, the
// hardware and data objects, the root object's site). It keeps the class
// name, a connected state and the object it is bound to, and gives every
// such object the same three life-cycle operations.
//
// Owner: the automation object it is a base of. Threads: the host's main thread.
#include "platform/afx/String.h"

class CKqvInterface {
 public:
  CKqvInterface();
  CKqvInterface(const CKqvInterface&) = delete;
  CKqvInterface& operator=(const CKqvInterface&) = delete;

  // Slot order: Disconnect, Initialize, Reset, then the destructor (so it
  // is declared last).

  // Lets go of what the object is bound to; nothing in the base.
  virtual void Disconnect();
  // Empties the class name, clears the connected flag and the bound object.
  virtual void Initialize();
  // Clears the connected flag and the bound object, empties the class name.
  virtual void Reset();
  virtual ~CKqvInterface();

  const CString& GetInterfaceClassName() const { return m_strInterfaceClass; }
  BOOL IsInterfaceConnected() const { return m_bInterfaceConnected; }

 protected:
  CString m_strInterfaceClass;
  BOOL m_bInterfaceConnected = FALSE;
  void* m_pBound = nullptr;  // not owned
};
