# The header check (-DKELVORA_HEADER_CHECK=ON): every header under src/ is
# parsed on its own, one translation unit per header that includes only that
# header, with the usage requirements of its library and no precompiled or
# forced-included header, so a header that leans on an include it does not
# make fails the build (a build failure, not a CTest test). The target
# kelvora_header_check builds both halves, kelvora_engine_headers and
# kelvora_ui_headers.
#
# It does not depend on the tests: scripts/test.sh (CI) turns it on in its
# clang tree, where the fuzz harnesses are built too, since clang parses a
# header in about three quarters of gcc's time; any compiler gives the same
# verdict on a missing include, the headers taking the same library headers.
set(KELVORA_HEADER_CHECK_DIR ${CMAKE_BINARY_DIR}/header-check)
function(kelvora_header_check target library)
  set(sources)
  foreach(header ${ARGN})
    string(REGEX REPLACE "[/.]" "_" name "${header}")
    set(file ${KELVORA_HEADER_CHECK_DIR}/${target}/${name}.cpp)
    set(text "#include \"${header}\"\n")
    if(EXISTS ${file})
      file(READ ${file} old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${file} "${text}")
    endif()
    list(APPEND sources ${file})
  endforeach()
  add_library(${target} OBJECT ${sources})
  target_link_libraries(${target} PRIVATE ${library})
  # The headers are only parsed (no code, no moc, no debug information or
  # sanitizer instrumentation); the launcher leaves an empty object behind
  # so that a later build does not parse them again.
  set_target_properties(${target} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF
    DISABLE_PRECOMPILE_HEADERS ON
    CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/syntax-only.sh)
  target_compile_options(${target} PRIVATE -g0 -fno-sanitize=all -fsyntax-only)
  add_dependencies(kelvora_header_check ${target})
endfunction()

add_custom_target(kelvora_header_check)
kelvora_header_check(kelvora_engine_headers kelvora_engine ${KELVORA_ENGINE_HEADERS})
kelvora_header_check(kelvora_ui_headers kelvora_ui_usage ${KELVORA_UI_HEADERS})
