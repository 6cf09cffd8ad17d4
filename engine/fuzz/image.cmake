# Picture decoding (PNG, JPEG) through the engine's Image. Seeds: small rasterisations of our own
# art, made at build time (no picture is committed), and the hand-made cases in corpus/image.
find_program(FUZZ_RSVG_CONVERT rsvg-convert)
set(IMAGE_SEEDS ${CMAKE_CURRENT_BINARY_DIR}/fuzz_corpus/image)
set(image_seed_files "")
if(FUZZ_RSVG_CONVERT)
  foreach(art Ani/Sample.sheet/sample_star.png Ani/Sample.sheet/sample_eye_open.png Ani/Sample.sheet/sample_sign.png)
    get_filename_component(stem ${art} NAME_WE)
    foreach(width 8 40)
      set(seed ${IMAGE_SEEDS}/${stem}_${width}.png)
      add_custom_command(OUTPUT ${seed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${IMAGE_SEEDS}
        COMMAND ${FUZZ_RSVG_CONVERT} --width=${width} --keep-aspect-ratio --format=png --output=${seed}
                ${PROJECT_SOURCE_DIR}/assets/art/${art}.svg
        DEPENDS ${PROJECT_SOURCE_DIR}/assets/art/${art}.svg
        COMMENT "Fuzz seed ${stem}_${width}.png")
      list(APPEND image_seed_files ${seed})
    endforeach()
  endforeach()
endif()
file(MAKE_DIRECTORY ${IMAGE_SEEDS})
add_custom_target(fuzz_image_seeds DEPENDS ${image_seed_files})
molaroo_add_fuzzer(eng_fuzz_image
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageFuzz.cpp
  LIBS eng
  CORPUS "${IMAGE_SEEDS};${CMAKE_CURRENT_LIST_DIR}/corpus/image")
if(TARGET eng_fuzz_image)
  add_dependencies(eng_fuzz_image fuzz_image_seeds)
endif()
if(TARGET eng_fuzz_image AND NOT MOLAROO_FUZZ AND FUZZ_RSVG_CONVERT)
  # The rasterised pictures must be among the replayed seeds.
  set_tests_properties(eng_fuzz_image_replay PROPERTIES
    PASS_REGULAR_EXPRESSION "fuzz_corpus/image: [1-9][0-9]* inputs"
    FAIL_REGULAR_EXPRESSION "ERROR: AddressSanitizer;runtime error:")
endif()
