# The phone library's surface, read from its ELF file (cmake -P, any CPU's library):
# - the functions it exports are exactly JNI_OnLoad, JNI_OnUnload and one for each
#   `native` method the Java host declares (host/java/src), named as the JVM looks
#   them up; a missing one is a crash on the phone the first time the host calls it,
#   an extra one is engine code other libraries of the app could bind to;
# - it needs no SDL (the host owns the window and the sound).
#   cmake -DLIBRARY=libtallydoo.so -DREADELF=readelf -DHOST_SOURCES=host/java/src -P check_exports.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var LIBRARY READELF HOST_SOURCES)
  if(NOT ${var})
    message(FATAL_ERROR "check_exports: ${var} is not set")
  endif()
endforeach()

# The JVM's name for a native method: Java_, the class's full name with dots as
# underscores, then the method; an underscore inside a name is written _1.
function(jni_name out package class method)
  set(parts "")
  string(REPLACE "." ";" package_parts "${package}")
  foreach(part ${package_parts} ${class} ${method})
    string(REPLACE "_" "_1" part "${part}")
    list(APPEND parts "${part}")
  endforeach()
  list(JOIN parts "_" joined)
  set(${out} "Java_${joined}" PARENT_SCOPE)
endfunction()

set(expected JNI_OnLoad JNI_OnUnload)
file(GLOB_RECURSE java_files ${HOST_SOURCES}/*.java)
foreach(file ${java_files})
  file(STRINGS ${file} package_line REGEX "^package [A-Za-z0-9_.]+")
  string(REGEX REPLACE "^package ([A-Za-z0-9_.]+).*" "\\1" package "${package_line}")
  get_filename_component(class ${file} NAME_WE)
  file(STRINGS ${file} natives REGEX "^[ \t]*((public|private|protected|static|final|synchronized)[ \t]+)*native[ \t].*\\(")
  foreach(line ${natives})
    string(REGEX REPLACE ".*[ \t]([A-Za-z0-9_$]+)[ \t]*\\(.*" "\\1" method "${line}")
    jni_name(name "${package}" "${class}" "${method}")
    list(APPEND expected ${name})
  endforeach()
endforeach()
list(SORT expected)

execute_process(COMMAND ${READELF} --dyn-syms --wide ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "check_exports: ${READELF} cannot read ${LIBRARY}")
endif()
# Num: Value Size Type Bind Vis Ndx Name; defined, visible functions only (the C++
# library's headers make some typeinfo objects visible, which no host calls).
string(REPLACE "\n" ";" lines "${symbols}")
set(exported "")
foreach(line ${lines})
  if(line MATCHES "^ *[0-9]+: +[0-9a-f]+ +[0-9]+ +FUNC +(GLOBAL|WEAK) +(DEFAULT|PROTECTED) +([0-9]+) +([^ @]+)")
    list(APPEND exported ${CMAKE_MATCH_4})
  endif()
endforeach()
list(SORT exported)

set(missing ${expected})
list(REMOVE_ITEM missing ${exported})
set(extra ${exported})
list(REMOVE_ITEM extra ${expected})
list(LENGTH expected expected_count)
list(LENGTH exported exported_count)
set(problems "")
if(missing)
  list(JOIN missing "\n  " text)
  string(APPEND problems "entry points the host calls that the library lacks:\n  ${text}\n")
endif()
if(extra)
  list(JOIN extra "\n  " text)
  string(APPEND problems "functions exported that no host calls:\n  ${text}\n")
endif()

execute_process(COMMAND ${READELF} --dynamic --wide ${LIBRARY} OUTPUT_VARIABLE dynamic)
string(REGEX MATCHALL "\\(NEEDED\\)[^[]*\\[[^]]+\\]" needed "${dynamic}")
foreach(entry ${needed})
  if(entry MATCHES "\\[(libSDL[^]]*)\\]")
    string(APPEND problems "the library needs ${CMAKE_MATCH_1}: the host owns the window and the sound\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "${LIBRARY}:\n${problems}")
endif()
message(STATUS "${LIBRARY}: the ${expected_count} entry points the host calls and nothing else; no SDL")
