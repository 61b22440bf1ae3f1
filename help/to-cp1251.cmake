# Converts one help source from UTF-8 to Windows-1251 and makes its charset
# declaration say so. Run as: cmake -DICONV=... -DSOURCE=... -DTARGET=... -P to-cp1251.cmake
foreach(var ICONV SOURCE TARGET)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "to-cp1251.cmake: ${var} is not set")
    endif()
endforeach()

file(READ ${SOURCE} text)
string(REPLACE "charset=utf-8" "charset=windows-1251" text "${text}")
get_filename_component(folder ${TARGET} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(WRITE ${TARGET}.utf8 "${text}")
execute_process(
    COMMAND ${ICONV} -f UTF-8 -t WINDOWS-1251 ${TARGET}.utf8
    OUTPUT_FILE ${TARGET}
    ERROR_VARIABLE problem
    RESULT_VARIABLE status)
file(REMOVE ${TARGET}.utf8)
if(NOT status EQUAL 0)
    file(REMOVE ${TARGET})
    message(FATAL_ERROR "${SOURCE} cannot be written in Windows-1251: ${problem}")
endif()
