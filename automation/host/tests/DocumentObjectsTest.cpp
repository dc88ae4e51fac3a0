// The recording document and vector overlay objects on the data server's
// image documents, driven by DISPID as a macro drives them: their defaults
// while unattached, null pointers, the members forwarded to a document and
// its overlay, copies of sub-regions between documents by their ids, and a
// plane read by the vector mathematics server.
#include "automation/host/tests/DataFixture.h"

#include <chrono>
#include <thread>
#include <vector>

#include "automation/core/KqvHandle.h"
#include "automation/data/CoDarvoRecordingDoc.h"
#include "automation/data/CoDarvoVectorOverlay.h"
#include "automation/testing/DocumentConformance.h"
#include "automation/testing/FakeRecordingDocument.h"
#include "interfaces/automation/IDarvoMruList.h"
#include "interfaces/automation/IDarvoRecordingDoc.h"
#include "interfaces/automation/IDarvoVectorOverlay.h"
#include "platform/com/SafeArray.h"

namespace document_objects {

using namespace kqv::testing;

namespace doc {
// The tests call the document and overlay objects through IDispatch by member number, with
// arguments listed last first, and use typed interfaces where null pointers or raw arrays must be
// passed. The fixture takes the root object from the entry object, and new image documents come
// from that root. Pixel data goes in through Store and comes back through Fetch, so a test can
// compare whole blocks of bytes. Where forwarding matters, the data server's own overlay is asked
// too, or a counting object is put in front of it. Copies between documents run in the background,
// so their results have to be waited for while messages are pumped.
enum : DISPID { kVoxelSizeX = 1, kOriginZ = 6, kColorPalette = 7, kMono = 8, kRecording = 9, kTitle = 10,
                kCloseAllWindows = 11, kGetCurrentDisplayMode = 16, kGetFrameWindowHandle = 19, kGetDimensionX = 23,
                kGetDimensionY = 24, kGetDimensionZ = 25, kGetDimensionTime = 26, kGetDimensionChannels = 27,
                kSetTitle = 36, kGetNumberEvents = 38, kGetEventTime = 39, kAddEvent = 42, kSaveToDatabase = 46,
                kVectorOverlay = 47, kCopySubregion = 48, kIsValid = 53, kChannelName = 58, kTimeStamp = 59,
                kGetSubregion = 60, kSetRegion = 61, kGetRecordingDoc = 62 };
}
namespace overlay {
// Numbers have a meaning per object: 1 is the drawing mode here but the element count on the
// server's own overlay, so an id must go with the right object. The members starting with kElement
// take an element index as argument.
enum : DISPID { kDrawingMode = 1, kOverlayEnabled = 2, kLineWidth = 3, kColor = 4, kFontName = 5, kFontSize = 6,
                kMeasureMode = 7, kGetNumberDrawingElements = 8, kGetIndexOfCurrentDrawingElement = 9,
                kSetCurrentDrawingElement = 10, kRemoveAllDrawingElements = 11, kAddTextDrawingElement = 13,
                kAddDrawingElement = 14, kAddSimpleDrawingElement = 15, kGetKnot = 16, kGetDrawingElemetType = 17,
                kRemoveDrawingElement = 18, kMoveDrawingElement = 19, kMakeRoiMask = 20, kElementEnabled = 22,
                kElementLineWidth = 23, kElementColor = 24, kElementFontName = 25, kElementFontSize = 26 };
}
// The data server's own overlay member.
constexpr DISPID kServerNumberDrawingElements = 1;
// Asked of the root object, not of a document.
constexpr DISPID kRootMakeNewImageDocument = 95;

// Makes a VT_I4 variant, which keeps the long argument lists readable.
CComVariant L(LONG v) { return CComVariant(v); }

// A method's answer by DISPID, arguments last first.
CComVariant Method(IDispatch* object, DISPID id, std::vector<CComVariant> args = {}) {
  // A failed call is reported together with its member number and the test goes on with whatever
  // the variant then holds, so callers check the type before they use an object from it.
  CComVariant value;
  EXPECT_EQ(Call(object, id, DISPATCH_METHOD, args, &value), S_OK) << "method " << id;
  return value;
}

// A VT_ARRAY of 32-bit values.
CComVariant LongArray(const std::vector<LONG>& values) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size()));
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  std::copy(values.begin(), values.end(), static_cast<LONG*>(data));
  SafeArrayUnaccessData(array);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_I4;
  v.parray = array;
  CComVariant held;
  // Attach moves the raw variant in without copying the array. The array now belongs to the
  // returned object, and v must not be cleared as well.
  held.Attach(&v);
  return held;
}
// Anything but an array gives an empty vector. The length comes from the bounds, upper - lower +
// 1, so bounds 0 and 11 give 12 bytes. Elements are read as single bytes, so the array has to hold
// byte-sized values.
std::vector<BYTE> Bytes(const VARIANT& v) {
  if (!(v.vt & VT_ARRAY) || !v.parray) return {};
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(v.parray, 1, &lower);
  SafeArrayGetUBound(v.parray, 1, &upper);
  void* data = nullptr;
  SafeArrayAccessData(v.parray, &data);
  std::vector<BYTE> bytes(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + (upper - lower + 1));
  SafeArrayUnaccessData(v.parray);
  return bytes;
}

