/*
 * Checks the built-in command server, both through a real distributor and by direct calls. A small
 * owner supplies the callbacks, and a constant table binds them to command names and ids. The
 * fixture sets the server up from the table and then attaches the distributor, which registers the
 * named records. Two numberings meet here: direct calls take the record's index, from 0, while
 * calls on the distributor take its own handles, from 1.
 */
#include "main/distributor/BuiltInCommandServer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/com/Bstr.h"

using yrel::com::BstrFromUtf8;
using yrel::com::BstrToUtf8;

namespace {

using yrel::testing::CountedDistributor;
using yrel::testing::RecordingCommandClient;

// An owner with a counted identity and a few commands of its own.
class Owner : public IUnknown {
 public:
  // The part gets the owner's address while the owner is still being built: items and the other
  // members declared after part do not exist yet at this point.
  Owner() : part(this) {}
  STDMETHOD(QueryInterface)(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  STDMETHOD_(ULONG, Release)() override { return --refs; }

  // Answers 0 whatever the id, so a false answer can be told from the true that a command without
  // this callback gives.
  int Hidden(LONG) { return 0; }
  int Checked(LONG id) { return id == 2; }
  LONG Size(LONG) { return static_cast<LONG>(items.size()); }
  // The index is used unchecked. The callback relies on the part turning away indexes outside Size
  // first, as the list index cases below expect.
  int Item(LONG, LONG index, CSmallString& out) { return out.Assign(items[static_cast<size_t>(index)].c_str()); }
  int Text(LONG, CSmallString& out) { return textOk && out.Assign("value"); }
  double Value(LONG) { return 4.5; }
  int Run(LONG id) {
    ++runs;
    // Fires from inside the execution, so the notification reaches the distributor while it is
    // still in ExecuteCommand.
    if (fireOnRun) part.FireChangedById(id);
    return runOk;
  }
  int Store(LONG, const char* text) {
    // A null pointer is stored as a visible marker, which keeps it apart from an empty string.
    stored = text ? text : "(null)";
    return 1;
  }
  int Request(LONG, const char* text) {
    requested = text ? text : "(null)";
    // Returns 0 on purpose of the "request ignores result" case, which expects S_OK all the same.
    return 0;
  }

  LONG refs = 1;
  CBuiltInCommandServer part;
  std::vector<std::string> items{"a", "b"};
  bool textOk = true, runOk = true, fireOnRun = false;
  int runs = 0;
  std::string stored, requested;
};

// Callbacks and defaults not named in a row stay unset, and the tests use these gaps for their
// E_NOTIMPL and default-value cases. The last row has no name and must never get a handle.
const BuiltInCommandDef<Owner> kTable[] = {
    {.name = "Own.Run", .id = 1, .ExecuteCommand = &Owner::Run, .SetStringValue = &Owner::Store},
    {.name = "Own.List",
     .id = 2,
     .defaultMinimum = -5,
     .defaultMaximum = 5,
     .IsVisible = &Owner::Hidden,
     .IsChecked = &Owner::Checked,
     .GetListSize = &Owner::Size,
     .GetListString = &Owner::Item,
     .GetDoubleValue = &Owner::Value,
     .GetStringValue = &Owner::Text,
     .RequestForServer = &Owner::Request},
    {.name = nullptr, .id = 3},
};

// Members are destroyed in reverse order, d before owner, so TearDown has to detach the part while
// the distributor still exists.
class BuiltInServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table must be loaded first, since attaching the distributor registers the records
    // present at that moment.
    ASSERT_EQ(S_OK, owner.part.SetUp(&owner, kTable, 3));
    ASSERT_EQ(S_OK, owner.part.SetDistributor(&d));
  }
  void TearDown() override { owner.part.SetDistributor(nullptr); }
  LONG HandleOf(int index) { return owner.part.Records().GetAt(index)->handle; }
  Owner owner;
  CountedDistributor d;
};

TEST_F(BuiltInServer, RegistersNamedRecordsUnderTheirIndex) {
  EXPECT_EQ(1, HandleOf(0));
  EXPECT_EQ(2, HandleOf(1));
  EXPECT_EQ(0, HandleOf(2));  // no name: never registered
  EXPECT_EQ(2, d.GetEntryCount());
  EXPECT_EQ(2, d.refs);  // the part holds the distributor
}

