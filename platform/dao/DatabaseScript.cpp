/*
 * Splits an SQL script into statements and runs them in order on an open database or on a file it
 * creates.
 */
#include "platform/dao/DatabaseScript.h"

#include <cctype>
#include <cstdio>

#include "platform/base/PathLayer.h"
#include "platform/dao/DaoDatabase.h"

namespace yrel::dao {

// Inside a quoted part only its closing character matters, so "a ';' b; c" gives two pieces. A
// doubled quote closes and reopens the text, which keeps it whole. Blank pieces are dropped.
std::vector<std::string> SplitScript(std::string_view script) {
  std::vector<std::string> statements;
  std::string current;
  char closing = 0;
  auto flush = [&] {
    bool blank = true;
    for (char c : current) blank = blank && std::isspace(static_cast<unsigned char>(c));
    if (!blank) statements.push_back(current);
    current.clear();
  };
  for (char c : script) {
    if (closing) {
      current += c;
      if (c == closing) closing = 0;
      continue;
    }
    if (c == '\'' || c == '"' || c == '#') closing = c;
    if (c == '[') closing = ']';
    if (c == ';') {
      flush();
      continue;
    }
    current += c;
  }
  flush();
  return statements;
}

void RunScript(CDaoDatabase& database, std::string_view script) {
  for (const std::string& statement : SplitScript(script)) database.Execute(statement.c_str());
}

void CreateDatabaseFromScript(const std::string& path, std::string_view script) {
  CDaoDatabase database;
  // Stays outside the try, so a failure to create, as when the file exists, never removes that
  // file.
  database.Create(path.c_str());
  try {
    RunScript(database, script);
  } catch (CDaoException*) {
    database.Close();
    std::string posix;
    if (yrel::platform::ToPosixPath(path.c_str(), posix)) std::remove(posix.c_str());
    throw;
  }
  database.Close();
}

}  // namespace yrel::dao
