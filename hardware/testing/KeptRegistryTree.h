/*
 * Copies a registry subtree into nested nodes on construction; on destruction it deletes the live
 * tree and writes the copy back. Read and Write recurse over the same node shape, one level per
 * key. An entry the registry refuses to read is left out of the copy.
 */
#pragma once
// Keeps a registry key as it was: the values and subkeys below it are read
// when the keeper is made and written back, exactly, when it goes (keys and
// values added meanwhile are removed; a key that was not there is removed).
// A test's settings then do not reach the next test of the process.
#include <string>
#include <utility>
#include <vector>

#include "platform/registry/Registry.h"

namespace yrel::hardware::testing {

class KeptRegistryTree {
 public:
  KeptRegistryTree(HKEY root, std::string path) : root_(root), path_(std::move(path)) {
    HKEY key = nullptr;
    existed_ = RegOpenKeyExA(root_, path_.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (existed_) {
      Read(key, tree_);
      RegCloseKey(key);
    }
  }
  ~KeptRegistryTree() {
    // Deleting first is what removes keys and values added since the copy was made; writing alone
    // would only overwrite the known ones.
    RegDeleteTreeA(root_, path_.c_str());
    if (!existed_) return;
    HKEY key = nullptr;
    if (RegCreateKeyExA(root_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
      return;
    Write(key, tree_);
    RegCloseKey(key);
  }
  // A copy would delete and rewrite the same key a second time when it goes.
  KeptRegistryTree(const KeptRegistryTree&) = delete;
  KeptRegistryTree& operator=(const KeptRegistryTree&) = delete;

 private:
  struct Value {
    std::string name;
    DWORD type = 0;
    std::vector<BYTE> data;
  };
  struct Node {
    std::vector<Value> values;
    std::vector<std::pair<std::string, Node>> keys;
  };

  static void Read(HKEY key, Node& node) {
    DWORD subKeys = 0, maxKey = 0, values = 0, maxName = 0, maxData = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, &maxKey, nullptr, &values, &maxName, &maxData,
                         nullptr, nullptr) != ERROR_SUCCESS)
      return;
    for (DWORD i = 0; i < values; ++i) {
      Value value;
      // The longest name is reported without its terminator but the buffer must hold it: maxName 8
      // needs 9 characters. The length that comes back excludes it again.
      std::string name(maxName + 1, '\0');
      // The extra byte gives data() a real buffer even when the values are empty; the returned
      // size trims it below.
      value.data.resize(maxData + 1);
      DWORD nameLength = DWORD(name.size()), size = DWORD(value.data.size());
      if (RegEnumValueA(key, i, name.data(), &nameLength, nullptr, &value.type, value.data.data(), &size) !=
          ERROR_SUCCESS)
        continue;
      value.name = name.substr(0, nameLength);
      value.data.resize(size);
      node.values.push_back(std::move(value));
    }
    for (DWORD i = 0; i < subKeys; ++i) {
      std::string name(maxKey + 1, '\0');
      DWORD nameLength = DWORD(name.size());
      if (RegEnumKeyExA(key, i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        continue;
      name.resize(nameLength);
      HKEY sub = nullptr;
      if (RegOpenKeyExA(key, name.c_str(), 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
      // The child is stored first and filled in place. The reference holds because the recursion
      // grows only the child's own lists.
      node.keys.emplace_back(name, Node{});
      Read(sub, node.keys.back().second);
      RegCloseKey(sub);
    }
  }

  static void Write(HKEY key, const Node& node) {
    for (const Value& value : node.values)
      RegSetValueExA(key, value.name.c_str(), 0, value.type, value.data.data(), DWORD(value.data.size()));
    for (const auto& [name, child] : node.keys) {
      HKEY sub = nullptr;
      if (RegCreateKeyExA(key, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr) != ERROR_SUCCESS)
        continue;
      Write(sub, child);
      RegCloseKey(sub);
    }
  }

  HKEY root_;
  std::string path_;
  bool existed_ = false;
  Node tree_;
};

}  // namespace yrel::hardware::testing
