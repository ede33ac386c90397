#!/usr/bin/env python3
"""Online games that go wrong on the way, between two real game processes over
127.0.0.1 through the script driver: a lossy link (a proxy of our own that
loses, delays, duplicates and reorders), either side killed with SIGKILL and
started again, a side stopped past the time-out and continued. Every game
must end on both sides with the same result and byte-identical saved games.
Also: the local network's list found by broadcast on 127.255.255.255, and the
router asked for the port through a fake UPnP device and a fake NAT-PMP
gateway, both served on 127.0.0.1.

Usage: online_network_test.py SCRIPT_DRIVER GAME_DIR
Every process and loop is bounded in time; the scratch folder is removed on success."""
import http.server
import os
import random
import signal
import socket
import struct
import sys
import threading
import time
import unittest
from types import SimpleNamespace

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lossy_proxy import LossyProxy  # noqa: E402
from online_support import END, boxes, finish, free_port, home, host, level, main, saves, start  # noqa: E402

COMPUTERS = (("easy", "human"), ("human", "easy"))
BEGIN = "await connected 30000\nbox ok\n"  # the answer waits for the game-over box


def kept_lines(root):
    """How many lines the side's saved game has (its head, then a line a command)."""
    files = saves(root)
    if not files:
        return 0
    with open(files[0], "rb") as f:
        return f.read().count(b"\n")


def wait_lines(root, lines, seconds=60):
    """Until the side has kept that many lines: a moment inside the game, not after it."""
    until = time.monotonic() + seconds
    while kept_lines(root) < lines:
        if time.monotonic() > until:
            raise AssertionError(f"the game never reached {lines} lines")
        time.sleep(0.05)


def guest(env, code):
    """A guest that joins and plays its seat to the game's end."""
    g = start(env)
    g.stdin.write(f"join {code}\n" + BEGIN + END)
    g.stdin.close()
    return g


class Faults(unittest.TestCase):
    def duel(self, name, port, host_online=""):
        """A host and a guest, a computer on each one's seat, playing level `name`;
        whatever still runs when the test ends is killed and its errors shown."""
        h_root, h_env = home("host", *COMPUTERS[0], online=host_online)
        g_root, g_env = home("guest", *COMPUTERS[1])
        h, code = host(h_env, level(name), BEGIN + END, port)
        d = SimpleNamespace(h=h, g=guest(g_env, code), h_root=h_root, g_root=g_root, h_env=h_env, g_env=g_env,
                            code=code)

        def stop_left_over():
            for p in (d.h, d.g):
                if p.poll() is None:
                    p.kill()
                    _, _, err = finish(p, 10)
                    print(f"killed a process left running; its errors: {err[-2000:]}", file=sys.stderr)

        self.addCleanup(stop_left_over)
        return d

    def same_end(self, d, seconds=180):
        g_rc, g_out, g_err = finish(d.g, seconds)
        h_rc, h_out, h_err = finish(d.h, seconds)
        self.assertEqual((h_rc, g_rc), (0, 0), f"{h_out} {h_err[-2000:]} / {g_out} {g_err[-2000:]}")
        h_box, g_box = boxes(h_out), boxes(g_out)
        self.assertTrue(h_box and h_box[-1] == g_box[-1], (h_box, g_box))
        h_saves, g_saves = saves(d.h_root), saves(d.g_root)
        self.assertEqual((len(h_saves), len(g_saves)), (1, 1))
        with open(h_saves[0], "rb") as a, open(g_saves[0], "rb") as b:
            self.assertEqual(a.read(), b.read(), "the saved games differ")

    def test_a_lossy_link(self):
        for n, seed in ((0, 1), (4, 2)):
            with self.subTest(level=n):
                port = free_port()
                proxy = LossyProxy(port, loss=0.1, delay=0.2, jitter=0.05, duplicate=0.02, seed=seed)
                try:
                    # The code names the proxy, as it would a router's forwarded port.
                    d = self.duel(f"Level{n}.gjl", port, f"address = 127.0.0.1:{proxy.port}\n")
                    self.same_end(d, 300)
                    self.assertGreater(proxy.counts["lost"], 0)
                finally:
                    proxy.stop()

    def test_either_side_killed_and_started_again(self):
        rng = random.Random(7)
        for killed in ("guest", "host"):
            with self.subTest(killed=killed):
                port = free_port()
                d = self.duel("Level5.gjl", port)
                victim, victim_root = (d.g, d.g_root) if killed == "guest" else (d.h, d.h_root)
                # At a random moment of the game, between two of its commands or inside a turn.
                wait_lines(victim_root, rng.randint(20, 60))
                victim.send_signal(signal.SIGKILL)
                finish(victim, 10)
                self.assertTrue(saves(victim_root), "nothing kept before the kill")
                time.sleep(rng.uniform(0.5, 3.0))
                if killed == "guest":
                    d.g = guest(d.g_env, d.code)
                else:
                    # The host's own file, hosted again: the same code, and the
                    # guest that kept trying comes back by itself.
                    d.h, again = host(d.h_env, saves(d.h_root)[0], BEGIN + END, port)
                    self.assertEqual(again, d.code)
                self.same_end(d)

    def test_a_side_stopped_past_the_time_out(self):
        d = self.duel("Level5.gjl", free_port())
        wait_lines(d.h_root, 30)
        d.h.send_signal(signal.SIGSTOP)
        time.sleep(12)  # the guest's time-out is 5 s: it sees the loss and keeps trying
        d.h.send_signal(signal.SIGCONT)
        self.same_end(d)


