// The program options object as macros reach it: "Kqv7Vba.Application"
// created by ProgID, its root's Options member, and every IKqvOptions member
// called by dispatch id against the data server's own options object on the
// simulated instrument; the recorder's lines of its puts; the dual
// interface's null out-pointers; an object without the data server's
// options; and a data-server call that fails.
#include "automation/host/tests/DataFixture.h"

#include <string>
#include <vector>

#include "automation/tools/CoOptions.h"
#include "interfaces/automation/IKqv.h"
#include "interfaces/automation/IKqvOptions.h"
#include "platform/com/testing/DispatchInterposer.h"

namespace kqv::testing {
namespace {

// Compares two IDispatch objects that should show the same state: the options object a macro gets
// and the data server's own options behind it. The fixture walks from the entry object to the root
// and from there to both of them. A table pairs their member ids, and each row's kind picks the
// check: a property is put and read from both sides, a Set is confirmed through the Is member one
// id below it. Other tests call the dual interface directly or put an interposer before the server
// to log or fail calls. Several save a server value first and put it back at the end.
enum Kind { kBool, kText, kLong, kApply, kIs, kSet };

// The two ids agree up to 97 and then part: 98 to 108 stand for the server's 119 to 129, and 109
// to 127 for its 98 to 116. A forwarder that passed its own id through would therefore still pass
// the first 97 rows and fail at {98, 119}.
struct OptionMember {
  DISPID dispid;        // IKqvOptions
  DISPID serverDispid;  // IOleOptions
  Kind kind;
  bool recorded;
};

// Every member of the options object and the data server's member behind it.
const OptionMember kMembers[] = {
    {1, 1, kBool, true},
    {2, 2, kBool, true},
    {3, 3, kBool, true},
    {4, 4, kBool, true},
    {5, 5, kBool, true},
    {6, 6, kBool, true},
    {7, 7, kBool, true},
    {8, 8, kBool, true},
    {9, 9, kBool, true},
    {10, 10, kBool, true},
    {11, 11, kBool, true},
    {12, 12, kBool, true},
    {13, 13, kBool, true},
    {14, 14, kBool, true},
    {15, 15, kBool, true},
    {16, 16, kBool, true},
    {17, 17, kBool, true},
    {18, 18, kBool, true},
    {19, 19, kBool, true},
    {20, 20, kBool, true},
    {21, 21, kBool, true},
    {22, 22, kBool, true},
    {23, 23, kBool, true},
    {24, 24, kBool, true},
    {25, 25, kBool, true},
    {26, 26, kBool, true},
    {27, 27, kBool, true},
    {28, 28, kBool, true},
    {29, 29, kBool, true},
    {30, 30, kBool, true},
    {31, 31, kBool, true},
    {32, 32, kBool, true},
    {33, 33, kBool, true},
    {34, 34, kBool, true},
    {35, 35, kBool, true},
    {36, 36, kBool, true},
    {37, 37, kBool, true},
    {38, 38, kBool, true},
    {39, 39, kBool, true},
    {40, 40, kBool, true},
    {41, 41, kBool, true},
    {42, 42, kBool, true},
    {43, 43, kBool, true},
    {44, 44, kBool, true},
    {45, 45, kBool, true},
    {46, 46, kBool, true},
    {47, 47, kBool, true},
    {48, 48, kBool, true},
    {49, 49, kBool, true},
    {50, 50, kBool, true},
    {51, 51, kBool, true},
    {52, 52, kBool, true},
    {53, 53, kBool, true},
    {54, 54, kBool, true},
    {55, 55, kBool, true},
    {56, 56, kBool, true},
    {57, 57, kBool, true},
    {58, 58, kBool, true},
    {59, 59, kBool, true},
    {60, 60, kBool, true},
    {61, 61, kBool, true},
    {62, 62, kBool, true},
    {63, 63, kBool, true},
    {64, 64, kBool, true},
    {65, 65, kBool, true},
    {66, 66, kBool, true},
    {67, 67, kBool, true},
    {68, 68, kBool, true},
    {69, 69, kBool, true},
    {70, 70, kBool, true},
    {71, 71, kBool, true},
    {72, 72, kBool, true},
    {73, 73, kBool, true},
    {74, 74, kBool, true},
    {75, 75, kBool, true},
    {76, 76, kText, true},
    {77, 77, kText, true},
    {78, 78, kText, true},
    {79, 79, kLong, true},
    {80, 80, kBool, true},
    {81, 81, kText, true},
    {82, 82, kText, true},
    {83, 83, kBool, true},
    {84, 84, kBool, true},
    {85, 85, kBool, true},
    {86, 86, kBool, true},
    {87, 87, kBool, true},
    {88, 88, kBool, true},
    {89, 89, kBool, true},
    {90, 90, kBool, true},
    {91, 91, kBool, true},
    {92, 92, kBool, true},
    {93, 93, kBool, true},
    {94, 94, kBool, true},
    {95, 95, kText, true},
    {96, 96, kBool, false},
    {97, 97, kBool, false},
    {98, 119, kBool, true},
    {99, 120, kBool, true},
    {100, 121, kBool, true},
    {101, 122, kBool, true},
    {102, 123, kBool, true},
    {103, 124, kBool, true},
    {104, 125, kBool, true},
    {105, 126, kBool, true},
    {106, 127, kBool, true},
    {107, 128, kBool, true},
    {108, 129, kBool, true},
    {109, 98, kApply, false},
    {110, 99, kIs, false},
    {111, 100, kSet, false},
    {112, 101, kIs, false},
    {113, 102, kSet, false},
    {114, 103, kIs, false},
    {115, 104, kSet, false},
    {116, 105, kIs, false},
    {117, 106, kSet, false},
    {118, 107, kIs, false},
    {119, 108, kSet, false},
    {120, 109, kIs, false},
    {121, 110, kSet, false},
    {122, 111, kIs, false},
    {123, 112, kSet, false},
    {124, 113, kIs, false},
    {125, 114, kSet, false},
    {126, 115, kIs, false},
    {127, 116, kSet, false}
};

// The three pointers are filled in SetUp and used by the tests: the root, the server's options and
// one options object made from the root. A test that needs a second object calls Options() again;
// both then work on the same server state.
class OptionsObject : public DataObjects {
 protected:
  void SetUp() override {
    DataObjects::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this test the
    // walk would go on with an entry object that may not be there.
    if (HasFatalFailure()) return;
    CComVariant root;
    ASSERT_EQ(Call(entry, 3, DISPATCH_PROPERTYGET, {}, &root), S_OK);
    ASSERT_EQ(root.vt, VT_DISPATCH);
    // The smart pointer takes a reference of its own; the one held by the local variant ends with
    // this function.
    kqv7 = root.pdispVal;
    CComVariant darvo;
    ASSERT_EQ(Call(kqv7, 11, DISPATCH_METHOD, {}, &darvo), S_OK);
    ASSERT_EQ(darvo.vt, VT_DISPATCH);
    CComVariant options;
    // The server's options are reached by another path than the object under test, so a wrong
    // forward cannot hide behind its own answer.
    ASSERT_EQ(Call(darvo.pdispVal, 18, DISPATCH_METHOD, {}, &options), S_OK);
    ASSERT_EQ(options.vt, VT_DISPATCH);
    server = options.pdispVal;
    object = Options();
    ASSERT_TRUE(object);
  }
  void TearDown() override {
    // The pointers are members and would otherwise live until the fixture is destroyed, which
    // comes after the base TearDown. They are let go here while the host they belong to is still
    // up.
    object.Release();
    server.Release();
    kqv7.Release();
    DataObjects::TearDown();
  }
  // A new options object from the root.
  CComPtr<IDispatch> Options() {
    CComVariant options;
    // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. On
    // another variant type the caller gets a null pointer, which SetUp turns into a fatal failure.
    EXPECT_EQ(Call(kqv7, 29, DISPATCH_METHOD, {}, &options), S_OK);
    return options.vt == VT_DISPATCH ? CComPtr<IDispatch>(options.pdispVal) : CComPtr<IDispatch>();
  }
  // Returns the result variant even when the call answered something else than expected; it is
  // then whatever the call left there, VT_EMPTY if nothing was written.
  static CComVariant Method(IDispatch* on, DISPID id, HRESULT expected = S_OK) {
    CComVariant result;
    EXPECT_EQ(Call(on, id, DISPATCH_METHOD, {}, &result), expected) << "method " << id;
    return result;
  }
  CComPtr<IDispatch> kqv7, server, object;
};

// Two different values for each kind, chosen by 0 or 1, so a test can put one and then the other
// and be sure that at least one of the puts is a change. The method kinds never come here; the
// default branch serves the numbers.
CComVariant Value(Kind kind, int which) {
  switch (kind) {
    case kBool: return CComVariant(which ? VARIANT_TRUE : VARIANT_FALSE, VT_BOOL);
    // The quotes and backslashes show that text is passed on as it is, with no escaping on the
    // way.
    case kText: return CComVariant(which ? "C:\\Data\\second" : "first \"one\"");
    default: return CComVariant(LONG(which ? 7 : 3));
  }
}
// The data server's value of a flag as the options object answers it.
CComVariant AsServer(Kind kind, const CComVariant& value) {
  // Turns a flag as the options object holds it into the server's form: VT_BOOL TRUE becomes a
  // VT_I2 of -1, FALSE a VT_I2 of 0. The cast to SHORT picks the variant type, and the comparisons
  // need it because variants of different types do not count as equal. Texts and numbers are the
  // same on both sides.
  if (kind == kBool) return CComVariant(SHORT(value.boolVal ? -1 : 0));
  return value;
}

// What a macro editor's object browser shows for the object.
TEST_F(OptionsObject, TheObjectBrowserShowsTheClassWithItsHelpAndDoesNotListTheInterface) {
  EXPECT_EQ(ClassDocumentation(object), "Kqv7Options: Get / Set Program Options");
  EXPECT_EQ(InterfaceDocumentation(object, MEMBERID_NIL), "IKqvOptions: Get / Set Program Options");
  EXPECT_FALSE(InterfaceListed(object));
  // Only the root hands it out.
  EXPECT_FALSE(ClassCreatable(object));
}

TEST_F(OptionsObject, EveryMemberReachesItsOwnMemberOfTheDataServersOptions) {
  int properties = 0, methods = 0;
  for (const auto& m : kMembers) {
    SCOPED_TRACE("member " + std::to_string(m.dispid));
    // Apply has no state that could be read back, so only its empty result is checked.
    if (m.kind == kApply) {
      EXPECT_EQ(Method(object, m.dispid).vt, VT_EMPTY);
      ++methods;
      continue;
    }
    if (m.kind == kIs) continue;  // with its Set below
    if (m.kind == kSet) {
      // The Set selects its choice on the data server; both Is members say so.
      Method(object, m.dispid);
      // In both numberings the Is member stands directly before its Set. For the row {111, 100}
      // this asks the server's 99 and then the object's 110; a new pair in the table has to keep
      // that order.
      const CComVariant serverIs = Method(server, m.serverDispid - 1);
      EXPECT_EQ(serverIs.vt, VT_I2);
      // The server answers a number and any value but zero counts as chosen, while the options
      // object must answer a real VT_BOOL with VARIANT_TRUE.
      EXPECT_NE(serverIs.iVal, 0);
      const CComVariant is = Method(object, m.dispid - 1);
      EXPECT_EQ(is.vt, VT_BOOL);
      EXPECT_EQ(is.boolVal, VARIANT_TRUE);
      // Counts the Set and the Is member that was skipped above.
      methods += 2;
      continue;
    }
    ++properties;
    const CComVariant before = Get(server, m.serverDispid);
    // Both values are tried because a single put could match what the server already held and pass
    // without having reached it.
    for (int which : {0, 1}) {
      // Put through the options object, read on the data server and back.
      const CComVariant value = Value(m.kind, which);
      EXPECT_EQ(Put(object, m.dispid, value), S_OK);
      EXPECT_EQ(Get(server, m.serverDispid), AsServer(m.kind, value));
      EXPECT_EQ(Get(object, m.dispid), value);
      // Put on the data server, read through the options object.
      const CComVariant other = Value(m.kind, 1 - which);
      // The opposite value goes in behind the options object's back. An object that remembered its
      // own last put would still answer the old one here.
      EXPECT_EQ(Put(server, m.serverDispid, AsServer(m.kind, other)), S_OK);
      EXPECT_EQ(Get(object, m.dispid), other) << "nothing cached";
    }
    EXPECT_EQ(Put(server, m.serverDispid, before), S_OK);
  }
  // The totals guard the table itself: ids 1 to 108 are properties, and 109 to 127 are Apply and
  // nine pairs of Is and Set, 1 + 9 * 2 = 19. A dropped row or a wrong kind changes one of them.
  EXPECT_EQ(properties, 108);
  EXPECT_EQ(methods, 19);

  // A three-way choice: the last Set wins.
  Method(object, 119);  // SetDatabaseStartViewList
  // The loop above ran the Sets in table order and left this group on 121, the gallery, so
  // choosing the list is a real change and has to clear the gallery's answer too.
  EXPECT_EQ(Method(object, 118).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Method(object, 116).boolVal, VARIANT_FALSE) << "IsDatabaseStartViewForm";
  EXPECT_EQ(Method(object, 120).boolVal, VARIANT_FALSE) << "IsDatabaseStartViewGallery";
}

TEST_F(OptionsObject, PutsAreRecordedAsTheirLastValueExceptTheUnrecordedMembers) {
  // Read straight from the server before the recording starts, to be put back at the end.
  const CComVariant beep = Get(server, 92), zoom = Get(server, 43), count = Get(server, 79),
                    startup = Get(server, 95);
  Record();
  // Three puts in a row to one member give a single line with the last value, TRUE.
  for (VARIANT_BOOL v : {VARIANT_TRUE, VARIANT_FALSE, VARIANT_TRUE}) Put(object, 92, CComVariant(v, VT_BOOL));
  Put(object, 96, CComVariant(VARIANT_TRUE, VT_BOOL));  // ReuseEnabled
  Put(object, 97, CComVariant(VARIANT_TRUE, VT_BOOL));  // CropEnabled
  Method(object, 109);                                  // Apply
  Method(object, 119);                                  // SetDatabaseStartViewList
  Put(object, 43, CComVariant(VARIANT_FALSE, VT_BOOL));
  Put(object, 92, CComVariant(VARIANT_FALSE, VT_BOOL));
  // Lines merge only while the same member is put again: 92 was put once more after 43 and so gets
  // a second line. The new object writes to the same recording, where its 5 and 6 become one line
  // with 6.
  CComPtr<IDispatch> second = Options();
  Put(second, 79, CComVariant(LONG(5)));
  Put(second, 79, CComVariant(LONG(6)));
  Put(object, 95, CComVariant("Conf \"A\"\r\nline 2"));
  // In the recorded source a quote inside a text is doubled, and carriage return and line feed are
  // joined on as Chr(13) and Chr(10), since a Basic string literal cannot span lines.
  EXPECT_EQ(Recorded(), (std::vector<std::string>{
                            "Options.BeepBeep = TRUE",
                            "Options.StatusBarZoom = FALSE",
                            "Options.BeepBeep = FALSE",
                            "Options.AutosaveCount = 6",
                            "Options.StartupConfiguration = \"Conf \"\"A\"\"\" & Chr(13) & Chr(10) & \"line 2\"",
                        }));
  // The server receives the text itself, not its quoted form.
  EXPECT_EQ(Get(server, 95), CComVariant("Conf \"A\"\r\nline 2"));
  Put(server, 92, beep), Put(server, 43, zoom), Put(server, 79, count), Put(server, 95, startup);
}

TEST_F(OptionsObject, WithoutARecordingNothingIsRecordedAndANullTextIsAnEmptyOne) {
  const CComVariant startup = Get(server, 95);
  Put(object, 92, CComVariant(VARIANT_TRUE, VT_BOOL));
  VARIANT none;
  // The variant is built by hand to hold a null BSTR, which automation treats as an empty string;
  // a CComVariant made from "" would hold an allocated one and miss this case.
  VariantInit(&none);
  none.vt = VT_BSTR;
  none.bstrVal = nullptr;
  EXPECT_EQ(Put(object, 95, CComVariant(none)), S_OK);
  EXPECT_EQ(Get(server, 95), CComVariant(""));
  // A put that had been noted would stand here as the pending line.
  EXPECT_EQ(app->GetLineWriter().GetPendingLine(), "");
  Put(server, 95, startup);
}

TEST_F(OptionsObject, ANullOutPointerIsRefusedBeforeAnythingIsAsked) {
  CComPtr<IKqvOptions> options;
  // The out-pointers can be passed as null only through the interface's own methods; a call
  // through IDispatch has the result pointer supplied for it. One member is tried for a flag, a
  // number, a text and an Is method.
  ASSERT_EQ(object->QueryInterface(IID_IKqvOptions, reinterpret_cast<void**>(&options)), S_OK);
  EXPECT_EQ(options->get_SavePromptOnCloseWindow(nullptr), static_cast<HRESULT>(0x80040520));
  EXPECT_EQ(options->get_AutosaveCount(nullptr), static_cast<HRESULT>(0x80040520));
  EXPECT_EQ(options->get_DatabaseStartPath(nullptr), static_cast<HRESULT>(0x80040520));
  EXPECT_EQ(options->IsDatabaseStartViewList(nullptr), static_cast<HRESULT>(0x80040520));
  // A put of 1 is passed on as 1 and reads back as TRUE.
  CComPtr<yrel::com::testing::DispatchInterposer> seen;
  // The interposer stands between a new options object and the real server and logs what passes.
  // Create hands over a reference, so Attach takes it without adding another.
  seen.Attach(yrel::com::testing::DispatchInterposer::Create(server));
  CComPtr<IKqvOptions> watched;
  watched.Attach(CoOptions::CreateOn(seen));
  EXPECT_EQ(watched->put_SavePromptOnCloseWindow(1), S_OK);
  // One put makes exactly one server call, and its argument is still 1, not turned into -1 on the
  // way.
  ASSERT_EQ(seen->Log().size(), 1u);
  EXPECT_EQ(seen->Log()[0].dispid, 1);
  EXPECT_EQ(seen->Log()[0].arguments, std::vector<std::string>{"1"});
  VARIANT_BOOL value = 0;
  // Read through the first options object, which shares the server: the stored 1 is answered as
  // VARIANT_TRUE, that is -1.
  EXPECT_EQ(options->get_SavePromptOnCloseWindow(&value), S_OK);
  EXPECT_EQ(value, VARIANT_TRUE);
  EXPECT_EQ(options->put_SavePromptOnCloseWindow(0), S_OK);
  EXPECT_EQ(options->get_SavePromptOnCloseWindow(&value), S_OK);
  EXPECT_EQ(value, VARIANT_FALSE);
  // A null object out-pointer of the root's member.
  CComPtr<IKqv> root;
  ASSERT_EQ(kqv7->QueryInterface(IID_IKqv, reinterpret_cast<void**>(&root)), S_OK);
  // The root answers another code here than the options object does for its own members.
  EXPECT_EQ(root->Options(nullptr), E_INVALIDARG);
}

TEST_F(OptionsObject, WithoutTheDataServersOptionsTheMembersAnswerNothingAndChangeNothing) {
  CComPtr<IKqvOptions> options;
  options.Attach(CoOptions::CreateOn(nullptr));
  ASSERT_TRUE(options);
  // A second reference under the IDispatch type, so the helpers that call by id can be used on the
  // same object.
  CComPtr<IDispatch> loose(options.p);
  const CComVariant count = Get(server, 79);
  // With 9 on the server, neither the 0 read below nor the 4 put later can be mistaken for the
  // server's value.
  EXPECT_EQ(Put(server, 79, CComVariant(LONG(9))), S_OK);
  // Without a server each type has its own neutral answer: 0, an empty text or FALSE, with S_OK
  // and no error.
  EXPECT_EQ(Get(loose, 79), CComVariant(LONG(0)));
  EXPECT_EQ(Get(loose, 76), CComVariant(""));
  EXPECT_EQ(Get(loose, 92), CComVariant(VARIANT_FALSE, VT_BOOL));
  EXPECT_EQ(Method(loose, 118), CComVariant(VARIANT_FALSE, VT_BOOL));
  EXPECT_EQ(Put(loose, 79, CComVariant(LONG(4))), S_OK);
  EXPECT_EQ(Method(loose, 119).vt, VT_EMPTY);
  EXPECT_EQ(Method(loose, 109).vt, VT_EMPTY);
  EXPECT_EQ(Get(server, 79), CComVariant(LONG(9))) << "the put changed nothing";
  Put(server, 79, count);
}

TEST_F(OptionsObject, AFailingDataServerCallAnswersItsCodeAndRecordsNoLine) {
  CComPtr<yrel::com::testing::DispatchInterposer> failing;
  failing.Attach(yrel::com::testing::DispatchInterposer::Create(server));
  // These are the server's ids, not the options object's: 98 is reached by Apply, 109 on the
  // object, and 110 by SetDatabaseStartViewGallery, 121 on the object.
  failing->FailAt(92, E_ACCESSDENIED);
  failing->FailAt(76, DISP_E_TYPEMISMATCH);
  failing->FailAt(79, E_OUTOFMEMORY);
  failing->FailAt(98, E_ABORT);
  failing->ThrowAt(110, "the gallery view is gone");
  CComPtr<IKqvOptions> options;
  options.Attach(CoOptions::CreateOn(failing));
  ASSERT_TRUE(options);
  CComPtr<IDispatch> through(options.p);
  Record();
  // Through IDispatch the code arrives as the exception's code.
  EXCEPINFO error{};
  EXPECT_EQ(Call(through, 92, DISPATCH_PROPERTYPUT, {CComVariant(VARIANT_TRUE, VT_BOOL)}, nullptr, &error),
            DISP_E_EXCEPTION);
  EXPECT_EQ(error.scode, E_ACCESSDENIED);
  // The strings of a filled EXCEPINFO belong to the caller.
  SysFreeString(error.bstrSource), SysFreeString(error.bstrDescription), SysFreeString(error.bstrHelpFile);
  // The same failure called directly on the interface comes back as the plain HRESULT, with no
  // exception record around it.
  EXPECT_EQ(options->put_BeepBeep(VARIANT_TRUE), E_ACCESSDENIED);
  EXPECT_EQ(Put(through, 43, CComVariant(VARIANT_TRUE, VT_BOOL)), S_OK) << "another member still works";
  // The pointer is kept twice because the getter sets its out-value to null without freeing what
  // stood there; through text alone the string would be lost.
  BSTR left = SysAllocString(u"left");  // the caller's own, not handed over
  BSTR text = left;
  EXPECT_EQ(options->get_DatabaseStartPath(&text), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(text, nullptr) << "the out-value was cleared";
  SysFreeString(left);
  // Starts at a value other than 0, so the check shows that the failing getter cleared it.
  LONG number = 12;
  EXPECT_EQ(options->get_AutosaveCount(&number), E_OUTOFMEMORY);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(options->put_AutosaveCount(3), E_OUTOFMEMORY) << "the put of the same member";
  EXPECT_EQ(options->Apply(), E_ABORT);
  VARIANT_BOOL list = VARIANT_TRUE;
  EXPECT_EQ(options->SetDatabaseStartViewGallery(), E_FAIL) << "the code of the server's exception";
  // The failures are set for single ids, so the neighbouring member of the same choice still
  // answers.
  EXPECT_EQ(options->IsDatabaseStartViewList(&list), S_OK);
  // A line is written only after the server has accepted the put: the refused puts of 92 and 79
  // leave none, and the one that worked is all that stands here.
  EXPECT_EQ(Recorded(), std::vector<std::string>{"Options.StatusBarZoom = TRUE"});
}

}  // namespace
}  // namespace kqv::testing
