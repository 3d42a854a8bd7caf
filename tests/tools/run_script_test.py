#!/usr/bin/env python3
"""scripts/run: its verdict is the host's exit status and summary line, a
server that ends on its own or will not stop fails the run without hanging
it, its options are checked before anything is built, --help builds
nothing, and the build takes TAVOR_JOBS. Stand-in programs (TAVOR_BIN_DIR)
play the host and the server; with TAVOR_REAL_BIN_DIR set, one run goes
against the real ones."""
import os
import pathlib
import shutil
import subprocess
import tempfile
import textwrap
import time
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
RUN = ROOT / "scripts" / "run"
RUN_ALL = ROOT / "scripts" / "run-all"
FUZZ = ROOT / "scripts" / "fuzz"
LIMIT = 60  # wall-clock seconds any one run may take
# The real programs play the sample stage on the wall clock: a minute or two.
REAL_LIMIT = 240

# The development server: writes its settings and waits to be stopped;
# FAKE_SERVER=ends exits at once, =stops stops itself (SIGSTOP).
FAKE_SERVER = r"""#!/usr/bin/env bash
echo "$@" >"$FAKE_DIR/server-args"
settings=""
while [[ $# -gt 0 ]]; do
  case "$1" in --settings) settings="$2"; shift 2 ;; *) shift ;; esac
done
echo '{}' >"$settings"
echo "tavor-devserver: management https://127.0.0.1:1, game server localhost:2, settings $settings"
case "${FAKE_SERVER:-}" in
  ends) exit 3 ;;
  dies) sleep 1; exit 3 ;;
  stops) kill -STOP $$ ;;
esac
trap 'echo "tavor-devserver: 1 authentications, 1 logins; mail: friend hearts asked ${FAKE_HEARTS:-1}, opt-out messages 0; friends: requests answered ${FAKE_ANSWERS:-1}, hearts sent ${FAKE_HEARTS_SENT:-1}, battles challenged ${FAKE_CHALLENGES:-1}; events: rewards granted ${FAKE_GRANTED:-1}; shop: diamond lists 2, purchases verified ${FAKE_PURCHASES:-1}, heart purchases 1; scout: draws ${FAKE_DRAWS:-2}, asked again 0; event stage: clears ${FAKE_CLEARS:-1}; settings: languages 1, nicknames 1 (refused 1), icons 1, badges chosen ${FAKE_BADGES:-1}, deactivations ${FAKE_DEACTIVATIONS:-1}; tutorials: completed ${FAKE_COMPLETED:-10010 10011 10012 10013 10014 10060 20050 20070 50010}, doctor picks 1"; exit 0' TERM
sleep 600 &
wait $!
"""

