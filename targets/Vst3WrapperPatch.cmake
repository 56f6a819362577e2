# JUCE's VST3 wrapper is built from a copy of the installed module with a patch of our own
# (juce-vst3-wrapper.patch beside this file):
#  - a damaged trailer of JUCE's private data at the end of a state (a wrong size, flipped bits)
#    is skipped, where the installed wrapper reads far outside the state and crashes the host;
#  - without a DISPLAY the plug-in's message thread opens no X connection when it is loaded.
# The installed module stays the dependency: the copy is made from it at configure time, only
# the VST3 wrapper's translation unit is compiled from the copy, and the configure fails when
# the patch no longer applies exactly.

find_program(KESTRELO_PATCH_PROGRAM patch)

if(NOT KESTRELO_PATCH_PROGRAM)
    message(FATAL_ERROR "Kestrelo: the program \"patch\" is needed to build JUCE's VST3 wrapper with its mends")
endif()

set(_wrapperModule "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(_wrapperPatch "${CMAKE_CURRENT_LIST_DIR}/juce-vst3-wrapper.patch")
set(_wrapperCopy "${CMAKE_BINARY_DIR}/juce-patched/juce_audio_plugin_client")
set(_wrapperScratch "${CMAKE_BINARY_DIR}/juce-patched/scratch")
set(_wrapperFiles juce_audio_plugin_client_VST3.cpp VST3 utility)

file(REMOVE_RECURSE "${_wrapperScratch}")

foreach(_item IN LISTS _wrapperFiles)
    file(COPY "${_wrapperModule}/${_item}" DESTINATION "${_wrapperScratch}")
endforeach()

execute_process(
    COMMAND "${KESTRELO_PATCH_PROGRAM}" --batch --forward --fuzz=0 --no-backup-if-mismatch
            -p1 -d "${_wrapperScratch}" -i "${_wrapperPatch}"
    RESULT_VARIABLE _patchResult
    OUTPUT_VARIABLE _patchOutput
    ERROR_VARIABLE _patchOutput)

if(NOT _patchResult EQUAL 0)
    message(FATAL_ERROR "Kestrelo: ${_wrapperPatch} does not apply to the installed JUCE module "
                        "${_wrapperModule}; JUCE has changed and the patch must be made anew.\n${_patchOutput}")
endif()

# The copy holds the translation unit and the files the patch changed; every other file of it
# only includes the installed one, so that a header the module's own headers include as well is
# still read once. Files that did not change keep their time stamps: a new configure rebuilds
# nothing.
file(GLOB_RECURSE _patchedFiles RELATIVE "${_wrapperScratch}" "${_wrapperScratch}/*")

foreach(_file IN LISTS _patchedFiles)
    get_filename_component(_folder "${_wrapperCopy}/${_file}" DIRECTORY)
    file(MAKE_DIRECTORY "${_folder}")
    file(SHA256 "${_wrapperScratch}/${_file}" _patchedHash)
    file(SHA256 "${_wrapperModule}/${_file}" _installedHash)

    if(_file STREQUAL "juce_audio_plugin_client_VST3.cpp" OR NOT _patchedHash STREQUAL _installedHash)
        file(COPY_FILE "${_wrapperScratch}/${_file}" "${_wrapperCopy}/${_file}" ONLY_IF_DIFFERENT)
    else()
        file(CONFIGURE OUTPUT "${_wrapperCopy}/${_file}" CONTENT "#include \"${_wrapperModule}/${_file}\"\n")
    endif()
endforeach()

file(REMOVE_RECURSE "${_wrapperScratch}")

get_target_property(_wrapperSources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(TRANSFORM _wrapperSources REPLACE "^${_wrapperModule}/juce_audio_plugin_client_VST3\\.cpp$"
                                       "${_wrapperCopy}/juce_audio_plugin_client_VST3.cpp")

if(NOT "${_wrapperCopy}/juce_audio_plugin_client_VST3.cpp" IN_LIST _wrapperSources)
    message(FATAL_ERROR "Kestrelo: JUCE's VST3 wrapper target does not list ${_wrapperModule}/juce_audio_plugin_client_VST3.cpp")
endif()

set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES "${_wrapperSources}")
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${_wrapperPatch}" "${_wrapperModule}/VST3/juce_VST3_Wrapper.cpp" "${_wrapperModule}/utility/juce_LinuxMessageThread.h")
