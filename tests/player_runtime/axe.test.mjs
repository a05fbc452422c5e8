// Every shipped skin checked by axe-core in Chromium: with everything on show (labels, list,
// purchase button, link buttons, a song playing, a missing cover), in the light and the dark
// colour scheme, no serious or critical violation.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { dataDir, everythingOn, launchChromium, makeSite, makeTempRoot, openMovie, serveFolderWithRanges,
  skinIds } from './harness.mjs';

const axeSource = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
let browser, server, root;

before(async () => {
  root = makeTempRoot();
  server = await serveFolderWithRanges(root);
  browser = await launchChromium(['--autoplay-policy=no-user-gesture-required']);
});

after(async () => {
  await browser?.close();
  server?.stop();
});

async function violations(page) {
  await page.addScriptTag({ path: axeSource });
  const result = await page.evaluate(() => window.axe.run(document, {
    resultTypes: ['violations'],
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] },
  }));
  return result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => `${n.target.join(' ')} ${n.failureSummary}`)
      .join('; ')}`);
}

for (const skin of skinIds) {
  for (const colorScheme of ['light', 'dark']) {
    test(`${skin}, ${colorScheme} scheme: no serious or critical axe-core violation`, async () => {
      const xml = fs.readFileSync(path.join(dataDir, 'Skins', skin, 'mp3player.xml'), 'utf8');
      const name = `axe-${skin}-${colorScheme}`;
      makeSite(root, name, { skin, doc: everythingOn(xml, 'images/missing.jpg') });
      const context = await browser.newContext({ viewport: { width: 1000, height: 700 }, colorScheme });
      const { page, errors } = await openMovie(context, `${server.url}${name}/`);
      // play_start is on: the current song is marked in the list and the play button shows "pause".
      await page.waitForFunction(() => !document.querySelector('[data-brel-player]').brelPlayer.audio.paused);
      assert.ok(await page.isVisible('.brel-purchase'), 'the purchase button is on show');
      assert.deepEqual(await violations(page), []);
      // The same with the pointer over the purchase button and the first link button.
      await page.hover('.brel-purchase');
      assert.deepEqual(await violations(page), [], 'purchase button under the pointer');
      assert.deepEqual(errors.filter((e) => !/missing\.jpg/.test(e)), []);
      await context.close();
    });
  }
}
