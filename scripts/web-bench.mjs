// The game's frame logic as WebAssembly beside the native build on the same scenes (bench/web):
//   node scripts/web-bench.mjs [--runs N] [--core C] [--chromium]
// after `cmake --build build/dev` and `scripts/web.sh --build-only`; builds nothing itself.
// Runs the native velkaro-frame-logic and its WebAssembly build under node alternately N times (5 by
// default), each pinned to one core (C, 2 by default) so that neither gets a faster core or a quieter
// moment than the other, and prints the median microseconds per frame of each scene and their ratio.
// --chromium also runs the WebAssembly build in a page of Debian's headless Chromium (the whole browser
// on that core), served from build/web/bench/web.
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
const inChromium = args.includes("--chromium");
const core = option("--core", 2);

const nativeProgram = path.join(root, "build/dev/bench/web/velkaro-frame-logic");
const wasmScript = path.join(root, "build/web/bench/web/velkaro-frame-logic.js");
for (const [file, build] of [[nativeProgram, "cmake --build build/dev"], [wasmScript, "scripts/web.sh --build-only"]])
  if (!fs.existsSync(file)) {
    console.error(`web-bench: ${path.relative(root, file)} is missing (${build})`);
    process.exit(2);
  }

// Node's own fetch cannot read the file: URL Emscripten's loader gives it, so the program is kept to
// its file-system path. The data package is looked up beside the working folder.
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
  if (run.status !== 0 || !last.startsWith("{")) {
    console.error(`web-bench: the ${name} run failed (status ${run.status}):\n${run.stderr}`);
    process.exit(1);
  }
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
if (inChromium) {
  const { Chromium } = await import("../tests/web/Chromium.mjs");
  // Everything started from here (the server, the browser's processes) inherits this core.
  if (pinned) spawnSync("taskset", ["-a", "-p", "-c", String(core), String(process.pid)], { stdio: "ignore" });
  const port = Number(process.env.VELKARO_WEB_BENCH_PORT || 18090);
  server = spawn(process.execPath, [path.join(root, "scripts/web-serve.mjs"), path.dirname(wasmScript), "--host", "127.0.0.1", "--port", String(port)], { stdio: "ignore" });
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 50; ++i) {
    try { await fetch(`${base}/velkaro-frame-logic.js`, { method: "HEAD" }); break; } catch { await new Promise((r) => setTimeout(r, 100)); }
  }
  browser = await Chromium.launch();
  programs.chromium = async () => { await browser.navigate(`${base}/bench`); return runInChromium(); };
}

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

const names = inChromium ? ["native", "wasm", "chromium"] : ["native", "wasm"];
const results = Object.fromEntries(names.map((name) => [name, []]));
try {
  for (let i = 0; i < runs; ++i)
    for (const name of i % 2 ? [...names].reverse() : names)
      results[name].push(name === "chromium" ? await programs.chromium() : runOnce(name));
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
console.log(JSON.stringify(summary));
