// The service worker keeps to the caches named with its prefix: another web
// app's cache on the same origin, made before the worker was first
// installed, outlives the worker's activation and its update, and the
// update replaces the calculator's own older copy.
// First, so that browser.mjs serves the copy of the site that this test
// changes.
import { siteCopy, updateWorker, withWorker, withoutWorker } from './site_copy.mjs';

import assert from 'node:assert/strict';
import test from 'node:test';

import { engine, openPage, started } from './browser.mjs';

// The names of the origin's caches, and what another app keeps in its own.
const cachesNow = () => caches.keys().then(async (names) => ({
    names: names.sort(),
    kept: await caches.open('another-app').then((cache) => cache.match('/another-app/data'))
        .then((response) => (response ? response.text() : null)),
}));

// Waits, 30 s at most, until the server has answered a request for `path`.
async function askedFor(path) {
    for (let waited = 0; !started.server.requested.includes(path); waited += 50) {
        if (waited > 30000)
            throw new Error(`the page never asked for ${path}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

test('the service worker keeps to its own caches', async (t) => {
    assert.ok(siteCopy.length > 0);
    withoutWorker();
    const page = await openPage();
    if (!await page.evaluate(() => 'serviceWorker' in navigator)) {
        t.skip(`${engine} runs no service workers here`);
        await page.close();
        return;
    }
    // The page's registration has been answered, and failed.
    await askedFor('/service-worker.js');
    await page.evaluate(async () => {
        const cache = await caches.open('another-app');
        await cache.put('/another-app/data', new Response('kept'));
    });

    withWorker();
    await page.reload();
    await page.waitFor(() => navigator.serviceWorker.controller !== null, [], 'the worker in charge of the page');
    // By the caches' names: WebKitGTK's MiniBrowser here loses the entries
    // of every cache on a reload, with or without a worker.
    const first = (await page.evaluate(() => caches.keys())).find((name) => name.startsWith('soundsize-'));
    assert.deepEqual((await page.evaluate(() => caches.keys())).sort(), ['another-app', first].sort());

    // Now the other app's entry too, where the engine keeps it from one
    // script to the next: WebKitGTK's, after a reload, does not.
    await page.evaluate(async () => {
        const cache = await caches.open('another-app');
        await cache.put('/another-app/data', new Response('kept'));
    });
    const expectedEntry = (await page.evaluate(cachesNow)).kept;
    if (expectedEntry === null)
        t.diagnostic(`${engine} keeps no cache entry here: only the caches' names are checked`);
    else
        assert.equal(expectedEntry, 'kept');
    const second = updateWorker();
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
    await page.waitFor((name) => caches.keys().then((names) => names.includes(name)), [second],
        'the updated worker\'s cache');
    await page.waitFor((name) => caches.keys().then((names) => !names.includes(name)), [first], 'the older copy gone');
    assert.deepEqual(await page.evaluate(cachesNow), { names: ['another-app', second].sort(), kept: expectedEntry });
    await page.close();
});
