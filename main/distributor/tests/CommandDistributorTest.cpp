/*
 * Drives a command distributor through its public calls, using scripted servers that log what they
 * are asked and clients that log what they are told. The fixture registers both under command
 * names and gets back a handle, which the tests pass to queries, setters, executions and fire
 * calls. Checks compare the HRESULT and out value with the server's call log and counts and with
 * the client's events. A double starts with one reference, the test's own, so a higher count means
 * that an entry holds it. Tests that need an untouched entry per table row build their own
 * distributor inside the loop.
 */
#include "main/distributor/CommandDistributor.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/com/Bstr.h"

using yrel::com::BstrFromUtf8;
using yrel::com::BstrToUtf8;

namespace {

using yrel::testing::CountedDistributor;
using yrel::testing::RecordingCommandClient;
using yrel::testing::ScriptedCommandServer;

// Owns a BSTR for the length of one full expression: in RegisterCommandServer(Bstr(name).b, ...)
// the temporary lives until the call has returned and is then freed, so b must not be kept past
// that statement.
struct Bstr {
  explicit Bstr(const char* text) : b(BstrFromUtf8(text)) {}
  ~Bstr() { SysFreeString(b); }
  BSTR b;
};

// Takes ownership of a string handed out by the distributor: b is freed here and must not be used
// or freed again by the caller.
std::string Text(BSTR b) {
  std::string text = BstrToUtf8(b);
  SysFreeString(b);
  return text;
}

class Distributor : public ::testing::Test {
 protected:
  // The default serverHandle 7 differs from the small handles the distributor gives out, so a
  // logged call such as IsVisible(7) shows which of the two numbers reached the server. On a
  // failed registration the result stays 0.
  LONG Serve(const char* name, ScriptedCommandServer& server, LONG serverHandle = 7) {
    LONG handle = 0;
    EXPECT_EQ(S_OK, d.RegisterCommandServer(Bstr(name).b, &server, serverHandle, &handle));
    return handle;
  }
  LONG Use(const char* name, RecordingCommandClient& client) {
    LONG handle = 0;
    EXPECT_EQ(S_OK, d.RegisterCommandClient(Bstr(name).b, &client, &handle));
    return handle;
  }
  // The doubles outlive the distributor, which releases what it still holds.
  ScriptedCommandServer& NewServer() { return servers_.emplace_back(); }
  RecordingCommandClient& NewClient() { return clients_.emplace_back(); }
  // A deque, because emplace_back leaves references to earlier elements valid. Tests keep such
  // references and the distributor is given the addresses, so a container that moves its elements
  // would break both.
  std::deque<ScriptedCommandServer> servers_;
  std::deque<RecordingCommandClient> clients_;
  // Has to stay the last member: members are destroyed in reverse order, so the distributor goes
  // first, while the doubles it releases still exist.
  CountedDistributor d;
};

TEST_F(Distributor, HandlesAreEntryIndexesPlusOneAndNamesAreShared) {
  ScriptedCommandServer &a = NewServer(), &b = NewServer();
  RecordingCommandClient &client = NewClient();
  EXPECT_EQ(1, Serve("Scan.Start", a));
  EXPECT_EQ(2, Serve("Scan.Stop", b));
  EXPECT_EQ(1, Use("Scan.Start", client));
  // The test's reference plus the one held by the entry.
  EXPECT_EQ(2, a.refs);
  EXPECT_EQ(2, client.refs);
  // One server per name.
  LONG handle = 99;
  EXPECT_EQ(E_FAIL, d.RegisterCommandServer(Bstr("Scan.Start").b, &b, 1, &handle));
  // A refused registration leaves the out handle as it was, here the 99 set beforehand.
  EXPECT_EQ(99, handle);
  EXPECT_EQ(2, b.refs);  // the test and the entry of Scan.Stop
}

// A client may register before its server. Until then queries succeed with defaults, while
// ExecuteCommand fails because nobody can carry it out.
TEST_F(Distributor, WaitingClientGetsDefaultsThenTheServersState) {
  RecordingCommandClient &client = NewClient();
  const LONG h = Use("Image.ScanInfo", client);
  VARIANT_BOOL visible = VARIANT_TRUE;
  EXPECT_EQ(S_OK, d.IsVisible(h, &visible));
  EXPECT_EQ(VARIANT_FALSE, visible);
  BSTR text = nullptr;
  EXPECT_EQ(S_OK, d.GetStringValue(h, &text));
  EXPECT_EQ("", Text(text));
  EXPECT_EQ(E_FAIL, d.ExecuteCommand(h));
  ScriptedCommandServer &server = NewServer();
  server.visible = VARIANT_TRUE;
  // The server joins the entry the client already made, so the handle the client holds stays good.
  EXPECT_EQ(h, Serve("Image.ScanInfo", server));
  // The arriving server causes two events, the list first and then the value. The number in them
  // is the distributor's handle, 1, not the server's 7.
  ASSERT_EQ(2u, client.events.size());
  EXPECT_EQ("list 1", client.events[0]);
  EXPECT_EQ("changed 1", client.events[1]);
  EXPECT_EQ(S_OK, d.IsVisible(h, &visible));
  EXPECT_EQ(VARIANT_TRUE, visible);
  EXPECT_EQ("IsVisible(7)", server.calls.back());  // the server's own handle
}

TEST_F(Distributor, ParameterisedNameAsksTheBaseServer) {
  ScriptedCommandServer &show = NewServer();
  Serve("Dialog.Show", show, 3);
  RecordingCommandClient &client = NewClient();
  ScriptedCommandServer &dialog = NewServer();
  // Runs inside the client's registration below: the base server answers the request by
  // registering another server under the full name, so the distributor is re-entered before Use
  // returns.
  show.onRequest = [&](LONG, const std::string& name) { Serve(name.c_str(), dialog, 11); };
  const LONG h = Use("Dialog.Show \"Scan\"", client);
  // Dialog.Show has handle 1. The full name, quotes included, is an entry of its own and gets 2.
  EXPECT_EQ(2, h);
  ASSERT_EQ(1, show.counts["RequestForServer"]);
  EXPECT_EQ("RequestForServer(3,Dialog.Show \"Scan\")", show.calls.back());
  // The full name's server found the waiting client.
  ASSERT_EQ(2u, client.events.size());
  EXPECT_EQ(S_OK, d.ExecuteCommand(h));
  EXPECT_EQ(1, dialog.counts["ExecuteCommand"]);
}

TEST_F(Distributor, NamesThatAreNotParameterised) {
  ScriptedCommandServer &show = NewServer();
  Serve("Dialog.Show", show);
  // No request is sent for a leading space, for blanks with nothing after them, for a first word
  // that has no server (Dialog.Showx) or for the served name itself.
  for (const char* name : {" Dialog.Show x", "Dialog.Show   ", "Dialog.Showx y", "Dialog.Show"}) {
    RecordingCommandClient &client = NewClient();
    Use(name, client);
    EXPECT_EQ(0, show.counts["RequestForServer"]) << name;
  }
}

// Three entries get handles 1, 2 and 3. B is freed first and A last, yet E takes B's handle 2 and
// F then takes 1, so the choice goes by index and not by the time of freeing. G finds no free
// entry and is appended as 4.
TEST_F(Distributor, FreedEntriesAreReusedHighestFirst) {
  ScriptedCommandServer &a = NewServer(), &b = NewServer(), &c = NewServer();
  RecordingCommandClient &client = NewClient();
  const LONG ha = Serve("A", a);
  const LONG hb = Serve("B", b);
  Serve("C", c);
  const LONG hcl = Use("A", client);
  // The client still holds the entry, so losing the server does not free it.
  EXPECT_EQ(S_OK, d.UnregisterCommandServer(ha));  // A waits for its client
  EXPECT_EQ(S_OK, d.UnregisterCommandServer(hb));  // B is free
  EXPECT_EQ(S_OK, d.UnregisterCommandClient(hcl, &client));  // A is free
  // Unregistering twice is refused and must not release again: the client's count below is 1, not
  // 0.
  EXPECT_EQ(E_INVALIDARG, d.UnregisterCommandClient(hcl, &client));
  EXPECT_EQ(1, a.refs);
  EXPECT_EQ(1, client.refs);
  ScriptedCommandServer &e = NewServer();
  EXPECT_EQ(hb, Serve("E", e));
  EXPECT_EQ(ha, Serve("F", e));
  EXPECT_EQ(4, Serve("G", e));
}

TEST_F(Distributor, UnregisteredServerLeavesItsClientsWaiting) {
  ScriptedCommandServer &server = NewServer();
  server.visible = VARIANT_TRUE;
  RecordingCommandClient &client = NewClient();
  const LONG h = Serve("Scan.Run", server);
  Use("Scan.Run", client);
  VARIANT_BOOL v;
  // Fills the cache with TRUE. The FALSE read after the server has gone shows that its answers go
  // with it.
  d.IsVisible(h, &v);
  EXPECT_EQ(S_OK, d.UnregisterCommandServer(h));
  EXPECT_EQ(1, server.refs);
  ASSERT_EQ(2u, client.events.size());
  EXPECT_EQ("list 1", client.events[0]);
  EXPECT_EQ("changed 1", client.events[1]);
  EXPECT_EQ(S_OK, d.IsVisible(h, &v));
  EXPECT_EQ(VARIANT_FALSE, v);
  ScriptedCommandServer &next = NewServer();
  next.visible = VARIANT_TRUE;
  // The waiting client kept the entry in use, so the next server of that name gets the same
  // handle.
  EXPECT_EQ(h, Serve("Scan.Run", next));
}

// The numbers of a list's items: each item asked once until the list
// changes, the other kind of number asked of a server that serves only one,
// 0 where none is served (asked again next time) and a failure passed on.
TEST_F(Distributor, ListItemNumbersAreKeptPerItemAndTakenFromTheOtherKind) {
  ScriptedCommandServer &longs = NewServer(), &doubles = NewServer(), &none = NewServer(), &failing = NewServer();
  longs.listLongs = {4, 9};
  longs.listColors = {0x0000FF, 0x00FF00};
  doubles.listDouble = 2.6;
  failing.failure = E_FAIL;
  const LONG l = Serve("Longs", longs), f = Serve("Doubles", doubles), n = Serve("None", none),
             x = Serve("Failing", failing);
  RecordingCommandClient& client = NewClient();
  const LONG waiting = Use("Waiting", client);
  struct Answer {
    HRESULT hr;
    double value;
  };
  // The out value starts at -1, which no served item has, so a failure that leaves it untouched
  // can be told from a served 0. The colour helper below starts at 1 for the same purpose.
  auto asLong = [&](LONG h, LONG i) {
    LONG v = -1;
    const HRESULT hr = d.GetListLongValue(h, i, &v);
    return Answer{hr, static_cast<double>(v)};
  };
  auto asDouble = [&](LONG h, LONG i) {
    double v = -1;
    const HRESULT hr = d.GetListDoubleValue(h, i, &v);
    return Answer{hr, v};
  };
  auto asColor = [&](LONG h, LONG i) {
    OLE_COLOR v = 1;
    const HRESULT hr = d.GetListColor(h, i, &v);
    return Answer{hr, static_cast<double>(v)};
  };
  // The order of the rows matters for the counts below, as does the item asked: item 1 of the long
  // list is asked as a long first and as a double later.
  const struct {
    const char* name;
    std::function<Answer(LONG, LONG)> ask;
    LONG handle, index;
    Answer want;
  } cases[] = {
      {"a long", asLong, l, 1, {S_OK, 9}},
      {"another item's long", asLong, l, 0, {S_OK, 4}},
      {"a double from the long", asDouble, l, 1, {S_OK, 9}},
      {"a colour", asColor, l, 1, {S_OK, 0x00FF00}},
      {"a double", asDouble, f, 0, {S_OK, 2.6}},
      {"a long rounded from the double", asLong, f, 0, {S_OK, 3}},
      {"no long served", asLong, n, 0, {S_OK, 0}},
      {"no double served", asDouble, n, 0, {S_OK, 0}},
      {"no colour served", asColor, n, 0, {S_OK, 0}},
      {"a failing long", asLong, x, 0, {E_FAIL, -1}},
      {"a failing double", asDouble, x, 0, {E_FAIL, -1}},
      {"a failing colour", asColor, x, 0, {E_FAIL, 1}},
      {"no server yet", asLong, waiting, 0, {S_OK, 0}},
      {"no server yet, a colour", asColor, waiting, 0, {S_OK, 0}},
  };
  // The second round repeats the same questions, so a kept answer adds nothing to the counts while
  // an unkept one doubles them.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases) {
      const Answer got = c.ask(c.handle, c.index);
      EXPECT_EQ(got.hr, c.want.hr) << c.name << ", round " << round;
      EXPECT_DOUBLE_EQ(got.value, c.want.value) << c.name << ", round " << round;
    }
  // Item 1 and item 0 as longs, then item 1 again when the double is not served: the fallback asks
  // the server and does not use the long already kept.
  EXPECT_EQ(longs.counts["GetListLongValue"], 3) << "each item once, and once for the double";
  EXPECT_EQ(longs.counts["GetListDoubleValue"], 1);
  EXPECT_EQ(longs.counts["GetListColor"], 1);
  EXPECT_EQ(doubles.counts["GetListDoubleValue"], 2) << "for itself, and for the long";
  EXPECT_EQ(doubles.counts["GetListLongValue"], 1);
  // In one round the long question asks for a long and then a double, and the double question asks
  // for a double and then a long. That makes two GetListLongValue calls a round, four in two
  // rounds.
  EXPECT_EQ(none.counts["GetListLongValue"], 2 * 2) << "nothing served is kept";
  EXPECT_EQ(none.counts["GetListColor"], 2);
  // Drops the kept numbers and colours of the list, so the two questions below reach the server
  // once more.
  d.FireListChanged(l);
  EXPECT_EQ(asLong(l, 1).value, 9);
  EXPECT_EQ(asColor(l, 1).value, 0x00FF00);
  EXPECT_EQ(longs.counts["GetListLongValue"], 4) << "asked again after the list changed";
  EXPECT_EQ(longs.counts["GetListColor"], 2);
}

