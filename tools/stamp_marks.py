#!/usr/bin/env python3
"""Gives the test stand-in player the file marks of the player Lumivo ships.

lumivo.exe accepts only an mplayer.exe whose bytes at four offsets of its
second 4096-byte block equal the shipped player's. The stand-in is linked
with 8 KiB file alignment, so those offsets fall in the padding after its PE
headers, which nothing reads: writing there leaves the program unchanged.

Usage: stamp_marks.py <stand-in exe> (<player exe> | --default)
  <player exe>  copy that player's four mark bytes
  --default     the stand-in's own marks, for builds that ship no player
"""

import struct
import sys

OFFSETS = (4195, 4295, 4495, 4595)
# "LuMv": what a build without a real player expects.
DEFAULT_MARKS = b'LuMv'


def marks_of(path):
    with open(path, 'rb') as f:
        data = f.read(8192)
    if len(data) < 8192:
        raise ValueError(f'{path} is shorter than 8192 bytes')
    return bytes(data[o] for o in OFFSETS)


def header_padding(data):
    """(start, end) of the bytes after the section table, up to the first section."""
    if data[:2] != b'MZ':
        raise ValueError('not an MZ executable')
    pe, = struct.unpack_from('<I', data, 0x3C)
    if data[pe:pe + 4] != b'PE\0\0':
        raise ValueError('no PE header')
    sections, = struct.unpack_from('<H', data, pe + 6)
    optional_size, = struct.unpack_from('<H', data, pe + 20)
    optional = pe + 24
    size_of_headers, = struct.unpack_from('<I', data, optional + 60)
    table = optional + optional_size
    table_end = table + 40 * sections
    first_raw = min(struct.unpack_from('<I', data, table + 40 * i + 20)[0] or size_of_headers
                    for i in range(sections))
    return table_end, min(size_of_headers, first_raw)


def stamp(exe, marks):
    with open(exe, 'rb') as f:
        data = bytearray(f.read())
    start, end = header_padding(data)
    if not all(start <= o < end for o in OFFSETS):
        raise ValueError(f'{exe}: the mark offsets are not in its header padding '
                         f'({start}..{end}); link it with --file-alignment 0x2000')
    for i, o in enumerate(OFFSETS):
        data[o] = marks[i]
    with open(exe, 'r+b') as f:
        f.write(data)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        marks = DEFAULT_MARKS if argv[2] == '--default' else marks_of(argv[2])
        stamp(argv[1], marks)
    except (OSError, ValueError) as error:
        sys.stderr.write(f'stamp_marks: {error}\n')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
