CREATE TABLE [FcsBeamPath] ([IDBeamPath] TEXT(255) PRIMARY KEY, [PinholeAdjustment] DATETIME);
CREATE TABLE [FcsMethods] ([IDMethodName] TEXT(255) PRIMARY KEY,
  [IDBeamPath] TEXT(255) CONSTRAINT [FcsBeamPathFcsMethods] REFERENCES [FcsBeamPath] ([IDBeamPath])
    ON UPDATE CASCADE ON DELETE CASCADE,
  [MethodComment] MEMO, [MethodCategory] TEXT(255), [MethodStatus] MEMO, [MethodUser] TEXT(255),
  [MethodDateTime] DATETIME, [WorkingDirection] LONG DEFAULT 0, [Kinetics] YESNO DEFAULT 0,
  [KineticsMeasureDuration] DOUBLE DEFAULT 0, [KineticsCount] LONG DEFAULT 0, [KineticsType] LONG DEFAULT 0,
  [DisplayCountRate] YESNO DEFAULT 0, [DisplayCorrelationCurve] YESNO DEFAULT 0,
  [DisplayCountRateHistogram] YESNO DEFAULT 0, [DisplayPulseDensityHistogram] YESNO DEFAULT 0,
  [AutoSave] YESNO DEFAULT 0, [AutoSaveDirectory] TEXT(50), [AutoSaveCountRate] YESNO DEFAULT 0,
  [AutoSaveCorrelationCurve] YESNO DEFAULT 0, [AutoSaveCountRateHistogram] YESNO DEFAULT 0,
  [AutoSavePulseDensityHistogram] YESNO DEFAULT 0, [AutoSaveFitResults] YESNO DEFAULT 0,
  [AutoPrintMode] LONG DEFAULT 0, [FitAverageType] LONG DEFAULT 0, [FitOutlierTest] LONG DEFAULT 0,
  [MeasureTime] DOUBLE DEFAULT 0, [BleachTime] DOUBLE DEFAULT 0, [MeasureRepeatCount] LONG DEFAULT 0,
  [BaseLineCorrection] YESNO DEFAULT 0, [AutoCutPulseDensityDeviationLevel] DOUBLE DEFAULT 0,
  [AutoCutIntegrationTime] DOUBLE DEFAULT 0);
CREATE INDEX [FcsMethodsIDBeamPath] ON [FcsMethods] ([IDBeamPath]);;
CREATE TABLE [FcsCorrelations] ([IDCorrelation] COUNTER PRIMARY KEY,
  [IDMethodName] TEXT(255) CONSTRAINT [FcsMethodsFcsCorrelations] REFERENCES [FcsMethods] ([IDMethodName])
    ON UPDATE CASCADE ON DELETE CASCADE,
  [CorrelationChannelA] LONG DEFAULT 0, [CorrelationChannelB] LONG DEFAULT 0, [FitNumberComponents] LONG DEFAULT 0,
  [FitDiffusionTime1] DOUBLE DEFAULT 0, [FitDiffusionTime1Type] LONG DEFAULT 0,
  [FitDiffusionTime2] DOUBLE DEFAULT 0, [FitDiffusionTime2Type] LONG DEFAULT 0,
  [FitDiffusionTime3] DOUBLE DEFAULT 0, [FitDiffusionTime3Type] LONG DEFAULT 0,
  [FitFraction1] DOUBLE DEFAULT 0, [FitFraction1Type] LONG DEFAULT 0,
  [FitFraction2] DOUBLE DEFAULT 0, [FitFraction2Type] LONG DEFAULT 0,
  [FitFraction3] DOUBLE DEFAULT 0, [FitFraction3Type] LONG DEFAULT 0,
  [FitNumberParticles] DOUBLE DEFAULT 0, [FitNumberParticlesType] LONG DEFAULT 0,
  [FitStructureParam] DOUBLE DEFAULT 0, [FitStructureParamType] DOUBLE DEFAULT 0,
  [FitTripletFraction] DOUBLE DEFAULT 0, [FitTripletFractionType] LONG DEFAULT 0,
  [FitTripletLifetime] DOUBLE DEFAULT 0, [FitTripletLifetimeType] LONG DEFAULT 0,
  [FitSkipStartChannels] LONG DEFAULT 6, [FitSkipEndChannels] LONG DEFAULT 0);
