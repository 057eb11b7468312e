// The searches beside the page: orbits are found in a worker, so that the page (its keys, reading and bodies)
// never waits for one. The worker runs a second instance of the program's own WebAssembly (running.bytes()),
// of which it calls only the searches (platform/search_web.cpp), by the short names the build wrote beside the
// bytes in tidalscope.js (tidalscopeSearchNames), and answers by messages. The searches need nothing of the
// browser, so each function the module imports is a stand-in. A browser refuses a worker's script from a
// file:// page or from a sandboxed frame's opaque origin, so the worker is made from a Blob of its own code
// (the function searcher, as text) and receives the bytes and names by message: nothing is fetched, offline
// too; the page's policy allows worker-src blob:.
//
// search.ask(questions, hear): questions in order, each { f, p, n } for n orbits of Lp's family at mass fraction
// f, or { f, p, x0 } for the family's orbit through x0; hear(answer, k) for each in turn, answer { count, why,
// size, bytes, lengths, points }: how many orbits were found and why the search stopped there, the orbits'
// bytes (size each) for the program's room, and for a family each orbit's path (lengths[i] points, x and y
// in canvas pixels one after the other in points), or { failed: 'refused' } when the page's policy refuses the
// worker, { failed: 'stopped' } when it stopped. A new ask
// supersedes the one under way: its answers are dropped, and a search under way longer than patience ms ends
// with its worker (a fresh one takes the new questions). search.busy() says whether answers are still due.
'use strict';
const search = (() => {
  const patience = 100; // ms: a shorter search finishes unseen rather than cost a fresh worker

  // The worker's whole code: it runs in a scope of its own and names nothing of the page.
  function searcher() {
    let load = null;
    const ready = new Promise((resolve) => (load = resolve)); // the searches, once the module has come
    const answer = (m, { f, p, n, x0, zoom = 1, cx = 0, cy = 0 }) => {
      const count = n ? m.search_family(f, p, n) : m.search_orbitat(f, p, x0);
      const size = m.search_orbitbytes(), at = m.search_orbits();
      const reply = { count, why: m.search_why(), size, bytes: m.memory.buffer.slice(at, at + count * size) };
      if (n) {
        const lengths = new Int32Array(count), parts = [];
        for (let i = 0; i < count; i++) {
          lengths[i] = m.search_path(f, i, zoom, cx, cy);
          parts.push(new Float64Array(m.memory.buffer, m.search_points(), 2 * lengths[i]).slice());
        }
        const points = new Float64Array(parts.reduce((sum, a) => sum + a.length, 0));
        parts.reduce((k, a) => (points.set(a, k), k + a.length), 0);
        Object.assign(reply, { lengths, points });
      }
      return reply;
    };
    // Each function the module imports, as one that throws: the searches call none of them.
    const standins = (module) => {
      const imports = {};
      for (const { module: from, name } of WebAssembly.Module.imports(module)) {
        imports[from] = imports[from] || {};
        imports[from][name] = () => {
          throw new Error(`the searches called the program's ${from}.${name}`);
        };
      }
      return imports;
    };
    // The module's exports under their own names, once it has run its static constructors.
    const searches = (instance, names) => {
      const m = {};
      for (const name in names) m[name] = instance.exports[names[name]];
      m.memory = Object.values(instance.exports).find((v) => v instanceof WebAssembly.Memory);
      m.__wasm_call_ctors();
      return m;
    };
    onmessage = ({ data }) => {
      if (data.wasm) {
        load(WebAssembly.compile(data.wasm)
          .then((module) => WebAssembly.instantiate(module, standins(module)))
          .then((instance) => searches(instance, data.names)));
        ready.catch(() => postMessage({ failed: 'stopped' }));
        return;
      }
      ready.then((m) => {
        data.questions.forEach((q, k) => {
          const reply = answer(m, q);
          postMessage({ id: data.id, k, last: k === data.questions.length - 1, reply },
            [reply.bytes, ...(reply.points ? [reply.points.buffer, reply.lengths.buffer] : [])]);
        });
      });
    };
  }

  let url = null; // the worker's script as a Blob: made once
  let worker = null;
  let id = 0; // the latest ask
  let hear = null; // and who hears its answers
  let under = null; // the ask the worker is on: { id, since }, or null when it is idle
  let next = null; // an ask waiting for the worker: { id, questions }
  let refused = false; // whether the page's policy refused a worker
  // The refusal reaches the worker only as an error without a reason, and the page as this event.
  document.addEventListener('securitypolicyviolation', (e) => {
    if (e.effectiveDirective === 'worker-src') refused = true;
  });

  function send(ask) {
    under = { id: ask.id, since: performance.now() };
    worker.postMessage({ id: ask.id, questions: ask.questions });
  }

  function fail(why) {
    under = next = null;
    worker = null;
    if (hear) hear({ failed: why }, 0);
    hear = null;
  }

  function start() {
    url = url || URL.createObjectURL(new Blob([`'use strict';(${searcher})();`], { type: 'text/javascript' }));
    worker = new Worker(url);
    worker.onmessage = ({ data }) => {
      if (data.failed) return fail(data.failed);
      if (data.last) under = null;
      if (data.id === id && hear) hear(data.reply, data.k);
      if (data.last && next) send(next), next = null;
    };
    // the policy's event may come after the error
    worker.onerror = () => setTimeout(() => fail(refused ? 'refused' : 'stopped'));
    // questions may reach the worker before the bytes: it holds them until the module is there
    const to = worker;
    running.bytes().then((wasm) => {
      const bytes = wasm.slice();
      to.postMessage({ wasm: bytes.buffer, names: tidalscopeSearchNames }, [bytes.buffer]);
    });
  }

  function ask(questions, heard) {
    id++;
    hear = heard;
    try {
      if (under && performance.now() - under.since > patience) {
        worker.terminate();
        worker = null;
        under = null;
      }
      if (!worker) start();
    } catch {
      return fail('refused'); // some browsers refuse at once
    }
    next = { id, questions };
    if (!under) send(next), next = null;
  }

  return {
    ask,
    // drops the answers still due
    cancel() {
      id++;
      hear = null;
      next = null;
    },
    busy: () => !!hear && (!!under || !!next),
  };
})();
