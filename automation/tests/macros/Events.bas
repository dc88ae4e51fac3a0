' The document's module: the scan events the project receives while a
' macro of it waits.
Private Sub KqvVbaDocFile_FullSystemEvent(EventNr, ObjName, PropertyNr, Param)
  If EventNr = ePropertyEventKqv7Vba And ObjName = "ScanControl" Then
    If PropertyNr = eEventScanStart Then Debug.Print "event: scan start"
    If PropertyNr = eEventScanStop Then Debug.Print "event: scan stop"
  End If
End Sub

Private Sub KqvVbaDocFile_SystemEvent(EventNr, Param)
  If EventNr = eEventMacroStopped Then Debug.Print "event: macro stopped"
End Sub
