# The web edition: the program compiled to WebAssembly over the software canvas and the browser's GLUT, and
# the page around it. Everything the site needs ends up in site/ of the build folder, for any file server.
set(site ${PROJECT_BINARY_DIR}/site)

add_executable(tidalscope-web app/main.cpp platform/glut_window.cpp platform/glut_web.cpp platform/page_web.cpp)
target_link_libraries(tidalscope-web PRIVATE shell glcanvas)
set_target_properties(tidalscope-web PROPERTIES
  OUTPUT_NAME tidalscope SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${site})
# A factory rather than a global instance, so the page can start the program afresh after it quit; exit()
# really ends it (atexit handlers run, the page hears of it). No file system: the program only prints.
target_link_options(tidalscope-web PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createTidalscope -sEXIT_RUNTIME=1 -sENVIRONMENT=web -sFILESYSTEM=0
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString)

set(pages index.html tidalscope.css page.js)
set(copied)
foreach(name ${pages})
  add_custom_command(OUTPUT ${site}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/${name} ${site}/${name}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${name}
    VERBATIM)
  list(APPEND copied ${site}/${name})
endforeach()
add_custom_target(site ALL DEPENDS ${copied} tidalscope-web)
