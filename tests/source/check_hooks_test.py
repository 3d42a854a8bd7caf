#!/usr/bin/env python3
"""scripts/check-hooks over small trees: a new unset hook fails, a hook marked
optional passes, a setter counts only for the struct its file names."""
import pathlib
import subprocess
import sys
import tempfile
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
    def tree(self, close_comment="", close_set=""):
        root = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        (root / "src" / "door").mkdir(parents=True)
        (root / "src" / "client").mkdir(parents=True)
        (root / "src" / "door" / "Door.h").write_text(HEADER.replace("{close_comment}", close_comment))
        (root / "src" / "client" / "Wiring.cpp").write_text(ASSEMBLY.replace("{close_set}", close_set))
        return root

    def run_check(self, root):
        r = subprocess.run([sys.executable, str(SCRIPT), "--root", str(root)], capture_output=True, text=True,
                           timeout=60)
        return r.returncode, r.stdout + r.stderr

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

    def test_a_setter_counts_only_for_the_struct_its_file_names(self):
        # Door.h's DoorServices.close beside another struct's close; the setter
        # file names DoorServices only through what each case declares.
        window = "struct WindowServices {\n    std::function<bool(int)> close;\n};\n"
        cases = [
            ("another struct's hook of that name", "", "void Wire(WindowServices& w) { w.close = {}; }", False),
            ("a using alias", "using FrontDoor = DoorServices;\n",
             "void Wire(FrontDoor& f, WindowServices& w) { f.close = {}; w.close = {}; }", True),
            ("a class's alias", "class Porch {\npublic:\n    using Services = DoorServices;\n};\n",
             "void Wire(Porch::Services& p, WindowServices& w) { p.close = {}; w.close = {}; }", True),
            ("a member of its type", "struct House {\n    DoorServices front;\n    WindowServices back;\n};\n",
             "void Wire(House& h) { h.front.close = {}; h.back.close = {}; }", True),
            ("a member of the other type", "struct House {\n    DoorServices front;\n    WindowServices back;\n};\n",
             "void Wire(House& h) { h.back.close = {}; }", False),
        ]
        for what, declared, setter, counts in cases:
            with self.subTest(what):
                root = self.tree()
                (root / "src" / "door" / "Window.h").write_text(window + declared)
                (root / "src" / "client" / "Window.cpp").write_text(setter + "\n")
                code, out = self.run_check(root)
                self.assertNotIn("WindowServices.close", out)
                self.assertEqual(code, 0 if counts else 1, out)
                self.assertEqual("DoorServices.close is never set" in out, not counts, out)


if __name__ == "__main__":
    unittest.main()
