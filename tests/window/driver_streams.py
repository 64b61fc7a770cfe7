"""Reads the device streams of the DYMO LabelWriter and Brother QL drivers
back into pages of dots, written from the streams' documented commands,
apart from the program and the drivers.

A page decodes to a Page: its rows of booleans, True where the printer burns
a dot, `top`, the blank rows the printer feeds before the first one, and
`length`, the label's length in dot rows where the stream gives it."""

ESC, SYN, ETB, FF, SUB = 0x1B, 0x16, 0x17, 0x0C, 0x1A


class Page:
    def __init__(self, rows, top=0, length=None):
        self.rows = rows
        self.top = top
        self.length = length

    def extent(self):
        """The inked dots' (left, top, right, bottom), right and bottom past the last; the feed included."""
        inked = [y for y, row in enumerate(self.rows) if any(row)]
        if not inked:
            return None
        cols = [x for row in self.rows for x, dot in enumerate(row) if dot]
        return min(cols), inked[0] + self.top, max(cols) + 1, inked[-1] + 1 + self.top


def _bits(data):
    return [bool((b >> (7 - i)) & 1) for b in data for i in range(8)]


def decode_labelwriter(data):
    """ESC commands and one line a dot row: SYN + raw bytes, ETB + runs; ESC L the label's length."""
    pages, rows, dot_tab, line_bytes, length, i = [], [], 0, 0, None, 0
    while i < len(data):
        c = data[i]
        if c in (SYN, ETB):
            i += 1
            line = [False] * (dot_tab * 8)
            if c == SYN:
                line += _bits(data[i:i + line_bytes])
                i += line_bytes
            else:
                while len(line) < (dot_tab + line_bytes) * 8:
                    line += [bool(data[i] >> 7)] * ((data[i] & 0x7F) + 1)
                    i += 1
            rows.append(line)
            continue
        if c != ESC:
            raise AssertionError(f"LabelWriter stream: byte {c} at {i}")
        cmd = data[i + 1]
        if cmd == ESC:
            i += 1
        elif cmd in b"@ehicgyzA":
            i += 2
        elif cmd in b"EG":
            if rows:
                pages.append(Page(rows, length=length))
            rows = []
            i += 2
        elif cmd in b"BDqM":
            if cmd == ord("B"):
                dot_tab = data[i + 2]
            if cmd == ord("D"):
                line_bytes = data[i + 2]
            i += 3
        elif cmd in b"QL":
            if cmd == ord("L"):
                length = data[i + 2] * 256 + data[i + 3]
            i += 4
        elif cmd == ord("f"):
            rows += [[False] * ((dot_tab + line_bytes) * 8) for _ in range(data[i + 3])]
            i += 4
        else:
            raise AssertionError(f"LabelWriter stream: ESC {cmd} at {i}")
    return pages


def decode_ql(data):
    """ESC @, ESC i set-up, M compression (2: PackBits), g/G lines of 90 bytes
    from the tape's far edge (turned end for end here), Z blank, FF/SUB page end."""
    args = {ord("a"): 1, ord("M"): 1, ord("A"): 1, ord("K"): 1, ord("R"): 1, ord("k"): 1, ord("d"): 2,
            ord("z"): 10, ord("U"): 15, ord("c"): 5, ord("S"): 0}
    pages, rows, compression, feed, i = [], [], 0, 0, 0
    while i < len(data) and data[i] == 0:
        i += 1
    while i < len(data):
        c = data[i]
        if c == ESC and data[i + 1] == ord("@"):
            i += 2
        elif c == ESC and data[i + 1] == ord("i"):
            cmd = data[i + 2]
            if cmd not in args:
                raise AssertionError(f"QL stream: ESC i {cmd} at {i}")
            if cmd == ord("d"):
                feed = data[i + 3] + 256 * data[i + 4]
            i += 3 + args[cmd]
        elif c == ord("M"):
            compression = data[i + 1]
            i += 2
        elif c in b"gG":
            n = data[i + 1] * 256 + data[i + 2] if c == ord("g") else data[i + 1] + 256 * data[i + 2]
            raw, line, i = data[i + 3:i + 3 + n], bytearray(), i + 3 + n
            if compression == 2:
                k = 0
                while k < len(raw):
                    count = raw[k]
                    k += 1
                    if count < 128:
                        line += raw[k:k + count + 1]
                        k += count + 1
                    elif count > 128:
                        line += bytes([raw[k]]) * (257 - count)
                        k += 1
            else:
                line = raw
            rows.append(list(reversed((_bits(line) + [False] * 720)[:720])))
        elif c == ord("Z"):
            rows.append([False] * 720)
            i += 1
        elif c in (FF, SUB):
            if rows:
                pages.append(Page(rows, feed))
            rows = []
            i += 1
        else:
            raise AssertionError(f"QL stream: byte {c} at {i}")
    return pages
