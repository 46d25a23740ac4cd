; SPDX-License-Identifier: GPL-3.0-or-later
; Velquist's installer for one user: no administrator rights, the program under the user's own
; program folder, a Start-menu entry, and an uninstaller that leaves the user's data.
; makensis -DVERSION=3.0 -DSTAGE=<folder with the programs> -DOUTFILE=<setup.exe> velquist.nsi
; A 64-bit installer, as the program is: it runs wherever the program runs, also in a Wine
; without its 32-bit part.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

Name "Velquist ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Velquist"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velquist"
; Velquist keeps its settings and its airport database in the folder it starts in.
!define DATA_FOLDER "$LOCALAPPDATA\Velquist"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles
LicenseData "${STAGE}\LICENSE.txt"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Velquist"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "${DATA_FOLDER}"
  ; A shortcut starts its program in the output path at the time it is made.
  SetOutPath "${DATA_FOLDER}"
  CreateShortcut "$SMPROGRAMS\Velquist.lnk" "$INSTDIR\velquist.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Velquist ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velquist.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Velquist.lnk"
  RMDir /r "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
