// A test whose browser or driver has gone fails within a minute, saying
// which, rather than holding its file until the runner's limit of ten
// minutes: the browser's process killed under an open page, and in
// WebKitGTK its WebKitWebDriver too.
import assert from 'node:assert/strict';
import test from 'node:test';

import { engine, openPage } from './browser.mjs';

const limitMs = 60000;

// Kills the process that `which` gives, then expects the page's next
// operation to fail within the limit with a message matching `said`.
async function failsOnceGone(which, said) {
    const page = await openPage();
    const pid = await page.driven[which]();
    assert.ok(pid, `no ${which} to end in ${engine}`);
    process.kill(Number(pid), 'SIGKILL');
    const started = performance.now();
    await assert.rejects(page.evaluate(() => document.title), said);
    const took = performance.now() - started;
    assert.ok(took < limitMs, `the failure took ${Math.round(took)} ms`);
    await page.close().catch(() => {});
}

test('a page whose browser has gone fails, saying so', () =>
    failsOnceGone('browserProcess', engine === 'webkit' ? /MiniBrowser \(process \d+\) ended/ : /closed|disconnected/i));

test('a WebKitGTK page whose driver has gone fails, saying so', { skip: engine !== 'webkit' && 'only WebKitGTK has a driver of its own' },
    () => failsOnceGone('driverProcess', /WebKitWebDriver ended/));
