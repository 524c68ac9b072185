// What the browser tests share: Debian's Chromium driven by playwright-core
// in a phone context, and the game's debug hook (Module.reelmatchQuery) to
// find where things are on the canvas instead of guessing pixels.
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { chromium } from "playwright-core";

export const BASE = process.env.REELMATCH_WEB_URL || "http://127.0.0.1:8080/";

export const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

export function findChromium() {
  if (process.env.CHROMIUM && existsSync(process.env.CHROMIUM)) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      const p = execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
      if (p) return p;
    } catch {}
  }
  throw new Error("no chromium on PATH (install Debian's chromium: tools/deps.sh all)");
}

export async function launch() {
  const root = typeof process.getuid === "function" && process.getuid() === 0;
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: !root,
    args: [
      "--disable-gpu", "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
    ],
  });
}

export async function phoneContext(browser) {
  return browser.newContext({ ...PHONE });
}

// Opens the game and waits for its first drawn frame. `problems` collects the
// console's errors and the page's uncaught exceptions.
export async function openGame(page, query = "", { timeout = 20000 } = {}) {
  const problems = page.__problems || [];
  if (!page.__problems) {
    page.__problems = problems;
    page.on("console", (m) => {
      if (m.type() !== "error") return;
      const at = m.location()?.url;
      problems.push("console: " + m.text() + (at ? ` (${at})` : ""));
    });
    page.on("pageerror", (e) => problems.push("page error: " + e.message));
  }
  await page.goto(BASE + query, { waitUntil: "load" });
  await page.waitForFunction(() => window.reelmatchFirstFrame !== undefined, null, { timeout });
  return problems;
}

export async function reload(page, { timeout = 20000 } = {}) {
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.reelmatchFirstFrame !== undefined, null, { timeout });
}

export function ask(page, what, arg = "") {
  return page.evaluate(([w, a]) => window.Module.reelmatchQuery(w, a), [what, arg]);
}

export async function waitUntil(page, label, fn, { timeout = 15000, every = 50 } = {}) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await fn();
    if (last) return last;
    if (Date.now() > end) throw new Error(`timed out waiting for ${label}`);
    await page.waitForTimeout(every);
  }
}

export async function waitScene(page, name, opts) {
  return waitUntil(page, `scene ${name}`, async () => (await ask(page, "state")).scene === name, opts);
}

// Objects whose name starts with `prefix`, as the game sees them now.
export async function objects(page, prefix = "") {
  return ask(page, "objects", prefix);
}

// The first object that `pick` accepts, waited for.
export async function findObject(page, label, pick, opts) {
  return waitUntil(page, label, async () => (await objects(page)).find(pick), opts);
}

// Waits until `sample()` (null while there is nothing to see) gives the same numbers, `coords(value)`
// within `tolerance`, on two samples that lie at least two game frames apart: a slow machine draws
// fewer frames, not shorter tweens. Returns the last value.
export async function waitStill(page, label, sample, coords, { tolerance = 0.5, ...opts } = {}) {
  let last = null;
  return waitUntil(page, `${label} at rest`, async () => {
    const [v, frame] = await Promise.all([sample(), ask(page, "state").then((s) => s.frame)]);
    if (!v) { last = null; return null; }
    const now = coords(v);
    const still = last && frame >= last.frame + 2 && now.every((c, i) => Math.abs(c - last.at[i]) < tolerance);
    if (!last || frame >= last.frame + 2) last = { at: now, frame };
    return still ? v : null;
  }, opts);
}

// Like findObject, but waits until the object has stopped moving.
export async function findStill(page, label, pick, opts) {
  return waitStill(page, label, async () => (await objects(page)).find(pick), (o) => [o.x, o.y], opts);
}

// The map camera once it has stopped moving and zooming.
export async function cameraStill(page, opts) {
  return waitStill(page, "the camera", async () => (await ask(page, "state")).camera, (c) => [c.x, c.y, c.size],
    { tolerance: 1e-3, ...opts });
}

// Waits until the game has stepped `n` more frames.
export async function afterFrames(page, n = 1, opts) {
  const from = (await ask(page, "state")).frame;
  return waitUntil(page, `${n} more game frame(s)`, async () => (await ask(page, "state")).frame >= from + n,
    { every: 5, ...opts });
}

// Waits until the page's own clock has offered `n` animation frames (whether the game took them or not).
export async function pageFrames(page, n) {
  await page.evaluate((k) => new Promise((done) => {
    let seen = 0;
    const tick = () => (++seen >= k ? done() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), n);
}

export async function tap(page, obj) {
  await page.touchscreen.tap(obj.x, obj.y);
}

export async function logLines(page, from = 0) {
  return ask(page, "log", String(from));
}

export async function waitLog(page, line, from, opts) {
  return waitUntil(page, `log line "${line}"`, async () => (await logLines(page, from)).lines.includes(line), opts);
}

// A button (UI, or a world object with a trigger area) whose name mentions `word` (any case), on
// and inside the canvas.
export function buttonNamed(word) {
  const w = word.toLowerCase();
  return (o) => (o.button === "on" || o.area === "on") && o.name.toLowerCase().includes(w) && o.w > 0 && o.h > 0;
}
