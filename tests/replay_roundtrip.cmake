# Records every run of a long headless session into a folder (--record), then plays each file
# back headless in a launch of its own: every playback must print the very line its recording
# printed, "replay: <result> at <s> s, state <hash>". The session is played by the autopilot
# (--autoplay) when the game has one, else by the screen tour. Then a file with one flipped byte
# must be refused as damaged, exiting non-zero.
#   cmake -DLEDGEJET=path/to/ledgejet -DWORK=folder [-DSECONDS=300] -P replay_roundtrip.cmake
if(NOT SECONDS)
  set(SECONDS 300)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${LEDGEJET} --help OUTPUT_VARIABLE help)
if(help MATCHES "--autoplay")
  set(driver --autoplay)
else()
  set(driver --tour)
endif()

execute_process(COMMAND ${LEDGEJET} --headless ${driver} --seconds ${SECONDS} --seed 5 --store ${WORK}/progress.db
                        --record ${WORK}/runs
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recorded session exited ${rc}:\n${log}")
endif()
string(REGEX MATCHALL "replay: [^\n]*" recorded "${out}")
file(GLOB files ${WORK}/runs/*.ljr)
list(SORT files)
list(LENGTH recorded runs)
list(LENGTH files kept)
if(runs EQUAL 0 OR NOT runs EQUAL kept)
  message(FATAL_ERROR "${runs} runs printed a line but ${kept} files were kept:\n${out}")
endif()

set(index 0)
foreach(file IN LISTS files)
  list(GET recorded ${index} expected)
  execute_process(COMMAND ${LEDGEJET} --headless --replay ${file} RESULT_VARIABLE rc OUTPUT_VARIABLE played
                  ERROR_VARIABLE log)
  string(REGEX MATCH "replay: [^\n]*" line "${played}")
  if(NOT rc EQUAL 0 OR NOT line STREQUAL expected)
    message(FATAL_ERROR "${file} played back as\n  ${line}\nrecorded as\n  ${expected}\n(exit ${rc})\n${log}")
  endif()
  file(SIZE ${file} bytes)
  message(STATUS "${file}: ${bytes} bytes, ${line}")
  math(EXPR index "${index} + 1")
endforeach()
message(STATUS "${runs} runs recorded with ${driver}, every one played back to its line")

# A flipped byte: refused, saying the file is damaged.
list(GET files 0 first)
file(READ ${first} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR middle "${length} / 2 / 2 * 2")
string(SUBSTRING "${hex}" ${middle} 2 byte)
if(byte STREQUAL "00")
  set(other "01")
else()
  set(other "00")
endif()
string(SUBSTRING "${hex}" 0 ${middle} head)
math(EXPR rest "${middle} + 2")
string(SUBSTRING "${hex}" ${rest} -1 tail)
string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${head}${other}${tail}")
# CMake cannot write bytes from hex; the shell's printf can, where the script runs.
execute_process(COMMAND printf "${escaped}" OUTPUT_FILE ${WORK}/flipped.ljr)
execute_process(COMMAND ${LEDGEJET} --headless --replay ${WORK}/flipped.ljr RESULT_VARIABLE rc ERROR_VARIABLE log)
if(rc EQUAL 0 OR NOT log MATCHES "damaged")
  message(FATAL_ERROR "a replay with a flipped byte was not refused as damaged (exit ${rc}):\n${log}")
endif()
