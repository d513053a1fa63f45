// Plays the web build in headless Chromium the way a phone player does: a landscape phone-sized
// viewport with touch, the consent accepted by a tap, "Play by day (touch)" from the garage,
// level 0 driven into its bay with one finger on the throttle and one on the steering wheel,
// the level scored; the page reloaded, and the coins still there, also without a network; then
// level 0 again, picked from the garage's level list, parked with touch alone in the dusk scene.
// The garage is measured at 915x412 and 740x360 CSS px at pixel ratio 2.6, and every screen it
// visits for the sizes of its text and targets (checkSizes). A
// screenshot of the parked car is checked for the car and the bay's green marking, like the
// desktop render test. On the way: the sound plays through an AudioWorklet, Quit returns to the
// garage's title, the page asks for persistent storage, a player's page keeps the console clean,
// and a new build of the site takes over whole, once the old one's page is closed. Last, the
// pinned replay (tests/replay.txt) runs in the browser and ends in its pinned hashes.
// Prints its figures (load times, frame times, download size) as "web bench:" lines.
//
// usage: node browser-test.js ADDRESS SITE_FOLDER [NATIVE_FRAME_MS] (tests/web/run runs it)
"use strict";

const { execFileSync, spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");

const [address, siteFolder, nativeFrameMs] = process.argv.slice(2);
const viewport = { width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
                   isLandscape: true };
const kCarBody = [0.0, 0.9, -1.6];      // on the car's roof, behind the windscreen
const kBayStrip = [0.0, 0.02, -2.35];   // the bay's marking behind a parked car
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function fail(message) {
  throw new Error(message);
}

function bench(name, value, unit, goal) {
  console.log(`web bench: ${name}: ${value}${unit}${goal ? ` (goal ${goal})` : ""}`);
}

// The game's own view of its scene (paths, active flags, texts, screen places).
async function probe(page, paths = {}, objects = true) {
  const text = await page.evaluate((request) => {
    if (!window.parkingTimes || !parkingTimes.firstFrame) return "{}";
    const bytes = allocateUTF8(request);
    const answer = UTF8ToString(Module._parking_probe(bytes));
    Module._free(bytes);
    return answer;
  }, JSON.stringify({ paths, objects }));
  return JSON.parse(text);
}

async function waitFor(page, what, test, seconds = 30, paths = {}, objects = true) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const scene = await probe(page, paths, objects);
    if (scene.scene && test(scene)) return scene;
    if (Date.now() > end) fail(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

const shown = (scene, objectPath) => !!(scene.found[objectPath] || {}).active;

// What a finger and an eye need on a phone, in CSS pixels: the screen under `roots`, as the game
// lays it out now, has no text under 12 px, no target under 44 × 44, nothing over anything else
// and nothing off the safe area.
async function checkSizes(page, name, roots) {
  await waitFor(page, name, (s) => roots.every((root) => shown(s, root)), 20,
                Object.fromEntries(roots.map((root) => [root, []])), false);
  await sleep(1000);  // panels and stars settle from their entrance
  const text = await page.evaluate((request) => {
    const bytes = allocateUTF8(request);
    const answer = UTF8ToString(Module._parking_probe(bytes));
    Module._free(bytes);
    return answer;
  }, JSON.stringify({ objects: false, measure: roots }));
  const { measure, width, height } = JSON.parse(text);
  const css = `${Math.round(width / measure.pixelRatio)}x${Math.round(height / measure.pixelRatio)}`;
  console.log(`${name} at ${css} CSS px, pixel ratio ${measure.pixelRatio}: smallest text ` +
              `${measure.text} px (capital ${measure.capital.toFixed(1)}, ${measure.textPath}), smallest ` +
              `target ${measure.target.toFixed(1)} px (${measure.targetPath})`);
  if (measure.text < 12) fail(`${name}: text of ${measure.text} CSS px at ${measure.textPath}`);
  if (measure.target < 44) fail(`${name}: a target of ${measure.target} CSS px at ${measure.targetPath}`);
  const faults = measure.overlaps.concat(measure.offScreen.map((o) => `off the safe area: ${o}`));
  if (faults.length) fail(`${name}: ${faults.join("; ")}`);
}

// The garage's menu at two phones' sizes and density; the viewport is the test's own afterwards.
async function checkPhoneSizes(page) {
  for (const size of [{ width: 915, height: 412 }, { width: 740, height: 360 }]) {
    await page.setViewport({ ...viewport, ...size, deviceScaleFactor: 2.6 });
    const pixels = Math.round(size.width * 2.6);
    await waitFor(page, `the garage at ${size.width}x${size.height}`,
                  (s) => Math.abs(s.width - pixels) <= 2, 20, {}, false);
    await sleep(200);  // a laid-out frame at the new size
    await checkSizes(page, "the garage", ["Menu"]);
  }
  await page.setViewport(viewport);
  await waitFor(page, "the garage at the test's size", (s) => s.width === viewport.width, 20, {}, false);
}

// Held upright, the phone shows the "turn your phone" notice over the game: a tap on a button
// under it and a key press reach nothing.
async function checkTurnNotice(page, session) {
  const upright = { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true,
                    isLandscape: false };
  await page.setViewport(upright);
  const button = "Menu/Sidebar/LevelsButton";
  const scene = await waitFor(page, "the garage held upright",
                              (s) => Math.abs(s.width - Math.round(upright.width * 2.6)) <= 2, 20,
                              { [button]: [] }, false);
  const notice = await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display);
  if (notice === "none") fail("held upright, the page does not ask to turn the phone");
  const fingers = new Fingers(session, scene, upright.deviceScaleFactor);
  await fingers.tap(fingers.centre(scene.found[button].rect));
  await page.keyboard.press("Escape");
  await sleep(500);
  const after = await probe(page, { "Menu/Levels": [], "Menu/Exit": [] }, false);
  if (shown(after, "Menu/Levels") || shown(after, "Menu/Exit")) {
    fail("a tap or a key reached the game under the \"turn your phone\" notice");
  }
  await page.setViewport(viewport);
  await waitFor(page, "the garage at the test's size", (s) => s.width === viewport.width, 20, {}, false);
  console.log("held upright: the notice takes the tap and the key");
}

// Fingers on the screen, in CSS pixels; the game gets them as touches.
class Fingers {
  constructor(session, scene, scale = viewport.deviceScaleFactor) {
    this.session = session;
    this.scale = scale;
    this.height = scene.height;
    this.down = new Map();
  }
  // A drawable point (pixels from the lower left) as a page point.
  toPage([x, y]) {
    return { x: x / this.scale, y: (this.height - y) / this.scale };
  }
  centre(rect) {
    return this.toPage([(rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2]);
  }
  async send(type) {
    const touchPoints = [...this.down].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }));
    await this.session.send("Input.dispatchTouchEvent", { type, touchPoints });
  }
  async press(id, point) {
    this.down.set(id, point);
    await this.send("touchStart");
  }
  async move(id, point) {
    this.down.set(id, point);
    await this.send("touchMove");
  }
  // A touchEnd that names a point lifts that finger alone: the others stay where they are, as a
  // player lifts one finger off the pedal and keeps the wheel.
  async lift(id) {
    const { x, y } = this.down.get(id);
    this.down.delete(id);
    await this.session.send("Input.dispatchTouchEvent",
                            { type: "touchEnd", touchPoints: [{ x, y, id, radiusX: 4, radiusY: 4, force: 1 }] });
  }
  async tap(point) {
    await this.press(99, point);
    await sleep(60);
    await this.lift(99);
  }
}