CREATE INDEX [FcsCorrelationsIDMethodName] ON [FcsCorrelations] ([IDMethodName]);;
CREATE TABLE [FcsLasers] ([IDLaser] COUNTER PRIMARY KEY,
  [IDMethodName] TEXT(255) CONSTRAINT [FcsMethodsFcsLasers] REFERENCES [FcsMethods] ([IDMethodName])
    ON UPDATE CASCADE ON DELETE CASCADE,
  [LaserName] TEXT(255), [LaserPower] DOUBLE DEFAULT 0, [LaserAcquire] YESNO DEFAULT 0, [LaserTubeCurrent] DOUBLE DEFAULT 0);
CREATE INDEX [FcsLasersIDMethodName] ON [FcsLasers] ([IDMethodName]);;
CREATE TABLE [FcsPinholeDiameters] ([IDPinholeDiameter] COUNTER PRIMARY KEY,
  [IDMethodName] TEXT(255) CONSTRAINT [FcsMethodsFcsPinholeDiameters] REFERENCES [FcsMethods] ([IDMethodName])
    ON UPDATE CASCADE ON DELETE CASCADE,
  [PinholeName] TEXT(255), [PinholeDiameter] DOUBLE DEFAULT 0);
CREATE INDEX [FcsPinholeDiametersIDMethodName] ON [FcsPinholeDiameters] ([IDMethodName]);;
CREATE TABLE [FcsAttenuatorPowers] ([IDAttenuatorPower] COUNTER PRIMARY KEY,
  [IDMethodName] TEXT(255) CONSTRAINT [FcsMethodsFcsAttenuatorPowers] REFERENCES [FcsMethods] ([IDMethodName])
    ON UPDATE CASCADE ON DELETE CASCADE,
  [AttenuatorWavelength] DOUBLE DEFAULT 0, [AttenuatorRelativePower] DOUBLE DEFAULT 0,
  [AttenuatorAcquire] YESNO DEFAULT 0);
CREATE INDEX [FcsAttenuatorPowersIDMethodName] ON [FcsAttenuatorPowers] ([IDMethodName]);;
CREATE TABLE [FcsDetectors] ([IDDetector] COUNTER PRIMARY KEY,
  [IDBeamPath] TEXT(255) CONSTRAINT [FcsBeamPathFcsDetectors] REFERENCES [FcsBeamPath] ([IDBeamPath])
    ON UPDATE CASCADE ON DELETE CASCADE,
  [DetectorName] TEXT(255), [DetectorPinholeName] TEXT(255), [DetectorPinholeDiameter] DOUBLE DEFAULT 0,
  [DetectorPinholePositionX] DOUBLE DEFAULT 0, [DetectorPinholePositionY] DOUBLE DEFAULT 0,
  [DetectorPinholePositionZ] DOUBLE DEFAULT 0, [DetectorFilterSet] TEXT(255), [DetectorFilterName] TEXT(255));
CREATE INDEX [FcsDetectorsIDBeamPath] ON [FcsDetectors] ([IDBeamPath]);;
CREATE TABLE [FcsAttenuators] ([IDAttenuator] COUNTER PRIMARY KEY,
  [IDBeamPath] TEXT(255) CONSTRAINT [FcsBeamPathFcsAttenuators] REFERENCES [FcsBeamPath] ([IDBeamPath])
    ON UPDATE CASCADE ON DELETE CASCADE,
  [AttenuatorWavelength] DOUBLE DEFAULT 0, [AttenuatorRelativePower] DOUBLE DEFAULT 0, [AttenuatorAcquire] YESNO DEFAULT 0);
CREATE INDEX [FcsAttenuatorsIDBeamPath] ON [FcsAttenuators] ([IDBeamPath]);;
CREATE TABLE [FcsBeamSplitters] ([IDBeamSplitter] COUNTER PRIMARY KEY,
  [IDBeamPath] TEXT(255) CONSTRAINT [FcsBeamPathFcsBeamSplitters] REFERENCES [FcsBeamPath] ([IDBeamPath])
    ON UPDATE CASCADE ON DELETE CASCADE,
  [BeamSplitterFilterSet] TEXT(255), [BeamSplitterFilter] TEXT(255));
CREATE INDEX [FcsBeamSplittersIDBeamPath] ON [FcsBeamSplitters] ([IDBeamPath]);;
CREATE TABLE [FcsCollimators] ([IDCollimator] COUNTER PRIMARY KEY,
  [IDBeamPath] TEXT(255) CONSTRAINT [FcsBeamPathFcsCollimators] REFERENCES [FcsBeamPath] ([IDBeamPath])
    ON UPDATE CASCADE ON DELETE CASCADE,
  [CollimatorName] TEXT(255), [CollimatorPosition] LONG DEFAULT 0);
