#pragma once
// CDarvoObject<I>: the wrapper of one data-server object (a beam splitter,
// a channel, a laser, a marker, the colour table, a list): one dispatch
// driver on the object, the owner (the root site object, borrowed) and the
// forwarding helpers of the data objects' rules: a read answers the neutral
// value while the wrapper is not connected, a change-only write asks the
// server's current value first and writes only a different one (texts byte
// for byte, numbers with plain equality).
//
// Owner: an automation object (by value) or a rule's stack frame. The driver
// holds one reference and lets it go on Detach and at the end. Threads: the
// host's main thread.
#include <cstring>

#include "automation/data/DarvoItemProxies.h"
#include "automation/core/KqvBase.h"

class CKqvInterface;

namespace kqv {
// TRUE when two dispatch pointers reach one server object.
inline bool SameServerObject(IDispatch* a, IDispatch* b) {
  if (!a || !b) return false;
  if (a == b) return true;
  IUnknown* ua = nullptr;
  IUnknown* ub = nullptr;
  a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ua));
  b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ub));
  const bool same = ua && ua == ub;
  if (ua) ua->Release();
  if (ub) ub->Release();
  return same;
}
// A flag as the 16-bit automation boolean (-1 or 0).
inline SHORT Flag16(BOOL value) { return value ? SHORT(-1) : SHORT(0); }
// A 32-bit kind or mode cut to 16 bits and sign-extended.
inline LONG Cut16(LONG value) { return static_cast<SHORT>(value); }
inline VARIANT EmptyVariant() {
  VARIANT empty;
  VariantInit(&empty);
  return empty;
}
}  // namespace kqv

template <class I>
class CDarvoObject : public CKqvBase {
 public:
  // className: the wrapper's class name; label: the name it binds its object under.
  CDarvoObject(const char* className, const char* label) : className_(className), label_(label) {
    CDarvoObject::Initialize();
  }
  ~CDarvoObject() override {
    Detach();
    Reset();
  }

  // FALSE and nothing changed for a null owner or object; otherwise the
  // object's reference is taken over (an object held before goes first),
  // also when the binding fails.
  BOOL Attach(CKqvInterface* owner, IDispatch* object) {
    if (!owner || !object) return FALSE;
    owner_ = owner;
    m_bConnected = AttachObject(&object_, object, label_);
    if (!m_bConnected) object->Release();
    return m_bConnected;
  }
  void Detach() {
    DetachObject(&object_, label_);
    m_bConnected = FALSE;
  }

  void Initialize() override {
    CKqvBase::Initialize();
    m_strClassName = className_;
    owner_ = nullptr;
  }
  void Reset() override {
    CKqvBase::Reset();
    owner_ = nullptr;
  }

  CKqvInterface* GetOwner() const { return owner_; }
  // The server object (not a new reference), or null.
  IDispatch* GetDispatch() const { return m_bConnected ? object_.m_lpDispatch : nullptr; }
  CKqvProxy<I>& Object() { return object_; }

 protected:
  template <class T, class Reader>
  T Read(T neutral, Reader&& read) {
    return m_bConnected ? static_cast<T>(read(object_)) : neutral;
  }
  template <class Reader>
  CString ReadText(Reader&& read) {
    return m_bConnected ? CString(read(object_)) : CString();
  }
  // Writes when connected and the text differs; TRUE when it wrote.
  template <class Reader, class Writer>
  BOOL ChangeText(LPCSTR value, Reader&& read, Writer&& write) {
    if (!m_bConnected) return FALSE;
    const char* text = value ? value : "";
    if (std::strcmp(static_cast<LPCSTR>(CString(read(object_))), text) == 0) return FALSE;
    write(object_, text);
    return TRUE;
  }
  // Writes when connected and the number differs; TRUE when it wrote.
  template <class T, class Reader, class Writer>
  BOOL ChangeValue(T value, Reader&& read, Writer&& write) {
    if (!m_bConnected) return FALSE;
    if (static_cast<T>(read(object_)) == value) return FALSE;
    write(object_, value);
    return TRUE;
  }
  // Writes when connected, without comparing; TRUE when it wrote.
  template <class Writer>
  BOOL Always(Writer&& write) {
    if (!m_bConnected) return FALSE;
    write(object_);
    return TRUE;
  }

  CKqvInterface* owner_ = nullptr;
  CKqvProxy<I> object_;

 private:
  const char* className_;
  const char* label_;
};
