// What plays next, how media paths and links are taken: the runtime's pure functions, run in
// Chromium so they are checked in the engine that runs the player.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { dataDir, launchChromium } from './harness.mjs';

let browser, page;

before(async () => {
  browser = await launchChromium();
  page = await browser.newPage();
  await page.setContent('<!DOCTYPE html><title>runtime</title>');
  await page.addScriptTag({ path: path.join(dataDir, 'files', 'common', 'brelplayer.js') });
});

after(async () => { await browser?.close(); });

const next = (mode, counts, cur, ended, played = [], r = 0) => page.evaluate(
  ([mode, counts, cur, ended, played, r]) =>
    BrelPlayer.chooseNext(mode, counts, cur, ended, played, () => r).song,
  [mode, counts, cur, ended, played, r]);

describe('next song', () => {
  // [mode, songs per album, current, song ended, expected]
  const cases = [
    ['none', [2, 1], { a: 0, s: 0 }, true, null],
    ['none', [2, 1], { a: 0, s: 1 }, false, { a: 1, s: 0 }],
    ['album', [2, 1], { a: 0, s: 0 }, true, { a: 0, s: 1 }],
    ['album', [2, 1], { a: 0, s: 1 }, true, { a: 0, s: 0 }],
    ['album', [2, 1], { a: 1, s: 0 }, false, { a: 1, s: 0 }],
    ['all', [2, 1], { a: 0, s: 1 }, true, { a: 1, s: 0 }],
    ['all', [2, 1], { a: 1, s: 0 }, true, { a: 0, s: 0 }],
    ['all', [1, 0, 0, 2], { a: 0, s: 0 }, true, { a: 3, s: 0 }],
    ['all', [0, 2], null, false, { a: 1, s: 0 }],
    ['all', [0, 0], null, false, null],
    ['shuffle', [0, 0], null, true, null],
    ['shuffle', [1], { a: 0, s: 0 }, true, { a: 0, s: 0 }],
  ];
  for (const [mode, counts, cur, ended, expected] of cases) {
    test(`${mode} ${JSON.stringify(counts)} from ${JSON.stringify(cur)}${ended ? ' at the end' : ''}`,
      async () => assert.deepEqual(await next(mode, counts, cur, ended), expected));
  }

  test('any other mode text shuffles, as the options dialog reads it', async () => {
    const picks = await page.evaluate(() => {
      const seen = new Set();
      let r = { played: [] };
      for (let i = 0; i < 3; i++) {
        r = BrelPlayer.chooseNext('random', [4], { a: 0, s: 0 }, true, r.played, Math.random);
        seen.add(r.song.s);
      }
      return [...seen];
    });
    assert.equal(picks.length, 3, 'three different songs, none repeated inside a round');
    assert.ok(!picks.includes(0));
  });

  test('shuffle plays every song once per round and never the same song twice in a row', async () => {
    const run = await page.evaluate(() => {
      let cur = { a: 0, s: 0 }, played = [];
      const keys = [];
      for (let i = 0; i < 5 + 6 * 3; i++) {
        const r = BrelPlayer.chooseNext('shuffle', [2, 3, 0, 1], cur, true, played, Math.random);
        cur = r.song;
        played = r.played;
        keys.push(cur.a + ':' + cur.s);
      }
      return keys;
    });
    const all = ['0:0', '0:1', '1:0', '1:1', '1:2', '3:0'];
    assert.deepEqual([...run.slice(0, 5)].sort(), all.filter((k) => k !== '0:0'));
    for (let round = 0; round < 3; round++) {
      assert.deepEqual([...run.slice(5 + 6 * round, 11 + 6 * round)].sort(), all, `round ${round + 2}`);
    }
    for (let i = 1; i < run.length; i++) assert.notEqual(run[i], run[i - 1], `pick ${i}`);
  });
});

describe('previous song', () => {
  const cases = [
    ['all', [2, 1], { a: 1, s: 0 }, { a: 0, s: 1 }],
    ['all', [2, 1], { a: 0, s: 0 }, { a: 1, s: 0 }],
    ['album', [2, 1], { a: 0, s: 0 }, { a: 0, s: 1 }],
    ['none', [2, 0, 1], { a: 2, s: 0 }, { a: 0, s: 1 }],
  ];
  for (const [mode, counts, cur, expected] of cases) {
    test(`${mode} ${JSON.stringify(counts)} from ${JSON.stringify(cur)}`, async () => {
      const got = await page.evaluate(([m, c, p]) => BrelPlayer.choosePrevious(m, c, p), [mode, counts, cur]);
      assert.deepEqual(got, expected);
    });
  }
});

describe('media paths and links', () => {
  test('local paths resolve beside the document, addresses stay as they are', async () => {
    const got = await page.evaluate(() => {
      const base = 'http://site.example/brelmusic/mp3player.xml';
      return ['radio/a.mp3', 'images/My Song #1.jpg', 'http://cdn.example/x.mp3',
        'https://cdn.example/y.mp3', '', 'radio\\b.mp3'].map((v) => BrelPlayer.resolveMedia(v, base));
    });
    assert.deepEqual(got, ['http://site.example/brelmusic/radio/a.mp3',
      'http://site.example/brelmusic/images/My%20Song%20%231.jpg', 'http://cdn.example/x.mp3',
      'https://cdn.example/y.mp3', '', 'http://site.example/brelmusic/radio/b.mp3']);
  });

  test('script addresses never become links', async () => {
    const got = await page.evaluate(() => ['javascript:alert(1)', ' JavaScript:x', 'java\tscript:x',
      'data:text/html,x', 'http://shop.example/', 'mailto:me@example.com']
      .map(BrelPlayer.safeLink));
    assert.deepEqual(got, ['', '', '', '', 'http://shop.example/', 'mailto:me@example.com']);
  });

  test('times show as minutes and seconds', async () => {
    const got = await page.evaluate(() => [0, 5.9, 65, 3600, NaN, Infinity].map(BrelPlayer.formatTime));
    assert.deepEqual(got, ['0:00', '0:05', '1:05', '60:00', '0:00', '0:00']);
  });
});
