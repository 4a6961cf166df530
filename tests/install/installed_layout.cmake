# Installs the build into a fresh prefix and starts the installed program there.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} OUTPUT_QUIET
                RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(laid bin/veltrix share/veltrix/Earth.png share/veltrix/languages/French-Français.po
        share/veltrix/templates/WeDo_template.sb2 share/applications/veltrix.desktop
        share/icons/hicolor/128x128/apps/veltrix.png lib/udev/rules.d/70-veltrix.rules)
  if(NOT EXISTS ${PREFIX}/${laid})
    message(FATAL_ERROR "the install lacks ${laid}")
  endif()
endforeach()
execute_process(COMMAND ${TRY_PROGRAM} ${PREFIX}/bin/veltrix RESULT_VARIABLE tried)
file(COPY ${UI_TESTS} DESTINATION ${PREFIX}/bin)
get_filename_component(ui_tests ${UI_TESTS} NAME)
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PREFIX}/bin/${ui_tests}
                        --gtest_filter=UiDataFolder.* RESULT_VARIABLE window_tried OUTPUT_VARIABLE window_said
                ERROR_VARIABLE window_said)
file(REMOVE_RECURSE ${PREFIX})
if(NOT tried EQUAL 0)
  message(FATAL_ERROR "the installed program failed")
endif()
# A filter that matches nothing passes too: the test must have run.
if(NOT window_tried EQUAL 0 OR NOT window_said MATCHES "PASSED  \\] 1 test")
  message(FATAL_ERROR "the main window did not find its data from the installed layout:\n${window_said}")
endif()
