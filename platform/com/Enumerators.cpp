/*
 * Turns a list of connections, connection points or formats into a COM enumerator, all three built
 * from the SnapshotEnum template. A traits struct tells the template how to duplicate an item and
 * how to give one up. For interface items that means AddRef and Release, so their pointers must
 * not be null.
 */
#include "platform/com/Enumerators.h"

#include "platform/com/DataObject.h"
#include "platform/com/SnapshotEnum.h"

namespace yrel::com {
namespace {

struct ConnectionTraits {
  static CONNECTDATA Copy(const CONNECTDATA& item) {
    item.pUnk->AddRef();
    return item;
  }
  static void Free(CONNECTDATA& item) { item.pUnk->Release(); }
};

struct PointTraits {
  static IConnectionPoint* Copy(IConnectionPoint* item) {
    item->AddRef();
    return item;
  }
  static void Free(IConnectionPoint* item) { item->Release(); }
};

}  // namespace

HRESULT CreateConnectionEnum(std::vector<CONNECTDATA> items, IEnumConnections** out) {
  // Made before out is checked, because the references in items already belong to this call: on
  // E_POINTER, releasing the enumerator gives them up too.
  auto* made = new SnapshotEnum<IEnumConnections, CONNECTDATA, ConnectionTraits>(std::move(items));
  if (!out) {
    made->Release();
    return E_POINTER;
  }
  *out = made;
  return S_OK;
}

HRESULT CreateConnectionPointEnum(std::vector<IConnectionPoint*> items, IEnumConnectionPoints** out) {
  auto* made = new SnapshotEnum<IEnumConnectionPoints, IConnectionPoint*, PointTraits>(std::move(items));
  if (!out) {
    made->Release();
    return E_POINTER;
  }
  *out = made;
  return S_OK;
}

}  // namespace yrel::com

namespace yrel::com {
namespace {
struct FormatTraits {
  // A plain structure copy: a ptd pointer in it still refers to the source's device block.
  static FORMATETC Copy(const FORMATETC& item) { return item; }
  static void Free(FORMATETC&) {}
};
}  // namespace

HRESULT CreateFormatEtcEnum(const FORMATETC* formats, ULONG count, IEnumFORMATETC** out) {
  // No references are taken over here, so checking comes first; count 0 with null formats gives an
  // empty enumerator.
  if (!out || (count && !formats)) return E_POINTER;
  *out = new SnapshotEnum<IEnumFORMATETC, FORMATETC, FormatTraits>(std::vector<FORMATETC>(formats, formats + count));
  return S_OK;
}
}  // namespace yrel::com
