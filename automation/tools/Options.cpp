/*
 * Forwards option reads and writes to the data server through one proxy, with m_bConnected as the
 * gate: a bind sets it, Unbind clears it, and the generated accessors test it before they touch
 * the proxy. Both bind paths drop the earlier binding first, so a failed bind leaves the object
 * unconnected and not on the former server. Attach adds the owning root and answers TRUE even when
 * no options could be bound.
 */
#include "automation/tools/Options.h"

#include "automation/data/DarvoSite.h"
#include "automation/data/KqvDarvo.h"

COptions::COptions() { COptions::Initialize(); }

COptions::~COptions() { Unbind(); }

void COptions::Initialize() {
  CKqvBase::Initialize();
  m_strClassName = "COptions";
  owner_ = nullptr;
}

void COptions::Reset() { owner_ = nullptr; }

BOOL COptions::Bind(CKqvDarvo* darvo) {
  Unbind();
  if (!darvo || !darvo->Document().m_lpDispatch) return FALSE;
  IDispatch* options = nullptr;
  try {
    options = darvo->Document().Options();
  } catch (CException* e) {
    // The caught exception has to be freed here; the caller sees a plain FALSE and the object
    // stays unbound.
    e->Delete();
    return FALSE;
  }
  m_bConnected = AttachItem(&options_, &darvo->Document(), options, "OleOptions");
  // Options() handed over a reference. It is given back here when the attach fails; after a
  // successful attach it is left with the binding.
  if (!m_bConnected && options) options->Release();
  return m_bConnected;
}

BOOL COptions::BindOptions(IDispatch* options) {
  Unbind();
  if (!options) return FALSE;
  // The caller keeps its own reference, so the binding needs one more, which is returned if the
  // attach fails.
  options->AddRef();
  m_bConnected = AttachObject(&options_, options, "OleOptions");
  if (!m_bConnected) options->Release();
  return m_bConnected;
}

BOOL COptions::Attach(CDarvoSite* root) {
  if (!root) return FALSE;
  Bind(&root->GetDarvo());
  owner_ = root;
  return TRUE;
}

void COptions::Unbind() {
  DetachObject(&options_, "OleOptions");
  m_bConnected = FALSE;
}

#define KQV_COPTIONS_FLAG_(name, server, recorded)                                             \
  SHORT COptions::Get##name() { return m_bConnected ? options_.get_##server() : SHORT(0); } \
  void COptions::Set##name(SHORT value) {                                                      \
    if (m_bConnected) options_.put_##server(value);                                            \
  }
// A null text is sent as an empty one, so the proxy gets a real string.
#define KQV_COPTIONS_TEXT_(name, server, recorded)                                               \
  CString COptions::Get##name() { return m_bConnected ? options_.get_##server() : CString(); } \
  void COptions::Set##name(LPCSTR value) {                                                       \
    if (m_bConnected) options_.put_##server(value ? value : "");                                 \
  }
#define KQV_COPTIONS_NUMBER_(name, server, recorded)                                          \
  LONG COptions::Get##name() { return m_bConnected ? options_.get_##server() : LONG(0); } \
  void COptions::Set##name(LONG value) {                                                      \
    if (m_bConnected) options_.put_##server(value);                                           \
  }
#define KQV_COPTIONS_CHOICE_(choice, serverIs, serverSet)                                \
  SHORT COptions::Is##choice() { return m_bConnected ? options_.serverIs() : SHORT(0); } \
  void COptions::Set##choice() {                                                         \
    if (m_bConnected) options_.serverSet();                                              \
  }
KQV_OPTION_FLAGS(KQV_COPTIONS_FLAG_)
KQV_OPTION_TEXTS(KQV_COPTIONS_TEXT_)
KQV_OPTION_NUMBERS(KQV_COPTIONS_NUMBER_)
KQV_OPTION_CHOICES(KQV_COPTIONS_CHOICE_)

void COptions::Apply() {
  if (m_bConnected) options_.Apply();
}
