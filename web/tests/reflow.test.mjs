// Reflow (WCAG 1.4.10): at 320 CSS pixels wide, as a 1280-pixel window
// shows the page at 400 %, every text stays in its box, no box lies over
// another, nothing scrolls sideways and every control can be reached where
// it is drawn, the About box's too; light and dark, with the longest result.
import assert from 'node:assert/strict';
import test from 'node:test';

import { engine, needs, openPage, waitForResult } from './browser.mjs';
import { layoutProblems, legibility, longestResult, showLongestResult } from './page_checks.mjs';

const settings = [
    // WebKitGTK's MiniBrowser window cannot be so narrow at one device
    // pixel to the CSS pixel (its toolbar keeps it some 450 pixels wide):
    // it has the rows below, at two and four.
    { name: '320 CSS px', options: { viewport: { width: 320, height: 640 } }, notIn: 'webkit' },
    { name: '320 CSS px, two device pixels each, dark',
        options: { viewport: { width: 320, height: 640 }, deviceScaleFactor: 2, colorScheme: 'dark' } },
    // A 1280×1024 window at 400 %: 320×256 CSS pixels, each four device
    // pixels, as every engine's zoom lays it out.
    { name: 'a 1280×1024 window at 400 %', options: { viewport: { width: 320, height: 256 }, deviceScaleFactor: 4 } },
    { name: 'a 1280×1024 window at 400 %, dark',
        options: { viewport: { width: 320, height: 256 }, deviceScaleFactor: 4, colorScheme: 'dark' } },
    { name: 'a 320-pixel phone', options: { viewport: { width: 320, height: 568 }, deviceScaleFactor: 2, touch: true },
        phone: true },
];

for (const { name, options, notIn, phone } of settings) {
    test(`${name}: every text in its box, nothing over another, no sideways scrolling`, async (t) => {
        if (engine === notIn) {
            t.skip(`${engine}'s window cannot show ${options.viewport.width} CSS px at one device pixel each`);
            return;
        }
        const features = [...(options.colorScheme === 'dark' ? ['colorScheme'] : []),
            ...((options.deviceScaleFactor ?? 1) !== 1 ? ['deviceScaleFactor'] : []), ...(phone ? ['touch', 'mobile'] : [])];
        if (!needs(t, ...features))
            return;
        const page = await openPage(options);
        await showLongestResult(page);
        await waitForResult(page, ...longestResult);
        const themeDrawsButtons = engine === 'webkit' && options.colorScheme === 'dark';
        const check = async (what) => {
            const { problems, notCounted } = legibility(await page.evaluate(layoutProblems), themeDrawsButtons);
            if (notCounted.length > 0)
                t.diagnostic(`not counted, WebKitGTK's ButtonFace on native buttons: ${notCounted.join('; ')}`);
            assert.deepEqual(problems, [], what);
        };
        await check('the calculator');
        await (await page.control('button', 'О программе')).focus();
        await page.press('Enter');
        await page.waitFor(() => document.querySelector('dialog').open, [], 'the About box open');
        await check('the About box');
        await page.close();
    });
}
