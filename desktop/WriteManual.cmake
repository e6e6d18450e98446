# cmake -DPLAYER="[emulator;]path/to/tallydoo" -DOUT=tallydoo.6 -P WriteManual.cmake
# The manual page is what `tallydoo --manual` prints; a failed run leaves no page.
execute_process(COMMAND ${PLAYER} --manual OUTPUT_FILE ${OUT}.part RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT}.part)
  message(FATAL_ERROR "tallydoo --manual failed: ${status}")
endif()
file(RENAME ${OUT}.part ${OUT})
