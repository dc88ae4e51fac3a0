// The beam path of the device base: links resolved through the system's
// directory (a missing shutter found among the switches, a missing element
// reported), and the chained factors of the elements in front.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "hardware/core/HardwareSystem.h"
#include "hardware/core/KqvObject.h"
#include "hardware/core/ServerWindow.h"
#include "hardware/testing/ErrorRecorder.h"
#include "platform/dao/testing/DaoFixture.h"

namespace yrel::hardware {
namespace {

// An element with a fixed transmission and reflection and, for the filter
// forms, a transmission per filter name.
class Element : public CKqvObject {
 public:
  Element(const std::string& name, double transmission, double reflection, const std::string& link)
      : transmission_(transmission), reflection_(reflection) {
    SetIdentity(name, "");
    SetBeamPathLink(link);
  }
  double TransmissionFactor(double) override { return transmission_; }
  double ReflectionFactor(double) override { return reflection_; }
  double ReflectionFactorForFilter(double, const std::string&) override { return reflection_; }
  double TransmissionFactorForFilter(double, const std::string& filter, long) override {
    return filter == "BP 505-530" ? 0.5 : filter.empty() ? transmission_ : 0.25;
  }

 private:
  double transmission_, reflection_;
};

// A collection of the directory holding elements of its own.
class Elements : public BootCollection {
 public:
  explicit Elements(std::string table) : table_(std::move(table)) {}
  std::string Name() const override { return table_; }
  void CreateObjects(BootContext&) override {}
  void DeleteCollection() override { elements_.clear(); }
  IDispatch* Dispatch() override { return nullptr; }
  CKqvObject* FindObjectByName(const std::string& name) override {
    auto it = elements_.find(name);
    return it == elements_.end() ? nullptr : it->second.get();
  }
  std::map<std::string, std::unique_ptr<Element>>& Items() { return elements_; }

 private:
  std::string table_;
  std::map<std::string, std::unique_ptr<Element>> elements_;
};

void Add(Elements& to, const std::string& name, double t, double r, const std::string& link) {
  to.Items()[name] = std::make_unique<Element>(name, t, r, link);
}

class BeamPathTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The boot makes these collections; each test's system gets its own.
    RegisterCollectionFactory("Ketra Filtersets", [] {
      auto filters = std::make_unique<Elements>("Ketra Filtersets");
      Add(*filters, "MainDichroic", 0.9, 0.1, "");
      Add(*filters, "EF1", 0.8, 0.2, "MainDichroic/Reflection");
      Add(*filters, "Loop1", 0.5, 0.5, "Loop2");
      Add(*filters, "Loop2", 0.5, 0.5, "Loop1");
      Add(*filters, "Opaque", 0.0, 0.0, "");
      return filters;
    });
    RegisterCollectionFactory("Ketra Switches", [] {
      auto switches = std::make_unique<Elements>("Ketra Switches");
      Add(*switches, "FlipMirror", 0.7, 0.3, "EF1");
      return switches;
    });
  }
  void SetUp() override {
    const std::string path = yrel::dao::testing::NewTestDatabasePath("beampath");
    yrel::dao::testing::BuildDatabase(path, "CREATE TABLE [Ketra System] ([ID Available] TEXT(50));");
    ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system), S_OK);
    system->AddRef();
    system->Init(0);
    system->SetDummyBoot(true);
    ASSERT_TRUE(system->BootSynchronous(path));
  }
  void TearDown() override {
    system->Shutdown();
    system->Release();
    SetReportsSuppressed(false);  // a shutdown leaves reports dropped until the next boot
  }
  testing::ErrorRecorder errors;
  CComObject<CHardwareSystem>* system = nullptr;
};

TEST_F(BeamPathTest, LinksFindTheElementsInFront) {
  struct Case {
    const char* link;
    const char* found;  // null: none
    bool reflected;
    const char* report;
  } cases[] = {
      {"MainDichroic", "MainDichroic", false, nullptr},
      {"EF1/Reflection", "EF1", true, nullptr},
      {"S/FlipMirror", "FlipMirror", false, nullptr},  // not a shutter: a switch
      {"s /FlipMirror/reflection", "FlipMirror", true, nullptr},
      {"none", nullptr, false, nullptr},
      {"Missing", nullptr, false, "Missing not found!"},
      {"P/Pinhole1", nullptr, false, "Pinhole1 not found!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    errors.Clear();
    Element probe("Probe", 1.0, 1.0, c.link);
    bool reflected = !c.reflected;
    CKqvObject* found = probe.FindUpstreamElement(&reflected);
    if (c.found) {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->Name(), c.found);
      EXPECT_EQ(reflected, c.reflected);
    } else {
      EXPECT_EQ(found, nullptr);
    }
    EXPECT_EQ(errors.Texts().empty(), c.report == nullptr);
    if (c.report) {
      EXPECT_TRUE(errors.Contains(c.report));
    }
  }
}

TEST_F(BeamPathTest, FactorsMultiplyAlongThePath) {
  struct Case {
    const char* link;
    bool reflected;
    double factor;
  } cases[] = {
      {"", false, 0.6},                 // the element alone
      {"MainDichroic", false, 0.54},    // 0.6 * 0.9
      {"EF1", true, 0.4 * 0.8 * 0.1},   // reflected here, EF1 passes, the dichroic reflects
      {"S/FlipMirror", false, 0.6 * 0.7 * 0.8 * 0.1},
      {"Opaque", false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    Element probe("Probe", 0.6, 0.4, c.link);
    EXPECT_DOUBLE_EQ(probe.ChainFactor(550.0, c.reflected), c.factor);
  }
  const std::string filters[5] = {"BP 505-530", "NT 80/20", "NT 50/50", "NT 30/70", "HFT 488"};
  Element lastFilter("EF2", 0.6, 0.4, "EF1");  // EF1 and EF2 take the first filter name
  EXPECT_DOUBLE_EQ(lastFilter.ChainFactorForFilter(550.0, false, filters, 0), 0.5 * 0.5 * 0.1);
}

TEST_F(BeamPathTest, APathThatLeadsBackIsReportedAndBlocksTheLight) {
  Element probe("Probe", 1.0, 1.0, "Loop1");
  EXPECT_EQ(probe.ChainFactor(550.0, false), 0.0);
  const size_t reported = errors.Texts().size();
  EXPECT_GT(reported, 0u);
  // The walk that looped is forgotten: the same element on a path free of
  // loops is not taken for one met again.
  probe.SetBeamPathLink("MainDichroic");
  EXPECT_DOUBLE_EQ(probe.ChainFactor(550.0, false), 0.9);
  EXPECT_EQ(errors.Texts().size(), reported);
}

}  // namespace
}  // namespace yrel::hardware
