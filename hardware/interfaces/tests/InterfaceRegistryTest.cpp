/*
 * Checks that the process-wide registry keeps one interface per name and looks names up exactly.
 * Links are built from a bare record and handed over by unique_ptr without a call to Init. The
 * registry is a singleton shared by the tests, so it is emptied before and after each one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/interfaces/ScsiLink.h"
#include "hardware/testing/BoardFixture.h"

using namespace yrel::hardware;

namespace {

class InterfaceRegistryTest : public yrel::hardware::testing::BoardFixture {
 protected:
  void SetUp() override { InterfaceRegistry::Instance().Clear(); }
  void TearDown() override { InterfaceRegistry::Instance().Clear(); }
  static std::unique_ptr<CiSCSI> Link(const char* name, const char* address) {
    ScsiLinkRecord record;
    record.name = name;
    record.address = address;
    return std::make_unique<CiSCSI>(record);
  }
};

TEST_F(InterfaceRegistryTest, ASecondRecordOfTheSameNameIsRefusedAndTheFirstStays) {
  auto first = Link("SCSI1", "0x0010");
  // The raw pointer is taken before the move, since first is null afterwards; it lets the test
  // show that Find returns the very same object.
  CiSCSI* kept = first.get();
  ASSERT_TRUE(InterfaceRegistry::Instance().Add(std::move(first)));
  EXPECT_FALSE(InterfaceRegistry::Instance().Add(Link("SCSI1", "0x0020")));
  EXPECT_TRUE(errors.Contains("Interface name used twice; the second record is not created."));
  EXPECT_EQ(InterfaceRegistry::Instance().Find("SCSI1"), kept);
  EXPECT_EQ(InterfaceRegistry::Instance().FindAs<CiSCSI>("SCSI1")->AddressText(), "0x0010");
  EXPECT_EQ(InterfaceRegistry::Instance().Count(), 1u);
}

TEST_F(InterfaceRegistryTest, NamesAreExact) {
  ASSERT_TRUE(InterfaceRegistry::Instance().Add(Link("SCSI1", "0x0010")));
  EXPECT_EQ(InterfaceRegistry::Instance().Find("scsi1"), nullptr);
  EXPECT_EQ(InterfaceRegistry::Instance().Find(""), nullptr);
}

}  // namespace
