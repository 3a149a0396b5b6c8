# Run at build time: every quoted include of SOURCES must start with one of the folders in ALLOWED ("a|b|c").

foreach(source IN LISTS SOURCES)
  file(STRINGS ${source} includes REGEX "^#include \"")
  list(FILTER includes EXCLUDE REGEX "^#include \"((${ALLOWED})/|[^/]*\\.moc\")")
  foreach(include IN LISTS includes)
    message(SEND_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${source}: ${include} is outside its layer and those it depends on")
  endforeach()
endforeach()
