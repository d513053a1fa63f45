# Writes the site's service worker (cmake -P, after the rest of the site is in place): the
# template from web/ with the build's version and every file of the site with a hash of its
# content, so that the worker's cache is named by the build and a changed file is fetched anew.
# The published remote folder is left out: it is republished between builds, and the worker keeps
# whatever it last fetched of it.
#   cmake -DSITE=<site folder> -DTEMPLATE=<web/sw.js> -DVERSION=<version> -P WebServiceWorker.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(FILTER files EXCLUDE REGEX "(^|/)\\.|^sw\\.js$|^remote/")
list(SORT files)
set(entries "")
set(all_hashes "")
foreach(name ${files})
  file(SHA256 ${SITE}/${name} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  string(APPEND entries "\n    \"${name}\": \"${hash}\",")
  string(APPEND all_hashes ${hash})
  if(name STREQUAL "index.html")
    string(APPEND entries "\n    \"./\": \"${hash}\",")
  endif()
endforeach()
string(REGEX REPLACE ",$" "" entries "${entries}")
string(SHA256 build ${all_hashes})
string(SUBSTRING ${build} 0 12 build)
set(stamped "const kBuild = {\n  version: \"${VERSION}-${build}\",\n  files: {${entries}\n  },\n};")
file(READ ${TEMPLATE} text)
string(FIND "${text}" "const kBuild = {};" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TEMPLATE} has no line \"const kBuild = {};\" to write the build into")
endif()
string(REPLACE "const kBuild = {};" "${stamped}" text "${text}")
file(WRITE ${SITE}/sw.js.new "${text}")
file(RENAME ${SITE}/sw.js.new ${SITE}/sw.js)
