#!/usr/bin/env python3
"""scripts/check-readme-lines: which quoted texts of a README count as log
lines, how their placeholders match, and its findings and exit status over
small READMEs and logs written here."""
import importlib.machinery
import importlib.util
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "check-readme-lines"
_loader = importlib.machinery.SourceFileLoader("check_readme_lines", str(SCRIPT))
_spec = importlib.util.spec_from_loader("check_readme_lines", _loader)
lines = importlib.util.module_from_spec(_spec)
_loader.exec_module(lines)

# Both of the lines the real README quotes for other runs, so that a README
# written here does not trip over their absence.
OTHER_RUNS = "".join(f"`{text}`\n" for text in lines.NOT_IN_SAMPLE_RUNS)


class WhichTextsAreLogLines(unittest.TestCase):
    def test_tagged_and_untagged_heads_are_log_lines_and_the_rest_is_not(self):
        cases = [
            ("stage: result Clear, S stars", True),
            ("lobby node 1-1-0: Current", True),
            ("1-1-0: cleared, S stars, score N after P pills", True),
            ("versus: the opponent's skill 3001", True),
            ("missing hook: <Component>.<hook>", True),
            ("scene LobbyScene", True),
            ("state CountDown", True),
            ("popup shown PopupStageReady", True),
            ("screen PopupUserAgreement: tap Agree", True),
            ("skill 1001 ARemoveLineWidth after pill 5: 1 cell broken", True),
            ("analytics MONEY {...}", True),
            # Names, options, commands, paths and parts of lines.
            ("--stage ID", False),
            ("tavor --settings FILE", False),
            ("resources/host/login.taps", False),
            ("node 1-2-0 lit", False),
            ("PopupMsgBox", False),
            ("Language", False),
            ("Six words before: the colon", False),
            ("scripts/run: passed: WHAT", False),
        ]
        for text, is_line in cases:
            with self.subTest(text):
                self.assertEqual(bool(lines.LOG_HEAD.match(text)), is_line)

    def test_quotes_are_code_spans_and_double_quotes_across_one_break_but_not_indented_blocks(self):
        readme = ("The log shows `scene\nLobbyScene` and \"promotion initialized,\nkey 0\".\n"
                  "\n    scripts/run `stage: typed, not quoted`\n\nA `name` and \"a word\".\n")
        self.assertEqual(lines.quoted_texts(readme), [
            (1, "scene LobbyScene", "code"),
            (2, "promotion initialized, key 0", "quote"),
            (7, "a word", "quote"),
            (7, "name", "code"),
        ])
        self.assertEqual(lines.log_lines(readme), [(1, "scene LobbyScene"), (2, "promotion initialized, key 0")])


class PlaceholdersMatch(unittest.TestCase):
    def test_placeholders_stand_for_one_value_and_dots_for_any_text(self):
        cases = [
            ("pill N: column C row R rotation D", "[DSC][1]pill 3: column 5 row 0 rotation 270", True),
            ("pill N: column C row R rotation D", "pill 3: column 5 row 0", False),
            ("stage: result Clear, S stars", "stage: result Clear, 3 stars", True),
            ("stage: result Clear, S stars", "stage: result Failed, 0 stars", False),
            # A placeholder is a whole word: the N of "New" is text.
            ("screen PopupRestoreUserData: tap NewUser", "screen PopupRestoreUserData: tap NewUser", True),
            ("screen PopupRestoreUserData: tap NewUser", "screen PopupRestoreUserData: tap 7ewUser", False),
            ("data download: 15 bundles, size \"... MB\", free ... MB",
             "data download: 15 bundles, size \"Additional data: 0.1 MB\", free 20329 MB", True),
            ("data download: 15 bundles, size \"... MB\"", "data download: 13 bundles, size \"0.1 MB\"", False),
            ("content: from URL, version 1", "content: from http://127.0.0.1:39125, version 1", True),
            # Regular-expression characters are text.
            ("analytics MONEY {...} (U_GACHA)", "analytics MONEY {\"a\":1} (U_GACHA)", True),
            ("analytics MONEY {...} (U_GACHA)", "analytics MONEY {\"a\":1} U_GACHA", False),
        ]
        for quoted, line, matches in cases:
            with self.subTest(quoted=quoted, line=line):
                self.assertEqual(bool(lines.pattern(quoted).search(line)), matches)


class Findings(unittest.TestCase):
    def test_a_missing_line_is_named_with_its_line_number(self):
        readme = OTHER_RUNS + "Shows `scene LobbyScene`,\nthen `stage: result Clear, S stars`.\n"
        findings, count = lines.check(readme, ["[DSC]scene LobbyScene"])
        self.assertEqual(count, len(lines.NOT_IN_SAMPLE_RUNS) + 2)
        self.assertEqual(findings, [f"README.md:{len(lines.NOT_IN_SAMPLE_RUNS) + 2}: `stage: result Clear, S stars`"
                                    " is in no line of the logs"])
        self.assertEqual(lines.check(readme, ["scene LobbyScene", "stage: result Clear, 2 stars"])[0], [])

    def test_the_lines_of_other_runs_must_stay_quoted_and_absent(self):
        text = next(iter(lines.NOT_IN_SAMPLE_RUNS))
        findings, _ = lines.check(OTHER_RUNS, [text])
        self.assertEqual(len(findings), 1)
        self.assertIn("is in the logs now: take it off NOT_IN_SAMPLE_RUNS", findings[0])
        findings, _ = lines.check(OTHER_RUNS.replace(f"`{text}`", "gone"), [])
        self.assertEqual(findings, [f"README.md: `{text}` is no longer quoted: take it off NOT_IN_SAMPLE_RUNS"])


class Command(unittest.TestCase):
    def run_check(self, *args):
        return subprocess.run([sys.executable, str(SCRIPT), *args], capture_output=True, text=True, timeout=60)

    def test_exit_status_says_whether_every_line_is_in_the_logs_of_the_files_and_folders_given(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            readme = root / "README.md"
            readme.write_text(OTHER_RUNS + "Shows `scene LobbyScene` and `state Play`.\n")
            (root / "run" / "data").mkdir(parents=True)
            (root / "run" / "data" / "tavor.log").write_text("[DSC][1]scene LobbyScene\n")
            (root / "output.txt").write_bytes(b"state Play\n\xff\n")
            cases = [
                ([str(root / "run")], 1, "README.md:3: `state Play` is in no line of the logs"),
                ([str(root / "run"), str(root / "output.txt")], 0, f"all {len(lines.NOT_IN_SAMPLE_RUNS) + 2} quoted log lines are in the logs"),
                ([], 2, "name the logs to check against"),
                ([str(root / "missing")], 2, "no such file or folder"),
            ]
            for logs, status, says in cases:
                with self.subTest(logs=logs):
                    run = self.run_check("--readme", str(readme), *logs)
                    self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                    self.assertIn(says, run.stdout + run.stderr)

    def test_the_real_readme_quotes_log_lines(self):
        run = self.run_check("--list")
        self.assertEqual(run.returncode, 0, run.stderr)
        quoted = run.stdout.splitlines()
        self.assertGreater(len(quoted), 50)
        self.assertTrue(any(line.endswith(": scene LobbyScene") for line in quoted), quoted)


if __name__ == "__main__":
    unittest.main()