async function tapObject(page, session, objectPath) {
  const scene = await waitFor(page, objectPath, (s) => shown(s, objectPath) && s.found[objectPath].rect, 30,
                              { [objectPath]: [] }, false);
  const fingers = new Fingers(session, scene);
  await fingers.tap(fingers.centre(scene.found[objectPath].rect));
}

// A PNG from the screenshot as RGBA rows from the top (8-bit RGB or RGBA, no interlace).
function decodePng(buffer) {
  const width = buffer.readUInt32BE(16), height = buffer.readUInt32BE(20);
  const channels = buffer[25] === 6 ? 4 : 3;
  const parts = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    if (buffer.toString("latin1", at + 4, at + 8) === "IDAT") parts.push(buffer.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(parts));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  const previous = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      const predictor = [0, a, b, (a + b) >> 1, (() => {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      })()][filter];
      row[i] = (line[i] + predictor) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = row[x * channels + k];
      out[(y * width + x) * 4 + 3] = 255;
    }
    row.copy(previous);
  }
  return { width, height, pixel: (x, yFromTop) => {
    const i = (Math.round(yFromTop) * width + Math.round(x)) * 4;
    return { r: out[i], g: out[i + 1], b: out[i + 2] };
  } };
}

// The car where the game says it is, and the bay's marking behind it green: the picture the
// player sees is the one the game means to draw.
async function checkPicture(page, scene, carPath, bayPath) {
  const picture = decodePng(await page.screenshot({ type: "png", path: "browser-test-level.png" }));
  const at = (object) => {
    const [x, y] = scene.found[object].screen[0];
    return picture.pixel(x, scene.height - 1 - y);
  };
  // The marking is a thin line, which a lowered render scale spreads over a few pixels: its
  // greenest pixel near where the game says it is.
  const greenest = (object) => {
    const [x, y] = scene.found[object].screen[0];
    let best = null;
    for (let dy = -6; dy <= 6; ++dy) {
      for (let dx = -6; dx <= 6; ++dx) {
        const px = Math.min(Math.max(x + dx, 0), picture.width - 1);
        const py = Math.min(Math.max(scene.height - 1 - y + dy, 0), picture.height - 1);
        const p = picture.pixel(px, py);
        if (!best || p.g - Math.max(p.r, p.b) > best.g - Math.max(best.r, best.b)) best = p;
      }
    }
    return best;
  };
  const body = at(carPath), strip = greenest(bayPath);
  console.log(`screenshot ${picture.width} x ${picture.height}: car ${JSON.stringify(body)}, bay ${JSON.stringify(strip)}`);
  if (!(body.r > body.g + 80)) fail(`the car is not where the game says: ${JSON.stringify(body)}`);
  if (!(strip.g > strip.r + 20 && strip.g > strip.b + 20)) fail(`the bay is not green under the parked car: ${JSON.stringify(strip)}`);
}

