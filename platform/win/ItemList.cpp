/*
 * Holds the items in a vector whose positions are the indexes callers see, so adding or removing
 * shifts the later ones. Sorting happens only as Add picks a position; Insert puts the item where
 * it is told, sorted or not.
 */
#include "platform/win/ItemList.h"

#include <cctype>

namespace yrel::platform::win {

namespace {

// A text that has ended counts as -1, below any character, so "ab" sorts before "abc".
int CompareNoCase(const std::string& a, const std::string& b, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    int ca = i < a.size() ? std::tolower(static_cast<unsigned char>(a[i])) : -1;
    int cb = i < b.size() ? std::tolower(static_cast<unsigned char>(b[i])) : -1;
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca < 0) return 0;
  }
  return 0;
}

}  // namespace

int ItemList::Add(const std::string& text) {
  if (!sorted_) {
    items_.push_back(Item{text});
    return Count() - 1;
  }
  // Passes equal texts too, so a new duplicate lands after the older ones.
  size_t at = 0;
  size_t longest = text.size() + 1;
  while (at < items_.size() && CompareNoCase(items_[at].text, text, std::max(longest, items_[at].text.size() + 1)) <= 0) ++at;
  items_.insert(items_.begin() + static_cast<ptrdiff_t>(at), Item{text});
  return static_cast<int>(at);
}

int ItemList::Insert(int index, const std::string& text) {
  if (index < 0 || index >= Count()) {
    items_.push_back(Item{text});
    return Count() - 1;
  }
  items_.insert(items_.begin() + index, Item{text});
  return index;
}

bool ItemList::Remove(int index) {
  if (!Valid(index)) return false;
  items_.erase(items_.begin() + index);
  return true;
}

int ItemList::Find(int after, const std::string& text, bool exact) const {
  int n = Count();
  if (n == 0) return -1;
  // The search wraps and tries `after` itself last: with 3 items and after = 2 it looks at 0, 1,
  // 2.
  int start = Valid(after) ? after + 1 : 0;
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    const std::string& item = items_[static_cast<size_t>(i)].text;
    if (exact ? (item.size() == text.size() && CompareNoCase(item, text, text.size()) == 0)
              : CompareNoCase(item, text, text.size()) == 0)
      return i;
  }
  return -1;
}

}  // namespace yrel::platform::win
