// The engine behind the host kit: it keeps its host's name, application and
// pictures, shows its editor and properties windows, and answers its message
// component and the macro questions from the behaviour of ApcControl.h.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Interlocked.h"
#include "platform/com/Bstr.h"
#include "platform/com/Utf16.h"
#include "platform/vba/Apc.h"
#include "platform/vba/ApcControl.h"
#include "platform/vba/ModalState.h"
#include "platform/vba/basic/BasicLexer.h"
#include "platform/vba/editor/MacroEditor.h"
#include "platform/vba/engine/ApcProject.h"
#include "platform/vba/engine/EngineContext.h"
#include "platform/vba/engine/EngineModalState.h"
#include "platform/vba/engine/MacroRecorder.h"

namespace yrel::vba {
namespace {

// What the control functions set and the engine objects read. Every engine in the process shares
// this one instance, so behaviour set by a test applies to all of them. The lock guards behaviour
// and log; macroRunning and stops are atomics so that they can be read and set without it.
struct EngineState {
  std::mutex lock;
  EngineBehaviour behaviour;
  std::vector<std::string> log;
  std::atomic<bool> macroRunning{false};
  std::atomic<int> stops{0};
};

// Never deleted, so an engine released during process exit can still log its Close without meeting
// a destroyed mutex.
EngineState& State() {
  static EngineState* state = new EngineState;  // lives as long as the process
  return *state;
}

// Takes the state's lock, which is not recursive: code that already holds it must not call Log or
// Behaviour, or the thread deadlocks.
void Log(std::string call) {
  EngineState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.log.push_back(std::move(call));
}

// Hands out a copy, so the lock is free again before the caller acts on an answer. Two calls in a
// row may see different settings.
EngineBehaviour Behaviour() {
  EngineState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.behaviour;
}

// VARIANT_TRUE is -1, not 1, so a C++ bool must not be assigned to a VARIANT_BOOL directly.
VARIANT_BOOL Bool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// One of the engine's own top-level windows (editor, properties), made on
// first showing and owned by the host frame.
class EngineWindow {
 public:
  explicit EngineWindow(std::string title) : title_(std::move(title)) {}
  ~EngineWindow() { Destroy(); }
  void Show(HWND owner, bool show) {
    // Hiding a window that was never shown creates nothing.
    if (show && !window_)
      window_ = CreateWindowExA(0, "Static", title_.c_str(), WS_OVERLAPPEDWINDOW, 40, 40, 480, 360, owner, nullptr,
                                nullptr, nullptr);
    if (window_) ShowWindow(window_, show ? SW_SHOW : SW_HIDE);
  }
  bool Visible() const { return window_ && IsWindowVisible(window_); }
  HWND Window() const { return window_; }
  void Destroy() {
    // Windows destroys owned windows along with their owner, so the handle may already be dead if
    // the host frame went first.
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    window_ = nullptr;
  }