// A document that answers any id it is told to as its GetRecordingDoc.
class IdDocument final : public FakeRecordingDocumentBase {
 public:
  explicit IdDocument(LONG id) : id_(id) {}
  // Answers the identity, dispatch and document interfaces with the same pointer, which is enough
  // for the object to be passed as a copy source.
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IDarvoRecordingDoc) {
      *out = static_cast<IDarvoRecordingDoc*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are fixed, because the object lives on the test's stack and must not delete itself
  // when a caller releases it.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetRecordingDoc(LONG* id) override {
    *id = id_;
    return S_OK;
  }

 private:
  LONG id_;
};

// Holds the root object for the length of a test and provides documents and pixel access on it.
class DocumentObjects : public DataObjects {
 protected:
  void SetUp() override {
    DataObjects::SetUp();
    if (HasFatalFailure()) return;
    CComVariant root;
    ASSERT_EQ(Call(entry, 3, DISPATCH_PROPERTYGET, {}, &root), S_OK);
    // The smart pointer adds a reference of its own, since the variant releases its one at the end
    // of this function.
    kqv7 = root.pdispVal;
  }
  void TearDown() override {
    // The root's reference has to go before the base fixture takes down what stands behind it.
    kqv7.Release();
    DataObjects::TearDown();
  }
  // A new image document of the data server (8-bit, one channel, x by y), as the root hands it out.
  CComPtr<IDispatch> NewDocument(LONG x, LONG y) {
    // Read backwards, the arguments begin with width and height. The result takes its own
    // reference before the variant is cleared, and it is null when no object came back, so callers
    // assert it first.
    CComVariant made;
    EXPECT_EQ(Call(kqv7, kRootMakeNewImageDocument, DISPATCH_METHOD,
                   {CComVariant(SHORT(0)), L(1), L(1), L(1), L(1), L(y), L(x)}, &made),
              S_OK);
    EXPECT_EQ(made.vt, VT_DISPATCH);
    return made.vt == VT_DISPATCH ? CComPtr<IDispatch>(made.pdispVal) : CComPtr<IDispatch>();
  }
  // Bytes of channel 0, plane 0, frame 0 written at (x, y), w by h.
  void Store(IDispatch* document, LONG x, LONG y, LONG w, LONG h, const std::vector<BYTE>& bytes) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    void* data = nullptr;
    SafeArrayAccessData(array, &data);
    std::copy(bytes.begin(), bytes.end(), static_cast<BYTE*>(data));
    SafeArrayUnaccessData(array);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_UI1;
    v.parray = array;
    CComPtr<IDarvoRecordingDoc> typed;
    // A fatal failure inside a helper leaves the helper, not the calling test.
    ASSERT_EQ(document->QueryInterface(IID_IDarvoRecordingDoc, reinterpret_cast<void**>(&typed)), S_OK);
    EXPECT_EQ(typed->SetRegion(0, x, y, 0, 0, w, h, 1, 1, 8, &v), S_OK);  // 8 bits a sample
    // A raw VARIANT has no destructor, so the array filled above has to be freed here.
    VariantClear(&v);
  }
  std::vector<BYTE> Fetch(IDispatch* document, LONG x, LONG y, LONG w, LONG h) {
    LONG bytes = 1;
    CComVariant got;
    // Read backwards: channel 0, x, y, plane 0, frame 0, four ones, then w, h, one plane, one
    // frame, and last the sample size by reference.
    EXPECT_EQ(Call(document, doc::kGetSubregion, DISPATCH_METHOD,
                   {RefI4(&bytes), L(1), L(1), L(h), L(w), L(1), L(1), L(1), L(1), L(0), L(0), L(y), L(x), L(0)},
                   &got),
              S_OK);
    return Bytes(got);
  }
  CComPtr<IDispatch> kqv7;
};