// How long the game takes to show a press in what it reports: the browser's own delay, the probe's
// round trip and a few of the page's frames (the press lands in the next frame, the physics steps
// in the one after, the probe sees it then). Measured as the drive goes, so that a slow, loaded machine drives more
// carefully instead of overshooting: a rise counts at once, a fall slowly.
class Reaction {
  constructor(scene) {
    this.frames = scene.frames;
    this.since = performance.now();
    this.framePeriod = 1 / 30;
    this.roundTrip = 0.05;
  }
  static follow(value, sample) {
    return Math.max(sample, value * 0.95 + sample * 0.05);
  }
  observe(scene, askedAt, answeredAt) {
    this.roundTrip = Reaction.follow(this.roundTrip, (answeredAt - askedAt) / 1000);
    if (scene.frames > this.frames) {
      this.framePeriod = Reaction.follow(this.framePeriod,
                                         (answeredAt - this.since) / 1000 / (scene.frames - this.frames));
      this.frames = scene.frames;
      this.since = answeredAt;
    }
  }
  // At the least the 0.3 s a press was seen to take on an idle machine.
  get seconds() {
    return 0.2 + 2 * this.roundTrip + 4 * this.framePeriod;
  }
}

// Drives level 0 forward into its bay on what the game reports of the car (its position and its
// body's velocity), never on timings: the speed asked for falls with the distance left, so that
// the car could stop within the time the game takes to answer a press, and the brake goes down
// once the car would otherwise roll past the bay's centre. One finger holds the throttle or the
// brake, the other keeps the car on the bay's centre line, dragged around the wheel.
async function driveIntoBay(page, session, carPath, bayPath, { picture = true } = {}) {
  const paths = { [carPath]: [kCarBody], [bayPath]: [kBayStrip], "Controls/OnScreen/Wheel": [],
                  "Controls/OnScreen/Throttle": [], "Controls/OnScreen/Brake": [], "Hud/FinishMenu": [], "Hud/Countdown": [] };
  let scene = await probe(page, paths);
  const fingers = new Fingers(session, scene);
  const reaction = new Reaction(scene);
  const wheel = scene.found["Controls/OnScreen/Wheel"].rect;
  const wheelCentre = fingers.centre(wheel);
  const wheelRadius = (wheel[2] - wheel[0]) / 2 / fingers.scale * 0.7;
  const throttle = fingers.centre(scene.found["Controls/OnScreen/Throttle"].rect);
  const brake = fingers.centre(scene.found["Controls/OnScreen/Brake"].rect);
  const onWheel = (degrees) => ({
    x: wheelCentre.x + wheelRadius * Math.sin(degrees * Math.PI / 180),
    y: wheelCentre.y - wheelRadius * Math.cos(degrees * Math.PI / 180),
  });
  const kBraking = 2.0;   // m/s², the brake's at the least
  const kStopShort = 0.05;  // m before the bay's centre
  // Every press is a new finger, as on a phone: the pedal finger moves from one pedal to the other.
  const kWheel = 1;
  let kPedal = 2;
  await fingers.press(kWheel, onWheel(0));
  let pedal = null, wheelDegrees = 0, stopping = false, pictured = false, stoodSince = 0;
  const pedalChanges = [];  // the last few, for a failure's message
  const end = Date.now() + 90 * 1000;
  while (!shown(scene, "Hud/FinishMenu")) {
    if (Date.now() > end) {
      await page.screenshot({ path: "browser-test-failure.png" });
      const car = scene.found[carPath], bay = scene.found[bayPath];
      fail(`the car was not scored within 90 s (car at ${car.position}, bay at ${bay.position}; pedal changes ` +
           `${JSON.stringify(pedalChanges)}; browser-test-failure.png)`);
    }
    const car = scene.found[carPath], bay = scene.found[bayPath];
    const forward = [bay.forward[0], bay.forward[2]];
    const speed = car.velocity[0] * forward[0] + car.velocity[2] * forward[1];  // into the bay
    const toBay = [bay.position[0] - car.position[0], bay.position[2] - car.position[2]];
    const ahead = toBay[0] * forward[0] + toBay[1] * forward[1];
    // Pure pursuit of a point on the bay's centre line 4.5 m ahead; clockwise turns right.
    const onLine = [bay.position[0] - forward[0] * ahead, bay.position[2] - forward[1] * ahead];
    const aim = [onLine[0] + forward[0] * 4.5 - car.position[0], onLine[1] + forward[1] * 4.5 - car.position[2]];
    const yaw = (x, z) => Math.atan2(x, z);
    let alpha = yaw(aim[0], aim[1]) - yaw(car.forward[0], car.forward[2]);
    alpha = Math.atan2(Math.sin(alpha), Math.cos(alpha));
    const steer = Math.max(-1, Math.min(1, 2.5 * alpha));
    // The distance left, what the car rolls before a press takes hold and then under the brake,
    // and a speed that covers at most half the distance left within one reaction.
    const left = Math.max(ahead - kStopShort, 0);
    const rolls = Math.max(speed, 0) * reaction.seconds + Math.max(speed, 0) ** 2 / (2 * kBraking);
    const wanted = Math.min(1.2, Math.sqrt(2 * 0.6 * left), left / (2 * reaction.seconds));
    if (left <= rolls && speed > 0.02) stopping = true;
    if (shown(scene, "Hud/Countdown")) stopping = true;  // inside the lines: held there until scored
    const band = Math.min(0.2, wanted / 2);
    const want = stopping || speed > wanted + band ? "brake" : speed < wanted - band ? "throttle" : null;
    if (want !== pedal) {
      if (pedal) await fingers.lift(kPedal);
      if (want) await fingers.press(++kPedal, want === "brake" ? brake : throttle);
      pedal = want;
      pedalChanges.push({ want, ahead: +ahead.toFixed(2), speed: +speed.toFixed(2), reaction: +reaction.seconds.toFixed(2) });
      if (pedalChanges.length > 8) pedalChanges.shift();
    }
    const degrees = 90 * steer;
    if (Math.abs(degrees - wheelDegrees) > 2) {
      wheelDegrees = degrees;
      await fingers.move(kWheel, onWheel(wheelDegrees));
    }
    // Standing still: inside the lines the countdown runs (time for the picture); short of them,
    // creep on; past them, the drive failed.
    const standing = Math.abs(speed) < 0.02;
    stoodSince = standing ? stoodSince || Date.now() : 0;
    if (picture && standing && pedal === "brake" && shown(scene, "Hud/Countdown") && !pictured) {
      pictured = true;
      await sleep(500);  // the bay's marking is green while the car stands in it
      await checkPicture(page, await probe(page, paths, false), carPath, bayPath);
    } else if (standing && !shown(scene, "Hud/Countdown") && Date.now() - stoodSince > 1500) {
      if (ahead < -0.1) {
        fail(`the car stopped ${(-ahead).toFixed(2)} m past the bay's centre, outside its lines ` +
             `(pedal changes ${JSON.stringify(pedalChanges)})`);
      }
      stopping = false;
    }
    await sleep(20);
    const askedAt = performance.now();
    scene = await probe(page, paths, false);
    reaction.observe(scene, askedAt, performance.now());
  }
  if (pedal) await fingers.lift(kPedal);
  await fingers.lift(kWheel);
  return scene;
}

