// The embedded configurations as their users meet them: each one's text (the
// one the build packs) read for its dialogs, menus and controls, checked
// against the command table the user-interface root serves on the simulated
// instrument: every command group of the configuration's instrument has a
// bound control, every bound command is served, every dialog is reached
// from the main dialog, and the dialogs that open together do not cover
// one another.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>

#include "main/configurations/ConfigurationText.h"
#include "uiroot/tests/HostedRoot.h"

namespace {

using frontis::testing::HostedInstrument;

// The command groups by the prefixes of their command names; the longest
// matching prefix decides ("Bleach.Laserlines." is the laser lines').
const std::vector<std::pair<std::string, std::string>>& GroupPrefixes() {
  static const std::vector<std::pair<std::string, std::string>> table = {
      {"Scan.", "Scan"},
      {"Stack.", "Stack"},
      {"TimeSeries.", "TimeSeries"},
      {"Bleach.", "Bleach"},
      {"Detectors.", "Detectors"},
      {"Laserlines.", "LaserLines"},
      {"BeamPath.Laserlines.", "LaserLines"},
      {"Bleach.Laserlines.", "LaserLines"},
      {"BeamPath.", "BeamPath"},
      {"DyeDatabase.", "BeamPath"},
      {"FocusDrive.", "FocusStage"},
      {"ZFIN.", "FocusStage"},
      {"Stage.", "FocusStage"},
      {"Microscope.", "Microscope"},
      {"Image.", "Image"},
      {"DeviceInfo.Help", "Image"},
      {"File.", "File"},
      {"Process.", "File"},
      {"3D.", "File"},
      {"Options.", "File"},
      {"Macro.", "Macro"},
      {"Maintain.", "Maintain"},
      {"FCS.", "FCS"},
      {"RoutineMode.", "RoutineMode"},
      {"OldDyeDatabase.", "OldDyeDatabase"},
      {"DeviceInfo.", "Root"},
      {"Configuration.", "Root"},
      {"Test.", "Root"},
  };
  return table;
}

std::string GroupOf(const std::string& command) {
  std::string group;
  size_t best = 0;
  for (const auto& [prefix, name] : GroupPrefixes())
    if (command.rfind(prefix, 0) == 0 && prefix.size() > best) best = prefix.size(), group = name;
  return group;
}

// The program's own commands (the configuration manager's), served by the
// program and not by the root.
bool IsProgramCommand(const std::string& name) {
  return name == "Exit" || name.rfind("Dialog.", 0) == 0 || name.rfind("UIEditor.", 0) == 0 ||
         name.rfind("Configuration.Load", 0) == 0;
}

// The groups each configuration's instrument has: the scanning instrument
// (the KQV 770 and the Kaltor) all but the FCS unit's and the routine
// mode's; the systems with the FCS unit add it; the routine mode its own
// reduced set.
struct Configuration {
  const char* name;
  std::set<std::string> groups;
};
const std::set<std::string> kScanning = {"Scan",  "Stack",      "TimeSeries", "Bleach", "Detectors",
                                         "LaserLines", "BeamPath", "FocusStage", "Microscope", "Image",
                                         "File",  "Macro",      "Maintain",   "OldDyeDatabase", "Root"};
std::set<std::string> With(std::set<std::string> groups, const char* more) {
  groups.insert(more);
  return groups;
}
const Configuration kConfigurations[] = {
    {"KQV770", kScanning},
    {"KQV770COMBI", With(kScanning, "FCS")},
    {"FCS", With(kScanning, "FCS")},
    {"KQV770ROUTINEMODE", {"RoutineMode", "Scan", "Detectors", "File", "Image", "Microscope", "FocusStage", "Root"}},
    {"KALTOR", kScanning},
};

ConfigurationDescription Read(const std::string& name) {
  ConfigurationDescription d;
  std::string error;
  EXPECT_TRUE(ParseConfigurationText(std::string(CONFIGURATIONS_SOURCE_DIR) + "/" + name + ".txt", d, error))
      << error;
  return d;
}

// Every command a user can run from the configuration: its controls' and its menus'.
std::vector<std::pair<std::string, std::string>> BoundCommands(const ConfigurationDescription& d) {
  std::vector<std::pair<std::string, std::string>> bound;  // dialog, command
  for (const ConfigurationDialog& dialog : d.dialogs) {
    for (const ConfigurationControl& c : dialog.controls)
      if (!c.command.empty()) bound.emplace_back(dialog.caption, c.command);
    for (const ConfigurationMenuItem& m : dialog.menu)
      if (!m.command.empty()) bound.emplace_back(dialog.caption, m.command);
  }
  return bound;
}

const ConfigurationDialog* Find(const ConfigurationDescription& d, const std::string& caption) {
  for (const ConfigurationDialog& dialog : d.dialogs)
    if (dialog.caption == caption) return &dialog;
  return nullptr;
}

RECT Place(const ConfigurationDialog& d) { return RECT{d.left, d.top, d.left + d.width, d.top + d.height}; }
bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(ConfigurationTexts, EveryDialogIsReachedFromTheMainDialogAndEveryShownDialogExists) {
  for (const Configuration& c : kConfigurations) {
    const ConfigurationDescription d = Read(c.name);
    ASSERT_EQ(d.kind, "Configuration") << c.name;
    const ConfigurationDialog* main = nullptr;
    int open = 0;
    for (const ConfigurationDialog& dialog : d.dialogs) {
      if (dialog.main) main = &dialog;
      open += dialog.open;
    }
    ASSERT_TRUE(main) << c.name;
    EXPECT_TRUE(main->open) << c.name;
    EXPECT_EQ(open, 1) << c.name;
    ASSERT_TRUE(Find(d, "UI Editor")) << c.name;
    EXPECT_TRUE(Find(d, "UI Editor")->editor) << c.name;
    // Dialogs reached from the main one through the dialogs they show.
    std::set<std::string> reached = {main->caption};
    for (bool grew = true; grew;) {
      grew = false;
      for (const auto& [from, command] : BoundCommands(d)) {
        if (!reached.count(from) || BoundCommandName(command) != "Dialog.Show") continue;
        const std::string shown = BoundCommandParameter(command);
        EXPECT_TRUE(Find(d, shown)) << c.name << ": \"" << from << "\" shows a dialog it lacks: " << shown;
        if (Find(d, shown) && reached.insert(shown).second) grew = true;
      }
    }
    for (const ConfigurationDialog& dialog : d.dialogs)
      EXPECT_TRUE(reached.count(dialog.caption)) << c.name << ": no way to \"" << dialog.caption << "\"";
    // The UI editor is on a menu of the main dialog.
    bool editorOnMenu = false;
    for (const ConfigurationMenuItem& m : main->menu) editorOnMenu |= m.command == "Dialog.Show \"UI Editor\"";
    EXPECT_TRUE(editorOnMenu) << c.name;
  }
}

TEST(ConfigurationTexts, ControlsStayInsideTheirDialogAndDoNotCoverOneAnother) {
  // Every configuration the program packs: the start-up switchboard's too.
  std::vector<std::string> names = {"STARTUPKQV770"};
  for (const Configuration& c : kConfigurations) names.push_back(c.name);
  for (const std::string& name : names) {
    const ConfigurationDescription d = Read(name);
    ASSERT_FALSE(d.dialogs.empty()) << name;
    for (const ConfigurationDialog& dialog : d.dialogs) {
      for (size_t i = 0; i < dialog.controls.size(); ++i) {
        const RECT& a = dialog.controls[i].place;
        // Inside the client area: the window's size less its borders and caption.
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= dialog.width - kFrameWidth &&
                    a.bottom <= dialog.height - kFrameHeight)
            << name << " / " << dialog.caption << ": " << dialog.controls[i].command << " lies outside";
        for (size_t j = i + 1; j < dialog.controls.size(); ++j)
          EXPECT_FALSE(Overlap(a, dialog.controls[j].place))
              << name << " / " << dialog.caption << ": " << dialog.controls[i].command << " covers "
              << dialog.controls[j].command;
      }
    }
  }
}

