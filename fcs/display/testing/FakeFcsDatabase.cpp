/*
 * Builds fake measure parameters, beam paths and sample carriers, and serves a method database
 * from three lists of them. Each list has a current record: the move, add and remove handlers
 * shift it, the name and object handlers read it. Parameters own one beam path and one carrier
 * under hidden DISPIDs; copying fills those two with values and keeps the objects themselves, so
 * pointers to them stay good. Clients receive the stored objects, not copies, so writing to one
 * changes the record. Handlers hold plain pointers to their object and list, which must therefore
 * outlive them.
 */
#include "fcs/display/testing/FakeFcsDatabase.h"

#include <cstring>

#include "interfaces/fcsdisplay/IFcsBeamPath.h"
#include "interfaces/fcsdisplay/IFcsMeasureParameters.h"
#include "interfaces/fcsdisplay/IFcsMethodDatabase.h"
#include "interfaces/fcsdisplay/IFcsSampleCarrier.h"
#include "platform/com/Bstr.h"
#include "platform/com/ByteArrayVariant.h"
#include "platform/com/SafeArray.h"

namespace yrel::fcs::testing {

namespace {

using Arguments = std::vector<CComVariant>;
using yrel::com::DispatchTableOf;

constexpr DISPID kName = 1;                            // beam path, carrier
constexpr DISPID kRows = 4, kColumns = 5, kDistribution = 12;  // carrier
constexpr DISPID kMethodName = 1, kMethodCategory = 3, kMethodUser = 5;
constexpr DISPID kBeamPath = 75, kSampleCarrier = 76, kCopy = 77, kSetBeamPath = 78, kSetSampleCarrier = 79;
// A distribution of the chambers, kept apart from the carrier's values.
constexpr DISPID kChamberFlags = -1000;

// A null result means the caller does not want the answer; the handlers do their work all the
// same.
HRESULT AnswerShort(VARIANT* result, bool value) {
  if (result) result->vt = VT_I2, result->iVal = value ? -1 : 0;
  return S_OK;
}

// The new string belongs to the result, and whoever clears that variant frees it.
HRESULT AnswerText(VARIANT* result, const std::string& text) {
  if (result) result->vt = VT_BSTR, result->bstrVal = yrel::com::BstrFromUtf8(text.c_str());
  return S_OK;
}

HRESULT AnswerObject(VARIANT* result, IDispatch* object) {
  if (!result) return S_OK;
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
  if (object) object->AddRef();
  return S_OK;
}

// Named apart from the controller stand-in's Text: the two share a unity batch.
std::string TextOf(const CComVariant& value) {
  return value.vt == VT_BSTR ? yrel::com::BstrToUtf8(value.bstrVal) : std::string();
}

// Converts whatever automation can convert, so the text "3" counts as 3. What cannot be converted
// counts as 0, and so does an empty value: a carrier without rows or columns has no chambers.
LONG Number(const CComVariant& value) {
  CComVariant number;
  return SUCCEEDED(VariantChangeType(&number, &value, 0, VT_I4)) ? number.lVal : 0;
}

// The objects a parameters' fake owns, under DISPIDs a client never calls.
constexpr DISPID kOwnBeamPath = -1001, kOwnCarrier = -1002;

// The pointer returned is borrowed. The local variant drops its reference on return, and the
// object lives on through the one the parameters hold.
FakeFcsObject* Owned(FakeFcsObject* parameters, DISPID which) {
  const CComVariant held = parameters ? parameters->Get(which) : CComVariant();
  return held.vt == VT_DISPATCH ? FakeFcsObject::Of(held.pdispVal) : nullptr;
}

// The chamber flags as a 32-bit value per chamber, rows x columns of them.
std::vector<BYTE> Distribution(FakeFcsObject* carrier) {
  // A carrier of 2 rows and 3 columns gives 6 chambers and 24 bytes. The lowest byte comes first:
  // with only chamber 1 set, byte 4 is 1 and the others are 0.
  const LONG chambers = Number(carrier->Get(kRows)) * Number(carrier->Get(kColumns));
  std::vector<BYTE> bytes;
  for (LONG i = 0; i < chambers; ++i)
    bytes.insert(bytes.end(), {static_cast<BYTE>(Number(carrier->Get(kChamberFlags, i)) ? 1 : 0), 0, 0, 0});
  return bytes;
}

}  // namespace

CComPtr<FakeFcsObject> MakeFakeBeamPath() {
  CComPtr<FakeFcsObject> path;
  // Attach takes the pointer over without adding a reference, so the count from Create is the one
  // the CComPtr releases.
  path.Attach(FakeFcsObject::Create(DispatchTableOf<IFcsBeamPath>::Get()));
  return path;
}

CComPtr<FakeFcsObject> MakeFakeSampleCarrier() {
  CComPtr<FakeFcsObject> carrier;
  carrier.Attach(FakeFcsObject::Create(DispatchTableOf<IFcsSampleCarrier>::Get()));
  // A plain pointer on purpose of lifetime: a counted one inside the carrier's own handlers would
  // keep the carrier alive for ever.
  FakeFcsObject* self = carrier;
  self->On(kDistribution, [self](const Arguments&, VARIANT* result) -> HRESULT {
    const std::vector<BYTE> bytes = Distribution(self);
    // With no chambers the result is left as it came, and the call still succeeds.
    if (bytes.empty() || !result) return S_OK;
    return MakeByteArrayVariant(result, bytes.data(), static_cast<ULONG>(bytes.size())) ? S_OK : E_OUTOFMEMORY;
  });
  // Whole 32-bit values of a one-dimensional byte array from 0, at most one
  // per chamber; anything else changes nothing.
  self->OnPut(kDistribution, [self](const Arguments& arguments, VARIANT*) -> HRESULT {
    // The value being put is the last argument, so the list must not be empty here.
    const VARIANT& value = arguments.back();
    if (value.vt != (VT_ARRAY | VT_UI1) || !value.parray || SafeArrayGetDim(value.parray) != 1) return S_OK;
    // The starting values cover a failed query: a lower bound left at -1 is turned away below, and
    // an upper bound left at -1 means no bytes.
    LONG lower = -1, upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    if (lower != 0) return S_OK;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(value.parray, &data))) return S_OK;
    const BYTE* bytes = static_cast<const BYTE*>(data);
    const LONG chambers = Number(self->Get(kRows)) * Number(self->Get(kColumns));
    // The upper bound is the last index, so upper + 1 is the number of bytes. Ten bytes for 6
    // chambers set chambers 0 and 1, as a third value would need 12; the leftover two bytes are
    // ignored and chambers 2 to 5 keep their flags.
    for (LONG i = 0; i < chambers && (i + 1) * 4 <= upper + 1; ++i) {
      LONG flag = 0;
      // Copied rather than read through a LONG pointer, as byte data need not be aligned for one.
      // Any non-zero value is stored as 1.
      std::memcpy(&flag, bytes + i * 4, 4);
      self->Set(kChamberFlags, CComVariant(flag != 0 ? 1L : 0L), i);
    }
    // Pairs with SafeArrayAccessData, which locks the array; a return added between the two would
    // leave it locked.
    SafeArrayUnaccessData(value.parray);
    return S_OK;
  });
  return carrier;
}

