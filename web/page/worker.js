// The judge off the page's thread. This file is put after kolmar.js (the
// duel core as WebAssembly) inside one function, which the page starts as a
// worker from a blob: that works from file:// as well as from a host.
'use strict';

let module = null;
let log = { ptr: 0, size: 0 };   // the log's bytes in the core's memory, kept for the duels' steps
let requester = 0;

function cString(s) {
  const size = module.lengthBytesUTF8(s) + 1;
  const p = module._malloc(size);
  module.stringToUTF8(s, p, size);
  return p;
}
function answer(p) { return JSON.parse(module.UTF8ToString(p)); }

function keep(bytes, name) {
  if (log.ptr) module._free(log.ptr);
  if (requester) module._free(requester);
  log = { ptr: module._malloc(Math.max(bytes.length, 1)), size: bytes.length };
  module.HEAPU8.set(bytes, log.ptr);
  requester = cString(name);
}

async function judge(msg) {
  let label = '';
  let bytes;
  if (msg.file) {
    const namePtr = cString(msg.file.name);
    label = module.UTF8ToString(module._kolmar_file_label(namePtr, msg.file.size));
    module._free(namePtr);
    if (msg.file.size > module._kolmar_max_bytes()) {
      postMessage({ type: 'result', id: msg.id, file: label, ms: 0, json: answer(module._kolmar_too_large(msg.file.size)) });
      return;
    }
    postMessage({ type: 'progress', id: msg.id, file: label, label: module.UTF8ToString(module._kolmar_progress_label(-1, 0, 0)) });
    bytes = new Uint8Array(await msg.file.arrayBuffer());
  } else {
    bytes = new TextEncoder().encode(msg.text);
  }
  keep(bytes, msg.requester || '');
  current = msg.id;
  const start = performance.now();
  const json = answer(module._kolmar_judge(log.ptr, log.size, requester));
  postMessage({ type: 'result', id: msg.id, file: label, ms: performance.now() - start, json });
}

function duel(msg) {
  const s = msg.start;
  const speaker = cString(s.speaker);
  const d = answer(module._kolmar_judge_duel(log.ptr, log.size, requester, s.offset, s.line, speaker, s.block || 0, msg.index));
  module._free(speaker);
  postMessage({ type: 'duel', id: msg.id, index: msg.index, duel: d });
}

let current = 0;
const ready = KolmarModule({
  onJudgeProgress(done, total, duels) {
    postMessage({ type: 'progress', id: current, done, total,
      label: module.UTF8ToString(module._kolmar_progress_label(done, total, duels)) });
  },
}).then((m) => {
  module = m;
  postMessage({ type: 'ready' });
}, (e) => postMessage({ type: 'failed', reason: String(e) }));

self.onmessage = async (e) => {
  await ready;
  if (!module) return;
  if (e.data.type === 'judge') await judge(e.data);
  if (e.data.type === 'duel') duel(e.data);
};
