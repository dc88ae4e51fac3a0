#include "platform/dao/testing/DaoFixture.h"

#include <cctype>

#include "platform/dao/DaoDatabase.h"

namespace yrel::dao::testing {

std::vector<std::string> SplitScript(const std::string& script) {
  std::vector<std::string> statements;
  std::string current;
  char inside = 0;
  for (char c : script) {
    if (inside) {
      current += c;
      if (c == inside) inside = 0;
      continue;
    }
    if (c == '\'' || c == '"' || c == '#') inside = c;
    if (c == '[') inside = ']';
    if (c == ';') {
      statements.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  statements.push_back(current);
  std::vector<std::string> nonEmpty;
  for (const std::string& statement : statements) {
    bool blank = true;
    for (char c : statement) blank = blank && std::isspace(static_cast<unsigned char>(c));
    if (!blank) nonEmpty.push_back(statement);
  }
  return nonEmpty;
}

void BuildDatabase(const std::string& path, const std::string& script) {
  CDaoDatabase database;
  database.Create(path.c_str());
  for (const std::string& statement : SplitScript(script)) database.Execute(statement.c_str());
  database.Close();
}

}  // namespace yrel::dao::testing
