# Runs the launcher headless with checked JNI and a script, and checks what
# reached the native side, in order, and that it ended cleanly.
#   -DLAUNCHER=<wrapper> -DCONTENT=<content pack> -DWORK=<scratch folder>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/script.txt" "# a tap, keys, message-box answers, and a trip to the background\n2 tap 100 200\n3 msgbox 1 \"my map\" 3001\n3 msgbox 0\n4 back\n4 menu\n5 pause\n8 resume\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TUMBLEROO_JAVA_OPTS=-Xcheck:jni
          "${LAUNCHER}" --frames 12 --size 2400x1080 --content "${CONTENT}" --writable "${WORK}/writable"
          --script "${WORK}/script.txt" --at "11 quit"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")
message("${all}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "launcher exited with ${rc}")
endif()
set(expected
  "D/main: nativeInit : first.."
  "env:{}"
  "touch began id=0 at (100.0, 200.0)"
  "touch ended id=0 at (100.0, 200.0)"
  "key back"
  "key menu"
  "ran 8 frames")
set(rest "${all}")
foreach(line IN LISTS expected)
  string(FIND "${rest}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing, or out of order: ${line}")
  endif()
  string(LENGTH "${line}" len)
  math(EXPR next "${at} + ${len}")
  string(SUBSTRING "${rest}" ${next} -1 rest)
endforeach()
