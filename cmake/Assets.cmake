# Builds the run-time asset folder next to the executables: the authored assets, the fonts
# copied from the installed Debian packages, and the sounds generated from their recipes.
set(SAFFRON_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
set(_font_dir ${SAFFRON_ASSET_DIR}/Fonts)
set(_fonts
  /usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(_font_outputs)
foreach(f ${_fonts})
  get_filename_component(n ${f} NAME)
  add_custom_command(OUTPUT ${_font_dir}/${n}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_font_dir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${_font_dir}/${n}
    DEPENDS ${f} VERBATIM)
  list(APPEND _font_outputs ${_font_dir}/${n})
endforeach()

file(GLOB_RECURSE _authored CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/assets.stamp
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${SAFFRON_ASSET_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/assets.stamp
  DEPENDS ${_authored} VERBATIM)

# Voices and sounds: tools/build_audio.sh reads every *.recipe under assets/ and writes WAV files.
file(GLOB_RECURSE _recipes CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.recipe)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/audio.stamp
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/build_audio.sh ${CMAKE_SOURCE_DIR}/assets ${SAFFRON_ASSET_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/audio.stamp
  DEPENDS ${_recipes} ${CMAKE_SOURCE_DIR}/tools/build_audio.sh ${CMAKE_BINARY_DIR}/assets.stamp VERBATIM)

# Conversation voices: tools/voices reads every conversation and the cast and makes each voiced
# line's clip, only for lines whose text or voice settings changed since the last build.
file(GLOB_RECURSE _conversations CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/DataBases/Conversations/*.json)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/voices.stamp
  COMMAND saffron-voices ${CMAKE_SOURCE_DIR}/assets ${SAFFRON_ASSET_DIR} ${CMAKE_BINARY_DIR}/voices.cache.json
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/voices.stamp
  DEPENDS ${_conversations} ${CMAKE_SOURCE_DIR}/assets/DataBases/Cast.json saffron-voices
          ${CMAKE_BINARY_DIR}/assets.stamp VERBATIM)

add_custom_target(saffron_assets ALL DEPENDS ${_font_outputs} ${CMAKE_BINARY_DIR}/assets.stamp ${CMAKE_BINARY_DIR}/audio.stamp
  ${CMAKE_BINARY_DIR}/voices.stamp)

# The story's clips: tools/cinematics draws their pictures with the game itself (headless), shapes
# their Persian with saffron-shape and puts them together with ffmpeg, narration and music from the
# sounds above; only clips whose recipe, pictures or sounds changed are made again.
file(GLOB _cinematics CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Videos/*.cinematic)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/cinematics.stamp
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/cinematics/build_cinematics.sh ${CMAKE_SOURCE_DIR}/assets ${SAFFRON_ASSET_DIR}
          ${CMAKE_BINARY_DIR}/cinematics.cache $<TARGET_FILE:saffron> $<TARGET_FILE:saffron-shape>
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/cinematics.stamp
  DEPENDS ${_cinematics} ${CMAKE_SOURCE_DIR}/tools/cinematics/build_cinematics.sh saffron saffron-shape
          ${CMAKE_BINARY_DIR}/audio.stamp ${_font_outputs} VERBATIM)
add_custom_target(saffron_cinematics ALL DEPENDS ${CMAKE_BINARY_DIR}/cinematics.stamp)