TEST_F(BuiltInServer, AnswersThroughTheDistributor) {
  VARIANT_BOOL v;
  double value;
  LONG size;
  BSTR text = nullptr;
  EXPECT_EQ(S_OK, d.IsVisible(1, &v));
  EXPECT_EQ(VARIANT_TRUE, v);  // no callback
  EXPECT_EQ(S_OK, d.IsVisible(2, &v));
  EXPECT_EQ(VARIANT_FALSE, v);
  EXPECT_EQ(S_OK, d.IsChecked(2, &v));
  EXPECT_EQ(VARIANT_TRUE, v);
  EXPECT_EQ(S_OK, d.GetMinimum(1, &value));
  // Own.Run sets no minimum in the table, so the unlimited default comes back.
  EXPECT_EQ(-DBL_MAX, value);
  EXPECT_EQ(S_OK, d.GetMaximum(2, &value));
  EXPECT_EQ(5, value);
  EXPECT_EQ(S_OK, d.GetListSize(2, &size));
  EXPECT_EQ(2, size);
  EXPECT_EQ(S_OK, d.GetListString(2, 1, &text));
  EXPECT_EQ("b", BstrToUtf8(text));
  SysFreeString(text);
  EXPECT_EQ(S_OK, d.GetLongValue(2, &size));  // from the double 4.5
  // Own.List has no long callback, so its double is converted: floor(4.5 + 0.5) is 5.
  EXPECT_EQ(5, size);
  EXPECT_EQ(S_OK, d.ExecuteCommand(1));
  EXPECT_EQ(1, owner.runs);
  // Own.List has no ExecuteCommand callback, and the server's E_NOTIMPL comes through the
  // distributor unchanged.
  EXPECT_EQ(E_NOTIMPL, d.ExecuteCommand(2));
}

struct DirectCase {
  const char* name;
  std::function<HRESULT(CBuiltInCommandServer&)> call;
  HRESULT expected;
};

// Handles here are record indexes: 0 is Own.Run, 1 is Own.List, and 3 is one past the three
// records. Missing callbacks give E_NOTIMPL, callbacks that return false give E_FAIL, and bad
// arguments are refused with errors of their own.
TEST_F(BuiltInServer, DirectAnswersAndErrors) {
  owner.runOk = false;
  owner.textOk = false;
  const DirectCase cases[] = {
      {"unknown handle", [](auto& s) { VARIANT_BOOL v; return s.IsVisible(3, &v); }, E_UNEXPECTED},
      {"negative handle", [](auto& s) { return s.ExecuteCommand(-1); }, E_UNEXPECTED},
      {"null out-pointer", [](auto& s) { return s.IsVisible(0, nullptr); }, E_INVALIDARG},
      {"no list size", [](auto& s) { BSTR b; return s.GetListString(0, 0, &b); }, E_NOTIMPL},
      {"list index = size", [](auto& s) { BSTR b; return s.GetListString(1, 2, &b); }, E_INVALIDARG},
      {"negative list index", [](auto& s) { return s.ExecuteListCommand(1, -1); }, E_INVALIDARG},
      {"empty list slot", [](auto& s) { LONG v; return s.GetListLongValue(1, 0, &v); }, E_NOTIMPL},
      {"callback false", [](auto& s) { return s.ExecuteCommand(0); }, E_FAIL},
      {"string false", [](auto& s) { BSTR b; return s.GetStringValue(1, &b); }, E_FAIL},
      {"no setter", [](auto& s) { return s.SetDoubleValue(0, 1.0); }, E_NOTIMPL},
      {"request ignores result", [](auto& s) { return s.RequestForServer(1, nullptr); }, S_OK},
      {"request without slot", [](auto& s) { return s.RequestForServer(0, nullptr); }, E_NOTIMPL},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.call(owner.part)) << c.name;
  // Shows that the callback did run and was handed the null pointer as such.
  EXPECT_EQ("(null)", owner.requested);
}

