#include "dataserver/render3d/GlContextHolder.h"

#include <gtest/gtest.h>

namespace {

int g_seen = 0;
int Bound(void* handle) {
  g_seen = *static_cast<int*>(handle);
  return 7;
}

TEST(GlContextHolder, AnswersItsContextAndCallsTheBoundEntryWithItsHandle) {
  CGlContextHolder holder;
  EXPECT_FALSE(holder.HasContext());
  int context = 1, handle = 42;
  holder.SetContext(&context);
  EXPECT_TRUE(holder.HasContext());
  const CGlContextHolder::FunctionTable loaded{Bound}, empty{};
  EXPECT_EQ(holder.CallBound(nullptr), 0) << "no function table";
  EXPECT_EQ(holder.CallBound(&loaded), 1) << "nothing bound";
  holder.SetBoundHandle(&handle);
  EXPECT_EQ(holder.CallBound(&loaded), 7);
  EXPECT_EQ(g_seen, 42);
  EXPECT_EQ(holder.CallBound(&empty), 0) << "entry point not loaded";
}

}  // namespace