class LocalNetwork(unittest.TestCase):
    def test_games_found_by_broadcast(self):
        lan = free_port()
        where = f"discovery = 127.255.255.255:{lan}\n"
        h_root, h_env = home("host", online=where)
        h, _ = host(h_env, level("Level3.gjl"), "await time 6000\nshow Online\nleave\n")
        # A host of another version, and a stranger's garbage on the same port.
        other = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        other.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        other.bind(("", lan))
        other.settimeout(0.2)
        stop = threading.Event()

        def answer():
            while not stop.is_set():
                try:
                    data, sender = other.recvfrom(600)
                except OSError:
                    continue
                if b'"find"' in data:
                    other.sendto(b'{"brovak-kessarine":"game","protocol":1,"host":"old\x01box","level":"Level9",'
                                 b'"version":"0.9","port":47600}', sender)
                    other.sendto(b'{"brovak-kessarine":"game","protocol":1,"host":7}', sender)
                    other.sendto(b"\xff" * 700, sender)

        t = threading.Thread(target=answer, daemon=True)
        t.start()
        try:
            s_root, s_env = home("searcher", online=where)
            s = start(s_env)
            s.stdin.write("key 78\nawait lan 5000\n")
            s.stdin.write(f"shot {os.path.join(s_root, 'lan.bmp')}\nshow Lan\n")
            s.stdin.close()
            rc, out, err = finish(s, 30)
            self.assertEqual(rc, 0, (out, err))
            found = {g["Level"]: g for g in out[-1]["Lan"]}
            self.assertIn("Level3", found)
            self.assertEqual(found["Level3"]["Address"].split(":")[0], "127.0.0.1")
            if "Level9" in found:  # the fake answered in time: shown safely
                self.assertEqual(found["Level9"]["Host"], "old?box")
                self.assertEqual(found["Level9"]["Version"], "0.9")
            self.assertEqual(len(found), len(out[-1]["Lan"]))
        finally:
            stop.set()
            t.join(timeout=2)
            other.close()
            rc, out, _ = finish(h, 20)
        self.assertEqual(rc, 0)
        self.assertGreaterEqual(out[-1]["Online"]["LanAnswers"], 1)


