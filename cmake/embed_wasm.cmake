# Writes the site's tidalscope.js (OUT): emscripten's runtime (JS) followed by the program's WebAssembly (WASM)
# in base64 as the global tidalscopeWasm, which the page hands to the runtime as its wasmBinary.
execute_process(COMMAND base64 -w0 ${WASM} OUTPUT_VARIABLE code RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "base64 could not read ${WASM}")
endif()
file(READ ${JS} runtime)
file(WRITE ${OUT} "${runtime}\n// The program itself, so that the page starts without fetching a second file.\n")
file(APPEND ${OUT} "var tidalscopeWasm = '${code}';\n")
