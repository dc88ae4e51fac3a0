/*
 * Holds a Basic project: named items with source text, kept in structured storage, compiled into
 * program_ and run. A change to an item's source marks it dirty for the program and for the
 * separate walk that lists procedures; Compile parses the dirty items and binds the program before
 * a run. Runs start in RunProcedure, ExecuteLine or FireEvent, which an EventSink calls, and their
 * outcome passes through Finish and Fail to the fields GetLastError reads. During a run the
 * interpreter calls back here for names, boxes and messages. The shared EngineContext links the
 * projects to the application and the editor.
 */
#include "platform/vba/engine/ApcProject.h"

#include <algorithm>
#include <cctype>

#include "platform/base/Interlocked.h"
#include "platform/com/Bstr.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/TypeInfo.h"
#include "platform/com/Utf16.h"
#include "platform/vba/basic/BasicLexer.h"
#include "platform/vba/basic/BasicOutline.h"
#include "platform/win/VirtualKeys.h"
#include "platform/vba/basic/BasicParser.h"
#include "platform/vba/engine/EngineModalState.h"
#include "platform/win/InputState.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/qt/GuiApplication.h"

namespace yrel::vba::engine {

using basic::SameName;

namespace {

// Load compares the manifest's first line with this text exactly, so changing it makes projects
// already saved unreadable.
constexpr const char* kSignature = "YrelBasicProject 1";
// Room for a full project: the longest item line, "Item=3,M256," with a 64-character name and a
// newline, is 77 bytes, and 256 of them take 19,712 of these 65,536 bytes.
constexpr ULONG kMaxManifest = 64 * 1024;
// Counted in UTF-8 bytes: Load refuses a longer stream and PutSource a longer text.
constexpr ULONG kMaxSource = 4 * 1024 * 1024;
constexpr size_t kMaxItems = 256;
constexpr const char16_t* kProjectStorage = u"VBA_Project";
constexpr const char16_t* kManifest = u"PROJECT";

std::string Narrow(LPCOLESTR text) { return text ? yrel::com::Utf16ToUtf8(text) : std::string(); }
// The string handed out is the caller's to free.
HRESULT PutBstr(BSTR* out, const std::string& text) {
  if (!out) return E_POINTER;
  *out = yrel::com::BstrFromUtf8(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

// A name is 1 to 64 characters, a letter first, then letters, digits or underscores. The manifest
// relies on this: a comma or line break in a name would break its "Item=kind,stream,name" lines.
bool ValidName(const std::string& name) {
  // The cast matters: isalpha and isalnum are undefined for negative values, which a plain char
  // can hold for bytes above 127.
  if (name.empty() || name.size() > 64 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// Reads a whole stream of at most `limit` bytes; false when larger or unreadable.
bool ReadStream(IStorage* storage, const std::u16string& name, ULONG limit, std::string* out) {
  IStream* stream = nullptr;
  if (FAILED(storage->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)) || !stream)
    return false;
  STATSTG stat{};
  // The size is checked before the buffer is made, so an oversized stream costs no memory.
  // STATFLAG_NONAME spares a name that would have to be freed.
  bool ok = SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize.QuadPart <= limit;
  if (ok) {
    out->resize(static_cast<size_t>(stat.cbSize.QuadPart));
    ULONG read = 0;
    // An empty stream is a valid empty text and needs no read; a short read counts as a failure.
    ok = out->empty() || (SUCCEEDED(stream->Read(out->data(), static_cast<ULONG>(out->size()), &read)) && read == out->size());
  }
  stream->Release();
  return ok;
}

bool WriteStream(IStorage* storage, const std::u16string& name, const std::string& bytes) {
  IStream* stream = nullptr;
  // STGM_CREATE replaces a stream of the same name, so an earlier save leaves no tail behind a
  // shorter text.
  if (FAILED(storage->CreateStream(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream)) ||
      !stream)
    return false;
  ULONG written = 0;
  const bool ok = bytes.empty() || (SUCCEEDED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) &&
                                    written == bytes.size());
  stream->Release();
  return ok;
}

// Splits at LF and drops a CR just before it. "a\r\n\r\nb" gives "a", "" and "b"; a line break at
// the very end adds no empty line, so "a\n" gives just "a".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

// The sink of one item's events: a dispatch whose calls become event procedures.
class EventSink final : public IDispatch {
 public:
  // Takes over the caller's reference to `names`, which the destructor releases. `item` is the
  // place in the project's list, so the sink must be replaced when that place changes.
  EventSink(CApcProject* project, size_t item, ITypeInfo* names) : project_(project), item_(item), names_(names) {}
  // The source may hold the sink longer than the project lives; once disconnected, Invoke answers
  // S_OK and does nothing.
  void Disconnect() { project_ = nullptr; }
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The source interface's own IID is answered too, since a connection point commonly asks its
    // sink for that interface when advised.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == source_) *out = static_cast<IDispatch*>(this);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  STDMETHOD_(ULONG, Release)() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (result) VariantInit(result);
    // Failures are not passed back to the source of the event: this and the paths below return
    // S_OK, whatever FireEvent gives.
    if (!project_ || !names_) return S_OK;
    BSTR name = nullptr;
    UINT count = 0;
    // The source calls by number; its type information turns the number into the event's name,
    // from which FireEvent builds the procedure's name.
    if (FAILED(names_->GetNames(id, &name, 1, &count)) || count == 0) return S_OK;
    const std::string event = yrel::com::BstrToUtf8(name);
    SysFreeString(name);
    // The event procedure may drop the last outside reference to the project or disconnect this
    // sink, so the project is held and its pointer copied for the length of the call.
    project_->AddRef();
    CApcProject* project = project_;
    project->FireEvent(item_, event, params);
    project->Release();
    return S_OK;
  }
  IID source_ = IID_NULL;

 private:
  ~EventSink() {
    if (names_) names_->Release();
  }
  // Starts at zero: the creator must call AddRef before handing the sink out, as Advise does.
  LONG refs_ = 0;
  CApcProject* project_;
  size_t item_;
  ITypeInfo* names_;
};

namespace {

// The type information of an object's default source interface and its IID, or null.
ITypeInfo* SourceInfo(IDispatch* object, IID* iid) {
  // The object must describe its own class through IProvideClassInfo; one that does not gets no
  // event binding.
  IProvideClassInfo* provider = nullptr;
  if (FAILED(object->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&provider))) || !provider)
    return nullptr;
  ITypeInfo* cls = nullptr;
  provider->GetClassInfo(&cls);
  provider->Release();
  if (!cls) return nullptr;
  ITypeInfo* found = nullptr;
  TYPEATTR* attr = nullptr;
  if (SUCCEEDED(cls->GetTypeAttr(&attr)) && attr) {
    // A class may list several interfaces. The one wanted carries both flags: source (the object
    // calls it) and default.
    for (UINT i = 0; i < attr->cImplTypes && !found; ++i) {
      INT flags = 0;
      HREFTYPE ref = 0;
      if (SUCCEEDED(cls->GetImplTypeFlags(i, &flags)) && (flags & IMPLTYPEFLAG_FSOURCE) && (flags & IMPLTYPEFLAG_FDEFAULT) &&
          SUCCEEDED(cls->GetRefTypeOfImplType(i, &ref)))
        cls->GetRefTypeInfo(ref, &found);
    }
    cls->ReleaseTypeAttr(attr);
  }
  cls->Release();
  if (found) {
    TYPEATTR* sattr = nullptr;
    if (SUCCEEDED(found->GetTypeAttr(&sattr)) && sattr) {
      *iid = sattr->guid;
      found->ReleaseTypeAttr(sattr);
    }
  }
  // The caller owns the returned reference. `iid` is left as it was if the attributes cannot be
  // read.
  return found;
}

}  // namespace

// One module or document of the project. `source` is the master copy; `module` and `walk` are
// derived from it, each with its own dirty flag, so procedures can be listed without compiling.
// Code that changes `source` must set both flags.
struct CApcProject::Item {
  std::string name;
  LONG kind = APC_ITEM_MODULE;
  std::string source;
  // An owned reference, null for an item without an object. Events are bound when it is set.
  IDispatch* object = nullptr;
  bool dirty = true;
  basic::Module* module = nullptr;  // in the program once compiled
  std::unique_ptr<basic::Module> walk;  // the last parse, for the walk
  bool walkDirty = true;
  // The point, the sink and the cookie belong together: Advise fills them on success and Unadvise
  // clears them. Both pointers hold a reference.
  IConnectionPoint* point = nullptr;
  EventSink* sink = nullptr;
  DWORD cookie = 0;
};

// The context keeps a bare pointer to the project, without a reference; the destructor takes it
// out again.
CApcProject::CApcProject(std::shared_ptr<EngineContext> context) : ctx_(std::move(context)), program_(*this) {
  ctx_->projects.push_back(this);
}

// Undoes what ties others to this project: the host's legacy sink, the events of the items'
// objects, the context's list and shown project, and last the editor through `forget`.
CApcProject::~CApcProject() {
  ConnectLegacyEvents(nullptr);
  Clear();
  std::erase(ctx_->projects, this);
  if (ctx_->shown == this) ctx_->shown = nullptr;
  if (ctx_->forget) ctx_->forget(this);
}

// Events are unbound before the items go, because a sink finds its item by place. The items'
// `module` pointers lead into program_, so the items are dropped before its modules.
void CApcProject::Clear() {
  for (auto& item : items_) {
    Unadvise(*item);
    if (item->object) item->object->Release();
    item->object = nullptr;
  }
  items_.clear();
  while (!program_.Modules().empty()) program_.RemoveModule(program_.Modules().front()->name);
  program_.ResetState();
}

STDMETHODIMP CApcProject::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = (iid == IID_IUnknown || iid == IID_IApcProject) ? static_cast<IApcProject*>(this) : nullptr;
  if (!*out) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}