// The objects are created without a document or overlay behind them, and one table lists member,
// arguments, result code and value for each call.
TEST_F(DocumentObjects, UnattachedObjectsAnswerTheirDefaultsAndCallNothing) {
  CComObject<CoDarvoRecordingDoc>* document = nullptr;
  ASSERT_EQ(CComObject<CoDarvoRecordingDoc>::CreateInstance(&document), S_OK);
  // CreateInstance hands out an object with a reference count of zero; this pointer takes the
  // first reference and so keeps and later deletes it.
  CComPtr<IDispatch> unattachedDoc(static_cast<IDarvoRecordingDoc*>(document));
  CComObject<CoDarvoVectorOverlay>* regions = nullptr;
  ASSERT_EQ(CComObject<CoDarvoVectorOverlay>::CreateInstance(&regions), S_OK);
  CComPtr<IDispatch> unattachedOverlay(static_cast<IDarvoVectorOverlay*>(regions));
  // The defaults are not uniform, so the table spells them out: dimensions answer -1, the window
  // handle and the number of events 0, and the line width is 0 for the overlay but -1 for an
  // element. Members that return an object answer S_FALSE with a null object of type VT_DISPATCH.
  const struct Case {
    IDispatch* object;
    DISPID id;
    WORD flags;
    std::vector<CComVariant> args;
    HRESULT hr;
    CComVariant expected;
  } cases[] = {
      {unattachedDoc, doc::kGetDimensionX, DISPATCH_METHOD, {}, S_OK, L(-1)},
      {unattachedDoc, doc::kGetDimensionY, DISPATCH_METHOD, {}, S_OK, L(-1)},
      {unattachedDoc, doc::kGetDimensionZ, DISPATCH_METHOD, {}, S_OK, L(-1)},
      {unattachedDoc, doc::kGetDimensionTime, DISPATCH_METHOD, {}, S_OK, L(-1)},
      {unattachedDoc, doc::kGetDimensionChannels, DISPATCH_METHOD, {}, S_OK, L(-1)},
      {unattachedDoc, doc::kGetCurrentDisplayMode, DISPATCH_METHOD, {}, S_OK, L(-1)},
      {unattachedDoc, doc::kSaveToDatabase, DISPATCH_METHOD, {CComVariant("r"), CComVariant("d")}, S_OK, L(-1)},
      {unattachedDoc, doc::kGetFrameWindowHandle, DISPATCH_METHOD, {}, S_OK, L(0)},
      {unattachedDoc, doc::kGetNumberEvents, DISPATCH_METHOD, {}, S_OK, L(0)},
      {unattachedDoc, doc::kTitle, DISPATCH_METHOD, {}, S_OK, CComVariant("")},
      {unattachedDoc, doc::kVoxelSizeX, DISPATCH_PROPERTYGET, {}, S_OK, CComVariant(0.0)},
      {unattachedDoc, doc::kMono, DISPATCH_PROPERTYGET, {}, S_OK, CComVariant(false)},
      {unattachedDoc, doc::kIsValid, DISPATCH_METHOD, {}, S_OK, CComVariant(false)},
      {unattachedDoc, doc::kColorPalette, DISPATCH_PROPERTYGET, {}, S_OK, CComVariant()},
      {unattachedDoc, doc::kChannelName, DISPATCH_PROPERTYGET, {L(0)}, S_OK, CComVariant("")},
      {unattachedDoc, doc::kRecording, DISPATCH_METHOD, {}, S_FALSE, CComVariant(static_cast<IDispatch*>(nullptr))},
      {unattachedDoc, doc::kVectorOverlay, DISPATCH_METHOD, {}, S_FALSE,
       CComVariant(static_cast<IDispatch*>(nullptr))},
      {unattachedOverlay, overlay::kDrawingMode, DISPATCH_PROPERTYGET, {}, S_OK, L(-1)},
      {unattachedOverlay, overlay::kOverlayEnabled, DISPATCH_PROPERTYGET, {}, S_OK, CComVariant(false)},
      {unattachedOverlay, overlay::kLineWidth, DISPATCH_PROPERTYGET, {}, S_OK, L(0)},
      {unattachedOverlay, overlay::kColor, DISPATCH_PROPERTYGET, {}, S_OK, L(0)},
      {unattachedOverlay, overlay::kFontName, DISPATCH_PROPERTYGET, {}, S_OK, CComVariant("")},
      {unattachedOverlay, overlay::kFontSize, DISPATCH_PROPERTYGET, {}, S_OK, L(-1)},
      {unattachedOverlay, overlay::kMeasureMode, DISPATCH_PROPERTYGET, {}, S_OK, CComVariant(false)},
      {unattachedOverlay, overlay::kGetNumberDrawingElements, DISPATCH_METHOD, {}, S_OK, L(-1)},
      {unattachedOverlay, overlay::kGetIndexOfCurrentDrawingElement, DISPATCH_METHOD, {}, S_OK, L(-1)},
      {unattachedOverlay, overlay::kSetCurrentDrawingElement, DISPATCH_METHOD, {L(0)}, S_OK, CComVariant(false)},
      {unattachedOverlay, overlay::kGetDrawingElemetType, DISPATCH_METHOD, {L(0)}, S_OK, L(-1)},
      {unattachedOverlay, overlay::kElementLineWidth, DISPATCH_PROPERTYGET, {L(0)}, S_OK, L(-1)},
      {unattachedOverlay, overlay::kElementColor, DISPATCH_PROPERTYGET, {L(0)}, S_OK, L(-1)},
      {unattachedOverlay, overlay::kElementFontSize, DISPATCH_PROPERTYGET, {L(0)}, S_OK, L(-1)},
      {unattachedOverlay, overlay::kElementEnabled, DISPATCH_PROPERTYGET, {L(0)}, S_OK, CComVariant(false)},
      {unattachedOverlay, overlay::kRemoveAllDrawingElements, DISPATCH_METHOD, {}, S_OK, CComVariant()},
  };
  for (const Case& c : cases) {
    CComVariant got;
    EXPECT_EQ(Call(c.object, c.id, c.flags, c.args, &got), c.hr) << c.id;
    // The type is compared first, since a value check across types could hide a wrong one. For
    // VT_EMPTY there is no value left to compare.
    EXPECT_EQ(got.vt, c.expected.vt) << c.id;
    if (got.vt == c.expected.vt && got.vt != VT_EMPTY) EXPECT_TRUE(got == c.expected) << c.id;
  }
  // The mask is empty.
  LONG rect[4] = {7, 7, 7, 7};
  CComVariant mask;
  // The call succeeds although no mask can be made. Its four rectangle values are passed by
  // reference, last first like the rest.
  EXPECT_EQ(Call(unattachedOverlay, overlay::kMakeRoiMask, DISPATCH_METHOD,
                 {CComVariant(true), L(10), L(10), L(0), L(0), RefI4(&rect[3]), RefI4(&rect[2]), RefI4(&rect[1]),
                  RefI4(&rect[0])},
                 &mask),
            S_OK);
  EXPECT_EQ(mask.vt, VT_EMPTY);
}