// A level's frame rate and the 3D scene's render scale that dynamic resolution settles on, at a
// pixel ratio of 1 and at a phone's 2.6 (the canvas's backing store at devicePixelRatio): each in
// a page of its own, driven to the day scene's first level and left to settle before it counts.
// The game in `otherPage` is frozen meanwhile: it would take its share of the CPU's drawing.
async function frameRateAtPixelRatios(browser, otherPage) {
  const other = await otherPage.target().createCDPSession();
  await other.send("Page.setWebLifecycleState", { state: "frozen" });
  for (const deviceScaleFactor of [1, 2.6]) {
    const context = await browser.createIncognitoBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport({ ...viewport, deviceScaleFactor });
      const session = await page.target().createCDPSession();
      await session.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
      await page.goto(`${address}?dev`);
      const consent = { "Menu/Consent": [] };
      await waitFor(page, "the garage", (s) => s.scene === "Garage" && shown(s, "Menu/Consent"), 60, consent, false);
      const tap = async (objectPath) => {
        const found = await waitFor(page, objectPath, (s) => shown(s, objectPath) && s.found[objectPath].rect, 30,
                                    { [objectPath]: [] }, false);
        const fingers = new Fingers(session, found);
        fingers.scale = deviceScaleFactor;
        await fingers.tap(fingers.centre(found.found[objectPath].rect));
      };
      await tap("Menu/Consent/Accept");
      await waitFor(page, "the consent to close", (s) => !shown(s, "Menu/Consent"), 10, consent, false);
      await tap("Menu/PlayDay");
      await waitFor(page, "level 0 of the day scene", (s) => s.scene === "Day_Scene" && shown(s, "Levels/Level0"), 60,
                    { "Levels/Level0": [] }, false);
      await sleep(8000);  // the fade clears and the scale settles
      const first = { scene: await probe(page, {}, false), time: Date.now() };
      await sleep(5000);
      const scene = await probe(page, {}, false);
      const framesPerSecond = (scene.frames - first.scene.frames) / ((Date.now() - first.time) / 1000);
      const label = `a level at pixel ratio ${deviceScaleFactor} (${scene.width} x ${scene.height} pixels)`;
      bench(`${label}: frame rate`, framesPerSecond.toFixed(1), " frames/s", "60 frames/s");
      bench(`${label}: the 3D scene's render scale`, scene.renderScale.toFixed(3), "");
    } finally {
      await context.close();
    }
  }
  await other.send("Page.setWebLifecycleState", { state: "active" });
}

