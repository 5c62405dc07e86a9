// Legible and usable at 200 % zoom, on a 360-pixel phone screen by touch,
// either way up, and on a dark colour scheme: nothing cut off or
// overlapping, nothing wider than the screen, text that reads against its
// background (page_checks.mjs). The groups where the calculator window has
// them at a desktop's widths; every target big enough for a finger or far
// enough from the next.
import assert from 'node:assert/strict';
import test from 'node:test';

import { engine, needs, openPage, waitForResult } from './browser.mjs';
import { layoutProblems, legibility } from './page_checks.mjs';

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
    // Either way up (WCAG 1.3.4): a phone's screen turned on its side.
    { name: 'a 360-pixel screen turned sideways', options: { ...phone, viewport: { width: 640, height: 360 } } },
    { name: 'a 360-pixel phone turned sideways', options: { ...phone, viewport: { width: 640, height: 360 }, touch: true },
        phone: true },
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

// Where each group is, as the calculator window has them: duration top
// left, channels top right, frequency below duration, bit depth below
// channels and the result below bit depth; by their laid-out boxes.
const groupPlaces = () => {
    const box = (id) => document.getElementById(id).getBoundingClientRect();
    const [duration, channels, frequency, bits, size] = ['Panel4', 'Panel1', 'Panel3', 'Panel2', 'Size'].map(box);
    const places = [];
    const place = (what, met) => places.push(`${what}: ${met ? 'yes' : 'no'}`);
    place('channels right of duration, on its row', channels.left >= duration.right && channels.top === duration.top);
    place('frequency below duration', frequency.top >= duration.bottom && frequency.left === duration.left);
    place('bit depth below channels', bits.top >= channels.bottom && bits.left === channels.left);
    place('bit depth right of frequency, on its row', bits.left >= frequency.right && bits.top === frequency.top);
    place('the result below bit depth', size.top >= bits.bottom && size.left === bits.left && size.bottom <= frequency.bottom);
    return places;
};
for (const { name, options, features } of [
    { name: 'a desktop window', options: { viewport: desktop }, features: [] },
    { name: '200 % zoom', options: { viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 }, features: ['deviceScaleFactor'] },
]) {
    test(`${name}: the groups where the calculator window has them`, async (t) => {
        if (!needs(t, ...features))
            return;
        const page = await openPage(options);
        const places = await page.evaluate(groupPlaces);
        assert.deepEqual(places, places.map((place) => place.replace(/: no$/, ': yes')));
        await page.close();
    });
}

// Targets of the pointer (WCAG 2.5.8) that are smaller than 24×24 CSS
// pixels and too near another: a circle of 24 px across on the small one's
// middle meets another target, or another small one's circle. A choice's
// target is its caption with its circle; a box's caption focuses the box,
// and is a target too.
const crowdedTargets = () => {
    const shown = document.querySelector('dialog[open]') ?? document;
    const targets = [...shown.querySelectorAll('label, input, button, a[href]')]
        .filter((element) => element.getClientRects().length > 0 && !(element.tagName === 'INPUT' && element.closest('label')))
        .map((element) => ({ name: element.id || element.textContent.trim(), box: element.getBoundingClientRect() }));
    const small = ({ box }) => box.width < 24 || box.height < 24;
    const middle = ({ box }) => [box.left + box.width / 2, box.top + box.height / 2];
    const circleMeetsBox = ([x, y], box) => Math.hypot(Math.max(box.left - x, 0, x - box.right), Math.max(box.top - y, 0, y - box.bottom)) < 12;
    const problems = [];
    for (const target of targets.filter(small)) {
        const size = `${Math.round(target.box.width)}×${Math.round(target.box.height)} px`;
        for (const other of targets.filter((found) => found !== target)) {
            const [x, y] = middle(target);
            const meets = circleMeetsBox([x, y], other.box)
                || (small(other) && Math.hypot(x - middle(other)[0], y - middle(other)[1]) < 24);
            if (meets)
                problems.push(`${target.name} (${size}) is too near ${other.name}`);
        }
    }
    return { count: targets.length, problems };
};
for (const { name, options, features } of [
    { name: 'a desktop window', options: { viewport: desktop }, features: [] },
    { name: 'a 360-pixel phone', options: { ...phone, touch: true }, features: ['touch', 'mobile'] },
    { name: '320 CSS px', options: { viewport: { width: 320, height: 640 }, deviceScaleFactor: 2 }, features: ['deviceScaleFactor'] },
]) {
    test(`${name}: every target 24 px or far enough from the next`, async (t) => {
        if (!needs(t, ...features))
            return;
        const page = await openPage(options);
        // Every choice's caption with its circle at least 24 px high.
        const choices = await page.evaluate(() => [...document.querySelectorAll('label:has(input[type=radio])')]
            .map((label) => [label.textContent.trim(), label.getBoundingClientRect().height]));
        assert.equal(choices.length, 13);
        for (const [choice, height] of choices)
            assert.ok(height >= 24, `${choice}: ${height} px high`);
        const calculator = await page.evaluate(crowdedTargets);
        // The choices, three captions of boxes, four boxes, five buttons.
        assert.equal(calculator.count, 13 + 3 + 4 + 5, 'the targets found');
        assert.deepEqual(calculator.problems, []);
        await (await page.control('button', 'О программе')).focus();
        await page.press('Enter');
        await page.waitFor(() => document.querySelector('dialog').open, [], 'the About box open');
        assert.deepEqual((await page.evaluate(crowdedTargets)).problems, []);
        await page.close();
    });
}

// Either way up (WCAG 1.3.4): nothing holds the page to one orientation,
// installed as an app either (the rows above show it whole both ways).
test('the installed page keeps to no orientation', async () => {
    const page = await openPage();
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.equal(manifest.orientation, undefined);
    await page.close();
});
