// The page around the game: the start screen (its tap unlocks sound, asks for the motion sensors where
// the browser wants permission, enters fullscreen and locks portrait), the trigger band, notes to the
// player, and Module.velkaro for tests: script(lines) runs the runner's script lines on the game.
"use strict";
(function () {
  var startButton = document.getElementById("start-button");
  var startScreen = document.getElementById("start");
  var status = document.getElementById("start-status");
  var note = document.getElementById("note");
  var trigger = document.getElementById("trigger");
  var loaded = false, started = false;
  // What the sensors did: "on", "refused", "absent" (set before the game starts).
  var sensors = "absent";

  function showNote(text, seconds) {
    note.textContent = text;
    note.hidden = false;
    note.style.opacity = 1;
    if (seconds)
      setTimeout(function () { note.style.opacity = 0; }, seconds * 1000);
  }

  function askPermission(eventClass) {
    if (typeof eventClass === "undefined" || typeof eventClass.requestPermission !== "function")
      return Promise.resolve("granted");
    return eventClass.requestPermission().catch(function () { return "denied"; });
  }

  // A reading with angles; browsers without sensors send none, or one with nulls.
  function waitForOrientation(ms) {
    return new Promise(function (resolve) {
      var done = false;
      function finish(found) {
        if (done) return;
        done = true;
        window.removeEventListener("deviceorientation", listen);
        resolve(found);
      }
      function listen(e) {
        if (e.alpha !== null || e.beta !== null || e.gamma !== null)
          finish(true);
      }
      window.addEventListener("deviceorientation", listen);
      setTimeout(function () { finish(false); }, ms);
    });
  }

  function start() {
    if (!loaded || started)
      return;
    started = true;
    startButton.disabled = true;
    // Inside the tap: fullscreen, the portrait lock and sound may only start here.
    Module._velkaro_enter_fullscreen();
    Promise.all([askPermission(window.DeviceOrientationEvent), askPermission(window.DeviceMotionEvent)])
      .then(function (answers) {
        if (answers[0] !== "granted")
          return "refused";
        return waitForOrientation(700).then(function (found) { return found ? "on" : "absent"; });
      })
      .then(function (state) {
        sensors = state;
        startScreen.style.display = "none";
        Module._velkaro_start(sensors === "on" ? 1 : 0);
        if (sensors === "refused")
          showNote("Motion sensors refused: drag a finger to aim.", 6);
        else if (sensors === "absent")
          showNote("No motion sensors: drag to aim, Space fires.", 6);
      });
  }
  startButton.addEventListener("click", start);

  var page = {
    ready: function () {
      loaded = true;
      startButton.disabled = false;
      startButton.textContent = "Tap to start";
    },
    started: function () {
      Module.velkaroStarted = true;
      document.getElementById("canvas").focus();
    },
    fail: function (text) {
      startScreen.style.display = "";
      startButton.hidden = true;
      status.textContent = text;
    },
    quit: function () {
      startScreen.style.display = "";
      startButton.hidden = true;
      status.textContent = "Velkaro has ended. Reload the page to play again.";
    },
    setTriggerBand: function (shown) { document.body.classList.toggle("firing", !!shown); },
    // Edges as fractions of the screen's height from the bottom.
    placeTriggerBand: function (_, low, high) {
      trigger.style.bottom = (low * 100) + "%";
      trigger.style.height = ((high - low) * 100) + "%";
    },
    sensors: function () { return sensors; }
  };

  window.Module = {
    canvas: document.getElementById("canvas"),
    velkaroPage: page,
    velkaroStorage: { pending: false, saving: false, saved: 0, lastError: "" },
    velkaro: {
      // Runs script lines ("\n"-separated JSON objects); answers {code, out: [state...], error}.
      script: function (lines) {
        return JSON.parse(Module.ccall("velkaro_script", "string", ["string"], [lines]));
      },
      started: function () { return started && !!Module.velkaroStarted; }
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { if (!loaded && text) startButton.textContent = text.replace(/\(.*\)/, "").trim() || "Loading…"; },
    onAbort: function (what) { page.fail("Velkaro stopped: " + what); }
  };
  window.addEventListener("pagehide", function () {
    if (Module.velkaroStorage.pending)
      console.warn("[Storage] The page closes with changes not yet saved to IndexedDB.");
  });
})();
