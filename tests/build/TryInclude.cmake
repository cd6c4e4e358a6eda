# cmake -DCXX=... -DINCLUDES=... -DDEFINES=... -DHEADER=... -DEXPECTED=compiles|refused
#       -DWORK=folder -P TryInclude.cmake
# Compiles a file holding only `#include "HEADER"` with the include folders and definitions of
# a library. "refused" passes only when the compiler did not find the header, so a failure
# for any other reason still fails the check.
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/include.cpp "#include \"${HEADER}\"\n")
set(flags -std=c++20 -fPIC -fsyntax-only)
foreach(dir ${INCLUDES})
    list(APPEND flags -I${dir})
endforeach()
foreach(definition ${DEFINES})
    list(APPEND flags -D${definition})
endforeach()
execute_process(COMMAND ${CXX} ${flags} ${WORK}/include.cpp
                RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_VARIABLE output)
if(EXPECTED STREQUAL "compiles")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "\"${HEADER}\" should compile here but did not:\n${errors}")
    endif()
elseif(EXPECTED STREQUAL "refused")
    if(result EQUAL 0)
        message(FATAL_ERROR "\"${HEADER}\" compiled, but this library must not see it")
    endif()
    string(FIND "${errors}" "${HEADER}" named)
    if(named EQUAL -1 OR NOT errors MATCHES "No such file or directory|file not found")
        message(FATAL_ERROR "\"${HEADER}\" failed for another reason than not being found:\n"
                            "${errors}")
    endif()
else()
    message(FATAL_ERROR "EXPECTED must be compiles or refused, not '${EXPECTED}'")
endif()
