# The browser build's settings (included when configured through emcmake): libraries, flags, page.
#
# The SDL2 libraries come as CMake packages from the wasm library cache that ./web fills
# (browser/wasm-libs.sh); MOONWICK_WASM_PREFIX names its install folder.

set(MOONWICK_WASM_PREFIX "" CACHE PATH "Install folder of the wasm SDL2 libraries (filled by ./web)")
if(NOT MOONWICK_WASM_PREFIX OR NOT EXISTS "${MOONWICK_WASM_PREFIX}/lib/cmake/SDL2")
    message(FATAL_ERROR "The browser build needs the wasm SDL2 libraries: configure it through ./web "
        "or pass -DMOONWICK_WASM_PREFIX=<cache>/prefix")
endif()
# Ahead of emscripten's sysroot, whose SDL2 package would switch on the download ports.
list(PREPEND CMAKE_FIND_ROOT_PATH "${MOONWICK_WASM_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${MOONWICK_WASM_PREFIX}")

if(MOONWICK_SANITIZE)
    message(FATAL_ERROR "MOONWICK_SANITIZE is for the native build only")
endif()
# The browser build is the game alone; its check is ./web --test.
set(MOONWICK_TESTS OFF)
set(MOONWICK_BENCH OFF)

# Found in the cache only; the packages' own find_dependency(SDL2) calls reuse SDL2_DIR.
foreach(package SDL2 SDL2_image SDL2_ttf SDL2_mixer)
    find_package(${package} REQUIRED CONFIG
        PATHS "${MOONWICK_WASM_PREFIX}/lib/cmake/${package}" NO_DEFAULT_PATH)
endforeach()
# Linked by target: "-lSDL2_mixer" would switch on emscripten's download ports instead.
add_library(moonwick_sdl INTERFACE)
target_link_libraries(moonwick_sdl INTERFACE
    SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static
    SDL2::SDL2-static)
set(MOONWICK_SDL_LIBS moonwick_sdl)

# Debian's nlohmann-json headers, copied into the prefix so /usr/include stays off the include path.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${MOONWICK_WASM_PREFIX}/include")

# The assets are packed into the page's data file at this path.
set(MOONWICK_BUILT_IN_ASSETS "/assets")

set(MOONWICK_WEB_DIR "${CMAKE_SOURCE_DIR}/browser")
# Applied to moonwick_lib: the <coroutine> stand-in for libc++ 13 and exceptions that really throw.
function(moonwick_web_library target)
    target_include_directories(${target} SYSTEM PUBLIC "${MOONWICK_WEB_DIR}/compat")
    # The stand-in re-exports std::experimental's coroutine names, which clang 14 warns about.
    target_compile_options(${target} PUBLIC -fexceptions -Wno-deprecated-experimental-coroutine)
    # Routines hand control on by symmetric transfer, which clang 14 compiles to a tail call; without
    # the tail-call feature the wasm back end refuses it.
    target_compile_options(${target} PUBLIC -mtail-call)
    target_link_options(${target} PUBLIC -mtail-call)
endfunction()

# Applied to the moonwick executable: the page, its data file and the runtime's settings.
function(moonwick_web_executable target)
    # Makefiles and shells mangle '$', so these names are read from a file.
    set(funcs "${CMAKE_BINARY_DIR}/moonwick-library-funcs.json")
    file(WRITE "${funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
    set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html")
    target_link_options(${target} PRIVATE
        -fexceptions
        -sALLOW_MEMORY_GROWTH=1
        -sMINIFY_HTML=0
        -sENVIRONMENT=web
        -sMAX_WEBGL_VERSION=1
        -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString
        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}"
        -lidbfs.js
        "--shell-file=${MOONWICK_WEB_DIR}/shell.html"
        "--pre-js=${MOONWICK_WEB_DIR}/pre.js"
        "--js-library=${MOONWICK_WEB_DIR}/library.js"
        "--preload-file=${CMAKE_SOURCE_DIR}/assets@${MOONWICK_BUILT_IN_ASSETS}")
    # The fonts the window looks for in assets/fonts/ first; Debian's files are packed there.
    foreach(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf)
        get_filename_component(name "${font}" NAME)
        if(EXISTS "${font}")
            target_link_options(${target} PRIVATE "--preload-file=${font}@${MOONWICK_BUILT_IN_ASSETS}/fonts/${name}")
        else()
            message(WARNING "${font} is missing (tools/deps.sh installs it); the page's texts in it draw nothing")
        endif()
    endforeach()
    # The page's questions to the game (board dump, cell positions) for the browser check.
    target_sources(${target} PRIVATE "${MOONWICK_WEB_DIR}/WebHooks.cpp")
    # Relink when the page's pieces or the assets change.
    file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
        "${MOONWICK_WEB_DIR}/shell.html" "${MOONWICK_WEB_DIR}/pre.js" "${MOONWICK_WEB_DIR}/library.js"
        ${assets})
endfunction()
