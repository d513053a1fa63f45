// The page around the game: the canvas, loading and closing lines, the first tap (full screen,
// landscape, sound, tilt permission), the device's tilt, the offline cache and the save's
// persistent storage.
"use strict";

const statusLine = document.getElementById("status");
const canvas = document.getElementById("canvas");
// Moments since navigation, for whoever measures the page (the browser test prints them).
const parkingTimes = (window.parkingTimes = {});

function showStatus(text) {
  statusLine.textContent = text;
  statusLine.style.display = text ? "flex" : "none";
}

// The game's threads need cross-origin isolation. A host that cannot send the headers gets them
// from the service worker, which needs one reload to take over the page.
function needsIsolationReload() {
  if (window.crossOriginIsolated || !("serviceWorker" in navigator)) return false;
  if (sessionStorage.getItem("parkingIsolationReload")) return false;
  sessionStorage.setItem("parkingIsolationReload", "1");
  return true;
}

if ("serviceWorker" in navigator && window.isSecureContext) {
  navigator.serviceWorker.register("sw.js").then(function (registration) {
    // Every start looks for a new build, in the background: the running one is served meanwhile,
    // and a new one installs to take over at a later start.
    if (registration.active) registration.update().catch(function () {});
    if (!needsIsolationReload()) return;
    const reload = function () { location.reload(); };
    if (registration.active) reload();
    else navigator.serviceWorker.addEventListener("controllerchange", reload);
  });
}

// Without it a browser short of space may clear the site's storage, and the save with it. The
// answer is the browser's to give (some grant it to an installed app only); the developer's
// page (?dev) says what it was.
if (navigator.storage && navigator.storage.persist) {
  navigator.storage.persisted()
    .then(function (already) { return already || navigator.storage.persist(); })
    .then(function (granted) {
      if (new URLSearchParams(location.search).has("dev")) {
        console.info("persistent storage " + (granted ? "granted" : "not granted"));
      }
    })
    .catch(function () {});
}

// Gravity in the screen's axes (x right, y up, z out of the screen; 1 = g) from the device's
// orientation angles, turned by the angle the screen is rotated from the device's natural one.
function gravityOf(event) {
  const beta = (event.beta || 0) * Math.PI / 180;
  const gamma = (event.gamma || 0) * Math.PI / 180;
  const x = Math.cos(beta) * Math.sin(gamma);
  const y = -Math.sin(beta);
  const z = -Math.cos(beta) * Math.cos(gamma);
  const turned = ((screen.orientation && screen.orientation.angle) || window.orientation || 0) * Math.PI / 180;
  return [x * Math.cos(turned) - y * Math.sin(turned), x * Math.sin(turned) + y * Math.cos(turned), z];
}

function followTilt() {
  addEventListener("deviceorientation", function (event) {
    if (event.beta === null || !Module._parking_set_tilt) return;
    const [x, y, z] = gravityOf(event);
    Module._parking_set_tilt(x, y, z);
  });
}

// Browsers allow full screen, an orientation lock, sound and (on some phones) the motion sensors
// only from a tap: the first one asks for all of them.
function onFirstTap(event) {
  removeEventListener("touchend", onFirstTap, true);
  removeEventListener("pointerup", onFirstTap, true);
  // The game's AudioWorklet, or SDL's fallback where the browser has none.
  for (const audio of [Module.parkingAudio && Module.parkingAudio.context, Module.SDL2 && Module.SDL2.audioContext]) {
    if (audio && audio.state !== "running") audio.resume();
  }
  const touch = event.type === "touchend" || event.pointerType === "touch";
  const standalone = matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches;
  if (touch && !standalone && !document.fullscreenElement && document.documentElement.requestFullscreen) {
    document.documentElement.requestFullscreen({ navigationUI: "hide" })
      .then(function () { return screen.orientation && screen.orientation.lock("landscape"); })
      .catch(function () {});
  }
  if (typeof DeviceOrientationEvent !== "undefined" &&
      typeof DeviceOrientationEvent.requestPermission === "function") {
    DeviceOrientationEvent.requestPermission()
      .then(function (answer) { if (answer === "granted") followTilt(); })
      .catch(function () {});
  } else {
    followTilt();
  }
}
addEventListener("touchend", onFirstTap, true);
addEventListener("pointerup", onFirstTap, true);
// No long-press menu, pinch zoom or double-tap zoom over the game.
for (const name of ["contextmenu", "gesturestart", "dblclick"]) {
  addEventListener(name, function (event) { event.preventDefault(); }, { passive: false });
}
document.addEventListener("touchmove", function (event) { event.preventDefault(); }, { passive: false });

// The game keeps its buttons and text out of the notches and rounded corners.
const safeProbe = document.getElementById("safe");
function passSafeArea() {
  if (!parkingTimes.firstFrame) return;  // the game's functions are not callable before it runs
  const style = getComputedStyle(safeProbe);
  const inset = function (side) { return parseFloat(style["padding" + side]) || 0; };
  Module._parking_set_safe_area(inset("Left"), inset("Right"), inset("Top"), inset("Bottom"));
}
addEventListener("resize", passSafeArea);

// While the "turn your phone" notice shows, no key reaches the game beneath it either (taps land
// on the notice itself).
const turnNotice = document.getElementById("turn");
for (const name of ["keydown", "keyup", "keypress"]) {
  addEventListener(name, function (event) {
    if (getComputedStyle(turnNotice).display !== "none") event.stopImmediatePropagation();
  }, true);
}

var Module = {
  canvas: canvas,
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  setStatus: function (text) {
    const progress = /\((\d+)\/(\d+)\)/.exec(text || "");
    showStatus(progress ? "Loading… " + Math.round(100 * progress[1] / progress[2]) + " %" : "");
  },
  onFirstFrame: function () {
    parkingTimes.firstFrame = performance.now();
    passSafeArea();
    showStatus("");
    canvas.focus();
  },
  onSaveStored: function () { parkingTimes.saveStored = performance.now(); },
  onQuit: function () { showStatus("The game is closed. Reload the page to play again."); },
  onAbort: function () { showStatus("The game stopped. Reload the page to play again."); },
};
showStatus("Loading…");
