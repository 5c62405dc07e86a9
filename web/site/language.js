// Which language's number formats the page writes in, and the decimal
// separator that language gives the core. Pure functions over Intl: the
// page calls them on start and again on a change of language.

// The page's own language: the one taken when the browser names none that
// Intl has formats for.
export const pageLanguage = 'ru';

// The first of `tags` (the browser's languages, in its order of preference)
// that is a language tag Intl has number formats for, in Intl's spelling of
// it; else the page's own. A browser started under the C locale names "C",
// which is no language tag at all (Intl throws a RangeError for it), and a
// tag of a language without formats ("zz") would leave the choice to the
// engine's own default, whatever that is on the machine.
export function chooseLanguage(tags) {
    for (const tag of tags) {
        if (typeof tag !== 'string' || tag === '')
            continue;
        let supported;
        try {
            supported = Intl.NumberFormat.supportedLocalesOf(tag);
        } catch {
            continue;
        }
        if (supported.length > 0)
            return supported[0];
    }
    return pageLanguage;
}

// The tags in the order the browser prefers them: navigator.language first
// (which some engines give when their list is empty), then the list.
export function browserLanguages(navigator) {
    return [navigator.language, ...(navigator.languages ?? [])];
}

// The language's decimal separator when it is one character, otherwise a
// full stop, as on the desktop.
export function decimalSeparator(tag) {
    const decimal = new Intl.NumberFormat(tag).formatToParts(0.5).find((part) => part.type === 'decimal');
    return decimal && [...decimal.value].length === 1 ? decimal.value : '.';
}
