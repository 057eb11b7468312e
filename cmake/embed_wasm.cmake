# Writes the site's tidalscope.js (OUT): emscripten's runtime (JS) followed by the WebAssembly (WASM),
# gzip-compressed and in base64, as the global tidalscopeWasm; the page unpacks it and hands the bytes to the
# runtime as its wasmBinary and to the searches' worker (web/program.js says why it is packed so). The runtime
# shortens the module's export names; the worker, which instantiates the module without it, finds the searches
# (search_NAME) and the static constructors by the names the runtime reads, given here as the global
# tidalscopeSearchNames.
# -n: no name or time in the header, so the same module gives the same script
execute_process(COMMAND gzip -9cn ${WASM} COMMAND base64 -w0 OUTPUT_VARIABLE code RESULTS_VARIABLE failed)
if(NOT failed STREQUAL "0;0")
  message(FATAL_ERROR "gzip and base64 could not pack ${WASM}")
endif()
file(READ ${JS} runtime)
# the runtime reads each export as Module["_NAME"]=Module["asm"]["SHORT"]
set(wanted "search_[a-z]+|__wasm_call_ctors")
string(REGEX MATCHALL "Module\\[\"_(${wanted})\"\\]=Module\\[\"asm\"\\]\\[\"[A-Za-z0-9_$]+\"\\]" found "${runtime}")
set(names)
foreach(pair ${found})
  string(REGEX REPLACE "^Module\\[\"_([^\"]+)\"\\]=Module\\[\"asm\"\\]\\[\"([^\"]+)\"\\]$" "\\1: '\\2'" name "${pair}")
  list(APPEND names "${name}")
endforeach()
if(NOT names MATCHES "__wasm_call_ctors" OR NOT names MATCHES "search_")
  message(FATAL_ERROR "no names of the searches' exports in ${JS}")
endif()
list(JOIN names ", " names)
file(WRITE ${OUT} "${runtime}\n// The WebAssembly itself, gzip-compressed, so that the page starts without fetching a second file.\n")
file(APPEND ${OUT} "var tidalscopeWasm = '${code}';\n")
file(APPEND ${OUT} "// The short names of the exports the searches' worker calls.\n")
file(APPEND ${OUT} "var tidalscopeSearchNames = { ${names} };\n")
