# A worker's script for the page: a WebAssembly core (CORE, as emscripten
# wrote it) and the worker's own code inside one function NAME, which the
# page starts as a worker from a blob (a worker from a file is refused under
# file://). NAME is kolmarJudgeWorker (judge.js) unless given.
#   cmake -DCORE=kolmar.js -DWORKER=worker.js -DOUT=judge.js [-DNAME=...] -P wrap_worker.cmake
if(NOT NAME)
  set(NAME kolmarJudgeWorker)
endif()
file(READ ${CORE} _core)
file(READ ${WORKER} _worker)
get_filename_component(_out ${OUT} NAME)
file(WRITE ${OUT}.tmp "// Made by the build: the worker of ${_out}, started by the page.\nfunction ${NAME}() {\n${_core}\n${_worker}\n}\n")
file(RENAME ${OUT}.tmp ${OUT})
