# The browser build (emscripten). The engine's header-only libraries come from the same Debian
# packages as the desktop build; pugixml, which Debian ships only as a native library, is replaced by
# the small reader in engine/src/platform/web/include. The asset tree is not built here: the asset tools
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
add_library(PkgConfig::PUGIXML INTERFACE IMPORTED)
target_include_directories(PkgConfig::PUGIXML INTERFACE ${PROJECT_SOURCE_DIR}/engine/src/platform/web/include)
# GL ES 2 and EGL headers and libraries are the compiler's own.
add_library(PkgConfig::GLES2 INTERFACE IMPORTED)
add_library(PkgConfig::EGL INTERFACE IMPORTED)

set(MOLAROO_WEB_ASSETS ${PROJECT_SOURCE_DIR}/build/release/assets CACHE PATH
    "The runtime asset tree packed with the page (made by a native build)")
