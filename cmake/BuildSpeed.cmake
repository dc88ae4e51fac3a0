# How the tree is compiled, decided in one place once every target exists
# (yrel_tune_targets() at the end of the top CMakeLists.txt):
# - test programs and test doubles are compiled at -O1 with line tables only
#   (-g1); the system's own code and the benchmarks keep the build type's flags;
# - every library and test program reuses one precompiled header of its kind
#   (standard headers; with the test framework for the tests), since parsing
#   them again is most of a test file's compile;
# - libraries and test programs are compiled in unity batches, but for the
#   files listed in cmake/UnityExclusions.cmake;
# - debug information is compressed, and mold links where it is installed.

# The fuzz build (clang) compiles without either, so that every file of the
# libraries it builds is still seen to compile on its own.
if(YREL_FUZZ)
  set(batching OFF)
else()
  set(batching ON)
endif()
option(YREL_PCH "Reuse precompiled standard and test-framework headers" ${batching})
option(YREL_UNITY "Compile libraries and test programs in unity batches" ${batching})
set(YREL_UNITY_BATCH 6 CACHE STRING "Sources per unity batch")

# The sanitized and fuzz builds compile everything at -O1 with line tables:
# their reports keep their files and lines, at about half the compile time.
if(YREL_SANITIZE OR YREL_FUZZ)
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
endif()

# Debug information stays compressed in objects, libraries and programs: a
# build tree takes a fraction of the disk, and the tools read it as it is.
string(APPEND CMAKE_C_FLAGS " -gz")
string(APPEND CMAKE_CXX_FLAGS " -gz")
foreach(kind EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " -Wl,--compress-debug-sections=zlib")
endforeach()

find_program(YREL_MOLD mold)
if(YREL_MOLD)
  foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " -fuse-ld=mold")
  endforeach()
  # Programs get page-aligned segments: otherwise a thread-local block at the
  # very end of the code segment can start the read-only-after-relocation
  # range on a page that nothing maps, and the loader refuses the program.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -Wl,-z,separate-loadable-segments")
endif()

# Every build-system target defined under <dir>.
function(_yrel_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _yrel_targets_under(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# TRUE in <out> when <target> links the test framework, directly or through
# the libraries it links.
function(_yrel_links_test_framework target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t MATCHES "^GTest::")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${t} LINK_LIBRARIES)
    endif()
    get_target_property(ilinks ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l ${links} ${ilinks})
      if(NOT l MATCHES "^\\$<" AND NOT l MATCHES "-NOTFOUND$")
        list(APPEND queue ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# The targets whose precompiled headers the others reuse: position-independent
# code for libraries, a position-independent executable for test programs
# (GCC refuses a header built for the other kind).
function(_yrel_pch_hosts)
  set(std ${PROJECT_SOURCE_DIR}/cmake/pch/StandardHeaders.h)
  set(tests ${PROJECT_SOURCE_DIR}/cmake/pch/TestHeaders.h)
  set(host ${PROJECT_SOURCE_DIR}/cmake/pch/PchHost.cpp)
  add_library(yrel_pch_code OBJECT ${host})
  target_precompile_headers(yrel_pch_code PRIVATE ${std})
  add_library(yrel_pch_doubles OBJECT ${host})
  target_precompile_headers(yrel_pch_doubles PRIVATE ${tests})
  add_executable(yrel_pch_tests ${PROJECT_SOURCE_DIR}/cmake/pch/PchHostMain.cpp)
  target_precompile_headers(yrel_pch_tests PRIVATE ${tests})
  # The hosts take yrel_options' flags without linking it: it links the module
  # anchor, which reuses the code header itself.
  foreach(host yrel_pch_code yrel_pch_doubles yrel_pch_tests)
    target_compile_options(${host} PRIVATE $<TARGET_PROPERTY:yrel_options,INTERFACE_COMPILE_OPTIONS>)
    target_compile_definitions(${host} PRIVATE $<TARGET_PROPERTY:yrel_options,INTERFACE_COMPILE_DEFINITIONS>)
    target_include_directories(${host} PRIVATE $<TARGET_PROPERTY:yrel_options,INTERFACE_INCLUDE_DIRECTORIES>)
    target_link_options(${host} PRIVATE $<TARGET_PROPERTY:yrel_options,INTERFACE_LINK_OPTIONS>)
  endforeach()
  target_link_libraries(yrel_pch_doubles PRIVATE GTest::gmock)
  target_link_libraries(yrel_pch_tests PRIVATE GTest::gmock Threads::Threads)
  set_target_properties(yrel_pch_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
  _yrel_lower_optimisation(yrel_pch_doubles)
  _yrel_lower_optimisation(yrel_pch_tests)
endfunction()

function(_yrel_lower_optimisation target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
endfunction()

function(yrel_tune_targets)
  include(${PROJECT_SOURCE_DIR}/cmake/UnityExclusions.cmake)
  list(TRANSFORM YREL_UNITY_EXCLUDED PREPEND ${PROJECT_SOURCE_DIR}/)
  if(YREL_PCH)
    _yrel_pch_hosts()
  endif()
  _yrel_targets_under(${PROJECT_SOURCE_DIR} targets)
  foreach(t ${targets})
    if(t MATCHES "^yrel_pch_")
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(own_options ${t} COMPILE_OPTIONS)
    set(kind "")
    if(type STREQUAL "EXECUTABLE" AND t MATCHES "_tests$")
      set(kind tests)
    elseif(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$")
      if(dir MATCHES "/testing(/|$)")
        set(kind doubles)
      else()
        set(kind code)
      endif()
    endif()
    if(kind STREQUAL "")
      continue()
    endif()
    if(kind MATCHES "^(tests|doubles)$" AND NOT own_options)
      _yrel_lower_optimisation(${t})
    endif()
    if(YREL_UNITY AND NOT t IN_LIST YREL_UNITY_EXCLUDED_TARGETS)
      set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${YREL_UNITY_BATCH})
      get_target_property(sources ${t} SOURCES)
      foreach(source ${sources})
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
        if(path IN_LIST YREL_UNITY_EXCLUDED)
          set_source_files_properties(${path} TARGET_DIRECTORY ${t} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endif()
    # Targets with options of their own (visibility, optimisation) would not
    # match the precompiled header.
    if(YREL_PCH AND NOT own_options)
      if(kind STREQUAL "doubles")
        _yrel_links_test_framework(${t} with_tests)
        if(NOT with_tests)
          set(kind code)
        endif()
      endif()
      target_precompile_headers(${t} REUSE_FROM yrel_pch_${kind})
    endif()
  endforeach()
endfunction()