TEST_F(Distributor, CachedAnswersCostOneServerCallBetweenChanges) {
  ScriptedCommandServer &server = NewServer();
  server.visible = VARIANT_TRUE;
  server.enabled = VARIANT_TRUE;
  server.checked = VARIANT_TRUE;
  server.doubleValue = 2.5;
  server.listSize = 2;
  server.listStrings = {"a", "b"};
  const LONG h = Serve("X", server);
  // Three rounds of the same questions: a cached answer costs one server call in the first round,
  // so its count below stays at 1.
  for (int i = 0; i < 3; ++i) {
    VARIANT_BOOL v;
    double value;
    LONG size;
    BSTR s = nullptr;
    d.IsVisible(h, &v);
    d.IsEnabled(h, &v);
    d.IsChecked(h, &v);
    d.GetDoubleValue(h, &value);
    d.GetListSize(h, &size);
    d.GetListString(h, 1, &s);
    EXPECT_EQ("b", Text(s));
  }
  EXPECT_EQ(1, server.counts["IsVisible"]);
  EXPECT_EQ(1, server.counts["IsEnabled"]);
  EXPECT_EQ(3, server.counts["IsChecked"]);  // never cached
  EXPECT_EQ(1, server.counts["GetDoubleValue"]);
  EXPECT_EQ(1, server.counts["GetListSize"]);
  EXPECT_EQ(1, server.counts["GetListString"]);
  // Resets the value answers but not the list answers: IsVisible goes to 2 below while GetListSize
  // stays at 1.
  d.FireChanged(h);
  VARIANT_BOOL v;
  d.IsVisible(h, &v);
  LONG size;
  d.GetListSize(h, &size);
  EXPECT_EQ(2, server.counts["IsVisible"]);
  EXPECT_EQ(1, server.counts["GetListSize"]);  // a value change keeps the lists
  // Resets the list's size and its strings together, so both counts go from 1 to 2.
  d.FireListChanged(h);
  d.GetListSize(h, &size);
  BSTR s = nullptr;
  d.GetListString(h, 1, &s);
  SysFreeString(s);
  EXPECT_EQ(2, server.counts["GetListSize"]);
  EXPECT_EQ(2, server.counts["GetListString"]);
}

