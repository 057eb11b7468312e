# The web edition: the program compiled to WebAssembly over the software canvas and the browser's GLUT, and
# the page around it. Everything the site needs ends up in site/ of the build folder, for any file server,
# any path, a file on disk or a sandboxed frame.
set(site ${PROJECT_BINARY_DIR}/site)

# emscripten's runtime and the .wasm go to wasm/; the site gets them joined into one tidalscope.js below (a
# .wasm that older builds left in the site would only be copied along with it).
file(REMOVE ${site}/tidalscope.wasm)
# The searches (platform/search_web.cpp) are exported from the same module, for the page's worker, which
# instantiates these same bytes a second time (see web/search.js).
add_executable(tidalscope-web app/main.cpp platform/glut_window.cpp platform/glut_web.cpp platform/page_web.cpp
  platform/search_web.cpp)
target_link_libraries(tidalscope-web PRIVATE shell glcanvas)
set_target_properties(tidalscope-web PROPERTIES
  OUTPUT_NAME tidalscope SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/wasm)
# A factory rather than a global instance, so the page can start the program afresh after it quit; exit()
# really ends it (atexit handlers run, the page hears of it). No file system: the program only prints. The
# runtime's smallest allocator, as the program itself allocates nothing.
target_link_options(tidalscope-web PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createTidalscope -sEXIT_RUNTIME=1 -sENVIRONMENT=web -sFILESYSTEM=0 -sMALLOC=emmalloc
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,HEAPU8)

# Speed where the machine is slow. The whole program is optimised as one (link-time), so the canvas's GL
# calls fold into the loops that make them; doubles convert to ints without range guards, and the clear
# copies its rows inside WebAssembly instead of calling out to JavaScript for each. Every browser that runs
# WebAssembly today has these instructions. The arithmetic stays the same: no fast-math.
set(webspeed -flto -mnontrapping-fptoint -mbulk-memory)
foreach(lib plotstate model raster plot shell glcanvas tidalscope-web)
  target_compile_options(${lib} PRIVATE ${webspeed})
endforeach()
target_link_options(tidalscope-web PRIVATE ${webspeed})

# The WebAssembly travels inside tidalscope.js and reaches the runtime as bytes, so nothing is fetched: no
# request that file://, an opaque origin or a host's connect-src could refuse. The page's worker gets the same
# bytes, and from the same script the names the runtime gave the searches' exports.
add_custom_command(OUTPUT ${site}/tidalscope.js
  COMMAND ${CMAKE_COMMAND} -DJS=${PROJECT_BINARY_DIR}/wasm/tidalscope.js
          -DWASM=${PROJECT_BINARY_DIR}/wasm/tidalscope.wasm -DOUT=${site}/tidalscope.js
          -P ${PROJECT_SOURCE_DIR}/cmake/embed_wasm.cmake
  DEPENDS tidalscope-web ${PROJECT_SOURCE_DIR}/cmake/embed_wasm.cmake
  VERBATIM)

set(pages index.html tidalscope.css program.js quote.js page.js fit.js keys.js panel.js read.css readout.js
  fraction.js zoom.js link.js save.js legend.js layers.js body.js exact.js orbits.js search.js region.js)
set(copied)
foreach(name ${pages})
  add_custom_command(OUTPUT ${site}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/${name} ${site}/${name}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${name}
    VERBATIM)
  list(APPEND copied ${site}/${name})
endforeach()
# the program's own icon is the page's favicon
add_custom_command(OUTPUT ${site}/tidalscope.svg
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/packaging/tidalscope.svg ${site}/tidalscope.svg
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/tidalscope.svg
  VERBATIM)

# The service worker keeps exactly these files; its cache is named after their hash (see cmake/sw.cmake).
set(cached ${pages} tidalscope.svg tidalscope.js)
list(JOIN cached , cachedlist)
list(TRANSFORM cached PREPEND ${site}/ OUTPUT_VARIABLE cachedfiles)
add_custom_command(OUTPUT ${site}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DFILES=${cachedlist} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js
          -P ${PROJECT_SOURCE_DIR}/cmake/sw.cmake
  DEPENDS ${cachedfiles} ${PROJECT_SOURCE_DIR}/web/sw.js ${PROJECT_SOURCE_DIR}/cmake/sw.cmake
  VERBATIM)
add_custom_target(site ALL DEPENDS ${cachedfiles} ${site}/sw.js)
