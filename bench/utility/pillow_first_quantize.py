"""The yardstick of the first conversion in a fresh process: Pillow's first
quantize of the same photograph to the games' palette, without dithering.

Arguments: side, the photograph's file (24-bit rows, blue, green, red, padded
to 4 bytes, bottom-up) and the palette's file (768 bytes, 0-63 each). Prints
the seconds of the quantize alone.
"""
import sys
import time

from PIL import Image


def main():
    side = int(sys.argv[1])
    with open(sys.argv[2], "rb") as photo_file:
        photo = photo_file.read()
    with open(sys.argv[3], "rb") as palette_file:
        entries = palette_file.read()
    stride = (side * 3 + 3) // 4 * 4
    image = Image.frombuffer("RGB", (side, side), photo, "raw", "BGR", stride, -1)
    palette = Image.new("P", (1, 1))
    palette.putpalette([value * 255 // 63 for value in entries])
    start = time.perf_counter()
    image.quantize(palette=palette, dither=Image.Dither.NONE)
    print("%.9f" % (time.perf_counter() - start))


main()