FakeFcsObject* FakeBeamPathOf(FakeFcsObject* parameters) { return Owned(parameters, kOwnBeamPath); }
FakeFcsObject* FakeSampleCarrierOf(FakeFcsObject* parameters) { return Owned(parameters, kOwnCarrier); }

// Makes the target equal in values while it keeps its own beam path and carrier. A null argument
// or a copy onto itself changes nothing.
void CopyFakeMeasureParameters(FakeFcsObject* target, FakeFcsObject* source) {
  if (!target || !source || target == source) return;
  FakeFcsObject* path = FakeBeamPathOf(target);
  FakeFcsObject* carrier = FakeSampleCarrierOf(target);
  // Read before the copy and set again after it, so the target ends with its own two objects
  // whatever the copy brought. Otherwise both parameters could share one beam path, and an edit to
  // one would show in the other. The variants also hold references that keep the objects alive in
  // between.
  const CComVariant ownPath = target->Get(kOwnBeamPath), ownCarrier = target->Get(kOwnCarrier);
  target->CopyValuesFrom(*source);
  target->Set(kOwnBeamPath, ownPath);
  target->Set(kOwnCarrier, ownCarrier);
  if (path && FakeBeamPathOf(source)) path->CopyValuesFrom(*FakeBeamPathOf(source));
  if (carrier && FakeSampleCarrierOf(source)) carrier->CopyValuesFrom(*FakeSampleCarrierOf(source));
}

