# Readers of armature, skeleton and particle files, seeded with our own sample files.
set(ANIM_FUZZ_DIR ${CMAKE_CURRENT_SOURCE_DIR}/anim)
set(ANIM_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
molaroo_add_fuzzer(fuzz_armature SOURCES ${ANIM_FUZZ_DIR}/ArmatureFuzz.cpp JSON LIBS eng CORPUS ${ANIM_CORPUS}/armature)
molaroo_add_fuzzer(fuzz_skeleton SOURCES ${ANIM_FUZZ_DIR}/SkeletonFuzz.cpp JSON LIBS eng CORPUS ${ANIM_CORPUS}/skeleton)
molaroo_add_fuzzer(fuzz_particle SOURCES ${ANIM_FUZZ_DIR}/ParticleFuzz.cpp LIBS eng CORPUS ${ANIM_CORPUS}/particle)

