/*
 * Supplies the SQL script that builds and fills the configuration database of a simulated confocal
 * microscope. Many device families have a "Potential" table of known models, an "Available" table
 * of fitted units and a "Calibration" table, joined by their ID columns. The "Available" rows also
 * refer to one another by name, which links a device to the interface, converter or switch that
 * controls it. The script creates and fills the base tables first, then adds columns, and then
 * updates old rows and inserts more, so its statements have to run from top to bottom.
 */
#include "platform/instrument/ConfigurationRecords.h"

namespace yrel::instrument {

// Returns a pointer to a string literal, so the text lives as long as the program and the caller
// must not free or modify it. The script is meant for an empty database: it has no DROP or
// existence check, so a second run would fail at the first CREATE TABLE. Statements are separated
// by semicolons, many span several lines, and the last has none, so a caller that splits the text
// must cut at semicolons, not at line ends, and accept an unterminated final statement. No text
// value contains a semicolon; keep it so if the script is split that way.
const char* ConfigurationScript() {
  // Most inserts are positional, so their place relative to ALTER TABLE matters: [Available DACs]
  // rows take three values before [Control Voltage] is added and four after it. Adding a column
  // means extending each later insert. YESNO fields use -1 for true and 0 for false. Names must
  // match across tables: 'Pmt1' points to 'F/EF1' and 'HV1', whose rows are 'EF1' in [Available
  // Filtersets] and 'HV1' in [Available High Voltage Supplies], and the latter names 'DAC2'.
  // Updates match on [ID Available], so a renamed device would silently miss its update. The raw
  // literal keeps the quotes in 'C/"VIS"' unescaped.
  return R"SQL(
CREATE TABLE [System Versions] ([Version Name] TEXT(50), [Summary] TEXT(255));
INSERT INTO [System Versions] VALUES ('3.2', 'Release 3.2');

CREATE TABLE [Available Systems] ([ID Available] TEXT(50), [ID Configuration] TEXT(50), [ID Stand] TEXT(50),
  [ID Scan Unit] TEXT(50), [ID Laser Module] TEXT(50), [ID FCS Unit] TEXT(50), [NDD] YESNO, [f PH] DOUBLE,
  [f SC] DOUBLE, [Channels] LONG, [FCS Calibration Offset X] DOUBLE, [FCS Calibration Offset Y] DOUBLE,
  [FCS Calibration Offset Z] DOUBLE);
INSERT INTO [Available Systems] VALUES ('YREL simulated confocal', 'Simulation', 'Ulvi', 'KQV7', 'LM 3 lines',
  'none', 0, 45.0, 39.0, 3, 0.12e-6, -0.08e-6, 0.35e-6);

CREATE TABLE [Potential Interfaces] ([ID Potential] TEXT(50), [Kind] TEXT(50), [Version] TEXT(50));
INSERT INTO [Potential Interfaces] VALUES ('Scsi Device', 'Scsi Device', '');
INSERT INTO [Potential Interfaces] VALUES ('SerialPort', 'SerialPort', '');
INSERT INTO [Potential Interfaces] VALUES ('CanBusMk1', 'CanBusMk1', '1.20');
INSERT INTO [Potential Interfaces] VALUES ('Null', 'Null', '');
INSERT INTO [Potential Interfaces] VALUES ('Dsp', 'Dsp', '');
CREATE TABLE [Available Interfaces] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Summary] TEXT(255), [Address] TEXT(50), [Baud Rate] LONG, [Control] TEXT(50), [Version] TEXT(50));
INSERT INTO [Available Interfaces] VALUES ('HCS1', 'Scsi Device', '', 'SCSI link to the electronics unit', '0x0010', 20, '', NULL);
INSERT INTO [Available Interfaces] VALUES ('COM1', 'SerialPort', 'Dummy', 'Serial line of the CAN gateway', '1', 57600, '', NULL);
INSERT INTO [Available Interfaces] VALUES ('COM2', 'SerialPort', 'Dummy', 'Second serial line', '2', 9600, '', NULL);
INSERT INTO [Available Interfaces] VALUES ('CANO', 'CanBusMk1', 'Dummy', 'CAN bus of the motorised devices', 'A', 0, 'COM1', '1.20');
INSERT INTO [Available Interfaces] VALUES ('Null', 'Null', '', 'Null device', '', 0, '', NULL);
INSERT INTO [Available Interfaces] VALUES ('Dsp', 'Dsp', '', 'Command queue of the electronics unit', '', 0, '', NULL);

CREATE TABLE [Potential Dsps] ([ID Potential] TEXT(50), [Kind] TEXT(50), [Clock] DOUBLE);
INSERT INTO [Potential Dsps] VALUES ('Dsp', 'Dsp', 50.0);
CREATE TABLE [Available Dsps] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Software File] TEXT(255), [Control] TEXT(50), [Summary] TEXT(255), [Exchange XY] YESNO, [Mirror X] YESNO,
  [Mirror Y] YESNO);
INSERT INTO [Available Dsps] VALUES ('Dsp1', 'Dsp', '', '%PROGRAM%', 'HCS1', 'Scan and detection electronics', 0, 0, -1);

CREATE TABLE [Potential Video Switches] ([ID Potential] TEXT(50), [Kind] TEXT(50));
CREATE TABLE [Available Video Switches] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Summary] TEXT(255));

CREATE TABLE [Potential Point Detectors] ([ID Potential] TEXT(50), [Kind] TEXT(50), [Max Voltage] DOUBLE,
  [Min Wavelength] DOUBLE, [Max Wavelength] DOUBLE);
INSERT INTO [Potential Point Detectors] VALUES ('PMT R6357', 'PMT', 1250.0, 400.0, 750.0);
INSERT INTO [Potential Point Detectors] VALUES ('PMT R6358', 'PMT', 1000.0, 350.0, 800.0);
CREATE TABLE [Available Point Detectors] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Interface] TEXT(50), [Summary] TEXT(255), [Control] TEXT(50), [Next Optical Device] TEXT(50), [Control Gain] TEXT(50),
  [Next Electrical Device] TEXT(50));
