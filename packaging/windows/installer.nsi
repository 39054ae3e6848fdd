; Orvanta's installer for Windows, 64-bit or 32-bit: installs for the current
; user, without administrator rights, under the user's own programs folder.
;   makensis -DVERSION=... -DTARGET=amd64-unicode|x86-unicode -DSTAGE=folder -DFILES=files.nsh
;            -DICON=orvanta.ico -DRUNNING_MUTEX=name -DOUTFILE=setup.exe installer.nsi
; Neither installs nor uninstalls while a program of the installation runs,
; since its files are in use then: interactively it asks to close them first;
; silently (/S) it changes nothing and ends with exit code 2. The uninstaller
; is registered to run in place (_?=), so that its exit code is its own
; whoever starts it; it leaves removing its own file to a helper.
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
VIAddVersionKey "FileDescription" "Orvanta ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "The Orvanta developers"
VIAddVersionKey "LegalCopyright" "Copyright (C) 2026 the Orvanta developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The last page offers to start Orvanta; /S never starts it.
!define MUI_FINISHPAGE_RUN "$INSTDIR\Orvanta.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Run Orvanta"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The programs of the installation in $INSTDIR hold the lock named
; RUNNING_MUTEX, ".", and the folder's long path upper-cased with "/" for "\".
!macro RefuseWhileItsProgramsRun
    StrCpy $R0 "$INSTDIR"
    System::Call 'kernel32::GetLongPathNameW(w "$INSTDIR", w .R1, i ${NSIS_MAX_STRLEN}) i .R2'
    IntCmp $R2 0 +2
    StrCpy $R0 $R1
    StrCpy $R1 ""
    StrCpy $R2 0
    slashes:
        StrCpy $R3 $R0 1 $R2
        StrCmp $R3 "" slashed
        StrCmp $R3 "\" 0 +2
        StrCpy $R3 "/"
        StrCpy $R1 "$R1$R3"
        IntOp $R2 $R2 + 1
        Goto slashes
    slashed:
    System::Call 'user32::CharUpperW(w R1 R1)'
    retry:
        System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}.$R1") p .r0'
        StrCmp $0 0 done
        System::Call 'kernel32::CloseHandle(p r0)'
        IfSilent stop
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Orvanta is running. Close it, then choose Retry." IDRETRY retry
    stop:
        SetErrorLevel 2
        Quit
    done:
!macroend

Function .onInit
    !insertmacro RefuseWhileItsProgramsRun
FunctionEnd

Function un.onInit
    ; A copy started with /CLEANUP=folder only removes the uninstaller's own
    ; file and the folder, once the uninstaller has ended.
    ${un.GetParameters} $R0
    ClearErrors
    ${un.GetOptions} $R0 "/CLEANUP=" $R1
    IfErrors uninstall
    StrCpy $R2 0
    cleanup:
        Delete "$R1\Uninstall.exe"
        RMDir "$R1"
        IfFileExists "$R1\*.*" 0 cleaned
        IntOp $R2 $R2 + 1
        IntCmp $R2 150 cleaned
        Sleep 200
        Goto cleanup
    cleaned:
        Quit
    uninstall:
    !insertmacro RefuseWhileItsProgramsRun
FunctionEnd

Section "Orvanta"
    SetShellVarContext current
    ; The folder may have been changed on the directory page.
    !insertmacro RefuseWhileItsProgramsRun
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
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Orvanta developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Orvanta.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" _?=$INSTDIR'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S _?=$INSTDIR'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Orvanta.lnk"
    !insertmacro UninstallFiles
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; Running in place, the uninstaller cannot remove its own file: a copy of
    ; it in the temporary folder removes it and the folder once it has ended.
    CopyFiles /SILENT "$INSTDIR\Uninstall.exe" "$TEMP\Orvanta-uninstall-cleanup.exe"
    Exec '"$TEMP\Orvanta-uninstall-cleanup.exe" /CLEANUP="$INSTDIR" _?=$TEMP'
SectionEnd
