// The exact byte count, which the pointer finds in the result's tooltip,
// reached by keyboard and by touch: a bubble under the result box while the
// box has the focus or is tapped, gone on Escape, when the focus leaves and
// on a tap elsewhere. It overlays the page, so nothing else moves; it stays
// on the screen and legible at 360 pixels, at 200 % and on a dark scheme.
import assert from 'node:assert/strict';
import test from 'node:test';

import { needs, openPage, waitForResult } from './browser.mjs';
import { contrastRatio } from './contrast.mjs';

// Where everything but the bubble is in the page (wherever it is scrolled
// to), by id and, for the rest, by order.
const layout = () => [...document.querySelectorAll('main *')]
    .filter((element) => element.id !== 'ByteCount' && element.getClientRects().length > 0)
    .map((element) => {
        const page = document.documentElement.getBoundingClientRect();
        const box = element.getBoundingClientRect();
        return `${element.id || element.tagName} ${[box.left - page.left, box.top - page.top, box.width, box.height].map(Math.round).join(' ')}`;
    });

// The bubble as it is shown, in the page: its text, what is wrong with its
// place (off the screen, cut off, over the result box), and its colours;
// null while hidden.
const bubble = () => {
    const shown = document.getElementById('ByteCount');
    if (shown.getClientRects().length === 0 || getComputedStyle(shown).visibility === 'hidden')
        return null;
    const problems = [];
    const box = shown.getBoundingClientRect();
    const result = document.getElementById('Edit1').getBoundingClientRect();
    if (box.left < 0 || box.right > document.documentElement.clientWidth)
        problems.push(`off the screen: ${box.left} to ${box.right}`);
    // (WebKit scrolls by whole pixels, and may leave a fraction below.)
    if (box.top < 0 || box.bottom > document.documentElement.clientHeight + 1)
        problems.push(`off the screen: ${box.top} to ${box.bottom} of ${document.documentElement.clientHeight}`);
    if (shown.scrollWidth > shown.clientWidth + 1 || shown.scrollHeight > shown.clientHeight + 1)
        problems.push('cut off');
    if (box.top < result.bottom && result.top < box.bottom && box.left < result.right && result.left < box.right)
        problems.push('over the result box');
    const style = getComputedStyle(shown);
    return { text: shown.textContent, problems, colour: style.color, background: style.backgroundColor };
};

// The bubble on `page` as it is shown (above), its contrast among its
// problems; null while hidden.
async function bubbleOn(page) {
    const shown = await page.evaluate(bubble);
    if (shown === null)
        return null;
    const { text, problems, colour, background } = shown;
    const ratio = contrastRatio(colour, background);
    return { text, problems: ratio < 4.5 ? [...problems, `reads at ${ratio.toFixed(2)}:1`] : problems };
}

// A result of many digits: 59 s at 48000 Hz, stereo, 24 bits; chosen by
// the keyboard (focus and Space), which every setting takes alike.
async function longResult(page) {
    for (const choice of ['24', '48000']) {
        await (await page.control('radio', choice)).focus();
        await page.press(' ');
    }
    await (await page.control('spinbutton', 'Сек')).focus();
    await page.press('ArrowUp', 59);
    await waitForResult(page, '16,204833984375', 'МБ');
}
const longBytes = '16\u00a0992\u00a0000 байт';

test('the result box shows its byte count while it has the keyboard\'s focus', async () => {
    const page = await openPage();
    await (await page.control('spinbutton', 'Сек')).focus();
    await page.press('ArrowUp');
    await waitForResult(page, '172,265625', 'КБ');
    const atRest = await page.evaluate(layout);
    assert.equal(await bubbleOn(page), null);

    const result = await page.control('textbox', 'Размер:');
    // From the seconds box: to the result, Escape, on to "?", back to the
    // result, back to the seconds.
    for (const [step, { key, shown }] of [
        { key: 'Tab', shown: true },
        { key: 'Escape', shown: false },
        { key: 'Tab', shown: false },
        { key: 'Shift+Tab', shown: true },
        { key: 'Shift+Tab', shown: false },
    ].entries()) {
        await page.press(key);
        const seen = await bubbleOn(page);
        assert.deepEqual(seen, shown ? { text: '176\u00a0400 байт', problems: [] } : null, `after key ${step + 1}, ${key}`);
        assert.deepEqual(await page.evaluate(layout), atRest, `after key ${step + 1}, ${key}`);
    }
    assert.equal(await result.isFocused(), false);
    assert.equal(await result.attribute('title'), '176\u00a0400 байт');
    await page.close();
});

test('a click on the result box shows the byte count, a click elsewhere hides it', async () => {
    const page = await openPage();
    await (await page.control('spinbutton', 'Сек')).focus();
    await page.press('ArrowUp');
    await waitForResult(page, '172,265625', 'КБ');
    const atRest = await page.evaluate(layout);
    await (await page.control('textbox', 'Размер:')).click();
    assert.deepEqual(await bubbleOn(page), { text: '176\u00a0400 байт', problems: [] });
    assert.deepEqual(await page.evaluate(layout), atRest);
    await (await page.control('heading', 'Ovrik Sound file size calculator')).click();
    assert.equal(await bubbleOn(page), null);
    await page.close();
});

