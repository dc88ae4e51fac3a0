/*
 * Checks LzwExpand against code streams built by Pack, then follows the configurations stored as
 * resources from packed bytes to open dialogs. The Manager tests load by name or by command, pump
 * the queue, and then read the dialog entries, the served commands and the call log of the link. A
 * load asked for by command waits in the queue, so its results show only after Pump.
 */
#include "main/configuration/EmbeddedConfiguration.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dataserver/formats/LzwCodec.h"
#include "main/configuration/tests/ManagerFixture.h"

namespace {

using yrel::testing::Manager;

// Codes packed most significant bit first at the widths given.
std::vector<uint8_t> Pack(const std::vector<std::pair<unsigned, int>>& codes, uint32_t expanded) {
  std::vector<uint8_t> out;
  // The block starts with the expanded length, lowest byte first: 4001 (0x0FA1) goes out as A1 0F
  // 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(expanded >> (8 * i)));
  uint64_t bits = 0;
  int held = 0;
  for (auto [code, width] : codes) {
    // Bits already written are not masked off; the cast to a byte drops them. Codes 256 and 97 at
    // 9 bits give 100000000 001100001, which leave as 80 and 18 with 01 still held; the padding
    // below turns that into 40.
    bits = (bits << width) | code;
    held += width;
    while (held >= 8) {
      held -= 8;
      out.push_back(static_cast<uint8_t>(bits >> held));
    }
  }
  if (held) out.push_back(static_cast<uint8_t>(bits << (8 - held)));
  return out;
}

struct ExpandCase {
  const char* rule;
  std::vector<std::pair<unsigned, int>> codes;
  uint32_t length;
  bool ok;
  // Empty for every refused case: a failure leaves no partial output, even when a and b were
  // decoded before it.
  std::string expanded;
};

TEST(Expander, FollowsTheRulesOfTheCodeStream) {
  const unsigned a = 'a', b = 'b';
  // 256 clears the table, 257 ends the stream, and the first new string gets 258. After a and b it
  // stands for ab, so a, b, 258 give abab. In a, 258 the code arrives before its string is
  // complete and means the previous string plus its own first byte, aa, which makes aaa in all.
  const ExpandCase cases[] = {
      {"literals and the end", {{256, 9}, {a, 9}, {b, 9}, {257, 9}}, 2, true, "ab"},
      {"a table string", {{a, 9}, {b, 9}, {258, 9}, {257, 9}}, 4, true, "abab"},
      {"the code being defined repeats its first byte", {{a, 9}, {258, 9}, {257, 9}}, 3, true, "aaa"},
      {"two clears in a row change nothing", {{256, 9}, {256, 9}, {a, 9}, {257, 9}}, 1, true, "a"},
      {"a literal after a clear is output directly", {{a, 9}, {256, 9}, {b, 9}, {257, 9}}, 2, true, "ab"},
      {"a code above the next free code", {{a, 9}, {300, 9}, {257, 9}}, 3, false, ""},
      {"a string that does not fit the output", {{a, 9}, {b, 9}, {258, 9}, {257, 9}}, 3, false, ""},
      {"a code other than the end after a full output", {{a, 9}, {b, 9}}, 1, false, ""},
      {"a stream that ends before the stated length", {{a, 9}}, 5, false, ""},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> block = Pack(c.codes, c.length);
    std::vector<uint8_t> out;
    EXPECT_EQ(c.ok, LzwExpand(block.data(), block.size(), out) != FALSE) << c.rule;
    EXPECT_EQ(c.expanded, std::string(out.begin(), out.end())) << c.rule;
  }
}

TEST(Expander, TheWidthGrowsOneCodeEarly) {
  // 253 new strings take the next free code to 511, so the code after them is 10 bits wide.
  std::vector<std::pair<unsigned, int>> codes;
  std::string expected;
  for (unsigned i = 0; i < 254; ++i) {
    codes.push_back({'a' + (i % 2), 9});
    expected += static_cast<char>('a' + (i % 2));
  }
  codes.push_back({'z', 10});
  // The end code is 10 bits wide too. An expander that widened only at 512 would read z as 9 bits
  // and lose its place.
  codes.push_back({257, 10});
  expected += 'z';
  const auto block = Pack(codes, static_cast<uint32_t>(expected.size()));
  std::vector<uint8_t> out;
  ASSERT_TRUE(LzwExpand(block.data(), block.size(), out));
  EXPECT_EQ(expected, std::string(out.begin(), out.end()));
}

TEST(Expander, WithoutAClearTheCodesGrowTo13BitsAndTheFullTableTakesNoMore) {
  std::vector<std::pair<unsigned, int>> codes;
  std::string expected;
  int width = 9;
  unsigned next = 258;
  bool first = true;
  // Literals until the table is full: each one after the first adds an entry.
  while (next < 4096 || expected.size() < 4000) {
    const char c = static_cast<char>('a' + (expected.size() % 3));
    codes.push_back({static_cast<unsigned char>(c), width});
    expected += c;
    // The first literal has no predecessor and adds nothing, so it takes 3839 literals to bring
    // next from 258 to 4096. The other 161 of the 4000 meet a full table and stay 13 bits wide.
    if (!first && next < 4096) {
      ++next;
      // Widens one code early: at 511, 1023, 2047 and 4095, for 10, 11, 12 and 13 bits.
      if (next == (1u << width) - 1 && width < 13) ++width;
    }
    first = false;
  }
  EXPECT_EQ(13, width);
  codes.push_back({'z', 13});
  expected += 'z';
  const size_t endAt = codes.size();
  codes.push_back({257, 13});
  const auto block = Pack(codes, static_cast<uint32_t>(expected.size()));
  std::vector<uint8_t> out;
  ASSERT_TRUE(LzwExpand(block.data(), block.size(), out));
  EXPECT_EQ(expected, std::string(out.begin(), out.end()));
  // A code beyond the full table is refused, never looked up.
  codes[endAt] = {4096, 13};
  codes.push_back({257, 13});
  // The length is one byte more than before, so the output still has room when 4096 arrives and
  // the refusal cannot come from a full output.
  const auto beyond = Pack(codes, static_cast<uint32_t>(expected.size() + 1));
  EXPECT_FALSE(LzwExpand(beyond.data(), beyond.size(), out));
}

TEST_F(Manager, EveryEmbeddedConfigurationExpandsToItsLengthAndLoads) {
  std::vector<std::string> names;
  ASSERT_TRUE(EnumerateEmbeddedConfigurations(kRawConfigurationType, names));
  EXPECT_EQ((std::vector<std::string>{"FCS", "KQV770", "KQV770COMBI", "KQV770ROUTINEMODE", "KALTOR"}), names);
  // Stored under the startup type, so the enumeration above does not list it.
  names.push_back("STARTUPKQV770");
  for (const std::string& name : names) {
    const char* type = name == "STARTUPKQV770" ? kRawStartupType : kRawConfigurationType;
    HRSRC resource = FindResource(nullptr, name.c_str(), type);
    ASSERT_NE(nullptr, resource) << name;
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, resource)));
    uint32_t length = 0;
    std::memcpy(&length, bytes, 4);
    IStream* stream = nullptr;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    ASSERT_EQ(S_OK, LoadEmbeddedConfiguration(stream, name.c_str(), type)) << name;
    STATSTG stat = {};
    stream->Stat(&stat, STATFLAG_NONAME);
    EXPECT_EQ(length, stat.cbSize.QuadPart) << name;
    stream->Release();

    // Each configuration gets a fresh manager. The old one is let go, its leftover messages
    // dispatched and the distributor's entries destroyed first, so Served cannot find a command
    // left by the configuration before.
    Dispose();
    Drain();
    link.distributor.DestroyEntries();
    manager = NewManager();
    Attach();
    ASSERT_TRUE(manager->LoadConfigurationByName(name.c_str())) << name;
    Pump();
    EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << name;
    int open = 0, main = -1, editor = -1;
    for (int i = 0; i < manager->GetDialogCount(); ++i) {
      open += manager->IsDialogOpen(i) ? 1 : 0;
      if (manager->GetEntry(i)->kind == Main) main = i;
      if (manager->GetEntry(i)->name.Compare("UI Editor") == 0) editor = i;
    }
    EXPECT_EQ(1, open) << name;
    if (name == "STARTUPKQV770") {
      ASSERT_EQ(1, manager->GetDialogCount());
      EXPECT_EQ(Switchboard, manager->GetEntry(0)->kind);
    } else {
      ASSERT_GE(main, 0) << name;
      EXPECT_TRUE(manager->IsDialogOpen(main)) << name;
      EXPECT_GE(editor, 0) << name;
      EXPECT_TRUE(Served("Dialog.Show \"Scan Control\"")) << name;
    }
  }
}

