// Text spacing (WCAG 1.4.12): with the line height, letter, word and
// paragraph spacing a user's style sheet may set (page_checks.mjs's
// applyTextSpacing, through the CSSOM), every text stays whole: the free
// entry shows its five digits, the result its sixteen characters, the
// minutes their three, no caption is cut off or lies over another; on a desktop window and a
// 360-pixel screen, light and dark, the About box too.
import assert from 'node:assert/strict';
import test from 'node:test';

import { engine, needs, openPage, waitForResult } from './browser.mjs';
import { applyTextSpacing, layoutProblems, legibility, longestResult, showLongestResult } from './page_checks.mjs';

const settings = [
    { name: 'a desktop window', options: { viewport: { width: 1024, height: 768 } } },
    { name: 'a desktop window, dark', options: { viewport: { width: 1024, height: 768 }, colorScheme: 'dark' } },
    { name: 'a 360-pixel screen', options: { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3 } },
    { name: 'a 1280×1024 window at 400 %', options: { viewport: { width: 320, height: 256 }, deviceScaleFactor: 4 } },
];

for (const { name, options } of settings) {
    test(`${name}: every text whole under WCAG's text spacing`, async (t) => {
        const features = [...(options.colorScheme === 'dark' ? ['colorScheme'] : []),
            ...((options.deviceScaleFactor ?? 1) !== 1 ? ['deviceScaleFactor'] : [])];
        if (!needs(t, ...features))
            return;
        const page = await openPage(options);
        const [fontSize, lineHeight, letterSpacing, wordSpacing] = await page.evaluate(applyTextSpacing);
        assert.ok(Math.abs(lineHeight - 1.5 * fontSize) < 0.1 && Math.abs(letterSpacing - 0.12 * fontSize) < 0.1
            && Math.abs(wordSpacing - 0.16 * fontSize) < 0.1,
        `the spacings took: ${lineHeight}, ${letterSpacing} and ${wordSpacing} px at ${fontSize} px`);
        const themeDrawsButtons = engine === 'webkit' && options.colorScheme === 'dark';
        const check = async (what) => {
            const { problems } = legibility(await page.evaluate(layoutProblems), themeDrawsButtons);
            assert.deepEqual(problems, [], what);
        };
        // The free entry's own five digits, before any result.
        await check('at the start');
        await showLongestResult(page);
        await waitForResult(page, ...longestResult);
        await check('with the longest result');
        // The duration's longest, 999 minutes, set as the boxes hold it
        // (stepping there by keys takes a thousand presses).
        await page.evaluate(() => {
            const minutes = document.getElementById('minutes');
            minutes.value = '999';
            minutes.dispatchEvent(new Event('input', { bubbles: true }));
        });
        await waitForResult(page, '34331,3598690033', 'МБ');
        await check('with 999 minutes');
        await (await page.control('button', 'О программе')).focus();
        await page.press('Enter');
        await page.waitFor(() => document.querySelector('dialog').open, [], 'the About box open');
        await check('the About box');
        await page.close();
    });
}
