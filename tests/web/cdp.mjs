// A headless Chromium driven over the DevTools protocol on a pipe (no npm packages), a static file
// server for the page, and a PNG reader for screenshots: what the browser test and benchmark share.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { inflateSync } from "node:zlib";
import { serveSite } from "../../hosts/web/serve.mjs";

// Serves the files under `root` on 127.0.0.1 at a free port as ./web.sh does (compressed copies,
// caching headers); resolves to { server, url }.
export function serve(root) {
  return serveSite(root, { log: (l) => { if (process.env.MOLAROO_WEB_VERBOSE) console.error(l); } });
}

// A Chromium with a page of width x height CSS pixels (device pixel ratio `scale`; `mobile` makes it a
// phone: touch events, a mobile viewport). `gesture` asks for a user's gesture before sound may start,
// as browsers do; without it sound starts at once.
export class Browser {
  static async launch({ chromium = "/usr/bin/chromium", width, height, scale = 1, mobile = false, gesture = false,
                        extraArgs = [] }) {
    const profile = mkdtempSync(join(tmpdir(), "molaroo-chromium-"));
    const args = [
      "--headless=new", "--remote-debugging-pipe", "--no-first-run", "--no-default-browser-check",
      "--disable-extensions", "--disable-background-networking", "--disable-sync", "--mute-audio",
      `--autoplay-policy=${gesture ? "user-gesture-required" : "no-user-gesture-required"}`,
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      `--user-data-dir=${profile}`, `--window-size=${width},${height}`, ...extraArgs,
    ];
    // Chromium's sandbox needs a user namespace, which containers and root do not give.
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    const proc = spawn(chromium, args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    const b = new Browser(proc, profile);
    const { targetInfos } = await b.send("Target.getTargets");
    let page = targetInfos.find((t) => t.type === "page");
    if (!page) page = { targetId: (await b.send("Target.createTarget", { url: "about:blank" })).targetId };
    const { sessionId } = await b.send("Target.attachToTarget", { targetId: page.targetId, flatten: true });
    b.session = sessionId;
    await b.page("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: scale, mobile });
    if (mobile) await b.page("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    for (const domain of ["Page", "Runtime", "Log", "Network"]) await b.page(`${domain}.enable`);
    return b;
  }

  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.errors = [];    // console errors, uncaught exceptions, error log entries
    this.messages = [];  // every console line
    this.stderr = "";
    this.events = [];    // every other event, as { method, params }
    let buffer = Buffer.alloc(0);
    proc.stdio[4].on("data", (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const message = JSON.parse(buffer.subarray(0, end).toString("utf8"));
        buffer = buffer.subarray(end + 1);
        this.dispatch(message);
      }
    });
    proc.stderr.on("data", (d) => { this.stderr = (this.stderr + d).slice(-4000); });
    this.exited = new Promise((resolve) => proc.on("exit", resolve));
    this.exited.then(() => {
      for (const [, w] of this.waiting) w.reject(new Error("chromium exited: " + this.stderr));
      this.waiting.clear();
    });
  }

  dispatch(m) {
    if (m.id && this.waiting.has(m.id)) {
      const w = this.waiting.get(m.id);
      this.waiting.delete(m.id);
      if (m.error) w.reject(new Error(`${w.method}: ${m.error.message}`));
      else w.resolve(m.result);
      return;
    }
    if (m.method === "Runtime.consoleAPICalled") {
      const text = m.params.args.map((a) => a.value ?? a.description ?? "").join(" ");
      this.messages.push(`${m.params.type}: ${text}`);
      if (m.params.type === "error" || m.params.type === "assert") this.errors.push(text);
    } else if (m.method === "Runtime.exceptionThrown") {
      const d = m.params.exceptionDetails;
      this.errors.push("exception: " + (d.exception?.description || d.text));
    } else if (m.method === "Log.entryAdded") {
      if (m.params.entry.level === "error") this.errors.push(`${m.params.entry.source}: ${m.params.entry.text}`);
    } else if (m.method) {
      this.events.push({ method: m.method, params: m.params });
    }
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.proc.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  page(method, params = {}) { return this.send(method, params, this.session); }

  // The value of a JavaScript expression in the page (awaited when it is a promise).
  async eval(expression) {
    const r = await this.page("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Polls `expression` until it is truthy; its value, or an error after `seconds`.
  async until(expression, seconds, what) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const v = await this.eval(expression).catch(() => undefined);
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what || expression}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  async click(x, y) {
    const at = { x, y, button: "left", clickCount: 1 };
    await this.page("Input.dispatchMouseEvent", { type: "mouseMoved", x, y });
    await this.page("Input.dispatchMouseEvent", { type: "mousePressed", ...at });
    await new Promise((r) => setTimeout(r, 60));
    await this.page("Input.dispatchMouseEvent", { type: "mouseReleased", ...at });
  }

  // One touch event; `points` are the fingers down after it, as [x, y, id] in CSS pixels of the page.
  touchEvent(type, points) {
    return this.page("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y, id]) => ({ x, y, id })) });
  }

  // A finger's tap at (x, y).
  async touch(x, y) {
    await this.touchEvent("touchStart", [[x, y, 1]]);
    await new Promise((r) => setTimeout(r, 60));
    await this.touchEvent("touchEnd", []);
  }

  async screenshot() {
    const { data } = await this.page("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }

  async close() {
    try { await Promise.race([this.send("Browser.close"), new Promise((r) => setTimeout(r, 3000))]); } catch {}
    if (this.proc.exitCode === null) this.proc.kill("SIGKILL");
    await this.exited;
    // Chromium's helper processes can still be writing into the profile for a moment after the main
    // process is gone; retry, and leave a stray temporary folder rather than fail a passed test.
    try {
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    } catch (e) {
      console.warn(`could not remove ${this.profile}: ${e.code || e.message}`);
    }
  }
}

// An 8-bit RGB or RGBA, non-interlaced PNG as { width, height, rgba }.
export function readPng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let width = 0, height = 0, type = 0, idat = [];
  for (let p = 8; p < bytes.length;) {
    const len = bytes.readUInt32BE(p), kind = bytes.toString("ascii", p + 4, p + 8);
    const body = bytes.subarray(p + 8, p + 8 + len);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || (type !== 2 && type !== 6) || body[12] !== 0) throw new Error("unsupported PNG layout");
    } else if (kind === "IDAT") idat.push(body);
    p += 12 + len;
  }
  const channels = type === 6 ? 4 : 3, stride = width * channels;
  const raw = inflateSync(Buffer.concat(idat));
  const rgba = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = src[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      rgba[o] = line[x * channels];
      rgba[o + 1] = line[x * channels + 1];
      rgba[o + 2] = line[x * channels + 2];
      rgba[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    [prev, line] = [line, prev];
  }
  return { width, height, rgba };
}