// Servers that serve one kind only, asked for another.
struct ChainCase {
  const char* name;
  // Sets the one kind of value the server serves; the four fields below are what each getter must
  // then answer.
  std::function<void(ScriptedCommandServer&)> serve;
  LONG longValue;
  double doubleValue;
  const char* stringValue;
  OLE_COLOR color;
};

TEST_F(Distributor, ValueChainsConvertTheKindServed) {
  // Halves round upwards: 2.5 gives 3 and -2.5 gives -2. Text from a double has six significant
  // digits, so 12.34567 becomes 12.3457. Text is read as far as it is a number: 12abc gives 12,
  // and " 2.75" as a long gives 2, not a rounded 3. The 0x prefix counts for colours alone: 0x1F
  // is 31 as a colour but 0 as a long. A colour with its top bit set turns negative as a long and
  // stays positive as a double.
  const ChainCase cases[] = {
      {"double 2.5", [](auto& s) { s.doubleValue = 2.5; }, 3, 2.5, "2.5", 3},
      {"double -2.5", [](auto& s) { s.doubleValue = -2.5; }, -2, -2.5, "-2.5", static_cast<OLE_COLOR>(-2)},
      {"double 2.0", [](auto& s) { s.doubleValue = 2.0; }, 2, 2.0, "2", 2},
      {"double 12.34567", [](auto& s) { s.doubleValue = 12.34567; }, 12, 12.34567, "12.3457", 12},
      {"long 42", [](auto& s) { s.longValue = 42; }, 42, 42.0, "42", 42},
      {"string 12abc", [](auto& s) { s.stringValue = "12abc"; }, 12, 12.0, "12abc", 12},
      {"string 0x1F", [](auto& s) { s.stringValue = "0x1F"; }, 0, 0.0, "0x1F", 31},
      {"string 2.75", [](auto& s) { s.stringValue = " 2.75"; }, 2, 2.75, " 2.75", 2},
      {"string words", [](auto& s) { s.stringValue = "words"; }, 0, 0.0, "words", 0},
      {"colour", [](auto& s) { s.color = static_cast<OLE_COLOR>(0x80000000u); }, static_cast<LONG>(0x80000000u),
       2147483648.0, "0x80000000", static_cast<OLE_COLOR>(0x80000000u)},
      {"nothing", [](auto&) {}, 0, 0.0, "", 0},
  };
  for (const auto& c : cases) {
    // A new distributor for each row, so the name V is free again and no answer is left from the
    // row before. It is destroyed at the end of the pass, before the servers held by the fixture.
    CountedDistributor fresh;
    ScriptedCommandServer &server = NewServer();
    c.serve(server);
    LONG h = 0;
    ASSERT_EQ(S_OK, fresh.RegisterCommandServer(Bstr("V").b, &server, 0, &h));
    // Starting values that differ from the zeros of the last row, so that row passes if the
    // getters really write 0 and not if they leave the variable alone.
    LONG n = -99;
    double value = -99;
    BSTR text = nullptr;
    OLE_COLOR color = 99;
    EXPECT_EQ(S_OK, fresh.GetLongValue(h, &n)) << c.name;
    EXPECT_EQ(c.longValue, n) << c.name;
    EXPECT_EQ(S_OK, fresh.GetDoubleValue(h, &value)) << c.name;
    EXPECT_DOUBLE_EQ(c.doubleValue, value) << c.name;
    EXPECT_EQ(S_OK, fresh.GetStringValue(h, &text)) << c.name;
    EXPECT_EQ(c.stringValue, Text(text)) << c.name;
    EXPECT_EQ(S_OK, fresh.GetColor(h, &color)) << c.name;
    EXPECT_EQ(c.color, color) << c.name;
  }
}

