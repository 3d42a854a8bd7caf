#!/usr/bin/env python3
"""The commands the docs show for the tools (those scripts/check-readme-lines
maps to this test) run over the built programs and print what the docs show
after them. TAVOR_BUILD_DIR names the build; its path stands for the
build/default/ the docs write."""
import importlib.machinery
import importlib.util
import os
import pathlib
import subprocess
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
_loader = importlib.machinery.SourceFileLoader("check_readme_lines", str(ROOT / "scripts" / "check-readme-lines"))
_spec = importlib.util.spec_from_loader("check_readme_lines", _loader)
docs = importlib.util.module_from_spec(_spec)
_loader.exec_module(docs)

NAME = "tools.doc_commands"
LIMIT = 120  # wall-clock seconds one command may take


def shown_outputs():
    """Each command mapped to this test -> (where, the output lines shown after it or None)."""
    mine = {command for command, runner in docs.COMMANDS.items() if runner == f"test {NAME}"}
    found = {}
    for name, text in docs.read_docs(docs.default_docs(str(ROOT)), str(ROOT)):
        outputs = {command: lines for _, command, lines in docs.command_outputs(text)}
        for number, command in docs.shown_commands(text):
            if command in mine:
                found.setdefault(command, (f"{name}:{number}", outputs.get(command)))
    return mine, found


@unittest.skipUnless(os.environ.get("TAVOR_BUILD_DIR"), "TAVOR_BUILD_DIR names the build")
class ShownCommands(unittest.TestCase):
    def test_each_shown_command_runs_and_prints_the_lines_shown_after_it(self):
        build = pathlib.Path(os.environ["TAVOR_BUILD_DIR"]).resolve()
        mine, found = shown_outputs()
        self.assertTrue(mine, "COMMANDS maps no command to this test")
        for command in sorted(mine):
            with self.subTest(command):
                self.assertIn(command, found, "in COMMANDS but shown in no doc")
                where, expected = found[command]
                self.assertTrue(expected, f"{where}: show what `{command}` prints in a ```text block after it")
                run = subprocess.run(["bash", "-c", command.replace("build/default/", f"{build}/")], cwd=ROOT,
                                     capture_output=True, text=True, timeout=LIMIT)
                self.assertEqual(run.returncode, 0, f"{where}: {run.stdout}{run.stderr}")
                printed = [" ".join(line.split()) for line in
                           (run.stdout + run.stderr).replace(f"{build}/", "build/default/").split("\n")]
                for line in expected:
                    rule = docs.pattern(line)
                    self.assertTrue(any(rule.search(out) for out in printed),
                                    f"{where}: `{command}` printed no line holding `{line}`:\n{run.stdout}{run.stderr}")


class OutputsShown(unittest.TestCase):
    def test_the_lines_after_a_command_are_its_output_and_other_blocks_are_not(self):
        text = ("Run:\n\n    tool a \\\n      --b\n    tool c\n\n```text\nout  1\n\nout 2\n```\n\n"
                "    tool d\n\n```json\n{}\n```\n\n```sh\ntool e\n```\n")
        self.assertEqual(docs.shown_commands(text), [(3, "tool a --b"), (5, "tool c"), (13, "tool d"), (20, "tool e")])
        self.assertEqual(docs.command_outputs(text), [(5, "tool c", ["out 1", "out 2"])])


if __name__ == "__main__":
    unittest.main()
