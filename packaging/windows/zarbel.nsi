; Zarbel's installer for 64-bit Windows. Built by makensis from the build
; tree (packaging/windows/CMakeLists.txt), which defines:
;   VERSION    the release, e.g. 1.2
;   PUBLISHER  the publisher shown in Add or Remove Programs
;   HOMEPAGE   the project's home page
;   STAGE      the folder holding zarbel.exe, zarbel-cli.exe, the licence
;              texts, the sample default.tpl and a zarbel.dat with the header
;   ICON       the program's icon
;   BITMAP     the welcome and finish pages' picture, 164 x 314
;   LICENCE    the licence page's text
;   OUTFILE    the installer to write
;
; The program goes into Program Files for every user of the machine. The
; shortcuts and the data folder are the installing user's: the shortcuts
; start Zarbel in that user's Documents\Zarbel, a folder other users do
; not have. Silent install: /S; /STARTUP also ticks the Startup shortcut.
; The uninstaller never touches the data folder, nor a file it did not put
; in place.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarbel"
!define SHORTCUT_NAME "Zarbel.lnk"

Name "Zarbel ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Zarbel"
InstallDirRegKey HKLM "${UNINST_KEY}" "InstallLocation"
BrandingText "Zarbel ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "Zarbel"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Zarbel ${VERSION} Setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (C) 2026 The Zarbel developers. License: MIT"

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${BITMAP}"
!define MUI_COMPONENTSPAGE_SMALLDESC
!insertmacro MUI_PAGE_WELCOME
; A licence that asks nothing of the user: read, then "Next".
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LicenceBottom)"
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\zarbel.exe"
!define MUI_FINISHPAGE_RUN_FUNCTION RunFromDataFolder
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the fallback; Japanese where Windows speaks it.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString NameProgram ${LANG_ENGLISH} "Zarbel"
LangString NameProgram ${LANG_JAPANESE} "Zarbel"
LangString DescProgram ${LANG_ENGLISH} "The program, a Start menu shortcut, and the data folder Documents\Zarbel with a sample template and zarbel.dat."
LangString DescProgram ${LANG_JAPANESE} "プログラム、スタート メニューのショートカット、サンプルのテンプレートと zarbel.dat を入れたデータ フォルダー ドキュメント\Zarbel。"
LangString LicenceBottom ${LANG_ENGLISH} "Zarbel is free software under the MIT licence. Nothing needs to be accepted to install or use it."
LangString LicenceBottom ${LANG_JAPANESE} "Zarbel は MIT ライセンスのフリー ソフトウェアです。インストールや利用のために同意していただくことはありません。"
LangString NameStartup ${LANG_ENGLISH} "Start with Windows"
LangString NameStartup ${LANG_JAPANESE} "Windows の起動時に開始"
LangString DescStartup ${LANG_ENGLISH} "A shortcut in the Startup folder: Zarbel starts in the notification area when you sign in."
LangString DescStartup ${LANG_JAPANESE} "スタートアップ フォルダーのショートカット: サインイン時に Zarbel を通知領域で開始します。"
LangString Running ${LANG_ENGLISH} "Zarbel is running. Quit it from its notification-area icon's menu, then press Retry."
LangString Running ${LANG_JAPANESE} "Zarbel が動いています。通知領域のアイコンのメニューから終了してから、再試行を押してください。"

; Shortcuts and the data folder belong to the user running the installer.
!macro DataFolder
  SetShellVarContext current
  CreateDirectory "$DOCUMENTS\Zarbel"
  ; CreateShortcut takes the out path as the shortcut's "Start in" folder.
  SetOutPath "$DOCUMENTS\Zarbel"
!macroend

