# The music: tunes of our own, written as small sources in music/ and synthesised
# by tesstool into 22050 Hz mono Ogg Vorbis files in "data/music/", where the game
# looks for them first (the front end's credits.ogg, the flight's game1.ogg to
# game5.ogg and boss.ogg).
set(music_src ${CMAKE_CURRENT_SOURCE_DIR}/music)
foreach(name credits game1 game2 game3 game4 game5 boss)
  add_custom_command(OUTPUT ${TESS_DATA_DIR}/data/music/${name}.ogg
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TESS_DATA_DIR}/data/music
    COMMAND ${TESS_TESSTOOL} music build ${music_src}/${name}.txt ${TESS_DATA_DIR}/data/music/${name}.ogg
    DEPENDS ${TESS_TESSTOOL_DEPENDS} ${music_src}/${name}.txt
    COMMENT "Music data/music/${name}.ogg" VERBATIM)
  list(APPEND TESS_DATA_OUTPUTS ${TESS_DATA_DIR}/data/music/${name}.ogg)
endforeach()

# Spoken lines: radio calls made the same way, in "data/voice/"; a string-table entry
# names one as its second text.
foreach(name intro_call)
  add_custom_command(OUTPUT ${TESS_DATA_DIR}/data/voice/${name}.ogg
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TESS_DATA_DIR}/data/voice
    COMMAND ${TESS_TESSTOOL} music build ${CMAKE_CURRENT_SOURCE_DIR}/voice/${name}.txt
            ${TESS_DATA_DIR}/data/voice/${name}.ogg
    DEPENDS ${TESS_TESSTOOL_DEPENDS} ${CMAKE_CURRENT_SOURCE_DIR}/voice/${name}.txt
    COMMENT "Voice data/voice/${name}.ogg" VERBATIM)
  list(APPEND TESS_DATA_OUTPUTS ${TESS_DATA_DIR}/data/voice/${name}.ogg)
endforeach()
