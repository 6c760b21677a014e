#!/usr/bin/env python3
"""Writes the pinyin letters table from Unicode's Unihan readings.

Each line: the character's UTF-16 code in hexadecimal, a space, then its readings without
tone marks, separated by commas. The reader takes the last reading of a line, so the most
common one (the first of kMandarin) is written last. Only characters that GBK can spell are
listed, since camera names are GBK text.
"""
import bz2
import sys
import unicodedata

MAX_LINE = 63


def plain(reading):
    decomposed = unicodedata.normalize("NFD", reading.lower()).replace("u\u0308", "v")
    return "".join(c for c in decomposed if not unicodedata.combining(c))


def main(source, target):
    lines = []
    with bz2.open(source, "rt", encoding="utf-8") as unihan:
        for row in unihan:
            fields = row.rstrip("\n").split("\t")
            if len(fields) != 3 or fields[1] != "kMandarin":
                continue
            code = int(fields[0][2:], 16)
            if code > 0xFFFF:
                continue
            try:
                if len(chr(code).encode("gbk")) != 2:
                    continue
            except UnicodeEncodeError:
                continue
            readings = []
            for reading in fields[2].split():
                letters = plain(reading)
                if letters.isascii() and letters.isalpha() and letters not in readings:
                    readings.append(letters)
            if not readings:
                continue
            line = "%04X %s" % (code, ",".join(reversed(readings)))
            while len(line) > MAX_LINE:
                readings.pop()
                line = "%04X %s" % (code, ",".join(reversed(readings)))
            lines.append((code, line))
    lines.sort()
    with open(target, "w", encoding="ascii", newline="\n") as out:
        for _, line in lines:
            out.write(line + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
