# Turns the games' palette file (768 bytes: 256 entries of red, green, blue,
# each 0-63) into a C++ initialiser list of its bytes.
#   cmake -DINPUT=<Raw.pal> -DOUTPUT=<file.inc> -P generate_palette.cmake
file(SIZE "${INPUT}" size)
if(NOT size EQUAL 768)
  message(FATAL_ERROR "${INPUT}: a game palette has 768 bytes, this file has ${size}")
endif()
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.\n${bytes}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
