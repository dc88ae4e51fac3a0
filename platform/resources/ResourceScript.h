#pragma once
// A resource script, the text form every program and server writes its
// resources in (a subset of the Windows resource-script language):
//
//   #include "resource.h"            its #defines name numbers
//   #define IDS_TITLE 101
//   STRINGTABLE BEGIN IDS_TITLE "Rendering\tµm" 102, "x" END
//   IDB_LOGO BITMAP "logo.bmp"        also ICON, CURSOR, RCDATA and own types
//   VS_VERSION_INFO VERSIONINFO FILEVERSION 4,2,0,12 ... BEGIN BLOCK ... END
//   IDD_ABOUT DIALOGEX 0, 0, 200, 80 ... BEGIN ... END   kept as script text
//   IDR_TOOLS TOOLBAR 16, 15 BEGIN BUTTON ID_CUT SEPARATOR END   the buttons, 16-bit words
//   1 MESSAGETABLE BEGIN 0xF001 "fatal error" END   FormatMessage's texts by id
//
// Comments (// and /* */), BEGIN/END or braces, "" inside a string for a
// quote, C escapes, numbers in decimal or hexadecimal (an "L" suffix ignored)
// and expressions joined by "|" or "+". File names are relative to the script.
// The script text is UTF-8.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace yrel::resources {

struct Resource {
  uint16_t typeId = 0;   // when typeName is empty
  std::string typeName;
  uint16_t nameId = 0;   // when name is empty
  std::string name;
  std::string data;      // the bytes
};

struct Script {
  std::vector<Resource> resources;
  std::vector<std::string> dependencies;  // files read besides the script
};

// Parses a script; false with error ("file:line: what") for a bad one.
bool ParseScript(const std::string& path, Script& script, std::string& error);

}  // namespace yrel::resources
