#!/usr/bin/env bash
# tools/tidy.sh [-j N] [--no-cache] [-p BUILD]: clang-tidy with the checks of
# .clang-tidy over every translation unit of the game's folders in the release
# compile database (build/release; `cmake --preset release` writes it), N at a
# time (default: the cores, at most 6). platform/stb/stb_impl.cpp is left out:
# it only compiles stb's own code. Prints every finding and exits 1 if there is
# any (2 when there is nothing to check).
#
# A translation unit that passed is checked again only when something it was
# made of changed: every file clang read for it (from the dependency file
# clang wrote while checking it), its compile command, a .clang-tidy or the
# clang-tidy binary. Like make's dependency tracking, this misses only a new
# header that would shadow another in the include path; --no-cache checks all.
# The record of what passed is build/release/tidy-cache.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 tools/tidy.py "$@"
