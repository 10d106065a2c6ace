#!/usr/bin/env python3
"""Prints which code folder includes which, with the number of include lines,
and fails when a folder includes one that comes after it in the layering
order (a circle needs at least one such edge), or when a world topic calls
a root method whose definition lives in a later topic's folder.

usage: include-graph.py [--topics] [ROOT]
  --topics  also print the graph between the topic folders of world/, in
            their layering order, with the pairs that include each other
            both ways and the arrows that still run upward.

The world's topics are one library, layered lowest first as TOPIC_ORDER
says (and world/README.md repeats). An include arrow from a topic up to a
later one is refused unless it is among KNOWN_UPWARD, the arrows the world
had when the order was written: they may go, none may come.

A call on the root (CDatabaseHandler) is an arrow too, one the includes do
not show: the root's forwarder to a topic is defined in that topic's
folder, so a lower topic calling it reaches up without an include. Such a
call is refused unless KNOWN_UPWARD_CALLS allows that many of that method
from that topic.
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
# The world's topics, lowest first: a topic uses those before it.
TOPIC_ORDER = ["root", "news", "people", "grounds", "countries", "cups", "money", "clubs", "humans",
               "markets", "matches", "days", "files"]
# Upward arrows still standing (the records of people, clubs and countries
# still call up into their users).
KNOWN_UPWARD = {
    ("clubs", "humans"), ("clubs", "markets"), ("countries", "clubs"), ("countries", "cups"),
    ("countries", "humans"), ("cups", "clubs"), ("grounds", "clubs"), ("grounds", "countries"),
    ("humans", "markets"), ("money", "clubs"), ("money", "humans"), ("news", "clubs"), ("news", "countries"),
    ("news", "humans"), ("news", "people"), ("people", "clubs"), ("people", "countries"), ("people", "cups"),
    ("people", "humans"), ("people", "markets"),
}
# Calls on the root still reaching up: (topic, root method) -> calls allowed.
KNOWN_UPWARD_CALLS = {
    # Whether a player's nationality is one of the world's countries, for
    # his work permit.
    ("people", "GetCountryFromID"): 1,
}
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


# A root method defined out of line, and a call of one on the root under the
# names the world gives it.
ROOT_DEFINITION = re.compile(r"^[A-Za-z_][^;(\n]*\bCDatabaseHandler::(\w+)\s*\(", re.M)
ROOT_CALL = re.compile(r"(?<![\w.>])(?:m_pDatabaseHandler->|Root\(\)->|Root\(\)\.|m_World\.|m_Handler\.|handler\.|"
                       r"pHandler->|pRoot->|root\.|pDatabase->|database\.)(\w+)\s*\(")
LINE_COMMENT = re.compile(r"//[^\n]*")


def topic_sources(root):
    world = os.path.join(root, "world")
    for topic in TOPIC_ORDER:
        for path, _, files in os.walk(os.path.join(world, topic)):
            for name in files:
                if name.endswith(SOURCE_ENDINGS):
                    file_path = os.path.join(path, name)
                    with open(file_path, encoding="utf-8", errors="replace") as source:
                        yield topic, file_path, LINE_COMMENT.sub("", source.read())


def root_method_topics(root):
    """Each root method by name, with the lowest topic folder defining it."""
    homes = {}
    for topic, file_path, text in topic_sources(root):
        if file_path.endswith(".cpp"):
            for match in ROOT_DEFINITION.finditer(text):
                known = homes.get(match.group(1))
                if known is None or TOPIC_ORDER.index(topic) < TOPIC_ORDER.index(known):
                    homes[match.group(1)] = topic
    return homes


def upward_calls(root):
    """(topic, root method) -> [(the later topic defining it, file)] per call."""
    homes = root_method_topics(root)
    calls = {}
    for topic, file_path, text in topic_sources(root):
        for match in ROOT_CALL.finditer(text):
            home = homes.get(match.group(1))
            if home and TOPIC_ORDER.index(home) > TOPIC_ORDER.index(topic):
                calls.setdefault((topic, match.group(1)), []).append((home, os.path.relpath(file_path, root)))
    return calls


def is_upward(edge):
    source, target = edge
    if source not in TOPIC_ORDER or target not in TOPIC_ORDER:
        return True
    return TOPIC_ORDER.index(target) > TOPIC_ORDER.index(source)


def both_ways(edges):
    return sorted((a, b) for (a, b) in edges if (b, a) in edges and a < b)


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
    topic_edges = topic_graph(root)
    new_upward = sorted(edge for edge in topic_edges
                        if is_upward(edge) and edge not in KNOWN_UPWARD)
    if topics:
        print("\nworld/ topic -> topic (one library), lowest topic first")
        for (source, target), count in sorted(topic_edges.items(),
                                              key=lambda e: (TOPIC_ORDER.index(e[0][0]), TOPIC_ORDER.index(e[0][1]))):
            print(f"  {source:10} -> {target:10} {count:4}{'   upward' if is_upward((source, target)) else ''}")
        pairs = both_ways(topic_edges)
        print(f"\n{len(pairs)} of {len(TOPIC_ORDER) * (len(TOPIC_ORDER) - 1) // 2} topic pairs include each other "
              f"both ways; {sum(1 for e in topic_edges if is_upward(e))} of {len(topic_edges)} arrows run upward")
    calls = upward_calls(root)
    new_calls = sorted(key for key, found in calls.items() if len(found) > KNOWN_UPWARD_CALLS.get(key, 0))
    if topics:
        by_pair = Counter((topic, home) for (topic, _), found in calls.items() for home, _ in found)
        files = {file_path for found in calls.values() for _, file_path in found}
        print(f"\n{sum(by_pair.values())} call(s) on the root reach a method defined in a later topic's folder, "
              f"in {len(files)} file(s)" + "".join(f"\n  {s:10} -> {t:10} {n:4}" for (s, t), n in
                                                   sorted(by_pair.items(), key=lambda e: -e[1])))
    if new_calls:
        print("\nNew call(s) up the topic order through the root: "
              + ", ".join(f"{topic}: {method} ({len(calls[(topic, method)])} in "
                          + ", ".join(sorted({f for _, f in calls[(topic, method)]})) + ")"
                          for topic, method in new_calls))
        return 1
    if new_upward:
        print("\nNew upward include arrow(s) between world topics: "
              + ", ".join(f"{s} -> {t}" for s, t in new_upward))
        return 1
    if upward:
        print(f"\n{len(upward)} include edge(s) go upward in the layering order: "
              + ", ".join(f"{s} -> {t}" for s, t in upward))
        return 1
    print("\nNo folder includes one above it, so there is no circle.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