 private:
  std::string title_;
  HWND window_ = nullptr;
};

// Reference counted from zero: whoever creates one must AddRef it at once. The host may keep it
// longer than the engine lives, which is why its only way back to the engine is onEnable, and
// Close clears that.
class MessageComponent final : public IApcMessageComponent {
 public:
  // What the engine does when its host enables or disables it; cleared when the engine closes.
  std::function<void(bool)> onEnable;

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = (iid == IID_IUnknown || iid == IID_IApcMessageComponent) ? static_cast<IApcMessageComponent*>(this) : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  STDMETHOD_(ULONG, Release)() override {
    // The count is taken into a local because the object may be gone by the time it is returned.
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  STDMETHOD(PreTranslateMessage)(MSG* msg, VARIANT_BOOL* consumed) override {
    if (!msg || !consumed) return E_POINTER;
    // The test for 0 matters: WM_NULL is message 0 and would otherwise count as consumed under the
    // default behaviour. Only consumed messages reach the log, so with consumedMessage 256,
    // message 256 logs "PreTranslateMessage(256)" and message 257 logs nothing.
    const UINT taken = Behaviour().consumedMessage;
    *consumed = Bool(taken != 0 && msg->message == taken);
    if (*consumed) Log("PreTranslateMessage(" + std::to_string(msg->message) + ")");
    return S_OK;
  }
  STDMETHOD(DoIdle)(LONG kind, VARIANT_BOOL* more) override {
    if (!more) return E_POINTER;
    // The kind indexes idleWantsMore below, so this check also keeps the index inside its eight
    // entries. A combination such as 3 is refused and not logged.
    if (kind != APC_IDLE_PERIODIC && kind != APC_IDLE_NONPERIODIC && kind != APC_IDLE_PRIORITY) return E_INVALIDARG;
    Log("DoIdle(" + std::to_string(kind) + ")");
    *more = Bool(Behaviour().idleWantsMore[kind]);
    return S_OK;
  }
  STDMETHOD(AboutToWait)() override {
    Log("AboutToWait");
    return S_OK;
  }
  STDMETHOD(OnActivateHost)(VARIANT_BOOL active) override {
    Log(std::string("OnActivateHost(") + (active ? "1" : "0") + ")");
    return S_OK;
  }
  STDMETHOD(EnableModeless)(VARIANT_BOOL enable) override {
    Log(std::string("EnableModeless(") + (enable ? "1" : "0") + ")");
    // After the engine has closed the call is still logged and answers S_OK, but changes no
    // window.
    if (onEnable) onEnable(enable != VARIANT_FALSE);
    return S_OK;
  }
  // Three conditions must hold together: the configured answer, no simulated macro, and no macro
  // counted by the engine. With mayClose true and SetMacroRunning(true) the answer is
  // VARIANT_FALSE.
  STDMETHOD(QueryClose)(VARIANT_BOOL* mayClose) override {
    if (!mayClose) return E_POINTER;
    Log("QueryClose");
    // A running macro keeps the host's windows open.
    *mayClose = Bool(Behaviour().mayClose && !State().macroRunning.load() && engine::RunningMacros() == 0);
    return S_OK;
  }

 private:
  ~MessageComponent() = default;
  LONG refs_ = 0;
};

// The engine also answers the modal-state surface of the host kit: it hands
// out the modal-state object it calls (its own at first), takes the one a
// host puts in front of it, and tells a host's message loop run for DoEvents
// whether messages still wait.
class Engine final : public IApc, public IApcEngine, public IApcLoopControl {
 public:
  // Members are initialised in the order of their declaration, so hostName_ must stay declared
  // before editor_ and properties_, whose titles read it. Projects share context_ and can outlive
  // the engine, so each callback capturing this here needs a matching reset in Close.
  Engine(HWND frame, std::string hostName, IDispatch* application)
      : frame_(frame),
        hostName_(std::move(hostName)),
        application_(application),
        editor_("Visual Basic Editor - " + hostName_),
        properties_("Properties - " + hostName_),
        context_(std::make_shared<engine::EngineContext>()) {
    application_->AddRef();
    context_->application = application_;
    context_->hostName = hostName_;
    context_->showEditor = [this] { ShowEditor(true); };
    // Refreshes an editor that is already open; activation alone never opens one.
    context_->activated = [this] {
      if (editor_.Visible()) ShowEditor(true);
    };
    context_->forget = [this](engine::CApcProject* project) { editor_.Forget(project); };
    context_->keepText = [this] { editor_.KeepText(); };
    context_->printed = [this](const std::string& line) { editor_.Print(line); };
    component_ = new MessageComponent;
    component_->AddRef();
    component_->onEnable = [this](bool enable) { EnableModeless(enable); };
    own_ = new engine::CEngineModalState;
    context_->SetModalState(own_);
  }