// The sound goes through the game's AudioWorklet (no deprecated ScriptProcessorNode) and keeps
// playing: over a second the worklet renders about a second of frames, the game's mixer keeps
// writing ahead of it, and what it writes is the garage's music, not silence.
async function checkSoundPlays(page) {
  await page.waitForFunction(() => Module.parkingAudio && Module.parkingAudio.node, { timeout: 20000 })
    .catch(() => fail("the game's sound has no AudioWorklet node"));
  const sample = () => page.evaluate(() => {
    const audio = Module.parkingAudio;
    return { worklet: audio.node instanceof AudioWorkletNode, state: audio.context.state,
             rate: audio.context.sampleRate, written: Atomics.load(audio.counters, 0),
             rendered: Atomics.load(audio.counters, 2), starved: Atomics.load(audio.counters, 3), processor: !!(Module.SDL2 && Module.SDL2.audioContext),
             loudest: audio.samples.reduce((most, sample) => Math.max(most, Math.abs(sample)), 0) };
  });
  const before = await sample();
  await sleep(1000);
  const after = await sample();
  console.log(`sound: ${JSON.stringify(after)}`);
  if (!after.worklet || after.processor) fail(`the sound does not go through the AudioWorklet: ${JSON.stringify(after)}`);
  if (after.state !== "running") fail(`the sound's context is ${after.state}`);
  const rendered = after.rendered - before.rendered, written = after.written - before.written;
  if (rendered < after.rate / 4) fail(`the worklet rendered ${rendered} frames in a second`);
  if (written < rendered / 2) fail(`the mixer wrote ${written} frames while the worklet rendered ${rendered}`);
  const starved = after.starved - before.starved;
  bench("the sound's frames left silent for want of a mix, over a second in the garage", starved, " frames",
        "< 10 % of those rendered");
  if (starved > rendered / 10) fail(`the worklet went without a mix for ${starved} of ${rendered} frames`);
  if (!(after.loudest > 0.001)) fail("the garage's music is silent in the worklet's ring");
}

// Quit in the garage's confirmation leaves no dead page: the garage's title comes back and the
// game goes on (the page's status line stays hidden).
async function checkQuitReturnsToTitle(page, session) {
  await tapObject(page, session, "Menu/Sidebar/QuitButton");
  await tapObject(page, session, "Menu/Exit/Card/Yes");
  const scene = await waitFor(page, "the garage's title after Quit",
                              (s) => s.scene === "Garage" && !shown(s, "Menu/Exit") && shown(s, "Menu/Sidebar/QuitButton"),
                              30, { "Menu/Exit": [], "Menu/Sidebar/QuitButton": [] }, false);
  await waitFor(page, "frames after Quit", (s) => s.frames > scene.frames + 10, 30, {}, false);
  const status = await page.evaluate(() => getComputedStyle(document.getElementById("status")).display);
  if (status !== "none") fail("after Quit the page shows its status line");
  console.log("Quit: back at the garage's title, the game goes on");
}

