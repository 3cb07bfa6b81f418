# Writes a C++ source that holds a BMP file's device-independent bitmap (the
# file without its 14-byte file header) as the array named by NAME.
# Run as: cmake -DINPUT=logo.bmp -DOUTPUT=Logo.cpp -DNAME=kLogo -P EmbedBitmap.cmake
file(READ ${INPUT} hex HEX OFFSET 14)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}.tmp "// Generated from ${INPUT}; do not edit.\nextern const unsigned char ${NAME}[${size}];\nconst unsigned char ${NAME}[${size}] = {${bytes}};\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