INSERT INTO [Available Point Detectors] VALUES ('ChS1', 'PMT R6357', 'Dummy', 'CANO', 'Spectral channel 1', 'CANO', '', '', '');
INSERT INTO [Available Point Detectors] VALUES ('ChS2', 'PMT R6357', 'Dummy', 'CANO', 'Spectral channel 2', 'CANO', '', '', '');
INSERT INTO [Available Point Detectors] VALUES ('ChD', 'PMT R6358', 'Dummy', 'CANO', 'Transmitted light', 'CANO', '', '', '');
INSERT INTO [Available Point Detectors] VALUES ('PmtD', 'PMT R6358', 'Do not use', 'CANO', 'Transmission detector', 'CANO', '', '', '');
INSERT INTO [Available Point Detectors] VALUES ('PmtM', 'PMT R6357', 'Do not use', 'CANO', 'Spectral detector', 'CANO', 'F/EF5', '', '');
INSERT INTO [Available Point Detectors] VALUES ('NDD_Pmt6', 'PMT R6358', 'Do not use', 'CANO', 'Non-descanned detector', 'CANO', '', '', '');
INSERT INTO [Available Point Detectors] VALUES ('Pmt1', 'PMT R6357', 'Do not use', 'CANO', 'Confocal channel 1', 'CANO', 'F/EF1', 'HV1', 'I/Int1');
INSERT INTO [Available Point Detectors] VALUES ('Pmt2', 'PMT R6357', 'Do not use', 'CANO', 'Confocal channel 2', 'CANO', 'F/EF2', 'HV2', 'I/Int2');
INSERT INTO [Available Point Detectors] VALUES ('Pmt3', 'PMT R6357', 'Do not use', 'CANO', 'Confocal channel 3', 'CANO', 'F/EF3', 'HV3', 'I/Int3');
INSERT INTO [Available Point Detectors] VALUES ('Pmt4', 'PMT R6357', 'Do not use', 'CANO', 'Confocal channel 4', 'CANO', 'F/EF4', 'HV4', 'I/Int4');
INSERT INTO [Available Point Detectors] VALUES ('PmtZOV1', 'PMT R6357', 'Do not use', 'CANO', 'Spectral detector channel', 'CANO', 'F/EF1', 'HVZ', 'I/ZOV Int');
CREATE TABLE [Available High Voltage Supplies] ([ID Available] TEXT(50), [Status] TEXT(50), [Control] TEXT(50),
  [Control Voltage] TEXT(50));
INSERT INTO [Available High Voltage Supplies] VALUES ('HV1', 'Do not use', 'CANO', 'DAC2');
INSERT INTO [Available High Voltage Supplies] VALUES ('HV2', 'Do not use', 'CANO', 'DAC3');
INSERT INTO [Available High Voltage Supplies] VALUES ('HV3', 'Do not use', 'CANO', 'DAC4');
INSERT INTO [Available High Voltage Supplies] VALUES ('HV4', 'Do not use', 'CANO', ' ');
INSERT INTO [Available High Voltage Supplies] VALUES ('HVZ', 'Do not use', 'CANO', 'DAC5');
CREATE TABLE [Available Integrators] ([ID Available] TEXT(50), [Status] TEXT(50), [Control] TEXT(50),
  [Control DIO] TEXT(50), [Control DAC] TEXT(50));
INSERT INTO [Available Integrators] VALUES ('Int1', 'Do not use', 'Dsp1', 'DIO1', 'DAC6');
INSERT INTO [Available Integrators] VALUES ('Int2', 'Do not use', 'Dsp1', 'DIO2', '');
INSERT INTO [Available Integrators] VALUES ('Int3', 'Do not use', 'Dsp1', 'DIO3', '');
INSERT INTO [Available Integrators] VALUES ('Int4', 'Do not use', 'Dsp1', 'DIO4', '');
INSERT INTO [Available Integrators] VALUES ('ZOV Int', 'Do not use', 'Dsp1', 'DIO5', '');

CREATE TABLE [Potential Lasers] ([ID Potential] TEXT(50), [Kind] TEXT(50), [Wavelength] DOUBLE, [Max Power] DOUBLE,
  [Minimum Wavelength] DOUBLE, [Maximum Wavelength] DOUBLE);
INSERT INTO [Potential Lasers] VALUES ('LASOS Ar', 'Argon Laser', 488.0, 30.0, 458.0, 514.0);
INSERT INTO [Potential Lasers] VALUES ('LASOS HeNe 543', 'HeNe Laser', 543.0, 1.0, 543.0, 543.0);
INSERT INTO [Potential Lasers] VALUES ('Diode 405', 'Diode Laser', 405.0, 25.0, 405.0, 405.0);
INSERT INTO [Potential Lasers] VALUES ('LASOS Ar 30', 'Argon Laser', 488.0, 30.0, 458.0, 514.0);
INSERT INTO [Potential Lasers] VALUES ('Krypton 413', 'Krypton Laser', 413.0, 20.0, 413.0, 413.0);
INSERT INTO [Potential Lasers] VALUES ('LD 405', 'Diode Laser', 405.0, 25.0, 405.0, 405.0);
INSERT INTO [Potential Lasers] VALUES ('Ti:Sa', 'NLO Laser', 800.0, 1000.0, 700.0, 1000.0);
INSERT INTO [Potential Lasers] VALUES ('Mai Tai', 'NLO Laser', 800.0, 1500.0, 710.0, 990.0);
INSERT INTO [Potential Lasers] VALUES ('Chameleon', 'NLO Laser', 800.0, 2000.0, 680.0, 1080.0);
CREATE TABLE [Available Lasers] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Interface] TEXT(50), [Summary] TEXT(255), [Control] TEXT(50), [Control LED] TEXT(50), [Special Value] DOUBLE, [Version] TEXT(50));
INSERT INTO [Available Lasers] VALUES ('Argon', 'LASOS Ar', 'Dummy', 'CANO', 'Multi-line argon laser', 'CANO', 'REG100,FCS_LED', 0, NULL);
INSERT INTO [Available Lasers] VALUES ('HeNe1', 'LASOS HeNe 543', 'Dummy', 'CANO', 'Helium-neon laser 543 nm', 'CANO', 'REG100,FCS_LED', 0, NULL);
INSERT INTO [Available Lasers] VALUES ('Laser Diode 405', 'Diode 405', 'Dummy', 'CANO', 'Diode laser 405 nm', 'Diode Switch', 'REG100,FCS_LED', 0, NULL);
INSERT INTO [Available Lasers] VALUES ('Enterprise', 'Enterprise II', 'Do not use', 'COM2', 'UV laser 351/364 nm', 'COM2', 'REG100,FCS_LED', 0, NULL);
INSERT INTO [Available Lasers] VALUES ('Krypton 413', 'Krypton 413', 'Do not use', 'COM2', 'UV laser 413 nm', 'COM2', 'REG100,FCS_LED', 0, NULL);
INSERT INTO [Available Lasers] VALUES ('Mai Tai', 'Mai Tai', 'Do not use', 'COM2', 'Tunable laser', 'COM2', 'REG100,FCS_LED', 0, NULL);
INSERT INTO [Available Lasers] VALUES ('Chameleon', 'Chameleon', 'Do not use', 'COM2', 'Tunable laser', 'COM2', 'REG100,FCS_LED', 0, NULL);
INSERT INTO [Available Lasers] VALUES ('Argon/2', 'LASOS Ar 30', 'Do not use', 'CANO', 'Argon laser 30 mW', 'CANO', 'REG100,FCS_LED', 0, NULL);
INSERT INTO [Available Lasers] VALUES ('Ar/Kr', 'ArKr', 'Do not use', 'CANO', 'Argon-krypton laser', 'CANO', 'REG100,FCS_LED', 0, NULL);
INSERT INTO [Available Lasers] VALUES ('HeNe2', 'HeNe 633', 'Do not use', 'CANO', 'Helium-neon laser 633 nm', 'HeNe2 Switch', 'REG100,FCS_LED', 0, NULL);
INSERT INTO [Available Lasers] VALUES ('Titanium:Sapphire', 'Ti:Sa', 'Do not use', '', 'Off-line tunable laser', '', 'REG100,FCS_LED', 0, NULL);
CREATE TABLE [Available Laser Wavelength] ([ID Available] TEXT(50), [Wavelength] DOUBLE);
INSERT INTO [Available Laser Wavelength] VALUES ('Argon', 488);
INSERT INTO [Available Laser Wavelength] VALUES ('Krypton 413', 413);
INSERT INTO [Available Laser Wavelength] VALUES ('Laser Diode 405', 405);
INSERT INTO [Available Laser Wavelength] VALUES ('Titanium:Sapphire', 800);
INSERT INTO [Available Laser Wavelength] VALUES ('Mai Tai', 800);
INSERT INTO [Available Laser Wavelength] VALUES ('Chameleon', 800);
CREATE TABLE [Available Status Signals] ([ID Available] TEXT(50), [Status] TEXT(50), [Control] TEXT(50),
  [Characteristic] TEXT(50));
