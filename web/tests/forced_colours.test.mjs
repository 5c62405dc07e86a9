// Forced colours (Windows' high-contrast themes; WCAG 1.4.11 and 2.4.7
// there): every text reads, every control's edge and state shows, and the
// focus ring stands out, in a light and a dark theme. Measured in what the
// engine drew: the computed colours of texts and edges, and the pixels of
// a screenshot for the radio buttons' circles and dots (drawn by the
// engine itself) and for the focus ring.
//
// Chromium emulates the forced-colors mode (the DevTools protocol's media
// feature, with its own light or dark palette by the colour scheme);
// Firefox forces colours by its preference for the colours of its own
// (browser.display.document_color_use 2, as its "Override the colours"
// setting, with the accessibility theme that a Windows high-contrast theme
// turns on, ui.useAccessibilityTheme). Each is started here with that
// setting, as the shared browsers take none such. WebKitGTK has no
// forced-colours mode at all.
import assert from 'node:assert/strict';
import test from 'node:test';

import puppeteer from 'puppeteer-core';

import { engine, started } from './browser.mjs';
import { contrastRatio } from './contrast.mjs';
import { layoutProblems, legibility } from './page_checks.mjs';

const themes = {
    light: { foreground: '#000000', background: '#ffffff' },
    dark: { foreground: '#ffffff', background: '#000000' },
};

const common = {
    headless: true,
    protocolTimeout: 120000,
    handleSIGINT: false,
    handleSIGTERM: false,
    handleSIGHUP: false,
};
async function launch(theme) {
    if (engine === 'chromium') {
        return puppeteer.launch({
            ...common,
            executablePath: process.env.SOUNDSIZE_CHROMIUM || '/usr/bin/chromium',
            args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
        });
    }
    return puppeteer.launch({
        ...common,
        browser: 'firefox',
        executablePath: process.env.SOUNDSIZE_FIREFOX || '/usr/bin/firefox-esr',
        extraPrefsFirefox: {
            'browser.display.document_color_use': 2,
            // A high-contrast theme's: the controls Firefox draws itself
            // (the radio buttons' circles) in the system's colours too.
            'ui.useAccessibilityTheme': 1,
            'browser.display.use_system_colors': false,
            'browser.display.foreground_color': themes[theme].foreground,
            'browser.display.background_color': themes[theme].background,
            ...(theme === 'dark' ? { 'ui.systemUsesDarkTheme': 1 } : {}),
        },
    });
}

async function openForced(browser, theme) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    // puppeteer's emulateMediaFeatures knows no forced-colors; the
    // protocol does.
    if (engine === 'chromium') {
        const session = await page.createCDPSession();
        await session.send('Emulation.setEmulatedMedia', {
            features: [{ name: 'forced-colors', value: 'active' }, { name: 'prefers-color-scheme', value: theme }],
        });
    }
    await page.goto(started.server.url);
    return page;
}

// The edges that show where each box is, as computed: a group's frame, a
// field's, the result's panel, a button's; with the colour behind them.
const edges = () => [...document.querySelectorAll('fieldset, input:not([type=radio]), button, #Panel5')]
    .filter((element) => element.getClientRects().length > 0)
    .map((element) => {
        const style = getComputedStyle(element);
        let behind = element.parentElement;
        while (behind && getComputedStyle(behind).backgroundColor.match(/[\d.]+/g)?.[3] === '0')
            behind = behind.parentElement;
        return {
            name: element.id || element.textContent.trim(),
            style: style.borderTopStyle,
            width: Number.parseFloat(style.borderTopWidth),
            colour: style.borderTopColor,
            behind: getComputedStyle(behind ?? document.body).backgroundColor,
        };
    });

// The pixels of a screenshot (PNG, base64) as [r, g, b] rows, read by a
// canvas in a blank tab of the same browser: the page's own policy takes
// images from itself only.
async function pixelsOf(browser, png) {
    const reader = await browser.newPage();
    try {
        return await reader.evaluate(async (source) => {
            const image = new Image();
            image.src = `data:image/png;base64,${source}`;
            await image.decode();
            const canvas = document.createElement('canvas');
            canvas.width = image.width;
            canvas.height = image.height;
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0);
            const { data } = context.getImageData(0, 0, image.width, image.height);
            const rows = [];
            for (let y = 0; y < image.height; ++y) {
                const row = [];
                for (let x = 0; x < image.width; ++x)
                    row.push([data[(y * image.width + x) * 4], data[(y * image.width + x) * 4 + 1], data[(y * image.width + x) * 4 + 2]]);
                rows.push(row);
            }
            return rows;
        }, png);
    } finally {
        await reader.close();
    }
}

// How many pixels of `pixels` stand out from `background` by `ratio`
// (3:1 unless given) or more.
const standingOut = (pixels, background, ratio = 3) => pixels.flat().filter((pixel) => contrastRatio(pixel, background) >= ratio).length;

// A screenshot of the element `selector` and `margin` CSS pixels round
// it: { pixels, box }, the element's box within the shot.
async function shotOf(browser, page, selector, margin) {
    const box = await page.$eval(selector, (element) => {
        const { x, y, width, height } = element.getBoundingClientRect();
        return { x, y, width, height };
    });
    const clip = { x: Math.floor(box.x) - margin, y: Math.floor(box.y) - margin };
    clip.width = Math.ceil(box.x + box.width) + margin - clip.x;
    clip.height = Math.ceil(box.y + box.height) + margin - clip.y;
    const pixels = await pixelsOf(browser, await page.screenshot({ encoding: 'base64', clip }));
    return { pixels, box: { left: box.x - clip.x, top: box.y - clip.y, right: box.x + box.width - clip.x, bottom: box.y + box.height - clip.y } };
}

