# Runs `ledgejet --headless --seconds 5` on a fresh store and then on a damaged one; both must
# exit 0, and the damaged file must be kept aside.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${LEDGEJET} --help RESULT_VARIABLE rc OUTPUT_VARIABLE help)
if(NOT rc EQUAL 0 OR NOT help MATCHES "--headless")
  message(FATAL_ERROR "--help failed (${rc}): ${help}")
endif()

execute_process(COMMAND ${LEDGEJET} --headless --seconds 5 --store ${WORK}/fresh.db --seed 3
                RESULT_VARIABLE rc ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "headless run on a fresh store exited ${rc}:\n${log}")
endif()

file(WRITE ${WORK}/damaged.db "not a database at all, just the remains of a bad day")
execute_process(COMMAND ${LEDGEJET} --headless --seconds 5 --store ${WORK}/damaged.db
                RESULT_VARIABLE rc ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "headless run on a damaged store exited ${rc}:\n${log}")
endif()
if(NOT EXISTS ${WORK}/damaged.db.damaged OR NOT log MATCHES "kept it as")
  message(FATAL_ERROR "the damaged store was not moved aside with a log line:\n${log}")
endif()

execute_process(COMMAND ${LEDGEJET} --headless --seconds abc RESULT_VARIABLE rc ERROR_VARIABLE log)
if(rc EQUAL 0)
  message(FATAL_ERROR "a bad option was accepted")
endif()
