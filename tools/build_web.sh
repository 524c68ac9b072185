#!/usr/bin/env bash
# Builds the browser version of the game into build-web/:
#   reelmatch.js, reelmatch.wasm     the game (emscripten, WebGL 1, OpenAL on Web Audio)
#   reelmatch.data, reelmatch.data.js  the assets the title's first frames draw (no sounds)
#   reelmatch-title.data, reelmatch-title.data.js  the title's other pictures (its hidden settings panel), right after
#   reelmatch-more.data, reelmatch-more.data.js  the other assets (sprites, sounds, fonts), after the first frame
#   index.html, manifest.webmanifest, sw.js, icons/   the page, stamped with the build's version
#   *.gz                             gzip copies that tools/serve_web.py sends to browsers that take them
# Usage: tools/build_web.sh [--clean]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web

if [ "${1:-}" = "--clean" ]; then rm -rf "$out"; shift; fi
if [ $# -gt 0 ]; then echo "build_web.sh: unknown option '$1' (only --clean)" >&2; exit 2; fi

for tool in em++ emcmake python3 gzip; do
  command -v "$tool" >/dev/null || { echo "build_web.sh: '$tool' is missing; run tools/deps.sh all" >&2; exit 1; }
done
[ -d /usr/include/stb ] || { echo "build_web.sh: the stb headers are missing (libstb-dev); run tools/deps.sh" >&2; exit 1; }

# Debian's emscripten runs its JS tools with a node that cannot see Debian's
# node modules without this.
export NODE_PATH=/usr/share/nodejs
jobs=${JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}  # at most 4 on the shared machine; JOBS=N to change

mkdir -p "$out/cmake" "$out/include"
# Only stb and toml++ from /usr/include: the rest of it is the native system's.
ln -sfn /usr/include/stb "$out/include/stb"
ln -sfn /usr/include/toml++ "$out/include/toml++"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$out/cmake/CMakeCache.txt" ]; then
  emcmake cmake -S platform/web -B "$out/cmake" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DSTB_INCLUDE="$out/include" >/dev/null
fi
cmake --build "$out/cmake" -j "$jobs"

# The assets the game loads, and nothing else (no sources): sprites with
# their manifest, sounds, fonts with their licences, made smaller for the
# first download where that costs nothing visible (tools/web_assets.py).
stage=$out/stage
rm -rf "$stage"
mkdir -p "$stage/assets"
rm -rf "$out/icons"
python3 tools/web_assets.py assets "$stage/assets" "$out/icons" "$out/asset-cache"

# Three packages: reelmatch.data holds what the title's first frames draw
# and comes before the game starts; reelmatch-title.data the title's other
# pictures (its settings panel, hidden until the gear is tapped: the game
# opens it once they are in) and reelmatch-more.data the rest, both asked for
# with the first frame (the game holds a scene change until all is in). The
# title's files are asked of the game itself (scene_assets, built natively);
# without it, everything is one package.
lister=$root/build/release/platform/gl/scene_assets
if command -v c++ >/dev/null; then  # built (or brought up to date) every time: it is small
  { { [ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null; } &&
    cmake --build --preset release --target scene_assets -j "$jobs" >/dev/null; } ||
    echo "build_web.sh: could not build scene_assets; the assets go in one package" >&2
fi
first=$out/stage-first
title=$out/stage-title
rm -rf "$first" "$title"
mkdir -p "$first/assets" "$title/assets"
if [ -x "$lister" ] && "$lister" --assets "$root/assets" Title > "$out/first-files.txt" &&
   "$lister" --assets "$root/assets" --drawn Title > "$out/drawn-files.txt" &&
   "$lister" --assets "$root/assets" --sound-lengths Title > "$out/later-sounds.txt"; then
  while IFS= read -r f; do
    [ -f "$stage/assets/$f" ] || continue
    # The title's sounds too come after the first frame (its music is most
    # of its bytes; the sound device opens only once they are in anyway):
    # their lengths go first, for the game names them as the title starts.
    case "$f" in sounds/*) continue ;; esac
    to=$title
    grep -qxF "$f" "$out/drawn-files.txt" && to=$first
    mkdir -p "$to/assets/$(dirname "$f")"
    mv "$stage/assets/$f" "$to/assets/$f"
  done < "$out/first-files.txt"
  mkdir -p "$first/assets/sounds"
  cp "$out/later-sounds.txt" "$first/assets/sounds/later.txt"
else
  rm -rf "$first/assets"
  mv "$stage/assets" "$first/assets"
  mkdir -p "$stage/assets"
fi
pack() {  # name dir [more packager arguments]
  python3 /usr/share/emscripten/tools/file_packager.py "$out/$1.data" --preload "$2@/assets" "${@:3}" \
    --js-output="$out/$1.data.js" 2>&1 >/dev/null | { grep -v "FORCE_FILESYSTEM" >&2 || true; }
}
pack reelmatch "$first/assets" --preload "levels@/levels"  # the level files are read as the game starts
pack reelmatch-title "$title/assets"
pack reelmatch-more "$stage/assets"

cp "$out/cmake/reelmatch.js" "$out/cmake/reelmatch.wasm" "$out/"

# The scripts made smaller (terser): emscripten without the closure compiler
# leaves every name as it is. The game's script may rename its own top-level
# names: the page and the package loaders reach it through Module only (and
# the browser tests look at the sound contexts in AL).
if command -v terser >/dev/null; then
  terser "$out/reelmatch.js" --compress --mangle 'reserved=[Module,AL]' --toplevel -o "$out/reelmatch.js.min"
  mv "$out/reelmatch.js.min" "$out/reelmatch.js"
  for f in reelmatch.data.js reelmatch-title.data.js reelmatch-more.data.js; do
    terser "$out/$f" --compress --mangle -o "$out/$f.min"
    mv "$out/$f.min" "$out/$f"
  done
else
  echo "build_web.sh: terser is missing (tools/deps.sh all); the scripts are sent as emscripten wrote them" >&2
fi

# Version: the digest of everything the page loads.
version=$(cat "$out/reelmatch.js" "$out/reelmatch.wasm" "$out/reelmatch.data" "$out/reelmatch.data.js" \
          "$out/reelmatch-title.data" "$out/reelmatch-title.data.js" "$out/reelmatch-more.data" "$out/reelmatch-more.data.js" \
          web/index.html web/sw.js web/manifest.webmanifest | sha256sum | cut -c1-12)

icons=()
for i in 192; do  # the page's own icon; the others are fetched when the game is installed
  [ -f "$out/icons/icon_$i.png" ] && icons+=("icons/icon_$i.png")
done
[ ${#icons[@]} -gt 0 ] || echo "build_web.sh: no icons under assets/icons yet; the page has none" >&2

sed "s/__VERSION__/$version/g" web/index.html > "$out/index.html"
cp web/manifest.webmanifest "$out/manifest.webmanifest"
python3 - "$out/sw.js" "$version" "${icons[@]}" <<'EOF'
import json, re, sys
out, version, icons = sys.argv[1], sys.argv[2], sys.argv[3:]
text = open("web/sw.js").read().replace("__VERSION__", version)
shell = ["./", "manifest.webmanifest"] + icons
text, n = re.subn(r"const SHELL = \[[^\]]*\];", "const SHELL = " + json.dumps(shell) + ";", text)
if n != 1:
    sys.exit("build_web.sh: web/sw.js has no 'const SHELL = [...]' line to fill in")
open(out, "w").write(text)
EOF
echo "$version" > "$out/VERSION"

# zopfli packs a few per cent tighter than gzip -9, in the same format.
for f in reelmatch.js reelmatch.wasm reelmatch.data reelmatch.data.js reelmatch-title.data reelmatch-title.data.js \
         reelmatch-more.data reelmatch-more.data.js index.html sw.js manifest.webmanifest; do
  if command -v zopfli >/dev/null; then
    iterations=5
    case "$f" in *.data) iterations=1 ;; esac  # mostly PNG, JPEG and Ogg: little to gain
    zopfli --i$iterations -c "$out/$f" > "$out/$f.gz"
  else
    gzip -9 -n -k -f "$out/$f"
  fi
done

echo "build-web/ ready (version $version):"
for f in reelmatch.wasm reelmatch.js reelmatch.data reelmatch.data.js reelmatch-title.data reelmatch-title.data.js \
         reelmatch-more.data reelmatch-more.data.js index.html; do
  printf '  %-22s %9d bytes  %9d gzip\n' "$f" "$(stat -c %s "$out/$f")" "$(stat -c %s "$out/$f.gz")"
done
