// What the tests ask for in the web's own terms, in the terms the engines
// and their drivers take: a BCP 47 language tag as a glibc locale and
// back, and keys by their KeyboardEvent.key names ('Shift+Tab') as
// WebDriver's key actions.

// A BCP 47 tag as a glibc locale: 'ru-RU' → 'ru_RU.UTF-8'.
export function localeOfTag(tag) {
    const [language, region] = tag.split('-');
    return `${language}_${(region ?? language).toUpperCase()}.UTF-8`;
}

// A glibc locale as a BCP 47 tag: 'de_DE.UTF-8' → 'de-DE'; none for C and
// POSIX, which name no language.
export function tagOfLocale(locale) {
    const [name] = locale.split(/[.@]/);
    return ['C', 'POSIX'].includes(name) ? undefined : name.replace('_', '-');
}

// The WebDriver code points of the keys the tests press, by their
// KeyboardEvent.key names; a single character stands for itself.
const keyCodePoints = {
    Backspace: '\uE003', Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
    Escape: '\uE00C', End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013',
    ArrowRight: '\uE014', ArrowDown: '\uE015', Delete: '\uE017', Space: ' ',
};
function keyCodePoint(key) {
    if ([...key].length === 1)
        return key;
    const codePoint = keyCodePoints[key];
    if (codePoint === undefined)
        throw new Error(`no WebDriver key for "${key}"`);
    return codePoint;
}

// 'Shift+Tab' → ['Shift', 'Tab']; ' ' and '+' stand for themselves.
export function chordKeys(chord) {
    if ([...chord].length === 1)
        return [chord];
    return chord.split('+').map((key) => (key === '' ? '+' : key));
}

// WebDriver key actions for `count` presses of a chord: its modifiers
// held around each press of its last key.
export function keyActions(chord, count) {
    const keys = chordKeys(chord).map(keyCodePoint);
    const actions = [];
    for (let i = 0; i < count; ++i) {
        for (const key of keys)
            actions.push({ type: 'keyDown', value: key });
        for (const key of [...keys].reverse())
            actions.push({ type: 'keyUp', value: key });
    }
    return actions;
}
