// The objective revolver, its objectives and sold objectives, the objective
// catalogue and the interface collection of the stand devices double.
#include <deque>

#include "hardware/testing/doubles/FakeOwnedObject.h"
#include "hardware/testing/doubles/FakeStandDevices.h"
#include "interfaces/hardware/IInterfaces.h"
#include "interfaces/hardware/IObjRev.h"
#include "interfaces/hardware/IPotentialObjOle.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/Utf16.h"

namespace yrel::hardware::testing {
namespace {

using Devices = FakeStandDevices;

std::string Narrow(BSTR text) {
  return text ? com::Utf16ToUtf8(std::u16string_view(text, SysStringLen(text))) : std::string();
}
BSTR Wide(const std::string& text) { return com::BstrFromUtf8(text.c_str()); }

#define YREL_FAKE_STUBS_(Name, I, MEMBERS)                                                    \
  class Name : public Owned<I, IDispatchImpl<I>> {                                            \
   public:                                                                                    \
    using Owned::Owned;                                                                       \
    MEMBERS(YREL_FAKE_STUB_)                                                                  \
                                                                                              \
   protected:                                                                                 \
    bool Answers(REFIID iid) override { return Owned::Answers(iid) || iid == IID_IDispatch; } \
    bool Log(const std::string& name) {                                                       \
      server_.Log(name);                                                          \
      return server_.failing.count(name) == 0;                                                \
    }                                                                                         \
  };
YREL_FAKE_STUBS_(RevolverStubs, IObjRev, IOBJREV_MEMBERS)
YREL_FAKE_STUBS_(ObjectiveStubs, IObjective, IOBJECTIVE_MEMBERS)
YREL_FAKE_STUBS_(SoldStubs, ISalesObjectivOle, ISALESOBJECTIVOLE_MEMBERS)
YREL_FAKE_STUBS_(CatalogueStubs, IPotentialObjOle, IPOTENTIALOBJOLE_MEMBERS)
YREL_FAKE_STUBS_(InterfacesStubs, IInterfaces, IINTERFACES_MEMBERS)
#undef YREL_FAKE_STUBS_

#define YREL_LOG_(name) \
  if (!Log(name)) return E_FAIL

SHORT Bool(bool value) { return value ? 1 : 0; }

// An objective on a revolver position, read live.
class FakeObjective final : public ObjectiveStubs {
 public:
  FakeObjective(FakeHardwareServer& server, Devices::Revolver& revolver, size_t index)
      : ObjectiveStubs(server), revolver_(revolver), index_(index) {}
  STDMETHOD(strName)(BSTR* name) override {
    YREL_LOG_(Prefix() + "strName");
    *name = Wide(Get().name);
    return S_OK;
  }
  STDMETHOD(strIDPotential)(BSTR* id) override {
    YREL_LOG_(Prefix() + "strIDPotential");
    *id = Wide(Get().id);
    return S_OK;
  }
  STDMETHOD(lPosition)(LONG* position) override {
    YREL_LOG_(Prefix() + "lPosition");
    *position = static_cast<LONG>(index_) + 1;
    return S_OK;
  }
  STDMETHOD(ColorCode)(LONG* color, SHORT* known) override {
    YREL_LOG_(Prefix() + "ColorCode");
    *known = 0;
    if (!color) return S_OK;
    *color = Get().hasColor ? Get().color : static_cast<LONG>(0x8000000F);
    *known = Bool(Get().hasColor);
    return S_OK;
  }

 private:
  std::string Prefix() const { return revolver_.name + "[" + std::to_string(index_ + 1) + "]."; }
  const Devices::Objective& Get() const { return revolver_.positions[index_]; }
  Devices::Revolver& revolver_;
  size_t index_;
};

// A sold objective, found by its catalogue number at each call.
class FakeSold final : public SoldStubs {
 public:
  FakeSold(FakeHardwareServer& server, Devices::Revolver& revolver, std::string id)
      : SoldStubs(server), revolver_(revolver), id_(std::move(id)) {}
  STDMETHOD(strName)(BSTR* name) override {
    YREL_LOG_(Prefix() + "strName");
    const Devices::SoldObjective* sold = Find();
    *name = Wide(sold ? sold->name : std::string());
    return S_OK;
  }
  STDMETHOD(strIDPotential)(BSTR* id) override {
    YREL_LOG_(Prefix() + "strIDPotential");
    *id = Wide(id_);
    return S_OK;
  }
  STDMETHOD(bSetOnPosition)(LONG position, SHORT* done) override {
    YREL_LOG_(Prefix() + "bSetOnPosition");
    *done = 0;
    const Devices::SoldObjective* sold = Find();
    if (!sold || position < 1 || position > static_cast<LONG>(revolver_.positions.size())) return S_OK;
    Devices::Objective& objective = revolver_.positions[position - 1];
    objective.name = sold->name;
    objective.id = sold->id;
    objective.hasColor = false;
    *done = 1;
    return S_OK;
  }