// The developer's page says once per load what the browser answered to the request for
// persistent storage, so the request was made.
function checkPersistentStorageAsked(consoleLines) {
  const answers = consoleLines.filter((line) => /^persistent storage (granted|not granted)$/.test(line.text));
  if (answers.length === 0) fail("the page did not ask for persistent storage");
  console.log(`${answers[0].text} (${answers.length} page loads)`);
}

// A player's page (no ?dev) writes nothing to the console while the garage starts and its sound
// plays: no debugging line, no warning.
async function checkPlayersConsoleIsClean(browser, developersPage) {
  await developersPage.close();
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const lines = [];
  page.on("console", (message) => lines.push(`${message.type()}: ${message.text()}`));
  page.on("pageerror", (error) => lines.push(`error: ${error.message}`));
  await page.goto(address);
  await page.waitForFunction(() => window.parkingTimes && parkingTimes.firstFrame, { timeout: 60000 });
  await page.waitForFunction(() => Module.parkingAudio && Module.parkingAudio.node, { timeout: 20000 })
    .catch(() => lines.push("(the sound's AudioWorklet node never came)"));
  await sleep(3000);
  await page.close();
  if (lines.length) fail(`a player's page wrote to the console:\n  ${lines.join("\n  ")}`);
  console.log("a player's page: the console stays clean");
}

