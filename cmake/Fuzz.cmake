# libFuzzer targets (TANGRELLE_BUILD_FUZZ, see Sanitizers.cmake); scripts/fuzz.sh builds and
# runs them on their seed corpora in fuzz/corpus/<target>/.
if(NOT TANGRELLE_BUILD_FUZZ)
  return()
endif()

function(tg_fuzz_target name)
  add_executable(${name} ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  tg_warnings(${name})
endfunction()

# Stage info strings: the parser, the table check of "LEVEL STAGE STRING" lines, the stage
# rules and the solver under a node limit.
tg_fuzz_target(fuzz_stage_info ${TG_ROOT}/fuzz/StageInfoFuzz.cpp)
target_link_libraries(fuzz_stage_info PRIVATE tangrelle_game)

# The test-script reader of the game's --script flag.
tg_fuzz_target(fuzz_script ${TG_ROOT}/fuzz/ScriptFuzz.cpp ${TG_ROOT}/src/app/ScriptPlayer.cpp)
target_link_libraries(fuzz_script PRIVATE tangrelle_game tangrelle_sdl)

# The readers that turn stored texts and numbers into clear lists, latest stages and the
# bonus list, and the clear recorder that rewrites them.
tg_fuzz_target(fuzz_stored_values ${TG_ROOT}/fuzz/StoredValuesFuzz.cpp)
target_link_libraries(fuzz_stored_values PRIVATE tangrelle_game tangrelle_test_support)

# Texts given as transfer codes: refused, or read into progress that writes back the same,
# and taken into a store without losing its clears.
tg_fuzz_target(fuzz_transfer_code ${TG_ROOT}/fuzz/TransferCodeFuzz.cpp)
target_link_libraries(fuzz_transfer_code PRIVATE tangrelle_game tangrelle_test_support)
