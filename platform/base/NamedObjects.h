#pragma once
// The one namespace of named kernel objects (events, mutexes, semaphores, file
// mappings). Within the process a name stands for one live object of one
// type; the "Local\" and "Global\" prefixes name the same namespace. Objects
// shared with other processes keep their files in the owner-only folder
// ".objects" of the program folder (ProgramFolder.h), so instances of the program that share a program
// folder see each other's named objects, and test processes, each with their
// own $YREL_HOME, never do.
//
// The table holds no reference: a name lives as long as its object.
#include <functional>
#include <memory>
#include <string>

#include "platform/base/KernelObject.h"

namespace yrel::platform {

// The key under which a name is kept.
std::string NamedObjectKey(LPCSTR name);

// The folder for files of objects shared between processes (created on first
// use, owner-only); empty with *error set when it cannot be made safely.
std::string SharedObjectFolder(DWORD* error);

// A file name in that folder for a key: the key's characters escaped so that no
// name reaches another path.
std::string SharedObjectPath(const std::string& key, const char* suffix, DWORD* error);

// Makes a new object for a key; sets existedElsewhere when another process
// already had an object of this name. Returns null with the last error set.
using NamedObjectFactory = std::function<std::shared_ptr<KernelObject>(const std::string& key, bool& existedElsewhere)>;
// Opens the object another process has under a key, or null.
using NamedObjectOpener = std::function<std::shared_ptr<KernelObject>(const std::string& key)>;
using NamedObjectTypeTest = bool (*)(const KernelObject& object);

// What CreateEvent, CreateMutex, CreateSemaphore and CreateFileMapping do with
// a name: an unnamed (null or empty) name always makes a new object; a name
// held by a live object of the right type opens it (ERROR_ALREADY_EXISTS), of
// another type fails (null, ERROR_INVALID_HANDLE); else a new object is made
// (ERROR_SUCCESS, or ERROR_ALREADY_EXISTS when another process had it).
HANDLE CreateNamedObject(LPCSTR name, NamedObjectTypeTest isType, const NamedObjectFactory& make);

// What OpenEvent and the like do: the live object of that name and type, or
// the one another process has (opener may be null); ERROR_FILE_NOT_FOUND when
// there is none, ERROR_INVALID_HANDLE when the name has another type.
HANDLE OpenNamedObject(LPCSTR name, NamedObjectTypeTest isType, const NamedObjectOpener& opener);

template <class T>
bool IsObjectOfType(const KernelObject& object) {
  return dynamic_cast<const T*>(&object) != nullptr;
}

}  // namespace yrel::platform
