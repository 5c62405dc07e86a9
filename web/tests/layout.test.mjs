// Legible and usable at 200 % zoom, on a 360-pixel phone screen by touch,
// and on a dark colour scheme: nothing cut off or overlapping, nothing
// wider than the screen, text that reads against its background.
import assert from 'node:assert/strict';
import test from 'node:test';

import { engine, needs, openPage, waitForResult } from './browser.mjs';
import { channels, contrastRatio } from './contrast.mjs';

// The problems of the laid-out page, as texts (a box off the screen, a
// caption cut off, two controls overlapping), and the colours of its texts.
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
        // An inline box has no width of its own to overflow (Chromium gives
        // it none, Firefox its text's): its block, on the list too, tells.
        if (getComputedStyle(element).display !== 'inline' && element.scrollWidth > element.clientWidth + 1)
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
    // Each text's colour and the backgrounds behind it, nearest first, for
    // their contrast (legibility below).
    const texts = visible.filter((e) => (e.tagName !== 'INPUT' || e.type === 'text') && !e.disabled).map((element) => {
        const backgrounds = [];
        for (let at = element; at; at = at.parentElement)
            backgrounds.push(getComputedStyle(at).backgroundColor);
        backgrounds.push(getComputedStyle(document.body).backgroundColor);
        return {
            name: element.id || element.textContent.trim(),
            button: element.tagName === 'BUTTON',
            colour: getComputedStyle(element).color,
            backgrounds,
        };
    });
    return { problems, texts };
}

// The page's problems (above) with each text below 4.5:1 against the
// nearest background behind it that is not transparent; and, where
// `themeDrawsButtons`, the buttons that would read below 4.5:1 by their
// computed colours, which the theme does not draw by, apart.
function legibility({ problems, texts }, themeDrawsButtons) {
    const notCounted = [];
    for (const { name, button, colour, backgrounds } of texts) {
        const background = backgrounds.find((behind) => channels(behind)[3] > 0) ?? backgrounds.at(-1);
        const ratio = contrastRatio(colour, background);
        if (ratio < 4.5)
            (themeDrawsButtons && button ? notCounted : problems).push(`${name} reads at ${ratio.toFixed(2)}:1`);
    }
    return { problems, notCounted };
}

const desktop = { width: 1024, height: 768 };
const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3 };
const settings = [
    { name: 'a desktop window, light', options: { viewport: desktop } },
    { name: 'a desktop window, dark', options: { viewport: desktop, colorScheme: 'dark' } },
    // A 1280-pixel window at 200 %: 640 CSS pixels, each two device pixels.
    { name: '200 % zoom', options: { viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 } },
    // 360 CSS pixels wide, three device pixels each, as a phone's screen;
    // and a phone itself, by its viewport and touch screen.
    { name: 'a 360-pixel screen', options: phone },
    { name: 'a 360-pixel screen, dark', options: { ...phone, colorScheme: 'dark' } },
    { name: 'a 360-pixel phone', options: { ...phone, touch: true }, phone: true },
    { name: 'a 360-pixel phone, dark', options: { ...phone, touch: true, colorScheme: 'dark' }, phone: true },
];

// What an engine must be able to do for a row's options.
const neededFor = (options, phoneItself) => [
    ...(options.colorScheme === 'dark' ? ['colorScheme'] : []),
    ...((options.deviceScaleFactor ?? 1) !== 1 ? ['deviceScaleFactor'] : []),
    ...(phoneItself ? ['touch', 'mobile'] : []),
];

for (const { name, options, phone: phoneItself } of settings) {
    test(`${name}: legible, nothing cut off or overlapping`, async (t) => {
        if (!needs(t, ...neededFor(options, phoneItself)))
            return;
        const page = await openPage(options);
        // A result of the most digits the box shows: 16 characters.
        await (await page.control('radio', 'Нестанд.')).click();
        await (await page.control('textbox', 'Нестанд.')).click();
        await page.press('Control+A');
        await page.type('99999');
        await (await page.control('radio', '24')).click();
        await (await page.control('spinbutton', 'Сек')).focus();
        await page.press('ArrowUp', 59);
        await waitForResult(page, '33,7597332000732', 'МБ');
        // WebKitGTK gives the system colour ButtonFace as light grey in a
        // dark scheme too, while GTK draws a button with no colours of the
        // page's own in its dark theme, white on dark grey.
        const themeDrawsButtons = engine === 'webkit' && options.colorScheme === 'dark';
        const check = async () => {
            const { problems, notCounted } = legibility(await page.evaluate(layoutProblems), themeDrawsButtons);
            if (notCounted.length > 0)
                t.diagnostic(`not counted, WebKitGTK's ButtonFace on native buttons: ${notCounted.join('; ')}`);
            assert.deepEqual(problems, []);
        };
        await check();
        await (await page.control('button', 'О программе')).click();
        await page.waitFor(() => document.querySelector('dialog').open, [], 'the About box open');
        await check();
        await page.close();
    });
}

test('on a phone the duration steps by touch', async (t) => {
    if (!needs(t, 'touch'))
        return;
    const page = await openPage({ ...phone, touch: true });
    const plus = await page.element('button.step[data-for="seconds"][data-step="1"]');
    await plus.tap();
    await plus.tap();
    await (await page.element('button.step[data-for="seconds"][data-step="-1"]')).tap();
    await waitForResult(page, '172,265625', 'КБ');
    await (await page.control('radio', 'Моно')).tap();
    await waitForResult(page, '86,1328125', 'КБ');
    await page.close();
});
