# Writes a script of the site (OUT): JS (emscripten's runtime, or the page's own script for a module) followed by
# the WebAssembly (WASM) in base64 as the global NAME (tidalscopeWasm unless named), which the page hands on as
# bytes: to the runtime as its wasmBinary, or to a worker.
if(NOT NAME)
  set(NAME tidalscopeWasm)
endif()
execute_process(COMMAND base64 -w0 ${WASM} OUTPUT_VARIABLE code RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "base64 could not read ${WASM}")
endif()
file(READ ${JS} runtime)
file(WRITE ${OUT} "${runtime}\n// The WebAssembly itself, so that the page starts without fetching a second file.\n")
file(APPEND ${OUT} "var ${NAME} = '${code}';\n")
