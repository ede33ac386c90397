#!/usr/bin/env python3
"""Online games through a real message broker (mosquitto on 127.0.0.1, a
free port, its files in the scratch folder), between script-driver
processes: whole games on every shipped level end with the same result and
byte-identical saved games; the broker killed and restarted, a client killed
and restarted, an old copy three turns behind, a duplicated and a replayed
message, a second device of a side; a listener on '#' sees nothing in the
clear; a game that waits while each side is away in turn; a listed game
opened and played while the broker is away.

Usage: broker_games_test.py SCRIPT_DRIVER GAME_DIR
Every process is bounded in time and the broker is always killed; the
scratch folder is removed on success."""
import json
import os
import pwd
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from online_support import DRIVER, GAME_DIR, SCRATCH, boxes, finish as finish_within, main, saves  # noqa: E402

GAME_SECONDS = 180
CONNECTED = "await connected 15000\n"
END = "await over 150000\nshow Online CurrentPlayer\n"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Broker:
    """mosquitto on 127.0.0.1 only, persistence on, in its own folder."""

    def __init__(self, name):
        self.folder = os.path.join(SCRATCH, name)
        os.makedirs(self.folder, exist_ok=True)
        self.port = free_port()
        self.conf = os.path.join(self.folder, "mosquitto.conf")
        with open(self.conf, "w") as f:
            f.write(f"listener {self.port} 127.0.0.1\nallow_anonymous true\n"
                    f"persistence true\npersistence_location {self.folder}/\n"
                    "autosave_interval 1\nautosave_on_changes true\nset_tcp_nodelay true\n"
                    f"log_dest file {self.folder}/mosquitto.log\n"
                    # Run as root it would write as another user, who cannot write here.
                    f"user {pwd.getpwuid(os.getuid()).pw_name}\n")
        self.process = None
        self.start()

    def start(self):
        self.process = subprocess.Popen(["mosquitto", "-c", self.conf], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        for _ in range(100):  # bounded: at most 5 s
            with socket.socket() as s:
                if s.connect_ex(("127.0.0.1", self.port)) == 0:
                    return
            time.sleep(0.05)
        raise RuntimeError("mosquitto did not start")

    def kill(self, sig=signal.SIGKILL):
        if self.process and self.process.poll() is None:
            self.process.send_signal(sig)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def wait_for_turns(self, count):
        """Returns once `count` turns were stored since it was called (at most 30 s)."""
        subprocess.run(["mosquitto_sub", "-h", "127.0.0.1", "-p", str(self.port), "-t", "kessarine/+/t/+", "-R",
                        "-C", str(count), "-W", "30"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=40)

    def url(self):
        return f"mqtt://127.0.0.1:{self.port}"


def home(name, broker, player1="human", player2="human", fresh=True):
    """A user of their own: settings, saves, device id."""
    root = os.path.join(SCRATCH, name)
    if fresh:
        shutil.rmtree(root, ignore_errors=True)
    os.makedirs(os.path.join(root, "cfg", "brovak-kessarine"), exist_ok=True)
    with open(os.path.join(root, "cfg", "brovak-kessarine", "settings.ini"), "w") as f:
        f.write(f"[players]\nplayer1 = {player1}\nplayer2 = {player2}\npace = fast\n"
                f"[online]\naddress = 127.0.0.1\nbroker = {broker.url()}\n")
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(root, "cfg"), XDG_DATA_HOME=os.path.join(root, "data"))
    return root, env


def start(env, script=None):
    p = subprocess.Popen([DRIVER], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True, env=env, cwd=GAME_DIR)
    if script is not None:
        p.stdin.write(script)
        p.stdin.close()
    return p


def host(env, level, rest):
    """Starts a host on the broker; returns the process and the code it printed."""
    p = start(env)
    p.stdin.write(f"host {os.path.join(GAME_DIR, 'Level', level)} broker\n")
    p.stdin.flush()
    line = p.stdout.readline()
    if not line:
        p.kill()
        raise AssertionError("the host printed no code: " + p.stderr.read())
    code = json.loads(line)["code"]
    p.stdin.write(rest)
    p.stdin.close()
    return p, code


def finish(p, seconds=GAME_SECONDS):
    return finish_within(p, seconds)


def end_turns(root):
    """Ends of turn in the one game kept under `root` (0 before it is kept)."""
    kept = saves(root)
    if not kept:
        return 0
    with open(kept[0]) as f:
        return sum('"end turn"' in line for line in f)


def wait_until(condition, seconds):
    for _ in range(int(seconds * 20)):  # bounded
        if condition():
            return
        time.sleep(0.05)
    raise AssertionError("timed out")


class BrokerGames(unittest.TestCase):
    def setUp(self):
        self.broker = Broker(self.id().split(".")[-1])

    def tearDown(self):
        self.broker.kill()

    def same_end(self, h_root, g_root, h, g, label):
        g_rc, g_out, g_err = g
        h_rc, h_out, h_err = h
        self.assertEqual((h_rc, g_rc), (0, 0), f"{label}: {h_out} {h_err[-2000:]} / {g_out} {g_err[-2000:]}")
        self.assertEqual(len(boxes(h_out)), 1, h_out)
        self.assertEqual(boxes(h_out)[-1:], boxes(g_out)[-1:], label)
        h_saves, g_saves = saves(h_root), saves(g_root)
        self.assertEqual((len(h_saves), len(g_saves)), (1, 1))
        with open(h_saves[0], "rb") as a, open(g_saves[0], "rb") as b:
            self.assertEqual(a.read(), b.read(), f"{label}: the saved games differ")

    def computers(self, level):
        h_root, h_env = home("host", self.broker, "easy", "human")
        g_root, g_env = home("guest", self.broker, "human", "easy")
        return h_root, h_env, g_root, g_env

    def test_whole_games_on_every_level(self):
        for n in range(11):
            with self.subTest(level=n):
                h_root, h_env, g_root, g_env = self.computers(n)
                h, code = host(h_env, f"Level{n}.gjl", "box ok\n" + END)
                g = start(g_env, f"join {code}\n{CONNECTED}box ok\n" + END)
                g_res = finish(g)
                self.same_end(h_root, g_root, finish(h), g_res, f"Level{n}")

    def test_nothing_in_the_clear_on_the_broker(self):
        listener_out = os.path.join(SCRATCH, "listener.txt")
        with open(listener_out, "w") as f:
            listener = subprocess.Popen(["mosquitto_sub", "-h", "127.0.0.1", "-p", str(self.broker.port), "-t", "#",
                                         "-v", "-W", "120"], stdout=f, stderr=subprocess.DEVNULL)
        try:
            time.sleep(0.3)
            h_root, h_env, g_root, g_env = self.computers(3)
            h, code = host(h_env, "Level3.gjl", "box ok\n" + END)
            g = start(g_env, f"join {code}\n{CONNECTED}box ok\n" + END)
            g_res = finish(g)
            self.same_end(h_root, g_root, finish(h), g_res, "Level3")
        finally:
            listener.kill()
            listener.wait()
        with open(listener_out, "rb") as f:
            seen = f.read()
        self.assertGreater(len(seen), 1000, "the listener saw the game's traffic")
        for word in [b"Level3", b"gjl", b"player", b"Player", b"command", b"end turn", b"attack", b"drop",
                     b"turn", b"hash", b"claim", b"device", code.encode()]:
            self.assertNotIn(word, seen, word)

    def test_broker_killed_and_restarted_mid_game(self):
        h_root, h_env, g_root, g_env = self.computers(10)
        h, code = host(h_env, "Level10.gjl", "box ok\n" + END)
        g = start(g_env, f"join {code}\n{CONNECTED}box ok\n" + END)
        self.broker.wait_for_turns(6)
        self.broker.kill(signal.SIGKILL)
        time.sleep(2)
        self.broker.start()
        g_res = finish(g)
        self.same_end(h_root, g_root, finish(h), g_res, "broker restarted")

    def test_broker_out_of_reach_while_a_turn_is_played(self):
        """The broker stops while it is B's turn: B plays on, the game says so
        plainly and keeps the turn; the broker comes back, B sends it, A gets
        it, and both keep the same game."""
        a_root, a_env = home("a", self.broker)
        b_root, b_env = home("b", self.broker)
        a, code = host(a_env, "Level1.gjl",
                       "await turn 15000\nkey 13\nawait stored 10000\nawait turn 90000\nshow Online CurrentPlayer\n")
        b = start(b_env, f"join {code}\n{CONNECTED}await turn 30000\nawait time 4000\nkey 13\nshow Online\n"
                         "await stored 60000\nshow Online CurrentPlayer\n")
        try:
            wait_until(lambda: end_turns(b_root) >= 1, 30)  # B has A's turn and is about to play
            self.broker.kill(signal.SIGTERM)
            wait_until(lambda: end_turns(b_root) >= 2, 30)  # played while the broker was away
            time.sleep(2)
            self.broker.start()
        except BaseException:
            for p in (a, b):
                p.kill()
            raise
        b_rc, b_out, b_err = finish(b, 90)
        a_rc, a_out, a_err = finish(a, 90)
        self.assertEqual((a_rc, b_rc), (0, 0), (a_out, a_err[-2000:], b_out, b_err[-2000:]))
        away, back = b_out[-2]["Online"], b_out[-1]["Online"]
        self.assertEqual(away["State"], "playing")
        self.assertIn("The broker cannot be reached", away["Notice"])
        self.assertIn("Your turn is kept", away["Notice"])
        self.assertLess(away["Stored"], away["Commands"])
        self.assertEqual((back["Notice"], back["Stored"]), ("", back["Commands"]))
        self.assertEqual((a_out[-1]["Online"]["Commands"], a_out[-1]["CurrentPlayer"]), (back["Commands"], 1))
        with open(saves(a_root)[0], "rb") as x, open(saves(b_root)[0], "rb") as y:
            self.assertEqual(x.read(), y.read(), "nothing lost")

    def test_a_listed_game_opened_while_the_broker_is_away(self):
        """A opens its game from "My online games" while the broker is
        stopped: the game shows where it stands with the notice, A plays its
        turn and it is kept; the broker comes back while A stays, or A opens
        the game again later: the turn is stored, B gets it, and both saved
        games are the same."""
        person_turn = "await turn 15000\nkey 13\nawait stored 10000\n"
        open_listed = "key 78\nkey 49\n"  # the online screen, then the list's first game
        for stays in (True, False):
            with self.subTest(stays=stays):
                if self.broker.process.poll() is not None:  # stopped by a case that failed
                    self.broker.start()
                a_root, a_env = home("a", self.broker)
                b_root, b_env = home("b", self.broker)
                a, code = host(a_env, "Level1.gjl", person_turn + "await turn 30000\n")
                b = start(b_env, f"join {code}\n{CONNECTED}{person_turn}show Online\n")
                b_rc, b_out, b_err = finish(b, 30)
                self.assertEqual((finish(a, 30)[0], b_rc), (0, 0), (b_out, b_err[-2000:]))
                before = b_out[-1]["Online"]["Commands"]
                self.broker.kill(signal.SIGTERM)
                away = f"{open_listed}{CONNECTED}await turn 15000\nshow Online CurrentPlayer\nkey 13\nshow Online\n"
                a = start(a_env, away + ("await stored 60000\nshow Online\n" if stays else ""))
                try:
                    if stays:
                        wait_until(lambda: end_turns(a_root) >= 3, 30)  # played while the broker was away
                        time.sleep(1)
                    else:
                        a_rc, a_out, a_err = finish(a, 30)
                        self.assertEqual(a_rc, 0, (a_out, a_err[-2000:]))
                    self.broker.start()
                    if not stays:
                        a = start(a_env, f"{open_listed}{CONNECTED}await stored 15000\nshow Online\n")
                except BaseException:
                    a.kill()
                    raise
                rc, out, err = finish(a, 90)
                self.assertEqual(rc, 0, (out, err[-2000:]))
                if not stays:
                    out = a_out + out
                opened, played, back = out[0], out[1]["Online"], out[-1]["Online"]
                self.assertEqual((opened["Online"]["State"], opened["Online"]["Commands"], opened["CurrentPlayer"]),
                                 ("playing", before, 1))
                self.assertEqual(opened["Online"]["Notice"], "The broker cannot be reached: the game goes on here.")
                self.assertIn("Your turn is kept and sent when the broker is back.", played["Notice"])
                self.assertEqual(played["Stored"], before)
                self.assertGreater(played["Commands"], before)
                self.assertEqual((back["Notice"], back["Stored"], back["Commands"]), ("", played["Commands"],
                                                                                    played["Commands"]))
                b_rc, b_out, b_err = finish(start(b_env, f"join {code}\n{CONNECTED}show Online CurrentPlayer\n"), 30)
                self.assertEqual(b_rc, 0, (b_out, b_err[-2000:]))
                self.assertEqual((b_out[-1]["Online"]["Commands"], b_out[-1]["CurrentPlayer"]), (played["Commands"], 2))
                with open(saves(a_root)[0], "rb") as x, open(saves(b_root)[0], "rb") as y:
                    self.assertEqual(x.read(), y.read(), "nothing lost, nothing forked")
        # A list written before it kept the game's id still lists the game, and gets the id back.
        listed = os.path.join(a_root, "data", "brovak-kessarine", "online-games.json")
        with open(listed) as f:
            entries = json.load(f)
        game_id = entries[0].pop("game")
        entries[0].pop("stored")
        # Hand-edited entries of the wrong types, or naming a file not ours, are passed over.
        bad = [{"code": 7}, dict(entries[0], code="x", side="two"), dict(entries[0], code="y", last_move=[1])]
        with open(listed, "w") as f:
            json.dump(entries + bad, f)
        rc, out, err = finish(start(a_env, "online\n"), 30)
        self.assertEqual((rc, [o["code"] for o in out]), (0, [code]), err[-2000:])
        with open(listed) as f:
            self.assertEqual(json.load(f)[0]["game"], game_id)

    def retained(self):
        """Every retained message on the broker, as topic lines."""
        got = subprocess.run(["mosquitto_sub", "-h", "127.0.0.1", "-p", str(self.broker.port), "-t", "#", "-v",
                              "--retained-only", "-W", "2"], capture_output=True, timeout=10).stdout
        return [line.split(b" ", 1)[0] for line in got.splitlines() if line.strip()]

    def test_a_finished_game_is_cleared_once_both_saw_the_result(self):
        """Both sides leave as soon as the game is over, before either may
        know that the other saw the result: each list fetched afterwards
        clears what the other side's part allows, until nothing of the game
        is left on the broker; the saved games stay and the lists are empty."""
        h_root, h_env, g_root, g_env = self.computers(1)
        h, code = host(h_env, "Level1.gjl", "box ok\n" + END)
        g = start(g_env, f"join {code}\n{CONNECTED}box ok\n" + END)
        g_res = finish(g)
        self.same_end(h_root, g_root, finish(h), g_res, "Level1")
        for env in (g_env, h_env, g_env, h_env):  # the worst order takes four
            rc, out, err = finish(start(env, "online\n"), 30)
            self.assertEqual((rc, out), (0, []), err)
        self.assertEqual(self.retained(), [])
        for root in (h_root, g_root):
            self.assertEqual(len(saves(root)), 1)
            with open(os.path.join(root, "data", "brovak-kessarine", "online-games.json")) as f:
                self.assertEqual(json.load(f), [])

    def test_client_killed_and_restarted(self):
        h_root, h_env, g_root, g_env = self.computers(10)
        h, code = host(h_env, "Level10.gjl", "box ok\n" + END)
        for turns in (3, 5):
            g = start(g_env, f"join {code}\n{CONNECTED}box ok\n" + END)
            self.broker.wait_for_turns(turns)
            g.kill()  # kill -9
            g.stdin = None
            g.communicate()
        g = start(g_env, f"join {code}\n{CONNECTED}box ok\n" + END)
        g_res = finish(g)
        self.same_end(h_root, g_root, finish(h), g_res, "guest killed")

    def test_both_offline_then_back_in_either_order(self):
        for guest_first in (True, False):
            with self.subTest(guest_first=guest_first):
                h_root, h_env, g_root, g_env = self.computers(10)
                h, code = host(h_env, "Level10.gjl", "box ok\n" + END)
                g = start(g_env, f"join {code}\n{CONNECTED}box ok\n" + END)
                self.broker.wait_for_turns(4)
                for p in (h, g):  # kill -9, both at once
                    p.kill()
                    p.stdin = None
                    p.communicate()
                again = f"join {code}\n{CONNECTED}box ok\n" + END
                first, second = (g_env, h_env) if guest_first else (h_env, g_env)
                a = start(first, again)
                time.sleep(1)
                b = start(second, again)
                a_res, b_res = finish(a), finish(b)
                g_res, h_res = (a_res, b_res) if guest_first else (b_res, a_res)
                self.same_end(h_root, g_root, h_res, g_res, f"guest first: {guest_first}")

    def test_second_device_is_refused_and_shown_the_game(self):
        h_root, h_env = home("host", self.broker)
        g_root, g_env = home("guest", self.broker)
        h, code = host(h_env, "Level1.gjl", "await turn 10000\nkey 13\nawait stored 10000\nshow Online\n")
        g = start(g_env, f"join {code}\n{CONNECTED}show Online\n")
        g_rc, g_out, _ = finish(g, 30)
        self.assertEqual(g_rc, 0, g_out)
        self.assertEqual(g_out[-1]["Online"]["Side"], 2)
        s_root, s_env = home("second", self.broker)
        s = start(s_env, f"join {code}\nawait ended 15000\nshow Online\n")
        s_rc, s_out, s_err = finish(s, 30)
        self.assertEqual(s_rc, 0, (s_out, s_err))
        self.assertIn("played on another device", s_out[-1]["Online"]["Text"])
        h_rc, h_out, _ = finish(h, 30)
        self.assertEqual(h_rc, 0, h_out)
        # The second device saw the game as it stands and changed nothing.
        self.assertEqual(s_out[-1]["Online"]["Commands"], h_out[-1]["Online"]["Commands"])

    def test_a_game_that_waits_an_old_copy_and_replayed_messages(self):
        """A plays and leaves; B comes later, sees its turn, plays, leaves; A
        comes back and sees B's turn. Then B, restored to a copy three turns
        old, catches up and cannot change what is stored; a captured message
        put back twice changes nothing."""
        a_root, a_env = home("a", self.broker)
        b_root, b_env = home("b", self.broker)
        person_turn = "await turn 15000\nkey 13\nawait stored 10000\n"
        a, code = host(a_env, "Level1.gjl", person_turn + "show Online Round\n")
        a_rc, a_out, a_err = finish(a, 30)
        self.assertEqual(a_rc, 0, (a_out, a_err))
        b = start(b_env, f"join {code}\n{CONNECTED}online\n" + person_turn + "show Online\n")
        b_rc, b_out, b_err = finish(b, 30)
        self.assertEqual(b_rc, 0, (b_out, b_err))
        listed = [o for o in b_out if "turn" in o and "code" in o]
        self.assertEqual(len(listed), 1, b_out)
        self.assertEqual((listed[0]["turn"], listed[0]["level"], listed[0]["opponent"]),
                         ("Your turn", "Level1.gjl", "Player 1"))
        after_b = b_out[-1]["Online"]["Commands"]
        a = start(a_env, f"online\njoin {code}\n{CONNECTED}show Online CurrentPlayer\n")
        a_rc, a_out, a_err = finish(a, 30)
        self.assertEqual(a_rc, 0, (a_out, a_err))
        listed = [o for o in a_out if "turn" in o and "code" in o]
        self.assertEqual(listed[0]["turn"], "Your turn", a_out)
        self.assertEqual(listed[0]["commands"], after_b)
        self.assertEqual(a_out[-1]["Online"]["Commands"], after_b)
        self.assertEqual(a_out[-1]["CurrentPlayer"], 1)

        # Three more turns (A, B, A) from a copy of B's saved game kept now.
        b_saves = saves(b_root)
        with open(b_saves[0], "rb") as f:
            old = f.read()
        for who_env, first in ((a_env, True), (b_env, False), (a_env, True)):
            p = start(who_env, f"join {code}\n{CONNECTED}" + person_turn + "show Online\n")
            rc, out, err = finish(p, 30)
            self.assertEqual(rc, 0, (out, err))
        stored = out[-1]["Online"]["Commands"]
        with open(b_saves[0], "wb") as f:
            f.write(old)
        # A waits for B's turn while every stored message comes again and in the wrong places.
        a = start(a_env, f"join {code}\n{CONNECTED}await turn 30000\nshow Online CurrentPlayer\n")
        time.sleep(1.5)
        self.replay_every_message()
        b = start(b_env, f"join {code}\n{CONNECTED}show Online CurrentPlayer\n" + person_turn + "show Online\n")
        rc, out, err = finish(b, 30)
        self.assertEqual(rc, 0, (out, err))
        caught_up = out[-2]
        self.assertEqual((caught_up["Online"]["Commands"], caught_up["Online"]["Stored"], caught_up["CurrentPlayer"]),
                         (stored, stored, 2))
        a_rc, a_out, a_err = finish(a, 30)
        self.assertEqual(a_rc, 0, (a_out, a_err))
        self.assertEqual(a_out[-1]["Online"]["Commands"], out[-1]["Online"]["Commands"])
        self.assertEqual(a_out[-1]["CurrentPlayer"], 1)
        with open(saves(a_root)[0], "rb") as x, open(b_saves[0], "rb") as y:
            self.assertEqual(x.read(), y.read())

    def replay_every_message(self):
        """Takes every retained message and publishes each again: stored
        again on its own topic (a duplicate) and sent on another one (a replay)."""
        got = subprocess.run(["mosquitto_sub", "-h", "127.0.0.1", "-p", str(self.broker.port), "-t", "kessarine/#",
                              "-v", "-F", "%t %x", "-W", "2"], capture_output=True, text=True, timeout=10).stdout
        messages = [line.split(" ", 1) for line in got.splitlines() if " " in line]
        self.assertGreater(len(messages), 4)
        for i, (topic, payload) in enumerate(messages):
            other = messages[(i + 1) % len(messages)][0]
            for target, retain in ((topic, ["-r"]), (other, [])):
                with tempfile.NamedTemporaryFile(dir=SCRATCH, delete=False) as f:
                    f.write(bytes.fromhex(payload))
                subprocess.run(["mosquitto_pub", "-h", "127.0.0.1", "-p", str(self.broker.port), "-t", target,
                                "-q", "1", "-f", f.name] + retain, check=True, timeout=10)
                os.unlink(f.name)


if __name__ == "__main__":
    main(unittest)
