#!/usr/bin/env python3
"""Reports circles of #include lines between the folders of src/.

Every folder under src/ is a node (its own files, not its subfolders'); the top-level files are
"app". An #include "a/b/C.h" is resolved from src/, a bare one from the including file's folder.
Prints each group of folders that include each other in a circle, with one include line per edge
of the circle, and exits 1 if there is any; prints the folder order and exits 0 otherwise.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(src, path):
    rel = os.path.relpath(os.path.dirname(path), src)
    return "app" if rel == "." else rel


def graph(src):
    edges = {}  # (from, to) -> first include line that makes it
    nodes = set()
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            here = folder_of(src, path)
            nodes.add(here)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    for base in (src, os.path.dirname(path)):
                        target = os.path.normpath(os.path.join(base, m.group(1)))
                        if os.path.isfile(target):
                            there = folder_of(src, target)
                            if there != here:
                                where = f"{os.path.relpath(path, src)}:{number}: {line.strip()}"
                                edges.setdefault((here, there), where)
                            break
    return nodes, edges


def circles(nodes, edges):
    """Tarjan's strongly connected components of more than one folder."""
    out = {n: sorted(t for (f, t) in edges if f == n) for n in nodes}
    index, low, stack, on, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in out[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return found


def order(nodes, edges):
    """Folders bottom first: each after every folder it includes."""
    depth = {}

    def level(v):
        if v not in depth:
            depth[v] = 1 + max((level(t) for (f, t) in edges if f == v), default=-1)
        return depth[v]

    return sorted(nodes, key=lambda v: (level(v), v)), depth


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    src = os.path.normpath(src)
    nodes, edges = graph(src)
    found = circles(nodes, edges)
    if found:
        for group in found:
            print("include circle between: " + ", ".join(group))
            for (f, t), where in sorted(edges.items()):
                if f in group and t in group:
                    print(f"  {f} -> {t}  ({where})")
        return 1
    ranked, depth = order(nodes, edges)
    for v in ranked:
        below = sorted(t for (f, t) in edges if f == v)
        print(f"{depth[v]}  {v}" + (f"  (includes {', '.join(below)})" if below else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
