# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares what the program drew with a compositor's screenshots.

    shot_match.py window SHOT FIRST
    shot_match.py differ SHOT OTHER X Y WIDTH HEIGHT

window: FIRST, the main window as the program drew it, must show in SHOT
pixel for pixel; the window is found by the first page's strip (its first
pixel of yellow 255,214,33, row by row). Exits 0 when it shows, 1 with the
number of differing pixels when not, 2 when the strip is not in SHOT.

differ: prints how many pixels of the rectangle differ between two shots.
"""
import subprocess
import sys

STRIP = (255, 214, 33)


def pixels(path):
    """(width, height, rows of RGB triples) of an image, through ImageMagick."""
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True,
                          text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    return width, height, data


def first_strip(image):
    width, height, data = image
    needle = bytes(STRIP)
    at = 0
    while True:
        at = data.find(needle, at)
        if at < 0:
            return None
        if at % 3 == 0:
            return (at // 3) % width, (at // 3) // width
        at += 1


def pixel(image, x, y):
    width, _, data = image
    at = (y * width + x) * 3
    return data[at:at + 3]


def differing(shot, left, top, drawn):
    width, height, _ = drawn
    count = 0
    for row in range(height):
        for column in range(width):
            x, y = left + column, top + row
            if not (0 <= x < shot[0] and 0 <= y < shot[1]) or pixel(shot, x, y) != pixel(drawn, column, row):
                count += 1
    return count


def main():
    if sys.argv[1] == "differ":
        shot, other = pixels(sys.argv[2]), pixels(sys.argv[3])
        x, y, width, height = (int(n) for n in sys.argv[4:8])
        print(sum(pixel(shot, x + c, y + r) != pixel(other, x + c, y + r) for r in range(height) for c in range(width)))
        return 0
    shot, first = pixels(sys.argv[2]), pixels(sys.argv[3])
    in_shot, in_first = first_strip(shot), first_strip(first)
    if in_shot is None or in_first is None:
        print("the first page's strip is not in the screenshot")
        return 2
    left, top = in_shot[0] - in_first[0], in_shot[1] - in_first[1]
    count = differing(shot, left, top, first)
    print("window at %d, %d; %d of %d pixels differ" % (left, top, count, first[0] * first[1]))
    return 0 if count == 0 else 1


sys.exit(main())
