// Offline after one visit: the service worker keeps the page's own files,
// and the page asks for nothing but them.
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import test from 'node:test';

import { openPage, press, site, started, waitForResult } from './browser.mjs';

test('after one visit the calculator opens and works with no network', async () => {
    const page = await openPage();
    // The worker has its files once it is active and in charge of the page.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller
        ?? new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }))));
    const context = page.context();
    await context.setOffline(true);
    const asked = started.server.requested.length;

    await page.reload();
    const second = await context.newPage();
    await second.goto(started.server.url);
    for (const opened of [page, second]) {
        await opened.focus('#seconds');
        await press(opened, 'ArrowUp');
        await waitForResult(opened, '172,265625', 'КБ');
    }
    // Nothing but Chromium's own check of the worker's script for a newer
    // version, which it makes by itself about a second after a navigation
    // and outside the page's offline emulation; offline, it fails and the
    // worker in place goes on.
    const askedByThePage = started.server.requested.slice(asked).filter((path) => path !== '/service-worker.js');
    assert.deepEqual(askedByThePage, []);
    await context.close();
});

test('the page asks for its own files and nothing else', async () => {
    const context = await started.browser.newContext({ locale: 'ru-RU' });
    const asked = [];
    context.on('request', (request) => asked.push(request.url()));
    const page = await context.newPage();
    await page.goto(started.server.url);
    await page.focus('#seconds');
    await press(page, 'ArrowUp');
    await waitForResult(page, '172,265625', 'КБ');
    await page.click('#BitBtn1');
    await page.waitForSelector('#AboutBox[open]');
    await page.evaluate(() => navigator.serviceWorker.ready);

    const own = new Set(['', ...readdirSync(site)]);
    for (const url of asked) {
        assert.ok(url.startsWith(started.server.url), `asked for ${url}`);
        const file = decodeURIComponent(new URL(url).pathname.slice(1));
        assert.ok(own.has(file), `asked for ${url}, which is not one of the page's files`);
    }
    // The page, its style, its module and the core.
    for (const file of ['', 'style.css', 'calculator.js', 'core.js', 'soundsize_core.js', 'soundsize_core.wasm'])
        assert.ok(asked.includes(started.server.url + file), `never asked for "${file}"`);
    await context.close();
});