# The client host: its summary line and status; FAKE_HOST=lobby, short.
FAKE_HOST = r"""#!/usr/bin/env bash
if [[ "$1" == "--help" ]]; then echo "fake host help"; exit 0; fi
# FAKE_HOST=hangs: any host waits until it is stopped.
if [[ "${FAKE_HOST:-}" == hangs ]]; then
  sleep 300 &
  trap 'kill $!; exit 143' TERM
  wait $!
  exit 143
fi
# A tap-script host's summary line for data folder $1; FAKE_FAILED: the run
# failed for this reason.
end_run() {
  if [[ -n "${FAKE_FAILED:-}" ]]; then
    echo "tavor: ran 9 frames; data in $1; lobby reached at 1.000 s of game time; failed: $FAKE_FAILED"
    exit 1
  fi
  echo "tavor: ran 9 frames; data in $1; lobby reached at 1.000 s of game time"
  exit 0
}
# A friend-battle host: the friend (FAKE_FRIEND=declines: it declines, no
# match) or the challenger, and the match.
if [[ " $* " == *" --friend-battle "* ]]; then
  args=("$@"); data=""; role=""
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do
    [[ "${args[$i]}" == --data ]] && data="${args[$((i + 1))]}"
    [[ "${args[$i]}" == --friend-battle ]] && role="${args[$((i + 1))]}"
  done
  echo "$@" >"$FAKE_DIR/host-args-$(basename "$data")"
  mkdir -p "$data"
  {
    if [[ "$role" == accept ]]; then
      echo "friend battle: waiting as user 100001"; echo "friend battle: invited by 100002"
      if [[ "${FAKE_FRIEND:-}" == declines ]]; then echo "friend battle: declined"; exit 0; fi
      echo "friend battle: accepted"
    else
      echo "friend battle: challenged ${role#challenge:}"
    fi
    echo "scene PuxmGameScene"; echo "state CountDown"; echo "state Play"; echo "versus: ended TimesUp"
    echo "versus end: the result screen"; echo "versus: result win, wins 1"; echo "versus result: shown (win)"
    echo "versus: tapped the result's lobby button"; echo "scene PuxmMainScene"; echo "versus: back in the versus lobby"
  } >"$data/tavor.log"
  end_run "$data"
fi
# A versus host: its arguments and a log of the match (FAKE_RESUME=no: after
# a cut it never waits to resume; FAKE_END=no: no end sequence; FAKE_BACK=no:
# the result's lobby button never leads back).
if [[ " $* " == *" --versus "* ]]; then
  args=("$@"); data=""
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do [[ "${args[$i]}" == --data ]] && data="${args[$((i + 1))]}"; done
  echo "$@" >"$FAKE_DIR/host-args-$(basename "$data")"
  mkdir -p "$data"
  {
    echo "scene PuxmMainScene"; echo "scene PuxmGameScene"; echo "state CountDown"; echo "state Play"
    echo "versus: attack of 2 lines landed on my board"; echo "versus: tapped the skill button"
    echo "versus: my skill 3001"; echo "versus: hurry-up"
    if [[ " $* " == *" --versus-drop "* ]]; then
      echo "versus: connection cut"
      if [[ "${FAKE_RESUME:-yes}" == yes ]]; then echo "state WaitMultiContinuePlay"; echo "state Play"; fi
    fi
    echo "versus end: sequence after Finish"; echo "versus: ended Finish"
    if [[ "${FAKE_END:-yes}" == yes ]]; then
      echo "versus end: outcome win"; echo "versus end: the result screen"
      echo "versus: result win, wins 1"; echo "versus result: shown (win)"; echo "versus result: mmr 1000 -> 1010 (10)"
      if [[ "${FAKE_BACK:-yes}" == yes ]]; then
        echo "versus: tapped the result's lobby button"; echo "versus result: to the versus lobby"
        echo "scene PuxmMainScene"; echo "versus: back in the versus lobby"
      fi
    fi
  } >"$data/tavor.log"
  end_run "$data"
fi
# A mail host: its tap script followed (FAKE_MAIL=quiet: no analytics events).
if [[ " $* " == *"mail.taps "* ]]; then
  args=("$@"); data=""
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do [[ "${args[$i]}" == --data ]] && data="${args[$((i + 1))]}"; done
  mkdir -p "$data"
  {
    echo "mailbox: game mail 2"; echo "mailbox: friend mail 2"
    if [[ "${FAKE_MAIL:-yes}" == yes ]]; then
      echo 'analytics SOCIAL {"L_TAG":"RECEIVE_HEART"}'; echo 'analytics MONEY {"L_TAG":"HEART","L_MRSN":"G_SOCIAL_REWARD"}'
    fi
    echo "taps: resources/host/mail.taps done"
  } >"$data/tavor.log"
  end_run "$data"
fi
# A notice host: the notice's log (FAKE_NOTICE=lobby: the lobby loads anyway).
if [[ " $* " == *"maintenance.taps "* || " $* " == *"update.taps "* ]]; then
  args=("$@"); data=""
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do [[ "${args[$i]}" == --data ]] && data="${args[$((i + 1))]}"; done
  echo "$@" >"$FAKE_DIR/host-args-notice"
  mkdir -p "$data"
  {
    if [[ " $* " == *"maintenance.taps "* ]]; then
      echo "maintenance: from 2026.01.01 09:00 to 2026.01.01 11:00 (local time)"
      echo "screen PopupMaintenance: tap ok"; echo "login: paused (tap to start)"
      echo "taps: resources/host/maintenance.taps done"
    else
      echo "update: mandatory, install page https://store.example/apps/tavor"
      echo "screen PopupClientVersionUpdate: tap ok"; echo "system browser: opened https://store.example/apps/tavor"
      echo "screen PopupClientVersionUpdate: back"; echo "taps: resources/host/update.taps done"
    fi
    [[ "${FAKE_NOTICE:-}" == lobby ]] && echo "scene LobbyScene"
  } >"$data/tavor.log"
  echo "tavor: ran 9 frames; data in $data; lobby not reached; failed: the lobby was not reached (the run ended first)"
  exit 1
fi
# A shop host: its tap script followed.
if [[ " $* " == *"shop.taps "* ]]; then
  args=("$@"); data=""
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do [[ "${args[$i]}" == --data ]] && data="${args[$((i + 1))]}"; done
  mkdir -p "$data"
  {
    echo "shop: diamond tab, 1 packs"; echo "shop: bought tavor.diamond.100"; echo "shop: heart tab"
    echo "shop: hearts bought, 10 hearts"; echo "taps: resources/host/shop.taps done"
  } >"$data/tavor.log"
  end_run "$data"
fi
# A friends host: its tap script followed.
if [[ " $* " == *"friends.taps "* ]]; then
  args=("$@"); data=""
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do [[ "${args[$i]}" == --data ]] && data="${args[$((i + 1))]}"; done
  mkdir -p "$data"
  {
    echo "friends: single board 100 rows"; echo "friends: versus board 5 rows"; echo "friends: requests 2"
    echo "friends: heart sent to 800001 0000"; echo "friends: accepted 9101"
    echo "friend battle: challenged 9002"; echo "scene PuxmGameScene"
    echo "taps: resources/host/friends.taps done"
  } >"$data/tavor.log"
  end_run "$data"
fi
# An events host: its tap script followed.
if [[ " $* " == *"events.taps "* ]]; then
  args=("$@"); data=""
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do [[ "${args[$i]}" == --data ]] && data="${args[$((i + 1))]}"; done
  mkdir -p "$data"
  {
    echo "events: reward of event 9101 step 10 received"; echo "taps: resources/host/events.taps done"
  } >"$data/tavor.log"
  end_run "$data"
fi
# A settings host: its tap script followed to the quit (FAKE_QUIT=no: not).
if [[ " $* " == *"settings.taps "* ]]; then
  args=("$@"); data=""
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do [[ "${args[$i]}" == --data ]] && data="${args[$((i + 1))]}"; done
  mkdir -p "$data"
  {
    echo "settings: hub, id 0123-4567, version 1.0.0"; echo "settings: language ja-JP"
    echo "settings: sharing stopped"; echo "settings: nickname Rin"; echo "settings: user data deleted"
    [[ "${FAKE_QUIT:-}" == no ]] || echo "settings: quit after the deletion"
    echo "taps: resources/host/settings.taps done"
  } >"$data/tavor.log"
  end_run "$data"
fi
# A tutorials host (its data folder "tutorials"): the first run's tutorials,
# none in the later one (FAKE_AGAIN=yes: the later one starts 10060 again;
# FAKE_SKIP=ID: the first one leaves out the lines of tutorial ID).
if [[ " $* " == *"/tutorials "* ]]; then
  args=("$@"); data=""
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do [[ "${args[$i]}" == --data ]] && data="${args[$((i + 1))]}"; done
  echo "$@" >>"$FAKE_DIR/host-args-tutorials"
  mkdir -p "$data"
  if [[ ! -f "$data/tavor.log" ]]; then
    {
      echo "scene LobbyScene"; echo "tutorial: 50010 started"; echo "tutorial: 50010 ended"
      echo "tutorial: 10060 started"; echo 'tutorial: 10060 tapped the line "Welcome"'
      echo "tutorial: 10060 picked doctor 1"; echo "tutorial: 10060 ended"
      echo "tutorial: 10011 started"; echo 'tutorial: 10011 tapped the line "Drop"'; echo "tutorial: 10011 ended"
      echo "tutorial: 10012 started"; echo "tutorial: 10012 ended"; echo "stage: back in the lobby"
      echo "tutorial: 10014 started"; echo 'tutorial: 10014 tapped the line "Start"'; echo "tutorial: 10014 ended"
      echo "tutorial: 20050 started"; echo 'tutorial: 20050 tapped the line "Full"'
      echo "tutorial: 20050 pressed CharacterSkill under the hand"; echo "tutorial: 20050 ended"
      echo "tutorial: 20070 started"; echo 'tutorial: 20070 tapped the line "Rainbow"'; echo "tutorial: 20070 ended"
    } | grep -v "tutorial: ${FAKE_SKIP:-none} " >>"$data/tavor.log"
  else
    echo "scene LobbyScene" >>"$data/tavor.log"
    [[ "${FAKE_AGAIN:-}" == yes ]] && echo "tutorial: 10060 started" >>"$data/tavor.log"
  fi
  echo "tavor: ran 9 frames; data in $data; lobby reached at 1.000 s of game time; stage 1-1-0: cleared"
  exit 0
fi
# A scout host: its tap script followed (FAKE_SCOUT=short: it stops early;
# nobanner: no banner shows).
if [[ " $* " == *"scout.taps "* ]]; then
  args=("$@"); data=""
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do [[ "${args[$i]}" == --data ]] && data="${args[$((i + 1))]}"; done
  mkdir -p "$data"
  {
    echo "scout: prices coin 1000 diamond 30 medal 5"
    [[ "${FAKE_SCOUT:-}" == nobanner ]] || echo "scout: banner Scout_Banner"
    echo "scout: draw paid with 2"
    [[ "${FAKE_SCOUT:-}" == short ]] && exit 0
    echo "scout: result items 2"; echo "scout: result closed"; echo "scout: left"
    echo "scout: draw paid with 4"; echo "scout: result character 2"; echo "scout: result closed"; echo "scout: left"
    echo "taps: resources/host/scout.taps done"
  } >"$data/tavor.log"
  end_run "$data"
fi
# An event-stage host: its tap script followed, the event's story shown and
# closed (unless FAKE_NO_STORY is set) and the popup back after the clear
# (FAKE_ROUND: the round the popup shows then).
if [[ " $* " == *"event-stage.taps "* ]]; then
  echo "$@" >"$FAKE_DIR/host-args"
  args=("$@"); data=""
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do [[ "${args[$i]}" == --data ]] && data="${args[$((i + 1))]}"; done
  mkdir -p "$data"
  {
    echo "popup shown PopupEventEventStage"
    [[ -n "${FAKE_NO_STORY:-}" ]] || echo "popup closed PopupTutorialEventStageStory"
    echo "stage: entered 5-1-5"; echo "stage: result Clear, 1 stars"
    echo "popup shown PopupEventStageRoundReward"
    echo "stage: event-stage popup: 5-1-5 shows 1 stars, round ${FAKE_ROUND:-2}"
    echo "taps: resources/host/event-stage.taps done"
  } >"$data/tavor.log"
  echo "tavor: ran 9 frames; data in $data; lobby reached at 1.000 s of game time; stage 5-1-5: cleared"
  exit 0
fi

# Written whole or not at all: the run may stop this host at any point.
echo "$@" >"$FAKE_DIR/host-args.part" && mv "$FAKE_DIR/host-args.part" "$FAKE_DIR/host-args"
# FAKE_LOG: lines ('|' between them) written to the data folder's log.
if [[ -n "${FAKE_LOG:-}" ]]; then
  args=("$@"); data="tavor-data"
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do [[ "${args[$i]}" == --data ]] && data="${args[$((i + 1))]}"; done
  mkdir -p "$data"
  tr '|' '\n' <<<"$FAKE_LOG" >>"$data/tavor.log"
fi
case "${FAKE_HOST:-lobby}" in
  lobby) echo "tavor: ran 90 frames; data in tavor-data; lobby reached at 1.250 s of game time; stage 1-1-0: cleared, 2 stars, score 4210 after 7 pills" ;;
  short) echo "tavor: ran 3 frames; data in tavor-data; lobby not reached; failed: the lobby was not reached (the run ended first)"
         exit 1 ;;
esac
"""

