#pragma once
// CApcProject: one macro project of the engine (IApcProject). Its items are
// modules of Basic source: the document's module (whose "<item>_<event>"
// procedures handle the events of the item's object, advised on its default
// source interface) and standard modules. Sources are parsed when a run,
// the walk or a line needs them; a module that does not compile runs
// nothing. The project is the interpreter's host: global names are the
// items' objects (by item name), then the engine's application, boxes to the UI service, Debug.Print to the macro log and the
// editor's Immediate pane. A run takes the editor's text first.
//
// Storage layout under "VBA_Project": the stream "PROJECT" (lines: the
// signature "YrelBasicProject 1", "Name=<project>", then one
// "Item=<kind>,<stream>,<name>" per item) and a stream "M<n>" of UTF-8
// source per item. Any other content is refused (APC_E_STORAGE_LAYOUT) and
// the project is left as it was. The older layout keeps the same under the
// sub-storage named by the host's legacy sink (its item name).
//
// Owner: its references (the host's document keeps one). Threads: the
// engine's thread.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/vba/Apc.h"
#include "platform/vba/basic/BasicRuntime.h"
#include "platform/vba/engine/EngineContext.h"

namespace yrel::vba::engine {

class EventSink;

class CApcProject final : public IApcProject, public basic::RuntimeHost {
 public:
  explicit CApcProject(std::shared_ptr<EngineContext> context);

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(InitNew)(IStorage* storage) override;
  STDMETHOD(Load)(IStorage* storage) override;
  STDMETHOD(Save)(IStorage* storage) override;
  STDMETHOD(get_Name)(BSTR* name) override;
  STDMETHOD(put_Name)(LPCOLESTR name) override;
  STDMETHOD(get_Mode)(LONG* mode) override;
  STDMETHOD(put_Mode)(LONG mode) override;
  STDMETHOD(AddItem)(LPCOLESTR name, LONG kind, IDispatch* object) override;
  STDMETHOD(get_ItemCount)(LONG* count) override;
  STDMETHOD(GetItem)(LONG index, BSTR* name, LONG* kind) override;
  STDMETHOD(get_MemberCount)(LONG item, LONG* count) override;
  STDMETHOD(GetMember)(LONG item, LONG member, BSTR* name, LONG* kind, LONG* attributes, LONG* startLine) override;
  STDMETHOD(GetSource)(LPCOLESTR item, BSTR* source) override;
  STDMETHOD(PutSource)(LPCOLESTR item, LPCOLESTR source) override;
  STDMETHOD(RunProcedure)(LPCOLESTR item, LPCOLESTR procedure) override;
  STDMETHOD(ShowProcedure)(LPCOLESTR item, LPCOLESTR procedure) override;
  STDMETHOD(DeleteMember)(LPCOLESTR item, LPCOLESTR member) override;
  STDMETHOD(ParseLine)(LPCOLESTR line) override;
  STDMETHOD(ExecuteLine)(LPCOLESTR line) override;
  STDMETHOD(GetLastError)(LONG* number, BSTR* text, BSTR* module, LONG* line) override;
  STDMETHOD(ConnectLegacyEvents)(IApcLegacyEvents* sink) override;
  STDMETHOD(Activate)() override;
  STDMETHOD(get_Changed)(VARIANT_BOOL* changed) override;

  // RuntimeHost.
  bool FindConstant(const std::string& lowerName, VARIANT* value) override;
  bool FindGlobal(const std::string& name, IDispatch** object, DISPID* dispid, bool* isMember) override;
  bool FindClass(const std::string& lowerName, const IID** iid) override;
  bool ClassNameOf(IDispatch* object, std::string* name) override;
  void Print(const std::string& line) override;
  void DoEvents() override;
  void KeepInputAlive() override;
  int ShowBox(const std::string& text, UINT style, const std::string& title) override;
  bool InputBox(const std::string& prompt, const std::string& title, const std::string& initial,
                std::string* answer) override;
  unsigned StopGeneration() const override;
  unsigned StartGeneration() const override;
  const std::atomic<unsigned>* StopCounter() const override;

  // An event of an item's object arrived (the item's sink): runs
  // "<item>_<event>" with the event's arguments when the module has it.
  HRESULT FireEvent(size_t item, const std::string& event, DISPPARAMS* params);

  // The recorder's procedure: appended to the standard module "NewMacros"
  // (made when missing) as "Sub <name>()", the lines, "End Sub".
  HRESULT AppendMacro(const std::string& name, const std::vector<std::string>& lines);
  // Removes a standard module with its macros (never the host's document
  // item): S_OK, or S_FALSE when the project has no module of that name.
  HRESULT RemoveModule(const std::string& name);
  // The editor's view of the items.
  struct ItemView {
    std::string name;
    LONG kind;
    std::string source;
  };
  std::vector<ItemView> Items() const;
  std::string ShownProcedure() const { return shown_; }
  // The editor's requests to the project's host (IApcProjectHost of the
  // document item's object): E_NOINTERFACE without one, else the host's answer.
  HRESULT RequestShow();
  HRESULT RequestSave();

 private:
  ~CApcProject();
  struct Item;
  Item* FindItem(const std::string& name);
  // Parses changed modules and binds them; false (with the last error set) when one does not compile.
  bool Compile();
  HRESULT Fail(LONG number, const std::string& text, const std::string& module, int line);
  HRESULT Finish(const basic::RunResult& r, bool showBox);
  void Advise(Item& item);
  void Unadvise(Item& item);
  void Clear();
  HRESULT AskHost(HRESULT (*ask)(IApcProjectHost*));
  void TakeEditorText();

  LONG refs_ = 0;
  std::shared_ptr<EngineContext> ctx_;
  basic::Program program_;
  std::vector<std::unique_ptr<Item>> items_;
  std::string name_ = "Project";
  LONG mode_ = APC_MODE_DESIGN;
  bool changed_ = false;  // modules changed since made, loaded or saved
  LONG lastNumber_ = 0;
  std::string lastText_, lastModule_, shown_;
  int lastLine_ = 0;
  unsigned startGeneration_ = 0;  // of the outermost run in progress
  IApcLegacyEvents* legacy_ = nullptr;  // one reference while connected
  // The storage that holds the project's own under the older layout (root itself otherwise).
  HRESULT LegacyParent(IStorage* root, bool create, IStorage** parent);
};

}  // namespace yrel::vba::engine
