#!/usr/bin/env python3
"""The scan of scripts/text-lookups over small sources: which lookups it
fixes, and that a lookup it cannot fix is reported with its place."""
import importlib.machinery
import importlib.util
import pathlib
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "text-lookups"
_loader = importlib.machinery.SourceFileLoader("text_lookups", str(SCRIPT))
_spec = importlib.util.spec_from_loader("text_lookups", _loader)
tl = importlib.util.module_from_spec(_spec)
_loader.exec_module(tl)

FILES = {"None": -1, "Base_Common": 1, "Base_Error": 2, "Popup_Login": 18, "Scene_Lobby": 37, "MAX": 49}


def scan(sources):
    return tl.Scan(sources, FILES, report_stale=False).run()


def texts(entries):
    return sorted((e[1], e[2]) for e in entries if e[0] == "text")


class ResolvedForms(unittest.TestCase):
    CASES = [
        ("literal label, enum file",
         'void F() { Localization::Inst().GetText(MS_FILE_TYPE::Base_Error, "ErrorCode_CodeFormat"); }',
         [("Base_Error", "ErrorCode_CodeFormat")]),
        ("named constants: an int file id and a string label",
         'constexpr int kFile = 18;\nconstexpr const char* kLabel = "MSG_Maintenance";\n'
         "void F(ITextLookup* t) { t->GetText(kFile, kLabel); }",
         [("Popup_Login", "MSG_Maintenance")]),
        ("both arms of ?:",
         'void F(bool b) { Localization::Inst().GetText(MS_FILE_TYPE::Popup_Login, b ? "A" : "B"); }',
         [("Popup_Login", "A"), ("Popup_Login", "B")]),
        ("every label of a constant list; the empty one is no lookup",
         'constexpr const char* kLabels[] = {"", "Loading", "TapToStart"};\n'
         "void F(int i, Style* s) { s->SetText(MS_FILE_TYPE::Base_Common, kLabels[i]); }",
         [("Base_Common", "Loading"), ("Base_Common", "TapToStart")]),
        ("a local variable with several constant assignments",
         'std::string F(std::string_view c) { std::string_view key = "X"; if (c == "J") key = "Y";\n'
         "  return Localization::Inst().GetText(MS_FILE_TYPE::Base_Common, key).Text(); }",
         [("Base_Common", "X"), ("Base_Common", "Y")]),
        ("a function that returns literals (and nullptr)",
         'const char* LabelOf(int t) { switch (t) { case 0: return "Sale"; default: return nullptr; } }\n'
         'void F(int t, ITextService* s) { const char* label = LabelOf(t); s->GetRichText("Base_Common", label, 20); }',
         [("Base_Common", "Sale")]),
        ("message-box fields: file fields pair with labels in the function",
         "void F() { PopupMsgBox::Args args; args.TitleFile = MS_FILE_TYPE::Base_Common; args.Title = \"Notice\";\n"
         '  args.MessageFile = MS_FILE_TYPE::Scene_Lobby; args.Message = "ApplicationQuit"; }',
         [("Base_Common", "Notice"), ("Scene_Lobby", "ApplicationQuit")]),
        ("a box without a file field shows its text as it stands; a session box uses the common file",
         'void F() { PopupMsgBox::Args args; args.Message = "Literal text"; SessionMessageBox box;\n'
         '  box.messageLabel = "All_Upgrade"; }',
         [("Base_Common", "All_Upgrade")]),
        ("a file of None is no lookup",
         'void F() { Localization::Inst().GetText(MS_FILE_TYPE::None, "text"); }',
         []),
        ("texts role calls through a member, a pointer and the client's roles",
         'void F(const Services* s) { s->texts.Text(MS_FILE_TYPE::Popup_Login, "A");\n'
         '  _services->texts.RichText(MS_FILE_TYPE::Scene_Lobby, "B", 24); Roles().texts.Text(MS_FILE_TYPE::Base_Common, "C"); }',
         [("Popup_Login", "A"), ("Scene_Lobby", "B"), ("Base_Common", "C")]),
        ("a texts role by another name, a file by its name, a constant label",
         'constexpr const char* kTitle = "Title";\n'
         'void F(Texts& words, bool b) { words.RichText("Base_Error", b ? kTitle : "Body", 20); }',
         [("Base_Error", "Title"), ("Base_Error", "Body")]),
        ("Text and RichText on objects that are no texts role are no lookups",
         'void F(Label* label, Box& box) { label->Text(MS_FILE_TYPE::Base_Common, "A");\n'
         '  box.RichText("Base_Common", "B", 20); }',
         []),
    ]

    def test_forms(self):
        for name, source, expected in self.CASES:
            with self.subTest(name):
                entries = scan({"src/x/Sample.cpp": source})
                self.assertEqual(texts(entries), sorted(expected))
                self.assertEqual([e for e in entries if e[0] == "unresolved"], [])


