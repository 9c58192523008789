# Every flag that --help lists has an entry in the manual page's OPTIONS:
#   cmake -DPROGRAM=... -DMANPAGE=... -P ManPageFlags.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "--help exited ${code}")
endif()
string(REGEX MATCHALL "\n  (-h,)?--[a-z-]+" flags "${help}")
list(LENGTH flags count)
if(count LESS 5)
  message(FATAL_ERROR "found only ${count} flags in --help:\n${help}")
endif()

# The words of the OPTIONS section's bold lines (".B \-\-demo", ".BI \-\-root " DIR"", ".BR \-h ", " \-\-help").
file(STRINGS ${MANPAGE} lines)
set(section "")
set(entries "")
foreach(line IN LISTS lines)
  if(line MATCHES "^\\.SH (.*)$")
    set(section "${CMAKE_MATCH_1}")
  elseif(section STREQUAL "OPTIONS" AND line MATCHES "^\\.B[IR]? ")
    string(REPLACE "\"" " " line "${line}")
    string(REPLACE "\\-" "-" line "${line}")  # roff writes a hyphen as \-
    separate_arguments(words UNIX_COMMAND "${line}")
    list(APPEND entries ${words})
  endif()
endforeach()

foreach(flag IN LISTS flags)
  string(REGEX REPLACE "^\n  (-h,)?" "" flag "${flag}")
  if(NOT flag IN_LIST entries)
    message(SEND_ERROR "${flag} is in --help but has no entry in the OPTIONS of ${MANPAGE}")
  endif()
endforeach()
