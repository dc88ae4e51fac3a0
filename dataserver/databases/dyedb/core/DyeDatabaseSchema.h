#pragma once
// The tables of a dye database file, in the engine's SQL: folders by full
// path, dyes in a folder with their texts, and their emission points and
// excitation entries in order.
#include <string>

namespace yrel::dyedb {

extern const char kDyeDatabaseSchema[];

// A new, empty dye database file (fails as CreateDatabaseFromScript does).
void CreateDyeDatabase(const std::string& path);

}  // namespace yrel::dyedb
