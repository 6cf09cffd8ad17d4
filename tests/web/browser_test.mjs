// The browser page in headless Chromium: it reaches the home screen, looks like the desktop build's
// home screen at a few points, keeps the sound switch over a reload (IndexedDB), asks before the back
// key quits, offers a photo as a download, and the start sign opens the patient selection; the console
// shows no error on the way.
//   node tests/web/browser_test.mjs --site build/web/site --molaroo build/dev/hosts/molaroo [--out DIR]
import { spawn, spawnSync } from "node:child_process";
import { createServer as createSocketServer } from "node:net";
import { createInterface } from "node:readline";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import { Browser, readPng, serve } from "./cdp.mjs";

const { values: opt } = parseArgs({ options: {
  site: { type: "string" }, molaroo: { type: "string" }, out: { type: "string" },
  chromium: { type: "string", default: "/usr/bin/chromium" },
  autoplay: { type: "string" },
} });
if (!opt.site || !opt.molaroo) {
  console.error("usage: browser_test.mjs --site DIR --molaroo PATH [--out DIR] [--chromium PATH]");
  process.exit(2);
}

const W = 450, H = 800;  // a 9:16 page: the canvas fills it
const HOME = 2, SELECT = 3;
// Points of the home screen that hold still (sky, clouds, hills, ground, the corner buttons), as
// fractions of the canvas; each compares the mean of a 5x5 block.
const PROBES = [
  ["sky", 0.45, 0.05], ["button outline", 0.25, 0.05], ["cloud", 0.75, 0.05], ["music button", 0.85, 0.10],
  ["rays", 0.45, 0.40], ["far hill", 0.45, 0.65], ["near hill", 0.15, 0.80], ["ground", 0.45, 0.95],
  ["share button", 0.15, 0.95], ["star button", 0.85, 0.95],
];
// Software WebGL and llvmpipe round a little differently.
const TOLERANCE = 24;

const work = mkdtempSync(join(tmpdir(), "molaroo-web-test-"));
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); return ok; };

function blockMean(img, fx, fy, x0 = 0, y0 = 0, w = img.width, h = img.height) {
  const cx = Math.round(x0 + fx * w), cy = Math.round(y0 + fy * h), sum = [0, 0, 0];
  for (let dy = -2; dy <= 2; ++dy)
    for (let dx = -2; dx <= 2; ++dx) {
      const o = ((cy + dy) * img.width + (cx + dx)) * 4;
      for (let c = 0; c < 3; ++c) sum[c] += img.rgba[o + c];
    }
  return sum.map((s) => s / 25);
}

// The desktop build's home screen at the same size, 4 s after the start, as the reference.
function desktopHome() {
  const script = join(work, "home.txt"), shot = join(work, "desktop-home.png");
  writeFileSync(script, `wait 4\nshot ${shot}\n`);
  const run = spawnSync(opt.molaroo, ["--headless", "--size", `${W}x${H}`, "--data", join(work, "data"),
                                      "--script", script], { encoding: "utf8", env: { ...process.env, SDL_AUDIODRIVER: "dummy" } });
  if (run.status !== 0) throw new Error(`the desktop run failed (${run.status}): ${run.stderr}`);
  return readFileSync(shot);
}

