// The automation object of a recording document, reached by DISPID as
// macros reach it.
#include "dataserver/document/OleRecordingDocument.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "interfaces/dataserver/IOleVectorOverlay.h"

#include "dataserver/document/tests/DispatchCalls.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/document/OleMruList.h"
#include "platform/afx/OleLock.h"
#include "platform/com/SafeArray.h"

namespace {

constexpr char kNoAccess[] = "No access to image data!";

// Gives a test one titled document in a session double, together with a reference to its
// automation object.
class OleRecordingDocumentTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    document_ = new CRecordingDocument;
    document_->SetSession(&session_);
    document_->SetTitle("Image1");
    object_ = document_->GetAutomationObject();
  }
  void TearDown() override {
    // The document goes before its object, as when a window closes while a macro still holds the
    // object. A test that has deleted the document itself sets the pointer to null, which makes
    // this delete a no-op.
    delete document_;
    if (object_) object_->Release();
    RecordingDocumentTest::TearDown();
  }
  // The elements of an array result as numbers; the VARIANT is cleared.
  static std::vector<long> Elements(VARIANT v) {
    std::vector<long> out;
    // A result that is no array gives an empty vector, so the caller's size check fails instead of
    // the wrong union member being read.
    if (!(V_VT(&v) & VT_ARRAY)) return out;
    // These defaults describe an empty array: the loop runs upper - lower + 1 times, which is 0
    // for bounds 0 and -1.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(v.parray, 1, &lower);
    SafeArrayGetUBound(v.parray, 1, &upper);
    void* data = nullptr;
    SafeArrayAccessData(v.parray, &data);
    // The data pointer stands at the first element whatever the lower bound is, so i counts from 0
    // and not from lower.
    for (LONG i = 0; i <= upper - lower; ++i) switch (V_VT(&v) & VT_TYPEMASK) {
        case VT_UI1: out.push_back(static_cast<BYTE*>(data)[i]); break;
        // Elements are read as signed, so a 16-bit sample of 32768 or more would come out
        // negative.
        case VT_I2: out.push_back(static_cast<SHORT*>(data)[i]); break;
        case VT_I4: out.push_back(static_cast<LONG*>(data)[i]); break;
        // Fractions are cut off here; compare float arrays by whole values.
        case VT_R4: out.push_back(static_cast<long>(static_cast<float*>(data)[i])); break;
        default: break;
      }
    SafeArrayUnaccessData(v.parray);
    VariantClear(&v);
    return out;
  }
  SessionDouble session_;
  CRecordingDocument* document_ = nullptr;
  IDispatch* object_ = nullptr;
};

// One call and the text of its result: the VARIANT's type, then its value. "BOOL -1" is
// VARIANT_TRUE.
struct Step {
  DISPID dispid;
  std::vector<VARIANT> args;
  const char* result;
};

