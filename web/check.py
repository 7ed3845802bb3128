#!/usr/bin/python3
"""The page in a real browser: headless Chromium driven over its DevTools protocol.

Checks, each on a fresh profile, in Chromium's phone emulation (touch events, pixel ratio 2):
  autoplay   ?autoplay=1&levels=1-3 plays every level through the course and the tank with the bot,
             each level's result line reaching the console; a screenshot mid-level shows the play scene
  steer      a person's level (?fixed=1): a touch drag to the right moves the character right, one to the left, left
  finger     a person's game from Home (?fixed=1, nothing else in the address), touched only through the
             browser's touch events: a due daily reward claimed, play, level 1 steered through the course
             and the tank's phase to its end screen, the coins claimed and Home again; the page's audio
             context is suspended until the first touch and running after it, and the level's sounds reach
             its audio graph
  reload     a level the bot completed with ?keep=1 is still the saved level after a reload
  fetch      the page's HTTP client against routes of this script's server (--fetch-page DIR: its test page):
             2xx with a body within the cap succeeds, a 500, a body over the cap, a refused connection
             and a server that never answers (a 1 s limit) fail, each on a later frame than its start
  share      the page's share script with the browser's share sheet and clipboard stood in for: the sheet
             gets the picture and the text where it takes files, else the picture downloads and the
             text goes on the clipboard; a closed sheet is left at that
  first      prints the median time to the first frame over N loads (a benchmark, never a verdict)
Usage: web/check.py PAGE_DIR [--out DIR] [--only NAME[,NAME]] [--first-frame-runs N]
Exits 0 when every check asked for passed; one line per check on stdout.
"""
import argparse
import asyncio
import atexit
import base64
import functools
import json
import os
import shutil
import signal
import socketserver
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import zlib

import websockets

from serve import Handler

# Safety bounds so a hung browser ends the run; the checks' verdicts never depend on them.
LOAD_BOUND_S = 60
AUTOPLAY_BOUND_S = 600
PHONE = {"width": 412, "height": 732, "mobile": True}
# Every browser this run started, ended at exit however the run ends (CTest's timeout sends SIGTERM).
STARTED = []
atexit.register(lambda: [p.kill() for p in STARTED if p.poll() is None])
signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))


class QuietHandler(Handler):
    def log_message(self, *args):
        pass


# The fetch check's routes: status and body length (all 'k's), and what the client must make of them.
MIB = 1 << 20
FETCH_ROUTES = {
    "ok": (200, 7, "success"),
    "empty": (204, 0, "success"),
    "cap": (200, MIB, "success"),
    "over": (200, MIB + 1, "failure"),
    "500": (500, 5, "failure"),
    "404": (404, 5, "failure"),
}
# "hang" never answers within the client's limit; "refused" goes to a closed port: both fail with no status.
FETCH_EXPECTED = {**{name: (result, status, size if result == "success" else 0)
                     for name, (status, size, result) in FETCH_ROUTES.items()},
                  "hang": ("failure", 0, 0), "refused": ("failure", 0, 0)}
RELEASE_HANGING = threading.Event()
atexit.register(RELEASE_HANGING.set)


class FetchHandler(QuietHandler):
    def do_GET(self):
        name = self.path[len("/fetch/"):] if self.path.startswith("/fetch/") else None
        if name == "hang":
            RELEASE_HANGING.wait(30)
            return
        if name not in FETCH_ROUTES:
            return super().do_GET()
        status, size, _ = FETCH_ROUTES[name]
        self.send_response(status)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        self.wfile.write(b"k" * size)


def serve(directory, handler_class=QuietHandler):
    """An HTTP server for `directory` on 127.0.0.1 on a free port, in a thread; returns (server, port)."""
    handler = functools.partial(handler_class, directory=directory)
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, server.server_address[1]


