# The web build: Emscripten's toolchain, and SDL2, Bullet and SQLite built for it once by
# scripts/build-web-deps (which prints the prefix it keeps them in).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT PARKING_WEB_DEPS)
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/build-web-deps
                  OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the web dependencies could not be built")
  endif()
  set(PARKING_WEB_DEPS ${prefix} CACHE PATH "Prefix of the dependencies built for the web")
endif()
