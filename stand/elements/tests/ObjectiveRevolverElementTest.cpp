// The objective revolver element over the double's revolver "OBJREV" and
// objective catalogue: positions, selection, focus steps and parfocal
// correction, the sorted maintenance lists and the catalogue changes.
#include <string>
#include <vector>

#include "stand/elements/ObjectiveRevolverElement.h"
#include "stand/elements/tests/ElementFixture.h"

namespace stativo::testing {
namespace {

using Entry = yrel::hardware::testing::FakeStandDevices::CatalogueEntry;

// Puts the standard revolver on the stand before Build and keeps a pointer to the element under
// test. Tests then alter the devices through R(), Stand() and AddEntry and read the outcome
// through the list helpers, which go through the element's public count and name methods and so
// see what a client would see.
class ObjectiveRevolver : public ElementTest {
 protected:
  void SetUp() override {
    Stand().AddStandardRevolver();
    Build();
    revolver = set.ObjectiveRevolver();
    ASSERT_NE(revolver, nullptr);
  }
  Devices::Revolver& R() { return Stand().revolver; }
  // The entry is copied into the catalogue and the returned reference is to that copy, so changes
  // made through it reach the catalogue. Entries go to the end, which lets tests choose an
  // unsorted order.
  Entry& AddEntry(const std::string& id, const std::string& summary, bool custom) {
    Entry entry;
    entry.id = id;
    entry.summary = summary;
    entry.customerAdded = custom;
    Stand().catalogue.push_back(entry);
    return Stand().catalogue.back();
  }
  // Takes a count method and a name method of the element and collects the names for 0 to n - 1. A
  // failing count leaves n at 0 and gives an empty list besides the reported failure. The checks
  // are EXPECT because ASSERT can't be used in a function that returns a value.
  template <class Count, class Name>
  std::vector<std::string> List(Count count, Name name) {
    LONG n = 0;
    EXPECT_EQ((revolver->*count)(&n), S_OK);
    std::vector<std::string> names;
    for (LONG i = 0; i < n; ++i) {
      CSafeString text;
      EXPECT_EQ((revolver->*name)(i, &text), S_OK);
      names.emplace_back(text);
    }
    return names;
  }
  std::vector<std::string> Favourites() {
    return List(&CObjectiveRevolverElement::FavoriteObjectiveCount, &CObjectiveRevolverElement::FavoriteObjectiveName);
  }
  std::vector<std::string> Potentials() {
    return List(&CObjectiveRevolverElement::PotentialObjectiveCount,
                &CObjectiveRevolverElement::PotentialObjectiveName);
  }
  std::vector<std::string> Customs() {
    return List(&CObjectiveRevolverElement::CustomObjectiveCount, &CObjectiveRevolverElement::CustomObjectiveName);
  }
  std::vector<std::string> Positions() {
    return List(&CObjectiveRevolverElement::GetCount, &CObjectiveRevolverElement::GetName);
  }
  // Borrowed from the element set, which the fixture keeps; it is not deleted here.
  CObjectiveRevolverElement* revolver = nullptr;
};

TEST_F(ObjectiveRevolver, PositionsCarryNamesAndColoursGreyWithoutAColourCode) {
  LONG kind = -1, count = -1;
  EXPECT_EQ(revolver->GetKind(&kind), S_OK);
  EXPECT_EQ(kind, 2);
  ASSERT_EQ(revolver->GetCount(&count), S_OK);
  ASSERT_EQ(count, 6);
  // Expected colours by zero-based position. The third and the sixth have no colour code and fall
  // back to the grey 0xC0C0C0.
  const LONG colors[] = {0x00FFFF, 0x00FF00, 0xC0C0C0, 0xFF0000, 0xFFFFFF, 0xC0C0C0};
  for (LONG i = 0; i < count; ++i) {
    LONG color = -1;
    EXPECT_EQ(revolver->GetColor(i, &color), S_OK);
    EXPECT_EQ(color, colors[i]) << i;
  }
  CSafeString name;
  EXPECT_EQ(revolver->GetName(2, &name), S_OK);
  EXPECT_STREQ(name, "C-Apochromat 40x/1.2 W");
  LONG untouched = 77;
  // With six positions the valid indices are 0 to 5, so -1 and 6 lie just outside on either side.
  // A refused index leaves the output as it was, here 77.
  EXPECT_EQ(revolver->GetName(-1, &name), E_INVALIDARG);
  EXPECT_EQ(revolver->GetName(6, &name), E_INVALIDARG);
  EXPECT_EQ(revolver->GetColor(6, &untouched), E_INVALIDARG);
  EXPECT_EQ(untouched, 77);
}

TEST_F(ObjectiveRevolver, APositionWithoutAnObjectiveFailsTheLoadUntilItIsThere) {
  // One position that can't be delivered fails the whole load; there is no partial count of 5. The
  // failure is not kept, so the next GetCount loads again and succeeds without any event in
  // between.
  R().positions[3].delivered = false;
  LONG count = -1;
  EXPECT_EQ(revolver->GetCount(&count), E_UNEXPECTED);
  EXPECT_EQ(count, -1);
  R().positions[3].delivered = true;
  EXPECT_EQ(revolver->GetCount(&count), S_OK);
  EXPECT_EQ(count, 6);
}

TEST_F(ObjectiveRevolver, SelectingByExactNameMovesTheRevolver) {
  struct Case {
    const char* name;
    HRESULT result;
    LONG position;  // after the call
  };
  // The rows run on one revolver, so each expected position builds on the row before. A refused
  // name leaves the revolver where it was: the lower-case "achroplan" keeps it at 5, and the
  // unknown and null names keep it at 1.
  const Case cases[] = {{"Achroplan 5x/0.12", S_OK, 5},
                        {"achroplan 5x/0.12", E_UNEXPECTED, 5},
                        {"Plan-Neofluar 10x/0.3", S_OK, 1},
                        {"Unknown", E_UNEXPECTED, 1},
                        {nullptr, E_UNEXPECTED, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(revolver->SelectObjective(c.name), c.result) << (c.name ? c.name : "(null)");
    EXPECT_EQ(R().current, c.position);
  }
  CSafeString current;
  EXPECT_EQ(revolver->GetCurrentObjective(&current), S_OK);
  EXPECT_STREQ(current, "Plan-Neofluar 10x/0.3");
}

TEST_F(ObjectiveRevolver, ARefusedMoveIsAFailureAndALockedSettingLeavesTheRevolver) {
  // A move that the revolver refuses gives E_FAIL, whereas a name that is on no position gives
  // E_UNEXPECTED.
  R().movesAnswerTrue = false;
  EXPECT_EQ(revolver->SelectObjective("Achroplan 5x/0.12"), E_FAIL);
  R().movesAnswerTrue = true;
  settings.locked = {MicroSetting::ObjectiveRevolver};
  // A locked setting answers S_OK without moving, so success does not prove that the objective
  // changed. The revolver stays at 2, and the one counted bSetByPosition belongs to the refused
  // move above.
  EXPECT_EQ(revolver->SelectObjective("Achroplan 5x/0.12"), S_OK);
  EXPECT_EQ(R().current, 2);
  EXPECT_EQ(Calls("OBJREV.bSetByPosition"), 1);
}

TEST_F(ObjectiveRevolver, AStandWithoutTheRevolverStillListsTheCatalogue) {
  // Taken away after Build, so the element has to notice at call time that the revolver is gone.
  R().present = false;
  LONG kind = -1, focusKind = -1, parfocalKind = -1, count = -1, minimum = -1, maximum = -1;
  EXPECT_EQ(revolver->GetKind(&kind), S_OK);
  EXPECT_EQ(revolver->FocusStepKind(&focusKind), S_OK);
  EXPECT_EQ(revolver->ParfocalCorrectionKind(&parfocalKind), S_OK);
  EXPECT_EQ(revolver->GetCount(&count), S_OK);
  EXPECT_EQ(revolver->FocusStepMin(&minimum), S_OK);
  EXPECT_EQ(revolver->FocusStepMax(&maximum), S_OK);
  // The three kinds answer 4, and the position count and both focus step limits answer 0. These
  // queries succeed, while reading or selecting the current objective below fails.
  EXPECT_EQ(std::vector<LONG>({kind, focusKind, parfocalKind, count, minimum, maximum}),
            std::vector<LONG>({4, 4, 4, 0, 0, 0}));
  EXPECT_TRUE(Favourites().empty());
  // The potential objectives come from the catalogue and not from the revolver, so all six entries
  // stay listed while the favourites are empty.
  EXPECT_EQ(Potentials().size(), 6u);
  CSafeString name;
  EXPECT_EQ(revolver->GetCurrentObjective(&name), E_UNEXPECTED);
  EXPECT_EQ(revolver->SelectObjective("Achroplan 5x/0.12"), E_UNEXPECTED);
}

TEST_F(ObjectiveRevolver, TheListsSortThePlaceholderFirstThenByteWise) {
  Stand().catalogue.clear();
  AddEntry("1", "b lower", true);
  AddEntry("2", "Beta", false);
  AddEntry("3", "EMPTY POSITION", false);
  AddEntry("4", "Alpha", true);
  AddEntry("5", "Empty Position", true);
  // Both spellings of the placeholder come before "Alpha", so it is recognised without regard to
  // case. The rest compare by byte value: 'B' is 0x42 and 'b' is 0x62, which puts "Beta" ahead of
  // "b lower".
  EXPECT_EQ(Potentials(), (std::vector<std::string>{"EMPTY POSITION", "Empty Position", "Alpha", "Beta", "b lower"}));
  // Entries that are not customer-added drop out, here "Beta" and "EMPTY POSITION"; the order is
  // otherwise the same.
  EXPECT_EQ(Customs(), (std::vector<std::string>{"Empty Position", "Alpha", "b lower"}));
  // Favourites are what the revolver has sold, so clearing the catalogue does not empty them.
  EXPECT_EQ(Favourites().front(), "Achroplan 5x/0.12");
}

TEST_F(ObjectiveRevolver, FocusStepWritesAreBracketedByUpdateSuspension) {
  LONG kind = -1, minimum = -1, maximum = -1, step = -1;
  EXPECT_EQ(revolver->FocusStepKind(&kind), S_OK);
  EXPECT_EQ(revolver->FocusStepMin(&minimum), S_OK);
  EXPECT_EQ(revolver->FocusStepMax(&maximum), S_OK);
  EXPECT_EQ(std::vector<LONG>({kind, minimum, maximum}), std::vector<LONG>({2, 1, 100}));
  EXPECT_EQ(revolver->GetFocusStep(1, &step), S_OK);
  EXPECT_EQ(step, 20);
  EXPECT_EQ(revolver->SetFocusStep(1, 25), S_OK);
  EXPECT_EQ(R().focusSteps[1], 25);
  EXPECT_EQ(std::vector<int>({Stand().suspends, Stand().resumes}), std::vector<int>({1, 1}));
  // A refused write must still resume, or the updates would stay suspended. Both counters
  // therefore move on together, from 1 to 2.
  R().focusWritesAnswer = false;
  EXPECT_EQ(revolver->SetFocusStep(1, 30), E_UNEXPECTED);
  EXPECT_EQ(std::vector<int>({Stand().suspends, Stand().resumes}), std::vector<int>({2, 2}));
  // If the suspension itself fails there is nothing to undo: the write fails and the resume count
  // stays at 2.
  server.failing.insert("Interfaces.SuspendUpdate");
  EXPECT_EQ(revolver->SetFocusStep(1, 30), E_UNEXPECTED);
  EXPECT_EQ(Stand().resumes, 2);
  // There is no position 9. The call fails and the step keeps the 20 read earlier.
  EXPECT_EQ(revolver->GetFocusStep(9, &step), E_UNEXPECTED);
  EXPECT_EQ(step, 20);
}

TEST_F(ObjectiveRevolver, ParfocalCorrectionIsSwitchedAndOffsetPerPosition) {
  LONG kind = -1, enabled = -1;
  EXPECT_EQ(revolver->ParfocalCorrectionKind(&kind), S_OK);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(revolver->SetParfocalCorrection(1), S_OK);
  // Switching on with 1 is stored as -1, the COM true value, and is turned back into 1 when read.
  EXPECT_EQ(R().parfocal, -1);
  EXPECT_EQ(revolver->GetParfocalCorrection(&enabled), S_OK);
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(revolver->SetParfocalCorrectionOffset(0, -7), S_OK);
  EXPECT_EQ(R().parfocalOffsets[0], -7);
  // When the revolver does not answer, the getter fails and leaves the caller's 5 untouched.
  R().parfocalAnswer = false;
  enabled = 5;
  EXPECT_EQ(revolver->GetParfocalCorrection(&enabled), E_UNEXPECTED);
  EXPECT_EQ(enabled, 5);
}

TEST_F(ObjectiveRevolver, PropertyEventsOfTheRevolverRaiseTheCurrentObjectiveOnce) {
  // The name matches without regard to case, and "FW9" belongs to another device, so two events
  // raise one. The current position counts from 1: the standard stand is at 2, which is
  // positions[1], the 20x.
  HardwareEvent(0, "objrev", 1, I4(2));
  HardwareEvent(0, "FW9", 1, I4(2));
  ASSERT_EQ(Codes(), std::vector<MicroElementEvent>{eMicroEventObjective});
  EXPECT_EQ(Text(recorder.events[0].value), "Plan-Apochromat 20x/0.8");
}

TEST_F(ObjectiveRevolver, DeletingAFavouriteEmptiesEveryPositionThatCarriesIt) {
  R().positions[4] = R().positions[1];  // the 20x on positions 2 and 5
  // Two equal neighbours would expose a removal loop that steps past the element following an
  // erased one.
  R().sold.insert(R().sold.begin() + 2, R().sold[1]);  // sold twice, side by side
  const size_t favourites = Favourites().size();
  EXPECT_EQ(revolver->DeleteFavoriteObjective("Plan-Apochromat 20x/0.8"), S_OK);
  EXPECT_EQ(R().positions[1].name, "Empty Position");
  EXPECT_EQ(R().positions[4].name, "Empty Position");
  // One reboot covers the whole deletion, although two positions and two sold entries change.
  EXPECT_EQ(R().reboots, 1);
  // The placeholder was sold first, then both copies went.
  EXPECT_EQ(Favourites().size(), favourites - 2 + 1);
  for (const std::string& name : Favourites()) EXPECT_NE(name, "Plan-Apochromat 20x/0.8");
  // The element's own position list has to follow as well, not just the devices.
  EXPECT_EQ(Positions()[1], "Empty Position");
}

TEST_F(ObjectiveRevolver, DeletingAFavouriteInOtherCaseSellsItNoMoreButLeavesItsPositions) {
  const size_t favourites = Favourites().size();
  // The sold list is matched without regard to case but the positions by exact name. The 20x
  // therefore disappears from the favourites and yet stays mounted on its position.
  EXPECT_EQ(revolver->DeleteFavoriteObjective("PLAN-APOCHROMAT 20X/0.8"), S_OK);
  EXPECT_EQ(R().positions[1].name, "Plan-Apochromat 20x/0.8");
  // The placeholder was sold first, then the 20x went.
  EXPECT_EQ(Favourites().size(), favourites - 1 + 1);
  for (const std::string& name : Favourites()) EXPECT_NE(name, "Plan-Apochromat 20x/0.8");
}

TEST_F(ObjectiveRevolver, DeletingWithoutAPlaceholderAnywhereDeletesNothing) {
  // The standard catalogue ends with the placeholder, so this removes just that entry. With
  // nothing to put on the emptied position, the deletion stops before the sold list is touched.
  Stand().catalogue.pop_back();  // "Empty Position"
  const size_t sold = R().sold.size();
  EXPECT_EQ(revolver->DeleteFavoriteObjective("Achroplan 5x/0.12"), E_UNEXPECTED);
  EXPECT_EQ(R().sold.size(), sold);
  // The revolver is rebooted once on this failing path too.
  EXPECT_EQ(R().reboots, 1);
}

TEST_F(ObjectiveRevolver, DeletingACustomObjectiveRemovesEveryCatalogueEntryOfThatName) {
  AddEntry("900", "Custom 100x", true);
  AddEntry("901", "Custom 100x", true);
  AddEntry("902", "custom 100x", true);
  EXPECT_EQ(Customs().size(), 3u);
  // The exact name decides: entries 900 and 901 both go and 902 stays because of its lower-case
  // "c". The two removals share one reboot.
  EXPECT_EQ(revolver->DeleteCustomObjective("Custom 100x"), S_OK);
  EXPECT_EQ(Customs(), std::vector<std::string>{"custom 100x"});
  EXPECT_EQ(R().reboots, 1);
}

TEST_F(ObjectiveRevolver, AddingACustomObjectiveListsItInItsSortedPlace) {
  EXPECT_EQ(revolver->AddCustomObjective("Alpha 50x", "777", "Us", 50.0, 0.9, 1.33, 0.2, 1, 0), S_OK);
  EXPECT_EQ(Customs(), std::vector<std::string>{"Alpha 50x"});
  // Byte order again: "Achroplan" comes before "Alpha" because 'c' is less than 'l', and the
  // placeholder stays in front of both.
  EXPECT_EQ(Potentials()[2], "Alpha 50x");  // after "Empty Position" and "Achroplan"
  CObjectiveRevolverElement::ObjectiveSettings data;
  EXPECT_EQ(revolver->GetObjectiveSettings("Alpha 50x", &data), S_OK);
  EXPECT_STREQ(data.id, "777");
  EXPECT_STREQ(data.producer, "Us");
  EXPECT_EQ(data.magnification, 50.0);
  EXPECT_EQ(data.immersionRefraction, 1.33);
  // The caller passes UV fitness 1 and scan fitness 0; the third value, the customer mark, is set
  // by the element itself.
  EXPECT_EQ(std::vector<LONG>({data.uvFitness, data.scanFitness, data.customAdded}), std::vector<LONG>({1, 0, 1}));
  const size_t entries = Stand().catalogue.size();
  // A new objective needs an unused name and an unused id. The three calls fail on the taken name,
  // the taken id 777 and the null id, and the catalogue keeps its size.
  EXPECT_EQ(revolver->AddCustomObjective("Alpha 50x", "778", "", 1, 1, 1, 1, 0, 0), E_UNEXPECTED);
  EXPECT_EQ(revolver->AddCustomObjective("Beta", "777", "", 1, 1, 1, 1, 0, 0), E_UNEXPECTED);
  EXPECT_EQ(revolver->AddCustomObjective("Beta", nullptr, "", 1, 1, 1, 1, 0, 0), E_UNEXPECTED);
  EXPECT_EQ(Stand().catalogue.size(), entries);
  // Four additions were tried and one succeeded, so a refused addition can cost a reboot as well.
  EXPECT_EQ(R().reboots, 3);
}

TEST_F(ObjectiveRevolver, TheSettersTruncateFitnessAndNeitherReloadNorReboot) {
  // One row per setter. Exactly one of the two member pointers is set: real for the fields held as
  // double, whole for the fitness fields held as LONG. The check below picks whichever is not
  // null.
  struct Case {
    HRESULT (CObjectiveRevolverElement::*set)(const char*, double);
    double value;
    double Entry::*real;
    LONG Entry::*whole;
    double expected;
  };
  const Case cases[] = {
      {&CObjectiveRevolverElement::SetObjectiveMagnification, 12.5, &Entry::magnification, nullptr, 12.5},
      {&CObjectiveRevolverElement::SetObjectiveAperture, 0.75, &Entry::aperture, nullptr, 0.75},
      {&CObjectiveRevolverElement::SetObjectiveImmersionRefraction, 1.52, &Entry::immersion, nullptr, 1.52},
      {&CObjectiveRevolverElement::SetObjectiveMaximumFreeWorkingDistance, 0.17, &Entry::distance, nullptr, 0.17},
      {&CObjectiveRevolverElement::SetObjectiveUVFitness, 1.9, nullptr, &Entry::uv, 1},
      {&CObjectiveRevolverElement::SetObjectiveScanFitness, -0.5, nullptr, &Entry::scan, 0},
  };
  // Preset to a value other than the expected 0, so that the scan fitness row can tell a written 0
  // from a field left alone. The -0.5 truncates towards zero, and in the same way 1.9 becomes 1.
  Stand().catalogue[0].scan = 5;
  CObjectiveRevolverElement* element = revolver;
  for (const Case& c : cases) {
    EXPECT_EQ((element->*c.set)("Plan-Neofluar 10x/0.3", c.value), S_OK);
    const Entry& entry = Stand().catalogue[0];
    EXPECT_EQ(c.real ? entry.*c.real : static_cast<double>(entry.*c.whole), c.expected);
    // The name must match in case as well; the lower-case spelling finds no entry.
    EXPECT_EQ((element->*c.set)("plan-neofluar 10x/0.3", c.value), E_UNEXPECTED);
  }
  EXPECT_EQ(R().reboots, 0);
}

TEST_F(ObjectiveRevolver, ChangingAnObjectiveMountsItAndSellsItWhenNeeded) {
  AddEntry("555", "Fluar 2.5x", true);
  EXPECT_EQ(revolver->ChangeObjective(0, "Fluar 2.5x"), S_OK);
  EXPECT_EQ(R().positions[0].name, "Fluar 2.5x");
  // "Fluar 2.5x" is in the catalogue but not yet sold, so mounting it first appends its id 555 to
  // the sold list.
  EXPECT_EQ(R().sold.back().id, "555");
  EXPECT_EQ(Positions()[0], "Fluar 2.5x");
  // A name missing from the catalogue, which includes one in other case, is an invalid argument,
  // while a position that does not exist is reported as E_UNEXPECTED.
  EXPECT_EQ(revolver->ChangeObjective(1, "fluar 2.5x"), E_INVALIDARG);
  EXPECT_EQ(revolver->ChangeObjective(40, "Fluar 2.5x"), E_UNEXPECTED);
  // One reboot for each of the three calls, the two failed ones included.
  EXPECT_EQ(R().reboots, 3);
  // The objective is still mounted and sold at this point, but the name is looked up in the
  // catalogue, so emptying that is enough to refuse it.
  Stand().catalogue.clear();
  EXPECT_EQ(revolver->ChangeObjective(0, "Fluar 2.5x"), E_INVALIDARG);
}

}  // namespace
}  // namespace stativo::testing
