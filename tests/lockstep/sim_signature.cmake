# kolmar-sim over a fixed range of seeds: no divergence, and the signature
# the test expects, so a change of the rules' behaviour shows at once.
#   cmake -DSIM=kolmar-sim -DSEEDS=20000 -DSIGNATURE=0123456789abcdef -P sim_signature.cmake
execute_process(COMMAND ${SIM} --seeds ${SEEDS} --jobs 2 --reports 3
  RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "kolmar-sim --seeds ${SEEDS} ended with ${_status}:\n${_out}${_err}")
endif()
if(NOT _out MATCHES "\nsignature +([0-9a-f]+)\n")
  message(FATAL_ERROR "kolmar-sim printed no signature:\n${_out}${_err}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL SIGNATURE)
  message(FATAL_ERROR "kolmar-sim --seeds ${SEEDS}: signature ${CMAKE_MATCH_1}, expected ${SIGNATURE}. "
    "The duels of these seeds now play differently: if the rules changed on purpose, "
    "write the new signature into tests/lockstep/CMakeLists.txt.")
endif()
message("seeds 1..${SEEDS}: no divergence, signature ${SIGNATURE}")
