"""Codes read back from pictures by outside readers: zbarimg (zbar-tools),
zxing-cpp (Debian's python3-zxing-cpp, each picture read in a process of its
own, as the binding can abort on a picture) and zint's own modules of a
symbol. Pictures are handled as 8-bit grey PGM files, which both readers and
ImageMagick take.

Run by Debian's Python with a PGM file, this module is the zxing-cpp reader:
it prints the texts it reads as a JSON list."""

import json
import subprocess
import sys

# The interpreter Debian's zxing-cpp binding is built for.
DEBIAN_PYTHON = "/usr/bin/python3"


class Grey:
    """An 8-bit grey picture: rows of bytes, 0 black."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        return self.data[int(y) * self.width + int(x)]

    def dark_in(self, left, top, right, bottom):
        """The share of dark (below 128) pixels in the box, its edges rounded inwards."""
        x0, x1, y0, y1 = int(left + 0.999), int(right), int(top + 0.999), int(bottom)
        count = sum(sum(1 for v in self.data[y * self.width + x0:y * self.width + x1] if v < 128) for y in range(y0, y1))
        return count / max(1, (x1 - x0) * (y1 - y0))

    def save(self, path):
        with open(path, "wb") as out:
            out.write(b"P5\n%d %d\n255\n" % (self.width, self.height) + self.data)


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, width, height, depth, body = data.split(maxsplit=4)
    assert magic == b"P5" and depth == b"255", f"{path} is not an 8-bit grey PGM"
    width, height = int(width), int(height)
    # The header ends in one whitespace byte; the body is the last width * height bytes.
    return Grey(width, height, data[len(data) - width * height:])


def png_to_pgm(png_path, pgm_path):
    """The picture on white, as grey (ImageMagick)."""
    subprocess.run(["convert", png_path, "-background", "white", "-flatten", "-colorspace", "Gray", "-depth", "8",
                    pgm_path], check=True, capture_output=True)


def dots_to_grey(dots):
    """A printer's dots (rows of booleans, True burnt) as a grey picture, burnt dots black."""
    width = len(dots[0])
    return Grey(width, len(dots), b"".join(bytes(0 if d else 255 for d in row) for row in dots))


def zbar(path, settings=()):
    """The texts zbarimg reads, one per symbol; `settings` are its -S switches (say "upca.enable")."""
    run = subprocess.run(["zbarimg", "--raw", "-q", *(f"-S{s}" for s in settings), path], capture_output=True)
    # Each symbol's data is followed by a line end.
    out = run.stdout.decode("utf-8", "backslashreplace")
    return out[:-1].split("\n") if out else []


def zxing(path):
    """The texts zxing-cpp reads, in a process of its own; an abort of the binding is a failure to read."""
    run = subprocess.run([DEBIAN_PYTHON, __file__, path], capture_output=True, text=True)
    if run.returncode != 0:
        return [f"<zxing-cpp ended with {run.returncode}: {run.stderr.strip()[-200:]}>"]
    return json.loads(run.stdout)


def zint_modules(text, options):
    """zint's modules of the symbol as "1" (bar) and "0" (space), without the dump's padding."""
    dump = subprocess.run(["zint", *options, "-d", text, "--dump"], capture_output=True, text=True, check=True).stdout
    bits = "".join(f"{int(digit, 16):04b}" for digit in dump.split("\n")[0] if digit.strip())
    return bits.rstrip("0")


def _zxing_main(path):
    import numpy
    import zxingcpp
    picture = read_pgm(path)
    image = numpy.frombuffer(picture.data, numpy.uint8).reshape(picture.height, picture.width)
    print(json.dumps([result.text for result in zxingcpp.read_barcodes(image)]))


if __name__ == "__main__":
    _zxing_main(sys.argv[1])
