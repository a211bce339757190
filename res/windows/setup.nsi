; The player's setup of the launcher: a per-user installation into
; %LOCALAPPDATA%\Programs\Varnosk that needs no administrator, a Start-menu shortcut, the
; per-user entry in the installed-programs list and an uninstaller.
; The build gives: VERSION, PUBLISHER, PROGRAM (varnosk.exe), ICON (the program's), OUTFILE.
; makensis -INPUTCHARSET UTF8: the texts below are Chinese.

Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh

!define PRODUCT "瓦诺斯克"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnosk"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; The program's own per-user data: its logs, and the game launcher where the program's
; directory is not writable (launch/FileLocations.cpp).
!define DATA_DIR "$LOCALAPPDATA\varnosk"
; platform/win32/SingleInstance.cpp: held by every running launcher of this session.
!define INSTANCE_MUTEX "Local\VarnoskLauncher"

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION} 安装"
UninstallCaption "${PRODUCT} 卸载"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Varnosk"
; An upgrade goes where the installed version is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileDescription" "${PRODUCT}登录器安装程序"
VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\varnosk.exe"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString RUNNING ${LANG_SIMPCHINESE} "${PRODUCT}登录器正在运行。$\r$\n$\r$\n请先关闭它，然后点击“重试”；点击“取消”退出。"
LangString REMOVE_DATA ${LANG_SIMPCHINESE} "是否同时删除${PRODUCT}登录器的个人数据？$\r$\n$\r$\n包括日志，以及数据目录中的游戏启动器文件：$\r$\n${DATA_DIR}$\r$\n$\r$\n选择“否”将保留这些文件。"

; A running launcher keeps its program open: the player closes it first, or setup stops
; (silent, at once, with exit code 3).
!macro DefineWaitForNoLauncher prefix
  Function ${prefix}WaitForNoLauncher
    check:
      System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${INSTANCE_MUTEX}") p .r0'
      IntPtrCmp $0 0 free
      System::Call 'kernel32::CloseHandle(p r0)'
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(RUNNING)" /SD IDCANCEL IDRETRY check
      SetErrorLevel 3
      Quit
    free:
  FunctionEnd
!macroend
!insertmacro DefineWaitForNoLauncher ""
!insertmacro DefineWaitForNoLauncher "un."

Function .onInit
  Call WaitForNoLauncher
FunctionEnd

Function un.onInit
  Call un.WaitForNoLauncher
FunctionEnd

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=varnosk.exe" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\varnosk.exe" "" "$INSTDIR\varnosk.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\varnosk.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as the list shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes what setup put there. The directory itself goes only when empty: a game launcher
; downloaded next to the program, and what it wrote, are the game's and stay.
; The program's data goes only when the player says so (the question, or /REMOVEDATA when
; silent); the default keeps it.
Section Uninstall
  SetShellVarContext current
  Delete "$INSTDIR\varnosk.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEDATA" $1
  IfErrors 0 remove
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(REMOVE_DATA)" /SD IDNO IDYES remove
  Goto done
  remove:
    StrCmp "$LOCALAPPDATA" "" done
    RMDir /r "${DATA_DIR}"
  done:
SectionEnd
