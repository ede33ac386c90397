#!/usr/bin/python3
"""Builds the game's pixel face "PF Arma Five" from the glyph grids in glyphs/.

    /usr/bin/python3 tools/fontgen/build_font.py [--output FILE]

Writes assets/font/pf_arma_five.ttf (paths are found from this file, so the
working directory does not matter). The output is byte-for-byte reproducible.

Glyph sources: each glyph is a header line "== X" (X is the character, or
U+XXXX, or .notdef) followed by rows of '#' (ink) and '.' (paper), all of one
width. The row that sits on the baseline ends with "<- baseline"; rows after
it hang below the line. Lines starting with "//" and blank lines are ignored.
The advance of a glyph is its row width plus one pixel of spacing.
"""

import argparse
import re
import sys
from collections import defaultdict
from dataclasses import dataclass
from pathlib import Path

from fontTools.agl import UV2AGL
from fontTools.fontBuilder import FontBuilder
from fontTools.misc.timeTools import timestampFromString
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables import ttProgram
from fontTools.ttLib.tables._g_l_y_f import Glyph as TTGlyph
from fontTools.ttLib.tables._g_l_y_f import GlyphCoordinates

HERE = Path(__file__).resolve().parent
GLYPH_DIR = HERE / "glyphs"
DEFAULT_OUTPUT = HERE.parents[1] / "assets" / "font" / "pf_arma_five.ttf"

FAMILY = "PF Arma Five"
STYLE = "Regular"
PS_NAME = "PFArmaFive-Regular"
VERSION = "1.000"
# Fixed so that a rebuild of unchanged sources gives the same file.
TIMESTAMP = timestampFromString("Mon Jan  1 00:00:00 2024")

# The em is 16 font pixels of 64 units. The game draws at 24 pt and 36 pt at
# 96 dpi, i.e. 32 and 48 pixels per em: a font pixel is then exactly 2 and 3
# screen pixels, and the outlines land on the pixel grid without hinting.
PIXEL = 64
EM_PIXELS = 16
UPM = PIXEL * EM_PIXELS
ASCENT = 12  # font pixels above the baseline in a line
DESCENT = 4  # and below it; ASCENT + DESCENT = EM_PIXELS, so no line gap
CAP_HEIGHT = 9
X_HEIGHT = 6
SPACING = 1

REQUIRED = (
    [chr(c) for c in range(32, 127)]
    + list("ÄÖÜäöüß")
    + list("éèêàçôîùñáíóú¿¡“”„‘’«»")
    + list("ÁÀÂÉÈÊËÍÌÎÏÓÒÔÚÙÛÇÑâûëïœ")
)
NOTDEF = ".notdef"
BASELINE_TAG = "<- baseline"
_ROW = re.compile(r"^([#.]+)\s*(" + re.escape(BASELINE_TAG) + r")?$")


class GlyphSourceError(ValueError):
    pass


@dataclass(frozen=True)
class Glyph:
    key: str  # the character, or NOTDEF
    width: int  # in font pixels, without the spacing
    pixels: frozenset  # (column, row); row 0 sits on the baseline, rows count upwards
    where: str  # "file:line" of the header, for messages


def _parse_key(text, where):
    if len(text) == 1 or text == NOTDEF:
        return text
    if re.fullmatch(r"U\+[0-9A-Fa-f]{4,6}", text):
        return chr(int(text[2:], 16))
    raise GlyphSourceError(f"{where}: glyph header must name one character, U+XXXX or {NOTDEF}: {text!r}")


def _make_glyph(key, rows, where):
    if not rows:
        raise GlyphSourceError(f"{where}: glyph {key!r} has no rows")
    widths = {len(r) for r, _ in rows}
    if len(widths) != 1:
        raise GlyphSourceError(f"{where}: glyph {key!r} has rows of different widths {sorted(widths)}")
    bases = [i for i, (_, tagged) in enumerate(rows) if tagged]
    if len(bases) != 1:
        raise GlyphSourceError(f"{where}: glyph {key!r} needs exactly one row marked '{BASELINE_TAG}'")
    top, bottom = bases[0], bases[0] - (len(rows) - 1)
    if top >= ASCENT or bottom < -DESCENT:
        raise GlyphSourceError(f"{where}: glyph {key!r} reaches outside the line ({ASCENT} up, {DESCENT} down)")
    pixels = frozenset(
        (x, top - i) for i, (row, _) in enumerate(rows) for x, c in enumerate(row) if c == "#")
    return Glyph(key, widths.pop(), pixels, where)


