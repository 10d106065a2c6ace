#!/usr/bin/env python3
"""Writes the seed corpus of fuzz/corpus from a built runtime tree: small
files of each kind the game reads, cut to their first bytes where whole ones
are large, and saved sets whose members and checksums agree.

    fuzz/make_seeds.py GAME_TREE
"""
import pathlib
import struct
import sys
import zlib

HEAD_BYTES = 4096
MEMBERS = [".bin", ".sav", ".chs", ".dhs", ".phs", ".mhs", ".fty", ".fhs", ".pfn", ".shs",
           ".ths", ".lhs", ".eml", ".rtp", ".rtm", ".rts", ".wmh", ".hhs", ".sum", ".bin.next",
           ".sav.next", ".sum.next"]
SUMMED = MEMBERS[:18]
SAVE_MAGIC = 48880
SAVE_MARK = 224


def checked_set(world, humans, staged=False):
    """The members of a set as fuzz_saved_set reads them, each with the set
    identity, and the checksums member that names them."""
    identity = 0x0123456789ABCDEF
    trailer = b"SETIDENT" + struct.pack("<Q", identity)
    bodies = {".bin": world, ".sav": humans}
    members = {ext: bodies.get(ext, b"") + trailer for ext in SUMMED}
    record = b"SETSUMS4" + struct.pack("<QI", identity, len(SUMMED))
    for ext in SUMMED:
        record += struct.pack("<II", len(members[ext]), zlib.crc32(members[ext]))
    record += struct.pack("<I", zlib.crc32(record))
    members[".sum"] = record
    out = b""
    for ext, data in members.items():
        name = ext + ".next" if staged and ext in (".bin", ".sav") else ext
        out += struct.pack("<BI", MEMBERS.index(name), len(data)) + data
    return out


def main():
    game = pathlib.Path(sys.argv[1])
    corpus = pathlib.Path(__file__).parent / "corpus"

    def seed(harness, name, data):
        folder = corpus / harness
        folder.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(data)

    def head(path):
        return (game / path).read_bytes()[:HEAD_BYTES]

    world = head("Data/Data.bin")
    humans = bytes([1]) + struct.pack("<HB", SAVE_MAGIC, SAVE_MARK) + bytes(97)
    seed("fuzz_world_file", "starting-head", world)
    seed("fuzz_saved_set", "set", checked_set(world, humans))
    seed("fuzz_saved_set", "committed-unplaced", checked_set(world, humans, staged=True))
    seed("fuzz_humans", "one-human", humans)
    seed("fuzz_humans", "none", bytes([0]))
    seed("fuzz_options", "options", b"MssVolMusic=96\nCurrency=4\nLastSaveGame=!After1\nDate=2\n")
    seed("fuzz_language_cfg", "english", b"LANGUAGE=English\n")
    seed("fuzz_language_cfg", "path", b"LANGUAGE=../../Spanish\nOTHER=1\n")
    seed("fuzz_text_kits", "table-head", head("TableTextScript/English/TableTextScript.ttc"))
    seed("fuzz_text_kits", "descriptions", (game / "TextDescriptionScript/English/TextDescriptionScript.tdc").read_bytes())
    seed("fuzz_bfs_archive", "comment-head", head("Sounds/English/comment2.bfs"))
    seed("fuzz_x_file", "grass", (game / "GroundMeshes/Grass1.x").read_bytes())
    seed("fuzz_x_file", "card", (game / "MatchMeshes/Card.x").read_bytes())
    seed("fuzz_pa_file", "crouch", bytes([24]) + (game / "MatchMeshes/0TemplateCrouch.pa").read_bytes())
    seed("fuzz_movie", "intro-head", head("Movies/intro.avi"))
    seed("fuzz_wave", "button", (game / "Sounds/FX/btnDown.wav").read_bytes())


if __name__ == "__main__":
    main()
