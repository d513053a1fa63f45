# The web build's output: build-web/site/ is the whole game for any static host: the page, the
# program (parking.js, parking.wasm, parking.worker.js), its files (parking.data: scenes, the
# shipped copies of the remote files and fonts), the manifest, the icons, the service worker, and
# the published remote folder.
set(site ${CMAKE_BINARY_DIR}/site)
set_target_properties(parking PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site})

set(font_dir /usr/share/fonts/truetype/dejavu)
set(icon_font /usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf)
target_link_options(parking PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -Wno-pthreads-mem-growth
  # The save's writer, the picture loads and the sound's mixer; the page's main thread opens the
  # sound device.
  -sPTHREAD_POOL_SIZE=5
  -sENVIRONMENT=web,worker -sEXIT_RUNTIME=0 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','allocateUTF8']"
  # In a file: CMake's escaping of a '$' in a link option does not survive Ninja and the shell.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/web-library-functions.json
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/scenes@/assets/scenes"
  # The shipped copies of the remote files, for a build without a remote address (and the replay).
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/remote@/assets/remote"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts@/fonts"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/surfaces@/surfaces")
file(GLOB_RECURSE scene_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/scenes/*.json)

# The lot's surface pictures, drawn by the desktop's program built for this machine.
set(surfaces_source ${CMAKE_SOURCE_DIR}/src/platform/render/surfaces/MakeSurfaces.cpp)
set(surfaces_made ${CMAKE_BINARY_DIR}/surfaces/Asphalt.png)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/parking-make-surfaces
  COMMAND c++ -std=c++20 -O2 -I/usr/include/stb ${surfaces_source}
          -o ${CMAKE_BINARY_DIR}/parking-make-surfaces
  DEPENDS ${surfaces_source})
add_custom_command(
  OUTPUT ${surfaces_made}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/surfaces
  COMMAND ${CMAKE_BINARY_DIR}/parking-make-surfaces ${CMAKE_BINARY_DIR}/surfaces
  DEPENDS ${CMAKE_BINARY_DIR}/parking-make-surfaces)
add_custom_target(parking_surfaces DEPENDS ${surfaces_made})
add_dependencies(parking parking_surfaces)
set_property(TARGET parking APPEND PROPERTY LINK_DEPENDS ${scene_files} ${surfaces_made})

# The fonts, cut down to what the game writes: the Latin letters, punctuation and symbols of its
# texts and of grouped numbers, and the icons it names. A tenth of their download.
set(web_fonts ${CMAKE_BINARY_DIR}/fonts)
set(latin_text "U+0020-007E,U+00A0-017F,U+2000-206F,U+20AC,U+2190-2193,U+2212")
set(icon_list ${CMAKE_SOURCE_DIR}/src/platform/ui/Icon.cpp)
file(STRINGS ${icon_list} icon_lines REGEX "^ *0x[0-9A-Fa-f]+,")
string(REGEX REPLACE " *0x([0-9A-Fa-f]+),[^;]*" "U+\\1" icon_codes "${icon_lines}")
string(REPLACE ";" "," icon_codes "${icon_codes}")
set(subset /usr/bin/python3 -m fontTools.subset --layout-features=* --no-hinting)
add_custom_command(
  OUTPUT ${web_fonts}/DejaVuSans.ttf ${web_fonts}/DejaVuSans-Bold.ttf
         ${web_fonts}/materialdesignicons-webfont.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_fonts}
  COMMAND ${subset} ${font_dir}/DejaVuSans.ttf --unicodes=${latin_text}
          --output-file=${web_fonts}/DejaVuSans.ttf
  COMMAND ${subset} ${font_dir}/DejaVuSans-Bold.ttf --unicodes=${latin_text}
          --output-file=${web_fonts}/DejaVuSans-Bold.ttf
  COMMAND ${subset} ${icon_font} --unicodes=${icon_codes}
          --output-file=${web_fonts}/materialdesignicons-webfont.ttf
  DEPENDS ${icon_list}
  VERBATIM)
add_custom_target(parking_fonts DEPENDS ${web_fonts}/materialdesignicons-webfont.ttf)
add_dependencies(parking parking_fonts)
set_property(TARGET parking APPEND PROPERTY LINK_DEPENDS ${web_fonts}/materialdesignicons-webfont.ttf)

# The icons are drawn by the desktop's icon program, built for this machine.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/parking-make-icons
  COMMAND c++ -std=c++20 -O2 -I/usr/include/stb ${CMAKE_SOURCE_DIR}/src/platform/notify/icons/MakeIcons.cpp
          -o ${CMAKE_BINARY_DIR}/parking-make-icons
  DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/notify/icons/MakeIcons.cpp)
add_custom_command(
  OUTPUT ${site}/icons/parking-192.png ${site}/icons/parking-512.png
         ${site}/icons/parking-maskable-512.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/icons
  COMMAND ${CMAKE_BINARY_DIR}/parking-make-icons ${site}/icons
  DEPENDS ${CMAKE_BINARY_DIR}/parking-make-icons)

file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
# The service worker is written last, from the finished site (WebServiceWorker.cmake).
set(worker_template ${CMAKE_SOURCE_DIR}/web/sw.js)
list(REMOVE_ITEM page_files ${worker_template})
file(GLOB remote_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/remote/*)
add_custom_command(
  OUTPUT ${site}/.page
  COMMAND ${CMAKE_COMMAND} -E copy ${page_files} ${site}/
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/remote
  COMMAND ${CMAKE_COMMAND} -E copy ${remote_files} ${site}/remote/
  COMMAND ${CMAKE_COMMAND} -E touch ${site}/.page
  DEPENDS ${page_files} ${remote_files})
add_custom_command(
  OUTPUT ${site}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${worker_template}
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/WebServiceWorker.cmake
  DEPENDS parking ${site}/.page ${site}/icons/parking-512.png ${worker_template}
          ${CMAKE_CURRENT_LIST_DIR}/WebServiceWorker.cmake $<TARGET_FILE:parking>)
add_custom_target(parking_web ALL DEPENDS ${site}/sw.js)
