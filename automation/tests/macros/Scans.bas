' Single and continuous scans, waited for on the scan controller.
Function WaitWhileScanning() As Long
  Dim n As Long
  Do While Kqv7.Hardware.KetraScancontrol.IsScanning And n < 200000
    DoEvents
    n = n + 1
  Loop
  WaitWhileScanning = n
End Function

Sub SingleScan()
  Dim RecordingDoc As DarvoRecordingDoc
  Set RecordingDoc = Kqv7.StartScan()
  WaitWhileScanning
  Debug.Print "single scan done"; Not Kqv7.Hardware.KetraScancontrol.IsScanning; Not RecordingDoc Is Nothing
End Sub

Sub ContinuousScan()
  Dim RecordingDoc As DarvoRecordingDoc, n As Long
  Set RecordingDoc = Kqv7.StartContinuousScan()
  Do Until Kqv7.Hardware.KetraScancontrol.IsScanning Or n > 100000
    DoEvents
    n = n + 1
  Loop
  Debug.Print "scanning"; Kqv7.Hardware.KetraScancontrol.IsScanning
  For n = 1 To 400
    DoEvents
  Next
  Kqv7.StopScan
  WaitWhileScanning
  Debug.Print "stopped"; Not Kqv7.Hardware.KetraScancontrol.IsScanning
End Sub