TEST_F(OleRecordingDocumentTest, MembersAnswerByDispid) {
  // The sizes are channels, time points, planes, lines and samples. They all differ, so that
  // DISPIDs 17 to 21 cannot be mixed up unnoticed.
  Fill(*document_, 2, 3, 4, 5, 64);
  // The rows share one document and must stay in order. DISPID 42 sets the title that the second
  // call of 2 reads, and 56 adds the event that 52 to 55 read and 57 removes. Some puts answer
  // TRUE but store another number: 5.0 given to 25 reads back as 1e-06, and 0.0 given to 27 as
  // 1e-20.
  const Step steps[] = {
      {15, {}, "BOOL -1"},
      {2, {}, "BSTR Image1"},
      {17, {}, "I4 64"},
      {18, {}, "I4 5"},
      {19, {}, "I4 4"},
      {20, {}, "I4 3"},
      {21, {}, "I4 2"},
      {23, {R8(2e-7)}, "BOOL -1"},
      {22, {}, "R8 2e-07"},
      {25, {R8(5.0)}, "BOOL -1"},
      {24, {}, "R8 1e-06"},
      {27, {R8(0.0)}, "BOOL -1"},
      {26, {}, "R8 1e-20"},
      {22, {}, "R8 2e-07"},
      {31, {R8(3.5)}, "BOOL -1"},
      {30, {}, "R8 3.5"},
      {28, {}, "R8 0"},
      {35, {}, "BOOL -1"},
      {34, {}, "BOOL -1"},
      {39, {}, "BOOL -1"},
      {34, {}, "BOOL -1"},
      {38, {}, "BOOL 0"},
      {37, {}, "BOOL -1"},
      {36, {}, "BOOL -1"},
      {75, {}, "BOOL -1"},
      {40, {}, "BOOL 0"},
      {72, {}, "BOOL 0"},
      {45, {I4(1), I4(0x00FF00)}, "BOOL -1"},
      {44, {I4(1)}, "I4 65280"},
      {47, {I4(1), Str("GFP")}, "BOOL -1"},
      {46, {I4(1)}, "BSTR GFP"},
      {42, {Str("Stack")}, "BOOL -1"},
      {2, {}, "BSTR Stack"},
      {51, {I4(2), R8(4.5)}, "BOOL -1"},
      {51, {I4(3), R8(1.0)}, "BOOL 0"},
      {50, {I4(2)}, "R8 4.5"},
      {56, {R8(1.5), I4(5), Str("trigger")}, "BOOL -1"},
      {56, {R8(1.0), I4(0), Str("none")}, "BOOL 0"},
      {52, {}, "I4 1"},
      {54, {I4(0)}, "I4 5"},
      {55, {I4(0)}, "BSTR trigger"},
      {53, {I4(0)}, "R8 1.5"},
      {54, {I4(4)}, "I4 0"},
      {57, {I4(1)}, "BOOL 0"},
      {57, {I4(0)}, "BOOL -1"},
      {52, {}, "I4 0"},
      {10, {I4(eDisplayModeSplitXY)}, "BOOL -1"},  // now a z-scan of two channels
      {9, {}, "I4 2"},
      {11, {I4(99)}, "BOOL 0"},
      {14, {I4(1), I4(2), I4(3), I4(4), I4(5)}, "BOOL -1"},
      {59, {}, "BOOL 0"},
      {60, {Str("Base.mdb"), Str("Cells")}, "I4 7"},
      {61, {}, "DISPATCH set"},
      {68, {I4(1), Str("out.tif"), I4(0), I4(0), I4(0), I4(0), I4(0), I4(0), I4(1), I4(2)}, "BOOL -1"},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(Text(Call(object_, step.dispid, step.args)), step.result) << "DISPID " << step.dispid;
  }
  EXPECT_EQ(session_.namedSave, "Base.mdb|Cells");
  EXPECT_EQ(session_.exported, "out.tif");
  const auto shown = Shown();
  // The refused rows, such as 51 with index 3 or 11 with 99, answer FALSE without showing a
  // message.
  EXPECT_TRUE(shown.empty());
  LONG x = 0;
  EXPECT_TRUE(document_->ViewManager().GetHotSpot(nullptr, nullptr, nullptr, nullptr, &x));
  // 5 is the last of the five numbers given to DISPID 14; the four pointers passed as null ask for
  // nothing.
  EXPECT_EQ(x, 5);
  CImageDataStore* store = nullptr;
  document_->GetMainStore(&store);
  EXPECT_EQ(store->GetImageKind(), kImageKindZScan);
  EXPECT_EQ(store->GetDataKind(), kDataKindOriginal);
  // The overlay object draws on the store's first overlay.
  VARIANT overlay = Call(object_, 61);
  ASSERT_EQ(V_VT(&overlay), VT_DISPATCH);
  ASSERT_NE(overlay.pdispVal, nullptr);
  // DISPID 22 belongs to the overlay object here; on the document the same number reads a voxel
  // size.
  EXPECT_EQ(Text(Call(overlay.pdispVal, 22, {I4(eDrawingModeLine), I4(1), I4(1), I4(8), I4(8)})), "BOOL -1");
  CVectorOverlay* first = nullptr;
  ASSERT_TRUE(store->GetOverlay(1, &first) && first);
  // The line drawn through the automation object is counted on the store's own overlay, so the
  // object did not draw on a copy.
  EXPECT_EQ(first->GetElementCount(), 1);
  // GetOverlay handed out a counted use, which has to be given back.
  first->DropUse();
  VariantClear(&overlay);
}

