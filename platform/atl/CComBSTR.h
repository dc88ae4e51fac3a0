/*
 * Wraps one BSTR pointer in a value type. Copying allocates a second string, moving hands the
 * pointer over and leaves null behind, and assignment goes through Attach, which frees the
 * previous string. Null is a valid state with length zero.
 */
#pragma once
// An owned BSTR: freed when the object goes. Text from UTF-8 is converted.
#include <memory>
#include <string>
#include <string_view>

#include "platform/com/Bstr.h"

class CComBSTR {
 public:
  CComBSTR() = default;
  CComBSTR(LPCOLESTR text) : m_str(text ? SysAllocString(text) : nullptr) {}  // NOLINT
  CComBSTR(int length, LPCOLESTR text) : m_str(SysAllocStringLen(text, static_cast<UINT>(length))) {}
  explicit CComBSTR(std::string_view utf8) : m_str(yrel::com::BstrFromUtf8(utf8)) {}
  CComBSTR(const CComBSTR& other) : m_str(other.Copy()) {}
  CComBSTR(CComBSTR&& other) noexcept : m_str(other.m_str) { other.m_str = nullptr; }
  ~CComBSTR() { SysFreeString(m_str); }

  CComBSTR& operator=(const CComBSTR& other) {
    if (this != std::addressof(other)) Attach(other.Copy());
    return *this;
  }
  CComBSTR& operator=(CComBSTR&& other) noexcept {
    if (this != std::addressof(other)) Attach(other.Detach());
    return *this;
  }
  CComBSTR& operator=(LPCOLESTR text) {
    Attach(text ? SysAllocString(text) : nullptr);
    return *this;
  }

  // Lends the pointer; the object still owns it, so the receiver must not free it.
  operator BSTR() const { return m_str; }
  // For out-parameters: the string is freed first.
  BSTR* operator&() {
    // The callee overwrites the pointer without looking at it, so a string still held here would
    // leak.
    Empty();
    return &m_str;
  }
  bool operator!() const { return m_str == nullptr; }
  bool operator==(const CComBSTR& other) const { return yrel::com::BstrView(m_str) == yrel::com::BstrView(other.m_str); }
  bool operator==(LPCOLESTR text) const {
    return yrel::com::BstrView(m_str) == std::u16string_view(text ? text : u"");
  }

  UINT Length() const { return SysStringLen(m_str); }
  // Takes the length stored with the BSTR, not the first terminator, so embedded nulls are copied
  // too.
  BSTR Copy() const { return m_str ? SysAllocStringLen(m_str, SysStringLen(m_str)) : nullptr; }
  HRESULT CopyTo(BSTR* out) const {
    if (!out) return E_POINTER;
    *out = Copy();
    // Null is a failure only if there was a string to copy.
    return (m_str && !*out) ? E_OUTOFMEMORY : S_OK;
  }
  void Attach(BSTR text) {
    // Attaching the pointer already held must not free it, or m_str would dangle.
    if (text != m_str) SysFreeString(m_str);
    m_str = text;
  }
  // The caller takes over the string and has to free it.
  BSTR Detach() {
    BSTR out = m_str;
    m_str = nullptr;
    return out;
  }
  void Empty() {
    SysFreeString(m_str);
    m_str = nullptr;
  }
  HRESULT Append(LPCOLESTR text, int length);
  HRESULT Append(LPCOLESTR text);
  HRESULT Append(const CComBSTR& other) { return Append(other.m_str, static_cast<int>(other.Length())); }
  CComBSTR& operator+=(LPCOLESTR text) {
    Append(text);
    return *this;
  }
  std::string ToUtf8() const { return yrel::com::BstrToUtf8(m_str); }

  BSTR m_str = nullptr;
};