INSERT INTO [Available Status Signals] VALUES ('Laser Ready', ' ', 'CANO', 'Argon Ready');
INSERT INTO [Available Status Signals] VALUES ('Laser Power', ' ', 'CANO', 'Argon');
INSERT INTO [Available Status Signals] VALUES ('Door', ' ', 'CANO', 'Interlock');

CREATE TABLE [Potential Scanners] ([ID Potential] TEXT(50), [Kind] TEXT(50), [Max Frequency] DOUBLE, [Field Size] DOUBLE);
INSERT INTO [Potential Scanners] VALUES ('Galvo Fast', 'Galvo', 2000.0, 18.0);
INSERT INTO [Potential Scanners] VALUES ('Galvo Slow', 'Galvo', 500.0, 18.0);
CREATE TABLE [Available Scanners] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Interface] TEXT(50), [Summary] TEXT(255));
INSERT INTO [Available Scanners] VALUES ('ScanX', 'Galvo Fast', 'Dummy', 'Dsp1', 'Fast axis');
INSERT INTO [Available Scanners] VALUES ('ScanY', 'Galvo Slow', 'Dummy', 'Dsp1', 'Slow axis');

CREATE TABLE [Available AOM Drivers] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Lines] LONG);
INSERT INTO [Available AOM Drivers] VALUES ('AOTF Driver', 'AA.MOD.4C', 'Dummy', 'COM2', 4);
INSERT INTO [Available AOM Drivers] VALUES ('NLO AOM Driver', 'AA.MOD.NLO', 'Do not use', 'COM2', 1);
CREATE TABLE [Calibration AOM Drivers] ([ID Available] TEXT(50), [Channel] LONG, [Frequency] DOUBLE,
  [Lower Wavelength] LONG, [Upper Wavelength] LONG, [Minimum Frequency] LONG, [Maximum Frequency] LONG);
INSERT INTO [Calibration AOM Drivers] VALUES ('AOTF Driver', 1, 74.5, 0, 0, 0, 0);
INSERT INTO [Calibration AOM Drivers] VALUES ('NLO AOM Driver', 1, 110, 700, 1000, 90, 130);
CREATE TABLE [Available AOMs] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50), [Control] TEXT(50));
INSERT INTO [Available AOMs] VALUES ('AOTF Vis', 'AOTF', 'Dummy', 'AOTF Driver');
INSERT INTO [Available AOMs] VALUES ('AOTF UV', 'AOTF', 'Do not use', 'AOTF Driver');
INSERT INTO [Available AOMs] VALUES ('AOM NLO', 'AOM', 'Do not use', 'AOTF Driver');
CREATE TABLE [Available Attenuator Channels] ([Wavelength] DOUBLE, [Status] TEXT(50), [Not Include] YESNO,
  [Channel No] LONG, [Available AOM Driver] TEXT(50), [Calibration Wavelength] DOUBLE, [ID Available AOM] TEXT(50));
INSERT INTO [Available Attenuator Channels] VALUES (405, 'Dummy', 0, 1, 'AOTF Driver', 0, 'AOTF Vis');
INSERT INTO [Available Attenuator Channels] VALUES (488, 'Dummy', 0, 2, 'AOTF Driver', 0, 'AOTF Vis');
INSERT INTO [Available Attenuator Channels] VALUES (543, 'Dummy', 0, 3, 'AOTF Driver', 0, 'AOTF Vis');
CREATE TABLE [Calibration Attenuator Channels] ([Wavelength] DOUBLE, [Factor] DOUBLE,
  [a0] DOUBLE, [a1] DOUBLE, [a2] DOUBLE, [a3] DOUBLE, [a4] DOUBLE, [a5] DOUBLE, [a6] DOUBLE, [a7] DOUBLE, [a8] DOUBLE, [a9] DOUBLE, [a10] DOUBLE, [b0] DOUBLE, [b1] DOUBLE, [b2] DOUBLE, [b3] DOUBLE, [b4] DOUBLE, [b5] DOUBLE, [b6] DOUBLE, [b7] DOUBLE, [b8] DOUBLE, [b9] DOUBLE, [b10] DOUBLE);
INSERT INTO [Calibration Attenuator Channels] ([Wavelength], [Factor], [a1], [b1]) VALUES (488, 1, 97, 2);
INSERT INTO [Calibration Attenuator Channels] ([Wavelength], [Factor], [a0], [a1], [a5], [b1], [b7]) VALUES (543, 1, 3, 95, 4, 3, 5);
CREATE TABLE [Available AOTF Lines] ([Channel] LONG, [Line] LONG, [Kind of Wavelength Change] TEXT(50));
INSERT INTO [Available AOTF Lines] VALUES (1, 1, 'fixed');
INSERT INTO [Available AOTF Lines] VALUES (2, 2, 'fixed');
INSERT INTO [Available AOTF Lines] VALUES (3, 3, 'fixed');
INSERT INTO [Available AOTF Lines] VALUES (4, 4, 'fixed');
INSERT INTO [Available AOTF Lines] VALUES (5, 5, 'fixed');
INSERT INTO [Available AOTF Lines] VALUES (6, 6, 'fixed');

