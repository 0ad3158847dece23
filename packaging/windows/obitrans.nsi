; The Windows installer: Obitrans into Program Files with its guide and
; demonstration folders, its Start-menu shortcuts, a desktop shortcut and
; obitrans-cli on the user's PATH if chosen, its entry in "Programs and
; Features", and an uninstaller that removes exactly what was installed.
; paquet.sh makes it, passing VERSION, ICONE, BANDEAU, ENTETE, LICENCE,
; SORTIE, the two file lists INSTALLE and DESINSTALLE, and AVEC_FENETRE when
; obitrans.exe is part of the tree.
; Silent: /S; /PATH adds obitrans-cli to the PATH there too. The status is 0
; when done, 2 when cancelled (Obitrans open, or an earlier installation that
; could not be removed); the uninstaller's is 3010 when a restart must finish
; its work (seen when it runs in place, _?=, else it hands over to a copy).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"
!include "WordFunc.nsh"

!define CLE_DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\Obitrans"
!define MENU "$SMPROGRAMS\Obitrans"
!define INVITE "Obitrans en ligne de commande"
!define GUIDE "Guide d'Obitrans"
; Where the shortcuts start: the Documents of whoever opens them, which the
; shell expands then (the installer runs as an administrator, who may not be
; the user).
!define DOCUMENTS "%USERPROFILE%\Documents"
; Windows' status for "done, but a restart must finish it".
!define REDEMARRAGE_NECESSAIRE 3010

Name "Obitrans"
; NSIS's French texts say "de Obitrans": every one of them shown is replaced.
Caption "Installation d'Obitrans"
UninstallCaption "Désinstallation d'Obitrans"
BrandingText "Obitrans ${VERSION}"
OutFile "${SORTIE}"
InstallDir "$PROGRAMFILES64\Obitrans"
InstallDirRegKey HKLM "${CLE_DESINSTALLATION}" "InstallLocation"

; The uninstaller's last header, which says whether a restart is needed.
Var TitreFin
Var SousTitreFin

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${BANDEAU}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${BANDEAU}"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${ENTETE}"
!define MUI_HEADERIMAGE_UNBITMAP "${ENTETE}"
!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "Voulez-vous vraiment quitter l'installation d'Obitrans ?"
!define MUI_COMPONENTSPAGE_SMALLDESC

!define MUI_WELCOMEPAGE_TITLE "Bienvenue dans l'installation d'Obitrans"
!define MUI_WELCOMEPAGE_TEXT "Obitrans convertit le fichier annuel des décès de l'INSEE en lignes d'import pour Nimègue 3.$\r$\n$\r$\nVous allez installer Obitrans ${VERSION} sur cet ordinateur. Si Obitrans est ouvert, fermez-le d'abord.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_HEADER_TEXT "Licence"
!define MUI_PAGE_HEADER_SUBTEXT "Les licences des tables de référence qu'Obitrans installe."
!define MUI_LICENSEPAGE_TEXT_TOP "Faites défiler le texte pour le lire en entier."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(^ClickNext)"
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!define MUI_PAGE_HEADER_SUBTEXT "Choisissez ce que l'installation d'Obitrans ajoute à votre ordinateur."
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_HEADER_SUBTEXT "Veuillez patienter pendant l'installation d'Obitrans."
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "Fin de l'installation d'Obitrans"
!define MUI_FINISHPAGE_TEXT "Obitrans est installé. Le menu Démarrer a un dossier Obitrans : la fenêtre d'Obitrans, « ${INVITE} » et le « ${GUIDE} ».$\r$\n$\r$\nCliquez sur Fermer pour quitter l'installation."
!ifdef AVEC_FENETRE
  !define MUI_FINISHPAGE_RUN
  !define MUI_FINISHPAGE_RUN_TEXT "Lancer Obitrans"
  !define MUI_FINISHPAGE_RUN_FUNCTION LanceObitrans
!endif
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_HEADER_SUBTEXT "Veuillez patienter pendant la désinstallation d'Obitrans."
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "$TitreFin"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "$SousTitreFin"
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "Fin de la désinstallation d'Obitrans"
!define MUI_FINISHPAGE_TEXT "Obitrans a été retiré de cet ordinateur.$\r$\n$\r$\nCliquez sur Fermer pour quitter."
!define MUI_FINISHPAGE_TEXT_REBOOT "Obitrans a été retiré de cet ordinateur, sauf des fichiers ou des dossiers qu'un autre programme tient encore ouverts : ils seront supprimés au prochain redémarrage de l'ordinateur.$\r$\n$\r$\nVoulez-vous redémarrer maintenant ?"
!define MUI_FINISHPAGE_REBOOTLATER_DEFAULT
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "French"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductName" "Obitrans"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileDescription" "Installation d'Obitrans"
VIAddVersionKey /LANG=${LANG_FRENCH} "CompanyName" "Obitrans"
VIAddVersionKey /LANG=${LANG_FRENCH} "LegalCopyright" "Obitrans"

