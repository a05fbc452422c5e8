#!/usr/bin/env node
// Renders each skin's gallery pictures (mp3player.jpg, mp3player_s.jpg) from the real skin in
// Debian's Chromium headless, with a small demo playlist. Needs `npm ci` in the repository root.
//   node tools/render-skin-pictures.mjs [--screens DIR]
// With --screens, also writes screenshots of every skin at its own size and in a published page
// at phone width (375 px) into DIR instead of touching data/Skins.
import fs from 'node:fs';
import path from 'node:path';
import { dataDir, launchChromium, makeSite, makeTempRoot, serveFolderWithRanges, skinIds }
  from '../tests/player_runtime/harness.mjs';

const PREVIEW_BOX = { width: 450, height: 350 };
const THUMB = { width: 128, height: 68 };
const screensAt = process.argv.indexOf('--screens') > 0
  ? path.resolve(process.argv[process.argv.indexOf('--screens') + 1]) : null;

const COVER = `<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">
<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#ff7a59"/>
<stop offset="1" stop-color="#6a3df0"/></linearGradient></defs><rect width="200" height="200" fill="url(#g)"/>
<circle cx="100" cy="100" r="58" fill="none" stroke="#fff" stroke-opacity=".7" stroke-width="10"/>
<circle cx="100" cy="100" r="14" fill="#fff"/></svg>`;

function demoDocument(skin) {
  const descriptor = fs.readFileSync(path.join(dataDir, 'Skins', skin, 'mp3player.xml'), 'utf8');
  const song = (title, composer, pic, url) => `<song><title>${title}</title><composer>${composer}</composer>` +
    `<file>radio/tone.mp3</file><artistpic>${pic}</artistpic><song_url>${url}</song_url></song>`;
  return descriptor
    .replace('"show_song_url" value="no"', '"show_song_url" value="yes"')
    .replace(/display="no"/g, 'display="yes"')
    .replace(/<station name="[^"]*"\/>/,
      `<station name="Morning Drive">${song('Blue Horizon', 'The Lanterns', 'images/cover.svg', 'http://shop.example/1')}` +
      `${song('Paper Boats', 'Mira Vale', '', '')}${song('Coastline', 'The Lanterns', '', '')}</station>` +
      `<station name="Late Night">${song('Neon Rain', 'Arlo Finch', '', '')}${song('Slow Train', 'Mira Vale', '', '')}</station>`);
}

async function settle(page) {
  await page.waitForSelector('[data-brel-player][data-brel-state="ready"]');
  await page.waitForFunction(() => document.querySelector('.brel-total')?.textContent !== '0:00' ||
    !document.querySelector('.brel-total'));
}

const root = makeTempRoot();
const server = await serveFolderWithRanges(root);
const browser = await launchChromium();
try {
  for (const skin of skinIds) {
    const [, w, h] = /width="(\d+)" height="(\d+)"/.exec(
      fs.readFileSync(path.join(dataDir, 'Skins', skin, 'mp3player.xml'), 'utf8')).map(Number);
    makeSite(root, skin, { skin, doc: demoDocument(skin), extra: { 'images/cover.svg': COVER } });
    fs.copyFileSync(path.join(dataDir, 'files', 'publish_page.htm'), path.join(root, skin, 'page.htm'));
    const url = `${server.url}${skin}/player.htm`;

    const scale = Math.min(1, PREVIEW_BOX.width / w, PREVIEW_BOX.height / h);
    const page = await browser.newPage({ viewport: { width: w, height: h }, deviceScaleFactor: scale });
    await page.goto(url);
    await settle(page);
    const picture = await page.screenshot({ type: 'png' });
    await page.close();

    if (screensAt) {
      fs.mkdirSync(screensAt, { recursive: true });
      const full = await browser.newPage({ viewport: { width: w, height: h } });
      await full.goto(url);
      await settle(full);
      await full.screenshot({ path: path.join(screensAt, `${skin}.png`) });
      await full.close();
      const pagePath = path.join(root, skin, 'page.htm');
      fs.writeFileSync(pagePath, fs.readFileSync(pagePath, 'utf8').replaceAll('%_SWF_WIDTH_%', w)
        .replaceAll('%_SWF_HEIGHT_%', h).replaceAll('%_SWF_BASE_FOLDER_%', ''));
      const phone = await browser.newPage({ viewport: { width: 375, height: Math.max(200, h + 60) } });
      await phone.goto(`${server.url}${skin}/page.htm`);
      const frame = await (await phone.waitForSelector('iframe')).contentFrame();
      await settle(frame);
      await phone.screenshot({ path: path.join(screensAt, `${skin}-phone-375.png`) });
      await phone.close();
      continue;
    }

    const out = path.join(dataDir, 'Skins', skin);
    const framed = await browser.newPage({ viewport: { width: Math.round(w * scale), height: Math.round(h * scale) } });
    await framed.setContent(`<body style="margin:0"><img style="display:block" src="data:image/png;base64,${picture.toString('base64')}">`);
    await framed.screenshot({ path: path.join(out, 'mp3player.jpg'), type: 'jpeg', quality: 88 });
    await framed.close();
    const thumb = await browser.newPage({ viewport: THUMB });
    await thumb.setContent(`<body style="margin:0;width:${THUMB.width}px;height:${THUMB.height}px;display:flex;` +
      `align-items:center;justify-content:center;background:#e9ebef"><img style="max-width:${THUMB.width - 8}px;` +
      `max-height:${THUMB.height - 6}px" src="data:image/png;base64,${picture.toString('base64')}">`);
    await thumb.screenshot({ path: path.join(out, 'mp3player_s.jpg'), type: 'jpeg', quality: 90 });
    await thumb.close();
    console.log(`${skin}: pictures written`);
  }
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(root, { recursive: true, force: true });
}
