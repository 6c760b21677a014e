#!/usr/bin/env python3
"""Seeds for DeframerFuzzer: small streams of each wrapping, behind the three header bytes."""
import os
import struct
import sys


def dhav(kind, payload, tail=True):
    head = bytearray(b"\x55" * (40 if kind == 0xFD else 32 if kind == 0xFC else 24))
    head[0:4] = b"DHAV"
    head[4] = kind
    frame = bytes(head) + payload
    if tail:
        frame += b"dhav" + struct.pack("<I", len(frame) + 8)
    return frame


def main(folder):
    os.makedirs(folder, exist_ok=True)
    es = b"\x00\x00\x00\x01\x09\x10" + bytes(range(1, 120))
    ps = b"\x00\x00\x01\xba" + bytes(range(4, 200))
    ts = b"".join(b"\x47" + bytes(187) for _ in range(4))
    junk = bytes(0x80 | (i * 37 % 128) for i in range(300))
    seeds = {
        "dhav": dhav(0xFD, es) + dhav(0xF0, b"\x01" * 30) + dhav(0xFC, es, False) + dhav(0xFC, es),
        "imkh": b"IMKH" + bytes(36) + ps,
        "ps": ps,
        "ts": ts,
        "junk-ps": junk + ps,
        "junk-dhav": junk + dhav(0xFD, es) + dhav(0xFC, es),
        "junk-ts": junk + ts,
    }
    for name, stream in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(b"\x10\x20\x07" + stream)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "corpus")
