"""A small watcher on one X connection (ctypes over libX11 and libXdamage):
finds the game's window and counts the frames it puts on the screen."""
import ctypes
import ctypes.util
import select
import time

TITLE = b"Brovak Kessarine"
MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
DAMAGE_REPORT_NON_EMPTY = 3
DAMAGE_NOTIFY = 0

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", XMapEvent), ("pad", ctypes.c_long * 24)]


class Display:
    def __init__(self):
        self.dpy = x11.XOpenDisplay(None)
        if not self.dpy:
            raise RuntimeError("no X display")
        self.root = x11.XDefaultRootWindow(self.dpy)
        self.fd = x11.XConnectionNumber(self.dpy)

    def name_of(self, window):
        name = ctypes.c_char_p()
        if x11.XFetchName(self.dpy, window, ctypes.byref(name)) and name.value:
            return name.value
        return None

    def game_window(self):
        """The top-level window named TITLE, or None."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not x11.XQueryTree(self.dpy, self.root, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                              ctypes.byref(count)):
            return None
        found = None
        for i in range(count.value):
            if self.name_of(children[i]) == TITLE:
                found = children[i]
        if children:
            x11.XFree(children)
        return found

    def watch_maps(self):
        x11.XSelectInput(self.dpy, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        x11.XFlush(self.dpy)

    def wait_for_map(self, alive, deadline):
        """True once a window named TITLE is mapped; alive() false stops the wait."""
        event = XEvent()
        while time.perf_counter() < deadline:
            while x11.XPending(self.dpy):
                x11.XNextEvent(self.dpy, ctypes.byref(event))
                if event.type == MAP_NOTIFY and self.name_of(event.xmap.window) == TITLE:
                    return True
            if not alive():
                return False
            select.select([self.fd], [], [], 0.05)
        return False

    def count_frames(self, window, seconds):
        """Updates of `window` over `seconds`: one per frame put on the screen."""
        damage = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
        damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                 ctypes.POINTER(ctypes.c_int)]
        damage.XDamageCreate.restype = ctypes.c_ulong
        damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        damage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
        damage.XDamageDestroy.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not damage.XDamageQueryExtension(self.dpy, ctypes.byref(event_base), ctypes.byref(error_base)):
            return None
        handle = damage.XDamageCreate(self.dpy, window, DAMAGE_REPORT_NON_EMPTY)
        damage.XDamageSubtract(self.dpy, handle, 0, 0)
        x11.XSync(self.dpy, 0)
        while x11.XPending(self.dpy):  # what was queued before the count starts
            x11.XNextEvent(self.dpy, ctypes.byref(XEvent()))
        frames = 0
        event = XEvent()
        end = time.perf_counter() + seconds
        while (left := end - time.perf_counter()) > 0:
            select.select([self.fd], [], [], left)
            while x11.XPending(self.dpy):
                x11.XNextEvent(self.dpy, ctypes.byref(event))
                if event.type == event_base.value + DAMAGE_NOTIFY:
                    frames += 1
                    damage.XDamageSubtract(self.dpy, handle, 0, 0)
                    x11.XFlush(self.dpy)
        damage.XDamageDestroy(self.dpy, handle)
        x11.XSync(self.dpy, 0)
        return frames
