// The program's browser previews: the page "Preview in Browser" makes in the working folder, and
// the published folder's page, each served by the program's preview server at the address the
// program opens, play in Chromium with the server's security policy in force.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { dataDir, launchChromium, makeSite, makeTempRoot, openPage } from './harness.mjs';

const serverTool = process.env.BREL_PREVIEW_SERVER;
let browser, root;
const servers = [];

// Starts the tool with `args`; resolves to the address it prints.
function serve(args) {
  if (!serverTool || !fs.existsSync(serverTool)) throw new Error(`preview_page_server not found: ${serverTool}`);
  return new Promise((resolve, reject) => {
    const child = spawn(serverTool, args, { stdio: ['pipe', 'pipe', 'pipe'] });
    servers.push(child);
    let out = '', err = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const line = out.split('\n')[0];
      if (out.includes('\n')) resolve(line.trim());
    });
    child.stderr.on('data', (chunk) => { err += chunk; });
    child.on('exit', (code) => reject(new Error(`preview_page_server ended (${code}): ${err}`)));
  });
}

function project(skin, name) {
  const doc = fs.readFileSync(path.join(dataDir, 'Skins', skin, 'mp3player.xml'), 'utf8')
    .replace('"play_start" value="no"', '"play_start" value="yes"')
    .replace('<station name="My Songs"/>', '<station name="My Songs">' +
      '<song><title>Tone One</title><file>radio/tone.mp3</file></song>' +
      '<song><title>Tone Two</title><file>radio/tone.mp3</file></song></station>');
  return makeSite(root, name, { skin, doc });
}

// Waits in the player's frame until its audio plays, and returns the titles of its list.
async function playsAndLists(page) {
  const frame = page.frames().find((f) => f.url().endsWith('/player.htm'));
  assert.ok(frame, 'the player page is loaded in the frame');
  await frame.waitForFunction(() => {
    const r = document.querySelector('[data-brel-player]');
    return r && r.brelPlayer && r.brelPlayer.audio.currentTime > 0.5;
  }, null, { timeout: 15000 });
  return frame.$$eval('[data-brel="list"] li', (items) => items.map((li) => li.textContent));
}

before(async () => {
  root = makeTempRoot();
  browser = await launchChromium(['--autoplay-policy=no-user-gesture-required']);
});

after(async () => {
  await browser?.close();
  for (const child of servers) child.kill();
});

test('Preview in Browser: the working folder page plays from 127.0.0.1', async () => {
  const work = project('pod-aurora', 'work-preview');
  const url = await serve(['preview-in-browser', work, dataDir, '300', '420']);
  assert.match(url, /^http:\/\/127\.0\.0\.1:\d+\/[A-Za-z0-9_-]{22}\/publish_page\.htm$/);
  const { page, errors } = await openPage(browser, url);
  const titles = await playsAndLists(page);
  assert.ok(titles.some((t) => t.includes('Tone One')) && titles.some((t) => t.includes('Tone Two')),
    `the list shows the songs: ${titles}`);
  assert.deepEqual(errors, [], 'no errors, no blocked requests');
  await page.close();
});

test('the publishing preview: the published folder plays from 127.0.0.1', async () => {
  const work = project('pod-aurora', 'work-publish');
  const published = path.join(root, 'published');
  fs.mkdirSync(published);
  const url = await serve(['publish', work, dataDir, published, '300', '420']);
  assert.match(url, /^http:\/\/127\.0\.0\.1:\d+\/[A-Za-z0-9_-]{22}\/musicplayer\.htm$/);
  const { page, errors } = await openPage(browser, url);
  const titles = await playsAndLists(page);
  assert.ok(titles.some((t) => t.includes('Tone One')), `the list shows the songs: ${titles}`);
  assert.deepEqual(errors, []);
  await page.close();
});