TEST(ConfigurationTexts, DialogsShareAPlaceAsPagesOrDoNotOverlapAndAllFitTheScreen) {
  const RECT screen = {0, 0, 1280, 1024};
  for (const Configuration& c : kConfigurations) {
    const ConfigurationDescription d = Read(c.name);
    const ConfigurationDialog* main = nullptr;
    for (const ConfigurationDialog& dialog : d.dialogs)
      if (dialog.main) main = &dialog;
    ASSERT_TRUE(main);
    const ConfigurationDialog* scan = Find(d, "Scan Control");
    for (const ConfigurationDialog& dialog : d.dialogs) {
      const RECT r = Place(dialog);
      EXPECT_TRUE(r.left >= screen.left && r.top >= screen.top && r.right <= screen.right && r.bottom <= screen.bottom)
          << c.name << ": \"" << dialog.caption << "\" leaves the screen";
      if (&dialog == main || dialog.editor) continue;
      EXPECT_FALSE(Overlap(r, Place(*main))) << c.name << ": \"" << dialog.caption << "\" covers the main dialog";
      if (scan && &dialog != scan)
        EXPECT_FALSE(Overlap(r, Place(*scan))) << c.name << ": \"" << dialog.caption << "\" covers the scan control";
      // The pages of one place open there in turn; other dialogs stand apart.
      for (const ConfigurationDialog& other : d.dialogs) {
        if (&other == &dialog || other.editor || (other.left == dialog.left && other.top == dialog.top)) continue;
        EXPECT_FALSE(Overlap(r, Place(other))) << c.name << ": \"" << dialog.caption << "\" covers \"" << other.caption
                                              << "\"";
      }
    }
  }
}

