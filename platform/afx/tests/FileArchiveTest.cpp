// Files, text files and archives of values and objects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/afx/Archive.h"
#include "platform/afx/StdioFile.h"
#include "platform/testing/TestHome.h"

namespace {

std::string PathOf(const char* name) { return yrel::testing::TestHome() + "/" + name; }

// Reads the file in binary, not text, mode, so line ends and archive layouts are compared as they
// are stored.
std::vector<BYTE> Bytes(const std::string& path) {
  CFile file(path.c_str(), CFile::modeRead);
  std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
  // EXPECT rather than ASSERT, since a fatal assertion returns void and cannot stand in a function
  // that returns a value.
  EXPECT_EQ(file.Read(bytes.data(), static_cast<UINT>(bytes.size())), bytes.size());
  return bytes;
}

// modeCreate empties an existing file, so one path can be rewritten for case after case without
// leftovers of a longer one.
void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes) {
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

class CPoint3 : public CObject {
  DECLARE_SERIAL(CPoint3)
 public:
  LONG x = 0, y = 0, z = 0;
  CPoint3* next = nullptr;  // not owned
  // The stream holds no field names, so storing and loading must go through the fields in the same
  // order. The pointer goes through the archive's object form, which writes the class and the
  // object the first time and a back reference after that.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << x << y << z << next;
    } else {
      // The archive hands objects back as CObject*, hence the local pointer. The cast relies on
      // the storing branch, which writes next, a CPoint3 or a class derived from it.
      CObject* read = nullptr;
      ar >> x >> y >> z >> read;
      next = static_cast<CPoint3*>(read);
    }
  }
};
// The schema number 2 is written with the class and compared on loading: a stream that says 3
// fails with badSchema in the bad data test.
IMPLEMENT_SERIAL(CPoint3, CObject, 2)

class CNamedPoint : public CPoint3 {
  DECLARE_SERIAL(CNamedPoint)
 public:
  CString name;
  void Serialize(CArchive& ar) override {
    // The base fields go first in both directions, so the name follows x, y, z and next in the
    // stream.
    CPoint3::Serialize(ar);
    if (ar.IsStoring()) ar << name;
    else ar >> name;
  }
};
IMPLEMENT_SERIAL(CNamedPoint, CPoint3, 1)

TEST(File, WritesSeeksAndReadsBack) {
  std::string path = PathOf("plain.bin");
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
  file.Write("0123456789", 10);
  EXPECT_EQ(file.GetLength(), 10u);
  // Four bytes before the end of ten is position 6, and Seek returns that position from the start.
  EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
  // Zeroed and larger than the four bytes read, so the text is terminated for the string
  // comparison.
  char tail[8] = {};
  EXPECT_EQ(file.Read(tail, sizeof tail), 4u) << "a short read at the end is no failure";
  EXPECT_STREQ(tail, "6789");
  file.SetLength(3);
  EXPECT_EQ(file.GetLength(), 3u);
  // The read left the position at 10, behind the new end at 3, so it has to go back before "012"
  // can be read.
  file.SeekToBegin();
  EXPECT_EQ(file.Read(tail, sizeof tail), 3u);
  EXPECT_EQ(file.GetFileName(), "plain.bin");
  file.Close();
  // modeNoTruncate keeps what is there.
  CFile again(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
  EXPECT_EQ(again.GetLength(), 3u);
}

TEST(File, OpenFailuresNameTheirCause) {
  // The cause tells a missing file in an existing folder (fileNotFound) from a missing folder
  // (badPath). The last case shows that modeCreate makes the file but not the folder.
  struct Case {
    std::string path;
    UINT flags;
    int cause;
  } cases[] = {
      {PathOf("absent.bin"), CFile::modeRead, CFileException::fileNotFound},
      {PathOf("no-folder/absent.bin"), CFile::modeRead, CFileException::badPath},
      {PathOf("no-folder/new.bin"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
  };
  for (const Case& c : cases) {
    // A new file and a new error for each case, so no cause or name is carried over from the case
    // before.
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error)) << c.path;
    EXPECT_EQ(error.m_cause, c.cause) << c.path;
    EXPECT_EQ(error.m_strFileName, c.path);
  }
  // Open reports through its return value and the error object, while the constructor throws. If
  // it threw nothing, none would remain and the comparison below would fail.
  int thrown = CFileException::none;
  try {
    CFile file(cases[0].path.c_str(), CFile::modeRead);
  } catch (CFileException* e) {
    thrown = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(thrown, CFileException::fileNotFound);
}

TEST(StdioFile, TextModeWritesCrLfAndReadsLines) {
  std::string path = PathOf("lines.txt");
  {
    // The inner scope closes the file, so the text is completely on disk before its bytes are
    // read.
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    file.WriteString("one\ntwo\n\nlast");
  }
  std::vector<BYTE> bytes = Bytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "one\r\ntwo\r\n\r\nlast");

  CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
  std::vector<std::string> lines;
  // This form drops the line end and returns false just at the end of the file: the empty third
  // line still counts, and "last" comes back although no line end follows it.
  CString line;
  while (file.ReadString(line)) lines.push_back(line.str());
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "last"}));

  file.SeekToBegin();
  // Four bytes hold three characters and the terminator, and this form keeps the newline. So "one"
  // and its "\n" come as two parts, the empty line as "\n", and "last" as "las" and "t".
  char part[4];
  std::vector<std::string> parts;
  while (file.ReadString(part, sizeof part)) parts.emplace_back(part);
  EXPECT_EQ(parts, (std::vector<std::string>{"one", "\n", "two", "\n", "\n", "las", "t"}));
}

