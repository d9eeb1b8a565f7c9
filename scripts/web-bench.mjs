// The game's frame logic as WebAssembly beside the native build on the same scenes (bench/web):
//   node scripts/web-bench.mjs [--runs N] [--core C] [--chromium] [--page]
// after `cmake --build build/dev` and `scripts/web.sh --build-only`; builds nothing itself.
// Runs the native velkaro-frame-logic and its WebAssembly build under node alternately N times (5 by
// default), each pinned to one core (C, 2 by default) so that neither gets a faster core or a quieter
// moment than the other, and prints the median microseconds per frame of each scene and their ratio.
// --chromium also runs the WebAssembly build in a page of Debian's headless Chromium (the whole browser
// on that core), served from build/web. --page (with or without --chromium) then opens the game's own
// page at 720x1280 (360x640 CSS pixels at 2x, WebGL 2 on SwiftShader) and reports, on the menu and at the
// range, the main thread's milliseconds per game frame (its logic and drawing calls; the GPU process
// rasterises after) and the interval between the frames the browser presents, medians over 4 s each.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const value = Number(args[at + 1]);
  if (!Number.isInteger(value) || value < 0) {
    console.error(`usage: node scripts/web-bench.mjs [--runs N] [--core C] (${name} needs a whole number)`);
    process.exit(2);
  }
  return value;
};
const runs = Math.max(1, option("--runs", 5));
const inPage = args.includes("--page");
const inChromium = args.includes("--chromium");
const core = option("--core", 2);

const nativeProgram = path.join(root, "build/dev/bench/web/velkaro-frame-logic");
const wasmScript = path.join(root, "build/web/bench/web/velkaro-frame-logic.js");
for (const [file, build] of [[nativeProgram, "cmake --build build/dev"], [wasmScript, "scripts/web.sh --build-only"]])
  if (!fs.existsSync(file)) {
    console.error(`web-bench: ${path.relative(root, file)} is missing (${build})`);
    process.exit(2);
  }

// Node's own fetch cannot read the file path Emscripten's loader gives it, so the program is kept to
// node's file reads. The data package is looked up in the working folder.
const pinned = fs.existsSync("/usr/bin/taskset") ? ["taskset", ["-c", String(core)]] : null;
const programs = {
  native: [nativeProgram, [], path.dirname(nativeProgram)],
  wasm: [process.execPath, ["--no-experimental-fetch", wasmScript], path.dirname(wasmScript)],
};
const runOnce = (name) => {
  const [program, programArgs, cwd] = programs[name];
  const [command, commandArgs] = pinned ? [pinned[0], [...pinned[1], program, ...programArgs]] : [program, programArgs];
  const run = spawnSync(command, commandArgs, { cwd, encoding: "utf8" });
  const last = (run.stdout || "").trim().split("\n").pop();
  // Thrown, not exited: the browser and the server are closed on the way out.
  if (run.status !== 0 || !last.startsWith("{")) throw new Error(`the ${name} run failed (status ${run.status}):\n${run.stderr}`);
  return JSON.parse(last);
};

