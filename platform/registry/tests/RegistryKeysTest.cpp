/*
 * Tests the registry calls end to end against real hives: creating, opening, enumerating, renaming
 * and deleting keys, and the checks on handles, access rights and paths. Most tests work below
 * key_, the fixture's scratch key, and count on finding it empty. Several hold two handles to one
 * key, or keep one open across a delete or rename, to show that a handle follows the key and not
 * its name. Where a read fails, the fixture's Text returns "<error N>" with the error code, so a
 * failure can be compared like a value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/KernelObject.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/ScratchKey.h"

using yrel::platform::RegistryKeyComponent;

namespace {

// Collects the names by counting the index up until ERROR_NO_MORE_ITEMS. Any other error is
// recorded as a test failure and also ends the loop, which has no other bound.
std::vector<std::string> SubKeys(HKEY key) {
  std::vector<std::string> names;
  for (DWORD i = 0;; ++i) {
    char name[256];
    // Must be set again for each call: it goes in as the buffer size and comes out as the name's
    // length without the terminator, so a short name would shrink the buffer for the next one.
    DWORD length = sizeof name;
    LONG error = RegEnumKeyEx(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (error == ERROR_NO_MORE_ITEMS) break;
    EXPECT_EQ(error, ERROR_SUCCESS);
    if (error != ERROR_SUCCESS) break;
    EXPECT_EQ(length, strlen(name));
    names.push_back(name);
  }
  return names;
}

// A failure is recorded but does not stop the test, and the key may then be null. The caller
// closes the returned handle.
HKEY Create(HKEY parent, const char* path, DWORD* disposition = nullptr, REGSAM access = KEY_ALL_ACCESS) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, disposition),
            ERROR_SUCCESS)
      << path;
  return key;
}

}  // namespace

using RegistryKeys = ScratchKeyTest;

TEST_F(RegistryKeys, CreateReportsWhetherTheKeyIsNewAndMakesEveryLevel) {
  DWORD disposition = 0;
  HKEY deep = Create(key_, "One\\Two\\Three", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  // Other case and a trailing backslash still lead to the same key, so this opens it and a value
  // set through one handle is read through the other.
  HKEY again = Create(key_, "one\\TWO\\three\\", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  ASSERT_EQ(SetText(deep, "Shared", "seen through both"), ERROR_SUCCESS);
  EXPECT_EQ(Text(again, "shared"), "seen through both");
  HKEY middle = nullptr;
  ASSERT_EQ(RegOpenKeyEx(key_, "ONE\\two", 0, KEY_READ, &middle), ERROR_SUCCESS);
  // The name is listed as first created, "Three", although the second call spelt it "three".
  EXPECT_EQ(SubKeys(middle), std::vector<std::string>{"Three"});
  for (HKEY k : {deep, again, middle}) EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
}

TEST_F(RegistryKeys, NamesKeepTheirCaseAndMatchWithoutIt) {
  struct Case {
    const char* created;
    const char* opened;
    LONG found;
  };
  const Case cases[] = {
      {"MixedCase", "mixedcase", ERROR_SUCCESS}, {"Ketra", "KETRA", ERROR_SUCCESS},
      {"Größe", "GRÖßE", ERROR_SUCCESS},         {"µm", "µM", ERROR_SUCCESS},
      {"Ärger", "äRGER", ERROR_SUCCESS},         {"Łódź", "łÓDŹ", ERROR_SUCCESS},
      {"Ωmega", "ωMEGA", ERROR_SUCCESS},         {"Привет", "пРИВЕТ", ERROR_SUCCESS},
      // ß has no single upper-case letter, so it matches only itself.
      {"Grüße", "GRÜSSE", ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    RegCloseKey(Create(key_, c.created));
    HKEY opened = nullptr;
    EXPECT_EQ(RegOpenKeyEx(key_, c.opened, 0, KEY_READ, &opened), c.found) << c.opened;
    // The result is not checked, since the row that expects ERROR_FILE_NOT_FOUND has no handle to
    // close.
    RegCloseKey(opened);
  }
  std::vector<std::string> names = SubKeys(key_);
  // All nine names were created under one parent, so a count of nine shows that no two of them
  // were taken for the same key.
  EXPECT_EQ(names.size(), std::size(cases));
  EXPECT_NE(std::find(names.begin(), names.end(), "Łódź"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "MixedCase"), names.end());
}

TEST_F(RegistryKeys, SubKeysEnumerateInNameOrderUntilNoMoreItems) {
  for (const char* name : {"delta", "Alpha", "charlie", "Bravo"}) RegCloseKey(Create(key_, name));
  EXPECT_EQ(SubKeys(key_), (std::vector<std::string>{"Alpha", "Bravo", "charlie", "delta"}));
  char name[256];
  DWORD length = sizeof name;
  // Four keys fill the indexes 0 to 3, so 4 is the first one past the end.
  EXPECT_EQ(RegEnumKeyEx(key_, 4, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegEnumKey(key_, 1, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Bravo");
  EXPECT_EQ(RegEnumKey(key_, 2, name, 7), ERROR_MORE_DATA);  // "charlie" needs 8
  EXPECT_EQ(RegEnumKey(key_, 2, name, 8), ERROR_SUCCESS);
  EXPECT_STREQ(name, "charlie");
}

TEST_F(RegistryKeys, DeleteKeyRefusesAKeyWithSubKeysAndTheTreeDeletesGoFurther) {
  RegCloseKey(Create(key_, "Tree\\Branch\\Leaf"));
  // Kept open across the deletes below, so that its state can be checked once its key is gone.
  HKEY branch = Create(key_, "Tree\\Branch");
  ASSERT_EQ(SetText(branch, "v", "x"), ERROR_SUCCESS);

  EXPECT_EQ(RegDeleteKey(key_, "Tree"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(key_, "Tree\\Branch\\Leaf"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(key_, "Tree\\Branch\\Leaf"), ERROR_FILE_NOT_FOUND);

  // Puts two levels below Branch again, so the tree delete has to go deeper than direct children.
  RegCloseKey(Create(key_, "Tree\\Branch\\Leaf\\Deeper"));
  EXPECT_EQ(RegDeleteTree(key_, "Tree\\Branch"), ERROR_SUCCESS);
  EXPECT_EQ(Text(branch, "v"), "<error " + std::to_string(ERROR_KEY_DELETED) + ">");
  HKEY tree = nullptr;
  ASSERT_EQ(RegOpenKeyEx(key_, "Tree", 0, KEY_ALL_ACCESS, &tree), ERROR_SUCCESS);
  EXPECT_TRUE(SubKeys(tree).empty());

  // A null subkey empties the key itself and keeps it.
  RegCloseKey(Create(tree, "A\\B"));
  ASSERT_EQ(SetText(tree, "kept?", "no"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteTree(tree, nullptr), ERROR_SUCCESS);
  // Start at 9 so that the zeros below must come from the call.
  DWORD subKeys = 9, values = 9;
  EXPECT_EQ(RegQueryInfoKey(tree, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 0u);
  EXPECT_EQ(values, 0u);

  RegCloseKey(Create(key_, "Tree\\X\\Y"));
  // Also removes the key behind the handle tree, which is still open; the handle itself has to be
  // closed all the same.
  EXPECT_EQ(SHDeleteKey(key_, "TREE"), ERROR_SUCCESS);
  EXPECT_TRUE(SubKeys(key_).empty());
  EXPECT_EQ(SHDeleteKey(key_, "Tree"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(branch);
  RegCloseKey(tree);
}

TEST_F(RegistryKeys, RenameRefusesATakenNameAndReplaceSwapsTheWholeTreeInOneStep) {
  HKEY fresh = Create(key_, "Fresh\\Inner");
  ASSERT_EQ(SetText(fresh, "v", "new"), ERROR_SUCCESS);
  HKEY old = Create(key_, "Old\\Gone");
  ASSERT_EQ(SetText(old, "v", "old"), ERROR_SUCCESS);

  // Three renames that must fail, each for its own reason: a sibling has the name, the new name
  // contains a separator, the source does not exist. The listing after them shows that none left a
  // trace.
  EXPECT_EQ(RegRenameKey(key_, "Fresh", "old"), ERROR_ALREADY_EXISTS) << "names match without case";
  EXPECT_EQ(RegRenameKey(key_, "Fresh", "a\\b"), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegRenameKey(key_, "Missing", "Other"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ((std::vector<std::string>{"Fresh", "Old"}), SubKeys(key_)) << "nothing changed";

  // Fresh takes the place of Old with its subkeys: Old\Inner is now what Fresh\Inner was, and
  // Old\Gone no longer exists.
  ASSERT_EQ(yrel::platform::RegReplaceKey(key_, "Fresh", "Old"), ERROR_SUCCESS);
  EXPECT_EQ((std::vector<std::string>{"Old"}), SubKeys(key_));
  HKEY moved = nullptr;
  // Reached by the new path, while fresh was opened by the old one; both must read the same value.
  ASSERT_EQ(RegOpenKeyEx(key_, "Old\\Inner", 0, KEY_ALL_ACCESS, &moved), ERROR_SUCCESS);
  EXPECT_EQ(Text(moved, "v"), "new");
  EXPECT_EQ(Text(fresh, "v"), "new") << "an open handle follows its key";
  EXPECT_EQ(Text(old, "v"), "<error " + std::to_string(ERROR_KEY_DELETED) + ">") << "the replaced tree is gone";
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyEx(key_, "Old\\Gone", 0, KEY_ALL_ACCESS, &gone), ERROR_FILE_NOT_FOUND);

  ASSERT_EQ(RegRenameKey(key_, "Old", "Renamed"), ERROR_SUCCESS);
  EXPECT_EQ((std::vector<std::string>{"Renamed"}), SubKeys(key_));
  RegCloseKey(moved);
  RegCloseKey(fresh);
  RegCloseKey(old);
}

// A handle refers to its key by id, not by name. The second Phoenix must therefore get an id of
// its own, or a write through the old handle would land in the new key.
TEST_F(RegistryKeys, AHandleToADeletedKeyStaysDeletedWhenTheNameIsCreatedAgain) {
  HKEY old = Create(key_, "Phoenix");
  ASSERT_EQ(RegDeleteKey(key_, "Phoenix"), ERROR_SUCCESS);
  HKEY fresh = Create(key_, "Phoenix");
  ASSERT_EQ(SetText(fresh, "v", "new"), ERROR_SUCCESS);
  EXPECT_EQ(SetText(old, "v", "old"), ERROR_KEY_DELETED);
  EXPECT_EQ(Text(fresh, "v"), "new");
  RegCloseKey(old);
  RegCloseKey(fresh);
}

TEST_F(RegistryKeys, AHiveRootCannotBeDeleted) {
  // An empty subkey addresses the root itself. The root has to stay, because resolving a
  // predefined handle leads to its id.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(SHDeleteKey(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryKeys, HandlesAreCheckedAndAccessIsEnforced) {
  // Relies on no open handle having this value.
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x7ff0))), ERROR_INVALID_HANDLE);
  EXPECT_EQ(SetText(reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x7ff0)), "v", "x"), ERROR_INVALID_HANDLE);
  HKEY closed = Create(key_, "Closed");
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  // A closed handle is refused for a second close as well as for use. Nothing is opened in
  // between, so its number cannot have been given out again here.
  EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
  EXPECT_EQ(SetText(closed, "v", "x"), ERROR_INVALID_HANDLE);

  // A handle that is not a key is no key.
  HKEY handle = nullptr;
  ASSERT_EQ(RegOpenKeyEx(key_, nullptr, 0, KEY_READ, &handle), ERROR_SUCCESS);
  ASSERT_NE(handle, key_);  // a new handle to the same key
  EXPECT_EQ(RegCloseKey(handle), ERROR_SUCCESS);

  HKEY reader = nullptr;
  // Opens the scratch key a second time by its full path, with read access only. KEY_READ
  // (0x20019) contains neither KEY_SET_VALUE (0x0002) nor KEY_CREATE_SUB_KEY (0x0004), so the
  // three changes below are denied.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, &reader), ERROR_SUCCESS);
  EXPECT_EQ(SetText(reader, "v", "x"), ERROR_ACCESS_DENIED);
  // The value does not exist yet, so ERROR_ACCESS_DENIED shows that access is checked before the
  // value is looked up.
  EXPECT_EQ(RegDeleteValue(reader, "v"), ERROR_ACCESS_DENIED);
  HKEY child = nullptr;
  EXPECT_EQ(RegCreateKeyEx(reader, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(child, nullptr);
  ASSERT_EQ(SetText(key_, "v", "through the writer"), ERROR_SUCCESS);
  // The value was set after reader was opened: a handle sees the key's present state, not a copy
  // from the time of opening.
  EXPECT_EQ(Text(reader, "v"), "through the writer");
  HKEY writer = nullptr;
  // Rights are separate: a handle with KEY_SET_VALUE alone may write values but not read them.
  ASSERT_EQ(RegOpenKeyEx(key_, nullptr, 0, KEY_SET_VALUE, &writer), ERROR_SUCCESS);
  EXPECT_EQ(Text(writer, "v"), "<error " + std::to_string(ERROR_ACCESS_DENIED) + ">");
  RegCloseKey(reader);
  RegCloseKey(writer);
}

TEST_F(RegistryKeys, PredefinedKeysOpenAsThemselvesAndNeedNoClosing) {
  HKEY same = nullptr;
  // Opening a root with an empty path hands back the predefined handle itself instead of a new
  // table entry, even though only KEY_READ is asked for. Creating with a null path, below, does
  // the same.
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "", 0, KEY_READ, &same), ERROR_SUCCESS);
  EXPECT_EQ(same, HKEY_LOCAL_MACHINE);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, nullptr, &same), ERROR_SUCCESS);
  EXPECT_EQ(same, HKEY_CLASSES_ROOT);
}

TEST_F(RegistryKeys, EachRootIsItsOwnHive) {
  const HKEY roots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG};
  // Writes to all five roots before reading from any. If the first two shared a hive, the second
  // write would replace the first, and root 0 would read "1" instead of "0".
  for (size_t i = 0; i < std::size(roots); ++i) {
    HKEY key = Create(roots[i], "Software\\Tests\\Roots");
    ASSERT_EQ(SetText(key, "Which", std::to_string(i)), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  for (size_t i = 0; i < std::size(roots); ++i) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(roots[i], "Software\\Tests\\Roots", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(Text(key, "Which"), std::to_string(i));
    RegCloseKey(key);
    // These keys lie outside the scratch key and hives outlive the process, so the test removes
    // them itself.
    EXPECT_EQ(SHDeleteKey(roots[i], "Software\\Tests\\Roots"), ERROR_SUCCESS);
  }
}

TEST_F(RegistryKeys, MalformedPathsAreRefusedAndMissingKeysAreNotFound) {
  struct Case {
    const char* path;
    LONG open;
  };
  const Case cases[] = {
      {"\\Leading", ERROR_BAD_PATHNAME},  {"Double\\\\Slash", ERROR_BAD_PATHNAME},
      {"Missing", ERROR_FILE_NOT_FOUND},  {"Missing\\Deeper", ERROR_FILE_NOT_FOUND},
      {"Trailing\\", ERROR_SUCCESS},      {"Trailing", ERROR_SUCCESS},
  };
  // Created before the loop so that both spellings, with and without the final backslash, find it.
  RegCloseKey(Create(key_, "Trailing"));
  for (const Case& c : cases) {
    // Starts as a non-null value to prove that a failed open sets the result to null.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyEx(key_, c.path, 0, KEY_READ, &key), c.open) << c.path;
    if (c.open == ERROR_SUCCESS) {
      RegCloseKey(key);
    } else {
      EXPECT_EQ(key, nullptr) << c.path;
    }
  }
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(key_, "A\\\\B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_BAD_PATHNAME);
  // A volatile key is refused outright, not quietly created as one that would be kept.
  EXPECT_EQ(RegCreateKeyEx(key_, "Volatile", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_NOT_SUPPORTED);
}

TEST_F(RegistryKeys, AKeyNameFromOutsideTextAddressesOneChildAndNoOther) {
  HKEY base = Create(key_, "Base");
  HKEY other = Create(key_, "Other");
  // Makes a real path a\b below Base, which the text "a\b" would hit if its backslash still
  // separated keys; "..\Other" is aimed at the sibling in the same way.
  HKEY nested = Create(base, "a\\b");
  ASSERT_EQ(SetText(other, "Secret", "untouched"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(nested, "Secret", "untouched"), ERROR_SUCCESS);

  // Chosen so that careless escaping would make two of them collide. "a\b" becomes "a%5Cb", while
  // the text "a%5Cb" becomes "a%255Cb"; the empty text becomes "%", while "%" becomes "%25".
  const char* hostile[] = {"..\\Other", "a\\b", "\\Other", "..", "", "%5C", "a%5Cb", "\\", "\\\\", "%"};
  std::vector<std::string> made;
  for (const char* text : hostile) {
    std::string component = RegistryKeyComponent(text);
    HKEY key = Create(base, component.c_str());
    ASSERT_NE(key, nullptr) << text;
    ASSERT_EQ(SetText(key, "Secret", "overwritten"), ERROR_SUCCESS);
    RegCloseKey(key);
    made.push_back(component);
  }
  EXPECT_EQ(Text(other, "Secret"), "untouched");
  EXPECT_EQ(Text(nested, "Secret"), "untouched");
  // Base must have no such value: the empty text would have written it there if it had addressed
  // the parent.
  EXPECT_EQ(Text(base, "Secret"), "<error " + std::to_string(ERROR_FILE_NOT_FOUND) + ">");
  // Every text became a child of its own: distinct texts, distinct keys.
  std::vector<std::string> children = SubKeys(base);
  // Ten texts and "a" make eleven. The count is what reveals a collision, because Create opens an
  // existing key without complaint.
  EXPECT_EQ(children.size(), std::size(hostile) + 1);  // and "a", the nested key's parent
  for (const std::string& component : made) {
    EXPECT_EQ(component.find('\\'), std::string::npos) << component;
    EXPECT_NE(std::find(children.begin(), children.end(), component), children.end()) << component;
  }
  // A text with a NUL keeps what follows it.
  EXPECT_NE(RegistryKeyComponent(std::string("a\0b", 3)), RegistryKeyComponent("a"));
  for (HKEY k : {base, other, nested}) RegCloseKey(k);
}

TEST_F(RegistryKeys, KeyHandlesAreKernelHandles) {
  // Compared as a difference, since other handles, such as the fixture's own, may be open already.
  size_t before = yrel::platform::OpenHandleCount();
  HKEY key = Create(key_, "Counted");
  EXPECT_EQ(yrel::platform::OpenHandleCount(), before + 1);
  EXPECT_TRUE(CloseHandle(reinterpret_cast<HANDLE>(key)));
  EXPECT_EQ(yrel::platform::OpenHandleCount(), before);
  // Both closing functions act on the same table, so a handle ended by CloseHandle is unknown to
  // RegCloseKey.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}
