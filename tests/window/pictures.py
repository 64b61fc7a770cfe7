"""Pictures as pixels: PNG files (what WebDriver's screenshots, the page's
renders and ImageMagick's import write: 8-bit RGB or RGBA, non-interlaced)
decoded and written, and the pixels of a picture read."""

import os
import struct
import zlib

from window.checks import check

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def decode_png_rows(data):
    """(width, height, channels, rows): the unfiltered rows of the picture, each a bytearray."""
    check(data[:8] == PNG_SIGNATURE, "the screenshot is not a PNG")
    pos, idat = 8, b""
    width = height = depth = colour = interlace = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    check(depth == 8 and colour in (2, 6) and interlace == 0, f"unexpected PNG format {depth}/{colour}/{interlace}")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                line[i] = (line[i] + _paeth(a, b, c)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


class Picture:
    """RGB pixels, row by row."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        """The (r, g, b) at a point, rounded to the nearest pixel."""
        i = 3 * (int(round(y)) * self.width + int(round(x)))
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def pixels(self, box=None):
        """The pixels of a box (left, top, width, height) in this picture, clipped to it."""
        left, top, w, h = box or (0, 0, self.width, self.height)
        rgb = self.rgb
        for y in range(max(0, int(top)), min(self.height, int(top + h))):
            for x in range(max(0, int(left)), min(self.width, int(left + w))):
                i = 3 * (y * self.width + x)
                yield rgb[i], rgb[i + 1], rgb[i + 2]

    def colours(self, box=None):
        return set(self.pixels(box))

    def mean(self, box=None):
        total, n = [0, 0, 0], 0
        for p in self.pixels(box):
            for c in range(3):
                total[c] += p[c]
            n += 1
        return tuple(t / max(n, 1) for t in total)

    def png(self):
        """The picture as an 8-bit RGB PNG."""
        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        stride = 3 * self.width
        rows = b"".join(b"\0" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))
        return (PNG_SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))

    def save_png(self, path):
        """Writes the picture as an 8-bit RGB PNG."""
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        with open(path, "wb") as f:
            f.write(self.png())


def decode_png(data):
    """An 8-bit RGB or RGBA, non-interlaced PNG as a Picture (alpha dropped)."""
    width, height, channels, rows = decode_png_rows(data)
    if channels == 3:
        return Picture(width, height, bytes(b"".join(rows)))
    rgb = bytearray(3 * width * height)
    for y, line in enumerate(rows):
        out = 3 * width * y
        for c in range(3):
            rgb[out + c:out + 3 * width:3] = line[c::4]
    return Picture(width, height, bytes(rgb))


def screenshot(driver, path=None):
    """WebDriver's screenshot of the current view as a Picture; the PNG is kept at `path` when given."""
    data = driver.screenshot_png()
    if path:
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return decode_png(data)


def luminance(rgb):
    """Rec. 709 luma of an (r, g, b)."""
    return 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2]


def near(color, expected, tolerance=8):
    """Whether each channel of a colour is within `tolerance` of the expected one's."""
    return all(abs(a - b) <= tolerance for a, b in zip(color, expected))


def white_png(width, height):
    """An 8-bit grey PNG of white, of any size, made quickly: its rows are deflated a thousand at a time
    and the same deflated block repeated (a full flush leaves each block on its own)."""
    row = b"\x00" + b"\xff" * width
    rows_per_block = min(height, 1000)
    deflate = zlib.compressobj(6, zlib.DEFLATED, -15)
    block = deflate.compress(row * rows_per_block) + deflate.flush(zlib.Z_FULL_FLUSH)
    blocks, rest = divmod(height, rows_per_block)
    tail = deflate.compress(row * rest) + deflate.flush() if rest else deflate.flush()
    checksum = 1
    for _ in range(blocks):
        checksum = zlib.adler32(row * rows_per_block, checksum)
    checksum = zlib.adler32(row * rest, checksum)
    stream = b"\x78\x9c" + block * blocks + tail + struct.pack(">I", checksum)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    return (PNG_SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", stream) + chunk(b"IEND", b""))

