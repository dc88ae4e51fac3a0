' Device and channel objects, a failing call handled with On Error, and arrays.
Option Explicit

Sub Devices()
  Dim Lasers As Object, Pmts As Object, i As Long
  Set Lasers = Kqv7.Hardware.KetraLasers
  Debug.Print "lasers"; Lasers.Count > 0
  For i = 0 To Lasers.Count - 1
    If Lasers.Select(CLng(i)) Then Debug.Print "laser "; Lasers.Name
  Next
  Set Pmts = Kqv7.Hardware.KetraPmts
  If Pmts.Select(CLng(0)) Then Debug.Print "pmt "; Pmts.Name
End Sub

Sub Channels()
  Dim Recording As DarvoRecording, Track As DarvoTrack, Channel As DarvoDetectionChannel
  Dim Success As Integer
  Set Recording = Kqv7.DarvoRecording
  Set Track = Recording.TrackObjectByIndex(0, Success)
  Debug.Print "track"; Success
  Set Channel = Track.DetectionChannelObjectByName("Ch1", Success)
  Debug.Print "channel "; Channel.Name; Success
End Sub

Sub Failing()
  Dim Track As Object, Success As Integer
  On Error GoTo Failed
  Set Track = Kqv7.DarvoRecording.TrackObjectByIndex(99, Success)
  Debug.Print "no track"; Success; Track Is Nothing
  Track.Name = "nowhere"
  Debug.Print "resumed"
  Exit Sub
Failed:
  Debug.Print "handled"; Err.Number <> 0
  Resume Next
End Sub

Sub Arrays()
  Dim Values() As Single, i As Long, Total As Double
  ReDim Values(1 To 4)
  For i = 1 To 4
    Values(i) = i * 1.5
  Next
  ReDim Preserve Values(1 To 5)
  Values(5) = 10
  For i = LBound(Values) To UBound(Values)
    Total = Total + Values(i)
  Next
  Debug.Print "total"; Total; UBound(Values)
End Sub

Sub Busy()
  Dim n As Long
  Do
    n = n + 1
    If n Mod 1000 = 0 Then DoEvents
  Loop
End Sub
