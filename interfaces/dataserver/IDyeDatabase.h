#pragma once
// The dye (reference spectra) database server's dual interface. The slot
// order and the DISPIDs are a contract: the data server calls the slots by
// position, so the unused ones keep their places.
//
// Folders are named by their full path from the top ("Cyanines\Cy5"), with
// no leading or trailing backslash. Emission points are pairs of doubles
// (wavelength in nanometres, intensity); excitation entries pairs of doubles
// (lower and upper wavelength in nanometres, equal for one line). Buffers
// passed with a count hold 2 * count doubles. The favourites are the
// (folder, dye) pairs chosen last, the latest first, each once.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(LIBID_DyeDatabaseLib, 0x121F9201, 0xA997, 0x11D4, 0x8D, 0x4F, 0x00, 0xC0, 0x4F, 0xA9, 0xE9, 0x53);
DEFINE_GUID(CLSID_DyeDatabase, 0x121F9203, 0xA997, 0x11D4, 0x8D, 0x4F, 0x00, 0xC0, 0x4F, 0xA9, 0xE9, 0x53);
constexpr const char* kDyeDatabaseProgId = "DyeDatabase.DyeDatabase.1";
constexpr const char* kDyeDatabaseVersionIndependentProgId = "DyeDatabase.DyeDatabase";

#define IDYEDATABASE_MEMBERS(M)                                                                                   \
  M(METHOD, 1, CreateFolder, (BSTR folder))                                                                       \
  M(METHOD, 2, DeleteFolder, (BSTR folder))                                                                       \
  M(METHOD, 3, RenameFolder, (BSTR oldFolder, BSTR newFolder))                                                    \
  M(METHOD, 4, GetFolderName, (LONG index, BSTR * folder))                                                        \
  M(METHOD, 5, GetFolderCount, (LONG * count))                                                                    \
  M(METHOD, 6, WriteDye,                                                                                          \
    (BSTR name, BSTR folder, DOUBLE * emission, LONG pointCount, DOUBLE * excitation, LONG entryCount,            \
     BSTR comment))                                                                                               \
  M(METHOD, 7, DeleteDye, (BSTR folder, BSTR name))                                                               \
  M(METHOD, 8, RenameDye, (BSTR folder, BSTR oldName, BSTR newName))                                              \
  M(METHOD, 9, GetFavoriteCount, (LONG * count))                                                                  \
  M(METHOD, 10, GetFavorite, (LONG index, BSTR * folder, BSTR * name))                                            \
  M(METHOD, 11, GetDyeCount, (BSTR folder, LONG * count))                                                         \
  M(METHOD, 12, GetDyeName, (BSTR folder, LONG index, BSTR * name, LONG * value))                                 \
  M(METHOD, 13, GetEmissionCount, (BSTR folder, BSTR name, LONG * count))                                         \
  M(METHOD, 14, GetEmission, (BSTR folder, BSTR name, DOUBLE * points, LONG count))                               \
  M(METHOD, 15, DyeExists, (BSTR folder, BSTR name, VARIANT_BOOL * exists))                                       \
  M(METHOD, 16, GetExcitationCount, (BSTR folder, BSTR name, LONG * count))                                       \
  M(METHOD, 17, GetExcitation, (BSTR folder, BSTR name, DOUBLE * entries, LONG count))                            \
  M(METHOD, 18, SetExcitation, (BSTR folder, BSTR name, DOUBLE * entries, LONG count))                            \
  M(METHOD, 19, GetComment, (BSTR folder, BSTR name, BSTR * text))                                                \
  M(METHOD, 20, SetComment, (BSTR folder, BSTR name, BSTR text))                                                  \
  M(METHOD, 21, RecordChoice, (BSTR folder, BSTR name))                                                           \
  M(METHOD, 22, Unused28, ())                                                                                     \
  M(METHOD, 23, Unused29, ())                                                                                     \
  M(METHOD, 24, Unused30, ())                                                                                     \
  M(METHOD, 25, Open, (BSTR path))                                                                                \
  M(METHOD, 26, Unused32, ())                                                                                     \
  M(METHOD, 27, FolderExists, (BSTR folder, VARIANT_BOOL * exists))                                               \
  M(METHOD, 28, Unused34, ())                                                                                     \
  M(METHOD, 29, Unused35, ())                                                                                     \
  M(METHOD, 30, Unused36, ())                                                                                     \
  M(METHOD, 31, GetMbs, (BSTR folder, BSTR name, BSTR * text))                                                    \
  M(METHOD, 32, SetMbs, (BSTR folder, BSTR name, BSTR text))                                                      \
  M(METHOD, 33, GetObjective, (BSTR folder, BSTR name, BSTR * text))                                              \
  M(METHOD, 34, SetObjective, (BSTR folder, BSTR name, BSTR text))
YREL_DUAL_INTERFACE(IDyeDatabase, IDispatch, IDYEDATABASE_MEMBERS, 0x121F9202, 0xA997, 0x11D4, 0x8D, 0x4F, 0x00,
                    0xC0, 0x4F, 0xA9, 0xE9, 0x53);

// What changed in the database: the first argument of DatabaseChanged.
enum DyeDatabaseChange : LONG {
  eDyeDatabaseOpened = 1,
  eDyeFolderCreated = 2,
  eDyeFolderDeleted = 3,
  eDyeFolderRenamed = 4,
  eDyeWritten = 5,
  eDyeDeleted = 6,
  eDyeRenamed = 7,
  eDyeExcitationChanged = 8,
  eDyeTextChanged = 9,
  eDyeFavoritesChanged = 10,
};

// The database's events: after each change that was stored, the kind of
// change, the folder and the dye it touched (an empty text when none; a
// rename gives the new name).
#define IDYEDATABASEEVENTS_MEMBERS(M) M(METHOD, 1, DatabaseChanged, (LONG Change, BSTR Folder, BSTR Dye))
YREL_DISPINTERFACE(_IDyeDatabaseEvents, IDYEDATABASEEVENTS_MEMBERS, 0x21F2D0A0, 0x17E6, 0x11D5, 0x8D, 0xB0, 0x00, 0xC0,
                   0x4F, 0xA9, 0xE9, 0x53);
