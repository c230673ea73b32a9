cmake_minimum_required(VERSION 3.25)
# Fails when a source file includes a header of a layer its own layer may not depend on, when an
# include climbs out of the source root's layout ("../"), when a folder of sources has no row in
# the table below, or when code below the front ends includes QtWidgets (only the borderless
# window and the launcher's alert may). Run as: cmake -DSOURCE_DIR=<root> -P CheckLayering.cmake
#
# The table follows the order the top CMakeLists.txt adds the folders in; a row that names a
# layer added later fails too, so the table and that order cannot drift apart.

# Folders whose sources belong to another layer's library.
set(layer_of_items engine)

# Layer -> the layers its code may include besides its own.
set(may_include_platform     "")
set(may_include_support      platform)
set(may_include_scriptbridge platform)
set(may_include_engine       platform support scriptbridge)
set(may_include_batch        platform support engine)
set(may_include_launcher     platform)
set(may_include_confined     platform)
set(may_include_app          platform support scriptbridge engine batch)
set(may_include_cli          platform support scriptbridge engine batch)
set(may_include_tools        "")
set(may_include_bench        platform support scriptbridge engine batch launcher confined app cli tests)
set(may_include_fuzz         platform support scriptbridge engine batch launcher confined app cli)
# The helpers at the top of tests/; tests/<layer>/ may include what <layer> may, <layer> and tests.
set(may_include_tests        platform)

set(below_front_ends platform support scriptbridge engine batch launcher confined)
set(widget_users "^support/CustomWindow\\.|^launcher/AlertPanel\\.")

set(failures "")

# The layer a folder's sources belong to.
function(layer_of folder out)
  if(DEFINED layer_of_${folder})
    set(${out} ${layer_of_${folder}} PARENT_SCOPE)
  else()
    set(${out} ${folder} PARENT_SCOPE)
  endif()
endfunction()

# Every row may name only layers the top CMakeLists.txt adds before the layer itself.
file(STRINGS "${SOURCE_DIR}/CMakeLists.txt" added REGEX "^[ \t]*add_subdirectory\\(")
list(TRANSFORM added REPLACE "^[ \t]*add_subdirectory\\(([a-z]+)\\).*$" "\\1")
set(order "")
foreach(folder IN LISTS added)
  layer_of(${folder} layer)
  list(APPEND order ${layer})
endforeach()
list(REMOVE_DUPLICATES order)
foreach(layer IN LISTS order)
  list(FIND order ${layer} position)
  foreach(allowed IN LISTS may_include_${layer})
    list(FIND order ${allowed} allowed_position)
    if(allowed_position EQUAL -1 OR allowed_position GREATER_EQUAL position)
      list(APPEND failures "layer table: ${layer} may include ${allowed}, which CMakeLists.txt does not add before it")
    endif()
  endforeach()
endforeach()

# The layers a file under <folder>/ (and, for tests/, <subfolder>/) may include.
function(allowed_layers folder subfolder out)
  layer_of(${folder} layer)
  set(allowed ${layer} ${may_include_${layer}})
  if(layer STREQUAL "tests" AND subfolder)
    layer_of(${subfolder} tested)
    list(APPEND allowed ${tested} ${may_include_${tested}})
  endif()
  set(${out} ${allowed} PARENT_SCOPE)
endfunction()

file(GLOB folders LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(folder IN LISTS folders)
  # The folders the build reads; a build folder or a scratch copy inside the source tree is none.
  if(NOT EXISTS "${SOURCE_DIR}/${folder}/CMakeLists.txt")
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.c")
  if(NOT sources)
    continue()
  endif()
  layer_of(${folder} layer)
  if(NOT DEFINED may_include_${layer})
    list(APPEND failures "${folder}/: a folder of sources without a row in the layer table")
    continue()
  endif()
  foreach(source IN LISTS sources)
    set(subfolder "")
    set(where ${layer})
    if(source MATCHES "^tests/([^/]+)/")
      set(subfolder ${CMAKE_MATCH_1})
      set(where tests/${subfolder})
    endif()
    allowed_layers(${folder} "${subfolder}" allowed)
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*)[\">].*$" "\\1" header "${line}")
      if(header MATCHES "(^|/)\\.\\./")
        list(APPEND failures "${source}: write ${header} from the source root")
      endif()
      set(top "")
      if(header MATCHES "^([^./][^/]*)/")
        set(top ${CMAKE_MATCH_1})
      endif()
      if(top AND IS_DIRECTORY "${SOURCE_DIR}/${top}")
        layer_of(${top} included)
        if(NOT included IN_LIST allowed)
          list(APPEND failures "${source}: ${where} must not include ${header} (layer ${included})")
        endif()
      endif()
      if(layer IN_LIST below_front_ends AND NOT source MATCHES "${widget_users}"
         AND header MATCHES "^QtWidgets/|^Q(Widget|MainWindow|Dialog|MessageBox|Application)$")
        list(APPEND failures "${source}: only the front ends use QtWidgets (${header})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" message)
  message(FATAL_ERROR "${message}")
endif()
message(STATUS "layering: every include keeps to the layer order")