TEST_F(Distributor, ConversionsIgnoreTheProcessLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string it returned.
  const std::string saved = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    // No German locale on the machine: compile one into a scratch folder.
    const std::string folder = ::testing::TempDir() + "distributor-locales";
    const std::string make = "mkdir -p '" + folder + "' && localedef -i de_DE -f UTF-8 '" + folder +
                             "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no German locale and no localedef";
    // The C library looks for locales in this folder, so the setlocale below can find the one just
    // compiled.
    setenv("LOCPATH", folder.c_str(), 1);
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
  }
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 2.5);
  ASSERT_STREQ("2,5", probe);  // the locale is in force
  ScriptedCommandServer &server = NewServer();
  server.doubleValue = 2.5;
  const LONG h = Serve("L", server);
  BSTR text = nullptr;
  EXPECT_EQ(S_OK, d.GetStringValue(h, &text));
  EXPECT_EQ("2.5", Text(text));
  // The other direction, text to number: a parser that follows the German locale would stop at the
  // point and give 3.
  ScriptedCommandServer &strings = NewServer();
  strings.stringValue = "3.25";
  const LONG hs = Serve("M", strings);
  double value = 0;
  EXPECT_EQ(S_OK, d.GetDoubleValue(hs, &value));
  EXPECT_DOUBLE_EQ(3.25, value);
  // setlocale acts on the whole process, so the former locale is put back for the tests that
  // follow.
  std::setlocale(LC_NUMERIC, saved.c_str());
  unsetenv("LOCPATH");
}