// Typed interfaces are used here, because the null pointers have to reach the methods themselves.
TEST_F(DocumentObjects, NullPointersAreRefusedBeforeTheServerIsCalled) {
  CComPtr<IDispatch> made = NewDocument(8, 4);
  ASSERT_TRUE(made);
  CComPtr<IDarvoRecordingDoc> document;
  ASSERT_EQ(made->QueryInterface(IID_IDarvoRecordingDoc, reinterpret_cast<void**>(&document)), S_OK);
  // The two members that hand out objects answer E_INVALIDARG for a null pointer, while the others
  // tested here answer kNullOutPointer.
  EXPECT_EQ(document->Recording(nullptr), E_INVALIDARG);
  EXPECT_EQ(document->VectorOverlay(nullptr), E_INVALIDARG);
  EXPECT_EQ(document->GetDimensionX(nullptr), kNullOutPointer);
  EXPECT_EQ(document->Title(nullptr), kNullOutPointer);
  EXPECT_EQ(document->SetRegion(0, 0, 0, 0, 0, 1, 1, 1, 1, 1, nullptr), kNullOutPointer);
  VARIANT none;
  VariantInit(&none);
  EXPECT_EQ(document->GetSubregion(0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, nullptr, &none), kNullOutPointer);
  // Starts as true, so that the false read afterwards must have been written by the call.
  VARIANT_BOOL done = VARIANT_TRUE;
  // A null source document is no error but a copy not made: S_FALSE with a false result. A null
  // result pointer, below, is an error.
  EXPECT_EQ(document->CopySubregion(0, 0, 0, 0, 0, 1, 1, 1, 1, nullptr, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, &done),
            S_FALSE);
  EXPECT_EQ(done, VARIANT_FALSE);
  EXPECT_EQ(document->CopySubregion(0, 0, 0, 0, 0, 1, 1, 1, 1, made, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, nullptr),
            kNullOutPointer);
  EXPECT_EQ(document->GetRecordingDoc(nullptr), kNullOutPointer);

  // The overlay counted at the server: a refused call never reaches it.
  CComPtr<IDarvoVectorOverlay> regions;
  ASSERT_EQ(document->VectorOverlay(&regions), S_OK);
  ASSERT_TRUE(regions);
  // This pointer adds its own reference, and Detach then passes that reference to the counting
  // object, so the overlay's wrapper keeps the one it had.
  CComPtr<IDispatch> server(static_cast<CoDarvoVectorOverlay*>(regions.p)->GetWrapper().GetDispatch());
  CountingDispatch* counted = new CountingDispatch(server.Detach());
  CComPtr<IDarvoVectorOverlay> watched;
  ASSERT_EQ(CoDarvoVectorOverlay::Create(kqv, counted, &watched), S_OK);
  // Calls made while the object was created don't count; from here on, each one would come from a
  // refused call.
  counted->Clear();
  // The knots are valid, so the missing result pointer is the one reason left for a refusal.
  CComVariant x = LongArray({1, 5}), y = LongArray({1, 5});
  EXPECT_EQ(watched->AddDrawingElement(eDrawingModeLine, 2, x, y, nullptr), kNullOutPointer);
  EXPECT_EQ(watched->GetNumberDrawingElements(nullptr), kNullOutPointer);
  EXPECT_EQ(watched->get_FontName(nullptr), kNullOutPointer);
  EXPECT_EQ(counted->Calls(), 0);
  // The object has to be released before its references are counted. The counting object doesn't
  // delete itself at zero, hence the delete below.
  watched.Release();
  EXPECT_EQ(counted->refs, 0u) << "the object let its reference go";
  delete counted;
}

