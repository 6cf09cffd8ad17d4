# The README's animated treatment: the headless runner plays the start of a treatment on GL with a
# picture every few frames and ImageMagick assembles them (about 40 s; not part of `all`).
# Run: cmake --build --preset release --target treatment_gif    (writes docs/treatment.gif)
find_program(MOLAROO_CONVERT convert)
if(MOLAROO_CONVERT AND TARGET molaroo)
  add_custom_target(treatment_gif
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/treatment_gif.sh $<TARGET_FILE:molaroo> ${MOLAROO_ASSET_DIR}
            ${PROJECT_SOURCE_DIR}/docs/treatment.gif ${PROJECT_BINARY_DIR}/treatment_gif
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/treatment_gif.sh
    COMMENT "Playing a treatment for docs/treatment.gif"
    USES_TERMINAL
    VERBATIM)
  add_dependencies(treatment_gif molaroo molaroo_assets)
endif()
