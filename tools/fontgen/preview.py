#!/usr/bin/python3
"""Draws sample lines in the built face at the game's sizes, for a look while editing glyphs.

    /usr/bin/python3 tools/fontgen/preview.py OUT.png [--zoom N] [TEXT ...]

Sizes are 14, 24 and 36 pt at 96 dpi (19, 32 and 48 px/em with integer ppem),
each white on a dark tile colour and black on white, rendered by FreeType
with hinting as SDL_ttf does. Needs Pillow (python3-pil).
"""

import argparse
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

import build_font

SAMPLES = [
    "Brovak Kessarine", "Level-X: 15", "Spieler-Y: 13", "Gegner-X: 12", "Exit program?", "Player 2 wins!",
    "0123456789", "Level changes have not been saved. Continue?", "Größe Ärger Übung",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
]
POINT_SIZES = [14, 24, 36]
INKS = [((255, 255, 255), (40, 96, 64)), ((0, 0, 0), (255, 255, 255))]  # (text, background)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", type=Path)
    parser.add_argument("--font", type=Path, default=build_font.DEFAULT_OUTPUT)
    parser.add_argument("--zoom", type=int, default=1, help="enlarge every pixel to N x N")
    parser.add_argument("text", nargs="*", default=SAMPLES)
    args = parser.parse_intermixed_args()

    blocks = []
    for pt in POINT_SIZES:
        ppem = round(pt * 96 / 72)
        face = ImageFont.truetype(str(args.font), ppem, layout_engine=ImageFont.Layout.BASIC)
        line = ppem + 4
        width = max(int(face.getlength(t)) for t in args.text) + 8
        for ink, paper in INKS:
            block = Image.new("RGB", (width, line * len(args.text) + 4), paper)
            draw = ImageDraw.Draw(block)
            for i, text in enumerate(args.text):
                draw.text((4, 2 + i * line), text, font=face, fill=ink)
            blocks.append(block)
    sheet = Image.new("RGB", (max(b.width for b in blocks), sum(b.height for b in blocks)), (128, 128, 128))
    y = 0
    for block in blocks:
        sheet.paste(block, (0, y))
        y += block.height
    if args.zoom > 1:
        sheet = sheet.resize((sheet.width * args.zoom, sheet.height * args.zoom), Image.NEAREST)
    args.output.parent.mkdir(parents=True, exist_ok=True)
    sheet.save(args.output)
    print(f"wrote {args.output}")


if __name__ == "__main__":
    main()
