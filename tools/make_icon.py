#!/usr/bin/env python3
"""Draws Lumivo's icon and writes it as a multi-image .ico file, or one size
of it as a PNG for the Linux desktop's icon theme.

    make_icon.py OUT.ico          write the icon
    make_icon.py --check FILE     validate an existing .ico, exit 1 on a fault
    make_icon.py --png SIZE OUT   write the SIZExSIZE picture as an RGBA PNG

Picture: a blue gradient disc with a light rim and a rounded play triangle,
rendered per size (no scaling), anti-aliased by supersampling edge pixels.
Standard library only, so the build needs nothing beyond python3.
"""

import math
import struct
import sys
import zlib

# (bits per pixel, sizes): 23 images, every depth at the small sizes.
LAYOUT = (
    (32, (16, 20, 24, 32, 40, 48, 64, 96, 128, 256)),
    (8, (16, 24, 32, 48, 64)),
    (4, (16, 24, 32, 48)),
    (1, (16, 24, 32, 48)),
)

# Images this large are stored as PNG (Windows Vista and later read them),
# a tenth of their bitmap size. The smaller ones stay bitmaps: the window
# loads them at start-up, and a bitmap needs no image decoder.
PNG_FROM = 64
# hicolor's largest size; anything past it is a slip that would draw for minutes.
PNG_MAX = 512

SUPERSAMPLE = 4
TOP = (42, 127, 212)
BOTTOM = (19, 40, 107)
WHITE = (255, 255, 255)
RIM_ALPHA = 0.35


# ---------------------------------------------------------------- drawing