// Values are written and read back through the same members, so each pair shows that the setter
// and the getter reach the same place in the server's document.
TEST_F(DocumentObjects, TheDocumentsMembersReachTheDataServersDocument) {
  CComPtr<IDispatch> document = NewDocument(16, 8);
  ASSERT_TRUE(document);
  EXPECT_EQ(Method(document, doc::kGetDimensionX, {}).lVal, 16);
  EXPECT_EQ(Method(document, doc::kGetDimensionY, {}).lVal, 8);
  EXPECT_EQ(Method(document, doc::kGetDimensionChannels, {}).lVal, 1);
  EXPECT_EQ(Method(document, doc::kIsValid, {}).boolVal, VARIANT_TRUE) << "a TRUE of the server is -1";
  ASSERT_EQ(Put(document, doc::kVoxelSizeX, CComVariant(0.25)), S_OK);
  // 0.25 has an exact binary form, so the comparison needs no tolerance.
  EXPECT_EQ(Get(document, doc::kVoxelSizeX).dblVal, 0.25);
  ASSERT_EQ(Put(document, doc::kChannelName, CComVariant("Kanal µ"), {L(0)}), S_OK);
  EXPECT_EQ(Text(Get(document, doc::kChannelName, {L(0)})), "Kanal µ");
  CComVariant set;
  ASSERT_EQ(Call(document, doc::kSetTitle, DISPATCH_METHOD, {CComVariant("Zelle 1")}, &set), S_OK);
  EXPECT_EQ(set.boolVal, VARIANT_TRUE);
  EXPECT_EQ(Text(Method(document, doc::kTitle)), "Zelle 1");
  // Read backwards: time 1.5, kind 1, text "mark". The time is read back below through event index
  // 0.
  ASSERT_EQ(Call(document, doc::kAddEvent, DISPATCH_METHOD, {CComVariant("mark"), L(1), CComVariant(1.5)}, &set),
            S_OK);
  EXPECT_EQ(Method(document, doc::kGetNumberEvents).lVal, 1);
  EXPECT_EQ(Method(document, doc::kGetEventTime, {L(0)}).dblVal, 1.5);

  std::vector<BYTE> block(16 * 8);
  // The cast wraps above 255: index 86 gives 258 and is stored as 2. Neighbouring samples still
  // differ, so shifted or swapped lines are noticed.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<BYTE>(i * 3);
  Store(document, 0, 0, 16, 8, block);
  EXPECT_EQ(Fetch(document, 0, 0, 16, 8), block);

  // Its recording and overlay are new objects on the document's own.
  CComVariant recording = Method(document, doc::kRecording);
  ASSERT_EQ(recording.vt, VT_DISPATCH);
  CComPtr<IDarvoRecording> typed;
  EXPECT_EQ(recording.pdispVal->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&typed)), S_OK);
  // Both variants keep their objects alive while the pointers are compared, so an address cannot
  // have been reused and unequal pointers mean two objects.
  CComVariant a = Method(document, doc::kVectorOverlay), b = Method(document, doc::kVectorOverlay);
  ASSERT_EQ(a.vt, VT_DISPATCH);
  EXPECT_NE(a.pdispVal, b.pdispVal);
}

