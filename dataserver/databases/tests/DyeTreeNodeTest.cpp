/*
 * Checks path lookup, traversal, copying and selection on a small dye tree that Build makes anew
 * for each test. Folders and dyes are nodes of the same type, told apart by the flag given to
 * AppendChild, and a trailing backslash in a path asks for the folder. Walk turns a traversal into
 * "depth:name" strings, so order and nesting are compared in one step.
 */
#include "dataserver/databases/DyeTreeNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// root: A\ (dye a1, folder B\ (dye b1), dye a2), dye top, folder C\ ; a dye
// and a folder both named "Same" in A.
void Build(CDyeTreeNode& root) {
  CDyeTreeNode* a = root.AppendChild("A", FALSE);
  a->AppendChild("a1", TRUE);
  a->AppendChild("B", FALSE)->AppendChild("b1", TRUE);
  a->AppendChild("a2", TRUE);
  a->AppendChild("Same", TRUE);
  a->AppendChild("Same", FALSE);
  root.AppendChild("top", TRUE);
  root.AppendChild("C", FALSE);
}

// The root has depth 0 and no name here, so it appears as "0:".
std::vector<std::string> Walk(CDyeTreeNode& root, bool visible) {
  CDyeTreeIterator it;
  EXPECT_TRUE(visible ? it.BeginVisible(&root) : it.BeginAll(&root));
  std::vector<std::string> order;
  while (CDyeTreeNode* node = it.Next()) order.push_back(std::to_string(it.GetDepth()) + ":" + static_cast<const char*>(node->name));
  return order;
}

TEST(DyeTreeNode, PathsNameFoldersWithATrailingBackslash) {
  CDyeTreeNode root;
  Build(root);
  struct Case {
    const char* path;
    const char* full;    // null: not found
    const char* folder;  // its folder path
  } cases[] = {
      {"A\\", "A\\", "A"},          {"A\\B\\b1", "A\\B\\b1", "A\\B"}, {"a\\b\\", "A\\B\\", "A\\B"},
      {"A\\Same", "A\\Same", "A"},  {"A\\Same\\", "A\\Same\\", "A\\Same"}, {"top", "top", ""},
      {"A", nullptr, nullptr},      {"A\\B\\b", nullptr, nullptr}, {"", nullptr, nullptr},
      {"C\\x", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // Names match without regard to case but only whole: "a\b\" finds B, while "A\B\b" doesn't
    // find b1. "A" fails because no dye at the top has that name.
    CDyeTreeNode* node = root.FindPath(c.path);
    if (!c.full) {
      EXPECT_EQ(node, nullptr) << c.path;
      continue;
    }
    ASSERT_NE(node, nullptr) << c.path;
    CSafeString full, folder;
    ASSERT_TRUE(node->GetFullPath(full));
    ASSERT_TRUE(node->GetFolderPath(folder));
    EXPECT_STREQ(full, c.full);
    EXPECT_STREQ(folder, c.folder) << c.path;
  }
  // The dye and the folder share a name, so only the backslash keeps their paths apart.
  EXPECT_NE(root.FindPath("A\\Same"), root.FindPath("A\\Same\\"));
  EXPECT_EQ(root.FindPath(nullptr), nullptr);
}

TEST(DyeTreeNode, TheDeepestLookupStopsAtTheLastExistingFolder) {
  CDyeTreeNode root;
  Build(root);
  // B exists and "gone" doesn't, so the answer is B. When even the first part is unknown the root
  // itself comes back; an empty path gives null.
  EXPECT_EQ(root.FindDeepest("A\\B\\gone"), root.FindPath("A\\B\\"));
  EXPECT_EQ(root.FindDeepest("A\\X\\y"), root.FindPath("A\\"));
  EXPECT_EQ(root.FindDeepest("Z\\"), &root);
  EXPECT_EQ(root.FindDeepest("A\\a2"), root.FindPath("A\\a2"));
  EXPECT_EQ(root.FindDeepest(""), nullptr);
}

TEST(DyeTreeNode, TraversalVisitsSubFoldersBeforeDyesAndOnlyOpenFoldersWhenVisible) {
  CDyeTreeNode root;
  Build(root);
  // Within a folder the nodes keep their insertion order, but folders come first: C was appended
  // after "top" and is visited before it. The first "2:Same" is the folder, the second the dye.
  EXPECT_EQ(Walk(root, false), (std::vector<std::string>{"0:", "1:A", "2:B", "3:b1", "2:Same", "2:a1", "2:a2",
                                                          "2:Same", "1:C", "1:top"}));
  // A closed root is still visited itself.
  EXPECT_EQ(Walk(root, true), (std::vector<std::string>{"0:"}));
  root.expanded = TRUE;
  root.FindPath("A\\")->expanded = TRUE;
  // B stays closed, so it is listed without b1.
  EXPECT_EQ(Walk(root, true), (std::vector<std::string>{"0:", "1:A", "2:B", "2:Same", "2:a1", "2:a2", "2:Same",
                                                         "1:C", "1:top"}));
}

TEST(DyeTreeNode, CopiesAreDeepAndMovesReparent) {
  CDyeTreeNode root;
  Build(root);
  root.FindPath("A\\B\\")->greyed = TRUE;
  CDyeTreeNode copy;
  ASSERT_TRUE(copy.CopyFrom(&root));
  // Renaming in the source after the copy shows that the copy has its own nodes.
  root.FindPath("A\\")->name.Assign("Renamed");
  ASSERT_NE(copy.FindPath("A\\B\\b1"), nullptr);
  EXPECT_TRUE(copy.FindPath("A\\B\\")->greyed);
  EXPECT_EQ(copy.FindPath("A\\B\\b1")->parent, copy.FindPath("A\\B\\"));
  CDyeTreeNode moved;
  moved.MoveFrom(copy);
  EXPECT_EQ(copy.GetChildCount(), 0);
  ASSERT_NE(moved.FindPath("A\\"), nullptr);
  // Moved children must point to their new parent, or paths built upwards from them would go
  // through the emptied node.
  EXPECT_EQ(moved.FindPath("A\\")->parent, &moved);
  // Copying from null succeeds and empties the node.
  ASSERT_TRUE(moved.CopyFrom(nullptr));
  EXPECT_EQ(moved.GetChildCount(), 0);
  ASSERT_TRUE(moved.SetChildCount(2));
  EXPECT_EQ(moved.GetChild(1)->parent, &moved);
  moved.SetSelected(TRUE);
  moved.GetChild(0)->SetSelected(TRUE);
  EXPECT_FALSE(moved.selected) << "the root is never selected";
  EXPECT_TRUE(moved.GetChild(0)->selected);
}

}  // namespace
