#include "configtool/mainwindow/TemplateDatabase.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "platform/base/AtomicFile.h"
#include "platform/dao/Dao.h"
#include "platform/instrument/InstrumentDatabase.h"

namespace yrel::setarn {

const char* TemplateScript() {
  return R"SQL(
CREATE TABLE [History] ([No] LONG, [Date] DATETIME, [Path] TEXT(255));
CREATE TABLE [Scan Head Memory] ([Table] TEXT(50), [ID Available] TEXT(50), [Removed] YESNO);
CREATE TABLE [FCS Head Memory] ([Table] TEXT(50), [ID Available] TEXT(50), [Field] TEXT(50), [Value] TEXT(255));

CREATE TABLE [Scan Head Objects] ([Object] TEXT(50), [Table] TEXT(50), [BRIX] YESNO);
INSERT INTO [Scan Head Objects] VALUES ('ChS1', 'Available Point Detectors', 0);
INSERT INTO [Scan Head Objects] VALUES ('ChS2', 'Available Point Detectors', 0);
INSERT INTO [Scan Head Objects] VALUES ('ChD', 'Available Point Detectors', 0);
INSERT INTO [Scan Head Objects] VALUES ('PmtD', 'Available Point Detectors', 0);
INSERT INTO [Scan Head Objects] VALUES ('PmtM', 'Available Point Detectors', -1);
INSERT INTO [Scan Head Objects] VALUES ('ScanX', 'Available Scanners', 0);
INSERT INTO [Scan Head Objects] VALUES ('ScanY', 'Available Scanners', 0);
INSERT INTO [Scan Head Objects] VALUES ('Pinhole KQV', 'Available Pinholes', 0);

CREATE TABLE [FCS Head Objects] ([ID Available] TEXT(50), [Table] TEXT(50), [IsStandard] YESNO);
INSERT INTO [FCS Head Objects] VALUES ('FCS Pinhole', 'Available Pinholes', -1);
INSERT INTO [FCS Head Objects] VALUES ('FCS Servo', 'Available Servos', -1);
INSERT INTO [FCS Head Objects] VALUES ('FCS Shutter Switch', 'Available Switches', -1);
INSERT INTO [FCS Head Objects] VALUES ('FCS Heater', 'Available Temperature Sensors', 0);
INSERT INTO [FCS Head Objects] VALUES ('FCS Absent', 'Available DIOs', -1);

CREATE TABLE [Available Interfaces FCS] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Summary] TEXT(255), [Address] TEXT(50), [Baud Rate] LONG, [Control] TEXT(50));
INSERT INTO [Available Interfaces FCS] VALUES ('CANF', 'CanBusMk1', 'Do not use', 'CAN bus of the FCS head', 'F', 0, 'COM1');
CREATE TABLE [Available Servos FCS] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50), [Control] TEXT(50));
INSERT INTO [Available Servos FCS] VALUES ('FCS Servo', 'Servo Mk1', 'Do not use', 'CANF');
CREATE TABLE [Calibration Servos FCS] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);
INSERT INTO [Calibration Servos FCS] VALUES ('FCS Servo', 0, 1);
CREATE TABLE [Available Collimators FCS] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50));
INSERT INTO [Available Collimators FCS] VALUES ('FCS Collimator', 'Collimator', 'Do not use', 'CANF');
INSERT INTO [Available Collimators FCS] VALUES ('NIR', 'Collimator IR', 'Do not use', 'Servo IR');
CREATE TABLE [Available DIOs FCS] ([ID Available] TEXT(50), [Status] TEXT(50), [Control] TEXT(50));
CREATE TABLE [Calibration DIOs FCS] ([ID Available] TEXT(50), [Bit] LONG);
CREATE TABLE [Available FilterSets FCS] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Positions] LONG);
INSERT INTO [Available FilterSets FCS] VALUES ('FCS_FW1', 'FCS Wheel', 'Do not use', 'CANF', 4);
CREATE TABLE [Available Pinholes FCS] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50));
INSERT INTO [Available Pinholes FCS] VALUES ('FCS Pinhole', 'Pinhole FCS', 'Do not use', 'CANF');
CREATE TABLE [Calibration Pinholes FCS] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);
INSERT INTO [Calibration Pinholes FCS] VALUES ('FCS Pinhole', 0, 1);
CREATE TABLE [Potential Switches] ([ID Potential] TEXT(50), [Kind] TEXT(50));
CREATE TABLE [Available Switches] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Close] LONG);
CREATE TABLE [Potential Switches FCS] ([ID Potential] TEXT(50), [Kind] TEXT(50));
INSERT INTO [Potential Switches FCS] VALUES ('Switch FCS', 'Shutter Switch');
CREATE TABLE [Available Switches FCS] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Close] LONG);
INSERT INTO [Available Switches FCS] VALUES ('FCS Shutter Switch', 'Switch FCS', 'Do not use', 'CANF', 1);
CREATE TABLE [Available Temperature Sensors FCS] ([ID Available] TEXT(50), [Status] TEXT(50), [Control] TEXT(50));
INSERT INTO [Available Temperature Sensors FCS] VALUES ('FCS Heater', 'Do not use', 'CANF');
CREATE TABLE [Calibration Temperature Sensors FCS] ([ID Available] TEXT(50), [Offset] DOUBLE);
INSERT INTO [Calibration Temperature Sensors FCS] VALUES ('FCS Heater', 0.5);

