// The three engines the page is tested in, and what each can be made to
// do: their names, their programs (Debian's packages, or where the build
// found them), the limits of a wait on them, and which of a page's options
// each takes only when its browser starts. For engines.mjs, its adapters
// and browser.mjs.
export const engineNames = ['chromium', 'firefox', 'webkit'];

// What each engine can be made to do, by the names browser.mjs's can()
// takes. Firefox taps with real touch events but has no touch screen to
// emulate nor a phone's viewport; WebKitGTK's WebDriver has neither touch
// (its touch actions arrive as a mouse), nor a view of the accessibility
// tree, nor network emulation or a log of requests, nor a way to trust the
// stand-in for the world outside over HTTPS (stand_in.mjs), and its
// language is its process's locale, fixed at its start.
export const engineFeatures = {
    chromium: new Set(['touch', 'language', 'languageChange', 'colorScheme', 'deviceScaleFactor', 'mobile',
        'accessibilityTree', 'offline', 'requestLog', 'standIn']),
    firefox: new Set(['touch', 'language', 'languageChange', 'colorScheme', 'deviceScaleFactor', 'offline',
        'requestLog', 'standIn']),
    webkit: new Set(['language', 'colorScheme', 'deviceScaleFactor']),
};

export const executables = {
    chromium: process.env.SOUNDSIZE_CHROMIUM || '/usr/bin/chromium',
    firefox: process.env.SOUNDSIZE_FIREFOX || '/usr/bin/firefox-esr',
    webKitWebDriver: process.env.SOUNDSIZE_WEBKIT_WEBDRIVER || '/usr/bin/WebKitWebDriver',
    miniBrowser: process.env.SOUNDSIZE_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
};

// A page's size in CSS pixels unless its options give another.
export const defaultViewport = { width: 1024, height: 768 };

// How long any one wait on a browser may take: far above what it takes, for
// a machine busy with other suites.
export const waitLimitMs = 30000;

// The options of a page that its engine takes only when it starts, so that
// pages that differ in them need browsers of their own: the process's
// locale everywhere, and in Firefox the colour scheme and a list of
// languages (its preferences). WebKitGTK starts a browser for each page
// anyway.
export function launchSettings(name, { processLocale, colorScheme, language } = {}) {
    const settings = {};
    if (processLocale !== undefined)
        settings.processLocale = processLocale;
    if (name === 'firefox') {
        if (colorScheme === 'dark')
            settings.colorScheme = 'dark';
        if (Array.isArray(language) && language.length > 1)
            settings.languages = language;
    }
    return settings;
}
