// The browser version on a phone: Debian's Chromium in a touch, mobile,
// 390 x 844 context at device scale 3, driving the real build served on
// 127.0.0.1. Run through tests/web/run.sh (it builds and serves).
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import {
  BASE, PHONE, afterFrames, ask, buttonNamed, cameraStill, findObject, findStill, launch, logLines, objects,
  openGame, pageFrames, phoneContext, reload, tap, waitLog, waitScene, waitUntil,
} from "./harness.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

async function freshPage() {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  return { context, page };
}

// Colour statistics of a part of a screenshot (CSS pixels), computed in the page.
async function pixelStats(page, png, rect) {
  return page.evaluate(async ([b64, r]) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const k = img.width / window.innerWidth;
    const c = document.createElement("canvas");
    c.width = Math.max(1, Math.round(r.w * k));
    c.height = Math.max(1, Math.round(r.h * k));
    const g = c.getContext("2d");
    g.drawImage(img, -Math.round(r.x * k), -Math.round(r.y * k));
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let lum = 0;
    for (let i = 0; i < d.length; i += 4 * 7) {
      colours.add(((d[i] >> 3) << 10) | ((d[i + 1] >> 3) << 5) | (d[i + 2] >> 3));
      lum += d[i] * 0.3 + d[i + 1] * 0.59 + d[i + 2] * 0.11;
    }
    return { colours: colours.size, meanLuma: lum / (d.length / 28) };
  }, [png.toString("base64"), rect]);
}

// Screenshots until the part `rect` of the page shows more than `colours` colours: the game has drawn
// it. Returns the statistics.
async function drawn(page, label, rect, colours, opts) {
  return waitUntil(page, label, async () => {
    const stats = await pixelStats(page, await page.screenshot(), rect);
    return stats.colours > colours ? stats : null;
  }, { every: 100, ...opts });
}

