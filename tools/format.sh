#!/usr/bin/env bash
# Formats every C++ file of the repository with .clang-format (clang-format 14, Debian 12's).
# Usage: tools/format.sh          rewrite the files in place
#        tools/format.sh --check  change nothing; list the files that differ and fail if any do
set -euo pipefail
cd "$(dirname "$0")/.."
# stb's implementation file is a vendored include list, kept as it comes.
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^platform/stb/stb_impl.cpp$')
case "${1:-}" in
  "") clang-format -i "${files[@]}" ;;
  --check)
    if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/format_check.$$; then
      grep -o '^[^:]*:[0-9]*:[0-9]*: error' /tmp/format_check.$$ | cut -d: -f1 | sort -u |
        sed 's/^/not formatted: /' >&2
      rm -f /tmp/format_check.$$
      echo "run tools/format.sh to format them" >&2
      exit 1
    fi
    rm -f /tmp/format_check.$$ ;;
  *) echo "usage: tools/format.sh [--check]" >&2; exit 2 ;;
esac
