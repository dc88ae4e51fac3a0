CREATE TABLE [Fluorescence] ([Name] TEXT(255) NOT NULL,
  [Excitation 1 from] LONG DEFAULT 0, [Excitation 1 to] LONG DEFAULT 0,
  [Excitation 2 from] LONG DEFAULT 0, [Excitation 2 to] LONG DEFAULT 0,
  [Emission 1 from] LONG DEFAULT 0, [Emission 1 to] LONG DEFAULT 0,
  [Emission 2 from] LONG DEFAULT 0, [Emission 2 to] LONG DEFAULT 0);
INSERT INTO [Fluorescence] VALUES ('DAPI', 358, 358, 0, 0, 461, 461, 0, 0);
INSERT INTO [Fluorescence] VALUES ('FITC', 495, 495, 0, 0, 519, 519, 0, 0);
INSERT INTO [Fluorescence] VALUES ('EGFP', 488, 488, 0, 0, 507, 507, 0, 0);
INSERT INTO [Fluorescence] VALUES ('TRITC', 557, 557, 0, 0, 576, 576, 0, 0);
INSERT INTO [Fluorescence] VALUES ('Cy3', 550, 550, 0, 0, 570, 570, 0, 0);
INSERT INTO [Fluorescence] VALUES ('Texas Red', 596, 596, 0, 0, 615, 615, 0, 0);
INSERT INTO [Fluorescence] VALUES ('Cy5', 649, 649, 0, 0, 670, 670, 0, 0)