CREATE TABLE [Potential Filters] ([ID Potential] TEXT(50), [Kvist Code No] TEXT(50), [Lower Wavelength] DOUBLE,
  [Upper Wavelength] DOUBLE, [Center Wavelength] DOUBLE, [Average Transmission] DOUBLE, [Opaque for] TEXT(50),
  [Producer] TEXT(50), [Type] TEXT(50), [Spectral Type] TEXT(50), [Summary] TEXT(255), [Customer Added] YESNO);
INSERT INTO [Potential Filters] VALUES ('None', '0', 0, 0, 0, 1, '', '', 'None', '', 'No filter', 0);
INSERT INTO [Potential Filters] VALUES ('BP 505-530', '1201', 505, 530, 517, 0.9, '', 'Kvist', 'BP', 'Emission', 'Band pass', 0);
INSERT INTO [Potential Filters] VALUES ('LP 560', '1202', 560, 1000, 0, 0.9, '', 'Kvist', 'LP', 'Emission', 'Long pass', 0);
INSERT INTO [Potential Filters] VALUES ('HFT 488/543', '1203', 0, 0, 0, 0.9, '', 'Kvist', 'HFT', 'Beam splitter', 'Main beam splitter', 0);
INSERT INTO [Potential Filters] VALUES ('Shutter', '0', 0, 0, 0, 0, '', '', 'Shutter', '', 'Closed position', 0);
INSERT INTO [Potential Filters] VALUES ('BP 575-640', '1204', 575, 640, 607.5, 0.9, '', 'Kvist', 'BP', 'Emission', 'Band pass', 0);
CREATE TABLE [Available Filtersets] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Positions] LONG, [Control Position] TEXT(50), [Next Optical Device] TEXT(50), [Motorization] TEXT(50));
INSERT INTO [Available Filtersets] VALUES ('FW1', 'Reflector Ulvi 5', 'Dummy', 'CANO', 5, 'CANH', '', 'motorized');
INSERT INTO [Available Filtersets] VALUES ('NDD_NT2', 'NDD Wheel', 'Do not use', 'CANK', 3, 'CANK', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('EF1', 'Emission Wheel', 'Do not use', 'CANI', 4, 'CANI', 'N/NT1', NULL);
INSERT INTO [Available Filtersets] VALUES ('EF2', 'Emission Wheel', 'Do not use', 'CANI', 4, 'CANI', 'N/HT2/x', NULL);
INSERT INTO [Available Filtersets] VALUES ('EF3', 'Emission Wheel', 'Do not use', 'CANI', 4, 'CANI', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('EF4', 'Emission Wheel', 'Do not use', 'CANI', 4, 'CANI', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('EF5', 'Monitor Wheel', 'Do not use', 'CANI', 2, 'CANI', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('NT1', 'Beam Splitter Wheel', 'Do not use', 'CANI', 2, 'CANI', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('HT2', 'Beam Splitter Wheel', 'Do not use', 'CANI', 2, 'CANI', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('FW2', 'Condensor Ulvi 6', 'Do not use', 'CANO', 6, 'CANH', '', 'motorized');
INSERT INTO [Available Filtersets] VALUES ('FW3', 'Transmission Wheel', 'Do not use', 'CANO', 6, 'CANH', '', 'manual');
INSERT INTO [Available Filtersets] VALUES ('FW4', 'Transmission Wheel', 'Do not use', 'CANO', 6, 'CANH', '', 'manual');
INSERT INTO [Available Filtersets] VALUES ('Tubelens', 'Tube Lens Turret', 'Do not use', 'CANO', 3, 'CANH', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('Baseport turret', 'Port Turret', 'Dummy', 'CANO', 3, 'CANH', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('Sideport turret', 'Port Turret', 'Do not use', 'CANO', 3, 'CANH', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('Transmission Mirror', 'Mirror Wheel', 'Dummy', 'CANO', 2, 'CANH', '', NULL);
CREATE TABLE [Available FilterPlacement] ([ID Available] TEXT(50), [Position] LONG, [ID Potential] TEXT(50),
  [Not Include] YESNO, [Output Position] LONG);
INSERT INTO [Available FilterPlacement] VALUES ('FW1', 1, 'HFT 488/543', 0, 1);
INSERT INTO [Available FilterPlacement] VALUES ('FW1', 2, 'BP 505-530', 0, 2);
INSERT INTO [Available FilterPlacement] VALUES ('FW1', 3, 'LP 560', 0, 3);
INSERT INTO [Available FilterPlacement] VALUES ('FW1', 4, 'None', -1, 4);
INSERT INTO [Available FilterPlacement] VALUES ('FW1', 5, 'None', -1, 5);
INSERT INTO [Available FilterPlacement] VALUES ('Tubelens', 1, 'None', 0, 1);
INSERT INTO [Available FilterPlacement] VALUES ('Tubelens', 2, 'None', 0, 2);
INSERT INTO [Available FilterPlacement] VALUES ('Tubelens', 3, 'None', 0, 3);
INSERT INTO [Available FilterPlacement] VALUES ('Sideport turret', 1, 'None', 0, 1);
INSERT INTO [Available FilterPlacement] VALUES ('Sideport turret', 2, 'SP', 0, 2);
INSERT INTO [Available FilterPlacement] VALUES ('Sideport turret', 3, 'None', 0, 3);
CREATE TABLE [Potential FilterHolders] ([ID Potential] TEXT(50), [Kind] TEXT(50), [Positions] LONG);
INSERT INTO [Potential FilterHolders] VALUES ('Reflector Ulvi 5', 'Reflector', 5);
INSERT INTO [Potential FilterHolders] VALUES ('Condensor Ulvi 6', 'Condensor', 6);

CREATE TABLE [Potential Stages] ([ID Potential] TEXT(50), [Kind] TEXT(50), [Handwheel] YESNO);
INSERT INTO [Potential Stages] VALUES ('StageZorvan', 'Stage', -1);
INSERT INTO [Potential Stages] VALUES ('Piezo XY', 'Piezo', 0);
CREATE TABLE [Available Stages] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50));
INSERT INTO [Available Stages] VALUES ('Stage', 'StageZorvan', 'Dummy', 'CANO');
INSERT INTO [Available Stages] VALUES ('StageP', 'Piezo XY', 'Do not use', 'COM2');
CREATE TABLE [Calibration Stages] ([ID Available] TEXT(50), [Offset X] DOUBLE, [Offset Y] DOUBLE);
INSERT INTO [Calibration Stages] VALUES ('Stage', 0, 0);
CREATE TABLE [Available Shutters] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Control Position] TEXT(50));
INSERT INTO [Available Shutters] VALUES ('Transmission Mirror', 'Mirror', 'Dummy', 'CANO', '');
INSERT INTO [Available Shutters] VALUES ('Shutter Auflicht', 'Shutter', 'Do not use', 'CANO', '');
INSERT INTO [Available Shutters] VALUES ('Kondensor Frontlinse', 'Front Lens', 'Do not use', 'CANO', '');
CREATE TABLE [Potential Focus Controls] ([ID Potential] TEXT(50), [Kind] TEXT(50));
INSERT INTO [Potential Focus Controls] VALUES ('Focus Ulvi', 'Focus');
CREATE TABLE [Available Focus Control] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Step Size] DOUBLE);
INSERT INTO [Available Focus Control] VALUES ('Focus', 'Focus Ulvi', ' ', 'CANO', 0.05);

CREATE TABLE [Potential ZFIN] ([ID Potential] TEXT(50), [Kind] TEXT(50), [Range] DOUBLE);
INSERT INTO [Potential ZFIN] VALUES ('ZFIN 250', 'Piezo Focus', 250);
INSERT INTO [Potential ZFIN] VALUES ('ZFIN 500', 'Piezo Focus', 500);
INSERT INTO [Potential ZFIN] VALUES ('ZFIN 400', 'Piezo Focus', 400);
INSERT INTO [Potential ZFIN] VALUES ('Piezo Objective', 'Piezo Objective', 100);
CREATE TABLE [Available ZFIN] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Revolver Position] LONG);
INSERT INTO [Available ZFIN] VALUES ('ZFIN', 'ZFIN 250', 'Do not use', 'CANO', -1);
INSERT INTO [Available ZFIN] VALUES ('ZFIN PO', 'Piezo Objective', 'Do not use', 'CANO', 3);
CREATE TABLE [Calibration ZFIN] ([ID Available] TEXT(50), [Factor] DOUBLE);
INSERT INTO [Calibration ZFIN] VALUES ('ZFIN', 1.0);
CREATE TABLE [Potential Revolvers] ([ID Potential] TEXT(50), [Positions] LONG);
INSERT INTO [Potential Revolvers] VALUES ('Revolver 6', 6);
INSERT INTO [Potential Revolvers] VALUES ('Revolver 5', 5);
INSERT INTO [Potential Revolvers] VALUES ('Revolver 7', 7);
CREATE TABLE [Available Revolvers] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Summary] TEXT(255));
INSERT INTO [Available Revolvers] VALUES ('OBJREV', 'Revolver 6', ' ', 'CANO', 'Six-position nosepiece');
CREATE TABLE [Favourite Objective Lenses] ([ID Potential] TEXT(50), [Focus Speed] LONG);
CREATE TABLE [Potential Servos] ([ID Potential] TEXT(50), [Kind] TEXT(50));
INSERT INTO [Potential Servos] VALUES ('Servo Mk1', 'Servo');
INSERT INTO [Potential Servos] VALUES ('Servo Mk2', 'Servo');

