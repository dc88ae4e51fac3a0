// A board library that is not in the data server module's folder is found
// on the system's library search path, the way a vendor installation puts
// it there. The search path is fixed when a process starts, so the finding
// runs in a child process of this test program started with one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dataserver/camera/GrabberLibrary.h"
#include "dataserver/camera/drivers/Dt3152Grabber.h"
#include "dataserver/camera/drivers/MeteorIIGrabber.h"
#include "dataserver/camera/drivers/PcisdigLibrary.h"
#include "platform/base/Module.h"
#include "platform/testing/TestChild.h"

namespace {

const char kNoFolder[] = "/nonexistent-grabber-folder";

// This program's folder, where the build puts the simulated board libraries.
std::string OwnFolder() {
  SetGrabberLibraryFolder(nullptr);
  CSafeString path;
  if (!GetGrabberLibraryPath(path, "")) return {};
  return static_cast<const char*>(path);
}

std::string LoadedFrom(const char* name) {
  char path[4096] = {};
  HMODULE module = GetModuleHandleA(name);
  return module && GetModuleFileNameA(module, path, sizeof path) ? path : "";
}

}  // namespace

// The child's side, started by the test below with the search path set.
TEST(GrabberLibrarySearchChild, Role) {
  YREL_TEST_CHILD_ONLY();
  const std::string folder = OwnFolder();
  SetGrabberLibraryFolder(kNoFolder);
  CMeteorIIGrabber* meteor = new CMeteorIIGrabber();
  EXPECT_TRUE(meteor->Open("PAL"));
  EXPECT_EQ(LoadedFrom("MIL.DLL"), folder + "MIL.DLL");
  EXPECT_EQ(LoadedFrom("MILMET2.DLL"), folder + "MILMET2.DLL");
  meteor->Close();
  meteor->Release();
  CDt3152Grabber* dt = new CDt3152Grabber();
  EXPECT_TRUE(dt->Open("CCIR"));
  EXPECT_EQ(LoadedFrom("OLFG32.DLL"), folder + "OLFG32.DLL");
  EXPECT_EQ(LoadedFrom("OLIMG32.DLL"), folder + "OLIMG32.DLL");
  dt->Close();
  dt->Release();
  {
    CPcisdigLibrary sdig;
    EXPECT_TRUE(sdig.Load());
    EXPECT_EQ(LoadedFrom("mvsdig32.DLL"), folder + "mvsdig32.DLL");
  }
  SetGrabberLibraryFolder(nullptr);
}

TEST(GrabberLibrarySearch, ABoardLibraryMissingFromTheFolderIsFoundOnTheSearchPath) {
  const std::string folder = OwnFolder();
  ASSERT_FALSE(folder.empty());
  // Without it on the search path, a folder without the library means no board.
  SetGrabberLibraryFolder(kNoFolder);
  CMeteorIIGrabber* meteor = new CMeteorIIGrabber();
  EXPECT_FALSE(meteor->Open("PAL"));
  meteor->Release();
  SetGrabberLibraryFolder(nullptr);

  const char* before = getenv("LD_LIBRARY_PATH");
  const std::string kept = before ? before : "";
  setenv("LD_LIBRARY_PATH", folder.c_str(), 1);
  const int status = yrel::testing::RunTestChild("GrabberLibrarySearchChild.Role");
  if (before) setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
  else unsetenv("LD_LIBRARY_PATH");
  EXPECT_EQ(status, 0) << "the child's boards open from the search path";
}
