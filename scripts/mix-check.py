#!/usr/bin/env python3
"""How a bot level sounds through SDL's disk audio driver: clipped samples, level per window, stereo
width, and how far the effects stand out from the music in the 1-4 kHz band a phone speaker plays.

    scripts/mix-check.py [--build build] [--level 3] [--png out.png] [--windows]
    scripts/mix-check.py --raw mix.raw [--music music.raw --effects effects.raw]

Without --raw it plays the level three times (everything, music alone, effects alone), each with a
scratch data folder whose stored switches pick what is heard, and reads the raw 16-bit stereo files.
"""
import argparse
import math
import os
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zlib
from array import array

RATE = 44100
WINDOW = 0.1  # seconds per reported window


def read_raw(path):
    data = array("h")
    with open(path, "rb") as f:
        data.frombytes(f.read())
    if sys.byteorder == "big":
        data.byteswap()
    return data


def band_pass(mono, low=1000.0, high=4000.0):
    """A second-order band-pass (0 dB at the centre) between `low` and `high`."""
    centre = math.sqrt(low * high)
    octaves = math.log2(high / low)
    w0 = 2 * math.pi * centre / RATE
    alpha = math.sin(w0) * math.sinh(math.log(2) / 2 * octaves * w0 / math.sin(w0))
    a0 = 1 + alpha
    b0, b2 = alpha / a0, -alpha / a0
    a1, a2 = -2 * math.cos(w0) / a0, (1 - alpha) / a0
    out = array("d", bytes(8 * len(mono)))
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(mono):
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def db(v):
    return 20 * math.log10(v) if v > 0 else -120.0


def windows(values, size):
    """RMS of each whole window of `size` samples."""
    out = []
    for start in range(0, len(values) - size + 1, size):
        s = 0.0
        for v in values[start:start + size]:
            s += v * v
        out.append(math.sqrt(s / size))
    return out


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p / 100 * len(ordered)))] if ordered else 0.0


def analyse(path):
    pcm = read_raw(path)
    left, right = pcm[0::2], pcm[1::2]
    n = min(len(left), len(right))
    clipped = sum(1 for s in pcm if s >= 32767 or s <= -32767)
    peak = max((abs(s) for s in pcm), default=0)
    mono = array("d", ((left[i] + right[i]) / 65536.0 for i in range(n)))
    side = array("d", ((left[i] - right[i]) / 65536.0 for i in range(n)))
    size = int(WINDOW * RATE)
    return {
        "path": path,
        "seconds": n / RATE,
        "clipped": clipped,
        "peak": peak,
        "rms": windows(mono, size),
        "side": windows(side, size),
        "peaks": [max((abs(s) for s in pcm[2 * i:2 * (i + size)]), default=0) / 32768.0
                  for i in range(0, n - size + 1, size)],
        "band": windows(band_pass(mono), size),
    }


def events(band, floor_db=-60.0):
    """The loudest window of each run of windows above `floor_db`: one value per sounding effect."""
    out, current = [], None
    for v in band:
        if db(v) > floor_db:
            current = v if current is None else max(current, v)
        elif current is not None:
            out.append(current)
            current = None
    if current is not None:
        out.append(current)
    return out


def write_png(path, a):
    """Peak (light) and RMS (dark) of each window, mirrored round the middle; the red lines are full scale."""
    width, height = max(1, len(a["peaks"])), 241
    mid = height // 2
    rows = []
    for y in range(height):
        row = bytearray([0])
        level = abs(y - mid) / mid
        for x in range(width):
            if y in (0, height - 1):
                row += b"\xd0\x20\x20"
            elif level <= a["rms"][x] * 1.0:
                row += b"\x20\x40\x90"
            elif level <= a["peaks"][x]:
                row += b"\x90\xb0\xe0"
            else:
                row += b"\xff\xff\xff"
        rows.append(bytes(row))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(b"".join(rows), 9)))
        f.write(chunk(b"IEND", b""))