# The closing play; FAKE_OUTCOME: its outcome (default a clear).
FAKE_PLAY = ("#!/usr/bin/env bash\necho \"$@\" >\"$FAKE_DIR/play-args\"\n"
             "echo \"outcome: ${FAKE_OUTCOME:-cleared (no viruses left)}\"\n")

# On PATH in front of the real one: records each call; the fuzz build
# fails, so the fuzz script stops there.
FAKE_CMAKE = r"""#!/usr/bin/env bash
echo "$@" >>"$FAKE_DIR/cmake-calls"
[[ "$1" == --build && "$*" == *"--preset fuzz"* ]] && exit 1
exit 0
"""


class RunScript(unittest.TestCase):
    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="tavor-run-test-"))
        self.bin = self.dir / "bin"
        self.bin.mkdir()
        for name, text in (("tavor-devserver", FAKE_SERVER), ("tavor", FAKE_HOST), ("tavor-play", FAKE_PLAY),
                           ("cmake", FAKE_CMAKE)):
            path = self.bin / name
            path.write_text(text)
            path.chmod(0o755)
        self.cwd = self.dir / "cwd"
        self.cwd.mkdir()

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def run_script(self, args, script=RUN, bin_dir=None, **env):
        environment = dict(os.environ, TAVOR_BIN_DIR=str(bin_dir or self.bin), FAKE_DIR=str(self.dir),
                           PATH=f"{self.bin}:{os.environ['PATH']}", **env)
        environment.pop("TAVOR_JOBS", None)
        environment.update(env)
        return subprocess.run(["bash", str(script), *args], cwd=self.cwd, env=environment, capture_output=True,
                              text=True, timeout=LIMIT)

    def cmake_calls(self):
        calls = self.dir / "cmake-calls"
        return calls.read_text().splitlines() if calls.exists() else []

    def test_the_verdict_is_the_hosts(self):
        # The log file plays no part: none is written here.
        cases = [
            ("the host reached the lobby", {}, 0, "logged in and reached the lobby at 1.250 s of game time",
             "scripts/run: passed: 1-1-0: cleared, 2 stars, score 4210 after 7 pills; the closing play cleared"
             " (no viruses left)"),
            ("the host stopped short", {"FAKE_HOST": "short"}, 1, "the lobby was not reached",
             "scripts/run: failed: the lobby was not reached; the client host failed (exit status 1: the lobby was"
             " not reached (the run ended first); its log is tavor-data/tavor.log)"),
            ("the server ended during the run", {"FAKE_SERVER": "ends"}, 1,
             "tavor-devserver ended during the run (exit status 3)",
             # The host may or may not have been stopped before its lobby.
             "scripts/run: failed: tavor-devserver ended during the run (exit status 3)"),
            ("the closing play did not clear", {"FAKE_OUTCOME": "failed (no pills left)"}, 1,
             "outcome: failed (no pills left)",
             "scripts/run: failed: the closing play did not clear its stage (outcome: failed (no pills left))"),
        ]
        for name, env, status, says, last in cases:
            with self.subTest(name):
                (self.dir / "host-args").unlink(missing_ok=True)
                run = self.run_script(["--no-build", "--lobby-seconds", "2", "--login-limit", "7", "--state", "202"],
                                      **env)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                self.assertIn(says, run.stdout)
                self.assertTrue(run.stdout.splitlines()[-1].startswith(last), run.stdout)
                self.assertEqual(status == 0 or "FAKE_OUTCOME" in env, "outcome: " in run.stdout, run.stdout)
                if "FAKE_SERVER" in env and not (self.dir / "host-args").exists():
                    continue  # the run stopped before the host started
                args = (self.dir / "host-args").read_text().split()
                self.assertEqual(args[args.index("--lobby-seconds") + 1], "2")
                # The login limit, the lobby seconds, the stage's 300 and 5 more.
                self.assertEqual(args[args.index("--seconds") + 1], "314")
                self.assertEqual(args[args.index("--stage") + 1], "1-1-0")
                server = (self.dir / "server-args").read_text().split()
                self.assertEqual(server[server.index("--state") + 1], "202")
                if status == 0:
                    self.assertIn("--quiet", (self.dir / "play-args").read_text().split())
                    # The closing play: through the board with the sample master data and the starter doctor.
                    play = (self.dir / "play-args").read_text().split()
                    self.assertEqual(play[0], str(ROOT / "resources" / "stages" / "classic-virus.map"))
                    self.assertIn("--board", play)
                    self.assertEqual(play[play.index("--master-tables") + 1], str(ROOT / "resources" / "devserver" / "master"))
                    self.assertEqual(play[play.index("--doctor") + 1], "Dr01")
                    assistants = [play[i + 1] for i, a in enumerate(play) if a == "--assistant"]
                    self.assertEqual(assistants, ["1000", "1001"])
        self.assertEqual(self.cmake_calls(), [])

    def test_a_server_that_ends_mid_run_stops_the_hosts_at_once_and_fails_the_run(self):
        # The hosts would wait for minutes behind their network box.
        for mode in ([], ["--mail"], ["--versus"], ["--buddy"], ["--tutorials"], ["--state", "301"]):
            with self.subTest(mode):
                started = time.monotonic()
                run = self.run_script(["--no-build", *mode], FAKE_HOST="hangs", FAKE_SERVER="dies")
                self.assertLess(time.monotonic() - started, 25, run.stdout + run.stderr)
                self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                self.assertIn("tavor-devserver ended during the run (exit status 3); stopping the ", run.stderr)
                last = run.stdout.splitlines()[-1]
                self.assertTrue(last.startswith("scripts/run: failed: "), last)
                self.assertIn("tavor-devserver ended during the run (exit status 3)", last)

    def test_a_tap_script_run_fails_with_the_hosts_own_reason(self):
        box = "the run ended with the network-retry box open (PopupMsgNetworkErrorBox)"
        for mode, host in ((["--mail"], "mail host"), (["--events"], "events host"), (["--settings"], "settings host")):
            with self.subTest(mode):
                run = self.run_script(["--no-build", *mode], FAKE_FAILED=box)
                self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                self.assertEqual(run.stdout.splitlines()[-1], f"scripts/run: failed: the {host} failed (exit status 1: {box})")

    def test_verbose_shows_the_servers_log_and_the_boards_and_a_work_folder_is_kept(self):
        work = self.dir / "kept"
        run = self.run_script(["--no-build", "--verbose"], TAVOR_RUN_WORK=str(work))
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("---- tavor-devserver's log", run.stdout)
        self.assertNotIn("--quiet", (self.dir / "play-args").read_text().split())
        self.assertTrue((work / "devserver.log").is_file())
        self.assertTrue((work / "host.out").is_file())
        run = self.run_script(["--no-build"])
        self.assertNotIn("---- tavor-devserver's log", run.stdout)

    def test_the_server_starts_the_player_where_the_stage_is_open(self):
        # stage, --start-at given, tutorials the login lists
        cases = [("7-10001-0", True, None), ("1-2-0", False, None), ("5-2-3", True, "20400,21000"),
                 ("6-3-0", True, "20400"), ("2-20-0", True, "20400")]
        for stage, started, tutorials in cases:
            with self.subTest(stage):
                run = self.run_script(["--no-build", "--stage", stage])
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                server = (self.dir / "server-args").read_text().split()
                if started:
                    self.assertEqual(server[server.index("--start-at") + 1], stage)
                else:
                    self.assertNotIn("--start-at", server)
                if tutorials:
                    self.assertEqual(server[server.index("--tutorials-done") + 1], tutorials)

    def test_an_event_stage_is_started_by_its_rounds_button(self):
        work = self.dir / "kept"
        run = self.run_script(["--no-build", "--stage", "5-2-3"], TAVOR_RUN_WORK=str(work))
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        args = (self.dir / "host-args").read_text().split()
        taps = pathlib.Path(args[args.index("--taps") + 1])
        self.assertEqual(taps, work / "event-stage-5-2-3.taps")
        text = taps.read_text()
        self.assertIn("tap ButtonEventStage", text)
        self.assertIn("tap Round2Stages/Stage3", text)
        self.assertIn('wait log "stage: event-stage popup: 5-2-3"', text)
        self.assertNotIn("@", text)
        # A tap script of the caller's own is left alone.
        own = self.dir / "own.taps"
        own.write_text("scene LobbyScene\n")
        run = self.run_script(["--no-build", "--stage", "5-2-3", "--taps", str(own)])
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        args = (self.dir / "host-args").read_text().split()
        self.assertEqual(args.count("--taps"), 1)
        self.assertEqual(args[args.index("--taps") + 1], str(own))

    def test_a_server_that_will_not_stop_is_killed_and_fails_the_run(self):
        run = self.run_script(["--no-build"], FAKE_SERVER="stops")
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn("tavor-devserver did not end at SIGTERM; killed", run.stderr)
        self.assertIn("tavor-devserver did not end at SIGTERM and was killed", run.stdout)

    def test_bad_options_are_refused_before_any_build(self):
        cases = [
            (["--lobby-seconds", "abc"], "--lobby-seconds abc: not a whole number of seconds from 1 to 3600"),
            (["--lobby-seconds", "1e3"], "--lobby-seconds 1e3: not a whole number of seconds from 1 to 3600"),
            (["--lobby-seconds", "0"], "--lobby-seconds 0: not a whole number of seconds from 1 to 3600"),
            (["--lobby-seconds"], "--lobby-seconds needs a value"),
            (["--lobby-seconds", ""], "--lobby-seconds needs a value"),
            (["--lobby-seconds", "-5"], "--lobby-seconds -5: not a whole number of seconds from 1 to 3600"),
            (["--lobby-seconds", "3601"], "--lobby-seconds 3601: not a whole number of seconds from 1 to 3600"),
            (["--login-limit", "-5"], "--login-limit -5: not a whole number of seconds from 1 to 3600"),
            (["--login-limit", "2.5"], "--login-limit 2.5: not a whole number of seconds from 1 to 3600"),
            (["--state", "abc"], "--state abc: not a service state"),
            (["--state", "1e3"], "--state 1e3: not a service state"),
            (["--state", "-1"], "--state -1: not a service state"),
            (["--state", "999"], "--state 999: not a service state (one of 0, 200, 201, 202, 300, 301, 400, 499)"),
            (["--state", "0200"], "--state 0200: not a service state"),
            (["--state", "200 "], "--state 200 : not a service state"),
            (["--state", ""], "--state needs a value"),
            (["--state"], "--state needs a value"),
            (["--versus-drop", "5"], "--versus-drop needs --versus"),
            (["--versus", "--versus-drop", "0"], "--versus-drop 0: not a whole number of seconds from 1 to 3600"),
            (["--versus", "--versus-drop"], "--versus-drop needs a value"),
            (["--mail", "--buddy"], "--buddy, --versus, --friend-battle, --mail, --friends, --events, --shop, --scout, --event-stage and --settings are different runs"),
            (["--friends", "--mail"], "--buddy, --versus, --friend-battle, --mail, --friends, --events, --shop, --scout, --event-stage and --settings are different runs"),
            (["--events", "--friends"], "--buddy, --versus, --friend-battle, --mail, --friends, --events, --shop, --scout, --event-stage and --settings are different runs"),
            (["--shop", "--friends"], "--buddy, --versus, --friend-battle, --mail, --friends, --events, --shop, --scout, --event-stage and --settings are different runs"),
            (["--state", "300", "--shop"], "--state 300 is a notice run"),
            (["--scout", "--friends"], "--buddy, --versus, --friend-battle, --mail, --friends, --events, --shop, --scout, --event-stage and --settings are different runs"),
            (["--state", "301", "--scout"], "--state 301 is a notice run"),
            (["--event-stage", "--versus"], "--buddy, --versus, --friend-battle, --mail, --friends, --events, --shop, --scout, --event-stage and --settings are different runs"),
            (["--event-stage", "--first-start"], "--first-start and --download are runs to the lobby"),
            (["--settings", "--friends"], "--buddy, --versus, --friend-battle, --mail, --friends, --events, --shop, --scout, --event-stage and --settings are different runs"),
            (["--settings", "--first-start"], "--first-start and --download are runs to the lobby"),
            (["--state", "301", "--mail"], "--state 301 is a notice run"),
            (["--state", "300", "--first-start"], "--state 300 is a notice run"),
            (["--download", "--buddy"], "--first-start and --download are runs to the lobby"),
        ]
        for args, says in cases:
            with self.subTest(args):
                run = self.run_script(args)
                self.assertEqual(run.returncode, 2)
                self.assertIn("scripts/run: " + says, run.stderr)
        run = self.run_script([], TAVOR_JOBS="many")
        self.assertEqual(run.returncode, 2)
        self.assertIn("TAVOR_JOBS=many: not a whole number of jobs from 1", run.stderr)
        self.assertEqual(self.cmake_calls(), [])

    def test_a_versus_drop_cuts_the_second_host_and_needs_its_resume_in_the_log(self):
        cases = [
            ("resumed", {}, 0, "host b: cut, waited to resume, played on and ended"),
            ("never resumed", {"FAKE_RESUME": "no"}, 1, 'host b: no "state WaitMultiContinuePlay" after the cut'),
        ]
        for name, env, status, says in cases:
            with self.subTest(name):
                run = self.run_script(["--no-build", "--versus", "--versus-drop", "5"], **env)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                self.assertIn(says, run.stdout)
                first = (self.dir / "host-args-versus-a").read_text().split()
                second = (self.dir / "host-args-versus-b").read_text().split()
                self.assertNotIn("--versus-drop", first)
                self.assertEqual(second[second.index("--versus-drop") + 1], "5")

    def test_a_versus_run_gives_the_server_a_short_match_and_needs_the_end_sequence(self):
        run = self.run_script(["--no-build", "--versus"])
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        server = (self.dir / "server-args").read_text().split()
        self.assertEqual(server[server.index("--versus-seconds") + 1], "60")
        # Players past the data download: each host answers its screen first.
        self.assertEqual(server[server.index("--tutorials-done") + 1], "20400")
        for side in ("a", "b"):
            args = (self.dir / ("host-args-versus-" + side)).read_text().split()
            self.assertEqual(args[args.index("--taps") + 1], str(ROOT / "resources" / "host" / "download.taps"))
        self.assertIn("host a: 1 attacks taken, 0 made, 0 new-line pushes, 1 skill taps, 1 of my skills and 0 of"
                      " the opponent's, 1 hurry-up", run.stdout)
        self.assertIn("host a: versus result: shown (win)", run.stdout)
        self.assertIn("host a: versus result: mmr 1000 -> 1010 (10)", run.stdout)
        run = self.run_script(["--no-build", "--versus"], FAKE_END="no")
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn('host a: no "versus end: outcome" in its log', run.stdout)
        run = self.run_script(["--no-build", "--versus"], FAKE_BACK="no")
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn('host a: no "versus result: to the versus lobby" in its log', run.stdout)
        self.assertIn('host a: no "scene PuxmMainScene", "scene PuxmGameScene", "scene PuxmMainScene" in that order',
                      run.stdout)

    def test_a_friend_battle_run_challenges_the_waiting_friend_and_needs_both_matches(self):
        run = self.run_script(["--no-build", "--friend-battle"])
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        server = (self.dir / "server-args").read_text().split()
        self.assertEqual(server[server.index("--tutorials-done") + 1], "20400")
        friend = (self.dir / "host-args-friend").read_text().split()
        challenger = (self.dir / "host-args-challenger").read_text().split()
        self.assertEqual(friend[friend.index("--friend-battle") + 1], "accept")
        # The challenger names the user number the friend logged.
        self.assertEqual(challenger[challenger.index("--friend-battle") + 1], "challenge:100001")
        self.assertIn("challenger: versus: result win", run.stdout)
        run = self.run_script(["--no-build", "--friend-battle"], FAKE_FRIEND="declines")
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn('friend: no "friend battle: accepted" in its log', run.stdout)

    def test_a_mail_run_gives_the_player_one_heart_and_needs_the_heart_and_its_events(self):
        run = self.run_script(["--no-build", "--mail"])
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        server = (self.dir / "server-args").read_text().split()
        self.assertEqual(server[server.index("--new-player-hearts") + 1], "1")
        self.assertIn("mailbox: friend mail 2", run.stdout)
        self.assertIn("the friend's heart was taken in the mailbox and its analytics events sent", run.stdout)
        run = self.run_script(["--no-build", "--mail"], FAKE_MAIL="quiet")
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn("no analytics SOCIAL event of the heart", run.stdout)
        run = self.run_script(["--no-build", "--mail"], FAKE_HEARTS="0")
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn('the server counted "friend hearts asked 0", not one heart asked for', run.stdout)

    def test_a_notice_run_needs_the_notice_and_no_lobby(self):
        cases = [
            ("301", {}, 0, "maintenance: from 2026.01.01 09:00 to 2026.01.01 11:00 (local time)", "maintenance.taps"),
            ("300", {}, 0, "system browser: opened https://store.example/apps/tavor", "update.taps"),
            ("301", {"FAKE_NOTICE": "lobby"}, 1, "the lobby loaded after the notice", "maintenance.taps"),
        ]
        for state, env, status, says, taps in cases:
            with self.subTest(state=state, env=env):
                run = self.run_script(["--no-build", "--state", state], **env)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                self.assertIn(says, run.stdout)
                args = (self.dir / "host-args-notice").read_text().split()
                self.assertEqual(args[args.index("--taps") + 1], str(ROOT / "resources" / "host" / taps))
                server = (self.dir / "server-args").read_text().split()
                self.assertEqual(server[server.index("--state") + 1], state)

    def test_a_first_start_runs_on_a_fresh_folder_and_needs_the_agreement(self):
        agreed = ("agreement: country US, region 1, notice MSG_NoticeAgreeUserAgreement_2|"
                  "agreement: agreed to us, terms version 1, privacy version 1|"
                  "agreement: trackers started: attribution on, crash reports on")
        run = self.run_script(["--no-build", "--first-start"], FAKE_LOG=agreed)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("agreement: trackers started: attribution on, crash reports on", run.stdout)
        args = (self.dir / "host-args").read_text().split()
        data = args[args.index("--data") + 1]
        self.assertNotEqual(data, "tavor-data")
        self.assertFalse(pathlib.Path(data).exists(), "the fresh folder goes with the run")
        run = self.run_script(["--no-build", "--first-start"], FAKE_LOG="agreement: agreed to us, terms version 1")
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn('no "agreement: trackers started" in the log', run.stdout)

    def test_a_download_run_makes_the_download_due_and_needs_the_screen_before_the_lobby(self):
        screen = ("data download: 13 bundles, size \"2.0 MB\", free 64000 MB, 4.0 MB needed|"
                  "data download: tip 1/3 Tip_1|data download: done, 100%")
        cases = [
            ("before the lobby", screen + "|scene LobbyScene", 0,
             "the download screen showed its size, a tip and 100% before the lobby"),
            ("no tip", "data download: 13 bundles, size \"2.0 MB\"|data download: done, 100%|scene LobbyScene", 1,
             "the download screen showed no tip"),
        ]
        agreed = "agreement: country US|agreement: agreed to us|agreement: trackers started|"
        for name, log, status, says in cases:
            with self.subTest(name):
                run = self.run_script(["--no-build", "--download"], FAKE_LOG=agreed + log)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                self.assertIn(says, run.stdout)
                server = (self.dir / "server-args").read_text().split()
                self.assertEqual(server[server.index("--tutorials-done") + 1], "20400")
                args = (self.dir / "host-args").read_text().split()
                self.assertEqual(args[args.index("--taps") + 1], str(ROOT / "resources" / "host" / "download.taps"))

    def test_a_friends_run_needs_the_taps_followed_a_heart_a_request_and_a_challenge(self):
        run = self.run_script(["--no-build", "--friends"])
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("friends: versus board 5 rows", run.stdout)
        self.assertIn("friend battle: challenged 9002", run.stdout)
        self.assertIn("a friend battle reached the versus game scene", run.stdout)
        server = (self.dir / "server-args").read_text().split()
        self.assertEqual(server[server.index("--tutorials-done") + 1], "20400")
        for env, says in [
            ({"FAKE_ANSWERS": "0"}, 'the server counted "friends: requests answered 0", not one friend request answered'),
            ({"FAKE_HEARTS_SENT": "0"}, 'the server counted "hearts sent 0", not one heart sent'),
            ({"FAKE_CHALLENGES": "0"}, 'the server counted "battles challenged 0", not one friend battle challenged'),
        ]:
            with self.subTest(env=env):
                run = self.run_script(["--no-build", "--friends"], **env)
                self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                self.assertIn(says, run.stdout)

    def test_an_events_run_needs_the_taps_followed_and_one_reward_granted(self):
        run = self.run_script(["--no-build", "--events"])
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("events: reward of event 9101 step 10 received", run.stdout)
        self.assertIn("the collect-stars popup opened from its lobby icon and a reached step's reward was taken", run.stdout)
        run = self.run_script(["--no-build", "--events"], FAKE_GRANTED="0")
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn('the server counted "events: rewards granted 0", not one event reward granted', run.stdout)

    def test_a_shop_run_needs_the_taps_followed_and_one_verified_purchase(self):
        run = self.run_script(["--no-build", "--shop"])
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("shop: hearts bought, 10 hearts", run.stdout)
        self.assertIn("a pack was bought and verified in the shop, then hearts bought for diamonds", run.stdout)
        server = (self.dir / "server-args").read_text().split()
        self.assertTrue(server[server.index("--master") + 1].endswith("resources/devserver/master"))
        run = self.run_script(["--no-build", "--shop"], FAKE_PURCHASES="0")
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn('the server counted "shop: diamond lists 2, purchases verified 0, heart purchases 1"', run.stdout)

    def test_a_scout_run_needs_the_taps_followed_the_banner_two_draws_and_the_offer_bought(self):
        run = self.run_script(["--no-build", "--scout"])
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        server = (self.dir / "server-args").read_text().split()
        self.assertEqual(server[server.index("--new-player-diamonds") + 1], "100")
        # Past the versus opening and the data download.
        self.assertEqual(server[server.index("--tutorials-done") + 1], "20091,20400")
        self.assertIn("scout: result items 2", run.stdout)
        self.assertIn("scout: result character 2", run.stdout)
        self.assertIn("a diamond draw and a ticket draw were confirmed, their results shown and the scout left; "
                      "the offer bought", run.stdout)
        for env, message in (({"FAKE_SCOUT": "short"}, "scout.taps: not followed to its end"),
                             ({"FAKE_SCOUT": "nobanner"}, "scout: the server's banner was not shown"),
                             ({"FAKE_DRAWS": "1"}, 'the server counted "scout: draws 1", not two scout draws'),
                             ({"FAKE_PURCHASES": "0"}, 'the server counted "purchases verified 0", not the offer bought')):
            run = self.run_script(["--no-build", "--scout"], **env)
            self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
            self.assertIn(message, run.stdout)

    def test_a_tutorials_run_needs_the_first_tutorials_in_order_on_the_servers_list_and_none_again(self):
        run = self.run_script(["--no-build", "--tutorials"])
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("--new-to-lessons", (self.dir / "server-args").read_text())
        passes = (self.dir / "host-args-tutorials").read_text().splitlines()
        self.assertEqual(len(passes), 2)
        self.assertTrue(all("--stage 1-1-0,1-2-0" in args for args in passes))
        self.assertIn("the first tutorials ran in order, the server listed them and the second run started none",
                      run.stdout)
        for env, said in (({"FAKE_AGAIN": "yes"}, "the second run started tutorials: tutorial: 10060 started"),
                          ({"FAKE_COMPLETED": "10011 10012 50010"},
                           "tutorial 10060 ended in the log but is not on the server's list"),
                          ({"FAKE_COMPLETED": "10010 10011 10012 10013 10014 10060 20050 50010"},
                           "tutorial 20070 ended in the log but is not on the server's list"),
                          ({"FAKE_SKIP": "10014"}, 'not in order in the first run: "tutorial: 10014 started"'),
                          ({"FAKE_SKIP": "20050"}, 'not in order in the first run: "tutorial: 20050 started"'),
                          ({"FAKE_SKIP": "20070"}, 'not in order in the first run: "tutorial: 20070 started"')):
            run = self.run_script(["--no-build", "--tutorials"], **env)
            self.assertNotEqual(run.returncode, 0, env)
            self.assertIn(said, run.stdout)
        run = self.run_script(["--no-build", "--tutorials", "--scout"])
        self.assertEqual(run.returncode, 2)
        self.assertIn("--tutorials is a run of its own", run.stderr)

    def test_an_event_stage_run_needs_the_story_the_popup_back_with_the_round_and_the_servers_counts(self):
        story = {"FAKE_COMPLETED": "10060 21000 50010"}
        run = self.run_script(["--no-build", "--event-stage"], **story)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("the event stage was played from the lobby's icon and the popup came back", run.stdout)
        args = (self.dir / "host-args").read_text().split()
        self.assertEqual(args[args.index("--stage") + 1], "5-1-5")
        self.assertEqual(args[args.index("--taps") + 1], str(ROOT / "resources" / "host" / "event-stage.taps"))
        server = (self.dir / "server-args").read_text().split()
        self.assertEqual(server[server.index("--tutorials-done") + 1], "20400")
        cases = [
            ({"FAKE_CLEARS": "0"}, 'the server counted "event stage: clears 0", not one event-stage clear'),
            ({"FAKE_ROUND": "1"}, 'the popup came back showing "stage: event-stage popup: 5-1-5 shows 1 stars, round 1"'),
            ({"FAKE_NO_STORY": "1"}, "the first tap on the icon did not show the event's story"),
            ({"FAKE_COMPLETED": "10060 50010"},
             'the server\'s completed tutorials ("tutorials: completed 10060 50010") lack the event\'s story, 21000'),
        ]
        for env, says in cases:
            with self.subTest(says):
                run = self.run_script(["--no-build", "--event-stage"], **{**story, **env})
                self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                self.assertIn(says, run.stdout)

    def test_a_settings_run_gives_badges_and_needs_the_quit_and_the_servers_counts(self):
        run = self.run_script(["--no-build", "--settings"])
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        server = (self.dir / "server-args").read_text().split()
        self.assertIn("--new-player-badges", server)
        self.assertEqual(server[server.index("--tutorials-done") + 1], "20400")
        self.assertIn("settings: nickname Rin", run.stdout)
        self.assertIn("the icon and the badge and deleted the account; the app quit", run.stdout)
        run = self.run_script(["--no-build", "--settings"], FAKE_QUIT="no")
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn("the app did not quit after the deletion", run.stdout)
        for env in ({"FAKE_DEACTIVATIONS": "0"}, {"FAKE_BADGES": "0"}):
            with self.subTest(env):
                run = self.run_script(["--no-build", "--settings"], **env)
                self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                self.assertIn("not one language, one nickname taken and one refused, one icon, one badge chosen, "
                              "one deactivation", run.stdout)

    def test_help_builds_nothing(self):
        run = self.run_script(["--help"])
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("usage: scripts/run", run.stdout)
        self.assertIn("fake host help", run.stdout)
        run = self.run_script(["--help"], bin_dir=self.dir / "not-built")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("tavor --help, once it is built", run.stdout)
        self.assertEqual(self.cmake_calls(), [])

    def test_the_builds_take_tavor_jobs(self):
        run = self.run_script(["--lobby-seconds", "1"], TAVOR_JOBS="3")
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        builds = [c for c in self.cmake_calls() if c.startswith("--build")]
        self.assertEqual(len(builds), 1, self.cmake_calls())
        self.assertIn("-j 3 ", builds[0] + " ")
        # The fuzz script builds with them too (and stops at the failed build).
        run = self.run_script(["--replay", "tavor_frame_splitter_fuzz"], script=FUZZ, TAVOR_JOBS="3")
        self.assertNotEqual(run.returncode, 0)
        builds = [c for c in self.cmake_calls() if c.startswith("--build --preset fuzz")]
        self.assertEqual(len(builds), 1, self.cmake_calls())
        self.assertIn("-j 3 ", builds[0] + " ")


