#!/usr/bin/env python3
"""clang-tidy over every translation unit of the game's folders (see tools/tidy.sh)."""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ("shared", "board", "reels", "scoring", "bonus", "progression", "effects", "platform", "scenes", "tests", "bench",
           "tools")
# Only stb's own code (compiled here once, with its warnings off): not ours to check.
LEFT_OUT = ("platform/stb/stb_impl.cpp",)
FINDING = re.compile(r":\d+:\d+: (warning|error): ")


def tidy_version(binary):
    return subprocess.run([binary, "--version"], capture_output=True, text=True, check=True).stdout


def configs():
    """Every .clang-tidy of the tree (clang-tidy takes the nearest one of each file)."""
    out = []
    for folder, dirs, files in os.walk(ROOT):
        dirs[:] = [d for d in dirs if d not in ("build", ".git", "node_modules") and not d.startswith("build-")]
        if ".clang-tidy" in files:
            path = os.path.join(folder, ".clang-tidy")
            out.append(path + "\n" + open(path, encoding="utf-8").read())
    return "\n".join(sorted(out))


def dep_files(dep_path):
    """The files a translation unit read, from the dependency file clang wrote while checking it."""
    try:
        text = open(dep_path, encoding="utf-8").read()
    except OSError:
        return None
    text = text.replace("\\\n", " ")
    _, _, deps = text.partition(": ")
    return deps.split()


def key_of(base, dep_list):
    h = hashlib.sha256(base.encode())
    for path in dep_list:
        h.update(path.encode() + b"\0")
        try:
            with open(path, "rb") as f:
                h.update(hashlib.sha256(f.read()).digest())
        except OSError:
            h.update(b"missing")
    return h.hexdigest()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("-j", type=int, default=min(os.cpu_count() or 1, 6))
    ap.add_argument("-p", default=os.path.join(ROOT, "build", "release"), help="build folder with the compile database")
    ap.add_argument("--clang-tidy", default="clang-tidy")
    ap.add_argument("--no-cache", action="store_true", help="check every translation unit, whatever passed before")
    args = ap.parse_args()

    db_path = os.path.join(args.p, "compile_commands.json")
    if not os.path.isfile(db_path):
        print(f"tidy: {db_path} not found (cmake --preset release)", file=sys.stderr)
        return 2
    entries = {}
    for e in json.load(open(db_path, encoding="utf-8")):
        path = os.path.normpath(os.path.join(e["directory"], e["file"]))
        rel = os.path.relpath(path, ROOT)
        if rel.split(os.sep)[0] not in FOLDERS or rel in LEFT_OUT:
            continue
        entries.setdefault(path, []).append(json.dumps(e, sort_keys=True))
    if not entries:
        print("tidy: no translation units of ours in " + db_path, file=sys.stderr)
        return 2

    cache = os.path.join(args.p, "tidy-cache")
    os.makedirs(cache, exist_ok=True)
    common = tidy_version(args.clang_tidy) + configs()

    def check(path):
        rel = os.path.relpath(path, ROOT)
        name = os.path.join(cache, rel.replace(os.sep, "__"))
        base = common + "\n".join(entries[path])
        if not args.no_cache:
            deps = dep_files(name + ".d")
            try:
                old = open(name + ".key", encoding="utf-8").read()
            except OSError:
                old = None
            if deps and old == key_of(base, deps):
                return rel, None, True
        for stale in (name + ".key", name + ".d"):
            if os.path.exists(stale):
                os.remove(stale)
        dep_out = name + ".d.new"
        # clang-tidy drops -MD and its kin from the compile command; this form it passes on.
        cmd = [args.clang_tidy, "-p", args.p, "--quiet", f"--extra-arg=-Wp,-MD,{dep_out}", path]
        began = time.time()
        run = subprocess.run(cmd, capture_output=True, text=True, cwd=ROOT)
        findings = [line for line in run.stdout.splitlines() if FINDING.search(line)]
        if run.returncode != 0 or findings:
            report = run.stdout
            if run.returncode != 0 and not findings:
                report += run.stderr
            if os.path.exists(dep_out):
                os.remove(dep_out)
            return rel, report if report.strip() else f"clang-tidy exited {run.returncode}\n", False
        deps = dep_files(dep_out)
        # A file changed while it was being checked: the pass says nothing about what is there now.
        if deps and all(os.path.exists(d) and os.stat(d).st_mtime < began for d in deps):
            os.replace(dep_out, name + ".d")
            with open(name + ".key", "w", encoding="utf-8") as f:
                f.write(key_of(base, deps))
        elif os.path.exists(dep_out):
            os.remove(dep_out)
        return rel, None, False

    start = time.monotonic()
    failed, unchanged = [], 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(args.j, 1)) as pool:
        for rel, report, cached in pool.map(check, sorted(entries)):
            unchanged += cached
            if report is not None:
                failed.append(rel)
                sys.stdout.write(report if report.endswith("\n") else report + "\n")
                sys.stdout.flush()
    seconds = time.monotonic() - start
    print(f"tidy: {len(entries)} translation units ({len(entries) - unchanged} checked, {unchanged} unchanged since "
          f"they passed), {len(failed)} with findings, {seconds:.0f} s")
    for rel in failed:
        print(f"tidy: findings in {rel}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