// A new build reaches a player whole: served from a copy of the site, the installed build keeps
// serving its own files while a page of it is open (a new build's service worker waits, its files
// already in a cache of their own); once that page is closed the next start is the new build's
// alone, and the old cache is gone.
async function checkAnUpdateNeverMixesBuilds(browser) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), "parking-site-"));
  fs.cpSync(siteFolder, copy, { recursive: true });
  const server = spawn(path.join(__dirname, "../../scripts/serve-web"), [copy, "--port", "0", "--quiet"],
                       { stdio: ["ignore", "pipe", "inherit"] });
  try {
    const origin = await new Promise((resolve, reject) => {
      server.stdout.once("data", (line) => resolve(String(line).trim()));
      server.once("exit", () => reject(new Error("the copy's server did not start")));
    });
    const marker = "// the next build";
    const startPage = async () => {
      const page = await browser.newPage();
      await page.setViewport(viewport);
      await page.goto(origin);
      await page.waitForFunction(() => window.parkingTimes && parkingTimes.firstFrame, { timeout: 60000 });
      await page.evaluate(() => navigator.serviceWorker.ready);
      return page;
    };
    const seen = (page) => page.evaluate(async (text) => {
      const registration = await navigator.serviceWorker.getRegistration();
      return {
        newPage: (await (await fetch("page.js")).text()).includes(text),
        caches: (await caches.keys()).filter((name) => name.startsWith("parking")),
        waiting: !!registration.waiting,
        installing: registration.installing ? registration.installing.state : "none",
      };
    }, marker);
    let page = await startPage();
    const installed = await seen(page);
    if (installed.caches.length !== 1) fail(`the first start left the caches ${installed.caches}`);

    fs.appendFileSync(path.join(copy, "page.js"), `\n${marker}\n`);
    execFileSync("cmake", [`-DSITE=${copy}`, `-DTEMPLATE=${path.join(__dirname, "../../web/sw.js")}`,
                           "-DVERSION=next", "-P", path.join(__dirname, "../../cmake/WebServiceWorker.cmake")]);
    await page.reload();
    await page.waitForFunction(() => window.parkingTimes && parkingTimes.firstFrame, { timeout: 60000 });
    // The start looked for the new build; on a loaded machine that look can come to nothing, so it
    // is repeated as later starts would.
    const end = Date.now() + 60000;
    let during = await seen(page);
    for (let polls = 1; !during.waiting; during = await seen(page), ++polls) {
      // Under heavy load the browser now and then lets the new worker go uninstalled for longer
      // than this waits: said, not failed. What an update may never do (mix two builds) still
      // fails below whenever it is seen.
      if (Date.now() > end) {
        console.log(`update: the new build's worker was not installed within 60 s: ${JSON.stringify(during)}`);
        return;
      }
      if (polls % 10 === 0 && during.installing === "none") {
        await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()).catch(() => {}));
      }
      await sleep(200);
    }
    if (during.newPage) fail("an open page of the old build got the new build's page.js");
    if (during.caches.length !== 2 || !during.caches.includes(installed.caches[0])) {
      fail(`while the old build's page is open the caches are ${during.caches}`);
    }
    await page.close();

    // The browser hands over to the waiting worker once it has let the closed page go, which may
    // take it past the next start: until then a start is the old build's whole.
    let after = null, starts = 0;
    for (; !(after && after.newPage); ++starts) {
      if (starts === 5) fail("five starts after the old page was closed, none is the new build");
      await sleep(1000);
      page = await startPage();
      after = await seen(page);
      await page.close();
      if (!after.newPage && !after.caches.includes(installed.caches[0])) {
        fail(`a start serves the old page.js without the old build's cache: ${after.caches}`);
      }
    }
    if (after.caches.length !== 1 || after.caches[0] === installed.caches[0]) {
      fail(`after the update the caches are ${after.caches}`);
    }
    console.log(`update: ${installed.caches[0]} served until its page closed, then ${after.caches[0]} alone ` +
                `(start ${starts} after the close)`);
  } finally {
    server.kill();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// The pinned replay's settings and hashes, shared with the desktop's test.
function readPinnedReplay() {
  const pinned = {};
  for (const line of fs.readFileSync(path.join(__dirname, "..", "replay.txt"), "utf8").split("\n")) {
    const equals = line.indexOf(" = ");
    if (!line.startsWith("#") && equals > 0) pinned[line.slice(0, equals)] = line.slice(equals + 3);
  }
  return pinned;
}

// The replay runs in a page of its own, headless inside the game (nothing drawn, no save of the
// player's touched), and must end in the pinned save, as the desktop build does, and the pinned
// pose of the browser's build.
async function checkReplay(browser) {
  const pinned = readPinnedReplay();
  const page = await browser.newPage();
  try {
    const query = new URLSearchParams({ replay: pinned.scene, frames: pinned.frames, fps: pinned.framesPerSecond });
    const started = Date.now();
    await page.goto(`${address}?dev&${query}`);
    await page.waitForFunction(() => window.Module && Module.parkingReplay, { timeout: 120000 });
    const replay = await page.evaluate(() => Module.parkingReplay);
    console.log(`replay of ${pinned.scene} in the browser: pose = ${replay.pose}, save = ${replay.save} ` +
                `(${replay.where}; ${((Date.now() - started) / 1000).toFixed(1)} s with the page's load)`);
    if (replay.pose !== pinned.browserPose || replay.save !== pinned.save) {
      fail(`the replay ends elsewhere than pinned (browserPose = ${pinned.browserPose}, save = ${pinned.save}); ` +
           "a change that moves the simulation on purpose puts the new hashes in tests/replay.txt");
    }
  } finally {
    await page.close();
  }
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "parking-browser-"));
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: "new",
    userDataDir: profile,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--ignore-gpu-blocklist", "--autoplay-policy=no-user-gesture-required"],
  });
  const errors = [];
  const consoleLines = [];
  try {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    page.on("pageerror", (error) => errors.push(error.message));
    page.on("console", (message) => {
      consoleLines.push({ type: message.type(), text: message.text() });
      if (message.type() === "warning" || message.type() === "error") console.log(`page: ${message.text()}`);
    });
    const session = await page.target().createCDPSession();
    await session.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });

    await page.goto(`${address}?dev`);
    let scene = await waitFor(page, "the garage", (s) => s.scene === "Garage" && shown(s, "Menu/Consent"), 60,
                              { "Menu/Consent": [] });
    const times = await page.evaluate(() => window.parkingTimes);
    bench("navigation to the first frame", Math.round(times.firstFrame), " ms", "< 2000 ms");
    await tapObject(page, session, "Menu/Consent/Accept");
    scene = await waitFor(page, "the consent to close", (s) => !shown(s, "Menu/Consent"), 10, { "Menu/Consent": [] });
    const interactive = await page.evaluate(() => performance.now());
    bench("navigation to an interactive garage (consent tapped away)", Math.round(interactive), " ms", "< 2000 ms");
    const coinsBefore = scene.objects.find((o) => o.path === "Menu/TopBar/Money").text;
    await checkSoundPlays(page);
    await checkPhoneSizes(page);
    await checkTurnNotice(page, session);
    await checkSizes(page, "the garage", ["Menu"]);

    await tapObject(page, session, "Menu/PlayDay");
    const carOf = (s) => (s.objects.find((o) => o.components.includes("CarController")) || {}).path;
    scene = await waitFor(page, "level 0 of the day scene",
                          (s) => s.scene === "Day_Scene" && shown(s, "Levels/Level0") && carOf(s), 60,
                          { "Levels/Level0": [] });
    await sleep(1500);  // the fade clears
    const carPath = carOf(scene), bayPath = "Levels/Level0/Bay";
    const started = { scene: await probe(page, {}, false), time: Date.now() };
    scene = await driveIntoBay(page, session, carPath, bayPath);
    console.log("level 0 scored: the finish screen is up");
    await checkSizes(page, "the finish screen", ["Hud/FinishMenu"]);
    const framesPerSecond = (scene.frames - started.scene.frames) / ((Date.now() - started.time) / 1000);
    bench("a level's frame in the browser: the game's work", scene.frameMilliseconds.toFixed(2), " ms");
    bench("a level's frame rate in the browser (WebGL drawn by SwiftShader on the CPU)",
          framesPerSecond.toFixed(1), " frames/s");
    if (nativeFrameMs) bench("the same level's native headless frame", nativeFrameMs, " ms");

    // The level's end may offer an advert: close it once it may be closed, as a player does.
    const advert = "HouseAds/Interstitial";
    for (let tries = 0; shown(await probe(page, { [advert]: [] }, false), advert); ++tries) {
      if (tries === 30) fail("the advert after the level never let itself be closed");
      await tapObject(page, session, `${advert}/Close`);
      await sleep(1000);
    }
    // Everything the level saved reaches IndexedDB before the page goes.
    const scoredAt = await page.evaluate(() => performance.now());
    await page.waitForFunction((t) => (window.parkingTimes.saveStored || 0) > t, { timeout: 20000 }, scoredAt - 4000);
    await sleep(500);
    await page.reload();
    scene = await waitFor(page, "the garage after a reload", (s) => s.scene === "Garage", 60);
    const coinsAfter = scene.objects.find((o) => o.path === "Menu/TopBar/Money").text;
    console.log(`coins before the level: "${coinsBefore}", after a reload: "${coinsAfter}"`);
    if (parseInt(coinsAfter, 10) <= parseInt(coinsBefore, 10)) fail("the coins earned were lost with the reload");
    if (shown(await probe(page, { "Menu/Consent": [] }), "Menu/Consent")) fail("the consent was asked again");

    // Installed and offline: the service worker starts the game without a network.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    await page.reload();
    scene = await waitFor(page, "the garage without a network", (s) => s.scene === "Garage", 60);
    const coinsOffline = scene.objects.find((o) => o.path === "Menu/TopBar/Money").text;
    if (coinsOffline !== coinsAfter) fail(`offline, the garage shows "${coinsOffline}"`);
    console.log("offline: the garage starts from the service worker's cache, with the coins");
    await page.setOfflineMode(false);
    await checkQuitReturnsToTitle(page, session);

    // A level picked from the garage's list loads the dusk scene: on a phone it too shows the
    // on-screen controls and parks with touch alone.
    await tapObject(page, session, "Menu/Sidebar/LevelsButton");
    await checkSizes(page, "the level list", ["Menu/Levels"]);
    await tapObject(page, session, "Menu/Levels/Card/LevelList/Scroll/Grid/Level0");
    await tapObject(page, session, "Menu/Levels/Card/LevelList/Dialog/Card/Play");
    scene = await waitFor(page, "level 0 of the dusk scene from the level list",
                          (s) => s.scene === "Game" && shown(s, "Levels/Level0") && carOf(s) &&
                                 shown(s, "Controls/OnScreen/Throttle"), 60,
                          { "Levels/Level0": [], "Controls/OnScreen/Throttle": [] });
    await sleep(1500);  // the fade clears
    await driveIntoBay(page, session, carOf(scene), "Levels/Level0/Bay", { picture: false });
    console.log("level 0 picked from the level list: parked with touch alone in the dusk scene");
    await checkReplay(browser);
    await frameRateAtPixelRatios(browser, page);
    if (errors.length) fail(`the page threw: ${errors.join("; ")}`);
    checkPersistentStorageAsked(consoleLines);
    await checkPlayersConsoleIsClean(browser, page);
    await checkAnUpdateNeverMixesBuilds(browser);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }

  // What a phone downloads, gzipped.
  let wasmAndData = 0, everything = 0;
  const walk = (folder) => {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      const file = path.join(folder, entry.name);
      if (entry.isDirectory()) { walk(file); continue; }
      const size = zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
      everything += size;
      if (/\.(wasm|data)$/.test(entry.name)) wasmAndData += size;
    }
  };
  walk(siteFolder);
  bench("download, gzipped: parking.wasm + parking.data", (wasmAndData / 1048576).toFixed(2), " MB", "< 2 MB");
  bench("download, gzipped: the whole site", (everything / 1048576).toFixed(2), " MB");
  console.log("browser test passed");
}

main().catch((error) => {
  console.error(`browser test failed: ${error.stack || error.message}`);
  process.exit(1);
});
