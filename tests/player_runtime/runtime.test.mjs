// The runtime in a skin's movie against fixture documents, in Chromium headless.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import fs from 'node:fs';
import path from 'node:path';
import { dataDir, fixture, launchChromium, makeSite, makeTempRoot, openMovie, serveFolderWithRanges, skinIds }
  from './harness.mjs';

const COVER = '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="red"/></svg>';
let browser, server, root;
const sites = {};

function site(name, doc, options = {}) {
  makeSite(root, name, { doc, ...options });
  sites[name] = server.url + name + '/';
}

before(async () => {
  root = makeTempRoot();
  server = await serveFolderWithRanges(root);
  browser = await launchChromium(['--autoplay-policy=no-user-gesture-required']);
  const playlist = fixture('playlist.xml');
  site('playlist', playlist, { extra: { 'images/cover.svg': COVER } });
  site('plain-chooser', playlist.replace('"album_countsongs" value="yes"', '"album_countsongs" value="no"')
    .replace('"album_sublist" value="yes"', '"album_sublist" value="YES"'));
  site('no-sublist', playlist.replace('"album_sublist" value="yes"', '"album_sublist" value="no"'));
  site('no-purchase', playlist.replace('"show_song_url" value="yes"', '"show_song_url" value="no"'));
  site('no-songtime', playlist.replace('"show_songtime" value="yes"', '"show_songtime" value="No"'));
  site('volume-64', playlist.replace('"volume" value="40"', '"volume" value="64"'));
  site('autostart', playlist.replace('"play_start" value="no"', '"play_start" value="yes"'));
  site('empty', fixture('empty.xml'), { skin: 'mini-pebble' });
  site('broken', fixture('broken-songs.xml'), { extra: { 'radio/garbage.mp3': 'this is not audio '.repeat(200) } });
  site('unreadable', '<musicplayer><station name="x"></musicplayer', { skin: 'bar-ribbon' });
  site('missing-doc', null, { skin: 'bar-ribbon' });
});

after(async () => {
  await browser?.close();
  server?.stop();
});

const chooserTexts = (page) =>
  page.$$eval('.brel-chooser option', (os) => os.map((o) => o.textContent.trim()));