TEST(ConfigurationTexts, MenuAcceleratorsAreUniqueAndEveryDialogRemembersItsPlace) {
  for (const Configuration& c : kConfigurations) {
    const ConfigurationDescription d = Read(c.name);
    for (const ConfigurationDialog& dialog : d.dialogs) {
      EXPECT_TRUE(dialog.remember) << c.name << ": \"" << dialog.caption << "\"";
      std::set<std::string> keys;
      for (const ConfigurationMenuItem& m : dialog.menu)
        if (!m.shortcut.empty())
          EXPECT_TRUE(keys.insert(m.shortcut).second) << c.name << ": " << m.shortcut << " twice";
    }
  }
}

// Each menu item has an access letter ("&" before it), and the items of one
// menu (the bar, or one popup) have different ones, so Alt and the letter
// reach each of them.
TEST(ConfigurationTexts, EveryMenuItemHasItsOwnAccessLetterInItsMenu) {
  for (const Configuration& c : kConfigurations) {
    const ConfigurationDescription d = Read(c.name);
    for (const ConfigurationDialog& dialog : d.dialogs) {
      std::map<std::pair<int, LONG>, std::set<char>> letters;  // (parent item, level) -> letters
      std::vector<int> parents;                                  // the last item of each level
      for (size_t i = 0; i < dialog.menu.size(); ++i) {
        const ConfigurationMenuItem& m = dialog.menu[i];
        parents.resize(static_cast<size_t>(m.level) + 1, -1);
        parents[static_cast<size_t>(m.level)] = static_cast<int>(i);
        if (m.text.empty()) continue;  // a separator
        const int parent = m.level > 0 ? parents[static_cast<size_t>(m.level) - 1] : -1;
        char letter = 0;
        for (size_t k = 0; k + 1 < m.text.size(); ++k)
          if (m.text[k] == '&') {
            if (m.text[k + 1] == '&') ++k;
            else letter = static_cast<char>(std::tolower(static_cast<unsigned char>(m.text[k + 1])));
            if (letter) break;
          }
        EXPECT_NE(letter, 0) << c.name << " / " << dialog.caption << ": \"" << m.text << "\" has no access letter";
        if (letter)
          EXPECT_TRUE(letters[std::make_pair(parent, m.level)].insert(letter).second)
              << c.name << " / " << dialog.caption << ": \"" << m.text << "\" shares its letter " << letter;
      }
    }
  }
}

TEST(ConfigurationTexts, ABadLineIsRefusedWithItsFileAndLine) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"dialog \"A\"\nitem Button \"X\" \"X\"\n", "an item before its grid"},
      {"dialog \"A\"\ngrid 2 100 20\nitem Button \"X\" \"X\" 3\n", "does not fit its grid"},
      {"dialog \"A\"\ncontrol Nothing \"X\" \"X\" 1 1 1 1\n", "not a kind of the control library"},
      {"dialog \"A\"\nend\ndialog \"A\"\n", "a second dialog"},
      {"place 1 2 3 4\n", "outside a dialog"},
      {"dialog \"A\" wide\n", "unknown flag"},
  };
  const std::string path = yrel::testing::TestHome() + "/bad.txt";
  for (const Case& k : cases) {
    {
      std::ofstream file(path, std::ios::trunc);
      file << "kind Configuration\n" << k.text;
    }
    ConfigurationDescription d;
    std::string error;
    EXPECT_FALSE(ParseConfigurationText(path, d, error)) << k.text;
    EXPECT_NE(error.find(k.reason), std::string::npos) << error;
    EXPECT_NE(error.find("bad.txt:"), std::string::npos) << error;
  }
}