TEST_F(OleRecordingDocumentTest, AClosedWindowLeavesAnObjectWithoutAccess) {
  delete document_;
  // Keeps TearDown from deleting the document a second time.
  document_ = nullptr;
  // Without a document a member still answers with the empty value of its own type: FALSE, 0, an
  // empty string or a null object. The flag tells whether it also shows the no-access message; the
  // five silent rows are in the first two lines.
  struct Case {
    DISPID dispid;
    std::vector<VARIANT> args;
    const char* result;
    bool reports;
  } cases[] = {
      {15, {}, "BOOL 0", false},       {4, {}, "BOOL 0", false},         {63, {}, "BOOL 0", false},
      {75, {}, "BOOL 0", false},       {64, {}, "EMPTY", false},         {2, {}, "BSTR ", true},
      {17, {}, "I4 0", true},          {22, {}, "R8 0", true},           {44, {I4(0)}, "I4 0", true},
      {1, {}, "DISPATCH null", true},  {9, {}, "I4 0", true},            {52, {}, "I4 0", true},
      {3, {}, "BOOL 0", true},         {42, {Str("x")}, "BOOL 0", true}, {60, {Str("a"), Str("b")}, "I4 0", true},
  };
  for (Case& c : cases) {
    EXPECT_EQ(Text(Call(object_, c.dispid, c.args)), c.result) << "DISPID " << c.dispid;
    // Fetched once per row, so a message is matched to the call that caused it. Exactly one is
    // expected each time, which holds because fetching also empties the list.
    const auto shown = Shown();
    if (c.reports) EXPECT_EQ(shown, std::vector<std::string>{kNoAccess}) << "DISPID " << c.dispid;
    else EXPECT_TRUE(shown.empty()) << "DISPID " << c.dispid;
  }
}

TEST_F(OleRecordingDocumentTest, SubregionsFitTheImage) {
  // One channel, 2 time points, 3 planes, 4 lines, 64 samples. The sample values spell out their
  // position as x + 10 * line + 100 * plane + 1000 * time, from which the expected numbers are
  // built.
  Fill(*document_, 1, 2, 3, 4, 64);
  struct Case {
    LONG start[4], stride[4], size[4];
    size_t count;
    long first, last;
  } cases[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}, {-1, -1, -1, -1}, 64 * 4 * 3 * 2, 0, 63 + 30 + 200 + 1000},
      {{10, 0, 0, 0}, {3, 1, 1, 1}, {100, 1, 1, 1}, 18, 10, 10 + 3 * 17},
      {{1, 2, 1, 1}, {2, 1, 1, 1}, {3, -1, 1, 1}, 3 * 2, 1 + 20 + 100 + 1000, 5 + 30 + 100 + 1000},
  };
  for (const Case& c : cases) {
    LONG bpp = 0;
    VARIANT result = Call(object_, 71,
                          {I4(0), I4(c.start[0]), I4(c.start[1]), I4(c.start[2]), I4(c.start[3]), I4(c.stride[0]),
                           I4(c.stride[1]), I4(c.stride[2]), I4(c.stride[3]), I4(c.size[0]), I4(c.size[1]),
                           I4(c.size[2]), I4(c.size[3]), Ref(&bpp)});
    const std::vector<long> values = Elements(result);
    ASSERT_EQ(values.size(), c.count);
    EXPECT_EQ(values.front(), c.first);
    EXPECT_EQ(values.back(), c.last);
    // This member reports the sample size as an image type constant.
    EXPECT_EQ(bpp, kImageType16Bit);
  }
  LONG bpp = 0;
  // Start 64 is one past the last sample. Unlike a size that is too large, it is not cut to fit
  // but refused with a message.
  EXPECT_EQ(Text(Call(object_, 71, {I4(0), I4(64), I4(0), I4(0), I4(0), I4(1), I4(1), I4(1), I4(1), I4(1), I4(1),
                                    I4(1), I4(1), Ref(&bpp)})),
            "EMPTY");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Invalid parameter at ole call."});
}