; $R0 becomes "ouvert" when FICHIER is a program that runs. Windows refuses
; to open a running program's file for writing (a sharing violation), which
; FileOpen reports as an error: the very thing that would keep the file from
; being replaced or removed, asked of our two programs only, with nothing but
; NSIS itself. A list of processes would take Win32 calls through the System
; plugin and a comparison of paths, to learn no more.
!macro EST_OUVERT FICHIER
  ${If} ${FileExists} "${FICHIER}"
    ClearErrors
    FileOpen $R1 "${FICHIER}" a
    ${If} ${Errors}
      StrCpy $R0 ouvert
    ${Else}
      FileClose $R1
    ${EndIf}
  ${EndIf}
!macroend

; What both the installer and the uninstaller need, once for each (NSIS
; keeps their functions apart, those of the uninstaller named un.*).
!macro FONCTIONS un OPERATION
  ; Asks the user to close Obitrans as long as one of its programs runs from
  ; this folder, with Réessayer and Annuler; Annuler, or a silent run, stops
  ; here, before anything is changed.
  Function ${un}DemandeFermeture
    ${Do}
      StrCpy $R0 ""
      !insertmacro EST_OUVERT "$INSTDIR\bin\obitrans.exe"
      !insertmacro EST_OUVERT "$INSTDIR\bin\obitrans-cli.exe"
      ${If} $R0 == ""
        Return
      ${EndIf}
      ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Obitrans est ouvert.$\r$\n$\r$\nFermez la fenêtre d'Obitrans, attendez qu'obitrans-cli ait fini sa conversion, puis cliquez sur Réessayer pour continuer ${OPERATION}." /SD IDCANCEL IDCANCEL`
        Abort "Obitrans est ouvert : rien n'a été changé."
      ${EndIf}
    ${Loop}
  FunctionEnd

  ; The user's PATH (HKCU\Environment) in $0, and in $1 "absent", "lu" or
  ; "illisible": a value longer than NSIS's strings cannot be read whole, and
  ; is then left alone rather than written back cut. (The installer runs as an
  ; administrator: when another account's password was typed to allow it, this
  ; is that account's PATH.)
  Function ${un}LisChemin
    StrCpy $1 absent
    StrCpy $2 0
    ${Do}
      EnumRegValue $3 HKCU "Environment" $2
      ${If} $3 == ""
        ${Break}
      ${ElseIf} $3 == "Path"
        StrCpy $1 lu
        ${Break}
      ${EndIf}
      IntOp $2 $2 + 1
    ${Loop}
    ClearErrors
    ReadRegStr $0 HKCU "Environment" "Path"
    ${If} ${Errors}
    ${AndIf} $1 == lu
      StrCpy $1 illisible
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro FONCTIONS "" "l'installation"
!insertmacro FONCTIONS "un." "la désinstallation"

; The PATH option's entry.
!define ENTREE_CHEMIN "$INSTDIR\bin"

Section "Obitrans" SectionObitrans
  SectionIn RO
  SetShellVarContext all
  Call DemandeFermeture
  ; An earlier installation leaves first, through its own uninstaller, so that
  ; no file of it stays behind; run from a copy, so that it removes itself too.
  ${If} ${FileExists} "$INSTDIR\desinstalle.exe"
    InitPluginsDir
    CopyFiles /SILENT "$INSTDIR\desinstalle.exe" "$PLUGINSDIR\desinstalle.exe"
    StrCpy $0 ""
    ExecWait '"$PLUGINSDIR\desinstalle.exe" /S _?=$INSTDIR' $0
    ${If} $0 = ${REDEMARRAGE_NECESSAIRE}
      ; What it left is removed at the restart: a file installed now in its
      ; place would go with it.
      MessageBox MB_ICONEXCLAMATION "L'ancienne version d'Obitrans ne sera tout à fait retirée qu'au prochain redémarrage de l'ordinateur.$\r$\n$\r$\nRedémarrez l'ordinateur, puis relancez l'installation." /SD IDOK
      Abort "Redémarrez l'ordinateur, puis relancez l'installation."
    ${ElseIf} $0 != 0
      Abort "L'ancienne version d'Obitrans n'a pas pu être désinstallée : rien n'a été installé."
    ${EndIf}
  ${EndIf}

  !include "${INSTALLE}"
  WriteUninstaller "$INSTDIR\desinstalle.exe"

  ; The shortcuts start in the user's Documents, never in a folder of the
  ; installation, which a program started there would keep from being removed.
  StrCpy $OUTDIR "${DOCUMENTS}"
  CreateDirectory "${MENU}"
  !ifdef AVEC_FENETRE
    CreateShortCut "${MENU}\Obitrans.lnk" "$INSTDIR\bin\obitrans.exe"
  !endif
  ; A command prompt where obitrans-cli is typed by its name, opening on its
  ; help.
  CreateShortCut "${MENU}\${INVITE}.lnk" "$SYSDIR\cmd.exe" \
    '/k "title ${INVITE}& set "PATH=${ENTREE_CHEMIN};%PATH%"& obitrans-cli --help"'
  CreateShortCut "${MENU}\${GUIDE}.lnk" "$INSTDIR\share\obitrans\guide.html"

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

!ifdef AVEC_FENETRE
  Section "Raccourci sur le Bureau" SectionBureau
    SetShellVarContext all
    StrCpy $OUTDIR "${DOCUMENTS}"
    CreateShortCut "$DESKTOP\Obitrans.lnk" "$INSTDIR\bin\obitrans.exe"
  SectionEnd
!endif

; Appends the entry to the user's PATH, once, and tells the programs started
; from now on.
Section /o "obitrans-cli dans le PATH" SectionChemin
  Call LisChemin
  ${If} $1 == illisible
    MessageBox MB_ICONEXCLAMATION "Votre PATH est trop long pour que l'installation y ajoute ${ENTREE_CHEMIN} : ajoutez-le vous-même si vous le voulez." /SD IDOK
    Return
  ${EndIf}
  ClearErrors
  ${WordFind} ";$0;" ";${ENTREE_CHEMIN};" "E*" $2
  ${IfNot} ${Errors}
    Return
  ${EndIf}
  ${If} $1 == absent
    StrCpy $0 "${ENTREE_CHEMIN}"
  ${Else}
    StrCpy $0 "$0;${ENTREE_CHEMIN}"
  ${EndIf}
  StrLen $2 $0
  ${If} $2 >= ${NSIS_MAX_STRLEN}
    MessageBox MB_ICONEXCLAMATION "Votre PATH est trop long pour que l'installation y ajoute ${ENTREE_CHEMIN} : ajoutez-le vous-même si vous le voulez." /SD IDOK
    Return
  ${EndIf}
  WriteRegExpandStr HKCU "Environment" "Path" $0
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=500
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionObitrans} "Les programmes, les tables de référence, le guide et les exemples, et le dossier Obitrans du menu Démarrer."
  !ifdef AVEC_FENETRE
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionBureau} "Un raccourci vers la fenêtre d'Obitrans sur le Bureau."
  !endif
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionChemin} "Pour taper obitrans-cli dans n'importe quelle invite de commandes, pas seulement dans « ${INVITE} »."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; The PATH option is ticked when asked for (/PATH) and when the entry is
; already there, so that installing again keeps it.
Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PATH" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionChemin}
  ${EndIf}
  Call LisChemin
  ClearErrors
  ${WordFind} ";$0;" ";${ENTREE_CHEMIN};" "E*" $2
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionChemin}
  ${EndIf}
