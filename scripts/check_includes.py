#!/usr/bin/env python3
"""Checks that the folders of src/ include one another only downward.

The floors are read from docs/architecture.md: the lines of its "Floors" block, one folder per line,
from the top (the driver) down to the platform. A file of one folder may include its own folder, the
state floor, the platform, and any folder written below its own. The state floor includes only the
platform and itself; the platform only itself. Every other include of a src/ header is reported with
the file and the include, and the check fails.

usage: check_includes.py [--root DIR]   (DIR defaults to the project holding this script)
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
BLOCK_START = '<!-- floors -->'
BLOCK_END = '<!-- /floors -->'


def read_floors(doc_path):
    """The folder names of the floors block, top first."""
    with open(doc_path, encoding='utf-8') as doc:
        text = doc.read()
    if BLOCK_START not in text or BLOCK_END not in text:
        raise SystemExit(f'check_includes: {doc_path} has no floors block ({BLOCK_START} ... {BLOCK_END})')
    block = text.split(BLOCK_START, 1)[1].split(BLOCK_END, 1)[0]
    floors = []
    for line in block.splitlines():
        m = re.match(r'^\s*(\w+)/\s', line + ' ')
        if m:
            floors.append(m.group(1))
    if not floors:
        raise SystemExit(f'check_includes: the floors block of {doc_path} names no folder')
    return floors


def allowed(own, target, rank):
    if own == target or target == 'platform':
        return True
    if own == 'platform':
        return False
    if target == 'state':
        return True
    if own == 'state':
        return False
    return rank[own] < rank[target]


def check(root):
    floors = read_floors(os.path.join(root, 'docs', 'architecture.md'))
    rank = {name: i for i, name in enumerate(floors)}
    src = os.path.join(root, 'src')
    faults = []
    for folder in sorted(os.listdir(src)):
        if not os.path.isdir(os.path.join(src, folder)):
            continue
        if folder not in rank:
            faults.append(f'src/{folder}/: folder not in the floors of docs/architecture.md')
            continue
        for dirpath, dirnames, filenames in os.walk(os.path.join(src, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(('.hpp', '.cpp', '.h')):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                with open(path, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        header = m.group(1)
                        if not os.path.isfile(os.path.join(src, header)):
                            continue
                        target = header.split('/', 1)[0]
                        if target not in rank:
                            faults.append(f'{rel}:{number}: includes "{header}": folder {target}/ not in the floors')
                        elif not allowed(folder, target, rank):
                            faults.append(f'{rel}:{number}: includes "{header}": {folder}/ may not include {target}/')
    return faults


def main():
    parser = argparse.ArgumentParser(description='Checks that src/ folders include one another only downward.')
    parser.add_argument('--root', default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = parser.parse_args()
    faults = check(args.root)
    for fault in faults:
        print(fault)
    if faults:
        print(f'check_includes: {len(faults)} include(s) against the floors of docs/architecture.md')
        return 1
    print('check_includes: every include of src/ goes downward')
    return 0


if __name__ == '__main__':
    sys.exit(main())
