# Runs PROGRAM --demo --headless --script SCRIPT and fails unless it exits with EXPECTED.
execute_process(COMMAND ${PROGRAM} --demo --headless --script ${SCRIPT} RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL EXPECTED)
  message(FATAL_ERROR "exit status ${code}, expected ${EXPECTED}: ${err}")
endif()
