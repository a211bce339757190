# The Windows build (cmake --preset windows): the layers, their Win32 backend, varnosk.exe and
# the tests that run under Wine.
include(${CMAKE_CURRENT_LIST_DIR}/ThirdPartyWindows.cmake)

# Unicode Win32 API, without the SDK's min/max macros; Windows 10 is the oldest target.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)

add_library(varnosk_platform STATIC
  platform/AsciiNumber.cpp platform/Bitmap.cpp platform/Button.cpp platform/ChildWindow.cpp
  platform/CompareString.cpp platform/Diagnostics.cpp platform/Dialog.cpp
  platform/DialogTemplate.cpp platform/Icon.cpp platform/Image.cpp platform/ImageLayer.cpp
  platform/MemoryBlock.cpp platform/MessageBox.cpp platform/PngImage.cpp platform/Resource.cpp
  platform/Scale.cpp platform/StartEnvironment.cpp platform/StartupTrace.cpp
  platform/StaticText.cpp platform/TextLog.cpp platform/Utf8.cpp platform/Window.cpp)
target_include_directories(varnosk_platform PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(varnosk_platform PUBLIC JsonCpp::JsonCpp PNG::PNG)

# The Win32 backend of the faces: its objects go into varnosk_platform, its system
# libraries to whatever links that.
file(GLOB win32_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/win32/*.cpp)
add_library(varnosk_platform_win32 OBJECT ${win32_sources})
target_include_directories(varnosk_platform_win32 PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(varnosk_platform_win32 INTERFACE
  bcrypt gdi32 msimg32 normaliz ole32 oleacc oleaut32 shell32 user32 winhttp)
target_link_libraries(varnosk_platform PRIVATE varnosk_platform_win32)

# The program's resources (VARNOSK_RESOURCES_RC, and the program's icon and manifest in
# VARNOSK_PROGRAM_RC).
enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/WindowsResources.cmake)

# settings/, launch/ and browser/'s own folder hold no toolkit or system code (LayerIncludes
# and the MinGW check of scripts/test see to it), so all of their files are built here,
# but for the script bridge's protocol, which only the WebKit host speaks.
file(GLOB settings_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/settings/*.cpp)
file(GLOB launch_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/launch/*.cpp)
file(GLOB browser_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/browser/*.cpp)
list(REMOVE_ITEM browser_sources ${PROJECT_SOURCE_DIR}/browser/ExternalProtocol.cpp)

# Windows has no runner: the game launcher is started itself.
add_library(varnosk_settings STATIC ${settings_sources})
target_compile_definitions(varnosk_settings PRIVATE
  VARNOSK_DEFAULT_PORTAL_HOST="${VARNOSK_PORTAL_HOST}"
  VARNOSK_DEFAULT_CDN_HOST="${VARNOSK_CDN_HOST}"
  VARNOSK_DEFAULT_LAUNCHER_SHA256="${VARNOSK_LAUNCHER_SHA256}"
  VARNOSK_DEFAULT_TRUSTED_HOSTS="${VARNOSK_TRUSTED_HOSTS}"
  VARNOSK_DEFAULT_LAUNCH_RUNNER=""
  VARNOSK_DEFAULT_WEBKIT_DMABUF="${VARNOSK_WEBKIT_DMABUF}")
target_link_libraries(varnosk_settings PUBLIC varnosk_platform)

add_library(varnosk_launch STATIC ${launch_sources})
target_link_libraries(varnosk_launch PUBLIC varnosk_settings)

# The engine-neutral host logic.
add_library(varnosk_browser STATIC ${browser_sources})
target_link_libraries(varnosk_browser PUBLIC varnosk_settings)

# The WebBrowser control's host: our container, its event sinks, window.external for
# trusted callers.
file(GLOB mshtml_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/browser/mshtml/*.cpp)
add_library(varnosk_browser_mshtml STATIC ${mshtml_sources})
target_link_libraries(varnosk_browser_mshtml PUBLIC varnosk_browser PRIVATE ole32 oleaut32 uuid)

file(GLOB ui_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/ui/*.cpp)
add_library(varnosk_ui STATIC ${ui_sources})
target_link_libraries(varnosk_ui PUBLIC varnosk_launch varnosk_browser_mshtml)

add_library(varnosk_app STATIC app/LoginApp.cpp)
target_link_libraries(varnosk_app PUBLIC varnosk_ui)

# The program: one 64-bit GUI executable, linked statically (the toolchain's -static), its
# resources inside it.
add_executable(varnosk app/main.cpp app/WideEntryPoint.cpp ${VARNOSK_RESOURCES_RC}
  ${VARNOSK_PROGRAM_RC})
target_compile_definitions(varnosk PRIVATE VARNOSK_VERSION="${PROJECT_VERSION}")
target_link_options(varnosk PRIVATE -municode -mwindows)
target_link_libraries(varnosk PRIVATE varnosk_app)

include(${CMAKE_CURRENT_LIST_DIR}/WindowsSetup.cmake)

# The bench's reference for the skin on screen under Wine (bench_wine_skin on Linux runs it).
add_executable(bench_skin_layered bench/win32/skin_layered.cpp)
target_link_options(bench_skin_layered PRIVATE -municode -mwindows)
target_link_libraries(bench_skin_layered PRIVATE ole32 windowscodecs uuid)
# The Windows build's download, timed under Wine by bench_download on Linux.
add_executable(bench_download_win32 bench/win32/download.cpp bench/win32/download_wininet.cpp)
target_link_libraries(bench_download_win32 PRIVATE varnosk_launch winhttp wininet)

if(NOT VARNOSK_BUILD_TESTS)
  return()
endif()
enable_testing()
include(GoogleTest)

add_library(varnosk_testsupport STATIC
  tests/support/CaseName.cpp tests/support/HttpRoutes.cpp tests/support/win32/HttpServer.cpp
  tests/support/win32/ScopedEnv.cpp tests/support/win32/WineDesktop.cpp)
target_include_directories(varnosk_testsupport PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(varnosk_testsupport PUBLIC GTest::gtest GTest::gmock GTest::gtest_main ws2_32)

# One program per label, as on Linux; every case is its own CTest test, found when ctest
# runs (under Wine), so building needs no Wine. The ui cases need the X server that
# scripts/test-windows runs them with.
function(varnosk_windows_tests label)
  # The ui cases share the X server's one pointer: they take turns.
  set(pointer "")
  if(label STREQUAL ui)
    set(pointer RESOURCE_LOCK x_pointer)
  endif()
  add_executable(${label}_tests ${ARGN})
  target_link_libraries(${label}_tests PRIVATE varnosk_testsupport varnosk_ui)
  target_compile_definitions(${label}_tests PRIVATE
    VARNOSK_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/${label}/fixtures")
  gtest_discover_tests(${label}_tests
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${label} TIMEOUT 120 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" ${pointer})
endfunction()

varnosk_windows_tests(unit
  tests/unit/AsciiNumberTest.cpp tests/unit/CallbackGateTest.cpp tests/unit/CommandLineTest.cpp
  tests/unit/CompareStringTest.cpp tests/unit/DiagnosticsTest.cpp
  tests/unit/DownloadProgressTextTest.cpp tests/unit/ElementConnectionTest.cpp
  tests/unit/HostReportsTest.cpp tests/unit/RefusalsTest.cpp tests/unit/ResultTest.cpp
  tests/unit/ScaleTest.cpp tests/unit/SettingsTest.cpp tests/unit/Sha256Test.cpp
  tests/unit/UriTest.cpp tests/unit/Utf8Test.cpp
  tests/unit/win32/AnsiTextTest.cpp tests/unit/win32/BeforeNavigateTest.cpp
  tests/unit/win32/CommandLineQuotingTest.cpp tests/unit/win32/ModuleDirTest.cpp
  tests/unit/win32/ProgramFileTest.cpp tests/unit/win32/GdiGraphicsTest.cpp
  tests/unit/MessageBoxTest.cpp tests/support/MessageBoxRecorder.cpp
  tests/unit/mshtml/BrowserEventSinkTest.cpp tests/unit/mshtml/ExternalDispatchTest.cpp
  tests/unit/mshtml/PageJudgeTest.cpp
  tests/unit/win32/ProgramResourcesTest.cpp ${VARNOSK_RESOURCES_RC})
add_dependencies(unit_tests varnosk)

# Started by the process tests: writes down the words it was given.
add_executable(argv_recorder tests/integration/win32/ArgvRecorder.cpp)
target_link_options(argv_recorder PRIVATE -municode)
varnosk_windows_tests(integration
  tests/integration/MessageLoopTest.cpp tests/integration/win32/Win32LoopTest.cpp
  tests/integration/win32/Win32ServicesTest.cpp
  tests/integration/win32/LaunchRoadTest.cpp tests/integration/win32/WinHttpDownloadTest.cpp
  tests/integration/mshtml/HtmlDocumentTest.cpp tests/support/MessageBoxRecorder.cpp)
target_link_libraries(integration_tests PRIVATE varnosk_app)
add_dependencies(integration_tests argv_recorder)

# Started by the DPI tests: what the scale makes of the prefix's DPI.
add_executable(dpi_probe tests/ui/win32/DpiProbe.cpp)
target_link_libraries(dpi_probe PRIVATE varnosk_platform)
# The program's own runs are ui cases: they claim the session's one launcher, as the
# single-instance case does, and take turns with it.
varnosk_windows_tests(ui tests/ui/win32/ControlsTest.cpp tests/ui/win32/DialogWindowTest.cpp
  tests/ui/win32/DpiTest.cpp tests/ui/win32/MessageBoxTest.cpp
  tests/ui/win32/LayeredWindowTest.cpp tests/ui/win32/ProgramTest.cpp
  tests/ui/win32/SingleInstanceTest.cpp
  tests/ui/win32/WebBrowserHostTest.cpp tests/ui/win32/WindowTest.cpp ${VARNOSK_RESOURCES_RC})
target_compile_definitions(ui_tests PRIVATE VARNOSK_ART_DIR="${VARNOSK_ART_DIR}")
add_dependencies(ui_tests varnosk)
add_executable(prefix_dpi_tests tests/ui/win32/PrefixDpiTest.cpp)
target_link_libraries(prefix_dpi_tests PRIVATE GTest::gtest GTest::gtest_main)
add_dependencies(prefix_dpi_tests dpi_probe)
gtest_discover_tests(prefix_dpi_tests NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS ui TIMEOUT 120 RUN_SERIAL TRUE)

# The setup under Wine, in a prefix of its own (tests/integration/win32/check-setup.sh): a
# setup of this tree's program, without the check of its settings that the tree's own
# setup target refuses for the demo's servers (the first case shows that refusal).
set(setup_under_test ${CMAKE_BINARY_DIR}/tests/varnosk-setup-under-test.exe)
varnosk_setup(setup_under_test ${setup_under_test})
add_dependencies(integration_tests setup_under_test)
set(previous "")
foreach(step refused install running publisher upgrade uninstall removedata end)
  add_test(NAME Setup.${step}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/integration/win32/check-setup.sh ${step}
      ${CMAKE_BINARY_DIR} ${setup_under_test} ${CMAKE_BINARY_DIR}/setup_under_test/varnosk.exe
      ${PROJECT_VERSION} ${VARNOSK_PUBLISHER})
  set_tests_properties(Setup.${step} PROPERTIES LABELS integration TIMEOUT 120
    ENVIRONMENT CMAKE=${CMAKE_COMMAND} DEPENDS "${previous}")
  set(previous Setup.${step})
endforeach()
set_tests_properties(Setup.install PROPERTIES FIXTURES_SETUP setup_prefix)
set_tests_properties(Setup.running Setup.publisher Setup.upgrade Setup.uninstall Setup.removedata PROPERTIES
  FIXTURES_REQUIRED setup_prefix)
set_tests_properties(Setup.end PROPERTIES FIXTURES_CLEANUP setup_prefix)
# The program's windows on the session's screen, read back: no ui case beside it.
set_tests_properties(Setup.running PROPERTIES LABELS ui RESOURCE_LOCK x_pointer)
# It builds the program once more.
set_tests_properties(Setup.publisher PROPERTIES TIMEOUT 600)
