# Builds for finding faults, each in a build folder of its own (see the Makefile's fuzz and
# sanitize targets). Applies to every target defined after this file is included.
#   NOMINEX_SANITIZE  every target with AddressSanitizer and UndefinedBehaviorSanitizer
#   NOMINEX_FUZZ      the same with libFuzzer's coverage (clang only); the harnesses of fuzz/ then
#                     link libFuzzer's driver instead of the corpus replay
option(NOMINEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(NOMINEX_FUZZ "Build the fuzz harnesses with libFuzzer (clang), sanitizers on" OFF)

if(NOMINEX_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "NOMINEX_FUZZ needs clang (libFuzzer): configure with CMAKE_CXX_COMPILER=clang++")
endif()

if(NOMINEX_SANITIZE OR NOMINEX_FUZZ)
  # A fault stops the program where it happens, undefined behaviour included, with a full stack.
  # gcc leaves float-to-integer overflow out of "undefined"; clang has it there already.
  set(nominex_sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${nominex_sanitizers})
  add_link_options(${nominex_sanitizers})
endif()
if(NOMINEX_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
