# The program reads nothing from its command line, not even Qt's own options: started with
# "-platform offscreen" while the environment names a platform that does not exist, it must fail
# on that platform at once. Had Qt taken the option, the program would run unseen until the
# time-out.
#   QT_QPA_PLATFORM=wc-no-such-platform cmake -DPROGRAM=.../wCartovia -P CommandLineTest.cmake
execute_process(COMMAND "${PROGRAM}" -platform offscreen
    TIMEOUT 30 RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result MATCHES "timeout")
    message(FATAL_ERROR "the program took -platform from its command line and ran on offscreen")
endif()
if(result EQUAL 0 OR NOT output MATCHES "$ENV{QT_QPA_PLATFORM}")
    message(FATAL_ERROR "expected a failure naming the platform $ENV{QT_QPA_PLATFORM}; "
                        "ended with ${result}:\n${output}")
endif()