class RunAll(unittest.TestCase):
    """scripts/run-all over the stand-in programs: a line per run, its
    verdict from the run's last line, and the README check after all modes."""
    setUp = RunScript.setUp
    tearDown = RunScript.tearDown
    run_script = RunScript.run_script

    def run_all(self, args, **env):
        return self.run_script(args, script=RUN_ALL, **env)

    def test_each_run_gets_a_line_with_its_verdict(self):
        run = self.run_all(["--only", "lobby-and-stage", "--only", "mail", "--repeat", "2"])
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertRegex(run.stdout, r"passed  lobby-and-stage +run 1 +\d+ s  1-1-0: cleared, 2 stars")
        self.assertRegex(run.stdout, r"passed  mail +run 2 +\d+ s  the friend's heart was taken")
        self.assertIn("the README and docs are checked only when every mode runs", run.stdout)
        self.assertIn("scripts/run-all: passed: 4 runs of 2 modes", run.stdout.splitlines()[-1])
        run = self.run_all(["--only", "mail"], FAKE_HEARTS="0")
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertRegex(run.stdout, r'FAILED  mail +run 1 +\d+ s  the server counted "friend hearts asked 0", not one'
                                     r" heart asked for \(exit status 1\)")
        self.assertTrue(run.stdout.splitlines()[-1].startswith("scripts/run-all: failed: 1 of 1 runs failed"), run.stdout)

    def test_a_run_past_its_limit_is_stopped_and_fails(self):
        started = time.monotonic()
        run = self.run_all(["--only", "events", "--limit", "10"], FAKE_HOST="hangs")
        self.assertLess(time.monotonic() - started, 40)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertRegex(run.stdout, r"FAILED  events +run 1 +\d+ s  did not end within 10 s")

    def test_every_mode_runs_and_then_the_readmes_lines_are_checked(self):
        (self.dir / "content").mkdir()
        run = self.run_all(["--out", str(self.dir / "out")])
        listed = self.run_all(["--list"]).stdout.splitlines()
        self.assertGreater(len(listed), 15)
        for mode in listed:
            self.assertRegex(run.stdout, r"(passed|FAILED)  " + mode.split()[0] + " ")
        # The stand-ins log little of what the README quotes.
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertRegex(run.stdout, r"check-readme-lines: \d+ of \d+ quoted log lines fail")
        self.assertTrue((self.dir / "out" / "mail" / "1" / "output.txt").is_file())

    def test_bad_options_are_refused(self):
        for args, says in ((["--only", "nosuch"], "--only nosuch: no such mode"),
                           (["--jobs", "0"], "--jobs 0: not a whole number from 1 to 64"),
                           (["--repeat"], "--repeat needs a value"),
                           (["--bogus"], "unknown option --bogus")):
            with self.subTest(args):
                run = self.run_all(args)
                self.assertEqual(run.returncode, 2)
                self.assertIn("scripts/run-all: " + says, run.stderr)
        run = self.run_script(["--only", "mail"], script=RUN_ALL, bin_dir=self.dir / "not-built")
        self.assertEqual(run.returncode, 2)
        self.assertIn("is not built", run.stderr)


