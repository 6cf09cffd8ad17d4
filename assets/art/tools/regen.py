#!/usr/bin/env python3
"""Regenerates every generated asset file: runs the generators in the order they depend on each
other and writes into an asset tree (default: this repository's assets/).

    python3 assets/art/tools/regen.py              rewrite the committed files in place
    python3 assets/art/tools/regen.py --out DIR    write a tree of its own under DIR
    python3 assets/art/tools/regen.py --check      regenerate into a temporary tree and compare every
                                                   file written with the committed one (exit 1 on the
                                                   first difference, naming its file and line)

The generators edit some files in place (config/sheets.json keeps its hand-written screens), so a
fresh tree is seeded with those from the repository first."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO_ASSETS = os.path.normpath(os.path.join(HERE, "..", ".."))

# In order: gamegen.py rewrites Item.json and Monster.json from scratch, modegen.py and innergen.py
# then replace their own tools and pages in them; the others only merge their records into Ani.json.
GENERATORS = ("gen.py", "roles.py", "drawing.py", "gamegen.py", "modegen.py", "innergen.py")
# Hand-kept files that generators edit in place rather than write whole, or only read (the mode
# table).
SEEDS = ("config/sheets.json", "config/Mode.json")


def regenerate(out):
    out = os.path.abspath(out)
    for rel in SEEDS:
        dst = os.path.join(out, rel)
        if not os.path.exists(dst):
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copyfile(os.path.join(REPO_ASSETS, rel), dst)
    env = dict(os.environ, MOLAROO_GEN_TREE=out)
    for gen in GENERATORS:
        # -B: no bytecode caches in the source tree
        r = subprocess.run([sys.executable, "-B", os.path.join(HERE, gen)], env=env)
        if r.returncode != 0:
            sys.exit(f"regen: {gen} failed (exit {r.returncode})")


def files_under(root):
    found = []
    for d, _dirs, names in os.walk(root):
        found += [os.path.relpath(os.path.join(d, n), root) for n in names]
    return sorted(found)


def first_difference(a, b):
    """The first line (1-based) at which the texts a and b differ, with both lines."""
    la, lb = a.split("\n"), b.split("\n")
    for i in range(max(len(la), len(lb))):
        x = la[i] if i < len(la) else "<end of file>"
        y = lb[i] if i < len(lb) else "<end of file>"
        if x != y:
            # long lines (one record each) are shown from a little before the first differing column
            col = next((k for k in range(min(len(x), len(y))) if x[k] != y[k]), min(len(x), len(y)))
            start = max(0, col - 60)
            cut = lambda t: ("…" if start else "") + t[start:start + 160] + ("…" if len(t) > start + 160 else "")
            return i + 1, cut(x), cut(y)
    return None


def check():
    """Regenerates into a temporary tree and compares it with the committed files. Also fails on a
    committed frame in a sheet the generators write that no generator makes any more (a picture
    moved to another sheet leaves one behind); loose pictures beside the sheets may be hand-drawn."""
    with tempfile.TemporaryDirectory(prefix="molaroo-regen-") as tmp:
        regenerate(tmp)
        made = files_under(tmp)
        problems = []
        for rel in made:
            committed = os.path.join(REPO_ASSETS, rel)
            if not os.path.exists(committed):
                problems.append(f"{rel}: generated but not committed")
                continue
            with open(os.path.join(tmp, rel), "rb") as f:
                new = f.read()
            with open(committed, "rb") as f:
                old = f.read()
            if new != old:
                line, c, g = first_difference(old.decode("utf-8", "replace"), new.decode("utf-8", "replace"))
                problems.append(f"{rel}:{line}: differs\n  committed: {c}\n  generated: {g}")
        made_set = set(made)
        dirs = {os.path.dirname(rel) for rel in made if rel.endswith(".svg") and os.path.dirname(rel).endswith(".sheet")}
        for d in sorted(dirs):
            full = os.path.join(REPO_ASSETS, d)
            for n in sorted(os.listdir(full)):
                rel = os.path.join(d, n)
                if n.endswith(".svg") and rel not in made_set:
                    problems.append(f"{rel}: committed but no generator makes it")
    if problems:
        print(f"regen --check: {len(problems)} file(s) differ from the generators' output; the first:")
        print(problems[0])
        for p in problems[1:]:
            print("also: " + p.split("\n")[0])
        return 1
    print(f"regen --check: {len(made)} generated files match the committed ones")
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", help="asset tree to write into (default: the repository's assets/)")
    ap.add_argument("--check", action="store_true", help="compare a fresh regeneration with the committed files")
    args = ap.parse_args()
    if args.check:
        if args.out:
            ap.error("--check writes into a temporary tree of its own")
        return check()
    regenerate(args.out or REPO_ASSETS)
    return 0


if __name__ == "__main__":
    sys.exit(main())
