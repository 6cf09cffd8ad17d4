# Writes the page's shell with the loading screen's picture inlined, so the page shows it from its
# first frame, before any script or data arrives.
#   cmake -DTEMPLATE=shell.html -DBACKGROUND=loading.png -DTOOTH=tooth.svg -DOUT=shell.gen.html -P MakeShell.cmake
foreach(var TEMPLATE BACKGROUND TOOTH OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeShell.cmake: -D${var}=... is missing")
  endif()
endforeach()
execute_process(COMMAND base64 -w 0 ${BACKGROUND} OUTPUT_VARIABLE data RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "base64 failed on ${BACKGROUND}")
endif()
file(READ ${TOOTH} tooth)
# The SVG's own comment and size go; the page sizes it.
string(REGEX REPLACE "<!--.*-->" "" tooth "${tooth}")
string(REGEX REPLACE "width=\"[0-9]+\" height=\"[0-9]+\" " "" tooth "${tooth}")
string(REGEX REPLACE "\n *" " " tooth "${tooth}")
file(READ ${TEMPLATE} page)
string(REPLACE "@LOADING_BG@" "data:image/png;base64,${data}" page "${page}")
string(REPLACE "@LOADING_TOOTH@" "${tooth}" page "${page}")
file(WRITE ${OUT}.tmp "${page}")
file(RENAME ${OUT}.tmp ${OUT})
