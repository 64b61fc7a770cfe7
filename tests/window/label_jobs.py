"""Reads the ZPL and TSPL jobs the printers receive back into dots, written
from the languages' own rules, apart from the program's job builders.

A job decodes to a Job: the fields of its commands and its picture as rows
of booleans, True where the printer burns a dot."""

import re

from window.checks import check


class Job:
    def __init__(self, fields, width, dots):
        self.fields = fields
        self.width = width
        self.height = len(dots)
        self.dots = dots


def _bits(row_bytes, width, set_is_dark):
    """The first `width` bits of a row, first pixel in the high bit, as dark flags."""
    out = []
    for x in range(width):
        bit = (row_bytes[x // 8] >> (7 - x % 8)) & 1
        out.append(bool(bit) == set_is_dark)
    return out


def decode_zpl(data, width):
    """A ZPL label: ^MD, ^PW, ^LL, ^FO, ^PQ and the ^GFA graphic (hex, a set bit
    burns a dot). `width` is the picture's width in dots, which the graphic
    field does not carry."""
    text = data.decode("ascii")
    check(text.startswith("^XA") and text.endswith("^XZ"), f"not one ZPL label: {text[:40]!r}...{text[-10:]!r}")
    fields = {}
    for name in ("MD", "PW", "LL", "PQ"):
        m = re.search(r"\^" + name + r"(-?\d+)", text)
        check(m is not None, f"the job has no ^{name}")
        fields[name] = int(m.group(1))
    m = re.search(r"\^FO(\d+),(\d+)", text)
    check(m is not None, "the job has no ^FO")
    fields["FO"] = (int(m.group(1)), int(m.group(2)))
    m = re.search(r"\^GFA,(\d+),(\d+),(\d+),([0-9A-F]*)", text)
    check(m is not None, "the job has no ^GFA graphic")
    total, _, row_bytes, hex_data = int(m.group(1)), int(m.group(2)), int(m.group(3)), m.group(4)
    raw = bytes.fromhex(hex_data)
    check(len(raw) == total and total % row_bytes == 0, f"^GFA says {total} bytes, carries {len(raw)}")
    check(row_bytes == (width + 7) // 8, f"^GFA rows of {row_bytes} bytes for {width} dots")
    dots = [_bits(raw[y * row_bytes:(y + 1) * row_bytes], width, True) for y in range(total // row_bytes)]
    return Job(fields, width, dots)


def decode_tspl(data):
    """A TSPL label: SIZE, DENSITY, PRINT and BITMAP x,y,width bytes,height,mode,data
    (raw bytes, a clear bit burns a dot). The picture's width is the bytes
    times 8; bits past the picture's right edge are white."""
    head = data.index(b"BITMAP ")
    lines = data[:head].decode("ascii").split("\r\n")
    fields = {"SIZE": lines[0], "DENSITY": next(int(l.split()[1]) for l in lines if l.startswith("DENSITY "))}
    m = re.match(rb"BITMAP (\d+),(\d+),(\d+),(\d+),(\d+),", data[head:])
    check(m is not None, "the job's BITMAP line is not readable")
    x, y, row_bytes, rows, mode = (int(v) for v in m.groups())
    fields["BITMAP"] = (x, y, row_bytes, rows, mode)
    start = head + m.end()
    raw = data[start:start + row_bytes * rows]
    tail = data[start + row_bytes * rows:].decode("ascii")
    m = re.fullmatch(r"\r\nPRINT (\d+)\r\n", tail)
    check(m is not None, f"the job does not end with its PRINT line: {tail!r}")
    fields["PRINT"] = int(m.group(1))
    dots = [_bits(raw[r * row_bytes:(r + 1) * row_bytes], row_bytes * 8, False) for r in range(rows)]
    return Job(fields, row_bytes * 8, dots)