// accept switches on the kind the server takes, or none. offers is the full call log the setter
// must leave, in order, and result is what the setter returns.
struct SetterCase {
  const char* name;
  std::function<HRESULT(CCommandDistributor&, LONG)> set;
  std::function<void(ScriptedCommandServer&)> accept;
  std::vector<std::string> offers;
  HRESULT result;
};

TEST_F(Distributor, SettersOfferEachKindUntilOneIsTaken) {
  // A refused double is offered as a long, a string and a colour: 12.5 goes out as 13, "12.5" and
  // 13. A long tries double before string, a colour tries long before string. Text depends on its
  // content: "17" is offered as a long and then a colour, with a double last, ".5" goes straight
  // to double, and "abc" is offered as text and nothing else. The chain stops at the first kind
  // taken and ends in E_NOTIMPL if none is.
  const SetterCase cases[] = {
      {"double taken as long", [](auto& d, LONG h) { return d.SetDoubleValue(h, 2.5); },
       [](auto& s) { s.acceptsLong = true; }, {"SetDoubleValue(0,2.500000)", "SetLongValue(0,3)"}, S_OK},
      {"double refused by all", [](auto& d, LONG h) { return d.SetDoubleValue(h, 12.5); }, [](auto&) {},
       {"SetDoubleValue(0,12.500000)", "SetLongValue(0,13)", "SetStringValue(0,12.5)", "SetColor(0,13)"}, E_NOTIMPL},
      {"long as string", [](auto& d, LONG h) { return d.SetLongValue(h, -4); },
       [](auto& s) { s.acceptsString = true; }, {"SetLongValue(0,-4)", "SetDoubleValue(0,-4.000000)", "SetStringValue(0,-4)"},
       S_OK},
      {"colour as string", [](auto& d, LONG h) { return d.SetColor(h, 0xFF); },
       [](auto& s) { s.acceptsString = true; }, {"SetColor(0,255)", "SetLongValue(0,255)", "SetStringValue(0,0xff)"}, S_OK},
      {"string number to colour", [](auto& d, LONG h) { return d.SetStringValue(h, Bstr("17").b); },
       [](auto& s) { s.acceptsColor = true; }, {"SetStringValue(0,17)", "SetLongValue(0,17)", "SetColor(0,17)"}, S_OK},
      {"string hex to long", [](auto& d, LONG h) { return d.SetStringValue(h, Bstr("0x10").b); },
       [](auto& s) { s.acceptsDouble = true; },
       {"SetStringValue(0,0x10)", "SetLongValue(0,0)", "SetColor(0,0)", "SetDoubleValue(0,0.000000)"}, S_OK},
      {"string real", [](auto& d, LONG h) { return d.SetStringValue(h, Bstr(".5").b); },
       [](auto& s) { s.acceptsDouble = true; }, {"SetStringValue(0,.5)", "SetDoubleValue(0,0.500000)"}, S_OK},
      {"string of words", [](auto& d, LONG h) { return d.SetStringValue(h, Bstr("abc").b); }, [](auto&) {},
       {"SetStringValue(0,abc)"}, E_NOTIMPL},
  };
  for (const auto& c : cases) {
    CountedDistributor fresh;
    ScriptedCommandServer &server = NewServer();
    c.accept(server);
    RecordingCommandClient &client = NewClient();
    LONG h = 0, hc = 0;
    ASSERT_EQ(S_OK, fresh.RegisterCommandServer(Bstr("S").b, &server, 0, &h));
    // Registered after the server on purpose: a client already waiting would be told of the
    // server's arrival, and those events would spoil the count below.
    ASSERT_EQ(S_OK, fresh.RegisterCommandClient(Bstr("S").b, &client, &hc));
    EXPECT_EQ(c.result, c.set(fresh, h)) << c.name;
    EXPECT_EQ(c.offers, server.calls) << c.name;
    // One event per setter call, however many kinds were offered and even when the server refused
    // them all.
    ASSERT_EQ(1u, client.events.size()) << c.name;
    EXPECT_EQ("changed 1", client.events[0]) << c.name;
  }
}