CComPtr<FakeFcsObject> MakeFakeMeasureParameters() {
  CComPtr<FakeFcsObject> parameters;
  parameters.Attach(FakeFcsObject::Create(DispatchTableOf<IFcsMeasureParameters>::Get()));
  FakeFcsObject* self = parameters;
  CComPtr<FakeFcsObject> path = MakeFakeBeamPath(), carrier = MakeFakeSampleCarrier();
  // The variant adds its own reference, so the beam path and the carrier outlive the local
  // pointers of this function.
  self->Set(kOwnBeamPath, CComVariant(static_cast<IDispatch*>(path.p)));
  self->Set(kOwnCarrier, CComVariant(static_cast<IDispatch*>(carrier.p)));
  // The caller gets the parameters' own beam path with a reference added, so its puts act on these
  // parameters directly.
  self->On(kBeamPath, [self](const Arguments&, VARIANT* result) { return AnswerObject(result, FakeBeamPathOf(self)); });
  self->On(kSampleCarrier,
           [self](const Arguments&, VARIANT* result) { return AnswerObject(result, FakeSampleCarrierOf(self)); });
  self->On(kCopy, [self](const Arguments& arguments, VARIANT* result) {
    // Only one of these fakes can be a source. Anything else answers 0 and leaves the parameters
    // alone.
    FakeFcsObject* source = arguments.empty() || arguments[0].vt != VT_DISPATCH
                                ? nullptr
                                : FakeFcsObject::Of(arguments[0].pdispVal);
    CopyFakeMeasureParameters(self, source);
    return AnswerShort(result, source != nullptr);
  });
  // A copy of the given object, or none for a null one.
  auto copyInto = [](FakeFcsObject* own) {
    // The plain pointer is good as long as the parameters live, since they hold both this handler
    // and the object it fills.
    return [own](const Arguments& arguments, VARIANT* result) {
      IDispatch* given = arguments.empty() || arguments[0].vt != VT_DISPATCH ? nullptr : arguments[0].pdispVal;
      // A missing argument, or one that is no fake object, also clears the values; the answer is
      // -1 in either case.
      if (FakeFcsObject* source = FakeFcsObject::Of(given)) own->CopyValuesFrom(*source);
      else own->ClearValues();
      return AnswerShort(result, true);
    };
  };
  self->On(kSetBeamPath, copyInto(path));
  self->On(kSetSampleCarrier, copyInto(carrier));
  return parameters;
}

// ---- the database ----

FakeFcsMethodDatabase::FakeFcsMethodDatabase() {
  m_object.Attach(FakeFcsObject::Create(DispatchTableOf<IFcsMethodDatabase>::Get()));
  // The numbers follow Serve's parameter order: move by index, move by name, the silent move,
  // count, name, add, remove, object. Method 4 is thus the count and 13 the current object.
  Serve(m_methods, 1, 2, 3, 4, 5, 11, 12, 13, &MakeFakeMeasureParameters);
  Serve(m_carriers, 14, 15, 16, 17, 18, 19, 20, 21, &MakeFakeSampleCarrier);
  Serve(m_beamPaths, 22, 23, 24, 25, 26, 27, 28, 31, &MakeFakeBeamPath);
  FakeFcsObject* self = m_object;
  // Builds a handler that reads one text field of the current method, or answers an empty text
  // when there is none.
  auto ofMethod = [this](DISPID field) {
    return [this, field](const Arguments&, VARIANT* result) {
      FakeFcsObject* method = m_methods.Current();
      return AnswerText(result, method ? TextOf(method->Get(field)) : std::string());
    };
  };
  self->On(6, ofMethod(kMethodCategory));
  self->On(8, ofMethod(kMethodUser));
  self->On(10, [this](const Arguments&, VARIANT* result) {
    FakeFcsObject* method = m_methods.Current();
    return AnswerText(result, method ? NameOf(FakeBeamPathOf(method)) : std::string());
  });
  // A beam path a stored method uses is not deleted.
  self->On(28, [this](const Arguments&, VARIANT* result) {
    FakeFcsObject* path = m_beamPaths.Current();
    if (!path || InUse(path)) return AnswerShort(result, false);
    m_beamPaths.records.erase(m_beamPaths.records.begin() + m_beamPaths.current);
    m_beamPaths.current = m_beamPaths.records.empty() ? -1 : 0;
    return AnswerShort(result, true);
  });
  self->On(29, [this](const Arguments&, VARIANT* result) {
    return AnswerShort(result, m_beamPaths.Current() && InUse(m_beamPaths.Current()));
  });
}

std::string FakeFcsMethodDatabase::NameOf(FakeFcsObject* record) {
  if (!record) return std::string();
  return TextOf(record->Get(kName));  // MethodName shares the DISPID
}

// Compares names exactly, case included. Of several records with one name the first is found; -1
// means none.
int FakeFcsMethodDatabase::Find(const List& list, const std::string& name) {
  for (size_t i = 0; i < list.records.size(); ++i)
    if (NameOf(list.records[i]) == name) return static_cast<int>(i);
  return -1;
}

