# The libraries of the browser build, as the targets the native build finds with find_package:
# SDL2, FreeType, libcrypto and fmt built from Debian's source packages, and the header-only GLM,
# nlohmann-json and stb copied from Debian's -dev packages, all in KESTRUNE_WEB_DEPS (made by
# scripts/web.sh). The host's /usr/include is never on the web compiler's path.
set(KESTRUNE_WEB_DEPS "" CACHE PATH "Folder of the libraries built for the web (scripts/web.sh makes it)")
if(NOT EXISTS "${KESTRUNE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "KESTRUNE_WEB_DEPS='${KESTRUNE_WEB_DEPS}' holds no libraries built for the web; "
                      "build with bash scripts/web.sh")
endif()

# The content loaders throw and catch (nlohmann-json), so exceptions are on everywhere.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(kestrune_web_library target file include)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${KESTRUNE_WEB_DEPS}/lib/${file}
                                             INTERFACE_INCLUDE_DIRECTORIES ${KESTRUNE_WEB_DEPS}/${include})
endfunction()
kestrune_web_library(SDL2::SDL2 libSDL2.a include/SDL2)
kestrune_web_library(Freetype::Freetype libfreetype.a include/freetype2)
kestrune_web_library(OpenSSL::Crypto libcrypto.a include)
kestrune_web_library(fmt::fmt libfmt.a include)

foreach(target glm::glm nlohmann_json::nlohmann_json)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${KESTRUNE_WEB_DEPS}/include)
endforeach()
# One thread in the browser: the standard library's mutexes are there and do nothing.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
