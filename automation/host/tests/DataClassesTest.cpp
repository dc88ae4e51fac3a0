// What every data automation object shares, checked for all fifteen: its
// interface identity, its coclass (the interface's identity with the first
// field one higher) as its class information names it, error information
// for its own interface only, and the class names of the object and of
// its wrapper.
#include <gtest/gtest.h>

#include <string>

#include "automation/data/CoDarvoBeamSplitter.h"
#include "automation/data/CoDarvoChannelColors.h"
#include "automation/data/CoDarvoDataChannel.h"
#include "automation/data/CoDarvoDetectionChannel.h"
#include "automation/data/CoDarvoFluorescenseDatabase.h"
#include "automation/data/CoDarvoGuidedModeDatabase.h"
#include "automation/data/CoDarvoIlluminationChannel.h"
#include "automation/data/CoDarvoLaser.h"
#include "automation/data/CoDarvoMarkers.h"
#include "automation/data/CoDarvoMruList.h"
#include "automation/data/CoDarvoRecording.h"
#include "automation/data/CoDarvoRecordingDoc.h"
#include "automation/data/CoDarvoTimers.h"
#include "automation/data/CoDarvoTrack.h"
#include "automation/data/CoDarvoVectorOverlay.h"
#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"

namespace {

// One row of expectations for ExpectTheCommonPattern. The rows are brace-initialised in member
// order, so a row that stops after its third string leaves interfaceClass empty.
struct Identity {
  std::u16string iid;       // the interface's identity as the type library gives it
  std::string objectClass;  // "CoDarvo..."
  std::string wrapperClass; // "CDarvo..."
  std::string interfaceClass = {};  // the object's class name where it is not objectClass
};

// Runs the checks on a fresh object with nothing attached. A failing ASSERT leaves this function
// alone, so the test goes on with the next class, and the trace tells which class a failure
// belongs to.
template <class Object>
void ExpectTheCommonPattern(const Identity& expected) {
  SCOPED_TRACE(expected.objectClass);
  IID iid{};
  // IIDFromString wants the braces in the string. The cast relies on OLECHAR being as wide as
  // char16_t.
  ASSERT_EQ(IIDFromString(reinterpret_cast<LPCOLESTR>(expected.iid.c_str()), &iid), S_OK);
  CLSID clsid = iid;
  // For CoDarvoBeamSplitter the interface DC27D242 gives the coclass DC27D243, the rest of the
  // GUID staying the same. The next interface of that series, DC27D244 of CoDarvoDataChannel, is
  // two higher, so interface and coclass identities do not meet.
  clsid.Data1 += 1;

  // ATL's CreateInstance hands out an object whose reference count is still zero. The CComPtr
  // below takes the first reference and so keeps made valid to the end of the function.
  CComObject<Object>* made = nullptr;
  ASSERT_EQ(CComObject<Object>::CreateInstance(&made), S_OK);
  CComPtr<IUnknown> object(made->GetUnknown());

  CComPtr<IUnknown> own;
  EXPECT_EQ(object->QueryInterface(iid, reinterpret_cast<void**>(&own)), S_OK) << "the interface's identity";
  CComPtr<IDispatch> dispatch;
  EXPECT_EQ(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);

  CComPtr<ISupportErrorInfo> errors;
  ASSERT_EQ(object->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&errors)), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(iid), S_OK);
  // S_FALSE is a success code too, so the answers are compared exactly; a SUCCEEDED test could not
  // tell the object's own interface from the two that must be turned down.
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(clsid), S_FALSE);

  CComPtr<IProvideClassInfo2> classInfo;
  // IProvideClassInfo2 derives from IProvideClassInfo, so the GetClassInfo called below is the
  // base interface's method reached through the derived one.
  ASSERT_EQ(object->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&classInfo)), S_OK);
  CComPtr<ITypeInfo> coclass;
  ASSERT_EQ(classInfo->GetClassInfo(&coclass), S_OK);
  ASSERT_TRUE(coclass);
  // The attributes belong to the type information and go back through ReleaseTypeAttr. The checks
  // in between are EXPECTs, which do not return, so the release is reached even when one of them
  // fails.
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(coclass->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->guid, clsid) << "the coclass is the interface's identity plus one in its first field";
  EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
  coclass->ReleaseTypeAttr(attributes);
  BSTR coclassName = nullptr;
  ASSERT_EQ(coclass->GetDocumentation(MEMBERID_NIL, &coclassName, nullptr, nullptr, nullptr), S_OK);
  // The type library's name lacks the prefix: "DarvoLaser" with "Co" put before it gives
  // "CoDarvoLaser".
  EXPECT_EQ("Co" + yrel::com::BstrToUtf8(coclassName), expected.objectClass) << "the coclass named as the type library does";
  SysFreeString(coclassName);

  // Compared as std::string, so the characters count and not the addresses of the literals.
  EXPECT_EQ(std::string(made->GetInterfaceClassName()),
            expected.interfaceClass.empty() ? expected.objectClass : expected.interfaceClass);
  EXPECT_EQ(std::string(made->GetWrapper().GetClassName()), expected.wrapperClass);
  EXPECT_FALSE(made->GetWrapper().IsConnected()) << "nothing attached yet";

}

