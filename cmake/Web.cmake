# The browser build (emscripten): the libraries come from the prefix scripts/web-deps.sh builds
# (VASKOR_WEB_PREFIX), header-only ones from the headers it links there. Their imported targets are
# made here under the names the desktop build gets from find_package, whose calls for them are then
# answered as found; the system's own packages (/usr) are never searched.
if(NOT VASKOR_WEB_PREFIX OR NOT EXISTS "${VASKOR_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "VASKOR_WEB_PREFIX must name a prefix made by scripts/web-deps.sh (got '${VASKOR_WEB_PREFIX}')")
endif()
set(web_include "${VASKOR_WEB_PREFIX}/include")
set(web_lib "${VASKOR_WEB_PREFIX}/lib")

function(vaskor_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${web_lib}/${file}")
  target_include_directories(${target} SYSTEM INTERFACE ${ARGN})
endfunction()
function(vaskor_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE "${web_include}")
endfunction()

vaskor_web_library(SDL2::SDL2 libSDL2.a "${web_include}/SDL2")
vaskor_web_library(Freetype::Freetype libfreetype.a "${web_include}/freetype2")
vaskor_web_library(SQLite::SQLite3 libsqlite3.a "${web_include}")
vaskor_web_library(pugixml::pugixml libpugixml.a "${web_include}")
vaskor_web_library(GTest::gtest libgtest.a "${web_include}")
vaskor_web_library(GTest::gtest_main libgtest_main.a "${web_include}")
vaskor_web_library(GTest::gmock libgmock.a "${web_include}")
vaskor_web_headers(glm::glm)
vaskor_web_headers(nlohmann_json::nlohmann_json)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)  # the page runs on one thread: no -pthread
set(STB_INCLUDE_DIRS "${web_include}/stb")

set(vaskor_web_provided glm SQLite3 SDL2 Freetype nlohmann_json Threads PkgConfig GTest pugixml)
macro(find_package name)
  if("${name}" IN_LIST vaskor_web_provided)
    set(${name}_FOUND TRUE)
  else()
    _find_package(${ARGV})
  endif()
endmacro()
macro(pkg_check_modules prefix)
  set(${prefix}_FOUND TRUE)
endmacro()

# Tests and tools run under node: the real file system, memory that grows, wasm fetched from the disk.
set(VASKOR_WEB_NODE_LINK_OPTIONS -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/node-pre.js")

# Built for size: the page's download and its compile are most of its start, and a frame's work there is drawing,
# not the code's speed. The solver, whose search is stepped inside frames, keeps -O3 (solver/CMakeLists.txt).
string(REPLACE "-O3" "-Os" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
string(REPLACE "-O3" "-Os" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")

# clang 14 warns that the experimental coroutine traits go away in LLVM 15; this toolchain has no other ones.
add_compile_options(-Wno-deprecated-experimental-coroutine)
