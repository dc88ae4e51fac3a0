// The tagged property archive: byte layouts, blocks skipped and extended,
// malformed data refused, and the stream framing of a control's save.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/ArchiveStream.h"
#include "diagram/module/MemoryArchive.h"
#include "diagram/module/PlotwerkErrors.h"

namespace {

constexpr LONG kVersion = 197120;

std::vector<BYTE> Bytes(const CMemoryArchive& archive) {
  return std::vector<BYTE>(archive.GetData(), archive.GetData() + archive.GetSize());
}

std::vector<BYTE> Words(std::initializer_list<LONG> words) {
  std::vector<BYTE> bytes(words.size() * 4);
  std::memcpy(bytes.data(), std::data(words), bytes.size());
  return bytes;
}

class PropertyArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    archive.SetTagged();
    archive.SetStoring();
  }
  void Load(const std::vector<BYTE>& bytes) {
    loader.SetData(bytes.data(), static_cast<LONG>(bytes.size()));
    loader.SetTagged();
    loader.SetLoading();
  }
  CMemoryArchive archive, loader;
};

TEST_F(PropertyArchive, ItemsHaveTheirTaggedLayout) {
  LONG seven = 7;
  ASSERT_EQ(archive.SerializeLong(&seven), S_OK);
  EXPECT_EQ(Bytes(archive), Words({4, 4, 7}));
  CSafeString empty;
  ASSERT_EQ(archive.SerializeString(&empty), S_OK);
  std::vector<BYTE> expected = Words({4, 4, 7, 2, 2});
  expected.insert(expected.end(), {0, 0});
  EXPECT_EQ(Bytes(archive), expected);
  // The save is the exact written size, not the buffer.
  EXPECT_EQ(archive.GetSize(), 22);
  EXPECT_EQ(archive.GetCapacity(), 256);
  double half = 0.5;
  ASSERT_EQ(archive.SerializeDouble(&half), S_OK);
  EXPECT_EQ(archive.GetSize(), 22 + 16);
  double stored = 0;
  std::memcpy(&stored, archive.GetData() + 30, 8);
  EXPECT_EQ(stored, 0.5);
}

TEST_F(PropertyArchive, TextsAreStoredAsWindows1252) {
  CSafeString text;
  text.Assign("5 µm");
  ASSERT_EQ(archive.SerializeString(&text), S_OK);
  std::vector<BYTE> expected = Words({2, 6});
  expected.insert(expected.end(), {'5', ' ', 0xB5, 'm', 0, 0});
  EXPECT_EQ(Bytes(archive), expected);
  Load(Bytes(archive));
  CSafeString read;
  ASSERT_EQ(loader.SerializeString(&read), S_OK);
  EXPECT_STREQ(read, "5 µm");
}

TEST_F(PropertyArchive, ABlockRecordsItsWholeSize) {
  LONG version = kVersion, value = 3;
  ASSERT_EQ(archive.BeginBlock(&version), S_OK);
  ASSERT_EQ(archive.SerializeLong(&value), S_OK);
  ASSERT_EQ(archive.EndBlock(), S_OK);
  EXPECT_EQ(Bytes(archive), Words({kVersion, 20, 4, 4, 3}));
}

TEST_F(PropertyArchive, AReaderSkipsItemsANewerWriterAddedToABlock) {
  LONG version = kVersion, a = 1, b = 2, after = 9;
  CSafeString extra;
  extra.Assign("newer");
  ASSERT_EQ(archive.BeginBlock(&version), S_OK);
  ASSERT_EQ(archive.SerializeLong(&a), S_OK);
  ASSERT_EQ(archive.SerializeString(&extra), S_OK);
  ASSERT_EQ(archive.SerializeLong(&b), S_OK);
  ASSERT_EQ(archive.EndBlock(), S_OK);
  ASSERT_EQ(archive.SerializeLong(&after), S_OK);
  Load(Bytes(archive));
  LONG readVersion = 0, readA = 0, readAfter = 0;
  ASSERT_EQ(loader.BeginBlock(&readVersion), S_OK);
  EXPECT_EQ(readVersion, kVersion);
  ASSERT_EQ(loader.SerializeLong(&readA), S_OK);
  ASSERT_EQ(loader.EndBlock(), S_OK);
  ASSERT_EQ(loader.SerializeLong(&readAfter), S_OK);
  EXPECT_EQ(readA, 1);
  EXPECT_EQ(readAfter, 9);
}

TEST_F(PropertyArchive, MalformedDataIsRefusedAndLeavesTheVariable) {
  std::vector<BYTE> string = Words({2, 8});
  string.insert(string.end(), {'a', 'b', 0});  // cut inside the payload
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    int item;  // 0 long, 1 double, 2 string, 3 block
    HRESULT expected;
  } cases[] = {
      {"a double read as an integer", Words({5, 8, 0, 0}), 0, kPlotwerkErrInvalidFormat},
      {"an integer with size 8", Words({4, 8, 1, 0}), 0, kPlotwerkErrInvalidFormat},
      {"an integer read as a double", Words({4, 4, 7}), 1, kPlotwerkErrInvalidFormat},
      {"an integer cut short", Words({4, 4}), 0, kPlotwerkErrEndOfFile},
      {"a string with byte count 0", Words({2, 0, 0}), 2, kPlotwerkErrInvalidFormat},
      {"a string cut inside", string, 2, kPlotwerkErrEndOfFile},
      {"a block left open", Words({kVersion, -1, 4, 4, 1}), 3, kPlotwerkErrInvalidFormat},
      {"a block smaller than its header", Words({kVersion, 4, 4, 4, 1}), 3, kPlotwerkErrInvalidFormat},
      {"a block beyond the data", Words({kVersion, 400, 4, 4, 1}), 3, kPlotwerkErrEndOfFile},
  };
  for (const Case& c : cases) {
    Load(c.bytes);
    ClearRecordedError();
    LONG integer = 55;
    double real = 5.5;
    CSafeString text;
    text.Assign("kept");
    HRESULT hr = c.item == 0   ? loader.SerializeLong(&integer)
                 : c.item == 1 ? loader.SerializeDouble(&real)
                 : c.item == 2 ? loader.SerializeString(&text)
                               : loader.BeginBlock(&integer);
    EXPECT_EQ(hr, c.expected) << c.name;
    EXPECT_EQ(GetRecordedError(), c.expected) << c.name;
    EXPECT_EQ(integer, 55) << c.name;
    EXPECT_EQ(real, 5.5) << c.name;
    EXPECT_STREQ(text, "kept") << c.name;
  }
}