class Reported(unittest.TestCase):
    def test_a_lookup_with_a_computed_label_is_reported_with_its_place(self):
        source = 'void F(int n) {\n  Localization::Inst().GetText(MS_FILE_TYPE::Base_Error,\n    "Code_" + std::to_string(n));\n}'
        entries = scan({"src/x/Sample.cpp": source})
        self.assertEqual(texts(entries), [])
        bad = [e for e in entries if e[0] == "unresolved"]
        self.assertEqual(len(bad), 1)
        self.assertEqual(bad[0][3], "src/x/Sample.cpp:2")
        self.assertIn("std::to_string(n)", bad[0][4])

    def test_a_texts_role_call_is_listed_and_reported_with_its_place(self):
        source = ('void F(const Services& s, int n) {\n  int k = 0;\n  s.texts.Text(MS_FILE_TYPE::Base_Common, "NoSuchLabel");\n'
                  '  s.texts.RichText(MS_FILE_TYPE::Base_Error, "Code_" + std::to_string(n), 20);\n}')
        entries = scan({"src/x/Sample.cpp": source})
        self.assertEqual([e[:4] for e in entries if e[0] == "text"],
                         [("text", "Base_Common", "NoSuchLabel", "src/x/Sample.cpp:3")])
        bad = [e for e in entries if e[0] == "unresolved"]
        self.assertEqual([(e[1], e[3]) for e in bad], [("Base_Error", "src/x/Sample.cpp:4")])
        self.assertIn("std::to_string(n)", bad[0][4])

    def test_a_new_helper_that_forwards_its_parameter_is_reported(self):
        source = "std::string Mine(std::string_view label) {\n  return Localization::Inst().GetText(MS_FILE_TYPE::Base_Common, label).Text();\n}"
        bad = [e for e in scan({"src/x/Sample.cpp": source}) if e[0] == "unresolved"]
        self.assertEqual([(e[1], e[3]) for e in bad], [("Base_Common", "src/x/Sample.cpp:2")])
        self.assertIn("parameter", bad[0][4])

    def test_a_file_name_that_names_no_message_file_is_reported(self):
        entries = scan({"src/x/Sample.cpp": 'void F(ITextService* s) { s->GetRichText("Base_Comon", "OK", 20); }'})
        self.assertEqual([(e[0], e[1]) for e in entries], [("unresolved", "Base_Comon")])

    def test_a_helper_of_one_file_counts_only_there(self):
        helper = "std::string Plain(std::string_view label);"
        calls = 'void F() { Plain("Unlimitheart_LessThananHour"); }'
        inside = scan({"src/ui/navigation/PropertyInfoBar.cpp": helper + "\n" + calls})
        elsewhere = scan({"src/x/Other.cpp": calls})
        self.assertEqual(texts(inside), [("Scene_Lobby", "Unlimitheart_LessThananHour")])
        self.assertEqual(texts(elsewhere), [])

    def test_a_helper_whose_body_uses_another_file_than_listed_is_reported(self):
        body = ("std::string Plain(std::string_view label) {\n"
                '  return s.plainText("Popup_Login", label);\n}')
        bad = [e for e in scan({"src/ui/navigation/PropertyInfoBar.cpp": body}) if e[0] == "unresolved"]
        self.assertEqual([e[3] for e in bad], ["src/ui/navigation/PropertyInfoBar.cpp:2"])
        self.assertIn("WRAPPERS entry `Plain`", bad[0][4])

    def test_an_explanation_that_matches_nothing_is_stale(self):
        entries = tl.Scan({"src/x/Sample.cpp": "void F() {}"}, FILES).run()
        self.assertEqual({e[0] for e in entries}, {"stale"})
        self.assertEqual(len(entries), len(tl.SITES))


if __name__ == "__main__":
    unittest.main()