@unittest.skipUnless(os.environ.get("TAVOR_REAL_BIN_DIR"), "TAVOR_REAL_BIN_DIR names the built programs")
class RunScriptOverTheRealPrograms(unittest.TestCase):
    def test_the_host_reaches_the_lobby_of_the_development_server(self):
        with tempfile.TemporaryDirectory(prefix="tavor-run-real-") as cwd:
            environment = dict(os.environ, TAVOR_BIN_DIR=os.environ["TAVOR_REAL_BIN_DIR"])
            run = subprocess.run(["bash", str(RUN), "--no-build", "--lobby-seconds", "1"], cwd=cwd,
                                 env=environment, capture_output=True, text=True, timeout=REAL_LIMIT)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            self.assertRegex(run.stdout, r"tavor: ran \d+ frames; data in tavor-data; lobby reached at [0-9.]+ s")
            self.assertRegex(run.stdout, r"\n1-1-0: cleared, [0-3] stars, score \d+ after [1-9]\d* pills")
            for line in ("popup shown PopupStageReady", "stage: start on PopupStageReady",
                         "popup shown PopupGameMissionNotice", "state GameEnd", "state LastBonus", "state Result",
                         "popup shown PopupGameResultClear", "stage: exit on PopupGameResultClear",
                         "stage: back in the lobby", "social: messenger not linked, facebook not linked"):
                self.assertIn(line, run.stdout + run.stderr)
            self.assertRegex(run.stdout, r"\d+ ends, [1-9]\d* results, 1 rooms left")
            self.assertIn("logged in and reached the lobby at ", run.stdout)
            self.assertIn("outcome: cleared (no viruses left)", run.stdout)
            self.assertRegex(run.stdout, r"skill 1001 ARemoveLineWidth after pill \d+: [1-9]\d* cells? broken")
            self.assertRegex(run.stdout, r"assistant 1000 skill 10033 ACheckPillAdd after pill \d+")


if __name__ == "__main__":
    unittest.main()
