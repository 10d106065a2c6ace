#!/usr/bin/env python3
"""Writes the seed corpus of fuzz/corpus from a built runtime tree: small
files of each kind the game reads, cut to their first bytes where whole ones
are large, saved sets whose members and checksums agree, and the working
files of a played world: the tree's scenario set, or the set named (a world
played past a season's end holds the schedule histories too).

    fuzz/make_seeds.py GAME_TREE [PLAYED_WORLD.bin]
"""
import pathlib
import struct
import sys
import zlib

HEAD_BYTES = 4096
# The world file's head through its first country's record and into its first
# division: 4 KB ends inside the header block, so mutations of that head never
# reach a record.
FIRST_COUNTRY_BYTES = 16384
MEMBERS = [".bin", ".sav", ".chs", ".dhs", ".phs", ".mhs", ".fty", ".fhs", ".pfn", ".shs",
           ".ths", ".lhs", ".eml", ".rtp", ".rtm", ".rts", ".wmh", ".hhs", ".sum", ".bin.next",
           ".sav.next", ".sum.next"]
SUMMED = MEMBERS[:18]
SAVE_MAGIC = 48880
SAVE_MARK = 224
# The high bit of a saved set's first byte: the harness makes its checksums
# member again from the members.
RESUM_MARK = 0x80
# What every member of a played set ends with: the mark and the set identity.
IDENTITY_BYTES = 16
# The played world of the runtime tree.
PLAYED_SET = "Data/ScenarioData/SinkingShip/SinkingShip"
# The weekly player history: 16 slots of 2 + 52 records of 10 bytes (the
# harness reads count byte 1 as 16 slots).
HISTORY_SLOTS_BYTE = 1
HISTORY_SLOT_BYTES = 2 + 52 * 10
# The readers of fuzz_working_files, fuzz_tables, fuzz_tactics and
# fuzz_pictures by the first byte of an input.
WORKING = {"finance": 0, "books": 1, "matches": 2, "history": 3, "cup-schedules": 4, "retired-players": 5,
           "retired-managers": 6, "retired-staff": 7, "division-schedules": 8, "country-cups": 9, "european-cup": 10}
ROOT_TABLES = ["M&C.txt", "OtherRestrictions.txt", "MatchDay.txt", "PlayOffs.txt", "Stadiums.txt", "Roofing.txt",
               "StaExtra.txt", "Facilities.txt", "Features.txt", "StadAlloc.txt"]
HOARDINGS, SPONSORS, NAMES, COMMENTARY, CROWD = range(len(ROOT_TABLES), len(ROOT_TABLES) + 5)
SPONSOR_TABLES = ["Kit.TXT", "Shirt.TXT", "Advert.TXT"]
FORMATION, FREE_KICKS, CORNERS, TRAINING_PLAN = range(4)
BITMAP, TEXTURE, TITLE_ANIMATION, FONT_TEXT = range(4)
ANIMATION_FRAME = (104, 56)
# A closed month of the finance books: balances and savings, the group totals,
# the month's and the season's table of each category, the transactions.
FINANCE_GROUPS = 15
FINANCE_CATEGORIES = 103
# A kit's colour record: 15 first colours, 15 spans, 15 shifts of three, a count.
COLOUR_RECORD = struct.Struct("<15H15H45hH")


def bfs_members(data):
    """The members of a BFS archive by name."""
    count, long_form = struct.unpack_from("<HH", data, 4)
    name_bytes = 40 if long_form else 16
    members = {}
    for i in range(count):
        at = 8 + i * (8 + name_bytes)
        offset, size = struct.unpack_from("<II", data, at)
        name = data[at + 8:at + 8 + name_bytes].split(b"\0")[0].decode("latin-1")
        members[name] = data[offset:offset + size]
    return members


def member_parts(member):
    """The working files of a played set's member packed with 32-bit
    lengths, without the set identity."""
    body, parts, at = member[:-IDENTITY_BYTES], [], 0
    while at + 4 <= len(body):
        (length,) = struct.unpack_from("<I", body, at)
        parts.append(body[at + 4:at + 4 + length])
        at += 4 + length
    return parts


def finance_month(transactions):
    """One closed month of the books, its length first."""
    body = struct.pack("<iii", 1000000, 950000, 20000) + bytes(4 * FINANCE_GROUPS)
    for category in range(2 * FINANCE_CATEGORIES):
        body += struct.pack("<ii", 100 * (category % 7), 50 * (category % 5))
    body += struct.pack("<I", len(transactions))
    for income, expense, category in transactions:
        body += struct.pack("<iiII", income, expense, category, 0)
    return struct.pack("<I", len(body)) + body


def crop_bitmap(data, width, height):
    """The top-left corner of an uncompressed bottom-up bitmap of 24 bits."""
    old_width, old_height = struct.unpack_from("<ii", data, 18)
    old_stride, stride = (old_width * 3 + 3) // 4 * 4, (width * 3 + 3) // 4 * 4
    offset = struct.unpack_from("<I", data, 10)[0]
    rows = b"".join(data[offset + row * old_stride:offset + row * old_stride + stride]
                    for row in range(old_height - height, old_height))
    header = bytearray(data[:offset])
    struct.pack_into("<I", header, 2, offset + len(rows))
    struct.pack_into("<ii", header, 18, width, height)
    struct.pack_into("<I", header, 34, len(rows))
    return bytes(header) + rows


