#pragma once
// CMicroControllerLink: the small object the element set keeps for its
// elements, holding the controller root. Owned by the root.
namespace stativo {

class CMicroscopeController;

class CMicroControllerLink {
 public:
  explicit CMicroControllerLink(CMicroscopeController* root) : root_(root) {}
  CMicroscopeController* Root() const { return root_; }

 private:
  CMicroscopeController* root_;
};

}  // namespace stativo
