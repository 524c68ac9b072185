#!/usr/bin/env bash
# Renders every Reelmatch sound from assets/audio_src/ into assets/sounds/*.ogg.
#
#   assets/render_audio.sh              everything (sfx, voices, music)
#   assets/render_audio.sh sfx music    only those groups
#
# Needs: python3, sox (+ libsox-fmt-all), oggenc (vorbis-tools), espeak-ng.
# Clips are rendered into a scratch folder first and only copied over the
# committed files when every requested group succeeded, so a failed run
# leaves assets/sounds/ as it was. AUDIO_JOBS sets the worker count (8).
# The rendered files are committed: building the game needs none of this.
set -euo pipefail

assets="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
src="$assets/audio_src"
out="$assets/sounds"

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(sfx voices music)
for g in "${groups[@]}"; do
    case "$g" in
        sfx|voices|music) ;;
        *) echo "render_audio: unknown group '$g' (use sfx, voices, music)" >&2; exit 2 ;;
    esac
done

missing=()
for tool in python3 sox oggenc espeak-ng; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "render_audio: missing ${missing[*]}; install with:" >&2
    echo "  apt-get install python3 sox libsox-fmt-all vorbis-tools espeak-ng" >&2
    exit 2
fi
if ! sox -h 2>/dev/null | grep -q 'AUDIO FILE FORMATS:.* ogg'; then
    echo "render_audio: this sox cannot read Ogg Vorbis (apt-get install libsox-fmt-all)" >&2
    exit 2
fi

export PYTHONDONTWRITEBYTECODE=1
work="$(mktemp -d "${TMPDIR:-/tmp}/reelmatch-audio.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/out"

for g in "${groups[@]}"; do
    echo "rendering $g"
    case "$g" in
        sfx)    python3 "$src/sfx.py"    "$work/out" "$work/sfx" ;;
        voices) python3 "$src/voices.py" "$work/out" "$work/voices" ;;
        music)  python3 "$src/music.py"  "$work/out" "$work/music" ;;
    esac
done

mkdir -p "$out"
cp "$work"/out/*.ogg "$out"/
echo "wrote $(ls "$work"/out/*.ogg | wc -l) clips to $out"
"$assets/../tools/check_audio.sh" "$out"