// The copy takes its source from the id the passed object answers with. The first half uses a real
// document, the second an object that answers with ids that name no living document.
TEST_F(DocumentObjects, ASubregionIsCopiedOnlyFromALiveDocumentNamedByItsOwnId) {
  CComPtr<IDispatch> source = NewDocument(8, 8), destination = NewDocument(8, 8);
  ASSERT_TRUE(source && destination);
  std::vector<BYTE> block(4 * 4);
  // The values 100 to 115 cannot be confused with the 7 that fills the destination.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<BYTE>(100 + i);
  Store(source, 2, 2, 4, 4, block);
  Store(destination, 0, 0, 8, 8, std::vector<BYTE>(64, 7));

  // Answers the boolean result of the copy, or 99 when the variant holds no boolean, which equals
  // neither VARIANT_TRUE nor VARIANT_FALSE. The result code goes out through hr.
  auto copy = [&](IDispatch* from, HRESULT* hr) {
    CComVariant done;
    // Destination (channel 0 at 1,1), source (channel 0 at 2,2), 4 x 4 x 1 x 1; arguments last first.
    *hr = Call(destination, doc::kCopySubregion, DISPATCH_METHOD,
               {L(1), L(1), L(4), L(4), L(1), L(1), L(1), L(1), L(0), L(0), L(2), L(2), L(0),
                CComVariant(from), L(1), L(1), L(1), L(1), L(0), L(0), L(1), L(1), L(0)},
               &done);
    return done.vt == VT_BOOL ? done.boolVal : SHORT(99);
  };
  HRESULT hr = E_FAIL;
  EXPECT_EQ(copy(source, &hr), VARIANT_TRUE);
  EXPECT_EQ(hr, S_OK);
  // The copy is the data server's background calculation.
  for (int i = 0; i < 500 && Fetch(destination, 1, 1, 4, 4) != block; ++i) {
    // Messages are pumped between the tries so that the calculation can finish. The loop ends as
    // soon as the block has arrived, and after 500 waits of 10 ms, about five seconds, at the
    // latest.
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The loop above also ends when its time is up, so the content has to be compared once more.
  EXPECT_EQ(Fetch(destination, 1, 1, 4, 4), block);
  EXPECT_EQ(Fetch(destination, 0, 0, 1, 1), std::vector<BYTE>{7}) << "outside the region nothing changed";

  // A stale id, an id of another kind and a made-up one are refused.
  LONG staleId = 0;
  {
    // The document is released at the end of this block, which leaves an id that was valid once.
    CComPtr<IDispatch> gone = NewDocument(4, 4);
    staleId = Method(gone, doc::kGetRecordingDoc).lVal;
    EXPECT_NE(staleId, 0);
  }
  struct Other {};
  // Takes an id from the same kind of handle but for an unrelated type, so a lookup that ignores
  // the type would accept it.
  CKqvHandle<Other> otherKind;
  Other other;
  const LONG foreignId = static_cast<LONG>(otherKind.Id(&other));
  // The earlier copy is overwritten, otherwise the last check could not tell its bytes from those
  // of a new copy.
  Store(destination, 0, 0, 8, 8, std::vector<BYTE>(64, 7));
  for (LONG id : {staleId, foreignId, LONG(0x7FFF1234)}) {
    // Passed as the source, this object supplies nothing but the chosen id. The call must answer
    // S_FALSE and not an error code.
    IdDocument liar(id);
    EXPECT_EQ(copy(static_cast<IDarvoRecordingDoc*>(&liar), &hr), VARIANT_FALSE) << id;
    EXPECT_EQ(hr, S_FALSE) << id;
  }
  // An accepted copy would run in the background, so messages are pumped for a while before its
  // absence is checked.
  for (int i = 0; i < 20; ++i) Pump();
  EXPECT_EQ(Fetch(destination, 1, 1, 4, 4), std::vector<BYTE>(16, 7)) << "nothing copied";
}

// Elements are added through the automation object and counted at the server's overlay as well,
// which shows that they are stored in the document and not in the object.
TEST_F(DocumentObjects, ElementsDrawnThroughTheOverlayObjectAppearInTheDocumentsOverlay) {
  CComPtr<IDispatch> document = NewDocument(32, 32);
  ASSERT_TRUE(document);
  CComVariant regions = Method(document, doc::kVectorOverlay);
  ASSERT_EQ(regions.vt, VT_DISPATCH);
  IDispatch* overlayObject = regions.pdispVal;
  CComPtr<IDispatch> server;
  {
    CComPtr<IDarvoRecordingDoc> typed;
    ASSERT_EQ(document->QueryInterface(IID_IDarvoRecordingDoc, reinterpret_cast<void**>(&typed)), S_OK);
    // FALSE leaves the document's reference where it is. The overlay it returns comes with a
    // reference of its own, which the smart pointer takes over and releases.
    CKqvProxy<IRecordingDocument> raw(static_cast<CoDarvoRecordingDoc*>(typed.p)->GetDocument(), FALSE);
    server.Attach(raw.VectorOverlay());
  }
  ASSERT_TRUE(server);
  EXPECT_EQ(Method(overlayObject, overlay::kGetNumberDrawingElements).lVal, 0);

  CComVariant added;
  // Read backwards: a rectangle from (4, 6) to (10, 12). The mask check further down relies on
  // these numbers.
  ASSERT_EQ(Call(overlayObject, overlay::kAddSimpleDrawingElement, DISPATCH_METHOD,
                 {L(12), L(10), L(6), L(4), L(eDrawingModeRectangle)}, &added),
            S_OK);
  EXPECT_EQ(added.boolVal, VARIANT_TRUE);
  // Read backwards: the type, three knots, the x values, then the y values. The knots are
  // therefore (20, 20), (25, 21) and (22, 28).
  ASSERT_EQ(Call(overlayObject, overlay::kAddDrawingElement, DISPATCH_METHOD,
                 {LongArray({20, 21, 28}), LongArray({20, 25, 22}), L(3), L(eDrawingModeClosedPolyLine)}, &added),
            S_OK);
  EXPECT_EQ(added.boolVal, VARIANT_TRUE);
  ASSERT_EQ(Call(overlayObject, overlay::kAddTextDrawingElement, DISPATCH_METHOD,
                 {CComVariant("Zelle µ"), L(2), L(1)}, &added),
            S_OK);
  EXPECT_EQ(Method(overlayObject, overlay::kGetNumberDrawingElements).lVal, 3);
  EXPECT_EQ(Method(server, kServerNumberDrawingElements).lVal, 3) << "the document's own overlay holds them";
  EXPECT_EQ(Method(overlayObject, overlay::kGetDrawingElemetType, {L(0)}).lVal, eDrawingModeRectangle);
  EXPECT_EQ(Method(overlayObject, overlay::kGetDrawingElemetType, {L(1)}).lVal, eDrawingModeClosedPolyLine);
  LONG x = -1, y = -1;
  CComVariant found;
  // Asks for knot 2 of element 1, counted from 0: the polyline's last one, (22, 28). Both
  // variables start at -1, which is no coordinate of the drawing.
  ASSERT_EQ(Call(overlayObject, overlay::kGetKnot, DISPATCH_METHOD, {RefI4(&y), RefI4(&x), L(2), L(1)}, &found),
            S_OK);
  EXPECT_EQ(found.boolVal, VARIANT_TRUE);
  EXPECT_EQ(x, 22);
  EXPECT_EQ(y, 28);

  // Element look and the overlay's own look.
  ASSERT_EQ(Put(overlayObject, overlay::kElementColor, L(0x00FF00), {L(0)}), S_OK);
  // Element 0 is the rectangle. Its colour and width are set by index, apart from the look of the
  // overlay itself further down.
  EXPECT_EQ(Get(overlayObject, overlay::kElementColor, {L(0)}).lVal, 0x00FF00);
  ASSERT_EQ(Put(overlayObject, overlay::kElementLineWidth, L(3), {L(0)}), S_OK);
  EXPECT_EQ(Get(overlayObject, overlay::kElementLineWidth, {L(0)}).lVal, 3);
  ASSERT_EQ(Put(overlayObject, overlay::kDrawingMode, L(eDrawingModeEllipse)), S_OK);
  EXPECT_EQ(Get(overlayObject, overlay::kDrawingMode).lVal, eDrawingModeEllipse);
  ASSERT_EQ(Put(overlayObject, overlay::kFontName, CComVariant("Arial")), S_OK);
  EXPECT_EQ(Text(Get(overlayObject, overlay::kFontName)), "Arial");

  // The mask of the rectangle inside the image.
  LONG rect[4] = {0, 0, 0, 0};
  CComVariant mask;
  ASSERT_EQ(Call(overlayObject, overlay::kMakeRoiMask, DISPATCH_METHOD,
                 {CComVariant(true), L(32), L(32), L(0), L(0), RefI4(&rect[3]), RefI4(&rect[2]), RefI4(&rect[1]),
                  RefI4(&rect[0])},
                 &mask),
            S_OK);
  // The returned box may be larger than the drawn rectangle but has to contain it, hence the
  // inequalities.
  EXPECT_LE(rect[0], 4);
  EXPECT_LE(rect[1], 6);
  EXPECT_GE(rect[2], 10);
  ASSERT_TRUE(mask.vt & VT_ARRAY);
  // The mask has one byte per pixel of the returned box, with the right and bottom edges not
  // included. A box of exactly 4, 6, 10, 12 would give 6 * 6 = 36 bytes.
  EXPECT_EQ(Bytes(mask).size(), static_cast<size_t>((rect[2] - rect[0]) * (rect[3] - rect[1])));

  // Index 2 is the text, added last, so the rectangle and the polyline remain.
  ASSERT_EQ(Call(overlayObject, overlay::kRemoveDrawingElement, DISPATCH_METHOD, {L(2)}, nullptr), S_OK);
  EXPECT_EQ(Method(server, kServerNumberDrawingElements).lVal, 2);
  ASSERT_EQ(Call(overlayObject, overlay::kRemoveAllDrawingElements, DISPATCH_METHOD, {}, nullptr), S_OK);
  EXPECT_EQ(Method(server, kServerNumberDrawingElements).lVal, 0);
}

// With 0 asked for, the line comes in the format of the channel's data type (1 gives 1, 3 gives
// 3); any other number asked for here is the format delivered. Elements take one byte for code 1
// and two bytes for codes 2 and 3.
TEST_F(DocumentObjects, ALineComesInTheFormatOfItsChannelsDataTypeAsTheDoublesDeliverIt) {
  const struct {
    LONG dataType, asked, code, elementSize;
  } cases[] = {{1, 0, 1, 1}, {1, 2, 2, 2}, {3, 0, 3, 2}, {3, 1, 1, 1}};
  for (const auto& c : cases) {
    CComVariant made;
    // The data type is the last argument but one. The image is 16 samples wide, which is the line
    // length handed to the check below.
    ASSERT_EQ(Call(kqv7, kRootMakeNewImageDocument, DISPATCH_METHOD,
                   {CComVariant(SHORT(0)), L(c.dataType), L(1), L(1), L(1), L(2), L(16)}, &made),
              S_OK);
    ASSERT_EQ(made.vt, VT_DISPATCH);
    CComPtr<IDarvoRecordingDoc> document;
    ASSERT_EQ(made.pdispVal->QueryInterface(IID_IDarvoRecordingDoc, reinterpret_cast<void**>(&document)), S_OK);
    SCOPED_TRACE(c.dataType);
    yrel::automation::testing::ExpectLineFormat(document, 0, c.asked, c.code, c.elementSize, 16);
  }
}

// The number of entries depends on the machine, so the test uses the indexes just outside the
// list, which exist for a list of any length: with no entries these are -1 and 0.
TEST_F(DocumentObjects, TheRecentDatabaseListAnswersItsEntriesAndEmptyTextsOutsideThem) {
  CComVariant list;
  ASSERT_EQ(Call(kqv7, 5, DISPATCH_PROPERTYGET, {}, &list), S_OK);  // MruDatabases
  ASSERT_EQ(list.vt, VT_DISPATCH);
  const LONG count = Method(list.pdispVal, 1).lVal;  // Count
  EXPECT_GE(count, 0);
  for (LONG index : {LONG(-1), count}) EXPECT_EQ(Text(Get(list.pdispVal, 2, {L(index)})), "") << index;
  CComPtr<IDarvoMruList> typed;
  ASSERT_EQ(list.pdispVal->QueryInterface(IID_IDarvoMruList, reinterpret_cast<void**>(&typed)), S_OK);
  EXPECT_EQ(typed->Count(nullptr), kNullOutPointer);
  EXPECT_EQ(typed->get_Name(0, nullptr), kNullOutPointer);
}

TEST_F(DocumentObjects, TheVectorMathematicsServerReadsAPlaneOfTheDocument) {
  // The program id can be found only once the server is registered, so this comes before the
  // object is created.
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(VOXCALC_SERVER_PATH), S_OK);
  CComPtr<IDispatch> document = NewDocument(4, 3);
  ASSERT_TRUE(document);
  std::vector<BYTE> block;
  for (LONG line = 0; line < 3; ++line)
    for (LONG x = 0; x < 4; ++x) block.push_back(static_cast<BYTE>(10 * line + x + 1));
  Store(document, 0, 0, 4, 3, block);
  CComPtr<IDispatch> voxcalc;
  ASSERT_EQ(voxcalc.CoCreateInstance(u"Voxcalc.Voxcalc"), S_OK);
  CComVariant size;
  ASSERT_EQ(Call(voxcalc, 1, DISPATCH_METHOD, {CComVariant(static_cast<IUnknown*>(document.p))}, &size), S_OK);
  // The buffer below holds 12 values, 4 * 3, so a different size has to stop the test before the
  // server writes into it.
  ASSERT_EQ(size.lVal, 12);
  // No byte converts to -1, so a cell the server left unwritten is recognised.
  std::vector<FLOAT> plane(12, -1.0f);
  // Read backwards: the document, three zeros, the number of values, then a reference to the first
  // float. The server writes through that pointer into the vector, which must keep its size during
  // the call.
  ASSERT_EQ(Call(voxcalc, 2, DISPATCH_METHOD,
                 {RefVariant(VT_R4, plane.data()), L(12), L(0), L(0), L(0),
                  CComVariant(static_cast<IUnknown*>(document.p))},
                 nullptr),
            S_OK);
  for (size_t i = 0; i < plane.size(); ++i) EXPECT_EQ(plane[i], static_cast<FLOAT>(block[i])) << i;
}

}  // namespace document_objects
