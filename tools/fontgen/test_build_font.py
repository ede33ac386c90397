#!/usr/bin/python3
"""Tests of the font generator and of the committed font.

    /usr/bin/python3 tools/fontgen/test_build_font.py

The render test needs Pillow (Debian's python3-pil) and is skipped without it.
"""

import re
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import build_font as bf  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:
    Image = None


def signed_area(contour):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(contour, contour[1:] + contour[:1])) / 2


def pixels_of(picture):
    """Cells of a little picture written top row first, with the bottom row as row 0."""
    rows = picture.split()
    return {(x, len(rows) - 1 - i) for i, row in enumerate(rows) for x, c in enumerate(row) if c == "#"}


class TraceOutlineTest(unittest.TestCase):
    def test_shapes(self):
        # picture, expected contours (clockwise outer, counter-clockwise holes)
        cases = [
            ("#", [[(0, 0), (0, 1), (1, 1), (1, 0)]]),
            ("### #.# ###", [[(0, 0), (0, 3), (3, 3), (3, 0)], [(1, 1), (2, 1), (2, 2), (1, 2)]]),
            ("#. ##", [[(0, 0), (0, 2), (1, 2), (1, 1), (2, 1), (2, 0)]]),
            # pixels touching at a corner stay two contours, each simple
            (".# #.", [[(0, 0), (0, 1), (1, 1), (1, 0)], [(1, 1), (1, 2), (2, 2), (2, 1)]]),
            # a ring with cut corners: four bars meeting only at corners, no hole contour
            (".#. #.# .#.", [[(0, 1), (0, 2), (1, 2), (1, 1)], [(1, 0), (1, 1), (2, 1), (2, 0)],
                             [(1, 2), (1, 3), (2, 3), (2, 2)], [(2, 1), (2, 2), (3, 2), (3, 1)]]),
        ]
        for picture, expected in cases:
            with self.subTest(picture=picture):
                self.assertEqual(sorted(bf.trace_outline(pixels_of(picture))), sorted(expected))

    def test_every_glyph_outline_is_its_pixels_without_overlap(self):
        # Net area equal to the pixel count rules out overlaps and wrong winding;
        # no repeated point and no straight-through point keeps contours clean.
        for key, glyph in bf.load_glyphs().items():
            with self.subTest(glyph=key):
                contours = bf.trace_outline(glyph.pixels)
                self.assertEqual(-sum(signed_area(c) for c in contours), len(glyph.pixels))
                for c in contours:
                    self.assertEqual(len(set(c)), len(c))
                    for before, p, after in zip(c[-1:] + c[:-1], c, c[1:] + c[:1]):
                        turn = (p[0] - before[0]) * (after[1] - p[1]) - (p[1] - before[1]) * (after[0] - p[0])
                        self.assertNotEqual(turn, 0, f"straight-through point {p}")


class GlyphSourceTest(unittest.TestCase):
    def test_rejects_malformed_blocks(self):
        # source, what the message must say
        cases = [
            ("== a\n##\n# <- baseline\n", "different widths"),
            ("== a\n##\n##\n", "exactly one row marked"),
            ("== a\n## <- baseline\n## <- baseline\n", "exactly one row marked"),
            ("== a\n" + "#\n" * bf.ASCENT + "# <- baseline\n", "outside the line"),
            ("== a\n# <- baseline\n" + "#\n" * bf.DESCENT + "#\n", "outside the line"),
            ("== ab\n# <- baseline\n", "header must name"),
            ("== a\n#x <- baseline\n", "not a glyph row"),
            ("#\n== a\n# <- baseline\n", "before the first glyph"),
        ]
        for text, message in cases:
            with self.subTest(text), self.assertRaisesRegex(bf.GlyphSourceError, message):
                bf.parse_glyphs(text)

    def test_reads_rows_around_the_baseline(self):
        (glyph,) = bf.parse_glyphs("// j\n== U+006A\n.#\n..\n.# <- baseline\n#.\n")
        self.assertEqual((glyph.key, glyph.width), ("j", 2))
        self.assertEqual(glyph.pixels, {(1, 2), (1, 0), (0, -1)})

    def test_set_must_be_complete_unique_and_tabular(self):
        sources = {p.name: p.read_text(encoding="utf-8") for p in bf.GLYPH_DIR.glob("*.txt")}
        cases = {
            "missing": ("upper.txt", lambda s: s.replace("== Q", "== U+E000")),
            "already defined": ("upper.txt", lambda s: s + "\n== a\n# <- baseline\n"),
            "digits must share one width": (
                "digits.txt", lambda s: re.sub(r"== 1\n(?:[#.]+.*\n)+", "== 1\n.#\n## <- baseline\n", s)),
        }
        for message, (file, change) in cases.items():
            with self.subTest(message), tempfile.TemporaryDirectory() as tmp:
                for other, text in sources.items():
                    changed = change(text) if other == file else text
                    self.assertTrue(other != file or changed != text, "fixture no longer applies")
                    Path(tmp, other).write_text(changed, encoding="utf-8")
                with self.assertRaisesRegex(bf.GlyphSourceError, message):
                    bf.load_glyphs(tmp)


class CommittedFontTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.font = TTFont(bf.DEFAULT_OUTPUT)

    def test_is_built_from_the_current_sources(self):
        with tempfile.TemporaryDirectory() as tmp:
            fresh = Path(tmp, "font.ttf")
            self.assertEqual(bf.main(["--output", str(fresh)]), 0)
            self.assertEqual(fresh.read_bytes(), bf.DEFAULT_OUTPUT.read_bytes(),
                             "assets/font/pf_arma_five.ttf is stale: run tools/fontgen/build_font.py")

    def test_names_and_metrics_the_game_relies_on(self):
        name = self.font["name"]
        for name_id, value in [(1, "PF Arma Five"), (2, "Regular"), (4, "PF Arma Five"), (6, "PFArmaFive-Regular"),
                               (16, "PF Arma Five")]:
            self.assertEqual(name.getName(name_id, 3, 1, 0x409).toUnicode(), value, f"name ID {name_id}")
        cmap4 = self.font["cmap"].getcmap(3, 1)
        self.assertEqual(cmap4.format, 4)
        self.assertEqual([c for c in bf.REQUIRED if ord(c) not in cmap4.cmap], [])
        self.assertIn("post", self.font)
        self.assertTrue(self.font["head"].flags & 8, "integer ppem")
        # a line is exactly one em: 19, 32 and 48 pixels at 14, 24 and 36 pt
        hhea, os2 = self.font["hhea"], self.font["OS/2"]
        upm = self.font["head"].unitsPerEm
        self.assertEqual((hhea.ascent, hhea.descent, hhea.lineGap), (os2.sTypoAscender, os2.sTypoDescender, 0))
        self.assertEqual((os2.usWinAscent, os2.usWinDescent), (hhea.ascent, -hhea.descent))
        self.assertEqual(hhea.ascent - hhea.descent, upm)
        glyf = self.font["glyf"]
        self.assertLessEqual(max(glyf[g].yMax for g in glyf.keys() if glyf[g].numberOfContours), hhea.ascent)
        self.assertGreaterEqual(min(glyf[g].yMin for g in glyf.keys() if glyf[g].numberOfContours), hhea.descent)
        hmtx = self.font["hmtx"]
        self.assertEqual(len({hmtx[cmap4.cmap[ord(d)]][0] for d in "0123456789"}), 1, "tabular digits")

    @unittest.skipIf(Image is None, "needs Pillow (python3-pil)")
    def test_renders_each_glyph_as_whole_screen_pixels(self):
        # 19 px/em is 14 pt at 96 dpi with integer ppem, where the instructions
        # shrink a font pixel to one screen pixel; 32 and 48 px/em are 24 and 36 pt.
        glyphs = bf.load_glyphs()
        for ppem, scale in [(19, 1), (32, 2), (48, 3), (40, 2)]:
            face = ImageFont.truetype(str(bf.DEFAULT_OUTPUT), ppem, layout_engine=ImageFont.Layout.BASIC)
            for key in bf.REQUIRED:
                glyph = glyphs[key]
                with self.subTest(ppem=ppem, glyph=key):
                    self.assertEqual(face.getlength(key), (glyph.width + bf.SPACING) * scale)
                    size, origin = 64, (8, 40)
                    got = Image.new("L", (size, size))
                    ImageDraw.Draw(got).text(origin, key, font=face, fill=255, anchor="ls")
                    want = Image.new("L", (size, size))
                    for x, y in glyph.pixels:
                        left, top = origin[0] + x * scale, origin[1] - (y + 1) * scale
                        want.paste(255, (left, top, left + scale, top + scale))
                    self.assertEqual(list(got.getdata()), list(want.getdata()))


class _CountingResult(unittest.TextTestResult):
    """Counts a test as failed once, however many of its subtests fail."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.failed_ids = set()

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self.failed_ids.add(test.id())

    def addError(self, test, err):
        super().addError(test, err)
        self.failed_ids.add(test.id())

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        if err is not None:
            self.failed_ids.add(test.id())


if __name__ == "__main__":
    runner = unittest.TextTestRunner(resultclass=_CountingResult)
    result = runner.run(unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__]))
    failed, skipped = len(result.failed_ids), len(result.skipped)
    print(f"{result.testsRun - failed - skipped} passed, {failed} failed, {skipped} skipped")
    sys.exit(0 if result.wasSuccessful() else 1)