Section "!$(NameProgram)" SecProgram
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}/zarbel.exe"
  File "${STAGE}/zarbel-cli.exe"
  File "${STAGE}/LICENSE.txt"
  File "${STAGE}/THIRD-PARTY-NOTICES.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  !insertmacro DataFolder
  ; A template or data file of the user's, or anything else under those
  ; names, stays. With zarbel.dat there the first add works at once.
  ${IfNot} ${FileExists} "$DOCUMENTS\Zarbel\default.tpl"
    File "${STAGE}/default.tpl"
  ${EndIf}
  ${IfNot} ${FileExists} "$DOCUMENTS\Zarbel\zarbel.dat"
    File "${STAGE}/zarbel.dat"
  ${EndIf}
  CreateShortcut "$SMPROGRAMS\${SHORTCUT_NAME}" "$INSTDIR\zarbel.exe" "/m" "$INSTDIR\zarbel.exe" 0
  ; Recorded so that the uninstaller, whoever runs it, removes these very files.
  WriteRegStr HKLM "${UNINST_KEY}" "StartMenuShortcut" "$SMPROGRAMS\${SHORTCUT_NAME}"

  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "Zarbel"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINST_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\zarbel.exe,0"
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINST_KEY}" "EstimatedSize" $0
SectionEnd

; Without /m: at sign-in Zarbel waits in the notification area.
Section /o "$(NameStartup)" SecStartup
  !insertmacro DataFolder
  CreateShortcut "$SMSTARTUP\${SHORTCUT_NAME}" "$INSTDIR\zarbel.exe" "" "$INSTDIR\zarbel.exe" 0
  WriteRegStr HKLM "${UNINST_KEY}" "StartupShortcut" "$SMSTARTUP\${SHORTCUT_NAME}"
SectionEnd

; Unticked on a later install: the Startup shortcut of an earlier one goes.
Section "-StartupOff"
  ${IfNot} ${SectionIsSelected} ${SecStartup}
    SetShellVarContext current
    Delete "$SMSTARTUP\${SHORTCUT_NAME}"
    DeleteRegValue HKLM "${UNINST_KEY}" "StartupShortcut"
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} $(DescProgram)
  !insertmacro MUI_DESCRIPTION_TEXT ${SecStartup} $(DescStartup)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; A running Zarbel holds zarbel.exe, which can then be neither replaced nor
; removed: the user quits it first, and a silent run gives up (exit code 2)
; before changing anything. TZarbelForm is the class of Zarbel's windows.
!macro QuitZarbelFirst PREFIX
  Function ${PREFIX}QuitZarbelFirst
    ${Do}
      FindWindow $0 "TZarbelForm"
      ${If} $0 = 0
        ${Break}
      ${EndIf}
      ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(Running)" /SD IDCANCEL IDCANCEL`
        Abort
      ${EndIf}
    ${Loop}
  FunctionEnd
!macroend
!insertmacro QuitZarbelFirst ""
!insertmacro QuitZarbelFirst "un."

Function .onInit
  SetRegView 64
  Call QuitZarbelFirst
  SetShellVarContext current
  ; Ticked by /STARTUP, or when an earlier install made the shortcut.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/STARTUP" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecStartup}
  ${ElseIf} ${FileExists} "$SMSTARTUP\${SHORTCUT_NAME}"
    !insertmacro SelectSection ${SecStartup}
  ${EndIf}
FunctionEnd

Function RunFromDataFolder
  SetShellVarContext current
  SetOutPath "$DOCUMENTS\Zarbel"
  Exec '"$INSTDIR\zarbel.exe" /m'
FunctionEnd

; Deletes a recorded shortcut, and only one of ours.
!macro un.DeleteRecordedShortcut VALUE
  ReadRegStr $0 HKLM "${UNINST_KEY}" "${VALUE}"
  StrCpy $1 $0 "" -11
  ${If} $1 == "\${SHORTCUT_NAME}"
    Delete "$0"
  ${EndIf}
!macroend

Function un.onInit
  SetRegView 64
  Call un.QuitZarbelFirst
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro un.DeleteRecordedShortcut "StartMenuShortcut"
  !insertmacro un.DeleteRecordedShortcut "StartupShortcut"
  Delete "$SMPROGRAMS\${SHORTCUT_NAME}"
  Delete "$SMSTARTUP\${SHORTCUT_NAME}"

  ; File by file: whatever else the folder holds stays, and so does the folder.
  Delete "$INSTDIR\zarbel.exe"
  Delete "$INSTDIR\zarbel-cli.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  DeleteRegKey HKLM "${UNINST_KEY}"
SectionEnd