TEST_F(PropertyArchive, TheMemoryOperationsCheckTheirArguments) {
  BYTE byte = 0;
  EXPECT_EQ(loader.SetData(nullptr, 4), E_INVALIDARG);
  EXPECT_EQ(loader.SetData(&byte, 0), E_INVALIDARG);
  EXPECT_EQ(archive.Write(nullptr, 1), E_INVALIDARG);
  EXPECT_EQ(archive.Write(&byte, 0), E_INVALIDARG);
  EXPECT_EQ(archive.Seek(-1), E_INVALIDARG);
  EXPECT_EQ(archive.Seek(1), E_INVALIDARG);  // beyond the size
  EXPECT_EQ(archive.EndBlock(), kPlotwerkErrInvalidFormat);  // nothing open
  std::vector<BYTE> big(300, 7);
  ASSERT_EQ(archive.Write(big.data(), 300), S_OK);
  EXPECT_EQ(archive.GetCapacity(), 512);
}

// A memory stream as a client hands it in.
class StreamFraming : public PropertyArchive {
 protected:
  void SetUp() override {
    PropertyArchive::SetUp();
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  }
  void TearDown() override {
    if (stream) stream->Release();
  }
  void Rewind() {
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  }
  IStream* stream = nullptr;
};

TEST_F(StreamFraming, ASaveLoadsBackAndCarriesNoBytesAfterTheLastItem) {
  LONG colour = 0x123456;
  double factor = 1.5;
  ASSERT_EQ(SaveArchiveToStream(stream, [&](CPropertyArchive& a) {
              LONG version = kVersion;
              if (HRESULT hr = a.BeginBlock(&version); FAILED(hr)) return hr;
              if (HRESULT hr = a.SerializeLong(&colour); FAILED(hr)) return hr;
              if (HRESULT hr = a.SerializeDouble(&factor); FAILED(hr)) return hr;
              return a.EndBlock();
            }),
            S_OK);
  STATSTG stat{};
  ASSERT_EQ(stream->Stat(&stat, 1), S_OK);
  EXPECT_EQ(stat.cbSize.QuadPart, 4u + 8 + 12 + 16);
  Rewind();
  LONG readColour = 0;
  double readFactor = 0;
  ASSERT_EQ(LoadArchiveFromStream(stream, [&](CPropertyArchive& a) {
              LONG version = 0;
              if (HRESULT hr = a.BeginBlock(&version); FAILED(hr)) return hr;
              if (HRESULT hr = a.SerializeLong(&readColour); FAILED(hr)) return hr;
              if (HRESULT hr = a.SerializeDouble(&readFactor); FAILED(hr)) return hr;
              return a.EndBlock();
            }),
            S_OK);
  EXPECT_EQ(readColour, 0x123456);
  EXPECT_EQ(readFactor, 1.5);
}

TEST_F(StreamFraming, AStatedLengthBeyondTheStreamIsCappedAndNullStreamsAreRefused) {
  std::vector<BYTE> framed = Words({0x7FFFFFF0, 4, 4, 42});
  ASSERT_EQ(stream->Write(framed.data(), static_cast<ULONG>(framed.size()), nullptr), S_OK);
  Rewind();
  LONG value = 0;
  ASSERT_EQ(LoadArchiveFromStream(stream, [&](CPropertyArchive& a) { return a.SerializeLong(&value); }), S_OK);
  EXPECT_EQ(value, 42);
  auto nothing = [](CPropertyArchive&) { return S_OK; };
  EXPECT_EQ(SaveArchiveToStream(nullptr, nothing), E_INVALIDARG);
  EXPECT_EQ(LoadArchiveFromStream(nullptr, nothing), E_FAIL);
  // A stream that ends inside the length.
  Rewind();
  ULARGE_INTEGER two{};
  two.QuadPart = 2;
  stream->SetSize(two);
  EXPECT_EQ(LoadArchiveFromStream(stream, nothing), E_FAIL);
}

TEST_F(StreamFraming, ALengthThatGivesNoDataIsRefused) {
  struct Case {
    const char* what;
    std::vector<BYTE> framed;
    HRESULT expected;
  } cases[] = {
      {"a length of 0 with data behind it", Words({0, 4, 4, 42}), E_INVALIDARG},
      {"a negative length", Words({-12, 4, 4, 42}), E_INVALIDARG},
      {"a length with no data behind it", Words({12}), E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ULARGE_INTEGER zero{};
    stream->SetSize(zero);
    Rewind();
    ASSERT_EQ(stream->Write(c.framed.data(), static_cast<ULONG>(c.framed.size()), nullptr), S_OK);
    Rewind();
    ClearRecordedError();
    bool serialized = false;
    EXPECT_EQ(LoadArchiveFromStream(stream, [&](CPropertyArchive&) { serialized = true; return S_OK; }), c.expected);
    EXPECT_EQ(GetRecordedError(), c.expected);
    EXPECT_FALSE(serialized);
  }
}

}  // namespace
