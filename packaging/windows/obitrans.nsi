; The Windows installer: Obitrans into Program Files, its Start-menu
; shortcuts, its entry in "Programs and Features", and an uninstaller that
; removes exactly what was installed. paquet.sh makes it, passing VERSION,
; ICONE, SORTIE, the two file lists INSTALLE and DESINSTALLE, and
; AVEC_FENETRE when obitrans.exe is part of the tree.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define CLE_DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\Obitrans"
!define MENU "$SMPROGRAMS\Obitrans"

Name "Obitrans"
OutFile "${SORTIE}"
InstallDir "$PROGRAMFILES64\Obitrans"
InstallDirRegKey HKLM "${CLE_DESINSTALLATION}" "InstallLocation"

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_ABORTWARNING
!ifdef AVEC_FENETRE
  !define MUI_FINISHPAGE_RUN "$INSTDIR\bin\obitrans.exe"
!endif
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductName" "Obitrans"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileDescription" "Installation d'Obitrans"
VIAddVersionKey /LANG=${LANG_FRENCH} "CompanyName" "Obitrans"
VIAddVersionKey /LANG=${LANG_FRENCH} "LegalCopyright" "Obitrans"

Section
  SetShellVarContext all
  ; An earlier installation leaves first, through its own uninstaller, so
  ; that no file of it stays behind.
  IfFileExists "$INSTDIR\desinstalle.exe" 0 +2
    ExecWait '"$INSTDIR\desinstalle.exe" /S _?=$INSTDIR'

  !include "${INSTALLE}"
  WriteUninstaller "$INSTDIR\desinstalle.exe"

  CreateDirectory "${MENU}"
  !ifdef AVEC_FENETRE
    CreateShortCut "${MENU}\Obitrans.lnk" "$INSTDIR\bin\obitrans.exe"
  !endif
  ; A command prompt in the programs' folder, where obitrans-cli can be typed,
  ; opening on its help.
  SetOutPath "$INSTDIR\bin"
  CreateShortCut "${MENU}\Obitrans en ligne de commande.lnk" "$SYSDIR\cmd.exe" \
    '/k ""$INSTDIR\bin\obitrans-cli.exe" --help"'

  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayName" "Obitrans"
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "Publisher" "Obitrans"
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayIcon" "$INSTDIR\desinstalle.exe,0"
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "UninstallString" '"$INSTDIR\desinstalle.exe"'
  WriteRegStr HKLM "${CLE_DESINSTALLATION}" "QuietUninstallString" '"$INSTDIR\desinstalle.exe" /S'
  WriteRegDWORD HKLM "${CLE_DESINSTALLATION}" "NoModify" 1
  WriteRegDWORD HKLM "${CLE_DESINSTALLATION}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${CLE_DESINSTALLATION}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  !include "${DESINSTALLE}"
  Delete "$INSTDIR\desinstalle.exe"
  RMDir "$INSTDIR"

  Delete "${MENU}\Obitrans.lnk"
  Delete "${MENU}\Obitrans en ligne de commande.lnk"
  RMDir "${MENU}"
  DeleteRegKey HKLM "${CLE_DESINSTALLATION}"
SectionEnd
