# Installs the build into a fresh prefix and checks what a desktop needs of it: the bundle under
# lib/nominex, bin/nominex and bin/nominex-cli linking to the programs inside it and running
# from there, the desktop entry taking files and folders, the icon, Dolphin's action, the manual
# page and the shells' completions.
# Run as: cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(bundle "${PREFIX}/lib/nominex/Nominex.app/Contents")
set(failures "")
foreach(file "${bundle}/Info.plist" "${bundle}/MacOS/nominex" "${bundle}/MacOS/nominex.real" "${bundle}/MacOS/nominex-cli"
    "${PREFIX}/share/applications/nominex.desktop" "${PREFIX}/share/icons/hicolor/scalable/apps/nominex.svg"
    "${PREFIX}/share/kio/servicemenus/nominex.desktop" "${PREFIX}/share/man/man1/nominex-cli.1"
    "${PREFIX}/share/bash-completion/completions/nominex-cli" "${PREFIX}/share/zsh/vendor-completions/_nominex-cli"
    "${PREFIX}/share/fish/vendor_completions.d/nominex-cli.fish")
  if(NOT EXISTS "${file}")
    list(APPEND failures "missing ${file}")
  endif()
endforeach()

# Each command links relatively to its program in the bundle, and runs from the installed tree.
foreach(command nominex nominex-cli)
  set(link "${PREFIX}/bin/${command}")
  if(NOT IS_SYMLINK "${link}")
    list(APPEND failures "bin/${command} is not a link")
    continue()
  endif()
  file(READ_SYMLINK "${link}" target)
  file(REAL_PATH "${link}" resolved)
  file(REAL_PATH "${bundle}/MacOS/${command}" program)
  if(IS_ABSOLUTE "${target}" OR NOT resolved STREQUAL program OR NOT EXISTS "${resolved}")
    list(APPEND failures "bin/${command} links to ${target}, not relatively to the bundle's ${command}")
    continue()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${link}" --version
    RESULT_VARIABLE status OUTPUT_VARIABLE version ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT version MATCHES "^${command} [0-9]")
    list(APPEND failures "bin/${command} --version gave ${status}: ${version}${errors}")
  endif()
endforeach()

# The installed command-line program finds the installed bundle's scripts: a pattern preview.
file(WRITE "${PREFIX}/sample/IMG_7.jpg" "")
execute_process(COMMAND "${PREFIX}/bin/nominex-cli" --json --regex --find "^IMG_(\\d+)" --replace "photo-$1" "${PREFIX}/sample"
  RESULT_VARIABLE status OUTPUT_VARIABLE preview ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT preview MATCHES "\"photo-7\\.jpg\"")
  list(APPEND failures "bin/nominex-cli previewing a pattern gave ${status}: ${preview}${errors}")
endif()

file(STRINGS "${PREFIX}/share/applications/nominex.desktop" exec REGEX "^(Exec|Icon)=")
if(NOT exec STREQUAL "Exec=nominex %F;Icon=nominex")
  list(APPEND failures "desktop entry starts '${exec}'")
endif()

file(REMOVE_RECURSE "${PREFIX}")
if(failures)
  list(JOIN failures "\n" message)
  message(FATAL_ERROR "${message}")
endif()