struct ErrorCase {
  const char* name;
  std::function<HRESULT(CCommandDistributor&)> call;
  HRESULT expected;
};

TEST_F(Distributor, ErrorCodes) {
  ScriptedCommandServer &server = NewServer();
  RecordingCommandClient &client = NewClient();
  // The first entry, so its handle is 1. The rows rely on that: 1 is a good handle and 2 is just
  // past the end.
  const LONG h = Serve("Known", server);
  // Bad handles, indexes, names and pointers give E_INVALIDARG. The foreign client comes with a
  // good handle but was not registered under it. A good question the server does not serve gives
  // E_NOTIMPL, or E_NOINTERFACE for GetInterface.
  const ErrorCase cases[] = {
      {"handle 0", [](auto& d) { VARIANT_BOOL v; return d.IsVisible(0, &v); }, E_INVALIDARG},
      {"handle past the end", [](auto& d) { double v; return d.GetDoubleValue(2, &v); }, E_INVALIDARG},
      {"negative list index", [](auto& d) { LONG v; return d.GetListLongValue(1, -1, &v); }, E_INVALIDARG},
      {"null out-pointer", [h](auto& d) { return d.GetLongValue(h, nullptr); }, E_INVALIDARG},
      {"empty name", [&](auto& d) { LONG v; return d.RegisterCommandServer(Bstr("").b, &server, 0, &v); }, E_INVALIDARG},
      {"null server", [](auto& d) { LONG v; return d.RegisterCommandServer(Bstr("Y").b, nullptr, 0, &v); }, E_INVALIDARG},
      {"null client", [](auto& d) { LONG v; return d.RegisterCommandClient(Bstr("Y").b, nullptr, &v); }, E_INVALIDARG},
      {"foreign client", [&](auto& d) { return d.UnregisterCommandClient(h, &client); }, E_INVALIDARG},
      {"execute bad handle", [](auto& d) { return d.ExecuteCommand(9); }, E_INVALIDARG},
      {"fire bad handle", [](auto& d) { return d.FireChanged(0); }, E_INVALIDARG},
      {"GetInterface not served", [h](auto& d) { IUnknown* u; return d.GetInterface(h, &u); }, E_NOINTERFACE},
      {"GetMinimum not served", [h](auto& d) { double v; return d.GetMinimum(h, &v); }, E_NOTIMPL},
      {"execute answers server", [h](auto& d) { return d.ExecuteCommand(h); }, S_OK},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.call(d)) << c.name;
}

