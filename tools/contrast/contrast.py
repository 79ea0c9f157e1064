#!/usr/bin/python3
"""How well every enemy and bullet stands out from the backdrop behind it.

Each area is played three times with the same (idle, invincible) players: with
the real pictures, with every enemy/bullet picture recoloured to one marker
colour per file, and with those pictures made wholly transparent. The game
draws the same frames each time (pictures never change the simulation), so a
marker pixel says which file was drawn there, the real run gives its colour and
the transparent run the backdrop behind it and in a 3-pixel ring around it.

Per area and file: the mean colour of the sprite and of its backdrop, their
colour distance (CIE76 delta E on the means) and the share of the sprite's
pixels that differ from the backdrop behind them by at least delta E 20.
Prints a table, worst pairs (smallest delta E between the means) first.

    tools/contrast/contrast.py [BUILD_DIR] [FRAMES] [EVERY]   (build, 2400, 200)
Needs python3-numpy.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import numpy as np

AREAS = ["1-A", "1-B", "1-C", "2-A", "2-B", "2-C", "3-A", "3-B", "3-C",
         "4-A", "4-B", "4-C", "5-A", "5-B", "5-C"]


def sprite_files(img):
    return sorted(f for f in os.listdir(img)
                  if (f.startswith("En_") or f in ("Enemy.bmp", "Bullet.bmp")) and f.endswith(".bmp"))


def marker(i):
    # Far from the game's palette and from any sky colour the scripts use.
    return (3 + 4 * (i % 60), 7 + 50 * (i // 60), 251)


def repaint(path, colour):
    """Every palette entry but the key (entry 0) becomes colour; None: all the key."""
    data = bytearray(open(path, "rb").read())
    header = struct.unpack_from("<I", data, 14)[0]
    bits = struct.unpack_from("<H", data, 28)[0]
    if bits != 8:
        raise SystemExit(f"contrast: {path} is not an 8-bit picture")
    used = struct.unpack_from("<I", data, 46)[0] or 256
    table = 14 + header
    key = bytes(data[table:table + 4])
    for e in range(1, used):
        at = table + 4 * e
        if colour is None:
            data[at:at + 4] = key
        else:
            data[at:at + 4] = bytes((colour[2], colour[1], colour[0], 0))
    open(path, "wb").write(bytes(data))


def read_bmp(path):
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    w, h = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    bpp = bits // 8
    stride = (w * bpp + 3) & ~3
    rows = np.frombuffer(data, np.uint8, stride * abs(h), offset).reshape(abs(h), stride)
    px = rows[:, :w * bpp].reshape(abs(h), w, bpp)[:, :, :3][:, :, ::-1]
    return px[::-1] if h > 0 else px


def lab(rgb):
    c = rgb.astype(np.float64) / 255.0
    c = np.where(c > 0.04045, ((c + 0.055) / 1.055) ** 2.4, c / 12.92)
    m = np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]])
    xyz = c @ m.T / np.array([0.95047, 1.0, 1.08883])
    f = np.where(xyz > 0.008856, np.cbrt(xyz), 7.787 * xyz + 16 / 116)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]), 200 * (f[..., 1] - f[..., 2])], -1)


def dilate(mask, r):
    # Grows a mask by r pixels (a square), not wrapping at the edges.
    h, w = mask.shape
    pad = np.zeros((h + 2 * r, w + 2 * r), bool)
    pad[r:r + h, r:r + w] = mask
    out = np.zeros_like(mask)
    for dy in range(2 * r + 1):
        for dx in range(2 * r + 1):
            out |= pad[dy:dy + h, dx:dx + w]
    return out


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "build")
    frames = int(sys.argv[2]) if len(sys.argv) > 2 else 2400
    every = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    sim = os.path.join(build, "tools", "sim", "permoka-sim")
    data = os.path.join(build, "data")
    if not os.access(sim, os.X_OK) or not os.path.isdir(os.path.join(data, "img")):
        raise SystemExit(f"contrast: no permoka-sim or data directory in {build} (build the game first)")
    work = tempfile.mkdtemp(prefix="contrast.")
    try:
        files = sprite_files(os.path.join(data, "img"))
        dirs = {"real": data}
        for variant in ("mark", "clear"):
            d = os.path.join(work, variant)
            shutil.copytree(data, d)
            for i, f in enumerate(files):
                repaint(os.path.join(d, "img", f), marker(i) if variant == "mark" else None)
            dirs[variant] = d
        shots = list(range(every - 1, frames, every))

        def run(job):
            area, variant = job
            out = os.path.join(work, f"{area}-{variant}")
            os.makedirs(out, exist_ok=True)
            args = [sim, "--data", dirs[variant], "--save", os.path.join(out, "s.sav"), "--start", str(area),
                    "--players", "1", "--chars", "0", "--frames", str(frames), "--invincible", "--no-pictures"]
            for f in shots:
                args += ["--shot", f"{f}:{out}/{f}.bmp"]
            subprocess.run(args, check=True, stdout=subprocess.DEVNULL)

        jobs = [(a, v) for a in range(15) for v in ("real", "mark", "clear")]
        with ThreadPoolExecutor(6) as pool:
            list(pool.map(run, jobs))

        rows = []
        for area in range(15):
            acc = {}
            for f in shots:
                real = read_bmp(os.path.join(work, f"{area}-real", f"{f}.bmp"))
                mark = read_bmp(os.path.join(work, f"{area}-mark", f"{f}.bmp"))
                clear = read_bmp(os.path.join(work, f"{area}-clear", f"{f}.bmp"))
                # Which file drew each pixel: the marker colours decode to their index.
                r, g, b = (mark[..., k].astype(np.int32) for k in range(3))
                index = np.where((b == 251) & ((g == 7) | (g == 57)) & (r % 4 == 3), (r - 3) // 4 + 60 * ((g - 7) // 50), -1)
                for i in np.unique(index[index >= 0]):
                    if i >= len(files):
                        continue
                    m = index == i
                    if m.sum() < 12:
                        continue
                    ys, xs = np.nonzero(m)
                    y0, y1 = max(ys.min() - 3, 0), min(ys.max() + 4, m.shape[0])
                    x0, x1 = max(xs.min() - 3, 0), min(xs.max() + 4, m.shape[1])
                    box = m[y0:y1, x0:x1]
                    ring = dilate(box, 3) & ~box
                    cb = clear[y0:y1, x0:x1]
                    a = acc.setdefault(files[i], [[], [], [], 0])
                    a[0].append(real[m])
                    a[1].append(np.concatenate([clear[m], cb[ring]]))
                    a[2].append(np.linalg.norm(lab(real[m]) - lab(clear[m]), axis=-1))
                    a[3] += 1
            for name, (sp, bg, de, n) in acc.items():
                sp = np.concatenate(sp)
                bg = np.concatenate(bg)
                de = np.concatenate(de)
                ms, mb = sp.mean(0), bg.mean(0)
                dmean = float(np.linalg.norm(lab(ms[None]) - lab(mb[None])))
                share = float((de >= 20).mean())
                rows.append((dmean, share, AREAS[area], name, ms, mb, n))
        rows.sort(key=lambda r: (r[0], r[1]))
        print("| area | picture | sprite mean | backdrop mean | dE means | pixels dE>=20 | shots |")
        print("|---|---|---|---|---|---|---|")
        for dmean, share, area, name, ms, mb, n in rows:
            hx = lambda c: "#%02x%02x%02x" % tuple(int(round(v)) for v in c)
            print(f"| {area} | {name} | {hx(ms)} | {hx(mb)} | {dmean:.1f} | {100 * share:.0f}% | {n} |")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