TEST_F(OleRecordingDocumentTest, ScanLinesAreReadAndWrittenWithTheirSampleSize) {
  Fill(*document_, 1, 1, 1, 3, 16, kImageType12Bit);
  struct Case {
    LONG hint;
    LONG bpp;
    long second;  // sample 1 of line 2: 1 + 20
  } cases[] = {{0, 2, 21}, {2, 2, 21}, {1, 1, 21 >> 4}};
  // A hint of 1 asks for single bytes, and the 12-bit samples lose their low four bits: 21 >> 4 =
  // 1. Hints 0 and 2 both give two bytes and the full value.
  for (const Case& c : cases) {
    // Both are passed by reference and written by the call, so they are set afresh for each row.
    LONG samples = 0, bpp = c.hint;
    const std::vector<long> values =
        Elements(Call(object_, 5, {I4(0), I4(0), I4(0), I4(2), Ref(&samples), Ref(&bpp)}));
    EXPECT_EQ(samples, 16);
    EXPECT_EQ(bpp, c.bpp);
    ASSERT_EQ(values.size(), 16u);
    EXPECT_EQ(values[1], c.second) << c.hint;
  }
  // Writing a line back, and refusing a line shorter than the samples named.
  SAFEARRAY* array = SafeArrayCreateVector(VT_I2, 0, 16);
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  // 500 to 515 fit into 12 bits and differ from what Fill put on the line.
  for (int i = 0; i < 16; ++i) static_cast<SHORT*>(data)[i] = static_cast<SHORT>(500 + i);
  SafeArrayUnaccessData(array);
  VARIANT line;
  VariantInit(&line);
  V_VT(&line) = VT_ARRAY | VT_I2;
  // The VARIANT owns the array from here on; VariantClear frees it, so there is no separate
  // SafeArrayDestroy.
  line.parray = array;
  LONG samples = 16, bpp = 2;
  // In a property put the new value comes last, after the indices and the two references.
  Call(object_, 5, {I4(0), I4(0), I4(0), I4(1), Ref(&samples), Ref(&bpp), line}, DISPATCH_PROPERTYPUT);
  // The array holds 16 elements, so naming 17 samples would read past its end; the put has to be
  // refused.
  samples = 17;
  Call(object_, 5, {I4(0), I4(0), I4(0), I4(0), Ref(&samples), Ref(&bpp), line}, DISPATCH_PROPERTYPUT);
  VariantClear(&line);
  // A single message for two puts: the first one went through silently.
  EXPECT_EQ(Shown(), std::vector<std::string>{"Wrong dimensions of input data at ole call. "});
  samples = 0, bpp = 2;
  EXPECT_EQ(Elements(Call(object_, 5, {I4(0), I4(0), I4(0), I4(1), Ref(&samples), Ref(&bpp)}))[15], 515);
  samples = 0, bpp = 2;
  EXPECT_EQ(Elements(Call(object_, 5, {I4(0), I4(0), I4(0), I4(0), Ref(&samples), Ref(&bpp)}))[15], 15);
}

