; Orvanta's installer for Windows, 64-bit or 32-bit: installs for the current
; user, without administrator rights, under the user's own programs folder.
;   makensis -DVERSION=... -DTARGET=amd64-unicode|x86-unicode -DSTAGE=folder -DFILES=files.nsh
;            -DICON=orvanta.ico -DRUNNING_MUTEX=name -DCOMPANY=... -DCOPYRIGHT=... -DOUTFILE=setup.exe installer.nsi
; It touches no file it did not put there. It installs only into a folder of
; Orvanta's own: a chosen folder that holds other files gets "\Orvanta"
; added, and if that too holds other files, nothing is installed. There is
; one installation per user: installing into another folder first removes
; the installation the registry names. The uninstaller removes exactly the
; files it installed, and only from that installation.
; Neither installs nor uninstalls while a program of the installation runs,
; since its files are in use then: interactively it asks to close them first;
; silently (/S) it changes nothing and ends with exit code 2. The uninstaller
; is registered to run in place (_?=), so that its exit code is its own
; whoever starts it; a copy of it deletes its file once it has ended.
; The installer and the uninstaller use $R0 to $R9 as scratch registers.
; Exit codes beyond NSIS's own: 2 while the programs run, 3 for a folder
; that is not Orvanta's or an uninstaller of no registered installation.
Unicode true
Target ${TARGET}
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "FileFunc.nsh"
!include "MUI2.nsh"

; InstallFiles and UninstallFiles, made from the list of what a package holds.
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvanta"

Name "Orvanta ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Orvanta"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "Orvanta"
; The uninstaller gets its own description in place of this one, which is
; why the two are of one length.
VIAddVersionKey "FileDescription" "Orvanta ${VERSION} Installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${COMPANY}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"
!uninstfinalize 'perl "${__FILEDIR__}/describe-uninstaller" "%1" "Orvanta ${VERSION} Installer" "Orvanta ${VERSION} Uninstall"'

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The last page offers to start Orvanta; /S never starts it.
!define MUI_FINISHPAGE_RUN "$INSTDIR\Orvanta.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Run Orvanta"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE ChooseOwnFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The helpers below exist twice, for the installer and (with "un.") for the
; uninstaller, as NSIS wants.
!macro Helpers un
    ; $R9: a folder or file in, its identity out: the serial number of its
    ; volume and its file index, "SSSSSSSS.HHHHHHHHLLLLLLLL", the same for
    ; every path to it; "" when it cannot be opened. The programs name their
    ; lock after the same identity.
    Function ${un}Identity
        Push $0
        Push $1
        Push $2
        Push $3
        Push $4
        System::Call 'kernel32::CreateFileW(w R9, i 0x80, i 7, p 0, i 3, i 0x02000000, p 0) p .r0'
        StrCpy $R9 ""
        IntPtrCmp $0 -1 identified
        System::Call '*(&i52) p .r1'
        System::Call 'kernel32::GetFileInformationByHandle(p r0, p r1) i .r2'
        System::Call 'kernel32::CloseHandle(p r0)'
        IntCmp $2 0 freed
        System::Call '*$1(i, i, i, i, i, i, i, i .r2, i, i, i, i .r3, i .r4)'
        IntFmt $2 "%08X" $2
        IntFmt $3 "%08X" $3
        IntFmt $4 "%08X" $4
        StrCpy $R9 "$2.$3$4"
        freed:
        System::Free $1
        identified:
        Pop $4
        Pop $3
        Pop $2
        Pop $1
        Pop $0
    FunctionEnd

    ; $R9: a folder in; out "own" when it is the installation the registry
    ; names, "empty" when it is missing or empty, else "other": a folder
    ; with entries, one that cannot be listed, or a file or anything else
    ; that is no folder.
    Function ${un}FolderKind
        Push $0
        Push $1
        Push $2
        StrCpy $2 $R9
        Call ${un}Identity
        StrCpy $0 $R9
        ReadRegStr $R9 HKCU "${UNINSTALL_KEY}" "InstallLocation"
        Call ${un}Identity
        StrCmp $0 "" look
        StrCmp $0 $R9 0 look
        StrCpy $R9 "own"
        Goto kind
        look:
        StrCpy $R9 "empty"
        IfFileExists "$2\*.*" folder
        IfFileExists "$2" 0 kind
        StrCpy $R9 "other"
        Goto kind
        folder:
        ClearErrors
        FindFirst $0 $1 "$2\*.*"
        IfErrors 0 entries
        StrCpy $R9 "other"
        Goto kind
        entries:
            StrCmp $1 "" listed
            StrCmp $1 "." next
            StrCmp $1 ".." next
            StrCpy $R9 "other"
            Goto listed
        next:
            FindNext $0 $1
            Goto entries
        listed:
        FindClose $0
        kind:
        Pop $2
        Pop $1
        Pop $0
    FunctionEnd

    ; Ends with exit code 2 while a program of the installation in $INSTDIR
    ; runs: the programs hold the lock named RUNNING_MUTEX, ".", and their
    ; folder's identity. Interactively it asks to close them first.
    Function ${un}RefuseWhileItsProgramsRun
        StrCpy $R9 $INSTDIR
        Call ${un}Identity
        StrCmp $R9 "" done
        retry:
            System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}.$R9") p .r0'
            IntPtrCmp $0 0 done
            System::Call 'kernel32::CloseHandle(p r0)'
            IfSilent stop
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Orvanta is running. Close it, then choose Retry." IDRETRY retry
        stop:
            SetErrorLevel 2
            Quit
        done:
    FunctionEnd
