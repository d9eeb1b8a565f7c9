// Headless Chromium driven through its DevTools protocol over a pipe (--remote-debugging-pipe: no
// port, no WebSocket library): launch, one page target, commands and events.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

export class Chromium {
  static async launch({ width = 360, height = 640, scale = 2, binary = "chromium" } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "velkaro-chromium-"));
    const child = spawn(binary, [
      "--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--remote-debugging-pipe", "--no-first-run", "--no-default-browser-check", "--disable-extensions",
      "--autoplay-policy=no-user-gesture-required", `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
      "about:blank",
    ], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    const browser = new Chromium(child, profile);
    child.stderr.on("data", (d) => { browser.stderr += d; });
    await browser.attach(width, height, scale);
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.stderr = "";
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.consoleLines = [];
    let buffer = Buffer.alloc(0);
    child.stdio[4].on("data", (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0;) {
        const message = JSON.parse(buffer.subarray(0, end).toString("utf8"));
        buffer = buffer.subarray(end + 1);
        this.dispatch(message);
      }
    });
    this.exited = new Promise((resolve) => child.on("exit", resolve));
  }

  dispatch(message) {
    if (message.id && this.waiting.has(message.id)) {
      const { resolve, reject, method } = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
      return;
    }
    if (message.method === "Runtime.consoleAPICalled") {
      const text = message.params.args.map((a) => a.value ?? a.description ?? "").join(" ");
      this.consoleLines.push(text);
      if (process.env.VELKARO_WEB_VERBOSE) console.log(`[page] ${text}`);
    }
    if (message.method === "Runtime.exceptionThrown") {
      const d = message.params.exceptionDetails;
      const text = `exception: ${d.exception?.description ?? d.text}`;
      this.consoleLines.push(text);
      if (process.env.VELKARO_WEB_VERBOSE) console.log(`[page] ${text}`);
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = this.session) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  async attach(width, height, scale) {
    const { targetInfos } = await this.send("Target.getTargets", {}, null);
    const page = targetInfos.find((t) => t.type === "page");
    const { sessionId } = await this.send("Target.attachToTarget", { targetId: page.targetId, flatten: true }, null);
    this.session = sessionId;
    await this.send("Page.enable");
    await this.send("Runtime.enable");
    // A phone: its screen, touch and no mouse.
    await this.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: scale, mobile: true });
    await this.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    await this.send("Browser.grantPermissions", { permissions: ["sensors"] }, null).catch(() => {});
  }

  // Resolves at the page's next load event.
  nextLoad() {
    return new Promise((resolve) => {
      const listener = (m) => {
        if (m.method === "Page.loadEventFired") {
          this.listeners.splice(this.listeners.indexOf(listener), 1);
          resolve();
        }
      };
      this.listeners.push(listener);
    });
  }

  async navigate(url) {
    const loaded = this.nextLoad();
    await this.send("Page.navigate", { url });
    await loaded;
  }

  async reload() {
    const loaded = this.nextLoad();
    await this.send("Page.reload", { ignoreCache: true });
    await loaded;
  }

  // The value of a JavaScript expression in the page (awaited when it is a promise).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  async waitFor(expression, { timeoutMs = 60000, what = expression } = {}) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.evaluate(expression).catch(() => undefined);
      if (value) return value;
      if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  // Real touch input: points in CSS pixels from the top left of the viewport.
  touch(type, points) {
    return this.send("Input.dispatchTouchEvent", {
      type, touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  // Waits until the page has run `count` more frames (Module.velkaroFrames): a finger moves between a
  // game's frames, however slowly the browser draws them.
  async frames(count = 1) {
    const start = await this.evaluate("Module.velkaroFrames || 0");
    const until = Date.now() + 10000;
    while ((await this.evaluate("Module.velkaroFrames || 0")) < start + count && Date.now() < until)
      await new Promise((r) => setTimeout(r, 5));
  }

  // A tap on the page itself (its start screen), before the game runs any frame.
  async tapPage(x, y) {
    await this.touch("touchStart", [[x, y]]);
    await new Promise((r) => setTimeout(r, 80));
    await this.touch("touchEnd", []);
  }

  async tap(x, y, holdFrames = 3) {
    await this.touch("touchStart", [[x, y]]);
    await this.frames(holdFrames);
    await this.touch("touchEnd", []);
    await this.frames(1);
  }

  // Down at `from`, one step a frame to `to`, lifted there.
  async drag(from, to, { steps = 10 } = {}) {
    await this.touch("touchStart", [from]);
    await this.frames(1);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await this.touch("touchMove", [[from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]]);
      await this.frames(1);
    }
    await this.touch("touchEnd", []);
    await this.frames(1);
  }

  // Runs `source` in every document before the page's own scripts.
  addInitScript(source) {
    return this.send("Page.addScriptToEvaluateOnNewDocument", { source });
  }

  // Device orientation as the phone's sensors report it (degrees); null: no sensor.
  clearOrientation() {
    return this.send("DeviceOrientation.clearDeviceOrientationOverride");
  }

  orientation(alpha, beta, gamma) {
    return this.send("DeviceOrientation.setDeviceOrientationOverride", { alpha, beta, gamma });
  }

  async key(code, key = code, keyCode = 0) {
    await this.send("Input.dispatchKeyEvent", { type: "keyDown", code, key, windowsVirtualKeyCode: keyCode });
    await this.send("Input.dispatchKeyEvent", { type: "keyUp", code, key, windowsVirtualKeyCode: keyCode });
  }

  async screenshot(file) {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(file, Buffer.from(data, "base64"));
    return Buffer.from(data, "base64");
  }

  async close() {
    await this.send("Browser.close", {}, null).catch(() => {});
    const timer = setTimeout(() => this.child.kill("SIGKILL"), 5000);
    await this.exited;
    clearTimeout(timer);
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}
