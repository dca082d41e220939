# What the end-to-end scripts share: the expected bytes of a text stream,
# and the comparison of standard error with its fixture.

# Every line feed byte of a text, whatever it stands for, gains a carriage
# return where text streams write CR LF (CRLF_TEXT).
function(expected_text file out)
  set(text "")
  if(NOT file STREQUAL "")
    file(READ "${file}" text HEX)
  endif()
  if(CRLF_TEXT)
    string(REGEX REPLACE "(..)" "\\1;" bytes "${text}")
    list(TRANSFORM bytes REPLACE "^0a$" "0d0a")
    list(JOIN bytes "" text)
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Appends to `failures` when `stderr_file` is not EXPECTED_STDERR (empty when
# that is not defined); nothing is compared when ERROR_OUTPUT sent standard
# error elsewhere. A macro, to reach the caller's `failures`.
macro(compare_standard_error stderr_file)
  if(NOT DEFINED ERROR_OUTPUT)
    set(expected_file "")
    if(DEFINED EXPECTED_STDERR)
      set(expected_file "${EXPECTED_STDERR}")
    endif()
    expected_text("${expected_file}" expected_stderr)
    file(READ "${stderr_file}" actual_stderr HEX)
    if(NOT actual_stderr STREQUAL expected_stderr)
      string(APPEND failures "standard error:\n  expected ${expected_stderr}\n  got      ${actual_stderr}\n")
    endif()
  endif()
endmacro()
