# Copies SRC to DEST unless DEST exists: the player's file always wins.
if(NOT EXISTS "${DEST}")
  get_filename_component(_dir "${DEST}" DIRECTORY)
  file(MAKE_DIRECTORY "${_dir}")
  file(COPY_FILE "${SRC}" "${DEST}")
endif()
