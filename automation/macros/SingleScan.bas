' The macro project the program ships in its "Macros" folder: the Macros
' dialog's "Single Scan Macro" button runs its first macro from there.
Sub SingleScan()
  Dim RecordingDoc As DarvoRecordingDoc
  Set RecordingDoc = Kqv7.StartScan()
End Sub