  // The class has three IUnknown bases. IID_IUnknown is answered through IApc each time, because
  // COM identity requires the same pointer for every such query. Each cast must happen before the
  // value is stored as void*, since the bases lie at different addresses.
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IApc) *out = static_cast<IApc*>(this);
    else if (iid == __uuidof(IApcEngine)) *out = static_cast<IApcEngine*>(this);
    else if (iid == __uuidof(IApcLoopControl)) *out = static_cast<IApcLoopControl*>(this);
    else *out = nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  // The slots of the engine interfaces this engine does not serve.
#define YREL_ENGINE_RESERVED_(n) \
  STDMETHOD(ReservedSlot##n)() override { return E_NOTIMPL; }
  // Each line fills a vtable slot, and one override serves every base that declares the same
  // number: ReservedSlot3 to 9 cover both IApcEngine and IApcLoopControl.
  YREL_ENGINE_RESERVED_(3) YREL_ENGINE_RESERVED_(4) YREL_ENGINE_RESERVED_(5) YREL_ENGINE_RESERVED_(6)
  YREL_ENGINE_RESERVED_(7) YREL_ENGINE_RESERVED_(8) YREL_ENGINE_RESERVED_(9) YREL_ENGINE_RESERVED_(10)
  YREL_ENGINE_RESERVED_(11) YREL_ENGINE_RESERVED_(12) YREL_ENGINE_RESERVED_(13) YREL_ENGINE_RESERVED_(14)
  YREL_ENGINE_RESERVED_(15) YREL_ENGINE_RESERVED_(16) YREL_ENGINE_RESERVED_(17) YREL_ENGINE_RESERVED_(18)
  YREL_ENGINE_RESERVED_(19) YREL_ENGINE_RESERVED_(20) YREL_ENGINE_RESERVED_(21) YREL_ENGINE_RESERVED_(22)
  YREL_ENGINE_RESERVED_(23) YREL_ENGINE_RESERVED_(24) YREL_ENGINE_RESERVED_(25) YREL_ENGINE_RESERVED_(26)
  YREL_ENGINE_RESERVED_(27) YREL_ENGINE_RESERVED_(28) YREL_ENGINE_RESERVED_(29) YREL_ENGINE_RESERVED_(30)
  YREL_ENGINE_RESERVED_(31) YREL_ENGINE_RESERVED_(32) YREL_ENGINE_RESERVED_(33) YREL_ENGINE_RESERVED_(34)
  YREL_ENGINE_RESERVED_(35) YREL_ENGINE_RESERVED_(36) YREL_ENGINE_RESERVED_(37) YREL_ENGINE_RESERVED_(38)
  YREL_ENGINE_RESERVED_(39) YREL_ENGINE_RESERVED_(40) YREL_ENGINE_RESERVED_(41)
#undef YREL_ENGINE_RESERVED_

  // The modal-state object the engine calls now, with a reference.
  STDMETHOD(GetModalState)(IUnknown** state) override {
    if (!state) return E_POINTER;
    *state = nullptr;
    // The caller owns the reference added below and must release it, even if another object is
    // installed meanwhile.
    if (closed_ || !context_->modalState) return E_UNEXPECTED;
    *state = context_->modalState;
    (*state)->AddRef();
    return S_OK;
  }
  // Installs a host's modal-state object; null gives the engine its own back.
  STDMETHOD(SetModalState)(IUnknown* state) override {
    if (closed_) return E_UNEXPECTED;
    if (!state) {
      context_->SetModalState(own_);
      return S_OK;
    }
    IApcModalState* modal = nullptr;
    if (FAILED(state->QueryInterface(__uuidof(IApcModalState), reinterpret_cast<void**>(&modal))) || !modal)
      return E_NOINTERFACE;
    context_->SetModalState(modal);
    // Gives back the reference taken by QueryInterface; the pointer may be used after this call
    // only under a reference of its own.
    modal->Release();
    return S_OK;
  }
  // While messages wait (and a DoEvents has not run too long) the host's loop goes on.
  STDMETHOD(ContinueLoop)(LONG, LONG* goOn) override {
    // The conditions run left to right: a closed engine counts no pass, and once loopPasses
    // reaches kLoopPasses the queue is no longer looked at. Peeking with PM_NOREMOVE leaves the
    // message for the host's loop to dispatch. WM_QUIT ends the loop and stays queued, so the
    // outer loop still sees it.
    if (!goOn) return E_POINTER;
    MSG waiting;
    *goOn = !closed_ && context_->loopPasses++ < kLoopPasses && PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE) &&
                    waiting.message != WM_QUIT
                ? 1
                : 0;
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  STDMETHOD_(ULONG, Release)() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  STDMETHOD(get_MessageComponent)(IApcMessageComponent** component) override {
    if (!component) return E_POINTER;
    *component = nullptr;
    // No new references are handed out after Close, though a component obtained earlier goes on
    // answering.
    if (closed_) return E_UNEXPECTED;
    *component = component_;
    component_->AddRef();
    return S_OK;
  }
  // Still works after Close, as the name lives as long as the engine. The caller frees the string.
  STDMETHOD(get_HostName)(BSTR* name) override {
    if (!name) return E_POINTER;
    *name = yrel::com::BstrFromUtf8(hostName_);
    return *name ? S_OK : E_OUTOFMEMORY;
  }
  STDMETHOD(get_EditorVisible)(VARIANT_BOOL* visible) override {
    if (!visible) return E_POINTER;
    *visible = Bool(editor_.Visible());
    return S_OK;
  }
  STDMETHOD(put_EditorVisible)(VARIANT_BOOL visible) override {
    // Checked before logging, so a refused call leaves no entry and cannot create a window again
    // after Close destroyed it.
    if (closed_) return E_UNEXPECTED;
    Log(std::string("EditorVisible(") + (visible ? "1" : "0") + ")");
    ShowEditor(visible != VARIANT_FALSE);
    return S_OK;
  }
  STDMETHOD(ShowPropertiesWindow)() override {
    if (closed_) return E_UNEXPECTED;
    Log("ShowPropertiesWindow");
    properties_.Show(frame_, true);
    // The window may just have been created, and enabled, while the host shows a modal window;
    // this disables it to match.
    KeepModelessState();
    return S_OK;
  }
  // Needs no check for a closed engine: Destroy clears the handle, and Visible is then false.
  STDMETHOD(get_PropertiesWindowVisible)(VARIANT_BOOL* visible) override {
    if (!visible) return E_POINTER;
    *visible = Bool(properties_.Visible());
    return S_OK;
  }
  STDMETHOD(SetHostPicture)(IPicture* picture, COLORREF mask) override {
    if (closed_) return E_UNEXPECTED;
    if (!picture) return E_INVALIDARG;
    // The mask is not stored; it appears only in the log, as in "SetHostPicture(255)".
    Keep(hostPicture_, picture);
    Log("SetHostPicture(" + std::to_string(mask) + ")");
    return S_OK;
  }
  STDMETHOD(RegisterProjectItemClass)(LPCOLESTR clsid, IPicture* picture, COLORREF mask) override {
    if (closed_) return E_UNEXPECTED;
    if (!clsid || !picture) return E_INVALIDARG;
    // There is one slot for all classes, so a later registration releases the picture of the
    // earlier one, whatever its clsid.
    Keep(itemPicture_, picture);
    Log("RegisterProjectItemClass(" + yrel::com::Utf16ToUtf8(clsid) + "," + std::to_string(mask) + ")");
    return S_OK;
  }
  // True for a simulated macro as well as for one the engine counts.
  STDMETHOD(get_MacroRunning)(VARIANT_BOOL* running) override {
    if (!running) return E_POINTER;
    *running = Bool(State().macroRunning.load() || engine::RunningMacros() > 0);
    return S_OK;
  }
  STDMETHOD(StopAllMacros)() override {
    // Counted even when nothing runs, so StopRequests reports calls rather than macros stopped.
    ++State().stops;
    State().macroRunning = false;
    engine::RequestStopAll();
    return S_OK;
  }
  // The project receives a share of context_, which therefore stays alive until the last project
  // lets go, even past the engine itself.
  STDMETHOD(CreateProject)(IApcProject** project) override {
    if (!project) return E_POINTER;
    *project = nullptr;
    if (closed_) return E_UNEXPECTED;
    *project = new engine::CApcProject(context_);
    (*project)->AddRef();
    return S_OK;
  }
  STDMETHOD(CreateRecorder)(IApcRecorder** recorder) override {
    if (!recorder) return E_POINTER;
    *recorder = nullptr;
    if (closed_) return E_UNEXPECTED;
    if (Behaviour().recorderUnavailable) return E_OUTOFMEMORY;
    *recorder = new engine::CMacroRecorder;
    (*recorder)->AddRef();
    return S_OK;
  }
  STDMETHOD(DefineConstant)(LPCOLESTR name, VARIANT value) override {
    if (!name || !*name) return E_INVALIDARG;
    basic::Value copy;
    // VariantCopyInd follows a VT_BYREF value, so the constant does not change or dangle with the
    // caller's variable.
    if (FAILED(VariantCopyInd(copy.get(), &value))) return E_INVALIDARG;
    // Keys pass through LowerName, so a lookup must use the same form. Defining a name again
    // replaces its value.
    context_->constants[basic::LowerName(yrel::com::Utf16ToUtf8(name))] = std::move(copy);
    return S_OK;
  }
  STDMETHOD(DefineClass)(LPCOLESTR name, const IID* defaultInterface) override {
    if (!name || !*name) return E_INVALIDARG;
    // A class without a default interface is still entered in classes, with an empty optional;
    // only one with an interface also gets a classNames entry, which keeps the name's spelling as
    // given.
    std::optional<IID> iid;
    if (defaultInterface) iid = *defaultInterface;
    context_->classes[basic::LowerName(yrel::com::Utf16ToUtf8(name))] = iid;
    if (defaultInterface) context_->classNames.emplace_back(*defaultInterface, yrel::com::Utf16ToUtf8(name));
    return S_OK;
  }
  STDMETHOD(SetGlobalMembers)(LPCOLESTR applicationProperty) override {
    // Null resets the setting to an empty string.
    context_->globalMembers = applicationProperty ? yrel::com::Utf16ToUtf8(applicationProperty) : std::string();
    return S_OK;
  }
  STDMETHOD(get_VBE)(IDispatch** vbe) override {
    if (!vbe) return E_POINTER;
    *vbe = nullptr;
    return E_FAIL;
  }
  STDMETHOD(Close)() override {
    if (closed_) return S_OK;
    // Set before anything is torn down, so that calls arriving while the windows are destroyed are
    // refused, and a second Close, including the destructor's, does nothing and logs nothing.
    closed_ = true;
    // The callbacks go before the windows do: the component and context_ can both outlive the
    // engine, and each callback holds a bare pointer to it.
    component_->onEnable = nullptr;
    context_->showEditor = nullptr;
    context_->activated = nullptr;
    context_->forget = nullptr;
    context_->keepText = nullptr;
    context_->printed = nullptr;
    editor_.Destroy();
    properties_.Destroy();
    Keep(hostPicture_, nullptr);
    Keep(itemPicture_, nullptr);
    context_->Detach();
    Log("Close");
    return S_OK;
  }

 private:
  // Private, so that only Release destroys the engine. Closing comes first because it still uses
  // component_. These references are kept until now rather than dropped in Close, so a closed
  // engine's members stay valid pointers.
  ~Engine() {
    Close();
    component_->Release();
    own_->Release();
    application_->Release();
  }
  static constexpr int kLoopPasses = 10000;
  // Adds the new reference before dropping the old one: setting the picture already held must not
  // destroy it in between. Null empties the slot.
  static void Keep(IPicture*& slot, IPicture* picture) {
    if (picture) picture->AddRef();
    if (slot) slot->Release();
    slot = picture;
  }

  HWND frame_;
  std::string hostName_;
  IDispatch* application_;
  MessageComponent* component_ = nullptr;
  engine::CEngineModalState* own_ = nullptr;
  // The editor shows the project last asked to show a procedure, else the first.
  void ShowEditor(bool show) {
    // The item name belongs to context_->shown, so it is passed only with that project; the
    // fallback to the first project passes null, and with no projects at all the editor is shown
    // without one.
    engine::CApcProject* project = context_->shown;
    if (!project && !context_->projects.empty()) project = context_->projects.front();
    editor_.Show(frame_, show, project, context_->shown ? context_->shownItem.c_str() : nullptr);
    KeepModelessState();
  }
  // The host's frame is disabled while the host shows a modal window: the
  // editor and the properties window take no input then, a window made
  // meanwhile included.
  void EnableModeless(bool enable) {
    modeless_ = enable;
    KeepModelessState();
  }
  void KeepModelessState() {
    // EnableWindow is called only where the state differs. With modeless_ false, an enabled window
    // gives true != false and is disabled; on the next pass false != false leaves it alone.
    // Windows not yet created are skipped and caught up by the call that follows their first
    // showing.
    for (HWND window : {editor_.Window(), properties_.Window()})
      if (window && IsWindow(window) && (IsWindowEnabled(window) != FALSE) != modeless_)
        EnableWindow(window, modeless_ ? TRUE : FALSE);
  }
  bool modeless_ = true;

  editor::CMacroEditor editor_;
  EngineWindow properties_;
  IPicture* hostPicture_ = nullptr;
  IPicture* itemPicture_ = nullptr;
  std::shared_ptr<engine::EngineContext> context_;
  // Turns true once and never back; a closed engine cannot be reopened.
  bool closed_ = false;
  LONG refs_ = 0;
};

}  // namespace

void SetEngineBehaviour(const EngineBehaviour& behaviour) {
  EngineState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.behaviour = behaviour;
}

EngineBehaviour GetEngineBehaviour() { return Behaviour(); }

// Sets only the simulated flag; macros the engine counts itself are unaffected.
void SetMacroRunning(bool running) { State().macroRunning = running; }
bool MacroWaitsForUser() { return engine::MacrosWaitingForUser() > 0; }

int StopRequests() { return State().stops.load(); }

std::vector<std::string> TakeEngineLog() {
  EngineState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  std::vector<std::string> log;
  // Swapping under the lock empties the shared log in the same step, so no entry is lost or handed
  // out twice when other threads are logging.
  log.swap(state.log);
  return log;
}

std::vector<std::string> TakeMacroLog() { return engine::TakeMacroLog(); }

void ResetEngine() {
  EngineState& state = State();
  // Resets everything under one lock, writing the fields directly since the helpers would take the
  // lock again.
  std::lock_guard<std::mutex> guard(state.lock);
  state.behaviour = EngineBehaviour{};
  state.log.clear();
  state.macroRunning = false;
  state.stops = 0;
}

}  // namespace yrel::vba

// Arguments are checked before the configured failure, so a null application answers E_INVALIDARG
// even with creationFails set. On every failure *engine is null and nothing is logged; on success
// the caller owns the single reference, as the count starts at zero.
HRESULT ApcCreateEngine(HWND frame, LPCOLESTR hostName, IDispatch* application, IApc** engine) {
  if (!engine) return E_POINTER;
  *engine = nullptr;
  if (!hostName || !application) return E_INVALIDARG;
  if (yrel::vba::Behaviour().creationFails) return E_FAIL;
  const std::string name = yrel::com::Utf16ToUtf8(hostName);
  yrel::vba::Log("Create(" + name + ")");
  *engine = new yrel::vba::Engine(frame, name, application);
  (*engine)->AddRef();
  return S_OK;
}
