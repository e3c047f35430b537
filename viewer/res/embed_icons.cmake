# Writes OUT: a table of the SVG files in SOURCES (a |-separated list), each
# by its base name and its text as a raw string literal.
string(REPLACE "|" ";" SOURCES "${SOURCES}")
set(body "// Generated from viewer/res/icons/*.svg; do not edit.\n#include \"viewer/res/icons.h\"\n\nnamespace pelix_res {\nconst IconSource kIconSources[] = {\n")
set(count 0)
foreach(src IN LISTS SOURCES)
  get_filename_component(name ${src} NAME_WE)
  file(READ ${src} text)
  string(APPEND body "    {\"${name}\", R\"svg(${text})svg\"},\n")
  math(EXPR count "${count} + 1")
endforeach()
string(APPEND body "};\nconst int kIconSourceCount = ${count};\n}  // namespace pelix_res\n")
file(WRITE ${OUT}.tmp "${body}")
configure_file(${OUT}.tmp ${OUT} COPYONLY)
