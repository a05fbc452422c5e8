// Every installed skin: a complete descriptor whose enable flags tell the truth about what the
// skin's movie shows, and the gallery pictures.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { dataDir, everythingOn, launchChromium, makeSite, makeTempRoot, openMovie, serveFolderWithRanges }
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

test('there is one skin of each type "mini", "pod" and "bar", each with its own size', () => {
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
  for (const type of ['mini', 'pod', 'bar']) assert.ok(seen.some((s) => s.startsWith(type + ' ')), type);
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
