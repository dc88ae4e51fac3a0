/*
 * Exercises the value calls of the registry on a fresh key that the fixture creates for each test
 * and removes afterwards. The tests write through one call and read through another, and so pin
 * down what callers depend on: exact bytes and types, reported sizes, error codes for short
 * buffers, enumeration order and names that match without case. Sizes of text data include the
 * terminator, while lengths of names and classes leave it out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "platform/registry/tests/ScratchKey.h"

namespace {

struct TypedValue {
  const char* name;
  DWORD type;
  // Raw bytes, terminators included; a std::string can hold the zeros inside them.
  std::string data;
};

// Takes the size explicitly because a plain conversion from char* would stop at the first zero
// byte.
std::string Bytes(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }

// The sizes given for text count the written \0 but not the one the compiler adds: "one\0two\0\0"
// is 3 + 1 + 3 + 1 + 1 = 9 bytes. Included on purpose are a value with no data at all and the
// default value, whose name is empty.
std::vector<TypedValue> EveryType() {
  DWORD dword = 0xDEADBEEF;
  ULONGLONG qword = 0x0123456789ABCDEFull;
  return {
      {"Text", REG_SZ, Bytes("Gorm Kvist\0", 11)},
      {"Expandable", REG_EXPAND_SZ, Bytes("%DatabasePath%\\dye.mdb\0", 23)},
      {"Number", REG_DWORD, Bytes(&dword, 4)},
      {"Wide", REG_QWORD, Bytes(&qword, 8)},
      {"Blob", REG_BINARY, Bytes("\x00\x01\xFF\x00\x7F", 5)},
      {"List", REG_MULTI_SZ, Bytes("one\0two\0\0", 9)},
      {"Nothing", REG_NONE, ""},
      {"", REG_SZ, Bytes("the default\0", 12)},
  };
}

}  // namespace

using RegistryValues = ScratchKeyTest;

TEST_F(RegistryValues, EveryTypeReadsBackAsWritten) {
  // All values are written before the first is read, so one that disturbs its neighbours is found
  // too.
  for (const TypedValue& v : EveryType()) {
    ASSERT_EQ(RegSetValueEx(key_, v.name, 0, v.type, reinterpret_cast<const BYTE*>(v.data.data()),
                            static_cast<DWORD>(v.data.size())),
              ERROR_SUCCESS)
        << v.name;
  }
  for (const TypedValue& v : EveryType()) {
    BYTE buffer[64];
    // The fill makes a write beyond the data visible. The longest entry has 23 bytes, so
    // buffer[size] stays inside the 64; for the empty value it is buffer[0] that must be
    // untouched.
    memset(buffer, 0xCC, sizeof buffer);
    DWORD size = sizeof buffer;
    DWORD type = 0xFFFF;
    ASSERT_EQ(RegQueryValueEx(key_, v.name, nullptr, &type, buffer, &size), ERROR_SUCCESS) << v.name;
    EXPECT_EQ(type, v.type) << v.name;
    EXPECT_EQ(Bytes(buffer, size), v.data) << v.name;
    EXPECT_EQ(buffer[size], 0xCC) << v.name << ": nothing written past the data";
  }
  // A null name is the default value too.
  EXPECT_EQ(Text(key_, nullptr), "the default");
}

TEST_F(RegistryValues, SizesAreReportedAndShortBuffersGiveMoreData) {
  const std::string text = "twelve bytes";
  ASSERT_EQ(SetText(key_, "Path", text), ERROR_SUCCESS);
  // 12 characters and the terminator: 13.
  const DWORD needed = static_cast<DWORD>(text.size() + 1);

  DWORD size = 0, type = 0;
  // Without a data buffer the call succeeds and only reports the size, even though the size passed
  // in is 0.
  EXPECT_EQ(RegQueryValueEx(key_, "Path", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, needed);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));

  char buffer[32];
  // One byte short. The failing call stores the needed 13 in size, which is why the next call can
  // pass the same variable and succeed.
  size = needed - 1;
  EXPECT_EQ(RegQueryValueEx(key_, "Path", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, needed);
  EXPECT_EQ(RegQueryValueEx(key_, "Path", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_STREQ(buffer, text.c_str());

  // A buffer without a size is refused, since its capacity is unknown; with neither, the call just
  // tells whether the value exists.
  EXPECT_EQ(RegQueryValueEx(key_, "Path", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueEx(key_, "Path", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueEx(key_, "Absent", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

  // Enumeration reports the data size the same way, and a short name buffer.
  char name[16];
  DWORD nameLength = sizeof name;
  // Here the name fits and the data does not; further down it is the other way round.
  size = 2;
  EXPECT_EQ(RegEnumValue(key_, 0, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, needed);
  nameLength = 4;  // "Path" needs 5 with its terminator
  size = sizeof buffer;
  EXPECT_EQ(RegEnumValue(key_, 0, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_MORE_DATA);
}

TEST_F(RegistryValues, OverwritingKeepsThePlaceAndNamesMatchWithoutCase) {
  ASSERT_EQ(SetText(key_, "First", "1"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(key_, "Second", "2"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(key_, "Third", "3"), ERROR_SUCCESS);
  DWORD number = 7;
  // Replaces data and type but keeps the index and the first spelling: the enumeration below still
  // finds "First" at 0, now as REG_DWORD.
  ASSERT_EQ(RegSetValueEx(key_, "FIRST", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4), ERROR_SUCCESS);
  // Removal closes the gap, so "Third" moves from index 2 to 1 and "Fourth" is then added behind
  // it.
  ASSERT_EQ(RegDeleteValue(key_, "second"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(key_, "second"), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(SetText(key_, "Fourth", "4"), ERROR_SUCCESS);

  std::vector<std::string> names;
  std::vector<DWORD> types;
  for (DWORD i = 0;; ++i) {
    char name[64];
    // Set anew in each round because the call replaces the capacity with the length of the name.
    DWORD length = sizeof name, type = 0;
    LONG error = RegEnumValue(key_, i, name, &length, nullptr, &type, nullptr, nullptr);
    if (error == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(error, ERROR_SUCCESS);
    EXPECT_EQ(length, strlen(name));
    names.push_back(name);
    types.push_back(type);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"First", "Third", "Fourth"}));
  EXPECT_EQ(types, (std::vector<DWORD>{REG_DWORD, REG_SZ, REG_SZ}));
  DWORD read = 0, size = sizeof read;
  EXPECT_EQ(RegQueryValueEx(key_, "first", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
  EXPECT_EQ(read, 7u);
}

TEST_F(RegistryValues, DefaultValuesOfSubKeysThroughTheOldCalls) {
  // Creates the missing keys along the path. The length argument is 0, yet the whole text is
  // expected back.
  ASSERT_EQ(RegSetValue(key_, "CLSID\\{7C7A}\\InprocServer32", REG_SZ, "/opt/lib/libplot.so", 0), ERROR_SUCCESS);
  HKEY server = nullptr;
  ASSERT_EQ(RegOpenKey(key_, "clsid\\{7c7a}\\inprocserver32", &server), ERROR_SUCCESS);
  EXPECT_EQ(Text(server, ""), "/opt/lib/libplot.so");
  RegCloseKey(server);

  char buffer[64];
  // The old call takes a signed LONG for the size, unlike RegQueryValueEx. The expected 20 is 19
  // characters and the terminator.
  LONG size = sizeof buffer;
  EXPECT_EQ(RegQueryValue(key_, "CLSID\\{7C7A}\\InprocServer32", buffer, &size), ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "/opt/lib/libplot.so");
  EXPECT_EQ(size, 20);
  size = 5;
  EXPECT_EQ(RegQueryValue(key_, "CLSID\\{7C7A}\\InprocServer32", buffer, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 20);
  size = sizeof buffer;
  // "CLSID" exists only as a step on the path above, and its size of 1 is the terminator alone.
  EXPECT_EQ(RegQueryValue(key_, "CLSID", buffer, &size), ERROR_SUCCESS);  // no default value: empty text
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(size, 1);
  EXPECT_EQ(RegQueryValue(key_, "Nowhere", buffer, &size), ERROR_FILE_NOT_FOUND);
  // The old call stores text only, so another type is an error.
  EXPECT_EQ(RegSetValue(key_, "X", REG_DWORD, "1", 0), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryValues, QueryInfoCountsAndMeasuresWhatIsThere) {
  HKEY child = nullptr;
  char className[] = "Settings";
  ASSERT_EQ(RegCreateKeyEx(key_, "LongerChildName", 0, className, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(child);
  ASSERT_EQ(RegCreateKey(key_, "Short", &child), ERROR_SUCCESS);
  RegCloseKey(child);
  ASSERT_EQ(SetText(key_, "A", "123456789"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(key_, "LongestValueName", "x"), ERROR_SUCCESS);

  // security starts at 9 so that the 0 expected later must have come from the call.
  DWORD subKeys = 0, maxSubKey = 0, maxClass = 0, values = 0, maxName = 0, maxData = 0, security = 9;
  FILETIME written{};
  ASSERT_EQ(RegQueryInfoKey(key_, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, &maxClass, &values, &maxName,
                            &maxData, &security, &written),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 2u);
  EXPECT_EQ(maxSubKey, strlen("LongerChildName"));
  EXPECT_EQ(maxClass, strlen("Settings"));
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(maxName, strlen("LongestValueName"));
  // The nine digits and their terminator; unlike the name lengths, data sizes count it.
  EXPECT_EQ(maxData, 10u);
  EXPECT_EQ(security, 0u);
  EXPECT_GT(written.dwHighDateTime, 0x01D00000u);  // after 2014

  char name[64], cls[64];
  DWORD nameLength = sizeof name, classLength = sizeof cls;
  ASSERT_EQ(RegEnumKeyEx(key_, 0, name, &nameLength, nullptr, cls, &classLength, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "LongerChildName");
  EXPECT_STREQ(cls, "Settings");
  // The capacity of 64 has been replaced by the length of "Settings" without its terminator.
  EXPECT_EQ(classLength, 8u);
  EXPECT_EQ(RegFlushKey(key_), ERROR_SUCCESS);
}