def parse_glyphs(text, origin="<text>"):
    """Parses one glyph source file into a list of Glyphs."""
    glyphs = []
    key, where, rows = None, None, []
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("//"):
            continue
        if line.startswith("=="):
            if key is not None:
                glyphs.append(_make_glyph(key, rows, where))
            where = f"{origin}:{number}"
            key, rows = _parse_key(line[2:].strip(), where), []
            continue
        match = _ROW.match(line)
        if not match:
            raise GlyphSourceError(f"{origin}:{number}: not a glyph row: {raw!r}")
        if key is None:
            raise GlyphSourceError(f"{origin}:{number}: row before the first glyph header")
        rows.append((match.group(1), match.group(2) is not None))
    if key is not None:
        glyphs.append(_make_glyph(key, rows, where))
    return glyphs


def load_glyphs(directory=GLYPH_DIR):
    """All glyphs of the face by key; checks that each required character is there once."""
    glyphs = {}
    for path in sorted(Path(directory).glob("*.txt")):
        for glyph in parse_glyphs(path.read_text(encoding="utf-8"), path.name):
            if glyph.key in glyphs:
                raise GlyphSourceError(f"{glyph.where}: {glyph.key!r} already defined at {glyphs[glyph.key].where}")
            glyphs[glyph.key] = glyph
    missing = [k for k in REQUIRED + [NOTDEF] if k not in glyphs]
    if missing:
        raise GlyphSourceError(f"glyphs missing from {directory}: {' '.join(missing)}")
    digit_widths = {glyphs[d].width for d in "0123456789"}
    if len(digit_widths) != 1:
        raise GlyphSourceError(f"digits must share one width so that numbers line up, got {sorted(digit_widths)}")
    return glyphs


def trace_outline(pixels):
    """Contours of the union of unit squares at the given (column, row) cells.

    Returns lists of corner points (in pixel units, y up). Outer contours run
    clockwise and holes counter-clockwise, as TrueType wants (ink on the right
    of the direction of travel). Where two pixels touch only at a corner the
    contours stay apart, so no contour crosses or touches itself.
    """
    # Every pixel side that borders paper is one edge, directed with the ink on its right.
    successors = defaultdict(list)
    for x, y in pixels:
        if (x, y + 1) not in pixels:
            successors[(x, y + 1)].append((x + 1, y + 1))
        if (x, y - 1) not in pixels:
            successors[(x + 1, y)].append((x, y))
        if (x - 1, y) not in pixels:
            successors[(x, y)].append((x, y + 1))
        if (x + 1, y) not in pixels:
            successors[(x + 1, y + 1)].append((x + 1, y))

    def next_edge(a, b):
        outs = successors[b]
        if len(outs) == 1:
            return b, outs[0]
        # A corner shared by two diagonal pixels: turn right to stay with this pixel.
        dx, dy = b[0] - a[0], b[1] - a[1]
        return b, (b[0] + dy, b[1] - dx)

    unused = {(a, b) for a, outs in successors.items() for b in outs}
    contours = []
    while unused:
        start = min(unused)
        edge, points = start, []
        while True:
            unused.discard(edge)
            points.append(edge[0])
            edge = next_edge(*edge)
            if edge == start:
                break
        contours.append(_corners(points))
    return contours


def _corners(points):
    """Drops the points in the middle of straight runs; starts at the lowest corner."""
    n = len(points)
    corners = []
    for i, p in enumerate(points):
        before, after = points[i - 1], points[(i + 1) % n]
        if (p[0] - before[0], p[1] - before[1]) != (after[0] - p[0], after[1] - p[1]):
            corners.append(p)
    first = corners.index(min(corners, key=lambda p: (p[1], p[0])))
    return corners[first:] + corners[:first]


# --- Grid fitting -------------------------------------------------------------
#
# At 24 and 36 pt the outlines fall on the pixel grid by themselves. At 14 pt
# (18.67 px/em, 19 with integer ppem) a font pixel would be 1.19 screen pixels:
# some pixels one wide, some two, and grey seams. The instructions below scale
# every point instead to a whole number k = floor(ppem / 16) of screen pixels
# per font pixel (k = 1 at 14 pt), advances included, so small text stays
# crisp and even; it is then drawn a little smaller than its nominal size.
# Below 16 px/em the outline is only rounded to the grid.