TEST(Archive, ValuesAndStringsRoundTripInTheirLayout) {
  std::string path = PathOf("values.bin");
  // The lengths test how the string length is stored: zero, short, both sides of the largest byte
  // value, and 70000, which does not fit in 16 bits.
  const std::vector<std::string> texts = {"", "abc", std::string(254, 'a'), std::string(255, 'b'), std::string(70000, 'c')};
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store, 128);  // small buffer: values cross its end
    ar << static_cast<BYTE>(7) << static_cast<WORD>(0x1234) << -5 << 3000000000u << -1.5 << 2.25f << true
       << static_cast<long long>(-1) << CString("abc");
    for (const std::string& t : texts) ar << CString(t);
    // Close writes out what is still in the buffer, so it has to come while the file is open.
    ar.Close();
  }
  std::vector<BYTE> bytes = Bytes(path);
  // Traced: 7 is one byte, 0x1234 becomes 34 12, -5 becomes FB FF FF FF, and 3000000000, which is
  // 0xB2D05E00, becomes 00 5E D0 B2.
  const BYTE head[] = {7, 0x34, 0x12, 0xFB, 0xFF, 0xFF, 0xFF, 0x00, 0x5E, 0xD0, 0xB2};
  ASSERT_GT(bytes.size(), sizeof head);
  EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0) << "little-endian at each value's size";

  CFile file(path.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load, 128);
  BYTE b = 0;
  WORD w = 0;
  int i = 0;
  UINT u = 0;
  double d = 0;
  float f = 0;
  bool flag = false;
  long long ll = 0;
  CString s;
  // The plain values carry no type in the stream, so the variables must have the types that were
  // stored, in the same order.
  ar >> b >> w >> i >> u >> d >> f >> flag >> ll >> s;
  EXPECT_EQ(b, 7);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(i, -5);
  EXPECT_EQ(u, 3000000000u);
  // -1.5 and 2.25 are exact in binary, so plain equality is right here.
  EXPECT_EQ(d, -1.5);
  EXPECT_EQ(f, 2.25f);
  EXPECT_TRUE(flag);
  EXPECT_EQ(ll, -1);
  EXPECT_EQ(s, "abc");
  for (const std::string& t : texts) {
    ar >> s;
    EXPECT_EQ(s.str(), t) << t.size();
  }
  EXPECT_THROW(
      {
        try {
          // The strings above used up the stream, so asking for one more byte has to fail with
          // endOfFile.
          ar >> b;
        } catch (CArchiveException* e) {
          EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
          e->Delete();
          throw 1;
        }
      },
      int);
}

