# The settings every target of the project shares: C++20, strict warnings and the
# Qt definitions that keep implicit string conversions out of the code.
add_library(nominex_options INTERFACE)
target_compile_features(nominex_options INTERFACE cxx_std_20)
target_compile_options(nominex_options INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(nominex_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_KEYWORDS
  QT_USE_QSTRINGBUILDER)
# No include folder here: each layer's target shows its own headers (cmake/NominexHeaders.cmake).

# nominex_add_test(<layer> <sources...> LIBS <targets...>)
# One GoogleTest executable per layer, registered with CTest case by case. It sees the layers of
# LIBS and the tests' own helpers ("tests/engine/TestBundle.h"), nothing else.
include(GoogleTest)
function(nominex_add_test layer)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(target ${layer}_tests)
  add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} nominex_options nominex_test_headers GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
