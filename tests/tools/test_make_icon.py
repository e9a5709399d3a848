#!/usr/bin/env python3
"""Tests of tools/make_icon.py: the icon it draws and the checker the build runs."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'make_icon.py')
sys.path.insert(0, os.path.dirname(TOOL))
import make_icon  # noqa: E402

ICON = make_icon.build_icon()


def entries(blob):
    count, = struct.unpack_from('<H', blob, 4)
    return [struct.unpack_from('<BBBBHHII', blob, 6 + 16 * i) for i in range(count)]


def image(blob, size, bpp):
    for w, _, _, _, _, bits, length, offset in entries(blob):
        if (w or 256) == size and bits == bpp:
            return blob[offset:offset + length]
    raise KeyError((size, bpp))


def decode_dib(data):
    """Top-down rows of (colour, transparent); colour is (r, g, b[, a])."""
    _, n, _, _, bpp, _, _, _, _, used, _ = struct.unpack_from('<IiiHHIIiiII', data)
    colours = 0 if bpp > 8 else (used or 1 << bpp)
    pal = [tuple(data[40 + 4 * i + k] for k in (2, 1, 0)) for i in range(colours)]
    xor_row = ((n * bpp + 31) // 32) * 4
    and_row = ((n + 31) // 32) * 4
    xor = 40 + 4 * colours
    mask = xor + xor_row * n
    rows = []
    for y in range(n - 1, -1, -1):
        row = []
        for x in range(n):
            if bpp == 32:
                b, g, r, a = data[xor + y * xor_row + 4 * x:][:4]
                colour = (r, g, b, a)
            else:
                bit = x * bpp
                byte = data[xor + y * xor_row + bit // 8]
                colour = pal[(byte >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1)]
            hidden = (data[mask + y * and_row + x // 8] >> (7 - x % 8)) & 1
            row.append((colour, bool(hidden)))
        rows.append(row)
    return rows


def decode_png(data):
    """Top-down rows of ((r, g, b, a), transparent) from an RGBA PNG."""
    n, = struct.unpack('>I', data[16:20])
    pos, idat = 8, b''
    while pos < len(data):
        length, = struct.unpack_from('>I', data, pos)
        if data[pos + 4:pos + 8] == b'IDAT':
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw, stride = zlib.decompress(idat), 4 * n
    rows, prev = [], bytes(stride)
    for y in range(n):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            p = a + b - c
            paeth = min((abs(p - a), 0, a), (abs(p - b), 1, b), (abs(p - c), 2, c))[2]
            line[i] = (line[i] + (0, a, b, (a + b) // 2, paeth)[kind]) & 255
        prev = bytes(line)
        rows.append([(tuple(line[4 * x:4 * x + 4]), line[4 * x + 3] == 0) for x in range(n)])
    return rows


def decode(data):
    return decode_png(data) if data.startswith(b'\x89PNG') else decode_dib(data)


def at(rows, fx, fy):
    n = len(rows)
    return rows[int(fy * n)][int(fx * n)]


class DrawnIcon(unittest.TestCase):
    def test_holds_23_images_from_16_to_256_in_four_depths(self):
        found = [((w or 256), bits) for w, _, _, _, _, bits, _, _ in entries(ICON)]
        self.assertEqual(len(found), 23)
        self.assertEqual(len(set(found)), 23)
        self.assertEqual(min(n for n, _ in found), 16)
        self.assertEqual(max(n for n, _ in found), 256)
        self.assertEqual({b for _, b in found}, {1, 4, 8, 32})
        self.assertEqual(len(make_icon.check_product_icon(ICON)), 23)

    def test_every_depth_shows_the_same_picture(self):
        # Corner outside the disc, disc near the top, triangle's middle.
        corner, disc, triangle = (0.03, 0.03), (0.5, 0.1), (0.52, 0.5)
        for size, bpp in ((16, 1), (48, 1), (32, 4), (48, 8), (64, 8), (16, 32), (48, 32), (128, 32)):
            with self.subTest(size=size, bpp=bpp):
                rows = decode(image(ICON, size, bpp))
                self.assertTrue(at(rows, *corner)[1], 'corner is masked')
                colour, hidden = at(rows, *disc)
                self.assertFalse(hidden)
                if bpp == 1:
                    self.assertEqual(colour, (0, 0, 0), 'disc is black')
                else:
                    self.assertGreater(colour[2], colour[0] + 60, 'disc is blue')
                colour, hidden = at(rows, *triangle)
                self.assertFalse(hidden)
                self.assertEqual(colour[:3], (255, 255, 255), 'triangle is white')
                if bpp == 32:
                    self.assertEqual(at(rows, *corner)[0][3], 0)
                    self.assertEqual(colour[3], 255)

    def test_edges_are_anti_aliased(self):
        alphas = {c[3] for row in decode_dib(image(ICON, 48, 32)) for c, _ in row}
        self.assertTrue(any(0 < a < 255 for a in alphas))

    def test_large_true_colour_images_are_png_and_the_rest_bitmaps(self):
        # PNG from 64 px at 32 bpp; what the window loads at start-up (16, 32) stays a bitmap.
        for w, _, _, _, _, bits, length, offset in entries(ICON):
            size, data = w or 256, ICON[offset:offset + length]
            with self.subTest(size=size, bpp=bits):
                png = bits == 32 and size >= 64
                self.assertEqual(data.startswith(b'\x89PNG\r\n\x1a\n'), png)
                if png:
                    self.assertEqual(struct.unpack('>II', data[16:24]), (size, size))
                    self.assertEqual(len(decode_png(data)), size)

    def test_256_colour_images_store_only_the_colours_they_use(self):
        for size in (16, 24, 32, 48, 64):
            with self.subTest(size=size):
                data = image(ICON, size, 8)
                used, = struct.unpack_from('<I', data, 32)
                self.assertGreater(used, 1)
                self.assertLess(used, 64)
                shown = {colour for row in decode_dib(data) for colour, _ in row}
                palette = {tuple(data[40 + 4 * i + k] for k in (2, 1, 0)) for i in range(used)}
                self.assertEqual(shown, palette)

    def test_png_mode_draws_the_icon_at_a_theme_size(self):
        # 22 px is a theme size the .ico lacks; 256 px must be the .ico's own image.
        with tempfile.TemporaryDirectory() as tmp:
            for size in (22, 256):
                with self.subTest(size=size):
                    path = os.path.join(tmp, '%d.png' % size)
                    subprocess.run([sys.executable, TOOL, '--png', str(size), path], check=True)
                    with open(path, 'rb') as f:
                        data = f.read()
                    make_icon._check_png(data, size)
                    rows = decode_png(data)
                    self.assertEqual(at(rows, 0.03, 0.03)[0][3], 0, 'corner is transparent')
                    colour = at(rows, 0.5, 0.1)[0]
                    self.assertGreater(colour[2], colour[0] + 60, 'disc is blue')
                    self.assertEqual(at(rows, 0.52, 0.5)[0], (255, 255, 255, 255), 'triangle is white')
                    if size == 256:
                        self.assertEqual(data, image(ICON, 256, 32))
            for bad in ('0', '513', 'x'):
                with self.subTest(size=bad):
                    path = os.path.join(tmp, 'bad.png')
                    run = subprocess.run([sys.executable, TOOL, '--png', bad, path], capture_output=True)
                    self.assertEqual(run.returncode, 2)
                    self.assertFalse(os.path.exists(path))


def patched(blob, offset, fmt, value):
    out = bytearray(blob)
    struct.pack_into(fmt, out, offset, value)
    return bytes(out)


def entry_field(index, field):
    # Offsets inside a 16-byte directory entry.
    return 6 + 16 * index + {'width': 0, 'colours': 2, 'bits': 6, 'length': 8, 'offset': 12}[field]


def image_offset(blob, index):
    return entries(blob)[index][7]


class Checker(unittest.TestCase):
    def faults(self):
        png_index = next(i for i, e in enumerate(entries(ICON)) if e[0] == 0)
        png_at = image_offset(ICON, png_index)
        mono_index = next(i for i, e in enumerate(entries(ICON)) if e[5] == 1)
        return {
            'cut short': ICON[:-10],
            'one image fewer': patched(ICON, 4, '<H', 22),
            'height not doubled': patched(ICON, image_offset(ICON, 0) + 8, '<i', 16),
            'bits differ from directory': patched(ICON, entry_field(0, 'bits'), '<H', 8),
            'wrong colour count': patched(ICON, entry_field(mono_index, 'colours'), '<B', 0),
            'images overlap': patched(ICON, entry_field(1, 'offset'), '<I', image_offset(ICON, 0)),
            'outside the file': patched(ICON, entry_field(2, 'length'), '<I', len(ICON)),
            'damaged png': ICON[:png_at + 40] + bytes([ICON[png_at + 40] ^ 0xff]) + ICON[png_at + 41:],
            'no longer square': patched(ICON, entry_field(0, 'width'), '<B', 17),
            'not an icon': patched(ICON, 2, '<H', 2),
        }

    def test_rejects_damaged_icons(self):
        for name, blob in self.faults().items():
            with self.subTest(name):
                with self.assertRaises(make_icon.IconError):
                    make_icon.check_product_icon(blob)

    def test_rejects_a_well_formed_icon_missing_a_depth(self):
        # Drop the 1 bpp images but keep the file consistent.
        keep = [e for e in entries(ICON) if e[5] != 1]
        out = bytearray(struct.pack('<HHH', 0, 1, len(keep)))
        offset = 6 + 16 * len(keep)
        datas = []
        for w, h, c, r, planes, bits, length, old in keep:
            out += struct.pack('<BBBBHHII', w, h, c, r, planes, bits, length, offset)
            datas.append(ICON[old:old + length])
            offset += length
        blob = bytes(out) + b''.join(datas)
        self.assertEqual(len(make_icon.check_icon(blob)), 19)
        with self.assertRaises(make_icon.IconError):
            make_icon.check_product_icon(blob)

    def test_command_line_writes_and_checks(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, 'lumivo.ico')
            subprocess.run([sys.executable, TOOL, path], check=True)
            with open(path, 'rb') as f:
                self.assertEqual(f.read(), ICON, 'drawing is deterministic')
            ok = subprocess.run([sys.executable, TOOL, '--check', path], capture_output=True, text=True)
            self.assertEqual(ok.returncode, 0, ok.stderr)
            with open(path, 'wb') as f:
                f.write(self.faults()['one image fewer'])
            bad = subprocess.run([sys.executable, TOOL, '--check', path], capture_output=True, text=True)
            self.assertEqual(bad.returncode, 1)
            self.assertIn('22 images', bad.stderr)


if __name__ == '__main__':
    unittest.main()
