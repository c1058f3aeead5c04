# How the player links for the browser: WebGL 2 as GL ES 3.0, a heap that grows, the content packed
# into kestrune.data at /content, IndexedDB for the data folder (web/pre.js mounts it), and a .js
# loader for a page of our own (web/index.html). The frame loop is the page's callback
# (player/web_loop.cpp), so no ASYNCIFY.
file(GLOB_RECURSE KESTRUNE_WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
target_link_options(kestrune PRIVATE
  -O3
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js")
set_property(TARGET kestrune APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js ${KESTRUNE_WEB_CONTENT})
