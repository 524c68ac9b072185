#!/usr/bin/env python3
"""Prepares the game's assets for the browser build, where every byte is
downloaded on the first visit:

  sprites  large, opaque pictures (backgrounds) become JPEG (the web build's
           image decoder reads JPEG as well as PNG, whatever the file's name,
           so names and the manifest stay as they are); the others get a
           tighter palette from pngquant, kept only when smaller, and the
           large ones a tighter deflate from zopflipng (lossless)
  sounds   encoded again at 22.05 kHz, mono, Vorbis quality 0 (small phone
           speakers; loops keep their length)
  icons    as the sprites, into the page's icons/
  fonts    cut down to the Latin characters the game can show

The desktop build keeps the originals. Results are cached by the digest of
their source, so a second build takes no time. A missing tool (ImageMagick,
vorbis-tools, fontTools) leaves those files as they are, with one line said.

Usage: tools/web_assets.py ASSETS_DIR STAGE_DIR ICONS_DIR CACHE_DIR
"""
import concurrent.futures
import hashlib
import os
import shutil
import subprocess
import sys

JPEG_MIN_BYTES = 20000      # smaller pictures gain little
JPEG_MIN_ALPHA = 0.98       # "opaque": the least alpha of any pixel
JPEG_QUALITY = 70
JPEG_KEEP_RATIO = 0.8       # JPEG only when it is at most this share of the PNG
PNGQUANT_QUALITY = "60-85"
SOUND_QUALITY = "0"
SOUND_RATE = {"": "22050"}  # by name prefix
ZOPFLI_MIN_BYTES = 16000    # below this the gain is not worth the time
FONT_UNICODES = "U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2022,U+2026,U+20AC,U+2122"
PASS = (".png", ".ogg", ".ttf", ".otf")

said = set()


def say_once(key, line):
    if key not in said:
        said.add(key)
        print("web_assets: " + line, file=sys.stderr)


def have(tool):
    return shutil.which(tool) is not None


def font_python():
    for py in ("python3", "/usr/bin/python3"):
        exe = shutil.which(py) or (py if os.path.exists(py) else None)
        if not exe:
            continue
        if subprocess.run([exe, "-c", "import fontTools.subset"], capture_output=True).returncode == 0:
            return exe
    return None


def digest(path, variant):
    h = hashlib.sha256(variant.encode())
    with open(path, "rb") as f:
        h.update(f.read())
    return h.hexdigest()[:24]


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, **kw)


def sprite(src, out, tmp, allow_jpeg=True):
    if allow_jpeg and jpeg(src, out, tmp):
        return True
    made = quantise(src, out, tmp)
    return deflate(out if made else src, out, tmp) or made


def deflate(src, out, tmp):
    if os.path.getsize(src) < ZOPFLI_MIN_BYTES:
        return False
    if not have("zopflipng"):
        say_once("zopfli", "zopflipng is missing (zopfli); large sprites keep their own deflate")
        return False
    r = run(["zopflipng", "-y", "--iterations=5", "--filters=0me", src, tmp])
    if r.returncode != 0 or not os.path.exists(tmp) or os.path.getsize(tmp) >= os.path.getsize(src):
        if os.path.exists(tmp):
            os.remove(tmp)
        return False
    os.replace(tmp, out)
    return True


def quantise(src, out, tmp):
    if not have("pngquant"):
        say_once("pq", "pngquant is missing; sprites keep their own palettes")
        return False
    r = run(["pngquant", "--quality", PNGQUANT_QUALITY, "--speed", "3", "--strip", "--skip-if-larger",
             "--force", "--output", tmp, src])
    if r.returncode != 0 or not os.path.exists(tmp):
        return False  # 98/99: could not keep the quality or the size; the original stays
    os.replace(tmp, out)
    return True


def jpeg(src, out, tmp):
    if os.path.getsize(src) < JPEG_MIN_BYTES or not (have("convert") and have("identify")):
        if not have("convert"):
            say_once("im", "ImageMagick is missing; no picture becomes JPEG")
        return False
    r = run(["identify", "-format", "%[fx:minima.a]", src])
    try:
        opaque = float(r.stdout.decode().strip() or 0) >= JPEG_MIN_ALPHA
    except ValueError:
        opaque = False
    if not opaque:
        return False
    r = run(["convert", src, "-alpha", "off", "-quality", str(JPEG_QUALITY), "-sampling-factor", "2x2",
             "-interlace", "none", "-strip", "jpeg:" + tmp])
    if r.returncode != 0 or not os.path.exists(tmp):
        return False
    if os.path.getsize(tmp) > JPEG_KEEP_RATIO * os.path.getsize(src):
        os.remove(tmp)
        return False
    os.replace(tmp, out)
    return True


