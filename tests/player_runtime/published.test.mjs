// A folder laid out as publishing makes it (musicplayer.htm from publish_page.htm with the base
// "brelmusic/", the skin's files and the runtime in brelmusic/) served by python3's http.server
// on 127.0.0.1 plays in Chromium headless.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { copyFolder, dataDir, fixturesDir, launchChromium, makeTempRoot, openPage, serveFolder,
  skinIds } from './harness.mjs';

let browser, server, root;

function fill(template, width, height, base) {
  return template.split('%_SWF_WIDTH_%').join(String(width)).split('%_SWF_HEIGHT_%')
    .join(String(height)).split('%_SWF_BASE_FOLDER_%').join(base);
}

function publish(skin) {
  const target = path.join(root, skin);
  const player = path.join(target, 'brelmusic');
  fs.mkdirSync(path.join(player, 'radio'), { recursive: true });
  copyFolder(path.join(dataDir, 'Skins', skin), player);
  copyFolder(path.join(dataDir, 'files', 'common'), player);
  fs.rmSync(path.join(player, 'mp3player.jpg'), { force: true });
  fs.rmSync(path.join(player, 'mp3player_s.jpg'), { force: true });
  fs.copyFileSync(path.join(fixturesDir, 'player', 'tone.mp3'), path.join(player, 'radio', 'tone.mp3'));
  const descriptor = fs.readFileSync(path.join(player, 'mp3player.xml'), 'utf8');
  const [, width, height] = /width="(\d+)" height="(\d+)"/.exec(descriptor);
  fs.writeFileSync(path.join(player, 'mp3player.xml'), descriptor
    .replace('"play_start" value="no"', '"play_start" value="yes"')
    .replace(/<station name="([^"]*)"\/>/, '<station name="$1"><song><title>Tone</title>' +
      '<composer>Fixture</composer><file>radio/tone.mp3</file><artistpic></artistpic>' +
      '<song_url></song_url></song></station>'));
  const template = fs.readFileSync(path.join(dataDir, 'files', 'publish_page.htm'), 'utf8');
  fs.writeFileSync(path.join(target, 'musicplayer.htm'), fill(template, width, height, 'brelmusic/'));
  return { width: Number(width), height: Number(height) };
}

before(async () => {
  root = makeTempRoot();
  server = await serveFolder(root);
  browser = await launchChromium(['--autoplay-policy=no-user-gesture-required']);
});

after(async () => {
  await browser?.close();
  server?.stop();
});

for (const skin of skinIds) {
  test(`the published ${skin} player plays over HTTP`, async () => {
    const size = publish(skin);
    const { page, errors } = await openPage(browser, `${server.url}${skin}/musicplayer.htm`);
    const frameBox = await page.$eval('iframe', (f) => [f.getAttribute('src'), f.width, f.height]);
    assert.deepEqual(frameBox, ['brelmusic/player.htm', String(size.width), String(size.height)]);
    const frame = page.frames().find((f) => f.url().endsWith('/brelmusic/player.htm'));
    assert.ok(frame, 'the player page is loaded in the frame');
    const swfType = await frame.evaluate(() => fetch('mp3player.swf').then((r) => r.headers.get('content-type')));
    assert.doesNotMatch(swfType, /html/, 'the server does not call the movie HTML');
    await frame.waitForFunction(() => {
      const root = document.querySelector('[data-brel-player]');
      return root && root.brelPlayer && root.brelPlayer.audio.currentTime > 0.5;
    }, null, { timeout: 15000 });
    assert.equal(await frame.textContent('[data-brel="title"] .brel-value'), 'Tone');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test('player.htm opened straight from disk says how to view it', async () => {
  publish('pod-aurora');
  const url = pathToFileURL(path.join(root, 'pod-aurora', 'brelmusic', 'player.htm')).href;
  const { page } = await openPage(browser, url);
  await page.waitForSelector('#brel-explain', { state: 'visible' });
  assert.match(await page.textContent('#brel-explain'), /web server/);
  await page.close();
});
