// The page is never dead and never silent: it works under a browser
// language that Intl refuses; says in the result's place, and aloud, when
// the core cannot load or a recalculation fails; goes on as ever when its
// service worker cannot be registered; and keeps to its own files (its
// Content-Security-Policy).
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import test from 'node:test';

import { serveSite } from '../serve.mjs';
import { openAddress } from './any_address.mjs';
import { engine, needs, openPage, site, waitForResult } from './browser.mjs';

// What the result's place shows and says, and where the controls are.
const resultState = () => ({
    value: document.getElementById('Edit1').value,
    unit: document.getElementById('Unit').textContent,
    description: document.getElementById('Edit1').title,
    announced: document.getElementById('Announcement').textContent,
});
const layout = () => Object.fromEntries([...document.querySelectorAll('main *')]
    .filter((element) => element.id && element.getClientRects().length > 0)
    .map((element) => {
        const box = element.getBoundingClientRect();
        return [element.id, [box.left, box.top, box.width, box.height].map(Math.round).join(' ')];
    }));

// One second of CD sound: stereo, 16 bits, 44100 Hz.
async function oneSecond(page) {
    await (await page.control('spinbutton', 'Сек')).focus();
    await page.press('ArrowUp');
}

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
    await page.waitFor(() => document.getElementById('Edit1').value !== '000', [], 'the word that the core is missing');
    assert.deepEqual(await page.evaluate(resultState), {
        value: 'недоступно',
        unit: '',
        description: 'Не удалось загрузить модуль расчёта.',
        announced: 'Расчёт недоступен. Не удалось загрузить модуль расчёта.',
    });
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

// The policy the page carries, directive by directive.
const policy = {
    'default-src': "'self'",
    'script-src': "'self' 'wasm-unsafe-eval'",
    'style-src': "'self'",
    'img-src': "'self'",
    'connect-src': "'self'",
    'manifest-src': "'self'",
    'worker-src': "'self'",
    'object-src': "'none'",
    'base-uri': "'none'",
    'form-action': "'none'",
};

test('the page carries its Content-Security-Policy, and nothing it does breaks it', async () => {
    const page = await openPage();
    const carried = await page.evaluate(() => [...document.querySelectorAll('meta[http-equiv="Content-Security-Policy"]')]
        .map((meta) => meta.content));
    assert.equal(carried.length, 1, 'one policy in the page');
    assert.deepEqual(Object.fromEntries(carried[0].split(';').map((directive) => directive.trim().split(/\s+/))
        .map(([name, ...sources]) => [name, sources.join(' ')])), policy);

    // Violations from here on are noted; those of the start, where the
    // engine keeps reports, too.
    await page.evaluate(() => {
        window.violations = [];
        document.addEventListener('securitypolicyviolation',
            (event) => window.violations.push(`${event.effectiveDirective} ${event.blockedURI}`));
        if ('ReportingObserver' in window) {
            new ReportingObserver((reports) => window.violations.push(...reports
                .map((report) => `${report.body.effectiveDirective} ${report.body.blockedURL}`)),
            { types: ['csp-violation'], buffered: true }).observe();
        }
    });
    // The whole page in use: every kind of control, the byte count's bubble,
    // the About box opened and closed by its OK button (a dialog form, which
    // form-action leaves alone).
    await (await page.control('radio', 'Моно')).click();
    await (await page.control('radio', '8')).click();
    await (await page.control('radio', 'Нестанд.')).click();
    await (await page.control('textbox', 'Нестанд.')).focus();
    await page.press('Control+A');
    await page.type('22050');
    await oneSecond(page);
    await waitForResult(page, '21,533203125', 'КБ');
    await (await page.control('textbox', 'Размер:')).focus();
    await (await page.control('button', 'О программе')).click();
    await page.waitFor(() => document.getElementById('AboutBox').open, [], 'the About box open');
    await (await page.control('button', 'OK')).click();
    await page.waitFor(() => !document.getElementById('AboutBox').open, [], 'the About box closed by OK');
    await page.evaluate(() => navigator.serviceWorker.ready);
    assert.equal(await page.evaluate(() => location.pathname), '/');

    // Nothing styled or run inline, not even by the page's script.
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('[style], style, script:not([src])')]
        .map((element) => element.outerHTML.slice(0, 80))), []);
    assert.deepEqual(await page.evaluate(() => window.violations), []);

    // And the policy holds: each of these is refused, and noted.
    for (const { what, attempt, refused, directive } of [
        { what: 'an inline script', refused: 'not run', directive: 'script-src',
            attempt: () => {
                const script = document.createElement('script');
                script.textContent = 'window.ranInline = true;';
                document.head.append(script);
                script.remove();
                return window.ranInline ? 'ran' : 'not run';
            } },
        { what: 'an image from another origin', refused: 'not loaded', directive: 'img-src',
            attempt: () => new Promise((resolve) => {
                const image = new Image();
                image.addEventListener('load', () => resolve('loaded'));
                image.addEventListener('error', () => resolve('not loaded'));
                image.src = 'http://127.0.0.2:9/image.png';
            }) },
        { what: 'an inline style sheet', refused: 'not applied', directive: 'style-src',
            attempt: () => {
                const style = document.createElement('style');
                style.textContent = 'h1 { visibility: hidden; }';
                document.head.append(style);
                const hidden = getComputedStyle(document.querySelector('h1')).visibility === 'hidden';
                style.remove();
                return hidden ? 'applied' : 'not applied';
            } },
        { what: 'a request to another origin', refused: 'TypeError', directive: 'connect-src',
            attempt: () => fetch('http://127.0.0.2:9/').then(() => 'fetched', (error) => error.name) },
    ]) {
        assert.equal(await page.evaluate(attempt), refused, what);
        await page.waitFor((expected) => window.violations.some((seen) => seen.startsWith(expected)), [directive],
            `a violation of ${directive} noted for ${what}`);
    }
    await page.close();
});

test('the page has a short description in Russian', async () => {
    const page = await openPage();
    const description = await page.evaluate(() => document.querySelector('meta[name="description"]')?.content ?? '');
    assert.match(description, /^[А-ЯЁ][^a-z]+\.$/u, 'a Russian sentence');
    assert.ok(description.length >= 50 && description.length <= 160, `${description.length} characters`);
    await page.close();
});
