#pragma once
// The common head of the display server's chained interfaces: every one
// starts with a parent link, a second link and GetNext, the object that
// answers for this one (by default the parent). Every further operation of
// such an interface defaults to asking GetNext and passing the call on with
// the same arguments; at the end of the chain it answers 0, 0.0, FALSE,
// null or nothing. An object overrides only what it answers itself.
//
// Owner: the links are not owned; whoever sets them keeps the linked
// objects alive longer than this one.
template <class Interface>
class CFcsChainHead {
 public:
  virtual ~CFcsChainHead() = default;
  virtual Interface* GetParentLink() const { return m_parentLink; }
  virtual Interface* GetSecondLink() const { return m_secondLink; }
  virtual Interface* GetNext() { return GetParentLink(); }

  void SetParentLink(Interface* parent) { m_parentLink = parent; }
  void SetSecondLink(Interface* second) { m_secondLink = second; }

 private:
  Interface* m_parentLink = nullptr;
  Interface* m_secondLink = nullptr;
};

// The default body of a chained operation.
#define FCS_CHAIN_FORWARD(name, args, fallback) \
  {                                             \
    auto* next = GetNext();                     \
    if (next) return next->name args;           \
    return fallback;                            \
  }
