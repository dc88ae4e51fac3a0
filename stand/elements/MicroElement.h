#pragma once
// CMicroElement: the listener base of every stand object and the base of
// the stand elements. An element finds its device in the hardware server by
// its database name on every call (CHardwareLookup), initialises its kind,
// range and tables once on the first information request
// (EnsureInitialized), asks the settings link before every put, and turns
// the hardware server's property events about its device into element
// events on the hub.
//
// Caches: an integer cache holds -1 and a floating-point cache -1.0 while
// unknown; a pending target holds -1.0 while none is pending.
//
// Owner: the element set (elements), the controller root (the set and the
// children). The document is borrowed from the root. Apartment thread of the
// stand controller; no locks.
#include "platform/com/Variant.h"
#include "stand/elements/HardwareLookup.h"
#include "stand/elements/MicroElementEvent.h"
#include "stand/elements/MicroEventHub.h"

namespace stativo {

class CMicroElementSet;

class CMicroElement {
 public:
  CMicroElement(CMicroElementSet* set = nullptr, IDispatch* document = nullptr) : m_document(document), m_set(set) {}
  virtual ~CMicroElement();
  CMicroElement(const CMicroElement&) = delete;
  CMicroElement& operator=(const CMicroElement&) = delete;

  virtual void OnHardwareEvent(LONG eventNr, const VARIANT& value);
  // objectName: the device's name in the ANSI code page, null when none came.
  virtual void OnHardwarePropertyEvent(LONG eventNr, const char* objectName, LONG propertyNr, const VARIANT& value);
  virtual void OnElementEvent(MicroElementEvent code, const VARIANT& value);
  // Stores the hub and, when it is not null, adds the listener to it.
  virtual void AttachHub(CMicroEventHub* hub);

  // Runs the class's initialisation until it has once succeeded.
  HRESULT EnsureInitialized();

  CMicroEventHub* Hub() const { return m_hub; }

  // ASCII case-insensitive comparison of device names; null matches nothing.
  static bool SameDeviceName(const char* a, const char* b);

 protected:
  // The class's own reads (kind, range, tables); S_OK clears the flag.
  virtual HRESULT Initialize() { return S_OK; }

  CHardwareLookup Lookup() const { return CHardwareLookup(m_document); }
  // Whether a put of this setting is refused by the current mode.
  bool IsLocked(MicroSetting setting) const;
  // An element event on the hub (nothing without one).
  void Raise(MicroElementEvent code, const VARIANT& value);
  // Whether a property event names the device and the element belongs to a set.
  bool IsEventFor(const char* objectName, const char* deviceName) const;

  CMicroEventHub* m_hub = nullptr;
  IDispatch* m_document;  // borrowed
  CMicroElementSet* m_set;
  LONG m_needsInitialization = 1;
  bool m_attached = false;
};

}  // namespace stativo