CREATE TABLE [Potential Cameras] ([ID Potential] TEXT(50), [Kind] TEXT(50), [RGB] YESNO, [Pixel Size X] DOUBLE,
  [Pixel Size Y] DOUBLE, [Binning Brightness] TEXT(50), [CCD Size X] LONG, [CCD Size Y] LONG);
INSERT INTO [Potential Cameras] VALUES ('Quendo 1.4', 'Quendo', -1, 6.45, 6.45, '1', 1376, 1038);
INSERT INTO [Potential Cameras] VALUES ('Kaltrix Quendo', 'Quendo', -1, 6.45, 6.45, '1', 1376, 1038);
INSERT INTO [Potential Cameras] VALUES ('Kaltrix', 'Kaltrix', 0, 6.45, 6.45, 'linear', 0, 0);
INSERT INTO [Potential Cameras] VALUES ('Kaltrix Quendo 2.0', 'Quendo', -1, 4.65, 4.65, '1', NULL, NULL);
INSERT INTO [Potential Cameras] VALUES ('Kaltrix Falvi', 'Falvi', 0, 6.45, 6.45, '2', 1376, 1038);
INSERT INTO [Potential Cameras] VALUES ('Kaltrix Falvi 2.0', 'Falvi', 0, 4.65, 4.65, '2', 1376, 1038);
INSERT INTO [Potential Cameras] VALUES ('Quendo 2.0', 'Quendo', -1, 4.65, 4.65, '1', NULL, NULL);
INSERT INTO [Potential Cameras] VALUES ('Falvi 1.4', 'Falvi', 0, 6.45, 6.45, '2', 1376, 1038);
INSERT INTO [Potential Cameras] VALUES ('Falvi 2.0', 'Falvi', 0, 4.65, 4.65, '2', 1376, 1038);
CREATE TABLE [Available Cameras] ([ID Available] TEXT(50), [Status] TEXT(50), [ID Potential] TEXT(50),
  [Control Dll] TEXT(50), [Port] TEXT(50), [Adapter Magnification] DOUBLE, [Summary] TEXT(255));
INSERT INTO [Available Cameras] VALUES ('Camera', 'Do not use', 'Quendo 1.4', '', '', 1, 'Camera');
INSERT INTO [Available Cameras] VALUES ('Kaltrix', 'Do not use', 'Kaltrix', '', 'TV', 1, 'Kaltrix camera');

CREATE TABLE [Potential Lamps] ([ID Potential] TEXT(50), [Kind] TEXT(50));
INSERT INTO [Potential Lamps] VALUES ('HAL 100', 'Halogen');
INSERT INTO [Potential Lamps] VALUES ('HBO 100', 'Mercury');
CREATE TABLE [Available Lamps] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Delay ms] LONG);
INSERT INTO [Available Lamps] VALUES ('Lamp1', 'HAL 100', 'Dummy', 'CANO', 1000);
INSERT INTO [Available Lamps] VALUES ('HAL Refl', 'HAL 100', 'Do not use', 'CANO', 1000);
INSERT INTO [Available Lamps] VALUES ('HBO', 'HBO 100', 'Do not use', 'CANO', 0);
INSERT INTO [Available Lamps] VALUES ('HAL', 'HAL 100', 'Do not use', 'CANO', 1000);

