# The header check (-DKELVORA_HEADER_CHECK=ON): every header under src/ is
# parsed on its own, one translation unit per header that includes only that
# header, with the usage requirements of its library and no precompiled or
# forced-included header, so a header that leans on an include it does not
# make fails the build (a build failure, not a CTest test). The target
# kelvora_header_check builds both halves, kelvora_engine_headers and
# kelvora_ui_headers, and the source check below, which does the same for
# every .cpp file (kelvora_source_check alone).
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

# A source file whose first directive includes a header of the list parses
# that header on its own before anything else, with the same compiler and
# options (the source check below): such a header needs no translation unit
# of its own here. Read when CMake runs, which scripts/test.sh does at every
# run.
function(kelvora_headers_first_in out root headers)
  set(first)
  foreach(source ${ARGN})
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    file(STRINGS ${source} directive REGEX "^[ \t]*#" LIMIT_COUNT 1)
    if(NOT directive MATCHES "^#include \"([^\"]+)\"")
      continue()
    endif()
    set(name ${CMAKE_MATCH_1})
    file(RELATIVE_PATH rel ${root} ${source})
    get_filename_component(dir "${rel}" DIRECTORY)
    if(dir AND EXISTS ${root}/${dir}/${name})
      set(name ${dir}/${name})
    endif()
    list(APPEND first ${name})
  endforeach()
  set(left ${headers})
  if(first)
    list(REMOVE_ITEM left ${first})
  endif()
  set(${out} ${left} PARENT_SCOPE)
endfunction()

kelvora_headers_first_in(engine_headers ${KELVORA_ENGINE_TREE} "${KELVORA_ENGINE_HEADERS}" ${KELVORA_ENGINE_SOURCES})
kelvora_headers_first_in(ui_headers ${CMAKE_SOURCE_DIR}/src "${KELVORA_UI_HEADERS}" ${KELVORA_UI_SOURCES})
add_custom_target(kelvora_header_check)
kelvora_header_check(kelvora_engine_headers kelvora_engine ${engine_headers})
kelvora_header_check(kelvora_ui_headers kelvora_ui_usage ${ui_headers})

# The source check, the same for every .cpp of src/ (main.cpp too): the
# libraries compile them in unity batches on a precompiled header, where a
# file that leans on what that header or an earlier file of its batch
# brought in still compiles; here each is parsed on its own, as a build
# without either (KELVORA_UNITY=OFF, another compiler) compiles it. Engine
# files are parsed through the engine's tree, behind its fence. The target
# kelvora_source_check builds both halves.
function(kelvora_source_check target library)
  set(sources ${ARGN})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  add_library(${target} OBJECT ${sources})
  target_link_libraries(${target} PRIVATE ${library})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF
    DISABLE_PRECOMPILE_HEADERS ON
    CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/syntax-only.sh)
  target_compile_options(${target} PRIVATE -g0 -fno-sanitize=all -fsyntax-only)
  add_dependencies(kelvora_source_check ${target})
endfunction()

add_custom_target(kelvora_source_check)
kelvora_source_check(kelvora_engine_sources kelvora_engine ${KELVORA_ENGINE_SOURCES})
kelvora_source_check(kelvora_ui_sources kelvora_ui_usage ${KELVORA_UI_SOURCES})
# The headers their sources parse first are checked there.
add_dependencies(kelvora_header_check kelvora_source_check)
