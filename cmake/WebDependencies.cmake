# The libraries of the web build: SDL2, Bullet and SQLite from PARKING_WEB_DEPS (built for wasm by
# scripts/build-web-deps), the header-only ones from Debian's packages, threads everywhere (the
# save's writer runs on one).
set(PARKING_WEB_THREAD_FLAGS -pthread)
# libc++ 13 lacks a few C++20 pieces the game uses; the compat header fills them in everywhere.
# clang 14 takes the std::experimental coroutine types, with a warning on each coroutine.
add_compile_options(${PARKING_WEB_THREAD_FLAGS} -fwasm-exceptions -mtail-call
                    -Wno-deprecated-experimental-coroutine
                    "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/Compat.h")
add_link_options(${PARKING_WEB_THREAD_FLAGS} -fwasm-exceptions -mtail-call)

# Only these folders of /usr/include: the rest of it is the host's C library.
set(header_root ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${header_root})
foreach(folder nlohmann glm stb)
  file(CREATE_LINK /usr/include/${folder} ${header_root}/${folder} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${header_root})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE ${header_root})
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(parking_web_libraries INTERFACE)
target_include_directories(parking_web_libraries INTERFACE
  ${PARKING_WEB_DEPS}/include ${PARKING_WEB_DEPS}/include/SDL2 ${PARKING_WEB_DEPS}/include/bullet
  ${header_root}/stb)
target_link_libraries(parking_web_libraries INTERFACE
  ${PARKING_WEB_DEPS}/lib/libSDL2.a ${PARKING_WEB_DEPS}/lib/libBulletDynamics.a
  ${PARKING_WEB_DEPS}/lib/libBulletCollision.a ${PARKING_WEB_DEPS}/lib/libLinearMath.a
  ${PARKING_WEB_DEPS}/lib/libsqlite3.a)
set(PARKING_PLATFORM_LIBRARIES parking_web_libraries)

# Desktop services the browser does the web's own way (src/platform/web/) or not at all.
set(PARKING_DESKTOP_ONLY_SOURCES
    "src/platform/(audio/SoundLibraryMessages|engine/SharedLibrary|net/(HttpClient|CurlLibrary)|notify/(DesktopNotifier|ChildProcess|GioLibrary))\\.cpp$")

# The game's own origin serves the published remote folder (build-web/site/remote/) unless an
# address is given; the page resolves a relative one against itself.
set(PARKING_REMOTE_URL "remote/" CACHE STRING "Address of the published remote settings folder")

# Emscripten's JavaScript passes need Debian's node modules, whichever node is first on PATH.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
