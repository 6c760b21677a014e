#!/usr/bin/env python3
"""Writes a seed corpus for MutraFuzzer: one file per parser type, made of
well-formed chunks (the transport and program streams cut from an ffmpeg test
pattern). Usage: make_seeds.py <corpus folder>"""
import os
import struct
import subprocess
import sys
import tempfile

TYPES = [1, 2, 3, 4, 5, 6, 7, 96]


def seed(type_, chunks, threaded=False):
    out = bytes([TYPES.index(type_) | (0x80 if threaded else 0)])
    for c in chunks:
        out += struct.pack('<H', len(c)) + c
    return out


def ffmpeg(path, fmt):
    subprocess.run(['ffmpeg', '-hide_banner', '-loglevel', 'error', '-y', '-f', 'lavfi', '-i',
                    'testsrc=size=64x48:rate=25', '-t', '0.3', '-c:v', 'libx264', '-g', '4',
                    '-f', fmt, path], check=True)
    return open(path, 'rb').read()


def ts_pes(pid, pes):
    out = b''
    for i in range(0, len(pes), 184):
        part = pes[i:i + 184]
        head = bytes([0x47, (0x40 if i == 0 else 0) | pid >> 8, pid & 0xFF])
        if len(part) == 184:
            out += head + b'\x10' + part
        else:
            stuffing = 183 - len(part)
            out += head + b'\x30' + bytes([stuffing]) + (b'\0' + b'\xff' * (stuffing - 1) if stuffing else b'') + part
    return out


def ps_packets(ps):
    i, out = 0, []
    while i + 6 <= len(ps) and ps[i:i + 3] == b'\0\0\1':
        n = 14 + (ps[i + 13] & 7) if ps[i + 3] == 0xBA else 6 + (ps[i + 4] << 8 | ps[i + 5])
        out.append(ps[i:i + n])
        i += n
    return out


def main():
    corpus = sys.argv[1]
    os.makedirs(corpus, exist_ok=True)
    tmp = tempfile.mkdtemp()
    ts = ffmpeg(os.path.join(tmp, 'a.ts'), 'mpegts')
    es = ffmpeg(os.path.join(tmp, 'a.h264'), 'h264')[:3000]
    big_ts = ts[:188 * 3] + ts_pes(0x100, b'\0\0\1\xe0\0\0\x80\x80\x05\x21\0\1\0\1' + es + bytes(100000))
    pack = b'\0\0\1\xba\x44\0\4\0\4\1\0\x3a\xa7\xf8'
    pes = b'\0\0\1\xe0' + struct.pack('>H', 3 + len(es)) + b'\x80\0\0' + es
    ps = pack + b'\0\0\1\xbb\0\x09\x80\x1f\x41\xfc\x20\xff\xe0\xe0\x20' + pes
    dhav = b'DHAV\xfd' + bytes(15) + struct.pack('<H', 40) + bytes(18) + es
    dhav += b'dhav' + struct.pack('<I', len(dhav) + 8)
    seeds = {
        'type1': seed(1, ps_packets(ps)),
        'type2': seed(2, [b'\0\0\1\xb3' + struct.pack('<I', 1000) + bytes(80) + es,
                          b'\0\0\1\xb3' + struct.pack('<I', 1040) + bytes(8) + b'\1' + bytes(11) + es]),
        'type3': seed(3, [b'\0' + b'2' + bytes(14) + struct.pack('<IB', 1000, 0) + bytes(43) + es,
                          b'\0' + b'3' + bytes(14) + struct.pack('<IB', 1040, 0) + bytes(31) + es]),
        'type4': seed(4, [pack + pes[:200], es]),
        'type5': seed(5, [b'ULXR' + bytes(4) + struct.pack('<I', 3600) + bytes(12) + b'\1' + bytes(15) +
                          es[:40] + b'\0\0\0\1\x66' + bytes(243) + es[40:]]),
        'type6': seed(6, [dhav, dhav[:100], dhav[100:]]),
        'type7': seed(7, [ts[i:i + 1316] for i in range(0, min(len(ts), 1316 * 20), 1316)]),
        'type7-threaded': seed(7, [ts[i:i + 1316] for i in range(0, min(len(ts), 1316 * 8), 1316)], True),
        'type96': seed(96, ps_packets(ps) + [pack]),
        # Past the 512 KiB assembly buffers and the 64 KiB PES length.
        'type6-large': seed(6, [dhav[:40]] + [bytes([0x11]) * 60000] * 9 + [dhav[-100:]]),
        'type7-large': seed(7, [big_ts[i:i + 1316 * 40] for i in range(0, len(big_ts), 1316 * 40)]),
        'type96-large': seed(96, [pack] + [b'\0\0\1\xe0' + struct.pack('>H', 60003) + b'\x80\0\0' +
                                           bytes([0x22]) * 60000] * 9 + [pack]),
    }
    for name, data in seeds.items():
        with open(os.path.join(corpus, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