CREATE TABLE [Available Microscopes] ([Microscope] TEXT(50), [ID Stand] TEXT(50), [ID Potential FW1] TEXT(50));
INSERT INTO [Available Microscopes] VALUES ('Ulvikton 100', 'Ulvi100', 'Reflector Ulvi 3');
INSERT INTO [Available Microscopes] VALUES ('Ulvikton 200 M', 'Ulvi', 'Reflector Ulvi 5');
INSERT INTO [Available Microscopes] VALUES ('Tolmarin 2 Fluo', 'Tolmarin', 'Reflector Tol 5');
INSERT INTO [Available Microscopes] VALUES ('Tolmarin 2 Trans', 'Tolmarin', 'Reflector Tol 2');
INSERT INTO [Available Microscopes] VALUES ('Dravinel 300', 'Drav', 'Reflector Drav 4');
INSERT INTO [Available Microscopes] VALUES ('Dravinel2 imaging e', 'Drav', 'Reflector Drav 5');
INSERT INTO [Available Microscopes] VALUES ('Tolmarin FS mot', 'Tolmarin', 'Reflector Tol FS');

CREATE TABLE [Default Reflector Condensor] ([ID Microscope] TEXT(50), [Id Reflector] TEXT(50), [Id Condensor] TEXT(50));
INSERT INTO [Default Reflector Condensor] VALUES ('Ulvikton 100', 'Ulvi 3 Reflector', 'None');
INSERT INTO [Default Reflector Condensor] VALUES ('Ulvikton 200 M', 'Ulvi 5 Reflector', 'Ulvi Condensor 7');
INSERT INTO [Default Reflector Condensor] VALUES ('Tolmarin 2 Fluo', 'Tol 5 Reflector', 'None');
INSERT INTO [Default Reflector Condensor] VALUES ('Tolmarin 2 Trans', 'Tol 2 Reflector', 'Tol Condensor 5');
INSERT INTO [Default Reflector Condensor] VALUES ('Dravinel 300', 'Drav 4 Reflector', 'None');
INSERT INTO [Default Reflector Condensor] VALUES ('Dravinel2 imaging e', 'Drav 5 Reflector', 'None');
INSERT INTO [Default Reflector Condensor] VALUES ('Tolmarin FS mot', 'Tol FS Reflector', 'None');

CREATE TABLE [Available Reflectors] ([Available Reflector] TEXT(50), [ID Potential] TEXT(50), [Motorization] TEXT(50),
  [Positions] LONG);
INSERT INTO [Available Reflectors] VALUES ('None', 'None', 'manual', 0);
INSERT INTO [Available Reflectors] VALUES ('Ulvi 3 Reflector', 'Reflector Ulvi 3', 'motorized', 3);
INSERT INTO [Available Reflectors] VALUES ('Ulvi 5 Reflector', 'Reflector Ulvi 5', 'motorized', 5);
INSERT INTO [Available Reflectors] VALUES ('Ulvi 8 Reflector', 'Reflector Ulvi 8', 'motorized', 8);
INSERT INTO [Available Reflectors] VALUES ('Tol 2 Reflector', 'Reflector Tol 2', 'coded', 2);
INSERT INTO [Available Reflectors] VALUES ('Tol 5 Reflector', 'Reflector Tol 5', 'motorized', 5);
INSERT INTO [Available Reflectors] VALUES ('Tol FS Reflector', 'Reflector Tol FS', 'manual', 4);
INSERT INTO [Available Reflectors] VALUES ('Drav 4 Reflector', 'Reflector Drav 4', 'motorized', 4);
INSERT INTO [Available Reflectors] VALUES ('Drav 5 Reflector', 'Reflector Drav 5', 'motorized', 5);
CREATE TABLE [Available Condensors] ([Available Condensor] TEXT(50), [ID Potential] TEXT(50), [Revolver] TEXT(50),
  [Frontlens] TEXT(50), [Aperture] TEXT(50), [Positions] LONG);
INSERT INTO [Available Condensors] VALUES ('None', 'None', 'Do not use', 'Do not use', 'Do not use', 0);
INSERT INTO [Available Condensors] VALUES ('Ulvi Condensor 7', 'Condensor Ulvi 7', '', '', '', 7);
INSERT INTO [Available Condensors] VALUES ('Tol Condensor 5', 'Condensor Tol 5', '', 'Do not use', '', 5);
INSERT INTO [Available Condensors] VALUES ('Tol Condensor Lens', 'Condensor Tol L', 'Do not use', '', 'Do not use', 0);
INSERT INTO [Available Condensors] VALUES ('Ulvi Condensor 6', 'Condensor Ulvi 6', '', 'Do not use', 'Do not use', 6);
CREATE TABLE [Potential FilterHolders] ([ID Potential] TEXT(50), [Kind] TEXT(50), [Positions] LONG);
INSERT INTO [Potential FilterHolders] VALUES ('Reflector Ulvi 5', 'Reflector', 5);
INSERT INTO [Potential FilterHolders] VALUES ('Reflector Ulvi 8', 'Reflector', 8);
INSERT INTO [Potential FilterHolders] VALUES ('Reflector Tol 5', 'Reflector', 5);
INSERT INTO [Potential FilterHolders] VALUES ('Condensor Ulvi 7', 'Condensor', 7);
INSERT INTO [Potential FilterHolders] VALUES ('Condensor Tol 5', 'Condensor', 5);
INSERT INTO [Potential FilterHolders] VALUES ('Condensor Ulvi 6', 'Condensor', 6);
CREATE TABLE [Potential Focus Controls] ([ID Potential] TEXT(50), [Kind] TEXT(50));
INSERT INTO [Potential Focus Controls] VALUES ('Focus Ulvi', 'Focus');
INSERT INTO [Potential Focus Controls] VALUES ('Focus Tol', 'Focus');
CREATE TABLE [Available FilterPlacement] ([ID Available] TEXT(50), [Position] LONG, [ID Potential] TEXT(50),
  [Not Include] YESNO, [Output Position] LONG);
