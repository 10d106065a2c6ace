#!/usr/bin/env python3
"""Prints which code folder includes which, with the number of include lines,
and fails when a folder includes one that comes after it in the layering
order (a circle needs at least one such edge).

usage: include-graph.py [--topics] [ROOT]
  --topics  also print the graph between the topic folders of world/,
            which are one library and may use each other.
"""
import os
import re
import sys
from collections import Counter

# Lower folders first; a folder may include only folders before it.
# platform/ is usable from anywhere, tools/ may use every library.
ORDER = ["platform", "common", "world", "xframework", "shell", "sound", "render3d",
         "match", "matchday", "popups", "screens", "editor", "launcher", "apps", "tools"]
ANYWHERE = {"platform"}
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".c", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def include_lines(root, folder):
    for path, _, files in os.walk(os.path.join(root, folder)):
        for name in files:
            if name.endswith(SOURCE_ENDINGS):
                file_path = os.path.join(path, name)
                with open(file_path, encoding="utf-8", errors="replace") as source:
                    for line in source:
                        match = INCLUDE.match(line)
                        if match:
                            yield file_path, match.group(1)


def folder_graph(root):
    edges = Counter()
    for folder in ORDER:
        for _, target in include_lines(root, folder):
            head = target.split("/")[0]
            if head in ORDER and head != folder:
                edges[(folder, head)] += 1
    return edges


def topic_graph(root):
    edges = Counter()
    world = os.path.join(root, "world")
    for file_path, target in include_lines(root, "world"):
        parts = target.split("/")
        source_topic = os.path.relpath(file_path, world).split(os.sep)[0]
        if len(parts) == 3 and parts[0] == "world" and parts[1] != source_topic:
            edges[(source_topic, parts[1])] += 1
    return edges


def main(argv):
    topics = "--topics" in argv
    rest = [a for a in argv if a != "--topics"]
    root = rest[0] if rest else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

    edges = folder_graph(root)
    upward = []
    print("folder -> folder it includes (include lines)")
    for (source, target), count in sorted(edges.items(), key=lambda e: (ORDER.index(e[0][0]), ORDER.index(e[0][1]))):
        wrong = target not in ANYWHERE and ORDER.index(target) > ORDER.index(source)
        print(f"  {source:10} -> {target:10} {count:4}{'   UPWARD' if wrong else ''}")
        if wrong:
            upward.append((source, target))
    if topics:
        print("\nworld/ topic -> topic (one library)")
        for (source, target), count in sorted(topic_graph(root).items()):
            print(f"  {source:10} -> {target:10} {count:4}")
    if upward:
        print(f"\n{len(upward)} include edge(s) go upward in the layering order: "
              + ", ".join(f"{s} -> {t}" for s, t in upward))
        return 1
    print("\nNo folder includes one above it, so there is no circle.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
