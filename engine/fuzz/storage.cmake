# The saved-settings reader: any bytes must parse into values or be refused, and what it accepts
# must write back and read again to the same values.
molaroo_add_fuzzer(eng_fuzz_settings
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsFuzz.cpp
  JSON LIBS eng
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/settings)
if(TARGET eng_fuzz_settings)
  # The reader's private header lives beside its source.
  target_include_directories(eng_fuzz_settings PRIVATE ${PROJECT_SOURCE_DIR}/engine/src)
endif()