TEST(Archive, ObjectsComeBackByRunTimeClassWithSharedReferences) {
  std::string path = PathOf("objects.bin");
  {
    CNamedPoint named;
    named.x = 1;
    named.name = "origin";
    CPoint3 a, b;
    a.x = 10, a.y = 20, a.z = 30;
    // Both points refer to one object of a derived class. It is written in full while a is stored,
    // and b gets a reference to it.
    a.next = &named;
    b.next = &named;  // the same object twice
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    // Declared after the file, so it is destroyed first and can still write its buffer into the
    // open file.
    CArchive ar(&file, CArchive::store);
    ar << &a << &b << static_cast<CObject*>(nullptr);  // written out when the archive ends
  }
  std::vector<BYTE> bytes = Bytes(path);
  // 0xFFFF announces a new class; then come the schema 2 and the name length 7 as 16-bit
  // little-endian values, then the seven letters without a terminator.
  const BYTE first[] = {0xFF, 0xFF, 2, 0, 7, 0, 'C', 'P', 'o', 'i', 'n', 't', '3'};
  ASSERT_GT(bytes.size(), sizeof first);
  EXPECT_EQ(std::memcmp(bytes.data(), first, sizeof first), 0) << "a new class: tag, schema, name";

  CFile file(path.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  CObject* a = nullptr;
  CObject* b = nullptr;
  // Starts as a non-null pointer, so a null afterwards shows that the archive stored the null
  // reference.
  CObject* none = reinterpret_cast<CObject*>(1);
  ar >> a >> b >> none;
  ASSERT_TRUE(a && b);
  auto* pa = DYNAMIC_DOWNCAST(CPoint3, a);
  auto* pb = DYNAMIC_DOWNCAST(CPoint3, b);
  ASSERT_TRUE(pa && pb);
  EXPECT_EQ(pa->z, 30);
  // next was stored through a CPoint3 pointer, yet the class name in the stream makes the loaded
  // object a CNamedPoint.
  auto* named = DYNAMIC_DOWNCAST(CNamedPoint, pa->next);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->name, "origin");
  EXPECT_EQ(pb->next, pa->next) << "one object read once";
  EXPECT_EQ(none, nullptr);
  // The points do not own next, and both point at this object, so the test deletes it once itself.
  delete named;
  delete a;
  delete b;
}

TEST(Archive, BadStoredDataThrowsItsCause) {
  // Builds the start of a stored object in the layout checked in the test above: new-class tag,
  // schema, name length and name, without fields.
  auto name = [](const char* text, WORD schema) {
    std::vector<BYTE> out = {0xFF, 0xFF, static_cast<BYTE>(schema), 0, static_cast<BYTE>(std::strlen(text)), 0};
    out.insert(out.end(), text, text + std::strlen(text));
    return out;
  };
  std::vector<BYTE> point = name("CPoint3", 2);
  // Two letters are cut off, so the length still says 7 while "CPoin" is all that follows.
  std::vector<BYTE> truncated(point.begin(), point.end() - 2);
  std::vector<BYTE> missingField = point;
  missingField.insert(missingField.end(), {1, 0, 0, 0});  // x, then nothing
  // The two index cases are 16-bit values read from an otherwise empty stream: 5 as an object
  // index, and 0x8003, whose high bit marks class index 3. Nothing was loaded before them, so
  // neither can refer to anything.
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    int cause;
  } cases[] = {
      {"unknown class", name("CNoSuchClass", 1), CArchiveException::badClass},
      {"class not creatable", name("CFile", 0xFFFF), CArchiveException::badClass},
      {"other schema", name("CPoint3", 3), CArchiveException::badSchema},
      {"object index never read", {5, 0}, CArchiveException::badIndex},
      {"class index never read", {0x03, 0x80}, CArchiveException::badIndex},
      {"cut inside the class name", truncated, CArchiveException::endOfFile},
      {"cut inside the object", missingField, CArchiveException::endOfFile},
  };
  std::string path = PathOf("bad.bin");
  for (const Case& c : cases) {
    WriteBytes(path, c.bytes);
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    // Differs from the expected causes, so a case that throws nothing fails the comparison.
    int cause = CArchiveException::none;
    try {
      CObject* object = nullptr;
      ar >> object;
      delete object;
    } catch (CArchiveException* e) {
      cause = e->m_cause;
      e->Delete();
    }
    EXPECT_EQ(cause, c.cause) << c.what;
  }
  // An archive reads or writes, not both.
  CFile file(path.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  int cause = CArchiveException::none;
  try {
    ar << 1;
  } catch (CArchiveException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CArchiveException::readOnly);
}

}  // namespace
