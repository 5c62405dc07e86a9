// The page opened from disk, as a user opens the unzipped web zip's
// index.html (a file:// address, no server): it calculates in every engine,
// its scripts being classic ones with the core's WebAssembly inside, which
// a page from disk may load, and its service worker refused there, as every
// engine refuses one to a file:// page; and without the core's script it
// says so in the result's place. The site is
// copied into a folder whose path holds a space and Cyrillic letters, as
// an unzipped download may be (the zip holds the site as built:
// tests/web_reproducible_test.sh).
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import test, { after } from 'node:test';
import { pathToFileURL } from 'node:url';

import { openAddress } from './any_address.mjs';
import { resultState, saysCoreMissing, site, waitForResult } from './browser.mjs';

const unzipped = mkdtempSync(join(tmpdir(), 'soundsize-from-disk-'));
after(() => rmSync(unzipped, { recursive: true, force: true }));

// The site as unzipped into `folder` under the temporary one, without the
// files in `without`; its index.html's file:// address.
function unzip(folder, without = []) {
    const copy = join(unzipped, folder);
    mkdirSync(copy, { recursive: true });
    cpSync(site, copy, { recursive: true, filter: (path) => !without.some((file) => path === join(site, file)) });
    return pathToFileURL(join(copy, 'index.html')).href;
}

test('opened from disk, the page calculates', async () => {
    const address = unzip('Загрузки/soundsize web');
    const page = await openAddress(address);
    assert.equal(await page.evaluate(() => location.protocol), 'file:');
    // Before any change, the window's designed "000 кБ", as served.
    assert.deepEqual(await page.evaluate(resultState), { value: '000', unit: 'кБ', description: '', announced: '' });
    await (await page.control('spinbutton', 'Сек')).focus();
    await page.press('ArrowUp');
    await waitForResult(page, '172,265625', 'КБ');
    assert.deepEqual(await page.evaluate(resultState),
        { value: '172,265625', unit: 'КБ', description: '176\u00a0400 байт', announced: '172,265625 КБ' });
    await (await page.control('radio', 'Моно')).click();
    await waitForResult(page, '86,1328125', 'КБ');
    await page.close();
});

test('opened from disk without the core\'s script, the page says it cannot calculate', async () => {
    const page = await openAddress(unzip('without the core', ['soundsize_core.js']));
    await saysCoreMissing(page);
    await page.close();
});
