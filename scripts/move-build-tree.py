#!/usr/bin/env python3
"""Usage: scripts/move-build-tree.py BUILD_DIR OLD_CHECKOUT NEW_CHECKOUT

Points a Ninja build tree that was set up for a checkout at OLD_CHECKOUT at
the same checkout standing at NEW_CHECKOUT, so that nothing built is built
again. CMake and Ninja name the checkout by its full path: in CMake's records,
in every command of build.ninja (whose hash .ninja_log keeps to tell a
changed command) and in the headers .ninja_deps lists for each object. The
paths are rewritten, each logged command hash is replaced by the hash of the
same command at the new place, and the times of the files are kept, so that
Ninja finds every output up to date, except those of the steps that compile
the folder into their output (a -D definition naming it), which run again. Exits non-zero when the tree cannot be
read as expected; the caller then sets the tree up from scratch.
"""
import json
import re
import os
import struct
import subprocess
import sys

# Outputs of the build that never name the checkout as text.
SKIPPED_DIRS = {"bin", "game", "lib", "Testing"}
SKIPPED_SUFFIXES = (".o", ".a", ".so", ".png", ".bin", ".gcda", ".gcno")
MASK64 = (1 << 64) - 1


def murmur64a(data: bytes) -> int:
    """The command hash Ninja keeps in .ninja_log (MurmurHash64A, its seed)."""
    m = 0xC6A4A7935BD1E995
    r = 47
    h = (0xDECAFBADDECAFBAD ^ (len(data) * m)) & MASK64
    whole = len(data) // 8 * 8
    for i in range(0, whole, 8):
        k = struct.unpack_from("<Q", data, i)[0]
        k = (k * m) & MASK64
        k ^= k >> r
        k = (k * m) & MASK64
        h ^= k
        h = (h * m) & MASK64
    tail = data[whole:]
    if tail:
        for i in reversed(range(len(tail))):
            h ^= tail[i] << (8 * i)
        h = (h * m) & MASK64
    h ^= h >> r
    h = (h * m) & MASK64
    h ^= h >> r
    return h


def replace_path(data: bytes, old: bytes, new: bytes) -> bytes:
    """The folder where it stands whole, not as the start of a longer name."""
    return re.sub(re.escape(old) + rb"(?![A-Za-z0-9_.+-])", lambda _: new, data)


def rewrite_text_files(build, old, new):
    for root, dirs, files in os.walk(build):
        if root == build:
            dirs[:] = [d for d in dirs if d not in SKIPPED_DIRS]
        for name in files:
            if name.endswith(SKIPPED_SUFFIXES) or name in (".ninja_log", ".ninja_deps"):
                continue
            path = os.path.join(root, name)
            if os.path.islink(path):
                continue
            with open(path, "rb") as f:
                data = f.read()
            if b"\0" in data[:8192] or old not in data:
                continue
            times = os.stat(path)
            with open(path, "wb") as f:
                f.write(replace_path(data, old, new))
            os.utime(path, ns=(times.st_atime_ns, times.st_mtime_ns))


def rewrite_deps(build, old, new):
    """Renames the paths of .ninja_deps; the records keep their order and ids."""
    path = os.path.join(build, ".ninja_deps")
    if not os.path.exists(path):
        return
    with open(path, "rb") as f:
        data = f.read()
    header = b"# ninjadeps\n"
    if not data.startswith(header) or struct.unpack_from("<i", data, len(header))[0] != 4:
        raise ValueError(".ninja_deps is not of the version this knows")
    pos = len(header) + 4
    out = bytearray(data[:pos])
    while pos + 4 <= len(data):
        size = struct.unpack_from("<I", data, pos)[0]
        is_deps = bool(size & 0x80000000)
        size &= 0x7FFFFFFF
        record = data[pos + 4:pos + 4 + size]
        if len(record) != size:
            break  # a record cut short by an interrupted build: Ninja drops it too
        if is_deps:
            out += data[pos:pos + 4 + size]
        else:
            name = record[:-4].rstrip(b"\0")
            checksum = record[-4:]
            name = replace_path(name + b"\n", old, new)[:-1]
            padded = name + b"\0" * ((4 - len(name) % 4) % 4)
            out += struct.pack("<I", len(padded) + 4) + padded + checksum
        pos += 4 + size
    times = os.stat(path)
    with open(path, "wb") as f:
        f.write(out)
    os.utime(path, ns=(times.st_atime_ns, times.st_mtime_ns))


def rewrite_log(build, old, new):
    """Gives each logged output the hash of its command at the new place."""
    path = os.path.join(build, ".ninja_log")
    if not os.path.exists(path):
        return 0, 0
    commands = json.loads(subprocess.run(["ninja", "-C", build, "-t", "compdb"], check=True,
                                         capture_output=True).stdout)
    # A step that compiles the folder into its output (a -D definition naming
    # it) must run again: its output names the old place.
    compiled_in = re.compile(rb"-D\S*" + re.escape(new))
    rehashed = {}
    for entry in commands:
        command = entry["command"].encode()
        if compiled_in.search(command):
            continue
        was = command.replace(new, old)
        rehashed[murmur64a(was)] = murmur64a(command)
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    if not lines or not lines[0].startswith(b"# ninja log v"):
        raise ValueError(".ninja_log is not of a version this knows")
    kept = moved = 0
    for i in range(1, len(lines)):
        fields = lines[i].split(b"\t")
        if len(fields) != 5:
            continue
        # CMake names a custom command's outputs twice, once by full path.
        fields[3] = replace_path(fields[3] + b"\n", old, new)[:-1]
        hashed = int(fields[4], 16)
        if hashed in rehashed:
            fields[4] = b"%x" % rehashed[hashed]
            lines[i] = b"\t".join(fields)
            moved += 1
        else:
            kept += 1
    times = os.stat(path)
    with open(path, "wb") as f:
        f.write(b"\n".join(lines))
    os.utime(path, ns=(times.st_atime_ns, times.st_mtime_ns))
    return moved, kept


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    build, old, new = sys.argv[1], os.fsencode(sys.argv[2].rstrip("/")), os.fsencode(sys.argv[3].rstrip("/"))
    if not os.path.exists(os.path.join(build, "build.ninja")):
        sys.exit("%s has no build.ninja" % build)
    rewrite_text_files(build, old, new)
    rewrite_deps(build, old, new)
    moved, kept = rewrite_log(build, old, new)
    print("%d built steps follow the checkout; %d, whose outputs name the old folder, will run again." % (moved, kept))


if __name__ == "__main__":
    main()
