# The sheet (.plist) reader: any bytes must give frames or error lines, never a crash or a bad read.
molaroo_add_fuzzer(eng_fuzz_plist
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlistFuzz.cpp
  LIBS eng
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/plist)
