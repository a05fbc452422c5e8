// Every installed skin: a complete descriptor whose enable flags tell the truth about what the
// skin's movie shows, and the gallery pictures.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { dataDir, everythingOn, fixture, launchChromium, makeSite, makeTempRoot, openMovie, serveFolderWithRanges }
  from './harness.mjs';

const CONFIGS = ['play_start', 'play_mode', 'volume', 'album_countsongs', 'album_sublist',
  'show_songtime', 'show_song_url', 'gui_title', 'gui_composer', 'gui_artistpic', 'gui_comment'];
const CAPTIONS = ['c_choose', 'c_song_album', 'c_song_name', 'c_song_author', 'c_load', 'c_progess',
  'c_button_prev', 'c_button_play', 'c_button_pause', 'c_button_stop', 'c_button_next',
  'c_button_loop', 'c_button_volume', 'c_song_url'];

// What the movie must show (a visible element) for each entry it declares enabled.
const SHOWN_BY = {
  'config:volume': '.brel-vol', 'config:album_countsongs': '.brel-chooser',
  'config:album_sublist': '.brel-chooser', 'config:show_songtime': '.brel-seek',
  'config:show_song_url': '.brel-purchase', 'config:gui_title': '[data-brel="title"] .brel-value',
  'config:gui_composer': '[data-brel="composer"] .brel-value',
  'config:gui_artistpic': '[data-brel="cover"]', 'config:gui_comment': '[data-brel="comment"]',
  'caption:c_choose': '.brel-chooser', 'caption:c_song_album': '[data-brel="album"] .brel-label',
  'caption:c_song_name': '[data-brel="title"] .brel-label',
  'caption:c_song_author': '[data-brel="composer"] .brel-label',
  'caption:c_load': '[data-brel="status"]', 'caption:c_progess': '.brel-seek',
  'caption:c_button_prev': '.brel-prev', 'caption:c_button_play': '.brel-play',
  'caption:c_button_pause': '.brel-play', 'caption:c_button_stop': '.brel-stop',
  'caption:c_button_next': '.brel-next', 'caption:c_button_loop': '.brel-loop',
  'caption:c_button_volume': '.brel-vol', 'caption:c_song_url': '.brel-purchase',
  'button:1': '.brel-link[data-button="1"]', 'button:2': '.brel-link[data-button="2"]',
  'button:3': '.brel-link[data-button="3"]',
};

const skins = fs.readdirSync(path.join(dataDir, 'Skins'));
let browser, server, root;

