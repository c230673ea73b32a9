# The application bundle the build assembles, and the functions that put pieces into it.
#
#   ${NOMINEX_BUNDLE_DIR}/Contents/Info.plist
#   ${NOMINEX_BUNDLE_DIR}/Contents/MacOS/${NOMINEX_BUNDLE_EXECUTABLE}        the launcher (tavlor)
#   ${NOMINEX_BUNDLE_DIR}/Contents/MacOS/${NOMINEX_BUNDLE_EXECUTABLE}.real   the main program (nominex)
#   ${NOMINEX_BUNDLE_RESOURCES}/...                                          resources, Scripts/, translations/
#
# nominex_bundle_program(<target> <name>)
#   Builds the executable <target> as Contents/MacOS/<name>.
# nominex_bundle_resource(<target-or-file> <subdir>)
#   Puts an executable target, or a file (relative to the calling folder, or a file a custom
#   command of the calling folder generates), into Resources/<subdir>; "" or "." for Resources
#   itself. Targets are built there; files are copied whenever they change.
# nominex_install_command(<command> <name>)
#   Installs bin/<command> as a link to the installed bundle's Contents/MacOS/<name>; relative, so
#   the installed tree can move. The programs find their bundle from their own resolved path.
# nominex_bundle_translations(<ts-file>...)
#   Compiles each Qt .ts file with lrelease into Resources/translations/<name>.qm, where the
#   bundle reads strings table <table> in language <lang> from <table>_<lang>.qm.
#
# The target nominex_bundle stands for the whole bundle: depend on it to run what it holds.

find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(NOMINEX_BUNDLE_DIR "${PROJECT_BINARY_DIR}/Nominex.app")
set(NOMINEX_BUNDLE_EXECUTABLE nominex)
set(NOMINEX_BUNDLE_RESOURCES "${NOMINEX_BUNDLE_DIR}/Contents/Resources")
# Where the bundle goes under the install prefix. Set here, for every folder: commands are also
# installed from deferred calls that run in the top folder's scope.
set(NOMINEX_INSTALLED_BUNDLE lib/nominex/Nominex.app)

add_custom_target(nominex_bundle ALL)

function(nominex_bundle_program target name)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${NOMINEX_BUNDLE_DIR}/Contents/MacOS"
    OUTPUT_NAME "${name}")
  add_dependencies(nominex_bundle ${target})
endfunction()

function(nominex_install_command command name)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    message(STATUS \"Installing: \${bin}/${command}\")
    file(CREATE_LINK \"../${NOMINEX_INSTALLED_BUNDLE}/Contents/MacOS/${name}\" \"\${bin}/${command}\" SYMBOLIC)
  ")
endfunction()

# A target of the calling folder that builds `outputs`, as a part of nominex_bundle.
function(_nominex_bundle_part outputs)
  get_property(count GLOBAL PROPERTY NOMINEX_BUNDLE_PARTS)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY NOMINEX_BUNDLE_PARTS ${count})
  add_custom_target(nominex_bundle_part_${count} DEPENDS ${outputs})
  add_dependencies(nominex_bundle nominex_bundle_part_${count})
endfunction()

function(nominex_bundle_resource item subdir)
  set(destination "${NOMINEX_BUNDLE_RESOURCES}")
  if(NOT subdir STREQUAL "" AND NOT subdir STREQUAL ".")
    string(APPEND destination "/${subdir}")
  endif()
  if(TARGET ${item})
    set_target_properties(${item} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${destination}")
    add_dependencies(nominex_bundle ${item})
    return()
  endif()
  get_filename_component(source "${item}" ABSOLUTE)
  get_filename_component(name "${item}" NAME)
  add_custom_command(OUTPUT "${destination}/${name}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${destination}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${source}" "${destination}/${name}"
    DEPENDS "${source}"
    VERBATIM)
  _nominex_bundle_part("${destination}/${name}")
endfunction()

function(nominex_bundle_translations)
  set(outputs)
  foreach(ts IN LISTS ARGN)
    get_filename_component(source "${ts}" ABSOLUTE)
    get_filename_component(name "${ts}" NAME_WE)
    set(qm "${NOMINEX_BUNDLE_RESOURCES}/translations/${name}.qm")
    add_custom_command(OUTPUT "${qm}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${NOMINEX_BUNDLE_RESOURCES}/translations"
      COMMAND Qt6::lrelease -silent "${source}" -qm "${qm}"
      DEPENDS "${source}"
      VERBATIM)
    list(APPEND outputs "${qm}")
  endforeach()
  _nominex_bundle_part("${outputs}")
endfunction()