class FakeRouter(http.server.BaseHTTPRequestHandler):
    """A UPnP Internet Gateway Device of the fewest words, on 127.0.0.1."""
    actions = []
    SERVICE = "urn:schemas-upnp-org:service:WANIPConnection:1"

    def log_message(self, *args):
        pass

    def reply(self, body, kind="text/xml"):
        data = body.encode()
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        port = self.server.server_address[1]
        self.reply(f"""<?xml version="1.0"?>
<root xmlns="urn:schemas-upnp-org:device-1-0"><URLBase>http://127.0.0.1:{port}/</URLBase><device>
<deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType><deviceList><device>
<deviceType>urn:schemas-upnp-org:device:WANDevice:1</deviceType><deviceList><device>
<deviceType>urn:schemas-upnp-org:device:WANConnectionDevice:1</deviceType><serviceList><service>
<serviceType>{self.SERVICE}</serviceType><serviceId>urn:upnp-org:serviceId:WANIPConn1</serviceId>
<controlURL>/ctl/IPConn</controlURL><eventSubURL>/evt/IPConn</eventSubURL><SCPDURL>/WANIPCn.xml</SCPDURL>
</service></serviceList></device></deviceList></device></deviceList></device></root>""")

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode()
        action = self.headers.get("SOAPAction", "").strip('"').split("#")[-1]
        FakeRouter.actions.append((action, body))
        answer = "<NewExternalIPAddress>127.0.0.3</NewExternalIPAddress>" if action == "GetExternalIPAddress" else ""
        self.reply(f"""<?xml version="1.0"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"
s:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><s:Body><u:{action}Response
xmlns:u="{self.SERVICE}">{answer}</u:{action}Response></s:Body></s:Envelope>""")


class Router(unittest.TestCase):
    def host_and_leave(self, mapping):
        port = free_port()
        h_root, h_env = home("host", online=f"address = auto\nport_mapping = {mapping}\n")
        h, code = host(h_env, level("Level0.gjl"), "await router 10000\nshow Online\nleave\n", port)
        rc, out, err = finish(h, 30)
        self.assertEqual(rc, 0, (out, err))
        return port, code, out[-1]["Online"]

    def test_upnp(self):
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), FakeRouter)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        FakeRouter.actions = []
        try:
            port, _, online = self.host_and_leave(f"http://127.0.0.1:{server.server_address[1]}/rootDesc.xml")
        finally:
            server.shutdown()
            server.server_close()
        self.assertIn("UPnP", online["Router"])
        self.assertEqual(online["Peer"], f"127.0.0.3:{port}")
        names = [a for a, _ in FakeRouter.actions]
        self.assertIn("AddPortMapping", names)
        add = dict(FakeRouter.actions)["AddPortMapping"]
        self.assertIn(f"<NewExternalPort>{port}</NewExternalPort>", add)
        self.assertIn("<NewProtocol>UDP</NewProtocol>", add)
        self.assertEqual(names[-1], "DeletePortMapping")  # taken back on leaving

    def test_nat_pmp(self):
        gateway = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        gateway.bind(("127.0.0.1", 5351))
        gateway.settimeout(0.2)
        requests, stop = [], threading.Event()

        def serve():
            while not stop.is_set():
                try:
                    data, sender = gateway.recvfrom(64)
                except OSError:
                    continue
                requests.append(data)
                if data[:2] == b"\x00\x00":  # the public address
                    gateway.sendto(struct.pack("!BBHI4s", 0, 128, 0, 1, socket.inet_aton("127.0.0.4")), sender)
                elif data[1] == 1:  # a UDP mapping: granted one port higher
                    private, public, life = struct.unpack("!HHI", data[4:12])
                    gateway.sendto(struct.pack("!BBHIHHI", 0, 129, 0, 1, private, private + 1 if life else 0,
                                               life), sender)

        t = threading.Thread(target=serve, daemon=True)
        t.start()
        try:
            port, _, online = self.host_and_leave("natpmp:127.0.0.1")
        finally:
            stop.set()
            t.join(timeout=2)
            gateway.close()
        self.assertIn("NAT-PMP", online["Router"])
        self.assertEqual(online["Peer"], f"127.0.0.4:{port + 1}")
        lifetimes = [struct.unpack("!I", r[8:12])[0] for r in requests if len(r) == 12]
        self.assertGreater(lifetimes[0], 0)
        self.assertEqual(lifetimes[-1], 0)  # taken back on leaving

    def test_no_router_names_the_port(self):
        # Nobody listens there: the screen says which port to forward.
        port, _, online = self.host_and_leave(f"http://127.0.0.1:{free_port()}/rootDesc.xml")
        self.assertIn(f"forward UDP port {port}", online["Router"])


if __name__ == "__main__":
    main(unittest)
