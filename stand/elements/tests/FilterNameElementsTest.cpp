// The elements that read and choose filters by name: the condenser filter
// ("FW2", with its name table) and the NDD filter ("NDD_NT1").
#include <functional>

#include "stand/elements/CondensorFilterElement.h"
#include "stand/elements/NddFilterElement.h"
#include "stand/elements/tests/ElementFixture.h"

namespace stativo::testing {
namespace {

using Filter = yrel::hardware::testing::FakeStandDevices::Filter;

// The two elements' get and put by name.
struct NamedWheel {
  // Name of the wheel in the stand, used both to set it up and to address its hardware events.
  const char* wheel;
  // Element event expected when the wheel reports a change.
  MicroElementEvent event;
  std::function<HRESULT(CMicroElementSet&, CSafeString*)> get;
  std::function<HRESULT(CMicroElementSet&, const char*)> put;
};

// The fixture adds a wheel for each row and the shared tests loop over the rows, so a rule tested
// here holds for both elements. Where the two differ, a test names the element directly.
const NamedWheel kWheels[] = {
    {"FW2", eMicroEventCondensorFilter,
     [](CMicroElementSet& s, CSafeString* n) { return s.CondensorFilter()->GetFilterName(n); },
     [](CMicroElementSet& s, const char* n) { return s.CondensorFilter()->SetFilterName(n); }},
    {"NDD_NT1", eMicroEventNDD1Filter,
     [](CMicroElementSet& s, CSafeString* n) { return s.NddFilter()->GetFilterName(n); },
     [](CMicroElementSet& s, const char* n) { return s.NddFilter()->SetFilterName(n); }},
};

class FilterNames : public ElementTest {
 protected:
  // Both wheels get the same names, chosen for the comparison: "Green" and "green" differ only in
  // case, and "Blue" occurs twice. The wheels must be in the stand before Build().
  void SetUp() override {
    for (const NamedWheel& w : kWheels)
      Stand().AddFilterSet(w.wheel, 2, {{"Green"}, {"Blue"}, {"green"}, {"Blue"}});
    Build();
  }
};

// A name that no filter has is not an error for these two elements: the put answers S_OK and the
// wheel stays where it is.
TEST_F(FilterNames, APutChoosesTheFirstFilterOfExactlyThatName) {
  struct Case {
    const char* name;
    LONG position;  // after the put, from position 1
  };
  // The order matters, as each case starts where the one before left the wheel. "Blue" goes to 2
  // and not to its second place at 4, "green" goes to 3, "GREEN" matches nothing and stays at 3,
  // "Green" goes back to 1, and "Red" stays there.
  const Case cases[] = {{"Blue", 2}, {"green", 3}, {"GREEN", 3}, {"Green", 1}, {"Red", 1}, {"", 1}};
  for (const NamedWheel& w : kWheels) {
    for (const Case& c : cases) {
      EXPECT_EQ(w.put(set, c.name), S_OK) << w.wheel << " " << c.name;
      EXPECT_EQ(Stand().FindFilterSet(w.wheel)->position, c.position) << w.wheel << " " << c.name;
      CSafeString name;
      ASSERT_EQ(w.get(set, &name), S_OK);
      // Positions count from 1 and the vector from 0, so position 3 is filters[2].
      EXPECT_STREQ(name, Stand().FindFilterSet(w.wheel)->filters[c.position - 1].name.c_str());
    }
  }
}

TEST_F(FilterNames, WithoutAFilterInThePathTheGetFailsAndTheEventCarriesNoName) {
  for (const NamedWheel& w : kWheels) {
    recorder.events.clear();
    // Position 0 stands for no filter in the light path.
    Stand().FindFilterSet(w.wheel)->position = 0;
    CSafeString name;
    name.Assign("kept");
    EXPECT_EQ(w.get(set, &name), E_UNEXPECTED) << w.wheel;
    // A failed get leaves the caller's string as it was.
    EXPECT_STREQ(name, "kept");
    std::string lower = w.wheel;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(ch));
    // The name is sent in lower case, so this event also shows that the device is matched without
    // regard to case. It is raised even though there is no filter to name.
    HardwareEvent(eEventFilterwheel, lower.c_str(), 1, I4(0));
    Stand().FindFilterSet(w.wheel)->position = 2;
    HardwareEvent(eEventFilterwheel, w.wheel, 1, I4(2));
    ASSERT_EQ(recorder.events.size(), 2u) << w.wheel;
    EXPECT_EQ(recorder.events[0].code, w.event);
    EXPECT_TRUE(recorder.events[0].value == CComVariant(""));
    EXPECT_TRUE(recorder.events[1].value == CComVariant("Blue"));
  }
}

// The table of names is filled once, while gets and puts by name work on the wheel itself. The two
// can therefore differ after the wheel has changed.
TEST_F(FilterNames, TheCondenserFilterTableReflectsTheWheelAtTheFirstRequest) {
  CCondensorFilterElement& filter = *set.CondensorFilter();
  LONG kind = -1, count = -1;
  ASSERT_EQ(filter.GetKind(&kind), S_OK);
  EXPECT_EQ(kind, eMicroKindControllable);
  // Added after GetKind(), which was the first request and filled the table, so the count stays at
  // 4. Added before it, the filter would be counted.
  Stand().FindFilterSet("FW2")->filters.push_back({"Red"});
  ASSERT_EQ(filter.GetCount(&count), S_OK);
  EXPECT_EQ(count, 4);
  const char* expected[] = {"Green", "Blue", "green", "Blue"};
  for (LONG i = 0; i < count; ++i) {
    CSafeString name;
    ASSERT_EQ(filter.GetName(i, &name), S_OK);
    EXPECT_STREQ(name, expected[i]);
  }
  CSafeString name;
  // Valid indexes run from 0 to count - 1, here 0 to 3.
  EXPECT_EQ(filter.GetName(4, &name), E_INVALIDARG);
  EXPECT_EQ(filter.GetName(-1, &name), E_INVALIDARG);
  // Gets and puts see the wheel as it is now.
  ASSERT_EQ(filter.SetFilterName("Red"), S_OK);
  // "Red" is missing from the table but is the fifth filter on the wheel, so the put found it
  // there.
  EXPECT_EQ(Stand().FindFilterSet("FW2")->position, 5);
}

// With the wheel in the stand a failing put answers E_FAIL, both when the move is refused and when
// the wheel is not delivered. The get answers E_UNEXPECTED in the second case.
TEST_F(FilterNames, ACondenserFilterPutTheWheelRefusesOrCannotDeliverFails) {
  Stand().FindFilterSet("FW2")->movesAnswerTrue = false;
  EXPECT_EQ(set.CondensorFilter()->SetFilterName("Blue"), E_FAIL);
  EXPECT_EQ(set.CondensorFilter()->SetFilterName("Red"), S_OK);  // no such name: nothing to refuse
  Stand().FindFilterSet("FW2")->movesAnswerTrue = true;
  Stand().FindFilterSet("FW2")->delivered = false;
  EXPECT_EQ(set.CondensorFilter()->SetFilterName("Blue"), E_FAIL);
  CSafeString name;
  EXPECT_EQ(set.CondensorFilter()->GetFilterName(&name), E_UNEXPECTED);
  // The NDD filter does not examine the move's answer.
  Stand().FindFilterSet("NDD_NT1")->movesAnswerTrue = false;
  // The same refusal that gave E_FAIL for the condenser filter is reported as success here.
  EXPECT_EQ(set.NddFilter()->SetFilterName("Blue"), S_OK);
}

TEST_F(FilterNames, TheCondenserFilterTableWithoutTheWheelIsEmpty) {
  // A second stand is needed because SetUp() has already put the wheel into the fixture's own. It
  // is declared before the set, so it is destroyed after the elements that use its document.
  yrel::hardware::testing::FakeHardwareServer stand{yrel::hardware::testing::FakeHardwareServer::Role::kStand};
  CMicroElementSet elements;
  // Create() also works without a settings link, and no hub is attached here.
  ASSERT_EQ(elements.Create(stand.Document(), nullptr, nullptr), S_OK);
  LONG kind = -1, count = -1;
  ASSERT_EQ(elements.CondensorFilter()->GetKind(&kind), S_OK);
  ASSERT_EQ(elements.CondensorFilter()->GetCount(&count), S_OK);
  EXPECT_EQ(kind, eMicroKindNotAvailable);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace stativo::testing
