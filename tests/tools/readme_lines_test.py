#!/usr/bin/env python3
"""scripts/check-readme-lines: which quoted texts of the README and docs
count as log lines, how their placeholders match, which shown commands the
table says are run and by what, and its findings and exit status over small
checkouts, docs and logs written here."""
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

# The lines the real docs quote for other runs, so that a doc written here
# does not trip over their absence.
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
    def test_a_missing_line_is_named_with_its_file_and_line_number(self):
        docs = [("README.md", OTHER_RUNS + "Shows `scene LobbyScene`.\n"),
                ("docs/run.md", "Then\n`stage: result Clear, S stars`.\n")]
        findings, count = lines.check(docs, ["[DSC]scene LobbyScene"])
        self.assertEqual(count, len(lines.NOT_IN_SAMPLE_RUNS) + 2)
        self.assertEqual(findings, ["docs/run.md:2: `stage: result Clear, S stars` is in no line of the logs"])
        self.assertEqual(lines.check(docs, ["scene LobbyScene", "stage: result Clear, 2 stars"])[0], [])

    def test_each_line_of_a_log_block_is_a_log_line_whatever_its_head(self):
        doc = "```log\nscene LobbyScene\n\nSome Output N\n```\n```text\nnot checked\n```\n"
        self.assertEqual(lines.log_lines(doc), [(2, "scene LobbyScene"), (4, "Some Output N")])
        findings, _ = lines.check([("README.md", OTHER_RUNS + doc)], ["scene LobbyScene"])
        self.assertEqual(findings, [f"README.md:{len(lines.NOT_IN_SAMPLE_RUNS) + 4}: `Some Output N` is in no line"
                                    " of the logs"])

    def test_the_lines_of_other_runs_must_stay_quoted_in_some_doc_and_absent(self):
        text = next(iter(lines.NOT_IN_SAMPLE_RUNS))
        findings, _ = lines.check([("README.md", OTHER_RUNS)], [text])
        self.assertEqual(len(findings), 1)
        self.assertIn("is in the logs now: take it off NOT_IN_SAMPLE_RUNS", findings[0])
        # Quoted in another doc than the README is quoted.
        split = [("README.md", OTHER_RUNS.replace(f"`{text}`", "gone")), ("docs/limits.md", f"`{text}`\n")]
        self.assertEqual(lines.check(split, [])[0], [])
        findings, _ = lines.check(split[:1], [])
        self.assertEqual(findings, [f"`{text}` is quoted in no doc: take it off NOT_IN_SAMPLE_RUNS"])


def checkout(root, ci="stage bash scripts/test\n", tests="add_test(NAME tools.thing COMMAND x)\n"):
    """A small checkout: a run-all MODES table, a test, .ci/run."""
    (root / "scripts").mkdir(parents=True, exist_ok=True)
    (root / "scripts" / "run-all").write_text('MODES=(\n  "main|"\n  "versus|--versus"\n'
                                              '  "content|--content CONTENT_URL --bundles a,b"\n)\n')
    (root / "tests" / "tools").mkdir(parents=True, exist_ok=True)
    (root / "tests" / "tools" / "CMakeLists.txt").write_text(tests)
    (root / "tests" / "tools" / "ThingTest.cpp").write_text("TEST_F(ThingTest, Works) {}\n")
    (root / ".ci").mkdir(exist_ok=True)
    (root / ".ci" / "run").write_text("#!/usr/bin/env bash\n" + ci)


