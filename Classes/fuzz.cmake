# Fuzz targets of the configuration readers: one per record file, each seeded with our own files
# (the shipped configs and the test fixtures, broken ones included).
set(GAME_FUZZ_SEEDS_DIR ${PROJECT_SOURCE_DIR}/tests/support/fixtures/unit)
set(game_fuzz_kinds item monster role mode ani yanse tuan message lists)
set(game_fuzz_files Item Monster Role Mode Ani Yanse Tuan messageBox gather)
set(kind_index 0)
foreach(kind ${game_fuzz_kinds})
  list(GET game_fuzz_files ${kind_index} file)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz_corpus/${kind})
  file(MAKE_DIRECTORY ${corpus})
  set(seeds "")
  foreach(dir ${PROJECT_SOURCE_DIR}/assets/config ${GAME_FUZZ_SEEDS_DIR}/config ${GAME_FUZZ_SEEDS_DIR}/broken/config)
    if(EXISTS ${dir}/${file}.json)
      get_filename_component(tag ${dir} DIRECTORY)
      get_filename_component(tag ${tag} NAME)
      configure_file(${dir}/${file}.json ${corpus}/${tag}_${file}.json COPYONLY)
    endif()
  endforeach()
  if(kind STREQUAL "lists")
    file(WRITE ${corpus}/list.txt "{1,,3}")
    file(WRITE ${corpus}/rect.txt "{10,20,30,40}")
  endif()
  molaroo_add_fuzzer(fuzz_config_${kind}
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/ConfigFuzz.cpp
    JSON LIBS molaroo_game
    CORPUS ${corpus})
  if(TARGET fuzz_config_${kind})
    target_compile_definitions(fuzz_config_${kind} PRIVATE MOLAROO_CONFIG_KIND=${kind_index})
  endif()
  math(EXPR kind_index "${kind_index} + 1")
endforeach()

# The sheet lists ("config/sheets.json" by screen, "config/gather.json" shared): seeded with ours.
set(sheet_corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz_corpus/sheet_lists)
file(MAKE_DIRECTORY ${sheet_corpus})
foreach(file sheets gather)
  configure_file(${PROJECT_SOURCE_DIR}/assets/config/${file}.json ${sheet_corpus}/${file}.json COPYONLY)
endforeach()
file(WRITE ${sheet_corpus}/outside.json
  "{\"HomeScene\": [\"/etc/passwd\", \"../x.plist\", 3], \"ahead\": {\"HomeScene\": [\"HomeScene\"]}}")
molaroo_add_fuzzer(fuzz_sheet_lists
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/SheetListsFuzz.cpp
  JSON LIBS molaroo_game
  CORPUS ${sheet_corpus})

# The desktop host's answers file (--host): seeded with small answer sets, good and bad.
set(host_corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz_corpus/host_answers)
file(MAKE_DIRECTORY ${host_corpus})
file(WRITE ${host_corpus}/good.json
  "{\"isNativeLoaded\": true, \"canShowOptAD\": false, \"getCaptureImgPath\": \"shots/a.png\"}")
file(WRITE ${host_corpus}/bad.json "{\"isNativeLoaded\": 1, \"noSuchMethod\": true, \"getCaptureImgPath\": null}")
file(WRITE ${host_corpus}/array.json "[true, {\"a\": [1, 2]}]")
molaroo_add_fuzzer(fuzz_host_answers
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/HostAnswersFuzz.cpp
  JSON LIBS molaroo_game
  CORPUS ${host_corpus})
