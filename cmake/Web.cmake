# The browser build's libraries under the names the desktop's find_package calls give them:
# compiled ones from scripts/build-web's prefix (Debian source packages built with emscripten),
# header-only ones from Debian's -dev packages, linked into a folder of their own so that the
# host's /usr/include, with its C library, stays out of the compile.
set(BUSGAME_WEB_PREFIX "" CACHE PATH "where scripts/build-web installed the browser's libraries")
if(NOT IS_DIRECTORY "${BUSGAME_WEB_PREFIX}/lib")
    message(FATAL_ERROR "BUSGAME_WEB_PREFIX='${BUSGAME_WEB_PREFIX}' holds no libraries: run scripts/build-web")
endif()
set(web_headers ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir fmt spdlog nlohmann CLI glm stb)
    if(NOT EXISTS ${web_headers}/${dir})
        file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
    endif()
endforeach()
# The GL renderer's entry point types; emscripten brings the ES headers only.
file(MAKE_DIRECTORY ${web_headers}/GL)
if(NOT EXISTS ${web_headers}/GL/glcorearb.h)
    file(CREATE_LINK /usr/include/GL/glcorearb.h ${web_headers}/GL/glcorearb.h SYMBOLIC)
endif()

# glm and stb, like the desktop's /usr/include, need no package.
include_directories(SYSTEM ${web_headers})

function(busgame_web_library name)
    cmake_parse_arguments(L "" "" "LIBS;INCLUDES;DEFINES;LINK" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    list(TRANSFORM L_LIBS PREPEND ${BUSGAME_WEB_PREFIX}/lib/)
    target_link_libraries(${name} INTERFACE ${L_LIBS} ${L_LINK})
    target_include_directories(${name} SYSTEM INTERFACE ${L_INCLUDES})
    target_compile_definitions(${name} INTERFACE ${L_DEFINES})
endfunction()

set(prefix_include ${BUSGAME_WEB_PREFIX}/include)
busgame_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
busgame_web_library(fmt::fmt INCLUDES ${web_headers} DEFINES FMT_HEADER_ONLY)
busgame_web_library(spdlog::spdlog INCLUDES ${web_headers} DEFINES SPDLOG_FMT_EXTERNAL LINK fmt::fmt)
busgame_web_library(CLI11::CLI11 INCLUDES ${web_headers})
busgame_web_library(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES ${prefix_include})
busgame_web_library(simdjson::simdjson LIBS libsimdjson.a INCLUDES ${prefix_include})
busgame_web_library(PkgConfig::SDL2 LIBS libSDL2.a INCLUDES ${prefix_include}/SDL2)
# Ahead of emscripten's own SDL 1 headers, which it puts on every include path.
target_include_directories(PkgConfig::SDL2 BEFORE INTERFACE ${prefix_include}/SDL2)
busgame_web_library(PkgConfig::SDL2_MIXER LIBS libSDL2_mixer.a INCLUDES ${prefix_include}/SDL2 LINK PkgConfig::SDL2)
busgame_web_library(PkgConfig::BULLET LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
                    INCLUDES ${prefix_include}/bullet)
busgame_web_library(GTest::gtest LIBS libgtest.a INCLUDES ${prefix_include})
busgame_web_library(GTest::gmock LIBS libgmock.a INCLUDES ${prefix_include} LINK GTest::gtest)
busgame_web_library(GTest::gtest_main LIBS libgtest_main.a LINK GTest::gtest)

# Exceptions are part of the game's error handling; WebAssembly's own are the fast form.
# EM_ASM's JavaScript names its arguments $0, $1, ...
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
# Debian's node runs emscripten's output only without its experimental fetch.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node --no-experimental-fetch)

set(web_dir ${PROJECT_SOURCE_DIR}/cmake/web)
configure_file(${web_dir}/checkout-files.js.in ${CMAKE_BINARY_DIR}/checkout-files.js @ONLY)
configure_file(${web_dir}/busgame-node.js.in ${CMAKE_BINARY_DIR}/busgame-node.js @ONLY)
# The command the e2e scripts run, as they run the desktop's busgame.
set(BUSGAME_NODE_RUNNER ${CMAKE_BINARY_DIR}/busgame-node)
file(WRITE ${BUSGAME_NODE_RUNNER} "#!/bin/sh\nexec node --no-experimental-fetch \"\$(dirname \"\$0\")/busgame-node.js\" \"\$@\"\n")
file(CHMOD ${BUSGAME_NODE_RUNNER} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                               WORLD_READ WORLD_EXECUTE)

# A unit test binary run by node, seeing the checkout's files as the desktop's tests do.
function(busgame_web_test target)
    target_link_options(${target} PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1 -lnodefs.js
                        --pre-js ${CMAKE_BINARY_DIR}/checkout-files.js)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/checkout-files.js)
endfunction()

# The game as the site's module (docs/web.md): site/busgame.js, .wasm and .data (the assets at
# /assets), plus the page from web/.
function(busgame_web_site target)
    set(site ${CMAKE_BINARY_DIR}/site)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site} SUFFIX ".js")
    target_link_options(${target} PRIVATE
        -sMODULARIZE=1 -sEXPORT_NAME=createBusgame -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
        -sEXPORTED_RUNTIME_METHODS=ccall,FS -sEXPORTED_FUNCTIONS=_main,_busgame_command,_busgame_visibility,_busgame_text_entry
        -lidbfs.js -lnodefs.js --pre-js ${web_dir}/pre.js
        # JavaScript helpers SDL's audio calls from its inline JavaScript (a file: the names hold '$')
        -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library-functions.json
        --preload-file ${PROJECT_SOURCE_DIR}/assets@/assets --exclude-file *.md)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web_dir}/pre.js)
    if(EXISTS ${PROJECT_SOURCE_DIR}/web)
        add_custom_command(TARGET ${target} POST_BUILD
                           COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/web ${site})
    else()
        configure_file(${web_dir}/test-page.html ${site}/index.html COPYONLY)
    endif()
endfunction()