INSERT INTO [Available FilterPlacement] VALUES ('FW1', 1, 'BP 575-640', 0, 1);
INSERT INTO [Available FilterPlacement] VALUES ('FW1', 6, 'None', 0, 6);
INSERT INTO [Available FilterPlacement] VALUES ('FW2', 1, 'None', 0, 1);
INSERT INTO [Available FilterPlacement] VALUES ('FW2', 2, 'None', 0, 2);
INSERT INTO [Available FilterPlacement] VALUES ('FW2', 3, 'None', 0, 3);
INSERT INTO [Available FilterPlacement] VALUES ('Tubelens', 3, 'Lens 1,6x', 0, 3);

CREATE TABLE [Image Flip] ([Microscope] TEXT(50), [Sideport] YESNO, [Exchange XY] YESNO, [Mirror X] YESNO,
  [Mirror Y] YESNO);
INSERT INTO [Image Flip] VALUES ('Ulvikton 100', 0, 0, 0, -1);
INSERT INTO [Image Flip] VALUES ('Ulvikton 100', -1, -1, 0, 0);
INSERT INTO [Image Flip] VALUES ('Ulvikton 200 M', 0, 0, -1, 0);
INSERT INTO [Image Flip] VALUES ('Ulvikton 200 M', -1, -1, 0, -1);
INSERT INTO [Image Flip] VALUES ('Tolmarin 2 Fluo', 0, 0, 0, -1);
INSERT INTO [Image Flip] VALUES ('Tolmarin 2 Trans', 0, 0, 0, -1);
INSERT INTO [Image Flip] VALUES ('Tolmarin FS mot', 0, 0, 0, -1);
INSERT INTO [Image Flip] VALUES ('Dravinel 300', 0, -1, -1, 0);
INSERT INTO [Image Flip] VALUES ('Dravinel2 imaging e', 0, -1, -1, 0);

CREATE TABLE [Available Interfaces] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Summary] TEXT(255), [Address] TEXT(50), [Baud Rate] LONG, [Control] TEXT(50));
INSERT INTO [Available Interfaces] VALUES ('CANO', 'CanBusMk1', 'Dummy', 'CAN bus of the motorised devices', 'A', 0, 'COM1');

CREATE TABLE [Available Interfaces COM] ([ID Device] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Summary] TEXT(255), [Baud Rate] LONG, [Control] TEXT(50));
INSERT INTO [Available Interfaces COM] VALUES ('CAN', 'SerialPort', ' ', 'Serial line of the CAN gateway', 57600, '');
INSERT INTO [Available Interfaces COM] VALUES ('AOM', 'SerialPort', ' ', 'Serial line of the AOTF driver', 19200, '');
INSERT INTO [Available Interfaces COM] VALUES ('Enterprise', 'SerialPort', ' ', 'Serial line of the UV laser', 9600, '');
INSERT INTO [Available Interfaces COM] VALUES ('Krypton 413', 'SerialPort', ' ', 'Serial line of the UV laser', 4800, '');
INSERT INTO [Available Interfaces COM] VALUES ('Mai Tai', 'SerialPort', ' ', 'Serial line of the tunable laser', 38400, '');
INSERT INTO [Available Interfaces COM] VALUES ('Chameleon', 'SerialPort', ' ', 'Serial line of the tunable laser', 115200, '');
INSERT INTO [Available Interfaces COM] VALUES ('StageP', 'SerialPort', ' ', 'Serial line of the FCS unit''s piezo stage', 9600, '');

CREATE TABLE [Available Attenuator Channels] ([Wavelength] DOUBLE, [Status] TEXT(50), [Not Include] YESNO,
  [Channel No] LONG, [Available AOM Driver] TEXT(50), [Calibration Wavelength] DOUBLE, [ID Available AOM] TEXT(50));
