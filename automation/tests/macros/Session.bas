' Log-in and boot on the instrument named by the database path.
Sub LogIn()
  If Not Kqv7.LoginEx(0, "%DATABASE%") Then Err.Raise 1000, , "no log-in"
  Debug.Print "logged in"; Kqv7.IsLoggedIn
End Sub