// The page runs in a document of the bench's own origin (the server's "not found"), so the program
// fetches its WebAssembly and data package from beside its script.
let browser = null, server = null;
const runInChromium = async () => {
  const line = await browser.evaluate(`new Promise((resolve, reject) => {
    window.Module = { print: (text) => { if (text.startsWith("{")) resolve(text); }, printErr: () => {},
                      onAbort: (what) => reject(new Error("aborted: " + what)) };
    const s = document.createElement("script");
    s.src = "velkaro-frame-logic.js?" + Date.now();
    s.onerror = () => reject(new Error("cannot load velkaro-frame-logic.js"));
    document.body.appendChild(s);
  })`);
  return JSON.parse(line);
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const base = `http://127.0.0.1:${Number(process.env.VELKARO_WEB_BENCH_PORT || 18090)}`;
if (inChromium || inPage) {
  const web = path.join(root, "build/web");
  if (inPage && !fs.existsSync(path.join(web, "page/velkaro.js"))) {
    console.error("web-bench: build/web/page/velkaro.js is missing (scripts/web.sh --build-only)");
    process.exit(2);
  }
  const { Chromium } = await import("../tests/web/Chromium.mjs");
  // Everything started from here (the server, the browser's processes) inherits this core.
  if (pinned) spawnSync("taskset", ["-a", "-p", "-c", String(core), String(process.pid)], { stdio: "ignore" });
  server = spawn(process.execPath, [path.join(root, "scripts/web-serve.mjs"), web, "--host", "127.0.0.1", "--port", new URL(base).port], { stdio: "ignore" });
  for (let i = 0; i < 50; ++i) {
    try { await fetch(`${base}/bench/web/velkaro-frame-logic.js`, { method: "HEAD" }); break; } catch { await sleep(100); }
  }
  browser = await Chromium.launch({ width: 360, height: 640, scale: 2 });
  programs.chromium = async () => { await browser.navigate(`${base}/bench/web/timing`); return runInChromium(); };
}

// The game's page: on the menu and at the range after the round's start.
const measurePage = async () => {
  await browser.navigate(`${base}/page/`);
  await browser.orientation(0, 75, 0);
  await browser.waitFor("!document.getElementById('start-button').disabled", { timeoutMs: 120000, what: "the page to load" });
  const rect = await browser.evaluate("(() => { const r = document.getElementById('start-button').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()");
  await browser.tapPage(rect[0], rect[1]);
  await browser.waitFor("Module.velkaroStarted", { timeoutMs: 30000, what: "the game to start" });
  const script = async (line) => {
    const answer = await browser.evaluate(`Module.velkaro.script(${JSON.stringify(line)})`);
    if (answer.code !== 0) throw new Error(`script ${line}: ${answer.error}`);
    return answer.out;
  };
  const screenIs = async (screen) => {
    for (const until = Date.now() + 60000; Date.now() < until; await sleep(200))
      if ((await script('{"do":"state"}'))[0].screen === screen) return;
    throw new Error(`timed out waiting for the ${screen}`);
  };
  const measure = async (seconds) => {
    const result = await browser.evaluate(`new Promise((resolve) => {
      Module.velkaroFrameMs = [];
      const intervals = [];
      let last = performance.now();
      const until = last + ${seconds * 1000};
      const tick = (now) => {
        intervals.push(now - last);
        last = now;
        if (now < until) requestAnimationFrame(tick);
        else { const work = Module.velkaroFrameMs; Module.velkaroFrameMs = null; resolve({ work, intervals }); }
      };
      requestAnimationFrame(tick);
    })`);
    const round = (x) => Number(x.toFixed(2));
    return { frames: result.work.length, mainThreadMs: round(median(result.work)), frameIntervalMs: round(median(result.intervals.slice(1))) };
  };
  await screenIs("menu");
  await sleep(1000);
  const menu = await measure(4);
  await script('{"do":"start"}');
  await screenIs("range");
  await sleep(1000);
  const range = await measure(4);
  return { menu, range };
};

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

const names = inChromium ? ["native", "wasm", "chromium"] : ["native", "wasm"];
const results = Object.fromEntries(names.map((name) => [name, []]));
let page = null;
try {
  for (let i = 0; i < runs; ++i)
    for (const name of i % 2 ? [...names].reverse() : names)
      results[name].push(name === "chromium" ? await programs.chromium() : runOnce(name));
  if (inPage) page = await measurePage();
} finally {
  if (browser) await browser.close();
  if (server) server.kill();
}

console.log(`frame logic, ${runs} runs each on core ${pinned ? core : "(unpinned: no taskset)"}, µs per frame (median)`);
console.log("scene     native     wasm    ratio" + (inChromium ? "   chromium    ratio" : ""));
const summary = {};
for (const [key, scene] of [["steadyFrameUs", "steady"], ["volleyFrameUs", "volley"]]) {
  const native = median(results.native.map((r) => r[key]));
  const row = { native };
  let text = scene.padEnd(8) + native.toFixed(1).padStart(7);
  for (const name of names.slice(1)) {
    const value = median(results[name].map((r) => r[key]));
    row[name] = value;
    row[name + "Ratio"] = Number((value / native).toFixed(2));
    text += value.toFixed(1).padStart(name === "wasm" ? 9 : 11) + (value / native).toFixed(2).padStart(8) + "x";
  }
  summary[scene] = row;
  console.log(text);
}
if (page) {
  for (const [where, m] of Object.entries(page))
    console.log(`page, ${where}: ${m.mainThreadMs} ms of main thread per game frame (${m.frames} frames), a frame presented every ${m.frameIntervalMs} ms`);
  summary.page = page;
}
console.log(JSON.stringify(summary));
