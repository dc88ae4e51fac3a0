#include "dataserver/databases/dyedb/core/DyeDatabaseSchema.h"

#include "platform/dao/Dao.h"

namespace yrel::dyedb {

const char kDyeDatabaseSchema[] =
    "CREATE TABLE [Folders] ([ID] COUNTER PRIMARY KEY, [Path] TEXT(255) NOT NULL UNIQUE);"
    "CREATE TABLE [Dyes] ([ID] COUNTER PRIMARY KEY, [Folder] LONG NOT NULL, [Name] TEXT(255) NOT NULL,"
    " [Comment] MEMO, [Mbs] TEXT(255), [Objective] TEXT(255));"
    "CREATE UNIQUE INDEX [FolderAndName] ON [Dyes] ([Folder], [Name]);"
    // Emission: wavelength in nanometres and intensity; excitation: lower and
    // upper wavelength in nanometres.
    "CREATE TABLE [Emission] ([Dye] LONG NOT NULL, [Position] LONG NOT NULL, [Wavelength] DOUBLE, [Intensity] DOUBLE);"
    "CREATE TABLE [Excitation] ([Dye] LONG NOT NULL, [Position] LONG NOT NULL, [Lower] DOUBLE, [Upper] DOUBLE);"
    "CREATE INDEX [EmissionOfDye] ON [Emission] ([Dye], [Position]);"
    "CREATE INDEX [ExcitationOfDye] ON [Excitation] ([Dye], [Position]);"
    // The dyes chosen for channels, the latest (highest position) first.
    "CREATE TABLE [Favorites] ([Position] LONG NOT NULL, [Folder] TEXT(255) NOT NULL, [Dye] TEXT(255) NOT NULL)";

void CreateDyeDatabase(const std::string& path) { yrel::dao::CreateDatabaseFromScript(path, kDyeDatabaseSchema); }

}  // namespace yrel::dyedb
