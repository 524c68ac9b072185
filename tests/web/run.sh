#!/usr/bin/env bash
# The browser tests: installs playwright-core if missing (never a browser:
# they drive Debian's chromium), builds the web version (incremental), serves
# it on a free port of 127.0.0.1, runs the tests with node's test runner and
# stops the server.
# Usage: tests/web/run.sh [--measure]   (--measure also prints the first-visit
#        bytes and time, tests/web/measure.mjs)
set -euo pipefail
cd "$(dirname "$0")/../.."

measure=0
for a in "$@"; do
  case "$a" in
    --measure) measure=1 ;;
    *) echo "run.sh: unknown option '$a' (only --measure)" >&2; exit 2 ;;
  esac
done

for tool in node npm python3; do
  command -v "$tool" >/dev/null || { echo "run.sh: '$tool' is missing; run tools/deps.sh all" >&2; exit 1; }
done
command -v chromium >/dev/null || command -v chromium-browser >/dev/null ||
  { echo "run.sh: chromium is missing; run tools/deps.sh all" >&2; exit 1; }

if [ ! -d node_modules/playwright-core ]; then
  echo "== installing playwright-core (no browser download)"
  export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
  if [ -f package-lock.json ]; then npm ci --no-audit --no-fund; else npm install --no-audit --no-fund; fi
fi

echo "== web build"
tools/build_web.sh

log=$(mktemp)
python3 tools/serve_web.py --port 0 --quiet >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$log"' EXIT
url=""
for _ in $(seq 100); do
  url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$log" || true)
  [ -n "$url" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$log" >&2; echo "run.sh: the server did not start" >&2; exit 1; }
  sleep 0.1
done
[ -n "$url" ] || { cat "$log" >&2; echo "run.sh: the server printed no address" >&2; exit 1; }
export REELMATCH_WEB_URL=$url
echo "== browser tests against $url"
node --test --test-concurrency=1 tests/web/*.test.mjs
if [ "$measure" = 1 ]; then
  echo "== first visit: bytes and time to the first frame"
  unset REELMATCH_WEB_URL
  node tests/web/measure.mjs
fi
