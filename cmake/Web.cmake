# The web build (Emscripten): nothing from the system's library folders links into it. Bullet is compiled
# from Debian's source package, the header-only libraries come from Debian's headers through a staged
# folder of links (never the whole system include folder, whose C library headers would shadow
# Emscripten's), and sound is Emscripten's own OpenAL over Web Audio.
set(VELKARO_WEB_BULLET_SOURCE "" CACHE PATH "Bullet's unpacked Debian source (scripts/web.sh fetches it)")
if(NOT EXISTS "${VELKARO_WEB_BULLET_SOURCE}/src/btBulletDynamicsCommon.h")
  message(FATAL_ERROR "VELKARO_WEB_BULLET_SOURCE must name Bullet's source folder (scripts/web-deps.sh prepares it)")
endif()

# nlohmann-json reports type errors by throwing; the game catches them around every load. WebAssembly's
# own exceptions, not Emscripten's JavaScript ones: those send every call that may unwind out through a
# JavaScript trampoline, which made the frame logic about a third slower (browsers from Chrome 95,
# Firefox 100, Safari 15.2 run them; Debian's node and headless Chromium do). nlohmann-json's range
# support needs more of <ranges> than libc++ 14 has. clang 14 warns on every coroutine that the
# experimental header it still needs will go (engine/core/Coroutine.h).
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
add_compile_definitions(JSON_HAS_RANGES=0)
add_link_options(-fwasm-exceptions)

set(VELKARO_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${VELKARO_WEB_INCLUDE}")
foreach(entry nlohmann glm stb tiny_gltf.h)
  if(NOT EXISTS "${VELKARO_WEB_INCLUDE}/${entry}")
    file(CREATE_LINK "/usr/include/${entry}" "${VELKARO_WEB_INCLUDE}/${entry}" SYMBOLIC)
  endif()
endforeach()

add_library(velkaro_web_headers INTERFACE)
target_include_directories(velkaro_web_headers SYSTEM INTERFACE "${VELKARO_WEB_INCLUDE}" "${VELKARO_WEB_INCLUDE}/stb")
add_library(glm::glm ALIAS velkaro_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS velkaro_web_headers)

# Only the three libraries the physics adapter uses; Bullet's one-file "All" builds would compile
# everything twice.
file(GLOB_RECURSE VELKARO_WEB_BULLET_SOURCES
  "${VELKARO_WEB_BULLET_SOURCE}/src/LinearMath/*.cpp"
  "${VELKARO_WEB_BULLET_SOURCE}/src/BulletCollision/*.cpp"
  "${VELKARO_WEB_BULLET_SOURCE}/src/BulletDynamics/*.cpp")
list(FILTER VELKARO_WEB_BULLET_SOURCES EXCLUDE REGEX "All\\.cpp$")
add_library(velkaro_web_bullet STATIC ${VELKARO_WEB_BULLET_SOURCES})
target_include_directories(velkaro_web_bullet SYSTEM PUBLIC "${VELKARO_WEB_BULLET_SOURCE}/src")
target_compile_options(velkaro_web_bullet PRIVATE -w)
# Bullet's sources are written to compile together (its own "All" files do), so they build in batches:
# each emcc start and each pass over Bullet's headers is shared by sixteen files (52 s down to 17 s on two
# cores).
set_target_properties(velkaro_web_bullet PROPERTIES CXX_STANDARD 11 UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16
  ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/web-bullet")
