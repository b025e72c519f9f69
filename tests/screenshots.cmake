# Takes the screenshots a person looks at before calling the game done: the game walks through
# its screens by itself (--tour) and each run saves one moment as a PNG in the build folder.
file(MAKE_DIRECTORY ${OUT})
# name:seconds[:size[:language]]
foreach(shot splash:1 main_menu:5 objective:7.5 run:10.5 failed_continue:15 customization:20 settings:24 stats:28.5
             best_runs:29.2 daily_reward:31.5 main_menu_portrait:5:720x1280 run_portrait:10.5:720x1280
             customization_portrait:20:720x1280 main_menu_german:5:1280x720:German
             settings_spanish_small:24:640x360:Spanish)
  string(REPLACE ":" ";" parts ${shot})
  list(GET parts 0 name)
  list(GET parts 1 at)
  set(extra)
  list(LENGTH parts count)
  if(count GREATER 2)
    list(GET parts 2 size)
    list(APPEND extra --size ${size})
  endif()
  if(count GREATER 3)
    list(GET parts 3 language)
    list(APPEND extra --language ${language})
  endif()
  file(REMOVE ${OUT}/${name}.png ${OUT}/${name}.db ${OUT}/${name}.db-wal ${OUT}/${name}.db-shm)
  execute_process(COMMAND ${LEDGEJET} --tour --seed 7 --screenshot ${OUT}/${name}.png --at ${at}
                          --store ${OUT}/${name}.db ${extra}
                  RESULT_VARIABLE rc ERROR_VARIABLE log)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/${name}.png)
    message(FATAL_ERROR "no screenshot of ${name} (exit ${rc}):\n${log}")
  endif()
  file(SIZE ${OUT}/${name}.png size)
  # A blank or one-colour frame compresses to a few kilobytes; a real one does not.
  if(size LESS 20000)
    message(FATAL_ERROR "the ${name} screenshot looks empty (${size} bytes)")
  endif()
  message(STATUS "${name}: ${OUT}/${name}.png (${size} bytes)")
endforeach()

# The run as a new player meets it (--run-tour): level 1 and level 30 from the start pad (the box
# pointer, the minimap's marks, a tutorial hint), in the air over the landing ring, and the paused
# sign.
foreach(shot run_level1:10.5:1 run_level30:10.5:30 run_air:11.9:1 run_paused:14:1)
  string(REPLACE ":" ";" parts ${shot})
  list(GET parts 0 name)
  list(GET parts 1 at)
  list(GET parts 2 level)
  file(REMOVE ${OUT}/${name}.png ${OUT}/${name}.db ${OUT}/${name}.db-wal ${OUT}/${name}.db-shm)
  execute_process(COMMAND ${LEDGEJET} --run-tour --level ${level} --seed 7 --screenshot ${OUT}/${name}.png
                          --at ${at} --store ${OUT}/${name}.db
                  RESULT_VARIABLE rc ERROR_VARIABLE log)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/${name}.png)
    message(FATAL_ERROR "no screenshot of ${name} (exit ${rc}):\n${log}")
  endif()
  file(SIZE ${OUT}/${name}.png size)
  if(size LESS 20000)
    message(FATAL_ERROR "the ${name} screenshot looks empty (${size} bytes)")
  endif()
  message(STATUS "${name}: ${OUT}/${name}.png (${size} bytes)")
endforeach()
