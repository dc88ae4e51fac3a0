#pragma once
// The template database "Conf.mdb" delivered in the program folder: the
// base tables whose missing records the tool merges into the working copy,
// their variant tables ("Available DACs Fading", "Calibration ZFIN Conf"
// ...), record tables and object lists, the stored queries the upgrades
// copy, the microscopes, and the tables "History", "Scan Head Memory" and
// "FCS Head Memory" that outlive every store.
#include <string>

namespace yrel::setarn {

constexpr const char* kTemplateFileName = "Conf.mdb";

// The camera query of a database that had no camera tables, over the tables
// the tool makes for it.
constexpr const char* kCamerasQuery =
    "SELECT [Available Cameras].[ID Available], [Available Cameras].Status, [Potential Cameras].Kind, "
    "[Available Cameras].[Control Dll], [Potential Cameras].RGB, [Potential Cameras].[Pixel Size X], "
    "[Potential Cameras].[Pixel Size Y], [Potential Cameras].[Binning Brightness], [Available Cameras].Port, "
    "[Available Cameras].[Adapter Magnification], [Potential Cameras].[CCD Size X], [Potential Cameras].[CCD Size Y] "
    "FROM [Available Cameras] INNER JOIN [Potential Cameras] ON [Available Cameras].[ID Potential] = "
    "[Potential Cameras].[ID Potential];";

const char* TemplateScript();
// Writes the template at posixPath (beside it, then renamed over); false when it cannot.
bool WriteTemplateDatabase(const std::string& posixPath);

}  // namespace yrel::setarn
