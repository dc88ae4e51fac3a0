/*
 * Checks that calls made on the event object through its IDispatch arrive at the attached link
 * with their arguments intact, and that they do no harm when no link is attached. Create makes the
 * object by its class name, Throw sends one plain event and one property event through a dispatch
 * driver, and Recorder stores what comes out. The object is reference counted, so each test ends
 * with ExternalRelease.
 */
#include "dataserver/document/EventInferface.h"

#include <gtest/gtest.h>

#include "platform/afx/OleDispatchDriver.h"
#include "platform/afx/OleLock.h"
#include "platform/com/Bstr.h"

namespace {

// Records what the object forwards.
struct Recorder final : IEventLink {
  LinkResult FireEvent(LinkWord number, LinkWord parameter) override {
    // The link word carries a pointer to the caller's VARIANT, so its value is copied out during
    // the call.
    events.push_back({static_cast<long>(number), "", 0, reinterpret_cast<const VARIANT*>(parameter)->lVal});
    return 1;
  }
  LinkResult FirePropertyEvent(LinkWord number, LinkWord name, LinkWord property, LinkWord parameter) override {
    events.push_back({static_cast<long>(number), yrel::com::BstrToUtf8(reinterpret_cast<BSTR>(name)),
                      static_cast<long>(property), reinterpret_cast<const VARIANT*>(parameter)->lVal});
    return 1;
  }
  struct Event {
    long number;
    std::string name;
    long property;
    long value;
  };
  std::vector<Event> events;
};

CEventInferface* Create() {
  // Looked up by name at run time; an unknown class gives null, which the tests assert against.
  CRuntimeClass* type = CRuntimeClass::FromName("CEventInferface");
  return type ? dynamic_cast<CEventInferface*>(type->CreateObject()) : nullptr;
}

void Throw(CEventInferface* handler) {
  // TRUE adds a reference for the driver, which releases it when it goes out of scope; the
  // caller's own reference is untouched.
  COleDispatchDriver driver(handler->GetIDispatch(TRUE));
  static const BYTE event[] = VTS_I4 VTS_VARIANT;
  static const BYTE property[] = VTS_I4 VTS_BSTR VTS_I4 VTS_VARIANT;
  VARIANT seven, nine;
  VariantInit(&seven);
  VariantInit(&nine);
  V_VT(&seven) = V_VT(&nine) = VT_I4;
  V_I4(&seven) = 7;
  V_I4(&nine) = 9;
  driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, event, 12L, &seven);
  driver.InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr, property, 3L, "Laser", 5L,
                      &nine);
}

TEST(EventInferface, AFreshObjectTakesBothCallsAndDoesNothing) {
  const long held = AfxOleGetLockCount();
  CEventInferface* handler = Create();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(AfxOleGetLockCount(), held + 1);
  EXPECT_NO_THROW(Throw(handler));
  void* part = nullptr;
  ASSERT_EQ(handler->ExternalQueryInterface(&IID_IEventInterface, &part), S_OK);
  // The queried interface holds its own reference, which must go too, or the lock count would not
  // return to `held`.
  static_cast<IDispatch*>(part)->Release();
  handler->ExternalRelease();
  EXPECT_EQ(AfxOleGetLockCount(), held);
}

TEST(EventInferface, CallsReachTheDelegateUnchanged) {
  CEventInferface* handler = Create();
  ASSERT_NE(handler, nullptr);
  Recorder recorder;
  // The recorder lives on the stack and is declared before the calls, so it is still there when
  // the handler is released.
  handler->m_xEventLink.m_linkA = &recorder;
  Throw(handler);
  ASSERT_EQ(recorder.events.size(), 2u);
  EXPECT_EQ(recorder.events[0].number, 12);
  EXPECT_EQ(recorder.events[0].value, 7);
  EXPECT_EQ(recorder.events[1].number, 3);
  EXPECT_EQ(recorder.events[1].name, "Laser");
  EXPECT_EQ(recorder.events[1].property, 5);
  EXPECT_EQ(recorder.events[1].value, 9);
  handler->ExternalRelease();
}

}  // namespace
