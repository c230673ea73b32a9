# Builds the Debian package into a scratch folder and checks it as a clean machine would meet
# it: its file list and the packages it depends on, then unpacked into a scratch root with
# dpkg -x (no root, nothing outside the scratch folder), its nominex-cli run from there.
# Run as: cmake -DCPACK=<cpack> -DBUILD_DIR=<build> -DSCRATCH=<folder> -P CheckPackage.cmake
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CPACK}" -G DEB -B "${SCRATCH}" --config "${BUILD_DIR}/CPackConfig.cmake"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(GLOB packages "${SCRATCH}/nominex_*.deb")
list(LENGTH packages count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack gave ${status} and ${count} packages: ${output}${errors}")
endif()

set(failures "")
execute_process(COMMAND dpkg-deb --contents ${packages} OUTPUT_VARIABLE contents)
foreach(path
    usr/bin/nominex usr/bin/nominex-cli
    usr/lib/nominex/Nominex.app/Contents/Info.plist
    usr/lib/nominex/Nominex.app/Contents/MacOS/nominex usr/lib/nominex/Nominex.app/Contents/MacOS/nominex.real
    usr/lib/nominex/Nominex.app/Contents/MacOS/nominex-cli
    usr/lib/nominex/Nominex.app/Contents/Resources/Scripts/user_code.scpt
    usr/share/applications/nominex.desktop usr/share/icons/hicolor/scalable/apps/nominex.svg
    usr/share/kio/servicemenus/nominex.desktop usr/share/man/man1/nominex-cli.1
    usr/share/bash-completion/completions/nominex-cli usr/share/zsh/vendor-completions/_nominex-cli
    usr/share/fish/vendor_completions.d/nominex-cli.fish)
  if(NOT contents MATCHES " \\./${path}( |\n)")
    list(APPEND failures "the package lacks /${path}")
  endif()
endforeach()
if(contents MATCHES " \\./(usr/local|home|root|tmp|work)/")
  list(APPEND failures "the package holds files outside /usr:\n${contents}")
endif()

# The libraries the programs link, found by dpkg-shlibdeps, and what the scripts need.
execute_process(COMMAND dpkg-deb --field ${packages} Depends OUTPUT_VARIABLE depends)
foreach(dependency libqt6core6 libqt6widgets6 libperl libimage-exiftool-perl)
  if(NOT depends MATCHES "${dependency}")
    list(APPEND failures "the package does not depend on ${dependency}: ${depends}")
  endif()
endforeach()

set(root "${SCRATCH}/root")
execute_process(COMMAND dpkg -x ${packages} "${root}" RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  list(APPEND failures "dpkg -x gave ${status}: ${errors}")
endif()
execute_process(COMMAND "${root}/usr/bin/nominex-cli" --version RESULT_VARIABLE status OUTPUT_VARIABLE version ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT version MATCHES "^nominex-cli [0-9]")
  list(APPEND failures "the unpacked nominex-cli --version gave ${status}: ${version}${errors}")
endif()
execute_process(COMMAND file "${root}/usr/lib/nominex/Nominex.app/Contents/MacOS/nominex-cli" OUTPUT_VARIABLE kind)
if(NOT kind MATCHES "ELF" OR kind MATCHES "not stripped")
  list(APPEND failures "the packaged nominex-cli is not a stripped program: ${kind}")
endif()
# Its programs, stripped, still find the unpacked bundle's scripts: a pattern preview.
file(WRITE "${SCRATCH}/sample/IMG_7.jpg" "")
execute_process(COMMAND "${root}/usr/bin/nominex-cli" --json --regex --find "^IMG_(\\d+)" --replace "photo-$1" "${SCRATCH}/sample"
  RESULT_VARIABLE status OUTPUT_VARIABLE preview ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT preview MATCHES "\"photo-7\\.jpg\"")
  list(APPEND failures "the unpacked nominex-cli previewing a pattern gave ${status}: ${preview}${errors}")
endif()

file(REMOVE_RECURSE "${SCRATCH}")
if(failures)
  list(JOIN failures "\n" message)
  message(FATAL_ERROR "${message}")
endif()