INSERT INTO [Available Attenuator Channels] VALUES (351, 'Do not use', -1, 0, 'AOTF Driver', 0, 'AOTF UV');
INSERT INTO [Available Attenuator Channels] VALUES (364, 'Do not use', -1, 0, 'AOTF Driver', 0, 'AOTF UV');
INSERT INTO [Available Attenuator Channels] VALUES (405, 'Do not use', -1, 0, 'AOTF Driver', 0, 'AOTF UV');
INSERT INTO [Available Attenuator Channels] VALUES (413, 'Do not use', -1, 0, 'AOTF Driver', 0, 'AOTF UV');
INSERT INTO [Available Attenuator Channels] VALUES (458, 'Do not use', -1, 0, 'AOTF Driver', 0, 'AOTF Vis');
INSERT INTO [Available Attenuator Channels] VALUES (477, 'Do not use', -1, 0, 'AOTF Driver', 0, 'AOTF Vis');
INSERT INTO [Available Attenuator Channels] VALUES (488, 'Do not use', -1, 0, 'AOTF Driver', 0, 'AOTF Vis');
INSERT INTO [Available Attenuator Channels] VALUES (514, 'Do not use', -1, 0, 'AOTF Driver', 0, 'AOTF Vis');
INSERT INTO [Available Attenuator Channels] VALUES (543, 'Do not use', -1, 0, 'AOTF Driver', 0, 'AOTF Vis');
INSERT INTO [Available Attenuator Channels] VALUES (568, 'Do not use', -1, 0, 'AOTF Driver', 0, 'AOTF Vis');
INSERT INTO [Available Attenuator Channels] VALUES (633, 'Do not use', -1, 0, 'AOTF Driver', 0, 'AOTF Vis');
INSERT INTO [Available Attenuator Channels] VALUES (800, 'Do not use', -1, 0, 'AOTF Driver', 800, 'AOM NLO');
CREATE TABLE [Available Attenuator Channels Kaltor] ([Wavelength] DOUBLE, [Status] TEXT(50), [Not Include] YESNO,
  [Channel No] LONG, [Available AOM Driver] TEXT(50), [Calibration Wavelength] DOUBLE);
INSERT INTO [Available Attenuator Channels Kaltor] VALUES (405, 'Do not use', -1, 0, 'AOTF Driver', 0);
INSERT INTO [Available Attenuator Channels Kaltor] VALUES (458, 'Do not use', -1, 0, 'AOTF Driver', 0);
INSERT INTO [Available Attenuator Channels Kaltor] VALUES (488, 'Do not use', -1, 0, 'AOTF Driver', 0);
INSERT INTO [Available Attenuator Channels Kaltor] VALUES (514, 'Do not use', -1, 0, 'AOTF Driver', 0);
INSERT INTO [Available Attenuator Channels Kaltor] VALUES (543, 'Do not use', -1, 0, 'AOTF Driver', 0);
INSERT INTO [Available Attenuator Channels Kaltor] VALUES (633, 'Do not use', -1, 0, 'AOTF Driver', 0);
CREATE TABLE [Calibration Attenuator Channels] ([Wavelength] DOUBLE, [Factor] DOUBLE);
INSERT INTO [Calibration Attenuator Channels] VALUES (351, 1);
INSERT INTO [Calibration Attenuator Channels] VALUES (364, 1);
INSERT INTO [Calibration Attenuator Channels] VALUES (405, 1);
INSERT INTO [Calibration Attenuator Channels] VALUES (413, 1);
INSERT INTO [Calibration Attenuator Channels] VALUES (458, 1);
INSERT INTO [Calibration Attenuator Channels] VALUES (477, 1);
INSERT INTO [Calibration Attenuator Channels] VALUES (488, 1);
INSERT INTO [Calibration Attenuator Channels] VALUES (514, 1);
INSERT INTO [Calibration Attenuator Channels] VALUES (543, 1);
INSERT INTO [Calibration Attenuator Channels] VALUES (568, 1);
INSERT INTO [Calibration Attenuator Channels] VALUES (633, 1);
INSERT INTO [Calibration Attenuator Channels] VALUES (800, 1);
CREATE TABLE [Available Servos Kaltor] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Control FirmwareOffset] TEXT(50));
INSERT INTO [Available Servos Kaltor] VALUES ('Attenuator Servo 1', 'Servo Mk1', 'Do not use', 'CANO', 'Offset Servo 1');
CREATE TABLE [Calibration Servos Kaltor] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);
INSERT INTO [Calibration Servos Kaltor] VALUES ('Attenuator Servo 1', 0, 1);

CREATE TABLE [Potential Lasers] ([ID Potential] TEXT(50), [Kind] TEXT(50), [Wavelength] DOUBLE, [Max Power] DOUBLE,
  [Minimum Wavelength] DOUBLE, [Maximum Wavelength] DOUBLE);
