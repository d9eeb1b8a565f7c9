// The web page in headless Chromium, played as a phone plays it: real touch events for the menu and
// the manual of arms, the device orientation for the aim, taps in the trigger band to fire. A 10-shot
// bullseye round from an empty gun to the result and back to the menu, then a reload that must still
// show the round in History. Screenshots of the menu, the range and History go to OUT and are checked
// not blank.
//   node tests/web/BrowserRound.mjs URL OUT
// The page's script interface (Module.velkaro.script) is used to read the game's state and to find where
// a finger must go ("plan"); every input that plays the round is a real browser event.
import fs from "node:fs";
import path from "node:path";
import { Chromium } from "./Chromium.mjs";

const [url = "http://127.0.0.1:8080/", out = "build/web/browser-round"] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let checks = 0, failures = 0;
function check(ok, what) {
  ++checks;
  if (!ok) ++failures;
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  return ok;
}

// A phone's screen in CSS pixels (a 9:20 phone), drawn at two device pixels each: 720x1600.
const browser = await Chromium.launch({ width: 360, height: 800, scale: 2 });

async function script(lines) {
  const answer = await browser.evaluate(`Module.velkaro.script(${JSON.stringify(lines)})`);
  if (answer.code !== 0) throw new Error(`script ${lines}: ${answer.error}`);
  return answer.out;
}
const state = async () => (await script('{"do":"state"}'))[0];

