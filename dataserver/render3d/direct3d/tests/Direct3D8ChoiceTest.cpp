// Direct3D 8 device choices: what an adapter offers, the depth formats, and
// the choice for each renderer kind.
#include "dataserver/render3d/direct3d/Direct3D8Choice.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"

namespace {

// Checks the steps that lead from an adapter's capabilities to one device. OfferedDirect3D8Choices
// builds an ordered list of device types and vertex processing, AssignDepthFormats gives each
// entry a depth format or removes it, and ChooseDirect3D8Device stores the index of the entry that
// suits a renderer kind. Order matters throughout, as the result is a position in the list. The
// tests feed each step plain values and create no Direct3D object.
constexpr DWORD kSoft = D3DCREATE_SOFTWARE_VERTEXPROCESSING, kHard = D3DCREATE_HARDWARE_VERTEXPROCESSING,
                kPure = D3DCREATE_PUREDEVICE, kMixed = D3DCREATE_MIXED_VERTEXPROCESSING;

// Leaves the depth format out, which is assigned in a later step, and yields pairs that compare
// with ==.
std::vector<std::pair<D3DDEVTYPE, DWORD>> Kinds(const std::vector<Direct3D8Choice>& choices) {
  std::vector<std::pair<D3DDEVTYPE, DWORD>> out;
  for (const Direct3D8Choice& c : choices) out.emplace_back(c.type, c.behaviour);
  return out;
}

TEST(Direct3D8Choice, TheAdapterOffersWhatItsCapabilitiesAllow) {
  using Offer = std::vector<std::pair<D3DDEVTYPE, DWORD>>;
  // Hardware vertex processing needs both hal and tnl, and pure counts only together with them:
  // the third case sets pure without tnl and gets software processing. Without hal, the reference
  // rasterizer is all that can remain.
  struct Case {
    bool hal, tnl, pure, reference;
    Offer offered;
  } cases[] = {
      {true, true, true, true, {{D3DDEVTYPE_HAL, kHard | kPure}, {D3DDEVTYPE_HAL, kSoft}, {D3DDEVTYPE_REF, kSoft}}},
      {true, true, false, false, {{D3DDEVTYPE_HAL, kHard}, {D3DDEVTYPE_HAL, kSoft}}},
      {true, false, true, true, {{D3DDEVTYPE_HAL, kSoft}, {D3DDEVTYPE_REF, kSoft}}},
      {false, true, true, true, {{D3DDEVTYPE_REF, kSoft}}},
      {false, false, false, false, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Kinds(OfferedDirect3D8Choices(c.hal, c.tnl, c.pure, c.reference)), c.offered);
}

TEST(Direct3D8Choice, EachChoiceTakesTheFirstAcceptedDepthFormatOrIsDropped) {
  std::vector<Direct3D8Choice> choices = OfferedDirect3D8Choices(true, true, false, true);
  // The HAL takes 24-bit depth only; the reference rasterizer nothing.
  const std::set<D3DFORMAT> hal = {D3DFMT_D24X8, D3DFMT_D24S8};
  AssignDepthFormats(&choices, [&](D3DDEVTYPE type, D3DFORMAT format) {
    return type == D3DDEVTYPE_HAL && hal.count(format) > 0;
  });
  // Three choices went in: two on the HAL and one on the reference rasterizer. The last found no
  // format and was removed.
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].depthFormat, DWORD(D3DFMT_D24S8)) << "D24S8 comes before D24X8";
  EXPECT_EQ(choices[1].depthFormat, DWORD(D3DFMT_D24S8));
  std::vector<Direct3D8Choice> all = OfferedDirect3D8Choices(true, false, false, true);
  AssignDepthFormats(&all, [](D3DDEVTYPE, D3DFORMAT) { return true; });
  for (const Direct3D8Choice& c : all) EXPECT_EQ(c.depthFormat, DWORD(D3DFMT_D32));
  // The entries still carry D32 from the call before, yet they are dropped: a format assigned
  // earlier does not save a choice.
  AssignDepthFormats(&all, [](D3DDEVTYPE, D3DFORMAT) { return false; });
  EXPECT_TRUE(all.empty());
}

TEST(Direct3D8Choice, EachKindTakesTheFirstOfItsPreferencesThatIsOffered) {
  const std::vector<Direct3D8Choice> full = {
      {D3DDEVTYPE_HAL, kHard | kPure}, {D3DDEVTYPE_HAL, kSoft}, {D3DDEVTYPE_REF, kSoft}};
  const std::vector<Direct3D8Choice> noTnl = {{D3DDEVTYPE_HAL, kSoft}, {D3DDEVTYPE_REF, kSoft}};
  const std::vector<Direct3D8Choice> referenceOnly = {{D3DDEVTYPE_REF, kSoft}};
  // Both kinds tried on this list, 0 and 2, pass over the reference device with hardware
  // processing at index 0 and take the mixed HAL at 1.
  const std::vector<Direct3D8Choice> mixedOnly = {{D3DDEVTYPE_REF, kHard}, {D3DDEVTYPE_HAL, kMixed}};
  // A list without any preferred entry is no error: the call succeeds with index 0.
  const std::vector<Direct3D8Choice> unmatched = {{D3DDEVTYPE_REF, kHard}};
  struct Case {
    const char* what;
    const std::vector<Direct3D8Choice>* choices;
    int kind, chosen;
  } cases[] = {
      {"software, all offered", &full, 0, 2},
      {"hardware rasterizer, all offered", &full, 1, 1},
      {"hardware, the pure flag ignored", &full, 2, 0},
      {"software without transform and lighting", &noTnl, 0, 1},
      {"hardware without transform and lighting", &noTnl, 2, 0},
      {"hardware rasterizer on the reference only", &referenceOnly, 1, 0},
      {"hardware takes mixed before software", &mixedOnly, 2, 1},
      {"software takes mixed when offered", &mixedOnly, 0, 1},
      {"nothing matches: choice 0", &unmatched, 1, 0},
  };
  for (const Case& c : cases) {
    int chosen = -1;
    EXPECT_EQ(ChooseDirect3D8Device(*c.choices, c.kind, &chosen), S_OK) << c.what;
    EXPECT_EQ(chosen, c.chosen) << c.what;
  }
  int chosen = -1;
  ClearRecordedError();
  // The kinds run from 0 to 2, so 3 and -1 test the values just outside either end.
  EXPECT_EQ(ChooseDirect3D8Device(full, 3, &chosen), E_INVALIDARG);
  EXPECT_EQ(ChooseDirect3D8Device(full, -1, &chosen), E_INVALIDARG);
  EXPECT_EQ(GetRecordedError(), E_INVALIDARG);
}

}  // namespace
