#!/usr/bin/env python3
"""Writes the logo as a 443x92 RGBA TIFF, LZW with the horizontal-differencing predictor.

The picture is drawn by ImageMagick into raw RGBA; ImageMagick on these machines may
not write TIFF, so the TIFF is encoded here.  Run once; the result is committed.
    tools/make-logo.py qml/pontrel.tif
"""
import struct
import subprocess
import sys

W, H = 443, 92


def draw():
    return subprocess.run(
        ["/usr/bin/convert", "-size", f"{W}x{H}", "xc:none",
         "-fill", "#1f4e8c", "-draw", "roundrectangle 2,8 86,84 14,14",
         "-fill", "white", "-font", "DejaVu-Sans-Bold", "-pointsize", "58",
         "-gravity", "NorthWest", "-annotate", "+22+9", "P",
         "-fill", "#1f4e8c", "-pointsize", "54", "-annotate", "+104+4", "PONTREL",
         "-fill", "#5a6b80", "-font", "DejaVu-Sans", "-pointsize", "17",
         "-annotate", "+108+66", "test-cell installer",
         "-depth", "8", "rgba:-"],
        check=True, capture_output=True).stdout


def predict(raw):
    out = bytearray(raw)
    row = W * 4
    for y in range(H):
        base = y * row
        for x in range(row - 1, 3, -1):
            out[base + x] = (raw[base + x] - raw[base + x - 4]) & 0xFF
    return bytes(out)


def lzw(data):
    # TIFF LZW: MSB-first codes, early change, 9 to 12 bits, Clear=256, EOI=257.
    bits = []

    def emit(code, width):
        bits.append((code, width))

    table = {bytes([i]): i for i in range(256)}
    next_code, width = 258, 9
    emit(256, width)
    w = b""
    for b in data:
        wc = w + bytes([b])
        if wc in table:
            w = wc
            continue
        emit(table[w], width)
        table[wc] = next_code
        next_code += 1
        if next_code in (512, 1024, 2048):
            width += 1
        if next_code == 4094:
            emit(256, width)
            table = {bytes([i]): i for i in range(256)}
            next_code, width = 258, 9
        w = bytes([b])
    if w:
        emit(table[w], width)
        next_code += 1
        if next_code in (512, 1024, 2048):
            width += 1
    emit(257, width)

    acc, nacc, out = 0, 0, bytearray()
    for code, n in bits:
        acc = (acc << n) | code
        nacc += n
        while nacc >= 8:
            nacc -= 8
            out.append((acc >> nacc) & 0xFF)
    if nacc:
        out.append((acc << (8 - nacc)) & 0xFF)
    return bytes(out)


def tiff(strip):
    entries = []
    header_len = 8
    bps_offset = header_len
    extra = struct.pack("<4H", 8, 8, 8, 8)
    strip_offset = bps_offset + len(extra)
    ifd_offset = strip_offset + len(strip) + (len(strip) & 1)

    def e(tag, typ, count, value):
        entries.append(struct.pack("<HHII", tag, typ, count, value) if typ == 4 or count > 2 or typ == 3 and count == 2 else
                       struct.pack("<HHIHH", tag, typ, count, value, 0))

    e(256, 3, 1, W)           # ImageWidth
    e(257, 3, 1, H)           # ImageLength
    e(258, 3, 4, bps_offset)  # BitsPerSample 8,8,8,8
    e(259, 3, 1, 5)           # Compression LZW
    e(262, 3, 1, 2)           # RGB
    e(273, 4, 1, strip_offset)
    e(277, 3, 1, 4)           # SamplesPerPixel
    e(278, 3, 1, H)           # RowsPerStrip
    e(279, 4, 1, len(strip))
    e(284, 3, 1, 1)           # PlanarConfiguration contiguous
    e(317, 3, 1, 2)           # Predictor horizontal differencing
    e(338, 3, 1, 2)           # ExtraSamples: unassociated alpha
    ifd = struct.pack("<H", len(entries)) + b"".join(entries) + struct.pack("<I", 0)
    return (b"II*\x00" + struct.pack("<I", ifd_offset) + extra + strip
            + (b"\x00" if len(strip) & 1 else b"") + ifd)


if __name__ == "__main__":
    raw = draw()
    assert len(raw) == W * H * 4, len(raw)
    with open(sys.argv[1], "wb") as f:
        f.write(tiff(lzw(predict(raw))))