INSERT INTO [Potential Lasers] VALUES ('LASOS Ar', 'Argon Laser', 488.0, 30.0, 458.0, 514.0);
INSERT INTO [Potential Lasers] VALUES ('LASOS Ar 30', 'Argon Laser', 488.0, 30.0, 458.0, 514.0);
INSERT INTO [Potential Lasers] VALUES ('Krypton 413', 'Krypton Laser', 413.0, 20.0, 413.0, 413.0);
INSERT INTO [Potential Lasers] VALUES ('LD 405', 'Diode Laser', 405.0, 25.0, 405.0, 405.0);
INSERT INTO [Potential Lasers] VALUES ('Ti:Sa', 'NLO Laser', 800.0, 1000.0, 700.0, 1000.0);
INSERT INTO [Potential Lasers] VALUES ('Mai Tai', 'NLO Laser', 800.0, 1500.0, 710.0, 990.0);
INSERT INTO [Potential Lasers] VALUES ('Chameleon', 'NLO Laser', 800.0, 2000.0, 680.0, 1080.0);
CREATE TABLE [Available Lasers] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Interface] TEXT(50), [Summary] TEXT(255), [Control] TEXT(50), [Control LED] TEXT(50), [Special Value] DOUBLE);
INSERT INTO [Available Lasers] VALUES ('Argon/2', 'LASOS Ar 30', 'Do not use', 'CANO', 'Argon laser 30 mW', 'CANO', 'REG100', 0);
INSERT INTO [Available Lasers] VALUES ('Krypton 413', 'Krypton 413', 'Do not use', 'COM2', 'UV laser 413 nm', 'COM2', 'REG100', 0);
CREATE TABLE [Available Lasers Kaltor] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Interface] TEXT(50), [Summary] TEXT(255), [Control] TEXT(50), [Control LED] TEXT(50), [Special Value] DOUBLE);
INSERT INTO [Available Lasers Kaltor] VALUES ('Laser Diode 405', 'LD 405', 'Do not use', 'CANO', 'Laser diode 405 nm', 'Diode Switch', 'REG100', 0);
CREATE TABLE [Available Laser Wavelength] ([ID Available] TEXT(50), [Wavelength] DOUBLE);
INSERT INTO [Available Laser Wavelength] VALUES ('Argon', 488);
INSERT INTO [Available Laser Wavelength] VALUES ('Krypton 413', 413);
INSERT INTO [Available Laser Wavelength] VALUES ('Laser Diode 405', 405);
INSERT INTO [Available Laser Wavelength] VALUES ('Titanium:Sapphire', 800);
INSERT INTO [Available Laser Wavelength] VALUES ('Mai Tai', 800);
INSERT INTO [Available Laser Wavelength] VALUES ('Chameleon', 800);

CREATE TABLE [Potential ZFIN] ([ID Potential] TEXT(50), [Kind] TEXT(50), [Range] DOUBLE);
INSERT INTO [Potential ZFIN] VALUES ('ZFIN 250', 'Piezo Focus', 250);
INSERT INTO [Potential ZFIN] VALUES ('ZFIN 500', 'Piezo Focus', 500);
INSERT INTO [Potential ZFIN] VALUES ('ZFIN 400', 'Piezo Focus', 400);
INSERT INTO [Potential ZFIN] VALUES ('Piezo Objective', 'Piezo Objective', 100);
CREATE TABLE [Potential Stages] ([ID Potential] TEXT(50), [Kind] TEXT(50), [Handwheel] YESNO);
INSERT INTO [Potential Stages] VALUES ('Piezo XY', 'Piezo', 0);
INSERT INTO [Potential Stages] VALUES ('Piezo XYZ', 'Piezo', 0);
CREATE TABLE [Calibration Stages] ([ID Available] TEXT(50), [Offset X] DOUBLE, [Offset Y] DOUBLE);
INSERT INTO [Calibration Stages] VALUES ('StageP', 0.5, -0.5);
CREATE TABLE [Available Stages] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50));
INSERT INTO [Available Stages] VALUES ('StageP', 'Piezo XY', 'Do not use', 'COM2');
CREATE TABLE [Available ZFIN] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Revolver Position] LONG);
INSERT INTO [Available ZFIN] VALUES ('ZFIN', 'ZFIN 250', 'Do not use', 'CANO', -1);
INSERT INTO [Available ZFIN] VALUES ('ZFIN PO', 'Piezo Objective', 'Do not use', 'CANO', 3);
CREATE TABLE [Calibration ZFIN Conf] ([ID Available] TEXT(50), [Factor] DOUBLE);
INSERT INTO [Calibration ZFIN Conf] VALUES ('ZFIN', 1.0);
CREATE TABLE [Potential Filters Shutter] ([ID Potential] TEXT(50), [Kvist Code No] TEXT(50), [Type] TEXT(50),
  [Summary] TEXT(255));
INSERT INTO [Potential Filters Shutter] VALUES ('Shutter', '0', 'Shutter', 'Closed position');
CREATE TABLE [Potential Filters] ([ID Potential] TEXT(50), [Kvist Code No] TEXT(50), [Type] TEXT(50),
  [Summary] TEXT(255));
INSERT INTO [Potential Filters] VALUES ('None', '0', 'None', 'No filter');
INSERT INTO [Potential Filters] VALUES ('BP 575-640', '1204', 'BP', 'Band pass');
CREATE TABLE [Potential Revolvers] ([ID Potential] TEXT(50), [Positions] LONG);
INSERT INTO [Potential Revolvers] VALUES ('Revolver 6', 6);
INSERT INTO [Potential Revolvers] VALUES ('Revolver 7', 7);
CREATE TABLE [Potential Servos] ([ID Potential] TEXT(50), [Kind] TEXT(50));
INSERT INTO [Potential Servos] VALUES ('Servo Mk1', 'Servo');
INSERT INTO [Potential Servos] VALUES ('Servo Mk2', 'Servo');
CREATE TABLE [Available Firmware Parameters Kaltor] ([ID Available] TEXT(50), [Value] DOUBLE, [Digits] LONG);
INSERT INTO [Available Firmware Parameters Kaltor] VALUES ('Kaltor Line Shift', 12, 0);

CREATE TABLE [Potential Cameras] ([ID Potential] TEXT(50), [Kind] TEXT(50), [RGB] YESNO, [Pixel Size X] DOUBLE,
  [Pixel Size Y] DOUBLE, [Binning Brightness] TEXT(50));