SVTCA_Y, SVTCA_X = 0x00, 0x01
ELSE, DUP, POP = 0x1B, 0x20, 0x21
LOOPCALL, FDEF, ENDF = 0x2A, 0x2C, 0x2D
WS, RS, GC_ORIGINAL, SCFS, MPPEM = 0x42, 0x43, 0x47, 0x48, 0x4B
IF, EIF, DIV, MUL, FLOOR, ROUND = 0x58, 0x59, 0x62, 0x63, 0x66, 0x68
SCANCTRL, SCANTYPE, INSTCTRL = 0x85, 0x8D, 0x8E

SNAP_FUNCTION = 0
STORE_NUMERATOR, STORE_DENOMINATOR = 0, 1  # scale = numerator / denominator, both F26Dot6


def push(*values):
    """Bytecode pushing the values in order (bytes where they fit, else words)."""
    code = bytearray()
    for start in range(0, len(values), 255):
        chunk = values[start:start + 255]
        if all(0 <= v <= 255 for v in chunk):
            code += bytes([0xB0 + len(chunk) - 1]) if len(chunk) <= 8 else bytes([0x40, len(chunk)])
            code += bytes(chunk)
        else:
            code += bytes([0xB8 + len(chunk) - 1]) if len(chunk) <= 8 else bytes([0x41, len(chunk)])
            for v in chunk:
                code += (v & 0xFFFF).to_bytes(2, "big")
    return bytes(code)


def _ppem_f26dot6():
    # MPPEM gives an integer; MUL by 4096 (64.0) turns it into F26Dot6.
    return bytes([MPPEM]) + push(4096) + bytes([MUL])


def control_value_program():
    return b"".join([
        # Declare the font ClearType-aware: FreeType's v40 interpreter then
        # applies horizontal moves too, not only vertical ones.
        push(4, 3), bytes([INSTCTRL]),
        # Dropout control for the tiny sizes where pixels shrink below one dot.
        push(0x01FF), bytes([SCANCTRL]), push(1), bytes([SCANTYPE]),
        push(STORE_DENOMINATOR), _ppem_f26dot6(), bytes([WS]),
        # numerator = 16 * k as F26Dot6, with k = floor(ppem / 16) ...
        push(STORE_NUMERATOR), _ppem_f26dot6(), push(EM_PIXELS * 64), bytes([DIV, FLOOR]),
        push(EM_PIXELS * 64), bytes([MUL]),
        # ... or ppem itself (scale 1) when k is 0.
        bytes([DUP, IF, ELSE, POP]), _ppem_f26dot6(), bytes([EIF, WS]),
    ])


def font_program():
    # snap(point): along the freedom vector, point = round(original * numerator / denominator).
    return b"".join([
        push(SNAP_FUNCTION), bytes([FDEF, DUP, GC_ORIGINAL]),
        push(STORE_NUMERATOR), bytes([RS, MUL]),
        push(STORE_DENOMINATOR), bytes([RS, DIV, ROUND, SCFS, ENDF]),
    ])


def glyph_program(num_points):
    """Snaps every point in x and y, and the advance (phantom point n + 1) in x."""
    xs = list(range(num_points)) + [num_points, num_points + 1]
    ys = list(range(num_points))
    return b"".join([
        bytes([SVTCA_X]), push(*xs, len(xs), SNAP_FUNCTION), bytes([LOOPCALL]),
        bytes([SVTCA_Y]), push(*ys, len(ys), SNAP_FUNCTION), bytes([LOOPCALL]),
    ])


def _program(code):
    program = ttProgram.Program()
    program.fromBytecode(code)
    return program


# --- The font -----------------------------------------------------------------


def glyph_name(key):
    return key if key == NOTDEF else UV2AGL.get(ord(key), f"uni{ord(key):04X}")