// As WCAG 1.4.13 asks of what focus or a pointer shows: the bubble stays
// while the pointer goes over it and other keys are pressed (nothing but
// the focus leaving, Escape or a tap elsewhere hides it, no time), and
// Escape hides it without moving the focus.
test('the byte count stays under the pointer and other keys, and Escape hides it with the focus kept', async () => {
    const page = await openPage();
    await (await page.control('spinbutton', 'Сек')).focus();
    await page.press('ArrowUp');
    await waitForResult(page, '172,265625', 'КБ');
    const result = await page.control('textbox', 'Размер:');
    await result.click();
    const shown = { text: '176\u00a0400 байт', problems: [] };
    assert.deepEqual(await bubbleOn(page), shown);
    await (await page.element('#ByteCount')).hover();
    assert.deepEqual(await bubbleOn(page), shown, 'with the pointer over it');
    for (const key of ['Shift', 'ArrowLeft', 'End', 'Control+C']) {
        await page.press(key);
        assert.deepEqual(await bubbleOn(page), shown, `after ${key}`);
    }
    await page.press('Escape');
    assert.equal(await bubbleOn(page), null);
    assert.ok(await result.isFocused(), 'the focus stays on the result box');
    await page.close();
});

// Before the first result there is no byte count, and nothing to show.
test('before the first result focus shows no bubble', async () => {
    const page = await openPage();
    await (await page.control('textbox', 'Размер:')).focus();
    assert.equal(await bubbleOn(page), null);
    await page.close();
});

for (const { name, options, features } of [
    { name: 'a desktop window, light', options: { viewport: { width: 1024, height: 768 } }, features: [] },
    { name: 'a desktop window, dark', options: { viewport: { width: 1024, height: 768 }, colorScheme: 'dark' },
        features: ['colorScheme'] },
    { name: '200 % zoom', options: { viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 },
        features: ['deviceScaleFactor'] },
    // A 1024×768 window at 200 %, where the result box ends near the
    // window's bottom edge and the bubble would go below it.
    { name: '200 % zoom of a 1024×768 window', options: { viewport: { width: 512, height: 384 }, deviceScaleFactor: 2 },
        features: ['deviceScaleFactor'] },
    // A 1280×1024 window at 400 %: 320 CSS pixels wide, the result box at
    // the full width under the groups.
    { name: 'a 1280×1024 window at 400 %', options: { viewport: { width: 320, height: 256 }, deviceScaleFactor: 4 },
        features: ['deviceScaleFactor'] },
    { name: 'a 360-pixel phone', options: { viewport: { width: 360, height: 640 }, touch: true },
        features: ['touch', 'mobile'] },
    { name: 'a 360-pixel phone, dark', options: { viewport: { width: 360, height: 640 }, touch: true, colorScheme: 'dark' },
        features: ['touch', 'mobile', 'colorScheme'] },
]) {
    test(`${name}: the byte count on the screen, legible, nothing moved`, async (t) => {
        if (!needs(t, ...features))
            return;
        const page = await openPage(options);
        await longResult(page);
        const atRest = await page.evaluate(layout);
        const result = await page.control('textbox', 'Размер:');
        const elsewhere = await page.control('heading', 'Ovrik Sound file size calculator');
        if (options.touch) {
            await result.tap();
            assert.deepEqual(await bubbleOn(page), { text: longBytes, problems: [] });
            assert.deepEqual(await page.evaluate(layout), atRest);
            await elsewhere.tap();
        } else {
            await result.focus();
            assert.deepEqual(await bubbleOn(page), { text: longBytes, problems: [] });
            assert.deepEqual(await page.evaluate(layout), atRest);
            await page.press('Escape');
        }
        assert.equal(await bubbleOn(page), null);
        assert.deepEqual(await page.evaluate(layout), atRest);
        await page.close();
    });
}

// Where the core is missing, the bubble says why, wrapped within the screen.
test('on a phone the bubble says why there is no result', async (t) => {
    if (!needs(t, 'touch', 'mobile'))
        return;
    const page = await openPage({ viewport: { width: 360, height: 640 }, touch: true, withhold: ['/soundsize_core.js'] });
    await page.waitFor(() => document.getElementById('Edit1').value === 'недоступно', [], 'the word that the core is missing');
    const atRest = await page.evaluate(layout);
    await (await page.control('textbox', 'Размер:')).tap();
    assert.deepEqual(await bubbleOn(page), { text: 'Не удалось загрузить модуль расчёта.', problems: [] });
    assert.deepEqual(await page.evaluate(layout), atRest);
    await page.close();
});

test('a second tap on the result box shows the byte count again after Escape', async (t) => {
    if (!needs(t, 'touch', 'mobile'))
        return;
    const page = await openPage({ viewport: { width: 360, height: 640 }, touch: true });
    await (await page.control('radio', 'Моно')).tap();
    await waitForResult(page, '0', 'КБ');
    const result = await page.control('textbox', 'Размер:');
    await result.tap();
    assert.deepEqual(await bubbleOn(page), { text: '0 байт', problems: [] });
    await page.press('Escape');
    assert.equal(await bubbleOn(page), null);
    await result.tap();
    assert.deepEqual(await bubbleOn(page), { text: '0 байт', problems: [] });
    await page.close();
});
