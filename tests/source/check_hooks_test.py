#!/usr/bin/env python3
"""scripts/check-hooks over small trees: a new unset hook fails, a hook marked
optional or listed as a known gap passes, a listed gap whose hook is set now
(or that is new since the list was first committed) fails."""
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-hooks"

HEADER = """\
#pragma once
#include <functional>
namespace tavor {
struct DoorServices {
    std::function<void()> open;
    {close_comment}
    std::function<bool(int)> close;
    void DeclareRequired() const { std::function<void()> local = [] {}; }
};
class Lobby {
public:
    struct Services {
        std::function<void()> backKey = [] {};
    };
};
}  // namespace tavor
"""

ASSEMBLY = """\
// A comment that says s.close = nothing does not set it.
void Wire(DoorServices& s, Lobby::Services& l) {
    s.open = [] {};
    l.backKey = [] {};
    {close_set}
}
"""


class HookCheck(unittest.TestCase):
    def tree(self, close_comment="", close_set="", gaps=None):
        root = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        (root / "src" / "door").mkdir(parents=True)
        (root / "src" / "client").mkdir(parents=True)
        (root / "src" / "door" / "Door.h").write_text(HEADER.replace("{close_comment}", close_comment))
        (root / "src" / "client" / "Wiring.cpp").write_text(ASSEMBLY.replace("{close_set}", close_set))
        if gaps is not None:
            (root / "src" / "client" / "HookGaps.inc").write_text("// hook, required-hook name, feature\n" +
                                                                   "".join(g + "\n" for g in gaps))
        return root

    def run_check(self, root):
        r = subprocess.run([sys.executable, str(SCRIPT), "--root", str(root)], capture_output=True, text=True,
                           timeout=60)
        return r.returncode, r.stdout + r.stderr

    def git(self, root, *args):
        subprocess.run(["git", "-C", str(root), *args], check=True, capture_output=True,
                       env={"GIT_AUTHOR_NAME": "t", "GIT_AUTHOR_EMAIL": "t@t", "GIT_COMMITTER_NAME": "t",
                            "GIT_COMMITTER_EMAIL": "t@t", "PATH": "/usr/bin:/bin"})

    def test_a_new_unset_hook_fails_and_is_named_with_its_place(self):
        code, out = self.run_check(self.tree())
        self.assertEqual(code, 1, out)
        self.assertIn("src/door/Door.h:7: DoorServices.close is never set by the client", out)
        self.assertNotIn("DoorServices.open", out)
        self.assertNotIn("Lobby.Services.backKey", out)
        self.assertNotIn(".local", out)
        self.assertIn("3 hooks", out)

    def test_a_hook_marked_optional_passes(self):
        code, out = self.run_check(self.tree(close_comment="// optional: closing is the popup's own default"))
        self.assertEqual(code, 0, out)
        self.assertIn("1 marked optional, 0 unset", out)

    def test_a_known_gap_passes_and_the_set_one_must_leave_the_list(self):
        gap = '{"DoorServices.close", "", "the door screen"},'
        code, out = self.run_check(self.tree(gaps=[gap]))
        self.assertEqual(code, 0, out)
        code, out = self.run_check(self.tree(gaps=[gap], close_set="s.close = [](int) { return true; };"))
        self.assertEqual(code, 1, out)
        self.assertIn("DoorServices.close is set now (src/client/Wiring.cpp): remove it from the list", out)
        code, out = self.run_check(self.tree(gaps=[gap], close_comment="// optional: the default is right"))
        self.assertEqual(code, 1, out)
        self.assertIn("marked optional now", out)

    def test_gaps_that_name_no_hook_or_no_feature_fail(self):
        code, out = self.run_check(self.tree(gaps=['{"DoorServices.close", "", "the door screen"},',
                                                   '{"DoorServices.gone", "", "nothing"},',
                                                   '{"Lobby.Services.backKey", "", " "},']))
        self.assertEqual(code, 1, out)
        self.assertIn("DoorServices.gone: no such hook", out)
        self.assertIn("Lobby.Services.backKey is set now", out)
        self.assertIn("Lobby.Services.backKey: say which feature will set it", out)
        code, out = self.run_check(self.tree(gaps=["DoorServices.close the door screen"]))
        self.assertEqual(code, 2, out)
        self.assertIn("HookGaps.inc:2: not a gap entry", out)

    def test_the_list_only_shrinks_once_committed(self):
        root = self.tree(gaps=['{"DoorServices.close", "", "the door screen"},'])
        self.git(root, "init", "-q")
        self.git(root, "add", ".")
        self.git(root, "commit", "-qm", "first")
        (root / "src" / "door" / "More.h").write_text(
            "struct MoreHooks {\n    std::function<void()> later;\n};\n")
        gaps = root / "src" / "client" / "HookGaps.inc"
        gaps.write_text(gaps.read_text() + '{"MoreHooks.later", "", "a later screen"},\n')
        code, out = self.run_check(root)
        self.assertEqual(code, 1, out)
        self.assertIn("MoreHooks.later is a new gap, and the list only shrinks", out)
        self.assertNotIn("DoorServices.close is a new gap", out)


if __name__ == "__main__":
    unittest.main()
