#pragma once
// A tree view: nodes with a text, a tag and an image under a parent (or at
// the root), in the order added; one selected node and, per node, whether
// it is expanded. A node click (NodeClick) selects the node and raises the
// handler with its index; expanding or collapsing a node and a double
// click raise theirs. UI thread.
#include <functional>
#include <string>
#include <vector>

#include "configtool/forms/Control.h"

namespace yrel::setarn::forms {

class TreeView final : public Control {
 public:
  static constexpr int kRoot = -1;
  struct Node {
    int parent = kRoot;
    std::string text, tag, image;
    bool expanded = false;
  };
  using Control::Control;
  void Clear() {
    nodes_.clear();
    selected_ = -1;
  }
  int Add(int parent, const std::string& text, const std::string& tag, const std::string& image) {
    nodes_.push_back({parent, text, tag, image, false});
    return static_cast<int>(nodes_.size()) - 1;
  }
  int Count() const { return static_cast<int>(nodes_.size()); }
  const Node& At(int index) const { return nodes_.at(static_cast<size_t>(index)); }
  Node& At(int index) { return nodes_.at(static_cast<size_t>(index)); }
  // The indexes of a node's children, in order.
  std::vector<int> Children(int parent) const {
    std::vector<int> children;
    for (int i = 0; i < Count(); ++i)
      if (nodes_[static_cast<size_t>(i)].parent == parent) children.push_back(i);
    return children;
  }
  int Selected() const { return selected_; }
  void Select(int index) { selected_ = index; }
  void OnNodeClick(std::function<void(int)> handler) { nodeClick_ = std::move(handler); }
  void ClickNode(int index) {
    selected_ = index;
    if (nodeClick_) nodeClick_(index);
  }
  void OnExpandChange(std::function<void(int)> handler) { expandChange_ = std::move(handler); }
  void SetExpanded(int index, bool expanded) {
    if (At(index).expanded == expanded) return;
    At(index).expanded = expanded;
    if (expandChange_) expandChange_(index);
  }
  void OnDblClick(std::function<void()> handler) { dblClick_ = std::move(handler); }
  void DoubleClick() const {
    if (dblClick_) dblClick_();
  }
  // Asks the window for the keyboard focus; each request counts once.
  void TakeFocus() { ++focusRequests_; }
  int FocusRequests() const { return focusRequests_; }

 private:
  std::vector<Node> nodes_;
  int selected_ = -1;
  int focusRequests_ = 0;
  std::function<void(int)> nodeClick_;
  std::function<void(int)> expandChange_;
  std::function<void()> dblClick_;
};

}  // namespace yrel::setarn::forms