async function waitForState(test, what, timeoutMs = 60000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const s = await state();
    if (test(s)) return s;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(s)}`);
    await sleep(150);
  }
}

// Screen pixels of the game (origin bottom left) to the page's CSS pixels (origin top left).
async function toPage([x, y], [w, h]) {
  const size = await browser.evaluate("[innerWidth, innerHeight]");
  return [(x / w) * size[0], ((h - y) / h) * size[1]];
}

// Plays the stroke the game says the action needs, with real touches; retries while there is nothing
// to grip yet (a magazine still sliding out, the gun still turning).
async function play(action, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const [answer] = await script(JSON.stringify({ do: "plan", action }));
    if (answer.plan) {
      if (process.env.VELKARO_WEB_VERBOSE_PLAN) console.log("plan", JSON.stringify(action), JSON.stringify(answer.plan));
      const from = await toPage(answer.plan.from, answer.plan.screen);
      const to = await toPage(answer.plan.to, answer.plan.screen);
      if (answer.plan.steps === 0 || (from[0] === to[0] && from[1] === to[1])) await browser.tap(from[0], from[1], Math.max(1, answer.plan.steps));
      else await browser.drag(from, to, { steps: answer.plan.steps });
      return;
    }
    if (Date.now() > until) throw new Error(`no stroke for ${JSON.stringify(action)}: ${answer.error}`);
    await sleep(250);
  }
}

// Plays an action's stroke until its effect shows: a finger on a busy phone can slip too.
async function perform(action, done, what, attempts = 4) {
  for (let attempt = 1; ; ++attempt) {
    await play(action);
    try {
      return await waitForState(done, what, 8000);
    } catch (error) {
      if (attempt >= attempts) throw error;
      console.log(`     (again: ${what})`);
    }
  }
}

async function tapUi(object) { await play({ do: "tapUi", object }); }

// The page's screenshot, and whether it is a picture rather than one flat colour: the page decodes it
// and counts how much differs from its most common colour.
async function screenshot(name) {
  const file = path.join(out, name);
  const png = await browser.screenshot(file);
  const stats = await browser.evaluate(`(async () => {
    const image = new Image();
    image.src = "data:image/png;base64,${png.toString("base64")}";
    await image.decode();
    const c = document.createElement("canvas");
    c.width = image.width; c.height = image.height;
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 4 * 7) {
      const key = (d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    let top = 0, all = 0;
    for (const n of counts.values()) { all += n; top = Math.max(top, n); }
    return { width: c.width, height: c.height, colours: counts.size, other: 1 - top / all };
  })()`);
  check(stats.colours > 40 && stats.other > 0.1, `${name} is a picture (${stats.width}x${stats.height}, ${stats.colours} colours, ${(stats.other * 100).toFixed(0)}% off its main colour)`);
  return stats;
}

async function startPage() {
  // The phone held up in front of the eye, leaning back a little as a hand holds it (not exactly upright,
  // where the browser's angles lose the roll): the reference pose.
  await browser.orientation(0, 75, 0);
  await browser.waitFor("!document.getElementById('start-button').disabled", { timeoutMs: 120000, what: "the page to load" });
  const rect = await browser.evaluate("(() => { const r = document.getElementById('start-button').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()");
  await browser.tapPage(rect[0], rect[1]);
  await browser.waitFor("Module.velkaroStarted", { timeoutMs: 30000, what: "the game to start" });
  return waitForState((s) => s.screen === "menu", "the menu");
}

// The browser's angles (degrees; intrinsic z-x'-y'') of a device attitude quaternion (x, y, z, w).
function orientationOf([x, y, z, w]) {
  const r01 = 2 * (x * y - w * z), r11 = 1 - 2 * (x * x + z * z), r21 = 2 * (y * z + w * x);
  const r20 = 2 * (x * z - w * y), r22 = 1 - 2 * (x * x + y * y);
  const deg = 180 / Math.PI;
  let alpha = Math.atan2(-r01, r11) * deg, beta = Math.asin(Math.max(-1, Math.min(1, r21))) * deg;
  let gamma = Math.atan2(-r20, r22) * deg;
  // The browser keeps gamma in [-90, 90): (alpha, beta, gamma) and (alpha + 180, 180 - beta, gamma +- 180)
  // are the same rotation.
  if (gamma >= 90 || gamma < -90) {
    alpha += 180;
    beta = 180 - beta;
    gamma += gamma >= 90 ? -180 : 180;
  }
  const wrap = (a, low) => ((a - low) % 360 + 360) % 360 + low;
  return [wrap(alpha, 0), wrap(beta, -180), gamma];
}

// Holds the phone so that the sights sit on the target's centre: the game works out the pose ("aimAt"
// steps it there), and the orientation sensor then reports that pose as the phone's own.
async function aimAtCentre() {
  const answer = await script('{"do":"aimAt","x":0,"y":0}\n{"do":"state"}\n{"do":"deviceAttitude"}');
  const wanted = answer[0].aim.euler;
  const [alpha, beta, gamma] = orientationOf(answer.at(-1).attitude);
  await browser.orientation(alpha, beta, gamma);
  // The sensor's next reading carries the pose, and the aim follows it smoothly. Pitch and yaw aim; the
  // roll comes back from the browser's angles about a degree off, which moves the shot little.
  const near = (a, b) => [0, 1].every((i) => Math.abs(((a[i] - b[i] + 540) % 360) - 180) < 0.05);
  await waitForState((s) => near(s.aim.euler, wanted), `the aim to settle on ${wanted}`, 10000).catch((e) => console.log(`     (${e.message})`));
}

async function fire(expectedShots) {
  const size = await browser.evaluate("[innerWidth, innerHeight]");
  if (process.env.VELKARO_WEB_TRIGGER === "key") await browser.key("Space", " ", 32);
  else await browser.tap(size[0] * 0.5, size[1] * 0.36, 2); // in the band, over the range
  const s = await waitForState((s) => s.weapon.ShotsFired >= expectedShots, `shot ${expectedShots}`, 20000);
  await sleep(450); // past the fire cooldown
  return s;
}

const started = Date.now();
try {
  // The vibrations the page asks for, kept for the checks (the browser's own vibrate still runs).
  await browser.addInitScript(`(() => {
    const vibrate = navigator.vibrate ? navigator.vibrate.bind(navigator) : null;
    window.velkaroVibrations = [];
    navigator.vibrate = (pattern) => { window.velkaroVibrations.push(pattern); return vibrate ? vibrate(pattern) : true; };
  })();`);
  await browser.navigate(url);
  const menu = await startPage();
  check(menu.sensor.gyro === true, "the device orientation aims (the gyroscope path, not the pointer)");
  check(await browser.evaluate("Module.velkaroPage.sensors()") === "on", "the page found the motion sensors");
  await screenshot("menu.png");

  await tapUi("StartRoundButton");
  let s = await waitForState((s) => s.screen === "range", "the range");
  check(s.weapon.HasMagazine === false && s.weapon.ChamberRounds === 0, "the round starts with an empty gun");
  check(!(await browser.evaluate("document.body.classList.contains('firing')")), "no trigger band while the gun is side-on");

  await perform({ do: "insertMagazine" }, (s) => s.weapon.HasMagazine, "the magazine to seat");
  await perform({ do: "rackSlide" }, (s) => s.weapon.ChamberRounds === 1, "a round in the chamber");
  await perform({ do: "turnGun", to: "aim" }, (s) => s.gunRotated === false, "the aiming pose");
  await browser.frames(2);
  check(await browser.evaluate("document.body.classList.contains('firing')"), "the trigger band shows in the aiming pose");
  await sleep(800);
  for (let shot = 1; shot <= 7; ++shot) {
    await aimAtCentre();
    s = await fire(shot);
    if (shot === 3) await screenshot("range.png");
  }
  check(s.weapon.IsSlideLocked === true, "the seventh shot locks the slide back");
  const vibrations = await browser.evaluate("window.velkaroVibrations");
  check(vibrations.length >= 1 && JSON.stringify(vibrations[0]) === "[0,0,16,9,24,12,18,24]",
    `a shot vibrates the recoil pulse through navigator.vibrate (${vibrations.length} pulses, first ${JSON.stringify(vibrations[0])})`);

  await perform({ do: "turnGun", to: "operate" }, (s) => s.gunRotated === true, "the operation pose");
  await sleep(500);
  await perform({ do: "ejectMagazine" }, (s) => s.weapon.HasMagazine === false, "the magazine to drop");
  await sleep(1200);
  await perform({ do: "insertMagazine" }, (s) => s.weapon.HasMagazine, "a fresh magazine");
  await sleep(500);
  await perform({ do: "releaseSlide" }, (s) => s.weapon.ChamberRounds === 1 && !s.weapon.IsSlideLocked, "the slide to run home");
  await perform({ do: "turnGun", to: "aim" }, (s) => s.gunRotated === false, "the aiming pose again");
  await sleep(800);
  for (let shot = 8; shot <= 10; ++shot) {
    await aimAtCentre();
    s = await fire(shot);
  }

  s = await waitForState((s) => s.screen === "roundComplete", "the result", 30000);
  check(s.weapon.ShotsFired === 10, "ten shots fired");
  check(s.score >= 20, `the shots aimed through the orientation sensor hit (score ${s.score}, ${s.xCount} X)`);
  await sleep(1500);
  await screenshot("result.png");
  const score = s.score;

  await tapUi("BackToMenuButton");
  s = await waitForState((s) => s.screen === "menu", "the menu after the round");
  check(s.historyCount === 1, "the round is in the history");
  await browser.waitFor("Module.velkaroStorage.saved > 0 && !Module.velkaroStorage.pending", { timeoutMs: 20000, what: "IndexedDB to hold the round" });

  await browser.reload();
  s = await startPage();
  check(s.historyCount === 1, "after a reload the history still holds the round");
  await tapUi("HistoryButton");
  await sleep(1500);
  const [{ menu: history }] = await script('{"do":"menuState"}');
  check(history && history.view === "history" && history.history.some((i) => i.name.startsWith("HistoryCard_")),
    `History shows the round (${JSON.stringify(history && history.history.map((i) => i.details || i.text))})`);
  check(history.history.some((i) => String(i.details || i.text).includes(`Score ${score}`) || String(i.text).includes(`Score ${score}`)),
    `History's card has the round's score ${score}`);
  await screenshot("history.png");

  // A phone whose sensors say nothing: the pointer aims and the page says so.
  await browser.clearOrientation();
  await browser.reload();
  await browser.waitFor("!document.getElementById('start-button').disabled", { timeoutMs: 120000, what: "the page to load" });
  const button = await browser.evaluate("(() => { const r = document.getElementById('start-button').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()");
  await browser.tapPage(button[0], button[1]);
  await browser.waitFor("Module.velkaroStarted", { timeoutMs: 30000, what: "the game to start" });
  s = await waitForState((s) => s.screen === "menu", "the menu");
  const noteText = await browser.evaluate("document.getElementById('note').hidden ? '' : document.getElementById('note').textContent");
  check(s.sensor.gyro === false && /drag/i.test(noteText), `without sensors the pointer aims and the page says so ("${noteText}")`);
} catch (error) {
  check(false, String(error.stack || error));
  await browser.screenshot(path.join(out, "failure.png")).catch(() => {});
  fs.writeFileSync(path.join(out, "console.txt"), browser.consoleLines.join("\n") + "\n");
} finally {
  await browser.close();
}
console.log(`web round: ${((Date.now() - started) / 1000).toFixed(0)} s`);
console.log(`${checks - failures} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
