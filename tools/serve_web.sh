#!/usr/bin/env bash
# Builds the browser version and serves it: tools/serve_web.sh [--port N]
# (the same as ./play --web).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build_web.sh
exec python3 tools/serve_web.py "$@"
