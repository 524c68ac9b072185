#!/usr/bin/env bash
# Formats every C++ file of the repository with .clang-format (clang-format 14, Debian 12's).
# Usage: tools/format.sh          rewrite the files in place
#        tools/format.sh --check  change nothing; list the files that differ and fail if any do
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "tools/format.sh: clang-format is not installed (tools/deps.sh all installs it)" >&2
  exit 2
fi
# stb's implementation file is a vendored include list, kept as it comes.
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^platform/stb/stb_impl.cpp$')
case "${1:-}" in
  "") clang-format -i "${files[@]}" ;;
  --check)
    report=$(mktemp)
    trap 'rm -f "$report"' EXIT
    if ! clang-format --dry-run -Werror "${files[@]}" 2>"$report"; then
      bad=$(grep -o '^[^:]*:[0-9]*:[0-9]*: error' "$report" | cut -d: -f1 | sort -u || true)
      if [ -n "$bad" ]; then
        sed 's/^/not formatted: /' <<< "$bad" >&2
        echo "run tools/format.sh to format them" >&2
      else
        cat "$report" >&2
      fi
      exit 1
    fi ;;
  *) echo "usage: tools/format.sh [--check]" >&2; exit 2 ;;
esac
