// Legible and usable at 200 % zoom, on a 360-pixel phone screen by touch,
// and on a dark colour scheme: nothing cut off or overlapping, nothing
// wider than the screen, text that reads against its background.
import assert from 'node:assert/strict';
import test from 'node:test';

import { openPage, press, waitForResult } from './browser.mjs';

// The problems of the laid-out page, as texts: a box off the screen, a
// caption cut off, two controls overlapping, a text below 4.5:1.
function layoutProblems() {
    const problems = [];
    const width = document.documentElement.clientWidth;
    if (document.documentElement.scrollWidth > width)
        problems.push(`the page is ${document.documentElement.scrollWidth} px wide on a ${width} px screen`);
    // With the About box open, what it shows; the page behind it is out of use.
    const shown = document.querySelector('dialog[open]') ?? document;
    const visible = [...shown.querySelectorAll('legend, label, input, button, #Unit, h1, h2, p, a')]
        .filter((element) => element.getClientRects().length > 0 && !element.closest('dialog:not([open])')
            && !element.classList.contains('announcement'));
    for (const element of visible) {
        const box = element.getBoundingClientRect();
        const name = element.id || element.textContent.trim();
        if (box.left < 0 || box.right > width)
            problems.push(`${name} goes off the screen`);
        if (element.scrollWidth > element.clientWidth + 1)
            problems.push(`${name} is cut off`);
    }
    const controls = visible.filter((element) => ['INPUT', 'BUTTON'].includes(element.tagName));
    for (const [i, first] of controls.entries()) {
        for (const second of controls.slice(i + 1)) {
            const a = first.getBoundingClientRect();
            const b = second.getBoundingClientRect();
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                problems.push(`${first.id || first.textContent} overlaps ${second.id || second.textContent}`);
        }
    }
    // Contrast of each text with the nearest background behind it.
    const channels = (colour) => colour.match(/[\d.]+/g).map(Number);
    const luminance = ([r, g, b]) => [r, g, b]
        .map((c) => (c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4))
        .reduce((sum, c, k) => sum + c * [0.2126, 0.7152, 0.0722][k], 0);
    const background = (element) => {
        for (let at = element; at; at = at.parentElement) {
            const colour = channels(getComputedStyle(at).backgroundColor);
            if (colour.length < 4 || colour[3] > 0)
                return colour;
        }
        return channels(getComputedStyle(document.body).backgroundColor);
    };
    for (const element of visible.filter((e) => e.tagName !== 'INPUT' || e.type === 'text')) {
        const fore = luminance(channels(getComputedStyle(element).color));
        const back = luminance(background(element));
        const ratio = (Math.max(fore, back) + 0.05) / (Math.min(fore, back) + 0.05);
        if (ratio < 4.5 && !element.disabled)
            problems.push(`${element.id || element.textContent.trim()} reads at ${ratio.toFixed(2)}:1`);
    }
    return problems;
}

const settings = [
    { name: 'a desktop window, light', options: { viewport: { width: 1024, height: 768 } } },
    { name: 'a desktop window, dark', options: { viewport: { width: 1024, height: 768 }, colorScheme: 'dark' } },
    // A 1280-pixel window at 200 %: 640 CSS pixels, each two device pixels.
    { name: '200 % zoom', options: { viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 } },
    { name: 'a 360-pixel phone', options: { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
    { name: 'a 360-pixel phone, dark', options: { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, colorScheme: 'dark' } },
];

for (const { name, options } of settings) {
    test(`${name}: legible, nothing cut off or overlapping`, async () => {
        const page = await openPage(options);
        // A result of the most digits the box shows: 16 characters.
        await page.click('#f7');
        await page.fill('#MaskEdit1', '99999');
        await page.click('#b1');
        await page.focus('#seconds');
        await press(page, 'ArrowUp', 59);
        await waitForResult(page, '33,7597332000732', 'МБ');
        assert.deepEqual(await page.evaluate(layoutProblems), []);
        await page.click('#BitBtn1');
        await page.waitForSelector('#AboutBox[open]');
        assert.deepEqual(await page.evaluate(layoutProblems), []);
        await page.context().close();
    });
}

test('on a phone the duration steps by touch', async () => {
    const page = await openPage(settings[3].options);
    const plus = '#Panel4 button.step[data-for="seconds"][data-step="1"]';
    await page.tap(plus);
    await page.tap(plus);
    await page.tap('#Panel4 button.step[data-for="seconds"][data-step="-1"]');
    await waitForResult(page, '172,265625', 'КБ');
    await page.tap('#RadioButton3');
    await waitForResult(page, '86,1328125', 'КБ');
    await page.context().close();
});