INSERT INTO [Potential Cameras] VALUES ('Quendo 1.4', 'Quendo', -1, 6.45, 6.45, '1');
INSERT INTO [Potential Cameras] VALUES ('Quendo 2.0', 'Quendo', -1, 4.65, 4.65, '1');
INSERT INTO [Potential Cameras] VALUES ('Falvi 1.4', 'Falvi', 0, 6.45, 6.45, '2');
INSERT INTO [Potential Cameras] VALUES ('Falvi 2.0', 'Falvi', 0, 4.65, 4.65, '2');
INSERT INTO [Potential Cameras] VALUES ('Kaltrix Quendo', 'Quendo', -1, 6.45, 6.45, '1');
INSERT INTO [Potential Cameras] VALUES ('Kaltrix Quendo 2.0', 'Quendo', -1, 4.65, 4.65, '1');
INSERT INTO [Potential Cameras] VALUES ('Kaltrix Falvi', 'Falvi', 0, 6.45, 6.45, '2');
INSERT INTO [Potential Cameras] VALUES ('Kaltrix Falvi 2.0', 'Falvi', 0, 4.65, 4.65, '2');
CREATE TABLE [Available Cameras] ([ID Available] TEXT(50), [Status] TEXT(50), [ID Potential] TEXT(50),
  [Control Dll] TEXT(50), [Port] TEXT(50), [Summary] TEXT(255));
INSERT INTO [Available Cameras] VALUES ('Camera', 'Do not use', 'Quendo 1.4', '', '', 'Camera');

CREATE TABLE [Available DACs Fading] ([ID Available] TEXT(50), [Status] TEXT(50), [Control] TEXT(50));
INSERT INTO [Available DACs Fading] VALUES ('DAC413', 'Do not use', 'Dsp1');
CREATE TABLE [Calibration DACs Fading] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);
INSERT INTO [Calibration DACs Fading] VALUES ('DAC413', 0, 1);

CREATE TABLE [Potential Dsps] ([ID Potential] TEXT(50), [Kind] TEXT(50), [Clock] DOUBLE);
CREATE TABLE [Available Dsps] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Software File] TEXT(255), [Control] TEXT(50), [Summary] TEXT(255), [Exchange XY] YESNO, [Mirror X] YESNO,
  [Mirror Y] YESNO);
CREATE TABLE [Potential Lamps] ([ID Potential] TEXT(50), [Kind] TEXT(50));
INSERT INTO [Potential Lamps] VALUES ('HAL 100', 'Halogen');
INSERT INTO [Potential Lamps] VALUES ('HBO 100', 'Mercury');
INSERT INTO [Potential Lamps] VALUES ('HAL 50', 'Halogen');
CREATE TABLE [Available Lamps] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Delay ms] LONG);
CREATE TABLE [Potential Objective Lenses] ([ID Potential] TEXT(50), [Producer] TEXT(50), [Summary] TEXT(255),
  [Magnification] DOUBLE, [Numerical Aperture] DOUBLE, [Immersion Medium Refractive Index] DOUBLE,
  [UVFitness] LONG, [ScanFitness] LONG, [Customer Added] YESNO, [Coverglass Thickness Maximum] DOUBLE);
CREATE TABLE [Available Objective Lenses] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Revolver Position] LONG, [Magnification] DOUBLE, [Numerical Aperture] DOUBLE, [Coverglass Thickness] DOUBLE,
  [Field Correction] DOUBLE);
INSERT INTO [Available Objective Lenses] VALUES ('Empty position', 'None', ' ', 1, 1, 0.1, 0, 0);
CREATE TABLE [Available Nosepieces] ([Available Nosepiece] TEXT(50), [ID Potential] TEXT(50), [Positions] LONG,
  [Shown] YESNO);
INSERT INTO [Available Nosepieces] VALUES ('Manual 4x', 'Revolver 4', 4, -1);
INSERT INTO [Available Nosepieces] VALUES ('Motorized 5x', 'Revolver 5', 5, -1);
INSERT INTO [Available Nosepieces] VALUES ('Motorized 6x', 'Revolver 6', 6, -1);
INSERT INTO [Available Nosepieces] VALUES ('Motorized 7x', 'Revolver 7', 7, -1);
INSERT INTO [Available Nosepieces] VALUES ('Old 6x', 'Revolver 6 old', 6, 0);
CREATE TABLE [Available Revolvers] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Summary] TEXT(255));
INSERT INTO [Available Revolvers] VALUES ('OBJREV', 'Revolver 4', ' ', 'Null', 'Four-position manual nosepiece');
INSERT INTO [Available Revolvers] VALUES ('OBJREV', 'Revolver 5', ' ', 'CANO', 'Five-position nosepiece');
INSERT INTO [Available Revolvers] VALUES ('OBJREV', 'Revolver 6', ' ', 'CANO', 'Six-position nosepiece');
INSERT INTO [Available Revolvers] VALUES ('OBJREV', 'Revolver 7', ' ', 'CANO', 'Seven-position nosepiece');

CREATE TABLE [Configuration Microscope] ([Id Object] TEXT(50), [Table] TEXT(50), [Row] TEXT(50), [Key] TEXT(50),
  [ValueRow] TEXT(50), [Value] TEXT(255), [Record Table] TEXT(50), [Copy] YESNO);