def _sd_triangle(px, py, a, b, c):
    """Signed distance to a triangle, negative inside."""
    def seg(p, q):
        ex, ey = q[0] - p[0], q[1] - p[1]
        vx, vy = px - p[0], py - p[1]
        t = min(1.0, max(0.0, (vx * ex + vy * ey) / (ex * ex + ey * ey)))
        return math.hypot(vx - ex * t, vy - ey * t)

    def side(p, q):
        return (q[0] - p[0]) * (py - p[1]) - (q[1] - p[1]) * (px - p[0])

    d = min(seg(a, b), seg(b, c), seg(c, a))
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    inside = (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return -d if inside else d


# Colour schemes: the 16-colour images get flat VGA colours, since the
# gradient falls into ugly bands there.
GRADIENT = {'top': TOP, 'bottom': BOTTOM, 'rim': WHITE, 'rim_alpha': RIM_ALPHA}
FLAT_VGA = {'top': (0, 0, 128), 'bottom': (0, 0, 128), 'rim': (0, 0, 255),
            'rim_alpha': 1.0}


class Picture:
    """The icon as signed-distance shapes in unit coordinates (0..1)."""

    DISC_R = 0.48
    RIM_IN, RIM_OUT = 0.405, 0.435
    CORNER = 0.06

    def __init__(self, size, scheme=GRADIENT):
        self.size = size
        self.scheme = scheme
        self.rim = size >= 32  # a 1-pixel ring is noise at small sizes
        c = self.CORNER
        # Pointing right, nudged right of centre so it looks centred.
        tri = ((0.38, 0.27), (0.38, 0.73), (0.76, 0.50))
        cx = sum(p[0] for p in tri) / 3
        cy = sum(p[1] for p in tri) / 3
        # Shrink by the corner radius so rounding keeps the outline size.
        k = 1.0 - c / 0.13
        self.tri = tuple((cx + (x - cx) * k, cy + (y - cy) * k) for x, y in tri)
        self.tri_centre = (cx, cy)
        self.tri_reach = max(math.hypot(x - cx, y - cy) for x, y in self.tri) + c

    def distances(self, x, y):
        r = math.hypot(x - 0.5, y - 0.5)
        disc = r - self.DISC_R
        rim = max(self.RIM_IN - r, r - self.RIM_OUT) if self.rim else 1.0
        # Far from the triangle a lower bound of the distance is enough.
        far = math.hypot(x - self.tri_centre[0], y - self.tri_centre[1]) - self.tri_reach
        tri = far if far > 0.02 else _sd_triangle(x, y, *self.tri) - self.CORNER
        return disc, rim, tri

    def sample(self, x, y):
        """Straight RGBA (floats 0..1 alpha) at one point."""
        disc, rim, tri = self.distances(x, y)
        if disc > 0:
            return (0.0, 0.0, 0.0, 0.0)
        sc = self.scheme
        t = min(1.0, max(0.0, (y - 0.02) / 0.96))
        col = [sc['top'][i] + (sc['bottom'][i] - sc['top'][i]) * t for i in range(3)]
        if rim <= 0:
            col = [col[i] + (sc['rim'][i] - col[i]) * sc['rim_alpha'] for i in range(3)]
        if tri <= 0:
            col = list(WHITE)
        return (col[0], col[1], col[2], 1.0)

    def render(self):
        """Rows top-down of (r, g, b, a) bytes, straight alpha."""
        n = self.size
        edge = 0.75 / n  # a pixel further than this from every edge is flat
        sub = [(i + 0.5) / SUPERSAMPLE for i in range(SUPERSAMPLE)]
        rows = []
        for py in range(n):
            row = []
            for px in range(n):
                cx, cy = (px + 0.5) / n, (py + 0.5) / n
                if min(abs(d) for d in self.distances(cx, cy)) > edge:
                    samples = [self.sample(cx, cy)]
                else:
                    samples = [self.sample((px + sx) / n, (py + sy) / n)
                               for sy in sub for sx in sub]
                a = sum(s[3] for s in samples)
                if a == 0:
                    row.append((0, 0, 0, 0))
                    continue
                rgb = [round(sum(s[i] * s[3] for s in samples) / a) for i in range(3)]
                row.append((rgb[0], rgb[1], rgb[2], round(255 * a / len(samples))))
            rows.append(row)
        return rows


# ---------------------------------------------------------------- palettes

VGA16 = (
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
)


def _cube_palette():
    steps = (0, 51, 102, 153, 204, 255)
    pal = [(r, g, b) for r in steps for g in steps for b in steps]
    # 40 greys between the cube's grey steps fill the table to 256.
    greys = [v for v in range(4, 256, 6) if v not in steps][:40]
    pal += [(v, v, v) for v in greys]
    return tuple(pal)


CUBE256 = _cube_palette()
MONO = ((0, 0, 0), (255, 255, 255))


def _nearest(palette, rgb, cache):
    hit = cache.get(rgb)
    if hit is None:
        hit = min(range(len(palette)), key=lambda i: sum(
            (palette[i][k] - rgb[k]) ** 2 for k in range(3)))
        cache[rgb] = hit
    return hit


def _mono_index(rgb):
    # By brightness, with the cut above the disc's lightest blue so the disc
    # stays black and only the triangle (and the rim) turn white.
    lum = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]
    return 1 if lum >= 160 else 0


# ---------------------------------------------------------------- encoding