// Goes by name and not by object, because each method holds a beam path of its own, filled with
// values from elsewhere.
bool FakeFcsMethodDatabase::InUse(FakeFcsObject* beamPath) const {
  for (const auto& method : m_methods.records)
    if (NameOf(FakeBeamPathOf(method)) == NameOf(beamPath)) return true;
  return false;
}

// Hangs the same eight handlers on the database object for one list. They keep the list's address,
// and the list is a member, so the database must stay where it was constructed.
void FakeFcsMethodDatabase::Serve(List& list, DISPID moveIndex, DISPID move, DISPID moveSilent, DISPID count,
                                  DISPID name, DISPID add, DISPID remove, DISPID object,
                                  CComPtr<FakeFcsObject> (*make)()) {
  FakeFcsObject* self = m_object;
  List* rows = &list;
  self->On(moveIndex, [rows](const Arguments& arguments, VARIANT* result) {
    // With 3 records, 0 to 2 are accepted. A missing or out-of-range index answers 0 and leaves
    // the current record as it was.
    const LONG index = arguments.empty() ? -1 : Number(arguments[0]);
    if (index < 0 || index >= static_cast<LONG>(rows->records.size())) return AnswerShort(result, false);
    rows->current = index;
    return AnswerShort(result, true);
  });
  auto byName = [rows](const Arguments& arguments, VARIANT* result) {
    const int found = Find(*rows, arguments.empty() ? std::string() : TextOf(arguments[0]));
    if (found < 0) return AnswerShort(result, false);
    rows->current = found;
    return AnswerShort(result, true);
  };
  self->On(move, byName);
  self->On(moveSilent, byName);
  self->On(count, [rows](const Arguments&, VARIANT* result) {
    if (result) result->vt = VT_I4, result->lVal = static_cast<LONG>(rows->records.size());
    return S_OK;
  });
  self->On(name, [rows](const Arguments&, VARIANT* result) { return AnswerText(result, NameOf(rows->Current())); });
  // The new record becomes the current one and has no name yet; the client fetches it through the
  // object handler and fills it in.
  self->On(add, [rows, make](const Arguments&, VARIANT* result) {
    rows->records.push_back(make());
    rows->current = static_cast<int>(rows->records.size()) - 1;
    return AnswerShort(result, true);
  });
  self->On(remove, [rows](const Arguments&, VARIANT* result) {
    if (!rows->Current()) return AnswerShort(result, false);
    // Drops the list's reference only, so an object a client still holds lives on outside the
    // database. The first record then becomes current, not a neighbour: removing C from A, B, C
    // leaves A current.
    rows->records.erase(rows->records.begin() + rows->current);
    rows->current = rows->records.empty() ? -1 : 0;
    return AnswerShort(result, true);
  });
  self->On(object, [rows](const Arguments&, VARIANT* result) { return AnswerObject(result, rows->Current()); });
}

// For setting up a test: unlike the add handler it leaves the current record alone, and it does
// not look for an equal name. The pointer returned belongs to the list.
FakeFcsObject* FakeFcsMethodDatabase::AddMethod(const std::string& name) {
  m_methods.records.push_back(MakeFakeMeasureParameters());
  m_methods.records.back()->Set(kMethodName, CComVariant(name.c_str()));
  return m_methods.records.back();
}

FakeFcsObject* FakeFcsMethodDatabase::AddBeamPath(const std::string& name) {
  m_beamPaths.records.push_back(MakeFakeBeamPath());
  m_beamPaths.records.back()->Set(kName, CComVariant(name.c_str()));
  return m_beamPaths.records.back();
}

// Rows and columns fix how many chambers the distribution has, so they are set before any flags
// are written.
FakeFcsObject* FakeFcsMethodDatabase::AddSampleCarrier(const std::string& name, LONG rows, LONG columns) {
  m_carriers.records.push_back(MakeFakeSampleCarrier());
  FakeFcsObject* carrier = m_carriers.records.back();
  carrier->Set(kName, CComVariant(name.c_str()));
  carrier->Set(kRows, CComVariant(rows));
  carrier->Set(kColumns, CComVariant(columns));
  return carrier;
}

// A method of the same name is overwritten in place, so pointers to it stay good and see the new
// values; otherwise one is appended. The current record does not move. Later changes to the
// parameters do not reach the stored method, as values were copied.
bool FakeFcsMethodDatabase::StoreMethod(FakeFcsObject* parameters) {
  if (refuseStore || !parameters) return false;
  const std::string name = TextOf(parameters->Get(kMethodName));
  const int found = Find(m_methods, name);
  FakeFcsObject* method = found >= 0 ? m_methods.records[found].p : AddMethod(name);
  CopyFakeMeasureParameters(method, parameters);
  return true;
}

}  // namespace yrel::fcs::testing
