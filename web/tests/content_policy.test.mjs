// The page keeps to its own files: it carries its Content-Security-Policy,
// nothing it does breaks it, and what it forbids is refused; and it says
// what it is in a short description in Russian.
import assert from 'node:assert/strict';
import test from 'node:test';

import { oneSecond, openPage, waitForResult } from './browser.mjs';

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
