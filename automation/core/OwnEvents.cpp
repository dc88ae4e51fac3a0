/*
 * Sends the host's own events through the application's services. Each property overload wraps its
 * value in a VARIANT of the matching type and passes it to Post, which tests for an application
 * object and the on/off flag. ThrowOwnEvent makes the same test itself.
 */
#include "automation/core/OwnEvents.h"

#include "automation/core/KqvModuleState.h"
#include "automation/core/KqvServices.h"
#include "interfaces/automation/Kqv7VbaEvents.h"
#include "platform/com/Bstr.h"

namespace {

BOOL g_ownEvents = TRUE;

void Post(const char* objectName, LONG propertyNumber, VARIANT& value) {
  if (CKqvServices* services = KqvServices(); services && g_ownEvents)
    services->PostPropertyEvent(kqv7vba::ePropertyEventKqv7Vba, objectName, propertyNumber, value);
  // Done whether or not the event was posted, since the text overload's BSTR belongs to this
  // VARIANT and would otherwise leak when events are off.
  VariantClear(&value);
}

}  // namespace

void SetOwnEventsEnabled(BOOL enabled) { g_ownEvents = enabled; }

BOOL AreOwnEventsEnabled() { return g_ownEvents; }

void ThrowOwnPropertyEvent(const char* objectName, LONG propertyNumber, SHORT value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I2;
  v.iVal = value;
  Post(objectName, propertyNumber, v);
}

void ThrowOwnPropertyEvent(const char* objectName, LONG propertyNumber, LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  Post(objectName, propertyNumber, v);
}

void ThrowOwnPropertyEvent(const char* objectName, LONG propertyNumber, double value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = value;
  Post(objectName, propertyNumber, v);
}

void ThrowOwnPropertyEvent(const char* objectName, LONG propertyNumber, const char* value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  // A null text travels as an empty one, so the type is VT_BSTR in either case.
  v.bstrVal = yrel::com::BstrFromUtf8(value ? value : "");
  Post(objectName, propertyNumber, v);
}

void ThrowOwnEvent(LONG eventNumber) {
  CKqvServices* services = KqvServices();
  if (!services || !g_ownEvents) return;
  VARIANT empty;
  VariantInit(&empty);
  services->PostEvent(eventNumber, empty);
}
