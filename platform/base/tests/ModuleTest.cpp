#include <gtest/gtest.h>

#include <string>

#include "platform/base/LastError.h"
#include "platform/base/Module.h"

TEST(Modules, TheExecutableIsItsOwnModule) {
  HMODULE self = GetModuleHandle(nullptr);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(YREL_THIS_MODULE(), self);
  char path[4096];
  DWORD n = GetModuleFileName(nullptr, path, sizeof path);
  ASSERT_GT(n, 0u);
  EXPECT_NE(std::string(path).find("yrel_base_tests"), std::string::npos);
  char tiny[4];
  EXPECT_EQ(GetModuleFileName(nullptr, tiny, sizeof tiny), 4u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(tiny[3], 0);
}

TEST(Modules, LoadedLibraryAnswersByAliasAndResolvesSymbols) {
  yrel::platform::RegisterLibraryAlias("MathLib.DLL", "libm.so.6");
  HMODULE math = LoadLibrary("mathlib.dll");
  ASSERT_NE(math, nullptr);
  EXPECT_EQ(GetModuleHandle("MATHLIB.dll"), math);
  auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(math, "cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  char path[4096];
  ASSERT_GT(GetModuleFileName(math, path, sizeof path), 0u);
  EXPECT_NE(std::string(path).find("libm"), std::string::npos);
  EXPECT_EQ(GetProcAddress(math, "no_such_symbol"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(math));
  EXPECT_EQ(LoadLibrary("no-such-library.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}