!macroend
!insertmacro Helpers ""
!insertmacro Helpers "un."

Function .onInit
    Call RefuseWhileItsProgramsRun
FunctionEnd

; Called when the folder page is left, and again before installing: keeps
; the folder if it is Orvanta's own or empty, else takes "\Orvanta" in it;
; refuses a folder that holds other files even so.
Function ChooseOwnFolder
    StrCpy $R9 $INSTDIR
    Call FolderKind
    StrCmp $R9 "other" 0 chosen
    StrCpy $INSTDIR "$INSTDIR\Orvanta"
    StrCpy $R9 $INSTDIR
    Call FolderKind
    StrCmp $R9 "other" 0 chosen
    IfSilent +3
    MessageBox MB_OK|MB_ICONEXCLAMATION "$INSTDIR holds files that are not Orvanta's. Choose an empty folder or a new one."
    Abort
    SetErrorLevel 3
    Quit
    chosen:
FunctionEnd

Section "Orvanta"
    SetShellVarContext current
    Call ChooseOwnFolder
    ; The folder may have been changed on the directory page.
    Call RefuseWhileItsProgramsRun
    ; The new folder is there before anything else changes.
    CreateDirectory "$INSTDIR"
    IfFileExists "$INSTDIR\*.*" made
    IfSilent +2
    MessageBox MB_OK|MB_ICONEXCLAMATION "The folder $INSTDIR cannot be made; nothing was installed."
    SetErrorLevel 3
    Quit
    made:
    ; One installation per user: the one the registry names elsewhere goes
    ; first, with its own uninstaller, or nothing is installed.
    StrCpy $R9 $INSTDIR
    Call FolderKind
    StrCmp $R9 "own" installed
    ReadRegStr $R8 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    StrCmp $R8 "" installed
    IfFileExists "$R8\Uninstall.exe" 0 installed
    DetailPrint "Removing Orvanta from $R8"
    ExecWait '"$R8\Uninstall.exe" /S _?=$R8' $R7
    StrCmp $R7 0 installed
    ; An empty folder made above goes again.
    RMDir "$INSTDIR"
    IfSilent +2
    MessageBox MB_OK|MB_ICONEXCLAMATION "Orvanta in $R8 could not be removed (exit code $R7); nothing was installed."
    SetErrorLevel $R7
    Quit
    installed:

    SetOutPath "$INSTDIR"
    !insertmacro InstallFiles
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    ; Started from the Start menu, Orvanta works in the user's documents,
    ; not in its own folder.
    SetOutPath "$DOCUMENTS"
    CreateShortcut "$SMPROGRAMS\Orvanta.lnk" "$INSTDIR\Orvanta.exe" "" "$INSTDIR\Orvanta.exe" 0
    SetOutPath "$INSTDIR"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Orvanta"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Orvanta.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" _?=$INSTDIR'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S _?=$INSTDIR'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Starts a copy of the uninstaller in the temporary folder that cleans up