TEST_F(Manager, EmbeddedNamesIgnoreCaseAndAnUnknownNameIsAnInvalidArgument) {
  IStream* stream = nullptr;
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
  EXPECT_EQ(S_OK, LoadEmbeddedConfiguration(stream, "StartupKqv770", kRawStartupType));
  // The name exists, but under the other type; both have to match.
  EXPECT_EQ(E_INVALIDARG, LoadEmbeddedConfiguration(stream, "StartupKqv770", kRawConfigurationType));
  EXPECT_EQ(E_INVALIDARG, LoadEmbeddedConfiguration(stream, "NoSuchConfiguration", kRawConfigurationType));
  stream->Release();
}

TEST_F(Manager, TheSwitchboardOpensAConfigurationFromItsButtonThroughTheLoop) {
  EXPECT_EQ(1, manager->StartUp("StartupKqv770"));
  ASSERT_EQ(1, manager->GetDialogCount());
  EXPECT_TRUE(Served("Configuration.Load \"KQV770\""));
  EXPECT_EQ(S_OK, Execute("Configuration.Load \"KQV770\""));
  EXPECT_EQ(1, manager->GetDialogCount());  // the load waits for the loop
  Pump();
  EXPECT_GT(manager->GetDialogCount(), 3);
  EXPECT_EQ(Switchboard, manager->GetEntry(0)->kind);
  EXPECT_FALSE(manager->IsDialogOpen(0));  // closed during the load, kept for later
  // The unload calls are absent: closing the switchboard during a load does not ask the link for
  // consent.
  EXPECT_EQ(std::vector<std::string>({"PreConfigurationLoad", "PostConfigurationLoad"}), link.calls);
}


