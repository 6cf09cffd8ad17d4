# Runs the built molaroo binary the way people and tools do, from a working directory far from the
# build: a short headless run must trace its launch and end with exit 0; a bad script line exits 2.
# cmake -DMOLAROO=<exe> -DWORK=<dir> -P SmokeTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/ok.txt "wait 0.5\ndump\n")
execute_process(COMMAND ${MOLAROO} --headless --renderer null --script ok.txt --trace trace.jsonl --data data
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "headless run exited ${rc}: ${err}")
endif()
file(READ ${WORK}/trace.jsonl trace)
foreach(want "\"ev\":\"launch\"" "\"ev\":\"scene\"" "\"ev\":\"state\"" "\"ev\":\"exit\",\"code\":0}")
  string(FIND "${trace}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the trace lacks ${want}:\n${trace}")
  endif()
endforeach()

file(WRITE ${WORK}/bad.txt "wait 1\nwait soon\n")
execute_process(COMMAND ${MOLAROO} --headless --renderer null --script bad.txt --data data
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "script:2: bad duration 'soon'")
  message(FATAL_ERROR "a bad script line gave exit ${rc} and: ${err}")
endif()
