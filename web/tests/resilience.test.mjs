// The page is never dead and never silent: it works under a browser
// language that Intl refuses; says in the result's place, and aloud, when
// the core cannot load or a recalculation fails; goes on as ever when its
// service worker cannot be registered. What the page may load and run is
// content_policy.test.mjs's.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import test from 'node:test';

import { serveSite } from '../serve.mjs';
import { openAddress } from './any_address.mjs';
import { engine, needs, oneSecond, openPage, resultState, saysCoreMissing, site, waitForResult } from './browser.mjs';

// Where the controls are.
const layout = () => Object.fromEntries([...document.querySelectorAll('main *')]
    .filter((element) => element.id && element.getClientRects().length > 0)
    .map((element) => {
        const box = element.getBoundingClientRect();
        return [element.id, [box.left, box.top, box.width, box.height].map(Math.round).join(' ')];
    }));

// The language the page's numbers are written in, whatever the browser
// says its language is. "C" (what WebKitGTK reports under the C locale),
// a POSIX name or an empty list is no tag Intl takes: the next one that is,
// or the page's own Russian.
for (const { name, options, text, bytes } of [
    { name: 'a language list that starts with "C"', options: { language: ['C', 'de-DE'] },
        text: '172,265625', bytes: '176.400 байт' },
    { name: 'a language list of no tag at all', options: { language: ['C', 'en_US'] },
        text: '172,265625', bytes: '176\u00a0400 байт' },
    { name: 'a POSIX locale name, then English', options: { language: ['en_US', 'en-US'] },
        text: '172.265625', bytes: '176,400 байт' },
]) {
    test(`${name}: ${text}`, async (t) => {
        if (!needs(t, 'language'))
            return;
        const page = await openPage(options);
        const reported = await page.evaluate(() => [...navigator.languages]);
        if (JSON.stringify(reported) !== JSON.stringify(options.language)) {
            t.skip(`${engine} gives navigator.languages ${JSON.stringify(reported)}, not the list asked for`);
            await page.close();
            return;
        }
        await oneSecond(page);
        await waitForResult(page, text, 'КБ');
        assert.equal(await (await page.control('textbox', 'Размер:')).attribute('title'), bytes);
        await page.close();
    });
}

test('under the C locale the page calculates', async () => {
    const page = await openPage({ processLocale: 'C.UTF-8' });
    await oneSecond(page);
    // In the browser's own language, or Russian where that is "C".
    const language = await page.evaluate(() => navigator.language);
    let takenByIntl = true;
    try {
        Intl.getCanonicalLocales(language);
    } catch {
        takenByIntl = false;
    }
    await page.waitFor(() => document.getElementById('Edit1').value !== '000', [],
        `the result under the C locale (navigator.language "${language}")`);
    const shown = await page.evaluate(resultState);
    if (takenByIntl)
        assert.match(shown.value, /^172[.,]265625$/, `${engine} under the C locale`);
    else
        assert.equal(shown.value, '172,265625', `${engine} gives "${language}", and Russian is taken instead`);
    assert.equal(shown.unit, 'КБ');
    assert.match(shown.description, /^176\D?400 байт$/);
    await page.close();
});

// Where the core cannot start, the box says so in a word that fits it, the
// reason is its description and is announced, and nothing moves; later
// changes do not bring back a result that cannot be computed, and the rest
// of the page works. `open` opens the page whose core cannot start.
async function saysUnavailable(open) {
    const working = await openPage();
    const atRest = await working.evaluate(layout);
    await working.close();

    const page = await open();
    await saysCoreMissing(page);
    assert.deepEqual(await page.evaluate(layout), atRest);
    const box = await page.evaluate(() => {
        const result = document.getElementById('Edit1');
        return { scroll: result.scrollWidth, client: result.clientWidth };
    });
    assert.ok(box.scroll <= box.client + 1, `the word is cut off: ${box.scroll} px in ${box.client}`);

    await (await page.control('radio', 'Моно')).click();
    await oneSecond(page);
    assert.equal((await page.evaluate(resultState)).value, 'недоступно');
    await (await page.control('button', 'О программе')).click();
    await page.waitFor(() => document.getElementById('AboutBox').open, [], 'the About box open');
    await page.close();
}

test('without the core\'s script the result\'s place says the calculation is unavailable', async () => {
    await saysUnavailable(() => openPage({ withhold: ['/soundsize_core.js'] }));
});

// The core's script damaged (a download cut short, a disk error): its
// WebAssembly, inside it, does not compile.
test('with the core\'s WebAssembly damaged the result\'s place says the calculation is unavailable', async (t) => {
    const damaged = mkdtempSync(join(tmpdir(), 'soundsize-damaged-core-'));
    t.after(() => rmSync(damaged, { recursive: true, force: true }));
    cpSync(site, damaged, { recursive: true });
    const script = readFileSync(join(damaged, 'soundsize_core.js'), 'utf8');
    // The module's first bytes, "\0asm" and its version, in base64.
    const start = 'base64,AGFzbQEAAAA';
    assert.equal(script.split(start).length, 2, 'the core\'s script holds its WebAssembly once, in base64');
    writeFileSync(join(damaged, 'soundsize_core.js'), script.replace(start, 'base64,AAAAAAEAAAA'));
    const server = await serveSite(damaged);
    t.after(() => server.close());
    await saysUnavailable(() => openAddress(server.url));
});

test('a recalculation that fails says so, and the next one works', async () => {
    const page = await openPage();
    await oneSecond(page);
    await waitForResult(page, '172,265625', 'КБ');
    // The next reading of the Russian plural form throws, once.
    await page.evaluate(() => {
        const select = Intl.PluralRules.prototype.select;
        Intl.PluralRules.prototype.select = function failOnce() {
            Intl.PluralRules.prototype.select = select;
            throw new RangeError('a fault for the test');
        };
    });
    await page.press('ArrowUp');
    await page.waitFor(() => document.getElementById('Edit1').value === 'недоступно', [], 'the word that it failed');
    assert.deepEqual(await page.evaluate(resultState), {
        value: 'недоступно',
        unit: '',
        description: 'Сбой расчёта. Измените значение, чтобы повторить.',
        announced: 'Расчёт недоступен. Сбой расчёта. Измените значение, чтобы повторить.',
    });
    await page.press('ArrowUp');
    await waitForResult(page, '516,796875', 'КБ');
    assert.deepEqual(await page.evaluate(resultState), {
        value: '516,796875', unit: 'КБ', description: '529\u00a0200 байт', announced: '516,796875 КБ',
    });
    await page.close();
});

test('without its service worker the page works and shows the same', async () => {
    const steps = async (page) => {
        await (await page.control('radio', 'Моно')).click();
        await oneSecond(page);
        await waitForResult(page, '86,1328125', 'КБ');
        return { shown: await page.evaluate(resultState), at: await page.evaluate(layout) };
    };
    const working = await openPage();
    const expected = await steps(working);
    await working.close();

    const page = await openPage({ withhold: ['/service-worker.js'] });
    // Registrations are taken one after another: once a second one has
    // failed, so has the page's own.
    assert.equal(await page.evaluate(() => navigator.serviceWorker.register('service-worker.js')
        .then(() => 'registered', (error) => error.name)), 'TypeError');
    assert.deepEqual(await steps(page), expected);
    assert.equal(await page.evaluate(() => navigator.serviceWorker.getRegistration().then((found) => found ?? null)),
        null);
    await page.close();
});