describe('playlist', () => {
  test('two albums and three songs are listed with counts and songs under albums', async () => {
    const { page, errors } = await openMovie(browser, sites.playlist);
    assert.deepEqual(await chooserTexts(page),
      ['Pick a shelf:', 'Morning (2)', 'Sunrise', 'Coffee', 'Evening (1)', 'Sunset Ω']);
    assert.deepEqual(await page.$$eval('.brel-item-title', (es) => es.map((e) => e.textContent)),
      ['Sunrise', 'Coffee']);
    assert.equal(await page.textContent('[data-brel="title"] .brel-value'), 'Sunrise');
    assert.equal(await page.textContent('[data-brel="composer"] .brel-value'), 'Ann Author');
    assert.equal(await page.textContent('[data-brel="album"] .brel-value'), 'Morning');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('album_countsongs "no" drops the counts, album_sublist "no" the songs', async () => {
    let { page } = await openMovie(browser, sites['plain-chooser']);
    assert.deepEqual(await chooserTexts(page),
      ['Pick a shelf:', 'Morning', 'Sunrise', 'Coffee', 'Evening', 'Sunset Ω']);
    await page.close();
    ({ page } = await openMovie(browser, sites['no-sublist']));
    assert.deepEqual(await chooserTexts(page), ['Pick a shelf:', 'Morning (2)', 'Evening (1)']);
    await page.selectOption('.brel-chooser', { label: 'Evening (1)' });
    assert.equal(await page.textContent('[data-brel="title"] .brel-value'), 'Sunset Ω');
    assert.equal(await page.textContent('[data-brel="album"] .brel-value'), 'Evening');
    await page.close();
  });

  test('choosing a song in the chooser plays it and marks it in the list', async () => {
    const { page } = await openMovie(browser, sites.playlist);
    await page.selectOption('.brel-chooser', { label: 'Coffee' });
    await page.waitForFunction(() => {
      const p = document.querySelector('[data-brel-player]').brelPlayer;
      return !p.audio.paused && p.audio.currentTime > 0;
    });
    assert.equal(await page.textContent('.brel-item[aria-current="true"] .brel-item-title'), 'Coffee');
    await page.close();
  });
});

describe('labels, buttons and purchase', () => {
  test('labels, hints and prompt come from the captions', async () => {
    const { page } = await openMovie(browser, sites.playlist);
    const label = (part) => page.textContent(`[data-brel="${part}"] .brel-label`);
    assert.equal(await label('album'), 'Shelf:');
    assert.equal(await label('title'), 'Track:');
    assert.equal(await label('composer'), 'Written by:');
    const hints = await page.$$eval('.brel-controls .brel-btn', (bs) => bs.map((b) => [b.getAttribute('aria-label'), b.title]));
    assert.deepEqual(hints.map((h) => h[0]).sort(), ['Back', 'Forward', 'Halt', 'Repeat', 'Start']);
    assert.ok(hints.every(([a, t]) => a === t));
    assert.equal(await page.getAttribute('.brel-vol', 'aria-label'), 'Loudness');
    assert.equal(await page.getAttribute('.brel-chooser', 'aria-label'), 'Pick a shelf:');
    assert.equal(await page.getAttribute('.brel-seek', 'aria-label'), 'Playing progress');
    assert.equal(await page.getAttribute('.brel-purchase', 'title'), 'Buy it');
    await page.click('.brel-play');
    await page.waitForSelector('.brel-play[aria-label="Hold"]');
    await page.close();
  });

  test('missing captions fall back to the default texts', async () => {
    const { page } = await openMovie(browser, sites.broken);
    assert.equal(await page.textContent('[data-brel="title"] .brel-label'), 'Title:');
    assert.equal(await page.getAttribute('.brel-chooser', 'aria-label'), 'Choose a category:');
    assert.equal(await page.getAttribute('.brel-prev', 'aria-label'), 'Previous Track');
    await page.close();
  });

  test('a link button shows only for display "yes", and never with a script address', async () => {
    const { page } = await openMovie(browser, sites.playlist);
    const links = await page.$$eval('.brel-link', (as) => as.map((a) => [a.textContent, a.getAttribute('href')]));
    assert.deepEqual(links, [['Lower', 'http://two.example/'], ['Unsafe', null]]);
    await page.close();
  });

  test('the purchase button follows show_song_url and the song\'s song_url', async () => {
    let { page } = await openMovie(browser, sites.playlist);
    assert.equal(await page.isVisible('.brel-purchase'), true);
    assert.equal(await page.getAttribute('.brel-purchase', 'href'), 'https://shop.example/sunrise');
    assert.equal(await page.textContent('.brel-purchase'), 'Buy it');
    await page.click('.brel-next');
    assert.equal(await page.textContent('[data-brel="title"] .brel-value'), 'Coffee');
    assert.equal(await page.isVisible('.brel-purchase'), false);
    await page.close();
    ({ page } = await openMovie(browser, sites['no-purchase']));
    assert.equal(await page.textContent('[data-brel="title"] .brel-value'), 'Sunrise');
    assert.equal(await page.isVisible('.brel-purchase'), false);
    await page.close();
  });
});

describe('playing', () => {
  test('start volume, cover picture, progress and media session follow the document', async () => {
    const { page } = await openMovie(browser, sites.playlist);
    const player = () => page.evaluate(() => {
      const p = document.querySelector('[data-brel-player]').brelPlayer;
      const cover = document.querySelector('[data-brel="cover"]');
      return { volume: p.audio.volume, slider: document.querySelector('.brel-vol').value,
        noCover: cover.classList.contains('brel-cover-none'),
        session: navigator.mediaSession.metadata && navigator.mediaSession.metadata.title };
    });
    await page.waitForFunction(() => !document.querySelector('[data-brel="cover"]').classList.contains('brel-cover-none'));
    let state = await player();
    assert.equal(state.volume, 0.4);
    assert.equal(state.slider, '40');
    assert.equal(state.session, 'Sunrise');
    await page.click('.brel-next');
    state = await player();
    assert.equal(state.noCover, true, 'a song without picture shows the neutral cover');
    assert.equal(state.session, 'Coffee');
    await page.click('.brel-play');
    await page.waitForFunction(() => document.querySelector('.brel-elapsed').textContent !== '0:00' ||
      document.querySelector('[data-brel-player]').brelPlayer.audio.ended);
    assert.equal(await page.textContent('.brel-total'), '0:03');
    await page.close();
  });

  test('any stored volume shows as it is; arrow keys move it in fives', async () => {
    const { page } = await openMovie(browser, sites['volume-64']);
    const state = () => page.evaluate(() => ({
      slider: document.querySelector('.brel-vol').value,
      volume: document.querySelector('[data-brel-player]').brelPlayer.audio.volume }));
    assert.deepEqual(await state(), { slider: '64', volume: 0.64 });
    await page.focus('.brel-vol');
    await page.keyboard.press('ArrowRight');
    assert.deepEqual(await state(), { slider: '70', volume: 0.7 });
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    assert.deepEqual(await state(), { slider: '60', volume: 0.6 });
    await page.close();
  });

  test('the progress slider seeks by keys', async () => {
    const { page } = await openMovie(browser, sites.playlist);
    await page.waitForFunction(() => document.querySelector('.brel-total').textContent === '0:03');
    await page.focus('.brel-seek');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    const t = await page.evaluate(() => document.querySelector('[data-brel-player]').brelPlayer.audio.currentTime);
    assert.equal(t, 2);
    await page.close();
  });

  test('show_songtime other than yes hides the progress', async () => {
    const { page } = await openMovie(browser, sites['no-songtime']);
    assert.equal(await page.isVisible('[data-brel="progress"]'), false);
    assert.equal(await page.$('.brel-seek'), null);
    await page.close();
  });

  test('missing and broken song files are reported and skipped', async () => {
    const { page } = await openMovie(browser, sites.broken);
    await page.waitForFunction(() => {
      const p = document.querySelector('[data-brel-player]').brelPlayer;
      return p.cur && p.cur.s === 2 && !p.audio.paused && p.audio.currentTime > 0;
    }, null, { timeout: 15000 });
    assert.deepEqual(await page.$$eval('.brel-item', (bs) => bs.map((b) => b.classList.contains('brel-bad'))),
      [true, true, false]);
    assert.equal(await page.textContent('[data-brel="status"]'), 'Cannot play "Garbage".');
    await page.close();
  });

  test('a document without albums shows an empty player without errors', async () => {
    const { page, errors } = await openMovie(browser, sites.empty);
    assert.equal(await page.getAttribute('[data-brel-player]', 'data-brel-state'), 'ready');
    assert.deepEqual(await chooserTexts(page), ['Choose a category:']);
    assert.equal(await page.isDisabled('.brel-play'), true);
    assert.equal(await page.isVisible('.brel-purchase'), false);
    assert.equal(await page.isVisible('.brel-prompt'), false);
    await page.waitForTimeout(300);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('an unreadable or missing document is reported in the player', async () => {
    for (const name of ['unreadable', 'missing-doc']) {
      const { page } = await openMovie(browser, sites[name]);
      assert.equal(await page.getAttribute('[data-brel-player]', 'data-brel-state'), 'error', name);
      assert.match(await page.textContent('[data-brel="status"]'), /playlist file/, name);
      await page.close();
    }
  });
});

describe('the runtime\'s own messages', () => {
  // The visitor's browser language picks the messages; a language the program does not ship,
  // or none, gives English.
  const cases = [
    ['de-DE', 'de', '„Garbage“ lässt sich nicht abspielen.', /Wiedergabeliste/],
    ['fr-CA', 'fr', 'Impossible de lire « Garbage ».', /liste de lecture/],
    ['es', 'es', 'No se puede reproducir «Garbage».', /lista de reproducción/],
    ['nl-NL', null, 'Cannot play "Garbage".', /playlist file/],
  ];
  // Playing has passed over the missing and the broken song and reached the good one.
  const pastTheBrokenSongs = (page) => page.waitForFunction(() => {
    const p = document.querySelector('[data-brel-player]').brelPlayer;
    return p.cur && p.cur.s === 2 && !p.audio.paused && p.audio.currentTime > 0;
  }, null, { timeout: 15000 });

  for (const [locale, lang, cannotPlay, unreadable] of cases) {
    test(`${locale}: a broken song and an unreadable document`, async () => {
      const context = await browser.newContext({ locale });
      try {
        const { page } = await openMovie(context, sites.broken);
        await pastTheBrokenSongs(page);
        assert.equal(await page.textContent('[data-brel="status"]'), cannotPlay);
        // Marked, so that a screen reader reads it in its own language inside an English movie.
        assert.equal(await page.getAttribute('[data-brel="status"]', 'lang'), lang ?? 'en');
        const failed = await openMovie(context, sites.unreadable);
        assert.match(await failed.page.textContent('[data-brel="status"]'), unreadable);
      } finally {
        await context.close();
      }
    });
  }

  test('a song title is shown as it is, "$&" and all', async () => {
    const context = await browser.newContext({ locale: 'de' });
    try {
      const doc = fixture('broken-songs.xml').replace('<title>Garbage</title>', () => '<title>$&amp; $1</title>');
      site('dollar', doc, { extra: { 'radio/garbage.mp3': 'this is not audio '.repeat(200) } });
      const { page } = await openMovie(context, sites.dollar);
      await pastTheBrokenSongs(page);
      assert.equal(await page.textContent('[data-brel="status"]'), '„$& $1“ lässt sich nicht abspielen.');
    } finally {
      await context.close();
    }
  });
});

describe('end of a song', () => {
  // [play_mode, loop button pressed, song playing (album:song), what follows (album:song or "stop")]
  const cases = [
    ['none', null, '0:0', 'stop'],
    ['album', null, '0:1', '0:0'],
    ['all', null, '0:1', '1:0'],
    ['all', null, '1:0', '0:0'],
    ['all', false, '0:0', 'stop'],
    ['none', true, '0:1', '1:0'],
  ];
  for (const [mode, loop, from, expected] of cases) {
    test(`${mode}${loop === null ? '' : loop ? ', loop on' : ', loop off'}: after ${from} comes ${expected}`, async () => {
      const name = `mode-${mode}`;
      if (!sites[name]) site(name, fixture('playlist.xml').replace('"play_mode" value="all"', `"play_mode" value="${mode}"`));
      const { page } = await openMovie(browser, sites[name]);
      if (loop !== null && (await page.getAttribute('.brel-loop', 'aria-pressed')) !== String(loop)) {
        await page.click('.brel-loop');
      }
      const [a, s] = from.split(':').map(Number);
      await page.evaluate(([a, s]) => {
        const p = document.querySelector('[data-brel-player]').brelPlayer;
        p.select({ a, s }, true);
        p.audio.addEventListener('playing', () => { p.audio.currentTime = 2.6; }, { once: true });
      }, [a, s]);
      await page.waitForFunction((from) => {
        const p = document.querySelector('[data-brel-player]').brelPlayer;
        return p.cur.a + ':' + p.cur.s !== from || (p.audio.paused && p.audio.currentTime === 0 && !p.wantPlay);
      }, from, { timeout: 15000 });
      const state = await page.evaluate(() => {
        const p = document.querySelector('[data-brel-player]').brelPlayer;
        return { at: p.cur.a + ':' + p.cur.s, wantPlay: p.wantPlay };
      });
      if (expected === 'stop') assert.deepEqual(state, { at: from, wantPlay: false });
      else assert.deepEqual(state, { at: expected, wantPlay: true });
      await page.close();
    });
  }
});

describe('keyboard', () => {
  test('Tab reaches every control of every skin, each with a name', async () => {
    for (const skin of skinIds) {
      makeSite(root, 'keys-' + skin, { skin, doc: fixture('playlist.xml') });
      const { page } = await openMovie(browser, server.url + 'keys-' + skin + '/', { width: 1000, height: 700 });
      const controls = await page.$$eval(
        '[data-brel-player] :is(button, select, input, a[href]):not([hidden]):not(:disabled)',
        (es) => es.filter((e) => e.offsetParent !== null).map((e, i) => {
          e.dataset.probe = String(i);
          return { id: i, name: e.getAttribute('aria-label') || e.textContent.trim() };
        }));
      assert.ok(controls.length >= 9, `${skin}: ${controls.length} controls`);
      for (const c of controls) assert.notEqual(c.name, '', `${skin}: control ${c.id} has a name`);
      const reached = new Set();
      for (let i = 0; i < controls.length + 5; i++) {
        await page.keyboard.press('Tab');
        const [probe, outline] = await page.evaluate(() => {
          const e = document.activeElement;
          return [e && e.dataset.probe, e && getComputedStyle(e).outlineStyle];
        });
        if (probe === undefined) continue;
        reached.add(Number(probe));
        assert.notEqual(outline, 'none', `${skin}: control ${probe} shows its focus`);
      }
      assert.deepEqual([...reached].sort((a, b) => a - b), controls.map((c) => c.id), skin);
      await page.close();
    }
  });

  test('Enter and Space work the buttons', async () => {
    const { page } = await openMovie(browser, sites.playlist);
    await page.focus('.brel-next');
    await page.keyboard.press('Enter');
    assert.equal(await page.textContent('[data-brel="title"] .brel-value'), 'Coffee');
    await page.focus('.brel-loop');
    await page.keyboard.press('Space');
    assert.equal(await page.getAttribute('.brel-loop', 'aria-pressed'), 'false');
    await page.close();
  });
});

describe('autoplay', () => {
  test('play_start "yes" shows a play prompt where the browser blocks playing', async () => {
    const strict = await launchChromium(['--autoplay-policy=document-user-activation-required']);
    try {
      const context = await strict.newContext();
      // The policy flag alone does not block every time in headless Chromium, so playing is
      // held back here exactly as the policy does: refused until the user has clicked or typed.
      // Listeners are added at the first play(), because player.htm's document.open() drops
      // the window's earlier ones.
      await context.addInitScript(() => {
        let gesture = false, watching = false;
        const play = HTMLMediaElement.prototype.play;
        HTMLMediaElement.prototype.play = function () {
          if (!watching) {
            watching = true;
            for (const type of ['pointerdown', 'keydown']) {
              window.addEventListener(type, (e) => { if (e.isTrusted) gesture = true; }, true);
            }
          }
          if (!gesture) return Promise.reject(new DOMException('play() needs a user gesture', 'NotAllowedError'));
          return play.call(this);
        };
      });
      const { page } = await openMovie(context, sites.autostart);
      await page.waitForSelector('.brel-prompt', { state: 'visible' });
      assert.equal(await page.textContent('.brel-prompt'), 'Start');
      assert.equal(await page.evaluate(() => document.querySelector('[data-brel-player]').brelPlayer.audio.paused), true);
      await page.click('.brel-prompt');
      await page.waitForFunction(() => {
        const p = document.querySelector('[data-brel-player]').brelPlayer;
        return !p.audio.paused && p.audio.currentTime > 0;
      });
      assert.equal(await page.isVisible('.brel-prompt'), false);
    } finally {
      await strict.close();
    }
  });
});

describe('every skin', () => {
  for (const skin of skinIds) {
    test(`${skin}: albums, songs, labels, buttons, purchase link, playing and skipping a broken song`, async () => {
      site(`all-${skin}`, fixture('playlist.xml'), { skin, extra: { 'images/cover.svg': COVER } });
      site(`broken-${skin}`, fixture('broken-songs.xml'),
        { skin, extra: { 'radio/garbage.mp3': 'this is not audio '.repeat(200) } });
      const { page, errors } = await openMovie(browser, sites[`all-${skin}`], { width: 1000, height: 700 });
      assert.deepEqual(await chooserTexts(page),
        ['Pick a shelf:', 'Morning (2)', 'Sunrise', 'Coffee', 'Evening (1)', 'Sunset Ω']);
      assert.equal(await page.textContent('[data-brel="title"] .brel-value'), 'Sunrise');
      for (const [field, label] of [['title', 'Track:'], ['composer', 'Written by:'], ['album', 'Shelf:']]) {
        const box = `[data-brel="${field}"] .brel-label`;
        if (await page.isVisible(box)) assert.equal(await page.textContent(box), label, `${skin} ${field}`);
      }
      assert.equal(await page.getAttribute('.brel-next', 'aria-label'), 'Forward');
      assert.equal(await page.getAttribute('.brel-play', 'aria-label'), 'Start');
      const descriptor = fs.readFileSync(path.join(dataDir, 'Skins', skin, 'mp3player.xml'), 'utf8');
      const hasLinks = /<button id="1"[^>]*enable="yes"/.test(descriptor);
      assert.deepEqual(await page.$$eval('.brel-link', (as) => as.map((a) => a.getAttribute('href'))),
        hasLinks ? ['http://two.example/', null] : []);
      assert.equal(await page.isVisible('.brel-purchase'), true);
      assert.equal(await page.getAttribute('.brel-purchase', 'href'), 'https://shop.example/sunrise');
      await page.click('.brel-play');
      await page.waitForFunction(() => document.querySelector('[data-brel-player]').brelPlayer.audio.currentTime > 0);
      assert.equal(await page.getAttribute('.brel-play', 'aria-label'), 'Hold');
      await page.click('.brel-next');
      assert.equal(await page.textContent('[data-brel="title"] .brel-value'), 'Coffee');
      assert.equal(await page.isVisible('.brel-purchase'), false);
      assert.deepEqual(errors, []);
      await page.close();

      const broken = await openMovie(browser, sites[`broken-${skin}`], { width: 1000, height: 700 });
      await broken.page.waitForFunction(() => {
        const p = document.querySelector('[data-brel-player]').brelPlayer;
        return p.cur && p.cur.s === 2 && !p.audio.paused && p.audio.currentTime > 0;
      }, null, { timeout: 15000 });
      assert.equal(await broken.page.textContent('[data-brel="status"]'), 'Cannot play "Garbage".');
      await broken.page.close();
    });
  }
});
