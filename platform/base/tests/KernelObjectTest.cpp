#include <gtest/gtest.h>

#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"

using namespace yrel::platform;

namespace {
struct Probe : KernelObject {
  int* closes;
  explicit Probe(int* c) : closes(c) {}
  void OnHandleClosed() override { ++*closes; }
};
}  // namespace

TEST(Handles, StaleAndForeignHandlesAreRefused) {
  int closes = 0;
  HANDLE h = InsertHandle(std::make_shared<Probe>(&closes));
  EXPECT_TRUE(LookupHandleAs<Probe>(h));
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(closes, 1);
  SetLastError(0);
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(LookupHandle(reinterpret_cast<HANDLE>(0x12345)));
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST(Handles, DuplicateKeepsTheObjectAliveUntilTheLastClose) {
  int closes = 0;
  auto probe = std::make_shared<Probe>(&closes);
  std::weak_ptr<Probe> alive = probe;
  HANDLE first = InsertHandle(std::move(probe));
  HANDLE second = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), first, GetCurrentProcess(), &second, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  EXPECT_NE(first, second);
  CloseHandle(first);
  EXPECT_FALSE(alive.expired());
  CloseHandle(second);
  EXPECT_TRUE(alive.expired());
  EXPECT_EQ(closes, 2);
}
