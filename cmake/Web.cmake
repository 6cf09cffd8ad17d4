# The browser build (emscripten). The engine's header-only libraries come from the same Debian
# packages as the desktop build; pugixml, which Debian ships only as a native library, is compiled
# from Debian's source package (scripts/deps.sh web unpacks it). The asset tree is not built here: the asset tools
# are native programs, so the tree a native build made (MOLAROO_WEB_ASSETS) is packed with the page.

# The system include folder cannot be searched as a whole (its C library headers are not the browser
# build's), so each library's own folder is linked into the build tree and searched alone.
set(MOLAROO_WEB_INCLUDE ${PROJECT_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${MOLAROO_WEB_INCLUDE})
foreach(dir rapidjson stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} not found: install the Debian packages (scripts/deps.sh)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${MOLAROO_WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()

add_library(PkgConfig::RAPIDJSON INTERFACE IMPORTED)
target_include_directories(PkgConfig::RAPIDJSON INTERFACE ${MOLAROO_WEB_INCLUDE})
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB INTERFACE ${MOLAROO_WEB_INCLUDE}/stb)
file(GLOB pugixml_sources ${PROJECT_SOURCE_DIR}/build/web-deps/pugixml-*/src/pugixml.cpp)
list(SORT pugixml_sources)
list(POP_BACK pugixml_sources pugixml_default)
set(MOLAROO_PUGIXML_SOURCE "${pugixml_default}" CACHE FILEPATH "pugixml.cpp of Debian's pugixml source package")
if(NOT EXISTS "${MOLAROO_PUGIXML_SOURCE}")
  message(FATAL_ERROR "pugixml's source not found: run scripts/deps.sh web (or set MOLAROO_PUGIXML_SOURCE)")
endif()
get_filename_component(pugixml_dir ${MOLAROO_PUGIXML_SOURCE} DIRECTORY)
add_library(molaroo_pugixml STATIC ${MOLAROO_PUGIXML_SOURCE})
target_include_directories(molaroo_pugixml SYSTEM PUBLIC ${pugixml_dir})
add_library(PkgConfig::PUGIXML INTERFACE IMPORTED)
target_link_libraries(PkgConfig::PUGIXML INTERFACE molaroo_pugixml)
# GL ES 2 and EGL headers and libraries are the compiler's own.
add_library(PkgConfig::GLES2 INTERFACE IMPORTED)
add_library(PkgConfig::EGL INTERFACE IMPORTED)

set(MOLAROO_WEB_ASSETS ${PROJECT_SOURCE_DIR}/build/release/assets CACHE PATH
    "The runtime asset tree packed with the page (made by a native build)")