 private:
  std::string Prefix() const { return "Sold[" + id_ + "]."; }
  const Devices::SoldObjective* Find() const {
    for (const Devices::SoldObjective& sold : revolver_.sold)
      if (sold.id == id_) return &sold;
    return nullptr;
  }
  Devices::Revolver& revolver_;
  std::string id_;
};

class FakeCatalogue;

struct Store {
  FakeHardwareServer& server;
  Devices& devices;
  std::deque<FakeObjective> objectives;
  std::deque<FakeSold> sold;
  std::deque<FakeCatalogue> entries;
};

// The catalogue (id empty) or one of its entries (found by its number).
class FakeCatalogue final : public CatalogueStubs {
 public:
  FakeCatalogue(Store& store, std::string id) : CatalogueStubs(store.server), store_(store), id_(std::move(id)) {}

#define YREL_ENTRY_RW_(member, type, field)        \
  STDMETHOD(get_##member)(type * value) override { \
    YREL_LOG_(Prefix() + "get_" #member);          \
    Devices::CatalogueEntry* entry = Find();       \
    if (!entry) return E_NOTIMPL;                  \
    *value = entry->field;                         \
    return S_OK;                                   \
  }                                                \
  STDMETHOD(put_##member)(type value) override {   \
    YREL_LOG_(Prefix() + "put_" #member);          \
    Devices::CatalogueEntry* entry = Find();       \
    if (!entry) return E_NOTIMPL;                  \
    entry->field = value;                          \
    return S_OK;                                   \
  }
  YREL_ENTRY_RW_(dMagnification, DOUBLE, magnification)
  YREL_ENTRY_RW_(dAperture, DOUBLE, aperture)
  YREL_ENTRY_RW_(dImmersionRefraction, DOUBLE, immersion)
  YREL_ENTRY_RW_(dMaximumFreeWorkingDistance, DOUBLE, distance)
  YREL_ENTRY_RW_(lUVFitness, LONG, uv)
  YREL_ENTRY_RW_(lScanFitness, LONG, scan)
#undef YREL_ENTRY_RW_
  STDMETHOD(get_bCustomerAdded)(SHORT* value) override {
    YREL_LOG_(Prefix() + "get_bCustomerAdded");
    Devices::CatalogueEntry* entry = Find();
    if (!entry) return E_NOTIMPL;
    *value = Bool(entry->customerAdded);
    return S_OK;
  }
  STDMETHOD(put_bCustomerAdded)(SHORT value) override {
    YREL_LOG_(Prefix() + "put_bCustomerAdded");
    Devices::CatalogueEntry* entry = Find();
    if (!entry) return E_NOTIMPL;
    entry->customerAdded = value != 0;
    return S_OK;
  }
  STDMETHOD(get_strProducer)(BSTR* value) override {
    return GetText("get_strProducer", &Devices::CatalogueEntry::producer, value);
  }
  STDMETHOD(put_strProducer)(BSTR value) override {
    return PutText("put_strProducer", &Devices::CatalogueEntry::producer, value);
  }
  STDMETHOD(get_strSummary)(BSTR* value) override {
    return GetText("get_strSummary", &Devices::CatalogueEntry::summary, value);
  }
  STDMETHOD(put_strSummary)(BSTR value) override {
    return PutText("put_strSummary", &Devices::CatalogueEntry::summary, value);
  }
  STDMETHOD(strName)(BSTR* value) override { return GetText("strName", &Devices::CatalogueEntry::id, value); }

  STDMETHOD(lCount)(LONG* count) override {
    YREL_LOG_("Catalogue.lCount");
    *count = static_cast<LONG>(Entries().size());
    return S_OK;
  }
  STDMETHOD(pItem)(VARIANT nameOrPosition, IDispatch** item) override {
    *item = nullptr;
    std::string id;
    if (nameOrPosition.vt == VT_BSTR) {
      id = Narrow(nameOrPosition.bstrVal);
      YREL_LOG_("Catalogue.pItem " + id);
      if (!FindId(id)) return S_OK;
    } else {
      CComVariant number;
      if (FAILED(VariantChangeType(&number, &nameOrPosition, 0, VT_I4))) return DISP_E_TYPEMISMATCH;
      YREL_LOG_("Catalogue.pItem " + std::to_string(number.lVal));
      if (number.lVal < 0 || number.lVal >= static_cast<LONG>(Entries().size())) return S_OK;
      id = Entries()[number.lVal].id;
    }
    *item = Entry(id);
    return S_OK;
  }
  STDMETHOD(bAddObjective)(BSTR id, SHORT* added) override {
    YREL_LOG_("Catalogue.bAddObjective");
    *added = 0;
    const std::string number = Narrow(id);
    if (FindId(number)) return S_OK;
    Devices::CatalogueEntry entry;
    entry.id = number;
    Entries().push_back(entry);
    *added = 1;
    return S_OK;
  }
  STDMETHOD(bDeleteObjective)(BSTR id, SHORT* deleted) override {
    YREL_LOG_("Catalogue.bDeleteObjective");
    *deleted = 0;
    const std::string number = Narrow(id);
    for (auto it = Entries().begin(); it != Entries().end(); ++it) {
      if (it->id != number) continue;
      Entries().erase(it);
      *deleted = 1;
      break;
    }
    return S_OK;
  }

  // A new entry object (owned by the store).
  IDispatch* Entry(const std::string& id) {
    FakeCatalogue& entry = store_.entries.emplace_back(store_, id);
    return static_cast<IDispatch*>(&entry);
  }

 private:
  std::vector<Devices::CatalogueEntry>& Entries() { return store_.devices.catalogue; }
  std::string Prefix() const { return id_.empty() ? "Catalogue." : "Catalogue[" + id_ + "]."; }
  Devices::CatalogueEntry* FindId(const std::string& id) {
    for (Devices::CatalogueEntry& entry : Entries())
      if (entry.id == id) return &entry;
    return nullptr;
  }
  Devices::CatalogueEntry* Find() { return id_.empty() ? nullptr : FindId(id_); }
  HRESULT GetText(const char* member, std::string Devices::CatalogueEntry::*field, BSTR* value) {
    YREL_LOG_(Prefix() + member);
    Devices::CatalogueEntry* entry = Find();
    if (!entry) return E_NOTIMPL;
    *value = Wide(entry->*field);
    return S_OK;
  }
  HRESULT PutText(const char* member, std::string Devices::CatalogueEntry::*field, BSTR value) {
    YREL_LOG_(Prefix() + member);
    Devices::CatalogueEntry* entry = Find();
    if (!entry) return E_NOTIMPL;
    entry->*field = Narrow(value);
    return S_OK;
  }
  Store& store_;
  std::string id_;
};

// The revolver collection (collection true) or the revolver "OBJREV".
class FakeRevolver final : public RevolverStubs {
 public:
  FakeRevolver(Store& store, bool collection) : RevolverStubs(store.server), store_(store), collection_(collection) {}

  STDMETHOD(bExists)(BSTR name, SHORT* exists) override {
    YREL_LOG_("bExists " + Narrow(name));
    *exists = Bool(R().present && Narrow(name) == R().name);
    return S_OK;
  }
  STDMETHOD(pItem)(VARIANT nameOrPosition, IDispatch** item) override {
    *item = nullptr;
    const std::string name = nameOrPosition.vt == VT_BSTR ? Narrow(nameOrPosition.bstrVal) : std::string();
    YREL_LOG_("pItem " + name);
    if (!R().present || !R().delivered || name != R().name) return S_OK;
    *item = static_cast<IDispatch*>(device_);
    device_->AddRef();
    return S_OK;
  }
  STDMETHOD(lCount)(LONG* count) override {
    YREL_LOG_(Prefix() + "lCount");
    *count = collection_ ? Bool(R().present) : static_cast<LONG>(R().positions.size());
    return S_OK;
  }
  STDMETHOD(lPositionCount)(LONG* count) override {
    YREL_LOG_(Prefix() + "lPositionCount");
    *count = static_cast<LONG>(R().positions.size());
    return S_OK;
  }
  STDMETHOD(lKind)(LONG* kind) override {
    YREL_LOG_(Prefix() + "lKind");
    *kind = R().kind;
    return S_OK;
  }
  STDMETHOD(bReboot)(SHORT* result) override {
    YREL_LOG_(Prefix() + "bReboot");
    ++R().reboots;
    *result = 1;
    return S_OK;
  }
  STDMETHOD(pObjectiveByPosition)(LONG position, IDispatch** objective) override {
    *objective = nullptr;
    YREL_LOG_(Prefix() + "pObjectiveByPosition");
    *objective = ObjectiveAt(position);
    return S_OK;
  }
  STDMETHOD(pCurrentObjective)(IDispatch** objective) override {
    *objective = nullptr;
    YREL_LOG_(Prefix() + "pCurrentObjective");
    *objective = ObjectiveAt(R().current);
    return S_OK;
  }
  STDMETHOD(bSetByPosition)(LONG position, SHORT* moved) override {
    YREL_LOG_(Prefix() + "bSetByPosition");
    *moved = 0;
    if (!R().movesAnswerTrue || position < 1 || position > static_cast<LONG>(R().positions.size())) return S_OK;
    R().current = position;
    store_.devices.QueuePropertyEvent(0, R().name, 1, CComVariant(position));
    *moved = 1;
    return S_OK;
  }
  STDMETHOD(bGetFocusStepsByPosition)(LONG position, LONG* value, SHORT* result) override {
    YREL_LOG_(Prefix() + "bGetFocusStepsByPosition");
    *result = 0;
    if (!value || !R().focusStepsAnswer || !InRange(R().focusSteps, position)) return S_OK;
    *value = R().focusSteps[position - 1];
    *result = 1;
    return S_OK;
  }
  STDMETHOD(bSetFocusStepsByPosition)(LONG position, LONG value, SHORT* result) override {
    YREL_LOG_(Prefix() + "bSetFocusStepsByPosition");
    *result = 0;
    if (!R().focusWritesAnswer || !InRange(R().focusSteps, position)) return S_OK;
    R().focusSteps[position - 1] = value;
    *result = 1;
    return S_OK;
  }
  STDMETHOD(bSetParfocalCorrByPosition)(LONG position, LONG value, SHORT* result) override {
    YREL_LOG_(Prefix() + "bSetParfocalCorrByPosition");
    *result = 0;
    if (!InRange(R().parfocalOffsets, position)) return S_OK;
    R().parfocalOffsets[position - 1] = value;
    *result = 1;
    return S_OK;
  }
  STDMETHOD(bSetParfocalActivation)(SHORT enable, SHORT* result) override {
    YREL_LOG_(Prefix() + "bSetParfocalActivation");
    *result = Bool(R().parfocalAnswer);
    if (R().parfocalAnswer) R().parfocal = enable;
    return S_OK;
  }
  STDMETHOD(bGetParfocalActivation)(SHORT* enable, SHORT* result) override {
    YREL_LOG_(Prefix() + "bGetParfocalActivation");
    *result = Bool(enable && R().parfocalAnswer);
    if (*result) *enable = R().parfocal;
    return S_OK;
  }
  STDMETHOD(GetFocusStepRange)(LONG* minimum, LONG* maximum) override {
    YREL_LOG_(Prefix() + "GetFocusStepRange");
    if (minimum && maximum) {
      *minimum = R().focusMin;
      *maximum = R().focusMax;
    }
    return S_OK;
  }
  STDMETHOD(lGetSoldObjectivesCount)(LONG* count) override {
    YREL_LOG_(Prefix() + "lGetSoldObjectivesCount");
    *count = static_cast<LONG>(R().sold.size());
    return S_OK;
  }
  STDMETHOD(pSoldObjectiveByIndex)(LONG index, IDispatch** objective) override {
    *objective = nullptr;
    YREL_LOG_(Prefix() + "pSoldObjectiveByIndex");
    if (index < 0 || index >= static_cast<LONG>(R().sold.size())) return S_OK;
    *objective = static_cast<IDispatch*>(&store_.sold.emplace_back(store_.server, R(), R().sold[index].id));
    return S_OK;
  }
  STDMETHOD(bAddSoldObjectiveByPotentialID)(BSTR id, SHORT* added) override {
    YREL_LOG_(Prefix() + "bAddSoldObjectiveByPotentialID");
    *added = 0;
    const std::string number = Narrow(id);
    for (const Devices::CatalogueEntry& entry : store_.devices.catalogue) {
      if (entry.id != number) continue;
      R().sold.push_back({entry.summary, entry.id});
      *added = 1;
      break;
    }
    return S_OK;
  }
  STDMETHOD(bDelSoldObjectiveByPotentialID)(BSTR id, SHORT* deleted) override {
    YREL_LOG_(Prefix() + "bDelSoldObjectiveByPotentialID");
    *deleted = 0;
    const std::string number = Narrow(id);
    for (auto it = R().sold.begin(); it != R().sold.end(); ++it) {
      if (it->id != number) continue;
      R().sold.erase(it);
      *deleted = 1;
      break;
    }
    return S_OK;
  }

  FakeRevolver* device_ = nullptr;

 private:
  Devices::Revolver& R() { return store_.devices.revolver; }
  std::string Prefix() const { return collection_ ? "ObjectiveRevolvers." : store_.devices.revolver.name + "."; }
  static bool InRange(const std::vector<LONG>& values, LONG position) {
    return position >= 1 && position <= static_cast<LONG>(values.size());
  }
  IDispatch* ObjectiveAt(LONG position) {
    if (position < 1 || position > static_cast<LONG>(R().positions.size())) return nullptr;
    if (!R().positions[position - 1].delivered) return nullptr;
    return static_cast<IDispatch*>(&store_.objectives.emplace_back(store_.server, R(), position - 1));
  }
  Store& store_;
  bool collection_;
};

class FakeInterfaces final : public InterfacesStubs {
 public:
  FakeInterfaces(FakeHardwareServer& server, Devices& devices) : InterfacesStubs(server), devices_(devices) {}
  STDMETHOD(SuspendUpdate)() override {
    YREL_LOG_("Interfaces.SuspendUpdate");
    ++devices_.suspends;
    return S_OK;
  }
  STDMETHOD(ResumeUpdate)() override {
    YREL_LOG_("Interfaces.ResumeUpdate");
    ++devices_.resumes;
    return S_OK;
  }

 private:
  Devices& devices_;
};

#undef YREL_LOG_

}  // namespace

struct FakeStandDevices::ObjectiveObjects {
  ObjectiveObjects(FakeHardwareServer& server, FakeStandDevices& devices)
      : store{server, devices, {}, {}, {}},
        revolvers(store, true),
        revolver(store, false),
        catalogue(store, std::string()),
        interfaces(server, devices) {
    revolvers.device_ = &revolver;
    revolver.device_ = &revolver;
  }
  Store store;
  FakeRevolver revolvers;
  FakeRevolver revolver;
  FakeCatalogue catalogue;
  FakeInterfaces interfaces;
};

FakeStandDevices::ObjectiveObjects* MakeObjectiveObjects(FakeHardwareServer& server, FakeStandDevices& devices) {
  return new FakeStandDevices::ObjectiveObjects(server, devices);
}

void FakeStandDevices::ObjectiveObjectsDeleter::operator()(ObjectiveObjects* objects) const { delete objects; }

IDispatch* FakeStandDevices::ObjectiveRevolvers() { return static_cast<IObjRev*>(&objectiveObjects_->revolvers); }
IDispatch* FakeStandDevices::PotentialObjectives() {
  return static_cast<IPotentialObjOle*>(&objectiveObjects_->catalogue);
}
IDispatch* FakeStandDevices::Interfaces() { return static_cast<IInterfaces*>(&objectiveObjects_->interfaces); }

void FakeStandDevices::AddStandardRevolver() {
  revolver.present = true;
  revolver.kind = 2;
  revolver.positions = {{"Plan-Neofluar 10x/0.3", "440330", true, true, 0x00FFFF},
                        {"Plan-Apochromat 20x/0.8", "440640", true, true, 0x00FF00},
                        {"C-Apochromat 40x/1.2 W", "441757", true, false, 0},
                        {"Plan-Apochromat 63x/1.4 Oil", "440762", true, true, 0xFF0000},
                        {"Achroplan 5x/0.12", "440020", true, true, 0xFFFFFF},
                        {"Empty Position", "000000", true, false, 0}};
  revolver.current = 2;
  revolver.focusSteps = {10, 20, 30, 40, 50, 60};
  revolver.parfocalOffsets = {0, 0, 0, 0, 0, 0};
  revolver.focusMin = 1;
  revolver.focusMax = 100;
  revolver.sold.clear();
  catalogue.clear();
  for (const Objective& objective : revolver.positions) {
    if (objective.name != "Empty Position") revolver.sold.push_back({objective.name, objective.id});
    CatalogueEntry entry;
    entry.id = objective.id;
    entry.summary = objective.name;
    entry.producer = "Maker";
    catalogue.push_back(entry);
  }
}

}  // namespace yrel::hardware::testing