TEST(ConfigurationTexts, TheGridPlacesItemsInRowsAndTheWindowFitsThemWithItsBordersAndCaption) {
  const std::string path = yrel::testing::TestHome() + "/grid.txt";
  {
    std::ofstream file(path, std::ios::trunc);
    file << "kind Configuration\ndialog \"A\"\nplace 0 0 0 0\ngrid 2 100 20\n"
            "item Button \"a\" \"a\"\nitem Button \"b\" \"b\"\nitem Button \"c\" \"c\"\nrow\n"
            "item Button \"d\" \"d\" 2\nend\n";
  }
  ConfigurationDescription d;
  std::string error;
  ASSERT_TRUE(ParseConfigurationText(path, d, error)) << error;
  ASSERT_EQ(d.dialogs.size(), 1u);
  const auto& controls = d.dialogs[0].controls;
  ASSERT_EQ(controls.size(), 4u);
  const RECT expected[] = {{10, 10, 110, 30}, {116, 10, 216, 30}, {10, 36, 110, 56}, {10, 62, 216, 82}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(controls[i].place.left, expected[i].left) << i;
    EXPECT_EQ(controls[i].place.top, expected[i].top) << i;
    EXPECT_EQ(controls[i].place.right, expected[i].right) << i;
    EXPECT_EQ(controls[i].place.bottom, expected[i].bottom) << i;
  }
  EXPECT_EQ(d.dialogs[0].width, 216 + 10 + 8);
  EXPECT_EQ(d.dialogs[0].height, 82 + 10 + 27);
  EXPECT_EQ(controls[0].kind, "YrelControls.Button.1");
}

// ---- against the command table on the simulated instrument ----

class ConfigurationsOnTheInstrument : public HostedInstrument {
 protected:
  ConfigurationsOnTheInstrument() { bootMode = "-online"; }
  // The served commands with whether each is visible now.
  std::map<std::string, bool> ServedCommands() {
    std::map<std::string, bool> served;
    for (int i = 0; i < distributor.GetServedCount(); ++i) {
      CSmallString name;
      if (!distributor.GetServedName(i, name)) continue;
      VARIANT_BOOL visible = VARIANT_FALSE;
      distributor.IsVisible(Handle(std::string(name)), &visible);
      served[std::string(name)] = visible != VARIANT_FALSE;
    }
    return served;
  }
};

TEST_F(ConfigurationsOnTheInstrument, EveryGroupOfTheInstrumentHasABoundControlAndEveryBoundCommandIsServed) {
  const std::map<std::string, bool> served = ServedCommands();
  // Every served command belongs to a known group, and the groups the
  // simulated scanning instrument shows are the scanning configurations'.
  std::map<std::string, int> shownGroups;
  for (const auto& [name, visible] : served) {
    const std::string group = GroupOf(name);
    EXPECT_FALSE(group.empty()) << "a command of no known group: " << name;
    if (visible) ++shownGroups[group];
  }
  for (const char* group : {"Scan", "Stack", "TimeSeries", "Bleach", "Detectors", "LaserLines", "BeamPath",
                            "Microscope", "Image", "File", "Macro", "Maintain"})
    EXPECT_TRUE(shownGroups.count(group)) << "the instrument shows no command of " << group;
  for (const auto& [group, count] : shownGroups)
    EXPECT_TRUE(group == "FCS" || group == "RoutineMode" || kScanning.count(group))
        << group << " is shown on the scanning instrument but in no scanning configuration";

  for (const Configuration& c : kConfigurations) {
    const ConfigurationDescription d = Read(c.name);
    std::map<std::string, int> reached;
    size_t boundServed = 0;
    for (const auto& [dialog, bound] : BoundCommands(d)) {
      if (IsProgramCommand(bound)) continue;
      // A run-from-file command is made of its text when a control asks for
      // it: its first word is the served command.
      const std::string command =
          bound.rfind("Macro.Macro.RunFromFile ", 0) == 0 ? std::string("Macro.Macro.RunFromFile") : bound;
      EXPECT_TRUE(served.count(command)) << c.name << " / " << dialog << ": " << command << " is not served";
      if (!served.count(command)) continue;
      ++reached[GroupOf(command)];
      ++boundServed;
      EXPECT_TRUE(c.groups.count(GroupOf(command)))
          << c.name << " / " << dialog << ": " << command << " belongs to " << GroupOf(command)
          << ", which its instrument lacks";
    }
    for (const std::string& group : c.groups)
      EXPECT_TRUE(reached.count(group)) << c.name << ": no control reaches the " << group << " group";
    // The scanning configurations reach most of the table, not a token command per group.
    if (c.groups.count("Maintain")) EXPECT_GT(boundServed, 400u) << c.name;
  }
}