class Browser:
    """One headless Chromium with a fresh profile, and one page in it driven over CDP."""

    def __init__(self, scale=2):
        self.scale = scale
        self.profile = tempfile.mkdtemp(prefix="kombrix-chromium-")
        args = ["chromium", "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--disable-quic", "--disable-extensions", "--mute-audio",
                "--autoplay-policy=document-user-activation-required", "--remote-debugging-port=0",
                "--user-data-dir=" + self.profile, "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        STARTED.append(self.process)
        self.console = []
        self.errors = []
        self.next_id = 0
        self.pending = {}
        self.waiters = []

    async def start(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        for _ in range(LOAD_BOUND_S * 10):
            if os.path.exists(port_file) and len(open(port_file).read().split()) >= 2:
                break
            await asyncio.sleep(0.1)
        port, path = open(port_file).read().split()[:2]
        self.ws = await websockets.connect("ws://127.0.0.1:%s%s" % (port, path), max_size=64 << 20)
        self.reader = asyncio.ensure_future(self.read())
        targets = await self.call("Target.getTargets")
        page = next(t for t in targets["targetInfos"] if t["type"] == "page")
        attached = await self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)
        self.session = attached["sessionId"]
        for domain in ("Page", "Runtime"):
            await self.send(domain + ".enable")
        await self.send("Emulation.setDeviceMetricsOverride", **{**PHONE, "deviceScaleFactor": self.scale})
        await self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    async def read(self):
        async for raw in self.ws:
            message = json.loads(raw)
            if "id" in message and message["id"] in self.pending:
                self.pending.pop(message["id"]).set_result(message)
            elif message.get("method") == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"])
                self.console.append(text)
                for waiter in list(self.waiters):
                    if waiter[0](text):
                        self.waiters.remove(waiter)
                        waiter[1].set_result(text)
            elif message.get("method") == "Runtime.exceptionThrown":
                details = message["params"]["exceptionDetails"]
                thrown = details.get("exception", {}).get("description", "")
                self.errors.append((details.get("text", "exception") + " " + thrown).strip())

    async def call(self, method, session=None, **params):
        self.next_id += 1
        future = asyncio.get_event_loop().create_future()
        self.pending[self.next_id] = future
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        await self.ws.send(json.dumps(message))
        reply = await asyncio.wait_for(future, LOAD_BOUND_S)
        if "error" in reply:
            raise RuntimeError("%s: %s" % (method, reply["error"].get("message")))
        return reply.get("result", {})

    async def send(self, method, **params):
        return await self.call(method, self.session, **params)

    def console_line(self, predicate, bound=LOAD_BOUND_S):
        """Waits for the first console line (already seen or to come) that `predicate` accepts."""
        for text in self.console:
            if predicate(text):
                return asyncio.sleep(0, text)
        future = asyncio.get_event_loop().create_future()
        self.waiters.append((predicate, future))
        return asyncio.wait_for(future, bound)

    async def open(self, url):
        self.console.clear()
        await self.send("Page.navigate", url=url)
        await self.console_line(lambda t: t.startswith("kombrix: first frame"))

    async def evaluate(self, expression):
        result = await self.send("Runtime.evaluate", expression=expression, returnByValue=True)
        return result["result"].get("value")

    async def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        await self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    async def drag(self, x0, x1, y, steps=24):
        await self.touch("touchStart", x0, y)
        for i in range(1, steps + 1):
            await asyncio.sleep(1 / 60)
            await self.touch("touchMove", x0 + (x1 - x0) * i / steps, y)
        await self.touch("touchEnd", x1, y)

    async def screenshot(self, path):
        shot = await self.send("Page.captureScreenshot", format="png")
        data = base64.b64decode(shot["data"])
        with open(path, "wb") as f:
            f.write(data)
        return data

    async def close(self):
        try:
            await self.call("Browser.close")
        except Exception:
            pass
        self.reader.cancel()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


def png_colours(data):
    """The number of distinct RGB colours in an 8-bit RGB(A) PNG without interlacing (Chromium's screenshots)."""
    width, height, depth, colour_type = struct.unpack(">IIBB", data[16:26])
    channels = {2: 3, 6: 4}[colour_type]
    assert depth == 8
    chunks, at = [], 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            chunks.append(data[at + 8:at + 8 + length])
        at += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    previous = bytearray(stride)
    colours = set()
    for row in range(height):
        start = row * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        if row % 4 == 0:
            for x in range(0, stride, channels * 4):
                colours.add(bytes(line[x:x + 3]))
        previous = line
    return len(colours)


async def check_autoplay(url, out):
    # Pixel ratio 1: the software rasteriser draws the long bot run four times faster than at 2.
    browser = Browser(scale=1)
    try:
        await browser.start()
        await browser.open(url + "?autoplay=1&levels=1-3&json=1")
        # Three seconds into level 1 the character is bouncing along the course.
        await asyncio.sleep(3)
        shot = await browser.screenshot(os.path.join(out, "autoplay-level1.png"))
        await browser.console_line(lambda t: t == "kombrix: autoplay done", AUTOPLAY_BOUND_S)
        results = [json.loads(t) for t in browser.console if t.startswith("{")]
        faults = []
        if [r["level"] for r in results] != [1, 2, 3]:
            faults.append("levels reported: %s" % [r["level"] for r in results])
        for r in results:
            # Points carried means the course was played to its end; a result means the tank's phase ended.
            if r["result"] == "unfinished" or r["points_carried"] is None:
                faults.append("level %d: %s, points carried %s" % (r["level"], r["result"], r["points_carried"]))
        colours = png_colours(shot)
        if colours < 40:
            faults.append("the screenshot holds only %d colours" % colours)
        faults += browser.errors
        summary = "; ".join("level %d %s" % (r["level"], r["result"]) for r in results)
        return not faults, "%s; screenshot %d colours" % (summary, colours), faults
    finally:
        await browser.close()


async def check_steer(url, out):
    browser = Browser()
    try:
        await browser.start()
        # Fixed 1/60 s ticks: the steering's response per frame does not then hang on how fast the
        # software rasteriser draws.
        await browser.open(url + "?level=1&fixed=1")
        await asyncio.sleep(1.5)
        # A tap starts the run where the level waits for one.
        await browser.touch("touchStart", 206, 500)
        await browser.touch("touchEnd", 206, 500)
        await asyncio.sleep(1.0)
        moves = []
        for x0, x1 in ((120, 300), (300, 120)):
            before = await browser.evaluate("Module._kombrix_character_x()")
            await browser.drag(x0, x1, 560)
            await asyncio.sleep(0.1)
            after = await browser.evaluate("Module._kombrix_character_x()")
            moves.append((after - before) if before is not None and after is not None else float("nan"))
        await browser.screenshot(os.path.join(out, "steer.png"))
        right, left = moves
        ok = right > 0.5 and left < -0.5
        return ok, "drag right moved x by %+.2f, drag left by %+.2f" % (right, left), browser.errors
    finally:
        await browser.close()


async def check_reload(url, out):
    browser = Browser(scale=1)
    try:
        await browser.start()
        await browser.open(url + "?autoplay=1&levels=1-1&json=1&keep=1")
        await browser.console_line(lambda t: t == "kombrix: autoplay done", AUTOPLAY_BOUND_S)
        result = next(json.loads(t) for t in browser.console if t.startswith("{"))
        # The browser's save completing is what the store reports as flushed.
        await browser.console_line(lambda t: t.startswith("flushed ") and "KOMBRIX_SAVED_LEVEL" in t)
        await browser.open(url)
        saved = await browser.evaluate("Module._kombrix_saved_level()")
        ok = result["result"] == "completed" and saved == result["saved_level_after"] and saved == 2
        return ok, "level 1 %s, saved level %s after the reload" % (result["result"], saved), browser.errors
    finally:
        await browser.close()


# The page's audio graph watched from the page: the state of its Web Audio context, and the loudest
# sample through the mix (an analyser tapped on OpenAL's master gain) and the one-shots started (sources
# playing a clip without a loop), each since the mark was last reset.
AUDIO_TAP = """(function() {
  if (window.kombrixAudio) return true;
  var ctx = null;
  for (var id in AL.contexts) if (AL.contexts[id] && AL.contexts[id].audioCtx) ctx = AL.contexts[id];
  if (!ctx) return false;
  var analyser = ctx.audioCtx.createAnalyser();
  ctx.gain.connect(analyser);
  var samples = new Float32Array(analyser.fftSize);
  var audio = window.kombrixAudio = {peak: 0, oneShots: 0, seen: new Set(),
                                     state: function() { return ctx.audioCtx.state; }};
  setInterval(function() {
    analyser.getFloatTimeDomainData(samples);
    for (var i = 0; i < samples.length; i++) audio.peak = Math.max(audio.peak, Math.abs(samples[i]));
    for (var s in ctx.sources) {
      var src = ctx.sources[s];
      if (src.state === 0x1012 && !src.looping && src.bufQueue.length && !audio.seen.has(src.bufStartTime)) {
        audio.seen.add(src.bufStartTime);
        audio.oneShots++;
      }
    }
  }, 20);
  return true;
})()"""
AUDIO_READ = ("(function(a) { var r = {state: a.state(), peak: a.peak, oneShots: a.oneShots}; a.peak = 0; a.oneShots = 0;"
              " return r; })(window.kombrixAudio)")
# Frames the finger check lets a level's screens take before it calls the page stuck (about 5 minutes
# of the game's own time at the fixed 1/60 s a frame); the check counts the page's frames, not seconds.
FINGER_FRAME_BOUND = 18000


class Finger:
    """One finger on the page's canvas, acting only through the browser's touch events; it reads the game
    through the page's probe (`_kombrix_probe`) and waits on the page's own frame count, never on time."""

    def __init__(self, browser):
        self.browser = browser
        self.down = False
        self.at = (0.0, 0.0)
        self.origin = (0.0, 0.0)
        self.frame = 0
        self.touches = 0

    async def start(self):
        rect = "(function(r) { return [r.left, r.top]; })(Module.canvas.getBoundingClientRect())"
        self.origin = tuple(await self.browser.evaluate(rect))

    async def probe(self):
        state = json.loads(await self.browser.evaluate("UTF8ToString(Module._kombrix_probe())"))
        self.frame = state.get("frame", self.frame)
        return state

    async def next_frame(self):
        """Waits until the page has drawn at least one frame since the last probe, and probes again."""
        last = self.frame
        while True:
            state = await self.probe()
            if state["frame"] > last:
                return state
            await asyncio.sleep(0.004)

    async def touch(self, kind, x, y):
        self.touches += 1
        self.at = (x, y)
        await self.browser.touch(kind, self.origin[0] + x, self.origin[1] + y)

    async def press(self, x, y):
        await self.touch("touchStart", x, y)
        self.down = True

    async def move(self, x, y):
        await self.touch("touchMove", x, y)

    async def lift(self):
        if self.down:
            await self.touch("touchEnd", *self.at)
            self.down = False

    async def tap(self, x, y):
        """Down on one frame, up on a later one, as a finger taps."""
        await self.press(x, y)
        await self.next_frame()
        await self.lift()


def next_row(level):
    """The tiles of the row the character lands on next (those strictly ahead of it, nearest first)."""
    z = level["player"]["z"]
    ahead = [t for t in level.get("tiles", []) if t["z"] > z + 0.01]
    if not ahead:
        return []
    first = min(t["z"] for t in ahead)
    return [t for t in ahead if abs(t["z"] - first) < 1.0]


def tile_worth(tile):
    """A player's rough liking of a tile: multipliers and points first, a trap last, an obstacle never."""
    return {"booster": 100 + tile["value"], "points": tile["value"], "plain": 0, "trap": -100}.get(tile["kind"])


class FingerPolicy:
    """What a simple player does on each screen: claims a due daily reward, plays, steers the character
    for the best tile of the next row, buys the tank a shot and what else the points pay for, steers the
    tank at the items ahead, claims the level's coins and goes home."""

    def __init__(self, finger, width):
        self.finger = finger
        self.width = width
        self.screens = []           # each screen in the order it came on top
        self.result = None          # the end screen's caption
        self.px_per_unit = 40.0     # drag pixels per unit the character moves, learned while steering
        self.steered = {"character": 0, "tank": 0}
        self.followed = 0           # drags the character was seen to follow
        self.tank_reach = 0.0       # farthest the tank went from the middle of the road
        self.tank_driven = 0        # frames seen with the tank under way
        self.rest = {}              # button name -> its centre in the last probe, to tap it only at rest
        self.patience = 0           # frames still to wait after a tap
        self.bought = []
        self.reward_seen = False
        self.last_char = None
        self.start_z = None         # where the character stood at the level's starting tap
        self.regrip = False         # the tank's finger reached the edge: still for a frame, then lifted

    async def step(self, state):
        screen = state["screen"]
        if not self.screens or self.screens[-1] != screen:
            self.screens.append(screen)
            self.rest, self.patience = {}, 0
        level = state.get("level") or {}
        if screen == "in-game" and "close" not in state["buttons"]:
            return await self.play(level)
        if self.finger.down:
            await self.finger.lift()
            return
        if self.patience > 0:
            self.patience -= 1
            return
        want = self.want(screen, state)
        buttons = state.get("buttons", {})
        # Only a button that stood still since the last look is tapped (no tap on one still sliding in).
        still = {n: c for n, c in buttons.items() if self.rest.get(n) == c}
        self.rest = dict(buttons)
        if want in still:
            await self.finger.tap(*still[want])
            if screen == "in-game":
                self.bought.append(want)
            self.patience = 30

    def want(self, screen, state):
        buttons = state.get("buttons", {})
        if screen == "home":
            if state.get("rewardDue") and not self.reward_seen:
                return "reward"
            return "play" if self.result is None else None
        if screen == "daily reward":
            self.reward_seen = True
            return "claim" if "claim" in buttons else "close"
        if screen == "in-game":
            # The tank's panel: a shot first, then the upgrade bought least so far while the points pay for one.
            if "single" not in self.bought:
                return "single" if "single" in buttons else "close"
            return next((n for n in sorted(("power", "rate", "distance"), key=self.bought.count) if n in buttons),
                        "close")
        if screen == "revive":
            return "close"
        if screen == "end":
            self.result = state.get("result") or self.result
            return "claim" if "claim" in buttons else "home"
        return None

    async def play(self, level):
        player = level.get("player", {})
        tank = level.get("tank", {})
        if tank.get("moving"):
            return await self.steer_tank(tank, level.get("items", []))
        if not player.get("steerable"):
            if self.finger.down:
                return await self.finger.lift()
            # The level waits for a first tap to set off; tapped again while the character has not moved.
            if level.get("state") == "playing" and player and self.start_z in (None, player["z"]):
                if self.patience > 0:
                    self.patience -= 1
                    return
                self.start_z = player["z"]
                await self.finger.tap(self.width / 2, 500)
                self.patience = 60
            return
        self.start_z = float("nan")  # under way: no more starting taps
        row = [t for t in next_row(level) if tile_worth(t) is not None]
        if not row:
            return await self.finger.lift()
        x = player["x"]
        best = max(row, key=lambda t: (tile_worth(t), -abs(t["x"] - x)))
        await self.steer_character(x, best["x"])

    async def steer_character(self, x, target):
        finger = self.finger
        if self.last_char is not None and finger.down and abs(self.last_char[1]) > 4:
            moved = x - self.last_char[0]
            if abs(moved) > 0.02 and moved * self.last_char[1] > 0:
                self.followed += 1
                self.px_per_unit = 0.7 * self.px_per_unit + 0.3 * abs(self.last_char[1] / moved)
        error = target - x
        if abs(error) < 0.12:
            self.last_char = None
            return await finger.lift()  # on target: the camera catching up must not drag it on
        if not finger.down:
            self.last_char = None
            return await finger.press(0.25 * self.width if error > 0 else 0.75 * self.width, 560)
        dx = max(-40.0, min(40.0, 0.7 * error * self.px_per_unit))
        nx = finger.at[0] + dx
        if nx < 12 or nx > self.width - 12:
            self.last_char = None
            return await finger.lift()  # out of room: lift and grip again
        self.last_char = (x, dx)
        self.steered["character"] += 1
        await finger.move(nx, 560)

    async def steer_tank(self, tank, items):
        finger = self.finger
        self.tank_reach = max(self.tank_reach, abs(tank["x"]))
        self.tank_driven += 1
        ahead = [i for i in items if i["z"] > tank["z"] + 1.0]
        target = 0.0
        if ahead:
            nearest = min(i["z"] for i in ahead)
            # The nearest item of the nearest row (the leftmost of a tie), as a player picks one.
            row = [i["x"] for i in ahead if i["z"] < nearest + 1.5]
            target = max(-5.0, min(5.0, min(row, key=lambda x: (abs(x - tank["x"]), x))))
        heading = max(-0.5, min(0.5, 0.25 * (target - tank["x"])))
        dx = max(-30.0, min(30.0, 150.0 * (heading - tank["fx"])))
        if not finger.down:
            return await finger.press(self.width / 2, 560)
        if self.regrip:
            # The tank keeps the last drag after a lift, so the finger held still a frame before this.
            self.regrip = False
            return await finger.lift()
        nx = finger.at[0] + dx
        if nx < 12 or nx > self.width - 12:
            self.regrip = True
            return
        if abs(dx) > 0.5:
            self.steered["tank"] += 1
            await finger.move(nx, 560)


async def check_finger(url, out):
    """From Home to a level's end and back, through touches alone, with the sound coming on at the first one."""
    browser = Browser()
    try:
        await browser.start()
        # Fixed 1/60 s ticks: the level plays the same however slowly the software rasteriser draws.
        await browser.open(url + "?fixed=1")
        finger = Finger(browser)
        await finger.start()
        faults = []
        if not await browser.evaluate(AUDIO_TAP):
            faults.append("the page opened no audio context")
        await finger.next_frame()
        await finger.next_frame()
        before = await browser.evaluate(AUDIO_READ)
        if before["state"] != "suspended" or before["peak"] > 0:
            faults.append("before any touch the audio is %s with a peak of %.3f" % (before["state"], before["peak"]))
        policy = FingerPolicy(finger, (await browser.evaluate("Module.canvas.getBoundingClientRect().width")))
        after_touch = None
        level_audio = {"peak": 0.0, "oneShots": 0}
        state = await finger.probe()
        start_frame = state["frame"]
        while not (policy.result and state["screen"] == "home"):
            if state["frame"] - start_frame > FINGER_FRAME_BOUND:
                faults.append("stuck on the %s screen (screens: %s)" % (state["screen"], " > ".join(policy.screens)))
                break
            await policy.step(state)
            if after_touch is None and finger.touches >= 2:
                # The context resumes asynchronously: a few of the page's frames later at most.
                for _ in range(60):
                    after_touch = await browser.evaluate(AUDIO_READ)
                    if after_touch["state"] != "suspended":
                        break
                    await finger.next_frame()
            if state["screen"] == "in-game":
                heard = await browser.evaluate(AUDIO_READ)
                level_audio["peak"] = max(level_audio["peak"], heard["peak"])
                level_audio["oneShots"] += heard["oneShots"]
            state = await finger.next_frame()
        policy.screens.append(state["screen"])
        await browser.screenshot(os.path.join(out, "finger-home.png"))
        if after_touch is None or after_touch["state"] != "running":
            faults.append("after the first touch the audio is %s" % (after_touch or {}).get("state"))
        if level_audio["peak"] < 0.01 or level_audio["oneShots"] == 0:
            faults.append("the level's sounds did not reach the audio graph (peak %.3f, %d one-shots)"
                          % (level_audio["peak"], level_audio["oneShots"]))
        if policy.followed == 0:
            faults.append("the character never followed a drag (%d sent)" % policy.steered["character"])
        if policy.tank_driven == 0:
            faults.append("the level never reached its tank phase")
        elif policy.steered["tank"] == 0 or policy.tank_reach < 1.0:
            faults.append("the tank was not steered (%d drags, %.2f off the middle at most)"
                          % (policy.steered["tank"], policy.tank_reach))
        for needed in ("home", "in-game", "end"):
            if needed not in policy.screens:
                faults.append("never saw the %s screen" % needed)
        saved = await browser.evaluate("Module._kombrix_saved_level()")
        if policy.result == "completed" and saved != 2:
            faults.append("level 1 completed but the saved level is %s" % saved)
        faults += browser.errors
        summary = ("%s; level 1 %s, %d touches (%d character drags, %d followed, %d tank drags); audio %s before the first "
                   "touch, %s after; level peak %.2f, %d one-shots; tank %.1f off the middle" %
                   (" > ".join(policy.screens), policy.result, finger.touches, policy.steered["character"], policy.followed,
                    policy.steered["tank"], before["state"], (after_touch or {}).get("state"), level_audio["peak"],
                    level_audio["oneShots"], policy.tank_reach))
        return not faults and policy.result is not None, summary, faults
    finally:
        await browser.close()


async def check_fetch(fetch_page):
    server, port = serve(fetch_page, FetchHandler)
    browser = Browser(scale=1)
    try:
        await browser.start()
        await browser.send("Page.navigate", url="http://127.0.0.1:%d/kombrix_web_fetch_check.html" % port)
        done = await browser.console_line(lambda t: t.startswith("fetch check done"))
        faults = []
        started = next(t for t in browser.console if t.startswith("fetch started"))
        if started != "fetch started %d in flight, done inside get: no" % len(FETCH_EXPECTED):
            faults.append(started)
        if done != "fetch check done, in flight 0":
            faults.append(done)
        seen = {}
        for text in browser.console:
            if text.startswith("fetch {"):
                r = json.loads(text[len("fetch "):])
                seen[r["name"]] = (r["result"], r["status"], r["bytes"])
                if not r["intact"]:
                    faults.append("%s: the body came back altered" % r["name"])
        for name, expected in FETCH_EXPECTED.items():
            if seen.get(name) != expected:
                faults.append("%s: got %s, expected %s" % (name, seen.get(name), expected))
        faults += browser.errors
        return not faults, "%d requests in flight at once" % len(seen), faults
    finally:
        RELEASE_HANGING.set()
        await browser.close()
        server.shutdown()


# Each case: how the browser's share sheet behaves ("none": no sheet; "nofiles": one that takes no files;
# "closed": the person closes it), whether a picture exists, and what must reach the stand-ins.
SHARE_CASES = [
    ("sheet takes the picture", "files", True, ["sheet:Kombrix|I scored|shot.png:8"]),
    ("sheet without files falls back", "nofiles", True, ["download:shot.png", "clipboard:I scored"]),
    ("no sheet falls back", "none", True, ["download:shot.png", "clipboard:I scored"]),
    ("no picture shares the text", "none", False, ["clipboard:I scored"]),
    ("a closed sheet is left alone", "closed", True, ["sheet:Kombrix|I scored|shot.png:8"]),
]
SHARE_STANDINS = """(function(sheet) {
  var log = window.shareLog = [];
  var share = sheet === "none" ? undefined : function(d) {
    log.push("sheet:" + d.title + "|" + d.text + "|" + (d.files || []).map(function(f) { return f.name + ":" + f.size; }).join(","));
    return sheet === "closed" ? Promise.reject(new DOMException("closed", "AbortError")) : Promise.resolve();
  };
  Object.defineProperty(navigator, "share", {value: share, configurable: true, writable: true});
  Object.defineProperty(navigator, "canShare", {value: function(d) { return sheet !== "nofiles" || !d.files; },
                                               configurable: true, writable: true});
  Object.defineProperty(navigator, "clipboard", {value: {writeText: function(t) { log.push("clipboard:" + t); return Promise.resolve(); }},
                                                configurable: true});
  HTMLAnchorElement.prototype.click = function() { log.push("download:" + this.download); };
})"""


async def check_share(url, out):
    browser = Browser(scale=1)
    try:
        await browser.start()
        await browser.open(url)
        await browser.evaluate("FS.writeFile('/shot.png', new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]))")
        faults = []
        for name, sheet, picture, expected in SHARE_CASES:
            await browser.evaluate(SHARE_STANDINS + "(%s)" % json.dumps(sheet))
            await browser.evaluate("_kombrix_web_share(allocateUTF8(%s), allocateUTF8('Kombrix'), allocateUTF8('I scored'))"
                                   % json.dumps("/shot.png" if picture else ""))
            await asyncio.sleep(0.2)
            got = await browser.evaluate("window.shareLog")
            if got != expected:
                faults.append("%s: got %s, expected %s" % (name, got, expected))
        faults += browser.errors
        return not faults, "%d ways of sharing" % len(SHARE_CASES), faults
    finally:
        await browser.close()


async def first_frames(url, runs):
    times = []
    for _ in range(runs):
        browser = Browser()
        try:
            await browser.start()
            await browser.open(url)
            line = await browser.console_line(lambda t: t.startswith("kombrix: first frame"))
            times.append(float(line.split()[-2]))
        finally:
            await browser.close()
    return times


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("--out", default=None)
    parser.add_argument("--only", default="autoplay,steer,reload,share")
    parser.add_argument("--first-frame-runs", type=int, default=0)
    parser.add_argument("--fetch-page", default=None)
    args = parser.parse_args()
    out = args.out or os.path.join(args.page, "..", "checks")
    os.makedirs(out, exist_ok=True)
    server, port = serve(args.page)
    url = "http://127.0.0.1:%d/kombrix.html" % port
    checks = {"autoplay": check_autoplay, "steer": check_steer, "reload": check_reload, "share": check_share,
              "finger": check_finger,
              "fetch": lambda _url, _out: check_fetch(args.fetch_page)}
    passed = failed = 0
    for name in [n for n in args.only.split(",") if n]:
        try:
            ok, summary, faults = await checks[name](url, out)
        except Exception as error:  # a browser that never answered is a failed check, with the reason
            ok, summary, faults = False, "did not finish", [repr(error)]
        print("%s %s: %s%s" % ("PASS" if ok else "FAIL", name, summary, "".join("\n    " + f for f in faults)))
        sys.stdout.flush()
        passed, failed = passed + ok, failed + (not ok)
    if args.first_frame_runs:
        times = await first_frames(url, args.first_frame_runs)
        print("first frame in headless Chromium: median %.0f ms over %d loads (%s)" %
              (statistics.median(times), len(times), ", ".join("%.0f" % t for t in times)))
    server.shutdown()
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(asyncio.run(main()))
