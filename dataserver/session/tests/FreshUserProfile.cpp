// Every test of this program starts as a new user: the options a session
// saves outlive it in the user's profile, so a test that changed one would
// otherwise hand it to the tests after it in the same process.
#include <gtest/gtest.h>

#include "dataserver/session/tests/SessionTestSupport.h"

namespace {

class FreshUserProfile : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { ClearUserProfile(); }
};

const bool kFreshUserProfileInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshUserProfile);
  return true;
}();

}  // namespace
