/*
 * Checks the list of shading models against the .rnd files in the test's program folder: Reload
 * builds the list from them, Add writes a new file and Remove deletes one. Entry 0 is a default
 * model without a file, so it is there even without a folder and cannot be removed. Unreadable
 * files are passed over without a message, while a failed delete or save is reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dataserver/render3d/ShadingModelList.h"
#include "dataserver/render3d/tests/RenderFileTest.h"

namespace {

class ShadingModels : public RenderFileTest {
 protected:
  // The roughness is changed in a copy of the globals, which must be put back to count. A failed
  // save ends only this helper, not the calling test.
  void SaveModel(const std::string& file, const char* name, double roughness) {
    CRenderC3dParameters set;
    set.SetName(name);
    RenderC3dGlobals g = set.GetGlobals();
    g.roughness = roughness;
    set.SetGlobals(g);
    ASSERT_TRUE(set.SaveToFile(ProgramPath(file).c_str(), TRUE));
  }
  static std::vector<std::string> Names(const CShadingModelList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i) names.emplace_back(static_cast<const char*>(list.GetAt(i)->GetName()));
    return names;
  }
};

TEST_F(ShadingModels, TheListIsTheDefaultThenEveryReadableFile) {
  // Saved in reverse, so the expected order cannot come from the order of creation.
  SaveModel("b.rnd", "Beta", 0.25);
  SaveModel("a.rnd", "Alpha", 0.75);
  Write("broken.rnd", "not a render property file");
  Write("other.txt", "ignored");
  CShadingModelList list;
  ASSERT_TRUE(list.Reload());
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Default", "Alpha", "Beta"}));
  EXPECT_STREQ(list.GetAt(0)->GetFilePath(), "");
  EXPECT_STREQ(list.GetAt(1)->GetFilePath(), ProgramPath("a.rnd").c_str());
  EXPECT_DOUBLE_EQ(list.GetAt(1)->GetGlobals().roughness, 0.75);
  // One past the last entry gives null.
  EXPECT_EQ(list.GetAt(3), nullptr);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ShadingModels, AnEmptyOrMissingFolderGivesTheDefaultAlone) {
  CShadingModelList list;
  ASSERT_TRUE(list.Reload());
  EXPECT_EQ(Names(list), std::vector<std::string>{"Default"});
  std::filesystem::remove_all(Folder());
  ASSERT_TRUE(list.Reload());
  EXPECT_EQ(list.GetCount(), 1);
}

// Only file names are made unique: three models called Glow land in Glow.rnd, Glow1.rnd and
// Glow2.rnd, and all keep the name Glow. The working set takes on the path of the latest file.
TEST_F(ShadingModels, AddingATakenNameCountsOnAndRemovingDeletesTheFile) {
  CShadingModelList list;
  list.Reload();
  CRenderC3dParameters working;
  ASSERT_TRUE(list.Add(working, "Glow"));
  ASSERT_TRUE(list.Add(working, "Glow"));
  ASSERT_TRUE(list.Add(working, "Glow"));
  EXPECT_TRUE(std::filesystem::exists(PosixPath("Glow.rnd")));
  EXPECT_TRUE(std::filesystem::exists(PosixPath("Glow1.rnd")));
  EXPECT_TRUE(std::filesystem::exists(PosixPath("Glow2.rnd")));
  EXPECT_STREQ(working.GetFilePath(), ProgramPath("Glow2.rnd").c_str());
  EXPECT_STREQ(working.GetName(), "Glow");
  ASSERT_EQ(list.GetCount(), 4);
  EXPECT_FALSE(list.Remove(0));  // the default model stays
  EXPECT_EQ(list.GetCount(), 4);
  // Index 0 is the default and 1 is Glow.rnd, so 2 is Glow1.rnd.
  ASSERT_TRUE(list.Remove(2));
  EXPECT_FALSE(std::filesystem::exists(PosixPath("Glow1.rnd")));
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_FALSE(list.Remove(7));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ShadingModels, AFailedDeleteIsReported) {
  SaveModel("gone.rnd", "Gone", 0.5);
  CShadingModelList list;
  list.Reload();
  ASSERT_EQ(list.GetCount(), 2);
  // The file vanishes behind the list's back. Remove then reports failure, yet the entry still
  // leaves the list.
  std::filesystem::remove(PosixPath("gone.rnd"));
  EXPECT_FALSE(list.Remove(1));
  EXPECT_EQ(Messages().at(0).rfind("\"" + ProgramPath("gone.rnd") + "\"\nUnable to delete the file.", 0), 0u);
  EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(ShadingModels, AddingWithoutAFreeNameKeepsTheWorkingSet) {
  // A file where the folder should be: no name can be made in it.
  std::filesystem::remove_all(Folder());
  // The temporary stream closes at the end of this statement, so the file is in place before Add
  // runs.
  std::ofstream(Folder()) << "in the way";
  CShadingModelList list;
  CRenderC3dParameters working;
  working.SetName("Before");
  EXPECT_FALSE(list.Add(working, "New"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to write shading model data."});
  EXPECT_STREQ(working.GetName(), "Before");
  EXPECT_STREQ(working.GetFilePath(), "");
  std::filesystem::remove(Folder());
}

}  // namespace
