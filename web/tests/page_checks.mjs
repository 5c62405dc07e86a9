// What the layout, reflow and text-spacing tests measure of the page as it
// was laid out: functions run in the page (each whole in itself, as its text
// is sent there), and the contrast of the colours they read, worked out here.
import { channels, contrastRatio } from './contrast.mjs';

// The problems of the laid-out page, as texts, and the colours of its
// texts. A problem is: the page wider than its window (scrolling sideways);
// a box off the screen; a text cut off in its own box (its scroll width
// over its client width, a field's digits among them); a box running out
// of the one that holds it (a caption out of its group, a field out of the
// result's panel); two boxes over each other (captions, controls, groups);
// a control that the pointer cannot reach, something else drawn at its
// middle. With the About box open, what it shows: the page behind it is
// out of use. Scrolls each control into view to find what is drawn there,
// and the page back to its top.
export function layoutProblems() {
    const problems = [];
    const width = document.documentElement.clientWidth;
    if (document.documentElement.scrollWidth > width)
        problems.push(`the page is ${document.documentElement.scrollWidth} px wide on a ${width} px screen`);
    const shown = document.querySelector('dialog[open]') ?? document;
    const boxed = 'fieldset, legend, label, input, button, #Size, #Panel5, #Unit, #AboutPanel, h1, h2, p, a, img';
    const visible = [...(shown === document ? [] : [shown]), ...shown.querySelectorAll(boxed)]
        .filter((element) => element.getClientRects().length > 0 && !element.closest('dialog:not([open])')
            && !element.classList.contains('announcement'));
    const name = (element) => element.id || element.textContent.trim() || element.tagName;
    const px = (value) => `${Math.round(value * 10) / 10} px`;
    const boxes = new Map(visible.map((element) => [element, element.getBoundingClientRect()]));
    for (const element of visible) {
        const box = boxes.get(element);
        if (box.left < 0 || box.right > width)
            problems.push(`${name(element)} goes off the screen: ${px(box.left)} to ${px(box.right)} of ${px(width)}`);
        // An inline box has no width of its own to overflow (Chromium gives
        // it none, Firefox its text's): its block, on the list too, tells.
        // A box that scrolls up and down (the About box, on a low window)
        // shows all it holds that way.
        const style = getComputedStyle(element);
        if (style.display !== 'inline') {
            if (element.scrollWidth > element.clientWidth + 1)
                problems.push(`${name(element)} is cut off: ${px(element.scrollWidth)} of text in ${px(element.clientWidth)}`);
            if (!['auto', 'scroll'].includes(style.overflowY) && element.scrollHeight > element.clientHeight + 1)
                problems.push(`${name(element)} is cut off: ${px(element.scrollHeight)} of text high in ${px(element.clientHeight)}`);
        }
        const holder = element.parentElement.closest('fieldset, #Size, #Panel5, #AboutPanel, dialog, main');
        if (holder !== null) {
            const outer = holder.getBoundingClientRect();
            const scrolls = ['auto', 'scroll'].includes(getComputedStyle(holder).overflowY);
            const out = Math.max(outer.left - box.left, box.right - outer.right,
                ...(scrolls ? [] : [outer.top - box.top, box.bottom - outer.bottom]));
            if (out > 0.5)
                problems.push(`${name(element)} runs ${px(out)} out of ${name(holder)}`);
        }
    }
    // Any two boxes, neither holding the other, over each other by more
    // than half a pixel each way.
    for (const [i, first] of visible.entries()) {
        for (const second of visible.slice(i + 1)) {
            if (first.contains(second) || second.contains(first))
                continue;
            const a = boxes.get(first);
            const b = boxes.get(second);
            const across = Math.min(a.right, b.right) - Math.max(a.left, b.left);
            const down = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
            if (across > 0.5 && down > 0.5)
                problems.push(`${name(first)} overlaps ${name(second)} by ${px(across)} × ${px(down)}`);
        }
    }
    // Each control reachable where it is drawn: at its middle, scrolled
    // into view, the control itself or its caption.
    for (const control of visible.filter((element) => ['INPUT', 'BUTTON', 'A'].includes(element.tagName))) {
        control.scrollIntoView({ block: 'nearest', inline: 'nearest' });
        const box = control.getBoundingClientRect();
        const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
        const reached = hit !== null && (control.contains(hit) || hit.contains(control)
            || [...(control.labels ?? [])].some((label) => label.contains(hit)));
        if (!reached)
            problems.push(`${name(control)} is under ${hit === null ? 'nothing on the screen' : name(hit)}`);
    }
    window.scrollTo(0, 0);
    // Each text's colour and the backgrounds behind it, nearest first, for
    // their contrast (legibility below).
    const texts = visible.filter((element) => !['FIELDSET', 'IMG', 'DIALOG'].includes(element.tagName)
        && !['Size', 'Panel5', 'AboutPanel'].includes(element.id)
        && (element.tagName !== 'INPUT' || element.type === 'text') && !element.disabled).map((element) => {
        const backgrounds = [];
        for (let at = element; at; at = at.parentElement)
            backgrounds.push(getComputedStyle(at).backgroundColor);
        backgrounds.push(getComputedStyle(document.body).backgroundColor);
        return {
            name: name(element),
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
export function legibility({ problems, texts }, themeDrawsButtons) {
    const found = [...problems];
    const notCounted = [];
    for (const { name, button, colour, backgrounds } of texts) {
        const background = backgrounds.find((behind) => channels(behind)[3] > 0) ?? backgrounds.at(-1);
        const ratio = contrastRatio(colour, background);
        if (ratio < 4.5)
            (themeDrawsButtons && button ? notCounted : found).push(`${name} reads at ${ratio.toFixed(2)}:1`);
    }
    return { problems: found, notCounted };
}

// WCAG's text spacing (1.4.12), as a user's style sheet or bookmarklet sets
// it, through the CSSOM (the page's Content-Security-Policy refuses inline
// styles, not rules added to its own sheet): line height 1.5, letter
// spacing 0.12 em, word spacing 0.16 em, paragraphs 2 em apart. Gives the
// spacings a legend then has, in pixels, to show that they took.
export function applyTextSpacing() {
    const sheet = [...document.styleSheets].find((found) => found.href?.endsWith('/style.css'));
    for (const rule of [
        '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; word-spacing: 0.16em !important; }',
        'p { margin-bottom: 2em !important; }',
    ])
        sheet.insertRule(rule, sheet.cssRules.length);
    const style = getComputedStyle(document.querySelector('legend'));
    return ['fontSize', 'lineHeight', 'letterSpacing', 'wordSpacing'].map((property) => Number.parseFloat(style[property]));
}

// Chooses "Нестанд." and types the five digits `digits` into the free entry,
// by keyboard, which every engine and setting takes alike.
export async function typeFreeEntry(page, digits) {
    await (await page.control('radio', 'Нестанд.')).focus();
    await page.press(' ');
    await (await page.control('textbox', 'Нестанд.')).focus();
    await page.press('Control+A');
    await page.type(digits);
}

// The result of the most digits the box shows, 16 characters: 59 s of
// 99999 Hz, stereo, 24 bits; chosen by keyboard.
export const longestResult = ['33,7597332000732', 'МБ'];
export async function showLongestResult(page) {
    await typeFreeEntry(page, '99999');
    await (await page.control('radio', '24')).focus();
    await page.press(' ');
    await (await page.control('spinbutton', 'Сек')).focus();
    await page.press('ArrowUp', 59);
}