TEST(DataClasses, EveryDataObjectHasItsInterfaceItsCoclassItsErrorInfoAndItsClassNames) {
  ExpectTheCommonPattern<CoDarvoBeamSplitter>(
      {u"{DC27D242-A0BD-11D3-A64D-00104B4C7EAF}", "CoDarvoBeamSplitter", "CDarvoBeamSplitter"});
  ExpectTheCommonPattern<CoDarvoChannelColors>(
      {u"{70B18E72-A668-11D3-A654-00104B4C7EAF}", "CoDarvoChannelColors", "CDarvoChannelColors"});
  ExpectTheCommonPattern<CoDarvoDataChannel>(
      {u"{DC27D244-A0BD-11D3-A64D-00104B4C7EAF}", "CoDarvoDataChannel", "CDarvoDataChannel"});
  ExpectTheCommonPattern<CoDarvoDetectionChannel>(
      {u"{038CA380-A0E9-11D3-A64D-00104B4C7EAF}", "CoDarvoDetectionChannel", "CDarvoDetectionChannel"});
  ExpectTheCommonPattern<CoDarvoFluorescenseDatabase>(
      {u"{6CD7E772-A638-11D3-A653-00104B4C7EAF}", "CoDarvoFluorescenseDatabase", "CDarvoFluorescenseDatabase"});
  ExpectTheCommonPattern<CoDarvoGuidedModeDatabase>(
      {u"{6CD7E770-A638-11D3-A653-00104B4C7EAF}", "CoDarvoGuidedModeDatabase", "CDarvoGuidedModeDatabase"});
  ExpectTheCommonPattern<CoDarvoIlluminationChannel>(
      {u"{038CA382-A0E9-11D3-A64D-00104B4C7EAF}", "CoDarvoIlluminationChannel", "CDarvoIlluminationChannel"});
  ExpectTheCommonPattern<CoDarvoLaser>({u"{AE210B30-A26F-11D3-A64F-00104B4C7EAF}", "CoDarvoLaser", "CDarvoLaser"});
  // The row with a fourth string: this object calls itself "DarvoMarkers", while its coclass is
  // still checked against "CoDarvoMarkers".
  ExpectTheCommonPattern<CoDarvoMarkers>(
      {u"{6A52D040-A30C-11D3-A651-00104B4C7EAF}", "CoDarvoMarkers", "CDarvoMarkers", "DarvoMarkers"});
  ExpectTheCommonPattern<CoDarvoMruList>(
      {u"{70B18E70-A668-11D3-A654-00104B4C7EAF}", "CoDarvoMruList", "CDarvoMruList"});
  ExpectTheCommonPattern<CoDarvoRecording>(
      {u"{03D080C2-9DC4-11D3-A64A-00104B4C7EAF}", "CoDarvoRecording", "CDarvoRecording"});
  ExpectTheCommonPattern<CoDarvoRecordingDoc>(
      {u"{03D080C0-9DC4-11D3-A64A-00104B4C7EAF}", "CoDarvoRecordingDoc", "CDarvoRecordingDoc"});
  ExpectTheCommonPattern<CoDarvoTimers>(
      {u"{2F6839F0-A278-11D3-A650-00104B4C7EAF}", "CoDarvoTimers", "CDarvoTimers"});
  ExpectTheCommonPattern<CoDarvoTrack>({u"{F2A75690-A184-11D3-A64E-00104B4C7EAF}", "CoDarvoTrack", "CDarvoTrack"});
  ExpectTheCommonPattern<CoDarvoVectorOverlay>(
      {u"{DC27D240-A0BD-11D3-A64D-00104B4C7EAF}", "CoDarvoVectorOverlay", "CDarvoVectorOverlay"});
}


// A client reading the class information of the two classes the type
// library describes gets their names and descriptions.
template <class Object>
void ExpectTheClassDescription(const char* name, const char* description) {
  SCOPED_TRACE(name);
  CComObject<Object>* made = nullptr;
  ASSERT_EQ(CComObject<Object>::CreateInstance(&made), S_OK);
  CComPtr<IUnknown> object(made->GetUnknown());
  CComPtr<IProvideClassInfo> classInfo;
  ASSERT_EQ(object->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&classInfo)), S_OK);
  CComPtr<ITypeInfo> coclass;
  ASSERT_EQ(classInfo->GetClassInfo(&coclass), S_OK);
  BSTR className = nullptr, doc = nullptr;
  // Both strings are allocated for the caller. The description may come back null even when the
  // call succeeds.
  ASSERT_EQ(coclass->GetDocumentation(MEMBERID_NIL, &className, &doc, nullptr, nullptr), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(className), name);
  // A null description is turned into "(none)", so that a missing one shows up as a readable
  // mismatch.
  EXPECT_EQ(doc ? yrel::com::BstrToUtf8(doc) : std::string("(none)"), description);
  // SysFreeString accepts null, so a class without a description needs no test here.
  SysFreeString(className);
  SysFreeString(doc);
}

TEST(DataClasses, TheRecordingAndTheMruListClassesCarryTheirDescriptions) {
  // The names are expected as the type library spells them, without the "Co" of the C++ class.
  ExpectTheClassDescription<CoDarvoRecording>("DarvoRecording", "The recording object.");
  ExpectTheClassDescription<CoDarvoMruList>("DarvoMruList", "The MruList object.");
}

}  // namespace
