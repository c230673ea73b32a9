# Installs the build into a fresh prefix and checks what a desktop needs of it: the bundle under
# lib/nominex, bin/nominex linking to the launcher inside it, the desktop entry and the icon.
# Run as: cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(bundle "${PREFIX}/lib/nominex/Nominex.app/Contents")
set(failures "")
foreach(file "${bundle}/Info.plist" "${bundle}/MacOS/nominex" "${bundle}/MacOS/nominex.real"
    "${PREFIX}/share/applications/nominex.desktop" "${PREFIX}/share/icons/hicolor/scalable/apps/nominex.svg")
  if(NOT EXISTS "${file}")
    list(APPEND failures "missing ${file}")
  endif()
endforeach()

if(NOT IS_SYMLINK "${PREFIX}/bin/nominex")
  list(APPEND failures "bin/nominex is not a link")
else()
  file(READ_SYMLINK "${PREFIX}/bin/nominex" target)
  file(REAL_PATH "${PREFIX}/bin/nominex" resolved)
  file(REAL_PATH "${bundle}/MacOS/nominex" launcher)
  if(IS_ABSOLUTE "${target}" OR NOT resolved STREQUAL launcher)
    list(APPEND failures "bin/nominex links to ${target}, not relatively to the bundle's launcher")
  endif()
endif()

file(STRINGS "${PREFIX}/share/applications/nominex.desktop" exec REGEX "^(Exec|Icon)=")
if(NOT exec STREQUAL "Exec=nominex;Icon=nominex")
  list(APPEND failures "desktop entry starts '${exec}'")
endif()

file(REMOVE_RECURSE "${PREFIX}")
if(failures)
  list(JOIN failures "\n" message)
  message(FATAL_ERROR "${message}")
endif()