def _draw(glyph):
    contours = trace_outline(glyph.pixels)
    if contours:
        pen = TTGlyphPen(None)
        for contour in contours:
            pen.moveTo((contour[0][0] * PIXEL, contour[0][1] * PIXEL))
            for x, y in contour[1:]:
                pen.lineTo((x * PIXEL, y * PIXEL))
            pen.closePath()
        outline = pen.glyph()
    else:
        # A blank glyph gets one lone point (no area, draws nothing) so that its
        # program runs and its advance is snapped like every other glyph's.
        outline = TTGlyph()
        outline.numberOfContours = 1
        outline.coordinates = GlyphCoordinates([(0, 0)])
        outline.flags = bytearray([1])
        outline.endPtsOfContours = [0]
    outline.program = _program(glyph_program(len(outline.coordinates)))
    return outline


def build_font(glyphs):
    """A TTFont of the face from glyphs by key (as load_glyphs gives them)."""
    keys = [NOTDEF] + sorted((k for k in glyphs if k != NOTDEF), key=ord)
    order = [glyph_name(k) for k in keys]
    outlines = {glyph_name(k): _draw(glyphs[k]) for k in keys}

    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({ord(k): glyph_name(k) for k in keys if k != NOTDEF})
    fb.setupGlyf(outlines)
    metrics = {}
    for k in keys:
        name = glyph_name(k)
        outlines[name].recalcBounds(fb.font["glyf"])
        metrics[name] = ((glyphs[k].width + SPACING) * PIXEL, outlines[name].xMin)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT * PIXEL, descent=-DESCENT * PIXEL, lineGap=0)
    fb.setupNameTable({
        "copyright": "Made for the game Brovak Kessarine",
        "familyName": FAMILY,
        "styleName": STYLE,
        "uniqueFontIdentifier": f"{VERSION};{PS_NAME}",
        "fullName": FAMILY,
        "version": f"Version {VERSION}",
        "psName": PS_NAME,
        "typographicFamily": FAMILY,
        "typographicSubfamily": STYLE,
    })
    fb.setupOS2(
        version=4,
        fsType=0,  # installable: the game adds it to the font table at run time
        achVendID="BKSR",
        fsSelection=(1 << 6) | (1 << 7),  # REGULAR, USE_TYPO_METRICS
        sTypoAscender=ASCENT * PIXEL,
        sTypoDescender=-DESCENT * PIXEL,
        sTypoLineGap=0,
        usWinAscent=ASCENT * PIXEL,
        usWinDescent=DESCENT * PIXEL,
        sxHeight=X_HEIGHT * PIXEL,
        sCapHeight=CAP_HEIGHT * PIXEL,
        ulCodePageRange1=1,  # Latin 1
        yStrikeoutSize=PIXEL,
        yStrikeoutPosition=3 * PIXEL,
    )
    fb.setupPost(underlinePosition=-2 * PIXEL, underlineThickness=PIXEL)

    font = fb.font
    font["fpgm"] = newTable("fpgm")
    font["fpgm"].program = _program(font_program())
    font["prep"] = newTable("prep")
    font["prep"].program = _program(control_value_program())
    font["gasp"] = newTable("gasp")
    font["gasp"].version = 1
    font["gasp"].gaspRange = {0xFFFF: 0x000F}  # grid-fit and smooth at every size

    points = max(len(outline.coordinates) for outline in outlines.values())
    maxp = font["maxp"]
    maxp.maxZones = 1  # no twilight points
    maxp.maxStorage = 2
    maxp.maxFunctionDefs = 1
    maxp.maxStackElements = points + 2 + 2 + 8  # one glyph's LOOPCALL list plus the snap's own work
    maxp.maxSizeOfInstructions = max(len(outline.program.getBytecode()) for outline in outlines.values())

    head = font["head"]
    head.fontRevision = float(VERSION)
    head.created = head.modified = TIMESTAMP
    # bit 0: baseline at y 0; bit 1: left bearing at x 0; bit 3: integer ppem, so
    # that 14 pt snaps to a whole pixel size; bit 4: advances follow the hinting.
    head.flags = 0b11011
    head.lowestRecPPEM = EM_PIXELS
    font.recalcTimestamp = False
    return font


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", type=Path, default=DEFAULT_OUTPUT, help="where to write the .ttf")
    args = parser.parse_args(argv)
    try:
        glyphs = load_glyphs()
    except GlyphSourceError as error:
        print(f"build_font: {error}", file=sys.stderr)
        return 1
    args.output.parent.mkdir(parents=True, exist_ok=True)
    build_font(glyphs).save(args.output)
    print(f"wrote {args.output} ({len(glyphs)} glyphs)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