CREATE TABLE [Potential Objective Lenses] ([ID Potential] TEXT(50), [Producer] TEXT(50), [Summary] TEXT(255),
  [Magnification] DOUBLE, [Numerical Aperture] DOUBLE, [Immersion Medium Refractive Index] DOUBLE,
  [UVFitness] LONG, [ScanFitness] LONG, [Customer Added] YESNO, [Coverglass Thickness Maximum] DOUBLE);
INSERT INTO [Potential Objective Lenses] VALUES ('440640', 'Kvist', 'Plan-Neofluar 40x/1.3 Oil', 40, 1.3, 1.518, 0, 1, 0, 0.17);
CREATE TABLE [Available Objective Lenses] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Revolver Position] LONG, [Magnification] DOUBLE, [Numerical Aperture] DOUBLE, [Coverglass Thickness] DOUBLE,
  [Field Correction] DOUBLE);
INSERT INTO [Available Objective Lenses] VALUES ('Plan-Neofluar 40x/1.3 Oil', '440640', ' ', 1, 40, 1.3, 0.17, 0);

CREATE TABLE [Available DACs] ([ID Available] TEXT(50), [Status] TEXT(50), [Control] TEXT(50));
INSERT INTO [Available DACs] VALUES ('DAC1', 'Dummy', 'Dsp1');
INSERT INTO [Available DACs] VALUES ('DAC2', 'Do not use', 'Dsp1');
INSERT INTO [Available DACs] VALUES ('DAC3', 'Do not use', 'Dsp1');
INSERT INTO [Available DACs] VALUES ('DAC4', 'Do not use', 'Dsp1');
INSERT INTO [Available DACs] VALUES ('DAC5', 'Do not use', 'Dsp1');
INSERT INTO [Available DACs] VALUES ('DAC6', 'Do not use', 'Dsp1');
CREATE TABLE [Calibration DACs] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);
INSERT INTO [Calibration DACs] VALUES ('DAC1', 0, 1);
INSERT INTO [Calibration DACs] VALUES ('DAC413', 0, 1);
CREATE TABLE [Available Firmware Parameters] ([ID Available] TEXT(50), [Value] DOUBLE, [Digits] LONG, [Status] TEXT(50));
INSERT INTO [Available Firmware Parameters] VALUES ('Parfocal Enable Flag', 0, 3, ' ');
INSERT INTO [Available Firmware Parameters] VALUES ('Line Frequency', 1000, 0, ' ');
INSERT INTO [Available Firmware Parameters] VALUES ('Parfocal Value 6', 0, 0, ' ');
INSERT INTO [Available Firmware Parameters] VALUES ('Wheel Factor 6', 1, 0, ' ');
INSERT INTO [Available Firmware Parameters] VALUES ('Parfocal Sign 6', 1, 0, ' ');
INSERT INTO [Available Firmware Parameters] VALUES ('Parfocal Value 7', 0, 0, 'Do not use');
INSERT INTO [Available Firmware Parameters] VALUES ('Wheel Factor 7', 1, 0, 'Do not use');
INSERT INTO [Available Firmware Parameters] VALUES ('Parfocal Sign 7', 1, 0, 'Do not use');

CREATE TABLE [Available Servos] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50), [Control] TEXT(50),
  [Control FirmwareOffset] TEXT(50), [Default Value] DOUBLE);
INSERT INTO [Available Servos] VALUES ('Servo UV', 'Servo Mk1', 'Do not use', 'CANO', '', 0);
INSERT INTO [Available Servos] VALUES ('Servo Vis', 'Servo Mk1', ' ', 'CANO', '', 0);
INSERT INTO [Available Servos] VALUES ('PH1 Size', 'Servo Mk1', 'Do not use', 'CANO', '', 0);
INSERT INTO [Available Servos] VALUES ('PH1 X', 'Servo Mk1', 'Do not use', 'CANO', '', 0);
INSERT INTO [Available Servos] VALUES ('PH1 Y', 'Servo Mk1', 'Do not use', 'CANO', '', 0);
INSERT INTO [Available Servos] VALUES ('PH1 Z', 'Servo Mk1', 'Do not use', 'CANO', '', 0);
INSERT INTO [Available Servos] VALUES ('PH2 Size', 'Servo Mk1', 'Do not use', 'CANO', '', 0);
INSERT INTO [Available Servos] VALUES ('PH4 Size', 'Servo Mk1', 'Do not use', 'CANO', '', 0);
INSERT INTO [Available Servos] VALUES ('PH4 X', 'Servo Mk1', 'Do not use', 'CANO', '', 0);
INSERT INTO [Available Servos] VALUES ('PH4 Y', 'Servo Mk1', 'Do not use', 'CANO', '', 0);
INSERT INTO [Available Servos] VALUES ('PH4 Z', 'Servo Mk1', 'Do not use', 'CANO', '', 0);
INSERT INTO [Available Servos] VALUES ('GS1', 'Servo Mk1', 'Do not use', 'CANO', '', 42);
INSERT INTO [Available Servos] VALUES ('LFB1', 'Servo Mk1', 'Do not use', 'CANO', '', 0);
INSERT INTO [Available Servos] VALUES ('KAB1', 'Servo Mk1', 'Do not use', 'CANO', '', 0);
CREATE TABLE [Calibration Servos] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);
CREATE TABLE [Available Collimators] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Default] DOUBLE);
INSERT INTO [Available Collimators] VALUES ('UV/Vis', 'Collimator UV', 'Do not use', 'Servo UV', 12);
INSERT INTO [Available Collimators] VALUES ('VIS', 'Collimator Vis', ' ', 'Servo Vis', 30);
CREATE TABLE [Available DIOs] ([ID Available] TEXT(50), [Status] TEXT(50), [Control] TEXT(50));
INSERT INTO [Available DIOs] VALUES ('DIO1', 'Do not use', 'Dsp1');
INSERT INTO [Available DIOs] VALUES ('DIO2', 'Do not use', 'Dsp1');
INSERT INTO [Available DIOs] VALUES ('DIO3', 'Do not use', 'Dsp1');
INSERT INTO [Available DIOs] VALUES ('DIO4', 'Do not use', 'Dsp1');
INSERT INTO [Available DIOs] VALUES ('DIO5', 'Do not use', 'Dsp1');
CREATE TABLE [Calibration DIOs] ([ID Available] TEXT(50), [Bit] LONG);
CREATE TABLE [Available Pinholes] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Control Size] TEXT(50), [Control X] TEXT(50), [Control Y] TEXT(50), [Control Z] TEXT(50));
INSERT INTO [Available Pinholes] VALUES ('PH1', 'Pinhole KQV', 'Do not use', 'CANO', 'PH1 Size', 'PH1 X', 'PH1 Y', 'PH1 Z');
INSERT INTO [Available Pinholes] VALUES ('PH2', 'Pinhole KQV', 'Do not use', 'CANO', 'PH2 Size', '', NULL, ' ');
INSERT INTO [Available Pinholes] VALUES ('PH3', 'Pinhole KQV', 'Do not use', 'CANO', '', '', '', '');
INSERT INTO [Available Pinholes] VALUES ('PH4', 'Pinhole KQV', 'Do not use', 'CANO', 'PH4 Size', 'PH4 X', 'PH4 Y', 'PH4 Z');
CREATE TABLE [Calibration Pinholes] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);
CREATE TABLE [Potential Switches] ([ID Potential] TEXT(50), [Kind] TEXT(50));
CREATE TABLE [Available Switches] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Initial Position] TEXT(50), [Next Optical Device] TEXT(255));
INSERT INTO [Available Switches] VALUES ('Diode Switch', 'Laser Switch', ' ', 'CANO', 'closed', 'none');
INSERT INTO [Available Switches] VALUES ('HeNe2 Switch', 'Laser Switch', 'Do not use', 'CANO', 'closed', 'none');
INSERT INTO [Available Switches] VALUES ('MainShutter1', 'Shutter Switch', ' ', 'CANO', 'closed', 'C/"VIS"');
INSERT INTO [Available Switches] VALUES ('MainShutter2', 'Shutter Switch', ' ', 'CANO', 'closed', 'none');
CREATE TABLE [Available Temperature Sensors] ([ID Available] TEXT(50), [Status] TEXT(50), [Control] TEXT(50));
INSERT INTO [Available Temperature Sensors] VALUES ('ZOV Temperature Sensor', 'Dummy', 'CANO');
CREATE TABLE [Calibration Temperature Sensors] ([ID Available] TEXT(50), [Offset] DOUBLE);

