#!/usr/bin/env python3
"""scripts/include-graph.py run on small made-up world trees: a call on the
root that reaches a method defined in a later topic's folder fails with the
topic, the method and the file named, whatever the root is called at the
call; calls down the order, comments and the calls it already knows pass."""

import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "include-graph.py")

# The root's forwarders, each defined in the folder of the topic that answers it.
DEFINITIONS = {
    "world/root/CDatabaseHandler.cpp": "int CDatabaseHandler::GetWorldSerial() const\n{\n    return 1;\n}\n",
    "world/people/CDatabaseHandlerPools.cpp": "void CDatabaseHandler::TopUpStaffPool()\n{\n}\n",
    "world/humans/CDatabaseHandlerHumans.cpp":
        "CSaveGame* CDatabaseHandler::GetCurrentSaveGame() const\n{\n    return nullptr;\n}\n",
    "world/countries/CDatabaseHandlerCountries.cpp":
        "CCountryDatabase* CDatabaseHandler::GetCountryFromID(ID_COUNTRY idCountry) const\n{\n    return nullptr;\n}\n",
}


def make_tree(root, caller, body):
    for relative, text in {**DEFINITIONS, caller: body}.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "a", encoding="utf-8") as f:
            f.write(text)


def run(root):
    result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return result.returncode, result.stdout


# (what the tree holds, the calling file, its text, whether it passes, what the report names)
CASES = [
    ("a call down the order", "world/clubs/CClubThing.cpp", "m_pDatabaseHandler->TopUpStaffPool();\n", True, None),
    ("a call of a root method defined in the root", "world/news/CNews.cpp", "Root()->GetWorldSerial();\n", True,
     None),
    ("a call within its own topic", "world/humans/CHumanThing.cpp", "m_Handler.GetCurrentSaveGame();\n", True, None),
    ("a call up the order", "world/people/CPlayerThing.cpp", "m_pDatabaseHandler->GetCurrentSaveGame();\n", False,
     "people: GetCurrentSaveGame (1 in world/people/CPlayerThing.cpp)"),
    ("a call up through Root()", "world/money/CBooks.cpp", "Root()->GetCurrentSaveGame();\n", False,
     "money: GetCurrentSaveGame"),
    ("a call up through a handed root", "world/grounds/CGround.cpp", "void F(CDatabaseHandler& handler)\n"
     "{\n    handler.GetCurrentSaveGame();\n}\n", False, "grounds: GetCurrentSaveGame"),
    ("a call up through a root pointer", "world/news/CStory.cpp", "pRoot->GetCurrentSaveGame();\n", False,
     "news: GetCurrentSaveGame"),
    ("a call up in a comment", "world/people/CPlayerNote.cpp", "// m_pDatabaseHandler->GetCurrentSaveGame();\n",
     True, None),
    ("a known call up", "world/people/CPermit.cpp", "m_pDatabaseHandler->GetCountryFromID(idCountry);\n", True, None),
    ("a known call up once too often", "world/people/CPermit.cpp",
     "m_pDatabaseHandler->GetCountryFromID(idCountry);\nm_pDatabaseHandler->GetCountryFromID(idOther);\n", False,
     "people: GetCountryFromID (2 in world/people/CPermit.cpp)"),
]


def main():
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for n, (what, caller, body, passes, named) in enumerate(CASES):
            root = os.path.join(scratch, str(n))
            make_tree(root, caller, body)
            code, out = run(root)
            if passes and code != 0:
                failures.append(f"{what}: refused:\n{out}")
            if not passes and (code == 0 or named not in out):
                failures.append(f"{what}: not reported (exit {code}, expected '{named}'):\n{out}")
    for failure in failures:
        print(failure)
    print(f"{len(CASES) - len(failures)} of {len(CASES)} cases behave")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
