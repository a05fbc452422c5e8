// Shared set-up of the player runtime tests: Debian's Chromium driven headless by
// playwright-core, and a folder of test sites served over HTTP on 127.0.0.1 by python3.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoDir = path.resolve(here, '../..');
export const dataDir = process.env.BREL_DATA_DIR || path.join(repoDir, 'data');
export const fixturesDir = process.env.BREL_FIXTURES_DIR || path.join(repoDir, 'tests/fixtures');
export const chromiumPath = process.env.BREL_CHROMIUM || '/usr/bin/chromium';
// Every skin the installation ships, as the gallery lists them.
export const skinIds = fs.readdirSync(path.join(dataDir, 'Skins')).sort();

// A skin's descriptor with every option and link button switched on and one song in its first
// album (with a purchase link, and a picture when `picture` is given), so the movie shows
// whatever it can.
export function everythingOn(xml, picture = '') {
  return xml.replace(/value="no"/g, 'value="yes"').replace(/display="no"/g, 'display="yes"')
    .replace(/<station name="([^"]+)"\/>/, '<station name="$1"><song><title>T</title><composer>C</composer>' +
      `<file>radio/tone.mp3</file><artistpic>${picture}</artistpic>` +
      '<song_url>http://shop.example/</song_url></song></station>');
}

export function launchChromium(extraArgs = []) {
  // A missing browser must fail the test, never skip it.
  if (!fs.existsSync(chromiumPath)) throw new Error(`Chromium not found at ${chromiumPath}`);
  // launch() starts the browser with a fresh temporary profile of its own.
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      ...extraArgs],
  });
}

// Serves `root` on a free port of 127.0.0.1; resolves to {url, stop}.
export function serveFolder(root) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1',
      '--directory', root, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    const onData = (chunk) => {
      out += chunk;
      const m = /port (\d+)/.exec(out);
      if (m) {
        server.stdout.off('data', onData);
        resolve({ url: `http://127.0.0.1:${m[1]}/`, stop: () => server.kill() });
      }
    };
    server.stdout.on('data', onData);
    server.stderr.on('data', () => {});
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`http.server ended (${code}): ${out}`)));
  });
}

const TYPES = { '.htm': 'text/html', '.html': 'text/html', '.js': 'text/javascript',
  '.css': 'text/css', '.xml': 'text/xml', '.mp3': 'audio/mpeg', '.svg': 'image/svg+xml',
  '.jpg': 'image/jpeg', '.swf': 'application/x-shockwave-flash' };

// Like http.server, but answers byte ranges as ordinary web servers do, so media can seek.
export function serveFolderWithRanges(root) {
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const size = fs.statSync(file).size;
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Accept-Ranges': 'bytes', 'Cache-Control': 'no-store' };
    const m = /^bytes=(\d*)-(\d*)$/.exec(req.headers.range || '');
    if (!m) {
      res.writeHead(200, { ...headers, 'Content-Length': size });
      fs.createReadStream(file).pipe(res);
      return;
    }
    const start = m[1] ? Number(m[1]) : Math.max(0, size - Number(m[2]));
    const end = m[1] && m[2] ? Math.min(Number(m[2]), size - 1) : size - 1;
    res.writeHead(206, { ...headers, 'Content-Length': end - start + 1,
      'Content-Range': `bytes ${start}-${end}/${size}` });
    fs.createReadStream(file, { start, end }).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`, stop: () => server.close() }));
  });
}

export function copyFolder(from, to) {
  fs.cpSync(from, to, { recursive: true });
}

// A project-like folder: the skin's files, the runtime beside them, a player document and the
// fixture tone as radio/tone.mp3. `extra` maps relative names to file contents.
export function makeSite(root, name, { skin = 'pod-aurora', doc, extra = {} }) {
  const dir = path.join(root, name);
  fs.mkdirSync(dir, { recursive: true });
  copyFolder(path.join(dataDir, 'Skins', skin), dir);
  copyFolder(path.join(dataDir, 'files', 'common'), dir);
  // doc null: no document at all; undefined: the skin's own descriptor.
  if (doc === null) fs.rmSync(path.join(dir, 'mp3player.xml'));
  else if (doc !== undefined) fs.writeFileSync(path.join(dir, 'mp3player.xml'), doc);
  fs.mkdirSync(path.join(dir, 'radio'), { recursive: true });
  fs.copyFileSync(path.join(fixturesDir, 'player', 'tone.mp3'), path.join(dir, 'radio', 'tone.mp3'));
  for (const [rel, bytes] of Object.entries(extra)) {
    fs.mkdirSync(path.dirname(path.join(dir, rel)), { recursive: true });
    fs.writeFileSync(path.join(dir, rel), bytes);
  }
  return dir;
}

export function fixture(name) {
  return fs.readFileSync(path.join(fixturesDir, 'player', name), 'utf8');
}

// Opens a page and records everything the console and the page report as an error.
export async function openPage(browser, url, viewport = { width: 800, height: 600 }) {
  // `browser` may also be a context of its own, whose pages take no options.
  const page = browser.newContext ? await browser.newPage({ viewport }) : await browser.newPage();
  if (!browser.newContext) await page.setViewportSize(viewport);
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`${m.text()} ${m.location().url}`); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url);
  return { page, errors };
}

// The movie is served as an HTML page of its own; waits until the runtime has read the document.
export async function openMovie(browser, siteUrl, viewport) {
  const opened = await openPage(browser, siteUrl + 'player.htm', viewport);
  await opened.page.waitForSelector('[data-brel-state="ready"], [data-brel-state="error"]');
  return opened;
}

export function makeTempRoot() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'brel-sites-'));
}
