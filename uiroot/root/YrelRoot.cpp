/*
 * Holds the connection to the automation host and builds the command groups on top of it.
 * SetCommandDistributor brings things up in stages: the host first, then, once a login stands, the
 * microscope controller, the dye database and the groups, which are handed those objects.
 * PreConfigurationLoad logs in and runs the same path again. Teardown releases the groups before
 * the objects they were given. Command-line switches are parsed into members that later steps
 * read, so SetCommandLine has to come before the host is created if its database switch is to
 * reach Initialize.
 */
#include "uiroot/root/YrelRoot.h"

#include <new>
#include <string>

#include "interfaces/automation/Kqv7Vba.h"
#include "platform/base/Clock.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/DispatchCall.h"
#include "uiroot/framework/HeldInterface.h"

namespace frontis {

namespace {

// Raises the library's lock count for a scope, so that it is not unloaded
// while the groups go.
class ModuleLockScope {
 public:
  ModuleLockScope() { yrel::atl::LockModule(); }
  ~ModuleLockScope() { yrel::atl::UnlockModule(); }
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One whole argument from `pos`: up to the next unquoted space; quotes stay in it.
std::string NextArgument(const std::string& line, size_t& pos) {
  // The caller skips leading spaces; at a space the result would be empty and pos would not move.
  // An argument in quotes keeps them, so a quoted "-offline" does not equal the plain switch. An
  // open quote runs to the end of the line.
  std::string argument;
  bool quoted = false;
  while (pos < line.size() && (quoted || !IsSpace(line[pos]))) {
    if (line[pos] == '"') quoted = !quoted;
    argument += line[pos++];
  }
  return argument;
}

// The value of a database switch from `pos`: a quoted value runs to the next
// quote that is not doubled (a doubled quote stays as two), else to the next space.
std::string SwitchValue(const std::string& line, size_t& pos) {
  while (pos < line.size() && IsSpace(line[pos])) ++pos;
  // Spaces before the value were skipped, so -db: x and -db:x both give x. The quoted value "a
  // ""b"" c" gives a ""b"" c, without the outer quotes.
  std::string value;
  if (pos < line.size() && line[pos] == '"') {
    ++pos;
    while (pos < line.size()) {
      if (line[pos] == '"') {
        if (pos + 1 < line.size() && line[pos + 1] == '"') {
          value += "\"\"";
          pos += 2;
          continue;
        }
        ++pos;
        break;
      }
      value += line[pos++];
    }
    return value;
  }
  while (pos < line.size() && !IsSpace(line[pos])) value += line[pos++];
  return value;
}

bool StartsWith(const std::string& text, size_t pos, const char* prefix) {
  return text.compare(pos, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

CYrelRoot::CYrelRoot() : factories_(DefaultGroupFactories()) { Rebuild(); }

void CYrelRoot::FinalRelease() {
  {
    // The groups go first, as they were given what the later steps take down; the root's own
    // commands are unregistered last.
    ModuleLockScope lock;
    ReleaseCommandGroups();
    DisconnectDyeDatabase();
    DisconnectMicroscopeController();
    ReleaseAutomationHost();
  }
  CCommandGroup<CYrelRoot>::SetCommandDistributor(nullptr);
}

// ---------------------------------------------------------------- the host

HRESULT CYrelRoot::CreateAutomationHost() {
  // application_ marks a complete host. Each failure below therefore goes through fail, which
  // takes everything down again; a half-built host left behind would pass for a finished one on
  // the next call.
  if (application_) return S_OK;
  HRESULT hr = S_OK;
  auto fail = [&](HRESULT failure) {
    ReleaseAutomationHost();
    return failure;
  };
  applicationSink_ = std::make_unique<CHostEventSink>(IID__IKqvApplicationEvents, CHostEventSink::Kind::kHostEvents,
                                                      store_);
  hr = CoCreateInstance(CLSID_Kqv7Application, nullptr, CLSCTX_ALL, IID_IKqvApplication,
                        reinterpret_cast<void**>(&application_));
  if (FAILED(hr)) return fail(hr);
  if (!application_) return fail(E_NOINTERFACE);
  hr = applicationSink_->Advise(application_);
  if (FAILED(hr)) return fail(hr);
  hr = application_->get_Kqv7(&kqv_);
  if (FAILED(hr)) return fail(hr);
  if (!kqv_) return fail(E_NOINTERFACE);

  BSTR database = NewBstr(database_.c_str());
  if (!database) return fail(E_OUTOFMEMORY);
  VARIANT_BOOL started = VARIANT_FALSE;
  hr = kqv_->Initialize(database, &started);
  SysFreeString(database);
  if (FAILED(hr)) return fail(hr);
  if (!started) return fail(E_UNEXPECTED);

  const DWORD start = GetTickCount();
  VARIANT_BOOL done = VARIANT_FALSE;
  hr = kqv_->InitDone(&done);
  if (FAILED(hr)) return fail(hr);
  while (!done) {
    Sleep(kInitPollMs);
    // The unsigned difference stays right when the tick count wraps: start 0xFFFFFFF0 and now 0x10
    // give 32 ms. Past the limit the host counts as failed and is released.
    if (GetTickCount() - start > kInitLimitMs) return fail(E_UNEXPECTED);
    hr = kqv_->InitDone(&done);
    if (FAILED(hr)) return fail(hr);
  }

  VARIANT_BOOL shown = VARIANT_FALSE;
  hr = kqv_->ShowSplashScreen(1, &shown);
  if (FAILED(hr)) return fail(hr);
  if (FAILED(hr = kqv_->Tools(&tools_))) return fail(hr);
  if (FAILED(hr = kqv_->Info(&info_))) return fail(hr);
  if (FAILED(hr = kqv_->Constants(&constants_))) return fail(hr);
  if (FAILED(hr = kqv_->Options(&options_))) return fail(hr);
  if (FAILED(hr = application_->get_Fcs(&fcs_))) return fail(hr);
  hr = application_->QueryInterface(IID_IVobrinMassageFilter, reinterpret_cast<void**>(&filter_));
  if (FAILED(hr)) return fail(hr);
  return S_OK;
}

// Also works on a partly built host, since fail calls it. Logout needs kqv_ and so runs before it
// goes, the sink is dropped before UnInitialize so that it receives no events from that step, and
// application_, from which the rest was obtained, goes last.
HRESULT CYrelRoot::ReleaseAutomationHost() {
  ReleaseHeld(fcs_);
  if (kqv_) {
    Logout();  // its answer is not looked at
    ReleaseHeld(tools_);
    ReleaseHeld(info_);
    ReleaseHeld(constants_);
    ReleaseHeld(options_);
  }
  applicationSink_.reset();  // unadvises
  if (kqv_) {
    VARIANT_BOOL done = VARIANT_FALSE;
    kqv_->UnInitialize(&done);
    ReleaseHeld(kqv_);
  }
  ReleaseHeld(filter_);
  ReleaseHeld(application_);
  return S_OK;
}

HRESULT CYrelRoot::IsLoggedIn(bool& loggedIn) {
  loggedIn = false;
  if (!kqv_) return S_OK;
  VARIANT_BOOL answer = VARIANT_FALSE;
  const HRESULT hr = kqv_->IsLoggedIn(&answer);
  if (FAILED(hr)) return hr;
  loggedIn = answer != VARIANT_FALSE;
  return S_OK;
}

HRESULT CYrelRoot::Logout() {
  bool loggedIn = false;
  const HRESULT hr = IsLoggedIn(loggedIn);
  if (FAILED(hr)) return hr;
  if (!loggedIn) return S_OK;
  // The controller is connected only under a login, so it is shut down while that login still
  // stands.
  DisconnectMicroscopeController();
  VARIANT_BOOL done = VARIANT_FALSE;
  const HRESULT out = kqv_->Logout(&done);
  if (FAILED(out)) return out;
  // A logout refused without an error becomes E_FAIL, which makes Shutdown keep the program
  // running.
  return done ? S_OK : E_FAIL;
}

HRESULT CYrelRoot::ConnectMicroscopeController() {
  if (controller_) return S_OK;
  if (!kqv_) return E_UNEXPECTED;
  controllerSink_ = std::make_unique<CHostEventSink>(IID__IMicroscopeControllerEvents,
                                                     CHostEventSink::Kind::kHostEvents, store_);
  IUnknown* unknown = nullptr;
  HRESULT hr = kqv_->GetIMicroscopeController(&unknown);
  if (SUCCEEDED(hr) && !unknown) hr = E_NOINTERFACE;
  if (SUCCEEDED(hr)) hr = unknown->QueryInterface(IID_IMicroscopeController, reinterpret_cast<void**>(&controller_));
  ReleaseHeld(unknown);
  if (SUCCEEDED(hr)) hr = controllerSink_->Advise(controller_);
  if (FAILED(hr)) {
    // The groups get a working controller or none.
    DisconnectMicroscopeController();
    controllerSink_.reset();
    return hr;
  }
  return S_OK;
}

void CYrelRoot::DisconnectMicroscopeController() {
  // DeInitialize runs while the sink is still attached, so events it raises can still be received;
  // the interface pointer goes last.
  if (controller_) controller_->DeInitialize();
  controllerSink_.reset();
  ReleaseHeld(controller_);
}

HRESULT CYrelRoot::ConnectDyeDatabase() {
  if (dyeDatabase_) return S_OK;
  if (!kqv_) return E_UNEXPECTED;
  dyeDatabaseSink_ = std::make_unique<CHostEventSink>(IID__IDyeDatabaseEvents,
                                                      CHostEventSink::Kind::kDyeDatabaseEvents, store_);
  IDispatch* dispatch = nullptr;
  HRESULT hr = kqv_->DyeDatabase(&dispatch);
  if (SUCCEEDED(hr) && !dispatch) hr = E_NOINTERFACE;
  if (SUCCEEDED(hr)) hr = dispatch->QueryInterface(IID_IDyeDatabase, reinterpret_cast<void**>(&dyeDatabase_));
  ReleaseHeld(dispatch);
  if (SUCCEEDED(hr)) hr = dyeDatabaseSink_->Advise(dyeDatabase_);
  if (FAILED(hr)) {
    // Clears both members, because a dyeDatabase_ left set would count as connected on the next
    // call.
    DisconnectDyeDatabase();
    return hr;
  }
  return S_OK;
}

void CYrelRoot::DisconnectDyeDatabase() {
  dyeDatabaseSink_.reset();
  ReleaseHeld(dyeDatabase_);
}

// ---------------------------------------------------------------- groups

HRESULT CYrelRoot::CreateGroups(IYrelCommandDistributor* distributor) {
  // A group that exists gets only the distributor; the host objects, dye database and controller
  // are handed over once, at creation. To give the groups a new controller they must be released
  // first, as SwitchConnectionMode does.
  for (int slot = 0; slot < kGroupCount; ++slot) {
    CGroupInstance& group = groups_[slot];
    if (group.Exists()) {
      const HRESULT hr = group.setDistributor(distributor);
      if (FAILED(hr)) return hr;
      continue;
    }
    const CGroupFactory& factory = factories_[slot];
    if (!factory.create) continue;
    HRESULT hr = factory.create(group);
    if (FAILED(hr)) {
      group.Release();
      return hr;
    }
    hr = group.setDistributor(distributor);
    if (FAILED(hr)) return hr;
    group.listener->Attach(&store_);
    group.links->SetAutomationObjects(application_, kqv_, fcs_, tools_, info_, constants_, options_);
    // The dye database comes before the controller for the slot that takes both. The pointer tests
    // skip a face the group does not have.
    if (factory.handOver == GroupHandOver::kDyeDatabaseThenMicroscope && group.dyeDatabase) {
      hr = group.dyeDatabase->SetDyeDatabase(dyeDatabase_);
      if (FAILED(hr)) return hr;
    }
    if (factory.handOver != GroupHandOver::kNone && group.microscope)
      group.microscope->SetMicroscopeController(controller_);
  }
  return S_OK;
}

void CYrelRoot::ReleaseCommandGroups() {
  ModuleLockScope lock;
  for (CGroupInstance& group : groups_) {
    if (!group.Exists()) continue;
    // Unregisters while the group is alive, because the stored function uses a plain pointer that
    // Release may invalidate. The result is ignored so that the remaining groups are released too.
    // Release empties the slot, and CreateGroups then builds a new group there.
    group.setDistributor(nullptr);
    group.Release();
  }
}

// ---------------------------------------------------------------- IYrelRoot

STDMETHODIMP CYrelRoot::SetCommandDistributor(IYrelCommandDistributor* pServer) {
  if (!pServer) {
    {
      ModuleLockScope lock;
      ReleaseCommandGroups();
      DisconnectDyeDatabase();
      DisconnectMicroscopeController();
      ReleaseAutomationHost();
    }
    return CCommandGroup<CYrelRoot>::SetCommandDistributor(nullptr);
  }
  HRESULT hr = CreateAutomationHost();
  if (FAILED(hr)) return hr;
  // The stored mode counts only when SetCommandLine saw no mode switch. offline_ changes only if
  // the call succeeds and its flag is true: 0 then means offline, another number online.
  if (!modeGiven_ && tools_) {
    LONG mode = 1;
    bool saved = false;
    if (ToolsCall(u"LoadHardwareBootMode", {}, &mode, saved) && saved) offline_ = mode == 0;
  }
  bool loggedIn = false;
  // Without a login the root registers its own commands alone; PreConfigurationLoad calls again
  // after logging in, and then the groups are built. A failed query is treated as no login.
  if (FAILED(IsLoggedIn(loggedIn)) || !loggedIn) return CCommandGroup<CYrelRoot>::SetCommandDistributor(pServer);
  if (FAILED(hr = ConnectMicroscopeController())) return hr;
  if (FAILED(hr = ConnectDyeDatabase())) return hr;
  if (FAILED(hr = CreateGroups(pServer))) return hr;
  return CCommandGroup<CYrelRoot>::SetCommandDistributor(pServer);
}

// Goes through the line once for each spelling, so "-db:" wins wherever it stands: "/db:a -db:b"
// gives b. With no such switch database_ stays empty.
void CYrelRoot::ParseDatabaseSwitch(const std::string& line) {
  database_.clear();
  // The first "-db:" argument, else the first "/db:" one.
  for (const char* prefix : {"-db:", "/db:"}) {
    size_t pos = 0;
    while (pos < line.size()) {
      while (pos < line.size() && IsSpace(line[pos])) ++pos;
      if (pos >= line.size()) break;
      if (StartsWith(line, pos, prefix)) {
        pos += 4;
        database_ = SwitchValue(line, pos);
        return;
      }
      if (StartsWith(line, pos, "-db:") || StartsWith(line, pos, "/db:")) {
        pos += 4;
        SwitchValue(line, pos);  // the other switch's value is no argument of its own
        continue;
      }
      NextArgument(line, pos);
    }
  }
}

STDMETHODIMP CYrelRoot::SetCommandLine(BSTR CommandLine) {
  try {
    std::string line;
    BstrToText(CommandLine, line);
    bool offline = false, online = false, kqv = false, fcs = false;
    size_t pos = 0;
    while (pos < line.size()) {
      while (pos < line.size() && IsSpace(line[pos])) ++pos;
      if (pos >= line.size()) break;
      if (StartsWith(line, pos, "-db:") || StartsWith(line, pos, "/db:")) {
        pos += 4;
        SwitchValue(line, pos);  // its value, maybe a path, is no switch
        continue;
      }
      const std::string argument = NextArgument(line, pos);
      // Whole arguments are compared, case included, so "-Offline" or "-offline2" is ignored.
      offline = offline || argument == "-offline" || argument == "/offline";
      online = online || argument == "-online" || argument == "/online";
      kqv = kqv || argument == "-KQV" || argument == "/KQV";
      fcs = fcs || argument == "-FCS" || argument == "/FCS";
    }
    // Offline wins when both switches are given. With neither, modeGiven_ is left alone, and the
    // stored mode may still be loaded.
    if (offline) {
      modeGiven_ = true;
      offline_ = true;
    } else if (online) {
      modeGiven_ = true;
      offline_ = false;
    }
    // Naming neither part means both: no switch gives true and true, -KQV alone true and false,
    // -FCS alone false and true. DetectConfigurationKind uses the pair.
    kqvSwitch_ = kqv || !fcs;
    fcsSwitch_ = fcs || !kqv;
    ParseDatabaseSwitch(line);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  FireCommandChanged(4);  // "Configuration.Online"
  return S_OK;
}

STDMETHODIMP CYrelRoot::GetCommandLine(BSTR* pCommandLine) {
  if (!pCommandLine) return E_INVALIDARG;
  *pCommandLine = NewBstr(offline_ ? "-offline" : "-online");
  return *pCommandLine ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CYrelRoot::GetStartupConfiguration(BSTR* pListString) {
  if (!pListString) return E_INVALIDARG;
  *pListString = NewBstr(kStartupConfiguration);
  return *pListString ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CYrelRoot::PreConfigurationLoad(VARIANT_BOOL* bContinue) {
  if (!bContinue) return E_INVALIDARG;
  if (!kqv_) {
    *bContinue = VARIANT_FALSE;
    return S_OK;
  }
  bool loggedIn = false;
  HRESULT hr = IsLoggedIn(loggedIn);
  if (FAILED(hr)) return hr;
  if (loggedIn) {
    *bContinue = VARIANT_TRUE;
    return S_OK;
  }
  BSTR database = NewBstr(database_.c_str());
  if (!database) return E_OUTOFMEMORY;
  VARIANT_BOOL done = VARIANT_FALSE;
  hr = kqv_->LoginEx(offline_ ? VARIANT_TRUE : VARIANT_FALSE, database, &done);
  SysFreeString(database);
  *bContinue = SUCCEEDED(hr) && done ? 1 : 0;
  // A login refused without an error still goes on from here; SetCommandDistributor then finds no
  // login and leaves the groups out.
  if (FAILED(hr)) return hr;
  // Without a distributor there is nothing to register; a null one would shut the root down.
  IYrelCommandDistributor* distributor = GetDistributor();
  if (!distributor) return S_OK;
  // Held across the call, since setting a distributor may drop the root's own reference to the
  // same object.
  distributor->AddRef();
  hr = SetCommandDistributor(distributor);
  distributor->Release();
  return hr;
}

STDMETHODIMP CYrelRoot::PostConfigurationLoad() {
  if (!kqv_) return E_UNEXPECTED;
  VARIANT_BOOL restored = VARIANT_FALSE;
  if (FAILED(kqv_->RestoreAllDialogsVisible(&restored))) return E_FAIL;
  store_.NotifySharedValue(6);
  return S_OK;
}

STDMETHODIMP CYrelRoot::PreConfigurationUnload(VARIANT_BOOL* bContinue) {
  if (!bContinue) return E_INVALIDARG;
  if (!kqv_ || !application_) return E_UNEXPECTED;
  // The steps stop at the first failure. Macros are cancelled before the dialogs are touched, and
  // visibility is saved before the dialogs are closed, because PostConfigurationLoad restores that
  // state.
  if (FAILED(application_->CancelMacros())) return E_FAIL;
  VARIANT_BOOL answer = VARIANT_FALSE;
  if (FAILED(kqv_->SaveAllDialogsVisible(&answer))) return E_FAIL;
  if (FAILED(kqv_->CloseAllDialogs())) return E_FAIL;
  answer = VARIANT_FALSE;
  if (FAILED(application_->ShowVBAEditor(0, &answer)) || !answer) return E_FAIL;
  VARIANT_BOOL closed = VARIANT_FALSE;
  if (FAILED(kqv_->CloseAllImageWindows(VARIANT_TRUE, &closed))) return E_FAIL;
  // Image windows left open give E_ABORT, distinct from the E_FAIL of a failed step. The continue
  // flag is written only on full success.
  if (!closed) return E_ABORT;
  *bContinue = VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP CYrelRoot::PostConfigurationUnload() { return S_OK; }

STDMETHODIMP CYrelRoot::Shutdown(VARIANT_BOOL* bContinue) {
  if (!bContinue) return E_INVALIDARG;
  // The macro projects first, while nothing is taken apart: a project the
  // user chose to save and did not (its Save As cancelled) keeps the
  // program running.
  if (application_) {
    // closed is read only after a successful call, so a failing ProjectCloseAll does not hold up
    // the end of the program.
    VARIANT_BOOL closed = VARIANT_TRUE;
    if (SUCCEEDED(application_->ProjectCloseAll(&closed)) && !closed) {
      *bContinue = VARIANT_FALSE;
      return S_OK;
    }
  }
  if (FAILED(Logout())) {
    *bContinue = VARIANT_FALSE;  // the program must not end
    return S_OK;
  }
  {
    ModuleLockScope lock;
    ReleaseCommandGroups();
    DisconnectDyeDatabase();
    ReleaseAutomationHost();
  }
  *bContinue = VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP CYrelRoot::MessageFilter(LONG_PTR hMessageWnd, ULONG msg, WPARAM wp, LPARAM lp, VARIANT_BOOL* bHandled) {
  if (!filter_) return S_OK;
  return filter_->MessageFilter(reinterpret_cast<HWND>(hMessageWnd), msg, wp, lp, bHandled);
}

STDMETHODIMP CYrelRoot::DoIdle(VARIANT_BOOL* bContinue) { return filter_ ? filter_->DoIdle(bContinue) : S_OK; }

STDMETHODIMP CYrelRoot::GetIApc(IUnknown** pIApc) { return filter_ ? filter_->GetIApc(pIApc) : S_OK; }

STDMETHODIMP CYrelRoot::SetMainWindow(LONG_PTR hMainWindow) {
  // Window handles carry only 32 significant bits on 64-bit Windows too, so the cast to LONG loses
  // nothing.
  return application_ ? application_->SetParentWindowHandle(static_cast<LONG>(hMainWindow)) : S_OK;
}

// The tool functions are reached by name: a by-reference 32-bit argument
// first when one is given, then `args`; `answer` is the returned flag.
bool CYrelRoot::ToolsCall(const char16_t* member, std::initializer_list<CComVariant> args, LONG* byRefLong,
                          bool& answer) {
  // The return value says whether the function could be called and its result read; answer carries
  // the function's own flag and is false in every other case.
  answer = false;
  if (!tools_) return false;
  DISPID dispid = 0;
  if (FAILED(yrel::com::DispatchIdOfName(tools_, member, &dispid))) return false;
  std::vector<VARIANT> values;
  if (byRefLong) {
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | VT_I4;
    ref.plVal = byRefLong;
    values.push_back(ref);
  }
  // These are plain copies of the VARIANT structures: args still owns any strings or objects
  // inside, so values must not be cleared.
  for (const CComVariant& arg : args) values.push_back(arg);
  CComVariant result;
  if (FAILED(yrel::com::DispatchInvoke(tools_, dispid, DISPATCH_METHOD, values.data(),
                                       static_cast<UINT>(values.size()), &result)))
    return false;
  VARIANT flag;
  VariantInit(&flag);
  // The conversion accepts a flag of another type, such as a number; an empty result reads as
  // false.
  if (FAILED(VariantChangeType(&flag, &result, 0, VT_BOOL))) return false;
  answer = flag.boolVal != VARIANT_FALSE;
  return true;
}

}  // namespace frontis
