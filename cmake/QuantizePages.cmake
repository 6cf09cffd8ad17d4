# Rewrites the pages of one packed sheet (BASE.png, BASE-1.png, ...) as 8-bit palette PNGs with
# pngquant where the palette holds the picture within QUALITY (pngquant's min-max, 0-100); a page
# the palette cannot hold that well, or that would not get smaller, is left as the packer wrote it.
#   cmake -DPNGQUANT=FILE -DPAGE_PALETTE=FILE -DBASE=DIR/NAME -DQUALITY=80-95 -P QuantizePages.cmake
# Palette PNGs decode to the same 8-bit RGBA as before, so loaders and pixel formats are unchanged.
# Pages with alpha are premultiplied, while pngquant assumes straight alpha (it may give a fully
# transparent entry any colour, which premultiplied blending would add to the screen): they are
# quantized straight and their palette premultiplied afterwards (page_palette).
foreach(var PNGQUANT PAGE_PALETTE BASE QUALITY)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "QuantizePages.cmake: -D${var}=... is missing")
  endif()
endforeach()

get_filename_component(dir ${BASE} DIRECTORY)
get_filename_component(name ${BASE} NAME)
file(GLOB candidates LIST_DIRECTORIES false ${dir}/${name}.png ${dir}/${name}-*.png)
foreach(page ${candidates})
  get_filename_component(page_name ${page} NAME)
  if(NOT page_name MATCHES "^${name}(-[0-9]+)?\\.png$")
    continue()
  endif()
  # Pages with alpha hold flat cartoon art: no error diffusion, so flat areas stay flat and outlines
  # clean. Opaque pages (PNG colour type 2) are the full-screen backgrounds, whose soft gradients a
  # palette turns into bands: they are dithered everywhere (speed 8 leaves out pngquant's edge-only
  # dither map).
  file(READ ${page} colour_type OFFSET 25 LIMIT 1 HEX)
  set(source ${page})
  if(colour_type STREQUAL "02")
    set(style --speed=8)
  else()
    set(style --speed=3 --nofs)
    set(source ${page}.straight)
    execute_process(COMMAND ${PAGE_PALETTE} --straight ${page} ${source} RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "page_palette failed on ${page}: ${err}")
    endif()
  endif()
  execute_process(
    COMMAND ${PNGQUANT} --quality=${QUALITY} ${style} --strip --force --output ${page}.q ${source}
    RESULT_VARIABLE rc
    ERROR_VARIABLE err)
  if(NOT source STREQUAL page)
    file(REMOVE ${source})
    if(rc EQUAL 0)
      execute_process(COMMAND ${PAGE_PALETTE} --premultiply-palette ${page}.q ${page}.q RESULT_VARIABLE prc ERROR_VARIABLE err)
      if(NOT prc EQUAL 0)
        file(REMOVE ${page}.q)
        message(FATAL_ERROR "page_palette failed on ${page}.q: ${err}")
      endif()
    endif()
  endif()
  # A palette page that saves less than a third of the packer's bytes is not worth its loss (pages
  # already dithered to fine grain barely shrink, and a palette coarsens the grain).
  if(rc EQUAL 0 AND EXISTS ${page}.q)
    file(SIZE ${page} packed_size)
    file(SIZE ${page}.q palette_size)
    math(EXPR palette_x3 "${palette_size} * 3")
    math(EXPR packed_x2 "${packed_size} * 2")
    if(palette_x3 GREATER packed_x2)
      set(rc 98)
    endif()
  endif()
  if(rc EQUAL 0 AND EXISTS ${page}.q)
    file(RENAME ${page}.q ${page})
  elseif(rc EQUAL 98 OR rc EQUAL 99)
    # 98: not small enough; 99: below the quality floor. Either way the packer's page stays.
    file(REMOVE ${page}.q)
    message(STATUS "${page_name}: kept as packed (pngquant ${rc})")
  else()
    file(REMOVE ${page}.q)
    message(FATAL_ERROR "pngquant failed on ${page} (${rc}): ${err}")
  endif()
endforeach()