INSERT INTO [Configuration Microscope] VALUES ('Ulvikton 100', 'Available Systems', 'ID Available', '', 'ID Stand', 'Ulvi100', NULL, 0);
INSERT INTO [Configuration Microscope] VALUES ('Ulvikton 200 M', 'Available Systems', 'ID Available', '', 'ID Stand', 'Ulvi', NULL, 0);
INSERT INTO [Configuration Microscope] VALUES ('Tolmarin 2 Fluo', 'Available Systems', 'ID Available', '', 'ID Stand', 'Tolmarin', NULL, 0);
INSERT INTO [Configuration Microscope] VALUES ('Tolmarin 2 Trans', 'Available Systems', 'ID Available', '', 'ID Stand', 'Tolmarin', NULL, 0);
INSERT INTO [Configuration Microscope] VALUES ('Dravinel 300', 'Available Systems', 'ID Available', '', 'ID Stand', 'Drav', NULL, 0);
INSERT INTO [Configuration Microscope] VALUES ('Dravinel2 imaging e', 'Available Systems', 'ID Available', '', 'ID Stand', 'Drav', NULL, 0);
INSERT INTO [Configuration Microscope] VALUES ('Tolmarin FS mot', 'Available Systems', 'ID Available', '', 'ID Stand', 'Tolmarin', NULL, 0);
INSERT INTO [Configuration Microscope] VALUES ('All', 'Available Lamps', 'ID Available', 'Lamp1', 'Delay ms', '1000', NULL, 0);
INSERT INTO [Configuration Microscope] VALUES ('Ulvikton 200 M', 'Available Filtersets', 'ID Available', 'FW1', 'ID Potential', 'Reflector Ulvi 5', NULL, 0);
INSERT INTO [Configuration Microscope] VALUES ('Ulvikton 200 M', 'Available Objective Lenses', NULL, NULL, NULL, NULL, 'Microscope Objectives', -1);
CREATE TABLE [Microscope Objectives] ([ID Available] TEXT(50), [Id Microscope] TEXT(50), [ID Potential] TEXT(50),
  [Status] TEXT(50), [Revolver Position] LONG, [Magnification] DOUBLE, [Numerical Aperture] DOUBLE,
  [Coverglass Thickness] DOUBLE, [Field Correction] DOUBLE);
INSERT INTO [Microscope Objectives] VALUES ('Plan-Neofluar 40x/1.3 Oil', 'Ulvikton 200 M', '440640', ' ', 1, 40, 1.3, 0.17, 0);

CREATE TABLE [Brix Objects to disable] ([ID Available] TEXT(50), [Table] TEXT(50), [Check Table] TEXT(50),
  [Check Object] TEXT(50));
INSERT INTO [Brix Objects to disable] VALUES ('IntegratorM', 'Available Integrators', 'Available Point Detectors', 'PmtM');
INSERT INTO [Brix Objects to disable] VALUES ('AOM NLO', 'Available AOMs', 'Available Lasers', 'Chameleon');
CREATE TABLE [Available Interfaces BRIX] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Summary] TEXT(255), [Address] TEXT(50), [Baud Rate] LONG, [Control] TEXT(50));
INSERT INTO [Available Interfaces BRIX] VALUES ('CAN2', 'CanBusMk1', 'Do not use', 'CAN node of the video switches', 'V', 0, 'COM1');
CREATE TABLE [Available DACs BRIX] ([ID Available] TEXT(50), [Status] TEXT(50), [Control] TEXT(50));
INSERT INTO [Available DACs BRIX] VALUES ('DACZOV1', 'Do not use', 'Dsp1');
CREATE TABLE [Calibration DACs BRIX] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);
INSERT INTO [Calibration DACs BRIX] VALUES ('DACZOV1', 0, 1);
CREATE TABLE [Potential DIOs BRIX] ([ID Potential] TEXT(50), [Kind] TEXT(50));
INSERT INTO [Potential DIOs BRIX] VALUES ('Register ZOV', 'Register');
CREATE TABLE [Available DIOs BRIX] ([ID Available] TEXT(50), [Status] TEXT(50), [Control] TEXT(50));
INSERT INTO [Available DIOs BRIX] VALUES ('DIOZOV1', 'Do not use', 'Dsp1');
CREATE TABLE [Calibration DIOs BRIX] ([ID Available] TEXT(50), [Bit] LONG);
INSERT INTO [Calibration DIOs BRIX] VALUES ('DIOZOV1', 3);
CREATE TABLE [Available Servos BRIX] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Control FirmwareOffset] TEXT(50), [Default Value] DOUBLE);
INSERT INTO [Available Servos BRIX] VALUES ('ZOV Grating', 'Servo Mk1', 'Do not use', 'CAN2', '', 0);
CREATE TABLE [Calibration Servos BRIX] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);
INSERT INTO [Calibration Servos BRIX] VALUES ('ZOV Grating', 0, 1);
CREATE TABLE [Available Integrators BRIX] ([ID Available] TEXT(50), [Status] TEXT(50), [Control] TEXT(50),
  [Control DIO] TEXT(50), [Control DAC] TEXT(50), [Input Channel No] SHORT);
INSERT INTO [Available Integrators BRIX] VALUES ('IntegratorZOV', 'Do not use', 'Dsp1', 'DIOZOV1', 'DACZOV1', 0);
CREATE TABLE [Calibration Integrators BRIX] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);
INSERT INTO [Calibration Integrators BRIX] VALUES ('IntegratorZOV', 0, 1);
CREATE TABLE [Available High Voltage Supplies BRIX] ([ID Available] TEXT(50), [Status] TEXT(50), [Control] TEXT(50),
  [Control Voltage] TEXT(50));
