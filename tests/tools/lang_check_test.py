#!/usr/bin/env python3
"""scripts/lang-check.py run on a copy of English made into a second language:
the faithful copy passes, and each kind of damage a translation can do fails
with its file named."""

import os
import shutil
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "lang-check.py")


def make_copy(data, root):
    for kit in ("text", "scripts", "sounds", "help"):
        shutil.copytree(os.path.join(data, kit, "English"), os.path.join(root, kit, "English"))
        if kit != "help":
            shutil.copytree(os.path.join(data, kit, "English"), os.path.join(root, kit, "Test"))
    for name in ("Speech.snd", "Commentary.snd"):
        path = os.path.join(root, "sounds", "Test", name)
        text = open(path, encoding="utf-8").read().replace("voice en-gb", "voice fr-fr")
        open(path, "w", encoding="utf-8").write(text)


def edit(root, relative, old, new):
    path = os.path.join(root, relative)
    with open(path, "rb") as f:
        text = f.read().decode("utf-8")
    assert old in text, (relative, old)
    with open(path, "wb") as f:
        f.write(text.replace(old, new, 1).encode("utf-8"))


def run(root):
    result = subprocess.run([sys.executable, CHECK, "--data", root, "Test"], capture_output=True, text=True)
    return result.returncode, result.stdout


# (what the translation did wrong, file, old text, new text, what the report names)
DAMAGE = [
    ("a table text left out", "text/Test/TableTextScript.txt", "0.1 | ", "# 0.1 | ", "id 0.1"),
    ("a placeholder lost", "text/Test/TableTextScript.txt", "95.41 | The game was not saved: %s",
     "95.41 | Partie non sauvee", "placeholders"),
    ("placeholders swapped", "text/Test/TableTextScript.txt", "14.2 | %d h %d min", "14.2 | %d min %s h",
     "placeholders"),
    ("a control id changed", "text/Test/ControlScript.txt", "884 | OK", "885 | OK", "id 884"),
    ("a description moved", "text/Test/TextDescriptionScript.txt", "26 | 12 | 41 | Name", "26 | 13 | 41 | Nom",
     "id 26 | 12 | 41"),
    ("a token translated", "scripts/Test/PendingMailBank.txt", "grant {club} the overdraft",
     "grant {klub} the overdraft", "tokens"),
    ("a keyword translated", "scripts/Test/PendingMailBank.txt", "entry 215", "eintrag 215", "keyword line"),
    ("a commentary sample renamed", "text/Test/commentary.frm", "FIRST: Welcome1", "FIRST: Bienvenue1",
     "FIRST/SECOND/TEXT"),
    ("a spoken sample missing", "sounds/Test/Commentary.snd", "comment1\\Goal2.wav", "comment1\\Goal3.wav",
     "sample files"),
    ("a character the game cannot draw", "text/Test/TableTextScript.txt", "0.0 | Welcome", "0.0 | \u2603 Welcome",
     "outside Windows-1252"),
]


def main():
    data = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        faithful = os.path.join(scratch, "faithful")
        make_copy(data, faithful)
        code, out = run(faithful)
        if code != 0 or "Test: ok" not in out:
            failures.append("a faithful copy was refused:\n" + out)
        for n, (what, relative, old, new, named) in enumerate(DAMAGE):
            root = os.path.join(scratch, str(n))
            make_copy(data, root)
            edit(root, relative, old, new)
            code, out = run(root)
            if code == 0 or named not in out or relative.split("/")[-1] not in out:
                failures.append(f"{what}: not reported (exit {code}, expected '{named}'):\n{out}")
        # A whole kit folder missing, and help partly written.
        root = os.path.join(scratch, "missing")
        make_copy(data, root)
        shutil.rmtree(os.path.join(root, "scripts", "Test"))
        os.makedirs(os.path.join(root, "help", "Test"))
        shutil.copy(os.path.join(root, "help", "English", "032.TXT"), os.path.join(root, "help", "Test"))
        code, out = run(root)
        if code == 0 or "scripts/Test: is missing" not in out or "help 1/" not in out:
            failures.append("a missing scripts folder or the help coverage was not reported:\n" + out)
    for failure in failures:
        print(failure)
    print(f"{len(DAMAGE) + 2 - len(failures)} of {len(DAMAGE) + 2} cases behave")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