ALTER TABLE [Available Point Detectors] ADD COLUMN [Detector Type] TEXT(50);
ALTER TABLE [Available Point Detectors] ADD COLUMN [Input Channel No] SHORT;
ALTER TABLE [Available Integrators] ADD COLUMN [Input Channel No] SHORT;
ALTER TABLE [Available DACs] ADD COLUMN [Control Voltage] TEXT(50);
ALTER TABLE [Available Lamps] ADD COLUMN [Is Reflected Light] YESNO;
ALTER TABLE [Available Lasers] ADD COLUMN [Next Optical Device] TEXT(50);
ALTER TABLE [Available Switches] ADD COLUMN [Control Position] TEXT(50);
ALTER TABLE [Available Attenuator Channels] ADD COLUMN [FCS] YESNO;
UPDATE [Available Attenuator Channels] SET [FCS] = NULL;
CREATE TABLE [Potential DIOs] ([ID Potential] TEXT(50), [Kind] TEXT(50));
CREATE TABLE [Calibration Integrators] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);
CREATE TABLE [Calibration High Voltage Supplies] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);
CREATE TABLE [Calibration Point Detectors] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);
CREATE TABLE [Available Amplifiers] ([ID Available] TEXT(50), [Status] TEXT(50), [Control] TEXT(50));
CREATE TABLE [Calibration Amplifiers] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);

INSERT INTO [Available Interfaces] VALUES ('CANK', 'CanBusMk1', 'Do not use', 'CAN node of the detector NDD1', 'K', 0, 'COM1', '1.00');
INSERT INTO [Available Interfaces] VALUES ('CANL', 'CanBusMk1', 'Do not use', 'CAN node of the detector NDD2', 'L', 0, 'COM1', '1.00');
INSERT INTO [Available Interfaces] VALUES ('CANM', 'CanBusMk1', 'Do not use', 'CAN node of the detector NDD3', 'M', 0, 'COM1', '1.00');
INSERT INTO [Available Interfaces] VALUES ('CANB', 'CanBusMk1', 'Do not use', 'CAN node of the detector NDD4', 'B', 0, 'COM1', '1.00');
UPDATE [Available Point Detectors] SET [Input Channel No] = 1 WHERE [ID Available] = 'Pmt1';
UPDATE [Available Point Detectors] SET [Input Channel No] = 2 WHERE [ID Available] = 'Pmt2';
UPDATE [Available Point Detectors] SET [Input Channel No] = 3 WHERE [ID Available] = 'Pmt3';
UPDATE [Available Point Detectors] SET [Input Channel No] = 4 WHERE [ID Available] = 'Pmt4';
UPDATE [Available Point Detectors] SET [Input Channel No] = 8, [Next Electrical Device] = 'I/IntegratorM' WHERE [ID Available] = 'PmtM';
UPDATE [Available Point Detectors] SET [Input Channel No] = 5, [Detector Type] = 'NDD', [Next Optical Device] = 'F/NDD_EF5',
  [Control Gain] = 'HVSupply5', [Next Electrical Device] = 'I/IntegratorD' WHERE [ID Available] = 'PmtD';
UPDATE [Available Point Detectors] SET [Input Channel No] = 6, [Detector Type] = 'NDD', [Next Optical Device] = 'F/NDD_EF6',
  [Control Gain] = 'HVSupply6', [Next Electrical Device] = 'I/Integrator6' WHERE [ID Available] = 'NDD_Pmt6';
INSERT INTO [Available Point Detectors] VALUES ('NDD_Pmt7', 'PMT R6358', 'Do not use', 'CANO', 'Non-descanned detector', 'CANO',
  'F/NDD_EF7', 'HVSupply7', 'I/Integrator7', 'NDD', 7);
INSERT INTO [Available Point Detectors] VALUES ('NDD_Pmt8', 'PMT R6358', 'Do not use', 'CANO', 'Non-descanned detector', 'CANO',
  'F/NDD_EF8', 'HVSupply8', 'I/Integrator8', 'NDD', 8);