FunctionEnd

!ifdef AVEC_FENETRE
  ; Through its shortcut, so that it starts in the Documents as from the menu.
  Function LanceObitrans
    SetShellVarContext all
    ExecShell "open" "${MENU}\Obitrans.lnk"
  FunctionEnd
!endif

Section "Uninstall"
  SetShellVarContext all
  Call un.DemandeFermeture
  ; What is still held open by another program is removed at the restart.
  !include "${DESINSTALLE}"
  Delete /REBOOTOK "$INSTDIR\desinstalle.exe"
  RMDir /REBOOTOK "$INSTDIR"
  Delete /REBOOTOK "${MENU}\Obitrans.lnk"
  Delete /REBOOTOK "${MENU}\${INVITE}.lnk"
  Delete /REBOOTOK "${MENU}\${GUIDE}.lnk"
  RMDir /REBOOTOK "${MENU}"
  Delete /REBOOTOK "$DESKTOP\Obitrans.lnk"

  ; The PATH option's entry, wherever it is, and nothing else of the PATH.
  Call un.LisChemin
  ${If} $1 == lu
    ${WordReplace} ";$0;" ";${ENTREE_CHEMIN};" ";" "+" $2
    ${If} $2 != ";$0;"
      StrCpy $2 $2 -1 1
      ${If} $2 == ""
        DeleteRegValue HKCU "Environment" "Path"
      ${Else}
        WriteRegExpandStr HKCU "Environment" "Path" $2
      ${EndIf}
      SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=500
    ${EndIf}
  ${EndIf}

  DeleteRegKey HKLM "${CLE_DESINSTALLATION}"
  ${If} ${RebootFlag}
    StrCpy $TitreFin "Désinstallation presque terminée"
    StrCpy $SousTitreFin "Ce qui reste sera supprimé au prochain redémarrage de l'ordinateur."
    SetErrorLevel ${REDEMARRAGE_NECESSAIRE}
  ${Else}
    StrCpy $TitreFin "Désinstallation terminée"
    StrCpy $SousTitreFin "Obitrans a été retiré de cet ordinateur."
  ${EndIf}
SectionEnd
