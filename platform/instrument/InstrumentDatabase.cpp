/*
 * Builds the tables of a default simulated instrument in memory and writes them to a database
 * file, and writes the matching program file. The stored views are derived from the same tables
 * that supply the rows, so a change to a table reaches both. The database is made under a
 * temporary name, filled in one transaction and put in place as the last step, so a failure before
 * that leaves an existing file as it was.
 */
#include "platform/instrument/InstrumentDatabase.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/base/AtomicFile.h"
#include "platform/dao/Dao.h"
#include "platform/instrument/CanDeviceRows.h"
#include "platform/instrument/ConfigurationRecords.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/LightDeviceRows.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/StoredLayout.h"

namespace yrel::instrument {
namespace {

using Table = DefaultTable;

// The lasers' warning lights: the scan unit's register and the FCS unit's
// light, as the configuration tool names them for a system with both heads.
constexpr const char* kLaserLights = "REG100,FCS_LED";

// These four make the cells of the table rows: text, floating point, whole number and yes/no.
COleVariant T(const char* text) { return COleVariant(text); }
COleVariant N(double value) { return COleVariant(value); }
COleVariant L(long value) { return COleVariant(value); }
// A true VT_BOOL is -1, not 1.
COleVariant B(bool value) { return COleVariant(short(value ? -1 : 0), VT_BOOL); }

// The search goes on behind the inserted text; otherwise doubling a quote would find its own
// result again and never end. The text to replace must not be empty.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Create only sets up the query object; Append stores it in the database. Engine errors leave as
// CDaoException for the caller to roll back.
void SaveQuery(CDaoDatabase& database, const char* name, const char* sql) {
  CDaoQueryDef query(&database);
  query.Create(name, sql);
  query.Append();
}

// The places of the wheels that hold no filter: each holds "None", left out
// of its wheel, so that the configuration tool finds a placement at every
// position. The tube lens changer has no optovar: its third place, where
// the tool reads the optovar from, holds none too.
DefaultTable EmptyPlaces(const std::vector<Table>& tables) {
  DefaultTable places{"Available FilterPlacement",
                      "([ID Available] TEXT(50), [ID Potential] TEXT(50), [Position] LONG, [Not Include] YESNO, "
                      "[Output Position] LONG)",
                      {}};
  // The name must be among the tables, because the search result is dereferenced without a test.
  auto named = [&](const char* name) -> const Table& {
    return *std::find_if(tables.begin(), tables.end(), [&](const Table& t) { return std::string(t.name) == name; });
  };
  // Cells are read by column number below: wheel[0] is the wheel's name and wheel[5] its number of
  // positions; filter[0] is the wheel a filter sits in and filter[2] its position. A change to the
  // column order of either table must be carried over here.
  const Table& wheels = named("Ketra Filtersets");
  const Table& filters = named("Ketra Filters");
  for (const auto& wheel : wheels.rows) {
    const std::string name = dao::VariantText(wheel[0]);
    // The changer is raised to three places if its row has fewer, so its third place is visited
    // too.
    const long positions = std::max(long(wheel[5].lVal), name == "Tubelens" ? 3L : 0L);
    // Positions count from 1. A wheel of four with filters at 1 and 3 gets rows for 2 and 4.
    for (long position = 1; position <= positions; ++position) {
      const bool held = std::any_of(filters.rows.begin(), filters.rows.end(), [&](const auto& filter) {
        return dao::VariantText(filter[0]) == name && filter[2].lVal == position;
      });
      if (!held) places.rows.push_back({T(name.c_str()), T("None"), L(position), B(true), L(position)});
    }
  }
  return places;
}

}  // namespace

// The program file goes into the "Ketra Dsps" row, the stand into "Ketra System". The spectral
// flag picks the scan unit and is passed on to the CAN device tables; lineChoices adds two lasers
// with their lines and a second RF driver, and is passed on to the CAN and light device tables.
std::vector<DefaultTable> DefaultTables(const std::string& programFile, const std::string& stand, bool spectral,
                                        bool lineChoices) {
  const std::vector<std::vector<COleVariant>> can = CanInterfaceRows();
  // "Ketra Interfaces" must stay first: rows are added to it through tables.front(), here and in
  // WriteDefaultHardwareDatabase. The cells of a row follow the order of the column list, so a new
  // column needs a cell in each row of its table. Names tie the tables together: the wavelengths
  // refer to lasers by [ID Available], and the revolver and favourite lists refer to objectives by
  // [ID Potential], with "000000" for both free positions.
  std::vector<Table> tables = {
      {"Ketra Interfaces",
       "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), [Address] TEXT(50), "
       "[Baud Rate] LONG, [Control] TEXT(50), [Version] TEXT(50), [Software File] TEXT(255), [Parity] TEXT(10), "
       "[Byte Size] LONG, [Stop Bits] LONG, [Flow Control] TEXT(20), [TimeOut ms] LONG)",
       {{T(kElectronicsLink), T("Scsi Device"), T(""), T("SCSI link to the electronics unit"), T("0x0010"), L(20), T(""),
         T(""), T(""), T(""), L(0), L(0), T(""), L(0)},
        {T("Null"), T("Null"), T(""), T("Null device"), T(""), L(0), T(""), T(""), T(""), T(""), L(0), L(0), T(""),
         L(0)},
        {T("Dsp"), T("Dsp"), T(""), T("Command queue of the electronics unit"), T(""), L(0), T(""), T(""), T(""),
         T(""), L(0), L(0), T(""), L(0)}}},
      {"Ketra System",
       "([ID Available] TEXT(50), [ID Laser Module] TEXT(50), [ID Stand] TEXT(50), [ID Scan Unit] TEXT(50), "
       "[Version Name] TEXT(50), [f PH] DOUBLE, [f SC] DOUBLE, [ID Configuration] TEXT(50), [Channels] LONG, "
       "[NDD] YESNO, [ID FCS Unit] TEXT(50))",
       {{T("YREL simulated confocal"), T("LM 3 lines"), T(stand.c_str()), T(spectral ? kSpectralScanUnit : "KQV7"), T("2.81"), N(45.0), N(39.0),
         T("Simulation"), L(3), B(false), T("FCS Unit 2")}}},
      {"Available Systems",
       "([ID Available] TEXT(50), [FCS Calibration Offset X] DOUBLE, [FCS Calibration Offset Y] DOUBLE, "
       "[FCS Calibration Offset Z] DOUBLE)",
       {{T("YREL simulated confocal"), N(0.12e-6), N(-0.08e-6), N(0.35e-6)}}},
      {"Available Interfaces", "([ID Available] TEXT(50), [Address] TEXT(50))",
       {{T(kElectronicsLink), T("0x0010")}}},
      {"Ketra Dsps",
       "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Clock] DOUBLE, [Software File] TEXT(255), "
       "[Control] TEXT(50), [Summary] TEXT(255), [Exchange XY] YESNO, [Mirror X] YESNO, [Mirror Y] YESNO)",
       {{T("Dsp1"), T("Dsp"), T(""), N(50.0), T(programFile.c_str()), T(kElectronicsLink), T("Scan and detection electronics"),
         B(false), B(false), B(true)}}},
      {"Ketra Lasers",
       "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Control] TEXT(50), [Control LED] TEXT(100), "
       "[Control Status] TEXT(50), [Laser Off On Exit] YESNO, [Control Manual] YESNO, "
       "[Next Optical Device] TEXT(50), [Power off delay sec] LONG, [Power on delay sec] LONG, "
       "[Summary] TEXT(255), [Version] TEXT(50), [Maximum Output Power mW] DOUBLE, "
       "[Minimum stable Power perc] LONG, [Minimum Wavelength] LONG, [Maximum Wavelength] LONG, "
       "[Special Value] DOUBLE)",
       // The argon laser, on from boot, goes off at exit rather than to
       // standby. Its tube lases stably from a fifth of its power: lower, its
       // power control reads as standby (below 0.3 V of its 2.75 V), so a
       // laser woken at the least stable power would stay in standby.
       {{T("Argon"), T("Laser Argon"), T(""), T("ArgonMains"), T(kLaserLights), T(""), B(true), B(false), T(""),
         L(0), L(0), T("Multi-line argon laser"), T(""), N(30.0), L(20), L(0), L(0), N(0.0)},
        {T("HeNe1"), T("Laser Helium/Neon"), T(""), T("HeNeMains"), T(kLaserLights), T(""), B(false), B(false),
         T(""), L(0), L(0), T("Helium-neon laser 543 nm"), T(""), N(1.0), L(0), L(0), L(0), N(0.0)},
        {T("Laser Diode 405"), T("Laser Diode"), T(""), T("DiodeMains"), T(kLaserLights), T(""), B(false), B(false), T(""),
         L(0), L(0), T("Diode laser 405 nm"), T(""), N(25.0), L(0), L(0), L(0), N(0.0)}}},
      {"Available Laser Wavelength", "([ID Available] TEXT(50), [Wavelength] LONG)",
       {{T("Argon"), L(458)}, {T("Argon"), L(488)}, {T("Argon"), L(514)}, {T("HeNe1"), L(543)},
        {T("Laser Diode 405"), L(405)}}},
      {"Potential Objective Lenses",
       "([ID Potential] TEXT(50), [Magnification] DOUBLE, [Numerical Aperture] DOUBLE, "
       "[Immersion Medium Refractive Index] DOUBLE, [Summary] TEXT(255), [Producer] TEXT(50), "
       "[Free Working Distance] DOUBLE, [UVFitness] LONG, [ScanFitness] LONG, [Customer Added] YESNO, "
       "[Coverglass Thickness Maximum] DOUBLE)",
       {{T("440320"), N(10.0), N(0.3), N(1.0), T("Plan 10x/0.3"), T("Gorm Kvist Pelm"), N(5.2), L(1), L(1), B(false),
         N(0.17)},
        {T("440640"), N(20.0), N(0.5), N(1.0), T("Plan 20x/0.5"), T("Gorm Kvist Pelm"), N(2.0), L(1), L(1), B(false),
         N(0.17)},
        {T("440762"), N(40.0), N(1.3), N(1.518), T("Plan Oil 40x/1.3"), T("Gorm Kvist Pelm"), N(0.2), L(1), L(2),
         B(false), N(0.17)},
        {T("440782"), N(63.0), N(1.4), N(1.518), T("Plan Oil 63x/1.4"), T("Gorm Kvist Pelm"), N(0.19), L(0), L(2),
         B(false), N(0.17)},
        // The placeholder a database holds for a free revolver position.
        {T("000000"), N(1.0), N(0.1), N(1.0), T("Empty Position"), T(""), N(0.0), L(0), L(0), B(false), N(0.0)}}},
      // The fine focus on the electronics unit's z DAC (micrometres).
      {"Ketra ZFIN",
       "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Control] TEXT(50), [Summary] TEXT(255), "
       "[Linear Upper Limit] DOUBLE, [Linear Lower Limit] DOUBLE, [Upper Limit] DOUBLE, [Lower Limit] DOUBLE, "
       "[Max Calibration Value] DOUBLE, [Min Calibration Value] DOUBLE, [Stage-Null] DOUBLE, [Stage-Base] DOUBLE, "
       "[Null-Position] DOUBLE, [Correction Geometry] DOUBLE, [Leveling] DOUBLE, [Acceleration] DOUBLE, "
       "[Retardation] DOUBLE, [Control Manual] YESNO)",
       {{T("ZFIN"), T("ZFIN"), T(""), T("Dsp1"), T("Fine focus of the stand"), N(90.0), N(-90.0), N(100.0),
         N(-100.0), N(20.0), N(-20.0), N(0.0), N(161.0), N(61.0), N(1.0), N(5.0), N(1.0), N(1.0), B(false)}}},
      // The objectives on the revolver's positions and the favourites.
      {"Available Objective Lenses",
       "([ID Available] TEXT(50), [ID Revolver] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50), "
       "[Revolver Position] LONG, [Magnification] DOUBLE, [Numerical Aperture] DOUBLE, "
       "[Coverglass Thickness] DOUBLE, [Field Correction] DOUBLE, [Colour Code] TEXT(50))",
       {{T("Plan 10x/0.3"), T("OBJREV"), T("440320"), T(""), L(1), N(10.0), N(0.3), N(0.17), N(0.0), T("yellow")},
        {T("Plan 20x/0.5"), T("OBJREV"), T("440640"), T(""), L(2), N(20.0), N(0.5), N(0.17), N(0.0), T("green")},
        {T("Plan Oil 40x/1.3"), T("OBJREV"), T("440762"), T(""), L(3), N(40.0), N(1.3), N(0.17), N(0.0),
         T("light blue")},
        {T("Plan Oil 63x/1.4"), T("OBJREV"), T("440782"), T(""), L(4), N(63.0), N(1.4), N(0.17), N(0.0),
         T("dark blue")},
        {T("Empty Position"), T("OBJREV"), T("000000"), T(""), L(5), N(1.0), N(0.1), N(0.0), N(0.0), T("")},
        {T("Empty Position"), T("OBJREV"), T("000000"), T(""), L(6), N(1.0), N(0.1), N(0.0), N(0.0), T("")}}},
      {"Favourite Objective Lenses", "([ID Potential] TEXT(50), [Focus Speed] LONG)",
       {{T("440320"), L(1)}, {T("440782"), L(2)}}},
  };
  // Returns a reference into the vector, which adding a table may invalidate. The rows below are
  // therefore added before any device table is appended. The name must exist, as the result is
  // dereferenced at once.
  auto named = [&](const char* name) -> Table& {
    return *std::find_if(tables.begin(), tables.end(), [&](const Table& t) { return std::string(t.name) == name; });
  };
  if (lineChoices) {
    // The red helium-neon laser and a tunable one without remote control
    // (its range in nm).
    Table& lasers = named("Ketra Lasers");
    // The first cell is the key the wavelength rows below repeat; the two must be spelled alike.
    lasers.rows.push_back({T("HeNe633"), T("Laser Helium/Neon"), T(""), T("HeNe633Mains"), T(kLaserLights), T(""),
                           B(false), B(false), T(""), L(0), L(0), T("Helium-neon laser 633 nm"), T(""), N(5.0), L(0),
                           L(0), L(0), N(0.0)});
    // Unlike the lasers with fixed lines, which carry 0 in both wavelength limits, this one gives
    // its range, 540 to 600. Its control cell is empty, in keeping with the missing remote
    // control.
    lasers.rows.push_back({T("Tunable561"), T("Laser Titan/Saphir"), T(""), T(""), T(kLaserLights), T(""), B(false),
                           B(false), T(""), L(0), L(0), T("Tunable laser 540-600 nm"), T(""), N(20.0), L(0), L(540),
                           L(600), N(0.0)});
    Table& wavelengths = named("Available Laser Wavelength");
    wavelengths.rows.push_back({T("HeNe633"), L(633)});
    // The tunable laser is listed with one wavelength, which lies inside its range.
    wavelengths.rows.push_back({T("Tunable561"), L(561)});
  }
  // The CAN rows join the rows written out above, so that all interfaces end up in one table.
  tables.front().rows.insert(tables.front().rows.end(), can.begin(), can.end());
  // The returned vector lives until the loop ends, so its tables can be moved out instead of
  // copied.
  for (Table& table : CanDeviceTables(spectral, lineChoices)) tables.push_back(std::move(table));
  tables.front().rows.push_back(RfDriverInterfaceRow());
  // Added under the same flag that is passed to LightDeviceTables below, so the interface rows and
  // the light devices are made for the same choice.
  if (lineChoices) tables.front().rows.push_back(TunableRfDriverInterfaceRow());
  for (Table& table : LightDeviceTables(lineChoices)) tables.push_back(std::move(table));
  return tables;
}

// Builds the whole table set just to derive the views from it, with the default program file and
// the default stand and options.
std::vector<std::pair<std::string, std::string>> DefaultHardwareViews() {
  return HardwareViews(DefaultTables(kDefaultProgramFile));
}

// Returns false instead of throwing when the database engine reports an error, and clears away the
// temporary file on each failure it reports.
bool WriteDefaultHardwareDatabase(const std::string& posixPath, const std::string& programFile,
                                  const std::string& stand, bool spectral, bool lineChoices) {
  std::error_code error;
  // The error_code overload does not throw, and a directory that already exists is no error.
  std::filesystem::create_directories(std::filesystem::path(posixPath).parent_path(), error);
  // Lies in the target's own directory, so that putting it in place does not have to cross file
  // systems.
  const std::string temporary = posixPath + ".new";
  // Clears what an interrupted run may have left, since the database below is to be created anew.
  // A missing file is no error here.
  std::filesystem::remove(temporary, error);
  const std::vector<DefaultTable> tables = DefaultTables(programFile, stand, spectral, lineChoices);
  // The non-descanned detectors' chains on their CAN nodes, for the
  // configuration tool to switch on.
  std::vector<DefaultTable> options = CanDeviceTables(spectral, lineChoices, true);
  // Copies the interface table for its name and columns; the next line replaces its rows with the
  // interfaces of the optional set.
  options.push_back(tables.front());
  options.back().rows = CanInterfaceRows(true);
  // Worked out from the main tables, so it follows the wheels and filters chosen by the flags.
  options.push_back(EmptyPlaces(tables));
  try {
    std::string script = ConfigurationScript();
    std::string program = programFile;
    // The path is put into SQL text, where a quote inside a literal is written twice: a folder
    // "it's" becomes "it''s". Only the path is treated, before it is inserted; doing it afterwards
    // would double the script's own quotes as well.
    Replace(program, "'", "''");
    Replace(script, "%PROGRAM%", program);
    // Creates the file with what the script defines; it has to exist before it can be opened and
    // filled below.
    dao::CreateDatabaseFromScript(temporary, script);
    // One transaction of a workspace of its own: the file is new, and a
    // failure leaves no part of it.
    CDaoWorkspace workspace;
    workspace.Open();
    // Tied to this workspace, because a transaction covers only the databases opened in its own
    // workspace. Declared after it, the database is also destroyed first when an exception unwinds
    // the block.
    CDaoDatabase database(&workspace);
    database.Open(temporary.c_str());
    workspace.BeginTrans();
    try {
      StoreDefaultTables(database, tables, options);
      // The views are made from the main tables alone, not from the options, and are saved in the
      // same transaction as the rows.
      for (const auto& [name, sql] : HardwareViews(tables)) SaveQuery(database, name.c_str(), sql.c_str());
      workspace.CommitTrans();
    } catch (CDaoException*) {
      // Undone here, while the workspace is still in scope. The exception is passed on undeleted,
      // because the outer handler reads the same pointer and frees it.
      workspace.Rollback();
      throw;
    }
    // Closes the file before it is moved to its final name below.
    database.Close();
  } catch (CDaoException* e) {
    // The engine classes throw pointers, and whoever ends the exception must free it with Delete.
    // By now the workspace and database objects are gone, so they no longer hold the file that is
    // removed next.
    e->Delete();
    std::filesystem::remove(temporary, error);
    return false;
  }
  // The first point at which the target itself is touched.
  if (yrel::platform::CommitReplacement(temporary, posixPath)) return true;
  // The finished database is dropped if it could not be put in place, so no ".new" file stays
  // behind.
  std::filesystem::remove(temporary, error);
  return false;
}

// The flag should match the one given for the database: there it picks the scan unit, here the
// board code, and the two files describe one instrument.
bool WriteDefaultProgramFile(const std::string& posixPath, bool spectral) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(posixPath).parent_path(), error);
  ProgramImage image;
  // Without the flag the image keeps the board code it is constructed with.
  if (spectral) image.boardCode = kSpectralBoardCode;
  const std::vector<BYTE> bytes = image.Build();
  return yrel::platform::WriteFileAtomically(posixPath, bytes.data(), bytes.size());
}

}  // namespace yrel::instrument
