# Which headers a target shows: each layer's target puts on the include path of those that link it
# its own folders and nothing else, so code sees a layer only where its target links that layer.
#
# nominex_target_headers(<target> <folder>...)
#   Gives <target> an include folder of its own in the build tree, holding a link to each source
#   <folder> (relative to the source root) it owns; includes stay written from the source root
#   ("engine/NameGeneration.h"), so a reader still sees the layer. A library shows that folder to
#   those that link it; an executable keeps it to itself.

function(nominex_target_headers target)
  set(root "${PROJECT_BINARY_DIR}/include/${target}")
  file(MAKE_DIRECTORY "${root}")
  foreach(folder IN LISTS ARGN)
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  set(scope_INTERFACE_LIBRARY INTERFACE)
  set(scope_EXECUTABLE PRIVATE)
  set(scope PUBLIC)
  if(DEFINED scope_${type})
    set(scope ${scope_${type}})
  endif()
  target_include_directories(${target} ${scope} "${root}")
endfunction()
