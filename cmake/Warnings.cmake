# vaskor_warnings(<target>): the project's warning set for code we own.
function(vaskor_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
  if(VASKOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
option(VASKOR_WERROR "Treat warnings as errors" OFF)
