#pragma once
// The template database "Conf.mdb" delivered in the program folder: the
// base tables whose missing records the tool merges into the working copy,
// their variant tables ("Available DACs Fading", "Calibration ZFIN Conf"
// ...), record tables and object lists, the stored queries the upgrades
// copy, the microscopes, and the tables "History" and "Scan Head Memory"
// that outlive every store.
#include <string>

namespace yrel::setarn {

constexpr const char* kTemplateFileName = "Conf.mdb";

const char* TemplateScript();
// Writes the template at posixPath (beside it, then renamed over); false when it cannot.
bool WriteTemplateDatabase(const std::string& posixPath);

}  // namespace yrel::setarn
