// The browser page in headless Chromium: it reaches the home screen, looks like the desktop build's
// home screen at a few points, keeps the sound switch over a reload (IndexedDB), asks before the back
// key quits, offers a photo as a download, and the start sign opens the patient selection; the console
// shows no error on the way.
//   node tests/web/browser_test.mjs --site build/web/site --molaroo build/dev/hosts/molaroo [--out DIR]
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { Browser, readPng, serve } from "./cdp.mjs";

const { values: opt } = parseArgs({ options: {
  site: { type: "string" }, molaroo: { type: "string" }, out: { type: "string" },
  chromium: { type: "string", default: "/usr/bin/chromium" },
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
      if (Date.now() > end) throw new Error("yes to the quit question does not leave the page");
      await new Promise((r) => setTimeout(r, 100));
    }
  });
} catch {
  // The step has recorded what failed.
} finally {
  for (const e of browser.errors) failures.push(`console: ${e}`);
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}

if (failures.length) {
  console.error("browser test failed:\n  " + failures.join("\n  "));
  if (browser.messages.length) console.error("console:\n  " + browser.messages.slice(-40).join("\n  "));
  process.exit(1);
}
console.log("browser test passed: home screen matches the desktop at", PROBES.length,
            "points, hooks give page coordinates, the sound switch survives a reload, back asks before quitting,",
            "a photo downloads, the start sign opens the selection, the back button is the back key and leaves only on yes");
