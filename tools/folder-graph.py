#!/usr/bin/env python3
"""Which folders of src/ include which, following quoted includes.

Prints the circles among folders (strongly connected components of more than
one folder) with one include per edge. Folders are the top folders of src/;
--split names a folder that counts on its own (DataHandler/Processor) or,
as PREFIX/*, each subfolder of one. With --allowed FILE (docs/DEVELOPING.md),
the edges listed there in table rows "| `From` -> `To` | why |" are left out
before the verdict: the exit code is 1 when the other edges still close a
circle, so the test build runs it as a check.
"""
import argparse, os, re, sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)

SPLIT = []

def folder(rel, depth):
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
    files = {}
    for root, _, names in os.walk(a.src):
        for n in names:
            if n.endswith(('.h', '.cpp')):
                p = os.path.join(root, n)
                files[os.path.relpath(p, a.src)] = p
    edges = defaultdict(set)
    example = {}
    for rel, p in files.items():
        src_f = folder(rel, a.depth)
        with open(p, encoding='utf-8', errors='replace') as f:
            for inc in INCLUDE.findall(f.read()):
                if inc not in files:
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
    allowed = set()
    if a.allowed:
        # Table rows of the form | `From` -> `To` | why |
        row = re.compile(r'^\s*\|\s*`([^`]+)`\s*(?:->|\u2192)\s*`([^`]+)`\s*\|')
        with open(a.allowed, encoding='utf-8') as f:
            for line in f:
                m = row.match(line)
                if m:
                    allowed.add((m.group(1), m.group(2)))
    if a.edges:
        for (s, d), (rel, inc) in sorted(example.items()):
            print(f'{s} -> {d}    ({rel} includes {inc})')
    bad = 0
    for comp in comps:
        if len(comp) < 2:
            continue
        inner = [(s, d) for s in comp for d in edges.get(s, ()) if d in comp]
        unexplained = [e for e in inner if e not in allowed]
        # A cycle is accepted when removing the allowed edges breaks it.
        print('cycle: ' + ', '.join(comp))
        for s, d in sorted(inner):
            rel, inc = example[(s, d)]
            mark = 'allowed' if (s, d) in allowed else ''
            print(f'  {s} -> {d}  ({rel} includes {inc}) {mark}')
    # Recompute components without the allowed edges to decide the verdict.
    rest = {s: {d for d in ds if (s, d) not in allowed} for s, ds in edges.items()}
    index.clear(); low.clear(); stack.clear(); on.clear(); comps.clear(); counter[0] = 0
    edges.clear(); edges.update(rest)
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    bad = [c for c in comps if len(c) > 1]
    for c in bad:
        print('not allowed: ' + ', '.join(c))
        for s_ in c:
            for d in sorted(edges.get(s_, ())):
                if d in c:
                    rel, inc = example[(s_, d)]
                    print(f'  {s_} -> {d}  ({rel} includes {inc})')
    return 1 if bad else 0

if __name__ == '__main__':
    sys.exit(main())