TEST_F(Distributor, NamesThatCannotBeStoredAreOutOfMemory) {
  ScriptedCommandServer &server = NewServer();
  RecordingCommandClient &client = NewClient();
  LONG handle = 0;
  // From here the copy of a name fails. The switch is static and so holds for the whole process,
  // which is why both results are stored and it is set back to -1 before they are checked.
  CSmallString::FailAllocationsAfter(0);
  const HRESULT served = d.RegisterCommandServer(Bstr("Scan.Start").b, &server, 0, &handle);
  const HRESULT bound = d.RegisterCommandClient(Bstr("Scan.Start").b, &client, &handle);
  CSmallString::FailAllocationsAfter(-1);
  EXPECT_EQ(E_OUTOFMEMORY, served);
  EXPECT_EQ(E_OUTOFMEMORY, bound);
  // Neither call may leave an entry or a reference behind.
  EXPECT_EQ(0, d.GetEntryCount());
  EXPECT_EQ(1, server.refs);
  EXPECT_EQ(1, client.refs);
  EXPECT_EQ(1, Serve("Scan.Start", server));  // nothing was left half made
}

TEST_F(Distributor, ExecutionsResetTheCacheAndFireAfterwards) {
  ScriptedCommandServer &server = NewServer();
  server.visible = VARIANT_TRUE;
  server.executeResult = E_FAIL;
  RecordingCommandClient &client = NewClient();
  const LONG h = Serve("Run", server);
  Use("Run", client);
  VARIANT_BOOL v;
  d.IsVisible(h, &v);
  // The server's failure is passed on, yet the client is told and the cache is reset, since a
  // failed command may still have changed the state.
  EXPECT_EQ(E_FAIL, d.ExecuteCommand(h));
  ASSERT_EQ(1u, client.events.size());
  d.IsVisible(h, &v);
  EXPECT_EQ(2, server.counts["IsVisible"]);
  // The selection -3 reaches the server unchanged; a negative number is not refused here as it is
  // for a list index.
  EXPECT_EQ(E_FAIL, d.ExecuteListSelection(h, -3));
  EXPECT_EQ("ExecuteListSelection(7,-3)", server.calls.back());
  EXPECT_EQ(2u, client.events.size());
}

