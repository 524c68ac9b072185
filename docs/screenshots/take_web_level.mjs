// Screenshots of the level's controls and help in the browser, in the phone
// context (390 x 844 at density 3) and on a landscape phone (844 x 390): the
// guide, the idle hint, the pause menu, the paytable, the no-win shade, the
// failure screen and the landscape level. Serve a web build first
// (tools/build_web.sh, then tools/serve_web.sh) and pass its address:
//   REELMATCH_WEB_URL=http://127.0.0.1:8080/ node docs/screenshots/take_web_level.mjs
// REELMATCH_SHOTS=pause_menu,paytable takes only those.
import { ask, findObject, launch, objects, openGame, PHONE, tap, waitUntil } from "../../tests/web/harness.mjs";

const out = new URL(".", import.meta.url).pathname;
const on = (name) => (o) => o.name === name && (o.button === "on" || o.area === "on") && o.w > 0;
const only = process.env.REELMATCH_SHOTS ? process.env.REELMATCH_SHOTS.split(",") : null;
const browser = await launch();

async function shoot(name, query, act, viewport = PHONE.viewport) {
  if (only && !only.includes(name)) return;
  const context = await browser.newContext({ ...PHONE, viewport });
  const page = await context.newPage();
  try {
    await openGame(page, query);
    await act(page);
    await page.screenshot({ path: out + name + ".png" });
    console.log("saved", name);
  } finally {
    await context.close();
  }
}

const ready = (p) => findObject(p, "the spin button", on("SpinButton"), { timeout: 30000 });
const level = "?seed=5&scene=casino_level_1";

await shoot("level_guide", level, async (p) => {
  await ready(p);
  await findObject(p, "the hand", (o) => o.name === "GuideHand" && o.w > 0);
});
await shoot("level_hint", level, async (p) => {
  await ready(p);
  await tap(p, (await objects(p, "slot_2_2"))[0]);
  await tap(p, await ready(p));
  await findObject(p, "the hint", (o) => o.name === "HintFrame", { timeout: 60000 });
  await waitUntil(p, "a bright moment of the pulse", async () => {
    const s = await ask(p, "state");
    return s.time % 1.2 > 0.5 && s.time % 1.2 < 0.7;
  }, { every: 10 });
});
await shoot("pause_menu", level, async (p) => {
  await ready(p);
  await tap(p, await findObject(p, "pause", on("PauseButton")));
  await findObject(p, "resume", on("ResumeButton"));
  await findObject(p, "settings", on("SettingsButton"));
});
await shoot("paytable", level, async (p) => {
  await ready(p);
  await tap(p, await findObject(p, "info", on("InfoButton")));
  await findObject(p, "close", on("PaytableCloseButton"));
});
await shoot("no_win", "?seed=7&scene=casino_level_1&autoplay=1", async (p) => {
  await findObject(p, "the shade", (o) => o.name === "NoWinShade", { timeout: 60000, every: 20 });
  await p.waitForTimeout(150);  // let it fade in (a picture, not a test)
});
await shoot("failed", "?seed=6&scene=casino_level_1&autoplay=1&speed=8", async (p) => {
  await findObject(p, "retry", on("RetryButton"), { timeout: 90000 });
  await waitUntil(p, "the banner to leave", async () => (await ask(p, "object", "LevelFailedBanner")) === null);
});
await shoot("level_landscape", level, async (p) => {
  await ready(p);
}, { width: 844, height: 390 });
await browser.close();