STDMETHODIMP_(ULONG) CApcProject::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
STDMETHODIMP_(ULONG) CApcProject::Release() {
  const LONG left = InterlockedDecrement(&refs_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

// Begins an empty, unchanged project. The storage is checked for null but not kept; Save is given
// its own.
STDMETHODIMP CApcProject::InitNew(IStorage* storage) {
  if (!storage) return E_INVALIDARG;
  Clear();
  changed_ = false;
  return S_OK;
}

STDMETHODIMP CApcProject::ConnectLegacyEvents(IApcLegacyEvents* sink) {
  // The new sink is referenced before the old one is released, so connecting the same sink again
  // cannot destroy it in between. Null disconnects.
  if (sink) sink->AddRef();
  if (legacy_) legacy_->Release();
  legacy_ = sink;
  return S_OK;
}

// Finds the storage that holds the project's own: the root itself, or in the older layout a child
// storage named after the host's item 0. The caller releases `parent` in both cases.
HRESULT CApcProject::LegacyParent(IStorage* root, bool create, IStorage** parent) {
  *parent = nullptr;
  bool older = false;
  if (legacy_) {
    VARIANT_BOOL answer = VARIANT_FALSE;
    // Reading follows the file's layout; writing asks the host which to write.
    older = !create || (SUCCEEDED(legacy_->GetSaveInOlderLayout(&answer)) && answer != VARIANT_FALSE);
  }
  if (!older) {
    // Referenced so that callers can release `parent` the same way whether it is the root or a
    // child.
    root->AddRef();
    *parent = root;
    return S_OK;
  }
  BSTR name = nullptr;
  if (FAILED(legacy_->GetItemName(0, &name)) || !name) return APC_E_STORAGE_LAYOUT;
  const std::string item = yrel::com::BstrToUtf8(name);
  SysFreeString(name);
  // The name comes from the host and becomes a storage name, so it must meet the same rule as an
  // item's name.
  if (!ValidName(item)) return APC_E_STORAGE_LAYOUT;
  const std::u16string wide = yrel::com::Utf8ToUtf16(item);
  const HRESULT hr = create ? root->CreateStorage(wide.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, parent)
                            : root->OpenStorage(wide.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, parent);
  return FAILED(hr) || !*parent ? APC_E_STORAGE_LAYOUT : S_OK;
}

// Builds the new items in a local list and swaps them in at the end, so a damaged or unknown
// layout leaves the present project as it was. New items start dirty and are parsed at the next
// Compile.
STDMETHODIMP CApcProject::Load(IStorage* root) {
  if (!root) return E_INVALIDARG;
  IStorage* parent = nullptr;
  if (FAILED(LegacyParent(root, false, &parent))) return APC_E_STORAGE_LAYOUT;
  IStorage* storage = nullptr;
  const HRESULT opened = parent->OpenStorage(kProjectStorage, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage);
  parent->Release();
  if (FAILED(opened) || !storage) return APC_E_STORAGE_LAYOUT;
  // Everything is read and checked before the project changes.
  std::string manifest;
  std::string name;
  std::vector<std::unique_ptr<Item>> items;
  // A zero byte is refused here and in the sources, since the text is later passed on as
  // zero-ended strings, which would cut it there.
  bool ok = ReadStream(storage, kManifest, kMaxManifest, &manifest) && manifest.find('\0') == std::string::npos;
  const std::vector<std::string> lines = ok ? Lines(manifest) : std::vector<std::string>{};
  ok = ok && !lines.empty() && lines[0] == kSignature;
  for (size_t i = 1; ok && i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    if (line.rfind("Name=", 0) == 0) {
      name = line.substr(5);
      ok = ValidName(name);
      continue;
    }
    if (line.rfind("Item=", 0) != 0 || items.size() >= kMaxItems) {
      ok = false;
      break;
    }
    const std::string rest = line.substr(5);
    // For "Item=3,M2,Module1" the rest is "3,M2,Module1": the commas are at 1 and 4, giving kind
    // "3", stream "M2" and name "Module1". A further comma would fall into the name, which
    // ValidName refuses.
    const size_t c1 = rest.find(','), c2 = c1 == std::string::npos ? c1 : rest.find(',', c1 + 1);
    if (c2 == std::string::npos) {
      ok = false;
      break;
    }
    auto item = std::make_unique<Item>();
    const std::string kind = rest.substr(0, c1), stream = rest.substr(c1 + 1, c2 - c1 - 1);
    item->name = rest.substr(c2 + 1);
    // The digits are those Save writes from the kind; another value becomes -1 and fails the check
    // below.
    item->kind = kind == "0" ? APC_ITEM_DOCUMENT : kind == "3" ? APC_ITEM_MODULE : -1;
    // A stream name is M and one to four digits, which covers M1 to M256, the names Save gives to
    // at most 256 items.
    ok = item->kind >= 0 && ValidName(item->name) && stream.size() >= 2 && stream.size() <= 5 && stream[0] == 'M' &&
         stream.find_first_not_of("0123456789", 1) == std::string::npos;
    // Items are looked up by name, so two that SameName holds equal would leave the second out of
    // reach.
    for (const auto& other : items) ok = ok && !SameName(other->name, item->name);
    ok = ok && ReadStream(storage, yrel::com::Utf8ToUtf16(stream), kMaxSource, &item->source) &&
         item->source.find('\0') == std::string::npos;
    items.push_back(std::move(item));
  }
  storage->Release();
  // A manifest without a Name line is refused as well, though each of its items was sound.
  if (!ok || name.empty()) return APC_E_STORAGE_LAYOUT;
  Clear();
  name_ = name;
  items_ = std::move(items);
  changed_ = false;
  return S_OK;
}

// Writes one stream per item and then the manifest that lists them, commits, and clears the
// changed mark if that worked.
STDMETHODIMP CApcProject::Save(IStorage* root) {
  if (!root) return E_INVALIDARG;
  // What the editor shows is what is saved, whoever asks for the save.
  TakeEditorText();
  IStorage* parent = nullptr;
  HRESULT hr = LegacyParent(root, true, &parent);
  if (FAILED(hr)) return hr;
  IStorage* storage = nullptr;
  hr = parent->CreateStorage(kProjectStorage, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &storage);
  if (FAILED(hr) || !storage) {
    parent->Release();
    return FAILED(hr) ? hr : E_FAIL;
  }
  std::string manifest = std::string(kSignature) + "\nName=" + name_ + "\n";
  bool ok = true;
  for (size_t i = 0; i < items_.size() && ok; ++i) {
    // Streams are numbered by place at each save, not kept with the item: after the second of
    // three modules is removed, the third is written as M2.
    const std::string stream = "M" + std::to_string(i + 1);
    manifest += "Item=" + std::to_string(items_[i]->kind) + "," + stream + "," + items_[i]->name + "\n";
    ok = WriteStream(storage, yrel::com::Utf8ToUtf16(stream), items_[i]->source);
  }
  // Written after the sources, so a source that fails to write leaves no manifest naming it.
  ok = ok && WriteStream(storage, kManifest, manifest);
  hr = ok ? storage->Commit(STGC_DEFAULT) : STG_E_WRITEFAULT;
  storage->Release();
  // In the older layout the child storage between root and project needs its own commit, after the
  // inner one. Committing the root is left to the caller.
  if (SUCCEEDED(hr) && parent != root) hr = parent->Commit(STGC_DEFAULT);
  parent->Release();
  if (SUCCEEDED(hr)) changed_ = false;
  return hr;
}

STDMETHODIMP CApcProject::get_Changed(VARIANT_BOOL* changed) {
  if (!changed) return E_POINTER;
  // A change the editor shows and has not handed over yet counts.
  TakeEditorText();
  *changed = changed_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CApcProject::get_Name(BSTR* name) { return PutBstr(name, name_); }
// Drops characters an identifier cannot hold and puts "Project" before a name that does not start
// with a letter: "My file" becomes "Myfile", "2 b" becomes "Project2b", and an empty name
// "Project". The result is cut to 64 characters, the length Load accepts.
STDMETHODIMP CApcProject::put_Name(LPCOLESTR name) {
  const std::string text = Narrow(name);
  // The project's name is an identifier; others are turned into one.
  std::string cleaned;
  for (char c : text)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') cleaned += c;
  if (cleaned.empty() || !std::isalpha(static_cast<unsigned char>(cleaned[0]))) cleaned = "Project" + cleaned;
  name_ = cleaned.substr(0, 64);
  return S_OK;
}
STDMETHODIMP CApcProject::get_Mode(LONG* mode) {
  if (!mode) return E_POINTER;
  *mode = mode_;
  return S_OK;
}
STDMETHODIMP CApcProject::put_Mode(LONG mode) {
  if (mode != APC_MODE_DESIGN && mode != APC_MODE_RUN) return E_INVALIDARG;
  // Going from run to design resets the program's state; setting design again does not.
  if (mode == APC_MODE_DESIGN && mode_ != APC_MODE_DESIGN) program_.ResetState();
  mode_ = mode;
  return S_OK;
}

CApcProject::Item* CApcProject::FindItem(const std::string& name) {
  for (auto& item : items_)
    if (SameName(item->name, name)) return item.get();
  return nullptr;
}

// Removes a standard module; an unknown name or a document item gives S_FALSE and changes nothing.
HRESULT CApcProject::RemoveModule(const std::string& name) {
  auto at = std::find_if(items_.begin(), items_.end(), [&](const auto& item) { return SameName(item->name, name); });
  if (at == items_.end() || (*at)->kind != APC_ITEM_MODULE) return S_FALSE;
  // The items after it hear their events by their place: bound again there.
  std::vector<Item*> later;
  // A sink keeps its item's index. With items 0 to 3, removing 1 moves item 2 to place 1, and its
  // old sink would fire the procedures of the former item 3.
  for (auto next = at + 1; next != items_.end(); ++next)
    if ((*next)->object) Unadvise(**next), later.push_back(next->get());
  Unadvise(**at);
  if ((*at)->object) (*at)->object->Release();
  // Copied before the erase destroys the item, as the program still needs the name.
  const std::string removed = (*at)->name;
  items_.erase(at);
  // After the erase, so that Advise finds the new places. The Item pointers still hold, because
  // the list moves its unique_ptrs and not the items.
  for (Item* item : later) Advise(*item);
  program_.RemoveModule(removed);
  changed_ = true;
  return S_OK;
}

// Adds an item or, when the name is known, gives the existing one another object; its kind and
// source then stay. A null object leaves the item without one.
STDMETHODIMP CApcProject::AddItem(LPCOLESTR name, LONG kind, IDispatch* object) {
  const std::string text = Narrow(name);
  if (!ValidName(text) || (kind != APC_ITEM_DOCUMENT && kind != APC_ITEM_MODULE)) return E_INVALIDARG;
  Item* item = FindItem(text);
  if (!item) {
    if (items_.size() >= kMaxItems) return E_OUTOFMEMORY;
    items_.push_back(std::make_unique<Item>());
    item = items_.back().get();
    item->name = text;
    item->kind = kind;
    // A module is the project's; the document's item is its host's.
    if (kind == APC_ITEM_MODULE) changed_ = true;
  }
  // Done while the old object is still held, since the binding belongs to that object.
  Unadvise(*item);
  if (object) object->AddRef();
  if (item->object) item->object->Release();
  item->object = object;
  if (object) Advise(*item);
  return S_OK;
}

// Binds the events of the item's object to a new sink. The object must not be null and the item
// must not be bound already. An object without a default source interface or a matching connection
// point is left unbound without an error.
void CApcProject::Advise(Item& item) {
  IID source = IID_NULL;
  ITypeInfo* names = SourceInfo(item.object, &source);
  if (!names) return;
  IConnectionPointContainer* container = nullptr;
  if (FAILED(item.object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) || !container) {
    names->Release();
    return;
  }
  IConnectionPoint* point = nullptr;
  container->FindConnectionPoint(source, &point);
  container->Release();
  if (!point) {
    names->Release();
    return;
  }
  // The item must already be in items_: this search has no other end.
  size_t index = 0;
  while (items_[index].get() != &item) ++index;
  // The sink now owns `names`, so from here on releasing the sink releases it too.
  auto* sink = new EventSink(this, index, names);
  sink->source_ = source;
  sink->AddRef();
  if (FAILED(point->Advise(static_cast<IDispatch*>(sink), &item.cookie))) {
    sink->Disconnect();
    sink->Release();
    point->Release();
    return;
  }
  item.point = point;
  item.sink = sink;
}

// Harmless on an item that is not bound. The sink is disconnected even after Unadvise, since the
// source may still hold a reference to it.
void CApcProject::Unadvise(Item& item) {
  if (item.point) {
    item.point->Unadvise(item.cookie);
    item.point->Release();
  }
  if (item.sink) {
    item.sink->Disconnect();
    item.sink->Release();
  }
  item.point = nullptr;
  item.sink = nullptr;
  item.cookie = 0;
}

STDMETHODIMP CApcProject::get_ItemCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(items_.size());
  return S_OK;
}

// Items are counted from 1 for callers, so index 1 is items_[0].
STDMETHODIMP CApcProject::GetItem(LONG index, BSTR* name, LONG* kind) {
  if (!name || !kind) return E_POINTER;
  *name = nullptr;
  if (index < 1 || static_cast<size_t>(index) > items_.size()) return E_INVALIDARG;
  *kind = items_[index - 1]->kind;
  return PutBstr(name, items_[index - 1]->name);
}

namespace {
// Gives the parsed form used for listing, made again when the source has changed. It stays apart
// from program_, so listing procedures does not disturb a compiled or running program.
basic::Module* Walked(std::unique_ptr<basic::Module>& walk, bool& dirty, const std::string& name, const std::string& source) {
  if (dirty) {
    // Cleared before parsing, so a source with errors is outlined once and not parsed again at
    // each call.
    dirty = false;
    try {
      walk = basic::ParseModule(name, source);
    } catch (const basic::CompileError&) {
      // Its procedures are listed all the same; running one reports the error.
      walk = basic::OutlineModule(name, source);
    }
  }
  return walk.get();
}
}  // namespace

STDMETHODIMP CApcProject::get_MemberCount(LONG index, LONG* count) {
  if (!count) return E_POINTER;
  *count = 0;
  if (index < 1 || static_cast<size_t>(index) > items_.size()) return E_INVALIDARG;
  Item& item = *items_[index - 1];
  basic::Module* m = Walked(item.walk, item.walkDirty, item.name, item.source);
  *count = m ? static_cast<LONG>(m->procedures.size()) : 0;
  return S_OK;
}

// Item and member are both counted from 1. The attributes are 0 for a public Sub without
// parameters, such as "Sub Clean()", and 1 for a function, a private procedure or one that takes
// parameters.
STDMETHODIMP CApcProject::GetMember(LONG index, LONG member, BSTR* name, LONG* kind, LONG* attributes, LONG* startLine) {
  if (!name || !kind || !attributes || !startLine) return E_POINTER;
  *name = nullptr;
  if (index < 1 || static_cast<size_t>(index) > items_.size()) return E_INVALIDARG;
  Item& item = *items_[index - 1];
  basic::Module* m = Walked(item.walk, item.walkDirty, item.name, item.source);
  if (!m || member < 1 || static_cast<size_t>(member) > m->procedures.size()) return E_INVALIDARG;
  const basic::Procedure& p = *m->procedures[member - 1];
  *kind = APC_MEMBER_PROCEDURE;
  *attributes = (p.isPublic && !p.isFunction && p.params.empty()) ? 0 : 1;
  *startLine = p.startLine;
  return PutBstr(name, p.name);
}

STDMETHODIMP CApcProject::GetSource(LPCOLESTR name, BSTR* source) {
  if (!source) return E_POINTER;
  *source = nullptr;
  Item* item = FindItem(Narrow(name));
  if (!item) return E_INVALIDARG;
  return PutBstr(source, item->source);
}

STDMETHODIMP CApcProject::PutSource(LPCOLESTR name, LPCOLESTR source) {
  Item* item = FindItem(Narrow(name));
  if (!item) return E_INVALIDARG;
  std::string text = Narrow(source);
  if (text.size() > kMaxSource) return E_OUTOFMEMORY;
  // Putting back the same text does not mark the project changed, though the item is still parsed
  // again.
  if (item->source != text) changed_ = true;
  item->source = std::move(text);
  item->dirty = item->walkDirty = true;
  return S_OK;
}

// Records the error for GetLastError and turns its number into an HRESULT. -1 stands for a compile
// error; a Basic number from 1 to 65535 goes into facility 10, so 9 becomes 0x800A0009; other
// values are returned unchanged.
HRESULT CApcProject::Fail(LONG number, const std::string& text, const std::string& module, int line) {
  lastNumber_ = number;
  lastText_ = text;
  lastModule_ = module;
  lastLine_ = line;
  if (number == -1) return APC_E_COMPILE;
  if (number > 0 && number <= 0xFFFF) return MAKE_HRESULT(1, 10, number);
  return number;
}

// Brings program_ up to date: parses the dirty items, then binds the whole program. It stops at
// the first error, which is logged and kept for GetLastError.
bool CApcProject::Compile() {
  for (auto& item : items_) {
    if (!item->dirty) continue;
    try {
      item->module = program_.AddModule(basic::ParseModule(item->name, item->source));
      item->dirty = false;
    } catch (const basic::CompileError& e) {
      // The old module leaves the program with the failed parse, so outdated code cannot run in
      // its place. The item stays dirty and is tried again next time.
      program_.RemoveModule(item->name);
      item->module = nullptr;
      Fail(-1, e.what(), item->name, e.line);
      MacroLog("Compile error in " + item->name + " line " + std::to_string(e.line) + ": " + e.what());
      return false;
    }
  }
  try {
    std::string failing;
    try {
      program_.Bind(&failing);
    } catch (const basic::CompileError& e) {
      Fail(-1, e.what(), failing, e.line);
      MacroLog("Compile error in " + failing + " line " + std::to_string(e.line) + ": " + e.what());
      // Its parse succeeded and cleared the flag; setting it again makes the next Compile parse
      // this module afresh.
      if (Item* item = FindItem(failing)) item->dirty = true;
      return false;
    }
  } catch (const basic::BasicError& e) {
    Fail(e.number, e.description, "", 0);
    return false;
  }
  return true;
}

// Turns a run's result into an HRESULT, with a log line for a failure. A stopped run gets no
// message box, since it did not end by an error of its own.
HRESULT CApcProject::Finish(const basic::RunResult& r, bool showBox) {
  if (r.ok) {
    lastNumber_ = 0;
    lastText_.clear();
    return S_OK;
  }
  const HRESULT hr = Fail(r.number, r.description, r.module, r.line);
  if (r.stopped) {
    MacroLog("Stopped in " + r.module + "." + r.procedure + " line " + std::to_string(r.line));
    return hr;
  }
  MacroLog("Run-time error " + std::to_string(r.number) + " in " + r.module + "." + r.procedure + " line " +
           std::to_string(r.line) + ": " + r.description);
  if (showBox)
    ShowBox("Run-time error '" + std::to_string(r.number) + "':\n\n" + r.description, MB_OK | MB_ICONSTOP, ctx_->hostName);
  return hr;
}

STDMETHODIMP CApcProject::RunProcedure(LPCOLESTR itemName, LPCOLESTR procedure) {
  if (ctx_->closed) return E_UNEXPECTED;
  // Comes before the compile, so that text still in the editor is part of what is compiled.
  TakeEditorText();
  Item* item = FindItem(Narrow(itemName));
  if (!item) return E_INVALIDARG;
  // A failure is the caller's to report: GetLastError gives its module and line.
  if (!Compile()) return APC_E_COMPILE;
  basic::Procedure* p = program_.FindProcedure(item->module, Narrow(procedure));
  if (!p) return DISP_E_MEMBERNOTFOUND;
  if (!p->params.empty()) return DISP_E_BADPARAMCOUNT;
  AddRef();  // an event procedure might let the project go while it runs
  RunningMacro running;
  // Taken for the outermost run alone: a run nested in it, such as an event fired by its code,
  // keeps the earlier start and does not hide a stop asked for in between.
  if (!program_.Running()) startGeneration_ = running.StartedAt();
  const basic::RunResult r = program_.Run(item->module, p);
  const HRESULT hr = Finish(r, false);
  Release();
  return hr;
}

// Runs the procedure named item_event in the item's own module, "ThisDocument_Open" for event Open
// of ThisDocument. An event without a procedure is normal and gives S_OK.
HRESULT CApcProject::FireEvent(size_t index, const std::string& event, DISPPARAMS* params) {
  if (index >= items_.size() || ctx_->closed) return S_OK;
  Item& item = *items_[index];
  if (!Compile()) return APC_E_COMPILE;
  basic::Procedure* p = program_.FindProcedure(item.module, item.name + "_" + event);
  if (!p) return S_OK;
  std::vector<basic::Value> args;
  const UINT count = params ? params->cArgs : 0;
  // DISPPARAMS holds its arguments last to first. With three, i = 0 copies rgvarg[2], the first
  // argument, so `args` ends up in written order.
  for (UINT i = 0; i < count; ++i) args.emplace_back().Copy(params->rgvarg[count - 1 - i]);
  while (args.size() > p->params.size()) args.pop_back();
  RunningMacro running;
  if (!program_.Running()) startGeneration_ = running.StartedAt();
  // The sink discards this result, so the box is how the user learns of a run-time error here.
  return Finish(program_.Call(item.module, p, std::move(args), nullptr), true);
}

// Looks the procedure up in the walk, so one in a module that does not compile can still be shown.
STDMETHODIMP CApcProject::ShowProcedure(LPCOLESTR itemName, LPCOLESTR procedure) {
  Item* item = FindItem(Narrow(itemName));
  if (!item) return E_INVALIDARG;
  basic::Module* m = Walked(item->walk, item->walkDirty, item->name, item->source);
  const std::string name = Narrow(procedure);
  bool found = false;
  if (m)
    for (const auto& p : m->procedures) found = found || SameName(p->name, name);
  if (!found) return DISP_E_MEMBERNOTFOUND;
  // Switches to design mode first, which resets the program if it was in run mode.
  put_Mode(APC_MODE_DESIGN);
  shown_ = item->name + "." + name;
  ctx_->shown = this;
  ctx_->shownItem = item->name;
  if (ctx_->showEditor) ctx_->showEditor();
  return S_OK;
}

STDMETHODIMP CApcProject::Activate() {
  if (ctx_->shown == this) return S_OK;
  ctx_->shown = this;
  // An empty item name tells the context that no particular module is asked for.
  ctx_->shownItem.clear();
  if (ctx_->activated) ctx_->activated();
  return S_OK;
}

// Asks the first document item whose object offers IApcProjectHost and returns its answer; later
// items are not tried, even if it refuses. E_NOINTERFACE means that none offers it.
HRESULT CApcProject::AskHost(HRESULT (*ask)(IApcProjectHost*)) {
  for (const auto& item : items_) {
    if (item->kind != APC_ITEM_DOCUMENT || !item->object) continue;
    IApcProjectHost* host = nullptr;
    if (FAILED(item->object->QueryInterface(IID_IApcProjectHost, reinterpret_cast<void**>(&host))) || !host) continue;
    const HRESULT hr = ask(host);
    host->Release();
    return hr;
  }
  return E_NOINTERFACE;
}

HRESULT CApcProject::RequestShow() {
  return AskHost([](IApcProjectHost* host) { return host->ShowProject(); });
}

HRESULT CApcProject::RequestSave() {
  return AskHost([](IApcProjectHost* host) { return host->SaveProject(); });
}

// Cuts the procedure's lines out of the source and joins the rest with LF, so CR LF line ends
// become LF throughout the module.
STDMETHODIMP CApcProject::DeleteMember(LPCOLESTR itemName, LPCOLESTR member) {
  Item* item = FindItem(Narrow(itemName));
  if (!item) return E_INVALIDARG;
  basic::Module* m = Walked(item->walk, item->walkDirty, item->name, item->source);
  if (!m) return APC_E_COMPILE;
  const std::string name = Narrow(member);
  for (const auto& p : m->procedures) {
    if (!SameName(p->name, name)) continue;
    std::vector<std::string> lines = Lines(item->source);
    const size_t first = static_cast<size_t>(p->startLine - 1), last = std::min(lines.size(), static_cast<size_t>(p->endLine));
    if (first < last) lines.erase(lines.begin() + static_cast<long>(first), lines.begin() + static_cast<long>(last));
    std::string source;
    for (const std::string& l : lines) source += l + "\n";
    item->source = source;
    item->dirty = item->walkDirty = true;
    changed_ = true;
    // Returning here also matters for the loop: the walk it goes through no longer matches the
    // source.
    return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

// Checks the syntax of a line without running it or touching the project's modules; an error is
// kept under the module name "(line)".
STDMETHODIMP CApcProject::ParseLine(LPCOLESTR line) {
  try {
    basic::ParseLine(Narrow(line));
  } catch (const basic::CompileError& e) {
    return Fail(-1, e.what(), "(line)", e.line);
  }
  return S_OK;
}

STDMETHODIMP CApcProject::ExecuteLine(LPCOLESTR line) {
  if (ctx_->closed) return E_UNEXPECTED;
  std::unique_ptr<basic::Module> module;
  // The line is parsed before the editor's text is taken and the project compiled, so a mistyped
  // line is reported as such, whatever state the modules are in.
  try {
    module = basic::ParseLine(Narrow(line));
  } catch (const basic::CompileError& e) {
    return Fail(-1, e.what(), "(line)", e.line);
  }
  TakeEditorText();
  if (!Compile()) return APC_E_COMPILE;
  RunningMacro running;
  if (!program_.Running()) startGeneration_ = running.StartedAt();
  basic::RunResult r;
  try {
    r = program_.ExecuteLine(*module);
  } catch (const basic::CompileError& e) {
    // The line can parse and still fail to compile against the program; that error is also
    // reported under "(line)".
    return Fail(-1, e.what(), "(line)", e.line);
  }
  return Finish(r, false);
}

// Both strings are the caller's to free. The module is set to null first, so it is defined even
// when the text cannot be allocated.
STDMETHODIMP CApcProject::GetLastError(LONG* number, BSTR* text, BSTR* module, LONG* line) {
  if (!number || !text || !module || !line) return E_POINTER;
  *number = lastNumber_;
  *line = lastLine_;
  *module = nullptr;
  const HRESULT hr = PutBstr(text, lastText_);
  if (FAILED(hr)) return hr;
  return PutBstr(module, lastModule_);
}

// Adds the lines as a Sub without parameters to the module NewMacros, which is made on first use.
// The lines are not checked here; an error in them shows at the next Compile.
HRESULT CApcProject::AppendMacro(const std::string& name, const std::vector<std::string>& lines) {
  if (!ValidName(name)) return E_INVALIDARG;
  Item* item = FindItem("NewMacros");
  if (!item) {
    AddItem(u"NewMacros", APC_ITEM_MODULE, nullptr);
    item = FindItem("NewMacros");
    if (!item) return E_OUTOFMEMORY;
  }
  std::string& source = item->source;
  // Without this, a source that lacks a final line break would run on as "End SubSub Name()".
  if (!source.empty() && source.back() != '\n') source += "\n";
  source += "Sub " + name + "()\n";
  for (const std::string& line : lines) source += line + "\n";
  source += "End Sub\n";
  item->dirty = item->walkDirty = true;
  changed_ = true;
  return S_OK;
}

std::vector<CApcProject::ItemView> CApcProject::Items() const {
  std::vector<ItemView> view;
  // Copies, so the caller's list stays valid when items change or go.
  for (const auto& item : items_) view.push_back({item->name, item->kind, item->source});
  return view;
}

// ---- the interpreter's host ----

bool CApcProject::FindConstant(const std::string& lowerName, VARIANT* value) {
  // The keys are lower case and the caller passes the name already lowered.
  auto it = ctx_->constants.find(lowerName);
  if (it == ctx_->constants.end()) return false;
  // VariantCopy clears its target first, so `value` must come in initialised.
  VariantCopy(value, it->second.get());
  return true;
}

bool CApcProject::FindGlobal(const std::string& name, IDispatch** object, DISPID* dispid, bool* isMember) {
  *object = nullptr;
  // An item's object is known by the item's name.
  for (const auto& item : items_)
    if (item->object && SameName(item->name, name)) {
      // In each successful case the caller gets a reference to release. With isMember false the
      // object itself is meant and `dispid` is not set.
      item->object->AddRef();
      *object = item->object;
      *isMember = false;
      return true;
    }
  IDispatch* app = ctx_->application;
  if (!app) return false;
  if (SameName(name, "Application")) {
    app->AddRef();
    *object = app;
    *isMember = false;
    return true;
  }
  // Item names and "Application" were tried first, so they hide members of the application with
  // the same name.
  const std::u16string wide = yrel::com::Utf8ToUtf16(name);
  if (SUCCEEDED(yrel::com::DispatchIdOfName(app, wide.c_str(), dispid))) {
    app->AddRef();
    *object = app;
    *isMember = true;
    return true;
  }
  // Last resort: the application property named by globalMembers returns an object whose members
  // also count as global names.
  if (ctx_->globalMembers.empty()) return false;
  const std::u16string property = yrel::com::Utf8ToUtf16(ctx_->globalMembers);
  DISPID propertyId = DISPID_UNKNOWN;
  if (FAILED(yrel::com::DispatchIdOfName(app, property.c_str(), &propertyId))) return false;
  VARIANT holder;
  VariantInit(&holder);
  if (FAILED(yrel::com::DispatchInvoke(app, propertyId, DISPATCH_PROPERTYGET, nullptr, 0, &holder)) ||
      holder.vt != VT_DISPATCH || !holder.pdispVal) {
    VariantClear(&holder);
    return false;
  }
  IDispatch* members = holder.pdispVal;
  if (FAILED(yrel::com::DispatchIdOfName(members, wide.c_str(), dispid))) {
    members->Release();
    return false;
  }
  *object = members;  // the reference of the get goes to the caller
  *isMember = true;
  return true;
}

// True with a null `iid` means that the class is known but has no IID recorded.
bool CApcProject::FindClass(const std::string& lowerName, const IID** iid) {
  auto it = ctx_->classes.find(lowerName);
  if (it == ctx_->classes.end()) return false;
  *iid = it->second ? &*it->second : nullptr;
  return true;
}

// The class whose default interface the object's type information names,
// else the first class whose default interface the object gives.
bool CApcProject::ClassNameOf(IDispatch* object, std::string* name) {
  IID described{};
  bool known = false;
  ITypeInfo* info = nullptr;
  if (SUCCEEDED(object->GetTypeInfo(0, 0, &info)) && info) {
    TYPEATTR* attributes = nullptr;
    if (SUCCEEDED(info->GetTypeAttr(&attributes)) && attributes) {
      described = attributes->guid;
      // Without this flag an object that gives no type information would be compared by its zero
      // IID.
      known = true;
      info->ReleaseTypeAttr(attributes);
    }
    info->Release();
  }
  for (const auto& [iid, className] : ctx_->classNames)
    if (known && iid == described) return *name = className, true;
  // Slower and less exact, as an object may give the interfaces of several classes; then the order
  // of classNames decides.
  for (const auto& [iid, className] : ctx_->classNames) {
    IUnknown* given = nullptr;
    if (SUCCEEDED(object->QueryInterface(iid, reinterpret_cast<void**>(&given))) && given) {
      given->Release();
      return *name = className, true;
    }
  }
  return false;
}

void CApcProject::Print(const std::string& line) {
  MacroLog(line);
  if (ctx_->printed) ctx_->printed(line);
}

// What the editor shows is what runs: a text edited and not yet taken back
// by the editor is the module's before the outermost run starts.
void CApcProject::TakeEditorText() {
  // Not during a run: the source would change under the running program.
  if (RunningMacros() == 0 && ctx_->keepText) ctx_->keepText();
}

// The host's loop (through the modal state) runs what waits, so its filters
// see it; without one the engine runs it.
void CApcProject::DoEvents() {
  if (!ctx_->PushMessageLoop()) PumpWaitingMessages();
  yrel::platform::ProcessGuiEvents();
}

// The display keeps being served while a macro runs (a window of another
// thread takes its clicks, windows are drawn), but this thread's windows
// take no input meanwhile: a click or key made for them is dropped, as by
// disabled windows, not carried out once the macro ends. Ctrl+Break pressed
// meanwhile, even between two turns, stops every macro; a key seen held
// without a press since the run began is not a Break of this run.
void CApcProject::KeepInputAlive() {
  {
    // The braces end the refusal of input before the key is read below.
    yrel::platform::InputRefused busy;
    yrel::platform::ProcessGuiEvents();
  }
  // The low bit reports a press since the last query; the high bit, for a key held now, is
  // ignored.
  if (GetAsyncKeyState(VK_CANCEL) & 0x0001) engine::RequestStopAll();
}

namespace {
// The boxes of a macro are modal to the window the user works in.
HWND BoxOwner() {
  HWND active = GetActiveWindow();
  // A window of another thread is not used as the owner; the box then has none.
  return active && GetWindowThreadProcessId(active, nullptr) == yrel::platform::CurrentQueueThreadId() ? active : nullptr;
}
}  // namespace

// The boxes are modal: the modal state hears of them before and after.
int CApcProject::ShowBox(const std::string& text, UINT style, const std::string& title) {
  WaitingForUser waiting;
  // Must be paired with EndModal on each way out, so nothing between the two may return.
  ctx_->BeginModal();
  const int answer = MessageBoxA(BoxOwner(), text.c_str(), (title.empty() ? ctx_->hostName : title).c_str(), style);
  ctx_->EndModal();
  return answer;
}

// On a desktop the user types the answer into a box on the screen; a script
// answers in its stead (an empty text of a script takes the initial one).
bool CApcProject::InputBox(const std::string& prompt, const std::string& title, const std::string& initial,
                           std::string* answer) {
  yrel::platform::UiCall call;
  call.kind = yrel::platform::UiKind::Dialog;
  call.owner = BoxOwner();
  call.text = prompt;
  call.caption = title.empty() ? ctx_->hostName : title;
  call.initial = initial;
  const bool shown = !yrel::platform::IsHeadless() && !yrel::platform::UiAnswerScripted();
  WaitingForUser waiting;
  ctx_->BeginModal();
  const yrel::platform::UiAnswer a = yrel::platform::AskUi(call);
  ctx_->EndModal();
  // A result of 0 gives false and leaves `answer` untouched, so the caller can tell it from an
  // empty text that was entered.
  if (a.result == 0) return false;
  *answer = shown || !a.text.empty() ? a.text : initial;
  return true;
}

// The stop generation and its counter are shared by the whole engine, while the start generation
// is this project's own, taken when its outermost run began.
unsigned CApcProject::StopGeneration() const { return engine::StopGeneration(); }
unsigned CApcProject::StartGeneration() const { return startGeneration_; }
const std::atomic<unsigned>* CApcProject::StopCounter() const { return &engine::StopCounter(); }

}  // namespace yrel::vba::engine