TEST_F(OleRecordingDocumentTest, ALineWithoutHintComesInTheChannelsOwnSize) {
  // 16-bit samples arrive whole, with or without the hint 2; samples wider
  // than the array's elements (64-bit) leave it zero rather than overrun it.
  struct Case {
    int type;
    LONG hint, bpp;
    long expected;
  } cases[] = {{kImageType16Bit, 0, 3, 7}, {kImageType16Bit, 2, 2, 7}, {kImageType64Bit, 0, 6, 0}};
  for (const Case& c : cases) {
    // Each row needs its own sample type and therefore a fresh document.
    CRecordingDocument document;
    IDispatch* object = document.GetAutomationObject();
    CImageDataStore* store = nullptr;
    document.GetMainStore(&store);
    const int types[] = {c.type};
    ASSERT_TRUE(store->Allocate(1, 1, 1, 2, 8, types, 0, nullptr));
    // The buffer has to match the type named to WriteLine: eight 64-bit samples take 64 bytes,
    // four times as many as eight WORDs.
    const ULONGLONG wide[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    const WORD narrow[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    store->WriteLine(0, 0, 0, 0, 8, c.type, c.type == kImageType64Bit ? static_cast<const void*>(wide) : narrow);
    LONG samples = 0, bpp = c.hint;
    const std::vector<long> values = Elements(Call(object, 5, {I4(0), I4(0), I4(0), I4(0), Ref(&samples), Ref(&bpp)}));
    EXPECT_EQ(bpp, c.bpp);
    ASSERT_EQ(values.size(), 8u);
    for (long v : values) EXPECT_EQ(v, c.expected) << c.type;
    object->Release();
  }
}

TEST_F(OleRecordingDocumentTest, DisplayTypeSetsTheImageKind) {
  // For a line scan, time points decide before planes: 3 planes with 2 times give a line time
  // series, 3 planes alone a z-scan. A frame scan becomes a time series with 2 times, but 3 planes
  // at one time stay a plain frame. The line scan of one plane and the spectral scan share an
  // image kind yet read back differently, so the kind alone does not settle what is read.
  struct Case {
    int planes, times, lines;
    LONG type;
    int kind;
    LONG readBack;
  } cases[] = {
      {3, 1, 4, eDisplayTypeLineScan, kImageKindZScan, eDisplayTypeLineScan},
      {1, 1, 4, eDisplayTypeLineScan, kImageKindLineScan, eDisplayTypeLineScan},
      {3, 2, 4, eDisplayTypeLineScan, kImageKindLineTimeSeries, eDisplayTypeLineScan},
      {1, 2, 4, eDisplayTypeFrameScan, kImageKindFrameTimeSeries, eDisplayTypeFrameScan},
      {3, 2, 4, eDisplayTypeFrameScan, kImageKindStackTimeSeries, eDisplayTypeFrameScan},
      {3, 1, 4, eDisplayTypeFrameScan, kImageKindFrame, eDisplayTypeFrameScan},
      {1, 1, 1, eDisplayTypeSpectralScan, kImageKindLineScan, eDisplayTypeSpectralScan},
      {1, 1, 4, eDisplayTypePointScan, kImageKindPointScan, eDisplayTypePointScan},
      {1, 1, 4, eDisplayTypeMeanOfRoi, kImageKindMeanOfRoi, eDisplayTypeMeanOfRoi},
  };
  for (const Case& c : cases) {
    CRecordingDocument document;
    IDispatch* object = document.GetAutomationObject();
    // Fill takes time points before planes, the reverse of the row's order.
    CImageDataStore* store = Fill(document, 1, c.times, c.planes, c.lines, 4);
    Call(object, 81, {I4(c.type)}, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(store->GetImageKind(), c.kind) << c.type;
    EXPECT_EQ(Text(Call(object, 81)), "I4 " + std::to_string(c.readBack));
    object->Release();
  }
}

TEST_F(OleRecordingDocumentTest, DataTypeKeepsAnAnimation) {
  Fill(*document_, 1, 1, 1, 2, 2);
  // Pairs of the value put and the value then read. While 2 or 3 is held, a put of 1 is ignored;
  // after 0 the same 1 is taken. The 7 is ignored as well.
  const std::pair<LONG, const char*> steps[] = {{3, "I4 3"}, {2, "I4 2"}, {1, "I4 2"}, {7, "I4 2"},
                                                {0, "I4 0"}, {1, "I4 1"}};
  for (auto [value, read] : steps) {
    Call(object_, 82, {I4(value)}, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(Text(Call(object_, 82)), read) << value;
  }
}

TEST_F(OleRecordingDocumentTest, ThePaletteTravelsAs768Bytes) {
  Fill(*document_, 1, 1, 1, 2, 2);
  // 768 is three runs of 256 bytes; an array of 700 has to be refused.
  for (ULONG size : {768u, 700u}) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, size);
    void* data = nullptr;
    SafeArrayAccessData(array, &data);
    for (ULONG i = 0; i < size; ++i) static_cast<BYTE*>(data)[i] = static_cast<BYTE>(255 - i % 256);
    SafeArrayUnaccessData(array);
    VARIANT palette;
    VariantInit(&palette);
    V_VT(&palette) = VT_ARRAY | VT_UI1;
    palette.parray = array;
    EXPECT_EQ(Text(Call(object_, 49, {palette})), size == 768 ? "BOOL -1" : "BOOL 0");
    VariantClear(&palette);
  }
  const std::vector<long> bytes = Elements(Call(object_, 48));
  ASSERT_EQ(bytes.size(), 768u);
  EXPECT_EQ(bytes[0], 255);
  // Byte 266 was filled with 255 - 266 % 256 = 245, so the second run arrives in its place.
  EXPECT_EQ(bytes[256 + 10], 245);
}

TEST_F(OleRecordingDocumentTest, RegionCopiesNeedARecordingDocumentAsSource) {
  Fill(*document_, 1, 1, 1, 2, 2);
  auto* foreign = new COleMruList;
  CRecordingDocument other;
  IDispatch* source = other.GetAutomationObject();
  // GetIDispatch(FALSE) adds no reference, so the list is freed by the single ExternalRelease at
  // the end.
  for (IDispatch* candidate : {foreign->GetIDispatch(FALSE), source}) {
    std::vector<VARIANT> args;
    // Nine numbers, the source object, then thirteen more: the position of the object among the 23
    // arguments matters.
    for (int i = 0; i < 9; ++i) args.push_back(I4(i == 0 ? 0 : 1));
    args.push_back(Disp(candidate));
    for (int i = 0; i < 13; ++i) args.push_back(I4(1));
    EXPECT_EQ(Text(Call(object_, 62, args)), candidate == source ? "BOOL -1" : "BOOL 0");
  }
  EXPECT_EQ(Shown(), std::vector<std::string>{"Invalid source operand!"});
  // The session was given the document behind the automation object, not the object itself.
  EXPECT_EQ(session_.copiedFrom, &other);
  source->Release();
  foreign->ExternalRelease();
}

TEST_F(OleRecordingDocumentTest, AutomationObjectsLockTheApplication) {
  // Taken first because the fixture's own object may already hold a lock; just the difference is
  // compared.
  const long held = AfxOleGetLockCount();
  auto* created = dynamic_cast<COleRecordingDocument*>(CRuntimeClass::FromName("COleRecordingDocument")->CreateObject());
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(AfxOleGetLockCount(), held + 1);
  // An object created by class name has no document behind it, yet it locks the application like
  // any other.
  EXPECT_EQ(created->GetDocument(), nullptr);
  created->ExternalRelease();
  EXPECT_EQ(AfxOleGetLockCount(), held);
}

}  // namespace

namespace {

// The document hands out its recording's own automation face, so a macro
// goes on from the document to the scan parameters.
TEST_F(OleRecordingDocumentTest, TheRecordingAnswersThroughItsAutomationFace) {
  Fill(*document_, 1, 1, 1, 4, 64);
  VARIANT recording = Call(object_, 1);
  ASSERT_EQ(V_VT(&recording), VT_DISPATCH);
  ASSERT_NE(V_DISPATCH(&recording), nullptr);
  OLECHAR* name = yrel::com::BstrFromUtf8("SamplesPerLine");
  // Starts as an invalid id, so a failed lookup cannot pass for a real member.
  DISPID dispid = DISPID_UNKNOWN;
  EXPECT_EQ(V_DISPATCH(&recording)->GetIDsOfNames(IID_NULL, &name, 1, 0, &dispid), S_OK);
  SysFreeString(name);
  Call(V_DISPATCH(&recording), dispid, {I4(256)}, DISPATCH_PROPERTYPUT);
  // Gives up the macro's reference to the recording. The value put must survive this, which shows
  // that the document keeps the recording itself.
  VariantClear(&recording);
  // Asked again, the document gives the same recording, with what was put.
  VARIANT again = Call(object_, 1);
  ASSERT_EQ(V_VT(&again), VT_DISPATCH);
  EXPECT_EQ(Text(Call(V_DISPATCH(&again), dispid)), "I4 256");
  VariantClear(&again);
}

}  // namespace