function boundsOf(list) {
  const x0 = Math.min(...list.map((o) => o.x - o.w / 2)), x1 = Math.max(...list.map((o) => o.x + o.w / 2));
  const y0 = Math.min(...list.map((o) => o.y - o.h / 2)), y1 = Math.max(...list.map((o) => o.y + o.h / 2));
  return { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
}

async function titleToMap(page) {
  await waitScene(page, "Title");
  await tap(page, await findObject(page, "the title's play button", buttonNamed("play")));
  await waitScene(page, "LevelMap");
}

async function mapToLevel(page) {
  await tap(page, await findObject(page, "level marker 1", (o) => o.name === "levelmarker1" && o.area === "on"));
  // The description panel opens with its own play button.
  // The description panel slides in with its own play button: tap it once it has come to rest.
  const play = await findStill(page, "the description's play button",
    (o) => buttonNamed("play")(o) && o.y > 0 && o.y < 844 && o.x > 0 && o.x < 390, { timeout: 20000 });
  await tap(page, play);
  await waitScene(page, "casino_level_1", { timeout: 20000 });
}

describe("the game in a phone browser", () => {
  test("the page loads, draws the title and logs no error", async () => {
    const { context, page } = await freshPage();
    try {
      const problems = await openGame(page);
      await waitScene(page, "Title");
      const state = await ask(page, "state");
      assert.equal(state.width, 1170, "canvas backing store is CSS width x devicePixelRatio");
      assert.equal(state.height, 2532);
      const box = await page.locator("#canvas").boundingBox();
      assert.deepEqual([box.x, box.y, box.width, box.height], [0, 0, 390, 844], "the canvas fills the phone");
      await drawn(page, "the title drawn on the canvas", { x: 0, y: 0, w: 390, h: 844 }, 50);
      const noScroll = await page.evaluate(() => [document.documentElement.scrollHeight <= innerHeight,
        getComputedStyle(document.getElementById("canvas")).touchAction]);
      assert.deepEqual(noScroll, [true, "none"]);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("taps go title → map → level marker → level, and a tile and spin play a turn", async () => {
    const { context, page } = await freshPage();
    try {
      const problems = await openGame(page, "?seed=7");
      await titleToMap(page);
      assert.equal(await ask(page, "object", "levelmarker2"), null, "a fresh player has only level 1");
      await mapToLevel(page);

      // The board is handed over once the objective panel has gone.
      const spin = await findObject(page, "the spin button turned on", (o) => o.name === "SpinButton" && o.button === "on",
        { timeout: 20000 });
      const tiles = await objects(page, "slot_");
      assert.equal(tiles.filter((t) => /^slot_\d+_\d+$/.test(t.name)).length, 64, "an 8 x 8 board");
      const board = boundsOf(tiles.filter((t) => /^slot_\d+_\d+$/.test(t.name)));
      assert.ok(board.x >= 0 && board.y >= 0 && board.x + board.w <= 390 && board.y + board.h <= 844,
        `the board fits the phone: ${JSON.stringify(board)}`);

      const shot = await page.screenshot();
      const stats = await pixelStats(page, shot, board);
      assert.ok(stats.colours > 200, `the canvas shows the board's tiles (${stats.colours} colours)`);

      const tile = tiles.find((t) => t.name === "slot_4_3");
      await tap(page, tile);
      await findObject(page, "the selection frame", (o) => o.name === "selector(Clone)" &&
        Math.abs(o.y - tile.y) < tile.h / 2, { timeout: 5000 });
      const mark = (await logLines(page)).total;
      await tap(page, spin);
      await waitLog(page, "Matching", mark, { timeout: 15000 });
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("turning the phone resizes the canvas to the new viewport", async () => {
    const { context, page } = await freshPage();
    try {
      await openGame(page);
      await page.setViewportSize({ width: 844, height: 390 });
      const s = await waitUntil(page, "the canvas to follow the viewport", async () => {
        const st = await ask(page, "state");
        return st.width === 2532 && st.height === 1170 ? st : null;
      }, { timeout: 5000 });
      assert.equal(s.scene, "Title");
      const box = await page.locator("#canvas").boundingBox();
      assert.deepEqual([box.width, box.height], [844, 390]);
    } finally {
      await context.close();
    }
  });

  test("a lost WebGL context comes back and the game draws again", async () => {
    const { context, page } = await freshPage();
    try {
      const problems = await openGame(page);
      await page.evaluate(() => {
        window.__lose = document.getElementById("canvas").getContext("webgl").getExtension("WEBGL_lose_context");
        window.__lose.loseContext();
      });
      await waitLog(page, "WEB: the WebGL context was lost; drawing waits for it", 0, { timeout: 5000 });
      await page.evaluate(() => window.__lose.restoreContext());
      await waitLog(page, "WEB: the WebGL context is back; drawing again", 0, { timeout: 5000 });
      await drawn(page, "the title drawn again", { x: 0, y: 0, w: 390, h: 844 }, 50);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("a desktop browser's mouse works as finger 0", async () => {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    try {
      const problems = await openGame(page);
      await waitScene(page, "Title");
      const play = await findObject(page, "the title's play button", buttonNamed("play"));
      await page.mouse.click(play.x, play.y);
      await waitScene(page, "LevelMap");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("two fingers zoom the map", async () => {
    const { context, page } = await freshPage();
    try {
      await openGame(page, "?scene=LevelMap");
      await waitScene(page, "LevelMap");
      const before = await cameraStill(page);
      const cdp = await context.newCDPSession(page);
      const pts = (d) => [{ x: 195 - d, y: 422, id: 1 }, { x: 195 + d, y: 422, id: 2 }];
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: pts(40) });
      for (let d = 45; d <= 150; d += 5) {
        await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: pts(d) });
        await afterFrames(page, 1);  // each step of the spread seen by a frame of its own
      }
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      const zoomed = await waitUntil(page, "the camera to zoom in", async () => {
        const c = (await ask(page, "state")).camera;
        return c.size < before.size - 0.05 ? c : null;
      }, { timeout: 5000 });
      assert.ok(zoomed.size < before.size, `spreading fingers zooms in (${before.size} → ${zoomed.size})`);
    } finally {
      await context.close();
    }
  });

  test("a completed level is still unlocked on the map after a reload", async () => {
    const { context, page } = await freshPage();
    try {
      const problems = await openGame(page, "?autoplay=1&speed=24&seed=7");
      await waitUntil(page, "the built-in player to complete level 1",
        async () => (await ask(page, "store")).unlocked_level === "2", { timeout: 150000, every: 250 });
      await page.goto(BASE, { waitUntil: "load" });
      await page.waitForFunction(() => window.reelmatchFirstFrame !== undefined);
      const store = await ask(page, "store");
      assert.equal(store.unlocked_level, "2", "the progress came back from the browser's storage");
      assert.equal(store.Level_1_Complete, "True");
      await titleToMap(page);
      await findObject(page, "the level-2 marker on the map", (o) => o.name === "levelmarker2", { timeout: 15000 });
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("with the network cut after the first visit, a reload still starts the game", async () => {
    const { context, page } = await freshPage();
    try {
      const problems = await openGame(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await waitUntil(page, "the service worker to take the page",
        () => page.evaluate(() => !!navigator.serviceWorker.controller), { timeout: 10000 });
      await context.setOffline(true);
      const probe = await page.evaluate(() => fetch("probe-" + Math.random()).then(() => "reached", () => "cut"));
      assert.equal(probe, "cut", "the network is really gone");
      const failedRequests = [];
      page.on("requestfailed", (r) => failedRequests.push(r.url()));
      await reload(page);
      await waitScene(page, "Title");
      await tap(page, await findObject(page, "the title's play button", buttonNamed("play")));
      await waitScene(page, "LevelMap");
      const failed = await page.evaluate(() => document.getElementById("overlay").className);
      assert.equal(failed, "gone", "no error message over the game");
      assert.deepEqual(failedRequests, [], "every file came from the cache");
      assert.deepEqual(problems.filter((p) => !p.includes("/probe-")), [], "no problem but the probe's own failure");
    } finally {
      await context.close();
    }
  });

  test("sound starts with the first tap; a hidden page pauses game and sound, a shown one goes on", async () => {
    const { context, page } = await freshPage();
    try {
      const problems = await openGame(page);
      const audio = () => page.evaluate(() => (typeof AL === "undefined" || !AL.contexts ? [] :
        Object.values(AL.contexts).filter((c) => c && c.audioCtx).map((c) => c.audioCtx.state)));
      assert.deepEqual(await audio(), [], "no sound before the first tap");
      await page.touchscreen.tap(40, 60);  // on the background, away from the play button
      await waitUntil(page, "sound to run after the tap", async () => (await audio()).join() === "running");

      const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
        Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
      await setHidden(true);
      const a = (await ask(page, "state")).frame;
      await pageFrames(page, 20);  // the browser offers frames (the page is not really hidden) ...
      const b = (await ask(page, "state")).frame;
      assert.equal(b, a, "... and the game takes none while the page says it is hidden");
      await waitUntil(page, "sound to be suspended", async () => (await audio()).join() === "suspended");
      await setHidden(false);
      await waitUntil(page, "frames to run again", async () => (await ask(page, "state")).frame > b + 3);
      await waitUntil(page, "sound to run again", async () => (await audio()).join() === "running");
      const lines = (await logLines(page)).lines;
      assert.ok(lines.includes("WEB: page hidden; game and sound paused"), "the pause is logged");
      assert.equal((await ask(page, "state")).scene, "Title", "the tap on the background changed nothing");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("a stored value the game cannot read is set aside, with a log line", async () => {
    const { context, page } = await freshPage();
    try {
      const problems = await openGame(page);
      await page.evaluate(() => {
        localStorage.setItem("reelmatch:unlocked_level", "i:two");
        localStorage.setItem("reelmatch:Coins_Level_1", "s:Gold");
      });
      await reload(page);
      await waitScene(page, "Title");
      const store = await ask(page, "store");
      assert.equal(store.unlocked_level, undefined, "the unreadable key starts empty");
      assert.equal(store.Coins_Level_1, "Gold", "readable keys are kept");
      const kept = await page.evaluate(() => [localStorage.getItem("reelmatch-unreadable:unlocked_level"),
        localStorage.getItem("reelmatch:unlocked_level")]);
      assert.deepEqual(kept, ["i:two", null], "the bad value is moved aside, not lost");
      assert.ok((await logLines(page)).lines.some((l) => l.startsWith("STORE: the stored value of 'unlocked_level'")));
      await titleToMap(page);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("a loading bar shows while the files arrive, and goes with the first frame", async () => {
    const { context, page } = await freshPage();
    try {
      let release;
      const held = new Promise((r) => { release = r; });
      await page.route(/reelmatch\.data\?v=/, async (route) => { await held; await route.continue(); });
      await page.goto(BASE, { waitUntil: "domcontentloaded" });
      const bar = page.locator("#overlay #bar");
      await bar.waitFor({ state: "visible", timeout: 10000 });
      assert.equal(await page.evaluate(() => window.reelmatchFirstFrame), undefined, "no frame before the files");
      release();
      await page.waitForFunction(() => window.reelmatchFirstFrame !== undefined, null, { timeout: 20000 });
      assert.equal(await page.locator("#overlay").getAttribute("class"), "gone");
    } finally {
      await context.close();
    }
  });

  test("the title starts on its own files; PLAY waits for the rest of the art, then goes on", async () => {
    // Without the service worker, which would fetch the held file itself.
    const context = await browser.newContext({ ...PHONE, serviceWorkers: "block" });
    const page = await context.newPage();
    try {
      let release;
      const held = new Promise((r) => { release = r; });
      await page.route(/reelmatch-more\.data\?v=/, async (route) => { await held; await route.continue(); });
      const problems = await openGame(page);
      await waitScene(page, "Title");
      assert.equal(await page.evaluate(() => Module.reelmatchMoreReady), false, "the rest is not in yet");
      await tap(page, await findObject(page, "the title's play button", buttonNamed("play")));
      // The scene change waits while the frames go on.
      const at = (await ask(page, "state")).frame;
      await waitUntil(page, "30 frames after the tap", async () => (await ask(page, "state")).frame > at + 30);
      assert.equal((await ask(page, "state")).scene, "Title");
      release();
      await waitScene(page, "LevelMap", { timeout: 20000 });
      const missing = (await logLines(page)).lines.filter((l) => /RENDER:|ASSETS:|AUDIO: cannot/.test(l));
      assert.deepEqual(missing, []);
      assert.deepEqual(problems.filter((p) => !/Service Worker registration blocked/.test(p)), []);
    } finally {
      await context.close();
    }
  });

  test("a tap on the gear before the settings panel's pictures are in opens the real panel once they are", async () => {
    const context = await browser.newContext({ ...PHONE, serviceWorkers: "block" });
    const page = await context.newPage();
    try {
      let release;
      const held = new Promise((r) => { release = r; });
      await page.route(/reelmatch-title\.data\?v=/, async (route) => { await held; await route.continue(); });
      const problems = await openGame(page);
      await waitScene(page, "Title");
      await tap(page, await findObject(page, "the settings button", buttonNamed("settings")));
      const at = (await ask(page, "state")).frame;
      await waitUntil(page, "30 frames after the tap", async () => (await ask(page, "state")).frame > at + 30);
      assert.equal(await ask(page, "object", "SettingsPanel"), null, "no panel before its pictures");
      release();
      await waitUntil(page, "the panel", async () => (await ask(page, "object", "SettingsPanel")) !== null,
                      { timeout: 20000 });
      await afterFrames(page, 3);
      // Drawn from its own pictures: no stand-in, nothing missing.
      const missing = (await logLines(page)).lines.filter((l) => /RENDER:|ASSETS:/.test(l));
      assert.deepEqual(missing, []);
      await tap(page, await findObject(page, "the music switch", buttonNamed("musictoggle")));
      await waitUntil(page, "the music setting", async () => (await ask(page, "store")).Settings_Music === "False");
      assert.deepEqual(problems.filter((p) => !/Service Worker registration blocked/.test(p)), []);
    } finally {
      await context.close();
    }
  });

  test("when the art after the title's cannot be fetched, the page says so", async () => {
    const context = await browser.newContext({ ...PHONE, serviceWorkers: "block" });
    const page = await context.newPage();
    try {
      await page.route(/reelmatch-more\.data\?v=/, (route) => route.abort("connectionfailed"));
      await openGame(page);
      await page.locator("#overlay.error").waitFor({ state: "visible", timeout: 20000 });
      assert.match(await page.locator("#message").textContent(), /could not be loaded/);
    } finally {
      await context.close();
    }
  });

  test("without WebGL the page says so instead of starting", async () => {
    const { context, page } = await freshPage();
    try {
      await page.addInitScript(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
        };
      });
      await page.goto(BASE, { waitUntil: "load" });
      const message = page.locator("#overlay.error #message");
      await message.waitFor({ timeout: 15000 });
      assert.match(await message.textContent(), /needs WebGL/);
    } finally {
      await context.close();
    }
  });

  test("a wrong option in the page address is said on the page", async () => {
    const { context, page } = await freshPage();
    try {
      await page.goto(BASE + "?speed=fast", { waitUntil: "load" });
      const message = page.locator("#overlay.error #message");
      await message.waitFor({ timeout: 15000 });
      assert.match(await message.textContent(), /speed/);
    } finally {
      await context.close();
    }
  });
});
