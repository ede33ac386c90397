"""A UDP proxy for tests: carries datagrams between clients and one server on
127.0.0.1, losing, delaying, duplicating and reordering them by a seed.
Every client address gets its own upstream socket, as a router's NAT would.
Runs on a thread until stop(); only loopback addresses are used."""
import heapq
import random
import select
import socket
import threading
import time


class LossyProxy:
    def __init__(self, server_port, loss=0.1, delay=0.2, jitter=0.05, duplicate=0.02, seed=1):
        self.server = ("127.0.0.1", server_port)
        self.loss, self.delay, self.jitter, self.duplicate = loss, delay, jitter, duplicate
        self.random = random.Random(seed)
        self.front = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.front.bind(("127.0.0.1", 0))
        self.port = self.front.getsockname()[1]
        self.upstream = {}  # client address -> socket towards the server
        self.clients = {}   # upstream socket -> client address
        self.queue = []     # (due, order, socket, data, address)
        self.order = 0
        self.counts = {"passed": 0, "lost": 0, "doubled": 0}
        self.running = True
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def schedule(self, sock, data, address):
        if self.random.random() < self.loss:
            self.counts["lost"] += 1
            return
        copies = 2 if self.random.random() < self.duplicate else 1
        self.counts["doubled"] += copies - 1
        for _ in range(copies):
            # Jitter reorders: a later packet may be due before an earlier one.
            due = time.monotonic() + self.delay + self.random.uniform(0, self.jitter)
            self.order += 1
            heapq.heappush(self.queue, (due, self.order, sock, data, address))

    def run(self):
        while self.running:
            wait = 0.01
            if self.queue:
                wait = max(0.0, min(wait, self.queue[0][0] - time.monotonic()))
            ready, _, _ = select.select([self.front] + list(self.clients), [], [], wait)
            for sock in ready:
                try:
                    data, address = sock.recvfrom(65536)
                except OSError:
                    continue
                if sock is self.front:
                    up = self.upstream.get(address)
                    if up is None:
                        up = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                        up.bind(("127.0.0.1", 0))
                        self.upstream[address] = up
                        self.clients[up] = address
                    self.schedule(up, data, self.server)
                else:
                    self.schedule(self.front, data, self.clients[sock])
            now = time.monotonic()
            while self.queue and self.queue[0][0] <= now:
                _, _, sock, data, address = heapq.heappop(self.queue)
                try:
                    sock.sendto(data, address)
                    self.counts["passed"] += 1
                except OSError:
                    pass

    def stop(self):
        self.running = False
        self.thread.join(timeout=5)
        for s in [self.front] + list(self.clients):
            s.close()