CREATE INDEX [FcsCollimatorsIDBeamPath] ON [FcsCollimators] ([IDBeamPath]);;
CREATE TABLE [FcsSampleCarriers] ([IDSampleCarrier] TEXT(255) PRIMARY KEY,
  [ReferencePositionX] DOUBLE DEFAULT 0, [ReferencePositionY] DOUBLE DEFAULT 0, [Rows] LONG DEFAULT 0,
  [Columns] LONG DEFAULT 0, [RowGap] DOUBLE DEFAULT 0, [ColumnGap] DOUBLE DEFAULT 0,
  [NumberSamplePositions] LONG DEFAULT 0, [SamplePositions] LONGBINARY, [SampleDistribution] LONGBINARY);
CREATE INDEX [FcsSampleCarriersNumberSamplePositions] ON [FcsSampleCarriers] ([NumberSamplePositions]);;
INSERT INTO [FcsBeamPath] ([IDBeamPath], [PinholeAdjustment]) VALUES ('458/BP 475-525', 0);
INSERT INTO [FcsDetectors] ([IDBeamPath], [DetectorName], [DetectorPinholeName], [DetectorPinholeDiameter], [DetectorPinholePositionX], [DetectorPinholePositionY], [DetectorPinholePositionZ], [DetectorFilterSet], [DetectorFilterName]) VALUES ('458/BP 475-525', ' ', 'FCS_PH1', 40e-6, 0, 0, 0, 'FCS_EF1', ' ');
INSERT INTO [FcsDetectors] ([IDBeamPath], [DetectorName], [DetectorPinholeName], [DetectorPinholeDiameter], [DetectorPinholePositionX], [DetectorPinholePositionY], [DetectorPinholePositionZ], [DetectorFilterSet], [DetectorFilterName]) VALUES ('458/BP 475-525', 'Ch 1', 'FCS_PH2', 40e-6, 248, 248, 98, 'FCS_EF2', 'BP 475-525');
INSERT INTO [FcsBeamSplitters] ([IDBeamPath], [BeamSplitterFilterSet], [BeamSplitterFilter]) VALUES ('458/BP 475-525', 'FCS_MBS', 'MBS 458');
INSERT INTO [FcsBeamSplitters] ([IDBeamPath], [BeamSplitterFilterSet], [BeamSplitterFilter]) VALUES ('458/BP 475-525', 'FCS_DBS', 'Mirror');
INSERT INTO [FcsCollimators] ([IDBeamPath], [CollimatorName], [CollimatorPosition]) VALUES ('458/BP 475-525', 'FCS_COLL_VIS', 22);
INSERT INTO [FcsAttenuators] ([IDBeamPath], [AttenuatorWavelength], [AttenuatorRelativePower], [AttenuatorAcquire]) VALUES ('458/BP 475-525', 458e-9, 0.01, 1);
INSERT INTO [FcsBeamPath] ([IDBeamPath], [PinholeAdjustment]) VALUES ('488/FITC', 0);
INSERT INTO [FcsDetectors] ([IDBeamPath], [DetectorName], [DetectorPinholeName], [DetectorPinholeDiameter], [DetectorPinholePositionX], [DetectorPinholePositionY], [DetectorPinholePositionZ], [DetectorFilterSet], [DetectorFilterName]) VALUES ('488/FITC', ' ', 'FCS_PH1', 40e-6, 0, 0, 0, 'FCS_EF1', ' ');
INSERT INTO [FcsDetectors] ([IDBeamPath], [DetectorName], [DetectorPinholeName], [DetectorPinholeDiameter], [DetectorPinholePositionX], [DetectorPinholePositionY], [DetectorPinholePositionZ], [DetectorFilterSet], [DetectorFilterName]) VALUES ('488/FITC', 'FITC', 'FCS_PH2', 40e-6, 248, 250, 102, 'FCS_EF2', 'BP 505-550');
INSERT INTO [FcsBeamSplitters] ([IDBeamPath], [BeamSplitterFilterSet], [BeamSplitterFilter]) VALUES ('488/FITC', 'FCS_MBS', 'MBS 488');
INSERT INTO [FcsBeamSplitters] ([IDBeamPath], [BeamSplitterFilterSet], [BeamSplitterFilter]) VALUES ('488/FITC', 'FCS_DBS', 'Mirror');
INSERT INTO [FcsCollimators] ([IDBeamPath], [CollimatorName], [CollimatorPosition]) VALUES ('488/FITC', 'FCS_COLL_VIS', 22);
INSERT INTO [FcsAttenuators] ([IDBeamPath], [AttenuatorWavelength], [AttenuatorRelativePower], [AttenuatorAcquire]) VALUES ('488/FITC', 488e-9, 0.01, 1);
INSERT INTO [FcsBeamPath] ([IDBeamPath], [PinholeAdjustment]) VALUES ('514/Rh6G', 0);
INSERT INTO [FcsDetectors] ([IDBeamPath], [DetectorName], [DetectorPinholeName], [DetectorPinholeDiameter], [DetectorPinholePositionX], [DetectorPinholePositionY], [DetectorPinholePositionZ], [DetectorFilterSet], [DetectorFilterName]) VALUES ('514/Rh6G', ' ', 'FCS_PH1', 40e-6, 0, 0, 0, 'FCS_EF1', ' ');
INSERT INTO [FcsDetectors] ([IDBeamPath], [DetectorName], [DetectorPinholeName], [DetectorPinholeDiameter], [DetectorPinholePositionX], [DetectorPinholePositionY], [DetectorPinholePositionZ], [DetectorFilterSet], [DetectorFilterName]) VALUES ('514/Rh6G', 'Rh6G', 'FCS_PH2', 70e-6, 256, 247, 100, 'FCS_EF2', 'BP 530-600');
INSERT INTO [FcsBeamSplitters] ([IDBeamPath], [BeamSplitterFilterSet], [BeamSplitterFilter]) VALUES ('514/Rh6G', 'FCS_MBS', 'MBS 514');
INSERT INTO [FcsBeamSplitters] ([IDBeamPath], [BeamSplitterFilterSet], [BeamSplitterFilter]) VALUES ('514/Rh6G', 'FCS_DBS', 'Mirror');
INSERT INTO [FcsCollimators] ([IDBeamPath], [CollimatorName], [CollimatorPosition]) VALUES ('514/Rh6G', 'FCS_COLL_VIS', 22);
INSERT INTO [FcsAttenuators] ([IDBeamPath], [AttenuatorWavelength], [AttenuatorRelativePower], [AttenuatorAcquire]) VALUES ('514/Rh6G', 514e-9, 0.01, 1);
INSERT INTO [FcsBeamPath] ([IDBeamPath], [PinholeAdjustment]) VALUES ('633/Cy5', 0);
INSERT INTO [FcsDetectors] ([IDBeamPath], [DetectorName], [DetectorPinholeName], [DetectorPinholeDiameter], [DetectorPinholePositionX], [DetectorPinholePositionY], [DetectorPinholePositionZ], [DetectorFilterSet], [DetectorFilterName]) VALUES ('633/Cy5', 'Cy5', 'FCS_PH1', 90e-6, 250, 249, 99, 'FCS_EF1', 'LP 650');
INSERT INTO [FcsDetectors] ([IDBeamPath], [DetectorName], [DetectorPinholeName], [DetectorPinholeDiameter], [DetectorPinholePositionX], [DetectorPinholePositionY], [DetectorPinholePositionZ], [DetectorFilterSet], [DetectorFilterName]) VALUES ('633/Cy5', ' ', 'FCS_PH2', 40e-6, 0, 0, 0, 'FCS_EF2', ' ');
INSERT INTO [FcsBeamSplitters] ([IDBeamPath], [BeamSplitterFilterSet], [BeamSplitterFilter]) VALUES ('633/Cy5', 'FCS_MBS', 'MBS 633');
INSERT INTO [FcsBeamSplitters] ([IDBeamPath], [BeamSplitterFilterSet], [BeamSplitterFilter]) VALUES ('633/Cy5', 'FCS_DBS', 'Plate');
INSERT INTO [FcsCollimators] ([IDBeamPath], [CollimatorName], [CollimatorPosition]) VALUES ('633/Cy5', 'FCS_COLL_VIS', 22);
INSERT INTO [FcsAttenuators] ([IDBeamPath], [AttenuatorWavelength], [AttenuatorRelativePower], [AttenuatorAcquire]) VALUES ('633/Cy5', 633e-9, 0.01, 1);
INSERT INTO [FcsBeamPath] ([IDBeamPath], [PinholeAdjustment]) VALUES ('488/633 CC  (RhGreen/Cy5)', 0);
INSERT INTO [FcsDetectors] ([IDBeamPath], [DetectorName], [DetectorPinholeName], [DetectorPinholeDiameter], [DetectorPinholePositionX], [DetectorPinholePositionY], [DetectorPinholePositionZ], [DetectorFilterSet], [DetectorFilterName]) VALUES ('488/633 CC  (RhGreen/Cy5)', 'Cy 5', 'FCS_PH1', 40e-6, 250, 249, 100, 'FCS_EF1', 'LP 650');
INSERT INTO [FcsDetectors] ([IDBeamPath], [DetectorName], [DetectorPinholeName], [DetectorPinholeDiameter], [DetectorPinholePositionX], [DetectorPinholePositionY], [DetectorPinholePositionZ], [DetectorFilterSet], [DetectorFilterName]) VALUES ('488/633 CC  (RhGreen/Cy5)', 'Rh Green', 'FCS_PH2', 40e-6, 250, 249, 99, 'FCS_EF2', 'BP 505-550');
INSERT INTO [FcsBeamSplitters] ([IDBeamPath], [BeamSplitterFilterSet], [BeamSplitterFilter]) VALUES ('488/633 CC  (RhGreen/Cy5)', 'FCS_MBS', 'MBS 488/633');
INSERT INTO [FcsBeamSplitters] ([IDBeamPath], [BeamSplitterFilterSet], [BeamSplitterFilter]) VALUES ('488/633 CC  (RhGreen/Cy5)', 'FCS_DBS', 'DBS 635');
INSERT INTO [FcsCollimators] ([IDBeamPath], [CollimatorName], [CollimatorPosition]) VALUES ('488/633 CC  (RhGreen/Cy5)', 'FCS_COLL_VIS', 22);
INSERT INTO [FcsAttenuators] ([IDBeamPath], [AttenuatorWavelength], [AttenuatorRelativePower], [AttenuatorAcquire]) VALUES ('488/633 CC  (RhGreen/Cy5)', 633e-9, 0.01, 1);
INSERT INTO [FcsAttenuators] ([IDBeamPath], [AttenuatorWavelength], [AttenuatorRelativePower], [AttenuatorAcquire]) VALUES ('488/633 CC  (RhGreen/Cy5)', 488e-9, 0.01, 1);
INSERT INTO [FcsMethods] ([IDMethodName], [IDBeamPath], [MethodComment], [MethodCategory], [MethodStatus], [MethodUser], [MethodDateTime], [WorkingDirection], [Kinetics], [KineticsMeasureDuration], [KineticsCount], [KineticsType], [DisplayCountRate], [DisplayCorrelationCurve], [DisplayCountRateHistogram], [DisplayPulseDensityHistogram], [AutoSave], [AutoSaveDirectory], [AutoSaveCountRate], [AutoSaveCorrelationCurve], [AutoSaveCountRateHistogram], [AutoSavePulseDensityHistogram], [AutoSaveFitResults], [AutoPrintMode], [FitAverageType], [FitOutlierTest], [MeasureTime], [BleachTime], [MeasureRepeatCount], [BaseLineCorrection], [AutoCutPulseDensityDeviationLevel], [AutoCutIntegrationTime]) VALUES ('Autocorr Cy5', '633/Cy5', ' ', 'Demonstrations', ' ', 'control', 0, 0, 0, 600, 1, 2, 1, 1, 1, 1, 0, ' ', 1, 1, 0, 0, 1, 0, 1, 0, 10, 0, 1, 0, 0, 0);
INSERT INTO [FcsLasers] ([IDMethodName], [LaserName], [LaserPower], [LaserAcquire], [LaserTubeCurrent]) VALUES ('Autocorr Cy5', 'HeNe2', 0.005, 1, 1.0);
INSERT INTO [FcsPinholeDiameters] ([IDMethodName], [PinholeName], [PinholeDiameter]) VALUES ('Autocorr Cy5', 'FCS_PH1', 70e-6);
INSERT INTO [FcsPinholeDiameters] ([IDMethodName], [PinholeName], [PinholeDiameter]) VALUES ('Autocorr Cy5', 'FCS_PH2', 40e-6);
INSERT INTO [FcsAttenuatorPowers] ([IDMethodName], [AttenuatorWavelength], [AttenuatorRelativePower], [AttenuatorAcquire]) VALUES ('Autocorr Cy5', 633e-9, 0.01, 1);
INSERT INTO [FcsCorrelations] ([IDMethodName], [CorrelationChannelA], [CorrelationChannelB], [FitNumberComponents], [FitDiffusionTime1], [FitDiffusionTime1Type], [FitDiffusionTime2], [FitDiffusionTime2Type], [FitDiffusionTime3], [FitDiffusionTime3Type], [FitFraction1], [FitFraction1Type], [FitFraction2], [FitFraction2Type], [FitFraction3], [FitFraction3Type], [FitNumberParticles], [FitNumberParticlesType], [FitStructureParam], [FitStructureParamType], [FitTripletFraction], [FitTripletFractionType], [FitTripletLifetime], [FitTripletLifetimeType], [FitSkipStartChannels], [FitSkipEndChannels]) VALUES ('Autocorr Cy5', 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1.0, 1, 0, 1, 0, 1, 6, 0);
INSERT INTO [FcsCorrelations] ([IDMethodName], [CorrelationChannelA], [CorrelationChannelB], [FitNumberComponents], [FitDiffusionTime1], [FitDiffusionTime1Type], [FitDiffusionTime2], [FitDiffusionTime2Type], [FitDiffusionTime3], [FitDiffusionTime3Type], [FitFraction1], [FitFraction1Type], [FitFraction2], [FitFraction2Type], [FitFraction3], [FitFraction3Type], [FitNumberParticles], [FitNumberParticlesType], [FitStructureParam], [FitStructureParamType], [FitTripletFraction], [FitTripletFractionType], [FitTripletLifetime], [FitTripletLifetimeType], [FitSkipStartChannels], [FitSkipEndChannels]) VALUES ('Autocorr Cy5', 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1.0, 1, 0, 1, 0, 1, 6, 0);
INSERT INTO [FcsCorrelations] ([IDMethodName], [CorrelationChannelA], [CorrelationChannelB], [FitNumberComponents], [FitDiffusionTime1], [FitDiffusionTime1Type], [FitDiffusionTime2], [FitDiffusionTime2Type], [FitDiffusionTime3], [FitDiffusionTime3Type], [FitFraction1], [FitFraction1Type], [FitFraction2], [FitFraction2Type], [FitFraction3], [FitFraction3Type], [FitNumberParticles], [FitNumberParticlesType], [FitStructureParam], [FitStructureParamType], [FitTripletFraction], [FitTripletFractionType], [FitTripletLifetime], [FitTripletLifetimeType], [FitSkipStartChannels], [FitSkipEndChannels]) VALUES ('Autocorr Cy5', 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1.0, 1, 0, 1, 0, 1, 6, 0);
INSERT INTO [FcsMethods] ([IDMethodName], [IDBeamPath], [MethodComment], [MethodCategory], [MethodStatus], [MethodUser], [MethodDateTime], [WorkingDirection], [Kinetics], [KineticsMeasureDuration], [KineticsCount], [KineticsType], [DisplayCountRate], [DisplayCorrelationCurve], [DisplayCountRateHistogram], [DisplayPulseDensityHistogram], [AutoSave], [AutoSaveDirectory], [AutoSaveCountRate], [AutoSaveCorrelationCurve], [AutoSaveCountRateHistogram], [AutoSavePulseDensityHistogram], [AutoSaveFitResults], [AutoPrintMode], [FitAverageType], [FitOutlierTest], [MeasureTime], [BleachTime], [MeasureRepeatCount], [BaseLineCorrection], [AutoCutPulseDensityDeviationLevel], [AutoCutIntegrationTime]) VALUES ('Autocorr Rhodamine 6G', '514/Rh6G', ' ', 'Demonstrations', ' ', 'control', 0, 0, 1, 600, 10, 2, 1, 1, 0, 0, 0, ' ', 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0);
INSERT INTO [FcsLasers] ([IDMethodName], [LaserName], [LaserPower], [LaserAcquire], [LaserTubeCurrent]) VALUES ('Autocorr Rhodamine 6G', 'Argon', 0.015, 1, 0.25);
INSERT INTO [FcsPinholeDiameters] ([IDMethodName], [PinholeName], [PinholeDiameter]) VALUES ('Autocorr Rhodamine 6G', 'FCS_PH1', 40e-6);
INSERT INTO [FcsPinholeDiameters] ([IDMethodName], [PinholeName], [PinholeDiameter]) VALUES ('Autocorr Rhodamine 6G', 'FCS_PH2', 40e-6);
INSERT INTO [FcsAttenuatorPowers] ([IDMethodName], [AttenuatorWavelength], [AttenuatorRelativePower], [AttenuatorAcquire]) VALUES ('Autocorr Rhodamine 6G', 514e-9, 0.01, 1);
INSERT INTO [FcsCorrelations] ([IDMethodName], [CorrelationChannelA], [CorrelationChannelB], [FitNumberComponents], [FitDiffusionTime1], [FitDiffusionTime1Type], [FitDiffusionTime2], [FitDiffusionTime2Type], [FitDiffusionTime3], [FitDiffusionTime3Type], [FitFraction1], [FitFraction1Type], [FitFraction2], [FitFraction2Type], [FitFraction3], [FitFraction3Type], [FitNumberParticles], [FitNumberParticlesType], [FitStructureParam], [FitStructureParamType], [FitTripletFraction], [FitTripletFractionType], [FitTripletLifetime], [FitTripletLifetimeType], [FitSkipStartChannels], [FitSkipEndChannels]) VALUES ('Autocorr Rhodamine 6G', 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1.0, 1, 0, 1, 0, 1, 6, 0);
INSERT INTO [FcsCorrelations] ([IDMethodName], [CorrelationChannelA], [CorrelationChannelB], [FitNumberComponents], [FitDiffusionTime1], [FitDiffusionTime1Type], [FitDiffusionTime2], [FitDiffusionTime2Type], [FitDiffusionTime3], [FitDiffusionTime3Type], [FitFraction1], [FitFraction1Type], [FitFraction2], [FitFraction2Type], [FitFraction3], [FitFraction3Type], [FitNumberParticles], [FitNumberParticlesType], [FitStructureParam], [FitStructureParamType], [FitTripletFraction], [FitTripletFractionType], [FitTripletLifetime], [FitTripletLifetimeType], [FitSkipStartChannels], [FitSkipEndChannels]) VALUES ('Autocorr Rhodamine 6G', 2, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1.0, 1, 0, 1, 0, 1, 6, 0);
INSERT INTO [FcsCorrelations] ([IDMethodName], [CorrelationChannelA], [CorrelationChannelB], [FitNumberComponents], [FitDiffusionTime1], [FitDiffusionTime1Type], [FitDiffusionTime2], [FitDiffusionTime2Type], [FitDiffusionTime3], [FitDiffusionTime3Type], [FitFraction1], [FitFraction1Type], [FitFraction2], [FitFraction2Type], [FitFraction3], [FitFraction3Type], [FitNumberParticles], [FitNumberParticlesType], [FitStructureParam], [FitStructureParamType], [FitTripletFraction], [FitTripletFractionType], [FitTripletLifetime], [FitTripletLifetimeType], [FitSkipStartChannels], [FitSkipEndChannels]) VALUES ('Autocorr Rhodamine 6G', 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1.0, 1, 0, 1, 0, 1, 6, 0);
INSERT INTO [FcsMethods] ([IDMethodName], [IDBeamPath], [MethodComment], [MethodCategory], [MethodStatus], [MethodUser], [MethodDateTime], [WorkingDirection], [Kinetics], [KineticsMeasureDuration], [KineticsCount], [KineticsType], [DisplayCountRate], [DisplayCorrelationCurve], [DisplayCountRateHistogram], [DisplayPulseDensityHistogram], [AutoSave], [AutoSaveDirectory], [AutoSaveCountRate], [AutoSaveCorrelationCurve], [AutoSaveCountRateHistogram], [AutoSavePulseDensityHistogram], [AutoSaveFitResults], [AutoPrintMode], [FitAverageType], [FitOutlierTest], [MeasureTime], [BleachTime], [MeasureRepeatCount], [BaseLineCorrection], [AutoCutPulseDensityDeviationLevel], [AutoCutIntegrationTime]) VALUES ('Cross Correlation RhGreen/Cy5', '488/633 CC  (RhGreen/Cy5)', ' ', 'Demonstrations', ' ', 'control', 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, ' ', 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0);
INSERT INTO [FcsLasers] ([IDMethodName], [LaserName], [LaserPower], [LaserAcquire], [LaserTubeCurrent]) VALUES ('Cross Correlation RhGreen/Cy5', 'HeNe2', 0.005, 1, 1.0);
INSERT INTO [FcsLasers] ([IDMethodName], [LaserName], [LaserPower], [LaserAcquire], [LaserTubeCurrent]) VALUES ('Cross Correlation RhGreen/Cy5', 'Argon', 0.015, 1, 0.25);
INSERT INTO [FcsPinholeDiameters] ([IDMethodName], [PinholeName], [PinholeDiameter]) VALUES ('Cross Correlation RhGreen/Cy5', 'FCS_PH1', 40e-6);
INSERT INTO [FcsPinholeDiameters] ([IDMethodName], [PinholeName], [PinholeDiameter]) VALUES ('Cross Correlation RhGreen/Cy5', 'FCS_PH2', 40e-6);
INSERT INTO [FcsAttenuatorPowers] ([IDMethodName], [AttenuatorWavelength], [AttenuatorRelativePower], [AttenuatorAcquire]) VALUES ('Cross Correlation RhGreen/Cy5', 633e-9, 0.01, 1);
INSERT INTO [FcsAttenuatorPowers] ([IDMethodName], [AttenuatorWavelength], [AttenuatorRelativePower], [AttenuatorAcquire]) VALUES ('Cross Correlation RhGreen/Cy5', 488e-9, 0.01, 1);
INSERT INTO [FcsCorrelations] ([IDMethodName], [CorrelationChannelA], [CorrelationChannelB], [FitNumberComponents], [FitDiffusionTime1], [FitDiffusionTime1Type], [FitDiffusionTime2], [FitDiffusionTime2Type], [FitDiffusionTime3], [FitDiffusionTime3Type], [FitFraction1], [FitFraction1Type], [FitFraction2], [FitFraction2Type], [FitFraction3], [FitFraction3Type], [FitNumberParticles], [FitNumberParticlesType], [FitStructureParam], [FitStructureParamType], [FitTripletFraction], [FitTripletFractionType], [FitTripletLifetime], [FitTripletLifetimeType], [FitSkipStartChannels], [FitSkipEndChannels]) VALUES ('Cross Correlation RhGreen/Cy5', 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1.0, 1, 0, 1, 0, 1, 6, 0);
INSERT INTO [FcsCorrelations] ([IDMethodName], [CorrelationChannelA], [CorrelationChannelB], [FitNumberComponents], [FitDiffusionTime1], [FitDiffusionTime1Type], [FitDiffusionTime2], [FitDiffusionTime2Type], [FitDiffusionTime3], [FitDiffusionTime3Type], [FitFraction1], [FitFraction1Type], [FitFraction2], [FitFraction2Type], [FitFraction3], [FitFraction3Type], [FitNumberParticles], [FitNumberParticlesType], [FitStructureParam], [FitStructureParamType], [FitTripletFraction], [FitTripletFractionType], [FitTripletLifetime], [FitTripletLifetimeType], [FitSkipStartChannels], [FitSkipEndChannels]) VALUES ('Cross Correlation RhGreen/Cy5', 2, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1.0, 1, 0, 1, 0, 1, 6, 0);
INSERT INTO [FcsCorrelations] ([IDMethodName], [CorrelationChannelA], [CorrelationChannelB], [FitNumberComponents], [FitDiffusionTime1], [FitDiffusionTime1Type], [FitDiffusionTime2], [FitDiffusionTime2Type], [FitDiffusionTime3], [FitDiffusionTime3Type], [FitFraction1], [FitFraction1Type], [FitFraction2], [FitFraction2Type], [FitFraction3], [FitFraction3Type], [FitNumberParticles], [FitNumberParticlesType], [FitStructureParam], [FitStructureParamType], [FitTripletFraction], [FitTripletFractionType], [FitTripletLifetime], [FitTripletLifetimeType], [FitSkipStartChannels], [FitSkipEndChannels]) VALUES ('Cross Correlation RhGreen/Cy5', 1, 2, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1.0, 1, 0, 1, 0, 1, 6, 0);
INSERT INTO [FcsSampleCarriers] ([IDSampleCarrier], [ReferencePositionX], [ReferencePositionY], [Rows], [Columns], [RowGap], [ColumnGap], [NumberSamplePositions]) VALUES ('8 NUNC', -1, -1, 2, 4, 0.011, 0.011, 0);
INSERT INTO [FcsSampleCarriers] ([IDSampleCarrier], [ReferencePositionX], [ReferencePositionY], [Rows], [Columns], [RowGap], [ColumnGap], [NumberSamplePositions]) VALUES ('96 well MTP', -1, -1, 8, 12, 0.0048, 0.0048, 0);
INSERT INTO [FcsSampleCarriers] ([IDSampleCarrier], [ReferencePositionX], [ReferencePositionY], [Rows], [Columns], [RowGap], [ColumnGap], [NumberSamplePositions]) VALUES ('single coverslip', 0, 0, 1, 1, 0.01, 0.01, 0)
