# Run as a test: fails when a translation is behind the sources, that is when
# lupdate would add a text, drop one, or finds a text not yet translated.
#   cmake -DLUPDATE=<lupdate> -DPROJECT_CMAKE=<the lupdate project of the
#         target> -DPROJECT_GENERATOR=<GenerateLUpdateProject.cmake>
#         -DTS_FILES=<.ts;...> -DWORK_DIR=<scratch folder> -P CheckTranslations.cmake
file(MAKE_DIRECTORY ${WORK_DIR})
set(project_json ${WORK_DIR}/project.json)
execute_process(COMMAND ${CMAKE_COMMAND} -DIN_FILE=${PROJECT_CMAKE} -DOUT_FILE=${project_json}
                        -P ${PROJECT_GENERATOR}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot write the lupdate project")
endif()

set(failed FALSE)
foreach(ts ${TS_FILES})
    get_filename_component(name ${ts} NAME)
    set(copy ${WORK_DIR}/${name})
    configure_file(${ts} ${copy} COPYONLY)
    execute_process(COMMAND ${LUPDATE} -project ${project_json} -ts ${copy}
                            -locations none -no-obsolete -silent
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "lupdate failed on ${name}")
    endif()
    file(READ ${ts} before)
    file(READ ${copy} after)
    if(NOT before STREQUAL after)
        message(SEND_ERROR "${name} is behind the sources: texts were added or "
                           "dropped; build the target kestavon_ui_lupdate and translate")
        set(failed TRUE)
    endif()
    string(REGEX MATCHALL "type=\"(unfinished|vanished|obsolete)\"" open "${after}")
    list(LENGTH open count)
    if(count GREATER 0)
        message(SEND_ERROR "${name}: ${count} text(s) not translated, among them:")
        string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\""
               unfinished "${after}")
        foreach(entry ${unfinished})
            string(REGEX REPLACE "<source>([^<]*)</source>.*" "\\1" source "${entry}")
            message("  ${source}")
        endforeach()
        set(failed TRUE)
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "translations are incomplete")
endif()