const reference = readPng(desktopHome());
const { server, url } = await serve(opt.site);
const browser = await Browser.launch({ chromium: opt.chromium, width: W, height: H });
const step = async (what, fn) => {
  try { await fn(); } catch (e) { failures.push(`${what}: ${e.message}`); throw e; }
};
try {
  await step("load", async () => {
    // A page before the game's in the tab's history, for the quit question to go back to.
    await browser.page("Page.navigate", { url: "data:text/html,<title>before</title>" });
    await browser.until(`document.title === "before"`, 10, "the page before the game");
    await browser.page("Page.navigate", { url });
    await browser.until(`window.molaroo && molaroo.scene() === ${HOME}`, 90, "the home screen");
  });
  await step("home screen", async () => {
    // As long on the home screen as the desktop reference ran.
    await browser.until(`performance.now() - molaroo.sceneTimes[${HOME}] > 4000`, 30, "4 s of the home screen");
    const rect = await browser.eval(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
                                              return [r.left, r.top, r.width, r.height]; })()`);
    check(rect[2] === W && rect[3] === H, `the canvas fills the page (got ${rect.join(",")})`);
    const png = await browser.screenshot();
    if (opt.out) {
      mkdirSync(opt.out, { recursive: true });
      writeFileSync(join(opt.out, "browser-home.png"), png);
      writeFileSync(join(opt.out, "desktop-home.png"), readFileSync(join(work, "desktop-home.png")));
    }
    const page = readPng(png);
    for (const [name, fx, fy] of PROBES) {
      const a = blockMean(page, fx, fy, rect[0], rect[1], rect[2], rect[3]), b = blockMean(reference, fx, fy);
      const diff = Math.max(...a.map((v, i) => Math.abs(v - b[i])));
      check(diff <= TOLERANCE, `${name} at (${fx}, ${fy}): browser ${a.map(Math.round)} vs desktop ${b.map(Math.round)}`);
    }
  });
  // node() gives page coordinates: where a click lands.
  const tap = async (name) => {
    const p = await browser.until(`molaroo.node(${JSON.stringify(name)})`, 10, name);
    await browser.click(p[0], p[1]);
  };
  await step("page coordinates", async () => {
    const both = await browser.eval(`[molaroo.node("Button_music_on"), molaroo.nodeOnCanvas("Button_music_on"),
                                      molaroo.toCss(320, 480), molaroo.toCanvas(320, 480),
                                      (() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top]; })()]`);
    const [page, canvas, pageMid, canvasMid, origin] = both;
    check(page && canvas && Math.abs(page[0] - canvas[0] - origin[0]) < 0.01 && Math.abs(page[1] - canvas[1] - origin[1]) < 0.01,
          `node() is nodeOnCanvas() plus the canvas's place on the page (${JSON.stringify(both)})`);
    check(Math.abs(pageMid[0] - canvasMid[0] - origin[0]) < 0.01, "toCss() is toCanvas() plus the canvas's place");
  });
  await step("sound switch kept over a reload", async () => {
    await tap("Button_music_on");
    await browser.until(`molaroo.node("Button_music_off")`, 10, "the switch to turn to off");
    // The settings reach IndexedDB shortly after the write.
    await browser.until("molaroo.saved()", 15, "the settings to reach IndexedDB");
    await browser.page("Page.reload");
    await browser.until(`window.molaroo && molaroo.scene() === ${HOME}`, 90, "the home screen after the reload");
    await browser.until(`molaroo.node("Button_music_off")`, 10, "the switch to be off after the reload");
    check(!(await browser.eval(`molaroo.node("Button_music_on")`)), "the music button shows on after the reload");
  });
  await step("back key asks before quitting", async () => {
    const key = { key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 };
    await browser.page("Input.dispatchKeyEvent", { type: "keyDown", ...key });
    await browser.page("Input.dispatchKeyEvent", { type: "keyUp", ...key });
    await browser.until(`getComputedStyle(document.getElementById("quit")).display !== "none"`, 10, "the quit question");
    const no = await browser.eval(`(() => { const r = document.getElementById("quit-no").getBoundingClientRect();
                                            return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
    await browser.click(no[0], no[1]);
    await new Promise((r) => setTimeout(r, 500));
    check(!(await browser.eval("molaroo.ended")) && (await browser.eval("molaroo.scene()")) === HOME,
          "no to the quit question keeps the game on the home screen");
  });
  await step("a photo is offered as a download", async () => {
    await browser.send("Browser.setDownloadBehavior", { behavior: "allowAndName", downloadPath: join(work, "downloads"),
                                                        eventsEnabled: true });
    const handed = await browser.eval(`(() => {
      const fs = Module.FS, path = "/tmp/photos/photo-1.png";
      fs.mkdirTree("/tmp/photos");
      fs.writeFile(path, new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]));
      return Module.molarooOfferPhoto(path, "molaroo-photo-1.png") && !fs.analyzePath(path).exists;
    })()`);
    check(handed, "the photo is handed over and leaves the page's memory");
    const end = Date.now() + 10000;
    while (!browser.events.some((e) => e.method === "Browser.downloadWillBegin") && Date.now() < end)
      await new Promise((r) => setTimeout(r, 50));
    const download = browser.events.find((e) => e.method === "Browser.downloadWillBegin");
    check(download && download.params.suggestedFilename === "molaroo-photo-1.png",
          `the browser downloads molaroo-photo-1.png (got ${download ? download.params.suggestedFilename : "nothing"})`);
  });
  await step("start sign", async () => {
    await browser.until(`performance.now() - molaroo.sceneTimes[${HOME}] > 1500`, 30, "the start sign");
    await tap("Panel_start");
    await browser.until(`molaroo.scene() === ${SELECT}`, 15, "the patient selection");
    const forms = await browser.until(`(() => { const s = molaroo.state(); return s && s.forms.includes("SelectForm") && s.forms; })()`,
                                      10, "the selection form");
    check(forms.includes("SelectForm"), "the selection form is open");
  });
  // The browser's back button, as a person presses it: one entry back in the tab's history.
  const backButton = async () => {
    const { currentIndex, entries } = await browser.page("Page.getNavigationHistory");
    if (currentIndex < 1) throw new Error("no history entry to go back to");
    await browser.page("Page.navigateToHistoryEntry", { entryId: entries[currentIndex - 1].id });
  };
  const quitShown = `getComputedStyle(document.getElementById("quit")).display !== "none"`;
  await step("the back button is the game's back key", async () => {
    await backButton();
    await browser.until(`molaroo.scene() === ${HOME}`, 10, "back from the selection to the home screen");
    check(!(await browser.eval(quitShown)), "back on the selection goes home without asking to quit");
    await new Promise((r) => setTimeout(r, 500));
    await backButton();
    await browser.until(quitShown, 10, "the quit question after back on the home screen");
    const no = await browser.eval(`(() => { const r = document.getElementById("quit-no").getBoundingClientRect();
                                            return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
    await browser.click(no[0], no[1]);
    await new Promise((r) => setTimeout(r, 300));
    check((await browser.eval("molaroo.scene()")) === HOME && !(await browser.eval("molaroo.ended")),
          "no keeps the game on the home screen");
    // The page's history entry is back in place: a second press asks again, and yes leaves.
    await backButton();
    await browser.until(quitShown, 10, "the quit question after a second back");
    const yes = await browser.eval(`(() => { const r = document.getElementById("quit-yes").getBoundingClientRect();
                                             return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
    await browser.click(yes[0], yes[1]);
    const end = Date.now() + 10000;
    for (;;) {
      const { currentIndex, entries } = await browser.page("Page.getNavigationHistory");
      if (!entries[currentIndex].url.startsWith(url)) break;
      if (Date.now() > end) {
        const state = await browser.eval("JSON.stringify([history.state, molaroo.ended])").catch((e) => e.message);
        throw new Error(`yes to the quit question does not leave the page (at ${currentIndex} of ` +
                        `${entries.map((e) => e.url).join(" ")}; state ${state})`);
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  });
} catch {
  // The step has recorded what failed.
} finally {
  for (const e of browser.errors) failures.push(`console: ${e}`);
  await browser.close();
  server.close();
}

// A phone over a slow network: the first download and the time to the home screen at 20 Mbit/s with
// 40 ms of latency, the page filling the screen, one finger playing (a second one ignored), sound
// starting on the first touch, touches all the way to the game screen, and then the same offline
// from the service worker's copy.
const PHONE = { width: 390, height: 844, scale: 3 };
const GAME = 5, WHEEL = 4;
const SLOW = { offline: false, latency: 40, downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8 };
// Bounds this build keeps: the first download (the loading and home screens' data) is about 2.2 MB,
// and the home screen comes after about 1.8 s on an idle machine; the bound leaves room for a loaded
// two-core one. The later screens' data (rest.data) is held back until the selection asks for it, so
// the selection has to wait behind the game's loading screen.
const FIRST_DOWNLOAD_AIM = 2.5e6, HOME_AIM_MS = 3000;
const LATER_DATA = "*rest.data*";
const figures = {};
if (!failures.length) {
  const { server: server2, url: url2 } = await serve(opt.site);
  const phone = await Browser.launch({ chromium: opt.chromium, ...PHONE, mobile: true, gesture: true });
  const step2 = async (what, fn) => {
    try { await fn(); } catch (e) { failures.push(`${what}: ${e.message}`); throw e; }
  };
  const touchNode = async (name) => {
    const p = await phone.until(`molaroo.node(${JSON.stringify(name)})`, 15, name);
    await phone.touch(p[0], p[1]);
  };
  // Home, the selection, the wheel (spun until it stops) and on to the game screen, all by touch.
  const toGame = async (fromSelection = false) => {
    if (!fromSelection) {
      await phone.until(`molaroo.scene() === ${HOME} && performance.now() - molaroo.sceneTimes[${HOME}] > 1500`, 60, "the home screen");
      await touchNode("Panel_start");
    }
    await phone.until(`(() => { const s = molaroo.state(); return s && s.select && !s.select.turning; })()`, 15, "the selection");
    await touchNode("Image_current");
    await phone.until(`molaroo.scene() === ${WHEEL}`, 15, "the wheel");
    await phone.until(`molaroo.node("Button_start")`, 10, "the wheel's start button");
    await new Promise((r) => setTimeout(r, 800));
    await touchNode("Button_start");
    await phone.until(`(() => { const s = molaroo.state(); return s && s.wheel && s.wheel.next; })()`, 20, "the wheel to stop");
    await touchNode("Button_next");
    await phone.until(`molaroo.scene() === ${GAME}`, 20, "the game screen");
    // The screen between the wheel and the game goes by itself.
    await phone.until(`(() => { const s = molaroo.state(); return s && s.game && s.forms.includes("GameForm") &&
                                !s.forms.includes("NativeAdForm"); })()`, 20, "the game screen's tools");
  };
  try {
    await step2("throttled start", async () => {
      await phone.page("Network.emulateNetworkConditions", SLOW);
      await phone.page("Network.setBlockedURLs", { urls: [LATER_DATA] });
      const bytes = new Map();
      phone.events.length = 0;
      await phone.page("Page.navigate", { url: url2 });
      await phone.until(`window.molaroo && molaroo.scene() === ${HOME}`, 90, "the home screen over the slow network");
      const home = await phone.eval(`molaroo.sceneTimes[${HOME}]`);
      // Each file the page loaded once, as it crossed the network (compressed, with its headers).
      const urls = new Map();
      for (const e of phone.events) {
        if (e.method === "Network.requestWillBeSent" && e.params.request.url.startsWith(url2))
          urls.set(e.params.requestId, e.params.request.url);
        if (e.method === "Network.loadingFinished" && urls.has(e.params.requestId)) {
          const u = urls.get(e.params.requestId);
          if (!bytes.has(u)) bytes.set(u, e.params.encodedDataLength);
        }
      }
      figures.firstDownload = [...bytes.values()].reduce((a, b) => a + b, 0);
      figures.files = [...bytes.entries()].map(([u, n]) => `${u.slice(url2.length) || "index.html"} ${(n / 1e6).toFixed(2)}`).join(", ");
      figures.homeMs = Math.round(home);
      figures.loadingMs = Math.round(await phone.eval(`molaroo.sceneTimes[1]`));
      await phone.page("Network.emulateNetworkConditions", { ...SLOW, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      check(figures.firstDownload <= FIRST_DOWNLOAD_AIM,
            `the first download is ${(figures.firstDownload / 1e6).toFixed(2)} MB (bound ${FIRST_DOWNLOAD_AIM / 1e6} MB)`);
      check(figures.homeMs <= HOME_AIM_MS, `the home screen came after ${figures.homeMs} ms (bound ${HOME_AIM_MS} ms)`);
    });
    await step2("a phone screen", async () => {
      const layout = await phone.eval(`(() => { const r = Module.canvas.getBoundingClientRect(), e = document.scrollingElement;
        return [r.left, r.top, r.width, r.height, innerWidth, innerHeight, e.scrollWidth, e.scrollHeight, Module.canvas.width, Module.canvas.height]; })()`);
      const [l, t, w, h, iw, ih, sw, sh, cw, ch] = layout;
      check(l === 0 && t === 0 && w === iw && h === ih, `the canvas fills the phone's screen (got ${layout.join(",")})`);
      check(sw <= iw && sh <= ih, `nothing to scroll (page ${sw}x${sh} in ${iw}x${ih})`);
      check(cw === iw * PHONE.scale && ch === ih * PHONE.scale, `the canvas draws at the screen's pixels (${cw}x${ch})`);
      figures.audioBefore = (await phone.eval("Module.molarooAudioStates()")).join(",");
      // A second finger on the start sign while the first rests on the sky does nothing.
      await phone.until(`performance.now() - molaroo.sceneTimes[${HOME}] > 1500`, 10, "the start sign");
      const sign = await phone.until(`molaroo.node("Panel_start")`, 10, "the start sign");
      await phone.touchEvent("touchStart", [[iw * 0.5, ih * 0.3, 1]]);
      await phone.touchEvent("touchStart", [[iw * 0.5, ih * 0.3, 1], [sign[0], sign[1], 2]]);
      await new Promise((r) => setTimeout(r, 80));
      await phone.touchEvent("touchEnd", [[iw * 0.5, ih * 0.3, 1]]);
      await new Promise((r) => setTimeout(r, 300));
      await phone.touchEvent("touchEnd", []);
      await new Promise((r) => setTimeout(r, 700));
      check((await phone.eval("molaroo.scene()")) === HOME, "a second finger on the start sign is ignored");
      await phone.until(`Module.molarooAudioStates().length > 0 && Module.molarooAudioStates().every((st) => st === "running")`,
                        5, `sound to start after the first touch (before it: ${figures.audioBefore})`);
    });
    await step2("the selection waits for the later data", async () => {
      await touchNode("Panel_start");
      await phone.until(`molaroo.scene() === 1`, 10, "the loading screen in place of the selection");
      await new Promise((r) => setTimeout(r, 1500));
      check((await phone.eval("molaroo.scene()")) === 1, "the loading screen stays while the later data is missing");
      await phone.page("Network.setBlockedURLs", { urls: [] });
      await phone.until(`molaroo.scene() === ${SELECT}`, 40, "the selection once the later data arrived");
      figures.restMs = Math.round(await phone.eval("molaroo.restMs"));
    });
    await step2("touches reach the game screen", async () => {
      await toGame(true);
      await new Promise((r) => setTimeout(r, 1500));
      if (opt.out) writeFileSync(join(opt.out, "phone-game.png"), await phone.screenshot());
    });
    await step2("offline replay", async () => {
      await phone.until(`navigator.serviceWorker.controller !== null`, 30, "the service worker to take the page");
      await phone.until(`(async () => { const c = await caches.open((await caches.keys()).find((k) => k.startsWith("molaroo-")));
                                       return (await c.keys()).length >= 7; })()`, 30, "the offline copy");
      await phone.page("Network.emulateNetworkConditions", { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      await phone.page("Page.reload");
      await phone.until(`window.molaroo && molaroo.scene() === ${HOME}`, 60, "the home screen offline");
      await toGame();
    });
  } catch {
    // The step has recorded what failed.
  } finally {
    for (const e of phone.errors) if (!/net::ERR_(INTERNET_DISCONNECTED|BLOCKED_BY_CLIENT)/.test(e)) failures.push(`phone console: ${e}`);
    await phone.close();
    server2.close();
  }
  if (figures.firstDownload)
    console.log(`browser: first download ${(figures.firstDownload / 1e6).toFixed(2)} MB compressed (${figures.files}), the game's loading screen after ${figures.loadingMs} ms and the home screen after ` +
                `${figures.homeMs} ms at 20 Mbit/s with 40 ms latency; sound before the first touch: ${figures.audioBefore}; ` +
                `the later screens' data, held back until the selection asked, was mounted at ${figures.restMs} ms`);
}

// One whole treatment in the browser: the autoplayer (tools/autoplay) plays it as it plays the headless
// runner, its commands relayed to the page (relay_runner.mjs stands in for the runner) and its
// decisions taken from the page's state(); the page steps the game at a fixed 1/60 s, several steps
// a repaint. It ends on well done, and the photo on the way is offered as a download.
// A small window keeps the software renderer's share of each step small.
const PACE = 4, PLAY_W = 270, PLAY_H = 480;
const autoplayer = opt.autoplay || join(dirname(dirname(opt.molaroo)), "tools", "autoplay", "molaroo_autoplay");
if (!failures.length) {
  const { server: server3, url: url3 } = await serve(opt.site);
  const play = await Browser.launch({ chromium: opt.chromium, width: PLAY_W, height: PLAY_H });
  const socketPath = join(work, "relay.sock");
  let relayServer = null, run = null;
  const started = Date.now();
  try {
    const photos = join(work, "photos");
    await play.send("Browser.setDownloadBehavior", { behavior: "allowAndName", downloadPath: photos, eventsEnabled: true });
    await play.page("Page.navigate", { url: url3 });
    await play.until(`window.molaroo && molaroo.scene() >= 1`, 60, "the game to start");
    await play.eval(`molaroo.setPace(${PACE})`);
    const frames = () => play.eval("molaroo.frames()");
    const untilFrame = async (f) => {
      const end = Date.now() + 60000;
      while ((await frames()) < f) {
        if (Date.now() > end) throw new Error(`frame ${f} never came`);
        await new Promise((r) => setTimeout(r, 4));
      }
    };
    const point = async (t) => {
      const p = t.startsWith("@") ? await play.eval(`molaroo.node(${JSON.stringify(t.slice(1))})`)
                                  : await play.eval(`molaroo.toCss(${t.split(",").map(Number).join(",")})`);
      if (!p) throw new Error(`no ${t} on the screen`);
      return { x: p[0], y: p[1] };
    };
    const mouse = (type, p) => play.page("Input.dispatchMouseEvent", { type, x: p.x, y: p.y, button: "left",
                                                                        buttons: type === "mouseReleased" ? 0 : 1, clickCount: 1 });
    const key = async (k, code, vk) => {
      for (const type of ["keyDown", "keyUp"])
        await play.page("Input.dispatchKeyEvent", { type, key: k, code, windowsVirtualKeyCode: vk });
    };
    // One runner command in the page; the state line for `dump`.
    const execute = async (line) => {
      const [cmd, ...a] = line.trim().split(/\s+/);
      if (!cmd || cmd.startsWith("#")) return null;
      if (cmd === "wait") await untilFrame((await frames()) + Math.max(1, Math.round(Number(a[0]) * 60)));
      else if (cmd === "frames") await untilFrame((await frames()) + Number(a[0]));
      else if (cmd === "tap") {
        const p = await point(a[0]);
        await mouse("mousePressed", p);
        await untilFrame((await frames()) + 1);
        await mouse("mouseReleased", p);
      } else if (cmd === "down") await mouse("mousePressed", await point(a[0]));
      else if (cmd === "move") await mouse("mouseMoved", await point(a[0]));
      else if (cmd === "up") await mouse("mouseReleased", await point(a[0]));
      else if (cmd === "drag") {
        const from = await point(a[0]), to = await point(a[1]), n = Math.max(1, Math.round(Number(a[2]) * 60));
        const f0 = await frames();
        await mouse("mousePressed", from);
        for (let f = await frames(); f < f0 + n; f = await frames()) {
          const k = Math.min(1, (f - f0 + 1) / n);
          await mouse("mouseMoved", { x: from.x + (to.x - from.x) * k, y: from.y + (to.y - from.y) * k });
          await untilFrame(f + 1);
        }
        await mouse("mouseMoved", to);
        await mouse("mouseReleased", to);
      } else if (cmd === "key" && a[0] === "back") await key("Escape", "Escape", 27);
      else if (cmd === "shake") await key("s", "KeyS", 83);
      else if (cmd === "dump") {
        const state = await play.eval("molaroo.state()");
        // The page hands a saved photo to the browser as a download: where the browser put it is where
        // the photo is on disk.
        if (state && state.photo && state.photo.saved) {
          const end = Date.now() + 5000;
          let done;
          while (!(done = play.events.find((e) => e.method === "Browser.downloadProgress" && e.params.state === "completed")) &&
                 Date.now() < end)
            await new Promise((r) => setTimeout(r, 20));
          if (done) state.photo.path = join(photos, done.params.guid);
        }
        return JSON.stringify(state);
      }
      else if (cmd !== "shot" && cmd !== "accel") throw new Error(`the relay knows no command "${line}"`);
      return null;
    };
    let relayError = null, commands = 0;
    relayServer = createSocketServer((conn) => {
      let chain = Promise.resolve();
      createInterface({ input: conn }).on("line", (line) => {
        chain = chain.then(async () => {
          if (relayError) return;
          try {
            ++commands;
            const reply = await execute(line);
            if (reply) conn.write(reply + "\n");
          } catch (e) {
            relayError = `${line}: ${e.message}`;
            conn.destroy();
          }
        });
      });
      conn.on("end", () => chain.then(() => conn.end()));
    });
    await new Promise((r) => relayServer.listen(socketPath, r));
    run = spawn(autoplayer, ["--chain", "--patient", "1", "--any-mode", "--wall-limit", "240",
                             "--molaroo", join(dirname(fileURLToPath(import.meta.url)), "relay_runner.mjs")],
                { env: { ...process.env, MOLAROO_RELAY_SOCKET: socketPath }, stdio: ["ignore", "pipe", "pipe"] });
    let out = "";
    run.stdout.on("data", (d) => { out += d; });
    run.stderr.on("data", (d) => { out += d; });
    const code = await new Promise((r) => run.on("exit", r));
    run = null;
    check(code === 0 && !relayError, `the autoplayer's treatment in the browser (exit ${code}): ${relayError || out.trim()}`);
    const photo = play.events.find((e) => e.method === "Browser.downloadWillBegin");
    check(photo && /^molaroo-photo-\d+\.png$/.test(photo.params.suggestedFilename),
          `the treatment's photo is offered as a download (got ${photo ? photo.params.suggestedFilename : "nothing"})`);
    figures.treatment = `${out.trim().split("\n")[0]}; ${commands} commands relayed in ${((Date.now() - started) / 1000).toFixed(0)} s`;
  } catch (e) {
    failures.push(`the treatment in the browser: ${e.message}`);
  } finally {
    if (run) run.kill("SIGKILL");
    if (relayServer) relayServer.close();
    for (const e of play.errors) failures.push(`treatment console: ${e}`);
    await play.close();
    server3.close();
  }
  if (figures.treatment) console.log(`browser: ${figures.treatment}`);
}

rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
if (failures.length) {
  console.error("browser test failed:\n  " + failures.join("\n  "));
  if (browser.messages.length) console.error("console:\n  " + browser.messages.slice(-40).join("\n  "));
  process.exit(1);
}
console.log("browser test passed: home screen matches the desktop at", PROBES.length,
            "points, hooks give page coordinates, the sound switch survives a reload, back asks before quitting,",
            "a photo downloads, the start sign opens the selection, the back button is the back key and leaves only on yes;",
            "on a phone it fills the screen, ignores a second finger, starts sound on the first touch, waits",
            "behind the loading screen for the later screens' data and reaches the game screen by touch, online and again offline; the autoplayer plays a whole treatment in it to well done with a photo download");