TEST_F(Distributor, ReentrantServerMayRegisterAndFireFromItsCall) {
  ScriptedCommandServer &server = NewServer();
  RecordingCommandClient &client = NewClient();
  const LONG h = Serve("Outer", server);
  Use("Outer", client);
  ScriptedCommandServer &inner = NewServer();
  // Runs while ExecuteCommand is still under way. If the growing table moves its entries, an
  // address taken before the server call is no longer good after it.
  server.onExecute = [&](LONG) {
    for (int i = 0; i < 20; ++i) Serve(("Inner" + std::to_string(i)).c_str(), inner);  // the entry table grows
    d.FireChanged(h);
  };
  EXPECT_EQ(S_OK, d.ExecuteCommand(h));
  // One event from the FireChanged inside the call and one after the execution.
  EXPECT_EQ(2u, client.events.size());
  EXPECT_EQ(21, d.GetEntryCount());
}

TEST_F(Distributor, ClientMayUnregisterWhileBeingTold) {
  ScriptedCommandServer &server = NewServer();
  RecordingCommandClient &first = NewClient(), &second = NewClient();
  const LONG h = Serve("N", server);
  Use("N", first);
  Use("N", second);
  // The client removes itself while the distributor is going through the clients of N. The second
  // client must still be told exactly once, and the first must lose its entry's reference.
  first.onChanged = [&](LONG handle) { d.UnregisterCommandClient(handle, &first); };
  d.FireChanged(h);
  EXPECT_EQ(1u, first.events.size());
  EXPECT_EQ(1u, second.events.size());
  EXPECT_EQ(1, first.refs);
}

TEST_F(Distributor, ExitPathReleasesEveryServerAndClient) {
  ScriptedCommandServer &server = NewServer();
  RecordingCommandClient &client = NewClient();
  Serve("P", server);
  Use("P", client);
  Use("Q", client);
  // The client is held by two entries, P and Q, and both references go. The entries themselves
  // remain, so the entry count stays 2 while nothing is served.
  d.ReleaseAllServersAndClients();
  EXPECT_EQ(1, server.refs);
  EXPECT_EQ(1, client.refs);
  EXPECT_EQ(2, d.GetEntryCount());
  EXPECT_EQ(0, d.GetServedCount());
}

TEST_F(Distributor, ServedNamesInEntryOrder) {
  ScriptedCommandServer &server = NewServer();
  RecordingCommandClient &client = NewClient();
  Serve("A", server);
  Use("Waiting", client);
  Serve("B", server);
  EXPECT_EQ(2, d.GetServedCount());
  CSmallString name;
  // The index counts served names, not entries: Waiting has no server and is passed over, so B is
  // number 1 although its entry is the third. Index 2 is therefore past the end.
  EXPECT_TRUE(d.GetServedName(1, name));
  EXPECT_STREQ("B", name);
  EXPECT_FALSE(d.GetServedName(2, name));
  d.ReleaseAllServersAndClients();
}

}  // namespace