TEST_F(BuiltInServer, NullStringReachesTheCallbackAsNull) {
  EXPECT_EQ(S_OK, owner.part.SetStringValue(0, nullptr));
  EXPECT_EQ("(null)", owner.stored);
  // A non-ASCII character shows that the text survives the way from UTF-8 to BSTR and back.
  BSTR text = BstrFromUtf8("µm");
  EXPECT_EQ(S_OK, owner.part.SetStringValue(0, text));
  SysFreeString(text);
  EXPECT_EQ("µm", owner.stored);
}

TEST_F(BuiltInServer, RefusedNameStaysUnregisteredAndFiresWithHandleZero) {
  Owner other;
  ASSERT_EQ(S_OK, other.part.SetUp(&other, kTable, 3));
  // Attaching succeeds even though no record could be registered; the refusal shows only in the
  // handles, which stay 0.
  EXPECT_EQ(S_OK, other.part.SetDistributor(&d));  // every name is taken
  EXPECT_EQ(0, other.part.Records().GetAt(0)->handle);
  EXPECT_EQ(E_INVALIDARG, other.part.FireChangedById(1));
  EXPECT_EQ(E_INVALIDARG, other.part.FireChangedById(9));
  other.part.SetDistributor(nullptr);
  Owner alone;
  // Without a distributor attached the error is a different one, E_NOINTERFACE.
  EXPECT_EQ(E_NOINTERFACE, alone.part.FireChangedById(1));
}

TEST_F(BuiltInServer, ExecuteCallbackMayFireItsOwnCommand) {
  RecordingCommandClient client;
  LONG h = 0;
  BSTR name = BstrFromUtf8("Own.Run");
  // The name already has an entry from the part's registration, so the client joins that entry and
  // h is its handle.
  ASSERT_EQ(S_OK, d.RegisterCommandClient(name, &client, &h));
  SysFreeString(name);
  owner.fireOnRun = true;
  EXPECT_EQ(S_OK, d.ExecuteCommand(h));
  EXPECT_EQ(2u, client.events.size());  // the callback's and the distributor's
  // The client lives on this test's stack and is gone before TearDown runs, so the distributor
  // must let go of it here.
  d.UnregisterCommandClient(h, &client);
}

TEST_F(BuiltInServer, DetachingUnregistersAndFreeRecordsAreReset) {
  EXPECT_EQ(S_OK, owner.part.SetDistributor(nullptr));
  EXPECT_EQ(0, HandleOf(0));
  EXPECT_EQ(0, d.GetServedCount());
  // Only the distributor's initial reference is left; the part has given back its own.
  EXPECT_EQ(1, d.refs);
  int index = -1;
  // Detaching set the handles to 0, which marks records as free, so the first one is handed out
  // again with defaults and callbacks reset.
  CBuiltInCommand* record = owner.part.GetFreeRecord(&index);
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(0, index);
  EXPECT_STREQ("Own.Run", record->name);  // the caller names it
  EXPECT_EQ(-DBL_MAX, record->defaultMinimum);
  EXPECT_FALSE(record->callbacks.ExecuteCommand);
  EXPECT_EQ(S_OK, owner.part.SetDistributor(&d));
  owner.part.RegisterOne(0);
  ASSERT_NE(0, HandleOf(0));
  // A part that has no distributor cannot register anything.
  EXPECT_EQ(E_UNEXPECTED, (CBuiltInCommandServer(&owner).RegisterOne(0)));
  EXPECT_EQ(S_OK, owner.part.UnregisterById(2));
  EXPECT_EQ(0, HandleOf(1));
  EXPECT_EQ(3, owner.part.Records().GetCount());
  int reused = -1;
  ASSERT_NE(nullptr, owner.part.GetFreeRecord(&reused));
  // Records 1 and 2 are both free now, and the lower index is chosen.
  EXPECT_EQ(1, reused);
  // With every record registered, a new one is appended.
  for (int i = 0; i < 3; ++i) owner.part.Records().GetAt(i)->handle = 100 + i;
  int appended = -1;
  ASSERT_NE(nullptr, owner.part.GetFreeRecord(&appended));
  EXPECT_EQ(3, appended);
  // Clears the made-up handles 100 to 102, so that neither SetUp nor TearDown meets them.
  for (int i = 0; i < 4; ++i) owner.part.Records().GetAt(i)->handle = 0;
  owner.part.SetUp(&owner, kTable, 3);
}

}  // namespace