def sound_rate(name):
    return next(r for prefix, r in SOUND_RATE.items() if name.startswith(prefix))


def sound(src, out, tmp):
    if not (have("oggdec") and have("oggenc")):
        say_once("ogg", "vorbis-tools (oggdec, oggenc) are missing; sounds are sent as they are")
        return False
    rate = sound_rate(os.path.basename(src))
    dec = subprocess.Popen(["oggdec", "-Q", "-o", "-", src], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    r = run(["oggenc", "-Q", "-q", SOUND_QUALITY, "--resample", rate, "--downmix", "-o", tmp, "-"],
            stdin=dec.stdout)
    dec.stdout.close()
    dec.wait()
    if r.returncode != 0 or dec.returncode != 0 or not os.path.exists(tmp):
        return False
    if os.path.getsize(tmp) >= os.path.getsize(src):
        os.remove(tmp)
        return False
    os.replace(tmp, out)
    return True


def font(src, out, tmp, py):
    if not py:
        say_once("font", "fontTools is missing (python3-fonttools); fonts are sent whole")
        return False
    r = run([py, "-m", "fontTools.subset", src, "--unicodes=" + FONT_UNICODES, "--layout-features=kern",
             "--no-hinting", "--desubroutinize", "--output-file=" + tmp])
    if r.returncode != 0 or not os.path.exists(tmp):
        say_once("font:" + src, "could not cut down %s; it is sent whole" % os.path.basename(src))
        return False
    os.replace(tmp, out)
    return True


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    assets, stage, icons, cache = sys.argv[1:]
    os.makedirs(cache, exist_ok=True)
    py = font_python()
    jobs = []
    for sub in ("sprites", "sounds", "fonts"):
        d = os.path.join(assets, sub)
        if not os.path.isdir(d):
            continue
        os.makedirs(os.path.join(stage, sub), exist_ok=True)
        for name in sorted(os.listdir(d)):
            src = os.path.join(d, name)
            if not os.path.isfile(src):
                continue
            lower = name.lower()
            keep = lower.endswith(PASS) or name == "manifest.txt" or "licen" in lower or lower.startswith("ofl")
            if keep:
                jobs.append((sub, src, os.path.join(stage, sub, name)))
    icon_dir = os.path.join(assets, "icons")
    if os.path.isdir(icon_dir):
        os.makedirs(icons, exist_ok=True)
        for name in sorted(os.listdir(icon_dir)):
            if name.startswith("icon_") and name.endswith(".png"):
                jobs.append(("sprites", os.path.join(icon_dir, name), os.path.join(icons, name)))

    def one(job):
        sub, src, dst = job
        name = os.path.basename(src)
        if sub == "sprites" and name.endswith(".png"):
            kind = "sprite-%d-%s-%s-z%d" % (JPEG_QUALITY, JPEG_KEEP_RATIO, PNGQUANT_QUALITY, ZOPFLI_MIN_BYTES)
            # Icons stay PNG: the browser, not the game, reads them.
            icon = dst.startswith(icons)
            fn = lambda o, t: sprite(src, o, t, allow_jpeg=not icon)
            if icon:
                kind = "icon-" + kind
        elif sub == "sounds" and name.endswith(".ogg"):
            kind, fn = "sound-%s-%s" % (sound_rate(name), SOUND_QUALITY), lambda o, t: sound(src, o, t)
        elif sub == "fonts" and name.lower().endswith((".ttf", ".otf")):
            kind, fn = "font-kern", lambda o, t: font(src, o, t, py)
        else:
            shutil.copyfile(src, dst)
            return
        key = os.path.join(cache, digest(src, kind))
        if not os.path.exists(key + ".done"):
            made = fn(key, key + ".tmp" + os.path.splitext(name)[1])
            with open(key + ".done", "w") as f:
                f.write("made" if made else "kept")
        with open(key + ".done") as f:
            made = f.read() == "made"
        shutil.copyfile(key if made and os.path.exists(key) else src, dst)

    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as ex:
        for _ in ex.map(one, jobs):
            pass


if __name__ == "__main__":
    main()
