# Compares the Java_ functions libtumbleroo.so exports with the native methods
# the Java sources declare (the JNI headers javac -h wrote), so a renamed
# callback or entry point fails the build.
#   -DLIBRARY=<lib> -DNM=<nm> -DHEADER_DIRS=<dir>|<dir> -DSTAMP=<file>
execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "export check: ${NM} failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[ \t](Java_[A-Za-z0-9_]+|JNI_OnLoad)\n" lines "${symbols}")
set(exported "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" name)
  list(APPEND exported "${name}")
endforeach()
list(REMOVE_DUPLICATES exported)

set(declared "JNI_OnLoad")
string(REPLACE "|" ";" dirs "${HEADER_DIRS}")
foreach(dir IN LISTS dirs)
  file(GLOB headers "${dir}/*.h")
  foreach(header IN LISTS headers)
    file(STRINGS "${header}" decls REGEX "JNICALL Java_")
    foreach(decl IN LISTS decls)
      string(REGEX MATCH "Java_[A-Za-z0-9_]+" name "${decl}")
      list(APPEND declared "${name}")
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES declared)

set(missing ${declared})
list(REMOVE_ITEM missing ${exported})
set(extra ${exported})
list(REMOVE_ITEM extra ${declared})
if(missing OR extra)
  string(REPLACE ";" "\n  " missing_text "${missing}")
  string(REPLACE ";" "\n  " extra_text "${extra}")
  message(FATAL_ERROR "export check failed for ${LIBRARY}\n"
    "declared in Java but not exported:\n  ${missing_text}\n"
    "exported but declared nowhere in Java:\n  ${extra_text}")
endif()
list(LENGTH exported count)
file(WRITE "${STAMP}" "${count} exports match\n")
