// Offline after one visit: the service worker keeps the page's own files,
// and the page asks for nothing but them.
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import test from 'node:test';

import { needs, oneSecond, openPage, site, started, waitForResult } from './browser.mjs';

async function oneSecondShown(page) {
    await oneSecond(page);
    await waitForResult(page, '172,265625', 'КБ');
}

// Until the service worker is active and in charge of the page.
const workerInCharge = (page) => page.evaluate(() => navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller
    ?? new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true })))
    .then(() => true));

test('after one visit the calculator opens and works with no network', async (t) => {
    if (!needs(t, 'offline'))
        return;
    const page = await openPage();
    await workerInCharge(page);
    await page.setOffline(true);
    const asked = started.server.requested.length;

    await page.reload();
    const second = await page.openBeside();
    for (const opened of [page, second])
        await oneSecondShown(opened);
    // Nothing but Chromium's own check of the worker's script for a newer
    // version, which it makes by itself about a second after a navigation
    // and outside the page's offline emulation; offline, it fails and the
    // worker in place goes on.
    const askedByThePage = started.server.requested.slice(asked).filter((path) => path !== '/service-worker.js');
    assert.deepEqual(askedByThePage, []);
    await second.close();
    await page.close();
});

test('the page asks for its own files and nothing else', async (t) => {
    if (!needs(t, 'requestLog'))
        return;
    const page = await openPage();
    await oneSecondShown(page);
    await (await page.control('button', 'О программе')).click();
    await page.waitFor(() => document.querySelector('dialog').open, [], 'the About box open');
    await workerInCharge(page);

    const asked = page.requests;
    const own = new Set(['', ...readdirSync(site)]);
    for (const url of asked) {
        assert.ok(url.startsWith(started.server.url), `asked for ${url}`);
        const file = decodeURIComponent(new URL(url).pathname.slice(1));
        assert.ok(own.has(file), `asked for ${url}, which is not one of the page's files`);
    }
    // The page, its style, its script and the core's.
    for (const file of ['', 'style.css', 'calculator.js', 'soundsize_core.js'])
        assert.ok(asked.includes(started.server.url + file), `never asked for "${file}"`);
    await page.close();
});