def _row_bytes(width, bpp):
    return ((width * bpp + 31) // 32) * 4


def _pack_bits(indices, bpp, width):
    out = bytearray(_row_bytes(width, bpp))
    per_byte = 8 // bpp
    for i, v in enumerate(indices):
        shift = 8 - bpp * (i % per_byte + 1)
        out[i // per_byte] |= v << shift
    return bytes(out)


def _indices(rows, bpp):
    """Palette and top-down rows of indices; transparent pixels get index 0."""
    if bpp == 1:
        return MONO, [[_mono_index(p[:3]) if p[3] >= 128 else 0 for p in row]
                      for row in rows]
    palette = {4: VGA16, 8: CUBE256}[bpp]
    cache = {}
    indices = [[_nearest(palette, p[:3], cache) if p[3] >= 128 else 0 for p in row]
               for row in rows]
    if bpp == 8:
        # Only the colours in use are stored (biClrUsed): a full table of
        # 256 would be most of a small image.
        used = sorted({0} | {i for row in indices for i in row})
        place = {old: new for new, old in enumerate(used)}
        palette = tuple(palette[i] for i in used)
        indices = [[place[i] for i in row] for row in indices]
    return palette, indices


def encode_dib(rows, bpp):
    """BITMAPINFOHEADER, palette, XOR bits and AND mask, rows bottom-up."""
    n = len(rows)
    palette, indices = _indices(rows, bpp) if bpp < 32 else ((), None)
    header = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, bpp, 0,
                         (_row_bytes(n, bpp) + _row_bytes(n, 1)) * n, 0, 0,
                         len(palette), 0)
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    xor, mask = bytearray(), bytearray()
    for y in range(n - 1, -1, -1):
        row = rows[y]
        if bpp == 32:
            xor += b''.join(struct.pack('<BBBB', b, g, r, a) for r, g, b, a in row)
        else:
            # Transparent pixels are index 0 (black) in XOR, so the mask alone clears them.
            xor += _pack_bits(indices[y], bpp, n)
        mask += _pack_bits([0 if p[3] >= 128 else 1 for p in row], 1, n)
    return header + pal + bytes(xor) + bytes(mask)


def _png_chunk(kind, data):
    return (struct.pack('>I', len(data)) + kind + data +
            struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))


def encode_png(rows):
    n = len(rows)
    raw = b''.join(b'\x00' + bytes(c for p in row for c in p) for row in rows)
    return (b'\x89PNG\r\n\x1a\n' +
            _png_chunk(b'IHDR', struct.pack('>IIBBBBB', n, n, 8, 6, 0, 0, 0)) +
            _png_chunk(b'IDAT', zlib.compress(raw, 9)) +
            _png_chunk(b'IEND', b''))


def build_icon():
    renders = {}
    images = []
    for bpp, sizes in LAYOUT:
        scheme = FLAT_VGA if bpp == 4 else GRADIENT
        for n in sizes:
            key = (n, id(scheme))
            if key not in renders:
                renders[key] = Picture(n, scheme).render()
            rows = renders[key]
            data = encode_png(rows) if bpp == 32 and n >= PNG_FROM else encode_dib(rows, bpp)
            images.append((n, bpp, data))
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for n, bpp, data in images:
        colours = 1 << bpp if bpp < 8 else 0
        out += struct.pack('<BBBBHHII', n % 256, n % 256, colours, 0, 1, bpp,
                           len(data), offset)
        offset += len(data)
    for _, _, data in images:
        out += data
    return bytes(out)


# ---------------------------------------------------------------- checking

class IconError(Exception):
    pass


def _check_png(data, n):
    if not data.startswith(b'\x89PNG\r\n\x1a\n'):
        raise IconError('PNG signature missing')
    pos, idat, ihdr = 8, b'', None
    while pos < len(data):
        if pos + 12 > len(data):
            raise IconError('PNG chunk cut short')
        length, = struct.unpack_from('>I', data, pos)
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if pos + 12 + length > len(data):
            raise IconError('PNG chunk %r cut short' % kind)
        crc, = struct.unpack_from('>I', data, pos + 8 + length)
        if crc != zlib.crc32(kind + body) & 0xffffffff:
            raise IconError('PNG chunk %r damaged' % kind)
        if kind == b'IHDR':
            ihdr = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
        if kind == b'IEND':
            break
    if ihdr is None or ihdr[:4] != (n, n, 8, 6):
        raise IconError('PNG header is not %dx%d RGBA' % (n, n))
    try:
        raw = zlib.decompress(idat)
    except zlib.error as e:
        raise IconError('PNG data: %s' % e)
    if len(raw) != n * (4 * n + 1):
        raise IconError('PNG pixel data has the wrong size')


