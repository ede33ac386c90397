#!/usr/bin/env python3
"""Online games between two real game processes over 127.0.0.1, through the
script driver: whole games on every shipped level (each side's computer on
its own seat) end with the same result and byte-identical saved games; a
person who only ends turns plays a whole game against the computer; a wrong
code is turned away while the host keeps waiting.

Usage: online_games_test.py SCRIPT_DRIVER GAME_DIR
Every process is bounded in time; the scratch folder is removed on success."""
import hashlib
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from online_support import END, finish, home, host as host_file, level, main, saves, start  # noqa: E402


def host(env, name, rest):
    return host_file(env, level(name), rest)


class OnlineGames(unittest.TestCase):
    def play(self, level, host_script, guest_script, host_players, guest_players):
        h_root, h_env = home("host", *host_players)
        g_root, g_env = home("guest", *guest_players)
        h, code = host(h_env, level, host_script)
        g = start(g_env)
        g.stdin.write(f"join {code}\n" + guest_script)
        g.stdin.close()
        g_rc, g_out, g_err = finish(g)
        h_rc, h_out, h_err = finish(h)
        self.assertEqual((h_rc, g_rc), (0, 0), f"{level}: {h_out} {h_err} / {g_out} {g_err}")
        h_box = [o["box"]["text"] for o in h_out if "box" in o]
        g_box = [o["box"]["text"] for o in g_out if "box" in o]
        self.assertEqual(len(h_box), 1, h_out)
        self.assertEqual(h_box, g_box, level)
        h_saves, g_saves = saves(h_root), saves(g_root)
        self.assertEqual(len(h_saves), 1)
        self.assertEqual(len(g_saves), 1)
        with open(h_saves[0], "rb") as a, open(g_saves[0], "rb") as b:
            self.assertEqual(a.read(), b.read(), f"{level}: the saved games differ")
        return h_out, g_out

    def test_computers_on_both_seats_every_level(self):
        for n in range(11):
            with self.subTest(level=n):
                self.play(f"Level{n}.gjl", "await connected 10000\nbox ok\n" + END, "await connected 10000\nbox ok\n" + END,
                          ("easy", "human"), ("human", "easy"))

    def test_a_person_against_the_computer(self):
        # The host is a person who ends every turn at once; the guest's computer plays.
        person = "await connected 10000\nbox ok\n" + "await turn 30000\nkey 13\n" * 200 + END
        h_out, _ = self.play("Level1.gjl", person, "await connected 10000\nbox ok\n" + END, ("human", "human"),
                             ("human", "easy"))
        self.assertIn("Player 2 wins!", [o["box"]["text"] for o in h_out if "box" in o])

    def test_a_wrong_code_is_turned_away_and_the_host_waits(self):
        h_root, h_env = home("host")
        # The host stays until the guest leaves, so the guest's "connected" is not cut short.
        h, code = host(h_env, "Level0.gjl", "await connected 20000\nshow Online\nawait ended 20000\n")
        # The same host and port, another secret: a code that passes its own check.
        wrong = self.other_secret(code)
        s_root, s_env = home("stranger")
        s = start(s_env)
        s.stdin.write(f"join {wrong}\nawait ended 10000\nshow Online\n")
        s.stdin.close()
        s_rc, s_out, _ = finish(s)
        self.assertEqual(s_rc, 0, s_out)
        self.assertEqual(s_out[-1]["Online"]["Text"], "Wrong code")
        g_root, g_env = home("guest")
        g = start(g_env)
        g.stdin.write(f"join {code}\nawait connected 10000\nshow Online\nleave\n")
        g.stdin.close()
        g_rc, g_out, _ = finish(g)
        h_rc, h_out, _ = finish(h)
        self.assertEqual((h_rc, g_rc), (0, 0), (h_out, g_out))
        self.assertEqual(h_out[-1]["Online"]["State"], "playing")
        self.assertEqual(h_out[-1]["Online"]["Side"], 1)
        self.assertEqual(g_out[-1]["Online"]["Side"], 2)

    @staticmethod
    def other_secret(code):
        """The same host and port with another secret, its check made right:
        a code that reaches the host and knows the wrong secret."""
        alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"
        bits = "".join(format(alphabet.index(c), "05b") for c in code.replace("-", ""))
        data = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits) - len(bits) % 8, 8))
        body = bytearray(data[:-2])
        for i in range(7, len(body)):  # kind, address and port stay
            body[i] ^= 0x5A
        body += hashlib.blake2b(bytes(body), digest_size=16).digest()[:2]
        bits = "".join(format(b, "08b") for b in body)
        bits += "0" * (-len(bits) % 5)
        chars = "".join(alphabet[int(bits[i:i + 5], 2)] for i in range(0, len(bits), 5))
        return "-".join(chars[i:i + 4] for i in range(0, len(chars), 4))


if __name__ == "__main__":
    main(unittest)
