// yrel_pack_database: makes a database file from scripts in the engine's SQL
// and writes it packed (4-byte little-endian size, then the LZW code stream)
// for a "RawDatabaseFile" resource. Run by the build.
//
//   yrel_pack_database <packed output> [--dye-schema] [--recording-schema] <script.sql>...
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "dataserver/databases/dyedb/core/DyeDatabaseSchema.h"
#include "dataserver/parameters/RecordingDatabaseSchema.h"
#include "dataserver/formats/LzwCodec.h"
#include "platform/dao/Dao.h"

namespace {

// Binary mode keeps the bytes as they are on disk. When the file can't be opened, `out` keeps its
// old contents; an empty file still answers true.
bool ReadAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The result is always 1, so main can return the call itself as its exit code.
int Fail(const std::string& text) {
  std::fprintf(stderr, "yrel_pack_database: %s\n", text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: yrel_pack_database <output> [--dye-schema] [--recording-schema] <script.sql>...");
  const std::string output = argv[1];
  std::string script;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    std::string text;
    if (argument == "--dye-schema") text = yrel::dyedb::kDyeDatabaseSchema;
    else if (argument == "--recording-schema") text = RecordingDatabaseScript();
    else if (!ReadAll(argument, text)) return Fail("cannot read " + argument);
    // The separator goes between scripts, so a last statement without a semicolon doesn't run into
    // the next script: "A" and "B" become "A;\nB".
    if (!script.empty()) script += ";\n";
    script += text;
  }
  const std::string database = output + ".mdb";
  // A database left by an earlier run goes first, so the script starts without its tables.
  std::remove(database.c_str());
  try {
    yrel::dao::CreateDatabaseFromScript(database, script);
  } catch (CException* e) {
    // Zeroed, so the text is a valid empty string even if no message is written. The exception is
    // caught by pointer and has to be deleted, after its message was copied.
    char text[512] = {};
    e->GetErrorMessage(text, sizeof text);
    e->Delete();
    return Fail(std::string("the script fails: ") + text);
  }
  std::string bytes;
  const bool read = ReadAll(database, bytes);
  // The intermediate file goes before the result is checked, so it is removed when the read failed
  // too.
  std::remove(database.c_str());
  if (!read || bytes.empty()) return Fail("cannot read the database made");

  // Room for the size, two bytes of codes per input byte and 64 spare: 1000 bytes give 2068, of
  // which the encoder gets 2064.
  std::vector<uint8_t> block(4 + 2 * bytes.size() + 64);
  const auto size = static_cast<uint32_t>(bytes.size());
  // Shifting makes the order independent of the host: 0x00012345 is stored as 45 23 01 00.
  for (int i = 0; i < 4; ++i) block[i] = static_cast<uint8_t>(size >> (8 * i));
  CLzwEncoderTables tables;
  if (!tables.Prepare()) return Fail("out of memory");
  const size_t codes = LzwEncode(tables, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                 block.data() + 4, block.size() - 4);
  if (codes == 0) return Fail("the code stream does not fit");
  // Only the bytes the encoder used are written, not the whole worst-case buffer.
  block.resize(4 + codes);
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
  return out.good() ? 0 : Fail("cannot write " + output);
}
