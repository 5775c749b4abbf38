# The browser build: the engine library compiled by emscripten, with the hosts
# that run it there. scripts/build-web configures it with the libraries it
# built from Debian's sources on CMAKE_PREFIX_PATH.
#
#   veskar-headless.js   the headless host under node, reading and writing the
#                        machine's files directly; its traces, frames and
#                        sound equal the native build's

set(VESKAR_WEB_OUTPUT ${CMAKE_BINARY_DIR} CACHE PATH "Where the browser build puts what it makes")

find_package(Freetype REQUIRED)
# Static libraries bring no dependencies with them: libvorbisfile needs these.
find_library(VESKAR_VORBIS_LIBRARY vorbis REQUIRED)
find_library(VESKAR_OGG_LIBRARY ogg REQUIRED)
target_link_libraries(veskar_engine PUBLIC ${VESKAR_VORBIS_LIBRARY} ${VESKAR_OGG_LIBRARY})

file(GLOB HEADLESS_SOURCES CONFIGURE_DEPENDS src/backends/headless/*.cpp)
add_library(veskar_headless STATIC ${HEADLESS_SOURCES})
target_link_libraries(veskar_headless PUBLIC veskar_engine PNG::PNG)

file(GLOB FREETYPE_SOURCES CONFIGURE_DEPENDS src/backends/freetype/*.cpp)
add_library(veskar_freetype STATIC ${FREETYPE_SOURCES})
target_link_libraries(veskar_freetype PUBLIC veskar_engine Freetype::Freetype)

# The same main() as the native veskar; without a window, OpenAL or FFmpeg
# (a movie is skipped as when it cannot be decoded).
add_executable(veskar_headless_node src/app/main.cpp)
target_link_libraries(veskar_headless_node PRIVATE veskar_headless veskar_freetype veskar_version)
target_compile_definitions(veskar_headless_node PRIVATE VESKAR_HAVE_FREETYPE=1)
set_target_properties(veskar_headless_node PROPERTIES OUTPUT_NAME veskar-headless SUFFIX .js
                                                      RUNTIME_OUTPUT_DIRECTORY ${VESKAR_WEB_OUTPUT})
# NODERAWFS: the program sees the machine's files as a native one does, so the
# same command lines and paths work.
target_link_options(veskar_headless_node PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                    -sEXIT_RUNTIME=1)

# The page's engine: the web host, the game and saves in the page's own
# file system. ASYNCIFY lets the engine's blocking loops (transitions, fades,
# choices, waits) hand control back to the page whenever they sleep, with the
# engine, canvas, input and audio on the page's one thread: a worker would
# need a shared memory that static hosting without cross-origin isolation
# headers does not give, and every present would cross threads.
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/backends/web/*.cpp)
add_library(veskar_web STATIC ${WEB_SOURCES})
target_link_libraries(veskar_web PUBLIC veskar_engine)

add_executable(veskar_page src/app/web/web_main.cpp)
target_link_libraries(veskar_page PRIVATE veskar_web veskar_headless veskar_freetype veskar_version)
set_target_properties(veskar_page PROPERTIES OUTPUT_NAME veskar SUFFIX .js
                                             RUNTIME_OUTPUT_DIRECTORY ${VESKAR_WEB_OUTPUT}/site)
target_link_options(veskar_page PRIVATE -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=web
                    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sINVOKE_RUN=0 -lidbfs.js
                    -sEXPORTED_FUNCTIONS=_main,_veskar_input
                    -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,callMain,addRunDependency,removeRunDependency)

# The fade benchmark under node, beside the native one (scripts/bench-web).
add_executable(veskar_fade_bench_node EXCLUDE_FROM_ALL bench/web/fade_frame_bench.cpp)
target_link_libraries(veskar_fade_bench_node PRIVATE veskar_engine)
target_include_directories(veskar_fade_bench_node PRIVATE bench)
set_target_properties(veskar_fade_bench_node PROPERTIES OUTPUT_NAME veskar-fade-bench SUFFIX .js
                                                        RUNTIME_OUTPUT_DIRECTORY ${VESKAR_WEB_OUTPUT})
target_link_options(veskar_fade_bench_node PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