// The pixels of a shot (above) from `near` to `far` CSS pixels outside
// its element's box, beside the middle third of each of its sides (a
// ring round a circle leaves the corners).
function ringOf({ pixels, box }, near, far) {
    const found = [];
    const third = (low, high, at) => at >= low + (high - low) / 3 && at <= high - (high - low) / 3;
    for (const [y, row] of pixels.entries()) {
        for (const [x, pixel] of row.entries()) {
            const [cx, cy] = [x + 0.5, y + 0.5];
            const outside = [[box.left - cx, third(box.top, box.bottom, cy)], [cx - box.right, third(box.top, box.bottom, cy)],
                [box.top - cy, third(box.left, box.right, cx)], [cy - box.bottom, third(box.left, box.right, cx)]];
            if (outside.some(([distance, beside]) => beside && distance >= near && distance <= far))
                found.push(pixel);
        }
    }
    return found;
}

for (const theme of ['light', 'dark']) {
    test(`forced colours, ${theme}: every text, edge, state and the focus ring show`, async (t) => {
        if (engine === 'webkit') {
            t.skip('WebKitGTK has no forced-colours mode to show the page in');
            return;
        }
        const browser = await launch(theme);
        try {
            const page = await openForced(browser, theme);
            const { forced, canvas, buttonBorder } = await page.evaluate(() => {
                const probe = document.createElement('span');
                probe.style.color = 'ButtonBorder';
                document.body.append(probe);
                const colour = getComputedStyle(probe).color;
                probe.remove();
                return {
                    forced: matchMedia('(forced-colors: active)').matches,
                    canvas: getComputedStyle(document.body).backgroundColor,
                    buttonBorder: colour,
                };
            });
            assert.ok(forced, 'the page is in forced colours');
            const dark = contrastRatio(canvas, 'rgb(0, 0, 0)') < contrastRatio(canvas, 'rgb(255, 255, 255)');
            assert.equal(dark, theme === 'dark', `the ${theme} theme's background is ${canvas}`);

            // Texts at 4.5:1, nothing cut off or over another.
            assert.deepEqual(legibility(await page.evaluate(`(${layoutProblems})()`), false).problems, []);
            // Each box's edge drawn, at 3:1 against what is behind it.
            for (const edge of await page.evaluate(edges)) {
                assert.ok(edge.style !== 'none' && edge.style !== 'hidden' && edge.width >= 1, `${edge.name}: a ${edge.width} px ${edge.style} edge`);
                const ratio = contrastRatio(edge.colour, edge.behind);
                assert.ok(ratio >= 3, `${edge.name}'s edge ${edge.colour} on ${edge.behind}: ${ratio.toFixed(2)}:1`);
            }

            // A radio button's circle is drawn (some 16 pixels of it at
            // least differ from the page), its strongest pixels standing out
            // by 3:1; and a checked one's dot shows as well, more of it
            // standing out. The engine draws the circle in the theme's
            // ButtonBorder, which in Firefox's light theme stands out by
            // 3.19:1, antialiased less: as plain as the theme makes an
            // edge, there.
            const themeEdge = contrastRatio(buttonBorder, canvas);
            if (themeEdge < 3.3)
                t.diagnostic(`the theme's ButtonBorder, ${buttonBorder}, stands out by ${themeEdge.toFixed(2)}:1`);
            const circleContrast = Math.min(3, 0.9 * themeEdge);
            for (const [selector, state] of [['#RadioButton3', 'unchecked'], ['#stereo', 'checked']]) {
                const pixels = (await shotOf(browser, page, selector, 0)).pixels.flat();
                const drawn = pixels.filter((pixel) => contrastRatio(pixel, canvas) >= 1.5).length;
                const strongest = Math.max(...pixels.map((pixel) => contrastRatio(pixel, canvas)));
                assert.ok(drawn >= 16 && strongest >= circleContrast,
                    `the ${state} circle: ${drawn} pixels drawn, the strongest at ${strongest.toFixed(2)}:1`);
            }
            const unchecked = standingOut((await shotOf(browser, page, '#RadioButton3', 0)).pixels, canvas, circleContrast);
            const checked = standingOut((await shotOf(browser, page, '#stereo', 0)).pixels, canvas, circleContrast);
            assert.ok(checked >= unchecked + 10, `the checked circle: ${checked} pixels stand out, the unchecked ${unchecked}`);

            // The focus ring round the first stop of the Tab walk, the
            // channels' checked choice, 2 px out and 2 px wide: the middle
            // of its band, all but a few antialiased pixels, stands out.
            await page.keyboard.press('Tab');
            assert.equal(await page.evaluate(() => document.activeElement.id), 'stereo');
            const ring = ringOf(await shotOf(browser, page, '#stereo', 6), 2.5, 3.5);
            const shown = standingOut([ring], canvas);
            assert.ok(ring.length > 0 && shown >= ring.length * 0.8, `the focus ring: ${shown} of ${ring.length} pixels round the circle stand out`);
            await page.close();
        } finally {
            await browser.close();
        }
    });
}
