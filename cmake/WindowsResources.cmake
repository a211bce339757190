# The program's resources for Windows, compiled by windres: the artwork (drawn at build
# time by tools/artgen, built for the build machine), the icon, the manifest and the dialog
# templates. Pictures and templates keep their bytes under types of our own
# (platform/win32/Resource.cpp); the icon and the manifest are the system's kinds.
include(ExternalProject)
set(host_art_build ${CMAKE_BINARY_DIR}/host-art)
set(host_artgen ${host_art_build}/artgen/varnosk_artgen)
# Always asked, so that a change to the generator reaches the pictures; Ninja finds it
# up to date at once otherwise.
ExternalProject_Add(host_artgen
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/host-art
  BINARY_DIR ${host_art_build}
  CMAKE_ARGS -DVARNOSK_SOURCE_DIR=${PROJECT_SOURCE_DIR} -DCMAKE_BUILD_TYPE=Release
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${host_artgen}
  INSTALL_COMMAND "")

set(VARNOSK_ART_DIR ${CMAKE_BINARY_DIR}/res/art)
set(picture_ids 155 160 162 175 176 182)
set(bitmap_ids 177 181)
set(art_outputs ${VARNOSK_ART_DIR}/icon/varnosk.ico ${VARNOSK_ART_DIR}/icon/128.png)
set(rc_text "128 ICONPNG \"${VARNOSK_ART_DIR}/icon/128.png\"\n")
foreach(id ${picture_ids})
  list(APPEND art_outputs ${VARNOSK_ART_DIR}/png/${id}.png ${VARNOSK_ART_DIR}/png@2x/${id}.png)
  string(APPEND rc_text "${id} PNG \"${VARNOSK_ART_DIR}/png/${id}.png\"\n")
  string(APPEND rc_text "${id} PNG2X \"${VARNOSK_ART_DIR}/png@2x/${id}.png\"\n")
endforeach()
foreach(id ${bitmap_ids})
  list(APPEND art_outputs ${VARNOSK_ART_DIR}/bitmap/${id}.bmp
    ${VARNOSK_ART_DIR}/bitmap@2x/${id}.bmp)
  string(APPEND rc_text "${id} BMPFILE \"${VARNOSK_ART_DIR}/bitmap/${id}.bmp\"\n")
  string(APPEND rc_text "${id} BMPFILE2X \"${VARNOSK_ART_DIR}/bitmap@2x/${id}.bmp\"\n")
endforeach()
file(GLOB dialog_templates ${PROJECT_SOURCE_DIR}/res/dialogs/*.json)
foreach(dialog ${dialog_templates})
  get_filename_component(id ${dialog} NAME_WE)
  string(APPEND rc_text "${id} DLGJSON \"${dialog}\"\n")
endforeach()

add_custom_command(OUTPUT ${art_outputs}
  COMMAND ${host_artgen} ${VARNOSK_ART_DIR}
  DEPENDS host_artgen ${host_artgen}
  COMMENT "Drawing the artwork"
  VERBATIM)
add_custom_target(varnosk_art DEPENDS ${art_outputs})

# A program that finds resources lists this file among its sources.
set(VARNOSK_RESOURCES_RC ${CMAKE_BINARY_DIR}/varnosk_resources.rc)
file(CONFIGURE OUTPUT ${VARNOSK_RESOURCES_RC} CONTENT "${rc_text}")
set_source_files_properties(${VARNOSK_RESOURCES_RC} PROPERTIES
  OBJECT_DEPENDS "${art_outputs};${dialog_templates}")

# The program's own: its icon for the shell (id 1, the lowest, is the one Explorer shows)
# and its manifest (id 1 of type 24, read when the process starts).
set(manifest ${PROJECT_SOURCE_DIR}/res/windows/varnosk.manifest)
set(VARNOSK_PROGRAM_RC ${CMAKE_BINARY_DIR}/varnosk_program.rc)
file(CONFIGURE OUTPUT ${VARNOSK_PROGRAM_RC} CONTENT
  "1 ICON \"${VARNOSK_ART_DIR}/icon/varnosk.ico\"\n1 24 \"${manifest}\"\n")
set_source_files_properties(${VARNOSK_PROGRAM_RC} PROPERTIES
  OBJECT_DEPENDS "${VARNOSK_ART_DIR}/icon/varnosk.ico;${manifest}")