class ShownCommands(unittest.TestCase):
    TABLE = {
        "scripts/run": "mode main",
        "scripts/run --versus": "mode versus",
        "scripts/run --content http://127.0.0.1:8000 --bundles a,b": "mode content",
        "tool --help": "test tools.thing",
        "tool check x": "test ThingTest.Works",
        "bash scripts/test": "ci",
    }
    DOC = ("Run:\n\n    scripts/run\n    scripts/run --versus\n\n```sh\nscripts/run --content http://127.0.0.1:8000 \\\n"
           "    --bundles a,b\n```\n\n    tool --help\n    tool check x\n\n```bash\nbash scripts/test\n```\n")

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.folder.name)
        checkout(self.root)

    def tearDown(self):
        self.folder.cleanup()

    def findings(self, docs, table=None, **changes):
        if changes:
            checkout(self.root, **changes)
        return lines.check_commands(docs, str(self.root), dict(self.TABLE) if table is None else table)

    def test_commands_are_the_lines_of_indented_and_shell_blocks_with_continuations_joined(self):
        self.assertEqual([command for _, command in lines.shown_commands(self.DOC)], list(self.TABLE))
        # Prose, code spans and blocks of another language are not commands.
        self.assertEqual(lines.shown_commands("Run `scripts/run`.\n```json\n{}\n```\n```log\nscene X\n```\n"), [])

    def test_every_shown_command_is_run_by_what_the_table_names(self):
        self.assertEqual(self.findings([("README.md", self.DOC)]), ([], len(self.TABLE)))

    def test_the_table_and_what_it_names_must_match_the_docs_and_the_checkout(self):
        doc = [("docs/x.md", self.DOC)]
        cases = [
            ("a shown command not in the table",
             dict(table={k: v for k, v in self.TABLE.items() if k != "tool --help"}),
             "docs/x.md:11: `tool --help` is shown but not in COMMANDS: say what runs it"),
            ("a table entry shown in no doc", dict(table=dict(self.TABLE, **{"tool gone": "ci"})),
             "`tool gone` is shown in no doc: take it off COMMANDS"),
            ("a mode whose options differ", dict(table=dict(self.TABLE, **{"scripts/run --versus": "mode main"})),
             "docs/x.md:4: `scripts/run --versus`: run-all mode main runs `scripts/run `"),
            ("a mode run-all does not have", dict(table=dict(self.TABLE, **{"scripts/run": "mode gone"})),
             "docs/x.md:3: `scripts/run`: scripts/run-all has no mode gone"),
            ("a mode for a command that is not scripts/run", dict(table=dict(self.TABLE, **{"tool --help": "mode main"})),
             "docs/x.md:11: `tool --help`: not a scripts/run command, so no run-all mode runs it"),
            ("a test that does not exist", dict(tests="add_test(NAME tools.other COMMAND x)\n"),
             "docs/x.md:11: `tool --help`: no test tools.thing in tests/"),
            ("a command CI no longer runs", dict(ci="stage bash scripts/test asan\n"),
             "docs/x.md:15: `bash scripts/test`: .ci/run does not run it"),
        ]
        for what, change, says in cases:
            with self.subTest(what):
                findings, _ = self.findings(doc, **change)
                self.assertEqual(findings, [says])
                checkout(self.root)

    def test_a_changed_mode_in_run_all_fails_the_command_that_showed_it(self):
        (self.root / "scripts" / "run-all").write_text('MODES=(\n  "main|"\n  "versus|--versus --versus-drop 5"\n'
                                                       '  "content|--content CONTENT_URL --bundles a,b"\n)\n')
        findings, _ = self.findings([("README.md", self.DOC)])
        self.assertEqual(findings, ["README.md:4: `scripts/run --versus`: run-all mode versus runs "
                                    "`scripts/run --versus --versus-drop 5`"])


class Command(unittest.TestCase):
    def run_check(self, *args):
        return subprocess.run([sys.executable, str(SCRIPT), *args], capture_output=True, text=True, timeout=60)

    def test_exit_status_says_whether_every_line_is_in_the_logs_and_every_command_is_run(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            checkout(root)
            (root / "README.md").write_text(OTHER_RUNS + "Shows `scene LobbyScene`.\n\n    bash scripts/test\n")
            (root / "docs").mkdir()
            (root / "docs" / "run.md").write_text("Then `state Play`.\n")
            (root / "run" / "data").mkdir(parents=True)
            (root / "run" / "data" / "tavor.log").write_text("[DSC][1]scene LobbyScene\n")
            (root / "output.txt").write_bytes(b"state Play\n\xff\n")
            quoted = len(lines.NOT_IN_SAMPLE_RUNS) + 2
            # Some docs: the real table's other entries need not be shown.
            docs = ["--doc", str(root / "README.md"), "--doc", str(root / "docs" / "run.md")]
            cases = [
                ([str(root / "run")], 1, "docs/run.md:1: `state Play` is in no line of the logs"),
                ([str(root / "run"), str(root / "output.txt")], 0,
                 f"all {quoted} quoted log lines are in the logs; all 1 shown commands are run"),
                (["--commands"], 0, "check-readme-lines: all 1 shown commands are run"),
                ([], 2, "name the logs to check against"),
                ([str(root / "missing")], 2, "no such file or folder"),
            ]
            for logs, status, says in cases:
                with self.subTest(logs=logs):
                    run = self.run_check("--root", str(root), *docs, *logs)
                    self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                    self.assertIn(says, run.stdout + run.stderr)
            # The real table has no entry for this checkout's docs' command.
            (root / "README.md").write_text(OTHER_RUNS + "\n    tool --new\n")
            run = self.run_check("--root", str(root), *docs, "--commands")
            self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
            self.assertEqual(run.stdout.splitlines()[0], "README.md:4: `tool --new` is shown but not in COMMANDS: say what runs it")
            # All the docs: every entry of the real table must be shown.
            run = self.run_check("--root", str(root), "--commands")
            self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
            self.assertIn("`scripts/run --versus` is shown in no doc: take it off COMMANDS", run.stdout)

    def test_the_real_docs_quote_log_lines_and_every_command_they_show_is_run(self):
        run = self.run_check("--list")
        self.assertEqual(run.returncode, 0, run.stderr)
        quoted = run.stdout.splitlines()
        self.assertGreater(len(quoted), 50)
        self.assertTrue(any(line.startswith("README.md:") and line.endswith(": scene LobbyScene") for line in quoted),
                        quoted)
        self.assertTrue(any(line.startswith("docs/run.md:") for line in quoted), quoted)
        run = self.run_check("--commands")
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)


if __name__ == "__main__":
    unittest.main()
