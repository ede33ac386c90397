"""What the online tests share: a user of their own for each game process
(settings and saves in the scratch folder, every packet on loopback), the
script driver started and finished within a time limit, the games it kept."""
import glob
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile

DRIVER, GAME_DIR = sys.argv[1], sys.argv[2]
SCRATCH = tempfile.mkdtemp(prefix="kessarine-online-")
GAME_SECONDS = 120
END = "await over 100000\nshow Online CurrentPlayer\n"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def home(name, player1="human", player2="human", online=""):
    """A user of their own: settings, saves. `online` adds lines to [online]."""
    root = os.path.join(SCRATCH, name)
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(os.path.join(root, "cfg", "brovak-kessarine"))
    with open(os.path.join(root, "cfg", "brovak-kessarine", "settings.ini"), "w") as f:
        f.write(f"[players]\nplayer1 = {player1}\nplayer2 = {player2}\npace = fast\n"
                "[online]\naddress = 127.0.0.1\ndiscovery = off\nport_mapping = off\n" + online)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(root, "cfg"), XDG_DATA_HOME=os.path.join(root, "data"),
               KESSARINE_LOOPBACK_ONLY="1")
    return root, env


def start(env):
    return subprocess.Popen([DRIVER], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True, env=env, cwd=GAME_DIR)


def level(name):
    return os.path.join(GAME_DIR, "Level", name)


def host(env, file, rest, port=None):
    """Starts a host of `file`; returns the process and the code it printed."""
    p = start(env)
    p.stdin.write(f"host {file} {port or free_port()}\n")
    p.stdin.flush()
    line = p.stdout.readline()
    code = json.loads(line)["code"]
    if rest is not None:
        p.stdin.write(rest)
        p.stdin.close()
    return p, code


def finish(p, seconds=GAME_SECONDS):
    if p.stdin and p.stdin.closed:
        p.stdin = None  # the script was written whole already
    try:
        out, err = p.communicate(timeout=seconds)
    except subprocess.TimeoutExpired:
        p.kill()
        out, err = p.communicate()
        return -9, [json.loads(l) for l in out.splitlines() if l.strip()], err
    return p.returncode, [json.loads(l) for l in out.splitlines() if l.strip()], err


def saves(root):
    return sorted(glob.glob(os.path.join(root, "data", "brovak-kessarine", "saves", "online-*.kgs")))


def boxes(out):
    return [o["box"]["text"] for o in out if "box" in o]


def main(unittest):
    # Names after the two paths pick tests, as unittest reads them.
    result = unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2, exit=False).result
    if result.wasSuccessful():
        shutil.rmtree(SCRATCH, ignore_errors=True)
    else:
        print(f"scratch folder kept: {SCRATCH}")
    sys.exit(0 if result.wasSuccessful() else 1)
