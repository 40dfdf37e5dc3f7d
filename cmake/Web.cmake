# The browser build (emscripten): the engine, the game and the web front end,
# linked into snipwalk.html / .js / .wasm / .data. Configured on its own:
#   emcmake cmake -S . -B build/web -G Ninja -DSNIPWALK_WEB=ON
# No desktop target, test or tool is part of it.

if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "SNIPWALK_WEB needs emscripten's toolchain: configure with emcmake cmake ...")
endif()

# Header-only libraries from the Debian packages (glm, nlohmann-json, stb),
# seen through a folder of their own so the system's C headers stay out.
set(SNIPWALK_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${SNIPWALK_WEB_INCLUDE})
foreach(entry glm nlohmann stb)
    find_path(found_${entry} ${entry} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    if(NOT EXISTS ${SNIPWALK_WEB_INCLUDE}/${entry})
        file(CREATE_LINK ${found_${entry}}/${entry} ${SNIPWALK_WEB_INCLUDE}/${entry} SYMBOLIC)
    endif()
endforeach()
set(SNIPWALK_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(NOT EXISTS ${SNIPWALK_WEB_FONT})
    message(FATAL_ERROR "${SNIPWALK_WEB_FONT} is missing: install fonts-dejavu-core")
endif()

add_library(snipwalk_web_options INTERFACE)
target_compile_options(snipwalk_web_options INTERFACE -Wall -Wextra -Wno-deprecated-experimental-coroutine -fexceptions)
if(SNIPWALK_WARNINGS_AS_ERRORS)
    target_compile_options(snipwalk_web_options INTERFACE -Werror)
endif()
target_include_directories(snipwalk_web_options INTERFACE src src/engine/platform/web/compat)
target_include_directories(snipwalk_web_options SYSTEM INTERFACE ${SNIPWALK_WEB_INCLUDE} ${SNIPWALK_WEB_INCLUDE}/stb)
target_compile_definitions(snipwalk_web_options INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# Everything of the engine but the desktop's SDL pieces; the renderer's GL code
# is shared with the desktop.
file(GLOB_RECURSE SNIPWALK_WEB_SOURCES CONFIGURE_DEPENDS
    src/engine/*.cpp src/game/*.cpp src/engine/render/gl/*.cpp)
list(FILTER SNIPWALK_WEB_SOURCES EXCLUDE REGEX "/src/engine/platform/sdl/")
list(FILTER SNIPWALK_WEB_SOURCES EXCLUDE REGEX "/src/engine/platform/SdlRumbleHapticsBackend.cpp$")
list(REMOVE_DUPLICATES SNIPWALK_WEB_SOURCES)
add_library(snipwalk_web_game STATIC ${SNIPWALK_WEB_SOURCES})
target_link_libraries(snipwalk_web_game PUBLIC snipwalk_web_options)

add_executable(snipwalk src/app/WebMain.cpp src/app/CellPositionPrinter.cpp)
set_target_properties(snipwalk PROPERTIES SUFFIX ".html")
target_link_libraries(snipwalk PRIVATE snipwalk_web_game)
set(SNIPWALK_WEB_SHELL ${PROJECT_SOURCE_DIR}/src/app/web/shell.html)
target_link_options(snipwalk PRIVATE
    -fexceptions
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0
    -sMINIFY_HTML=0
    -lidbfs.js
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_snipwalk_ui_point,_snipwalk_status,_snipwalk_save_store_mounted"
    "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
    --shell-file ${SNIPWALK_WEB_SHELL}
    "--preload-file=${PROJECT_SOURCE_DIR}/assets@/assets"
    "--preload-file=${SNIPWALK_WEB_FONT}@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET snipwalk APPEND PROPERTY LINK_DEPENDS ${SNIPWALK_WEB_SHELL})