before(async () => {
  root = makeTempRoot();
  server = await serveFolderWithRanges(root);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

function entries(xml) {
  const found = {};
  for (const m of xml.matchAll(/<(config|caption|button) id="([^"]*)"[^>]*?enable="([^"]*)"/g)) {
    found[`${m[1]}:${m[2]}`] = m[3];
  }
  return found;
}

test('there is a skin of each type, each with its own size', () => {
  const seen = skins.map((id) => {
    const xml = fs.readFileSync(path.join(dataDir, 'Skins', id, 'mp3player.xml'), 'utf8');
    const m = /<musicplayer type="([^"]*)" id="([^"]*)" width="(\d+)" height="(\d+)">/.exec(xml);
    assert.ok(m, `${id}: root attributes`);
    assert.equal(m[2], id, 'the id is the folder name');
    const movie = fs.readFileSync(path.join(dataDir, 'Skins', id, 'mp3player.swf'), 'utf8');
    assert.match(movie, new RegExp(`<meta name="movie-size" content="${m[3]}x${m[4]}">`), id);
    for (const pic of ['mp3player.jpg', 'mp3player_s.jpg']) {
      const bytes = fs.readFileSync(path.join(dataDir, 'Skins', id, pic));
      assert.deepEqual([...bytes.subarray(0, 3)], [0xff, 0xd8, 0xff], `${id}/${pic} is a JPEG`);
    }
    return `${m[1]} ${m[3]}x${m[4]}`;
  });
  for (const type of ['mini', 'pod', 'bar', 'card', 'list', 'vinyl']) assert.ok(seen.some((s) => s.startsWith(type + ' ')), type);
  assert.equal(new Set(seen.map((s) => s.split(' ')[1])).size, seen.length, 'sizes differ');
  assert.equal(fs.readFileSync(path.join(dataDir, 'files', 'NoImageThumb.bmp')).subarray(0, 2).toString(), 'BM');
});

for (const id of skins) {
  test(`${id}: every entry declared, and enabled exactly where the movie shows it`, async () => {
    const xml = fs.readFileSync(path.join(dataDir, 'Skins', id, 'mp3player.xml'), 'utf8');
    const declared = entries(xml);
    const expectedKeys = [...CONFIGS.map((c) => 'config:' + c), ...CAPTIONS.map((c) => 'caption:' + c),
      'button:1', 'button:2', 'button:3'];
    assert.deepEqual(Object.keys(declared).sort(), expectedKeys.sort());
    assert.match(xml, /<config id="show_song_url" value="[a-z]+" enable=/);
    assert.match(xml, /<station name="[^"]+"/, 'a starter album');
    // Everything switched on, so the movie shows whatever it can.
    makeSite(root, 'truth-' + id, { skin: id, doc: everythingOn(xml) });
    const { page } = await openMovie(browser, `${server.url}truth-${id}/`, { width: 1000, height: 700 });
    for (const [key, selector] of Object.entries(SHOWN_BY)) {
      const shown = await page.isVisible(selector);
      assert.equal(declared[key], shown ? 'yes' : 'no', `${id} ${key} (${selector})`);
    }
    for (const key of ['config:play_start', 'config:play_mode']) assert.equal(declared[key], 'yes', key);
    await page.close();
  });
}

const COVER = '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="red"/></svg>';

test('card-pocket at 320 pixels: nothing scrolls sideways and every control is a 44-pixel target', async () => {
  makeSite(root, 'phone', { skin: 'card-pocket', doc: fixture('playlist.xml') });
  for (const width of [320, 375]) {
    const context = await browser.newContext({ viewport: { width, height: 640 }, hasTouch: true, isMobile: true });
    const { page } = await openMovie(context, `${server.url}phone/`, { width, height: 640 });
    const sizes = await page.evaluate(() => ({
      scroll: document.documentElement.scrollWidth,
      overflowing: [...document.querySelectorAll('[data-brel-player] *')]
        .filter((e) => e.getBoundingClientRect().right > innerWidth + 0.5).map((e) => e.className),
      small: [...document.querySelectorAll('button, a[href], select, input')]
        .filter((e) => !e.closest('[hidden]') && e.getClientRects().length)
        .map((e) => ({ what: e.className, w: e.getBoundingClientRect().width, h: e.getBoundingClientRect().height }))
        .filter((r) => r.w < 44 || r.h < 44),
      controls: document.querySelectorAll('button, a[href], select, input').length,
    }));
    assert.ok(sizes.scroll <= width, `${width}: page is ${sizes.scroll} pixels wide`);
    assert.deepEqual(sizes.overflowing, [], `${width}: elements past the right edge`);
    assert.deepEqual(sizes.small, [], `${width}: controls smaller than 44 pixels`);
    assert.ok(sizes.controls >= 12, `${width}: ${sizes.controls} controls checked`);
    // The list and the chooser work by touch: tapping the second song plays it.
    await page.tap('.brel-item >> nth=1');
    assert.equal(await page.textContent('[data-brel="title"] .brel-value'), 'Coffee');
    await context.close();
  }
});

test('list-ledger lists every song of the album with its length and marks the one playing', async () => {
  makeSite(root, 'ledger', { skin: 'list-ledger', doc: fixture('playlist.xml') });
  const { page, errors } = await openMovie(browser, `${server.url}ledger/`, { width: 440, height: 380 });
  await page.waitForFunction(() => [...document.querySelectorAll('.brel-item-time')]
    .every((t) => t.textContent !== ''));
  assert.deepEqual(await page.$$eval('.brel-item', (items) => items.map((i) =>
    [i.querySelector('.brel-item-title').textContent, i.querySelector('.brel-item-time').textContent])),
  [['Sunrise', '0:03'], ['Coffee', '0:03']]);
  await page.click('.brel-item >> nth=1');
  const looks = await page.$$eval('.brel-item', (items) => items.map((i) =>
    [i.getAttribute('aria-current'), getComputedStyle(i).backgroundColor]));
  assert.equal(looks[1][0], 'true');
  assert.notEqual(looks[1][1], looks[0][1], 'the current row has its own background');
  // Without the song time option the lengths stay out of the list.
  makeSite(root, 'ledger-notime', { skin: 'list-ledger',
    doc: fixture('playlist.xml').replace('"show_songtime" value="yes"', '"show_songtime" value="no"') });
  const plain = await openMovie(browser, `${server.url}ledger-notime/`, { width: 440, height: 380 });
  assert.equal(await plain.page.$$eval('.brel-item-time', (t) => t.length), 0);
  assert.deepEqual(errors, []);
  await plain.page.close();
  await page.close();
});

test('vinyl-sleeve shows the song picture large, and a record for a song without one', async () => {
  makeSite(root, 'vinyl', { skin: 'vinyl-sleeve', doc: fixture('playlist.xml'), extra: { 'images/cover.svg': COVER } });
  const { page } = await openMovie(browser, `${server.url}vinyl/`, { width: 360, height: 560 });
  await page.waitForSelector('[data-brel="cover"]:not(.brel-cover-none) img');
  const withPicture = await page.$eval('[data-brel="cover"] img', (i) => i.getBoundingClientRect().width);
  assert.ok(withPicture >= 240, `picture ${withPicture} pixels wide`);
  await page.click('.brel-next');
  await page.waitForSelector('[data-brel="cover"].brel-cover-none');
  const record = await page.$eval('[data-brel="cover"]', (c) => {
    const disc = getComputedStyle(c, '::before');
    return { content: disc.content, width: parseFloat(disc.width), image: disc.backgroundImage };
  });
  assert.equal(record.content, '""');
  assert.ok(record.width >= 200 && /radial-gradient/.test(record.image), JSON.stringify(record));
  await page.close();
});
