// Screenshots of the map and settings screens in the phone browser context
// (390 x 844 CSS pixels at density 3, saved at CSS size), against a served
// web build. Usage, after tools/build_web.sh:
//   python3 tools/serve_web.py --port 8080 &  node docs/screenshots/take_web.mjs
// (REELMATCH_WEB_URL overrides http://127.0.0.1:8080/.) Each shot waits on the
// game's state, as the browser tests do.
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { BASE, ask, buttonNamed, findObject, launch, openGame, phoneContext, tap, waitScene, waitUntil } from "../../tests/web/harness.mjs";

const out = dirname(fileURLToPath(import.meta.url));

async function seed(page, entries) {
  await page.evaluate((e) => { for (const [k, v] of e) localStorage.setItem("reelmatch:" + k, v); }, entries);
}

async function settled(page, seconds) {
  const t = (await ask(page, "state")).time;
  await waitUntil(page, "the screen to settle", async () => (await ask(page, "state")).time >= t + seconds);
}

async function shot(page, name) {
  await page.screenshot({ path: join(out, name + ".png"), scale: "css" });
  console.log("take_web: " + name + ".png");
}

const browser = await launch();
try {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  await openGame(page);

  // The title with the settings panel open, music switched off.
  await waitScene(page, "Title");
  await tap(page, await findObject(page, "the settings button", buttonNamed("settings")));
  await tap(page, await findObject(page, "the music switch", buttonNamed("musictoggle")));
  await settled(page, 0.3);
  await shot(page, "settings");
  await tap(page, await findObject(page, "the music switch", buttonNamed("musictoggle")));

  // The map after two levels: medals beside the completed ones, the rest locked.
  await seed(page, [["From_Level", "s:False"], ["unlocked_level", "i:2"], ["unlocked_level_anim_2", "s:False"],
    ["Level_1_Complete", "s:True"], ["Score_Level_1", "i:1620"], ["Coins_Level_1", "s:Gold"],
    ["Coins_Level_2", "s:Silver"]]);
  await page.goto(BASE + "?scene=LevelMap", { waitUntil: "load" });
  await page.waitForFunction(() => window.reelmatchFirstFrame !== undefined);
  await waitScene(page, "LevelMap");
  await settled(page, 1);
  await shot(page, "map_medals");

  // The level panel with its best score.
  await tap(page, await ask(page, "object", "levelmarker1"));
  await findObject(page, "the best score", (o) => o.name === "BestScoreText" && o.text);
  await settled(page, 1.2);
  await shot(page, "map_panel");
  await tap(page, await findObject(page, "the panel's close button", (o) => o.name === "CloseButton" && o.area === "on"));
  await waitUntil(page, "the panel to go", async () => (await ask(page, "object", "leveldesc(Clone)")) === null);

  // Zoomed in on the road ahead: the locks, one marker caught shaking at a tap.
  const cdp = await context.newCDPSession(page);
  const spot = await ask(page, "object", "lockedspot4");
  const pts = (d) => [{ x: spot.x - d, y: spot.y, id: 1 }, { x: spot.x + d, y: spot.y, id: 2 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: pts(40) });
  for (let d = 45; d <= 90; d += 5) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: pts(d) });
    await settled(page, 0.02);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await settled(page, 0.3);
  const near = await ask(page, "object", "lockedspot4");
  await tap(page, near);
  await waitUntil(page, "the shake", async () => Math.abs((await ask(page, "object", "lockedspot4")).x - near.x) > 2,
    { every: 5 });
  await shot(page, "map_locked");
  await context.close();
} finally {
  await browser.close();
}