INSERT INTO [Available High Voltage Supplies BRIX] VALUES ('HVZOV', 'Do not use', 'CAN2', 'DACZOV1');
CREATE TABLE [Calibration High Voltage Supplies BRIX] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);
INSERT INTO [Calibration High Voltage Supplies BRIX] VALUES ('HVZOV', 0, 1);
CREATE TABLE [Available Point Detectors BRIX] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Interface] TEXT(50), [Summary] TEXT(255), [Control] TEXT(50), [Next Optical Device] TEXT(50),
  [Control Gain] TEXT(50), [Next Electrical Device] TEXT(50), [Input Channel No] SHORT);
INSERT INTO [Available Point Detectors BRIX] VALUES ('PmtZOV2', 'PMT R6357', 'Do not use', 'CAN2', 'Spectral detector channel 2',
  'CAN2', 'F/EF1', 'HVZOV', 'I/IntegratorZOV', 0);
CREATE TABLE [Calibration Point Detectors BRIX] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);
INSERT INTO [Calibration Point Detectors BRIX] VALUES ('PmtZOV2', 0, 1);
CREATE TABLE [Available Amplifiers BRIX] ([ID Available] TEXT(50), [Status] TEXT(50), [Control] TEXT(50));
INSERT INTO [Available Amplifiers BRIX] VALUES ('AmplifierZOV', 'Do not use', 'Dsp1');
CREATE TABLE [Calibration Amplifiers BRIX] ([ID Available] TEXT(50), [Offset] DOUBLE, [Gain] DOUBLE);
INSERT INTO [Calibration Amplifiers BRIX] VALUES ('AmplifierZOV', 0, 2);
CREATE TABLE [Available Video Switches BRIX] ([ID Available] TEXT(50), [Status] TEXT(50), [ID Potential] TEXT(50),
  [Control] TEXT(50), [Summary] TEXT(255));
INSERT INTO [Available Video Switches BRIX] VALUES ('VideoSwitchZOV', 'Do not use', 'Video Switch 4x8', 'CAN2',
  'Video switch of the spectral detector');
CREATE TABLE [Potential Video Switches BRIX] ([ID Potential] TEXT(50), [Kind] TEXT(50), [Input Channels] LONG,
  [Output Channels] LONG, [Track Registers] LONG);
INSERT INTO [Potential Video Switches BRIX] VALUES ('Video Switch 4x8', 'Video Switch', 4, 8, 16);

CREATE TABLE [Available FilterSets Shutter] ([ID Available] TEXT(50), [ID Potential] TEXT(50), [Status] TEXT(50),
  [Control] TEXT(50), [Positions] LONG, [Control Position] TEXT(50), [Next Optical Device] TEXT(50));
INSERT INTO [Available FilterSets Shutter] VALUES ('AF1', 'Shutter Wheel', 'Do not use', 'CANF', 2, 'CANF', NULL);
INSERT INTO [Available FilterSets Shutter] VALUES ('AF2', 'Shutter Wheel', 'Do not use', 'CANF', 2, 'CANF', NULL);
CREATE TABLE [Available FilterPlacement Shutter] ([ID Available] TEXT(50), [Position] LONG, [ID Potential] TEXT(50),
  [Not Include] YESNO, [Output Position] LONG);
INSERT INTO [Available FilterPlacement Shutter] VALUES ('AF1', 1, 'None', 0, 1);
INSERT INTO [Available FilterPlacement Shutter] VALUES ('AF1', 2, 'Shutter', 0, 2);
INSERT INTO [Available FilterPlacement Shutter] VALUES ('AF2', 1, 'None', 0, 1);
INSERT INTO [Available FilterPlacement Shutter] VALUES ('AF2', 2, 'Shutter', 0, 2)
)SQL";
}

bool WriteTemplateDatabase(const std::string& posixPath) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(posixPath).parent_path(), error);
  const std::string temporary = posixPath + ".new";
  std::filesystem::remove(temporary, error);
  try {
    dao::CreateDatabaseFromScript(temporary, TemplateScript());
    CDaoDatabase database;
    database.Open(temporary.c_str());
    // The queries the upgrades and the heads copy, as the installed database has them.
    for (const auto& [name, sql] : instrument::DefaultHardwareViews()) {
      const char* copied[] = {"Ketra ZFIN", "Ketra Dsps", "Ketra Lamps", "Ketra Objectives", "Ketra Cameras",
                              "Ketra Switches"};
      if (std::find(std::begin(copied), std::end(copied), name) == std::end(copied)) continue;
      CDaoQueryDef query(&database);
      query.Create((name == "Ketra Switches" ? name + " FCS" : name).c_str(), sql.c_str());
      query.Append();
    }
    // The nosepieces offered on the Microscope page.
    CDaoQueryDef nosepieces(&database);
    nosepieces.Create("QNosepieces", "SELECT * FROM [Available Nosepieces] WHERE [Shown] = True;");
    nosepieces.Append();
    database.Close();
  } catch (CDaoException* e) {
    e->Delete();
    std::filesystem::remove(temporary, error);
    return false;
  }
  if (yrel::platform::CommitReplacement(temporary, posixPath)) return true;
  std::filesystem::remove(temporary, error);
  return false;
}

}  // namespace yrel::setarn
