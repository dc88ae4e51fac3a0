# Build helpers shared by every folder.
#
# A folder builds one static library from the *.cpp files beside its
# CMakeLists.txt; its tests/ folder, when present, builds one GoogleTest
# program whose cases CTest runs one by one.
#
# Platform libraries that keep process-wide state (handle tables, the clock,
# the COM runtime, the window system) are SHARED, so the programs and every
# server loaded with dlopen meet one copy of that state.

find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)

add_library(yrel_options INTERFACE)
# No unique symbols: a library that has one can never be unloaded, and server
# libraries are unloaded when their objects are gone.
target_compile_options(yrel_options INTERFACE -Wall -Wextra $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
target_include_directories(yrel_options INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(yrel_options INTERFACE Threads::Threads ${CMAKE_DL_LIBS} yrel_module_anchor)
if(YREL_SANITIZE)
  # GCC 12 miscompiles a call through a member-function pointer read from an
  # indexed table when its bounds and signed-overflow checks meet (the index
  # is read as garbage); array bounds are left to AddressSanitizer there.
  # Thread-local variables live in the static TLS block (scripts/test-sanitized
  # makes room for those of the libraries loaded later): LeakSanitizer misreads
  # a dynamically allocated TLS block whose address happens to lie 16 bytes past
  # a page start, and its scan of that block then crashes. The system's
  # libraries loaded at run time keep the dynamic model, so the code leaves
  # their thread-local state untouched where it can (printed pages are stored
  # without the JPEG library). The crash shows as "Tracer caught signal 11"
  # at exit; with LSAN_OPTIONS=verbosity=1:log_threads=1 the misread block is
  # the "DTLS <module number>" line of a bogus address.
  target_compile_options(yrel_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -ftls-model=initial-exec $<$<CXX_COMPILER_ID:GNU>:-fno-sanitize=bounds>)
  target_link_options(yrel_options INTERFACE -fsanitize=address,undefined)
  # Mesa's software renderer loads LLVM when a window first draws with OpenGL,
  # and LLVM's thread-locals then get such dynamic blocks; loaded at start-up,
  # LLVM and its libraries keep them in the static block instead.
  # The LLVM is the one the renderer itself needs.
  set(yrel_dri /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri/swrast_dri.so)
  find_program(YREL_READELF readelf)
  if(YREL_READELF AND EXISTS ${yrel_dri})
    execute_process(COMMAND ${YREL_READELF} -dW ${yrel_dri} OUTPUT_VARIABLE yrel_dri_needs ERROR_QUIET)
    string(REGEX MATCH "libLLVM[^]]*" yrel_llvm "${yrel_dri_needs}")
    if(yrel_llvm AND EXISTS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/${yrel_llvm})
      target_link_options(yrel_options INTERFACE "LINKER:--push-state,--no-as-needed"
                          /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/${yrel_llvm} "LINKER:--pop-state")
    endif()
  endif()
  target_compile_definitions(yrel_options INTERFACE YREL_KEEP_MODULES)
endif()

# yrel_library(<name> [SHARED] [DEPS <targets...>] [PRIVATE_DEPS <targets...>] [TEST_DEPS <targets...>]
#              [EXCLUDE <files...>]): the folder's sources, less those another library of it builds.
function(yrel_library name)
  cmake_parse_arguments(A "SHARED" "" "DEPS;PRIVATE_DEPS;TEST_DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(file ${A_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(A_SHARED)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_link_libraries(${name} PUBLIC yrel_options ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    yrel_tests(${name} DEPS ${A_TEST_DEPS})
  endif()
endfunction()

# yrel_tests(<library> [DEPS <targets...>]): builds tests/*.cpp into <library>_tests.
function(yrel_tests lib)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${lib}_tests ${sources})
  set_target_properties(${lib}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${lib}_tests PRIVATE ${lib} ${A_DEPS} yrel_test_main GTest::gmock)
  gtest_discover_tests(${lib}_tests
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;YREL_BUILD_DIR=${CMAKE_BINARY_DIR}"
               TIMEOUT 300)
endfunction()

# yrel_resources(<target> <script.rc>): compiles a resource script (strings,
# version block, bitmaps, icons, packed files, dialog scripts) into a program
# or shared library, which registers them when it is loaded (LoadString,
# FindResource, GetFileVersionInfo in platform/base). The target must be the
# module itself: a static library's registration would not be linked in.
function(yrel_resources target script)
  get_filename_component(input ${script} ABSOLUTE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND yrel_rc ${input} ${output} ${output}.d
    DEPENDS yrel_rc ${input}
    DEPFILE ${output}.d
    COMMENT "Compiling the resources of ${target}")
  target_sources(${target} PRIVATE ${output})
endfunction()