def _check_dib(data, n, bpp):
    if len(data) < 40:
        raise IconError('DIB header cut short')
    (size, width, height, planes, bits, compression, _, _, _,
     used, _) = struct.unpack_from('<IiiHHIIiiII', data)
    if size != 40:
        raise IconError('DIB header size %d, not 40' % size)
    if (width, height) != (n, 2 * n):
        raise IconError('DIB is %dx%d, expected %dx%d' % (width, height, n, 2 * n))
    if planes != 1 or bits != bpp or compression != 0:
        raise IconError('DIB planes/bits/compression %d/%d/%d' % (planes, bits, compression))
    colours = 0 if bpp > 8 else (used or 1 << bpp)
    if bpp <= 8 and colours > 1 << bpp:
        raise IconError('DIB palette larger than its depth allows')
    expect = 40 + 4 * colours + (_row_bytes(n, bpp) + _row_bytes(n, 1)) * n
    if len(data) != expect:
        raise IconError('DIB holds %d bytes, expected %d' % (len(data), expect))


def check_icon(blob):
    """Returns [(size, bpp)] of a well-formed icon, raises IconError otherwise."""
    if len(blob) < 6:
        raise IconError('file too short')
    reserved, kind, count = struct.unpack_from('<HHH', blob)
    if reserved != 0 or kind != 1:
        raise IconError('not an icon file')
    if len(blob) < 6 + 16 * count:
        raise IconError('directory cut short')
    found, spans = [], []
    for i in range(count):
        w, h, colours, _, planes, bpp, length, offset = struct.unpack_from(
            '<BBBBHHII', blob, 6 + 16 * i)
        n = w or 256
        if w != h:
            raise IconError('image %d is not square' % i)
        if colours != (1 << bpp if bpp < 8 else 0):
            raise IconError('image %d: colour count %d for %d bpp' % (i, colours, bpp))
        if planes not in (0, 1):
            raise IconError('image %d: %d planes' % (i, planes))
        if offset < 6 + 16 * count or offset + length > len(blob):
            raise IconError('image %d lies outside the file' % i)
        data = blob[offset:offset + length]
        try:
            if data.startswith(b'\x89PNG'):
                _check_png(data, n)
            else:
                _check_dib(data, n, bpp)
        except IconError as e:
            raise IconError('image %d (%dpx %dbpp): %s' % (i, n, bpp, e))
        spans.append((offset, offset + length))
        found.append((n, bpp))
    spans.sort()
    if any(a[1] > b[0] for a, b in zip(spans, spans[1:])):
        raise IconError('images overlap')
    return found


def check_product_icon(blob):
    """The product's own rules on top of well-formedness."""
    found = check_icon(blob)
    if len(found) != 23:
        raise IconError('%d images, expected 23' % len(found))
    sizes = {n for n, _ in found}
    if min(sizes) != 16 or max(sizes) != 256:
        raise IconError('sizes run %d..%d, expected 16..256' % (min(sizes), max(sizes)))
    depths = {b for _, b in found}
    if depths != {1, 4, 8, 32}:
        raise IconError('depths %s, expected 1, 4, 8 and 32' % sorted(depths))
    if len(set(found)) != len(found):
        raise IconError('an image is repeated')
    return found


def main(argv):
    if len(argv) == 3 and argv[1] == '--check':
        with open(argv[2], 'rb') as f:
            blob = f.read()
        try:
            found = check_product_icon(blob)
        except IconError as e:
            print('%s: %s' % (argv[2], e), file=sys.stderr)
            return 1
        print('%s: %d images, %s' % (argv[2], len(found),
                                      ' '.join('%d/%d' % f for f in found)))
        return 0
    if len(argv) == 4 and argv[1] == '--png' and argv[2].isdigit() and 0 < int(argv[2]) <= PNG_MAX:
        with open(argv[3], 'wb') as f:
            f.write(encode_png(Picture(int(argv[2])).render()))
        return 0
    if len(argv) == 2 and not argv[1].startswith('-'):
        blob = build_icon()
        with open(argv[1], 'wb') as f:
            f.write(blob)
        return 0
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
