# Readers of armature, skeleton and particle files, seeded with our own sample files.
set(ANIM_FUZZ_DIR ${CMAKE_CURRENT_SOURCE_DIR}/anim)
set(ANIM_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
molaroo_add_fuzzer(fuzz_armature SOURCES ${ANIM_FUZZ_DIR}/ArmatureFuzz.cpp LIBS eng CORPUS ${ANIM_CORPUS}/armature)
molaroo_add_fuzzer(fuzz_skeleton SOURCES ${ANIM_FUZZ_DIR}/SkeletonFuzz.cpp LIBS eng CORPUS ${ANIM_CORPUS}/skeleton)
molaroo_add_fuzzer(fuzz_particle SOURCES ${ANIM_FUZZ_DIR}/ParticleFuzz.cpp LIBS eng CORPUS ${ANIM_CORPUS}/particle)

# clang's UBSan flags pointer arithmetic inside rapidjson's own parse stack (see the file); the
# readers' own code stays fully checked.
set(ANIM_FUZZ_ENV ${MOLAROO_TEST_ENV})
list(FILTER ANIM_FUZZ_ENV EXCLUDE REGEX "^UBSAN_OPTIONS=")
list(APPEND ANIM_FUZZ_ENV
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${CMAKE_CURRENT_SOURCE_DIR}/rapidjson.ubsan.supp")
foreach(t fuzz_armature fuzz_skeleton fuzz_particle)
  foreach(test ${t} ${t}_replay)
    if(TEST ${test})
      set_tests_properties(${test} PROPERTIES ENVIRONMENT "${ANIM_FUZZ_ENV}")
    endif()
  endforeach()
endforeach()