; after this run once it has ended, however it ends and however long its
; last page stays open: the uninstaller's own file, which cannot be deleted
; while it runs, if the run removed the installation ($R7 "own" says it
; may), and the copy Windows runs when the uninstaller is started without
; _?=, as a double-click does. Nothing is started when there is nothing to do.
Function un.CleanUpAfterwards
    System::Call 'kernel32::GetCurrentProcessId() i .r0'
    StrCpy $R1 ""
    StrCmp $R7 "own" 0 self
    StrCpy $R9 "$INSTDIR\Uninstall.exe"
    Call un.Identity
    StrCpy $R1 '$R1 /CLEANUP="$INSTDIR" /FILE=$R9'
    self:
    StrCpy $R9 $EXEDIR
    Call un.Identity
    StrCpy $R2 $R9
    StrCpy $R9 $INSTDIR
    Call un.Identity
    StrCmp $R2 $R9 +2
    StrCpy $R1 '$R1 /SELF="$EXEPATH"'
    StrCmp $R1 "" done
    GetTempFileName $R0
    CopyFiles /SILENT "$EXEPATH" "$R0.exe"
    Delete $R0
    ; The copy waits for this process by its id, which Windows gives to
    ; another process once this one has ended: this run goes on only once the
    ; copy holds it (or after a minute, should the copy not start).
    Push $3
    System::Call 'kernel32::CreateEventW(p 0, i 1, i 0, w "Orvanta.CleanUpHolds.$0") p .r3'
    ; Started in the temporary folder, the copy holds no folder it removes.
    SetOutPath "$TEMP"
    Exec '"$R0.exe" /WAIT=$0$R1 _?=$TEMP'
    System::Call 'kernel32::WaitForSingleObject(p r3, i 60000)'
    System::Call 'kernel32::CloseHandle(p r3)'
    Pop $3
    done:
FunctionEnd

Function un.onInit
    ; The copy started by un.CleanUpAfterwards, with /WAIT=process: it
    ; removes the uninstaller's file (/CLEANUP=folder, /FILE=its identity)
    ; only if the installation is gone and it is that very file, since a
    ; reinstall may have put a new one in its place, then the folder if it
    ; is empty; then the copy Windows ran (/SELF=file) and its folder; and it
    ; leaves deleting itself to a batch file, which deletes itself at last.
    ${un.GetParameters} $R0
    ClearErrors
    ${un.GetOptions} $R0 "/WAIT=" $R2
    IfErrors uninstall
    System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i R2) p .r0'
    ; Now held, the uninstaller may end (EVENT_MODIFY_STATE).
    System::Call 'kernel32::OpenEventW(i 0x0002, i 0, w "Orvanta.CleanUpHolds.$R2") p .r1'
    System::Call 'kernel32::SetEvent(p r1)'
    System::Call 'kernel32::CloseHandle(p r1)'
    IntPtrCmp $0 0 ended
    System::Call 'kernel32::WaitForSingleObject(p r0, i -1)'
    System::Call 'kernel32::CloseHandle(p r0)'
    ended:
    ClearErrors
    ${un.GetOptions} $R0 "/CLEANUP=" $R1
    IfErrors self
    StrCpy $R9 $R1
    Call un.FolderKind
    StrCmp $R9 "own" self
    ${un.GetOptions} $R0 "/FILE=" $R3
    StrCpy $R9 "$R1\Uninstall.exe"
    Call un.Identity
    StrCmp $R9 $R3 0 +2
    Delete "$R1\Uninstall.exe"
    RMDir "$R1"
    self:
    ClearErrors
    ${un.GetOptions} $R0 "/SELF=" $R1
    IfErrors itself
    Delete $R1
    ${un.GetParent} $R1 $R1
    RMDir $R1
    itself:
    FileOpen $0 "$EXEPATH.cmd" w
    FileWrite $0 "@echo off$\r$\n"
    FileWrite $0 "set n=0$\r$\n"
    FileWrite $0 ":retry$\r$\n"
    FileWrite $0 "del /f /q $\"%~1$\" >nul 2>&1$\r$\n"
    FileWrite $0 "if not exist $\"%~1$\" goto deleted$\r$\n"
    FileWrite $0 "set /a n+=1$\r$\n"
    FileWrite $0 "if %n% geq 86400 goto deleted$\r$\n"
    FileWrite $0 "ping -n 2 127.0.0.1 >nul 2>&1$\r$\n"
    FileWrite $0 "goto retry$\r$\n"
    FileWrite $0 ":deleted$\r$\n"
    FileWrite $0 "del /f /q $\"%~f0$\" & exit /b$\r$\n"
    FileClose $0
    ; "call" first, so that cmd takes the quotes as they are.
    ExecShell "" "$SYSDIR\cmd.exe" '/d /c call "$EXEPATH.cmd" "$EXEPATH"' SW_HIDE
    Quit

    uninstall:
    ; A copy of the uninstaller anywhere else changes nothing.
    StrCpy $R9 $INSTDIR
    Call un.FolderKind
    StrCpy $R7 $R9
    Call un.CleanUpAfterwards
    StrCmp $R7 "own" own
    ReadRegStr $R8 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    StrCmp $R8 "" 0 +2
    StrCpy $R8 "no folder"
    IfSilent +2
    MessageBox MB_OK|MB_ICONSTOP "This uninstaller belongs to no installed Orvanta (Orvanta is installed in $R8); nothing was removed."
    SetErrorLevel 3
    Quit
    own:
    Call un.RefuseWhileItsProgramsRun
FunctionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Orvanta.lnk"
    !insertmacro UninstallFiles
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
