# The page's sound (web/page/sound.js and its folder sound/): the wave
# effects made in a worker by the asset generator's own recipes, compiled to
# WebAssembly, and each piece of music rendered at build time as the desktop
# renders it and compressed to Opus (tools/pagemusic). Included from both
# configurations of web/CMakeLists.txt.

if(EMSCRIPTEN)
  add_executable(kolmar_waves sound_waves.cpp)
  target_link_libraries(kolmar_waves PRIVATE kolmar_assets_waves)
  set_target_properties(kolmar_waves PROPERTIES OUTPUT_NAME waves SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${KOLMAR_PAGE_DIR})
  # Small rather than fast: the waves are made in the background.
  target_compile_options(kolmar_waves PRIVATE -Os)
  target_compile_options(kolmar_assets_waves PRIVATE -Os)
  target_link_options(kolmar_waves PRIVATE -Os
    -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=KolmarWaves -sENVIRONMENT=worker -sALLOW_MEMORY_GROWTH=1
    "-sEXPORTED_FUNCTIONS=['_kolmar_wave','_kolmar_wave_names','_malloc','_free']"
    "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','stringToUTF8','lengthBytesUTF8']")
  # The browser test's way into WebSoundService; not part of the site.
  add_executable(kolmar_sound_probe sound_probe.cpp)
  target_link_libraries(kolmar_sound_probe PRIVATE kolmar_web_sound)
  set_target_properties(kolmar_sound_probe PROPERTIES OUTPUT_NAME sound_probe SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test)
  target_link_options(kolmar_sound_probe PRIVATE
    -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=KolmarSoundProbe -sENVIRONMENT=web
    "-sEXPORTED_FUNCTIONS=['_kolmar_probe_wave','_kolmar_probe_music']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall']")
  return()
endif()

set(_sound_dir ${KOLMAR_PAGE_DIR}/sound)
add_custom_target(kolmar_page_waves ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_sound_dir}
  COMMAND ${CMAKE_COMMAND} -DCORE=${CMAKE_BINARY_DIR}/web-wasm/out/waves.js
          -DWORKER=${CMAKE_CURRENT_SOURCE_DIR}/page/sound_worker.js -DOUT=${_sound_dir}/waves.js
          -DNAME=kolmarWaveWorker -P ${CMAKE_SOURCE_DIR}/tools/wrap_worker.cmake
  COMMENT "Putting the waves' worker together"
  VERBATIM)
add_dependencies(kolmar_page_waves kolmar_page_wasm)

add_custom_command(
  OUTPUT ${KOLMAR_PAGE_DIR}/sound.js
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/page/sound.js ${KOLMAR_PAGE_DIR}/sound.js
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/page/sound.js)
set(_sound_outputs ${KOLMAR_PAGE_DIR}/sound.js)

if(TARGET kolmar-page-music)
  add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/music.stamp
    COMMAND kolmar-page-music ${KOLMAR_RUNTIME_DIR}/dat ${_sound_dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/music.stamp
    DEPENDS kolmar-page-music ${CMAKE_BINARY_DIR}/tools/assetgen/sounds.stamp
    COMMENT "Rendering the page's music"
    VERBATIM)
  list(APPEND _sound_outputs ${CMAKE_CURRENT_BINARY_DIR}/music.stamp)
elseif(KOLMAR_BUILD_WEB STREQUAL "ON")
  message(FATAL_ERROR "The page's music needs the Opus encoder (Debian package libopus-dev)")
else()
  message(STATUS "libopus-dev not found: the page is built without its music")
endif()

add_custom_target(kolmar_page_sound ALL DEPENDS ${_sound_outputs})
add_dependencies(kolmar_page_sound kolmar_page_waves kolmar_assets)
add_dependencies(kolmar_page kolmar_page_sound)