def smallest_bitmap(members, predicate=lambda data: True):
    bitmaps = [data for name, data in members.items() if name.lower().endswith(".bmp") and predicate(data)]
    return min(bitmaps, key=len)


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
    seed("fuzz_world_file", "first-country", (game / "Data/Data.bin").read_bytes()[:FIRST_COUNTRY_BYTES])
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
    seed("fuzz_saved_set", "set-resummed", bytes([checked_set(world, humans)[0] | RESUM_MARK]) +
         checked_set(world, humans)[1:])

    scripts = game / "Scripts/English"
    seed("fuzz_form_script", "scout-mail", (scripts / "PendingMailScout.fmc").read_bytes())
    seed("fuzz_form_script", "trainer-report", (scripts / "ReportTrainer.fmc").read_bytes())
    seed("fuzz_form_script", "news-head", (scripts / "PendingNews.fmc").read_bytes()[:HEAD_BYTES])

    tables = game / "Data/Tables"
    for index, name in enumerate(ROOT_TABLES):
        seed("fuzz_tables", name.replace("&", "and").lower(), bytes([index, 0]) + (tables / name).read_bytes())
    seed("fuzz_tables", "hoardings", bytes([HOARDINGS, 0]) + (tables / "Hoard.TXT").read_bytes())
    for index, name in enumerate(SPONSOR_TABLES):
        seed("fuzz_tables", name.lower(), bytes([SPONSORS, index]) + (tables / name).read_bytes())
    seed("fuzz_tables", "first-names", bytes([NAMES, 1]) + (game / "Data/Names/7FN.dat").read_bytes())
    seed("fuzz_tables", "last-names-pool", bytes([NAMES, 0]) + (game / "Data/Names/7LN.dat").read_bytes())
    seed("fuzz_tables", "commentary-head",
         bytes([COMMENTARY, 0]) + (tables / "English/commentary.frm").read_bytes()[:HEAD_BYTES])
    seed("fuzz_tables", "crowd", bytes([CROWD, 0]) + (tables / "CrowdSounds.frm").read_bytes())

    tactics = game / "Data/Tactics"
    seed("fuzz_tactics", "formation", bytes([FORMATION]) + (tactics / "4-4-2.pdt").read_bytes())
    seed("fuzz_tactics", "free-kicks", bytes([FREE_KICKS]) + (tactics / "none.frk").read_bytes())
    seed("fuzz_tactics", "corners", bytes([CORNERS]) + (tactics / "none.crn").read_bytes())
    seed("fuzz_tactics", "training", bytes([TRAINING_PLAN]) + (game / "Data/Training/Normal.ptp").read_bytes())

    main_gfx = bfs_members((game / "GFX/Main.BFS").read_bytes())
    seed("fuzz_pictures", "bitmap", bytes([BITMAP, 1]) + smallest_bitmap(main_gfx))
    texture = smallest_bitmap(bfs_members((game / "GFX/GroundTextures.BFS").read_bytes()))
    seed("fuzz_pictures", "texture", bytes([TEXTURE, 0]) + texture)
    # The same pixels marked run-length coded (compression 1), which no reader takes.
    seed("fuzz_pictures", "texture-rle8", bytes([TEXTURE, 0]) + texture[:30] + struct.pack("<I", 1) + texture[34:])
    colours = COLOUR_RECORD.pack(*([0, 40] + [0] * 13), *([20, 30] + [0] * 13),
                                 *([10, -5, 3, -20, 0, 8] + [0] * 39), 2)
    seed("fuzz_pictures", "texture-recoloured", bytes([TEXTURE, 1]) + colours + texture)
    anim = bfs_members((game / "GFX/Anim.BFS").read_bytes())
    # Its first two frames, of 104 x 56: a whole bitmap is half a megabyte.
    frames = crop_bitmap(smallest_bitmap(anim), 2 * ANIMATION_FRAME[0], ANIMATION_FRAME[1])
    seed("fuzz_pictures", "title-animation", bytes([TITLE_ANIMATION, 2]) + frames)
    seed("fuzz_pictures", "font-text", bytes([FONT_TEXT, 14]) + "Welcome back: 2-1, £12,500 for Zoë".encode("cp1252"))

    played = pathlib.Path(sys.argv[2]).with_suffix("") if len(sys.argv) > 2 else game / PLAYED_SET

    def played_member(extension):
        return (played.parent / (played.name + extension)).read_bytes()

    def working(name, reader, data, count=0):
        seed("fuzz_working_files", name, bytes([WORKING[reader], count]) + data)

    matches = [part for part in member_parts(played_member(".mhs")) if part]
    working("matches-head", "matches", matches[0][:FIRST_COUNTRY_BYTES])
    history = played_member(".phs")[:16 * HISTORY_SLOT_BYTES]
    working("history", "history", history, HISTORY_SLOTS_BYTE)
    schedules = [part for part in member_parts(played_member(".shs")) if part]
    if schedules:
        working("cup-schedules", "cup-schedules", schedules[-1][:HEAD_BYTES])
    # The clubs', the divisions' and the domestic cups' schedules lie in that
    # order before the European cup's: one from the start, middle and end.
    for place, part in zip(("first", "middle", "last"), sorted({0, len(schedules) // 2, len(schedules) - 2})):
        working(f"division-schedules-{place}", "division-schedules", schedules[part][:HEAD_BYTES])
        working(f"country-cups-{place}", "country-cups", schedules[part][:HEAD_BYTES])
    month = finance_month([(2500, 0, 12), (0, 700, 40)])
    working("finance", "finance", month + finance_month([]))
    working("books", "books", month)
    for kind in ("retired-players", "retired-managers", "retired-staff"):
        working(kind, kind, played_member("." + {"retired-players": "rtp", "retired-managers": "rtm",
                                                  "retired-staff": "rts"}[kind])[:-IDENTITY_BYTES])
    working("european-cup", "european-cup", bytes(64), 1)


if __name__ == "__main__":
    main()
