#pragma once
// The items of a list box or a combo box: texts with item data, kept sorted
// when asked, found by prefix or whole text without case. Internal.
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace yrel::platform::win {

class ItemList {
 public:
  struct Item {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;  // multiple-selection list boxes
  };

  explicit ItemList(bool sorted = false) : sorted_(sorted) {}
  void SetSorted(bool sorted) { sorted_ = sorted; }

  // The index of the new item; -1 appends for Insert.
  int Add(const std::string& text);
  int Insert(int index, const std::string& text);
  bool Remove(int index);
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  Item& At(int index) { return items_[static_cast<size_t>(index)]; }
  const Item& At(int index) const { return items_[static_cast<size_t>(index)]; }

  // The first item after `after` (-1: from the start, wrapping round) whose
  // text starts with / equals `text`, ignoring case; -1 when none.
  int Find(int after, const std::string& text, bool exact) const;

 private:
  bool sorted_;
  std::vector<Item> items_;
};

}  // namespace yrel::platform::win
