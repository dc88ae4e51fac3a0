#pragma once
// COptions: the host's wrapper of the data server's options object
// ("OleOptions", IDarvo::Options): one getter and one setter per option
// and one call per choice method (OptionMembers.h), each a single call of
// the data server's member at the moment of the call; nothing is cached.
// Not connected, getters answer 0 or an empty text and the rest does
// nothing. A failing server call raises as the proxies do (KqvProxy.h).
//
// Owner: the root object (bound at its log-in), or an options automation
// object (CoOptions). Threads: the host's main thread.
#include "automation/core/DarvoProxies.h"
#include "automation/core/KqvBase.h"
#include "automation/tools/OptionMembers.h"

class CKqvDarvo;
class CDarvoSite;

class COptions : public CKqvBase {
 public:
  COptions();
  ~COptions() override;

  // Binds the data server's options; FALSE when the data server gives none.
  BOOL Bind(CKqvDarvo* darvo);
  // Binds a given options object (a reference of the caller's is taken).
  BOOL BindOptions(IDispatch* options);
  // The root as owner, then its data server's options bound: FALSE only
  // for a null root.
  BOOL Attach(CDarvoSite* root);
  void Unbind();

#define KQV_COPTIONS_FLAG_(name, server, recorded) \
  SHORT Get##name();                               \
  void Set##name(SHORT value);
#define KQV_COPTIONS_TEXT_(name, server, recorded) \
  CString Get##name();                             \
  void Set##name(LPCSTR value);
#define KQV_COPTIONS_NUMBER_(name, server, recorded) \
  LONG Get##name();                                  \
  void Set##name(LONG value);
#define KQV_COPTIONS_CHOICE_(choice, serverIs, serverSet) \
  SHORT Is##choice();                                     \
  void Set##choice();
  KQV_OPTION_FLAGS(KQV_COPTIONS_FLAG_)
  KQV_OPTION_TEXTS(KQV_COPTIONS_TEXT_)
  KQV_OPTION_NUMBERS(KQV_COPTIONS_NUMBER_)
  KQV_OPTION_CHOICES(KQV_COPTIONS_CHOICE_)
#undef KQV_COPTIONS_FLAG_
#undef KQV_COPTIONS_TEXT_
#undef KQV_COPTIONS_NUMBER_
#undef KQV_COPTIONS_CHOICE_
  // The data server's windows take the changed options over.
  void Apply();

  void Initialize() override;
  void Reset() override;

 private:
  CKqvProxy<IOleOptions> options_;
  CDarvoSite* owner_ = nullptr;
};
