// The macro environment's automation objects driven by DISPID as clients
// and macros drive them: the document's IVobrinDoc (header fields, ignored
// puts, E_UNEXPECTED once closed), the application's IVobrinApp (projects,
// ThrowEvent to the projects' SystemEvent, Visible) and the project objects
// (IVobrinProject, neutral once their project closed), and the legacy sink's
// answers slot by slot.
#include "automation/host/tests/ProjectFixture.h"

#include "automation/host/ApcLegacyEvents.h"
#include "automation/host/KqvVbaAppPeer.h"
#include "interfaces/automation/IVobrinApp.h"
#include "interfaces/automation/IVobrinDoc.h"

namespace project_objects {

using namespace kqv::testing;
using Lines = std::vector<std::string>;

// Anything but a plain VT_BSTR gives "?", so a member that answers with the wrong type fails the
// comparison instead of having bstrVal read from a variant that holds no string.
std::string Text(const VARIANT& v) { return v.vt == VT_BSTR ? yrel::com::BstrToUtf8(v.bstrVal) : "?"; }

// A new project's document and the dual interface a client holds it by.
class ProjectDocumentDual : public MacroProject {
 protected:
  void SetUp() override {
    MacroProject::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the lines below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    doc = NewProject();
    ASSERT_TRUE(doc);
    // Assigning to the raw member p skips the AddRef that CComPtr's own assignment would make, so
    // dual takes over the reference GetDispatch hands back and releases it once.
    dual.p = doc->GetDispatch();
    ASSERT_TRUE(dual);
  }
  void TearDown() override {
    // GoogleTest also runs TearDown after a failed SetUp. Release on an empty CComPtr does
    // nothing, and after a real release the pointer is null, so its destructor does not release
    // again.
    dual.Release();  // before the application goes
    MacroProject::TearDown();
  }
  // A plain pointer that holds no reference. The tests read nothing through it once
  // ProjectCloseAll has run; from then on they use the COM pointers.
  CKqvVbaDoc* doc = nullptr;
  CComPtr<IDispatch> dual;
};

TEST_F(ProjectDocumentDual, TheDocumentsDualAnswersTheHeaderAndGoesWithTheDocument) {
  CComPtr<IVobrinDoc> typed;
  ASSERT_EQ(dual->QueryInterface(IID_IVobrinDoc, reinterpret_cast<void**>(&typed)), S_OK);

  CComVariant value;
  ASSERT_EQ(Call(dual, 5, DISPATCH_PROPERTYGET, {}, &value), S_OK);
  EXPECT_EQ(Text(value), doc->Header().GetAuthor());
  // 50 is a positive HRESULT, so a client that tests with SUCCEEDED sees no error; the second get
  // below is what shows that the author has not changed.
  EXPECT_EQ(Call(dual, 5, DISPATCH_PROPERTYPUT, {CComVariant("someone else")}, nullptr), 50) << "an ignored put";
  // Clear frees the string of the earlier get and leaves VT_EMPTY, so a get that wrote nothing
  // could not pass on the old value.
  value.Clear();
  ASSERT_EQ(Call(dual, 5, DISPATCH_PROPERTYGET, {}, &value), S_OK);
  EXPECT_EQ(Text(value), doc->Header().GetAuthor());
  EXPECT_EQ(Call(dual, 6, DISPATCH_PROPERTYPUT, {CComVariant(41L)}, nullptr), S_OK);
  value.Clear();
  ASSERT_EQ(Call(dual, 6, DISPATCH_PROPERTYGET, {}, &value), S_OK);
  EXPECT_EQ(value.lVal, 41);
  value.Clear();
  ASSERT_EQ(Call(dual, 4, DISPATCH_PROPERTYGET, {}, &value), S_OK);
  EXPECT_EQ(value.lVal, 3);
  // A null out pointer is answered with an error code. The cast is needed because the literal is
  // unsigned while HRESULT is signed.
  EXPECT_EQ(typed->get_Version(nullptr), static_cast<HRESULT>(0x80040520));
  value.Clear();
  ASSERT_EQ(Call(dual, 3, DISPATCH_PROPERTYGET, {}, &value), S_OK);
  EXPECT_EQ(Text(value), doc->GetTitle()) << "the engine project is named after the document";
  value.Clear();
  ASSERT_EQ(Call(dual, 1, DISPATCH_PROPERTYGET, {}, &value), S_OK);
  ASSERT_EQ(value.vt, VT_DISPATCH);
  CComPtr<IVobrinApp> application;
  EXPECT_EQ(value.pdispVal->QueryInterface(IID_IVobrinApp, reinterpret_cast<void**>(&application)), S_OK);

  // The project object sees the revision put through the document's dual.
  SHORT success = 0;
  // Fetched while the project is open and held past the close, so the same object is seen first
  // with live data and then with its neutral answers.
  CComPtr<IVobrinProject> project;
  project.p = app->GetProjectObject(doc->GetTitle(), &success);
  ASSERT_TRUE(project);
  LONG revision = 0;
  EXPECT_EQ(project->get_Revision(&revision), S_OK);
  EXPECT_EQ(revision, 41);

  app->ProjectCloseAll();
  value.Clear();
  EXPECT_EQ(Call(dual, 5, DISPATCH_PROPERTYGET, {}, &value), E_UNEXPECTED);
  EXPECT_EQ(typed->put_Revision(1), E_UNEXPECTED);
  // The bogus non-null start value proves that the getter itself writes null. It must not be read
  // or freed as a string. The 7 and the VARIANT_TRUE below serve the same purpose.
  BSTR name = reinterpret_cast<BSTR>(1);
  EXPECT_EQ(project->get_ProjectName(&name), S_FALSE);
  EXPECT_EQ(name, nullptr);
  LONG count = 7;
  EXPECT_EQ(project->get_MacroNumber(&count), S_FALSE);
  EXPECT_EQ(count, 0);
  VARIANT_BOOL saved = VARIANT_TRUE;
  EXPECT_EQ(project->Save(&saved), S_FALSE);
  EXPECT_EQ(saved, VARIANT_FALSE);
}

// The document's one source of events is found by its interface and by
// enumerating the container, and it is the same point either way.
TEST_F(ProjectDocumentDual, TheDocumentsEventSourceIsFoundAndEnumerated) {
  CComPtr<IConnectionPointContainer> container;
  ASSERT_EQ(dual->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
  CComPtr<IConnectionPoint> found;
  ASSERT_EQ(container->FindConnectionPoint(IID_DVobrinDocEvents, &found), S_OK);
  CComPtr<IEnumConnectionPoints> points;
  ASSERT_EQ(container->EnumConnectionPoints(&points), S_OK);
  ASSERT_TRUE(points);
  // Room for two where one is expected: Next answers S_FALSE with fetched 1 when it runs out
  // early, which proves there is no second source.
  IConnectionPoint* listed[2] = {};
  ULONG fetched = 0;
  EXPECT_EQ(points->Next(2, listed, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  IID source{};
  EXPECT_EQ(listed[0]->GetConnectionInterface(&source), S_OK);
  EXPECT_TRUE(IsEqualIID(source, IID_DVobrinDocEvents));
  EXPECT_EQ(listed[0], found.p);
  // Next hands out a counted reference and the array is of raw pointers, so this one has to be
  // given back by hand.
  listed[0]->Release();
  app->ProjectCloseAll();
}

TEST_F(MacroProject, TheApplicationsDualLoadsListsAndRunsProjectsAndThrowsEventsToThem) {
  CComPtr<IDispatch> dual;
  dual.p = app->GetApplicationDispatch();
  ASSERT_TRUE(dual);
  CComPtr<IVobrinApp> typed;
  ASSERT_EQ(dual->QueryInterface(IID_IVobrinApp, reinterpret_cast<void**>(&typed)), S_OK);
  EXPECT_EQ(typed->get_Visible(nullptr), static_cast<HRESULT>(0x80040520));

  // ProjectLoad of a missing file: S_OK, Success 0, no object.
  SHORT success = 9;
  CComVariant result;
  // Arguments are listed last parameter first, the order DISPPARAMS uses, so the by-reference
  // Success comes before the path. It starts at 9 so that the 0 below must have been written by
  // the call.
  ASSERT_EQ(Call(dual, 6, DISPATCH_METHOD, {CComVariant(RefI2(&success)), CComVariant(File("none.qvb").c_str())}, &result),
            S_OK);
  EXPECT_EQ(success, 0);
  EXPECT_TRUE(result.vt == VT_EMPTY || (result.vt == VT_DISPATCH && !result.pdispVal));
  EXPECT_EQ(Shown(), (Lines{"Macro file not exist!"}));

  // ProjectNew, then the project's own members through its object.
  result.Clear();
  ASSERT_EQ(Call(dual, 9, DISPATCH_METHOD, {RefI2(&success)}, &result), S_OK);
  EXPECT_EQ(success, 1);
  ASSERT_EQ(result.vt, VT_DISPATCH);
  // The CComPtr takes a reference of its own, which keeps the project object usable after
  // ProjectCloseAll further down.
  CComPtr<IDispatch> project = result.pdispVal;
  CKqvVbaDoc* doc = app->Projects().front();
  PutSource(doc, CKqvVbaDoc::kItemName,
            "Private Sub KqvVbaDocFile_SystemEvent(EventNr, Param)\n  Debug.Print \"system event\"; EventNr\nEnd Sub\n");
  PutSource(doc, "Module1", "Sub Hello()\n  Debug.Print \"hello\"\nEnd Sub\n");
  CComVariant value;
  ASSERT_EQ(Call(dual, 8, DISPATCH_METHOD, {}, &value), S_OK);
  EXPECT_EQ(value.lVal, 1);
  value.Clear();
  ASSERT_EQ(Call(project, 1, DISPATCH_PROPERTYGET, {}, &value), S_OK);
  EXPECT_EQ(value.lVal, 1);
  value.Clear();
  // The Private handler was put in first, yet index 0 is Module1.Hello, so the handler does not
  // take the first place in the list.
  ASSERT_EQ(Call(project, 22, DISPATCH_PROPERTYGET, {CComVariant(0L)}, &value), S_OK);
  EXPECT_EQ(Text(value), "Module1.Hello");
  value.Clear();
  ASSERT_EQ(Call(project, 23, DISPATCH_PROPERTYGET, {CComVariant("Module1.Nothing")}, &value), S_OK);
  EXPECT_EQ(value.boolVal, VARIANT_FALSE);
  value.Clear();
  ASSERT_EQ(Call(project, 2, DISPATCH_PROPERTYGET, {}, &value), S_OK);
  EXPECT_EQ(Text(value), "") << "never saved";
  // ExecuteLine answers the line's outcome.
  value.Clear();
  ASSERT_EQ(Call(project, 19, DISPATCH_METHOD, {CComVariant("Debug.Print 1 + 1")}, &value), S_OK);
  EXPECT_EQ(value.boolVal, VARIANT_TRUE);
  value.Clear();
  // A line that raises an error still gives S_OK for the call; the failure shows in the returned
  // VARIANT_FALSE alone.
  ASSERT_EQ(Call(project, 19, DISPATCH_METHOD, {CComVariant("Err.Raise 11")}, &value), S_OK);
  EXPECT_EQ(value.boolVal, VARIANT_FALSE);
  Shown();
  // Save asks for a path (scripted) and answers VARIANT_TRUE.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{1, File("saved.qvb")}});
  value.Clear();
  ASSERT_EQ(Call(project, 16, DISPATCH_METHOD, {}, &value), S_OK);
  EXPECT_EQ(value.vt, VT_BOOL);
  EXPECT_EQ(value.boolVal, VARIANT_TRUE);
  yrel::platform::AnswerEveryCall(IDOK);
  // Taking the log empties it. The output of the ExecuteLine above would otherwise still be there
  // and break the check for an empty log below.
  yrel::vba::TakeMacroLog();

  // ThrowEvent reaches the open projects as a SystemEvent through the main frame's queue.
  app->SetEventDeliveryEnabled(TRUE);
  value.Clear();
  ASSERT_EQ(Call(dual, 19, DISPATCH_METHOD, {CComVariant(7L), CComVariant(1000L)}, &value), S_OK);
  // Still empty after the call has returned: the event waits in the queue, and the handler runs
  // when Pump dispatches it.
  EXPECT_TRUE(yrel::vba::TakeMacroLog().empty());
  Pump();
  EXPECT_EQ(yrel::vba::TakeMacroLog(), (Lines{"system event 1000"}));

  // MacroRunByTitle and ProjectTitle by index.
  value.Clear();
  // The project now goes by the file name it was saved under, and the lookup ignores case:
  // "SAVED.qvb" finds "saved.qvb".
  ASSERT_EQ(Call(dual, 16, DISPATCH_METHOD, {CComVariant("Module1.Hello"), CComVariant("SAVED.qvb")}, &value), S_OK);
  EXPECT_EQ(value.boolVal, VARIANT_TRUE);
  Pump();
  // The thrown event's line was taken from the log above, so this "system event 1000" comes from
  // the run itself.
  EXPECT_EQ(yrel::vba::TakeMacroLog(), (Lines{"hello", "system event 1000"})) << "eEventMacroStopped follows the run";
  value.Clear();
  success = 5;
  // With one project open, index 3 is out of range: the call still succeeds and Success drops from
  // 5 to 0.
  ASSERT_EQ(Call(dual, 10, DISPATCH_METHOD, {RefI2(&success), CComVariant(3L)}, &value), S_OK);
  EXPECT_EQ(success, 0);
  value.Clear();
  ASSERT_EQ(Call(dual, 17, DISPATCH_METHOD, {}, &value), S_OK);
  EXPECT_EQ(value.boolVal, VARIANT_TRUE);
  EXPECT_TRUE(app->Projects().empty());
  value.Clear();
  ASSERT_EQ(Call(project, 3, DISPATCH_PROPERTYGET, {}, &value), S_FALSE);

  VARIANT_BOOL visible = VARIANT_TRUE;
  EXPECT_EQ(typed->get_Visible(&visible), S_OK);
  EXPECT_EQ(visible, VARIANT_FALSE);
  EXPECT_EQ(typed->put_Visible(VARIANT_TRUE), S_OK);
  EXPECT_EQ(typed->get_Visible(&visible), S_OK);
  EXPECT_EQ(visible, VARIANT_TRUE);
  typed->put_Visible(VARIANT_FALSE);
  CComPtr<IDispatch> vbe;
  EXPECT_EQ(typed->get_VBE(&vbe), E_FAIL);
}

// A client that still holds the application's dual after its host went:
// the recording members and ProjectUnLoad go on with the application the
// site was made in, every other member answers E_UNEXPECTED.
TEST_F(MacroProject, AnApplicationDualWithoutItsHostStillRecordsAndUnloads) {
  CKqvVbaDoc* doc = NewProject();
  ASSERT_TRUE(doc);
  const std::string title = doc->GetTitle().str();
  CComPtr<IDispatch> dual;
  {
    auto* site = new CKqvVbaAppPeer(app.get());
    site->Disconnect();
    dual.p = static_cast<IVobrinApp*>(site);
    // Setting p takes no reference, so this AddRef supplies the one that dual releases at the end
    // of the test.
    dual.p->AddRef();
  }
  struct Case {
    DISPID member;
    std::vector<CComVariant> args;
    HRESULT answer;
    // Whether the application is recording after the call, not before it.
    bool recording;
  };
  // The rows depend on their order. The first start is ended and leaves a macro, the second is
  // cancelled and leaves none. The refused ProjectCloseAll comes last and must leave the project
  // open for the checks after the loop.
  const Case cases[] = {
      {8, {}, E_UNEXPECTED, false},                                                // ProjectCount
      {12, {CComVariant(""), CComVariant(""), CComVariant(title.c_str())}, S_OK, true},  // MacroRecordStart
      {13, {CComVariant(SHORT{0})}, S_OK, false},                                  // MacroRecordEnd
      {12, {CComVariant(""), CComVariant("Second"), CComVariant(title.c_str())}, S_OK, true},
      {14, {}, S_OK, false},                                                       // MacroRecordCancel
      {17, {}, E_UNEXPECTED, false},                                               // ProjectCloseAll
  };
  for (const Case& c : cases) {
    CComVariant result;
    EXPECT_EQ(Call(dual, c.member, DISPATCH_METHOD, c.args, &result), c.answer) << c.member;
    EXPECT_EQ(app->IsMacroRecording(), c.recording) << c.member;
    if (c.member == 12) EXPECT_TRUE(result.vt == VT_BOOL && result.boolVal == VARIANT_TRUE);
  }
  EXPECT_EQ(doc->MacroCount(), 1) << "the ended recording stays, the cancelled one does not";
  // The first recording passed an empty macro name, so the application chose this one.
  EXPECT_EQ(doc->MacroName(0), "NewMacros.Macro1");
  ASSERT_EQ(app->Projects().size(), 1u);

  CComVariant result;
  // The kept recording then does not count as an unsaved change when the project is unloaded.
  doc->SetModifiedFlag(FALSE);
  EXPECT_EQ(Call(dual, 21, DISPATCH_METHOD, {CComVariant(title.c_str())}, &result), S_OK);  // ProjectUnLoad
  EXPECT_TRUE(app->Projects().empty());
}

TEST(LegacyEvents, AnswersEachSlotAsTheHostDecides) {
  auto* sink = new CApcLegacyEvents(nullptr);
  // The count starts at zero, so this is the test's own reference; the last Release below returns
  // 0 and the sink must not be touched after it.
  sink->AddRef();
  LONG value = -1;
  EXPECT_EQ(sink->GetLayoutVersion(&value), S_OK);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(sink->GetLayoutVersion(nullptr), E_INVALIDARG);
  VARIANT_BOOL older = VARIANT_TRUE;
  EXPECT_EQ(sink->GetSaveInOlderLayout(&older), S_OK);
  EXPECT_EQ(older, VARIANT_FALSE);
  EXPECT_EQ(sink->GetSaveInOlderLayout(nullptr), static_cast<HRESULT>(0x80040520));
  EXPECT_EQ(sink->GetItemName(0, nullptr), E_INVALIDARG);
  // value still holds 1 from the layout version, so the 0 read next was written by this call.
  EXPECT_EQ(sink->GetItemKind(0, &value), S_OK);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(sink->GetItemFlags(0, nullptr), E_INVALIDARG);
  EXPECT_EQ(sink->CreateItem(0, 0, 0), E_NOTIMPL);
  EXPECT_EQ(sink->ItemLoaded(0, 0), S_OK);
  // The braced list deduces a single element type, so the three methods must keep identical
  // signatures for this loop to compile.
  for (auto slot : {&CApcLegacyEvents::ConvertItem, &CApcLegacyEvents::ConvertModule, &CApcLegacyEvents::ConvertReference})
    EXPECT_EQ((sink->*slot)(0, 0, 0), E_NOTIMPL);
  BSTR library = nullptr;
  SHORT major = 0, minor = 9, flags = 0;
  LONG locale = 0;
  // One null out pointer, here the minor version, refuses the whole call before the others are
  // filled; library staying null shows that.
  EXPECT_EQ(sink->GetTypeLibrary(0, &library, &major, nullptr, &locale), static_cast<HRESULT>(0x80040520));
  EXPECT_EQ(library, nullptr) << "nothing written";
  ASSERT_EQ(sink->GetTypeLibrary(0, &library, &major, &minor, &locale), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(library), "{FDC2AFEE-8DD2-11d3-A63C-00104B4C7EAF}");
  // The caller owns the returned string and frees it.
  SysFreeString(library);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 0);
  EXPECT_EQ(locale, 1033);
  EXPECT_EQ(sink->GetLibraryFlags(0, 0, &flags), S_OK);
  EXPECT_EQ(flags, 1);
  IUnknown* unknown = nullptr;
  EXPECT_EQ(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&unknown)), E_NOINTERFACE);
  EXPECT_EQ(sink->QueryInterface(IID_IApcLegacyEvents, nullptr), E_INVALIDARG);
  ASSERT_EQ(sink->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  // The successful QueryInterface raised the count to 2. Getting 1 here also shows that the two
  // refused queries took no reference.
  EXPECT_EQ(unknown->Release(), 1u);
  EXPECT_EQ(sink->Release(), 0u);
}

}  // namespace project_objects