// On an instrument with an FCS unit the combined configuration's main dialog
// has a button that opens the FCS pages: its click runs the page command.
TEST_F(Manager, TheCombinedConfigurationOpensTheFcsPagesFromItsMainDialog) {
  yrel::testing::ScriptedCommandServer pages;
  pages.visible = pages.enabled = VARIANT_TRUE;
  LONG served = 0;
  BSTR name = yrel::com::BstrFromUtf8("FCS.MethodeAdministration");
  ASSERT_EQ(S_OK, link.distributor.RegisterCommandServer(name, &pages, 0, &served));
  SysFreeString(name);
  ASSERT_TRUE(manager->LoadConfigurationByName("KQV770COMBI"));
  Pump();
  HWND button = nullptr;
  for (int i = 0; i < manager->GetDialogCount() && !button; ++i) {
    if (!manager->IsDialogOpen(i)) continue;
    HWND dialog = manager->GetEntry(i)->dialog->GetWindow();
    // Windows still to be searched. Children are pushed in turn, so the button is found at any
    // depth below the dialog.
    std::vector<HWND> pending{dialog};
    while (!pending.empty() && !button) {
      HWND at = pending.back();
      pending.pop_back();
      for (HWND child = ::GetWindow(at, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char text[32] = {};
        GetWindowTextA(child, text, sizeof text);
        if (std::string(text) == "FCS Methods..." && IsWindowVisible(child)) button = child;
        pending.push_back(child);
      }
    }
  }
  ASSERT_NE(nullptr, button) << "no FCS button in an open dialog";
  // Sends the parent what a real click would: the control's id with BN_CLICKED, and the button's
  // window as lParam.
  SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
  Pump();
  EXPECT_EQ(1, pages.counts["ExecuteCommand"]);
  // The distributor outlives the test body while pages is a local, so the registration has to end
  // here.
  link.distributor.UnregisterCommandServer(served);
}

}  // namespace