INSERT INTO [Available High Voltage Supplies] VALUES ('HVSupply5', 'Do not use', 'CANK', 'DAC511');
INSERT INTO [Available High Voltage Supplies] VALUES ('HVSupply6', 'Do not use', 'CANL', 'DAC611');
INSERT INTO [Available High Voltage Supplies] VALUES ('HVSupply7', 'Do not use', 'CANM', 'DAC711');
INSERT INTO [Available High Voltage Supplies] VALUES ('HVSupply8', 'Do not use', 'CANB', 'DAC811');
INSERT INTO [Available DACs] VALUES ('DAC511', 'Do not use', 'Dsp1', NULL);
INSERT INTO [Available DACs] VALUES ('DAC521', 'Do not use', 'Dsp1', NULL);
INSERT INTO [Available DACs] VALUES ('DAC611', 'Do not use', 'Dsp1', NULL);
INSERT INTO [Available DACs] VALUES ('DAC621', 'Do not use', 'Dsp1', NULL);
INSERT INTO [Available DACs] VALUES ('DAC711', 'Do not use', 'Dsp1', NULL);
INSERT INTO [Available DACs] VALUES ('DAC721', 'Do not use', 'Dsp1', NULL);
INSERT INTO [Available DACs] VALUES ('DAC811', 'Do not use', 'Dsp1', NULL);
INSERT INTO [Available DACs] VALUES ('DAC821', 'Do not use', 'Dsp1', NULL);
INSERT INTO [Available DACs] VALUES ('DAC413', 'Do not use', 'Dsp1', NULL);
INSERT INTO [Available Integrators] VALUES ('Integrator2', 'Do not use', 'Dsp1', 'DIO2', '', 2);
INSERT INTO [Available Integrators] VALUES ('Integrator3', 'Do not use', 'Dsp1', 'DIO3', '', 3);
INSERT INTO [Available Integrators] VALUES ('Integrator4', 'Do not use', 'Dsp1', 'DIO4', '', 4);
INSERT INTO [Available Integrators] VALUES ('IntegratorM', 'Do not use', 'Dsp1', 'DIO5', '', 8);
INSERT INTO [Available Integrators] VALUES ('IntegratorD', 'Do not use', 'Dsp1', 'REG530', '', 5);
INSERT INTO [Available Integrators] VALUES ('Integrator6', 'Do not use', 'Dsp1', 'REG630', '', 6);
INSERT INTO [Available Integrators] VALUES ('Integrator7', 'Do not use', 'Dsp1', 'REG730', '', 7);
INSERT INTO [Available Integrators] VALUES ('Integrator8', 'Do not use', 'Dsp1', 'REG830', '', 8);
INSERT INTO [Available DIOs] VALUES ('REG530', 'Do not use', NULL);
INSERT INTO [Available DIOs] VALUES ('REG630', 'Do not use', NULL);
INSERT INTO [Available DIOs] VALUES ('REG730', 'Do not use', NULL);
INSERT INTO [Available DIOs] VALUES ('REG830', 'Do not use', NULL);
INSERT INTO [Potential Filters] VALUES ('NDD LP680', '1290', 680, 1000, 0, 0.9, '', 'Kvist', 'FT', 'Beam splitter', 'NDD beam splitter', 0);
INSERT INTO [Potential Filters] VALUES ('BP-NDD 435-485', '1291', 435, 485, 460, 0.9, '', 'Kvist', 'BP-NDD', 'Emission', 'NDD band pass', 0);
INSERT INTO [Available Filtersets] VALUES ('NDD_NT1', 'NDD Wheel', 'Do not use', 'CANL', 3, 'CANL', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('NDD_EF5', 'NDD Emission Wheel', 'Do not use', 'CANK', 3, 'CANK', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('NDD_EF6', 'NDD Emission Wheel', 'Do not use', 'CANL', 3, 'CANL', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('NDD_EF7', 'NDD Emission Wheel', 'Do not use', 'CANM', 3, 'CANM', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('NDD_EF8', 'NDD Emission Wheel', 'Do not use', 'CANB', 3, 'CANB', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('FCS_EF1', 'FCS Emission Wheel', 'Do not use', 'CANO', 4, 'CANO', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('FCS_EF2', 'FCS Emission Wheel', 'Do not use', 'CANO', 3, 'CANO', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('FCS_EF5', 'FCS Wheel', 'Do not use', 'CANO', 2, 'CANO', '', NULL);
INSERT INTO [Available Filtersets] VALUES ('FCS_MBS1', 'FCS Beam Splitter Wheel', 'Do not use', 'CANO', 2, 'CANO', '', NULL);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_NT1', 1, 'None', 0, 1);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_NT1', 2, 'NDD LP680', 0, 2);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_NT1', 3, 'None', 0, 3);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_NT2', 1, 'None', 0, 1);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_NT2', 2, 'NDD LP680', 0, 2);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_NT2', 3, 'None', 0, 3);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_EF5', 1, 'BP-NDD 435-485', 0, 1);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_EF5', 2, 'None', 0, 2);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_EF5', 3, 'None', 0, 3);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_EF6', 1, 'None', 0, 1);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_EF6', 2, 'BP-NDD 435-485', 0, 2);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_EF6', 3, 'None', 0, 3);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_EF7', 1, 'None', 0, 1);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_EF7', 2, 'None', 0, 2);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_EF7', 3, 'BP-NDD 435-485', 0, 3);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_EF8', 1, 'None', 0, 1);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_EF8', 2, 'None', 0, 2);
INSERT INTO [Available FilterPlacement] VALUES ('NDD_EF8', 3, 'None', 0, 3);
INSERT INTO [Available FilterPlacement] VALUES ('FCS_EF1', 1, 'BP 505-530', 0, 1);
INSERT INTO [Available FilterPlacement] VALUES ('FCS_EF1', 2, 'LP 560', 0, 2);
INSERT INTO [Available FilterPlacement] VALUES ('FCS_EF1', 3, 'None', 0, 3);
INSERT INTO [Available FilterPlacement] VALUES ('FCS_EF1', 4, 'None', -1, 4);
INSERT INTO [Available FilterPlacement] VALUES ('FCS_EF2', 1, 'None', 0, 1);
INSERT INTO [Available FilterPlacement] VALUES ('FCS_EF2', 2, 'None', 0, 2);
INSERT INTO [Available FilterPlacement] VALUES ('FCS_EF2', 3, 'None', 0, 3);
INSERT INTO [Available FilterPlacement] VALUES ('FCS_EF5', 1, 'None', 0, 1);
INSERT INTO [Available FilterPlacement] VALUES ('FCS_EF5', 2, 'None', 0, 2);
INSERT INTO [Available FilterPlacement] VALUES ('FCS_MBS1', 1, 'HFT 488/543', 0, 1);
INSERT INTO [Available FilterPlacement] VALUES ('FCS_MBS1', 2, 'None', 0, 2);
UPDATE [Available Lamps] SET [Is Reflected Light] = -1 WHERE [ID Available] IN ('HBO', 'HAL Refl');
UPDATE [Available Lamps] SET [Is Reflected Light] = 0 WHERE [ID Available] IN ('HAL', 'Lamp1');
UPDATE [Available Lasers] SET [Next Optical Device] = 'S/MainShutter1' WHERE [ID Available] IN ('Argon', 'Argon/2', 'HeNe1', 'HeNe2');
INSERT INTO [Available Servos] VALUES ('AMIR Servo', 'Servo Mk1', 'Do not use', 'CANO', '', 0)
)SQL";
}

}  // namespace yrel::instrument
