// The web build's WebAssembly run in Node without a page: the program started, set to a view, then a number
// of frames drawn, with every call out to the page doing nothing. wasm_instructions.sh counts the machine
// instructions of such runs, a figure that holds still on a shared machine where times wander.
// node bench/wasm_frames.mjs WASM VIEW FRAMES (WASM: build-web/wasm/tidalscope.wasm, beside its tidalscope.js)
import { readFileSync } from 'node:fs';

const [wasmPath, view, frames] = [process.argv[2], Number(process.argv[3]), Number(process.argv[4])];
const glue = readFileSync(wasmPath.replace(/\.wasm$/, '.js'), 'utf8');
const module = new WebAssembly.Module(readFileSync(wasmPath));

// The runtime's names for the program's exports and its imports, read from the glue beside it.
const exported = (n) => glue.match(new RegExp(`Module\\["${n}"\\]=Module\\["asm"\\]\\["(\\w+)"\\]`))[1];
const imported = Object.fromEntries(
  [...glue.match(/var asmLibraryArg=\{([^}]*)\}/)[1].matchAll(/"(\w+)":(\w+)/g)].map(([, s, l]) => [l, s]));

let memory;
const bytes = () => new DataView(memory.buffer);
// What the program needs answered for real: its printing, the end of main, exit and large copies.
const runtime = {
  _fd_write(fd, iov, count, written) {
    let n = 0;
    for (let k = 0; k < count; k++) n += bytes().getUint32(iov + 8 * k + 4, true);
    bytes().setUint32(written, n, true);
    return 0;
  },
  _emscripten_unwind_to_js_event_loop() { throw new Error('unwind'); },
  _exit() { throw new Error('exit'); },
  _emscripten_memcpy_big(to, from, n) { new Uint8Array(memory.buffer).copyWithin(to, from, from + n); },
};

const imports = {};
for (const { module: m, name } of WebAssembly.Module.imports(module)) (imports[m] ??= {})[name] = () => 0;
for (const [name, f] of Object.entries(runtime)) if (imported[name]) imports.a[imported[name]] = f;
const { exports } = new WebAssembly.Instance(module, imports);
memory = Object.values(exports).find((x) => x instanceof WebAssembly.Memory);

exports[exported('___wasm_call_ctors')]();
try {
  exports[exported('_main')](0, 0); // ends by handing the program to the page's events
} catch (e) {
  if (e.message !== 'unwind') throw e;
}
exports[exported('_page_setview')](view);
const frame = exports[exported('_tidalscope_frame')];
for (let k = 0; k < frames; k++) frame();