def play(build, level, sound, music, out):
    """One bot level through the disk driver, with the two stored switches as given."""
    data = tempfile.mkdtemp(prefix="kombrix-mix-")
    os.makedirs(os.path.join(data, "kombrix"), exist_ok=True)
    db_path = os.path.join(data, "kombrix", "progress.db")
    con = sqlite3.connect(db_path)
    con.executescript("CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL "
                      "CHECK (type IN (0, 1)), int_value INTEGER, text_value TEXT) WITHOUT ROWID;"
                      "PRAGMA user_version = 1;")
    con.executemany("INSERT OR REPLACE INTO progress VALUES (?, 0, ?, NULL)",
                    [("KOMBRIX_SOUND", int(sound)), ("KOMBRIX_MUSIC", int(music))])
    con.commit()
    con.close()
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=out, SDL_VIDEODRIVER="offscreen",
               XDG_DATA_HOME=data, XDG_CACHE_HOME=os.path.join(data, "cache"))
    result = subprocess.run([os.path.join(build, "kombrix"), "--autoplay", "--level", str(level)], env=env,
                            capture_output=True, text=True, check=False)
    lines = [l for l in result.stdout.splitlines() if l.startswith("level")]
    return lines[-1] if lines else result.stderr.strip().splitlines()[-1:]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default="build")
    ap.add_argument("--level", type=int, default=3)
    ap.add_argument("--raw", help="analyse this file instead of playing")
    ap.add_argument("--music", help="the music alone (with --raw)")
    ap.add_argument("--effects", help="the effects alone (with --raw)")
    ap.add_argument("--png", help="write the waveform's outline here")
    ap.add_argument("--windows", action="store_true", help="print peak and RMS of every window")
    args = ap.parse_args()

    if args.raw:
        mix, music, effects = args.raw, args.music, args.effects
    else:
        work = tempfile.mkdtemp(prefix="kombrix-mix-out-")
        mix, music, effects = (os.path.join(work, n + ".raw") for n in ("mix", "music", "effects"))
        for path, sound, with_music in ((mix, 1, 1), (music, 0, 1), (effects, 1, 0)):
            print(f"{os.path.basename(path)}: {play(args.build, args.level, sound, with_music, path)}")

    a = analyse(mix)
    side = math.sqrt(sum(v * v for v in a["side"]) / max(1, len(a["side"])))
    whole = math.sqrt(sum(v * v for v in a["rms"]) / max(1, len(a["rms"])))
    print(f"{a['seconds']:.1f} s, {a['clipped']} clipped samples, peak {a['peak']} ({db(a['peak'] / 32768):.1f} dBFS), "
          f"RMS {db(whole):.1f} dBFS, side/mid {db(side / whole) if whole else -120:.1f} dB")
    if args.windows:
        for i, (p, r) in enumerate(zip(a["peaks"], a["rms"])):
            print(f"{i * WINDOW:7.1f} s  peak {db(p):6.1f}  rms {db(r):6.1f} dBFS")
    if args.png:
        write_png(args.png, a)
        print(f"waveform outline written to {args.png}")
    if music and effects:
        m, e = analyse(music), analyse(effects)
        sounding = [v for v in m["band"] if db(v) > -80]
        loud = percentile(sounding, 95)
        hits = events(e["band"])
        if not hits or not sounding:
            print("1-4 kHz: no effects or no music heard")
            return
        print(f"1-4 kHz, {WINDOW * 1000:.0f} ms windows: music median {db(percentile(sounding, 50)):.1f}, "
              f"95th percentile {db(loud):.1f} dBFS; {len(hits)} effects, quietest {db(min(hits)):.1f}, "
              f"median {db(percentile(hits, 50)):.1f} dBFS")
        print(f"effects above the music's loud windows: quietest {db(min(hits) / loud):+.1f} dB, "
              f"median {db(percentile(hits, 50) / loud):+.1f} dB")


if __name__ == "__main__":
    main()
