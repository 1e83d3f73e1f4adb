# Checked builds, each in a build folder of its own (scripts/test-sanitizers.sh, scripts/fuzz.sh).
#
# TANGRELLE_SANITIZE: every target of this project is built with AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer. An undefined-behaviour finding aborts the program
# instead of printing and going on, so a test that hits one fails.
#
# TANGRELLE_BUILD_FUZZ: clang only. Adds the libFuzzer targets of fuzz/ and builds every
# library with the coverage the fuzzer steers by, under the same sanitizers.
option(TANGRELLE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TANGRELLE_BUILD_FUZZ "Build the libFuzzer targets (clang)" OFF)

if(TANGRELLE_SANITIZE OR TANGRELLE_BUILD_FUZZ)
  set(TG_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # gcc leaves this check out of "undefined" (clang has it in): a float too large for the
    # integer it is converted to.
    list(APPEND TG_SANITIZERS -fsanitize=float-cast-overflow)
  endif()
  add_compile_options(${TG_SANITIZERS})
  add_link_options(${TG_SANITIZERS})
endif()

if(TANGRELLE_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TANGRELLE_BUILD_FUZZ needs clang (e.g. -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # clang 14 cannot emit the function-type check of -fsanitize=function together with the
  # fuzzer's coverage counters in some inline functions ("Cannot represent a difference
  # across sections"); the fuzz build goes without that one check.
  add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()