TEST_F(ConfigurationsOnTheInstrument, TheCommandsAConfocalScanNeedsAreBoundInTheScanningConfigurations) {
  const std::map<std::string, bool> served = ServedCommands();
  const char* needed[] = {"Scan.FrameSize.Zoom", "Scan.Speed", "Scan.Average.Number", "Scan.Average.Method",
                          "Scan.DataDepth.12Bit", "Scan.Mode.Line", "Scan.Mode.Spot", "Scan.Mode.Frame",
                          "Scan.Run.Stack", "Scan.Run.TimeSeries", "Stack.MarkFirst", "Stack.MarkLast",
                          "Stack.CurrentSliceMid", "TimeSeries.End.Number", "TimeSeries.Interval.Time",
                          "Bleach.Run.Bleach", "BeamPath.Laserlines.Line1.Excitation",
                          "BeamPath.Laserlines.Line1.LaserOn", "Detectors.DetectorGain", "Microscope.Objective",
                          "FocusDrive.PositionMicrons", "Image.ScanInfo", "Image.CloseAllWindows",
                          "Image.FullScreeen", "Macro.Button.Button1", "File.Export", "File.Import",
                          "3D.Projection", "Scan.DefineROI"};
  for (const char* name : {"KQV770", "KQV770COMBI", "FCS"}) {
    std::set<std::string> bound;
    for (const auto& [dialog, command] : BoundCommands(Read(name))) bound.insert(command);
    for (const char* command : needed) {
      EXPECT_TRUE(served.count(command)) << command;
      EXPECT_TRUE(bound.count(command)) << name << " lacks " << command;
    }
  }
}

}  // namespace

namespace {

bool IsKind(const ConfigurationControl& c, const char* kind) { return c.kind == std::string("YrelControls.") + kind + ".1"; }

// The controls a label names: those right of it in its row, up to the next label.
std::vector<const ConfigurationControl*> Labelled(const ConfigurationDialog& dialog, size_t label) {
  std::vector<const ConfigurationControl*> partners;
  const ConfigurationControl& l = dialog.controls[label];
  for (size_t i = label + 1; i < dialog.controls.size(); ++i) {
    const ConfigurationControl& c = dialog.controls[i];
    if (c.place.top != l.place.top || c.place.left <= l.place.left || IsKind(c, "Static")) break;
    partners.push_back(&c);
  }
  return partners;
}

}  // namespace

// As the user meets the dialogs on the booted instrument: a label names a
// control beside it that is shown (a label of controls the instrument hides
// is bound to their command and hides with them), and a button or option
// captioned with its command's text has one.
TEST_F(ConfigurationsOnTheInstrument, EveryLabelStandsBesideAShownControlAndEveryShownButtonHasACaption) {
  const std::map<std::string, bool> served = ServedCommands();
  const auto shown = [&](const std::string& command) {
    if (command.empty() || IsProgramCommand(BoundCommandName(command))) return true;
    const auto found = served.find(command);
    return found == served.end() || found->second;  // not served: another test says so
  };
  for (const Configuration& configuration : kConfigurations) {
    const ConfigurationDescription d = Read(configuration.name);
    for (const ConfigurationDialog& dialog : d.dialogs)
      for (size_t i = 0; i < dialog.controls.size(); ++i) {
        const ConfigurationControl& c = dialog.controls[i];
        const std::string where = std::string(configuration.name) + " / " + dialog.caption + ": ";
        if (IsKind(c, "Static") && c.command.empty() && !c.caption.empty()) {
          const std::vector<const ConfigurationControl*> partners = Labelled(dialog, i);
          if (partners.empty()) continue;  // a heading
          EXPECT_TRUE(std::any_of(partners.begin(), partners.end(), [&](auto* p) { return shown(p->command); }))
              << where << "\"" << c.caption << "\" labels only hidden controls (" << partners.front()->command << ")";
        }
        if ((IsKind(c, "DisplayButton") || IsKind(c, "DisplayOptionButton")) && c.caption.empty() &&
            served.count(c.command) && served.at(c.command)) {
          EXPECT_FALSE(TextOf(c.command).empty()) << where << c.command << " shows a button without a caption";
        }
      }
  }
}
