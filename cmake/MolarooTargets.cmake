# Shared build helpers: warnings, sanitizers, test directories and fuzz targets.

if(MOLAROO_FUZZ)
  # Instrument everything for coverage; only the fuzz executables link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(molaroo_fuzzers)
endif()

# Source paths in assertion lines are relative to the repository, not the build machine's.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

if(MOLAROO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Environment every test runs in: no audio device, no display needed, assets of this build.
# llvmpipe rasterises on the calling thread (LP_NUM_THREADS=0): with its worker threads alive at exit,
# LeakSanitizer's stop-the-world crashes on small machines (seen on 2 cores), and tests gain nothing
# from parallel rasterising. For the same reason Mesa keeps no shader cache (its cache thread is
# still being torn down when the leak check stops the world).
set(MOLAROO_TEST_ENV
  "SDL_AUDIODRIVER=dummy"
  "LP_NUM_THREADS=0"
  "MESA_SHADER_CACHE_DISABLE=true"
  "MOLAROO_ASSETS=${PROJECT_BINARY_DIR}/assets"
  "MOLAROO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${PROJECT_SOURCE_DIR}/cmake/ubsan.supp"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")

# Test discovery splits a list-valued ENVIRONMENT property at its first entry, so each test
# executable runs under `cmake -E env` with the whole environment instead.
function(molaroo_test_env target)
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${MOLAROO_TEST_ENV})
endfunction()

function(molaroo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(MOLAROO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# One GoogleTest executable per sub-directory of DIR (and one for the .cpp files directly in DIR),
# except the sub-directories named in EXCLUDE. Adding a test file to a directory needs no CMake edit.
function(molaroo_add_test_dirs prefix dir)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB top_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(groups "")
  if(top_sources)
    list(APPEND groups "${prefix}|${top_sources}")
  endif()
  file(GLOB children LIST_DIRECTORIES true ${dir}/*)
  foreach(child ${children})
    get_filename_component(child_name ${child} NAME)
    if(IS_DIRECTORY ${child} AND NOT child_name IN_LIST ARG_EXCLUDE)
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${child}/*.cpp)
      if(sources)
        get_filename_component(name ${child} NAME)
        set(exe ${prefix}_${name})
        add_executable(${exe} ${sources})
        target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
        target_include_directories(${exe} PRIVATE ${dir})
        molaroo_warnings(${exe})
        molaroo_test_env(${exe})
        gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
          PROPERTIES LABELS ${prefix})
      endif()
    endif()
  endforeach()
  if(top_sources)
    add_executable(${prefix} ${top_sources})
    target_link_libraries(${prefix} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${prefix} PRIVATE ${dir})
    molaroo_warnings(${prefix})
    molaroo_test_env(${prefix})
    gtest_discover_tests(${prefix} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${prefix})
  endif()
endfunction()

# A fuzz target. Under the fuzz preset it is a libFuzzer binary with a short bounded run as a test;
# elsewhere it is linked with a replay main that feeds every corpus file once (a regression test).
function(molaroo_add_fuzzer name)
  # CORPUS takes several folders: every one seeds the fuzzer and is replayed by the dev tests. JSON
  # marks a reader of JSON text: it is also seeded with text nested far deeper than any file of ours.
  cmake_parse_arguments(ARG "JSON" "" "SOURCES;LIBS;CORPUS" ${ARGN})
  if(ARG_JSON)
    set(deep ${PROJECT_BINARY_DIR}/fuzz_corpus_deep_json)
    if(NOT EXISTS ${deep}/objects.json)
      string(REPEAT "[" 200000 arrays)
      string(REPEAT "{\"a\":[" 40000 objects)
      file(WRITE ${deep}/arrays.json "${arrays}")
      file(WRITE ${deep}/objects.json "${objects}")
    endif()
    list(APPEND ARG_CORPUS ${deep})
  endif()
  if(MOLAROO_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    add_dependencies(molaroo_fuzzers ${name})
    add_test(NAME ${name} COMMAND ${name} -max_total_time=10 -rss_limit_mb=1024 -timeout=5 -max_len=262144
      ${CMAKE_CURRENT_BINARY_DIR}/${name}_work ${ARG_CORPUS})
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${name}_work)
    set_tests_properties(${name} PROPERTIES LABELS fuzz ENVIRONMENT "${MOLAROO_TEST_ENV}")
  elseif(MOLAROO_BUILD_TESTS)
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/engine/fuzz/ReplayMain.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    molaroo_warnings(${name})
    add_test(NAME ${name}_replay COMMAND ${name} ${ARG_CORPUS})
    set_tests_properties(${name}_replay PROPERTIES LABELS fuzz_replay ENVIRONMENT "${MOLAROO_TEST_ENV}")
  endif()
endfunction()
