#!/usr/bin/env python3
"""Which folders of src/ include which, following quoted includes.

Prints the circles among folders (strongly connected components of more than
one folder) with one include per edge. A folder is a top folder of src/ and
one library: the widget files of a top folder (the folders named in
KELVORA_UI_FOLDERS of src/CMakeLists.txt, and every Widgets/ folder) count
apart from its engine files, as "Top[widgets]". --split names a folder that
counts on its own (DataHandler/Processor) or, as PREFIX/*, each subfolder of
one. With --allowed FILE (docs/DEVELOPING.md), the single includes listed
there in table rows "| `from/file.cpp` -> `to/file.h` | why |" are left out
before the verdict: the exit code is 1 when the other includes still close a
circle, so the test build runs it as a check. An allowed include that no
longer exists fails the check too, so the list cannot go stale.
"""
import argparse, os, re, sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)

SPLIT = []

UI_FOLDERS, ENGINE_FOLDERS = [], []

def cmake_list(text, name):
    m = re.search(r'set\(\s*' + name + r'\b(.*?)\)', text, re.S)
    if not m:
        return []
    return re.sub(r'#[^\n]*', '', m.group(1)).split()

def widget_side(rel):
    d = os.path.dirname(rel)
    if re.search(r'(^|/)Widgets(/|$)', d):
        return True
    side, depth = False, -1
    for ui, folders in ((True, UI_FOLDERS), (False, ENGINE_FOLDERS)):
        for f in folders:
            if (d == f or d.startswith(f + '/')) and len(f) > depth:
                side, depth = ui, len(f)
    return side

def folder(rel, depth):
    return plain_folder(rel, depth) + ('[widgets]' if widget_side(rel) else '')

def plain_folder(rel, depth):
    parts = rel.split('/')[:-1]
    if not parts:
        return '.'
    d = depth
    for prefix in SPLIT:
        if prefix.endswith('/*'):
            base = prefix[:-2].split('/')
            if parts[:len(base)] == base and len(parts) > len(base):
                d = max(d, len(base) + 1)
        else:
            pp = prefix.split('/')
            if parts[:len(pp)] == pp:
                d = max(d, len(pp))
    return '/'.join(parts[:d])

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('src')
    ap.add_argument('--depth', type=int, default=1)
    ap.add_argument('--allowed')
    ap.add_argument('--edges', action='store_true', help='print every folder edge with an example')
    ap.add_argument('--split', action='append', default=[],
                    help='a folder that counts on its own (DataHandler/Processor), or PREFIX/* for each subfolder')
    a = ap.parse_args()
    SPLIT.extend(a.split)
    layout = os.path.join(a.src, 'CMakeLists.txt')
    if os.path.exists(layout):
        with open(layout, encoding='utf-8') as f:
            text = f.read()
        UI_FOLDERS.extend(cmake_list(text, 'KELVORA_UI_FOLDERS'))
        ENGINE_FOLDERS.extend(cmake_list(text, 'KELVORA_ENGINE_FOLDERS'))
    allowed = set()
    if a.allowed:
        # Table rows of the form | `from/file.cpp` -> `to/file.h` | why |
        row = re.compile(r'^\s*\|\s*`([^`]+)`\s*(?:->|\u2192)\s*`([^`]+)`\s*\|')
        with open(a.allowed, encoding='utf-8') as f:
            for line in f:
                m = row.match(line)
                if m:
                    allowed.add((m.group(1), m.group(2)))
    used = set()
    files = {}
    for root, _, names in os.walk(a.src):
        for n in names:
            if n.endswith(('.h', '.cpp')):
                p = os.path.join(root, n)
                files[os.path.relpath(p, a.src)] = p
    edges = defaultdict(set)
    example = {}
    for rel, p in files.items():
        if rel == 'main.cpp':
            continue
        src_f = folder(rel, a.depth)
        with open(p, encoding='utf-8', errors='replace') as f:
            for inc in INCLUDE.findall(f.read()):
                # As the compiler looks: beside the file, then from src/.
                here = os.path.normpath(os.path.join(os.path.dirname(rel), inc))
                if here in files:
                    inc = here
                elif inc not in files:
                    continue
                if (rel, inc) in allowed:
                    used.add((rel, inc))
                    continue
                dst_f = folder(inc, a.depth)
                if dst_f != src_f:
                    edges[src_f].add(dst_f)
                    example.setdefault((src_f, dst_f), (rel, inc))
    # Tarjan's strongly connected components.
    index, low, stack, on, comps, counter = {}, {}, [], set(), [], [0]
    def visit(v):
        index[v] = low[v] = counter[0]; counter[0] += 1
        stack.append(v); on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w); low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop(); on.discard(w); comp.append(w)
                if w == v: break
            comps.append(sorted(comp))
    sys.setrecursionlimit(10000)
    nodes = set(edges) | {w for ws in edges.values() for w in ws}
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    if a.edges:
        for (s, d), (rel, inc) in sorted(example.items()):
            print(f'{s} -> {d}    ({rel} includes {inc})')
    # The allowed includes are out of the graph already: any circle left is
    # one that no signature forces.
    bad = [c for c in comps if len(c) > 1]
    for c in bad:
        print('cycle: ' + ', '.join(c))
        for s_ in c:
            for d in sorted(edges.get(s_, ())):
                if d in c:
                    rel, inc = example[(s_, d)]
                    print(f'  {s_} -> {d}  ({rel} includes {inc})')
    stale = sorted(allowed - used)
    for rel, inc in stale:
        print(f'allowed include not found: {rel} -> {inc}')
    return 1 if bad or stale else 0

if __name__ == '__main__':
    sys.exit(main())
